/*
 * Keeps the state of a query view: its columns, its filters and the result of its last command.
 * Changes to filters store the new list and then call CheckConnect, which reruns the request only
 * while the view is active. Notices from filters arrive in Messenger and lead to the same rerun.
 * FActive and the stored "Active" value are set together with the result, and columns are the
 * children whose class is named in FColumnClass.
 */
#include "zelq/model/QueryComponent.h"

#include <algorithm>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Filter.h"

namespace zelq::model {

// ---- columns ----

TQueryComponent* TQueryColumn::Source() const { return qobject_cast<TQueryComponent*>(parent()); }

client::TFieldKind TQueryColumn::Kind() const {
  return client::TFieldKind(
      client::NameIndex(client::FieldKindNames(), Value("Kind").toString().toStdString(), client::fkNone));
}

// A column also counts as loading while its query is being read, even when its own reading is
// finished.
bool TQueryColumn::Loading() const { return Reading() || (Source() && Source()->Reading()); }

// ---- the component ----

TQueryComponent::TQueryComponent(const TComponentClass& iClass, QObject* iParent, const QString& iColumnClass)
    : TComponent(iClass, iParent), FColumnClass(iColumnClass) {}

// Filters announce their own destruction while the worksheet is freed; a view half destroyed
// must not rerun its request for them.
TQueryComponent::~TQueryComponent() { FDestroying = true; }

TFrame* TQueryComponent::Frame() const { return qobject_cast<TFrame*>(FrameOf(const_cast<TQueryComponent*>(this))); }

TComponent* TQueryComponent::NewChild(const QString& iClass) {
  if (TFrame* f = Frame()) return f->CreateComponent(iClass, *this);
  return nullptr;
}

// The old value is taken before the base class stores the new one, then compared with what is
// really held afterwards. A write that leaves the value as it was, or that happens during loading,
// does not reach AfterSet.
bool TQueryComponent::SetValue(const QString& iName, const QVariant& iValue) {
  const QVariant old = Value(iName);
  if (!TComponent::SetValue(iName, iValue)) return false;
  if (!Loading() && old != Value(iName)) AfterSet(iName, old);
  return true;
}

void TQueryComponent::ClearResult() {
  FResult.reset();
  FCommand.reset();
  FActive = false;
  Store("Active", false);
}

// Command text and statistic are copied before the command is moved away, and they are kept even
// when the view ends up inactive, because ClearResult does not touch them. An inactive result
// drops the table, and the command is freed on return.
void TQueryComponent::SetResult(std::unique_ptr<client::TCommand> iCommand, bool iActive) {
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

QStringList TQueryComponent::FrameDirectClasses() const {
  const TFrame* frame = Frame();
  return frame ? frame->Registry().ClassesWith(&TComponentClass::DirectRefresh) : QStringList();
}

void TQueryComponent::SendDirectRefresh() {
  SendLocalMessageEx(mkDirectRefresh, DirectSender(), Name(), DirectReceivers());
}

// The result is cleared before the signal, so listeners already find the view empty. An inactive
// view sends nothing.
void TQueryComponent::Disconnect() {
  if (!FActive) return;
  ClearResult();
  emit ViewChanged();
  SendDirectRefresh();
}

void TQueryComponent::CheckConnect() {
  if (FActive) Connect();
}

void TQueryComponent::MarkModified() {
  if (TFrame* f = Frame()) f->AddModified();
}

QStringList TQueryComponent::FilterNames() const { return model::FilterNames(Value("Filters").toList()); }

// Returns the position of the last filter after the addition, or -1 for a blank name or one
// already in the list. Both checks come before the edit scope, so a refused name opens no edit.
int TQueryComponent::AddFilter(const QString& iName) {
  QVariantList filters = Value("Filters").toList();
  if (iName.trimmed().isEmpty() || FindFilterName(filters, iName) >= 0) return -1;
  TEditScope edit(*this);
  AddFilterName(filters, iName);
  Store("Filters", filters);
  CheckConnect();
  return int(filters.size()) - 1;
}

void TQueryComponent::DeleteFilter(int iIndex) {
  QVariantList filters = Value("Filters").toList();
  if (iIndex < 0 || iIndex >= filters.size()) return;
  TEditScope edit(*this);
  filters.removeAt(iIndex);
  Store("Filters", filters);
  CheckConnect();
}

bool TQueryComponent::AddFilterLines(std::vector<std::string>& ioLines) const {
  return AddFilters(this, FilterNames(), ioLines);
}

// Looks in three places: the view's own filter list, the groups of each column and the lines of
// the visual script.
bool TQueryComponent::UsesFilter(const QString& iName) const {
  if (FindFilterName(Value("Filters").toList(), iName) >= 0) return true;
  for (TComponent* c : Columns())
    if (GroupsUseFilter(c->Value("Groups").toList(), iName)) return true;
  client::TStringArray script;
  for (const QString& line : VisualScript()) script.push_back(line.toStdString());
  return client::ListContainsText(iName.toStdString(), script);
}

// Clears the name from the filter list and the column groups, but leaves the visual script alone.
// It does not rerun the request; Messenger does that when the result is true.
bool TQueryComponent::RemoveFilter(const QString& iName) {
  bool removed = false;
  QVariantList filters = Value("Filters").toList();
  if (DeleteFilterName(filters, iName)) {
    Store("Filters", filters);
    removed = true;
  }
  for (TComponent* c : Columns()) {
    QVariantList groups = c->Value("Groups").toList();
    if (GroupsRemoveFilter(groups, iName)) {
      // The qualified call runs the base version, so an override of SetValue in the column is
      // passed by.
      c->TComponent::SetValue("Groups", groups);
      removed = true;
    }
  }
  return removed;
}

void TQueryComponent::Messenger(const TMessenger& iNotice) {
  if (FDestroying) return;
  // Filter names are matched by text, so only senders in the same frame count; a filter of equal
  // name in another frame is ignored.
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
      // Stored even when the view is already active, in which case the request is not run a second
      // time.
      Store("Active", true);
      if (!FActive) Connect();
      break;
    case mkFrameRefresh: Connect(); break;
    default: break;
  }
}

// The old name is compared before the base class replaces it. Receivers are told of real changes
// only, and not during loading or outside a frame.
void TQueryComponent::SetName(const QString& iName) {
  const bool changed = iName != Name();
  TComponent::SetName(iName);
  if (changed && !Loading() && Frame()) SendDirectRefresh();
}

std::vector<TComponent*> TQueryComponent::Columns() const {
  std::vector<TComponent*> list;
  // A view whose columns come in several classes names them all, separated by blanks.
  const QStringList classes = FColumnClass.split(' ', Qt::SkipEmptyParts);
  for (TComponent* c : Children())
    if (classes.contains(c->ClassName())) list.push_back(c);
  return list;
}

// Counts columns only, so the position can be lower than the one among all children. The result is
// -1 for a component that is not a column here.
int TQueryComponent::ColumnIndex(const TComponent* iColumn) const {
  const std::vector<TComponent*> columns = Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == iColumn) return int(i);
  return -1;
}

