/*
 * Keeps a chart on a worksheet: a holder component, its data view, and the view's child series,
 * which each describe a number to ask for. BuildRequest turns labels and series into request
 * lines, Fill reads the reply into FData, and FShown holds that data at the chosen level; Model
 * turns FShown into what is drawn. FRequest, FCalcs and each series' FieldIndex tie the reply's
 * points to the series, so they must be set before the reply is read. Changes to what is sent go
 * through a disconnect or reconnect, changes to looks emit ViewChanged. ClickRecord keeps the
 * clicked record for Drilldown.
 */
#include "GridChart.h"

#include <QLocale>
#include <algorithm>

#include "Groups/Groups.h"
#include "Image/Image.h"
#include "Labels/ChartLabels.h"
#include "Shared/Shared.h"
#include "Table/BindingProperties.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/Colors.h"
#include "zelq/client/ComponentTexts.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/ScriptVariables.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kChartIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioObject,ioObjectCustomize,ioObjectPrint,"
    "ioObjectExport,ioObjectZoom,ioOverview";

namespace {

constexpr qlonglong kDefaultColor = client::kColorDefault;
// SaveSettings and LoadSettings build their section names from this prefix, so settings already
// saved are found only while it stays the same.
const char* const kSettingsPrefix = "Chart_";

QStringList ToQ(const std::vector<std::string>& iNames) {
  QStringList l;
  for (const std::string& n : iNames) l << QString::fromStdString(n);
  return l;
}
client::TVisualLines ToLines(const QStringList& iLines) {
  client::TVisualLines l;
  for (const QString& s : iLines) l.push_back(s.toStdString());
  return l;
}
// Callers cast the result to an enum, so iNames must list its words in the order of the enum's
// values; iDefault is the fallback handed to NameIndex.
int EnumOf(const TComponent& iComponent, const QString& iName, const std::vector<std::string>& iNames, int iDefault) {
  return client::NameIndex(iNames, iComponent.Value(iName).toString().toStdString(), iDefault);
}
// The reverse of EnumOf. The index isn't checked, so it must lie within iNames.
QString NameOf(const std::vector<std::string>& iNames, int iIndex) {
  return QString::fromStdString(iNames[std::size_t(iIndex)]);
}

// The series' client-side order of its points, in the pack's words.
const QStringList& SeriesSortNames() {
  // The positions matter: SaveSettings casts them to client::TSortOrder and LoadSettings indexes
  // the list with that value. soNone must stay first, as an unknown word falls back to position 0.
  static const QStringList names{"soNone", "soAscending", "soDescending"};
  return names;
}

// Pie alone has no axes; any other name, even an empty one, passes.
bool AxisDiagram(const QString& iName) { return iName != "Pie"; }
// Goes by the ending, so a stacked name such as StackedColumn passes as well as Column.
bool BarDiagram(const QString& iName) { return iName.endsWith("Bar") || iName.endsWith("Column"); }
bool LineDiagram(const QString& iName) { return iName == "Area" || iName == "Line" || iName == "StackedArea"; }
// Builds a property name: "Pie" and "Active" give "DiagramPie.Active". AfterSet recognises a
// diagram switch by this form, the leading "Diagram" and the trailing ".Active".
QString DiagramRow(const QString& iName, const QString& iRest) { return "Diagram" + iName + "." + iRest; }

std::vector<TPropertyInfo> SeriesProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // A series has no script of its own: the value is read from its parent at each call, and is an
  // invalid QVariant when there is no parent. Hence it is read-only and never stored.
  TPropertyInfo script = ComputedProperty("VisualScript", pkStrings, "TStrings", [](const TComponent& c) {
    return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant();
  });
  script.ReadOnly = true;
  script.Stored = srNever;
  TPropertyInfo groups = components::GroupsProperty();
  Append(p, {StringProperty("DisplayText"), StringProperty("DataBinding.ValueType"),
             Typed(IdentProperty("SortOrder", "soNone", SeriesSortNames()), "TcxDataSortOrder"),
             BoolProperty("Visible", true), StringProperty("UID"), BoolProperty("CustomizeDialog", true)});
  Append(p, components::BindingProperties(client::fkDouble, groups));
  Append(p, {Typed(IntegerProperty("Color", kDefaultColor), "TColor"),
             Typed(IdentProperty("Pattern", "ptNone", PatternNames()), "TPattern"), BoolProperty("Transparent"),
             Typed(StringProperty("DrilldownFilter"), "string"), script});
  return p;
}

