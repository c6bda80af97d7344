/*
 * Carries out the changes shared by the grid-like data components. SetTableSubtable and
 * ChangeDivision first compare, then open an edit scope, store the values and let Disconnect or
 * CheckConnect settle the query. Column settings live in child components, which the division and
 * width methods walk in Columns() order.
 */
#include "DataComponent.h"

#include <optional>

#include "EditScope.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Language.h"

namespace zelq::presenter {

using namespace zelq::model;

TDataComponent* TDataColumn::Grid() const { return qobject_cast<TDataComponent*>(parent()); }

TDataComponent::TDataComponent(const TComponentClass& iClass, QObject* iParent, const QString& iColumnClass)
    : TQueryComponent(iClass, iParent, iColumnClass) {}

// Set before the base destructors run, so that code they reach can tell the component is going
// away.
TDataComponent::~TDataComponent() { FDestroying = true; }

bool TDataComponent::SetValue(const QString& iName, const QVariant& iValue) {
  if (iName == "Options" && !Loading()) {
    // Set members in their ordinal order, as the writer of the class library lists them.
    const QStringList options = iValue.toStringList();
    // Walking the known names sorts the options, drops unknown ones and keeps a repeated one once.
    // While loading, the list is stored as read.
    QStringList sorted;
    for (const QString& o : GridOptionNames())
      if (options.contains(o)) sorted << o;
    return TQueryComponent::SetValue(iName, sorted);
  }
  return TQueryComponent::SetValue(iName, iValue);
}

void TDataComponent::SetTableSubtable(const QString& iTable, const QString& iSubtable) {
  const QString table = iTable.trimmed(), subtable = iSubtable.trimmed();
  if (table == Table() && subtable == Subtable()) return;
  TEditScope edit(*this);
  // Taken before Store changes the table, since the choice between disconnecting and rerunning
  // depends on it.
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
  // Checked before the inspector is emptied, so a wrong index leaves it alone.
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

bool TDataComponent::ChangeDivision(client::TDivision iDivision) {
  const QString name = DivisionName(iDivision);
  // Collected first, so that a division that changes no column returns false without opening an
  // edit scope or calling CheckConnect.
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

bool TDataComponent::GroupsUseFilter(const QVariantList& iGroups, const QString& iFilter) const {
  return GroupsFindFilter(iGroups, iFilter);
}

bool TDataComponent::GroupsRemoveFilter(QVariantList& ioGroups, const QString& iFilter) const {
  return GroupsDeleteFilter(ioGroups, iFilter);
}

std::vector<int> TDataComponent::ColumnWidths(int iAvailable) const {
  const std::vector<TComponent*> columns = Columns();
  std::vector<double> stored;
  std::vector<bool> visible;
  for (TComponent* c : columns) {
    const double w = c->Value("ColumnWidth").toDouble();
    // Stored widths of 4, 0 and 120 enter the automatic sharing as 10, 80 and 120.
    stored.push_back(w > 0 ? std::max(10.0, w) : 80.0);
    visible.push_back(c->Value("Visible").toBool());
  }
  if (Value("ColumnAutoWidth").toBool()) return AutoWidths(stored, visible, std::max(0, iAvailable - 8));
  // Hidden columns get an entry too, because TComponentGrid::ApplyWidths indexes the result by the
  // place in Columns().
  std::vector<int> widths;
  for (TComponent* c : columns) widths.push_back(ShownWidth(c->Value("ColumnWidth").toDouble()));
  return widths;
}

}  // namespace zelq::presenter
