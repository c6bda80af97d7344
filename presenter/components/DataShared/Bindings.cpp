/*
 * Translates between the property values of grid columns, read by name, and the typed records of
 * the client layer. ValuesOf turns a component into a map, the enumeration readers pick entries
 * from it with a default for missing ones, and BindingOf gathers them into the binding of a
 * request line. Visual scripts are converted to plain strings, edited or expanded by the client
 * functions, and converted back. The remaining functions supply property rows, header texts,
 * division changes and the colour, arrow and width rules. No changing state is held here: filters
 * are looked up in the component's worksheet, and separators in DataHost, at the time of the call.
 */
#include "Bindings.h"

#include <algorithm>
#include <cmath>

#include "zelq/client/ComponentTexts.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/ClickTargets.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::presenter {

using namespace zelq::model;

namespace {

QStringList ToQ(const std::vector<std::string>& iNames) {
  QStringList l;
  for (const std::string& n : iNames) l << QString::fromStdString(n);
  return l;
}

// Reads an enumeration stored by its identifier. A name missing from the map gives iDefault
// straight away; a stored one is looked up in iNames, with iDefault passed along as the fallback.
int EnumIndex(const QVariantMap& iValues, const QString& iName, const std::vector<std::string>& iNames, int iDefault) {
  const QVariant v = iValues.value(iName);
  if (!v.isValid()) return iDefault;
  return client::NameIndex(iNames, v.toString().toStdString(), iDefault);
}

}  // namespace

// ---- the program's services ----

bool ChangeValue(TComponent& iComponent, const QString& iName, const QVariant& iValue) {
  if (auto* f = qobject_cast<TFrame*>(FrameOf(&iComponent))) return f->SetProperty(iComponent, iName, iValue);
  return iComponent.SetValue(iName, iValue);
}

// ---- property rows ----

const QStringList& GridOptionNames() {
  // The order matters: TDataComponent::SetValue rewrites a grid's Options in this order, so moving
  // a name here changes the text that worksheets store.
  static const QStringList k{"AlternatingRowBackground",
                             "Editing",
                             "AlwaysShowEditor",
                             "ColumnResize",
                             "ColumnMove",
                             "ColLines",
                             "RowLines",
                             "RowSelect",
                             "AlwaysShowSelection",
                             "Tabs",
                             "Header",
                             "HeaderClick",
                             "CancelEditingByDefault",
                             "AutoDisplacement"};
  return k;
}

const QStringList& DefaultGridOptions() {
  // Listed in the same relative order as GridOptionNames. A set sorted by TDataComponent::SetValue
  // therefore equals this list when it holds the same names, as comparing QStringLists depends on
  // order.
  static const QStringList k{"ColumnResize", "ColumnMove", "ColLines",    "RowLines",
                             "Tabs",         "Header",     "HeaderClick", "AutoDisplacement"};
  return k;
}

TPropertyInfo AlignProperty(const QString& iName) {
  return Typed(IdentProperty(iName, "Leading", {"Center", "Leading", "Trailing"}), "TTextAlign");
}

data::TRowViewModel::TColumn ModelColumn(const TComponent& iColumn, int iField, data::TViewKind iKind) {
  data::TRowViewModel::TColumn m;
  m.Field = iField;
  m.Header = iColumn.Value("Header").toString();
  if (m.Header.isEmpty()) m.Header = iColumn.Value("FieldCaption").toString();
  m.Kind = iKind;
  if (iKind == data::vkNumber) {
    const std::string pattern = iColumn.Value("Format").toString().toStdString();
    // The pattern is captured by value because the function outlives this call, while the
    // separators are read from DataHost at each use, so a change of them shows without rebuilding
    // the column.
    m.Format = [pattern](double v) {
      return QString::fromStdString(client::FormatFloat(pattern, v, DataHost().Decimal, DataHost().Thousands));
    };
  }
  return m;
}

