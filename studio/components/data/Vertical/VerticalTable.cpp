/*
 * Shows a query result turned on its side: the source model has one column a visible row and one
 * line a record, and a transposing proxy turns it so that records run across the grid. On connect,
 * the request is built from the rows' bindings and gives each row its field index; the result then
 * fills the record list, the model is rebuilt and the summary is worked out as one more record
 * after the last. A property set on a row reports to the table, which either asks the server again
 * or rebuilds the model. The rows' Update flag holds that reconnect back while several properties
 * change together. Typed cells go to the server first and are patched into the local result when
 * it accepts them.
 */
#include "VerticalTable.h"

#include <cmath>
#include <numeric>

#include "Groups/Groups.h"
#include "Shared/Shared.h"
#include "Table/BindingProperties.h"
#include "Table/CellSpark.h"
#include "Table/Drilldown.h"
#include "Table/TableModel.h"
#include "zelq/client/ComponentTexts.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/TableLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/client/VerticalTableLines.h"
#include "zelq/model/ComponentTexts.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/WinInputForm.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kVerticalTableIntOptions =
    "ioData,ioDataConnect,ioDataDisconnect,ioDataFlowChart,ioDataRichEdit,ioDataSpreadSheet,ioDropToButton,"
    "ioDropToFlowChart,ioDropToFrame,ioDropToGrid,ioDropToPage,ioDropToRichEdit,ioDropToSpreadSheet,ioEdit,"
    "ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditConditional,ioHelp,ioLayout,ioObject,"
    "ioObjectCustomize,ioObjectPrint,ioObjectExport,ioOverview";

namespace {

// Where a row names its cells' edit-property class.
const QString kClassProperty = QStringLiteral("Properties.EditPropertiesClassName");

}  // namespace

namespace {

// Qt texts are UTF-16 and the client library's are std::string, so texts cross between the two
// through these; both convert as UTF-8.
QString Q(const std::string& iText) { return QString::fromStdString(iText); }
std::string S(const QString& iText) { return iText.toStdString(); }

// The index of the name is cast straight to the enum, so iNames must list the names in the order
// of the enum's values. iDefault is handed on as the index for a name that isn't in the list.
template <class T>
T EnumOf(const TComponent& iRow, const char* iName, const std::vector<std::string>& iNames, T iDefault) {
  return T(client::NameIndex(iNames, S(iRow.Value(iName).toString()), iDefault));
}

std::vector<TPropertyInfo> RowProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  // The script belongs to the table, so a row reads it through its parent and gives an empty value
  // while it has none.
  TPropertyInfo script = ComputedProperty("VisualScript", pkStrings, "TStrings", [](const TComponent& c) {
    return c.ParentComponent() ? c.ParentComponent()->Value("VisualScript") : QVariant();
  });
  // Neither saved nor set through the row: the table holds the one copy, and a second one in each
  // row could disagree with it.
  script.Stored = srNever;
  script.ReadOnly = true;
  Append(p, {StringProperty("UID"), BoolProperty("Active", true), BoolProperty("CustomizeDialog", true)});
  Append(p, components::BindingProperties(client::fkDimension, components::GroupsProperty()));
  Append(p, TThresholdRule::Properties());
  Append(p,
         {StringsProperty("SparkFields"), BoolProperty("Summary"), StringsProperty("SummaryCalc"),
          Typed(StringProperty("DrilldownFilter"), "TDrilldownFilter"), script,
          // The grid's own row settings.
          IntegerProperty("Height", -1), BoolProperty("Visible", true),
          StringProperty("Properties.EditPropertiesClassName"),
          IdentProperty("Properties.EditProperties.Alignment.Horz", "taLeftJustify",
                        {"taLeftJustify", "taRightJustify", "taCenter"}),
          StringProperty("Properties.EditProperties.DisplayFormat"), BoolProperty("Properties.Options.Editing", true)});
  return p;
}

std::vector<TPropertyInfo> TableProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfStudio, true));
  TPropertyInfo style =
      Typed(IdentProperty("BorderStyle", "cbsDefault", {"cbsDefault", "cbsNone"}), "TIntControlBorderStyle");
  // A yes-or-no face of BorderStyle: it reads true for cbsDefault and writes back one of the two
  // styles, so it has no state of its own.
  TPropertyInfo border = ComputedProperty(
      "Border", pkBool, "Boolean", [](const TComponent& c) { return QVariant(c.Value("BorderStyle") == "cbsDefault"); },
      [](TComponent& c, const QVariant& v) {
        return c.SetValue("BorderStyle", v.toBool() ? "cbsDefault" : "cbsNone");
      });
  // BorderStyle is the value that is saved; saving this too would store the same fact twice.
  border.Stored = srNever;
  Append(
      p,
      {TDataView::Property("Active"), style, border, TDataView::Property("Table"), TDataView::Property("Subtable"),
       TDataView::Property("Filters"), TDataView::Property("GroupsToFilters"), TDataView::Property("Nulls"),
       TDataView::Property("Threads"), TDataView::Property("VisualScript"), TDataView::Property("MaxRecords"),
       BoolProperty("MultiCustomize", true), TDataView::Property("CommandText"),
       TDataView::Property("CommandStatistic"), TDataView::Property("LoadSaveSettings"), StringProperty("Printer"),
       TDataView::Property("PrinterCaption"), StringsProperty("Help"),
       // The grid's own settings that the inspector and the editor show.
       Typed(IdentProperty("FindPanel.DisplayMode", "fpdmNever", {"fpdmNever", "fpdmManual", "fpdmAlways"}),
             "TIntFindPanelDisplayMode"),
       BoolProperty("OptionsData.Editing"), BoolProperty("OptionsView.CellAutoHeight"),
       Typed(IdentProperty("OptionsView.GridLines", "vglBoth", {"vglNone", "vglHorizontal", "vglVertical", "vglBoth"}),
             "TIntVerticalGridLines"),
       IntegerProperty("OptionsView.ValueWidth", 100)});
  return p;
}

// The blocks of a visual script edited as the worksheet's formula lines.
template <class F>
QStringList EditVisual(const QStringList& iScript, F iEdit) {
  // The edit works on a copy. The caller has to store the returned list, otherwise the change is
  // lost.
  client::TVisualLines lines;
  for (const QString& l : iScript) lines.push_back(S(l));
  iEdit(lines);
  QStringList out;
  for (const std::string& l : lines) out << Q(l);
  return out;
}

