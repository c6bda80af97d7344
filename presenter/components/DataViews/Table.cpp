/*
 * Turns a list of configured columns into one table request and shows the reply as grid rows that
 * can be grouped, summed, sorted and drilled into. Connect builds the request and notes where each
 * column's field lies in the reply; UpdateView lays the view rows over that reply, and
 * RebuildModel hands them with the visible columns to the grid model. A change to a property comes
 * in through SetValue and is sorted by name, in AfterSet or ColumnChanged, into one that needs new
 * data, one that needs only a new view and one that needs only a new model. FActive, FUpdate and
 * FDrilldown decide whether those steps run. FShown maps the model's column numbers back to the
 * columns, so it is refilled whenever the model's columns are.
 */
#include "Table.h"

#include <cmath>

#include "DataInput.h"
#include "DataShared/ColumnKind.h"
#include "DataShared/EditScope.h"
#include "DataShared/GridViews.h"
#include "DataWindows.h"
#include "Table/BindingProperties.h"
#include "Table/Drilldown.h"
#include "Table/RecordItem.h"
#include "Table/TableRows.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/TableLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::presenter {

using namespace zelq::model;

const char* const kTableIntOptions =
    "ioDataConnect,ioDataDisconnect,ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,"
    "ioDropToTile,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioEditLine,ioLayout,ioObjectCustomize,"
    "ioObjectFilter,ioObjectPrint,ioObjectLine,ioOverview,ioPopup";

namespace {

// The property names are the keys by which Assign, SetValue and ColumnChanged look values up. They
// are plain strings, so a property renamed here drops out of those rules without a compile error.
std::vector<TPropertyInfo> ColumnProperties() {
  std::vector<TPropertyInfo> p = GridColumnVocabulary(true);
  Append(p, {StringProperty("UID"), ColumnVisibleProperty(), Typed(FloatProperty("ColumnWidth"), "Single")});
  Append(p, components::BindingProperties(client::fkDimension, GroupsProperty()));
  p.push_back(AlignProperty("HeaderHorzAlign"));
  Append(p, {BoolProperty("IsGroup"), BoolProperty("IsSum"), BoolProperty("Sorting", true),
             Typed(EnumProperty("SortOrder", client::SortOrderNames(), client::soNone), "TSortOrder")});
  Append(p, components::CellLookProperties([](const QString& iName) { return ColorProperty(iName); }));
  Append(p, {StringsProperty("SparkFields"), StringsProperty("SummaryCalc"),
             Typed(StringProperty("DrilldownFilter"), "TDrilldownFilter"), GridVisualScriptProperty()});
  return p;
}

std::vector<TPropertyInfo> TableProperties() {
  std::vector<TPropertyInfo> p = ComponentVocabulary();
  Append(p, ControlVocabulary(cfPresenter, false));
  Append(p, MarginProperties());
  Append(p, GridProperties());
  // SetValue raises a negative limit to 0, and AfterSet treats a changed limit as a reason for new
  // data.
  TPropertyInfo maxRecords = IntegerProperty("MaxRecords", 10000);
  Append(p, {BoolProperty("Active"), Typed(StringProperty("Table"), "TTableName"),
             Typed(StringProperty("Subtable"), "TSubtableName"), FiltersProperty(), BoolProperty("GroupsToFilters"),
             BoolProperty("Nulls", true), BoolProperty("Threads", true), StringsProperty("VisualScript"), maxRecords,
             BoolProperty("ColumnAutoWidth"), StringsProperty("ViewFilter"), BoolProperty("Printable", true),
             StringProperty("PrinterCaption"), PrinterOrientationProperty(), BoolProperty("LoadSaveSettings", true)});
  // Counts the rows of the view, not the records of the reply, so group rows are included. An
  // object that is not a TIntTable gives 0.
  TPropertyInfo rows = ComputedProperty("RowCount", pkInteger, "Integer", [](const TComponent& c) {
    auto* t = qobject_cast<const TIntTable*>(&c);
    return QVariant(qlonglong(t ? t->View().RowCount() : 0));
  });
  rows.Shown = false;
  p.push_back(rows);
  return p;
}

}  // namespace

