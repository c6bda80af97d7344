/*
 * Splits the Tree property into its two parts and copies a tree component's properties into the
 * request head. Values are taken as they stand, without trimming or limiting.
 */
#include "TreeRequest.h"

namespace zelq::components {

QString TreeDimension(const model::TComponent& iTree) { return iTree.Value("Tree").toString().section('=', 0, 0); }

// Only the first "=" separates: "Region=A=B" gives the dimension "Region" and the name "A=B".
QString TreeName(const model::TComponent& iTree) {
  const QString t = iTree.Value("Tree").toString();
  const int eq = t.indexOf('=');
  return eq < 0 ? QString() : t.mid(eq + 1);
}

client::TTreeHead TreeHead(const model::TQueryComponent& iTree) {
  client::TTreeHead head;
  head.Table = iTree.Table().toStdString();
  head.Subtable = iTree.Subtable().toStdString();
  head.Dimension = TreeDimension(iTree).toStdString();
  head.Tree = TreeName(iTree).toStdString();
  head.Subtree = iTree.Value("Subtree").toString().toStdString();
  head.SubtreeExpand = iTree.Value("SubtreeExpand").toBool();
  // A negative level is passed on unchanged; a caller that wants none must correct the head.
  head.Level = int(iTree.Value("Level").toLongLong());
  head.Nulls = iTree.Value("Nulls").toBool();
  head.Invisibles = iTree.Value("Invisibles").toBool();
  head.SumsOnly = iTree.Value("SumsOnly").toBool();
  head.GroupsToFilters = iTree.Value("GroupsToFilters").toBool();
  head.Threads = iTree.Value("Threads").toBool();
  return head;
}

}  // namespace zelq::components