// " Region" and "region " are the same name here: outer blanks and case don't count, but blanks
// inside do.
bool SameTrimmed(const QString& iA, const QString& iB) {
  return iA.trimmed().compare(iB.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- thresholds ----

TThresholds TThresholds::Of(const TComponent& iRow, client::TDivision iDivision) {
  TThresholds t;
  t.TextColor = std::uint32_t(iRow.Value("TextColor").toLongLong());
  t.GreaterColor = std::uint32_t(iRow.Value("GreaterColor").toLongLong());
  t.LessColor = std::uint32_t(iRow.Value("LessColor").toLongLong());
  // The bounds go through the division given by the caller, while the colours, arrows and layout
  // are taken as they are. A value tested against these thresholds must be in that same division.
  t.Greater = client::ApplyDivision(iDivision, iRow.Value("GreaterValue").toDouble());
  t.Less = client::ApplyDivision(iDivision, iRow.Value("LessValue").toDouble());
  // indexOf gives -1 for a name it doesn't know; the max turns that into 0, the first name of the
  // list, so that the cast never sees a negative number.
  t.GreaterArrow = TArrow(std::max<qsizetype>(0, ArrowNames().indexOf(iRow.Value("GreaterArrow").toString())));
  t.LessArrow = TArrow(std::max<qsizetype>(0, ArrowNames().indexOf(iRow.Value("LessArrow").toString())));
  t.Layout = TColumnLayout(std::max<qsizetype>(0, ColumnLayoutNames().indexOf(iRow.Value("Layout").toString())));
  return t;
}

// A value or bound that is no number compares as "at or above" and "at or below": the upper
// test comes first, so it takes the upper arrow and colour.
TArrow TThresholds::Arrow(double v) const {
  // Both bounds belong to their side: with Greater 100 and Less 50, the value 100 takes
  // GreaterArrow, 50 takes LessArrow and 75 takes none. If the bounds overlap, as with both at 0,
  // the value 0 takes GreaterArrow because that test comes first.
  if (!(v < Greater)) return GreaterArrow;
  if (!(v > Less)) return LessArrow;
  return arNone;
}

// Tests in the same order as Arrow, so the colour and the arrow of a value agree. The row's text
// colour stands behind both bound colours, and iDefault behind the text colour.
QColor TThresholds::FontColor(double v, const QColor& iDefault) const {
  const QColor base = StudioColor(TextColor, iDefault);
  if (!(v < Greater)) return StudioColor(GreaterColor, base);
  if (!(v > Less)) return StudioColor(LessColor, base);
  return base;
}

// Spark lines keep one colour whatever the value; the other layouts colour by the thresholds, as
// the text does.
QColor TThresholds::SparkColor(double v, const QColor& iDefault) const {
  return Layout == clSparkLines ? StudioColor(TextColor, iDefault) : FontColor(v, iDefault);
}

// ---- rows ----

TIntVerticalTable* TIntVerticalTableRow::Table() const { return qobject_cast<TIntVerticalTable*>(parent()); }

client::TFieldKind TIntVerticalTableRow::Kind() const {
  return EnumOf(*this, "Kind", client::FieldKindNames(), client::fkDimension);
}

client::TDivision TIntVerticalTableRow::Division() const {
  return EnumOf(*this, "Division", client::DivisionNames(), client::dvDefault);
}

void TIntVerticalTableRow::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                const QString& iCaption) {
  InitField(iKind, iCalc, iField);
  // These writes go past the row's own SetValue, which would report each of them to the table and
  // check it against the kind. AddRow connects and rebuilds once when the row is complete. An
  // empty iCaption falls back to the field name.
  TComponent::SetValue("Properties.Options.Editing", false);
  TComponent::SetValue("Height", -1);
  TComponent::SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
  // Every kind's values are aligned right; numbers show the format.
  TComponent::SetValue("Properties.EditPropertiesClassName", KindProperties());
  TComponent::SetValue("Properties.EditProperties.Alignment.Horz", "taRightJustify");
  // Format and the cells' DisplayFormat are written as a pair, since the copying from one to the
  // other is done in the row's SetValue, which isn't used here. With "#,##0" the value 12345 shows
  // as 12,345, with no decimals.
  if (client::IsDoubleKind(iKind)) {
    TComponent::SetValue("Format", "#,##0");
    TComponent::SetValue("Properties.EditProperties.DisplayFormat", "#,##0");
  }
}

void TIntVerticalTableRow::Assign(const TIntVerticalTableRow& iSource) {
  AssignField(iSource);
  // These come on top of what AssignField takes over. They are stored without the row's checks and
  // without telling the table, so the caller has to rebuild or reconnect, as CopyRow does.
  static const char* const kCopied[] = {"Active",
                                        "FieldSort",
                                        "SummaryCalc",
                                        "Properties.Options.Editing",
                                        "Properties.EditPropertiesClassName",
                                        "Properties.EditProperties.Alignment.Horz",
                                        "Properties.EditProperties.DisplayFormat"};
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

void TIntVerticalTableRow::CheckCaption() {
  TIntVerticalTable* table = Table();
  const auto mode = EnumOf(*this, "GroupCaption", client::GroupCaptionNames(), model::gcFilter);
  // The header is worked out once and kept, as it may need the filters of the frame. RequestLines
  // renews it for rows that have a field in the result, and a new FieldCaption clears it. Without
  // a table the frame is passed as null.
  FHeader = GroupCaptionText(table ? table->Frame() : nullptr, FieldCaption(), mode, Value("Groups").toList());
}

client::TBinding TIntVerticalTableRow::Binding() const {
  client::TBinding b = BaseBinding();
  b.Sort = EnumOf(*this, "FieldSort", client::SortOrderNames(), client::soNone);
  b.Division = Division();
  const QVariantList groups = Value("Groups").toList();
  // One text is added for each group, in the order of the list, so GroupCount and GroupTexts have
  // to come from the same list.
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups) b.GroupTexts.push_back(S(components::GroupCommandText(g.toMap(), this)));
  return b;
}

void TIntVerticalTableRow::Drilldown(int iRecord) {
  TIntVerticalTable* table = Table();
  // Value rows and inactive rows have no item to filter by, so just active dimension rows go on.
  if (!IsDimension() || !RowActive() || !table) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  if (!filter) return;
  QString text;
  // A negative record leaves the text null, and the filter is still called with it. A null cell in
  // a real record goes through ValueOrText as an empty string instead.
  if (iRecord >= 0) {
    text = table->CellValue(*this, iRecord).IsNull() ? QString() : Q(table->CellValue(*this, iRecord).AsString());
    // The shown text of the value (after "="), as the grid shows it.
    text = components::DrilldownText(Q(client::ValueOrText(S(text))), filter->FilterKind() == fkTreeFilter);
  }
  components::DrilldownInto(*filter, *target, Field(), {text});
}

bool TIntVerticalTableRow::SetValue(const QString& iName, const QVariant& iValue) {
  // The checks below depend on Kind, which may not be read yet while the component loads, so
  // loaded values are stored as they come.
  if (Loading()) return TComponent::SetValue(iName, iValue);
  const client::TFieldKind kind = Kind();
  // Calculations and date offsets make sense for number and text rows. Dimension rows refuse them,
  // and in turn are the one kind that can be switched inactive.
  const bool value = kind == client::fkDouble || kind == client::fkString;
  if (iName == "Active" && kind != client::fkDimension) return false;
  if ((iName == "FieldCalc" || iName == "DateCalc" || iName == "DateOffset") && !value) return false;
  if ((iName == "Division" || iName == "DivisionFixed" || iName == "Summary") && !IsDouble()) return false;
  // A row without numbers has nothing to draw arrows or sparks from, so clText is the one layout
  // it takes.
  if (iName == "Layout" && !IsDouble() && iValue.toString() != "clText") return false;
  QVariant v = iValue;
  if (iName == "DrilldownFilter") v = v.toString().trimmed();
  // The cells' kind is the row's: other edit properties would take texts into a number field.
  if (iName == kClassProperty && !v.toString().isEmpty() && v.toString() != KindProperties()) return false;
  const QVariant old = Value(iName);
  // Groups in the visual script are found by the row's caption, so the group is renamed with the
  // row. The script is stored past the table's own setter; the caption's own RowChanged does
  // whatever reconnecting is needed.
  if (iName == "FieldCaption" && old.toString() != v.toString()) {
    if (TIntVerticalTable* table = Table())
      table->TComponent::SetValue("VisualScript", EditVisual(table->VisualScript(), [&](client::TVisualLines& l) {
                                    client::RenameVisualGroup(l, S(old.toString()), S(v.toString()));
                                  }));
  }
  if (!TComponent::SetValue(iName, v)) return false;
  // Compares what was stored with what was there before. Setting the same value again succeeds but
  // causes no reconnect and no redraw.
  if (old == Value(iName)) return true;
  // Number cells have their own display format, which has to follow the row's. Rows with other
  // edit properties keep theirs.
  if (iName == "Format" && Value(kClassProperty).toString() == kDoubleProperties)
    TComponent::SetValue("Properties.EditProperties.DisplayFormat", v);
  if (iName == "FieldCaption") FHeader.clear();
  // Comes last because RowChanged may connect at once, and the request and the header must then
  // see the finished row.
  if (TIntVerticalTable* table = Table()) table->RowChanged(*this, iName);
  return true;
}

// ---- the vertical table ----

namespace {

// The records as the grid's source: one column a visible row; value rows may be typed into.
class TRecordsModel : public data::TRowViewModel {
public:
  explicit TRecordsModel(TIntVerticalTable& iTable) : data::TRowViewModel(&iTable), FTable(iTable) {}
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = data::TRowViewModel::flags(i);
    // This model isn't transposed yet: its column is a shown row of the table and its row is a
    // record, which is why the two coordinates look swapped here and in the methods below.
    const TIntVerticalTableRow* row = FTable.ShownRow(i.column());
    if (i.isValid() && row && FTable.CanEdit(*row, i.row())) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant data(const QModelIndex& i, int iRole) const override {
    if (!i.isValid()) return {};
    TIntVerticalTableRow* row = FTable.ShownRow(i.column());
    if (iRole == Qt::EditRole && row) {
      QString refused;
      // A text that was just refused comes back into the editor once, so the user can correct it
      // instead of typing it again. TakeRefused clears it, and the next read gives the stored
      // value.
      if (FTable.TakeRefused(*row, i.row(), refused)) return refused;
      const client::TValue v = FTable.CellValue(*row, i.row());
      if (v.IsNull()) return QString();
      // The editor gets the number itself, not its formatted text: a format such as "#,##0" hides
      // decimals, and editing the shown text would lose them.
      return row->IsDouble() ? Q(client::FloatToText(v.AsDouble())) : Q(v.AsString());
    }
    if (iRole == Qt::DisplayRole && row && row->IsDouble()) return FTable.CellText(*row, i.row());
    if (iRole == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return data::TRowViewModel::data(i, iRole);
  }
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override {
    if (iOrientation == Qt::Horizontal && iRole == Qt::DisplayRole) {
      const TIntVerticalTableRow* row = FTable.ShownRow(iSection);
      return row ? QVariant(row->Header()) : QVariant();
    }
    return data::TRowViewModel::headerData(iSection, iOrientation, iRole);
  }

private:
  TIntVerticalTable& FTable;
};

}  // namespace

TIntVerticalTable::TIntVerticalTable(const TComponentClass& iClass, QObject* iParent)
    : TDirectDataView(iClass, iParent, "TIntVerticalTableRow"), FSource(std::make_unique<TRecordsModel>(*this)) {
  FProxy.setSourceModel(FSource.get());
}

TIntVerticalTable::~TIntVerticalTable() {
  // From here on RebuildModel returns at once, so nothing refills the model while it is taken
  // apart. The proxy lets go of the source before the source gives up its view of the records.
  FDestroying = true;
  FProxy.setSourceModel(nullptr);
  FSource->SetView(nullptr);
}

std::vector<TIntVerticalTableRow*> TIntVerticalTable::Rows() const { return ColumnsOf<TIntVerticalTableRow>(); }

TIntVerticalTableRow* TIntVerticalTable::Row(int iIndex) const { return ColumnOf<TIntVerticalTableRow>(iIndex); }

TIntVerticalTableRow* TIntVerticalTable::ShownRow(int iGridRow) const {
  // Null for an index outside the list, and also for an entry whose pointer is empty, so callers
  // have to test the result.
  return iGridRow >= 0 && iGridRow < int(FShown.size()) ? FShown[std::size_t(iGridRow)].data() : nullptr;
}

// Counts visible rows, unlike Row and ColumnIndex. With rows A, B and C and B hidden, C is grid
// row 1 but row 2 of the table. A hidden row gives -1.
int TIntVerticalTable::GridRowOf(const TIntVerticalTableRow* iRow) const {
  const auto at = std::find(FShown.begin(), FShown.end(), iRow);
  return at == FShown.end() ? -1 : int(at - FShown.begin());
}

client::TValue TIntVerticalTable::CellValue(const TIntVerticalTableRow& iRow, int iRecord) const {
  if (!FActive || !FResult || !iRow.RowActive() || iRow.FieldIndex < 0) return {};
  // The summary's number equals the record count, so this test must come before the range check,
  // which would turn it away: with 10 records, 0 to 9 are read from the result and 10 from
  // FSummary. FSummary is in the order of Rows(), hidden rows included, so it can't be indexed by
  // grid row.
  if (iRecord == FSummaryRecord && FSummaryRecord >= 0) {
    const auto rows = Rows();
    for (std::size_t i = 0; i < rows.size() && i < FSummary.size(); ++i)
      if (rows[i] == &iRow) return FSummary[i];
    return {};
  }
  if (iRecord < 0 || iRecord >= FResult->RecordCount() || iRow.FieldIndex >= FResult->FieldCount()) return {};
  return FResult->Value(iRecord, iRow.FieldIndex);
}

QString TIntVerticalTable::CellText(const TIntVerticalTableRow& iRow, int iRecord) const {
  const client::TValue v = CellValue(iRow, iRecord);
  if (v.IsNull()) return {};
  // A cell of a number row can still hold text, so the type is tested too; text is passed on
  // unformatted.
  if (iRow.IsDouble() && v.Type() != client::ftString) {
    // The separators come from the user's locale, not from the format: 12345 with "#,##0" shows as
    // 12,345 or as 12.345 depending on it.
    const QLocale locale;
    return Q(client::FormatFloat(S(iRow.Value("Format").toString()), v.AsDouble(),
                                 locale.decimalPoint().front().unicode(), locale.groupSeparator().front().unicode()));
  }
  if (iRow.IsDimension()) return Q(client::ValueOrText(v.AsString()));
  return Q(v.AsString());
}

// Looks for the caption, not the field. If two rows have captions that match, the first in row
// order is returned.
TIntVerticalTableRow* TIntVerticalTable::FindRow(const QString& iCaption) const {
  for (TIntVerticalTableRow* r : Rows())
    if (SameTrimmed(r->FieldCaption(), iCaption)) return r;
  return nullptr;
}

bool TIntVerticalTable::SetValue(const QString& iName, const QVariant& iValue) {
  if (!Loading() && iName == "DrilldownFilter") return TDataView::SetValue(iName, iValue.toString().trimmed());
  return TDataView::SetValue(iName, iValue);
}

bool TIntVerticalTable::Reconnects(const QString& iName) const { return TDataView::Reconnects(iName); }

void TIntVerticalTable::AfterSet(const QString& iName, const QVariant& iOld) {
  TDataView::AfterSet(iName, iOld);
  // The prefix covers both OptionsData and OptionsView. These settings change how the grid looks
  // or behaves and not what it asks for, so the view is told on top of what the base class does.
  if (iName.startsWith("Options") || iName == "FindPanel.DisplayMode" || iName == "BorderStyle") emit ViewChanged();
}

void TIntVerticalTable::RowChanged(TIntVerticalTableRow& iRow, const QString& iName) {
  // Properties that can change the request or the headers made with it. A new property that goes
  // into Binding belongs here, or a change to it won't reach the server while the table is active.
  static const QStringList kRequest{"Active",   "Kind",       "Field",  "FieldCaption", "FieldCalc", "FieldSort",
                                    "DateCalc", "DateOffset", "Groups", "GroupCaption", "Summary",   "SummaryCalc"};
  // A number row's Format is applied locally in CellText, so it needs no new request; for other
  // rows it counts as part of the request.
  const bool request =
      kRequest.contains(iName) || (iName == "Format" && !iRow.IsDouble()) || (iName == "Division" && !iRow.Update);
  // With Update set, the caller is changing several properties and connects once itself, so this
  // ends in a local rebuild. Without a connection there is nothing to renew, and the rebuild is
  // enough as well.
  if (request && FActive && !iRow.Update) {
    CheckConnect();
    return;
  }
  RebuildModel();
  emit ViewChanged();
}

// ---- connect ----

void TIntVerticalTable::BeforeConnect() {
  // The focus has to be saved before it is cleared below; Fill puts it back if the new result
  // still has that record. Summary and records are emptied before the rebuild, so the model
  // doesn't go on showing the old result.
  FKeptFocus = FFocused;
  FSummaryRecord = -1;
  FSummary.clear();
  FRecords.Clear();
  FFocused = -1;
  RebuildModel();
}

std::vector<std::string> TIntVerticalTable::RequestLines() {
  const client::TRecordsHead head = RecordsHead();
  const auto rows = Rows();
  // Inactive rows are put in as well, flagged as such, so that the entry at position i of the
  // bindings and of the returned fields belongs to row i.
  std::vector<client::TTableColumnLine> bindings;
  for (TIntVerticalTableRow* r : rows) bindings.push_back({r->RowActive(), r->Binding()});
  std::vector<int> fields;
  std::vector<std::string> lines = client::TableViewRequest(head, bindings, fields);
  // The field index ties a row to its column in the result, and CellValue and RebuildModel rely on
  // it. A negative index means the row has no column there, so its header isn't worked out again.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i]->FieldIndex = fields[i];
    if (fields[i] >= 0) rows[i]->CheckCaption();
  }
  return lines;
}

void TIntVerticalTable::Fill() {
  const int records = FResult->RecordCount();
  // The order is simply 0, 1, 2 and so on: records stay as the server sent them.
  std::vector<std::int32_t> order(static_cast<std::size_t>(records));
  std::iota(order.begin(), order.end(), 0);
  FRecords.LoadOrder(FResult, std::move(order));
  const auto rows = Rows();
  const bool summary = std::any_of(rows.begin(), rows.end(), [](auto* r) { return r->Summary(); });
  // The summary takes the number after the last record: 10 records give it number 10. An empty
  // result gets none, and FSummaryRecord stays at -1 from BeforeConnect.
  if (records > 0 && summary) FSummaryRecord = records;
  // Set directly and not through FocusRecord, so that a refresh doesn't drill down again. A record
  // that no longer exists leaves the table without focus.
  FFocused = FKeptFocus >= 0 && FKeptFocus < records ? FKeptFocus : -1;
  // The order matters: the rebuild decides which rows are shown and makes room for the summary
  // with empty cells, and UpdateSummary then fills one cell for each shown row.
  RebuildModel();
  UpdateSummary();
}

void TIntVerticalTable::Disconnect() {
  TDataView::Disconnect();
  FSummaryRecord = -1;
  FSummary.clear();
  FRecords.Clear();
  FFocused = -1;
  // Comes after the fields above are cleared, so the rebuilt model has the rows and their headers
  // but no values and no summary.
  RebuildModel();
}

void TIntVerticalTable::RebuildModel() {
  if (FDestroying) return;
  std::vector<data::TRowViewModel::TColumn> columns;
  // FShown and the columns grow together in the loop, so column i of the source model is always
  // the row FShown[i]. ShownRow and GridRowOf depend on this.
  FShown.clear();
  for (TIntVerticalTableRow* r : Rows()) {
    if (!r->RowVisible()) continue;
    data::TRowViewModel::TColumn c;
    // An inactive row, or any row while the table isn't connected, keeps its place and header but
    // points to no field, so its cells are empty.
    c.Field = FActive && r->RowActive() ? r->FieldIndex : -1;
    c.Header = r->Header();
    c.Kind = components::ViewKindOf(*r);
    columns.push_back(std::move(c));
    FShown.emplace_back(r);
  }
  // The old summary is taken off before the source gets its new columns, since its cells match the
  // old ones. It is put back afterwards with as many empty cells as there are shown rows.
  FProxy.ClearSummary();
  FSource->SetView(FActive ? &FRecords : nullptr, std::move(columns));
  if (FSummaryRecord >= 0) {
    std::vector<data::TTransposeProxy::TSummaryCell> cells(FShown.size());
    FProxy.SetSummary(std::move(cells), LnStr("Summary"));
  }
}

// ---- summary ----

std::vector<data::TSummaryRow> TIntVerticalTable::SummaryRows() const {
  std::vector<data::TSummaryRow> list;
  // One entry a row, hidden and inactive rows included. UpdateSummary matches the results to
  // Rows() by position, so no row may be left out here.
  for (TIntVerticalTableRow* r : Rows()) {
    data::TSummaryRow s;
    s.Caption = S(r->FieldCaption());
    s.Active = r->RowActive();
    s.FieldIndex = r->FieldIndex;
    s.Summary = r->Summary();
    s.Dimension = r->IsDimension();
    s.Visible = r->RowVisible();
    for (const QString& l : r->Value("SummaryCalc").toStringList()) s.SummaryCalc.push_back(S(l));
    s.SummaryValue = r->SummaryValue;
    list.push_back(std::move(s));
  }
  return list;
}

void TIntVerticalTable::UpdateSummary() {
  if (FSummaryRecord < 0 || !FResult) return;
  std::vector<data::TSummaryRow> rows = SummaryRows();
  FSummary = data::UpdateSummary(*FResult, rows, S(LnStr("Summary")));
  const auto list = Rows();
  // The entries are handed to the calculation and then read back, so each row keeps its
  // SummaryValue for the next run.
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->SummaryValue = rows[i].SummaryValue;
  std::vector<data::TTransposeProxy::TSummaryCell> cells;
  // The proxy shows visible rows, so this goes through FShown and not Rows(). A row whose pointer
  // is empty still adds an empty cell, otherwise the cells after it would move up one row.
  for (const auto& row : FShown) {
    data::TTransposeProxy::TSummaryCell cell;
    if (row) {
      cell.Display = CellText(*row, FSummaryRecord);
      const client::TValue v = CellValue(*row, FSummaryRecord);
      // Number is set for real numbers alone; a null or a text in the summary leaves it unset.
      if (!v.IsNull() && v.Type() != client::ftString) cell.Number = v.AsDouble();
    }
    cells.push_back(std::move(cell));
  }
  FProxy.UpdateSummary(std::move(cells));
}

// ---- editing ----

bool TIntVerticalTable::CanEdit(const TIntVerticalTableRow& iRow, int iRecord) const {
  // A cell can be typed into when the table is connected, the record is a real one and not the
  // summary, and the row holds numbers or texts that are in the result. Both editing switches must
  // be on, the table's and the row's, and both start off in the Init methods.
  const client::TFieldKind kind = iRow.Kind();
  return FActive && (kind == client::fkDouble || kind == client::fkString) && iRecord >= 0 && iRecord < RecordCount() &&
         iRecord != FSummaryRecord && iRow.FieldIndex >= 0 && Value("OptionsData.Editing").toBool() &&
         iRow.Value("Properties.Options.Editing").toBool();
}

bool TIntVerticalTable::TakeRefused(const TIntVerticalTableRow& iRow, int iRecord, QString& oText) {
  // The row is compared by address and not read. The text belongs to one cell, and asking for
  // another cell leaves it in place.
  if (FRefused.Row != &iRow || FRefused.Record != iRecord) return false;
  oText = FRefused.Text;
  FRefused = {};
  return true;
}

bool TIntVerticalTable::WriteValue(TIntVerticalTableRow& iRow, int iRecord, const QString& iText) {
  // Update is also set while a written value is being shown below, so a write that comes back in
  // during that time is turned away.
  if (!CanEdit(iRow, iRecord) || iRow.Update) return false;
  // Keeps the typed text for the model's edit role and returns false, so that a failing path can
  // end with "return refuse()".
  auto refuse = [&] {
    FRefused.Row = &iRow;
    FRefused.Record = iRecord;
    FRefused.Text = iText;
    return false;
  };
  std::string value = S(iText);
  const bool number = iRow.NumberCells(kClassProperty);
  if (number) {
    // The typed text is also the target, so from here on value holds the number in the form
    // TypedNumber gives it, which is what is sent and stored.
    if (!client::TypedNumber(value, value)) {
      ShowInfo("Invalid number.");
      return refuse();
    }
  } else {
    client::CheckInputValue(false, value);
  }
  client::TCellWrite w;
  w.Table = S(Table());
  w.Subtable = S(Subtable());
  w.Field = S(iRow.Field());
  w.Value = value;
  const QStringList filters = FilterNames();
  TFrame* frame = Frame();
  // The filters are components of the frame. Without a frame they can't be read, and the write
  // would go out less restricted than the data on screen, so it is refused.
  if (!filters.isEmpty() && !frame) return refuse();
  for (const QString& name : filters) {
    TComponent* c = frame->FindComponent(name);
    const IFilter* f = FilterOf(c);
    // Names that lead to no filter are skipped, and so are filters that are neither items nor tree
    // filters.
    if (!f || (f->FilterKind() != fkItemsFilter && f->FilterKind() != fkTreeFilter)) continue;
    // The record's own items stand for the filters of its dimension rows.
    if (FindDimension(f->FilterDimension()) >= 0) continue;
    for (const QString& l : f->InputQuery()) w.FilterLines.push_back(S(l));
  }
  // These items tell the server which record is meant. With active dimension rows Region and
  // Month, a cell under North and May sends Region with North and Month with May. A null item is
  // sent as an empty text.
  for (TIntVerticalTableRow* r : Rows()) {
    if (!r->IsDimension() || !r->RowActive() || r->FieldIndex < 0) continue;
    const client::TValue v = CellValue(*r, iRecord);
    w.Items.emplace_back(S(r->Field()), v.IsNull() ? std::string() : v.AsString());
  }
  if (iRow.HasGroups()) {
    for (const QVariant& g : iRow.Value("Groups").toList()) {
      const QVariantMap m = g.toMap();
      // Groups with a tree add nothing to the write. A group with both an item and a filter adds
      // the item's line first and then the filter's lines.
      if (!m.value("Tree").toString().isEmpty()) continue;
      if (!m.value("Item").toString().isEmpty())
        w.GroupLines.push_back(client::ItemLine(S(m.value("Dimension").toString()), S(m.value("Item").toString())));
      const QString filter = m.value("Filter").toString();
      if (!filter.isEmpty() && frame)
        if (const IFilter* f = FilterOf(frame->FindComponent(filter)))
          for (const QString& l : f->InputQuery()) w.GroupLines.push_back(S(l));
    }
  }
  w.DateOffset = int(iRow.Value("DateOffset").toLongLong());
  client::TCommand command = NewCommand();
  command.Input() = client::TableViewWriteRequest(w);
  // A dropped command just ends the edit, while a failed one also keeps the typed text for the
  // editor. Either way the local result stays as it was, since it is changed only after the server
  // has accepted the value.
  if (!RunCommand(command)) return model::Dropped(command) ? false : refuse();
  // The value is shown and summed at once; nothing else is asked of the server.
  iRow.Update = true;
  // Changes the one cell in the result already held, as a number or a text to match the row, so
  // that the summary after it counts the new value.
  if (FCommand) {
    FCommand->Table().SetValue(iRecord, iRow.FieldIndex,
                               number ? client::TValue(client::InputNumber(value)) : client::TValue(value));
  }
  UpdateSummary();
  iRow.Update = false;
  // A hidden row has no column in the model, so there is no cell to redraw. The indexes are the
  // source model's, record first; the proxy turns them round.
  const int column = GridRowOf(&iRow);
  if (column >= 0) emit FSource->dataChanged(FSource->index(iRecord, column), FSource->index(iRecord, column));
  return true;
}

// ---- focus and drill-down ----

void TIntVerticalTable::FocusRecord(int iRecord) {
  // The proxy's columns are the records plus the summary if there is one, so the summary can take
  // the focus too; Drilldown turns it away.
  const int record = iRecord >= 0 && iRecord < FProxy.columnCount() ? iRecord : -1;
  // Focusing the same record again does nothing, so the filters aren't set twice. Losing the focus
  // is noted but leaves the filters as they are.
  if (record == FFocused) return;
  FFocused = record;
  if (record >= 0) Drilldown();
}

void TIntVerticalTable::Drilldown() {
  // Setting a filter can lead back to this table, and FDrilling stops that second round. A table
  // that isn't visible doesn't drive any filters.
  if (FDrilling || !Value("Visible").toBool()) return;
  // The summary record is no record of the result: its "Summary" is no item to filter by.
  if (FFocused == FSummaryRecord && FSummaryRecord >= 0) return;
  FDrilling = true;
  for (TIntVerticalTableRow* r : Rows()) r->Drilldown(FFocused);
  FDrilling = false;
}

void TIntVerticalTable::ChangeDimension(const QString& iDimension) {
  // The loop ends at the first dimension row, whether it has the field already or is switched to
  // it; later dimension rows keep theirs.
  for (TIntVerticalTableRow* r : Rows()) {
    if (!r->IsDimension()) continue;
    if (r->Field() == iDimension) return;
    const bool was = FActive;
    Disconnect();
    // With the table disconnected and Update set, the two changes cause no request of their own,
    // and the table connects once at the end if it was connected before. The caption goes through
    // the row's SetValue so that the script's group is renamed too.
    r->Update = true;
    r->SetValue("Field", iDimension);
    r->SetValue("FieldCaption", iDimension);
    r->Update = false;
    if (was) Connect();
    return;
  }
}

void TIntVerticalTable::ChangeDivision(client::TDivision iDivision) {
  const QString name = Q(client::DivisionNames()[std::size_t(iDivision)]);
  bool changed = false;
  TEditScope edit(*this);
  for (TIntVerticalTableRow* r : Rows()) {
    // Rows marked DivisionFixed keep their division, and rows that already have the new one aren't
    // counted as a change.
    if (!r->IsDouble() || r->Division() == iDivision || r->Value("DivisionFixed").toBool()) continue;
    r->Update = true;
    r->SetValue("Division", name);
    r->Update = false;
    changed = true;
  }
  // If no row took the new division, nothing is asked of the server and the document isn't marked
  // as changed.
  if (!changed) return;
  CheckConnect();
  MarkModified();
}

// ---- rows ----

TIntVerticalTableRow* TIntVerticalTable::AddRow(client::TFieldKind iKind, client::TFieldCalc iCalc,
                                                const QString& iField, const QString& iCaption) {
  TEditScope edit(*this);
  const bool was = FActive;
  // The field indexes belong to the old set of rows, so the result is given up before the set
  // changes and is asked for again afterwards if the table was connected.
  Disconnect();
  auto* row = qobject_cast<TIntVerticalTableRow*>(NewChild("TIntVerticalTableRow"));
  if (!row) return nullptr;
  row->Init(iKind, iCalc, iField, iCaption);
  if (was) Connect();
  // Needed when the table wasn't connected: no request runs then, and the new row would be missing
  // from FShown.
  RebuildModel();
  MarkModified();
  emit ViewChanged();
  return row;
}

TIntVerticalTableRow* TIntVerticalTable::CopyRow(TIntVerticalTableRow* iOld, const QString& iCaption) {
  // A row of another table has no index here and is refused, as is null.
  if (!iOld || ColumnIndex(iOld) < 0) return nullptr;
  TEditScope edit(*this);
  const bool was = FActive;
  Disconnect();
  auto* row = qobject_cast<TIntVerticalTableRow*>(NewChild("TIntVerticalTableRow"));
  if (!row) return nullptr;
  // The copy needs its own UID, because RowSection names a row's saved settings by it and two rows
  // with the same one would overwrite each other's.
  row->TComponent::SetValue("UID", Q(client::NewUID()));
  row->Assign(*iOld);
  // Comes after Assign, so that the given caption stands whatever was taken over from the old row.
  // The script's group is then copied under that same caption, which is how the two find each
  // other.
  row->TComponent::SetValue("FieldCaption", iCaption);
  Store("VisualScript", EditVisual(VisualScript(), [&](client::TVisualLines& l) {
          client::CopyVisualGroup(l, S(iOld->FieldCaption()), S(iCaption));
        }));
  if (was) Connect();
  RebuildModel();
  MarkModified();
  emit ViewChanged();
  return row;
}

void TIntVerticalTable::DeleteRow(int iIndex) {
  TIntVerticalTableRow* row = Row(iIndex);
  if (!row) return;
  TEditScope edit(*this);
  // The script is edited first because it needs the caption of the row, which is gone after the
  // deletion below.
  Store("VisualScript", EditVisual(VisualScript(), [&](client::TVisualLines& l) {
          client::DeleteVisualGroup(l, S(row->FieldCaption()));
        }));
  // A row within a frame is deleted through the frame; without one it is deleted directly. Either
  // way the pointer must not be used after this.
  if (TFrame* f = Frame())
    f->DeleteComponent(row);
  else
    delete row;
  RebuildModel();
  CheckConnect();
  MarkModified();
  emit ViewChanged();
}

bool TIntVerticalTable::MoveRow(int iFrom, int iTo) {
  TIntVerticalTableRow* row = Row(iFrom);
  TFrame* frame = Frame();
  // A move needs a frame to carry it out. A target outside the rows, or the place the row already
  // has, returns false before anything is changed.
  if (!row || !frame || iTo < 0 || iTo >= int(Rows().size()) || iFrom == iTo) return false;
  TEditScope edit(*this);
  // The rows are the table's only children: a row's index among them is its index as a row.
  if (!frame->MoveComponent(*row, iTo)) return false;
  CheckConnect();
  RebuildModel();
  emit ViewChanged();
  return true;
}

void TIntVerticalTable::AddRow(const QString& iKind, const QString& iCalc, const QString& iField,
                               const QString& iCaption) {
  AddRow(PickedKind(iKind), PickedCalc(iCalc), iField, iCaption);
}

bool TIntVerticalTable::ConnectPicked() {
  Connect();
  return IsActive();
}

bool TIntVerticalTable::DropNode(const QString& iKind, const QString& iName, const QString& iOwner) {
  if (iKind == "Double") return AddRow(client::fkDouble, client::fcSum, iName, {}) != nullptr;
  // A dropped dimension becomes a number row that counts its items, not a dimension row.
  if (iKind == "Dimension") return AddRow(client::fkDouble, client::fcCountItems, iName, {}) != nullptr;
  if (iKind == "String") return AddRow(client::fkString, client::fcSum, iName, {}) != nullptr;
  // A subtable is bound together with the table that owns it. Dropping a table itself passes an
  // empty subtable, so an earlier one doesn't stay behind.
  if (iKind == "Subtable") return SetTableSubtable(iOwner, iName);
  if (iKind == "Table") return SetTableSubtable(iName, {});
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

// ---- settings ----

QString TIntVerticalTable::RowSection(const TIntVerticalTableRow& iRow) const {
  // Built from the table component's name, its Table and the row's UID, so a row finds its
  // settings again after its field, caption or position has changed.
  return Q(client::VerticalRowSection(S(Name()), S(Table()), S(iRow.Value("UID").toString())));
}

void TIntVerticalTable::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  const auto rows = Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    client::TVerticalRowLayout l;
    l.Active = rows[i]->RowActive();
    // The position among all rows, hidden ones included, which is what LoadSettings puts back.
    l.Index = int(i);
    l.Field = S(rows[i]->Field());
    l.FieldCaption = S(rows[i]->FieldCaption());
    l.Height = int(rows[i]->Value("Height").toLongLong());
    l.Visible = rows[i]->RowVisible();
    client::SaveVerticalRowLayout(ioStore, S(RowSection(*rows[i])), l);
  }
}

