/*
 * Describes the gauge and its scale classes to the studio, and takes field values to painted
 * scales. The gauge turns its fields into bindings and request lines; while a result is held,
 * LoadScales gives each scale the number of the column its FieldCaption names. Each scale keeps
 * that number and text outside its stored properties, and Painted combines them with the
 * properties into one drawing record. The widget gathers the records of the visible scales again
 * at each ViewChanged. Changes to fields are stored before the gauge reconnects, so that the new
 * request is built from the new list.
 */
#include "Gauge.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "Groups/Groups.h"
#include "Shared/Shared.h"
#include "Value/ValueItems.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/GaugeLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kGaugeIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,"
    "ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioOverview";

// The position in this list is the gauge::TScaleKind of the class: ScaleKind() casts the index to
// the enum, while AddScale and AddGaugeKinds go from the number to the name. The order must follow
// the enum, or a scale would be drawn and described as another kind. The gauge's constructor also
// passes the names, joined by blanks, to its base class.
const QStringList& GaugeScaleClasses() {
  static const QStringList classes{"TIntGaugeCircular",
                                   "TIntGaugeCircularHalf",
                                   "TIntGaugeCircularQuarterLeft",
                                   "TIntGaugeCircularQuarterRight",
                                   "TIntGaugeCircularThreeFourth",
                                   "TIntGaugeCircularWide",
                                   "TIntGaugeDigital",
                                   "TIntGaugeLinear"};
  return classes;
}