std::vector<TPropertyInfo> GridColumnVocabulary(bool iReadOnly) {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, {StringProperty("Header"), BoolProperty("Visible", true), BoolProperty("Enabled", true)});
  if (iReadOnly) p.push_back(BoolProperty("ReadOnly"));
  return p;
}

TPropertyInfo ColumnVisibleProperty() {
  TPropertyInfo visible = ComputedProperty(
      "ColumnVisible", pkBool, "Boolean", [](const TComponent& c) { return c.Value("Visible"); },
      [](TComponent& c, const QVariant& v) { return c.SetValue("Visible", v.toBool()); });
  visible.Stored = srNever;
  return visible;
}

TPropertyInfo GridVisualScriptProperty() {
  // Both functions go through the parent at the time of the call. A column without a parent reads
  // as an invalid value and refuses the write, so the row can be asked before the column is placed
  // in a grid.
  TPropertyInfo script = ComputedProperty(
      "VisualScript", pkStrings, "TStrings",
      [](const TComponent& c) { return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant(); },
      [](TComponent& c, const QVariant& v) {
        return c.ParentComponent() && c.ParentComponent()->SetValue("VisualScript", v.toStringList());
      });
  script.Stored = srNever;
  return script;
}

std::vector<TPropertyInfo> GridProperties() {
  TPropertyInfo options = Typed(SetProperty("Options", GridOptionNames()), "TGridOptions");
  options.Default = DefaultGridOptions();
  TPropertyInfo rowHeight = Typed(FloatProperty("RowHeight"), "Single");
  rowHeight.Default = 21.0;
  TPropertyInfo size = Typed(FloatProperty("TextSettings.Font.Size"), "Single");
  size.Default = 12.0;
  return {options,
          rowHeight,
          Typed(StringProperty("TextSettings.Font.Family"), "TFontName"),
          size,
          Typed(SetProperty("TextSettings.Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
                "TFontStyles"),
          ColorProperty("TextSettings.FontColor"),
          AlignProperty("TextSettings.HorzAlign"),
          Typed(IdentProperty("TextSettings.VertAlign", "Center", {"Center", "Leading", "Trailing"}), "TTextAlign")};
}

TPropertyInfo GroupsProperty() {
  TPropertyInfo p = CollectionProperty("Groups", {StringProperty("Dimension"), StringProperty("Tree"),
                                                  StringProperty("Item"), StringProperty("Filter")});
  p.ItemClass = "TIntGroupItem";
  p.TypeName = "TIntGroupCollection";
  return p;
}

// An empty iValues offers the whole list of field kinds; a caller that supports fewer passes its
// own names.
TPropertyInfo KindProperty(const QString& iDefault, const QStringList& iValues) {
  return Typed(IdentProperty("Kind", iDefault, iValues.isEmpty() ? ToQ(client::FieldKindNames()) : iValues),
               "TFieldKind");
}

// iDefault is used as an index into iValues without a check, so it must lie within the list, and
// the list must not be empty.
TPropertyInfo EnumProperty(const QString& iName, const std::vector<std::string>& iValues, int iDefault) {
  return IdentProperty(iName, QString::fromStdString(iValues[std::size_t(iDefault)]), ToQ(iValues));
}

TPropertyInfo ColorProperty(const QString& iName, qlonglong iDefault) {
  return Typed(IntegerProperty(iName, iDefault), "TAlphaColor");
}

TPropertyInfo PrinterOrientationProperty() {
  return Typed(IdentProperty("PrinterOrientation", "poLandscape", {"poPortrait", "poLandscape"}),
               "TPrinterOrientation");
}

QVariantMap ValuesOf(const TComponent& iComponent) {
  QVariantMap m;
  // Rows with a getter of their own are left out, since they compute their value from elsewhere.
  // ColumnVisible, for example, would only repeat what Visible already gives.
  for (const TPropertyInfo& p : iComponent.Class().Properties)
    if (!p.Get) m.insert(p.Name, iComponent.Value(p.Name));
  return m;
}

// An entry that is present but holds an invalid QVariant counts as missing. An empty string or a
// zero is a valid value and is returned as it stands.
QVariant Get(const QVariantMap& iValues, const QString& iName, const QVariant& iDefault) {
  const auto it = iValues.find(iName);
  return it == iValues.end() || !it->isValid() ? iDefault : *it;
}

// The default is the caller's, unlike in the readers below, because the kind assumed for a binding
// without one depends on where it is used: TColumnRules::Of passes fkDimension, BindingOf what it
// was given.
client::TFieldKind KindOf(const QVariantMap& v, client::TFieldKind iDefault) {
  return client::TFieldKind(EnumIndex(v, "Kind", client::FieldKindNames(), iDefault));
}
client::TFieldCalc CalcOf(const QVariantMap& v) {
  return client::TFieldCalc(EnumIndex(v, "FieldCalc", client::FieldCalcNames(), client::fcSum));
}
client::TSortOrder SortOf(const QVariantMap& v, const QString& iName) {
  return client::TSortOrder(EnumIndex(v, iName, client::SortOrderNames(), client::soNone));
}
client::TDateCalc DateCalcOf(const QVariantMap& v) {
  return client::TDateCalc(EnumIndex(v, "DateCalc", client::DateCalcNames(), client::dcNone));
}
client::TDivision DivisionOf(const QVariantMap& v) {
  return client::TDivision(EnumIndex(v, "Division", client::DivisionNames(), client::dvDefault));
}
client::TGroupCaption GroupCaptionOf(const QVariantMap& v) {
  return client::TGroupCaption(EnumIndex(v, "GroupCaption", client::GroupCaptionNames(), client::gcFilter));
}
// The enumeration value is the index into the name list here, and the readers above cast an index
// back to the enumeration. The client's enumerations and name lists must therefore stay in the
// same order.
QString KindName(client::TFieldKind k) { return QString::fromStdString(client::FieldKindNames()[std::size_t(k)]); }
QString CalcName(client::TFieldCalc c) { return QString::fromStdString(client::FieldCalcNames()[std::size_t(c)]); }
QString SortName(client::TSortOrder s) { return QString::fromStdString(client::SortOrderNames()[std::size_t(s)]); }
QString DivisionName(client::TDivision d) { return QString::fromStdString(client::DivisionNames()[std::size_t(d)]); }

// ---- request lines ----

client::TBinding BindingOf(const QVariantMap& v, client::TFieldKind iDefaultKind, const TComponent* iSender) {
  client::TBinding b;
  b.Kind = KindOf(v, iDefaultKind);
  b.Field = Get(v, "Field").toString().toStdString();
  b.Caption = Get(v, "FieldCaption").toString().toStdString();
  b.Format = Get(v, "Format").toString().toStdString();
  b.Calc = CalcOf(v);
  b.Sort = SortOf(v);
  b.DateCalc = DateCalcOf(v);
  b.DateOffset = int(Get(v, "DateOffset", 0).toLongLong());
  b.Division = DivisionOf(v);
  const QVariantList groups = Get(v, "Groups").toList();
  // GroupCount is taken from the list itself and the loop adds one text per group in the same
  // order, so the count and GroupTexts agree; without groups they are 0 and empty.
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(GroupItemCommandText(g.toMap(), iSender).toStdString());
  return b;
}

namespace {

// The worksheet frame that holds a component, or null.
TComponent* WorksheetOf(const TComponent& iComponent) {
  // The cast is needed because FrameOf takes a non-const pointer. The result is non-const even for
  // a const component, so callers holding a const reference can still reach the worksheet's
  // filters.
  return qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(&iComponent)));
}

}  // namespace

