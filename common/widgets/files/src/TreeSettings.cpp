/*
 * Carries what a user sees in a tree view over a refill of its model: the nodes that are open,
 * focused and selected, and the row at the top. Save turns nodes into text keys made of the values
 * on their path, and Load looks those keys up in whatever the model holds by then. Both share the
 * key sets and, for nodes that went through Keep, a list of values and rows per key. Save has to
 * run before the refill and Load after it, since keys outlive the model's indexes.
 */
#include "zelq/files/TreeSettings.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTreeView>
#include <functional>
#include <vector>

namespace zelq::files {

namespace {

// A column the model lacks gives an invalid sibling and so an empty text.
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
      // An empty top value that was let through gets the key "0_", for which Load finds no node.
      const QString key = (iLevel > 0 ? iParentKey + "\\" : QString()) + QString::number(iLevel) + "_" + value;
      iVisit(node, key);
      walk(node, key, iLevel + 1);
    }
  };
  walk(QModelIndex(), QString(), 0);
}

}  // namespace

// The flags limit what Save collects; Load restores whatever the sets hold. The tree is held by
// reference and must outlive this object.
TTreeSettings::TTreeSettings(QTreeView& iTree, bool iDoFirst, bool iDoSelected, bool iDoFocused, bool iDoExpanded,
                             int iField)
    : FTree(iTree),
      FDoFirst(iDoFirst),
      FDoSelected(iDoSelected),
      FDoFocused(iDoFocused),
      FDoExpanded(iDoExpanded),
      FField(iField) {}

// Counts the ancestors first, because the node's own part needs its level, then builds upwards:
// "2_C", "1_B\2_C", "0_A\1_B\2_C". The spelling must stay the same as in Walk and PathOf, or keys
// no longer compare equal.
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

// False for an invalid node and for an empty value below the top, the same nodes Walk leaves out;
// the outputs may then be partly filled.
bool TTreeSettings::PathOf(const QModelIndex& iIndex, QString& oKey, QStringList& oPath, QList<int>& oRows) const {
  oPath.clear();
  oRows.clear();
  for (QModelIndex n = iIndex; n.isValid(); n = n.parent()) {
    const QString value = ValueText(n, FField);
    if (value.isEmpty() && n.parent().isValid()) return false;
    oPath.prepend(value);
    oRows.prepend(n.row());
  }
  oKey.clear();
  for (int level = 0; level < oPath.size(); ++level)
    oKey += (level > 0 ? "\\" : "") + QString::number(level) + "_" + oPath[level];
  return !oPath.isEmpty();
}

void TTreeSettings::Keep(const QModelIndex& iNode, QSet<QString>& ioSet) {
  QString key;
  QStringList path;
  QList<int> rows;
  if (!iNode.isValid() || !PathOf(iNode, key, path, rows)) return;
  ioSet.insert(key);
  // A later node with the same key replaces the values and rows, so the place kept is that of the
  // last one.
  FPaths.insert(key, path);
  FRows.insert(key, rows);
}

// The sets are not cleared, so a further Save adds to them, while the first row is replaced once a
// new one is found.
void TTreeSettings::Save() {
  const QAbstractItemModel* m = FTree.model();
  if (!m) return;
  // Column 0, because Walk visits nodes in that column and compares whole indexes.
  const QModelIndex current = FTree.currentIndex().siblingAtColumn(0);
  const QModelIndex top = FTree.indexAt(QPoint(1, 1)).siblingAtColumn(0);
  QItemSelectionModel* selection = FTree.selectionModel();
  if (!FParents) {
    Walk(*m, FField, false, [&](const QModelIndex& iNode, const QString& iKey) {
      if (FDoExpanded && FTree.isExpanded(iNode)) FExpanded.insert(iKey);
      if (FDoFocused && iNode == current) FFocused.insert(iKey);
      if (FDoSelected && selection && selection->isRowSelected(iNode.row(), iNode.parent())) FSelected.insert(iKey);
      if (FDoFirst && iNode == top) FFirst = iKey;
    });
    return;
  }
  // With FParents set, just the nodes it returns are asked, which spares the walk over the whole
  // model.
  if (FDoExpanded)
    for (const QModelIndex& n : FParents())
      if (FTree.isExpanded(n)) Keep(n.siblingAtColumn(0), FExpanded);
  if (FDoFocused) Keep(current, FFocused);
  if (FDoSelected && selection)
    for (const QModelIndex& n : selection->selectedRows()) Keep(n, FSelected);
  if (FDoFirst && top.isValid()) {
    // Keep hands a key back by inserting it, so a local set receives it; the set stays empty when
    // Keep refuses the node.
    QSet<QString> firsts;
    Keep(top, firsts);
    if (!firsts.isEmpty()) FFirst = *firsts.begin();
  }
}