// Each diagram gets an Active and a Values.CaptionPosition row, which Diagram and Model read for
// whichever is chosen. The other rows depend on the name: StackedColumn gets grid lines, a stacked
// style, a border width and Values.GridLines, but no VaryColorsByCategory, which is for bars that
// aren't stacked.
std::vector<TPropertyInfo> DiagramProperties() {
  std::vector<TPropertyInfo> p{
      Typed(StringProperty("Categories.DisplayText"), "string"),
      Typed(IdentProperty("Categories.SortOrder", "soNone", SeriesSortNames()), "TcxDataSortOrder")};
  const QStringList markers{"cmsNone", "cmsSquare", "cmsTriangle", "cmsDiamond", "cmsCircle"};
  for (const std::string& d : client::ChartDiagramNames()) {
    const QString name = QString::fromStdString(d);
    // A new view shows columns, as the chart control does.
    p.push_back(BoolProperty(DiagramRow(name, "Active"), name == "Column"));
    if (AxisDiagram(name)) {
      p.push_back(BoolProperty(DiagramRow(name, "AxisCategory.GridLines"), true));
      p.push_back(BoolProperty(DiagramRow(name, "AxisValue.GridLines"), true));
      p.push_back(Typed(StringProperty(DiagramRow(name, "AxisValue.TickMarkLabelFormat")), "string"));
    }
    if (name.startsWith("Stacked"))
      p.push_back(Typed(IdentProperty(DiagramRow(name, "StackedStyle"), "cssNormal", {"cssNormal", "css100Percent"}),
                        "TcxGridChartStackedDiagramStyle"));
    p.push_back(Typed(IdentProperty(DiagramRow(name, "Values.CaptionPosition"), "cdvcpNone",
                                    {"cdvcpNone", "cdvcpDefault", "cdvcpInsideEnd", "cdvcpOutsideEnd", "cdvcpCenter"}),
                      "TcxGridChartValueCaptionPosition"));
    if (LineDiagram(name)) {
      p.push_back(IntegerProperty(DiagramRow(name, "Values.LineWidth"), 1));
      p.push_back(IntegerProperty(DiagramRow(name, "Values.MarkerSize"), 5));
      // Line starts with square markers, Area and StackedArea with none; TIntChart::Init turns off
      // those of Line for a newly made chart.
      p.push_back(Typed(
          IdentProperty(DiagramRow(name, "Values.MarkerStyle"), name == "Line" ? "cmsSquare" : "cmsNone", markers),
          "TcxGridChartMarkerStyle"));
    }
    if (BarDiagram(name)) {
      p.push_back(IntegerProperty(DiagramRow(name, "Values.BorderWidth"), 1));
      if (name.startsWith("Stacked") || name == "Column")
        p.push_back(BoolProperty(DiagramRow(name, "Values.GridLines")));
      if (!name.startsWith("Stacked")) p.push_back(BoolProperty(DiagramRow(name, "Values.VaryColorsByCategory")));
    }
    if (name == "Pie") {
      p.push_back(Typed(
          SetProperty(DiagramRow(name, "Values.CaptionItems"), {"pdvciCategory", "pdvciPercentage", "pdvciValue"}),
          "TcxGridChartPieDiagramValueCaptionItems"));
      p.push_back(Typed(StringProperty(DiagramRow(name, "Values.PercentageCaptionFormat")), "string"));
    }
  }
  return p;
}

// The defaults given here are those of a bare view. TIntChart::Init sets several of them
// differently for a chart dropped on a worksheet, so a change here may not show in new charts.
std::vector<TPropertyInfo> ViewProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, HolderShownProperties());
  Append(p, DiagramProperties());
  Append(p, {Typed(IdentProperty("Legend.Position", "cppDefault",
                                 {"cppDefault", "cppNone", "cppLeft", "cppTop", "cppRight", "cppBottom"}),
                   "TcxChartPartPosition"),
             Typed(IdentProperty("ToolBox.Visible", "tvNonEmpty", {"tvAlways", "tvNever", "tvNonEmpty"}),
                   "TcxGridChartToolBoxVisibility"),
             BoolProperty("ToolBox.CustomizeButton"), BoolProperty("ToolBox.DiagramSelector"),
             StringProperty("Title.Text"), IntegerProperty("OptionsView.CategoriesPerPage"),
             BoolProperty("DataController.AnsiSort")});
  Append(p, {Typed(IdentProperty("Action", "baNone", components::StudioButtonActions()), "TButtonAction"),
             StringProperty("Parameter1"), StringProperty("Parameter2")});
  Append(p, {TDataView::Property("Active"), Typed(TDataView::Property("Table"), "string"),
             Typed(TDataView::Property("Subtable"), "string"), LabelsProperty(), TDataView::Property("Filters"),
             TDataView::Property("GroupsToFilters"), TDataView::Property("Nulls"), TDataView::Property("Threads"),
             TDataView::Property("VisualScript"), IntegerProperty("MaxRecords", 5000),
             BoolProperty("MultiCustomize", true), TDataView::Property("LoadSaveSettings"),
             TDataView::Property("PrinterCaption"), TDataView::Property("CommandText"),
             TDataView::Property("CommandStatistic")});
  return p;
}

}  // namespace

std::vector<TPropertyInfo> GridChartSeriesProperties() { return SeriesProperties(); }
std::vector<TPropertyInfo> GridChartViewProperties() { return ViewProperties(); }
std::vector<TPropertyInfo> ChartDiagramProperties() { return DiagramProperties(); }

// ---- series ----

TIntChartView* TIntChartSeries::ChartView() const { return qobject_cast<TIntChartView*>(parent()); }

client::TFieldKind TIntChartSeries::Kind() const {
  return client::TFieldKind(EnumOf(*this, "Kind", client::FieldKindNames(), client::fkDouble));
}

client::TFieldCalc TIntChartSeries::Calc() const {
  return client::TFieldCalc(EnumOf(*this, "FieldCalc", client::FieldCalcNames(), client::fcSum));
}

// indexOf gives -1 for a word that isn't a pattern; max turns that into 0, the first pattern in
// the list.
model::TPattern TIntChartSeries::Pattern() const {
  return model::TPattern(std::max(0, int(PatternNames().indexOf(Value("Pattern").toString()))));
}

// Writes through TComponent::SetValue, past the series' own setter, so that a half-filled series
// neither refuses a value nor tells the view about each one. The caption falls back to the trimmed
// field name, and DisplayText is taken last because it copies the caption.
void TIntChartSeries::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                           const QString& iCaption) {
  TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
  TComponent::SetValue("Kind", NameOf(client::FieldKindNames(), iKind));
  TComponent::SetValue("FieldCalc", NameOf(client::FieldCalcNames(), iCalc));
  TComponent::SetValue("Field", iField.trimmed());
  TComponent::SetValue("DataBinding.ValueType", "Float");
  TComponent::SetValue("Format", "#,##0");
  TComponent::SetValue("FieldCaption", iCaption.isEmpty() ? iField.trimmed() : iCaption);
  TComponent::SetValue("DisplayText", FieldCaption());
}