// ---- columns ----

TIntTable* TIntTableColumn::Table() const { return qobject_cast<TIntTable*>(parent()); }

// Kind is set before FieldCalc because the setter judges FieldCalc by the kind the column has by
// then. A dimension given fcSum has that calculation refused, while one given fcCountItems turns
// into a number column. An empty caption falls back to the field name.
void TIntTableColumn::Init(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                           const QString& iCaption) {
  SetValue("UID", QString::fromStdString(client::NewUID()));
  SetValue("Kind", KindName(iKind));
  SetValue("FieldCalc", CalcName(iCalc));
  SetValue("Field", iField);
  SetValue("Enabled", false);
  SetValue("ColumnWidth", 80.0);
  SetValue("GreaterValue", 0.0);
  SetValue("LessValue", 0.0);
  SetValue("FieldCaption", iCaption.isEmpty() ? iField : iCaption);
  if (client::IsDoubleKind(iKind)) SetValue("Format", "#,##0");
}

// The copy keeps its own UID and FieldCaption, which are not in the list. Writing through
// TComponent also means that the table is not told of each value, so the caller has to bring the
// table up to date.
void TIntTableColumn::Assign(const TIntTableColumn& iSource) {
  static const char* const kCopied[] = {
      "Enabled",      "Visible",      "ColumnWidth", "Kind",      "Field",        "FieldCalc",   "FieldSort",
      "Format",       "DateCalc",     "DateOffset",  "Groups",    "GroupCaption", "Division",    "DivisionFixed",
      "IsGroup",      "IsSum",        "Sorting",     "SortOrder", "Layout",       "TextColor",   "GreaterArrow",
      "GreaterColor", "GreaterValue", "LessArrow",   "LessColor", "LessValue",    "SparkFields", "SummaryCalc"};
  // Stored as they are: the rules of the setters held for the source already.
  for (const char* name : kCopied) TComponent::SetValue(name, iSource.Value(name));
}

// Header is derived from the caption and the groups. It is stored past this class's own setter, so
// that Connect can call this for each column without ColumnChanged rebuilding the model every
// time.
void TIntTableColumn::CheckHeader() {
  const QVariantMap v = ValuesOf(*this);
  TComponent::SetValue("Header", GroupCaptionText(this, FieldCaption(), GroupCaptionOf(v), v.value("Groups").toList()));
}

// Passes the column's text in the given view row to the filter it drills into. Row -1 stands for
// no record and passes an empty text. Columns that are not dimensions, or have no drilldown
// filter, do nothing.
void TIntTableColumn::Drilldown(int iViewRow) {
  TIntTable* table = Table();
  if (!IsDimension() || !table) return;
  TComponent* target = nullptr;
  IFilter* filter = components::DrilldownFilter(*this, &target);
  if (!filter) return;
  const bool tree = filter->FilterKind() == fkTreeFilter;
  QString text;
  if (iViewRow != -1) {
    // A view row is not a record number, since grouping and sorting come between them. The text is
    // read from the reply itself, and only if the column has a field there.
    const int record = table->View().Record(iViewRow);
    if (record >= 0 && table->Result() && FieldIndex >= 0) {
      std::string scratch;
      text = QString::fromStdString(std::string(table->Result()->AsText(record, FieldIndex, scratch)));
    }
    text = components::DrilldownText(text, tree);
  }
  components::DrilldownInto(*filter, *target, Field(), {text});
}

