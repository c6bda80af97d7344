/*
 * Builds a chart component that requests its labels and child series from the server and turns the
 * reply into a drawing model. The first half holds the property tables and free functions that
 * read or write a series through a component pointer, falling back to a default for null or
 * foreign components. BuildRequest numbers the series, RequestLines keeps that request, Fill
 * decodes the reply against it, and Model joins series to points by FieldIndex. Adding, replacing
 * or removing a series therefore disconnects first, because the kept points fit only the request
 * they came from. Series setters report to SeriesChanged, which picks a reconnect or a repaint.
 */
#include "MultiChart.h"

#include <QToolTip>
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
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/ScriptVariables.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

constexpr qlonglong kDefaultColor = client::kColorDefault;
const char* const kSettingsPrefix = "MultiChart_";

// The family's classes and their type words, in the order the helpers test them.
struct TFamilyRow {
  const char* IntClass;
  const char* PlainClass;
  const char* Type;
  charts::TSeriesKind Kind;
};
constexpr TFamilyRow kFamily[] = {
    {"TIntAreaSeries", "TAreaSeries", "Area", charts::skArea},
    {"TIntBarSeries", "TBarSeries", "Bar", charts::skBar},
    {"TIntHorizBarSeries", "THorizBarSeries", "HorizBar", charts::skHorizBar},
    {"TIntLineSeries", "TLineSeries", "Line", charts::skLine},
    {"TIntPieSeries", "TPieSeries", "Pie", charts::skPie},
};
// Matches the exact class name against both columns, so a plain drawing series gets a row too.
// IntSeries below goes by cast instead and accepts only the TIntMultiSeries kind. The returned
// pointer refers to the static table, so nobody has to free it.
const TFamilyRow* RowOf(const TComponent* iSeries) {
  if (!iSeries) return nullptr;
  const QString cls = iSeries->ClassName();
  for (const TFamilyRow& r : kFamily)
    if (cls == r.IntClass || cls == r.PlainClass) return &r;
  return nullptr;
}
// Space-separated because the chart's constructor hands this single string to its base class as
// the child classes.
QString FamilyClasses() {
  QStringList l;
  for (const TFamilyRow& r : kFamily) l << r.IntClass;
  return l.join(' ');
}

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
// Enumerations are stored as their names. This turns the stored name back into its position in
// iNames, with iDefault handed on as the fallback.
int EnumOf(const TComponent& iComponent, const QString& iName, const std::vector<std::string>& iNames, int iDefault) {
  return client::NameIndex(iNames, iComponent.Value(iName).toString().toStdString(), iDefault);
}
// The reverse of EnumOf. The index is not checked, so it must lie inside iNames.
QString NameOf(const std::vector<std::string>& iNames, int iIndex) {
  return QString::fromStdString(iNames[std::size_t(iIndex)]);
}
TIntMultiSeries* IntSeries(TComponent* iSeries) { return qobject_cast<TIntMultiSeries*>(iSeries); }
const TIntMultiSeries* IntSeries(const TComponent* iSeries) { return qobject_cast<const TIntMultiSeries*>(iSeries); }

// ---- property tables ----

// A format pattern with the drawing class's default.
TPropertyInfo FormatText(const QString& iName, const QString& iDefault) {
  TPropertyInfo p = Typed(StringProperty(iName), "string");
  p.Default = iDefault;
  return p;
}

// Prefixes the row's name after it was built, which is why callers pass an empty name:
// Marks("Style", ...) ends up as "Marks.Style".
TPropertyInfo Marks(const QString& iName, TPropertyInfo iInfo) {
  iInfo.Name = "Marks." + iName;
  return iInfo;
}

// What every drawing class stores of its own, then what its class adds.
std::vector<TPropertyInfo> DrawingProperties(charts::TSeriesKind iKind) {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, {BoolProperty("Active", true), Typed(IntegerProperty("SeriesColor", kDefaultColor), "TColor"),
             Typed(StringProperty("Title"), "string"), Marks("Visible", BoolProperty("", true)),
             Marks("Style", IdentProperty("", "smsLabel", {"smsValue", "smsPercent", "smsLabel", "smsLabelPercent"})),
             Marks("DrawEvery", IntegerProperty("", 1)), FormatText("ValueFormat", "#,##0.###"),
             FormatText("PercentFormat", "##0.## %"),
             IdentProperty("SortOrder", "loNone", {"loNone", "loAscending", "loDescending"}),
             IntegerProperty("Transparency"), BoolProperty("Visible", true)});
  // Shared by the area and line cases below. Model later tests only how the stored word begins, so
  // new stacked modes should keep the "maStacked" prefix.
  const TPropertyInfo multiArea = IdentProperty("MultiArea", "maNone", {"maNone", "maStacked", "maStacked100"});
  const QStringList penStyles{"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear"};
  // Pies are the one kind without a stack group.
  if (iKind != charts::skPie) p.push_back(IntegerProperty("StackGroup"));
  switch (iKind) {
    case charts::skArea:
      Append(p, {BoolProperty("AreaLinesPen.Visible", true), IntegerProperty("BarWidthPercent", 70), multiArea});
      break;
    case charts::skBar:
    case charts::skHorizBar:
      Append(p, {IdentProperty("BarBrush.Style", "bsSolid",
                               {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                "bsCross", "bsDiagCross"}),
                 BoolProperty("BarPen.Visible", true), IntegerProperty("BarWidthPercent", 70),
                 BoolProperty("ColorEachPoint"),
                 IdentProperty("MultiBar", "mbSide", {"mbNone", "mbSide", "mbStacked", "mbStacked100"})});
      break;
    case charts::skLine:
      Append(p, {IdentProperty("LinePen.Style", "psSolid", penStyles), IntegerProperty("LinePen.Width", 1),
                 BoolProperty("LinePen.Visible", true), multiArea, IntegerProperty("Pointer.HorizSize", 4),
                 IdentProperty("Pointer.Style", "psRectangle",
                               {"psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross", "psDiamond"}),
                 IntegerProperty("Pointer.VertSize", 4), BoolProperty("Pointer.Visible", true)});
      break;
    case charts::skPie:
      Append(p, {IdentProperty("PiePen.Style", "psSolid", penStyles), IntegerProperty("PiePen.Width", 1),
                 BoolProperty("PiePen.Visible", true)});
      break;
  }
  return p;
}

