/*
 * Keeps a data grid's columns, visual script, filters and connection in step as they are edited.
 * The editing methods mostly open a TEditScope, store the new values and then call Connect,
 * Disconnect or CheckConnect, with FActive telling whether the component is connected. RunQuery
 * completes the request lines with the visual script and the filters, runs them and hands the
 * command to SetResult. FShown maps the columns of the view's model to column components. Column
 * settings are kept in one section per column of an ini store, and the stored order is applied
 * after the other values are read.
 */
#include "DataComponent.h"

#include <cmath>
#include <optional>

#include "EditScope.h"
#include "zelq/client/DataLines.h"
#include "zelq/client/DirectValue.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"

namespace zelq::presenter {

using namespace zelq::model;

TDataComponent* TDataColumn::Grid() const { return qobject_cast<TDataComponent*>(parent()); }

// Gives a width that is always finite and at least 10: 35.5 stays, while 4, a negative number, NaN
// or text that is no number become 10.
QVariant TDataColumn::FittedWidth(const QVariant& iWidth) {
  const double w = iWidth.toDouble();
  return std::isfinite(w) && w >= 10 ? w : 10.0;
}

// The caption is also the name of the column's block in the grid's visual script, so the block is
// renamed along with it; otherwise the script would keep a block under the old name. The old
// caption must be read before it is overwritten. Returns false, with nothing written, when the
// caption is the same.
bool TDataColumn::TakeCaption(const QString& iCaption) {
  const QString old = FieldCaption();
  if (old == iCaption) return false;
  if (TDataComponent* grid = Grid())
    grid->TComponent::SetValue("VisualScript", RenameVisualGroup(grid->VisualScript(), old, iCaption));
  TComponent::SetValue("FieldCaption", iCaption);
  TComponent::SetValue("Header", iCaption);
  return true;
}

TDataComponent::TDataComponent(const TComponentClass& iClass, QObject* iParent, const QString& iColumnClass)
    : TQueryComponent(iClass, iParent, iColumnClass) {}

// The flag goes up before QObject's destructor deletes the remaining children, so it is already
// set when those columns go.
TDataComponent::~TDataComponent() { FDestroying = true; }

bool TDataComponent::SetValue(const QString& iName, const QVariant& iValue) {
  // While loading, values pass on as they come: no trimming, no sorting and no connecting from
  // here, since the other properties may not be in place yet.
  if (Loading()) return TQueryComponent::SetValue(iName, iValue);
  QVariant v = iValue;
  if (iName == "Table" || iName == "Subtable") v = v.toString().trimmed();
  if (iName == "Active") {
    // A false result alone is not a refusal: the value may already have been the wanted one. Only
    // when the stored value still differs is the change given up; otherwise the connection is
    // brought in line with it.
    if (!TComponent::SetValue(iName, v) && Value(iName).toBool() != v.toBool()) return false;
    if (v.toBool() && !FActive) Connect();
    if (!v.toBool() && FActive) Disconnect();
    return true;
  }
  if (iName == "Options") {
    // Set members in their declared order, whatever order they came in, so that a worksheet
    // written again holds the same text.
    const QStringList options = v.toStringList();
    // For example, "Tabs" and "Editing" are stored as "Editing", "Tabs". Names outside
    // GridOptionNames are dropped and a repeated name is kept once.
    QStringList sorted;
    for (const QString& o : GridOptionNames())
      if (options.contains(o)) sorted << o;
    return TQueryComponent::SetValue(iName, sorted);
  }
  return TQueryComponent::SetValue(iName, v);
}

// Sets both names as one edit, since a subtable belongs to its table. Names are compared after
// trimming, so a call that changes nothing returns before an edit is opened.
void TDataComponent::SetTableSubtable(const QString& iTable, const QString& iSubtable) {
  const QString table = iTable.trimmed(), subtable = iSubtable.trimmed();
  if (table == Table() && subtable == Subtable()) return;
  TEditScope edit(*this);
  // Must be read before Store, after which Table() would already give the new name.
  const bool tableChanged = table != Table();
  Store("Table", table);
  Store("Subtable", subtable);
  // A new table leaves the component inactive; a new subtable alone reruns it.
  if (tableChanged)
    Disconnect();
  else
    CheckConnect();
}

void TDataComponent::DeleteFilter(int iIndex) {
  QVariantList filters = Value("Filters").toList();
  // The index is checked here as well, so that a wrong one does not clear the inspector.
  if (iIndex < 0 || iIndex >= filters.size()) return;
  if (!DataHost().Phone && DataHost().ClearInspector) DataHost().ClearInspector();
  TQueryComponent::DeleteFilter(iIndex);
}

int TDataComponent::NumberBindingCount() const {
  int n = 0;
  for (TComponent* c : Columns())
    if (auto* d = qobject_cast<TDataColumn*>(c); d && d->IsDouble()) ++n;
  return n;
}

// Leaves out columns that are not numbers, that already have the division or that are marked
// DivisionFixed. They are sorted out first, so that when nothing is left to change no edit is
// opened and the worksheet is not marked modified.
void TDataComponent::ChangeDivision(client::TDivision iDivision) {
  const QString name = DivisionName(iDivision);
  std::vector<TDataColumn*> changing;
  for (TComponent* c : Columns()) {
    auto* d = qobject_cast<TDataColumn*>(c);
    if (!d || !d->IsDouble() || d->Value("Division").toString() == name || d->Value("DivisionFixed").toBool()) continue;
    changing.push_back(d);
  }
  if (changing.empty()) return;
  TEditScope edit(*this);
  for (TDataColumn* d : changing) {
    // Update is raised just around this one write, and the connection is checked once after the
    // loop, for the changed columns together.
    d->Update = true;
    d->SetValue("Division", name);
    d->Update = false;
  }
  CheckConnect();
  MarkModified();
}

// The component is disconnected while the column is created and set up, and connected again
// afterwards if it was active, so a query run on connecting already sees the finished column.
// iSetUp must not keep its reference as a claim of ownership: the column is this component's
// child.
TComponent* TDataComponent::NewColumn(const std::function<void(TComponent&)>& iSetUp) {
  TEditScope edit(*this);
  const bool was = FActive;
  Disconnect();
  TComponent* column = NewChild(ColumnClass());
  if (!column) return nullptr;
  iSetUp(*column);
  if (was) Connect();
  ColumnsChanged();
  emit ViewChanged();
  return column;
}

TComponent* TDataComponent::CopyColumnAs(TComponent* iColumn, const QString& iCaption,
                                         const std::function<void(TComponent&)>& iAssign) {
  if (!iColumn || ColumnIndex(iColumn) < 0) return nullptr;
  // Read before the new column is made, because the visual block to copy is found by the source's
  // caption.
  const QString from = iColumn->Value("FieldCaption").toString();
  return NewColumn([&](TComponent& ioColumn) {
    ioColumn.TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
    iAssign(ioColumn);
    // Comes after iAssign so that the new caption wins over one copied from the source.
    ioColumn.SetValue("FieldCaption", iCaption);
    TComponent::SetValue("VisualScript", CopyVisualGroup(VisualScript(), from, iCaption));
  });
}

// Takes positions among the columns, but reorders the full list of children, which may hold other
// components too; both places are therefore found by pointer. Returns false for an index out of
// range or a move onto itself.
bool TDataComponent::ReorderColumn(int iFrom, int iTo) {
  const std::vector<TComponent*> columns = Columns();
  const int count = int(columns.size());
  if (iFrom < 0 || iFrom >= count || iTo < 0 || iTo >= count || iFrom == iTo) return false;
  TComponent* column = columns[std::size_t(iFrom)];
  std::vector<TComponent*> order = Children();
  order.erase(std::find(order.begin(), order.end(), column));
  auto at = std::find(order.begin(), order.end(), columns[std::size_t(iTo)]);
  // Moving right puts the column behind its target, moving left in front of it, so it ends at iTo
  // either way. With A, B, C, moving 0 to 2 gives B, C, A, and moving 2 to 0 gives C, A, B.
  if (iTo > iFrom) ++at;
  order.insert(at, column);
  ReorderChildren(*this, order);
  return true;
}

TDataColumn* TDataComponent::ShownAt(int iModelColumn) const {
  return iModelColumn >= 0 && iModelColumn < int(FShown.size()) ? FShown[std::size_t(iModelColumn)].data() : nullptr;
}

int TDataComponent::ModelColumnOf(const TDataColumn* iColumn) const {
  for (std::size_t i = 0; i < FShown.size(); ++i)
    if (FShown[i] == iColumn) return int(i);
  return -1;
}

void TDataComponent::AddColumn(const QString& iKind, const QString& iCalc, const QString& iField,
                               const QString& iCaption) {
  AddPicked(client::TFieldKind(client::NameIndex(client::FieldKindNames(), iKind.toStdString(), client::fkNone)),
            client::TFieldCalc(client::NameIndex(client::FieldCalcNames(), iCalc.toStdString(), client::fcSum)), iField,
            iCaption);
}

void TDataComponent::AddColumnOrValue(const QString& iKind, const QString& iField, const QString& iCaption) {
  AddColumn(iKind, "fcSum", iField, iCaption);
}

bool TDataComponent::ConnectPicked() {
  Connect();
  return FActive;
}

bool TDataComponent::AskTable(IDesignHost& iHost, bool iData) {
  if (!iHost.OpenEditorWindow("TEditorTableReferenceForm", *this)) return false;
  if (iData) TakeTableFilters();
  return true;
}

bool TDataComponent::AcceptsNodeOrFilter(const TDropSource& iSource, const QStringList& iNodeKinds) const {
  if (iSource.Kind == dkDatabaseObject) return iNodeKinds.contains(iSource.NodeKind);
  if (iSource.Kind == dkComponent) return iSource.Class && iSource.Class->Filter;
  return false;
}

// For "Table" iName is the table and the subtable is cleared; for "Subtable" iName is the subtable
// and iOwner its table. A filter counts as dropped when AddFilter gives an index, not a negative
// number.
bool TDataComponent::DropShared(const QString& iKind, const QString& iName, const QString& iOwner) {
  if (iKind == "Table" || iKind == "Subtable") {
    SetTableSubtable(iKind == "Table" ? iName : iOwner, iKind == "Table" ? QString() : iName);
    return true;
  }
  if (iKind == "Filter") return AddFilter(iName) >= 0;
  return false;
}

void TDataComponent::TakeTableFilters() {
  TFrame* frame = Frame();
  // Without a worksheet, a runner or a connection the filters cannot be looked up, and the
  // component keeps those it has.
  if (!frame || !DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  const QVariantList filters = inspector::AddTableFilters(lookup, *frame, Value("Filters").toList(), Table());
  // An unchanged list ends here, so no empty edit is opened.
  if (filters == Value("Filters").toList()) return;
  TEditScope edit(*this);
  Store("Filters", filters);
}

bool TDataComponent::GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const {
  return GroupsFindFilter(iGroups, iFilter);
}

bool TDataComponent::GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const {
  return GroupsDeleteFilter(ioGroups, iFilter);
}

// An empty iKinds means every kind, which is why DirectFields must catch an empty list of its own
// before calling this.
QStringList TDataComponent::DirectFieldsOf(const std::vector<client::TFieldKind>& iKinds) const {
  QStringList l;
  for (TDataColumn* c : ColumnsAs<TDataColumn>())
    if (iKinds.empty() || std::find(iKinds.begin(), iKinds.end(), c->Kind()) != iKinds.end()) l << c->FieldCaption();
  return l;
}

QStringList TDataComponent::DirectFields(const QStringList& iKinds) const {
  std::vector<client::TFieldKind> kinds;
  const std::vector<std::string>& names = client::FieldKindNames();
  for (const QString& k : iKinds)
    for (std::size_t i = 0; i < names.size(); ++i)
      if (k.toStdString() == names[i]) kinds.push_back(client::TFieldKind(i));
  // Kinds that name none of them ask for nothing, not for everything.
  if (kinds.empty()) return {};
  return DirectFieldsOf(kinds);
}

client::TValue TDataComponent::DirectRecordCount() const {
  // An inactive component passes null even if FResult still holds an earlier command.
  return client::DirectRecordCount(FActive ? FResult.get() : nullptr);
}

client::TRecordsHead TDataComponent::RecordsSettings() const {
  client::TRecordsHead head;
  head.Table = Table().toStdString();
  head.Subtable = Subtable().toStdString();
  head.MaxRecords = int(std::max<qlonglong>(0, Value("MaxRecords").toLongLong()));
  head.Nulls = Value("Nulls").toBool();
  head.GroupsToFilters = Value("GroupsToFilters").toBool();
  head.Threads = Value("Threads").toBool();
  return head;
}

// Adds to the options already there instead of replacing them. The order of appending does not
// matter, as SetValue sorts the set.
void TDataComponent::InitGrid() {
  SetValue("Align", "alClient");
  QStringList options = Value("Options").toStringList();
  for (const char* o : {"AlternatingRowBackground", "RowSelect"})
    if (!options.contains(o)) options << o;
  SetValue("Options", options);
}

// The result reports what became of the request: qrFailed also covers filter lines that could not
// be added, in which case no command is created and the earlier result stays.
TDataComponent::TQueryRun TDataComponent::RunQuery(std::vector<std::string> iLines) {
  AddVisualScript(*this, VisualScript(), iLines);
  if (!AddFilterLines(iLines)) return qrFailed;
  auto command = std::make_unique<client::TCommand>(DataCommand());
  command->Input() = std::move(iLines);
  const bool ok = RunDataRequest(*command, true, this);
  // Must come before SetResult: a dropped command is thrown away here and the component's result
  // is left alone. A failed one, in contrast, is still handed over together with its false flag.
  if (model::Dropped(*command)) return qrDropped;
  SetResult(std::move(command), ok);
  return ok ? qrDone : qrFailed;
}

// Without rows both places become -1; with rows, a place outside them falls back to the first row.
// With 5 rows, a top row of 7 becomes 0 and one of 3 is kept.
void TDataComponent::KeepPlace(int iRows, int iTop, int iCurrent) {
  FTopRow = iRows > 0 ? (iTop > 0 && iTop < iRows ? iTop : 0) : -1;
  FCurrentRow = iRows > 0 ? (iCurrent > 0 && iCurrent < iRows ? iCurrent : 0) : -1;
}

void TDataComponent::RemoveColumn(TComponent* iColumn, bool iVisualGroup) {
  if (iVisualGroup) {
    iColumn->TComponent::SetValue("Visible", true);
    // The block is found by the column's caption, so this must run before the column is deleted
    // below.
    TComponent::SetValue("VisualScript", DeleteVisualGroup(VisualScript(), iColumn->Value("FieldCaption").toString()));
  }
  if (TFrame* f = Frame())
    f->DeleteComponent(iColumn);
  else
    delete iColumn;
}

void TDataComponent::LoadColumnSettings(const client::TIniStore& iStore,
                                        const std::function<void(TDataColumn&, const std::string&)>& iRead) {
  // Positions are collected first and applied together after the loop, as moving columns while
  // reading would change the indexes the rest refer to.
  std::vector<std::pair<TComponent*, int>> moves;
  const auto columns = ColumnsAs<TDataColumn>();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    TDataColumn* c = columns[i];
    const std::string s = ColumnSection(*c).toStdString();
    // A column without a section, such as one added since the settings were saved, keeps its
    // values and asks for no move. Inside a section, a missing key falls back to the column's
    // current value.
    if (!iStore.SectionExists(s)) continue;
    if (iRead) iRead(*c, s);
    c->SetValue("Visible", iStore.ReadBool(s, "Visible", c->ColumnVisible()));
    // A width at or below 0 is broken: the column's least width, 10.
    c->SetValue("ColumnWidth", iStore.ReadFloat(s, "Width", c->Value("ColumnWidth").toDouble()));
    moves.emplace_back(c, iStore.ReadInteger(s, "Index", int(i)));
  }
  MoveToIndexes(*this, std::move(moves));
  ColumnsChanged();
  emit ViewChanged();
}

void TDataComponent::SaveColumnSettings(
    client::TIniStore& ioStore, const std::function<void(const TDataColumn&, const std::string&)>& iWrite) const {
  const auto columns = ColumnsAs<TDataColumn>();
  const std::vector<int> widths = ColumnWidths(FShownWidth);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TDataColumn* c = columns[i];
    const std::string s = ColumnSection(*c).toStdString();
    ioStore.WriteInteger(s, "Index", int(i));
    if (iWrite) iWrite(*c, s);
    ioStore.WriteBool(s, "Visible", c->ColumnVisible());
    // The widths are matched to the columns by position, so Columns() and ColumnsAs must list the
    // same columns in the same order. They are those computed for FShownWidth, which may differ
    // from the stored ColumnWidth.
    ioStore.WriteFloat(s, "Width", i < widths.size() ? double(widths[i]) : c->Value("ColumnWidth").toDouble());
  }
}

std::vector<int> TDataComponent::ColumnWidths(int iAvailable) const {
  const std::vector<TComponent*> columns = Columns();
  std::vector<double> stored;
  std::vector<bool> visible;
  for (TComponent* c : columns) {
    const double w = c->Value("ColumnWidth").toDouble();
    // The proportions use the same floor of 10 and default of 80 as ShownWidth, so a column
    // without a width still gets a share when widths are automatic. Hidden columns are listed too,
    // to keep the positions.
    stored.push_back(w > 0 ? std::max(10.0, w) : 80.0);
    visible.push_back(c->Value("Visible").toBool());
  }
  // 8 is held back from the available width before sharing, and the result is kept from going
  // below 0 for a very narrow view.
  if (Value("ColumnAutoWidth").toBool()) return AutoWidths(stored, visible, std::max(0, iAvailable - 8));
  std::vector<int> widths;
  for (TComponent* c : columns) widths.push_back(ShownWidth(c->Value("ColumnWidth").toDouble()));
  return widths;
}

}  // namespace zelq::presenter
