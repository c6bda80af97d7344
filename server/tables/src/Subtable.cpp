/*
 * Keeps the named subtables of a table, each a choice of items that limits the table by dimension.
 * A subtable stores its sources, which are tree sums and single items, and the filters expanded
 * from them by FiltersFromSource. Commands enter through TSubtableList, which finds or creates the
 * subtable and turns exceptions into command errors. Changes to trees, items and dimensions are
 * passed to the subtables so that sources and filters follow. Saving writes one list file and one
 * file per subtable, and loading reads the list first because the other file names depend on its
 * numbers.
 */
#include "zelq/tables/Subtable.h"

#include <algorithm>

#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/MemberCommands.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/dimensions/TreeList.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/Table.h"

namespace zelq::tables {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using dimensions::TDimension;
using dimensions::TItem;

// ---- filters ----

bool TSubtableFilter::Has(std::int32_t iNumber) const {
  // Relies on Numbers being in ascending order, which Insert maintains.
  return std::binary_search(Numbers.begin(), Numbers.end(), iNumber);
}

void TSubtableFilter::Insert(std::int32_t iNumber) {
  // The number goes to its sorted place, and one already present is ignored. Inserting 5 into 2
  // and 9 gives 2, 5, 9; inserting 5 again changes nothing.
  const auto at = std::lower_bound(Numbers.begin(), Numbers.end(), iNumber);
  if (at == Numbers.end() || *at != iNumber) Numbers.insert(at, iNumber);
}

std::int64_t TSubtableFilterList::ItemsCount() const {
  std::int64_t n = 0;
  for (const auto& f : FList) n += f->Count();
  return n;
}

TSubtableFilter* TSubtableFilterList::FindFilter(const TDimension* iDimension) const {
  for (const auto& f : FList)
    if (f->Dimension == iDimension) return f.get();
  return nullptr;
}

TSubtableFilter& TSubtableFilterList::FindOrCreateFilter(TDimension* iDimension) {
  // Filters are ordered by dimension number. Since the list holds pointers, a returned filter
  // stays in place when others are inserted before it, until it is itself removed.
  auto at = std::lower_bound(
      FList.begin(), FList.end(), iDimension->Number(),
      [](const std::unique_ptr<TSubtableFilter>& f, std::int32_t n) { return f->Dimension->Number() < n; });
  if (at != FList.end() && (*at)->Dimension == iDimension) return **at;
  return **FList.insert(at, std::make_unique<TSubtableFilter>(iDimension));
}

void TSubtableFilterList::Assign(const TSubtableFilterList& iList) {
  // Makes a deep copy, so both lists can change independently afterwards. The target is emptied
  // first, so iList must not be this list.
  FList.clear();
  for (const auto& f : iList.FList) {
    auto copy = std::make_unique<TSubtableFilter>(f->Dimension);
    copy->Numbers = f->Numbers;
    FList.push_back(std::move(copy));
  }
}

bool TSubtableFilterList::Accepts(const TDimension* iDimension) const {
  return FindDimensionAndDateTime(FTable->Dimensions(), iDimension) >= 0;
}

bool TSubtableFilterList::AddItem(TCommand* iCommand, TDimension* iDimension, std::int32_t iNumber) {
  // A null command makes the refusal silent, which FiltersFromSource and LoadFile use to skip an
  // item and go on. With a command, the error names the dimension.
  if (!Accepts(iDimension)) {
    if (iCommand) {
      iCommand->Output().Error(errors::kDimensionNotInTable);
      iCommand->Output().Value("Dimension", iDimension->Name());
    }
    return false;
  }
  FindOrCreateFilter(iDimension).Insert(iNumber);
  return true;
}

void TSubtableFilterList::DeleteDimension(const TDimension* iDimension) {
  std::erase_if(FList, [&](const auto& f) { return f->Dimension == iDimension; });
}

void TSubtableFilterList::DeleteItems(const TDimension* iDimension, const std::vector<std::int32_t>& iSorted) {
  TSubtableFilter* f = FindFilter(iDimension);
  if (!f) return;
  std::vector<std::int32_t> kept;
  // Both ranges have to be ascending for the set difference. Numbers 2, 5, 9 without 5, 7 leave 2,
  // 9.
  std::set_difference(f->Numbers.begin(), f->Numbers.end(), iSorted.begin(), iSorted.end(), std::back_inserter(kept));
  f->Numbers = std::move(kept);
  // A filter that has lost its last number is removed, so no emptied filter stays behind. The
  // pointer f is invalid after this.
  if (f->Numbers.empty()) DeleteDimension(iDimension);
}

// ---- one subtable ----

auto TSubtableSourceItem::operator<=>(const TSubtableSourceItem& o) const {
  // Orders by dimension number first and item number second, with a missing dimension counted as
  // -1. Item 9 of dimension 2 thus comes before item 1 of dimension 3. The sorted source lists
  // depend on this order.
  const std::int32_t a = Dimension ? Dimension->Number() : -1, b = o.Dimension ? o.Dimension->Number() : -1;
  if (a != b) return a <=> b;
  return Number <=> o.Number;
}

namespace {

// The sum a source names in its dimension's tree: "Top" is the tree's top sum, which
// stands for every item of the tree; null when the tree or the sum is gone.
const dimensions::TTreeSum* FindSourceSum(const TSubtableSourceSum& iSource,
                                          const dimensions::TTree** oTree = nullptr) {
  // A source keeps the tree's number and the sum's name rather than pointers, so it is looked up
  // afresh at each use and may have vanished. oTree is filled even if only the sum is missing.
  const dimensions::TTree* tree = iSource.Dimension->Trees().FindNumber(iSource.Tree);
  if (oTree) *oTree = tree;
  return tree ? tree->FindSum(iSource.Sum, true) : nullptr;
}

}  // namespace

void TSubtable::FiltersFromSource() {
  // The filters are rebuilt from nothing, so whatever the sources do not yield is gone afterwards.
  // An item reached through both a sum and a single entry appears once, because Insert ignores
  // repeats.
  FFilters.Clear();
  // Source sums expand through the trees of their dimensions, then the single items; an
  // item whose dimension the table lacks is skipped, not the rest of the list.
  for (const TSubtableSourceSum& s : SourceSums) {
    const dimensions::TTreeSum* sum = FindSourceSum(s);
    if (!sum) continue;
    TIdentifierArray items;
    sum->GetItems(items);
    for (TIdentifier* i : items) {
      auto* item = static_cast<TItem*>(i);
      FFilters.AddItem(nullptr, item->Dimension(), item->Number());
    }
  }
  for (const TSubtableSourceItem& s : SourceItems) FFilters.AddItem(nullptr, s.Dimension, s.Number);
}

void TSubtable::ChangeTree(const TIdentifier& iTree) {
  const auto& tree = static_cast<const dimensions::TTree&>(iTree);
  bool changed = false;
  // Runs backwards so that erasing an entry does not move the ones still to be visited.
  for (std::size_t i = SourceSums.size(); i-- > 0;) {
    const TSubtableSourceSum& s = SourceSums[i];
    if (s.Dimension != tree.Dimension() || s.Tree != tree.Number()) continue;
    changed = true;
    if (!FindSourceSum(s)) SourceSums.erase(SourceSums.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The rebuild is needed even when no source was erased, because a sum that still exists may now
  // contain other items.
  if (changed) FiltersFromSource();
}

void TSubtable::DeleteTrees(const TIdentifierArray& iTrees) {
  const auto before = SourceSums.size();
  // Tree numbers are compared together with their dimension, as the number alone does not identify
  // a tree here. The sources go first, so the rebuild no longer expands the deleted trees.
  std::erase_if(SourceSums, [&](const TSubtableSourceSum& s) {
    return std::any_of(iTrees.begin(), iTrees.end(), [&](const TIdentifier* t) {
      const auto* tree = static_cast<const dimensions::TTree*>(t);
      return tree->Dimension() == s.Dimension && tree->Number() == s.Tree;
    });
  });
  if (SourceSums.size() != before) FiltersFromSource();
}

namespace {

// The field order must agree with the order of values in WriteSubtableValues: number, name,
// captions, item count.
constexpr auto kSubtableFields = core::TReplySchema({{"Number", core::fkInteger}, {"Subtable", core::fkString}}) +
                                 core::kCaptionFields + core::TReplySchema({{"Items", core::fkInteger}});

void WriteSubtableValues(core::TRecordWriter& ioRecords, const TSubtable& iSubtable) {
  ioRecords.Add(iSubtable.Number(), iSubtable.Name(), core::TCaptionValues{iSubtable},
                static_cast<std::int32_t>(iSubtable.Filters().ItemsCount()));
}

}  // namespace

core::TRecordWriter SubtableRecords(TCommand& iCommand) {
  // The rows are opened without their own statistic, so the callers write the Records value
  // themselves.
  return iCommand.Records(kSubtableFields, core::rsNoStatistic);
}

void TSubtable::ShowSubtable(TCommand& iCommand) const {
  auto records = SubtableRecords(iCommand);
  WriteSubtableValues(records, *this);
  records.Finish();
  iCommand.Statistic().Value("Records", 1);
  iCommand.Output().OK();
}

// Lists the sources as they were chosen, not the items they expand to. A subtable with one tree
// sum of 50 items therefore shows a single row.
void TSubtable::ShowSubtableItems(TCommand& iCommand) const {
  static constexpr auto kFields =
      core::TReplySchema({{"Dimension", core::fkString}, {"Tree", core::fkString}, {"Item", core::fkString}}) +
      core::kCaptionFields;
  auto records = iCommand.Records(kFields, core::rsNoStatistic);
  std::int32_t written = 0;
  for (const TSubtableSourceSum& s : SourceSums) {
    const dimensions::TTree* tree = nullptr;
    const dimensions::TTreeSum* sum = FindSourceSum(s, &tree);
    if (!sum) continue;
    // The top sum is shown under the fixed name Top, the same word that SetSubtableItems stores
    // for it.
    records.Add(s.Dimension->Name(), tree->Name(), sum == &tree->Top() ? std::string("Top") : sum->Name(),
                core::TCaptionValues{*sum});
    ++written;
  }
  for (const TSubtableSourceItem& s : SourceItems) {
    const TItem* item = s.Dimension->Items().FindItemNumber(s.Number);
    // Items that no longer exist or that the user may not see are left out, and they are missing
    // from the Records count too.
    if (!item || !s.Dimension->Items().CheckPermission(iCommand.User().get(), item)) continue;
    // The tree column stays empty for a single item, which tells it apart from a sum.
    records.Add(s.Dimension->Name(), "", item->Name(), core::TCaptionValues{*item});
    ++written;
  }
  records.Finish();
  iCommand.Statistic().Value("Records", written);
  iCommand.Output().OK();
}

void TSubtable::SetSubtableItems(TCommand& iCommand) {
  dimensions::TDimensionList& list = FTable.DimensionList();
  // The new sources are gathered in local lists, so an error in a later argument leaves the
  // subtable as it was.
  std::vector<TSubtableSourceItem> items;
  std::vector<TSubtableSourceSum> sums;
  for (const core::TArgument& argument : core::TArguments(iCommand)) {
    const std::string_view name = argument.Name, value = argument.Value;
    if (name == "ITEM") {
      TIdentifierArray parsed;
      if (!list.ParseItems(iCommand, value, parsed)) return;
      for (TIdentifier* p : parsed) {
        TItem* item = static_cast<TItem*>(p);
        if (!FFilters.Accepts(item->Dimension())) {
          iCommand.Output().Error(errors::kDimensionNotInTable);
          iCommand.Output().Value("Dimension", item->Dimension()->Name());
          return;
        }
        const TSubtableSourceItem s{item->Dimension(), item->Number()};
        // Inserting at the sorted place keeps the list ordered and free of duplicates, even when
        // several ITEM arguments name the same item.
        const auto at = std::lower_bound(items.begin(), items.end(), s);
        if (at == items.end() || !(*at == s)) items.insert(at, s);
      }
    } else if (name == "TREE") {
      dimensions::TTreeSumArray parsed;
      if (!list.ParseTreeSums(iCommand, value, parsed)) return;
      for (const dimensions::TTreeSum* sum : parsed) {
        const dimensions::TTree* tree = sum->Tree();
        TDimension* dimension = tree->Dimension();
        if (!FFilters.Accepts(dimension)) {
          iCommand.Output().Error(errors::kDimensionNotInTable);
          iCommand.Output().Value("Dimension", dimension->Name());
          return;
        }
        // [dimension].[tree] names the tree's top sum, kept as "Top".
        TSubtableSourceSum source{dimension, tree->Number(), sum == &tree->Top() ? std::string("Top") : sum->Name()};
        // Sums are not sorted but keep the order of the arguments, so a repeat is found by
        // comparing dimension, tree and trimmed name with those gathered so far.
        const bool twice = std::any_of(sums.begin(), sums.end(), [&](const TSubtableSourceSum& o) {
          return o.Dimension == source.Dimension && o.Tree == source.Tree &&
                 core::SameText(core::Trim(o.Sum), core::Trim(source.Sum));
        });
        if (!twice) sums.push_back(std::move(source));
      }
    }
  }
  // The argument lists replace the former sources entirely; a command with neither ITEM nor TREE
  // empties the subtable. The filters must be rebuilt after both lists are in place.
  SourceItems = std::move(items);
  SourceSums = std::move(sums);
  FiltersFromSource();
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(SourceSums.size() + SourceItems.size()));
  iCommand.Output().OK();
}

void TSubtable::DeleteDimension(const TDimension* iDimension) {
  // Sources and filters are cut separately here, so no rebuild is needed.
  std::erase_if(SourceSums, [&](const TSubtableSourceSum& s) { return s.Dimension == iDimension; });
  std::erase_if(SourceItems, [&](const TSubtableSourceItem& s) { return s.Dimension == iDimension; });
  FFilters.DeleteDimension(iDimension);
}

void TSubtable::DeleteItems(const TDimension* iDimension, const std::vector<std::int32_t>& iSorted) {
  const auto before = SourceItems.size();
  std::erase_if(SourceItems, [&](const TSubtableSourceItem& s) {
    return s.Dimension == iDimension && std::binary_search(iSorted.begin(), iSorted.end(), s.Number);
  });
  // The rebuild has to come before the filters are cut. A tree sum may still expand to a deleted
  // item, and rebuilding afterwards would bring that item back.
  if (SourceItems.size() != before) FiltersFromSource();
  FFilters.DeleteItems(iDimension, iSorted);
}

std::string SubtableFileName(const TTable& iTable, const TSubtable& iSubtable) {
  // Table 3 with subtable 12 gives 3_12.qdat, next to the table's list file 3_List.qdat.
  return std::to_string(iTable.Number()) + "_" + std::to_string(iSubtable.Number()) + ".qdat";
}

std::string SubtableListFileName(const TTable& iTable) { return std::to_string(iTable.Number()) + "_List.qdat"; }

bool TSubtable::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) const {
  // Each section starts with its name and a count, and LoadFile reads the values in the same
  // order, so the two must be changed together. Dimensions and items are written as numbers, to be
  // resolved again on loading.
  return iSave.WriteValueFile(iCommand, "Subtables", SubtableFileName(FTable, *this), [this](core::TFileWriter& w) {
    w.WriteCaptions(Captions());
    w.WriteString("Items");
    // The count is the total over all dimensions and has to equal the number of pairs that follow,
    // one per filter number.
    w.WriteInteger(static_cast<std::int32_t>(FFilters.ItemsCount()));
    for (const auto& f : FFilters.Filters())
      for (std::int32_t n : f->Numbers) {
        w.WriteInteger(f->Dimension->Number());
        w.WriteInteger(n);
      }
    w.WriteString("SourceSums");
    w.WriteInteger(static_cast<std::int32_t>(SourceSums.size()));
    for (const auto& s : SourceSums) {
      w.WriteInteger(s.Dimension->Number());
      w.WriteInteger(s.Tree);
      w.WriteString(s.Sum);
    }
    w.WriteString("SourceItems");
    w.WriteInteger(static_cast<std::int32_t>(SourceItems.size()));
    for (const auto& s : SourceItems) {
      w.WriteInteger(s.Dimension->Number());
      w.WriteInteger(s.Number);
    }
  });
}

bool TSubtable::LoadFile(TCommand& iCommand) {
  dimensions::TDimensionList& list = FTable.DimensionList();
  // The file name contains the subtable's number, so the number must be set before this call.
  const std::string path =
      core::DatabaseFilePath(FTable.Database().Directory(), "Subtables", SubtableFileName(FTable, *this));
  // Starts from the present captions, which remain if the file has no Captions section.
  core::TCaptionArray captions = Captions();
  auto resolve = [&](std::int32_t iDimension, std::int32_t iItem) -> TItem* {
    TDimension* d = list.FindNumber(iDimension);
    return d ? d->Items().FindItemNumber(iItem) : nullptr;
  };
  // As with SetSubtableItems, everything is read into locals first, so a failed load leaves the
  // subtable unchanged.
  TSubtableFilterList filters(FTable);
  std::vector<TSubtableSourceSum> sums;
  std::vector<TSubtableSourceItem> items;
  const bool loaded = core::LoadValueFile(iCommand, path, [&](core::TFileReader& r, const std::string& iSection) {
    if (iSection == "Captions") {
      r.ReadCaptions(captions);
    } else if (iSection == "Items") {
      const std::int32_t n = r.ReadCount();
      for (std::int32_t i = 0; i < n; ++i) {
        // Both numbers are read before anything is checked, so a skipped entry does not throw the
        // following reads out of step.
        const std::int32_t d = r.ReadInteger(), number = r.ReadInteger();
        // What no longer resolves, or what the table no longer holds, is dropped.
        TItem* item = resolve(d, number);
        if (!item) continue;
        filters.AddItem(nullptr, item->Dimension(), number);
        // Files before version 10 had no sources: their items are the sources too.
        if (r.Version() <= 9) items.push_back({item->Dimension(), number});
      }
      // Sorting must precede the removal of repeats, as std::unique only compares neighbours. The
      // result has the same form that SetSubtableItems produces.
      std::sort(items.begin(), items.end());
      items.erase(std::unique(items.begin(), items.end()), items.end());
    } else if (iSection == "SourceSums") {
      sums.clear();
      const std::int32_t n = r.ReadCount();
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t d = r.ReadInteger(), tree = r.ReadInteger();
        std::string sum = r.ReadString();
        // Only the dimension is checked here. The tree and the sum may be missing, which
        // FindSourceSum notices when the source is used.
        if (TDimension* dimension = list.FindNumber(d)) sums.push_back({dimension, tree, std::move(sum)});
      }
    } else if (iSection == "SourceItems") {
      // An explicit source section replaces whatever the Items section may have put into this
      // list.
      items.clear();
      const std::int32_t n = r.ReadCount();
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t d = r.ReadInteger(), number = r.ReadInteger();
        if (TItem* item = resolve(d, number)) items.push_back({item->Dimension(), number});
      }
      std::sort(items.begin(), items.end());
      items.erase(std::unique(items.begin(), items.end()), items.end());
    }
    return true;
  });
  if (!loaded) return false;
  SetCaptions(captions);
  // The filters are taken from the file's Items section and not expanded anew from the sources.
  FFilters.Assign(filters);
  SourceSums = std::move(sums);
  SourceItems = std::move(items);
  return true;
}