// Returns false when a value is refused. The table hears only of values that really changed, apart
// from the caption and the switch to a count, which have their own paths.
bool TIntTableColumn::SetValue(const QString& iName, const QVariant& iValue) {
  // The checks below depend on other properties such as Kind and IsGroup, which need not have
  // their stored values yet while loading, so values are then taken as they are.
  if (Loading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  const client::TFieldKind kind = Kind();
  const bool number = client::IsDoubleKind(kind);
  if (iName == "ColumnWidth") {
    v = FittedWidth(v);
  } else if (iName == "IsGroup") {
    // Number columns cannot be grouped by. Switching the flag off is still accepted for each kind.
    if (number && v.toBool()) return false;
  } else if (iName == "IsSum") {
    // A sum needs a number column that is not itself a group.
    if ((!number || IsGroup()) && v.toBool()) return false;
  } else if (iName == "Layout") {
    if (!number && v.toString() != "clText") return false;
  } else if (iName == "Division" || iName == "DivisionFixed") {
    if (!number) return false;
  } else if (iName == "DrilldownFilter") {
    v = v.toString().trimmed();
  } else if (iName == "FieldCalc" || iName == "DateCalc" || iName == "DateOffset") {
    if (iName == "FieldCalc" && kind == client::fkDimension && v.toString() == "fcCountItems") {
      // A dimension counted: the column becomes a number column of the count.
      TIntTable* table = Table();
      const bool was = table && table->IsActive();
      // The reply held so far was asked for with the column as a dimension, so it is dropped
      // before the kind changes. The three values are written past this setter and the table
      // connects once after them, and only if it was active before.
      if (table) table->Disconnect();
      TComponent::SetValue("Kind", KindName(client::fkDouble));
      TComponent::SetValue("FieldCalc", "fcCountItems");
      TComponent::SetValue("Format", "#,##0");
      if (table && was) table->Connect();
      return true;
    }
    // Reached by a dimension too: apart from the count above, a dimension takes no FieldCalc,
    // DateCalc or DateOffset.
    if (kind != client::fkDouble && kind != client::fkString) return false;
  } else if (iName == "FieldCaption") {
    if (!TakeCaption(v.toString())) return false;
    if (TIntTable* table = Table()) table->ColumnChanged(*this, iName);
    return true;
  }
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, v)) return false;
  // The stored value is read back and compared, so setting a value again causes no request and no
  // redraw.
  if (old == Value(iName)) return true;
  // Grouping and summing exclude each other. IsSum is cleared past the setter, so the one
  // ColumnChanged below covers both changes.
  if (iName == "IsGroup" && v.toBool()) TComponent::SetValue("IsSum", false);
  if (TIntTable* table = Table()) table->ColumnChanged(*this, iName);
  return true;
}

// ---- the table ----

TIntTable::TIntTable(const TComponentClass& iClass, QObject* iParent)
    : TDataComponent(iClass, iParent, "TIntTableColumn"),
      FModel(
          std::make_unique<components::TTableGridModel>(this, components::tpPresenter, [this](int iRow, int iColumn) {
            // Where the table's Editing option and the column's Enabled allow it, never in a group row.
            const TIntTableColumn* c = ShownColumn(iColumn);
            return c && Value("Options").toStringList().contains("Editing") && c->Value("Enabled").toBool() &&
                   !c->Value("ReadOnly").toBool() && (c->Kind() == client::fkDouble || c->Kind() == client::fkString) &&
                   !FView.IsGroup(iRow);
          })) {}

// The model holds a pointer to FView, so it is detached before the members are destroyed.
TIntTable::~TIntTable() {
  FDestroying = true;
  FModel->SetView(nullptr);
}

bool TIntTable::SetValue(const QString& iName, const QVariant& iValue) {
  if (Loading()) return TComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "MaxRecords" && v.toLongLong() < 0) v = qlonglong(0);
  return TDataComponent::SetValue(iName, v);
}

// A new Table drops the reply outright. ViewFilter works on the records already held, so it needs
// no request. Any property not named here is taken to affect only the look.
void TIntTable::AfterSet(const QString& iName, const QVariant&) {
  static const QStringList kRequest{"Subtable",     "GroupsToFilters", "Nulls",  "Threads",
                                    "VisualScript", "MaxRecords",      "Filters"};
  if (iName == "Table")
    Disconnect();
  else if (kRequest.contains(iName))
    CheckConnect();
  else if (iName == "ViewFilter")
    UpdateView();
  else {
    RebuildModel();
    emit ViewChanged();
  }
}

