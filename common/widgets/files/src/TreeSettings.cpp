#include "zelq/files/TreeSettings.h"

#include <QTreeView>
#include <functional>
#include <vector>

namespace zelq::files {

namespace {

QString ValueText(const QModelIndex& iIndex, int iField) { return iIndex.siblingAtColumn(iField).data().toString(); }

// Every node depth first with its key; children with an empty value are left out with all
// below them, top nodes only when iSkipEmptyTop.
void Walk(const QAbstractItemModel& iModel, int iField, bool iSkipEmptyTop,
          const std::function<void(const QModelIndex&, const QString&)>& iVisit) {
  std::function<void(const QModelIndex&, const QString&, int)> walk = [&](const QModelIndex& iParent,
                                                                          const QString& iParentKey, int iLevel) {
    for (int r = 0; r < iModel.rowCount(iParent); ++r) {
      const QModelIndex node = iModel.index(r, 0, iParent);
      const QString value = ValueText(node, iField);
      if (value.isEmpty() && (iLevel > 0 || iSkipEmptyTop)) continue;
      const QString key = (iLevel > 0 ? iParentKey + "\\" : QString()) + QString::number(iLevel) + "_" + value;
      iVisit(node, key);
      walk(node, key, iLevel + 1);
    }
  };
  walk(QModelIndex(), QString(), 0);
}

}  // namespace

TTreeSettings::TTreeSettings(QTreeView& iTree, bool iDoFirst, bool iDoSelected, bool iDoFocused, bool iDoExpanded,
                             int iField)
    : FTree(iTree),
      FDoFirst(iDoFirst),
      FDoSelected(iDoSelected),
      FDoFocused(iDoFocused),
      FDoExpanded(iDoExpanded),
      FField(iField) {}

QString TTreeSettings::KeyOf(const QModelIndex& iIndex, int iField) {
  QString key;
  int level = 0;
  for (QModelIndex p = iIndex.parent(); p.isValid(); p = p.parent()) ++level;
  for (QModelIndex n = iIndex; n.isValid(); n = n.parent(), --level) {
    const QString part = QString::number(level) + "_" + ValueText(n, iField);
    key = key.isEmpty() ? part : part + "\\" + key;
  }
  return key;
}

void TTreeSettings::Save() {
  const QAbstractItemModel* m = FTree.model();
  if (!m) return;
  const QModelIndex current = FTree.currentIndex().siblingAtColumn(0);
  const QModelIndex top = FTree.indexAt(QPoint(1, 1)).siblingAtColumn(0);
  QItemSelectionModel* selection = FTree.selectionModel();
  Walk(*m, FField, false, [&](const QModelIndex& iNode, const QString& iKey) {
    if (FDoExpanded && FTree.isExpanded(iNode)) FExpanded.insert(iKey);
    if (FDoFocused && iNode == current) FFocused.insert(iKey);
    if (FDoSelected && selection && selection->isRowSelected(iNode.row(), iNode.parent())) FSelected.insert(iKey);
    if (FDoFirst && iNode == top) FFirst = iKey;
  });
}

void TTreeSettings::Load() {
  const QAbstractItemModel* m = FTree.model();
  if (!m) return;
  std::vector<QPersistentModelIndex> expanded, focused, selected;
  QPersistentModelIndex first;
  Walk(*m, FField, true, [&](const QModelIndex& iNode, const QString& iKey) {
    if (FExpanded.contains(iKey)) expanded.emplace_back(iNode);
    if (FFocused.contains(iKey)) focused.emplace_back(iNode);
    if (FSelected.contains(iKey)) selected.emplace_back(iNode);
    if (!FFirst.isEmpty() && iKey == FFirst) first = iNode;
  });
  for (const QPersistentModelIndex& n : expanded) FTree.expand(n);
  QItemSelectionModel* selection = FTree.selectionModel();
  for (const QPersistentModelIndex& n : focused)
    if (selection) selection->setCurrentIndex(n, QItemSelectionModel::NoUpdate);
  if (selection && !selected.empty()) {
    QItemSelection rows;
    for (const QPersistentModelIndex& n : selected) rows.select(n, n);
    selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  if (first.isValid()) FTree.scrollTo(first, QAbstractItemView::PositionAtTop);
}

}  // namespace zelq::files