namespace {

// Stands for "no colour chosen": ColorOf and the captions in Painted turn it into an invalid
// QColor instead of a real one.
constexpr qlonglong kDefaultColor = 536870912;
// The ranges' colour keeps its alpha: "Office Green", opaque.
constexpr qlonglong kRangeGreen = 0xFF00B050LL;

TPropertyInfo Float(const QString& iName, double iDefault) {
  TPropertyInfo p = FloatProperty(iName);
  p.Default = iDefault;
  return p;
}
TPropertyInfo Ident(const QString& iName, const QString& iDefault, const QStringList& iValues, const QString& iType) {
  return Typed(IdentProperty(iName, iDefault, iValues), iType);
}
// The prefix brings its own dot: "OptionsView." gives "OptionsView.Font.Color". Scales and their
// captions share these rows, and Painted reads both under the same names.
std::vector<TPropertyInfo> FontRows(const QString& iPrefix) {
  return {Typed(IntegerProperty(iPrefix + "Font.Color", kDefaultColor), "TColor"),
          Typed(StringProperty(iPrefix + "Font.Name"), "TFontName"), IntegerProperty(iPrefix + "Font.Size", 8)};
}

// These kinds are sized by a width and a height factor with an optional stretch; the others have a
// single radius factor.
bool Wide(gauge::TScaleKind iKind) {
  return iKind == gauge::skCircularWide || iKind == gauge::skDigital || iKind == gauge::skLinear;
}

// The defaults here are repeated as fallbacks in Painted, because a caption's map may lack a row.
// Change both together, or the inspector would show one value and the picture another.
std::vector<TPropertyInfo> CaptionItem() {
  std::vector<TPropertyInfo> p{StringProperty("Text"), Float("OptionsLayout.CenterPositionFactorX", 0.5),
                               Float("OptionsLayout.CenterPositionFactorY", 0.5)};
  Append(p, FontRows("OptionsView."));
  p.push_back(Float("OptionsView.RotationAngle", 0));
  return p;
}

// As with the captions, Painted falls back to these same numbers for a range that lacks a row.
std::vector<TPropertyInfo> RangeItem() {
  return {Float("CenterPositionFactor", 0.5),
          Typed(IntegerProperty("Color", kRangeGreen), "TdxAlphaColor"),
          Float("RadiusFactor", 0.8),
          Float("ValueEnd", 0),
          Float("ValueStart", 0),
          Float("WidthFactor", 0.1)};
}

// Both overloads give null for a null pointer and for a component that is not a scale; the callers
// test for that.
TIntGaugeScale* ScaleOf(TComponent* c) { return qobject_cast<TIntGaugeScale*>(c); }
const TIntGaugeScale* ScaleOf(const TComponent* c) { return qobject_cast<const TIntGaugeScale*>(c); }

// The rows of one scale class: the control's name, its captions, its layout, view and animation
// options, its ranges and style name; then the family's caption, style and (never written) value.
std::vector<TPropertyInfo> ScaleProperties(gauge::TScaleKind iKind) {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  TPropertyInfo captions = CollectionProperty("Captions", CaptionItem());
  captions.ItemClass = "TdxGaugeCustomCaption";
  captions.TypeName = "TIntGaugeCaptionCollection";
  p.push_back(captions);
  if (iKind != gauge::skDigital) p.push_back(BoolProperty("OptionsAnimate.Enabled"));
  Append(p, {Float("OptionsLayout.CenterPositionFactorX", 0.5), Float("OptionsLayout.CenterPositionFactorY", 0.5)});
  if (Wide(iKind))
    Append(p, {Float("OptionsLayout.HeightFactor", 1), BoolProperty("OptionsLayout.Stretch"),
               Float("OptionsLayout.WidthFactor", 1)});
  else
    p.push_back(Float("OptionsLayout.RadiusFactor", 0.5));
  // Built ahead of the branch, but only the kinds with ticks and labels add it; a digital scale
  // has no such row.
  const TPropertyInfo orientation = Ident("OptionsView.LabelOrientation", "loLeftToRight",
                                          gauge::LabelOrientationNames(), "TdxGaugeLabelOrientation");
  if (iKind == gauge::skDigital) {
    Append(p, {IntegerProperty("OptionsView.DigitCount", 5),
               Ident("OptionsView.DisplayMode", "sdmFourteenSegment", gauge::DisplayModeNames(),
                     "TdxGaugeDigitalScaleDisplayMode"),
               BoolProperty("OptionsView.ShowBackground", true)});
  } else {
    if (iKind == gauge::skLinear) {
      p.push_back(Ident("OptionsView.AlignElements", "taCenter", {"taLeftJustify", "taRightJustify", "taCenter"},
                        "TAlignment"));
    } else {
      // The default angles depend on the kind, so they are asked for here. Painted falls back to
      // the angles that NewScale set for the same kind.
      double start = 0, end = 0;
      gauge::KindAngles(iKind, start, end);
      Append(p, {Float("OptionsView.AngleEnd", end), Float("OptionsView.AngleStart", start)});
    }
    Append(p, FontRows("OptionsView."));
    Append(p, {orientation, IntegerProperty("OptionsView.MajorTickCount", 11), Float("OptionsView.MaxValue", 100),
               Float("OptionsView.MinValue", 0), IntegerProperty("OptionsView.MinorTickCount", 4)});
    if (iKind == gauge::skLinear) p.push_back(Float("OptionsView.RotationAngle", 0));
    Append(p, {BoolProperty("OptionsView.ShowBackground", true), BoolProperty("OptionsView.ShowFirstTick", true),
               BoolProperty("OptionsView.ShowLabels", true), BoolProperty("OptionsView.ShowLastTick", true)});
    if (iKind == gauge::skLinear) p.push_back(BoolProperty("OptionsView.ShowLevelBar", true));
    p.push_back(BoolProperty("OptionsView.ShowTicks", true));
    // A digital scale has no Ranges row at all, which is why GetRanges answers nullopt for it and
    // not an empty list.
    TPropertyInfo ranges = CollectionProperty("Ranges", RangeItem());
    ranges.ItemClass = "TdxGaugeCustomRange";
    ranges.TypeName = "TIntGaugeRangeCollection";
    p.push_back(ranges);
  }
  Append(p, {Typed(StringProperty("StyleName"), "string"), BoolProperty("Visible", true),
             Typed(StringProperty("FieldCaption"), "string")});
  // Style is a view of the style name: the name alone is written.
  TPropertyInfo style = ComputedProperty(
      "Style", pkIdent, "TGaugeStyle",
      [](const TComponent& c) {
        return gauge::StyleIdentifiers()[gauge::StyleOfName(c.Value("StyleName").toString())];
      },
      [](TComponent& c, const QVariant& v) {
        // An identifier that is not in the list gives -1, and the setter refuses it, leaving
        // StyleName as it was.
        const qsizetype i = gauge::StyleIdentifiers().indexOf(v.toString());
        if (i < 0) return false;
        return c.SetValue("StyleName", gauge::NameOfStyle(gauge::TGaugeStyle(i)));
      });
  style.Values = gauge::StyleIdentifiers();
  style.Stored = srNever;
  p.push_back(style);
  // The value's type follows the kind: text for a digital scale, a number for the rest. Setting it
  // goes through SetText or ShowNumber, so the view is told as it is for a loaded value.
  TPropertyInfo value = ComputedProperty(
      "Value", iKind == gauge::skDigital ? pkString : pkFloat, iKind == gauge::skDigital ? "string" : "Single",
      [](const TComponent& c) {
        const TIntGaugeScale* s = ScaleOf(&c);
        if (!s) return QVariant();
        return s->ScaleKind() == gauge::skDigital ? QVariant(s->Text()) : QVariant(s->Number());
      },
      [](TComponent& c, const QVariant& v) {
        TIntGaugeScale* s = ScaleOf(&c);
        if (!s) return false;
        if (s->ScaleKind() == gauge::skDigital)
          s->SetText(v.toString());
        else
          s->ShowNumber(v.toDouble());
        return true;
      });
  // The value belongs to the current result or to a script, not to the worksheet, so it is kept
  // out of the stored text.
  value.Stored = srNever;
  p.push_back(value);
  return p;
}

// Starts from the value item rows shared with other components and adapts them. Format is left
// out, which is why AddField and CopyField remove it from the items they make.
std::vector<TPropertyInfo> FieldItem() {
  TPropertyInfo groups = components::GroupsProperty();
  groups.ItemClass = "TIntGroupItem";
  std::vector<TPropertyInfo> p;
  for (TPropertyInfo& r : components::ValueItemProperties(components::vpStudio, groups)) {
    if (r.Name == "Format") continue;
    // This default is the kind that Bindings and NormalisedFields put into a field that has none.
    if (r.Name == "Kind") r.Default = "fkDimension";
    p.push_back(std::move(r));
  }
  // The owning gauge's script, reached through the inspector's row; the field keeps none.
  TPropertyInfo script = StringsProperty("VisualScript");
  script.Stored = srNever;
  p.push_back(script);
  return p;
}

std::vector<TPropertyInfo> GaugeProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, false));
  TPropertyInfo fields = CollectionProperty("Fields", FieldItem());
  fields.ItemClass = "TIntGaugeField";
  fields.TypeName = "TIntGaugeCollection";
  // A yes/no view of BorderStyle: everything except "bsNone" reads as true, and setting it writes
  // one of the two styles. Only BorderStyle is stored, so the two cannot disagree in a file.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean", [](const TComponent& c) { return c.Value("BorderStyle").toString() != "bsNone"; },
      [](TComponent& c, const QVariant& v) { return c.SetValue("BorderStyle", v.toBool() ? "bsSingle" : "bsNone"); });
  border.Stored = srNever;
  Append(p, {Ident("BorderStyle", "bsSingle", {"bsNone", "bsSingle"}, "TcxControlBorderStyle"),
             BoolProperty("Transparent"), border, TDataView::Property("Active"), TDataView::Property("Table"),
             TDataView::Property("Subtable"), fields, TDataView::Property("Filters"),
             TDataView::Property("GroupsToFilters"), TDataView::Property("Threads"),
             TDataView::Property("VisualScript"), TDataView::Property("LoadSaveSettings"), StringsProperty("Help"),
             TDataView::Property("CommandText"), TDataView::Property("CommandStatistic")});
  return p;
}