namespace {
client::TVisualLines Std(const QStringList& iLines) {
  client::TVisualLines out;
  for (const QString& l : iLines) out.push_back(l.toStdString());
  return out;
}
QStringList Qt(const client::TVisualLines& iLines) {
  QStringList out;
  for (const std::string& l : iLines) out << QString::fromStdString(l);
  return out;
}
}  // namespace

// Appends to ioLines and leaves the lines already there in place, so a caller can build the head
// of its request first. The client function walks the script and calls back for the inputs whose
// text depends on the worksheet.
void AddVisualScript(const TComponent& iComponent, const QStringList& iScript, std::vector<std::string>& ioLines) {
  TComponent* frame = WorksheetOf(iComponent);
  // A Filter box's fourth input carries its filter's choice, a Lookup box's tenth the query lines
  // of its filters; a component on no worksheet sends neither.
  const client::TVisualInputText input = [frame](client::TVisualInput iKind,
                                                 std::string_view iValue) -> std::optional<std::string> {
    // No value differs from an empty text: without a worksheet there is nothing to send, whereas a
    // worksheet that lacks the named filter answers with an empty string below.
    if (!frame) return std::nullopt;
    if (iKind == client::viFilter) {
      // The value is a single filter name, trimmed before the lookup. An unknown name, or a filter
      // that is neither an items nor a tree filter, gives an empty text.
      const IFilter* f = FilterOf(frame->FindComponent(QString::fromStdString(client::Trim(iValue))));
      return f && (f->FilterKind() == fkItemsFilter || f->FilterKind() == fkTreeFilter) ? f->ItemsString().toStdString()
                                                                                        : std::string();
    }
    client::TStringArray names;
    client::ParseCommaList(iValue, names);
    // Unknown filters and filters with an empty query line add no part, so no stray commas arise.
    // For the names "A, B, C" where B has no query line, the result is A's line, a comma and C's
    // line.
    QStringList parts;
    for (const std::string& n : names)
      if (const IFilter* f = FilterOf(frame->FindComponent(QString::fromStdString(client::Trim(n))));
          f && !f->QueryLine().isEmpty())
        parts << f->QueryLine();
    return parts.join(",").toStdString();
  };
  for (std::string& l : client::VisualRequestLines(Std(iScript), input)) ioLines.push_back(std::move(l));
}