// Blanks at the ends and letter case are ignored, and the first match wins.
TComponent* TQueryComponent::FindColumn(const QString& iCaption) const {
  for (TComponent* c : Columns())
    if (c->Value("FieldCaption").toString().trimmed().compare(iCaption.trimmed(), Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

int TQueryComponent::FieldIndex(const TComponent* iColumn) const {
  auto* d = qobject_cast<const TQueryColumn*>(iColumn);
  return d ? d->FieldIndex : -1;
}

// Returns a position in Columns(), not a FieldIndex. Children that are not a TQueryColumn never
// match but still count towards the position.
int TQueryComponent::FindDimension(const QString& iDimension) const {
  const std::vector<TComponent*> columns = Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    auto* c = qobject_cast<const TQueryColumn*>(columns[i]);
    if (c && c->Kind() == client::fkDimension &&
        c->Field().trimmed().compare(iDimension.trimmed(), Qt::CaseInsensitive) == 0)
      return int(i);
  }
  return -1;
}

void TQueryComponent::CopyDrilldownNames(QStringList& ioList, const QString& iColor) const {
  for (TComponent* c : Columns()) AddColorEntry(ioList, c->Value("DrilldownFilter").toString(), iColor);
}

// ---- order and colours ----

void ReorderChildren(TComponent& iParent, const std::vector<TComponent*>& iOrder) {
  // Taken out and put back in the new order: a parent keeps its children in the order they came.
  for (TComponent* c : iOrder) {
    // Each child goes to the end of the parent's list, so children missing from iOrder end up in
    // front of the others. Pass the full order.
    c->setParent(nullptr);
    c->setParent(&iParent);
  }
}

// Moves run from the lowest target to the highest, each on the order left by the one before. With
// A B C D and the moves D to 0 and A to 2, the first gives D A B C and the second D B A C.
void MoveToIndexes(TComponent& iParent, std::vector<std::pair<TComponent*, int>> iMoves) {
  std::stable_sort(iMoves.begin(), iMoves.end(), [](const auto& a, const auto& b) {
    // Targets compare as texts padded to five digits, so 7 becomes 00007 and comes before 00012.
    // Negative targets count as 0, and equal ones keep their given order.
    return QString("%1").arg(std::max(0, a.second), 5, 10, QChar('0')) <
           QString("%1").arg(std::max(0, b.second), 5, 10, QChar('0'));
  });
  for (const auto& [component, index] : iMoves) {
    std::vector<TComponent*> order = iParent.Children();
    const auto at = std::find(order.begin(), order.end(), component);
    if (at == order.end()) continue;
    order.erase(at);
    // Clamped after the removal, so a target past the end puts the component last.
    const int to = std::clamp(index, 0, int(order.size()));
    order.insert(order.begin() + to, component);
    ReorderChildren(iParent, order);
  }
}

// A name has one line in the list. Adding A with Red gives "A=Red"; adding A with Blue then turns
// that line into "A=Yellow", which marks a name used with more than one colour. Repeating the same
// pair changes nothing.
void AddColorEntry(QStringList& ioList, const QString& iName, const QString& iColor) {
  if (iName.isEmpty()) return;
  const QString line = iName + "=" + iColor;
  if (ioList.contains(line)) return;
  for (QString& l : ioList)
    if (l.section('=', 0, 0) == iName) {
      l = iName + "=Yellow";
      return;
    }
  ioList << line;
}

}  // namespace zelq::model