void TIntVerticalTable::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  Disconnect();
  const auto rows = Rows();
  std::vector<TIntVerticalTableRow*> read;
  std::vector<int> indexes;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TIntVerticalTableRow* r = rows[i];
    // Starts from the row's present state, so whatever the load doesn't fill in keeps its value.
    // Update is set for the writes that follow, so that they don't connect one by one.
    client::TVerticalRowLayout l;
    l.Active = r->RowActive();
    l.Index = int(i);
    l.Field = S(r->Field());
    l.FieldCaption = S(r->FieldCaption());
    l.Height = int(r->Value("Height").toLongLong());
    l.Visible = r->RowVisible();
    if (!client::LoadVerticalRowLayout(iStore, S(RowSection(*r)), l)) continue;
    r->Update = true;
    r->SetValue("Active", l.Active);  // only dimension rows take it
    r->SetValue("Field", Q(l.Field));
    r->SetValue("FieldCaption", Q(l.FieldCaption));
    // The height is -1 until one is set, and zero or less isn't taken over, so the row keeps the
    // height it has.
    if (l.Height > 0) r->TComponent::SetValue("Height", l.Height);
    r->TComponent::SetValue("Visible", l.Visible);
    r->Update = false;
    read.push_back(r);
    indexes.push_back(l.Index);
  }
  // In the order of their kept indexes, each read row takes its kept index.
  std::vector<TComponent*> order(rows.begin(), rows.end());
  // Taking a row out before putting it in keeps the list at its full length. With rows A, B and C
  // and a kept index of 0 for C alone, C is taken out, leaving A and B, and goes in front: C, A,
  // B. Rows without kept settings close up around the others.
  for (std::size_t k : client::VerticalLayoutOrder(indexes, int(rows.size()))) {
    order.erase(std::find(order.begin(), order.end(), read[k]));
    order.insert(order.begin() + indexes[k], read[k]);
  }
  // Finds the first row that is out of place. Giving a child its parent again puts it at the end
  // of the children, so doing this for that row and all after it, in order, gives the wanted
  // order. From A, B, C to A, C, B it begins at index 1 and moves C, then B.
  for (std::size_t i = 0; i < order.size(); ++i)
    if (ColumnIndex(order[i]) != int(i)) {
      // Settings are no edit: the children move without an undo step.
      order[i]->setParent(nullptr);
      order[i]->setParent(this);
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        order[j]->setParent(nullptr);
        order[j]->setParent(this);
      }
      break;
    }
  RebuildModel();
  emit ViewChanged();
}

