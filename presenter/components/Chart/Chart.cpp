/*
 * Describes the chart component and its series classes to the component system, asks the server
 * for their points and turns the answer into a model that the view, the printed page and the
 * shared picture all draw from. The property lists near the top feed ChartKind and
 * ChartSeriesKinds at the end. Changes come in through SetValue, and AfterSet and SeriesChanged
 * decide whether a change needs a new request or just a redraw. Connect fills the categories on
 * the chart and the points on each series, then ViewChanged makes the widget fetch a fresh
 * ChartModel. FLabelFields and each series' FieldIndex name columns of the result in FResult, so
 * they are filled and cleared together with the points.
 */
#include "Chart.h"

#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStringListModel>
#include <cmath>

#include "Button/ButtonActions.h"
#include "DataShared/ColumnKind.h"
#include "DataShared/DataPrint.h"
#include "DataShared/EditScope.h"
#include "Image/Image.h"
#include "Shared/Shared.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/Export.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::presenter {

using namespace zelq::model;

// The compiler joins these literals into one list, so each piece but the last has to end with its
// comma.
const char* const kChartIntOptions =
    "ioDataConnect,ioDataDisconnect,ioDateLine,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,"
    "ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,"
    "ioObjectPrint,ioObjectZoom,ioObjectLine,ioOverview,ioPopup";

namespace {

// One row ties together the names a series type goes by: Key for type choices, Class for the
// component class, Kind for the drawing code.
struct TSeriesType {
  // What SeriesType returns and SeriesClassOfType looks up, compared with case.
  const char* Key;
  // The component's class name, through which TypeOfClass finds the row of an existing series.
  const char* Class;
  const char* Caption;  // the editors' caption
  // The caption ChartSeriesKinds gives the class in its descriptor.
  const char* RowCaption;
  int Image;
  charts::TSeriesKind Kind;
};

// In the order the editors and the type dialog list them.
constexpr TSeriesType kSeriesTypes[] = {
    {"Bar", "TIntBarSeries", "Bar", "Bar Series", 43, charts::skBar},
    {"HorizBar", "TIntHorizBarSeries", "Horizontal Bar", "Horizontal Bar Series", 47, charts::skHorizBar},
    {"Line", "TIntLineSeries", "Line", "Line Series", 44, charts::skLine},
    {"Area", "TIntAreaSeries", "Area", "Area Series", 46, charts::skArea},
    {"Pie", "TIntPieSeries", "Pie", "Pie Series", 45, charts::skPie},
};

// Null for a class outside the table, so callers need a fallback. The pointer leads into a
// constant table and stays valid for the whole run.
const TSeriesType* TypeOfClass(const QString& iClass) {
  for (const TSeriesType& t : kSeriesTypes)
    if (iClass == t.Class) return &t;
  return nullptr;
}

bool IsPie(const QString& iClass) { return iClass == "TIntPieSeries"; }

// The fields of one label item. Connect, DrilldownRecord and the label methods read the item's map
// under these names, so a renamed field has to be renamed there too.
std::vector<TPropertyInfo> LabelProperties() {
  return {StringProperty("UID"),
          StringProperty("Field"),
          StringProperty("FieldCaption"),
          Typed(EnumProperty("FieldSort", client::SortOrderNames(), client::soNone), "TSortOrder"),
          StringProperty("Format"),
          Typed(StringProperty("DrilldownFilter"), "TDrilldownFilter")};
}

// The chart's and its series' own look, under the chart library's paths, with the values a
// new chart and its series take.
TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues) {
  return IdentProperty(iName, iDefault, iValues);
}

// The rows are flat and nested by their dotted names alone: "Title.Font" gives "Title.Font.Name",
// "Title.Font.Size" and "Title.Font.Style".
std::vector<TPropertyInfo> FontRows(const QString& iPath) {
  return {StringProperty(iPath + ".Name"), IntegerProperty(iPath + ".Size"),
          SetProperty(iPath + ".Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"})};
}

std::vector<TPropertyInfo> PenRows(const QString& iPath, bool iVisible, int iWidth) {
  return {BoolProperty(iPath + ".Visible", iVisible), IntegerProperty(iPath + ".Width", iWidth)};
}

std::vector<TPropertyInfo> AxisRows(const QString& iAxis) {
  // AxisValuesFormat has to stay third in this list, because its default is set further down
  // through p[2].
  std::vector<TPropertyInfo> p{
      BoolProperty(iAxis + ".AutomaticMaximum", true), BoolProperty(iAxis + ".AutomaticMinimum", true),
      StringProperty(iAxis + ".AxisValuesFormat"),     BoolProperty(iAxis + ".Grid.Visible"),
      BoolProperty(iAxis + ".Labels", true),           BoolProperty(iAxis + ".LabelsAlternate"),
      IntegerProperty(iAxis + ".LabelsAngle")};
  Append(p, FontRows(iAxis + ".LabelsFont"));
  Append(p, {FloatProperty(iAxis + ".Maximum"), FloatProperty(iAxis + ".Minimum"),
             BoolProperty(iAxis + ".Visible", true)});
  // The axes write their values as "#,##0" unless told otherwise.
  p[2].Default = "#,##0";
  return p;
}

// A pie shows its marks from the start, with the label as text. The other types start with hidden
// marks that would show the value.
std::vector<TPropertyInfo> MarksRows(bool iPie) {
  std::vector<TPropertyInfo> p{IntegerProperty("Marks.DrawEvery", 1)};
  Append(p, FontRows("Marks.Font"));
  Append(p, {Ident("Marks.Style", iPie ? "smsLabel" : "smsValue",
                   {"smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue", "smsLegend"}),
             BoolProperty("Marks.Visible", iPie)});
  return p;
}