// The drawing class's rows, then the family's words.
std::vector<TPropertyInfo> SeriesProperties(charts::TSeriesKind iKind) {
  std::vector<TPropertyInfo> p = DrawingProperties(iKind);
  // Mirrors the script of the owning chart, so a series shows it without holding a copy. A series
  // without a parent yields an invalid value.
  TPropertyInfo script = ComputedProperty("VisualScript", pkStrings, "TStrings", [](const TComponent& c) {
    return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant();
  });
  script.ReadOnly = true;
  // The text belongs to the chart and is written there; storing it with each series as well would
  // repeat it.
  script.Stored = srNever;
  Append(p, {StringProperty("UID"), BoolProperty("CustomizeDialog", true)});
  // Takes over the shared binding rows one by one, so that the Format row can be swapped for an
  // alias on its way into the list.
  for (TPropertyInfo& row : components::BindingProperties(client::fkDouble, components::GroupsProperty())) {
    if (row.Name == "Format") {
      // The drawing class keeps the value format; Format is its name in the family's words.
      row = ComputedProperty(
          "Format", pkString, "string", [](const TComponent& c) { return c.Value("ValueFormat"); },
          [](TComponent& c, const QVariant& v) { return c.TComponent::SetValue("ValueFormat", v); });
      // The value is already written under ValueFormat, so the alias stays out of storage and the
      // two names cannot disagree after loading.
      row.Stored = srNever;
    }
    p.push_back(row);
  }
  Append(p, {StringProperty("DrilldownFilter"), script});
  return p;
}

const char* const kAxes[] = {"BottomAxis", "LeftAxis", "RightAxis", "TopAxis"};

std::vector<TPropertyInfo> ActionProperties() {
  return {Typed(IdentProperty("Action", "baNone", components::StudioButtonActions()), "TButtonAction"),
          StringProperty("Parameter1"), StringProperty("Parameter2")};
}

std::vector<TPropertyInfo> LookProperties() {
  std::vector<TPropertyInfo> p{
      BoolProperty("AxisVisible", true),
      BoolProperty("Border.Visible"),
      BoolProperty("View3D", true),
      BoolProperty("BackWall.Visible", true),
      Typed(IdentProperty("Legend.Alignment", "laRight", {"laLeft", "laRight", "laTop", "laBottom"}),
            "TLegendAlignment"),
      BoolProperty("Legend.Visible", true),
      Typed(StringProperty("Title.Text"), "string")};
  // Each axis gets the same ten rows, distinguished by prefix, such as "LeftAxis.Maximum".
  for (const char* axis : kAxes) {
    const QString a = axis;
    Append(p, {BoolProperty(a + ".AutomaticMaximum", true), BoolProperty(a + ".AutomaticMinimum", true),
               FormatText(a + ".AxisValuesFormat", "#,##0.###"), BoolProperty(a + ".Grid.Visible", true),
               BoolProperty(a + ".Labels", true), BoolProperty(a + ".LabelsAlternate"),
               IntegerProperty(a + ".LabelsAngle"), Typed(StringProperty(a + ".Maximum"), "Double"),
               Typed(StringProperty(a + ".Minimum"), "Double"), BoolProperty(a + ".Visible", true)});
  }
  return p;
}

std::vector<TPropertyInfo> ChartProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  Append(p, ActionProperties());
  Append(p, LookProperties());
  // Borrows the shared row for Filters, with its type and editor details, and renames it. Filter
  // is thus the name that holds the list, and Filters below only forwards to it.
  TPropertyInfo filter = TDataView::Property("Filters");
  filter.Name = "Filter";
  // The shared data view's name of the same list.
  TPropertyInfo filters = ComputedProperty(
      "Filters", pkCollection, "TIntFilterCollection", [](const TComponent& c) { return c.Value("Filter"); },
      [](TComponent& c, const QVariant& v) { return c.TComponent::SetValue("Filter", v); });
  filters.Stored = srNever;
  // Hidden as well as never stored: the alias serves code that asks by the shared name, while
  // Filter is the one that carries the data.
  filters.Shown = false;
  Append(p, {TDataView::Property("Active"), Typed(TDataView::Property("Table"), "string"),
             Typed(TDataView::Property("Subtable"), "string"), LabelsProperty(), filter, filters,
             TDataView::Property("GroupsToFilters"), TDataView::Property("Nulls"), TDataView::Property("Threads"),
             TDataView::Property("VisualScript"), IntegerProperty("MaxRecords", 5000),
             BoolProperty("MultiCustomize", true), BoolProperty("ValueHint"), TDataView::Property("LoadSaveSettings"),
             TDataView::Property("PrinterCaption"), StringsProperty("Help"), TDataView::Property("CommandText"),
             TDataView::Property("CommandStatistic")});
  return p;
}

}  // namespace

std::vector<TPropertyInfo> MultiSeriesProperties(charts::TSeriesKind iKind) { return SeriesProperties(iKind); }
std::vector<TPropertyInfo> PlainSeriesProperties(charts::TSeriesKind iKind) { return DrawingProperties(iKind); }
std::vector<TPropertyInfo> ChartActionProperties() { return ActionProperties(); }
std::vector<TPropertyInfo> ChartLookProperties() { return LookProperties(); }
std::vector<TPropertyInfo> MultiChartProperties() { return ChartProperties(); }

// ---- the helpers ----

bool IsIntSeries(const TComponent* iSeries) { return IntSeries(iSeries) != nullptr; }
bool IsChartSeries(const TComponent* iSeries) { return RowOf(iSeries) != nullptr; }

// Gives the type word that SeriesClassOfType accepts, so the two round-trip for a family class: a
// TBarSeries yields "Bar", which leads to "TIntBarSeries". The "None" given for anything else
// leads to no class.
QString GetSeriesKindName(const TComponent* iSeries) {
  const TFamilyRow* r = RowOf(iSeries);
  return r ? QString(r->Type) : QString("None");
}

// An empty result means the type is unknown. AddDouble, ChangeDouble and NewSeries use this as
// their check on the type.
QString SeriesClassOfType(const QString& iType) {
  for (const TFamilyRow& r : kFamily)
    if (iType == r.Type) return r.IntClass;
  return {};
}