// ---- direct values ----

const TDataViewColumn* TIntVerticalTable::DirectColumn(const QString& iField, bool& oItems) const {
  // iField is matched with the rows' captions, ignoring case and outer blanks. If there is no such
  // row, the result is null and oItems is false.
  const TIntVerticalTableRow* row = FindRow(iField);
  oItems = row && row->IsDimension();
  return row;
}

bool TIntVerticalTable::DirectColumns(std::vector<TDirectColumn>& oColumns) const {
  // The summary record opens no window.
  if (FFocused < 0 || FFocused == FSummaryRecord || FFocused >= RecordCount()) return false;
  // Inactive rows are listed too, flagged as not in use and with an empty value, so the list has
  // one entry for each row of the table.
  for (TIntVerticalTableRow* r : Rows()) {
    const client::TValue v = CellValue(*r, FFocused);
    oColumns.push_back({r->Value("Kind").toString(), r->RowActive() && r->FieldIndex >= 0, r->FieldCaption(),
                        v.IsNull() ? QString() : Q(v.AsString())});
  }
  return true;
}

// ---- the designer and the windows ----

void TIntVerticalTable::Init(IDesignHost&) {
  SetValue("Align", "alClient");
  Store("FindPanel.DisplayMode", "fpdmManual");
  Store("OptionsData.Editing", false);
}