// ---- the list ----

TSubtableList::TSubtableList(TTable& iTable) : TOwnedList<TSubtable>(&iTable, "Subtable", 1024), FTable(iTable) {}

TSubtable* TSubtableList::CreateSubtable(TCommand& iCommand, bool iShow) {
  try {
    // Returns null when no subtable was made. SetSubtableItems passes iShow as false because it
    // writes its own reply.
    TSubtable* created = core::CreateMember(*this, iCommand, [&] { return std::make_unique<TSubtable>(FTable); });
    if (created && iShow) created->ShowSubtable(iCommand);
    return created;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListCreateSubtable);
    return nullptr;
  }
}

void TSubtableList::CopySubtable(TCommand& iCommand) {
  try {
    TSubtable* copy = core::CopyMember(
        *this, iCommand, [&] { return std::make_unique<TSubtable>(FTable); },
        [](TSubtable& iCopy, const TSubtable& iSource) {
          iCopy.SetCaptions(iSource.Captions());
          iCopy.SourceSums = iSource.SourceSums;
          iCopy.SourceItems = iSource.SourceItems;
          iCopy.Filters().Assign(iSource.Filters());
        });
    if (copy) copy->ShowSubtable(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListCopySubtable);
  }
}

void TSubtableList::EditSubtable(TCommand& iCommand) {
  try {
    if (TSubtable* subtable = core::EditMember(*this, iCommand)) subtable->ShowSubtable(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListEditSubtable);
  }
}