namespace {
// Reads a property that only the TIntMultiSeries kind has. Null, foreign and plain drawing series
// all get iDefault.
QVariant IntValue(const TComponent* iSeries, const QString& iName, const QVariant& iDefault) {
  return IsIntSeries(iSeries) ? iSeries->Value(iName) : iDefault;
}
// The wider variant, for properties that plain drawing series have too, such as SeriesColor and
// Active.
QVariant ChartValue(const TComponent* iSeries, const QString& iName, const QVariant& iDefault) {
  return IsChartSeries(iSeries) ? iSeries->Value(iName) : iDefault;
}
// Goes through the virtual SetValue, so the series' own refusals, side effects and change notice
// apply. On other components it does nothing.
void SetInt(TComponent* iSeries, const QString& iName, const QVariant& iValue) {
  if (IsIntSeries(iSeries)) iSeries->SetValue(iName, iValue);
}
template <class T>
T IntEnum(const TComponent* iSeries, const QString& iName, const std::vector<std::string>& iNames, T iDefault) {
  // The position in the name list is cast straight to the enumeration, so iNames must list the
  // names in the order of T's values.
  return IsIntSeries(iSeries) ? T(EnumOf(*iSeries, iName, iNames, iDefault)) : iDefault;
}
}  // namespace

void CheckIntSeriesConnect(TComponent* iSeries) {
  if (TIntMultiSeries* s = IntSeries(iSeries)) s->CheckConnect();
}
qlonglong GetIntSeriesColor(const TComponent* iSeries) {
  return ChartValue(iSeries, "SeriesColor", kDefaultColor).toLongLong();
}
void SetIntSeriesColor(TComponent* iSeries, qlonglong iColor) {
  if (IsChartSeries(iSeries)) iSeries->SetValue("SeriesColor", iColor);
}
bool GetIntSeriesCustomizeDialog(const TComponent* iSeries) {
  return IntValue(iSeries, "CustomizeDialog", true).toBool();
}
client::TDateCalc GetIntSeriesDateCalc(const TComponent* iSeries) {
  return IntEnum(iSeries, "DateCalc", client::DateCalcNames(), client::dcNone);
}
void SetIntSeriesDateCalc(TComponent* iSeries, client::TDateCalc iCalc) {
  SetInt(iSeries, "DateCalc", NameOf(client::DateCalcNames(), iCalc));
}
int GetIntSeriesDateOffset(const TComponent* iSeries) { return IntValue(iSeries, "DateOffset", 0).toInt(); }
void SetIntSeriesDateOffset(TComponent* iSeries, int iOffset) { SetInt(iSeries, "DateOffset", iOffset); }
client::TDivision GetIntSeriesDivision(const TComponent* iSeries) {
  return IntEnum(iSeries, "Division", client::DivisionNames(), client::dvDefault);
}
void SetIntSeriesDivision(TComponent* iSeries, client::TDivision iDivision) {
  SetInt(iSeries, "Division", NameOf(client::DivisionNames(), iDivision));
}
bool GetIntSeriesDivisionFixed(const TComponent* iSeries) { return IntValue(iSeries, "DivisionFixed", false).toBool(); }
void SetIntSeriesDivisionFixed(TComponent* iSeries, bool iFixed) { SetInt(iSeries, "DivisionFixed", iFixed); }
QString GetIntSeriesField(const TComponent* iSeries) { return IntValue(iSeries, "Field", QString()).toString(); }
void SetIntSeriesField(TComponent* iSeries, const QString& iField) { SetInt(iSeries, "Field", iField); }
client::TFieldCalc GetIntSeriesFieldCalc(const TComponent* iSeries) {
  return IntEnum(iSeries, "FieldCalc", client::FieldCalcNames(), client::fcSum);
}
QString GetIntSeriesFieldCaption(const TComponent* iSeries) {
  return IntValue(iSeries, "FieldCaption", QString()).toString();
}
void SetIntSeriesFieldCaption(TComponent* iSeries, const QString& iCaption) {
  SetInt(iSeries, "FieldCaption", iCaption);
}
// -1 stands for "no field in the request", both here and in Model, which skips negative indexes.
int GetIntSeriesFieldIndex(const TComponent* iSeries) {
  const TIntMultiSeries* s = IntSeries(iSeries);
  return s ? s->FieldIndex : -1;
}
void SetIntSeriesFieldIndex(TComponent* iSeries, int iIndex) {
  if (TIntMultiSeries* s = IntSeries(iSeries)) s->FieldIndex = iIndex;
}
client::TSortOrder GetIntSeriesFieldSort(const TComponent* iSeries) {
  return IntEnum(iSeries, "FieldSort", client::SortOrderNames(), client::soNone);
}
QString GetIntSeriesFormat(const TComponent* iSeries) { return IntValue(iSeries, "Format", QString()).toString(); }
QVariantList GetIntSeriesGroups(const TComponent* iSeries) { return IntValue(iSeries, "Groups", {}).toList(); }
bool HasIntSeriesGroups(const TComponent* iSeries) { return !GetIntSeriesGroups(iSeries).isEmpty(); }
client::TFieldKind GetIntSeriesKind(const TComponent* iSeries) {
  const TIntMultiSeries* s = IntSeries(iSeries);
  return s ? s->Kind() : client::fkDouble;
}
QString GetIntSeriesPercentFormat(const TComponent* iSeries) {
  return ChartValue(iSeries, "PercentFormat", QString()).toString();
}
QString GetIntSeriesUID(const TComponent* iSeries) { return IntValue(iSeries, "UID", QString()).toString(); }
void SetIntSeriesUID(TComponent* iSeries, const QString& iUID) {
  // The qualified call passes by the series' own SetValue, so a new UID causes neither a reconnect
  // nor a repaint.
  if (IsIntSeries(iSeries)) iSeries->TComponent::SetValue("UID", iUID);
}
// While the flag is set, a change of Division does not make SeriesChanged reconnect.
void SetIntSeriesUpdate(TComponent* iSeries, bool iUpdate) {
  if (TIntMultiSeries* s = IntSeries(iSeries)) s->Updating = iUpdate;
}
void CheckIntSeriesLegendTitle(TComponent* iSeries) {
  if (TIntMultiSeries* s = IntSeries(iSeries)) s->CheckLegendTitle();
}
bool GetSeriesActive(const TComponent* iSeries) { return ChartValue(iSeries, "Active", true).toBool(); }
void SetSeriesActive(TComponent* iSeries, bool iActive) {
  if (IsChartSeries(iSeries)) iSeries->SetValue("Active", iActive);
}