// The rows' defaults are what a new chart starts with. Names with dots belong to the groups listed
// in ChartGroups or are plain nested rows such as "Border.Width".
std::vector<TPropertyInfo> ChartProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  Append(p, {Typed(IdentProperty("Action", "baNone", components::PresenterButtonActions()), "TButtonAction"),
             StringProperty("Parameter1"), StringProperty("Parameter2")});
  Append(p, MarginProperties());
  TPropertyInfo labels = CollectionProperty("Labels", LabelProperties());
  labels.ItemClass = "TIntLabelItem";
  labels.TypeName = "TIntLabelCollection";
  // The chart keeps its filter references under the singular name; the data views' shared
  // code reads them as Filters, which is never written.
  TPropertyInfo filters = FiltersProperty();
  // Both switches are needed: the list is kept out of the stored worksheet and out of the
  // inspector, where Filter stands for it.
  filters.Stored = srNever;
  filters.Shown = false;
  TPropertyInfo filter = FiltersProperty("Filter");
  // Filter has no value of its own. Reading and writing go through to Filters, so there is one
  // list, and a change arrives under the name AfterSet looks for.
  filter.Get = [](const TComponent& c) { return c.Value("Filters"); };
  filter.Set = [](TComponent& c, const QVariant& v) { return c.SetValue("Filters", v); };
  Append(p, {BoolProperty("Active"), Typed(StringProperty("Table"), "TTableName"),
             Typed(StringProperty("Subtable"), "TSubtableName"), labels, filter, filters,
             BoolProperty("GroupsToFilters"), BoolProperty("Nulls", true), BoolProperty("Threads", true),
             StringsProperty("VisualScript"), IntegerProperty("MaxRecords", 2000), BoolProperty("Printable", true),
             StringProperty("PrinterCaption"), PrinterOrientationProperty(), BoolProperty("ZoomOnClick", true),
             BoolProperty("AxisVisible", true), IntegerProperty("Chart3DPercent", 15), ColorProperty("Color", -1)});
  Append(p, PenRows("Border", false, 1));
  for (const char* axis : {"BottomAxis", "LeftAxis", "RightAxis", "TopAxis"}) Append(p, AxisRows(axis));
  Append(p, {Ident("Legend.Alignment", "laBottom", {"laLeft", "laRight", "laTop", "laBottom"})});
  Append(p, FontRows("Legend.Font"));
  Append(p, {BoolProperty("Legend.Frame.Visible"),
             Ident("Legend.LegendStyle", "lsSeries", {"lsAuto", "lsSeries", "lsValues", "lsLastValues"}),
             Ident("Legend.TextStyle", "ltsPlain", {"ltsPlain", "ltsLeftValue", "ltsRightValue", "ltsLeftPercent"}),
             BoolProperty("Legend.Visible", true)});
  Append(p, FontRows("Title.Font"));
  Append(p, {StringProperty("Title.Text"), BoolProperty("Title.Visible", true)});
  return p;
}

// The nested rows the inspector shows under the chart's and its series' paths.
std::vector<std::pair<QString, QString>> ChartGroups() {
  // The first name of each pair is a path prefix from ChartProperties, as "Legend" in
  // "Legend.Visible". TChartAxis is also the type to which ChartKind ties the editor of
  // AxisValuesFormat.
  return {{"BottomAxis", "TChartAxis"}, {"LeftAxis", "TChartAxis"}, {"RightAxis", "TChartAxis"},
          {"TopAxis", "TChartAxis"},    {"Legend", "TChartLegend"}, {"Title", "TChartTitle"}};
}

// Builds the rows of one series class: first those shared by the types, then the look of its kind,
// then the binding to a field. Code elsewhere tests for a row, for example Pattern or MultiBar, to
// learn what a class can do.
std::vector<TPropertyInfo> SeriesProperties(const QString& iClass) {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // An unknown class gets the look of bars but no Pattern row, since the test near the end asks
  // for a known type.
  const charts::TSeriesKind kind = TypeOfClass(iClass) ? TypeOfClass(iClass)->Kind : charts::skBar;
  const bool bars = kind == charts::skBar || kind == charts::skHorizBar;
  Append(p, {BoolProperty("Active", true), ColorProperty("SeriesColor")});
  Append(p, MarksRows(IsPie(iClass)));
  Append(p, {StringProperty("PercentFormat"), IntegerProperty("Transparency")});
  // The row is found by name, because its index depends on how many rows the shared vocabulary
  // puts before it.
  for (TPropertyInfo& r : p)
    if (r.Name == "PercentFormat") r.Default = "#,##0.0 %";
  // Bars get MultiBar and areas get MultiArea. Lines and pies have neither row, so they can't ask
  // ChartModel for stacking.
  if (bars) {
    Append(p, PenRows("BarPen", false, 1));
    Append(p, {IntegerProperty("BarWidthPercent", 70), BoolProperty("ColorEachPoint"),
               Ident("MultiBar", "mbSide", {"mbNone", "mbSide", "mbStacked", "mbStacked100"})});
  } else if (kind == charts::skArea) {
    Append(p, PenRows("AreaLinesPen", false, 1));
    Append(p, {Ident("MultiArea", "maNone", {"maNone", "maStacked", "maStacked100"}), BoolProperty("Stairs")});
  } else if (kind == charts::skLine) {
    Append(p, PenRows("LinePen", false, 2));
    Append(p, {BoolProperty("Pointer.Visible"), IntegerProperty("Pointer.HorizSize", 4),
               IntegerProperty("Pointer.VertSize", 4),
               Ident("Pointer.Style", "psRectangle", {"psRectangle", "psCircle", "psTriangle", "psDiamond"}),
               BoolProperty("PointerBehind")});
  } else {
    Append(p, PenRows("PiePen", false, 1));
    Append(p, {IntegerProperty("ExplodeBiggest")});
  }
  if (kind != charts::skPie) Append(p, {IntegerProperty("StackGroup")});
  Append(p, {StringProperty("UID")});
  std::vector<TPropertyInfo> binding = components::BindingProperties(client::fkDouble, GroupsProperty());
  // This marks whichever row BindingProperties puts first, so the order of that list matters here.
  binding.front().Stored = srAlways;
  if (IsPie(iClass)) {
    // The pie series keeps its division before its format.
    auto at = [&](const char* iName) {
      // Searches anew at each call, which the steps below rely on: erasing and inserting
      // invalidate iterators into the vector.
      return std::find_if(binding.begin(), binding.end(), [&](const TPropertyInfo& r) { return r.Name == iName; });
    };
    // A copy has to be taken before the row is erased. Format and DivisionFixed must both be among
    // the binding rows, as the result of the search isn't checked against the end.
    TPropertyInfo format = *at("Format");
    binding.erase(at("Format"));
    binding.insert(at("DivisionFixed") + 1, format);
  }
  Append(p, binding);
  // Bars of both directions alone get a pattern; HasPattern tells by the presence of this row.
  if (TypeOfClass(iClass) &&
      (TypeOfClass(iClass)->Kind == charts::skBar || TypeOfClass(iClass)->Kind == charts::skHorizBar))
    Append(p, {Typed(IdentProperty("Pattern", PatternNames()[ptNone], PatternNames()), "TPattern")});
  Append(p, {GridVisualScriptProperty()});
  return p;
}

// Takes both lists by value, so they can be stripped without touching the caller's. The number and
// order of the labels still count: Region, Year against Year, Region is a different request, while
// Region captioned "Area" against Region captioned "Zone" is the same.
bool SameLabelsForRequest(QVariantList iOld, QVariantList iNew) {
  // A caption or a drill-down filter of a label changes nothing the server is asked.
  auto strip = [](QVariantList& ioList) {
    for (QVariant& v : ioList) {
      // toMap returns a copy, so the stripped map has to be written back into the list.
      QVariantMap m = v.toMap();
      m.remove("FieldCaption");
      m.remove("DrilldownFilter");
      // The identifier plays no part in the request either, so the same label under a new one
      // counts as unchanged.
      m.remove("UID");
      v = m;
    }
  };
  strip(iOld);
  strip(iNew);
  return iOld == iNew;
}

// ---- the view ----

