#include "DataComponent.h"

#include <optional>

#include "EditScope.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/inspector/EditorHelpers.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"

namespace zelq::presenter {

using namespace zelq::model;

// ---- columns ----

TDataComponent* TDataColumn::Grid() const { return qobject_cast<TDataComponent*>(parent()); }

client::TFieldKind TDataColumn::Kind() const {
  return client::TFieldKind(
      client::NameIndex(client::FieldKindNames(), Value("Kind").toString().toStdString(), client::fkNone));
}

bool TDataColumn::Loading() const { return Reading() || (Grid() && Grid()->Reading()); }

// ---- the component ----

TDataComponent::TDataComponent(const TComponentClass& iClass, QObject* iParent, const QString& iColumnClass)
    : TComponent(iClass, iParent), FColumnClass(iColumnClass) {}

TDataComponent::~TDataComponent() { FDestroying = true; }

TFrame* TDataComponent::Frame() const { return qobject_cast<TFrame*>(FrameOf(const_cast<TDataComponent*>(this))); }

TComponent* TDataComponent::NewChild(const QString& iClass) {
  if (TFrame* f = Frame()) return f->CreateComponent(iClass, *this);
  return nullptr;
}

bool TDataComponent::Loading() const { return Reading(); }

bool TDataComponent::SetValue(const QString& iName, const QVariant& iValue) {
  const QVariant old = Value(iName);
  QVariant v = iValue;
  if (iName == "Options" && !Loading()) {
    // Set members in their ordinal order, as the writer of the class library lists them.
    QStringList options = v.toStringList(), sorted;
    for (const QString& o : GridOptionNames())
      if (options.contains(o)) sorted << o;
    v = sorted;
  }
  if (!TComponent::SetValue(iName, v)) return false;
  if (!Loading() && old != Value(iName)) AfterSet(iName, old);
  return true;
}

void TDataComponent::ClearResult() {
  FResult.reset();
  FCommand.reset();
  FActive = false;
  Store("Active", false);
}

void TDataComponent::SetResult(std::unique_ptr<client::TCommand> iCommand, bool iActive) {
  FCommandText = iCommand ? iCommand->Input() : std::vector<std::string>{};
  FStatistic = iCommand ? iCommand->Statistic() : std::vector<std::string>{};
  if (iActive && iCommand) {
    FResult = iCommand->SharedTable();
    FCommand = std::move(iCommand);
    FActive = true;
    Store("Active", true);
  } else {
    ClearResult();
  }
}

void TDataComponent::SendDirectRefresh() { SendLocalMessageEx(mkDirectRefresh, this, Name(), {"TIntTile"}); }

void TDataComponent::Disconnect() {
  if (!FActive) return;
  ClearResult();
  emit ViewChanged();
  SendDirectRefresh();
}

void TDataComponent::CheckConnect() {
  if (FActive) Connect();
}

void TDataComponent::MarkModified() {
  if (TFrame* f = Frame()) f->AddModified();
}

void TDataComponent::SetTableSubtable(const QString& iTable, const QString& iSubtable) {
  const QString table = iTable.trimmed(), subtable = iSubtable.trimmed();
  if (table == Table() && subtable == Subtable()) return;
  TEditScope edit(*this);
  const bool tableChanged = table != Table();
  Store("Table", table);
  Store("Subtable", subtable);
  // A new table leaves the component inactive; a new subtable alone reruns it.
  if (tableChanged)
    Disconnect();
  else
    CheckConnect();
}

QStringList TDataComponent::FilterNames() const { return model::FilterNames(Value("Filters").toList()); }

int TDataComponent::AddFilter(const QString& iName) {
  QVariantList filters = Value("Filters").toList();
  if (iName.trimmed().isEmpty() || FindFilterName(filters, iName) >= 0) return -1;
  TEditScope edit(*this);
  AddFilterName(filters, iName);
  Store("Filters", filters);
  CheckConnect();
  return int(filters.size()) - 1;
}

void TDataComponent::DeleteFilter(int iIndex) {
  QVariantList filters = Value("Filters").toList();
  if (iIndex < 0 || iIndex >= filters.size()) return;
  if (!DataHost().Phone && DataHost().ClearInspector) DataHost().ClearInspector();
  TEditScope edit(*this);
  filters.removeAt(iIndex);
  Store("Filters", filters);
  CheckConnect();
}

bool TDataComponent::AddFilterLines(std::vector<std::string>& ioLines) const {
  return AddFilters(this, FilterNames(), ioLines);
}

TComponent* TDataComponent::NewColumn(const std::function<void(TComponent&)>& iSetUp) {
  TEditScope edit(*this);
  const bool was = FActive;
  Disconnect();
  TComponent* column = NewChild(FColumnClass);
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
  const QString from = iColumn->Value("FieldCaption").toString();
  return NewColumn([&](TComponent& ioColumn) {
    ioColumn.TComponent::SetValue("UID", QString::fromStdString(client::NewUID()));
    iAssign(ioColumn);
    ioColumn.SetValue("FieldCaption", iCaption);
    TComponent::SetValue("VisualScript", CopyVisualGroup(VisualScript(), from, iCaption));
  });
}

bool TDataComponent::ReorderColumn(int iFrom, int iTo) {
  const std::vector<TComponent*> columns = Columns();
  const int count = int(columns.size());
  if (iFrom < 0 || iFrom >= count || iTo < 0 || iTo >= count || iFrom == iTo) return false;
  TComponent* column = columns[std::size_t(iFrom)];
  std::vector<TComponent*> order = Children();
  order.erase(std::find(order.begin(), order.end(), column));
  auto at = std::find(order.begin(), order.end(), columns[std::size_t(iTo)]);
  if (iTo > iFrom) ++at;
  order.insert(at, column);
  ReorderChildren(*this, order);
  return true;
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
  if (!frame || !DataHost().Runner || !DataHost().Connection) return;
  const inspector::TLookup lookup{*DataHost().Runner, *DataHost().Connection, inspector::hpPresenterRules};
  const QVariantList filters = inspector::AddTableFilters(lookup, *frame, Value("Filters").toList(), Table());
  if (filters == Value("Filters").toList()) return;
  TEditScope edit(*this);
  Store("Filters", filters);
}

int TDataComponent::NumberBindingCount() const {
  int n = 0;
  for (TComponent* c : Columns())
    if (auto* d = qobject_cast<TDataColumn*>(c); d && d->IsDouble()) ++n;
  return n;
}

bool TDataComponent::ChangeDivision(client::TDivision iDivision) {
  const QString name = DivisionName(iDivision);
  std::vector<TDataColumn*> changing;
  for (TComponent* c : Columns()) {
    auto* d = qobject_cast<TDataColumn*>(c);
    if (!d || !d->IsDouble() || d->Value("Division").toString() == name || d->Value("DivisionFixed").toBool()) continue;
    changing.push_back(d);
  }
  if (changing.empty()) return false;
  TEditScope edit(*this);
  for (TDataColumn* d : changing) {
    d->Update = true;
    d->SetValue("Division", name);
    d->Update = false;
  }
  CheckConnect();
  MarkModified();
  return true;
}

bool TDataComponent::UsesFilter(const QString& iName) const {
  if (FindFilterName(Value("Filters").toList(), iName) >= 0) return true;
  for (TComponent* c : Columns())
    if (GroupsFindFilter(c->Value("Groups").toList(), iName)) return true;
  client::TStringArray script;
  for (const QString& line : VisualScript()) script.push_back(line.toStdString());
  return client::ListContainsText(iName.toStdString(), script);
}

bool TDataComponent::RemoveFilter(const QString& iName) {
  bool removed = false;
  QVariantList filters = Value("Filters").toList();
  if (DeleteFilterName(filters, iName)) {
    Store("Filters", filters);
    removed = true;
  }
  for (TComponent* c : Columns()) {
    QVariantList groups = c->Value("Groups").toList();
    if (GroupsDeleteFilter(groups, iName)) {
      c->TComponent::SetValue("Groups", groups);
      removed = true;
    }
  }
  return removed;
}

void TDataComponent::Messenger(const TMessenger& iNotice) {
  if (FDestroying) return;
  const bool local = iNotice.Sender && FrameOf(iNotice.Sender) == FrameOf(this);
  const QString sender = iNotice.Sender ? iNotice.Sender->objectName() : QString();
  switch (iNotice.Kind) {
    case mkFilterChange:
      if (local && iNotice.Sender != this && RemoveFilter(sender)) CheckConnect();
      break;
    case mkFilterEdit:
      if (FActive && local && UsesFilter(sender)) Connect();
      break;
    case mkFrameLoaded:
      Store("Active", true);
      if (!FActive) Connect();
      break;
    case mkFrameRefresh: Connect(); break;
    default: break;
  }
}

void TDataComponent::SetName(const QString& iName) {
  const bool changed = iName != Name();
  TComponent::SetName(iName);
  if (changed && !Loading() && Frame()) SendDirectRefresh();
}

std::vector<TComponent*> TDataComponent::Columns() const {
  std::vector<TComponent*> list;
  for (TComponent* c : Children())
    if (c->ClassName() == FColumnClass) list.push_back(c);
  return list;
}

int TDataComponent::ColumnIndex(const TComponent* iColumn) const {
  const std::vector<TComponent*> columns = Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == iColumn) return int(i);
  return -1;
}