// Sorts a column's change by its cost: new data, new view rows or just a new model. A property
// added to the column lands in the cheapest branch unless it is named in one of the two lists.
void TIntTable::ColumnChanged(TIntTableColumn& iColumn, const QString& iName) {
  static const QStringList kRequest{"Kind",     "Field",      "FieldSort", "GroupCaption", "SparkFields", "SummaryCalc",
                                    "DateCalc", "DateOffset", "FieldCalc", "FieldCaption", "Groups"};
  static const QStringList kView{"IsGroup", "IsSum", "SortOrder"};
  // Format counts as part of the request for a dimension only: changing "#,##0" on a number column
  // just rebuilds the model. Division and HeaderHorzAlign ask for data unless the column's Update
  // flag is set.
  if (kRequest.contains(iName) || (iName == "Format" && iColumn.IsDimension()) ||
      ((iName == "Division" || iName == "HeaderHorzAlign") && !iColumn.Update)) {
    CheckConnect();
    // Without an active reply no new view has refreshed the grid, so the changed column is shown
    // from here.
    if (!FActive) {
      RebuildModel();
      emit ViewChanged();
    }
  } else if (kView.contains(iName)) {
    if (!FUpdate) UpdateView();
  } else {
    RebuildModel();
    emit ViewChanged();
  }
}

// Fills FShown and the model's columns in step, skipping hidden columns. With columns A, B
// (hidden) and C, model column 1 is C, and ShownColumn must find it there.
void TIntTable::RebuildModel() {
  std::vector<data::TRowViewModel::TColumn> columns;
  FShown.clear();
  for (TIntTableColumn* c : TableColumns()) {
    if (!c->ColumnVisible()) continue;
    // FieldIndex describes the last request, so an inactive table passes -1 instead of a place in
    // a reply it no longer has.
    data::TRowViewModel::TColumn m = ModelColumn(*c, FActive ? c->FieldIndex : -1, components::ViewKindOf(*c));
    // In group rows a number column shows a value only if it is summed or calculated; other
    // columns always show theirs.
    m.ShowInGroups = !c->IsDouble() || c->IsSum() || c->IsCalc();
    columns.push_back(std::move(m));
    FShown.emplace_back(c);
  }
  FModel->SetView(&FView, std::move(columns));
}

// Rebuilds groups, sums, order and filter from the reply in FResult without asking the server. It
// does nothing while the table is inactive or a batch of changes holds FUpdate.
void TIntTable::UpdateView() {
  if (!FActive || FUpdate) return;
  components::LoadTableRows(FView, FResult, TableColumns(),
                            {components::tpPresenter, Value("ViewFilter").toStringList(), "(" + LnStr("All") + ")"});
  // The view starts at its first row again.
  FTopRow = FView.RowCount() > 0 ? 0 : -1;
  if (FCurrentRow != 0) FCurrentRow = FView.RowCount() > 0 ? 0 : -1;
  RebuildModel();
  emit ViewChanged();
}

// Expects UpdateView to have put both places at row 0, so only rows above 0 are written. With 10
// rows, a saved top of 4 and a saved current row of 12, the top returns to 4 and the current row
// becomes the first data row, for example 1 below a group row 0.
void TIntTable::RestorePlace(int iTop, int iCurrent) {
  const int rows = FView.RowCount();
  if (rows == 0) {
    FTopRow = FCurrentRow = -1;
    return;
  }
  int row = iCurrent;
  if (row < 0 || row >= rows || FView.IsGroup(row)) row = FView.FirstDataRow();
  if (iTop > 0 && iTop < rows) FTopRow = iTop;
  if (row > 0 && row < rows) FCurrentRow = row;
}