class TChartWidget : public charts::TChartView {
public:
  // Shows the chart's current model at once and fetches a new one at each ViewChanged. FChart is a
  // guarded pointer that turns null when the chart is destroyed, so the widget may outlive its
  // chart.
  TChartWidget(TIntChart& iChart, QWidget* iParent) : TChartView(iParent), FChart(&iChart) {
    SetModel(iChart.ChartModel());
    connect(&iChart, &TIntChart::ViewChanged, this, [this] {
      if (FChart) SetModel(FChart->ChartModel());
    });
    connect(this, &TChartView::PointClicked, this,
            [this](const charts::THit& iHit, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys) {
              // A point click is also held back while taps open the zoom, otherwise one tap could
              // both enlarge the chart and drill down.
              if (FChart && !TappedToZoom()) FChart->PointClicked(iHit, iButton, iKeys, this);
            });
    // OpenZoom hands this widget on. If a chart gets a second view, the newer one takes the place.
    iChart.ShownWidget = this;
  }

protected:
  void mousePressEvent(QMouseEvent* iEvent) override {
    // On phones a tap anywhere on the chart opens it enlarged and never drills down.
    if (TappedToZoom()) {
      iEvent->accept();
      // FChart can't be null here, since TappedToZoom has just checked it.
      FChart->OpenZoom();
      return;
    }
    TChartView::mousePressEvent(iEvent);
  }

private:
  bool TappedToZoom() const { return FChart && DataHost().Phone && FChart->Value("ZoomOnClick").toBool(); }
  QPointer<TIntChart> FChart;
};

// A component that isn't a chart gets an empty widget, so the caller has something to place in its
// layout in either case.
QWidget* MakeChartView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* chart = qobject_cast<TIntChart*>(&iComponent);
  if (!chart) return new QWidget(iParent);
  auto* view = new TChartWidget(*chart, iParent);
  widgets::ApplyCommon(view, iComponent);
  return view;
}

// The printed chart: the print kit's caption and filter lines, then the chart in the room left,
// drawn with its long side at 1500 pixels on a light grey ground.
class TChartPageSource : public widgets::TPicturePageSource {
public:
  // Caption, filter lines and orientation are taken now and stay as they are, while the chart is
  // drawn when the page is painted. FChart is guarded, as the chart may be gone by then.
  explicit TChartPageSource(const TIntChart& iChart) : TPicturePageSource({}), FChart(&iChart) {
    FCaption = iChart.Value("PrinterCaption").toString();
    FFilters = PrintFilterLines(iChart);
    FPortrait = iChart.Value("PrinterOrientation").toString() == "poPortrait";
  }
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int, int) const override {
    // A missing chart or a rectangle without area leaves the cell blank and still counts as
    // painted.
    if (!FChart || iRect.width() <= 0 || iRect.height() <= 0) return true;
    // The orientation setting, not the shape of the rectangle, decides which side becomes 1500
    // pixels. Portrait with 500 by 750 gives s = 2 and a picture of 1000 by 1500; landscape with
    // 1000 by 750 gives s = 1.5 and 1500 by 1125.
    const double s = 1500 / (FPortrait ? iRect.height() : iRect.width());
    // At least one pixel each way, since a very thin rectangle would round down to an empty
    // picture.
    const QSize size(std::max(1, int(iRect.width() * s)), std::max(1, int(iRect.height() * s)));
    iPainter.drawImage(iRect, FChart->Picture(size, QColor::fromRgba(0xFFE1E1E1)));
    return true;
  }

private:
  QPointer<const TIntChart> FChart;
  QString FCaption;
  QStringList FFilters;
  bool FPortrait = false;
};

}  // namespace

// Built on the first call and kept, so the reference stays valid and the keys come in the order of
// the table.
const QStringList& SeriesTypeKeys() {
  static const QStringList keys = [] {
    QStringList l;
    for (const TSeriesType& t : kSeriesTypes) l << t.Key;
    return l;
  }();
  return keys;
}

// An empty string means an unknown type. AddDouble and ChangeDouble take that as a reason to
// create no series.
QString SeriesClassOfType(const QString& iType) {
  for (const TSeriesType& t : kSeriesTypes)
    if (iType == t.Key) return t.Class;
  return {};
}

// ---- series ----

TIntChart* TIntChartSeries::Chart() const { return qobject_cast<TIntChart*>(parent()); }

// "None" isn't a key of the table, so SeriesClassOfType answers it with an empty class name.
QString TIntChartSeries::SeriesType() const {
  const TSeriesType* t = TypeOfClass(ClassName());
  return t ? t->Key : "None";
}

QString TIntChartSeries::SeriesTypeCaption() const {
  const TSeriesType* t = TypeOfClass(ClassName());
  return t ? LnStr(t->Caption) : QString();
}

// A class outside the table is drawn as bars, the same fallback SeriesProperties uses.
charts::TSeriesKind TIntChartSeries::SeriesKind() const {
  const TSeriesType* t = TypeOfClass(ClassName());
  return t ? t->Kind : charts::skBar;
}

bool TIntChartSeries::HasPattern() const { return Class().Find("Pattern") != nullptr; }

// Writes through TComponent::SetValue, past this class's own SetValue, so the chart isn't told of
// each value of a half-filled series.
void TIntChartSeries::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                           const QString& iCaption) {
  TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
  TComponent::SetValue("Kind", KindName(iKind));
  TComponent::SetValue("FieldCalc", CalcName(iCalc));
  TComponent::SetValue("Field", iField);
  // The caption should not stay empty: DirectRecord and the visual script's groups find a series
  // by it.
  TComponent::SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
}

// Copies the settings that any series type has, without telling the chart. UID, caption, division
// and pattern are left out, so ChangeDouble and CopyDouble treat them on their own.
void TIntChartSeries::Assign(const TIntChartSeries& iSource) {
  for (const char* name : {"Active", "SeriesColor", "Transparency", "Marks.Visible", "Kind", "Field", "FieldCalc",
                           "FieldSort", "DateCalc", "DateOffset", "Groups"})
    TComponent::SetValue(name, iSource.Value(name));
  // The new series reads the same field, so it keeps the column until Connect sets it anew.
  FieldIndex = iSource.FieldIndex;
}

// Joins the field caption with the text for the series' groups; ChartModel uses the result as the
// name of the series.
QString TIntChartSeries::LegendTitle() const {
  const QVariantMap v = ValuesOf(*this);
  return GroupCaptionText(this, FieldCaption(), GroupCaptionOf(v), Value("Groups").toList());
}