// The comparison is made in 32 bits, because a colour may be held as a negative number: -1 becomes
// 0xFFFFFFFF. The default colour gives an invalid QColor.
QColor ColorOf(const TComponent& c, const QString& iName) {
  const auto v = std::uint32_t(c.Value(iName).toLongLong());
  return v == std::uint32_t(kDefaultColor) ? QColor() : StudioColor(v, QColor());
}

// Reads the number as alpha, red, green and blue: 0xFF00B050 is opaque with red 0, green 176 and
// blue 80. A colour written without its top byte would be fully transparent.
QColor AlphaColor(qlonglong iColor) { return QColor::fromRgba(QRgb(quint32(iColor))); }

// A count or size from a file, kept where an int holds it (the kit bounds it further).
int Whole(double iValue) { return std::isfinite(iValue) ? int(std::clamp(iValue, -1e6, 1e6)) : 0; }

// The default applies only where the item has no valid value. A stored 0 stays 0: a range with
// RadiusFactor 0 keeps it, while one without the row gets 0.8.
double Get(const QVariantMap& iItem, const char* iName, double iDefault) {
  const auto it = iItem.find(iName);
  return it == iItem.end() || !it->isValid() ? iDefault : it->toDouble();
}

}  // namespace

// ---- the scales ----

TIntGauge* TIntGaugeScale::Gauge() const { return qobject_cast<TIntGauge*>(ParentComponent()); }

// The kind is worked out from the class name at each call and not stored. A class outside the list
// counts as a full circle.
gauge::TScaleKind TIntGaugeScale::ScaleKind() const {
  const qsizetype i = GaugeScaleClasses().indexOf(ClassName());
  return i < 0 ? gauge::skCircular : gauge::TScaleKind(i);
}

// Digital scales keep the full double and also its text, made with the decimal point of the user's
// locale. A scale without a gauge takes the value too, but has no view to tell.
void TIntGaugeScale::ShowNumber(double iValue) {
  if (ScaleKind() == gauge::skDigital) {
    const QLocale locale;
    FNumber = iValue;
    FText = QString::fromStdString(client::GaugeDigitalText(iValue, locale.decimalPoint().front().unicode()));
  } else {
    // Goes through float because the value is a Single: 0.1 is kept as about 0.100000001.
    FNumber = double(float(iValue));
  }
  if (TIntGauge* g = Gauge()) emit g->ViewChanged();
}

// A digital scale is given the plain text "0" and does not pass through the number formatting of
// ShowNumber.
void TIntGaugeScale::Clear() {
  if (ScaleKind() == gauge::skDigital)
    SetText("0");
  else
    ShowNumber(0);
}

// The text is shown as given, and the number is read from it by the user's locale. Text that is no
// number, such as "abc", stays visible while Number() becomes 0.
void TIntGaugeScale::SetText(const QString& iText) {
  FText = iText;
  bool ok = false;
  const double v = QLocale().toDouble(iText, &ok);
  FNumber = ok ? v : 0;
  if (TIntGauge* g = Gauge()) emit g->ViewChanged();
}

// The old value must be read before the base class stores the new one. The gauge hears of a change
// only outside loading and only if the value differs, so setting MaxValue from 100 to 100 causes
// no redraw.
bool TIntGaugeScale::SetValue(const QString& iName, const QVariant& iValue) {
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (!Loading() && old != Value(iName))
    if (TIntGauge* g = Gauge()) g->ScaleChanged(*this, iName);
  return true;
}