// Copies the binding and the looks but leaves UID, FieldCaption, DisplayText and DrilldownFilter
// alone. The UID must differ between series, since the settings of each are saved under it.
void TIntChartSeries::Assign(const TIntChartSeries& iSource) {
  for (const char* name : {"Format", "CustomizeDialog", "Kind", "Field", "FieldCalc", "FieldSort", "DateCalc",
                           "DateOffset", "Groups", "GroupCaption", "Division", "DivisionFixed", "Color", "Pattern",
                           "Transparent", "DataBinding.ValueType", "SortOrder", "Visible"})
    TComponent::SetValue(name, iSource.Value(name));
}

// Makes DisplayText anew from the caption, the groups and the caption mode. BuildRequest calls
// this for each series, so a text set by hand lasts only until the next request.
void TIntChartSeries::CheckDisplayText() {
  const auto mode = TGroupCaption(EnumOf(*this, "GroupCaption", client::GroupCaptionNames(), client::gcFilter));
  TComponent::SetValue("DisplayText", GroupCaptionText(qobject_cast<TFrame*>(FrameOf(this)), FieldCaption(), mode,
                                                       Value("Groups").toList()));
}

// Adds to the base binding what a number needs. GroupCount and GroupTexts come from the same list,
// so they always agree in length and order.
client::TBinding TIntChartSeries::Binding() const {
  client::TBinding b = BaseBinding();
  b.Kind = Kind();
  b.Sort = client::TSortOrder(EnumOf(*this, "FieldSort", client::SortOrderNames(), client::soNone));
  b.Division = client::TDivision(EnumOf(*this, "Division", client::DivisionNames(), client::dvDefault));
  const QVariantList groups = Value("Groups").toList();
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(GroupItemCommandText(g.toMap(), this).toStdString());
  return b;
}

bool TIntChartSeries::SetValue(const QString& iName, const QVariant& iValue) {
  // While the component is being read, values go in as they are: no refusals, no script changes,
  // no notice to the view.
  if (Reading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  if (iName == "Kind") {
    // A series must stay a number: a word that doesn't name one of the number kinds is refused and
    // the old kind stays.
    const auto to = client::TFieldKind(
        client::NameIndex(client::FieldKindNames(), iValue.toString().toStdString(), client::fkNone));
    if (!client::IsDoubleKind(to)) return false;
  }
  // A calculated number has no calculation, date calculation or offset of its own.
  if ((iName == "FieldCalc" || iName == "DateCalc" || iName == "DateOffset") && kind != client::fkDouble &&
      kind != client::fkString)
    return false;
  // The old value is taken before the write, both to find the script's group by its former caption
  // and to tell below whether anything changed.
  const QVariant old = Value(iName);
  QVariant v = iName == "Field" ? QVariant(iValue.toString().trimmed()) : iValue;
  // The view's script names its groups by caption, so a renamed series takes its group along;
  // otherwise the group would be left under a caption no longer in use.
  if (iName == "FieldCaption" && old.toString() != v.toString())
    if (TIntChartView* view = ChartView()) {
      client::TVisualLines lines = ToLines(view->VisualScript());
      client::RenameVisualGroup(lines, old.toString().toStdString(), v.toString().toStdString());
      view->TComponent::SetValue("VisualScript", ToQ(lines));
    }
  if (!TComponent::SetValue(iName, v)) return false;
  // Compared with the stored value, not with iValue, so a write that leaves the property as it was
  // ends here and can't start a reconnect.
  if (old == Value(iName)) return true;
  // A new caption replaces the shown text at once, without the group part that CheckDisplayText
  // adds at the next request.
  if (iName == "FieldCaption") TComponent::SetValue("DisplayText", v);
  if (TIntChartView* view = ChartView()) view->SeriesChanged(*this, iName);
  return true;
}

// ---- the view ----

TIntChartView::TIntChartView(const TComponentClass& iClass, QObject* iParent)
    : TDirectDataView(iClass, iParent, "TIntChartSeries") {}

// The first active name wins, in the order of ChartDiagramNames. The result is empty when no
// diagram is active, a state the callers must handle.
QString TIntChartView::Diagram() const {
  for (const std::string& d : client::ChartDiagramNames())
    if (Value(DiagramRow(QString::fromStdString(d), "Active")).toBool()) return QString::fromStdString(d);
  return {};
}

// Switches every diagram's row, so at most one stays active. A name that isn't in the list turns
// all of them off, and Diagram then returns an empty text.
void TIntChartView::SetDiagram(const QString& iName) {
  if (iName == Diagram()) return;
  // The user's choice, not an edit of the worksheet (the settings file keeps it).
  for (const std::string& d : client::ChartDiagramNames())
    Store(DiagramRow(QString::fromStdString(d), "Active"), QString::fromStdString(d) == iName);
  emit ViewChanged();
  TellCharts();
}

// Only active labels give a title to the list; the word for "All" is handed over along with them.
QStringList TIntChartView::Levels() const {
  std::vector<std::string> titles;
  for (const QVariant& v : Labels())
    if (LabelActive(v.toMap())) titles.push_back(LabelTitle(v.toMap()).toStdString());
  return ToQ(client::ChartLevelNames(LnStr("All").toStdString(), titles));
}

// Shows another level without a request: FData keeps the whole reply and FShown is worked out from
// it anew. An index outside Levels() means level 0.
void TIntChartView::SetLevel(int iLevel) {
  const int level = iLevel >= 0 && iLevel < Levels().size() ? iLevel : 0;
  if (level == FLevel) return;
  FLevel = level;
  FShown = client::ChartLevel(FData, FLevel, FCalcs);
  emit ViewChanged();
  TellCharts();
}

// Turns the number of a shown point into its record in the reply, or -1 when there is none. The
// two differ once a level is chosen or the records are combined, so they mustn't be mixed up.
int TIntChartView::RecordOf(int iPoint) const {
  return iPoint >= 0 && iPoint < int(FShown.Records.size()) ? FShown.Records[std::size_t(iPoint)] : -1;
}

namespace {
// The categories and every series' points in the order of one series' values, gaps last.
void SortPoints(charts::TChartModel& ioModel, std::size_t iSeries, bool iDescending) {
  // This refers to the very values that the last loop replaces, so the order must be complete
  // before that loop starts.
  const std::vector<double>& key = ioModel.Series[iSeries].Values;
  std::vector<std::size_t> order(key.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts positions, not values, so one order can be applied to everything. Values 3, gap, 1 give
  // the positions 2, 0, 1 ascending and 0, 2, 1 descending: the gap is last either way. Equal
  // values keep the reply's order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (charts::IsNull(key[a]) || charts::IsNull(key[b])) return !charts::IsNull(key[a]) && charts::IsNull(key[b]);
    return iDescending ? key[a] > key[b] : key[a] < key[b];
  });
  QStringList categories;
  for (std::size_t i : order) categories << ioModel.Categories.value(qsizetype(i));
  ioModel.Categories = categories;
  // Every series follows the same order, so a category keeps its points. A series shorter than the
  // key gets gaps, and the records move along so that a click after sorting still finds its own
  // record.
  for (charts::TChartSeries& s : ioModel.Series) {
    std::vector<double> values;
    std::vector<int> records;
    for (std::size_t i : order) {
      values.push_back(i < s.Values.size() ? s.Values[i] : charts::NullValue());
      records.push_back(s.RecordOf(int(i)));
    }
    s.Values = std::move(values);
    s.Records = std::move(records);
  }
}
}  // namespace