// Text for one point, built as "label: value". It finds the series by comparing its Title with the
// model's captions, so among equal titles the first one that has the point wins. The whole model
// is rebuilt for each call.
QString SeriesValueText(const TIntMultiChart& iChart, const TComponent* iSeries, int iPoint) {
  if (!IsChartSeries(iSeries)) return {};
  const charts::TChartModel m = iChart.Model();
  const QString title = iSeries->Value("Title").toString();
  for (const charts::TChartSeries& s : m.Series) {
    if (s.Caption != title || iPoint < 0 || std::size_t(iPoint) >= s.Values.size()) continue;
    const double v = s.Values[std::size_t(iPoint)];
    // The label falls back to empty when there are more values than categories.
    const QString label = iPoint < m.Categories.size() ? m.Categories[iPoint] : QString();
    // A null point keeps its label and leaves the part after the colon empty. Other values use the
    // series' pattern with the model's separators, so 1234.5 under "#,##0" is shown without
    // decimals.
    const QString value = charts::IsNull(v)
                              ? QString()
                              : QString::fromStdString(client::FormatFloat(
                                    s.Format.toStdString(), v, m.Decimal.toLatin1(), m.Thousands.toLatin1()));
    return label + ": " + value;
  }
  return {};
}

// Sets the starting look for a type and does nothing for a component outside the family. Init
// calls it for each new series, and ChangeDouble calls it a second time after copying the old
// look.
void ApplySeriesDefaults(TComponent* iSeries) {
  const TFamilyRow* r = RowOf(iSeries);
  if (!r) return;
  const bool pie = r->Kind == charts::skPie;
  // Pies start with visible marks that show the label; the other kinds start with marks hidden and
  // set to show the value once they are switched on.
  std::vector<std::pair<QString, QVariant>> rows{{"Marks.Style", pie ? "smsLabel" : "smsValue"},
                                                 {"Marks.Visible", pie},
                                                 {"PercentFormat", "#,##0.0 %"},
                                                 {"ValueFormat", "#,##0"}};
  switch (r->Kind) {
    case charts::skArea: rows.emplace_back("AreaLinesPen.Visible", false); break;
    case charts::skBar:
    case charts::skHorizBar: rows.emplace_back("BarPen.Visible", false); break;
    case charts::skLine:
      rows.emplace_back("LinePen.Width", 2);
      rows.emplace_back("Pointer.Visible", false);
      break;
    case charts::skPie: rows.emplace_back("PiePen.Visible", false); break;
  }
  // Written past the series' own SetValue, so a handful of look rows does not set off a repaint
  // each.
  for (const auto& [name, value] : rows) iSeries->TComponent::SetValue(name, value);
}

void ApplySkinToChart(TIntMultiChart& iChart) {
  QColor background, border, text;
  charts::GetSkinColors(background, border, text);
  iChart.SetSkinColors(background, border, text);
}

// ---- series ----

TIntMultiChart* TIntMultiSeries::Chart() const { return qobject_cast<TIntMultiChart*>(parent()); }

client::TFieldKind TIntMultiSeries::Kind() const {
  return client::TFieldKind(EnumOf(*this, "Kind", client::FieldKindNames(), client::fkDouble));
}

client::TFieldCalc TIntMultiSeries::Calc() const {
  return client::TFieldCalc(EnumOf(*this, "FieldCalc", client::FieldCalcNames(), client::fcSum));
}

// A class that has no row in the family table counts as a bar.
charts::TSeriesKind TIntMultiSeries::SeriesKind() const {
  const TFamilyRow* r = RowOf(this);
  return r ? r->Kind : charts::skBar;
}

// Makes a freshly created series usable: look, new UID, then the field binding. It writes past the
// series' own SetValue, so neither the kind checks nor the change notices run, and the caller must
// announce the change itself.
void TIntMultiSeries::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iCaption,
                           const QString& iField) {
  ApplySeriesDefaults(this);
  TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
  TComponent::SetValue("Kind", NameOf(client::FieldKindNames(), iKind));
  TComponent::SetValue("FieldCalc", NameOf(client::FieldCalcNames(), iCalc));
  TComponent::SetValue("Field", iField.trimmed());
  // Without a caption the trimmed field name serves: an empty caption with field " Sales " gives
  // "Sales" for Field, FieldCaption and Title. A given caption is taken as it is, untrimmed.
  const QString caption = iCaption.isEmpty() ? iField.trimmed() : iCaption;
  TComponent::SetValue("FieldCaption", caption);
  TComponent::SetValue("Title", caption);
}

// Copies look and binding but leaves UID, FieldCaption and Title alone, so the copy keeps its own
// identity. Division, DivisionFixed, GroupCaption and CustomizeDialog are not copied either;
// ChangeDouble and CopyDouble carry over what they need of these.
void TIntMultiSeries::Assign(const TComponent& iSource) {
  for (const char* name :
       {"Active", "SeriesColor", "Marks.DrawEvery", "ValueFormat", "PercentFormat", "SortOrder", "Transparency"})
    if (iSource.Value(name).isValid()) TComponent::SetValue(name, iSource.Value(name));
  // A plain drawing series has only the look rows above and no binding to copy.
  if (!IsIntSeries(&iSource)) return;
  TComponent::SetValue("Kind", NameOf(client::FieldKindNames(), GetIntSeriesKind(&iSource)));
  TComponent::SetValue("Field", GetIntSeriesField(&iSource));
  // FieldIndex is a plain member rather than a stored property. The value holds only until the
  // next BuildRequest numbers the series afresh.
  FieldIndex = GetIntSeriesFieldIndex(&iSource);
  TComponent::SetValue("FieldCalc", NameOf(client::FieldCalcNames(), GetIntSeriesFieldCalc(&iSource)));
  TComponent::SetValue("FieldSort", NameOf(client::SortOrderNames(), GetIntSeriesFieldSort(&iSource)));
  TComponent::SetValue("DateCalc", NameOf(client::DateCalcNames(), GetIntSeriesDateCalc(&iSource)));
  TComponent::SetValue("DateOffset", GetIntSeriesDateOffset(&iSource));
  TComponent::SetValue("Groups", GetIntSeriesGroups(&iSource));
}

// Recomputes the legend text from the caption, the groups and the caption mode. BuildRequest calls
// this for each series, so a Title set by hand lasts until the next request is built.
void TIntMultiSeries::CheckLegendTitle() {
  const auto mode = TGroupCaption(EnumOf(*this, "GroupCaption", client::GroupCaptionNames(), client::gcFilter));
  TComponent::SetValue(
      "Title", GroupCaptionText(qobject_cast<TFrame*>(FrameOf(this)), FieldCaption(), mode, Value("Groups").toList()));
}

// Collects what the request builder needs from this series. Kind, sort and division are turned
// from stored names into enumeration values here.
client::TBinding TIntMultiSeries::Binding() const {
  client::TBinding b = BaseBinding();
  b.Kind = Kind();
  b.Sort = client::TSortOrder(EnumOf(*this, "FieldSort", client::SortOrderNames(), client::soNone));
  b.Division = client::TDivision(EnumOf(*this, "Division", client::DivisionNames(), client::dvDefault));
  const QVariantList groups = Value("Groups").toList();
  // GroupCount and GroupTexts must agree: the loop below adds exactly one text per group, in list
  // order.
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(GroupItemCommandText(g.toMap(), this).toStdString());
  return b;
}