// Makes a self-contained copy of the scale for the painter, starting from the kind's own defaults.
// Rows that the kind does not have come back invalid and take the fallback given here, so one body
// serves all kinds.
gauge::TGaugeScale TIntGaugeScale::Painted() const {
  gauge::TGaugeScale s = gauge::NewScale(ScaleKind(), Name());
  const auto number = [this](const QString& n, double d) {
    const QVariant v = Value(n);
    return v.isValid() ? v.toDouble() : d;
  };
  const auto flag = [this](const QString& n, bool d) {
    const QVariant v = Value(n);
    return v.isValid() ? v.toBool() : d;
  };
  s.Style = gauge::StyleOfName(Value("StyleName").toString());
  s.CenterPositionFactorX = number("OptionsLayout.CenterPositionFactorX", 0.5);
  s.CenterPositionFactorY = number("OptionsLayout.CenterPositionFactorY", 0.5);
  s.RadiusFactor = number("OptionsLayout.RadiusFactor", 0.5);
  s.WidthFactor = number("OptionsLayout.WidthFactor", 1);
  s.HeightFactor = number("OptionsLayout.HeightFactor", 1);
  s.Stretch = flag("OptionsLayout.Stretch", false);
  s.Animate = flag("OptionsAnimate.Enabled", false);
  s.MinValue = number("OptionsView.MinValue", 0);
  s.MaxValue = number("OptionsView.MaxValue", 100);
  // The fallback is the angle NewScale has just set for this kind and not a fixed number, so a
  // half circle without stored angles stays a half circle.
  s.AngleStart = number("OptionsView.AngleStart", s.AngleStart);
  s.AngleEnd = number("OptionsView.AngleEnd", s.AngleEnd);
  s.MajorTickCount = Whole(number("OptionsView.MajorTickCount", 11));
  s.MinorTickCount = Whole(number("OptionsView.MinorTickCount", 4));
  s.ShowBackground = flag("OptionsView.ShowBackground", true);
  s.ShowFirstTick = flag("OptionsView.ShowFirstTick", true);
  s.ShowLastTick = flag("OptionsView.ShowLastTick", true);
  s.ShowLabels = flag("OptionsView.ShowLabels", true);
  s.ShowTicks = flag("OptionsView.ShowTicks", true);
  s.ShowLevelBar = flag("OptionsView.ShowLevelBar", true);
  s.RotationAngle = number("OptionsView.RotationAngle", 0);
  s.DigitCount = Whole(number("OptionsView.DigitCount", 5));
  // indexOf gives -1 for an unknown or empty name; the maximum with 0 turns that into the first
  // mode, so no negative number is cast to the enum.
  s.DisplayMode = gauge::TDigitalDisplayMode(
      std::max<qsizetype>(0, gauge::DisplayModeNames().indexOf(Value("OptionsView.DisplayMode").toString())));
  s.LabelOrientation = gauge::TLabelOrientation(
      std::max<qsizetype>(0, gauge::LabelOrientationNames().indexOf(Value("OptionsView.LabelOrientation").toString())));
  s.FontName = Value("OptionsView.Font.Name").toString();
  s.FontSize = Whole(number("OptionsView.Font.Size", 8));
  s.FontColor = ColorOf(*this, "OptionsView.Font.Color");
  for (const QVariant& v : Value("Ranges").toList()) {
    const QVariantMap r = v.toMap();
    gauge::TGaugeRange range;
    range.ValueStart = Get(r, "ValueStart", 0);
    range.ValueEnd = Get(r, "ValueEnd", 0);
    range.WidthFactor = Get(r, "WidthFactor", 0.1);
    range.RadiusFactor = Get(r, "RadiusFactor", 0.8);
    range.CenterPositionFactor = Get(r, "CenterPositionFactor", 0.5);
    // A range without a colour gets the same opaque green as the property row's default. Range
    // colours carry alpha and so do not pass through StudioColor as the font colours do.
    range.Color = AlphaColor(r.contains("Color") ? r.value("Color").toLongLong() : kRangeGreen);
    s.Ranges.push_back(range);
  }
  for (const QVariant& v : Value("Captions").toList()) {
    const QVariantMap c = v.toMap();
    gauge::TGaugeCaption caption;
    caption.Text = c.value("Text").toString();
    caption.CenterPositionFactorX = Get(c, "OptionsLayout.CenterPositionFactorX", 0.5);
    caption.CenterPositionFactorY = Get(c, "OptionsLayout.CenterPositionFactorY", 0.5);
    caption.FontName = c.value("OptionsView.Font.Name").toString();
    caption.FontSize = Whole(Get(c, "OptionsView.Font.Size", 8));
    // A caption without a colour reads as the default colour and ends as an invalid QColor, just
    // like a scale's own font.
    const auto color = std::uint32_t(c.value("OptionsView.Font.Color", kDefaultColor).toLongLong());
    caption.FontColor = color == std::uint32_t(kDefaultColor) ? QColor() : StudioColor(color, QColor());
    caption.RotationAngle = Get(c, "OptionsView.RotationAngle", 0);
    s.Captions.push_back(caption);
  }
  // Both are set to the same number, so the record itself holds no difference between the target
  // value and the one shown.
  s.Value = s.Shown = FNumber;
  s.Text = FText;
  return s;
}

