#pragma once
// Keeps what the user sees of a tree across a refill from a server reply: which nodes were
// expanded, focused and selected, and which was at the top. Save before the tree is emptied,
// Load after it was filled again. A node is known again by its key, the path of its values in
// one column: a top node "0_A", below it "0_A\1_B", then "0_A\1_B\2_C"; so a node whose value
// changed is not restored, nor anything below it, and two siblings of the same value share
// their state. Save adds to what an earlier Save kept. User-interface thread only.
#include <QSet>
#include <QString>

class QModelIndex;
class QTreeView;

namespace zelq::files {

class TTreeSettings {
public:
  TTreeSettings(QTreeView& iTree, bool iDoFirst, bool iDoSelected, bool iDoFocused, bool iDoExpanded, int iField);
  void Save();
  void Load();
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
};

}  // namespace zelq::files