void TIntVerticalTable::AfterDrop(IDesignHost& iHost, bool iData) {
  // Without a table reference there is nothing to pick filters or fields from, so giving up in the
  // first window ends the whole sequence. The fields window comes last, when the table and its
  // filters are set.
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return;
  TDataHost& host = DataHost();
  if (iData && host.Runner && host.Connection && Frame()) {
    const QVariantList filters = inspector::AddTableFilters({*host.Runner, *host.Connection, inspector::hpStudioRules},
                                                            *Frame(), Value("Filters").toList(), Table());
    // Written only when the list has really changed, so that a drop which adds no filter leaves
    // the property alone.
    if (filters != Value("Filters").toList()) Frame()->SetProperty(*this, "Filters", filters);
  }
  iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

bool TIntVerticalTable::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorVerticalTableForm", *this);
}

bool TIntVerticalTable::AcceptsDrop(const TDropSource& iSource) const {
  // Each of these node kinds has a branch in DropNode; a kind added here needs one there too, or
  // the drop is accepted and then does nothing.
  if (iSource.Kind == dkDatabaseObject)
    return QStringList{"Dimension", "Double", "String", "Subtable", "Table"}.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent)
    return iSource.Class && (iSource.Class->Filter || iSource.Class->IntOptions.contains("ioDropToVerticalTable"));
  return false;
}