// Drops the old reply, asks for a new one and shows it at the former place. A missing table name
// gives a message and a table without columns sends nothing; both still refresh the empty grid.
void TIntTable::Connect() {
  // Resetting the model can move the selection, and SelectionChanged would then drill down from
  // rows that are being replaced. Drilldown stays off until the new rows stand.
  FDrilldown = false;
  // Saved first, as the places are reset below and RestorePlace needs the old ones.
  const int top = FTopRow, current = FCurrentRow;
  ClearResult();
  FView.Clear();
  FTopRow = FCurrentRow = -1;
  // Takes the grid off the old rows before the query runs.
  RebuildModel();
  std::vector<TIntTableColumn*> columns = TableColumns();
  if (Table().trimmed().isEmpty()) {
    ShowDataMessage(LnStr("No table."));
  } else if (!columns.empty()) {
    std::vector<client::TTableColumnLine> lines;
    for (TIntTableColumn* c : columns) {
      // The header is brought up to date before the column's values are read into its request
      // line.
      c->CheckHeader();
      client::TTableColumnLine line;
      line.Binding = BindingOf(ValuesOf(*c), client::fkDimension, this);
      // A column of no kind the server knows asks for nothing.
      line.Active = !client::BindingLine(line.Binding).empty();
      lines.push_back(std::move(line));
    }
    std::vector<int> fields;
    std::vector<std::string> request = client::TableViewRequest(RecordsSettings(), lines, fields);
    // The lines were built in column order, inactive ones included, so entry i belongs to column
    // i.
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i]->FieldIndex = fields[i];
    const TQueryRun run = RunQuery(std::move(request));
    if (run == qrDropped) return;  // a later request of this view (or its end) took over
    // After any other outcome the code below still runs, so the grid is redrawn and the direct
    // values are refreshed without new rows.
    if (run == qrDone) {
      UpdateView();
      RestorePlace(top, current);
    }
  }
  RebuildModel();
  emit ViewChanged();
  SendDirectRefresh();
  FDrilldown = true;
}

// Sorts by one column at a time. If A is descending and B is clicked, A loses its order and B
// becomes ascending; a second click makes B descending, a third ascending again.
void TIntTable::HeaderClick(int iModelColumn) {
  TIntTableColumn* column = ShownColumn(iModelColumn);
  if (!column || !column->Value("Sorting").toBool()) return;
  const model::TViewChange view(*this, IsDesignMode());
  TEditScope edit(*this);
  // Each SortOrder set below reports to ColumnChanged, which would rebuild the view for every
  // column. The flag holds that back; it must be cleared before UpdateView, which returns at once
  // while it is set.
  FUpdate = true;
  for (TIntTableColumn* c : TableColumns())
    if (c != column && c->SortOrder() != client::soNone) c->SetValue("SortOrder", SortName(client::soNone));
  column->SetValue("SortOrder", SortName(column->SortOrder() == client::soAsc ? client::soDesc : client::soAsc));
  FUpdate = false;
  UpdateView();
}

// The grid counts visible columns only, MoveColumn all of them. With A, B (hidden) and C, dragging
// model column 1 to 0 becomes a move from 2 to 0. Both columns are looked up first, because the
// move refills FShown.
void TIntTable::ColumnMoved(int iFrom, int iTo) {
  TIntTableColumn* from = ShownColumn(iFrom);
  TIntTableColumn* to = ShownColumn(iTo);
  if (!from || !to || from == to) return;
  MoveColumn(ColumnIndex(from), ColumnIndex(to));
  if (from->SortOrder() != client::soNone) UpdateView();
  if (IsDesignMode() && DataHost().ChangeEditors) DataHost().ChangeEditors();
}

// The row is remembered in any case, but on a phone selecting it does not drill down.
void TIntTable::SelectionChanged(int iViewRow) {
  FCurrentRow = iViewRow;
  if (!DataHost().Phone && iViewRow >= 0) Drilldown();
}

void TIntTable::CellTyped(int iViewRow, int iModelColumn, const QString& iText) {
  if (TIntTableColumn* c = ShownColumn(iModelColumn)) CheckTableInputValue(*this, *c, iViewRow, iText);
}