bool TIntChartSeries::SetValue(const QString& iName, const QVariant& iValue) {
  // While a worksheet loads, nothing is refused and the chart isn't told. A value may therefore
  // arrive before the Kind on which the checks below depend.
  if (Loading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  static const QStringList kCalcs{"FieldCalc", "DateCalc", "DateOffset"};
  // The calculation settings make sense for numbers and strings; for other kinds the change is
  // refused and nothing is stored.
  if (kCalcs.contains(iName) && kind != client::fkDouble && kind != client::fkString) return false;
  if ((iName == "Division" || iName == "DivisionFixed") && !client::IsDoubleKind(kind)) return false;
  // The old value is compared with the one read back after storing, not with iValue. Setting what
  // is already there thus causes no request and no redraw.
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (old != Value(iName))
    if (TIntChart* c = Chart()) c->SeriesChanged(*this, iName);
  return true;
}

// ---- the chart ----

TIntChart::TIntChart(const TComponentClass& iClass, QObject* iParent)
    : TDataComponent(iClass, iParent, "TIntBarSeries"), FEmptyModel(std::make_unique<QStringListModel>()) {}

// Raised before the base class destructors run, which is when child objects such as the series are
// deleted.
TIntChart::~TIntChart() { FDestroying = true; }

// One hook shared by all charts, returned by reference so that it can be set from outside. It
// receives the proposed type and returns the chosen one, or an empty string if the user gives up.
std::function<QString(const QString&)>& TIntChart::AskSeriesType() {
  static std::function<QString(const QString&)> ask;
  return ask;
}

// Collected anew from the children at each call, leaving out children that aren't series. The
// order of the children is the order of the series in the request, the model and the legend, so
// moving a series means reordering the children.
std::vector<TIntChartSeries*> TIntChart::SeriesList() const {
  std::vector<TIntChartSeries*> list;
  for (TComponent* c : Children())
    if (auto* s = qobject_cast<TIntChartSeries*>(c)) list.push_back(s);
  return list;
}

// Null for an index out of range, so callers can pass on a position without checking it first.
TIntChartSeries* TIntChart::SeriesAt(int iIndex) const {
  const auto list = SeriesList();
  return iIndex >= 0 && iIndex < int(list.size()) ? list[std::size_t(iIndex)] : nullptr;
}

// -1 for null and for a series of another chart, which ChangeDouble and CopyDouble use to turn
// down a foreign series.
int TIntChart::SeriesIndex(const TIntChartSeries* iSeries) const {
  const auto list = SeriesList();
  const auto it = std::find(list.begin(), list.end(), iSeries);
  return it == list.end() ? -1 : int(it - list.begin());
}

// The points live on the series, so the item model handed out is an empty one that nothing here
// fills.
QAbstractItemModel& TIntChart::Model() { return *FEmptyModel; }

// Makes a complete copy of what the view needs. The view doesn't follow later changes of the chart
// by itself, so whoever changes something has to emit ViewChanged.
charts::TChartModel TIntChart::ChartModel() const {
  charts::TChartModel m;
  m.Diagram = "Chart";
  m.Categories = FCategories;
  m.Legend = Value("Legend.Visible").toBool();
  m.Title = Value("Title.Visible").toBool() ? Value("Title.Text").toString() : QString();
  const QLocale locale;
  // The separators are strings in QLocale and the model takes one character: the first is used, or
  // a point and a comma if the locale has none.
  m.Decimal = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().front();
  m.Thousands = locale.groupSeparator().isEmpty() ? QChar(',') : locale.groupSeparator().front();
  for (int i = 0; i < 32; ++i) m.Palette.push_back(PaletteQColor(i));
  for (TIntChartSeries* s : SeriesList()) {
    charts::TChartSeries c;
    c.Caption = s->LegendTitle();
    c.Kind = s->SeriesKind();
    c.Color = PresenterColor(std::uint32_t(s->Value("SeriesColor").toLongLong()), QColor());
    if (s->HasPattern()) {
      // The position of the name in PatternNames is used as the TPattern value, so the two have to
      // keep the same order. An unknown name means no pattern.
      const qsizetype p = PatternNames().indexOf(s->Value("Pattern").toString());
      c.Pattern = p < 0 ? ptNone : TPattern(p);
    }
    c.Visible = s->Value("Active").toBool();
    c.Marks = s->Value("Marks.Visible").toBool();
    const QString format = s->Value("Format").toString();
    // An empty format leaves the one a new TChartSeries starts with.
    if (!format.isEmpty()) c.Format = format;
    static const QStringList kStacked{"mbStacked", "mbStacked100", "maStacked", "maStacked100"};
    // The model has a single flag for the chart: one series with any of these four settings turns
    // it on, even if that series isn't active.
    if (kStacked.contains(s->Value(s->Class().Find("MultiBar") ? "MultiBar" : "MultiArea").toString()))
      m.Stacked = true;
    c.Values = s->Points;
    // Each series needs exactly one value per category. A series just added to a chart with five
    // categories has no points yet and gets five nulls.
    c.Values.resize(std::size_t(FCategories.size()), charts::NullValue());
    m.Series.push_back(std::move(c));
  }
  return m;
}

// Draws through a view that is never shown, so print, share and zoom look like the screen at any
// size. As it creates a widget, it has to run in the GUI thread.
QImage TIntChart::Picture(const QSize& iSize, const QColor& iGround) const {
  charts::TChartView view;
  view.resize(iSize);
  charts::TChartModel m = ChartModel();
  m.Background = iGround;
  view.SetModel(std::move(m));
  return view.Picture(iSize);
}

// Points and column numbers describe the same result and go together; -1 stands for no column. The
// callers emit ViewChanged themselves once they are done.
void TIntChart::ClearPoints() {
  FCategories.clear();
  FLabelFields.clear();
  for (TIntChartSeries* s : SeriesList()) {
    s->Points.clear();
    s->FieldIndex = -1;
  }
}

// The old result goes first, so a failed or empty request leaves an empty chart instead of points
// that no longer fit its settings.
void TIntChart::Connect() {
  ClearResult();
  ClearPoints();
  const auto series = SeriesList();
  if (Table().trimmed().isEmpty()) {
    // Without a table the user gets a message; without a series nothing is asked and nothing is
    // said. Both cases still reach the signal at the end.
    ShowDataMessage(LnStr("No table."));
  } else if (!series.empty()) {
    // Labels and bindings are gathered in the chart's own order, because the request and the
    // points answer by position: SeriesFields[i] and Values[i] belong to series[i].
    std::vector<client::TChartLabelLine> labels;
    for (const QVariant& v : Labels()) {
      const QVariantMap m = v.toMap();
      labels.push_back({.Field = Get(m, "Field").toString().toStdString(),
                        .Caption = Get(m, "FieldCaption").toString().toStdString(),
                        .Format = Get(m, "Format").toString().toStdString(),
                        .Sort = SortOf(m)});
    }
    std::vector<client::TBinding> bindings;
    bindings.reserve(series.size());
    for (TIntChartSeries* s : series) bindings.push_back(BindingOf(ValuesOf(*s), client::fkDouble, this));
    const client::TChartRequest request = client::ChartRequestLines(RecordsSettings(), labels, bindings);
    // The columns come from the request, not from the answer, so they are set before the query
    // runs.
    FLabelFields = request.LabelFields;
    for (std::size_t i = 0; i < series.size(); ++i) series[i]->FieldIndex = request.SeriesFields[i];
    // After a dropped run neither the members nor the pointers in the series list may be touched,
    // since the chart itself may be gone. Hence the plain return, without even the signal.
    const TQueryRun run = RunQuery(request.Lines);
    if (run == qrDropped) return;  // a later request of this chart (or its end) took over
    if (run == qrDone && FResult) {
      // The Nulls setting is applied while the points are made, not in the query, yet a change of
      // it still passes through AfterSet to a reconnect.
      client::TChartPoints points = client::ChartPoints(*FResult, request, Value("Nulls").toBool());
      for (std::string& c : points.Categories) FCategories << QString::fromStdString(c);
      for (std::size_t i = 0; i < series.size(); ++i) series[i]->Points = std::move(points.Values[i]);
    }
  }
  emit ViewChanged();
}

// Does nothing on an unconnected chart, so calling it twice is harmless and sends no extra redraw.
void TIntChart::Disconnect() {
  if (!FActive) return;
  TDataComponent::Disconnect();
  ClearPoints();
  emit ViewChanged();
}

bool TIntChart::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TDataComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  // A negative limit is stored as 0: -5 becomes 0.
  if (iName == "MaxRecords" && v.toLongLong() < 0) v = qlonglong(0);
  if (iName == "Labels") {
    QVariantList items = v.toList();
    for (QVariant& item : items) {
      QVariantMap m = item.toMap();
      // Only keys the item already has are trimmed. Inserting a missing one would make the item
      // differ from the old list in AfterSet's comparison. " Region " is stored as "Region".
      for (const char* trimmed : {"Field", "DrilldownFilter"})
        if (m.contains(trimmed)) m.insert(trimmed, m.value(trimmed).toString().trimmed());
      item = m;
    }
    v = items;
  }
  return TDataComponent::SetValue(iName, v);
}

