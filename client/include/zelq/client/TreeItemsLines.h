#pragma once
// The structure a tree items editor builds before it sends it: sums and items, each with its ten
// captions, factor and invisible flag, held as a tree of node ids (TTreeItems) that is built from
// the levels of SHOW TREE ITEMS, changed by the editor's rules (adding items behind a target,
// moving selected siblings up and down, lifting nodes to the top level, attaching nodes to a sum)
// and written as the tab-separated lines of SET TREE ITEMS. Beside it the checks the editor
// makes with names (a sum's name, the items not yet in the tree, hashed for large lists) and the
// members of a subtable (their order, their duplicates, SET SUBTABLE ITEMS). No Qt; one thread
// at a time per object.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/FilterLines.h"
#include "zelq/client/Requests.h"

namespace zelq::client {

// ---- the nodes of a tree ----

struct TTreeItemNode {
  std::string Type;  // "Sum" for a sum; any other text is an item
  std::string Name;
  TCaptions Captions;
  double Factor = 1;
  bool Invisible = false;
  bool IsSum() const { return Type == "Sum"; }
};

// The parent of every record of a depth-first listing by its level (1 a top node): the latest
// record one level up, -1 for a top node. A record whose level has no parent (below 1, or deeper
// than one below the latest) becomes a top node, and deeper records go on from it.
std::vector<int> LevelParents(const std::vector<int>& iLevels);

class TTreeItems {
public:
  static constexpr int kTop = -1;  // the parent of top-level nodes

  void Clear();
  // From a depth-first listing: iLevels[i] places iNodes[i] (LevelParents).
  void Build(const std::vector<int>& iLevels, std::vector<TTreeItemNode> iNodes);
  // A new node under iParent at iRow (-1 or past the end: last); its id.
  int Insert(int iParent, int iRow, TTreeItemNode iNode);
  // The node and all its descendants leave the tree.
  void Remove(int iId);
  // The node (with its descendants) goes under iParent at iRow, counted after it left its place
  // (-1: last). Refused (false) when iParent is the node or one of its descendants.
  bool Move(int iId, int iParent, int iRow);

  bool Alive(int iId) const { return iId >= 0 && iId < int(FNodes.size()) && FNodes[std::size_t(iId)].Alive; }
  const TTreeItemNode& Node(int iId) const { return FNodes[std::size_t(iId)].Data; }
  TTreeItemNode& Node(int iId) { return FNodes[std::size_t(iId)].Data; }
  int Parent(int iId) const { return FNodes[std::size_t(iId)].Parent; }
  // The node's place among its siblings.
  int Row(int iId) const { return FNodes[std::size_t(iId)].Row; }
  const std::vector<int>& Children(int iParent) const {
    return iParent == kTop ? FTop : FNodes[std::size_t(iParent)].Children;
  }
  int Depth(int iId) const;
  // iAncestor is iId or lies above it.
  bool Within(int iId, int iAncestor) const;
  int Count() const { return FCount; }
  // Every node in depth-first order: a node, then its children in order.
  std::vector<int> DepthFirst() const;
  // The ids sorted by their place in DepthFirst, those under another of them left out.
  std::vector<int> Outermost(const std::vector<int>& iIds) const;

  // The editor's rules.
  // New item nodes for iNodes: at the end of the top level (iTarget -1), as the last children of
  // a sum, or behind an item among its siblings, in order. Their ids.
  std::vector<int> AddItems(int iTarget, std::vector<TTreeItemNode> iNodes);
  // The nodes (those within another of them go with it) and their descendants leave the tree,
  // each parent's children rewritten once.
  void RemoveAll(const std::vector<int>& iIds);
  // Each selected node moves one place among its siblings, as client::MoveSelected moves them.
  void MoveSiblings(const std::vector<int>& iSelected, bool iUp);
  // The selected nodes not on the top level go, with what they hold, to its end, in tree order.
  void ToTopLevel(const std::vector<int>& iSelected);
  // The dragged nodes (the outermost, in tree order) become the last children of the sum iSum;
  // false (nothing moved) when iSum is no sum or lies within one of them.
  bool AttachToSum(const std::vector<int>& iDragged, int iSum);

  // "SET TREE ITEMS", "DIMENSION=[d]", "TREE=[t]", then a line a node in depth-first order (an
  // item's children are not written): "SUM=" or "ITEM=" with the parent ("<Top>" or its sum's
  // name), the name, ten captions, an empty field, the factor (shortest, ".") and "True"/"False",
  // 15 fields joined by tabs, nothing escaped.
  TLines Request(std::string_view iDimension, std::string_view iTree) const;

private:
  struct TEntry {
    TTreeItemNode Data;
    int Parent = kTop, Row = 0;
    std::vector<int> Children;
    bool Alive = true;
  };
  std::vector<int>& ChildrenOf(int iParent) { return iParent == kTop ? FTop : FNodes[std::size_t(iParent)].Children; }
  void Renumber(int iParent, int iFrom);
  void Unlink(int iId);
  void Link(int iId, int iParent, int iRow);
  std::vector<TEntry> FNodes;
  std::vector<int> FTop;
  int FCount = 0;
};

// One node's line of SET TREE ITEMS under iParent (empty: "<Top>").
std::string TreeItemLine(const TTreeItemNode& iNode, std::string_view iParent);

// ---- names ----

// The name keys' ASCII case rule: iText upper-cased, for hashing names that compare without
// regard to case.
std::string CaseKey(std::string_view iText);
// The positions of iRows whose name is no item node's name (compared without regard to case,
// untrimmed); sums do not count. Hashed.
std::vector<int> UnusedRows(const std::vector<std::string>& iRows, const std::vector<std::string>& iItemNodes);
// A sum's new name (trimmed first): "Sum is empty." when nothing is left, "Sum already exists."
// when another sum has it (trimmed, without regard to case); empty when it may be taken.
std::string SumNameCheck(const std::vector<std::string>& iOtherSums, std::string_view iName);

// ---- the members of a subtable ----

struct TSubtableMember {
  std::string Dimension, Tree, Item;  // Tree empty: an item of the dimension
  TCaptions Captions;
  // 1 a tree entry, 2 an item entry.
  int Sort() const { return Tree.empty() ? 2 : 1; }
  // "tree: node" for a tree entry, the item for an item entry.
  std::string Caption() const { return Tree.empty() ? Item : Tree + ": " + Item; }
};
// The same dimension, tree and item, each trimmed and without regard to case.
bool SameMember(const TSubtableMember& iA, const TSubtableMember& iB);
// The order the list shows: by dimension, then tree entries before items, then the caption.
bool MemberBefore(const TSubtableMember& iA, const TSubtableMember& iB);
// "SET SUBTABLE ITEMS", "TABLE=[t]", "SUBTABLE=[s]", then a member a line in order:
// "TREE=[d].[tree].[item]" or "ITEM=[d].[item]".
TLines SubtableItemsRequest(std::string_view iTable, std::string_view iSubtable,
                            const std::vector<TSubtableMember>& iMembers);

}  // namespace zelq::client