// ---- the gauge ----

TIntGauge::TIntGauge(const TComponentClass& iClass, QObject* iParent)
    : TDataView(iClass, iParent, GaugeScaleClasses().join(' ')) {}

std::vector<client::TBinding> TIntGauge::Bindings() const {
  // A field read without Kind is a dimension field, which sends nothing.
  QVariantList fields = Fields();
  // toMap returns a copy, so the completed map has to be written back into the list. Only this
  // local list changes; the stored fields stay as they were.
  for (QVariant& v : fields) {
    QVariantMap f = v.toMap();
    if (!f.value("Kind").isValid()) f.insert("Kind", "fkDimension");
    v = f;
  }
  return components::ValueBindings(fields, this);
}

// Without a table the user gets a message; without fields the gauge declines silently. A table
// name of blanks counts as none.
bool TIntGauge::CanConnect() {
  if (Table().trimmed().isEmpty()) {
    ShowInfo("No table.");
    return false;
  }
  return !Fields().isEmpty();
}

std::vector<std::string> TIntGauge::RequestLines() {
  client::TValueHead head;
  head.Table = Table().toStdString();
  head.Subtable = Subtable().toStdString();
  head.GroupsToFilters = GroupsToFilters();
  head.Threads = Threads();
  return client::GaugeRequestLines(head, Bindings()).Lines;
}

// The scales are cleared even when the gauge is not active, since ShowNumber and SetText can give
// them a value with no result behind it.
void TIntGauge::Disconnect() {
  ClearScales();
  if (!IsActive()) return;
  TDataView::Disconnect();
  ClearScales();
}

void TIntGauge::ClearScale(int iScale) {
  if (TIntGaugeScale* s = ScaleAt(iScale)) s->Clear();
}

// Each scale's Clear already sends ViewChanged through its gauge. The last signal also covers a
// gauge that has no scales.
void TIntGauge::ClearScales() {
  for (TIntGaugeScale* s : Scales()) s->Clear();
  emit ViewChanged();
}

// The result is read only while the gauge is active. With no result, or when no number is found
// for the caption, the scale is cleared, so it cannot keep a number from an earlier result.
void TIntGauge::LoadScale(int iScale) {
  TIntGaugeScale* s = ScaleAt(iScale);
  if (!s) return;
  const std::optional<double> n =
      IsActive() ? client::GaugeScaleNumber(Result().get(), s->FieldCaption().toStdString()) : std::nullopt;
  if (n)
    s->ShowNumber(*n);
  else
    s->Clear();
}

void TIntGauge::LoadScales() {
  for (int i = 0; i < int(Scales().size()); ++i) LoadScale(i);
  emit ViewChanged();
}

// nullopt means that there is no such scale or that it is digital; an empty list means a scale
// that can have ranges but has none yet.
std::optional<QVariantList> TIntGauge::GetRanges(int iScale) const {
  const TIntGaugeScale* s = ScaleAt(iScale);
  if (!s || s->ScaleKind() == gauge::skDigital) return std::nullopt;
  return s->Value("Ranges").toList();
}

// With two ranges the indexes 0 and 1 pass. A digital or unknown scale fails for every index.
bool TIntGauge::CheckRangeIndex(int iScale, int iIndex) const {
  const auto ranges = GetRanges(iScale);
  return ranges && iIndex >= 0 && iIndex < ranges->size();
}

// Returns the index of the new field, which goes to the end: with three fields before, the answer
// is 3. CheckConnect comes after the list is stored, because RequestLines builds its bindings from
// the stored fields.
int TIntGauge::AddField(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iCaption,
                        const QString& iField) {
  TEditScope edit(*this);
  QVariantMap field = components::NewValueItem(iKind, iCalc, iField, iCaption);
  field.remove("Format");
  QVariantList fields = Fields();
  fields << field;
  Store("Fields", fields);
  CheckConnect();
  MarkModified();
  return int(fields.size()) - 1;
}

// Returns -1 for an index outside the list, before anything is changed. The part of the visual
// script that belongs to the old caption is copied under the new one, so fields and script are
// both in place before the gauge connects again.
int TIntGauge::CopyField(int iOld, const QString& iCaption) {
  QVariantList fields = Fields();
  if (iOld < 0 || iOld >= fields.size()) return -1;
  TEditScope edit(*this);
  // Has to be read before Disconnect, which ends the active state. A gauge that was not connected
  // is left that way.
  const bool was = IsActive();
  Disconnect();
  const QVariantMap old = fields[iOld].toMap();
  QVariantMap copy = components::CopyValueItem(old, iCaption);
  copy.remove("Format");
  fields << copy;
  Store("Fields", fields);
  Store("VisualScript", components::CopyScriptGroup(VisualScript(), old.value("FieldCaption").toString(), iCaption));
  if (was) Connect();
  MarkModified();
  return int(fields.size()) - 1;
}