QStringList RenameVisualGroup(QStringList iScript, const QString& iOld, const QString& iNew) {
  // The script is converted to plain strings, edited in place and converted back; iScript itself
  // is the caller's copy and stays as it was. The client:: prefix below picks the client's editor
  // instead of this function of the same name.
  client::TVisualLines lines = Std(iScript);
  client::RenameVisualGroup(lines, iOld.toStdString(), iNew.toStdString());
  return Qt(lines);
}

QStringList CopyVisualGroup(QStringList iScript, const QString& iName, const QString& iNew) {
  client::TVisualLines lines = Std(iScript);
  client::CopyVisualGroup(lines, iName.toStdString(), iNew.toStdString());
  return Qt(lines);
}

QStringList DeleteVisualGroup(QStringList iScript, const QString& iName) {
  client::TVisualLines lines = Std(iScript);
  client::DeleteVisualGroup(lines, iName.toStdString());
  return Qt(lines);
}

// ---- groups ----

bool GroupsFindFilter(const QVariantList& iGroups, const QString& iFilter) {
  for (const QVariant& g : iGroups)
    if (g.toMap().value("Filter").toString().toUpper() == iFilter.toUpper()) return true;
  return false;
}

bool GroupsDeleteFilter(QVariantList& ioGroups, const QString& iFilter) {
  bool deleted = false;
  // Runs from the last group to the first so that a removal does not shift the indexes still to be
  // visited. Every group naming the filter goes, not just the first: with groups on A, B, A,
  // deleting A removes index 2, then index 0.
  for (qsizetype i = ioGroups.size() - 1; i >= 0; --i)
    if (ioGroups[i].toMap().value("Filter").toString().toUpper() == iFilter.toUpper()) {
      ioGroups.removeAt(i);
      deleted = true;
    }
  return deleted;
}