// Built from scratch at each call out of FShown and the properties, and changes nothing in the
// view.
charts::TChartModel TIntChartView::Model() const {
  charts::TChartModel m;
  const QString diagram = Diagram();
  m.Diagram = diagram;
  // Without a connection there are no points to show: the model carries the diagram's name and is
  // otherwise left at its defaults.
  if (!IsActive()) return m;
  for (const std::string& c : FShown.Categories) m.Categories << QString::fromStdString(c);
  m.Stacked = diagram.startsWith("Stacked");
  // Goes by the ending, so StackedArea is an area and StackedColumn a column; Stacked is told
  // separately. The last case takes Pie but also an empty name, when no diagram is active.
  const charts::TSeriesKind kind = diagram.endsWith("Area")     ? charts::skArea
                                   : diagram.endsWith("Bar")    ? charts::skHorizBar
                                   : diagram.endsWith("Column") ? charts::skBar
                                   : diagram == "Line"          ? charts::skLine
                                                                : charts::skPie;
  charts::GetSkinColors(m.Background, m.Border, m.Text);
  // Numbers in the user's separators.
  const QLocale locale;
  // The locale gives texts and the model takes single characters, so the first one is used; a
  // point and a comma stand in for empty texts.
  m.Decimal = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().front();
  m.Thousands = locale.groupSeparator().isEmpty() ? QChar(',') : locale.groupSeparator().front();
  m.Legend = Value("Legend.Position").toString() != "cppNone";
  m.Title = Value("Title.Text").toString();
  // A negative number counts as 0.
  m.CategoriesPerPage = std::max(0, int(Value("OptionsView.CategoriesPerPage").toLongLong()));
  // With no diagram active there is no row to ask, so the name is tested first.
  const bool marks =
      !diagram.isEmpty() && Value(DiagramRow(diagram, "Values.CaptionPosition")).toString() != "cdvcpNone";
  // The first series a user sorted orders the points of all (on the client, nothing is sent).
  int sortBy = -1;
  bool descending = false;
  // The series come in the worksheet's present order, while FShown.Points is in the order sent, so
  // each series must look up its own points.
  for (TIntChartSeries* s : Series()) {
    // The reply's series in the order they were sent; a series moved since keeps its points.
    const auto at = std::find(FRequest.SeriesFields.begin(), FRequest.SeriesFields.end(), s->FieldIndex);
    if (s->FieldIndex < 0 || at == FRequest.SeriesFields.end()) continue;
    // Points exist only for series that were sent, and those not sent have a negative entry. With
    // SeriesFields 2, -1, 3 the series with FieldIndex 3 has one sent series before it, so its
    // points are Points[1], not Points[2].
    const std::size_t sent =
        std::size_t(std::count_if(FRequest.SeriesFields.begin(), at, [](int f) { return f >= 0; }));
    if (sent >= FShown.Points.size()) continue;
    charts::TChartSeries cs;
    cs.Caption = s->Value("DisplayText").toString().isEmpty() ? s->FieldCaption() : s->Value("DisplayText").toString();
    cs.Kind = kind;
    const auto color = std::uint32_t(s->Value("Color").toLongLong());
    // The default colour isn't a real colour, so cs.Color is left unset for it.
    if (color != client::kColorDefault) cs.Color = StudioColor(color, QColor());
    // Hatches belong to bars and columns, transparency to their stacks.
    if (BarDiagram(diagram)) cs.Pattern = s->Pattern();
    cs.Transparent = m.Stacked && BarDiagram(diagram) && s->Value("Transparent").toBool();
    // A hidden series still goes into the model, and it can still be the one whose SortOrder
    // arranges the points.
    cs.Visible = s->Value("Visible").toBool();
    cs.Marks = marks;
    cs.Format = s->Value("Format").toString();
    // A missing value becomes the chart's own null, not 0, so it stays a gap and is sorted last.
    for (const std::optional<double>& v : FShown.Points[sent]) cs.Values.push_back(v ? *v : charts::NullValue());
    // Every series gets the same records at first; SortPoints rearranges them together with the
    // values.
    cs.Records = FShown.Records;
    if (sortBy < 0 && s->Value("SortOrder").toString() != "soNone") {
      // The position within the model, not within Series(), as series without points were skipped
      // above.
      sortBy = int(m.Series.size());
      descending = s->Value("SortOrder").toString() == "soDescending";
    }
    m.Series.push_back(std::move(cs));
  }
  // Must wait until every series is in the model, because the order of one is applied to all.
  if (sortBy >= 0) SortPoints(m, std::size_t(sortBy), descending);
  return m;
}