// Sorts changes into three groups. A new table drops the data, settings of the request go to
// CheckConnect, and the rest, such as colours and titles, just redraws. FUpdate holds back
// requests while several changes are made as one.
void TIntChart::AfterSet(const QString& iName, const QVariant& iOld) {
  static const QStringList kRequest{"Subtable",     "GroupsToFilters", "Nulls",  "Threads",
                                    "VisualScript", "MaxRecords",      "Filters"};
  if (iName == "Table") {
    Disconnect();
  } else if (kRequest.contains(iName)) {
    if (!FUpdate) CheckConnect();
  } else if (iName == "Labels") {
    // Editing a caption or a drill-down filter alone needs no round trip to the server, so the old
    // and new lists are compared first.
    if (!FUpdate && !SameLabelsForRequest(iOld.toList(), Labels())) CheckConnect();
  }
  emit ViewChanged();
}

void TIntChart::SeriesChanged(TIntChartSeries& iSeries, const QString& iName) {
  static const QStringList kRequest{"Kind",     "Field",      "FieldCaption", "FieldCalc",   "FieldSort",
                                    "DateCalc", "DateOffset", "Groups",       "GroupCaption"};
  // Unlike a label's caption, a series' caption does lead to a request. A new division asks too,
  // unless ChangeDivision has raised Update to send one request for all the series it changes.
  if (!FUpdate && (kRequest.contains(iName) || (iName == "Division" && !iSeries.Update))) CheckConnect();
  emit ViewChanged();
}

// ---- labels and series ----

int TIntChart::AddLabel(const QString& iField) {
  // Returns the index of the new label, or -1 if the field is there already. Case doesn't count:
  // with "Region" present, "REGION" is refused.
  QVariantList labels = Labels();
  for (const QVariant& v : labels)
    if (Get(v.toMap(), "Field").toString().compare(iField, Qt::CaseInsensitive) == 0) return -1;
  // Opened after the last early return, so a refused label starts no edit.
  TEditScope edit(*this);
  labels << QVariantMap{{"UID", QString::fromStdString(client::NewUID())}, {"Field", iField}, {"FieldCaption", iField}};
  Store("Labels", labels);
  CheckConnect();
  MarkModified();
  emit ViewChanged();
  return int(labels.size()) - 1;
}

void TIntChart::DeleteLabel(int iIndex) {
  QVariantList labels = Labels();
  if (iIndex < 0 || iIndex >= labels.size()) return;
  TEditScope edit(*this);
  labels.removeAt(iIndex);
  Store("Labels", labels);
  CheckConnect();
  MarkModified();
  emit ViewChanged();
}

// Both positions refer to the list before the move: A, B, C with 0 to 2 becomes B, C, A. The order
// of the labels is part of the request, so the data is asked for anew.
void TIntChart::MoveLabel(int iFrom, int iTo) {
  QVariantList labels = Labels();
  if (iFrom < 0 || iFrom >= labels.size() || iTo < 0 || iTo >= labels.size() || iFrom == iTo) return;
  TEditScope edit(*this);
  labels.move(iFrom, iTo);
  Store("Labels", labels);
  CheckConnect();
}

// The frame creates the component and knows the names in use, so a chart without a frame can't get
// a series and the result is null.
TIntChartSeries* TIntChart::NewSeries(const QString& iClass) {
  TFrame* f = Frame();
  if (!f) return nullptr;
  // Series are numbered from 1, as the chart library names them.
  QString name;
  // Takes the first free number in the whole frame, not just in this chart: with Series1 and
  // Series3 taken, the new one is Series2.
  for (int i = 1; name.isEmpty() || f->FindComponent(name); ++i) name = "Series" + QString::number(i);
  auto* s = qobject_cast<TIntChartSeries*>(f->CreateComponent(iClass, *this, "Series"));
  if (s) s->SetName(name);
  return s;
}

// A series in a frame has to be deleted by the frame, which created it. In either case the pointer
// is dead afterwards.
void TIntChart::FreeSeries(TIntChartSeries* iSeries) {
  if (TFrame* f = Frame())
    f->DeleteComponent(iSeries);
  else
    delete iSeries;
}

// A dimension becomes a label and a number becomes a bar series. Fields of other kinds are
// ignored.
void TIntChart::AddChartField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                              const QString& iCaption) {
  if (iKind == client::fkDimension) {
    AddLabel(iField);
  } else if (iKind == client::fkDouble) {
    TEditScope edit(*this);
    if (TIntChartSeries* s = NewSeries("TIntBarSeries")) s->Init(iKind, iCalc, iField, iCaption);
    emit ViewChanged();
  }
}

void TIntChart::AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) {
  AddChartField(iKind, iCalc, iField, iCaption);
}

// iType is a key such as "Line". The result is null for an unknown key or if the chart has no
// frame.
TIntChartSeries* TIntChart::AddDouble(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                      const QString& iCaption, const QString& iType) {
  TEditScope edit(*this);
  const QString cls = SeriesClassOfType(iType);
  TIntChartSeries* s = cls.isEmpty() ? nullptr : NewSeries(cls);
  if (s) s->Init(iKind, iCalc, iField, iCaption);
  MarkModified();
  emit ViewChanged();
  return s;
}

TIntChartSeries* TIntChart::AddDoubleDialog(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iName,
                                            const QString& iCaption) {
  const auto series = SeriesList();
  // Proposes the type of the last series, so a chart of lines goes on with lines; an empty chart
  // starts with bars.
  const QString proposed = series.empty() ? QString("Bar") : series.back()->SeriesType();
  // Without a hook the proposal is taken as it is. An empty answer means the user gave up, and
  // nothing is added.
  const QString type = AskSeriesType() ? AskSeriesType()(proposed) : proposed;
  if (type.isEmpty()) return nullptr;
  return AddDouble(iKind, iCalc, iName, iCaption, type);
}