TComponent* TDataComponent::FindColumn(const QString& iCaption) const {
  for (TComponent* c : Columns())
    if (c->Value("FieldCaption").toString().trimmed().compare(iCaption.trimmed(), Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

TDataColumn* TDataComponent::ShownAt(int iModelColumn) const {
  return iModelColumn >= 0 && iModelColumn < int(FShown.size()) ? FShown[std::size_t(iModelColumn)].data() : nullptr;
}

int TDataComponent::ModelColumnOf(const TDataColumn* iColumn) const {
  for (std::size_t i = 0; i < FShown.size(); ++i)
    if (FShown[i] == iColumn) return int(i);
  return -1;
}

int TDataComponent::FieldIndex(const TComponent* iColumn) const {
  auto* d = qobject_cast<const TDataColumn*>(iColumn);
  return d ? d->FieldIndex : -1;
}

std::vector<int> TDataComponent::ColumnWidths(int iAvailable) const {
  const std::vector<TComponent*> columns = Columns();
  std::vector<double> stored;
  std::vector<bool> visible;
  for (TComponent* c : columns) {
    const double w = c->Value("ColumnWidth").toDouble();
    stored.push_back(w > 0 ? std::max(10.0, w) : 80.0);
    visible.push_back(c->Value("Visible").toBool());
  }
  if (Value("ColumnAutoWidth").toBool()) return AutoWidths(stored, visible, std::max(0, iAvailable - 8));
  std::vector<int> widths;
  for (TComponent* c : columns) widths.push_back(ShownWidth(c->Value("ColumnWidth").toDouble()));
  return widths;
}

}  // namespace zelq::presenter
