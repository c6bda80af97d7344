/*
 * Collects the items a query selects for each dimension of a table and decides whether an item
 * number passes. TStorageItemsFilter resolves filter texts to items and places them in the
 * TFilterList of their level, which keeps one TFilter of sorted numbers per dimension used there.
 * Once the lines are read, CheckAttributeDimensions judges the attribute filters, then
 * LoadAndOptimize narrows the lists by subtable and permissions and compacts them. An empty number
 * set means no restriction unless Nothing is set, so a step that empties a set must also set that
 * flag.
 */
#include "zelq/tables/ItemsFilter.h"

#include <algorithm>

#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Subtable.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;
using dimensions::TItem;

// ---- TFilter ----

bool TFilter::Has(std::int32_t iNumber) const { return std::binary_search(Numbers.begin(), Numbers.end(), iNumber); }

// Keeps Numbers sorted and free of duplicates, which the binary search in Has and the merge in
// Intersect rely on. Inserting 5 into {3, 8} gives {3, 5, 8}; inserting it again changes nothing.
void TFilter::Insert(std::int32_t iNumber) {
  const auto at = std::lower_bound(Numbers.begin(), Numbers.end(), iNumber);
  if (at == Numbers.end() || *at != iNumber) Numbers.insert(at, iNumber);
}

// iKeep must be sorted ascending, because set_intersection walks both lists side by side.
void TFilter::Intersect(const std::vector<std::int32_t>& iKeep) {
  std::vector<std::int32_t> kept;
  std::set_intersection(Numbers.begin(), Numbers.end(), iKeep.begin(), iKeep.end(), std::back_inserter(kept));
  Numbers = std::move(kept);
  // {2, 4} kept against {5} leaves no number. Without the flag Optimize would take the filter for
  // an unrestricted one and have it dropped.
  if (Numbers.empty()) Nothing = true;
}

void TFilter::UpdateMinMax() {
  Min = Numbers.empty() ? -1 : Numbers.front();
  Max = Numbers.empty() ? -1 : Numbers.back();
}

// Returns false when the filter restricts nothing and can be dropped. It must not run twice on a
// filter: after an inversion Numbers holds the excluded items, which a second run would take for
// the selected ones.
bool TFilter::Optimize() {
  if (Nothing) return true;
  if (Numbers.empty()) return false;
  const auto& items = Dimension->Items();
  const std::int32_t all = items.Count();
  if (Count() >= all) {
    // Every item that exists is named: the filter restricts nothing (stale numbers of
    // deleted items cannot be named, the parsers resolve only existing items).
    bool every = true;
    for (std::int32_t i = 0; i < all && every; ++i) every = Has(items.Item(i)->Number());
    if (every) return false;
  }
  // Taken before the inversion below, so that Min and Max bound the selected numbers and not the
  // excluded ones.
  UpdateMinMax();
  // Stores the smaller side. With 10 items of which 7 are selected, 7 > 5 holds, so Numbers
  // becomes the 3 others and Invert is set; with 5 selected the list stays as it is.
  if (Count() > all / 2) {
    std::vector<std::int32_t> others;
    for (std::int32_t i = 0; i < all; ++i) {
      const std::int32_t n = items.Item(i)->Number();
      if (!Has(n)) others.push_back(n);
    }
    Numbers = std::move(others);
    Invert = true;
  }
  return true;
}

// ---- TFilterList ----

std::int64_t TFilterList::ItemsCount() const {
  std::int64_t n = 0;
  for (const auto& f : FList) n += f->Count();
  return n;
}

TFilter* TFilterList::FindFilter(const TDimension* iDimension) const {
  for (const auto& f : FList)
    if (f->Dimension == iDimension) return f.get();
  return nullptr;
}

// FList stays ordered by dimension number, which lower_bound needs. The filters are held by
// pointer, so a returned reference outlives later insertions into the list.
TFilter& TFilterList::FindOrCreateFilter(TDimension* iDimension) {
  auto at =
      std::lower_bound(FList.begin(), FList.end(), iDimension->Number(),
                       [](const std::unique_ptr<TFilter>& f, std::int32_t n) { return f->Dimension->Number() < n; });
  if (at != FList.end() && (*at)->Dimension == iDimension) return **at;
  return **FList.insert(at, std::make_unique<TFilter>(iDimension));
}

