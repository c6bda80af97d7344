#pragma once
// A tree of one dimension: named sums over the dimension's items, level below level, each
// node with a factor (its weight in the sum above) and an invisible flag. Queries roll up
// and filter along it, item restrictions take their items from its sums, and subtrees pick
// nodes out of it. The tree list of the dimension owns every tree (TreeList.h); a tree owns
// its top sum with everything below it and two indexes: sums by name (the top excluded)
// and tree items by item number. An item may stand under several sums: the item index
// keeps every placement, so removing one leaves the others found.
// Not locked: read and changed under the lock of the database; loading and saving of trees
// of different dimensions run at once and touch only their own tree.
// Depth: sums stand at most MaxDepth levels below the top (what the loader reads back);
// every walk over a tree keeps its own stack (WalkBelow), never the thread's.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/unordered/unordered_flat_map.hpp>
#include <deque>

#include "zelq/core/Identifier.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/dimensions/SubtreeList.h"

namespace zelq::core {
class TCommand;
class TDatabase;
class TDatabaseSave;
class TFileReader;
class TFileWriter;
}  // namespace zelq::core

namespace zelq::dimensions {

class TDimension;
class TItem;
class TTree;
class TTreeSum;

// A child of a sum: a sum or a tree item. Sums and tree items may stand side by side. The
// tree owns every node (sums one by one, tree items packed in a store of its own, so that a
// placement costs its 24 bytes and an index entry rather than a heap block).
class TTreeNode {
public:
  explicit TTreeNode(bool iIsSum) : FIsSum(iIsSum) {}
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;
  bool IsSum() const { return FIsSum; }
  double Factor() const { return FFactor; }
  void SetFactor(double iFactor) { FFactor = iFactor; }
  bool Invisible() const { return FInvisible; }
  void SetInvisible(bool iInvisible) { FInvisible = iInvisible; }

protected:
  ~TTreeNode() = default;

private:
  friend class TTree;
  double FFactor = 1.0;
  std::uint32_t FSlot = 0;  // a tree item's place in its tree's store
  bool FIsSum;
  bool FInvisible = false;
};

// One placement of an item.
class TTreeItem final : public TTreeNode {
public:
  explicit TTreeItem(TItem* iItem) : TTreeNode(false), FItem(iItem) {}
  TItem* Item() const { return FItem; }

private:
  friend class TTree;
  TItem* FItem;
};

// A sum node; known by name only (its number stays -1). Children are added through its
// tree (TTree::AddChild), which registers them in the tree's indexes.
class TTreeSum final : public core::TIdentifier, public TTreeNode {
public:
  explicit TTreeSum(TTree* iTree) : TTreeNode(true), FTree(iTree) {}
  TTree* Tree() const { return FTree; }
  // Levels below the top: 0 for the top, 1 for its children.
  std::int32_t Depth() const { return FDepth; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  TTreeNode* Child(std::int32_t iIndex) const { return FList[static_cast<std::size_t>(iIndex)]; }
  // Every item below, depth first in the order of the tree, through all sub-sums.
  void GetItems(core::TIdentifierArray& ioItems) const;
  // Name, captions, factor and flag of another sum.
  void AssignValues(const TTreeSum& iSum);

private:
  friend class TTree;
  TTree* FTree;
  std::vector<TTreeNode*> FList;  // owned by the tree
  std::int32_t FDepth = 0;
};

// What a walk does after it saw a child (WalkBelow).
enum TTreeStep : std::uint8_t { tsNext, tsBelow, tsStop };

// Every node below iSum, depth first in the order of the tree, on a stack of its own: a
// tree may be deeper than a thread's stack holds frames. iChild(parent, child, depth) sees
// each child in turn (iSum's children at depth 1) and answers whether the walk goes below
// it (a sum), on to the next, or stops; iLeave(sum) follows the children of every sum the
// walk went below, iSum's own last. False when stopped.
template <class TSum, class FChild, class FLeave>
bool WalkBelow(TSum& iSum, FChild&& iChild, FLeave&& iLeave) {
  struct TFrame {
    TSum* Sum;
    std::int32_t Next;
  };
  std::vector<TFrame> stack{{&iSum, 0}};
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next >= frame.Sum->Count()) {
      TSum& done = *frame.Sum;
      stack.pop_back();
      iLeave(done);
      continue;
    }
    TSum& parent = *frame.Sum;
    auto* child = parent.Child(frame.Next++);
    const TTreeStep step = iChild(parent, *child, static_cast<std::int32_t>(stack.size()));
    if (step == tsStop) return false;
    if (step == tsBelow && child->IsSum()) stack.push_back({static_cast<TSum*>(child), 0});
  }
  return true;
}
template <class TSum, class FChild>
bool WalkBelow(TSum& iSum, FChild&& iChild) {
  return WalkBelow(iSum, std::forward<FChild>(iChild), [](TSum&) {});
}

class TTree : public core::TIdentifier {
public:
  // The deepest level of a sum below the top that a tree file may hold: commands refuse
  // what would go deeper, so that whatever they took is read back.
  static constexpr std::int32_t MaxDepth = 10000;