// Drops the reply and all that describes it together, so that no index outlives its data. FLevel
// is kept: the user's level survives a reconnect, and Fill checks it.
void TIntChartView::ClearData() {
  FData = {};
  FShown = {};
  FRequest = {};
  FCalcs.clear();
  FClicked = -1;
}

// Works out the request and, in the same go, what is needed to read its reply: FieldIndex for each
// series and FCalcs.
client::TChartRequest TIntChartView::BuildRequest() {
  std::vector<client::TBinding> series;
  for (TIntChartSeries* s : Series()) series.push_back(s->Binding());
  client::TChartRequest r = client::ChartRequestLines(RecordsHead(), LabelLines(Labels()), series);
  const auto list = Series();
  // The calculations of the series sent, in the reply's order: a level combines each by its own.
  FCalcs.clear();
  // r.SeriesFields has an entry for each series in the order of list, negative for one that isn't
  // sent. FCalcs skips those: entries 1, -1, 2 leave two calculations, those of the first and
  // third series, which matches the order of the points.
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i]->FieldIndex = r.SeriesFields[i];
    list[i]->CheckDisplayText();
    if (r.SeriesFields[i] >= 0) FCalcs.push_back(list[i]->Calc());
  }
  return r;
}

void TIntChartView::BeforeConnect() { ClearData(); }

// The request is kept in FRequest because Fill needs it to read the reply; the lines sent and the
// request kept must be the same one.
std::vector<std::string> TIntChartView::RequestLines() {
  FRequest = BuildRequest();
  return FRequest.Lines;
}

void TIntChartView::Fill() {
  FData = client::ReadChartData(*Result(), FRequest, Nulls());
  // The labels may have changed since the level was chosen, and there may now be fewer levels.
  // This must come before ChartLevel uses the number.
  if (FLevel >= Levels().size()) FLevel = 0;
  FShown = client::ChartLevel(FData, FLevel, FCalcs);
}

// Tells the components that asked for chart notices that this chart now looks different. Nothing
// is sent when the view has no frame or no registered class wants the notice.
void TIntChartView::TellCharts() {
  const TFrame* f = Frame();
  if (!f) return;
  const QStringList classes = f->Registry().ClassesWith(&TComponentClass::ChartsNotice);
  if (!classes.isEmpty()) SendLocalMessageEx(mkChartChange, ParentComponent(), Name(), classes);
}

void TIntChartView::Disconnect() {
  // The data is cleared only when there was a connection; BeforeConnect clears again before a new
  // one, so a reply never meets leftovers.
  if (!IsActive()) return;
  ClearData();
  TDataView::Disconnect();
}

bool TIntChartView::SetValue(const QString& iName, const QVariant& iValue) {
  // Labels are brought into their normal form before they are stored, except while reading, when
  // the list is taken as it stands.
  if (!Reading() && iName == "Labels") return TDataView::SetValue(iName, NormalisedLabels(iValue.toList()));
  return TDataView::SetValue(iName, iValue);
}

bool TIntChartView::Reconnects(const QString& iName) const { return TDataView::Reconnects(iName); }

namespace {
// What the labels send: a change elsewhere (a drill-down filter, a customize switch) sends nothing.
std::vector<client::TLines> LabelRequest(const QVariantList& iLabels) {
  std::vector<client::TLines> lines;
  for (const client::TChartLabelLine& l : LabelLines(iLabels)) lines.push_back(client::ChartLabelLines(l));
  return lines;
}
}  // namespace

void TIntChartView::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  if (iName == "Labels") {
    // Compares what the old and new labels would send. Moving a label changes the order of the
    // lines and so asks again; a change that alters no line merely redraws.
    if (LabelRequest(iOld.toList()) != LabelRequest(Labels()))
      CheckConnect();
    else
      emit ViewChanged();
    return;
  }
  // Applies only when a diagram is switched on: DiagramPie.Active set to true turns
  // DiagramColumn.Active off. Switching one off turns no other on, so the view may be left without
  // a diagram.
  if (iName.startsWith("Diagram") && iName.endsWith(".Active") && Value(iName).toBool()) {
    // One diagram at a time.
    for (const std::string& d : client::ChartDiagramNames())
      if (const QString row = DiagramRow(QString::fromStdString(d), "Active"); row != iName) Store(row, false);
    TellCharts();
  }
  // For properties that change how held data is drawn. Those that reconnect, and Active and Table,
  // aren't announced here.
  if (!Reconnects(iName) && iName != "Active" && iName != "Table") emit ViewChanged();
}

// Called by a series after one of its properties has really changed, to choose between a new
// request and a redraw.
void TIntChartView::SeriesChanged(TIntChartSeries& iSeries, const QString& iName) {
  if (iName == "Pattern" && iSeries.Pattern() != ptNone)
    // A hatch needs an outline to be told apart from its neighbours.
    for (const std::string& d : client::ChartDiagramNames())
      if (const QString name = QString::fromStdString(d); BarDiagram(name))
        if (Value(DiagramRow(name, "Values.BorderWidth")).toLongLong() == 0)
          Store(DiagramRow(name, "Values.BorderWidth"), 1);
  // Format, Visible and SortOrder aren't in the list: Model reads them from the series each time,
  // so a redraw is enough for them.
  static const QStringList kReconnect{"Kind",       "Field",  "FieldCaption", "FieldCalc", "FieldSort", "DateCalc",
                                      "DateOffset", "Groups", "GroupCaption", "Color",     "Pattern",   "Division"};
  // An inactive view has nothing to ask for again and takes the redraw whatever the name.
  if (kReconnect.contains(iName) && IsActive())
    iSeries.CheckConnect();
  else
    emit ViewChanged();
}