void TSubtableList::DeleteSubtable(TCommand& iCommand) {
  try {
    // A negative result means failure, and OK is left out of the reply then.
    if (core::DeleteMembers(*this, iCommand, true) >= 0) iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListDeleteSubtable);
  }
}

void TSubtableList::ClearSubtable(TCommand& iCommand) {
  try {
    TIdentifierArray subtables;
    // The whole list of names is resolved before the first filter is cleared, so an unknown name
    // changes nothing.
    if (!ParseIdentifiers(iCommand, true, subtables)) return;
    for (TIdentifier* s : subtables) static_cast<TSubtable*>(s)->Filters().Clear();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListClearSubtable);
  }
}

void TSubtableList::SetSubtableItems(TCommand& iCommand) {
  try {
    const std::string value = iCommand.Value("SUBTABLE");
    TSubtable* subtable = Find(value);
    bool created = false;
    if (!subtable) {
      // An unknown subtable is an error unless the command asks for it to be created.
      if (!iCommand.BoolValue("CREATE")) {
        iCommand.Output().Error(errors::kSubtableNotFound);
        iCommand.Output().Value("Subtable", value);
        return;
      }
      subtable = CreateSubtable(iCommand, false);
      if (!subtable) return;
      created = true;
    }
    subtable->SetSubtableItems(iCommand);
    // A subtable made only for this command is removed again when its items could not be set, so
    // no empty one is left behind. One that existed before is kept with its former content.
    if (created && !iCommand.Success()) DeleteIdentifier(subtable);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListSetSubtableItems);
  }
}