void TIntGauge::DeleteField(int iIndex) {
  QVariantList fields = Fields();
  if (iIndex < 0 || iIndex >= fields.size()) return;
  TEditScope edit(*this);
  // The script group is found by the field's caption, so it has to go while the field is still in
  // the list; after removeAt the same index would name the next field.
  Store("VisualScript",
        components::DeleteScriptGroup(VisualScript(), fields[iIndex].toMap().value("FieldCaption").toString()));
  fields.removeAt(iIndex);
  Store("Fields", fields);
  CheckConnect();
  MarkModified();
}

// Gives null for an unknown kind, for a gauge without a frame and when the component cannot be
// created. Callers must allow for that.
TIntGaugeScale* TIntGauge::AddScale(int iKind, const QString& iFieldCaption) {
  if (iKind < 0 || iKind >= int(GaugeScaleClasses().size())) return nullptr;
  TFrame* f = Frame();
  if (!f) return nullptr;
  TEditScope edit(*this);
  auto* s = ScaleOf(f->CreateComponent(GaugeScaleClasses()[iKind], *this, "Scale"));
  if (!s) return nullptr;
  // The name is the first free one in the whole frame, not just in this gauge: with Scale1 and
  // Scale3 taken, the new scale becomes Scale2.
  int n = 1;
  while (f->FindComponent(QString("Scale%1").arg(n))) ++n;
  s->SetName(QString("Scale%1").arg(n));
  // Set up as the program's own, before anyone reads it: no request per row.
  s->TComponent::SetValue("FieldCaption", iFieldCaption);
  s->TComponent::SetValue("StyleName", "CleanWhite");
  if (iKind == gauge::skDigital) {
    s->TComponent::SetValue("OptionsView.DigitCount", 8);
    s->TComponent::SetValue("OptionsView.DisplayMode", "sdmSevenSegment");
  } else {
    s->TComponent::SetValue("OptionsAnimate.Enabled", true);
    s->TComponent::SetValue("OptionsView.ShowTicks", false);
  }
  // Gives a digital scale its "0" to show until a result is loaded into it.
  s->Clear();
  emit ViewChanged();
  MarkModified();
  return s;
}

// Only the scale goes; the field it showed stays in the gauge and in its request.
void TIntGauge::DeleteScale(int iIndex) {
  TIntGaugeScale* s = ScaleAt(iIndex);
  TFrame* f = Frame();
  if (!s || !f) return;
  TEditScope edit(*this);
  f->DeleteComponent(s);
  emit ViewChanged();
  MarkModified();
}

// AddField may reconnect before the scale exists, so LoadScales has to run at the end to fill the
// new scale. An empty caption is replaced by the trimmed field name, which gives the scale
// something to find its column by. The result is null if AddScale fails.
TIntGaugeScale* TIntGauge::AddFieldScale(client::TFieldKind iKind, const QString& iCaption, const QString& iField) {
  TEditScope edit(*this);
  AddField(iKind, client::fcSum, iCaption, iField);
  TIntGaugeScale* s = AddScale(gauge::skCircularHalf, iCaption.isEmpty() ? iField.trimmed() : iCaption);
  LoadScales();
  return s;
}

// Compares the Field row and not the caption, ignoring case, and returns the first match or -1.
int TIntGauge::FindField(const QString& iField) const {
  const QVariantList fields = Fields();
  for (int i = 0; i < int(fields.size()); ++i)
    if (fields[i].toMap().value("Field").toString().compare(iField, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// When ChangeValueDivision returns false, nothing is stored, and the worksheet is not marked as
// modified.
void TIntGauge::ChangeDivision(client::TDivision iDivision) {
  QVariantList fields = Fields();
  if (!components::ChangeValueDivision(fields, iDivision)) return;
  TEditScope edit(*this);
  Store("Fields", fields);
  CheckConnect();
  MarkModified();
}

// Brings a new field list into line with the old one and, besides returning it, may store a
// changed visual script. The caller still has to store the fields themselves.
QVariantList TIntGauge::NormalisedFields(const QVariantList& iNew) {
  QStringList script = VisualScript();
  bool renamed = false;
  QVariantList old = Fields(), fresh = iNew;
  // Both lists get the default kind, so that a field without Kind and the same field with
  // "fkDimension" are compared as equals.
  for (QVariantList* list : {&old, &fresh})
    for (QVariant& v : *list) {
      QVariantMap f = v.toMap();
      if (!f.value("Kind").isValid()) f.insert("Kind", "fkDimension");
      v = f;
    }
  components::TValueItemRules rules;
  rules.AnyKind = true;
  QVariantList fields = components::NormalisedValueItems(old, fresh, script, renamed, rules);
  if (renamed) Store("VisualScript", script);
  return fields;
}

// Fields being read from a file are taken as they are. Any other assignment is normalised first,
// which also lets the script follow renamed fields.
bool TIntGauge::SetValue(const QString& iName, const QVariant& iValue) {
  if (!Reading() && iName == "Fields") return TDataView::SetValue(iName, NormalisedFields(iValue.toList()));
  return TDataView::SetValue(iName, iValue);
}

bool TIntGauge::Reconnects(const QString& iName) const {
  return iName == "Subtable" || iName == "Filters" || iName == "GroupsToFilters" || iName == "Threads" ||
         iName == "VisualScript" || iName == "Fields";
}

// The view is told here only about properties that have no part in connecting: Transparent sends
// ViewChanged, while Threads, Active and Table do not send it from this place.
void TIntGauge::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  if (!Reconnects(iName) && iName != "Active" && iName != "Table") emit ViewChanged();
}

void TIntGauge::ScaleChanged(TIntGaugeScale& iScale, const QString& iName) {
  // A new caption names another column: the request is the same, the scale reads the result again.
  if (iName == "FieldCaption") {
    // The connection is checked first because LoadScale reads the result only while the gauge is
    // active; otherwise it clears the scale.
    CheckConnect();
    LoadScale(ColumnIndex(&iScale));
  }
  emit ViewChanged();
}

bool TIntGauge::UsesFilter(const QString& iName) const { return ItemGroupsUseFilter("Fields", iName); }

bool TIntGauge::RemoveFilter(const QString& iName) { return ItemGroupsRemoveFilter("Fields", iName); }

// ---- direct values ----

client::TValue TIntGauge::DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                      bool iUseName) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  return client::DirectTableValue(ActiveResult(), iKind, iField.trimmed().toStdString(), filters, iUseName);
}