void TIntVerticalTable::OpenInput() {
  TDataHost& host = DataHost();
  if (!host.Prompt || Table().trimmed().isEmpty()) return;
  TWinInputForm form(*host.Prompt, host.Runner, host.Connection, model::DataHost().Window);
  // With the focus on the summary there is no record to start from. CellValue gives null for -1,
  // so the form then gets empty items.
  const int record = FFocused != FSummaryRecord ? FFocused : -1;
  TRecordSource source;
  source.Item = [this, record](const QString& iDimension) -> QString {
    for (TIntVerticalTableRow* r : Rows())
      if (r->IsDimension() && SameTrimmed(r->Field(), iDimension)) {
        const client::TValue v = CellValue(*r, record);
        return v.IsNull() ? QString() : Q(v.AsString());
      }
    return {};
  };
  // Tells the form whether a value field is among the rows. The field name must match exactly
  // here, whereas Item above ignores case and outer blanks.
  source.Shows = [this](const QString& iField) {
    for (TIntVerticalTableRow* r : Rows())
      if ((r->Kind() == client::fkDouble || r->Kind() == client::fkString) && r->Field() == iField) return true;
    return false;
  };
  form.LoadTable(this, Table(), source);
  // An accepted form may have changed the data, so the table is checked again for a reconnect;
  // after a cancel it stays as it is.
  if (form.exec() == QDialog::Accepted) CheckConnect();
}