widgets::TCellLook TIntTable::ColumnLook(TComponent& iColumn, bool iPrinting) {
  return TableColumnLook(*this, iColumn, iPrinting);
}

client::TSortOrder TIntTable::ShownSortOrder(int iModelColumn) const {
  const TIntTableColumn* c = ShownColumn(iModelColumn);
  return c ? c->SortOrder() : client::soNone;
}

std::optional<QString> TIntTable::RecordItem(int iRecord, const QString& iDimension) const {
  return components::ColumnRecordItem(*this, iRecord, iDimension);
}

void TIntTable::Drilldown() {
  if (!FDrilldown) return;
  // A group row holds no single record, so it counts as no row, like an inactive table or a row
  // out of range. The columns then get -1 and pass an empty text to their filters.
  const int row =
      FActive && FCurrentRow >= 0 && FCurrentRow < FView.RowCount() && !FView.IsGroup(FCurrentRow) ? FCurrentRow : -1;
  for (TIntTableColumn* c : TableColumns()) c->Drilldown(row);
}

// ---- changing columns ----

TIntTableColumn* TIntTable::AddColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                      const QString& iCaption) {
  return AddColumnAs<TIntTableColumn>(iKind, iCalc, iField, iCaption);
}

TIntTableColumn* TIntTable::CopyColumn(TIntTableColumn* iColumn, const QString& iCaption) {
  return CopyColumnOf(iColumn, iCaption);
}

void TIntTable::DeleteColumn(int iIndex) {
  TIntTableColumn* column = Column(iIndex);
  if (!column) return;
  TEditScope edit(*this);
  RemoveColumn(column, true);
  // The model and FShown still refer to the removed column, so they are rebuilt before
  // CheckConnect deals with the data.
  RebuildModel();
  CheckConnect();
  emit ViewChanged();
}

void TIntTable::MoveColumn(int iFrom, int iTo) {
  TEditScope edit(*this);
  if (!ReorderColumn(iFrom, iTo)) return;
  // UpdateView does nothing on an inactive table, so the model is rebuilt here as well to show the
  // new order. The records stay the same and no request is needed.
  RebuildModel();
  UpdateView();
  emit ViewChanged();
}

// Changes the first dimension column only and leaves later ones alone. If it already shows the
// dimension, nothing happens; " region" and "Region" count as the same.
void TIntTable::ChangeDimension(const QString& iDimension) {
  for (TIntTableColumn* c : TableColumns()) {
    if (!c->IsDimension()) continue;
    if (c->Field().trimmed().compare(iDimension.trimmed(), Qt::CaseInsensitive) == 0) return;
    TEditScope edit(*this);
    // Read before Disconnect, which ends the active state. Field and caption then change together,
    // and an active table connects once for both.
    const bool was = FActive;
    Disconnect();
    c->SetValue("Field", iDimension);
    c->SetValue("FieldCaption", iDimension);
    if (was) Connect();
    return;
  }
}