// ---- labels and series ----

namespace {
// Series1, Series2 …: the first number no component of the worksheet bears.
TIntChartSeries* NewSeries(TIntChartView& iView) {
  auto* f = qobject_cast<TFrame*>(FrameOf(&iView));
  if (!f) return nullptr;
  // Fills holes: with Series1 and Series3 on the worksheet the new one becomes Series2. The search
  // covers the whole frame, not just this view, since names are looked up there.
  int n = 1;
  while (f->FindComponent(QString("Series%1").arg(n))) ++n;
  auto* series = qobject_cast<TIntChartSeries*>(f->CreateComponent("TIntChartSeries", iView, "Series"));
  if (series) series->SetName(QString("Series%1").arg(n));
  return series;
}
}  // namespace

// Sends a dimension to the labels and a plain number to the series. Other kinds are passed over,
// including calculated ones, which AddDouble itself would accept.
void TIntChartView::AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                             const QString& iCaption) {
  if (iKind == client::fkDimension)
    AddLabel(iField);
  else if (iKind == client::fkDouble)
    AddDouble(iKind, iCalc, iField, iCaption);
}

int TIntChartView::AddLabel(const QString& iField) {
  QVariantList labels = Labels();
  // A field can be a label only once; -1 tells the caller that nothing was added.
  if (FindLabelField(labels, iField.trimmed()) >= 0) return -1;
  TEditScope edit(*this);
  labels << NewLabelItem(iField);
  // Goes through the view's setter, so AfterSet sees the change and an active chart asks for the
  // new label's data.
  SetValue("Labels", labels);
  MarkModified();
  return int(labels.size()) - 1;
}

// An index outside the list is ignored. The check comes before the edit scope, so a call that does
// nothing doesn't open an edit either.
void TIntChartView::DeleteLabel(int iIndex) {
  QVariantList labels = Labels();
  if (iIndex < 0 || iIndex >= labels.size()) return;
  TEditScope edit(*this);
  labels.removeAt(iIndex);
  SetValue("Labels", labels);
  MarkModified();
}

bool TIntChartView::MoveLabel(int iFrom, int iTo) {
  QVariantList labels = Labels();
  if (iFrom < 0 || iFrom >= labels.size() || iTo < 0 || iTo >= labels.size() || iFrom == iTo) return false;
  TEditScope edit(*this);
  // iTo is the place after the move: labels A, B, C moved from 0 to 2 become B, C, A.
  labels.move(iFrom, iTo);
  // The label order is the categories' order: an active chart asks again.
  SetValue("Labels", labels);
  MarkModified();
  return true;
}

TIntChartSeries* TIntChartView::AddDouble(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                          const QString& iCaption) {
  if (!client::IsDoubleKind(iKind)) return nullptr;
  TEditScope edit(*this);
  // The state is noted before Disconnect, as it can't be read afterwards. The view is disconnected
  // because the points, FRequest and FCalcs belong to the old set of series.
  const bool was = IsActive();
  Disconnect();
  auto* series = NewSeries(*this);
  if (!series) return nullptr;
  series->Init(iKind, iCalc, iField, iCaption);
  emit ViewChanged();
  // Connects only once the series is filled in, since the request is built from its binding; a
  // view that was inactive stays so.
  if (was) Connect();
  MarkModified();
  return series;
}

TIntChartSeries* TIntChartView::CopyDouble(TIntChartSeries& iOld, const QString& iCaption) {
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  auto* series = NewSeries(*this);
  if (!series) return nullptr;
  // Init gives the copy its own UID and then Assign overwrites the rest with the old series'
  // settings, so the two must run in this order.
  series->Init(iOld.Kind(), iOld.Calc(), iOld.Field(), iCaption);
  series->Assign(iOld);
  series->TComponent::SetValue("FieldCaption", iCaption);
  series->TComponent::SetValue("DisplayText", iCaption);
  // The visual rules are kept by caption, so the old series' group is copied under the new caption
  // for the copy to look the same.
  client::TVisualLines lines = ToLines(VisualScript());
  client::CopyVisualGroup(lines, iOld.FieldCaption().toStdString(), iCaption.toStdString());
  Store("VisualScript", ToQ(lines));
  emit ViewChanged();
  if (was) Connect();
  MarkModified();
  return series;
}

void TIntChartView::DeleteDouble(int iIndex) {
  TIntChartSeries* s = SeriesAt(iIndex);
  if (!s) return;
  TEditScope edit(*this);
  // The script's group is found by the series' caption, so it must go before the series itself is
  // deleted below.
  client::TVisualLines lines = ToLines(VisualScript());
  client::DeleteVisualGroup(lines, s->FieldCaption().toStdString());
  Store("VisualScript", ToQ(lines));
  const bool was = IsActive();
  Disconnect();
  // The frame removes the component when there is one; a view outside a frame deletes its series
  // directly.
  if (auto* f = qobject_cast<TFrame*>(FrameOf(this)))
    f->DeleteComponent(s);
  else
    delete s;
  emit ViewChanged();
  if (was) Connect();
  MarkModified();
}

// A series moves among its siblings and iTo is its place there. FieldIndex moves with it, which
// lets Model find its points in the old reply.
bool TIntChartView::MoveDouble(int iFrom, int iTo) {
  TIntChartSeries* s = SeriesAt(iFrom);
  const int count = int(Series().size());
  if (!s || iTo < 0 || iTo >= count || iFrom == iTo) return false;
  TEditScope edit(*this);
  // The series are the view's only children; the points follow their series without a request.
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  if (!f || !f->MoveComponent(*s, iTo)) return false;
  emit ViewChanged();
  MarkModified();
  return true;
}