// Falls back to the caption whenever no filter text can be had: in caption mode, without groups,
// without a worksheet, or when the loop collects nothing. A header is thus never replaced by an
// empty list of texts.
QString GroupCaptionText(const TComponent* iOwner, const QString& iCaption, client::TGroupCaption iMode,
                         const QVariantList& iGroups) {
  TComponent* frame = iOwner ? WorksheetOf(*iOwner) : nullptr;
  if (iMode == client::gcCaption || iGroups.isEmpty() || !frame) return iCaption;
  QStringList texts;
  for (const QVariant& g : iGroups) {
    const QString name = g.toMap().value("Filter").toString();
    if (name.isEmpty()) continue;
    const IFilter* f = FilterOf(frame->FindComponent(name));
    // Skips names that match no filter and filters of other kinds, so one group without a usable
    // text does not spoil the texts of the others.
    if (!f || (f->FilterKind() != fkItemsFilter && f->FilterKind() != fkTreeFilter)) continue;
    QString text;
    if (f->ItemsText(false, text) && !text.isEmpty()) texts << text;
  }
  if (texts.isEmpty()) return iCaption;
  const QString joined = texts.join(", ");
  // With the caption "Sales" and the texts "North" and "South", gcCaptionFilter gives "Sales:
  // North, South" and gcFilter gives "North, South". An empty caption drops the colon too.
  return iMode == client::gcCaptionFilter && !iCaption.isEmpty() ? iCaption + ": " + joined : joined;
}

// ---- divisions ----

QString DivisionToCaption(client::TDivision iDivision) {
  // The default division has no divisor to show, so it is answered first. A divisor of 1000 reads
  // "1,000" where the thousands separator is a comma.
  if (iDivision == client::dvDefault) return LnStr("Default");
  return QString::fromStdString(
      client::FormatFloat("#,##0", client::DivisionDivisor(iDivision), DataHost().Decimal, DataHost().Thousands));
}

void ChangeComponentDivision(TComponent* iAsker, const QString& iName, client::TDivision iDivision) {
  if (!iAsker) return;
  // An asker without a parent is searched itself, as it may be the worksheet. One with a parent is
  // searched from its worksheet, or from itself when it stands in none.
  TComponent* owner = iAsker->ParentComponent() ? WorksheetOf(*iAsker) : iAsker;
  if (!owner) owner = iAsker;
  std::vector<TComponent*> targets;
  // A name that finds no component leaves the targets empty, so nothing changes; it does not widen
  // the change to the whole worksheet, as a blank name does.
  if (!iName.trimmed().isEmpty()) {
    if (TComponent* c = owner->FindComponent(iName.trimmed())) targets.push_back(c);
  } else {
    targets = owner->Tree();
  }
  for (TComponent* c : targets)
    if (auto* d = qobject_cast<model::IDivisionTarget*>(c)) d->ChangeDivision(iDivision);
}

// ---- number columns' rules ----

TColumnRules TColumnRules::Of(const TComponent& c) {
  TColumnRules r;
  const QVariantMap v = ValuesOf(c);
  r.Number = client::IsDoubleKind(KindOf(v, client::fkDimension));
  // A layout name that is not in the list gives -1, which is raised to 0, the first layout. The
  // arrows below differ: an unknown name there takes that side's own default.
  r.Layout = TColumnLayout(std::max<qsizetype>(0, ColumnLayoutNames().indexOf(Get(v, "Layout", "clText").toString())));
  // The stored colour is a signed number: -16777216 wraps to 0xFF000000 in 32 unsigned bits, which
  // is kUnset. A missing colour and one left at its default therefore look the same to the rules.
  r.TextColor = std::uint32_t(Get(v, "TextColor", -16777216).toLongLong());
  r.GreaterColor = std::uint32_t(Get(v, "GreaterColor", -16777216).toLongLong());
  r.LessColor = std::uint32_t(Get(v, "LessColor", -16777216).toLongLong());
  const client::TDivision division = DivisionOf(v);
  // The thresholds are put on the scale of the column's division once, here, so that the rules
  // below can compare them directly with the values they are given.
  r.GreaterValue = client::ApplyDivision(division, Get(v, "GreaterValue", 0.0).toDouble());
  r.LessValue = client::ApplyDivision(division, Get(v, "LessValue", 0.0).toDouble());
  const qsizetype ga = ArrowNames().indexOf(Get(v, "GreaterArrow", "arUp").toString());
  const qsizetype la = ArrowNames().indexOf(Get(v, "LessArrow", "arDown").toString());
  r.GreaterArrow = ga < 0 ? arUp : TArrow(ga);
  r.LessArrow = la < 0 ? arDown : TArrow(la);
  r.SparkFields = Get(v, "SparkFields").toStringList();
  return r;
}

