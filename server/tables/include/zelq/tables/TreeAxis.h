#pragma once
// TTreeAxis: one tree of a dimension, from one sum downwards, laid out as a flat list of
// rows in depth-first order, restricted to the items the user may see and, when asked, to
// the items that occur in a query's result. The tree outputs (TreeOutput.h) accumulate
// values along it and write it.
//
// Rows: the axis's sum itself is the first row (level 0) unless it is the tree's top; its
// children follow one level deeper, each sum followed by its own rows. A row holds the tree
// node (a sum or a tree item), its level, its invisible flag and whether a value reached it.
//
// Owner and threads: made, filled and read by one command under the database's lock; it
// points into the tree, which does not change while the lock is held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/dimensions/ItemList.h"
#include "zelq/dimensions/Subtree.h"
#include "zelq/dimensions/Tree.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
class TDimensionList;
}  // namespace zelq::dimensions

namespace zelq::tables {

struct TTreeAxisValue {
  const dimensions::TTreeNode* AxisObject = nullptr;  // null only for the whole
  std::int32_t Level = 0;
  bool Invisible = false;
  bool Empty = true;

  bool IsSum() const { return AxisObject && AxisObject->IsSum(); }
  const dimensions::TTreeSum* Sum() const {
    return IsSum() ? static_cast<const dimensions::TTreeSum*>(AxisObject) : nullptr;
  }
  const dimensions::TTreeItem* TreeItem() const {
    return AxisObject && !AxisObject->IsSum() ? static_cast<const dimensions::TTreeItem*>(AxisObject) : nullptr;
  }
  double Factor() const { return AxisObject ? AxisObject->Factor() : 1.0; }
  std::string_view Kind() const { return IsSum() ? "Sum" : "Item"; }
  // The sum or the tree item's item by its display format (the name first); "All" for the whole.
  std::string Format(std::string_view iFormat) const;
};

// One row to be written: its index on the axis and the level it is written with.
struct TTreeAxisRow {
  std::int32_t Index = 0;
  std::int32_t Level = 0;
};

// What of the axis a tree output writes (LEVEL, SUMSONLY, INVISIBLES, NULLS, the subtree).
struct TTreeAxisChoice {
  std::int32_t Level = 0;  // > 0: rows of that level and deeper are left out
  bool SumsOnly = false;
  bool Invisibles = false;
  bool Nulls = true;
  // Rows below a subtree entry are tested for visibility (SHOW TABLE TREE) or not (CONSOLIDATE TREE).
  bool ExpandTestsInvisible = false;
};

class TTreeAxis {
public:
  TTreeAxis() = default;

  dimensions::TTreeSum* TreeSum() const { return FTreeSum; }
  dimensions::TTree* Tree() const { return FTreeSum ? FTreeSum->Tree() : nullptr; }
  dimensions::TDimension* Dimension() const { return FTreeSum ? Tree()->Dimension() : nullptr; }
  const dimensions::TSubtree* Subtree() const { return FSubtree; }
  bool SubtreeExpand() const { return FSubtreeExpand; }
  void SetTreeSum(dimensions::TTreeSum* iSum) { FTreeSum = iSum; }
  void SetSubtree(const dimensions::TSubtree* iSubtree, bool iExpand) {
    FSubtree = iSubtree;
    FSubtreeExpand = iExpand;
  }
  // The store level that the tree's dimension reads (its own or the store's calendar or
  // clock dimension); -1 before Load.
  std::int32_t StoreLevel() const { return FStoreLevel; }

  std::vector<TTreeAxisValue>& Values() { return FValues; }
  const std::vector<TTreeAxisValue>& Values() const { return FValues; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FValues.size()); }
  std::int32_t MaxLevel() const { return FMaxLevel; }

  // TREE ("Tree is empty.", "Only one tree allowed."; the dimension must be stored:
  // "Dimension not in table.") and SUBTREE (blank: none; "Subtree not found.").
  bool Load(core::TCommand& iCommand, dimensions::TDimensionList& iList,
            const std::vector<dimensions::TDimension*>& iStoreDimensions, std::string_view iTreeName,
            std::string_view iSubtreeName, bool iSubtreeExpand);
  // Builds the rows; iItems (ascending item numbers), when given and not empty, keeps only
  // the tree items of those items. Returns whether some row is invisible.
  bool Fill(const dimensions::TUserRecords& iVisible, const std::vector<std::int32_t>* iItems = nullptr);
  // Removes sum rows with no row below them.
  void DeleteEmptySums();
  // The row of a subtree entry, -1 when the axis has none.
  std::int32_t FindSubtree(const dimensions::TSubtreeItem& iItem) const;
  // After an invisible row every deeper row that follows it is invisible too.
  void CarryInvisibles();
  // The rows to write and their levels, in order.
  std::vector<TTreeAxisRow> OutputRows(const TTreeAxisChoice& iChoice, bool iHasInvisibles) const;

private:
  void FillSum(const dimensions::TTreeSum& iSum, std::int32_t iLevel, const dimensions::TUserRecords& iVisible,
               const std::vector<std::int32_t>* iItems);

  dimensions::TTreeSum* FTreeSum = nullptr;
  const dimensions::TSubtree* FSubtree = nullptr;
  bool FSubtreeExpand = false;
  std::int32_t FStoreLevel = -1;
  std::vector<TTreeAxisValue> FValues;
  std::int32_t FMaxLevel = -1;
};

}  // namespace zelq::tables