void TIntChartView::ChangeDimension(const QString& iDimension) {
  QVariantList labels = Labels();
  // Nothing happens, not even a disconnect, when the first label didn't change.
  if (!SetFirstLabelField(labels, iDimension)) return;
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  // The view is already disconnected, so the labels are stored directly and one Connect asks for
  // the new data.
  Store("Labels", labels);
  if (was) Connect();
  emit ViewChanged();
}

// Gives one division to every series that may take it, and then asks at most once.
void TIntChartView::ChangeDivision(client::TDivision iDivision) {
  bool changed = false;
  const QString division = NameOf(client::DivisionNames(), iDivision);
  for (TIntChartSeries* s : Series()) {
    // Skipped are series that aren't numbers, those whose division is fixed, and those that
    // already have this one, which mustn't count as a change.
    if (!s->IsDouble() || s->Value("DivisionFixed").toBool() || s->Value("Division").toString() == division) continue;
    // Past the series' own setter, which would make the view reconnect for each series in turn.
    s->TComponent::SetValue("Division", division);
    changed = true;
  }
  if (!changed) return;
  TEditScope edit(*this);
  CheckConnect();
  MarkModified();
}

void TIntChartView::ClickRecord(int iRecord) {
  // iRecord counts the records of the reply, not the shown points. Anything out of range becomes
  // -1, which Drilldown takes as no click.
  FClicked = iRecord >= 0 && iRecord < FData.RecordCount() ? iRecord : -1;
  // The record's category as the shown level names it (a level's own label part); a record
  // without one leaves the scripts an empty text, never the last click's.
  QString category;
  if (FClicked >= 0) {
    // Level 0 uses the full categories and level n the label parts at n - 1, so level 1 reads
    // LabelParts[0]. A level without parts falls back to the full categories.
    const bool level = FLevel > 0 && FLevel <= int(FData.LabelParts.size());
    const std::vector<std::string>& texts = level ? FData.LabelParts[std::size_t(FLevel - 1)] : FData.Categories;
    if (std::size_t(FClicked) < texts.size()) category = QString::fromStdString(texts[std::size_t(FClicked)]);
  }
  SetScriptText(kSeriesLabel, category);
  if (FClicked >= 0) Drilldown();
}

void TIntChartView::Drilldown() {
  // The filters are taken from the live result, so both a connection and a clicked record are
  // needed.
  if (!IsActive() || FClicked < 0) return;
  LabelsDrilldown(*this, Labels(), Result().get(), FRequest.LabelFields, FClicked);
}

void TIntChartView::ClearDrilldown() {
  // No result and no record, given as nullptr and -1, take the drill-down off each label in turn.
  for (const QVariant& v : Labels()) LabelDrilldown(*this, v.toMap(), nullptr, -1, -1);
}

void TIntChartView::CopyDrilldownNames(QStringList& ioList, const QString& iColor) const {
  CopyLabelDrilldownNames(Labels(), ioList, iColor);
}

QStringList TIntChartView::DirectFields(const QStringList& iKinds) const {
  return ChartDirectFields(Labels(), Series(), iKinds);
}

const TDataViewColumn* TIntChartView::DirectColumn(const QString& iField, bool& oItems) const {
  // Set before the lookup, so the caller has a definite answer even when no column is found.
  oItems = false;
  return qobject_cast<const TDataViewColumn*>(FindColumn(iField));
}

void TIntChartView::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField,
                              const QString& iCaption) {
  AddField(PickedKind(iKind), PickedCalc(iCalc), iField, iCaption);
}

// The caller picks no calculation here, so a number is summed; for a dimension the calculation
// plays no part.
void TIntChartView::AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) {
  AddField(PickedKind(iKind), client::fcSum, iField, iCaption);
}

bool TIntChartView::ConnectPicked() {
  Connect();
  // Connect's outcome is read from the view's state, so a connection that didn't come about gives
  // false.
  return IsActive();
}

// ---- settings ----

void TIntChartView::SaveSettings(client::TIniStore& ioStore) const {
  // LoadSaveSettings guards both saving and loading, so a chart with it off neither writes
  // settings nor takes any.
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string view = Name().toStdString(), table = Table().toStdString();
  const QString diagram = Diagram();
  // An empty diagram is written as "None", so that the choice of no diagram is kept too and
  // differs from an entry that was never written.
  ioStore.WriteString(client::ChartSection(kSettingsPrefix, view, table), "Diagram",
                      diagram.isEmpty() ? "None" : diagram.toStdString());
  SaveLabelSettings(Labels(), ioStore, kSettingsPrefix, view, table);
  for (TIntChartSeries* s : Series()) {
    const int sort = std::max(0, int(SeriesSortNames().indexOf(s->Value("SortOrder").toString())));
    // The section goes by UID, not by caption or place, so a series that was renamed or moved
    // still finds its settings.
    client::SaveChartSeries(
        ioStore, client::ChartSeriesSection(kSettingsPrefix, view, table, s->Value("UID").toString().toStdString()),
        {s->Field().toStdString(), s->FieldCaption().toStdString(), client::TSortOrder(sort),
         s->Value("Visible").toBool()});
  }
}