// A component can't change its class, so a new series is made, takes over the settings and the
// place, and the old one is deleted. iOld is invalid after a successful call; callers go on with
// the returned series.
TIntChartSeries* TIntChart::ChangeDouble(TIntChartSeries* iOld, const QString& iNewType) {
  const QString cls = SeriesClassOfType(iNewType);
  if (!iOld || cls.isEmpty() || SeriesIndex(iOld) < 0) return nullptr;
  TEditScope edit(*this);
  TIntChartSeries* s = nullptr;
  {
    // Creating and filling the series must not send requests of its own. The one request comes at
    // the end, when the old series is gone.
    FUpdate = true;
    s = NewSeries(cls);
    if (s) s->Init(iOld->Kind(), CalcOf(ValuesOf(*iOld)), iOld->Field(), iOld->FieldCaption());
    FUpdate = false;
  }
  if (!s) return nullptr;
  // Has to come before the marks are reset, as it copies Marks.Visible too. From bar to pie it
  // brings the bar's hidden marks, and the loop below turns them on again with the pie's default.
  s->Assign(*iOld);
  // The type's own look again: the marks as the class shows them.
  for (const char* look : {"Marks.Visible", "Marks.Style"})
    if (const TPropertyInfo* info = s->Class().Find(look)) s->TComponent::SetValue(look, info->Default);
  s->TComponent::SetValue("Division", iOld->Value("Division"));
  s->TComponent::SetValue("DivisionFixed", iOld->Value("DivisionFixed"));
  // At the old series' place in the list and the legend.
  std::vector<TComponent*> order = Children();
  // With A, old, C, new the list becomes A, old, C and then A, new, old, C; deleting the old
  // series leaves A, new, C. The position of the old one is looked up after the erase, which may
  // have shifted or invalidated it.
  order.erase(std::find(order.begin(), order.end(), s));
  order.insert(std::find(order.begin(), order.end(), iOld), s);
  ReorderChildren(*this, order);
  // Deleted after the reordering, because the old series marks the place for the new one.
  FreeSeries(iOld);
  CheckConnect();
  MarkModified();
  emit ViewChanged();
  return s;
}

TIntChartSeries* TIntChart::CopyDouble(TIntChartSeries* iOld, const QString& iCaption) {
  // Remembered before Disconnect, so the chart can be connected again at the end if it was
  // connected before.
  const bool was = FActive;
  Disconnect();
  TIntChartSeries* s = nullptr;
  if (iOld && SeriesIndex(iOld) >= 0) {
    TEditScope edit(*this);
    s = NewSeries(iOld->ClassName());
    if (s) {
      // Assign leaves the identifier out, so the copy needs one of its own.
      s->TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
      s->Assign(*iOld);
      // Pattern exists on bars only, so each row is looked up before it is copied.
      for (const char* name : {"Division", "DivisionFixed", "Pattern"})
        if (s->Class().Find(name)) s->TComponent::SetValue(name, iOld->Value(name));
      s->TComponent::SetValue("FieldCaption", iCaption);
      // The script's groups go by the caption of the series, so the copy gets a group under its
      // new caption.
      Store("VisualScript", CopyVisualGroup(VisualScript(), iOld->FieldCaption(), iCaption));
      MarkModified();
    }
  }
  if (was) Connect();
  emit ViewChanged();
  return s;
}

void TIntChart::DeleteDouble(int iIndex) {
  TIntChartSeries* s = SeriesAt(iIndex);
  if (!s) return;
  // Done before the series is deleted, since the inspector may still be showing it.
  if (!DataHost().Phone && DataHost().ClearInspector) DataHost().ClearInspector();
  TEditScope edit(*this);
  // The caption is needed to find the script's group, so this comes before the series is freed.
  Store("VisualScript", DeleteVisualGroup(VisualScript(), s->FieldCaption()));
  FreeSeries(s);
  CheckConnect();
  MarkModified();
  emit ViewChanged();
}

// iFrom and iTo count series, while the reordering works on all children, so children that aren't
// series keep their order.
void TIntChart::MoveSeries(int iFrom, int iTo, bool iReconnect) {
  TIntChartSeries* from = SeriesAt(iFrom);
  TIntChartSeries* to = SeriesAt(iTo);
  if (!from || !to || from == to) return;
  TEditScope edit(*this);
  std::vector<TComponent*> order = Children();
  order.erase(std::find(order.begin(), order.end(), from));
  auto at = std::find(order.begin(), order.end(), to);
  // Moving forward, the series goes behind the target, moving back, before it. With A, B, C,
  // moving 0 to 2 gives B, C, A and moving 2 to 0 gives C, A, B.
  if (iTo > iFrom) ++at;
  order.insert(at, from);
  ReorderChildren(*this, order);
  // The points move with their series; only a reconnecting move asks anew.
  if (iReconnect) CheckConnect();
  emit ViewChanged();
}

// ---- run time ----

void TIntChart::PointClicked(const charts::THit& iHit, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys,
                             QWidget* iWidget) {
  if (!iHit.Valid() || iButton != Qt::LeftButton) return;
  // A click with one of these keys held neither drills down nor runs the action.
  if (iKeys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) return;
  if (DataHost().Phone && Value("ZoomOnClick").toBool()) return;
  // The filters are set before the button action runs, so the action finds them at the clicked
  // point.
  DrilldownRecord(iHit.Record);
  if (DataHost().Phone || Value("Action").toString() == "baNone") return;
  // The host is found through the clicked widget; without one, the click ends with the drill-down.
  if (components::TActionHost* host = components::ActionHostOf(iWidget)) components::RunButtonAction(*host, *this);
}

// Sends the value of each label that names a drill-down filter to that filter. Labels without a
// filter, or whose filter isn't in the frame, are skipped. A negative record stands for no point
// and passes a null text.
void TIntChart::DrilldownRecord(int iRecord) {
  TFrame* frame = Frame();
  if (!frame) return;
  const QVariantList labels = Labels();
  // Working space for AsText, reused for each label. The text is copied at once, as it may lie in
  // this buffer.
  std::string scratch;
  for (int i = 0; i < int(labels.size()); ++i) {
    const QVariantMap label = labels[i].toMap();
    const QString name = Get(label, "DrilldownFilter").toString();
    if (name.isEmpty()) continue;
    TComponent* target = frame->FindComponent(name);
    IFilter* filter = FilterOf(target);
    if (!filter) continue;
    QString value;
    // FLabelFields runs parallel to the labels and is empty while there is no data; -1 then keeps
    // the result from being read.
    const int field = i < int(FLabelFields.size()) ? FLabelFields[std::size_t(i)] : -1;
    if (FActive && FResult && iRecord >= 0 && iRecord < FResult->RecordCount() && field >= 0 &&
        field < FResult->FieldCount())
      value = QString::fromStdString(std::string(FResult->AsText(iRecord, field, scratch)));
    // An empty text has two meanings: without a record it stays null, while an empty value of a
    // real record goes through DrilldownText like any other.
    const QString text = value.isEmpty() && iRecord < 0
                             ? QString()
                             : components::DrilldownText(value, filter->FilterKind() == fkTreeFilter);
    components::DrilldownInto(*filter, *target, Get(label, "Field").toString(), {text});
  }
}