bool TIntVerticalTable::LoadSpark(const TIntVerticalTableRow& iRow, int iRecord, const QColor& iDefault,
                                  TGridSpark& oSpark) const {
  // The range stops at the record count, so the summary, whose number is that count, gets no
  // spark.
  if (!FActive || !FResult || iRecord < 0 || iRecord >= FResult->RecordCount()) return false;
  const TThresholds rules = iRow.Thresholds();
  oSpark.Color = iDefault;
  // The values come from the fields named in SparkFields, all read from this one record. Each
  // value's colour is asked from the row's thresholds, with iDefault behind them.
  components::AddFieldSparks(
      *FResult, iRow.Value("SparkFields").toStringList(), [&](int f) { return FResult->Number(iRecord, f); },
      [&](double v) { return rules.SparkColor(v, iDefault); }, oSpark);
  return true;
}

// ---- export ----

std::string TVerticalExportSource::Header(int iColumn) const {
  // The exported sheet has the row headers in column 0 and the records from column 1 on, so column
  // 3 is record 2. The first column has no heading.
  return iColumn == 0 ? std::string() : S(FTable.Model().headerData(iColumn - 1, Qt::Horizontal).toString());
}

bool TVerticalExportSource::IsNumberCell(int iRow, int iColumn) const {
  const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
  return iColumn > 0 && row && row->IsDouble();
}