void TSubtableList::ShowSubtable(TCommand& iCommand) {
  try {
    TSubtable* subtable = nullptr;
    if (ParseIdentifier(iCommand, false, subtable)) subtable->ShowSubtable(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListShowSubtable);
  }
}

void TSubtableList::ShowSubtableItems(TCommand& iCommand) {
  try {
    TSubtable* subtable = nullptr;
    if (ParseIdentifier(iCommand, false, subtable)) subtable->ShowSubtableItems(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListShowSubtableItems);
  }
}

void TSubtableList::ShowSubtables(TCommand& iCommand) {
  try {
    const core::TListingOptions options = core::ReadListingOptions(iCommand);
    auto records = SubtableRecords(iCommand);
    std::int32_t written = 0;
    for (const TSubtable* s : *this) {
      // A limit of zero or less means no limit. Only rows that pass the search count: with a limit
      // of 2 and five matches, the loop ends after the second one is written.
      if (options.MaxRecords > 0 && written >= options.MaxRecords) break;
      if (!s->CheckFind(options.Find)) continue;
      WriteSubtableValues(records, *s);
      ++written;
    }
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueSubtableListShowSubtables);
  }
}

void TSubtableList::DeleteDimension(const TDimension* iDimension) {
  for (TSubtable* s : *this) s->DeleteDimension(iDimension);
}