// Swaps the field of the first label and leaves the others alone. Case and outer blanks don't
// count: " region " against "Region" changes nothing.
void TIntChart::ChangeDimension(const QString& iDimension) {
  QVariantList labels = Labels();
  if (labels.isEmpty()) return;
  QVariantMap first = labels[0].toMap();
  if (Get(first, "Field").toString().trimmed().toUpper() == iDimension.trimmed().toUpper()) return;
  TEditScope edit(*this);
  const bool was = FActive;
  // Disconnected before the label changes, so no old points stand under the new dimension. The
  // chart connects again only if it was connected.
  Disconnect();
  first.insert("Field", iDimension.trimmed());
  first.insert("FieldCaption", iDimension);
  labels[0] = first;
  Store("Labels", labels);
  if (was) Connect();
  emit ViewChanged();
}

int TIntChart::NumberBindingCount() const {
  int n = 0;
  for (TIntChartSeries* s : SeriesList()) n += s->IsDouble();
  return n;
}

// Leaves out series that have the division already or whose division is fixed. With three number
// series, one of them fixed and one already there, a single series changes.
void TIntChart::ChangeDivision(client::TDivision iDivision) {
  const QString name = DivisionName(iDivision);
  std::vector<TIntChartSeries*> changing;
  for (TIntChartSeries* s : SeriesList())
    if (s->IsDouble() && s->Value("Division").toString() != name && !s->Value("DivisionFixed").toBool())
      changing.push_back(s);
  if (changing.empty()) return;
  TEditScope edit(*this);
  for (TIntChartSeries* s : changing) {
    // Update keeps SeriesChanged from asking the server for each series; the CheckConnect after
    // the loop covers them all.
    s->Update = true;
    s->SetValue("Division", name);
    s->Update = false;
  }
  CheckConnect();
  MarkModified();
}

bool TIntChart::UsesFilter(const QString& iName) const {
  if (TDataComponent::UsesFilter(iName)) return true;
  for (TIntChartSeries* s : SeriesList())
    if (GroupsFindFilter(s->Value("Groups").toList(), iName)) return true;
  return false;
}

// Goes through all series without stopping at the first hit, since several may name the filter in
// their groups. The groups are written past the series' SetValue, so this sends no request.
bool TIntChart::RemoveFilter(const QString& iName) {
  bool removed = TDataComponent::RemoveFilter(iName);
  for (TIntChartSeries* s : SeriesList()) {
    QVariantList groups = s->Value("Groups").toList();
    if (GroupsDeleteFilter(groups, iName)) {
      s->TComponent::SetValue("Groups", groups);
      removed = true;
    }
  }
  return removed;
}

client::TValue TIntChart::DirectValue(client::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                      bool iUseNames) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  // An inactive chart passes no result, even if one is still held.
  return client::DirectTableValue(FActive ? FResult.get() : nullptr, iKind, iField.toStdString(), filters, iUseNames);
}

// An empty list of kinds allows all of them. Labels are listed by field name but series by
// caption, which is the name DirectRecord looks for.
QStringList TIntChart::DirectFieldsOf(const std::vector<client::TFieldKind>& iKinds) const {
  auto allowed = [&](client::TFieldKind iKind) {
    return iKinds.empty() || std::find(iKinds.begin(), iKinds.end(), iKind) != iKinds.end();
  };
  QStringList l;
  if (allowed(client::fkDimension))
    for (const QVariant& v : Labels()) l << Get(v.toMap(), "Field").toString();
  for (TIntChartSeries* s : SeriesList())
    if (allowed(s->Kind())) l << s->FieldCaption();
  return l;
}

// Case doesn't count in the caption, and if several series share it the last one is used. Without
// a match the column is -1.
client::TValue TIntChart::DirectRecord(const QString& iCaption, int iRecord) const {
  const TIntChartSeries* series = nullptr;
  for (TIntChartSeries* s : SeriesList())
    if (s->FieldCaption().compare(iCaption, Qt::CaseInsensitive) == 0) series = s;
  return client::DirectRecord(FActive ? FResult.get() : nullptr, series ? series->FieldIndex : -1,
                              iCaption.toStdString(), iRecord, false);
}

void TIntChart::OpenZoom() {
  // The window draws the chart anew at each of its sizes, over its own ground.
  const QPointer<TIntChart> self(this);
  // The zoom window may ask for a picture after the chart has gone; the guarded pointer then gives
  // it an empty one. The call needs its namespace, as the plain name would find this member
  // function instead.
  presenter::OpenZoom([self](const QSize& iSize) { return self ? self->Picture(iSize, Qt::transparent) : QImage(); },
                      {}, ShownWidget);
}

// ---- printing and sharing ----

void TIntChart::DrawPrintPage(QPainter& iPainter, const QSizeF& iPage, bool iPrinter) const {
  if (!FActive) return;
  const bool portrait = Value("PrinterOrientation").toString() == "poPortrait";
  double x = 0, y = 0;
  // Printers get a margin of 5 percent, on the left in portrait and on top in landscape. A
  // portrait page of 800 by 1000 starts at x = 40, a landscape page of 1000 by 800 at y = 40.
  if (iPrinter) (portrait ? x : y) = 0.05 * (portrait ? iPage.width() : iPage.height());
  const double L = QFontMetricsF(iPainter.font()).boundingRect("Ag").height();
  const QString caption = Value("PrinterCaption").toString().trimmed();
  if (!caption.isEmpty()) {
    const QFont font = iPainter.font();
    QFont big = font;
    // A font set in pixels reports a point size of -1, so 18 stands in until the next line sets
    // the pixel size. SharePicture's 12 pixels become 18.
    big.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 1.5 : 18);
    if (font.pixelSize() > 0) big.setPixelSize(int(font.pixelSize() * 1.5));
    iPainter.setFont(big);
    const double H = QFontMetricsF(big).boundingRect(caption).height();
    iPainter.drawText(QRectF(x, y, iPage.width() - x, H), int(Qt::AlignHCenter | Qt::AlignTop), caption);
    y += H + L;
    iPainter.setFont(font);
  }
  const QStringList filters = PrintFilterLines(*this);
  for (const QString& line : filters) {
    iPainter.drawText(QRectF(x, y, iPage.width() - x, L), int(Qt::AlignLeft | Qt::AlignTop), line);
    y += L;
  }
  if (!filters.isEmpty()) y += L;
  const double W = iPage.width() - x, H = iPage.height() - y;
  // A long caption or many filter lines can use up the page; the chart is then left out.
  if (W <= 0 || H <= 0) return;
  // The same scale as in the page source's PaintCell: the long side of the chosen orientation gets
  // 1500 pixels.
  const double s = 1500 / (portrait ? H : W);
  const QSize size(std::max(1, int(W * s)), std::max(1, int(H * s)));
  iPainter.drawImage(QRectF(x, y, W, H), Picture(size, QColor::fromRgba(0xFFE1E1E1)));
}