// Without an active result the table is null and the field index is -1; both are handed on with
// the field's name, and the client function makes the answer.
client::TValue TIntGauge::DirectRecord(const QString& iField, int iRecord) const {
  const client::TCommandTable* t = ActiveResult();
  const int field = t ? t->FindIndex(iField.toStdString()) : -1;
  return client::DirectRecord(t, field, iField.toStdString(), iRecord, false);
}

client::TValue TIntGauge::DirectRecordCount() const { return client::DirectRecordCount(ActiveResult()); }

QStringList TIntGauge::DirectFields(const QStringList& iKinds) const {
  return components::ValueCaptions(Fields(), iKinds);
}

// ---- settings ----

void TIntGauge::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const std::string name = Name().toStdString(), table = Table().toStdString();
  // Each field has its own section, named from the gauge, the table and the field's UID. Settings
  // saved under one table are therefore looked up apart from those of another.
  components::SaveValueItemSettings(ioStore, Fields(), [&](const QString& iUID) {
    return client::GaugeFieldSection(name, table, iUID.toStdString());
  });
}

// With LoadSaveSettings off it returns before Disconnect, so a running gauge is left alone. With
// it on, the gauge ends disconnected, whether or not settings were found; connecting again is up
// to the caller.
void TIntGauge::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  Disconnect();
  const std::string name = Name().toStdString(), table = Table().toStdString();
  QVariantList fields = Fields();
  if (components::LoadValueItemSettings(iStore, fields, [&](const QString& iUID) {
        return client::GaugeFieldSection(name, table, iUID.toStdString());
      }))
    Store("Fields", NormalisedFields(fields));
}

// ---- the designer ----

void TIntGauge::Init(IDesignHost&) {
  Store("Align", "alClient");
  Store("Transparent", true);
}

// Leads through table, filters, fields and first scale. Cancelling the table window ends it at
// once; filters are added only for a data drop with a connection at hand. The answer of the field
// window is not looked at: what counts is whether the gauge has fields afterwards.
void TIntGauge::AfterDrop(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TFrame* frame = Frame();
  if (iData && frame && DataHost().Runner && DataHost().Connection)
    frame->SetProperty(
        *this, "Filters",
        inspector::AddTableFilters({*DataHost().Runner, *DataHost().Connection, inspector::hpStudioRules}, *frame,
                                   Value("Filters").toList(), Table()));
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
  const QVariantList fields = Fields();
  if (fields.isEmpty()) return;
  // The kind of the first scale is asked; a dialog cancelled or answered with no kind leaves the
  // half circle.
  inspector::DialogResults().Text.clear();
  iHost.OpenEditorWindow("TEditorGaugeNewForm", *this);
  // The dialog's text is the end of a class name: "Linear" gives TIntGaugeLinear, index 7. An
  // empty text leaves "TIntGauge", which is not in the list and so gives -1.
  int kind = GaugeScaleClasses().indexOf("TIntGauge" + inspector::DialogResults().Text);
  if (kind < 0) kind = gauge::skCircularHalf;
  AddScale(kind, fields.first().toMap().value("FieldCaption").toString());
  LoadScales();
}

// The conditions are tested from left to right, so the window opens only in design mode and on a
// frame that is not locked.
bool TIntGauge::OpenEditor(IDesignHost& iHost) {
  TFrame* f = Frame();
  return iHost.DesignMode() && !(f && f->Locked()) && iHost.OpenEditorWindow("TEditorGaugeForm", *this);
}

// Components are accepted by an option of their own class, ioDropToGauge, so a new kind can be
// allowed without a change here. A locked frame refuses everything.
bool TIntGauge::AcceptsDrop(const TDropSource& iSource) const {
  const TFrame* f = Frame();
  if (f && f->Locked()) return false;
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "Subtable", "Table"}.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->IntOptions.contains("ioDropToGauge");
  return false;
}