void TSubtableList::DeleteAllItems(const TDimension* iDimension) {
  for (TSubtable* s : *this) {
    // Removes the single items and the filter of this dimension; tree sums remain among the
    // sources, unlike in DeleteDimension.
    std::erase_if(s->SourceItems, [&](const TSubtableSourceItem& i) { return i.Dimension == iDimension; });
    s->Filters().DeleteDimension(iDimension);
  }
}

void TSubtableList::DeleteItems(const TDimension* iDimension, const std::vector<std::int32_t>& iSorted) {
  // iSorted must be ascending, because each subtable searches it by halving.
  for (TSubtable* s : *this) s->DeleteItems(iDimension, iSorted);
}

void TSubtableList::ChangeTree(const TIdentifier& iTree) {
  // The tree must already have its new content when this is called, since the subtables read it to
  // rebuild their filters.
  for (TSubtable* s : *this) s->ChangeTree(iTree);
}

void TSubtableList::DeleteTrees(const TIdentifierArray& iTrees) {
  for (TSubtable* s : *this) s->DeleteTrees(iTrees);
}

bool TSubtableList::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) const {
  // The list file carries just numbers and names; the content follows in a file per subtable. The
  // first failure ends the save with false.
  const bool saved =
      iSave.WriteValueFile(iCommand, "Subtables", SubtableListFileName(FTable), [this](core::TFileWriter& w) {
        w.WriteString("Subtables");
        w.WriteInteger(Count());
        for (const TSubtable* s : *this) {
          w.WriteInteger(s->Number());
          w.WriteString(s->Name());
        }
      });
  if (!saved) return false;
  for (const TSubtable* s : *this)
    if (!s->SaveFile(iCommand, iSave)) return false;
  return true;
}

bool TSubtableList::LoadFile(TCommand& iCommand) {
  const std::string path =
      core::DatabaseFilePath(FTable.Database().Directory(), "Subtables", SubtableListFileName(FTable));
  std::vector<std::pair<std::int32_t, std::string>> entries;
  if (!core::LoadNumberedNames(iCommand, path, "Subtables", entries)) return false;
  for (auto& [number, name] : entries) {
    auto subtable = std::make_unique<TSubtable>(FTable);
    // Number and name are set before Add, which refuses an entry when either is already taken.
    subtable->SetNumber(number);
    subtable->SetName(std::move(name));
    if (!Add(std::move(subtable))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Subtable number or name twice.");
      return false;
    }
  }
  // The contents are loaded in a second pass, after the whole list has been accepted. A repeated
  // number or name is thus reported before any subtable file is opened.
  for (TSubtable* s : *this)
    if (!s->LoadFile(iCommand)) return false;
  return true;
}

}  // namespace zelq::tables