bool TIntMultiSeries::SetValue(const QString& iName, const QVariant& iValue) {
  // While the component is being loaded, values go in unchecked. Otherwise a property read before
  // Kind could be refused, and each row would trigger notices.
  if (Reading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  // Calculations and date settings apply to number and string kinds only. Returning false tells
  // the caller that nothing was stored.
  if ((iName == "FieldCalc" || iName == "DateCalc" || iName == "DateOffset") && kind != client::fkDouble &&
      kind != client::fkString)
    return false;
  if ((iName == "Division" || iName == "DivisionFixed") && !IsDouble()) return false;
  const QVariant old = Value(iName);
  // Field names are trimmed before the comparison further down, so setting " Sales " over "Sales"
  // counts as no change.
  const QVariant v = iName == "Field" ? QVariant(iValue.toString().trimmed()) : iValue;
  // The chart's script groups its lines by series caption, so a rename has to move the group
  // along. It needs the old caption, which is why it comes before the store.
  if (iName == "FieldCaption" && old.toString() != v.toString())
    if (TIntMultiChart* chart = Chart()) {
      client::TVisualLines lines = ToLines(chart->VisualScript());
      client::RenameVisualGroup(lines, old.toString().toStdString(), v.toString().toStdString());
      chart->TComponent::SetValue("VisualScript", ToQ(lines));
    }
  if (!TComponent::SetValue(iName, v)) return false;
  // Compares with what was really stored. Setting the same value again succeeds without a notice
  // and so without a needless reconnect.
  if (old == Value(iName)) return true;
  // The title follows the caption. It is written past this method, so the pair produces one notice
  // instead of two.
  if (iName == "FieldCaption") TComponent::SetValue("Title", v);
  if (TIntMultiChart* chart = Chart()) chart->SeriesChanged(*this, iName);
  return true;
}

// ---- the chart ----

TIntMultiChart::TIntMultiChart(const TComponentClass& iClass, QObject* iParent)
    : TDirectDataView(iClass, iParent, FamilyClasses()) {
  // The colours are not stored with the chart, so a new one must take them from the current skin
  // before it is first drawn.
  ApplySkinToChart(*this);
}

// Builds a fresh drawing model from the properties and the last reply. An inactive chart still
// yields its frame, title and colours, but no categories and no series.
charts::TChartModel TIntMultiChart::Model() const {
  charts::TChartModel m;
  m.Diagram = "Multi";
  m.Background = FBackground;
  m.Border = FBorder;
  m.Text = FText;
  m.Legend = Value("Legend.Visible").toBool();
  m.Title = Value("Title.Text").toString();
  m.Frame = Value("Border.Visible").toBool();
  m.Hints = Value("ValueHint").toBool();
  // An empty pattern leaves the model's own default in place.
  if (const QString f = Value("LeftAxis.AxisValuesFormat").toString(); !f.isEmpty()) m.AxisFormat = f;
  if (!IsActive()) return m;
  for (const std::string& c : FData.Categories) m.Categories << QString::fromStdString(c);
  for (TIntMultiSeries* s : Series()) {
    // The reply's series in the order they were sent; a series moved since keeps its points.
    const auto at = std::find(FRequest.SeriesFields.begin(), FRequest.SeriesFields.end(), s->FieldIndex);
    if (s->FieldIndex < 0 || at == FRequest.SeriesFields.end()) continue;
    // Points holds rows only for series that were sent, so the position among all series has to be
    // reduced by those without a field. With SeriesFields {4, -1, 5}, the series with FieldIndex 5
    // is found at position 2; one non-negative entry precedes it, so its values are Points[1].
    const std::size_t sent =
        std::size_t(std::count_if(FRequest.SeriesFields.begin(), at, [](int f) { return f >= 0; }));
    // A reply may hold fewer rows than were asked for; such a series is left out rather than read
    // past the end.
    if (sent >= FData.Points.size()) continue;
    charts::TChartSeries cs;
    cs.Caption = s->Value("Title").toString().isEmpty() ? s->FieldCaption() : s->Value("Title").toString();
    cs.Kind = s->SeriesKind();
    const auto color = std::uint32_t(s->Value("SeriesColor").toLongLong());
    // The default colour is not passed on, which leaves the choice to the drawing side.
    if (color != client::kColorDefault) cs.Color = StudioColor(color, QColor());
    // Two switches must both be on: Active, which the saved settings remember, and the drawing
    // class's own Visible. A hidden series stays in the model.
    cs.Visible = s->Value("Active").toBool() && s->Value("Visible").toBool();
    cs.Marks = s->Value("Marks.Visible").toBool();
    cs.Format = s->Value("ValueFormat").toString();
    // Only full transparency carries over: at 99 the series is still reported as opaque.
    cs.Transparent = s->Value("Transparency").toLongLong() >= 100;
    // One stacked series is enough to mark the whole chart as stacked. The prefix test also takes
    // in "mbStacked100" and "maStacked100", so the model does not tell the two stacked modes
    // apart.
    if (s->Value("MultiBar").toString().startsWith("mbStacked") ||
        s->Value("MultiArea").toString().startsWith("maStacked"))
      m.Stacked = true;
    // Missing points become the marker value instead of being dropped, so that each value stays at
    // the index of its category.
    for (const std::optional<double>& v : FData.Points[sent]) cs.Values.push_back(v ? *v : charts::NullValue());
    m.Series.push_back(std::move(cs));
  }
  return m;
}

void TIntMultiChart::SetSkinColors(const QColor& iBackground, const QColor& iBorder, const QColor& iText) {
  // The chart's colours are the look's; a worksheet never stores them (the look may change).
  FBackground = iBackground;
  FBorder = iBorder;
  FText = iText;
}

// The reply, its request and the clicked record are dropped together, because each has meaning
// only next to the others.
void TIntMultiChart::ClearData() {
  FData = {};
  FRequest = {};
  FClicked = -1;
}

// Besides building the request, this renumbers the series and refreshes their titles. Model looks
// FieldIndex up in FRequest, so a result that is not kept there, as RequestLines does, can leave
// the two out of step.
client::TChartRequest TIntMultiChart::BuildRequest() {
  std::vector<client::TBinding> series;
  for (TIntMultiSeries* s : Series()) series.push_back(s->Binding());
  // A series of a kind that is no number takes no field (the reader skips it too).
  client::TChartRequest r = client::ChartRequestLines(RecordsHead(), LabelLines(Labels()), series);
  const auto list = Series();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // SeriesFields runs parallel to the series list, with a negative entry for a series that got
    // no field.
    list[i]->FieldIndex = r.SeriesFields[i];
    list[i]->CheckLegendTitle();
  }
  return r;
}