// Gives the index among all columns, hidden ones included, or -1. Names are compared as in
// ChangeDimension.
int TIntTable::FindDimension(const QString& iDimension) const {
  const auto columns = TableColumns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i]->IsDimension() &&
        columns[i]->Field().trimmed().compare(iDimension.trimmed(), Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

// ---- settings ----

void TIntTable::LoadSettings(const client::TIniStore& iStore) {
  if (!Value("LoadSaveSettings").toBool()) return;
  // With the table inactive, the view changes set below do not each rebuild the rows. There is no
  // Connect here afterwards.
  Disconnect();
  LoadColumnSettings(iStore, [&](TDataColumn& iColumn, const std::string& iSection) {
    auto& c = static_cast<TIntTableColumn&>(iColumn);
    // Each value defaults to the column's present one, so a missing key changes nothing. IsGroup
    // is set before IsSum because a group refuses a sum. The setters still apply, so a stored
    // group flag on a number column is refused.
    c.SetValue("IsGroup", iStore.ReadBool(iSection, "IsGroup", c.IsGroup()));
    c.SetValue("IsSum", iStore.ReadBool(iSection, "IsSum", c.IsSum()));
    const std::string sort = iStore.ReadString(iSection, "Sort", client::SortOrderToCommandText(c.SortOrder()));
    c.SetValue("SortOrder", SortName(client::CommandTextToSortOrder(sort)));
  });
}

// The section and key names must match those in LoadSettings. The sort order is stored as command
// text, which LoadSettings turns back into an order.
void TIntTable::SaveSettings(client::TIniStore& ioStore) const {
  if (!Value("LoadSaveSettings").toBool()) return;
  SaveColumnSettings(ioStore, [&](const TDataColumn& iColumn, const std::string& iSection) {
    const auto& c = static_cast<const TIntTableColumn&>(iColumn);
    ioStore.WriteBool(iSection, "IsGroup", c.IsGroup());
    ioStore.WriteBool(iSection, "IsSum", c.IsSum());
    ioStore.WriteString(iSection, "Name", c.Name().toStdString());
    ioStore.WriteString(iSection, "Sort", client::SortOrderToCommandText(c.SortOrder()));
  });
}

// ---- direct values ----

client::TValue TIntTable::DirectValue(client::TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                                      bool iUseNames) const {
  std::vector<std::string> filters;
  for (const QString& f : iFilters) filters.push_back(f.toStdString());
  // An inactive table passes a null result, so no value is taken from an earlier reply.
  return client::DirectTableValue(FActive ? FResult.get() : nullptr, iKind, iField.toStdString(), filters, iUseNames);
}

client::TValue TIntTable::DirectRecord(const QString& iCaption, int iRecord) const {
  const TComponent* c = FindColumn(iCaption);
  const auto* column = qobject_cast<const TIntTableColumn*>(c);
  // A caption that fits no column gives field index -1, and the caption itself is passed along
  // with it.
  return client::DirectRecord(FActive ? FResult.get() : nullptr, column ? column->FieldIndex : -1,
                              iCaption.toStdString(), iRecord, column && column->IsDimension());
}

// ---- the designer ----

void TIntTable::Init(IDesignHost&) { InitGrid(); }

// The field window opens only after AskTable has succeeded, since fields are picked from a table.
void TIntTable::AfterDrop(IDesignHost& iHost, bool iData) {
  if (AskTable(iHost, iData)) iHost.OpenEditorWindow("TEditorFieldReferenceForm", *this);
}

void TIntTable::AddPicked(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) {
  AddColumn(iKind, iCalc, iField, iCaption);
}

bool TIntTable::OpenEditor(IDesignHost& iHost) {
  return iHost.DesignMode() && iHost.OpenEditorWindow("TEditorTableForm", *this);
}

// Each kind listed here needs a branch in DropNode: the first three become columns, and the others
// go on to DropShared.
bool TIntTable::AcceptsDrop(const TDropSource& iSource) const {
  return AcceptsNodeOrFilter(iSource, QStringList{"Dimension", "Double", "String", "Subtable", "Table"});
}

// The caption is left empty, for which the column's Init takes the field name. The result tells
// whether a column was added.
bool TIntTable::DropNode(const QString& iKind, const QString& iName, const QString& iOwner, const QString&) {
  if (iKind == "Dimension") return AddColumn(client::fkDimension, client::fcSum, iName, {}) != nullptr;
  if (iKind == "Double") return AddColumn(client::fkDouble, client::fcSum, iName, {}) != nullptr;
  if (iKind == "String") return AddColumn(client::fkString, client::fcSum, iName, {}) != nullptr;
  return DropShared(iKind, iName, iOwner);
}

// ---- kinds ----

widgets::TKindDescriptor TableKind() {
  return DataGridKind<TIntTable>("TIntTable", "Table", kTableIntOptions, TableProperties(), 14, 201, MakeTableView);
}

widgets::TKindDescriptor TableColumnKind() {
  return DataColumnKind<TIntTableColumn>("TIntTableColumn", "Table Column", ColumnProperties());
}

}  // namespace zelq::presenter