namespace {

// The values of a key's path when Save did not see it: split at "\<level>_".
QStringList ParseKey(const QString& iKey) {
  // For "0_A\1_B" the first part starts at 2 and the next mark is found at 3, giving "A"; reading
  // goes on at 4, past the backslash, and the rest gives "B".
  QStringList path;
  int at = 0;
  for (int level = 0;; ++level) {
    const QString head = QString::number(level) + "_";
    if (!iKey.mid(at).startsWith(head)) return {};
    const int start = at + int(head.size());
    const int next = int(iKey.indexOf("\\" + QString::number(level + 1) + "_", start));
    if (next < 0) {
      path << iKey.mid(start);
      return path;
    }
    path << iKey.mid(start, next - start);
    at = next + 1;
  }
}

}  // namespace

void TTreeSettings::Load() {
  const QAbstractItemModel* m = FTree.model();
  if (!m) return;
  // The children of a node by value, read once per node on some path.
  QHash<QModelIndex, QHash<QString, QList<int>>> children;
  // The reference holds until the next call, as an insert can move the entries; find is done with
  // it before asking for another parent.
  auto childrenOf = [&](const QModelIndex& iParent) -> const QHash<QString, QList<int>>& {
    auto it = children.find(iParent);
    if (it != children.end()) return *it;
    QHash<QString, QList<int>> byValue;
    const int rows = m->rowCount(iParent);
    for (int r = 0; r < rows; ++r) byValue[ValueText(m->index(r, 0, iParent), FField)].append(r);
    return *children.insert(iParent, std::move(byValue));
  };
  // Every node of a key (siblings of one value share it); none when a value is empty.
  auto find = [&](const QString& iKey) {
    const auto known = FPaths.constFind(iKey);
    const QStringList path = known != FPaths.constEnd() ? *known : ParseKey(iKey);
    std::vector<QModelIndex> nodes{QModelIndex()};
    for (const QString& value : path) {
      if (value.isEmpty()) return std::vector<QModelIndex>{};
      std::vector<QModelIndex> next;
      for (const QModelIndex& parent : nodes) {
        const auto& byValue = childrenOf(parent);
        const auto rows = byValue.constFind(value);
        if (rows != byValue.constEnd())
          for (int r : *rows) next.push_back(m->index(r, 0, parent));
      }
      nodes = std::move(next);
      if (nodes.empty()) break;
    }
    // An empty path would leave the invisible root in the list, which is no node to restore.
    return path.isEmpty() ? std::vector<QModelIndex>{} : nodes;
  };
  // A single node at the rows Save saw it at, when every value on the way still matches.
  auto findAtPlace = [&](const QString& iKey) {
    // Keys from the full walk have no rows kept and go straight to the search by value.
    const auto path = FPaths.constFind(iKey);
    const auto rows = FRows.constFind(iKey);
    if (path == FPaths.constEnd() || rows == FRows.constEnd() || path->size() != rows->size()) return find(iKey);
    QModelIndex node;
    for (int level = 0; level < path->size(); ++level) {
      node = m->index(rows->at(level), 0, node);
      if (!node.isValid() || path->at(level).isEmpty() || ValueText(node, FField) != path->at(level)) return find(iKey);
    }
    return std::vector<QModelIndex>{node};
  };
  // All keys are resolved before anything is expanded, since expanding can make a model fetch
  // rows; persistent indexes follow such changes where the cached row numbers would not.
  std::vector<QPersistentModelIndex> expanded, focused, selected;
  QPersistentModelIndex first;
  for (const QString& k : FExpanded)
    for (const QModelIndex& n : find(k)) expanded.emplace_back(n);
  for (const QString& k : FFocused)
    for (const QModelIndex& n : findAtPlace(k)) focused.emplace_back(n);
  for (const QString& k : FSelected)
    for (const QModelIndex& n : findAtPlace(k)) selected.emplace_back(n);
  if (!FFirst.isEmpty())
    if (const auto nodes = findAtPlace(FFirst); !nodes.empty()) first = nodes.front();
  for (const QPersistentModelIndex& n : expanded) FTree.expand(n);
  QItemSelectionModel* selection = FTree.selectionModel();
  // The focus and the selection are set without the selection model's notices: the view would
  // lay out every expanded row at once to repaint them. It repaints whole instead, and lays out
  // and scrolls once, when the events of this turn are done.
  const bool scroll = FTree.hasAutoScroll();
  QPersistentModelIndex current;
  if (selection) {
    const QSignalBlocker quiet(selection);
    for (const QPersistentModelIndex& n : focused) {
      // NoUpdate moves the focus alone, so the selection stays as it is when no selected key was
      // found.
      selection->setCurrentIndex(n, QItemSelectionModel::NoUpdate);
      current = n;
    }
    if (!selected.empty()) {
      QItemSelection rows;
      for (const QPersistentModelIndex& n : selected) rows.select(n, n);
      selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
  }
  FTree.viewport()->update();
  if (!first.isValid() && !(scroll && current.isValid())) return;
  // The call runs later, when the tree may be gone or the nodes removed, hence the guarded pointer
  // and the second look at both indexes. The first row wins over the focus.
  QPointer<QTreeView> tree(&FTree);
  QMetaObject::invokeMethod(
      &FTree,
      [tree, first, current] {
        if (!tree) return;
        if (first.isValid())
          tree->scrollTo(first, QAbstractItemView::PositionAtTop);
        else if (current.isValid())
          tree->scrollTo(current);
      },
      Qt::QueuedConnection);
}

}  // namespace zelq::files