void TIntMultiChart::BeforeConnect() { ClearData(); }

std::vector<std::string> TIntMultiChart::RequestLines() {
  // Kept because Fill needs the same request to decode the reply, and Model needs it to find each
  // series' row.
  FRequest = BuildRequest();
  return FRequest.Lines;
}

// Relies on RequestLines having run for this result, since the request tells which field belongs
// to which label or series.
void TIntMultiChart::Fill() { FData = client::ReadChartData(*Result(), FRequest, Nulls()); }

void TIntMultiChart::Disconnect() {
  if (!IsActive()) return;
  ClearData();
  TDataView::Disconnect();
}

bool TIntMultiChart::SetValue(const QString& iName, const QVariant& iValue) {
  // Labels set at run time are brought into their normal form first; while loading they are taken
  // as stored.
  if (!Reading() && iName == "Labels") return TDataView::SetValue(iName, NormalisedLabels(iValue.toList()));
  // Turning hints off also removes a tooltip that is still on screen.
  if (!Reading() && iName == "ValueHint" && !iValue.toBool()) QToolTip::hideText();
  return TDataView::SetValue(iName, iValue);
}

// Labels and Filter alter the request, so they join the base class's names. Inside BeginUpdate and
// EndUpdate no name asks for a reconnect.
bool TIntMultiChart::Reconnects(const QString& iName) const {
  return FUpdate == 0 && (TDataView::Reconnects(iName) || iName == "Labels" || iName == "Filter");
}

void TIntMultiChart::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  // A repaint is announced only for changes that do not reconnect; Active and Table are left out
  // as well. During an update Reconnects is false throughout, so a change of Labels then ends up
  // here.
  if (!Reconnects(iName) && iName != "Active" && iName != "Table") emit ViewChanged();
}

void TIntMultiChart::Messenger(const TMessenger& iNotice) {
  // Loading and a skin change both require the colours to be fetched anew, as neither comes with
  // stored ones.
  if (iNotice.Kind == mkFrameLoaded || iNotice.Kind == mkSkinChange) {
    ApplySkinToChart(*this);
    emit ViewChanged();
  }
  TDirectDataView::Messenger(iNotice);
}

// Called by a series after its value has changed. Names that shape the request lead to a
// reconnect, everything else to a repaint. An inactive chart or one in an update gets the repaint
// even for the former.
void TIntMultiChart::SeriesChanged(TIntMultiSeries& iSeries, const QString& iName) {
  static const QStringList kReconnect{"Kind",     "Field",      "FieldCaption", "FieldCalc",   "FieldSort",
                                      "DateCalc", "DateOffset", "Groups",       "GroupCaption"};
  // Division reconnects only while the series is not flagged as updating, so several can be
  // changed before one request is made.
  const bool reconnect = kReconnect.contains(iName) || (iName == "Division" && !iSeries.Updating);
  if (reconnect && IsActive() && FUpdate == 0)
    iSeries.CheckConnect();
  else
    emit ViewChanged();
}

// ---- labels and series ----

TIntMultiSeries* TIntMultiChart::NewSeries(const QString& iType) {
  const QString cls = SeriesClassOfType(iType);
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  // Creating a component needs a frame to own its name; without one, or for an unknown type,
  // nothing is created.
  if (cls.isEmpty() || !f) return nullptr;
  // Takes the lowest free number in the whole frame, not just in this chart: with Series1 and
  // Series3 present, the new one becomes Series2.
  int n = 1;
  while (f->FindComponent(QString("Series%1").arg(n))) ++n;
  auto* series = qobject_cast<TIntMultiSeries*>(f->CreateComponent(cls, *this, "Series"));
  if (series) series->SetName(QString("Series%1").arg(n));
  return series;
}

// Sets the look for a newly placed chart. Align goes through the virtual setter, while the
// remaining rows are written straight to the store.
void InitChartLook(TComponent& ioChart) {
  ioChart.SetValue("Align", "alClient");
  std::vector<std::pair<QString, QVariant>> rows{
      {"View3D", false}, {"BackWall.Visible", false}, {"Border.Visible", true}, {"Legend.Alignment", "laBottom"}};
  for (const char* axis : kAxes) {
    rows.emplace_back(QString(axis) + ".AxisValuesFormat", "#,##0");
    rows.emplace_back(QString(axis) + ".Grid.Visible", false);
  }
  for (const auto& [name, value] : rows) ioChart.TComponent::SetValue(name, value);
}

void TIntMultiChart::Init(IDesignHost&) {
  InitChartLook(*this);
  ApplySkinToChart(*this);
}

void TIntMultiChart::AfterDrop(IDesignHost& iHost, bool iData) {
  // Refusing the table dialog ends the sequence: filters and fields make sense only once a table
  // is chosen.
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  // Adding the table's filters needs a live connection and a frame. When one is missing, the step
  // is skipped and the field dialog still opens.
  if (iData && DataHost().Runner && DataHost().Connection && frame) {
    const QVariantList filters =
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   Value("Filter").toList(), Table());
    frame->SetProperty(*this, "Filter", filters);
  }
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

bool TIntMultiChart::OpenEditor(IDesignHost& iHost) {
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorMultiChartForm", *this);
}

// Dimensions become labels and numbers become bar series; other kinds are ignored without a
// message. DropNode detects that by comparing the series count.
void TIntMultiChart::AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iCaption,
                              const QString& iField) {
  if (iKind == client::fkDimension) {
    AddLabel(iField);
  } else if (iKind == client::fkDouble) {
    BeginUpdate();
    AddDouble(iKind, iCalc, "Bar", iCaption, iField);
    EndUpdate();
  }
}

int TIntMultiChart::AddLabel(const QString& iField) {
  QVariantList labels = Labels();
  // A field may appear as a label once only; -1 reports the duplicate and leaves the chart
  // untouched.
  if (FindLabelField(labels, iField) >= 0) return -1;
  TEditScope edit(*this);
  labels << NewLabelItem(iField);
  SetValue("Labels", labels);
  MarkModified();
  // The index of the new label: with two labels before, the third one gives 2.
  return int(labels.size()) - 1;
}

