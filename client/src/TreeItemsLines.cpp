/*
 * Keeps an editable tree of sums and items in a flat array, derives parent links from level lists,
 * and writes trees and subtable members as request lines. A node's id is its index in FNodes; a
 * removed node stays there with Alive off, so other ids hold through edits until Clear or Build.
 * The children lists carry the order and Row repeats a node's place in its parent's list, so an
 * edit must leave the two in agreement. RemoveAll, ToTopLevel and AttachToSum first reduce a
 * selection with Outermost, and Request walks the resulting tree.
 */
#include "zelq/client/TreeItemsLines.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_set>

#include "TextRules.h"
#include "zelq/client/AdminLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/client/Value.h"

namespace zelq::client {

// Levels 1, 2, 3, 2, 4 give the parents top, 0, 1, 0, top: the jump from 2 to 4 finds no open
// level 3. A level below 1 counts as 1.
std::vector<int> LevelParents(const std::vector<int>& iLevels) {
  constexpr int kNone = -2;
  std::vector<int> parents(iLevels.size(), TTreeItems::kTop);
  // The latest record of every level still open; a record whose level above has none starts at
  // the top, and the records below it go on from it.
  std::vector<int> latest{kNone};
  for (std::size_t r = 0; r < iLevels.size(); ++r) {
    const std::size_t level = std::size_t(std::max(iLevels[r], 1));
    const int above = level - 1 < latest.size() ? latest[level - 1] : kNone;
    parents[r] = above == kNone ? TTreeItems::kTop : above;
    // Going shallower, this cuts off the deeper levels, so a later record can't attach to a
    // finished branch; going deeper, it fills the skipped levels with kNone.
    latest.resize(level + 1, kNone);
    latest[level] = int(r);
  }
  return parents;
}

void TTreeItems::Clear() {
  FNodes.clear();
  FTop.clear();
  FCount = 0;
}

void TTreeItems::Build(const std::vector<int>& iLevels, std::vector<TTreeItemNode> iNodes) {
  Clear();
  const std::vector<int> parents = LevelParents(iLevels);
  // Sized in full before the loop, because e and siblings are references into FNodes and growth
  // would invalidate them.
  FNodes.resize(iNodes.size());
  for (std::size_t r = 0; r < iNodes.size(); ++r) {
    TEntry& e = FNodes[r];
    e.Data = std::move(iNodes[r]);
    // Nodes beyond the end of iLevels go to the top. A parent is an earlier record, so appending
    // in record order also puts the siblings in order.
    e.Parent = r < parents.size() ? parents[r] : kTop;
    std::vector<int>& siblings = ChildrenOf(e.Parent);
    e.Row = int(siblings.size());
    siblings.push_back(int(r));
  }
  FCount = int(FNodes.size());
}

void TTreeItems::Renumber(int iParent, int iFrom) {
  const std::vector<int>& siblings = Children(iParent);
  for (std::size_t i = std::size_t(std::max(iFrom, 0)); i < siblings.size(); ++i)
    FNodes[std::size_t(siblings[i])].Row = int(i);
}

// Takes the node out by its stored Row without a search, so Row must be exact here. The node keeps
// its old Parent and Row, which Link then overwrites.
void TTreeItems::Unlink(int iId) {
  TEntry& e = FNodes[std::size_t(iId)];
  std::vector<int>& siblings = ChildrenOf(e.Parent);
  siblings.erase(siblings.begin() + e.Row);
  Renumber(e.Parent, e.Row);
}

void TTreeItems::Link(int iId, int iParent, int iRow) {
  std::vector<int>& siblings = ChildrenOf(iParent);
  // A negative row or one past the end appends; a row equal to the size does the same.
  const int row = iRow < 0 || iRow > int(siblings.size()) ? int(siblings.size()) : iRow;
  siblings.insert(siblings.begin() + row, iId);
  FNodes[std::size_t(iId)].Parent = iParent;
  Renumber(iParent, row);
}

int TTreeItems::Insert(int iParent, int iRow, TTreeItemNode iNode) {
  // Ids of removed nodes are not used again, so the new id is the array's size and not FCount,
  // which counts living nodes.
  const int id = int(FNodes.size());
  FNodes.push_back({std::move(iNode), kTop, 0, {}, true});
  Link(id, iParent, iRow);
  ++FCount;
  return id;
}

void TTreeItems::Remove(int iId) {
  if (!Alive(iId)) return;
  // Only the root of the branch needs unlinking; the nodes below it lose their places when their
  // parent's list is cleared.
  Unlink(iId);
  std::vector<int> pending{iId};
  while (!pending.empty()) {
    const int id = pending.back();
    pending.pop_back();
    TEntry& e = FNodes[std::size_t(id)];
    e.Alive = false;
    --FCount;
    pending.insert(pending.end(), e.Children.begin(), e.Children.end());
    e.Children.clear();
  }
}

// iRow counts after the node has been taken out: moving A to row 2 among A, B, C gives B, C, A. A
// target inside the node's own branch is refused, as it would close a loop that the walks up
// through Parent could not leave.
bool TTreeItems::Move(int iId, int iParent, int iRow) {
  if (!Alive(iId) || (iParent != kTop && (!Alive(iParent) || Within(iParent, iId)))) return false;
  Unlink(iId);
  Link(iId, iParent, iRow);
  return true;
}

int TTreeItems::Depth(int iId) const {
  int depth = 0;
  for (int p = Parent(iId); p != kTop; p = Parent(p)) ++depth;
  return depth;
}

// A node lies within itself, so Move and AttachToSum also refuse a node as its own parent. kTop as
// ancestor gives false.
bool TTreeItems::Within(int iId, int iAncestor) const {
  for (int p = iId; p != kTop; p = Parent(p))
    if (p == iAncestor) return true;
  return false;
}

std::vector<int> TTreeItems::DepthFirst() const {
  std::vector<int> order;
  order.reserve(std::size_t(FCount));
  std::vector<std::pair<int, std::size_t>> stack{{kTop, 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    const std::vector<int>& children = Children(parent);
    if (next >= children.size()) {
      stack.pop_back();
      continue;
    }
    // The position is advanced before emplace_back below, which may move the stack's storage and
    // leave parent and next dangling.
    const int id = children[next++];
    order.push_back(id);
    if (!FNodes[std::size_t(id)].Children.empty()) stack.emplace_back(id, 0);
  }
  return order;
}

// Returns the chosen living nodes that have no chosen ancestor, without duplicates and in tree
// order, whatever the order of iIds. If A, its child A1 and a separate B are chosen, the result is
// A and B, and A1 travels with A.
std::vector<int> TTreeItems::Outermost(const std::vector<int>& iIds) const {
  std::unordered_set<int> chosen;
  for (int id : iIds)
    if (Alive(id)) chosen.insert(id);
  std::vector<int> out;
  for (int id : DepthFirst()) {
    if (!chosen.count(id)) continue;
    bool inner = false;
    for (int p = Parent(id); p != kTop && !inner; p = Parent(p)) inner = chosen.count(p) > 0;
    if (!inner) out.push_back(id);
  }
  return out;
}

// Dropped on a sum, the nodes become its last children; dropped on an item, they follow it as
// siblings; without a living target they end the top level.
std::vector<int> TTreeItems::AddItems(int iTarget, std::vector<TTreeItemNode> iNodes) {
  std::vector<int> ids;
  int parent = kTop, row = -1;
  if (Alive(iTarget)) {
    if (Node(iTarget).IsSum()) {
      parent = iTarget;
    } else {
      parent = Parent(iTarget);
      row = Row(iTarget) + 1;
    }
  }
  for (TTreeItemNode& n : iNodes) {
    ids.push_back(Insert(parent, row, std::move(n)));
    // Keeps the given order: behind an item at row 2, three nodes take rows 3, 4 and 5. Row -1
    // stays, since appending keeps the order by itself.
    if (row >= 0) ++row;
  }
  return ids;
}

void TTreeItems::MoveSiblings(const std::vector<int>& iSelected, bool iUp) {
  std::map<int, std::vector<int>> byParent;
  for (int id : iSelected)
    if (Alive(id)) byParent[Parent(id)].push_back(id);
  for (auto& [parent, ids] : byParent) {
    // Up from the first selected to the last, each before its neighbour above (selected or not);
    // down from the last to the first, each behind its neighbour below. The rows are kept in the
    // nodes as they swap, so each step is one swap.
    std::sort(ids.begin(), ids.end(), [this](int a, int b) { return Row(a) < Row(b); });
    // A duplicate would move its node twice. Equal ids are adjacent after the sort because
    // siblings have different rows.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (!iUp) std::reverse(ids.begin(), ids.end());
    std::vector<int>& siblings = ChildrenOf(parent);
    for (int id : ids) {
      const int row = Row(id), other = iUp ? row - 1 : row + 1;
      // A node already at the edge stays, but the next selected one still swaps with it: A and B
      // moved up in A, B, C give B, A, C.
      if (other < 0 || other >= int(siblings.size())) continue;
      std::swap(siblings[std::size_t(row)], siblings[std::size_t(other)]);
      FNodes[std::size_t(siblings[std::size_t(row)])].Row = row;
      FNodes[std::size_t(siblings[std::size_t(other)])].Row = other;
    }
  }
}

void TTreeItems::RemoveAll(const std::vector<int>& iIds) {
  // Marked first, then each parent's children taken out in one pass.
  std::vector<int> parents;
  for (int id : Outermost(iIds)) {
    parents.push_back(Parent(id));
    std::vector<int> pending{id};
    while (!pending.empty()) {
      TEntry& e = FNodes[std::size_t(pending.back())];
      pending.pop_back();
      e.Alive = false;
      --FCount;
      pending.insert(pending.end(), e.Children.begin(), e.Children.end());
      e.Children.clear();
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  // These parents are all still in the tree: a parent inside a removed branch would have given its
  // child a chosen ancestor, and Outermost drops such a child.
  for (int p : parents) {
    std::vector<int>& children = ChildrenOf(p);
    children.erase(std::remove_if(children.begin(), children.end(), [this](int c) { return !Alive(c); }),
                   children.end());
    Renumber(p, 0);
  }
}

void TTreeItems::ToTopLevel(const std::vector<int>& iSelected) {
  // Nodes already at the top keep their places; the others are appended in tree order.
  for (int id : Outermost(iSelected))
    if (Parent(id) != kTop) Move(id, kTop, -1);
}

bool TTreeItems::AttachToSum(const std::vector<int>& iDragged, int iSum) {
  if (!Alive(iSum) || !Node(iSum).IsSum()) return false;
  const std::vector<int> dragged = Outermost(iDragged);
  // Checked for the whole selection before the first move, so a refused drag leaves the tree
  // unchanged.
  for (int id : dragged)
    if (Within(iSum, id)) return false;
  for (int id : dragged) Move(id, iSum, -1);
  return !dragged.empty();
}

std::string TreeItemLine(const TTreeItemNode& iNode, std::string_view iParent) {
  std::string line = iNode.IsSum() ? "SUM=" : "ITEM=";
  line += iParent.empty() ? std::string_view("<Top>") : iParent;
  line += '\t';
  line += iNode.Name;
  for (const std::string& c : iNode.Captions) {
    line += '\t';
    line += c;
  }
  // The doubled tab leaves an empty column that ends the captions, whose number varies; the factor
  // and the invisible flag follow it.
  line += "\t\t";
  line += FloatToText(iNode.Factor);
  line += '\t';
  line += iNode.Invisible ? "True" : "False";
  return line;
}

TLines TTreeItems::Request(std::string_view iDimension, std::string_view iTree) const {
  TLines lines{"SET TREE ITEMS", NameLine("DIMENSION", iDimension), NameLine("TREE", iTree)};
  lines.reserve(std::size_t(FCount) + 3);
  // Depth first, without going below an item.
  std::vector<std::pair<int, std::size_t>> stack{{kTop, 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    const std::vector<int>& children = Children(parent);
    if (next >= children.size()) {
      stack.pop_back();
      continue;
    }
    const int id = children[next++];
    const TTreeItemNode& node = Node(id);
    // A node names its parent by text, not by id, and the parent's line comes first because the
    // walk is depth first.
    lines.push_back(TreeItemLine(node, parent == kTop ? std::string_view() : std::string_view(Node(parent).Name)));
    if (node.IsSum() && !FNodes[std::size_t(id)].Children.empty()) stack.emplace_back(id, 0);
  }
  return lines;
}

std::string CaseKey(std::string_view iText) { return detail::UpperAscii(iText); }

// Gives row indexes, not names, and a name repeated in iRows is reported for each of its rows.
std::vector<int> UnusedRows(const std::vector<std::string>& iRows, const std::vector<std::string>& iItemNodes) {
  std::unordered_set<std::string> used;
  used.reserve(iItemNodes.size() * 2);
  for (const std::string& n : iItemNodes) used.insert(CaseKey(n));
  std::vector<int> unused;
  for (std::size_t r = 0; r < iRows.size(); ++r)
    if (!used.count(CaseKey(iRows[r]))) unused.push_back(int(r));
  return unused;
}

// An empty result means the name is accepted. iOtherSums must leave out the sum being renamed, or
// keeping its name would be refused.
std::string SumNameCheck(const std::vector<std::string>& iOtherSums, std::string_view iName) {
  const std::string name = UpperTrim(iName);
  if (name.empty()) return "Sum is empty.";
  for (const std::string& s : iOtherSums)
    if (UpperTrim(s) == name) return "Sum already exists.";
  return {};
}

bool SameMember(const TSubtableMember& iA, const TSubtableMember& iB) {
  return UpperTrim(iA.Dimension) == UpperTrim(iB.Dimension) && UpperTrim(iA.Tree) == UpperTrim(iB.Tree) &&
         UpperTrim(iA.Item) == UpperTrim(iB.Item);
}

bool MemberBefore(const TSubtableMember& iA, const TSubtableMember& iB) {
  // Without regard to case first, as the list sorts; exactly after that, so the order is total.
  const auto key = [](const TSubtableMember& m) {
    // make_tuple copies the strings, so the key stays valid after the lambda returns.
    return std::make_tuple(CaseKey(m.Dimension), m.Sort(), CaseKey(m.Caption()), m.Dimension, m.Caption());
  };
  return key(iA) < key(iB);
}

TLines SubtableItemsRequest(std::string_view iTable, std::string_view iSubtable,
                            const std::vector<TSubtableMember>& iMembers) {
  TLines lines{"SET SUBTABLE ITEMS", NameLine("TABLE", iTable), NameLine("SUBTABLE", iSubtable)};
  for (const TSubtableMember& m : iMembers)
    lines.push_back(m.Tree.empty() ? "ITEM=[" + m.Dimension + "].[" + m.Item + "]"
                                   : "TREE=[" + m.Dimension + "].[" + m.Tree + "].[" + m.Item + "]");
  return lines;
}

}  // namespace zelq::client