void TIntChartView::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Everything below changes what would be sent, so the view is disconnected first and isn't
  // connected again here.
  Disconnect();
  const std::string view = Name().toStdString(), table = Table().toStdString();
  const QString now = Diagram();
  // The present diagram is the default, so a store without the entry changes nothing. "None"
  // matches no diagram name and leaves every row off.
  const QString diagram = QString::fromStdString(iStore.ReadString(
      client::ChartSection(kSettingsPrefix, view, table), "Diagram", now.isEmpty() ? "None" : now.toStdString()));
  for (const std::string& d : client::ChartDiagramNames())
    Store(DiagramRow(QString::fromStdString(d), "Active"), QString::fromStdString(d) == diagram);
  QVariantList labels = Labels();
  // The labels are written back only when the store had something for them.
  if (LoadLabelSettings(labels, iStore, kSettingsPrefix, view, table)) Store("Labels", labels);
  for (TIntChartSeries* s : Series()) {
    const int sort = std::max(0, int(SeriesSortNames().indexOf(s->Value("SortOrder").toString())));
    // Starts from the series' present values, which LoadChartSeries then overwrites with the
    // stored ones.
    client::TChartSeriesSettings v{s->Field().toStdString(), s->FieldCaption().toStdString(), client::TSortOrder(sort),
                                   s->Value("Visible").toBool()};
    // A series without stored settings is left exactly as it is.
    if (!client::LoadChartSeries(
            iStore, client::ChartSeriesSection(kSettingsPrefix, view, table, s->Value("UID").toString().toStdString()),
            v))
      continue;
    // Through the setters, but no reconnect: the view is inactive until the worksheet's refresh.
    s->SetValue("Field", QString::fromStdString(v.Field));
    // The series' own setter is needed here: it renames the script's group and sets DisplayText
    // along with the caption.
    s->SetValue("FieldCaption", QString::fromStdString(v.FieldCaption));
    // The order and the visibility need no such extra work and go in directly; the one ViewChanged
    // after the loop covers them.
    s->TComponent::SetValue("SortOrder", SeriesSortNames()[int(v.SortOrder)]);
    s->TComponent::SetValue("Visible", v.Visible);
  }
  emit ViewChanged();
}

// ---- the holder ----

TIntChartView* TIntChart::View() const {
  // The first child that is a chart view counts; without one the result is null, which every user
  // of the holder must expect.
  for (TComponent* c : Children())
    if (auto* v = qobject_cast<TIntChartView*>(c)) return v;
  return nullptr;
}

void TIntChart::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  // A holder that already has its view keeps it with its settings, so calling this again doesn't
  // reset a chart.
  if (View()) return;
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  TIntChartView* view = f ? qobject_cast<TIntChartView*>(f->CreateComponent("TIntChartView", *this, "Chart")) : nullptr;
  if (!view) return;
  // These rows replace the property defaults for a new chart, for example a line width of 2 where
  // the default is 1.
  std::vector<std::pair<QString, QVariant>> rows{
      {"DataController.AnsiSort", true},   {"Legend.Position", "cppBottom"},
      {"ToolBox.CustomizeButton", true},   {"ToolBox.DiagramSelector", true},
      {"ToolBox.Visible", "tvAlways"},     {"DiagramPie.Values.PercentageCaptionFormat", "#,##0.0 %"},
      {"DiagramLine.Values.LineWidth", 2}, {"DiagramLine.Values.MarkerStyle", "cmsNone"}};
  for (const std::string& d : client::ChartDiagramNames()) {
    const QString name = QString::fromStdString(d);
    if (AxisDiagram(name)) {
      rows.emplace_back(DiagramRow(name, "AxisCategory.GridLines"), false);
      rows.emplace_back(DiagramRow(name, "AxisValue.GridLines"), false);
    }
    // New bars have no outline. That is the 0 which SeriesChanged raises to 1 once a series gets a
    // pattern.
    if (BarDiagram(name)) rows.emplace_back(DiagramRow(name, "Values.BorderWidth"), 0);
  }
  // Past the view's own setter, as these are starting values and not edits by the user.
  for (const auto& [name, value] : rows) view->TComponent::SetValue(name, value);
}

// Leads the user through a new chart: first the table, then the fields. The chart stays empty if
// the first window is closed without a result.
void TIntChart::AfterDrop(IDesignHost& iHost, bool iData) {
  TIntChartView* view = View();
  if (!view || !iHost.OpenEditorWindow("TEditorTableReferenceForm", *view)) return;
  TFrame* frame = view->Frame();
  // Filters are fitted only for a drop with data and a usable connection, and only after the table
  // is chosen, because they are matched against view->Table().
  if (iData && DataHost().Runner && DataHost().Connection && frame) {
    // The worksheet's filters that fit the table.
    const QVariantList filters =
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   view->Value("Filters").toList(), view->Table());
    frame->SetProperty(*view, "Filters", filters);
  }
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *view);
}

bool TIntChart::AcceptsDrop(const TDropSource& iSource) const {
  auto* f = qobject_cast<TFrame*>(FrameOf(const_cast<TIntChart*>(this)));
  // A locked worksheet refuses every drop, so this comes before the kinds are looked at.
  if (f && f->Locked()) return false;
  if (iSource.Kind == dkServerFile) return true;
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  // A component is welcome if its class is a filter or lists ioDropToChart among its options.
  if (iSource.Kind == dkComponent)
    return iSource.Class && (iSource.Class->Filter || iSource.Class->IntOptions.contains("ioDropToChart"));
  return false;
}

// Tells whether the drop changed something, so a dimension that is already a label gives false.
// For a subtable iOwner is the table and iName the subtable; for the other kinds the owner isn't
// used.
bool TIntChart::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  TIntChartView* view = View();
  if (!view) return false;
  if (iKind == "File") return components::TakeFileDrop(*view, iName);
  if (iKind == "Dimension") return view->AddLabel(iName) >= 0;
  // A dropped number is summed, and its empty caption makes Init use the field's name.
  if (iKind == "Double") return view->AddDouble(client::fkDouble, client::fcSum, iName, {}) != nullptr;
  if (iKind == "Table") return view->SetTableSubtable(iName, {});
  if (iKind == "Subtable") return view->SetTableSubtable(iOwner, iName);
  if (iKind == "Filter") return view->AddFilter(iName) >= 0;
  return false;
}

bool TIntChart::OpenEditor(IDesignHost& iHost) {
  TIntChartView* view = View();
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  // The editor opens only in design mode and on a worksheet that isn't locked. A holder without a
  // frame counts as unlocked.
  return view && iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorChartForm", *view);
}

}  // namespace zelq::studio