  explicit TTree(TDimension* iDimension);
  ~TTree() override;

  TDimension* Dimension() const { return FDimension; }
  core::TDatabase* Database() const;
  TTreeSum& Top() { return *FTop; }
  const TTreeSum& Top() const { return *FTop; }
  bool AddNewItems() const { return FAddNewItems; }
  // Ignored on the fixed calendar and clock dimensions.
  void SetAddNewItems(bool iValue);
  TSubtreeList& Subtrees() { return *FSubtrees; }
  const TSubtreeList& Subtrees() const { return *FSubtrees; }
  std::int32_t SubtreeCount() const { return FSubtrees->Count(); }
  // The hierarchy changed: the subtrees drop what it no longer has.
  void ChangeTree() { FSubtrees->ChangeTree(); }

  // Appends a new child under iParent and registers it; null when a sum of that name
  // exists (the name is the key and never changes afterwards). Depth is not checked here:
  // the commands and the loader check it first.
  TTreeSum* AddSum(TTreeSum& iParent, std::string iName);
  TTreeItem* AddItem(TTreeSum& iParent, TItem* iItem, double iFactor = 1.0, bool iInvisible = false);
  // Removes the child at iIndex of iParent with everything below it, out of the indexes
  // too; the subtrees are not told (ChangeTree).
  void DeleteChild(TTreeSum& iParent, std::int32_t iIndex);

  // With iTop an empty name or "Top" gives the top sum; otherwise sums below the top only.
  TTreeSum* FindSum(std::string_view iName, bool iTop = false) const;
  // The first placement of the item, or null; every placement.
  TTreeItem* FindItem(std::int32_t iNumber) const;
  TTreeItem* FindItem(std::string_view iName) const;
  std::vector<TTreeItem*> FindItems(std::int32_t iNumber) const;
  std::int32_t SumCount() const { return static_cast<std::int32_t>(FSumHash.size()); }
  std::int64_t PlacementCount() const { return static_cast<std::int64_t>(FFirstItems.size() + FMoreItems.size()); }

  // All sums and tree items go; name, captions, AddNewItems and the top's values stay.
  void Clear();
  // Deep copy of another tree's hierarchy into this (new, empty) tree.
  void Assign(const TTree& iTree);
  // Takes the whole hierarchy of iTree (built apart by an import); iTree is left empty.
  void TakeHierarchy(TTree& iTree);
  // Every tree item / the tree items of the given items go; sums stay.
  void DeleteItems();
  void DeleteItems(const core::TIdentifierArray& iItems);

  void ShowTree(core::TCommand& iCommand) const;
  // The fields of SHOW TREE and the listing of its list, and one record's values.
  static constexpr auto kListFields =
      core::TReplySchema({{"Number", core::fkInteger}, {"Tree", core::fkString}}) + core::kCaptionFields +
      core::TReplySchema({{"Subtrees", core::fkInteger}, {"AddNewItems", core::fkBoolean}});
  void WriteListValues(core::TRecordWriter& ioRecords) const;
  void ShowTreeItems(core::TCommand& iCommand, std::int32_t iMaxLevel, bool iSumsOnly, bool iInvisibles,
                     const TSubtree* iSubtree = nullptr) const;
  void ShowTreeSumItems(core::TCommand& iCommand, std::string_view iSumName) const;
  void SetTreeItems(core::TCommand& iCommand);
  void ImportTree(core::TCommand& iCommand);
  void ExportTree(core::TCommand& iCommand) const;

  // "Trees/<dimension>_<tree>.qdat"; a missing file leaves the tree as it is.
  bool LoadFile(core::TCommand& iCommand);
  bool SaveFile(core::TCommand& iCommand, core::TDatabaseSave& iSave) const;
  std::string FileName() const;

private:
  void Register(TTreeItem* iItem);
  void Unregister(TTreeItem* iItem);
  void DeleteBelow(TTreeSum& iSum, std::unordered_set<const TTreeSum*>& ioSums);
  void DeleteItemsBelow(TTreeSum& iSum, const std::unordered_set<const core::TIdentifier*>* iItems);
  static std::string SumKey(std::string_view iName);

  TDimension* FDimension;
  std::unique_ptr<TTreeSum> FTop;
  std::unique_ptr<TSubtreeList> FSubtrees;
  bool FAddNewItems = false;
  std::vector<std::unique_ptr<TTreeSum>> FSums;  // every sum below the top
  std::deque<TTreeItem> FItemStore;              // every tree item, freed slots included
  std::vector<std::uint32_t> FFreeSlots;
  std::unordered_map<std::string, TTreeSum*> FSumHash;
  // The item index: the first placement of each item number in a flat table (slots of the
  // store), further placements of the same number beside it.
  boost::unordered_flat_map<std::int32_t, std::uint32_t> FFirstItems;
  std::unordered_multimap<std::int32_t, std::uint32_t> FMoreItems;
};

}  // namespace zelq::dimensions