void TFilterList::AddItem(const TItem* iItem) { FindOrCreateFilter(iItem->Dimension()).Insert(iItem->Number()); }

bool TFilterList::Nothing() const {
  return std::any_of(FList.begin(), FList.end(), [](const auto& f) { return f->Nothing; });
}

// The number has to pass the filters of the list together. A filter can belong to another
// dimension than the level, such as a second date dimension, and then the item is converted to
// that dimension first; with no item found, -1 is tested instead.
bool TFilterList::CheckNumber(std::int32_t iNumber) const {
  for (const auto& f : FList) {
    std::int32_t n = iNumber;
    if (f->Dimension != FDimension) {
      const TItem* item = FDimension->Items().FindItemNumber(iNumber);
      n = item ? FDimensions->ConvertItemNumber(item, f->Dimension) : -1;
    }
    if (!f->Check(n)) return false;
  }
  return true;
}

void TFilterList::Subtable(const TSubtableFilter& iFilter) {
  if (iFilter.Numbers.empty()) return;
  TFilter& filter = FindOrCreateFilter(iFilter.Dimension);
  // A filter without a restriction so far takes over the subtable's numbers. One already marked
  // Nothing goes through Intersect and so stays empty.
  if (filter.Numbers.empty() && !filter.Nothing)
    filter.Numbers = iFilter.Numbers;
  else
    filter.Intersect(iFilter.Numbers);
}

void TFilterList::Permissions(TCommand& iCommand) {
  const auto* user = dynamic_cast<const access::TUser*>(iCommand.User().get());
  if (!user) return;
  const auto& items = FDimension->Items();
  const dimensions::TItemPermission* role =
      user->Role() ? items.RolePermissions().FindPermission(user->Role()) : nullptr;
  const dimensions::TItemPermission* own = items.UserPermissions().FindPermission(user);
  // With no entry for either the role or the user, this dimension stays unrestricted.
  if (!role && !own) return;
  // The permitted items are the union of both entries: role {1, 3} and user {3, 7} give {1, 3, 7}.
  // Sorting and removing duplicates gives the list the form that Numbers and Intersect need.
  std::vector<std::int32_t> allowed;
  for (const auto* p : {role, own})
    if (p)
      for (const core::TIdentifier* i : p->List) allowed.push_back(i->Number());
  std::sort(allowed.begin(), allowed.end());
  allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
  TFilter& filter = FindOrCreateFilter(FDimension);
  if (filter.Numbers.empty() && !filter.Nothing) {
    filter.Numbers = std::move(allowed);
    // An entry with an empty list permits no item, which must not be read as an unrestricted
    // filter.
    if (filter.Numbers.empty()) filter.Nothing = true;
  } else {
    filter.Intersect(allowed);
  }
}

void TFilterList::Optimize() {
  // Runs backwards so that an erase does not shift the indexes still to be visited.
  for (std::size_t i = FList.size(); i-- > 0;)
    if (!FList[i]->Optimize()) FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(i));
}

// ---- TStorageItemsFilter ----

std::int32_t FindDimensionAndDateTime(const std::vector<TDimension*>& iDimensions, const TDimension* iDimension) {
  // An exact match is looked for over all levels first, so that a date dimension of the table is
  // not mistaken for another date level standing before it.
  for (std::size_t i = 0; i < iDimensions.size(); ++i)
    if (iDimensions[i] == iDimension) return static_cast<std::int32_t>(i);
  if (!iDimension) return -1;
  // Otherwise a date dimension falls on the first date level and a time dimension on the first
  // time level; CheckNumber later converts between the two dimensions.
  for (std::size_t i = 0; i < iDimensions.size(); ++i) {
    if (iDimension->IsDate() && iDimensions[i]->IsDate()) return static_cast<std::int32_t>(i);
    if (iDimension->IsTime() && iDimensions[i]->IsTime()) return static_cast<std::int32_t>(i);
  }
  return -1;
}