namespace {
// Marks a colour as not set and must match the defaults in TColumnRules and in ColorProperty. It
// is also opaque black, so a rule given that colour counts as having none.
constexpr std::uint32_t kUnset = 0xFF000000;
QColor Argb(std::uint32_t c) { return QColor::fromRgba(QRgb(c)); }
}  // namespace

// The upper rule is tried first and both thresholds are inclusive. With GreaterValue 100 and
// LessValue 10, 150 takes GreaterColor, 5 takes LessColor and 50 the text colour. A rule without a
// colour is passed over, so a value meeting both rules can still take LessColor.
QColor TColumnRules::Color(double v, const QColor& iDefault) const {
  if (Number) {
    if (GreaterColor != kUnset && v >= GreaterValue) return Argb(GreaterColor);
    if (LessColor != kUnset && v <= LessValue) return Argb(LessColor);
  }
  return TextColor != kUnset ? Argb(TextColor) : iDefault;
}

// Unlike Color, the first threshold met decides, even if its arrow is arNone. With both thresholds
// left at 0, a value of 0 meets the upper one and gets GreaterArrow.
TArrow TColumnRules::Arrow(double v) const {
  if (!Number) return arNone;
  if (v >= GreaterValue) return GreaterArrow;
  if (v <= LessValue) return LessArrow;
  return arNone;
}

// Does not look at Number, so the thresholds apply to the sparks of other kinds too. The
// clSparkLines layout skips them and takes the text colour or iDefault.
QColor TColumnRules::SparkColor(double v, const QColor& iDefault) const {
  if (Layout != clSparkLines) {
    if (v >= GreaterValue && GreaterColor != kUnset) return Argb(GreaterColor);
    if (v <= LessValue && LessColor != kUnset) return Argb(LessColor);
  }
  return TextColor != kUnset ? Argb(TextColor) : iDefault;
}

// ---- widths ----

std::vector<int> AutoWidths(const std::vector<double>& iStored, const std::vector<bool>& iVisible, int iAvailable) {
  const std::size_t n = iStored.size();
  std::vector<int> widths(n, 0);
  // Each counted column adds 1 to its width, the same 1 that is added to given below. Widths 100,
  // 50 and 50 make 203. A sum of 0 means no column to share among, and returning early also avoids
  // dividing by it.
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (iVisible[i] && iStored[i] > 0) sum += iStored[i] + 1;
  if (sum == 0) return widths;
  int given = 0;
  // Goes backwards so that column 0 comes last and absorbs the rounding. With 406 available and a
  // sum of 203, the two 50s become 100 each, given reaches 202, and the first column gets 204
  // instead of 200.
  for (std::size_t k = n; k-- > 0;) {
    if (!iVisible[k] || iStored[k] <= 0) continue;
    if (k == 0) {
      widths[k] = std::max(0, iAvailable - given);
    } else {
      // The sum is a double, so the division keeps its fraction until int cuts it off. Widths are
      // therefore rounded down and what is cut off collects in the first column.
      widths[k] = std::max(0, int(iAvailable / sum * iStored[k]));
      given += widths[k] + 1;
    }
  }
  return widths;
}

int ShownWidth(double iColumnWidth) {
  // A missing, negative or non-finite width becomes 80, while a positive one is held between 10
  // and 10000: 5 gives 10 and 20000 gives 10000. The finite check comes first because clamping
  // cannot mend a NaN, and converting one to int is undefined.
  if (!std::isfinite(iColumnWidth) || iColumnWidth <= 0) return 80;
  return int(std::clamp(iColumnWidth, 10.0, 10000.0));
}

}  // namespace zelq::presenter