// A dropped field gets a half circle with its name as caption. The field itself is added only if
// FindField does not know it, so dropping one name twice gives two scales on one field. A
// dimension is counted and a number summed, both as a double field.
bool TIntGauge::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  if (iKind == "Dimension" || iKind == "Double") {
    TEditScope edit(*this);
    AddScale(gauge::skCircularHalf, iName);
    LoadScales();
    if (FindField(iName) < 0)
      AddField(client::fkDouble, iKind == "Dimension" ? client::fcCountItems : client::fcSum, iName, iName);
    MarkModified();
    return true;
  }
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  // The empty second argument drops the old subtable along with the old table.
  if (iKind == "Table") return SetTableSubtable(iName, {});
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

// A picked column ends up as one of two kinds: a calculated double stays one, and everything else
// becomes a plain double.
void TIntGauge::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField, const QString& iCaption) {
  const client::TFieldKind kind = PickedKind(iKind);
  AddField(kind == client::fkCalcDouble ? client::fkCalcDouble : client::fkDouble, PickedCalc(iCalc), iCaption, iField);
}

bool TIntGauge::ConnectPicked() {
  Connect();
  return IsActive();
}

// ---- the view ----

TGaugeWidget::TGaugeWidget(TIntGauge& iGauge, QWidget* iParent) : TGaugeView(iParent), FGauge(&iGauge) {
  setObjectName(iGauge.Name());
  // The signal reports only later changes, so Renew is also called once here to show the scales
  // that already exist.
  connect(&iGauge, &TIntGauge::ViewChanged, this, &TGaugeWidget::Renew);
  Renew();
}

// Builds the whole list afresh at each signal instead of tracking single scales. Hidden scales are
// left out, and a transparent gauge passes an invalid colour for the background.
void TGaugeWidget::Renew() {
  if (!FGauge) return;
  std::vector<gauge::TGaugeScale> scales;
  for (TIntGaugeScale* s : FGauge->Scales())
    if (s->Value("Visible").toBool()) scales.push_back(s->Painted());
  SetBackground(FGauge->Value("Transparent").toBool() ? QColor() : palette().color(QPalette::Window));
  SetScales(std::move(scales));
}

void TGaugeWidget::paintEvent(QPaintEvent* iEvent) {
  TGaugeView::paintEvent(iEvent);
  if (!FGauge || !FGauge->Value("Border").toBool()) return;
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size. In a
  // view of 100 by 60 the rectangle is 99 by 59, which keeps all four lines inside.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Reports the scales' current state and not what was painted, so a scale with Visible off is
// listed too. Digital scales give text, the others a number.
QJsonObject TGaugeWidget::ShownData() const {
  QJsonArray scales;
  if (FGauge)
    for (TIntGaugeScale* s : FGauge->Scales()) {
      const bool digital = s->ScaleKind() == gauge::skDigital;
      scales.append(QJsonObject{{"name", s->Name()},
                                {"kind", gauge::ScaleKindNames()[s->ScaleKind()]},
                                {"fieldCaption", s->FieldCaption()},
                                {"value", digital ? QJsonValue(s->Text()) : QJsonValue(s->Number())}});
    }
  return {{"scales", scales}};
}

namespace {
// A component that is not a gauge still gets an empty widget, so the caller always has a view, and
// the common settings are applied to it in both cases.
QWidget* MakeGaugeView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* g = qobject_cast<TIntGauge*>(&iComponent);
  QWidget* w = g ? static_cast<QWidget*>(new TGaugeWidget(*g, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}
}  // namespace

void AddGaugeKinds(widgets::TKindTable& ioTable) {
  TComponentClass c = widgets::CatalogueClass(ioTable, widgets::prStudio, "TIntGauge");
  c.IntOptions = kGaugeIntOptions;
  c.Properties = GaugeProperties();
  c.Create = [](const TComponentClass& cls, QObject* p) { return new TIntGauge(cls, p); };
  c.SettingsHolder = true;
  c.Palette.FollowUp = "AfterDropData";
  // The studio's own column is only a fallback; an inspector list from the catalogue is kept.
  if (c.InspectorList.isEmpty()) c.InspectorList = StudioListColumn("TIntGauge");
  ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(c), MakeGaugeView));
  // The loop index serves as the scale kind, so each class gets the rows that fit it. The scales
  // are registered without a view maker because the gauge's widget paints them.
  for (int k = 0; k < int(GaugeScaleClasses().size()); ++k) {
    const QString& name = GaugeScaleClasses()[k];
    TComponentClass s = widgets::CatalogueClass(ioTable, widgets::prStudio, name);
    s.Properties = ScaleProperties(gauge::TScaleKind(k));
    s.Create = [](const TComponentClass& cls, QObject* p) { return new TIntGaugeScale(cls, p); };
    // The image and the palette entry from the catalogue are cleared for the scale classes; new
    // scales are made through AddScale.
    s.Image = -1;
    s.Palette = {};
    if (s.InspectorList.isEmpty()) s.InspectorList = StudioListColumn(name);
    ioTable.Add(widgets::ProgramRow(ioTable, widgets::prStudio, std::move(s), nullptr));
  }
}

}  // namespace zelq::studio