TStorageItemsFilter::TStorageItemsFilter(TCommand& iCommand, dimensions::TDimensionList& iList,
                                         const std::vector<TDimension*>& iDimensions)
    : FCommand(iCommand), FDimensionList(iList), FDimensions(iDimensions) {
  // FList runs parallel to FDimensions, so a level found by FindLevel indexes both.
  for (TDimension* d : FDimensions) FList.push_back(std::make_unique<TFilterList>(&FDimensionList, d));
}

TStorageItemsFilter::~TStorageItemsFilter() = default;

std::int32_t TStorageItemsFilter::FindLevel(const TDimension* iDimension) const {
  return FindDimensionAndDateTime(FDimensions, iDimension);
}

// The first main date dimension and the first main time dimension used are remembered for the
// filter's lifetime; using a different one later is an error that names both.
bool TStorageItemsFilter::CheckDateTime(const TDimension* iDimension) {
  auto check = [&](bool iMain, const TDimension*& ioFirst, std::string_view iError) {
    if (!iMain) return true;
    if (!ioFirst) ioFirst = iDimension;
    if (ioFirst == iDimension) return true;
    FCommand.Output().Error(iError);
    FCommand.Output().Value("Dimension", ioFirst->Name() + ", " + iDimension->Name());
    return false;
  };
  return check(iDimension->IsDateMain(), FDateDimension, errors::kMoreThanOneDateDimension) &&
         check(iDimension->IsTimeMain(), FTimeDimension, errors::kMoreThanOneTimeDimension);
}

// Reports an error and adds nothing when the item's dimension has no level or conflicts with the
// main date or time dimension already in use.
bool TStorageItemsFilter::Place(const TItem* iItem, bool iFromFilter, std::int32_t iDateOffset) {
  TDimension* dimension = iItem->Dimension();
  const std::int32_t level = FindLevel(dimension);
  if (level < 0) {
    FCommand.Output().Error(errors::kDimensionNotInTable);
    FCommand.Output().Value("Dimension", dimension->Name());
    return false;
  }
  if (!CheckDateTime(dimension)) return false;
  // An offset that leaves the calendar keeps the item (the calendar's own rule).
  if (iDateOffset != 0 && dimension->IsDateMain())
    iItem = FDimensionList.OffsetItem(const_cast<TItem*>(iItem), iDateOffset);
  // The item goes in after the offset, so the list and FFilterDates both get the shifted date.
  FList[static_cast<std::size_t>(level)]->AddItem(iItem);
  // Main date names that came from a filter are collected once each, ignoring case.
  if (iFromFilter && dimension->IsDateMain() &&
      std::none_of(FFilterDates.begin(), FFilterDates.end(),
                   [&](const std::string& n) { return core::SameText(n, iItem->Name()); }))
    FFilterDates.push_back(iItem->Name());
  return true;
}

// Stops at the first item that fails; items placed before it stay in the lists.
bool TStorageItemsFilter::PlaceAll(const core::TIdentifierArray& iItems, bool iFromFilter, std::int32_t iDateOffset) {
  for (const core::TIdentifier* i : iItems)
    if (!Place(static_cast<const TItem*>(i), iFromFilter, iDateOffset)) return false;
  return true;
}

bool TStorageItemsFilter::AddItems(const core::TIdentifierArray& iItems, std::int32_t iDateOffset) {
  return PlaceAll(iItems, false, iDateOffset);
}

bool TStorageItemsFilter::AddItem(const TItem* iItem, std::int32_t iDateOffset) {
  // A null item gives false without an error text.
  return iItem && Place(iItem, false, iDateOffset);
}

// Resolves the whole text before placing an item, so a parse error leaves the lists untouched. Two
// parts name an item, three parts a tree sum.
bool TStorageItemsFilter::AddItem(std::string_view iText, std::int32_t iDateOffset) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  core::TIdentifierArray items;
  for (const auto& path : paths) {
    if (path.empty()) continue;
    if (path.size() == 2) {
      if (!FDimensionList.ParseItems(FCommand, path, items)) return false;
    } else if (path.size() == 3) {
      if (!FDimensionList.ParseTreeSumItems(FCommand, path, items)) return false;
    } else {
      FCommand.Output().Error(errors::kInvalidItem);
      return false;
    }
  }
  return PlaceAll(items, FFromFilter, iDateOffset);
}

