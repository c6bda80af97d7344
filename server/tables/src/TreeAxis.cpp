/*
 * Flattens a dimension tree into a list of rows, each with its level, and picks from that list the
 * rows an answer shows. Load must come first, since it sets the tree sum that Fill walks. The
 * later steps find a row's descendants by level alone: they are the deeper rows that directly
 * follow it. OutputRows returns indexes into the row list, so refilling or thinning the list makes
 * them stale.
 */
#include "zelq/tables/TreeAxis.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/SubtreeList.h"
#include "zelq/tables/ItemsFilter.h"

namespace zelq::tables {

using dimensions::TTreeItem;
using dimensions::TTreeNode;
using dimensions::TTreeSum;

std::string TTreeAxisValue::Format(std::string_view iFormat) const {
  if (const TTreeSum* sum = Sum()) return sum->Format(iFormat, true);
  if (const TTreeItem* item = TreeItem()) return item->Item()->Format(iFormat, true);
  return "All";
}

namespace {
using core::Fail;
}  // namespace

bool TTreeAxis::Load(core::TCommand& iCommand, dimensions::TDimensionList& iList,
                     const std::vector<dimensions::TDimension*>& iStoreDimensions, std::string_view iTreeName,
                     std::string_view iSubtreeName, bool iSubtreeExpand) {
  dimensions::TTreeSumArray sums;
  if (!iList.ParseTreeSums(iCommand, iTreeName, sums)) return false;
  if (sums.empty()) return Fail(iCommand, errors::kTreeIsEmpty, "Tree", iTreeName);
  if (sums.size() > 1) return Fail(iCommand, errors::kOnlyOneTreeAllowed, "Tree", iTreeName);
  dimensions::TDimension* dimension = sums[0]->Tree()->Dimension();
  FStoreLevel = FindDimensionAndDateTime(iStoreDimensions, dimension);
  if (FStoreLevel < 0) return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", dimension->Name());
  FTreeSum = sums[0];
  // An earlier load's subtree is cleared before the new name is looked up, so a blank or unknown
  // name leaves none set.
  FSubtree = nullptr;
  FSubtreeExpand = false;
  if (core::Trim(iSubtreeName).empty()) return true;
  const dimensions::TSubtree* subtree = FTreeSum->Tree()->Subtrees().Find(core::Trim(iSubtreeName));
  if (!subtree) return Fail(iCommand, errors::kSubtreeNotFound, "Subtree", iSubtreeName);
  FSubtree = subtree;
  FSubtreeExpand = iSubtreeExpand;
  return true;
}

// Rows keep pointers to the tree's nodes, so the tree must outlive them. iItems must be ascending
// for the binary search; null or empty means no restriction. Sums are not filtered here, so one
// may end up with no rows below it until DeleteEmptySums runs.
void TTreeAxis::FillSum(const TTreeSum& iSum, std::int32_t iLevel, const dimensions::TUserRecords& iVisible,
                        const std::vector<std::int32_t>* iItems) {
  // The tree's own walk: a tree may be deeper than the stack holds frames.
  dimensions::WalkBelow(iSum, [&](const TTreeSum&, const TTreeNode& iChild, std::int32_t iDepth) {
    if (!iChild.IsSum()) {
      const dimensions::TItem* item = static_cast<const TTreeItem&>(iChild).Item();
      if (!item || !iVisible.Sees(item)) return dimensions::tsNext;
      if (iItems && !iItems->empty() && !std::binary_search(iItems->begin(), iItems->end(), item->Number()))
        return dimensions::tsNext;
    }
    // With iLevel 1, a node at depth 1 gets level 1 and one at depth 2 gets level 2.
    const std::int32_t level = iLevel + iDepth - 1;
    FValues.push_back({&iChild, level, iChild.Invisible(), true});
    FMaxLevel = std::max(FMaxLevel, level);
    return dimensions::tsBelow;
  });
}

// The result tells whether some row is itself marked invisible, not whether filling worked;
// without a loaded tree it is false.
bool TTreeAxis::Fill(const dimensions::TUserRecords& iVisible, const std::vector<std::int32_t>* iItems) {
  FValues.clear();
  FMaxLevel = -1;
  if (!FTreeSum) return false;
  std::int32_t level = 0;
  // The tree's top sum gets no row of its own, so its children start at level 0; another sum takes
  // level 0 and its children start at 1.
  if (FTreeSum != &FTreeSum->Tree()->Top()) {
    FValues.push_back({FTreeSum, 0, FTreeSum->Invisible(), true});
    FMaxLevel = 0;
    level = 1;
  }
  FillSum(*FTreeSum, level, iVisible, iItems);
  return std::any_of(FValues.begin(), FValues.end(), [](const TTreeAxisValue& v) { return v.Invisible; });
}

void TTreeAxis::DeleteEmptySums() {
  // From the last row to the first: a sum row whose next row is not one level deeper has
  // nothing below it left. Removing it keeps the remembered level of the row after it, so
  // the sums above an emptied sum go too.
  std::vector<TTreeAxisValue> kept;
  kept.reserve(FValues.size());
  std::int32_t next = -1;  // the level of the row after the current one; -1: none
  for (auto i = FValues.rbegin(); i != FValues.rend(); ++i) {
    // For a sum at 0, a sum at 1 and an item at 1, the item sets next to 1; the inner sum needs 2
    // and goes, the outer needs 1 and stays.
    if (i->IsSum() && next != i->Level + 1) continue;
    next = i->Level;
    kept.push_back(*i);
  }
  std::reverse(kept.begin(), kept.end());
  FValues = std::move(kept);
}

// Returns the first matching row, or -1 if the entry has none, for instance because its item was
// filtered out.
std::int32_t TTreeAxis::FindSubtree(const dimensions::TSubtreeItem& iItem) const {
  for (std::size_t i = 0; i < FValues.size(); ++i) {
    const TTreeAxisValue& v = FValues[i];
    if (iItem.Kind == dimensions::skSum) {
      if (const TTreeSum* sum = v.Sum(); sum && core::SameText(core::Trim(sum->Name()), core::Trim(iItem.Sum)))
        return static_cast<std::int32_t>(i);
    } else if (const TTreeItem* item = v.TreeItem(); item && item->Item()->Number() == iItem.Item) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

// Spreads invisibility downwards. For levels 0, 1 (invisible), 2, 1, the row at 2 becomes
// invisible and the last row ends the hiding.
void TTreeAxis::CarryInvisibles() {
  std::int32_t hiding = -1;  // the level of the invisible row whose rows are being hidden
  for (TTreeAxisValue& v : FValues) {
    if (hiding >= 0 && v.Level > hiding) {
      v.Invisible = true;
      continue;
    }
    hiding = v.Invisible ? v.Level : -1;
  }
}

std::vector<TTreeAxisRow> TTreeAxis::OutputRows(const TTreeAxisChoice& iChoice, bool iHasInvisibles) const {
  std::vector<TTreeAxisRow> rows;
  const bool hideInvisible = !iChoice.Invisibles && iHasInvisibles;
  auto visible = [&](const TTreeAxisValue& v) { return !hideInvisible || !v.Invisible; };
  auto shown = [&](const TTreeAxisValue& v) { return iChoice.Nulls || !v.Empty; };
  if (!FSubtree) {
    for (std::size_t i = 0; i < FValues.size(); ++i) {
      const TTreeAxisValue& v = FValues[i];
      // A limit of 2 keeps levels 0 and 1; 0 means no limit.
      if (iChoice.Level > 0 && v.Level >= iChoice.Level) continue;
      if (!shown(v) || (iChoice.SumsOnly && !v.IsSum()) || !visible(v) || !v.AxisObject) continue;
      rows.push_back({static_cast<std::int32_t>(i), v.Level});
    }
    return rows;
  }
  // Rows follow the subtree's order, not the tree's, and a row can appear twice when one entry
  // lies below another expanded one.
  for (const dimensions::TSubtreeItem& entry : FSubtree->Items()) {
    if (iChoice.SumsOnly && entry.Kind == dimensions::skItem) continue;
    const std::int32_t found = FindSubtree(entry);
    if (found < 0) continue;
    const TTreeAxisValue& top = FValues[static_cast<std::size_t>(found)];
    // A rejected entry takes its whole expansion with it.
    if (!shown(top) || !visible(top)) continue;
    rows.push_back({found, 0});
    if (!FSubtreeExpand) continue;
    // The first row not deeper than the entry ends its descendants.
    for (std::size_t i = static_cast<std::size_t>(found) + 1; i < FValues.size() && FValues[i].Level > top.Level; ++i) {
      const TTreeAxisValue& v = FValues[i];
      // Levels count from the entry: below an entry at level 2, a row at 4 is output at 2.
      const std::int32_t d = v.Level - top.Level;
      if (iChoice.Level > 0 && d > iChoice.Level - 1) continue;
      if (!shown(v) || (iChoice.SumsOnly && !v.IsSum())) continue;
      if (iChoice.ExpandTestsInvisible && !visible(v)) continue;
      rows.push_back({static_cast<std::int32_t>(i), d});
    }
  }
  return rows;
}

}  // namespace zelq::tables