void TIntMultiChart::DeleteLabel(int iIndex) {
  QVariantList labels = Labels();
  if (iIndex < 0 || iIndex >= labels.size()) return;
  TEditScope edit(*this);
  labels.removeAt(iIndex);
  SetValue("Labels", labels);
  MarkModified();
}

bool TIntMultiChart::MoveLabel(int iFrom, int iTo) {
  QVariantList labels = Labels();
  if (iFrom < 0 || iFrom >= labels.size() || iTo < 0 || iTo >= labels.size() || iFrom == iTo) return false;
  TEditScope edit(*this);
  // iTo is the final position: moving 0 to 2 in A, B, C gives B, C, A.
  labels.move(iFrom, iTo);
  SetValue("Labels", labels);
  MarkModified();
  return true;
}

TIntMultiSeries* TIntMultiChart::AddDouble(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iType,
                                           const QString& iCaption, const QString& iField) {
  // Checked before anything is touched, so an unknown type neither disconnects the chart nor marks
  // it as modified.
  if (SeriesClassOfType(iType).isEmpty()) return nullptr;
  TEditScope edit(*this);
  const bool was = IsActive();
  // The old reply does not cover the new series, so the connection is closed before the list grows
  // and opened again once Init has filled in the binding.
  Disconnect();
  TIntMultiSeries* series = NewSeries(iType);
  if (!series) return nullptr;
  series->Init(iKind, iCalc, iCaption, iField);
  emit ViewChanged();
  if (was) Connect();
  MarkModified();
  return series;
}

// Suggests the type of the last series, so a chart of lines goes on with lines; an empty chart
// starts with bars.
QString TIntMultiChart::ProposedType() const {
  const auto list = Series();
  return list.empty() ? QString("Bar") : GetSeriesKindName(list.back());
}

TIntMultiSeries* TIntMultiChart::AddDoubleDialog(IDesignHost& iHost, client::TFieldKind iKind, client::TFieldCalc iCalc,
                                                 const QString& iCaption, const QString& iField) {
  // Cleared first so that an earlier dialog's answer cannot be taken for this one. If the dialog
  // leaves no text, the type is unknown and AddDouble returns null.
  inspector::DialogResults().Text.clear();
  // The dialog is modal: its answer stands in the result text once it is closed.
  iHost.OpenEditorWindow("TEditorMultiChartTypeForm", *this);
  const QString type = inspector::DialogResults().Text;
  TIntMultiSeries* series = AddDouble(iKind, iCalc, type, iCaption, iField);
  if (!series) MarkModified();
  return series;
}

// Replaces a series by one of another type at the same position. On success iOld has been deleted,
// so callers must go on with the returned series. The replacement has a new UID, and settings
// saved under the old one no longer reach it.
TIntMultiSeries* TIntMultiChart::ChangeDouble(TIntMultiSeries& iOld, const QString& iNewType) {
  if (SeriesClassOfType(iNewType).isEmpty()) return nullptr;
  // Read before the new series joins the list, since that is the position to give it.
  const int place = ColumnIndex(&iOld);
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  ++FUpdate;
  TIntMultiSeries* series = NewSeries(iNewType);
  if (series) {
    series->Init(iOld.Kind(), iOld.Calc(), iOld.FieldCaption(), iOld.Field());
    series->Assign(iOld);
    // Runs after Assign on purpose of order: ValueFormat and PercentFormat copied from the old
    // series end up at the new type's defaults, while colour, sorting and binding stay.
    ApplySeriesDefaults(series);
    series->TComponent::SetValue("Division", iOld.Value("Division"));
    series->TComponent::SetValue("DivisionFixed", iOld.Value("DivisionFixed"));
    if (auto* f = qobject_cast<TFrame*>(FrameOf(this))) {
      // The newcomer is put in place before the old series goes: changing B in A, B, C puts it at
      // index 1, and removing B leaves it between A and C.
      f->MoveComponent(*series, place);
      f->DeleteComponent(&iOld);
    }
  }
  --FUpdate;
  emit ViewChanged();
  if (was) Connect();
  if (series) MarkModified();
  return series;
}

// Makes a second series on the same field under another caption. The new one gets its own UID from
// Init, then look, binding and the rows that Assign leaves out.
TIntMultiSeries* TIntMultiChart::CopyDouble(TIntMultiSeries& iOld, const QString& iCaption) {
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  TIntMultiSeries* series = NewSeries(GetSeriesKindName(&iOld));
  if (!series) return nullptr;
  series->Init(iOld.Kind(), iOld.Calc(), iCaption, iOld.Field());
  series->Assign(iOld);
  for (const char* name : {"Division", "DivisionFixed", "GroupCaption", "CustomizeDialog"})
    series->TComponent::SetValue(name, iOld.Value(name));
  // The script's lines are grouped by caption, so the old series' group is duplicated under the
  // new name to give the copy the same rules.
  client::TVisualLines lines = ToLines(VisualScript());
  client::CopyVisualGroup(lines, iOld.FieldCaption().toStdString(), iCaption.toStdString());
  Store("VisualScript", ToQ(lines));
  emit ViewChanged();
  if (was) Connect();
  MarkModified();
  return series;
}

void TIntMultiChart::DeleteDouble(int iIndex) {
  TIntMultiSeries* s = SeriesAt(iIndex);
  if (!s) return;
  TEditScope edit(*this);
  // The caption is needed to find the script group, so the script is cleared before the series is
  // deleted.
  client::TVisualLines lines = ToLines(VisualScript());
  client::DeleteVisualGroup(lines, s->FieldCaption().toStdString());
  Store("VisualScript", ToQ(lines));
  const bool was = IsActive();
  Disconnect();
  if (auto* f = qobject_cast<TFrame*>(FrameOf(this)))
    f->DeleteComponent(s);
  else
    delete s;
  emit ViewChanged();
  if (was) Connect();
  MarkModified();
}

bool TIntMultiChart::MoveDouble(int iFrom, int iTo) {
  TIntMultiSeries* s = SeriesAt(iFrom);
  // iTo must be an existing position; count itself is not a valid target for moving to the end.
  const int count = int(Series().size());
  if (!s || iTo < 0 || iTo >= count || iFrom == iTo) return false;
  auto* f = qobject_cast<TFrame*>(FrameOf(this));
  if (!f) return false;
  TEditScope edit(*this);
  // The series are the chart's only children; the points follow their series without a request.
  if (!f->MoveComponent(*s, iTo)) return false;
  emit ViewChanged();
  MarkModified();
  return true;
}