std::string_view TVerticalExportSource::Text(int iRow, int iColumn, std::string& iScratch) const {
  const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
  // The returned view points into iScratch, so it holds only until the caller changes or reuses
  // that string. A missing row gives an empty text.
  iScratch = !row           ? std::string()
             : iColumn == 0 ? S(row->Header())
                            : S(FTable.Model().index(iRow, iColumn - 1).data().toString());
  return iScratch;
}

bool TVerticalExportSource::Number(int iRow, int iColumn, double& oValue) const {
  const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
  if (!row || iColumn == 0) return false;
  const client::TValue v = FTable.CellValue(*row, iColumn - 1);
  // Gives the stored number and not the formatted text. A cell that IsNumberCell reports can still
  // be null or hold text, as in the summary, and then this returns false.
  if (v.IsNull() || v.Type() == client::ftString) return false;
  oValue = v.AsDouble();
  return true;
}

bool TIntVerticalTable::Export(const QString& iFile) {
  const TVerticalExportSource source(*this);
  // The two failures that are told apart get their own message, and any status other than
  // esWritten returns false.
  const data::TExportStatus status = data::ExportRows(source, iFile, Value("PrinterCaption").toString());
  if (status == data::esDeleteFailed) ShowDataMessage(LnFormat("Unable to delete file \"%S\".", {iFile}));
  if (status == data::esWriteFailed) ShowDataMessage(LnFormat("Unable to export file \"%S\".", {iFile}));
  return status == data::esWritten;
}

// ---- kinds ----

widgets::TKindDescriptor VerticalTableKind() {
  widgets::TKindDescriptor k{"TIntVerticalTable", {}, {}, MakeVerticalTableView};
  TComponentClass c{"TIntVerticalTable", "Vertical Table", kVerticalTableIntOptions, TableProperties(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntVerticalTable(cls, p); }};
  c.Image = 249;
  c.Palette = {"Data", "VerticalTable", "Vertical Table", 202, 3, {}, "AfterDropData"};
  c.InspectorList = StudioListColumn("TIntVerticalTable");
  c.SettingsHolder = true;
  k.Studio = std::move(c);
  k.ReportLink = widgets::VerticalTableReportLink();
  return k;
}

widgets::TKindDescriptor VerticalTableRowKind() {
  // Rows have no view of their own, as the table draws them, and no palette entry, as they are
  // made through the table's AddRow and CopyRow.
  widgets::TKindDescriptor k{"TIntVerticalTableRow", {}, {}, nullptr};
  TComponentClass c{"TIntVerticalTableRow", "Vertical Table Row", "", RowProperties(),
                    [](const TComponentClass& cls, QObject* p) { return new TIntVerticalTableRow(cls, p); }};
  c.InspectorList = StudioListColumn("TIntVerticalTableRow");
  k.Studio = std::move(c);
  return k;
}

}  // namespace zelq::studio