bool TStorageItemsFilter::AddRange(std::string_view iText) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  core::TIdentifierArray items;
  for (const auto& path : paths) {
    if (path.empty()) continue;
    if (path.size() != 3) {
      FCommand.Output().Error(errors::kInvalidItem);
      return false;
    }
    if (!FDimensionList.ParseRange(FCommand, path, items)) return false;
  }
  return PlaceAll(items, FFromFilter);
}

bool TStorageItemsFilter::AddTree(std::string_view iText) {
  // The tree sums resolve through the dimension list; their items arrive with the trees.
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  core::TIdentifierArray items;
  for (const auto& path : paths)
    if (!path.empty() && !FDimensionList.ParseTreeSumItems(FCommand, path, items)) return false;
  return PlaceAll(items, FFromFilter);
}

// Places the items path by path, so an error in a later path leaves the earlier ones in the lists.
bool TStorageItemsFilter::AddAttribute(std::string_view iText) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  for (const auto& path : paths) {
    if (path.empty()) continue;
    if (path.size() != 3) {
      FCommand.Output().Error(errors::kInvalidAttribute);
      return false;
    }
    TDimension* dimension = FDimensionList.FindDimension(path[0]);
    if (!dimension) {
      FCommand.Output().Error(errors::kDimensionNotFound);
      FCommand.Output().Value("Dimension", path[0]);
      return false;
    }
    if (FindLevel(dimension) < 0) {
      FCommand.Output().Error(errors::kDimensionNotInTable);
      FCommand.Output().Value("Dimension", dimension->Name());
      return false;
    }
    if (!CheckDateTime(dimension)) return false;
    // Remembered even if the lookup below finds no item, since an empty result would otherwise
    // look like no restriction. CheckAttributeDimensions uses this list to tell the two apart.
    if (std::find(FAttributeDimensions.begin(), FAttributeDimensions.end(), dimension) == FAttributeDimensions.end())
      FAttributeDimensions.push_back(dimension);
    core::TIdentifierArray items;
    dimension->Items().AttributeItems(core::TAttribute{path[1], path[2]}, items);
    if (!PlaceAll(items, FFromFilter)) return false;
  }
  return true;
}

bool TStorageItemsFilter::ReadLine(const std::string& iName, const std::string& iValue) {
  if (iName == "FILTER") return AddItem(iValue);
  if (iName == "FILTERRANGE") return AddRange(iValue);
  if (iName == "FILTERTREE") return AddTree(iValue);
  if (iName == "FILTERATTRIBUTE") return AddAttribute(iValue);
  // Other line names are accepted and ignored; the names are compared exactly, in upper case.
  return true;
}

// Has to run before LoadAndOptimize: Optimize drops a filter that names every item, and the count
// of 0 left behind would be taken here for an attribute without items.
void TStorageItemsFilter::CheckAttributeDimensions() {
  FValid = true;
  for (const TDimension* d : FAttributeDimensions) {
    const std::int32_t level = FindLevel(d);
    if (level < 0 || FList[static_cast<std::size_t>(level)]->ItemsCount() == 0) FValid = false;
  }
}

// The order matters. Subtable and Permissions intersect lists of selected numbers, while Optimize
// may turn a list into excluded ones, so it comes last and the whole method may run once per
// filter.
void TStorageItemsFilter::LoadAndOptimize() {
  if (FSubtable) {
    for (const auto& f : FSubtable->Filters().Filters()) {
      const std::int32_t level = FindLevel(f->Dimension);
      if (level >= 0) FList[static_cast<std::size_t>(level)]->Subtable(*f);
    }
  }
  for (auto& list : FList) list->Permissions(FCommand);
  for (auto& list : FList) list->Optimize();
}

bool TStorageItemsFilter::SelectsNothing() const {
  if (!FValid) return true;
  return std::any_of(FList.begin(), FList.end(), [](const auto& l) { return l->Nothing(); });
}

}  // namespace zelq::tables