// Draws the print layout onto a fixed white page and cuts off what is unused at the bottom. oImage
// is written on success only; oError may be null.
bool TIntChart::SharePicture(QImage& oImage, QString* oError) const {
  const bool portrait = Value("PrinterOrientation").toString() == "poPortrait";
  QImage image(portrait ? QSize(790, 1100) : QSize(1100, 790), QImage::Format_ARGB32);
  // QImage is null if its memory couldn't be had.
  if (image.isNull()) {
    if (oError) *oError = LnStr("Out of memory.");
    return false;
  }
  image.fill(Qt::white);
  {
    // The painter lives in a block of its own, because it has to be finished before the image is
    // cropped and moved.
    QPainter p(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    DrawPrintPage(p, image.size(), false);
  }
  CropBitmapBottom(image);
  oImage = std::move(image);
  return true;
}

bool TIntChart::PrintChart(bool iDialog) {
  if (DataHost().Phone || !FActive) return false;
  // The page source is local, so printing has to be done with it when Print returns.
  TChartPageSource source(*this);
  return widgets::Print(source, PrintSetup(), iDialog, DataHost().Window, widgets::ComponentPrintTexts(Name()));
}

void TIntChart::Share() {
  QImage image;
  QString error;
  if (!SharePicture(image, &error)) {
    ShowDataMessage(error);
    return;
  }
  const QString filter = LnStr("JPEG File") + " (*.jpg)";
  const QString proposal = Value("PrinterCaption").toString();
  // A hook of the host takes precedence over the built-in dialog. Either way an empty name means
  // the user cancelled.
  QString file = DataHost().SaveFileName ? DataHost().SaveFileName(proposal, filter)
                                         : widgets::AskExportFile(DataHost().Window, {{"JPEG File", ".jpg"}}, proposal);
  if (file.isEmpty()) return;
  // "sales" becomes "sales.jpg", while a name that already has a suffix keeps it.
  if (QFileInfo(file).suffix().isEmpty()) file += ".jpg";
  data::WriteImageFile(image, file);
}

// Null while the chart has no data. Otherwise the caller owns the source.
std::unique_ptr<widgets::IPageSource> TIntChart::PrintPages() {
  if (!FActive) return nullptr;
  return std::make_unique<TChartPageSource>(*this);
}

widgets::TPageSetup TIntChart::PrintSetup() const { return PageSetupOf(*this); }

// Print reports whether anything was printed, so it is false on phones and without data. Commands
// not handled here go to the base class.
bool TIntChart::DesignCommand(IDesignHost& iHost, const QString& iCommand) {
  if (iCommand == "Print") return PrintChart(true);
  if (iCommand == "Zoom") {
    OpenZoom();
    return true;
  }
  return TDataComponent::DesignCommand(iHost, iCommand);
}

// ---- the designer ----

void TIntChart::Init(IDesignHost&) { SetValue("Align", "alClient"); }

// Asks for the table first, then for the fields. The chart connects only when both were answered,
// so giving up leaves it unconnected.
void TIntChart::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!AskTable(iHost, iData)) return;
  if (iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this)) Connect();
}

bool TIntChart::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorChartForm", *this);
}

// The node kinds listed here have to match what DropNode can take.
bool TIntChart::AcceptsDrop(const TDropSource& iSource) const {
  if (iSource.Kind == dkServerFile) return true;
  return AcceptsNodeOrFilter(iSource, QStringList{"Dimension", "Double", "Subtable", "Table"});
}

bool TIntChart::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  // Tells whether the drop changed something. A dimension that is already a label and a cancelled
  // type dialog both give false.
  bool done = false;
  if (iKind == "File")
    done = components::TakeFileDrop(*this, iName);
  else if (iKind == "Dimension")
    done = AddLabel(iName) >= 0;
  else if (iKind == "Double")
    done = AddDoubleDialog(client::fkDouble, client::fcSum, iName, {}) != nullptr;
  else
    done = DropShared(iKind, iName, iOwner);
  // Called whether or not the drop was taken.
  if (DataHost().CheckRefresh) DataHost().CheckRefresh(this);
  return done;
}

// ---- kinds ----

widgets::TKindDescriptor ChartKind() {
  // Registers the chart with its property rows and MakeChartView, which builds its widget at run
  // time.
  widgets::TKindDescriptor k =
      DataGridKind<TIntChart>("TIntChart", "Chart", kChartIntOptions, ChartProperties(), 43, 202, MakeChartView);
  k.Presenter->SettingsHolder = false;
  k.Presenter->Groups = ChartGroups();
  // The catalogue's editors, and those of the label items.
  k.Presenter->Editors = {{"String", "Subtable", "TEditorSubtableReferenceForm"},
                          {"String", "Table", "TEditorTableReferenceForm"},
                          {"TStrings", "VisualScript", "TEditorVisualScriptForm"},
                          {"String", "AxisValuesFormat", "TFormatComboEdit", "TChartAxis", fmNumbers},
                          {"String", "Format", "TFormatComboEdit", "TIntLabelItem", fmItems},
                          {"String", "DrilldownFilter", "TEditorDrilldownReferenceForm", "TIntLabelItem"}};
  return k;
}

std::vector<widgets::TKindDescriptor> ChartSeriesKinds() {
  std::vector<widgets::TKindDescriptor> rows;
  for (const TSeriesType& t : kSeriesTypes) {
    // Each class gets its own rows, so the groups below are chosen by asking the finished
    // descriptor, not by the type.
    widgets::TKindDescriptor k = DataColumnKind<TIntChartSeries>(t.Class, t.RowCaption, SeriesProperties(t.Class));
    k.Presenter->Image = t.Image;
    k.Presenter->Groups = {{"Marks", "TSeriesMarks"}};
    k.Presenter->Editors = {{"TStrings", "VisualScript", "TEditorVisualScriptForm"},
                            {"String", "Format", "TFormatComboEdit", "", fmNumbers},
                            {"String", "PercentFormat", "TFormatComboEdit", "", fmNumbers}};
    // A series has the pen of its own kind: a pie gets the PiePen group and none of the others.
    for (const char* pen : {"BarPen", "AreaLinesPen", "LinePen", "PiePen"})
      if (k.Presenter->Find(QString(pen) + ".Visible")) k.Presenter->Groups.emplace_back(pen, "TTeePen");
    // Only lines have the pointer rows, so only they show this group.
    if (k.Presenter->Find("Pointer.Visible")) k.Presenter->Groups.emplace_back("Pointer", "TSeriesPointerItems");
    rows.push_back(std::move(k));
  }
  return rows;
}

}  // namespace zelq::presenter
