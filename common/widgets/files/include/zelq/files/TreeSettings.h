#pragma once
// Keeps what the user sees of a tree across a refill from a server reply: which nodes were
// expanded, focused and selected, and which was at the top. Save before the tree is emptied,
// Load after it was filled again. A node is known again by its key, the path of its values in
// one column: a top node "0_A", below it "0_A\1_B", then "0_A\1_B\2_C"; so a node whose value
// changed is not restored, nor anything below it, and two siblings of the same value share
// their state. Save adds to what an earlier Save kept. Load looks each kept node up by its path
// (one pass over the children of the nodes on the paths; a focused, selected or top node at its
// old place first, where it finds only that one), so a large tree is not walked whole;
// Save walks it whole unless the model's parent nodes are handed over (SetParents), since only a
// node with children can be expanded. User-interface thread only.
#include <QHash>
#include <QModelIndexList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QModelIndex;
class QTreeView;

namespace zelq::files {

class TTreeSettings {
public:
  TTreeSettings(QTreeView& iTree, bool iDoFirst, bool iDoSelected, bool iDoFocused, bool iDoExpanded, int iField);
  void Save();
  void Load();
  // Every node that has children (in any order); Save then looks at those and at the focused,
  // selected and top nodes only.
  void SetParents(std::function<QModelIndexList()> iParents) { FParents = std::move(iParents); }
  // The key of a node by the rule above.
  static QString KeyOf(const QModelIndex& iIndex, int iField);
  const QSet<QString>& Expanded() const { return FExpanded; }
  const QSet<QString>& Focused() const { return FFocused; }
  const QSet<QString>& Selected() const { return FSelected; }
  const QString& First() const { return FFirst; }

private:
  QTreeView& FTree;
  bool FDoFirst, FDoSelected, FDoFocused, FDoExpanded;
  int FField;
  QSet<QString> FExpanded, FFocused, FSelected;
  QString FFirst;
  std::function<QModelIndexList()> FParents;
  // The values on the path of each kept key and their rows, as Save saw them.
  QHash<QString, QStringList> FPaths;
  QHash<QString, QList<int>> FRows;
  // The key of a node, false when it or a node above it (not at the top) has an empty value.
  bool PathOf(const QModelIndex& iIndex, QString& oKey, QStringList& oPath, QList<int>& oRows) const;
  void Keep(const QModelIndex& iNode, QSet<QString>& ioSet);
};

}  // namespace zelq::files