// Calls may be nested: two begins need two ends. Only series that exist at this moment are
// flagged.
void TIntMultiChart::BeginUpdate() {
  ++FUpdate;
  for (TIntMultiSeries* s : Series()) s->Updating = true;
}

// Lifts the flags when the outermost update ends. It neither reconnects nor repaints, so the
// caller has to do what its changes require.
void TIntMultiChart::EndUpdate() {
  if (FUpdate > 0) --FUpdate;
  if (FUpdate == 0)
    for (TIntMultiSeries* s : Series()) s->Updating = false;
}

void TIntMultiChart::ChangeDimension(const QString& iDimension) {
  QVariantList labels = Labels();
  // Nothing is disconnected or stored when the first label did not change.
  if (!SetFirstLabelField(labels, iDimension)) return;
  TEditScope edit(*this);
  const bool was = IsActive();
  Disconnect();
  Store("Labels", labels);
  if (was) Connect();
  emit ViewChanged();
}

void TIntMultiChart::ChangeDivision(client::TDivision iDivision) {
  bool changed = false;
  const QString division = NameOf(client::DivisionNames(), iDivision);
  for (TIntMultiSeries* s : Series()) {
    // Skips series that are not numbers, that have a fixed division or that already use this one.
    if (!s->IsDouble() || s->Value("DivisionFixed").toBool() || s->Value("Division").toString() == division) continue;
    // Written past the series' own setter, so that several changed series lead to the single
    // CheckConnect below instead of one each.
    s->TComponent::SetValue("Division", division);
    changed = true;
  }
  if (!changed) return;
  TEditScope edit(*this);
  CheckConnect();
  MarkModified();
}

void TIntMultiChart::PointClicked(int iRecord) {
  // A record outside the reply counts as no click, which also empties the script text and opens no
  // drilldown.
  FClicked = iRecord >= 0 && iRecord < FData.RecordCount() ? iRecord : -1;
  // Set before the drilldown, so the text already names the clicked category when the drilldown
  // runs.
  SetScriptText(kSeriesLabel,
                FClicked >= 0 ? QString::fromStdString(FData.Categories[std::size_t(FClicked)]) : QString());
  if (FClicked >= 0) Drilldown();
}

void TIntMultiChart::Drilldown() {
  if (!IsActive() || FClicked < 0) return;
  LabelsDrilldown(*this, Labels(), Result().get(), FRequest.LabelFields, FClicked);
}

void TIntMultiChart::ClearDrilldown() {
  // Passing no result and -1 for field and record resets each label's drilldown instead of
  // applying one.
  for (const QVariant& v : Labels()) LabelDrilldown(*this, v.toMap(), nullptr, -1, -1);
}

void TIntMultiChart::CopyDrilldownNames(QStringList& ioList, const QString& iColor) const {
  CopyLabelDrilldownNames(Labels(), ioList, iColor);
}

QStringList TIntMultiChart::DirectFields(const QStringList& iKinds) const {
  return ChartDirectFields(Labels(), Series(), iKinds);
}

bool TIntMultiChart::AcceptsDrop(const TDropSource& iSource) const {
  auto* f = qobject_cast<TFrame*>(FrameOf(const_cast<TIntMultiChart*>(this)));
  if (iSource.Kind == dkServerFile) return !(f && f->Locked());
  return TDirectDataView::AcceptsDrop(iSource);
}

bool TIntMultiChart::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  if (iKind == "File") return components::TakeFileDrop(*this, iName);
  if (iKind == "Dimension") return AddLabel(iName) >= 0;
  if (iKind == "Double") {
    // AddField returns nothing, so success is read from the number of series.
    const std::size_t before = Series().size();
    AddField(client::fkDouble, client::fcSum, {}, iName);
    return Series().size() > before;
  }
  // Dropping a table clears the subtable; a dropped subtable brings its table along in iOwner.
  if (iKind == "Table") return SetTableSubtable(iName, {});
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

const TDataViewColumn* TIntMultiChart::DirectColumn(const QString& iField, bool& oItems) const {
  oItems = false;
  return qobject_cast<const TDataViewColumn*>(FindColumn(iField));
}

void TIntMultiChart::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField,
                               const QString& iCaption) {
  AddField(PickedKind(iKind), PickedCalc(iCalc), iCaption, iField);
}

void TIntMultiChart::AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) {
  AddField(PickedKind(iKind), client::fcSum, iCaption, iField);
}

bool TIntMultiChart::ConnectPicked() {
  Connect();
  // Success is judged by the resulting state.
  return IsActive();
}

// ---- settings ----

void TIntMultiChart::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string view = Name().toStdString(), table = Table().toStdString();
  SaveLabelSettings(Labels(), ioStore, kSettingsPrefix, view, table);
  for (TIntMultiSeries* s : Series()) {
    // Sections are keyed by the series' UID, so settings survive a new caption or position but not
    // a replacement by ChangeDouble.
    const std::string section =
        client::ChartSeriesSection(kSettingsPrefix, view, table, s->Value("UID").toString().toStdString());
    ioStore.WriteString(section, "Field", s->Field().toStdString());
    ioStore.WriteString(section, "FieldCaption", s->FieldCaption().toStdString());
    // The entry called Visible holds the Active property, not the property named Visible;
    // LoadSettings reads it back the same way.
    ioStore.WriteBool(section, "Visible", s->Value("Active").toBool());
  }
}

void TIntMultiChart::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // Closed before the labels and fields change, and not opened again here: whoever loads the
  // settings decides when to connect.
  Disconnect();
  const std::string view = Name().toStdString(), table = Table().toStdString();
  BeginUpdate();
  QVariantList labels = Labels();
  if (LoadLabelSettings(labels, iStore, kSettingsPrefix, view, table)) Store("Labels", labels);
  for (TIntMultiSeries* s : Series()) {
    const std::string section =
        client::ChartSeriesSection(kSettingsPrefix, view, table, s->Value("UID").toString().toStdString());
    if (!iStore.SectionExists(section)) continue;
    // Through the setters, but no reconnect: the chart is inactive until something connects it.
    s->SetValue("Field", QString::fromStdString(iStore.ReadString(section, "Field", s->Field().toStdString())));
    // Going through the setter also renames the caption's group in the visual script and updates
    // the title.
    s->SetValue("FieldCaption",
                QString::fromStdString(iStore.ReadString(section, "FieldCaption", s->FieldCaption().toStdString())));
    s->SetValue("Active", iStore.ReadBool(section, "Visible", s->Value("Active").toBool()));
  }
  EndUpdate();
  emit ViewChanged();
}

}  // namespace zelq::studio
