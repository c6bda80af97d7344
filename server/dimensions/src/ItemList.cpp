/*
 * Keeps the items of one dimension: creates, edits, deletes, lists, saves and loads them, together
 * with the role and user permissions that refer to them. Built-in items of fixed dimensions live
 * in one memory block, while other items are owned singly, and the list treats both alike except
 * when it releases them. Commands parse their input first, then change the list, then write the
 * reply, and exceptions end as an error reply. Permissions, trees and distributions refer to
 * items, so they are told of a deletion before the items go. Loading reads the whole file into
 * local records before it touches the list.
 */
#include "zelq/dimensions/ItemList.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <unordered_set>

#include "DimensionCommon.h"
#include "TableNames.h"
#include "zelq/access/Role.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/HashList.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::dimensions {

using namespace zelq::core;

// Objects of one item type side by side in one allocation, all made at once and destroyed
// together.
class TItemBlock {
public:
  template <typename T>
  static std::unique_ptr<TItemBlock> Of(std::int32_t iCount, TDimension* iDimension) {
    // The constructor is private, so make_unique cannot reach it and the block is allocated with
    // new.
    auto block = std::unique_ptr<TItemBlock>(new TItemBlock(sizeof(T), iCount));
    // These two captureless lambdas are all that remembers T afterwards. The objects lie sizeof(T)
    // apart, so stepping a TItem pointer through the block would miss them when T is larger;
    // Item() goes through the byte offset and this cast instead.
    block->FItem = [](std::byte* iAt) -> TItem* { return std::launder(reinterpret_cast<T*>(iAt)); };
    block->FDestroy = [](std::byte* iAt) { std::destroy_at(std::launder(reinterpret_cast<T*>(iAt))); };
    // FCount rises only after a constructor has finished. If the third of five throws, FCount is 2
    // and the destructor destroys just those two.
    for (; block->FCount < iCount; ++block->FCount) new (block->At(block->FCount)) T(iDimension);
    return block;
  }
  ~TItemBlock() {
    // Destroys in reverse order of construction, before FData frees the bytes beneath the objects.
    for (std::int32_t i = FCount; i-- > 0;) FDestroy(At(i));
  }
  TItemBlock(const TItemBlock&) = delete;
  TItemBlock& operator=(const TItemBlock&) = delete;

  std::int32_t Count() const { return FCount; }
  TItem* Item(std::int32_t iIndex) const { return FItem(At(iIndex)); }
  // The range is half open: with a stride of 100 and 3 objects, offsets 0 to 299 belong to the
  // block and 300 does not.
  bool Holds(const void* iObject) const {
    const auto* p = static_cast<const std::byte*>(iObject);
    return p >= FData.get() && p < FData.get() + FStride * static_cast<std::size_t>(FCount);
  }

private:
  // Only raw bytes are allocated here; no object exists until Of() builds it, which is why FCount
  // starts at 0.
  TItemBlock(std::size_t iStride, std::int32_t iCount)
      : FData(new std::byte[iStride * static_cast<std::size_t>(iCount)]), FStride(iStride) {}
  std::byte* At(std::int32_t iIndex) const { return FData.get() + FStride * static_cast<std::size_t>(iIndex); }

  std::unique_ptr<std::byte[]> FData;
  std::size_t FStride;
  std::int32_t FCount = 0;
  TItem* (*FItem)(std::byte*) = nullptr;
  void (*FDestroy)(std::byte*) = nullptr;
};

TItemList::TItemList(TDimension* iDimension, std::int32_t iHashSize)
    : TOwnedList<TItem>(iDimension, "Item", iHashSize) {}

// The items go while the block that may hold them is still there.
TItemList::~TItemList() { ReleaseAll(); }

// An item inside the block is not a separate allocation, so it must never be deleted singly; the
// block destroys it later. Other items take the base class's way.
void TItemList::Release(TIdentifier* iIdentifier) {
  if (FBlock && FBlock->Holds(iIdentifier)) return;
  TOwnedList<TItem>::Release(iIdentifier);
}

// The order matters: names are derived from the numbers set in the first step, and the items join
// the list only once they are named.
void TItemList::CreateFixedItems() {
  MakeFixedItems();
  NameFixedItems(0, FixedItemCount(Dimension()->Kind()));
  AddFixedItems();
}

void TItemList::MakeFixedItems() {
  TDimension& dimension = *Dimension();
  const TDimensionKind kind = dimension.Kind();
  // Does nothing when the list already has items, when a block exists or when the kind has no
  // fixed dimension, so a repeated call cannot replace a block the list points into.
  if (Count() > 0 || FBlock || !FixedDimensionOfKind(kind)) return;
  const std::int32_t count = FixedItemCount(kind);
  // The item class decides where details come from: date and time items can compute theirs, while
  // plain items hold stored ones.
  if (IsDateMainKind(kind))
    FBlock = TItemBlock::Of<TDateItem>(count, &dimension);
  else if (IsTimeMainKind(kind))
    FBlock = TItemBlock::Of<TTimeItem>(count, &dimension);
  else
    FBlock = TItemBlock::Of<TItem>(count, &dimension);
  std::int32_t i = 0;
  ForEachFixedNumber(kind, [&](std::int32_t iNumber) {
    // The test on i keeps the walk inside the block should it yield more numbers than
    // FixedItemCount gave.
    if (i < count) FBlock->Item(i++)->SetNumber(iNumber);
  });
}

// Names the half-open range from iFirst to iLast, so the work can be split into parts. The bounds
// are clamped to the block: with 12 items, -5 and 100 name positions 0 to 11. Numbers must already
// be set.
void TItemList::NameFixedItems(std::int32_t iFirst, std::int32_t iLast) {
  if (!FBlock) return;
  const TDimensionKind kind = Dimension()->Kind();
  // Calendar and clock items compute their captions; the few items of the other fixed
  // dimensions that have one (day and month names, quarters, halves) store it.
  const bool main = IsDateMainKind(kind) || IsTimeMainKind(kind);
  for (std::int32_t i = std::max(iFirst, 0); i < std::min(iLast, FBlock->Count()); ++i) {
    TItem* item = FBlock->Item(i);
    item->SetName(FixedItemName(kind, item->Number()));
    item->IncludeOption(ioFixedName);
    if (main) {
      item->UseBuiltInDetails();
    } else if (const std::string& caption = FixedItemCaption1(kind, item->Number()); !caption.empty()) {
      SetCaptionOf(*item, 0, caption);
    }
  }
}

// Appends in block order, which is the order of the fixed numbers; FindBuiltInName relies on this
// to find an item by position. A list that already has items is left alone, so nothing is added
// twice.
void TItemList::AddFixedItems() {
  if (!FBlock || Count() > 0) return;
  Reserve(FBlock->Count());
  for (std::int32_t i = 0; i < FBlock->Count(); ++i) AppendBuiltIn(FBlock->Item(i));
}

// Turns the name into a number by rule instead of looking it up in a name index. A negative number
// means that the name is not a fixed one for this kind.
TIdentifier* TItemList::FindBuiltInName(std::string_view iName) const {
  const TDimension* dimension = Dimension();
  if (!dimension) return nullptr;
  const std::int32_t number = FixedNameNumber(dimension->Kind(), iName);
  if (number < 0) return nullptr;
  // Built-in items sit at the positions their numbers give, unless others came before.
  const std::int32_t index = FixedNumberIndex(dimension->Kind(), number);
  // The position is used only if it lies in the list and the item there really has the number;
  // otherwise the item is searched by number.
  TIdentifier* item = index >= 0 && index < Count() && Identifier(index)->Number() == number ? Identifier(index)
                                                                                             : FindIdentifier(number);
  // The name is compared once more, because the item with this number may carry another name.
  return item && SameNameKey(item->Name(), iName) ? item : nullptr;
}

// The cast holds because the constructor accepts nothing but a TDimension as parent.
TDimension* TItemList::Dimension() const { return static_cast<TDimension*>(Parent()); }
TDatabase* TItemList::Database() const { return Dimension()->Database(); }

TItem* TItemList::NewItem(std::string iName, const TTree* iExcept) {
  auto item = std::make_unique<TItem>(Dimension());
  item->SetName(std::move(iName));
  // Ownership passes to the list here, so the result is taken from the reference Insert returns.
  // The trees hear of the item only after it is in the list.
  TItem* result = &Insert(std::move(item));
  Dimension()->Trees().AddNewItem(result, iExcept);
  return result;
}

// Resolves a stored pair of tree number and sum name to its present items. If the tree or the sum
// no longer exists, it returns false and leaves oItems untouched.
bool TItemList::SumItems(const TSourceTreeSum& iSum, TIdentifierArray& oItems) const {
  const TTree* tree = Dimension()->Trees().FindTreeNumber(iSum.Tree);
  const TTreeSum* sum = tree ? tree->FindSum(iSum.Sum) : nullptr;
  if (!sum) return false;
  sum->GetItems(oItems);
  return true;
}

TSumItems TItemList::SumItemsFunction() const {
  // The function captures this list by pointer, so it must not be kept longer than the list lives.
  return [this](const TSourceTreeSum& iSum, TIdentifierArray& oItems) { return SumItems(iSum, oItems); };
}

// Permission records store sums by tree number and sum name; after a change to the trees both
// lists get the lookup to resolve them anew.
void TItemList::ChangeTrees() {
  FRolePermissions.ChangeTrees(SumItemsFunction());
  FUserPermissions.ChangeTrees(SumItemsFunction());
}

std::int32_t TItemList::DeleteItems() {
  // Taken before Clear, which would leave nothing to count.
  const std::int32_t count = Count();
  TDimension& dimension = *Dimension();
  // A dimension without a database still drops its permissions, trees' items and distributions;
  // only links and tables are skipped.
  if (TDatabase* database = Database()) {
    if (ILinkList* links = database->Links()) links->DeleteItems(dimension);
    if (ITableList* tables = database->Tables()) tables->DeleteItems(dimension);
  }
  FRolePermissions.DeleteAllItems();
  FUserPermissions.DeleteAllItems();
  dimension.Trees().DeleteItems();
  dimension.Distributions().DeleteItems();
  // Comes last, because Clear ends the items while the holders told above may still point to them.
  Clear();
  return count;
}

std::int32_t TItemList::DeleteItems(const TIdentifierArray& iItems) {
  if (iItems.empty()) return 0;
  TIdentifierArray sorted = iItems;
  // Sorting by number puts repeated entries side by side, which std::unique needs: 7, 3, 7 becomes
  // 3, 7.
  SortIdentifiers(skNumber, sorted);
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Compared only after duplicates are gone. In a list of three items, the request 7, 3, 7 has
  // three entries too, and without the step above it would delete everything.
  if (static_cast<std::int32_t>(sorted.size()) == Count()) return DeleteItems();
  TDimension& dimension = *Dimension();
  if (TDatabase* database = Database()) {
    if (ILinkList* links = database->Links()) links->DeleteItems(dimension, sorted);
    if (ITableList* tables = database->Tables()) tables->DeleteItems(dimension, sorted);
  }
  FRolePermissions.DeleteItems(sorted);
  FUserPermissions.DeleteItems(sorted);
  dimension.Trees().DeleteItems(sorted);
  dimension.Distributions().DeleteItems(sorted);
  // As in the full deletion, the items themselves go after everything that refers to them.
  return DeleteIdentifiers(sorted);
}

// Scans the whole list, so the result is in list order; the return value tells whether anything
// matched.
bool TItemList::AttributeItems(const TAttribute& iAttribute, TIdentifierArray& oItems) const {
  oItems.clear();
  for (std::int32_t i = 0; i < Count(); ++i)
    if (Identifier(i)->CheckAttribute(iAttribute)) oItems.push_back(Identifier(i));
  return !oItems.empty();
}

void TItemList::RangeItems(const TItem* iStart, const TItem* iEnd, TIdentifierArray& oItems) const {
  oItems.clear();
  if (!iStart || !iEnd) return;
  // The range follows list positions, not number differences, and includes both ends. Ends given
  // in reverse are swapped: positions 5 and 2 yield 2, 3, 4, 5. If either end is missing from the
  // list, the result stays empty.
  std::int32_t a = FindIndex(iStart->Number()), b = FindIndex(iEnd->Number());
  if (a < 0 || b < 0) return;
  if (a > b) std::swap(a, b);
  for (std::int32_t i = a; i <= b; ++i) oItems.push_back(Identifier(i));
}

namespace {

// The record is static because RecordsOf hands out its address, which must outlive the call.
const TItemPermission& EmptyPermission() {
  static const TItemPermission empty;
  return empty;
}

// Gathers what decides a user's view of the items: either the All flag or the records of the role
// and of the user. The pointers lead into the permission lists, so the result is for immediate use
// and not to be kept across changes.
TUserRecords RecordsOf(const TItemList& iList, const TUserBase* iUser) {
  TUserRecords r;
  // A null iUser also gives null here and takes the branch below, where it does not set All.
  const auto* user = dynamic_cast<const access::TUser*>(iUser);
  if (!user) {
    // Only an unknown caller lands here; it sees what an unrestricted administrator sees
    // only when it says it is one.
    r.All = iUser && (iUser->IsSys() || iUser->IsAdmin());
    // Points to a record without entries rather than leaving User null, so that this caller
    // differs from a user for whom no record was found.
    if (!r.All) r.User = &EmptyPermission();
    return r;
  }
  if (user->IsSysAdmin()) {
    r.All = true;
    return r;
  }
  // A user without a role simply has no role record.
  r.Role = user->Role() ? iList.RolePermissions().FindPermission(user->Role()) : nullptr;
  r.User = iList.UserPermissions().FindPermission(user);
  return r;
}

}  // namespace

bool TItemList::CheckPermission(const TUserBase* iUser, const TIdentifier* iItem) const {
  // No item means nothing to protect, so the check passes.
  if (!iItem) return true;
  return RecordsOf(*this, iUser).Sees(iItem);
}

// Lets a caller fetch the records once and test many items against them, as ShowItems does,
// instead of searching the lists again for each item.
TUserRecords TItemList::Visibility(const TUserBase* iUser) const { return RecordsOf(*this, iUser); }

TItem* TItemList::CreateItem(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TAttributeArray attributes;
    if (!ParseCreate(iCommand, name, captions, attributes)) return nullptr;
    TItem* item = NewItem(std::move(name));
    SetCaptionsOf(*item, captions);
    SetAttributesOf(*item, std::move(attributes));
    // Writes the reply and handles its own exceptions, so the new item is returned even if showing
    // it failed.
    item->ShowItem(iCommand);
    return item;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListCreateItem);
    return nullptr;
  }
}

// Decides how new items enter the list. If the last user number equals FirstUserNumber plus the
// count minus one, the numbering has no gaps and items can go in one by one. For three user items
// the last must be FirstUserNumber + 2. With gaps, items are collected and inserted together by
// Join.
TNewItems::TNewItems(TItemList& iList) : FList(iList) {
  const std::int32_t users = iList.Count() - iList.FixedCount();
  // Testing users first also keeps an empty list from being read at index -1.
  FAtOnce = users == 0 || iList.Identifier(iList.Count() - 1)->Number() == FirstUserNumber + users - 1;
}

// Knows only the items still waiting for Join. In the one-by-one mode the map stays empty, and the
// list itself finds them.
TItem* TNewItems::Find(std::string_view iName) const {
  if (FNames.empty()) return nullptr;
  const auto found = FNames.find(NameHashKey(iName));
  return found == FNames.end() ? nullptr : found->second;
}

TItem* TNewItems::Add(std::string iName) {
  if (FAtOnce) return FList.NewItem(std::move(iName));
  auto item = std::make_unique<TItem>(FList.Dimension());
  // The key must be made before the name is moved into the item.
  std::string key = NameHashKey(iName);
  item->SetName(std::move(iName));
  TItem* result = item.get();
  FNames.emplace(std::move(key), result);
  // Growing the vector moves the owning pointers, not the items, so the addresses in FNames and in
  // the result stay valid.
  FItems.push_back(std::move(item));
  return result;
}

void TNewItems::Join() {
  if (FItems.empty()) return;
  std::vector<TItem*> made;
  made.reserve(FItems.size());
  // Plain pointers are copied first because FItems hands its items over to the list in InsertAll,
  // and the trees still need to be told about them.
  for (const auto& item : FItems) made.push_back(item.get());
  FNames.clear();
  FList.InsertAll(FItems);
  // As in NewItem, the trees learn of an item after the list has it.
  for (TItem* item : made) FList.Dimension()->Trees().AddNewItem(item);
}

// Creates or edits many items from the ITEM lines. It stops at the first bad entry but keeps what
// was done before it, so the collected items are joined on success, on a bad entry and after an
// exception.
void TItemList::CreateItems(TCommand& iCommand) {
  TNewItems made(*this);
  try {
    const bool adjust = iCommand.Value("ADJUST") == "TRUE";
    // Editing existing items is the default; only the exact value FALSE turns it off.
    const bool edit = iCommand.Value("EDIT") != "FALSE";
    std::int32_t created = 0;
    TParseArray entries;
    // False after the error of an entry; the items made before it stay.
    auto readEntries = [&] {
      for (const std::string_view line : TArguments(iCommand).All("ITEM")) {
        ParseDotCommaList(line, entries);
        for (auto& parts : entries) {
          // Pads an entry to a name plus all captions, so the caption loop can index freely. A
          // caption left out therefore becomes empty, also on an existing item.
          if (parts.size() < 1 + CaptionCount) parts.resize(1 + CaptionCount);
          // All parts are cleaned and checked before an item is looked up or made, so an entry
          // with an invalid part changes nothing.
          for (std::size_t p = 0; p < parts.size(); ++p) {
            std::string text = RemoveControlChars(parts[p]);
            if (adjust) text = ReplaceReservedChars(text);
            // Part 0 is the name, parts 1 to CaptionCount are captions, and whatever follows
            // belongs to attributes; the word is passed on to the check.
            const char* key = p == 0 ? "Item" : p <= CaptionCount ? "Caption" : "Attribute";
            if (IsInvalidNameEx(iCommand, key, text, p == 0, true)) return false;
            parts[p] = std::move(text);
          }
          TItem* item = FindItem(parts[0]);
          // A name that occurs twice in one command finds the item its first entry made, even
          // while that waits outside the list. With EDIT=FALSE the second entry is thus an error.
          if (!item) item = made.Find(parts[0]);
          if (item && !edit) {
            iCommand.Output().Error(errors::kItemAlreadyExists);
            iCommand.Output().Value("Item", item->Name());
            return false;
          }
          if (!item) {
            item = made.Add(parts[0]);
            ++created;
          }
          for (int c = 0; c < CaptionCount; ++c)
            SetCaptionOf(*item, c, std::move(parts[static_cast<std::size_t>(c + 1)]));
          // Unlike captions, attributes are replaced only if the entry carries any parts for them;
          // otherwise an existing item keeps its own.
          if (parts.size() > 1 + CaptionCount) {
            TAttributeArray attributes;
            // Reads pairs of name and value. The parts Color, Red, Size give Color with Red and
            // Size with an empty value; a pair with an empty name is dropped along with its value.
            for (std::size_t p = 1 + CaptionCount; p < parts.size(); p += 2) {
              if (parts[p].empty()) continue;
              attributes.push_back({parts[p], p + 1 < parts.size() ? parts[p + 1] : std::string()});
            }
            SetAttributesOf(*item, std::move(attributes));
          }
        }
      }
      return true;
    };
    const bool read = readEntries();
    // Runs before the result is tested, because the items made ahead of a bad entry have to reach
    // the list too.
    made.Join();
    if (!read) return;
    iCommand.Statistic().Value("New", created);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    // Join may throw as well; the inner try makes sure the first exception is still reported.
    try {
      made.Join();
    } catch (const std::exception&) {
      // The items made are lost with the memory they needed.
    }
    iCommand.UnexpectedError(e.what(), core::ueItemListCreateItems);
  }
}

void TItemList::DeleteItem(TCommand& iCommand) {
  try {
    TIdentifierArray items;
    if (!ParseIdentifiers(iCommand, true, items)) return;
    // The count comes from the deletion, so an item named twice counts once.
    const std::int32_t count = DeleteItems(items);
    iCommand.Statistic().Value("Records", count);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListDeleteItem);
  }
}

void TItemList::EditItem(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TAttributeArray attributes;
    TIdentifier* item = nullptr;
    if (!ParseEdit(iCommand, name, captions, attributes, item)) return;
    item->SetName(std::move(name));
    SetCaptionsOf(*item, captions);
    SetAttributesOf(*item, std::move(attributes));
    // The cast is valid because this list holds nothing but TItem objects.
    static_cast<TItem*>(item)->ShowItem(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListEditItem);
  }
}

void TItemList::SetAttribute(TCommand& iCommand) {
  try {
    TIdentifierArray items;
    if (!ParseIdentifiers(iCommand, true, items)) return;
    // The attributes are parsed before the loop, so a bad attribute line leaves every item as it
    // was.
    TAttributeArray attributes;
    if (!ParseAttributeLines(iCommand, false, attributes)) return;
    for (TIdentifier* item : items) item->SetAttributes(attributes);
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(items.size()));
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListSetAttribute);
  }
}

void TItemList::ShowItem(TCommand& iCommand) {
  try {
    TIdentifier* item = nullptr;
    if (!ParseIdentifier(iCommand, false, item)) return;
    // Checked before any record is written; a refused request gets the error and the item's name,
    // but neither captions nor attributes.
    if (!CheckPermission(iCommand.User().get(), item)) {
      iCommand.Output().Error(errors::kNoPermission);
      iCommand.Output().Value("Item", item->Name());
      return;
    }
    static_cast<TItem*>(item)->ShowItem(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListShowItem);
  }
}

void TItemList::ShowItems(TCommand& iCommand) {
  try {
    const TListingOptions options = ReadListingOptions(iCommand);
    // Looked up once for the whole listing, since the user does not change between rows.
    const TUserRecords records = RecordsOf(*this, iCommand.User().get());
    auto table = iCommand.Records(TItem::kItemFields);
    std::int32_t matches = 0;
    // Converted to upper case once, outside the loop.
    const std::string find = UpperCase(options.Find);
    for (std::int32_t i = 0; i < Count(); ++i) {
      const TItem* item = Item(i);
      if (!records.Sees(item) || !item->CheckFind(find)) continue;
      // Counts only items the user may see and that match the search. With StartRecord 11 and
      // MaxRecords 10, matches 1 to 10 are passed over and 11 to 20 written; StartRecord 0 and 1
      // both begin at the first match.
      if (++matches < options.StartRecord) continue;
      table.Add(TItemValues{*item});
      // A MaxRecords of 0 means no limit. The test follows the Add, so the last permitted row is
      // still written.
      if (options.MaxRecords > 0 && table.Records() >= options.MaxRecords) break;
    }
    table.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListShowItems);
  }
}

void TItemList::ShowOffsetItem(TCommand& iCommand) {
  try {
    TIdentifier* found = nullptr;
    if (!ParseIdentifier(iCommand, false, found)) return;
    if (!CheckPermission(iCommand.User().get(), found)) {
      iCommand.Output().Error(errors::kNoPermission);
      iCommand.Output().Value("Item", found->Name());
      return;
    }
    TItem* item = static_cast<TItem*>(found);
    const std::int32_t offset = IntegerValue(iCommand.Value("OFFSET"));
    TDimensionList* dimensions = Dimension()->Dimensions();
    // The offset applies to date and time dimensions only; elsewhere, or with an offset of 0, the
    // named item itself is shown.
    if (Dimension()->IsDateTimeMain() && offset != 0 && dimensions) item = dimensions->OffsetItem(item, offset);
    item->ShowItem(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemListShowOffsetItem);
  }
}

// Lists items with the names of the tables that use them. The tables are walked on the outside and
// the items on the inside, so a table's store is asked once for all numbers together.
void TItemList::ShowTables(TCommand& iCommand) {
  try {
    const bool brackets = iCommand.Value("BRACKETS") == "TRUE";
    const bool nulls = iCommand.Value("NULLS") != "FALSE";
    TIdentifierArray items;
    if (!ParseIdentifiers(iCommand, false, items)) return;
    // Without an ITEM argument the command covers the whole list.
    if (iCommand.Input().IndexOfName("ITEM", 1) < 0) items = List();
    if (items.empty()) {
      iCommand.Output().Error(errors::kNoItems);
      return;
    }
    // The tables whose records name the items, in name order; each table's store tells.
    ITableList* tables = Database() ? Database()->Tables() : nullptr;
    TIdentifierArray taken;
    if (!TakeTables(iCommand, tables, taken)) return;
    // The arrays numbers, occurs and texts run parallel to items: position i means the same item
    // in each.
    std::vector<std::int32_t> numbers;
    numbers.reserve(items.size());
    for (const TIdentifier* item : items) numbers.push_back(item->Number());
    std::vector<std::string> texts(items.size());
    std::vector<char> occurs;
    for (const TIdentifier* t : taken) {
      // Tables without this dimension cannot name its items and are skipped before their store is
      // asked.
      if (!tables->TableHasDimension(*t, *Dimension())) continue;
      tables->ItemsInTable(*t, *Dimension(), numbers, occurs);
      for (std::size_t i = 0; i < items.size(); ++i)
        if (occurs[i]) AppendTableName(texts[i], t->Name(), brackets);
    }
    static constexpr auto kSchema = TItem::kItemFields + TReplySchema({{"Tables", fkString}});
    auto records = iCommand.Records(kSchema);
    for (std::size_t i = 0; i < items.size(); ++i) {
      // NULLS=FALSE leaves out items that occur in none of the tables taken.
      if (texts[i].empty() && !nulls) continue;
      records.Add(TItemValues{*static_cast<TItem*>(items[i])}, texts[i]);
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowItemTables);
  }
}

// Reads the TREE arguments into pairs of tree and sum. An entry has one or two parts; blank
// arguments are passed over. After an error the reply is already written and oSums may hold the
// entries read before it, so callers must stop on false.
bool TItemList::ParseSourceSums(TCommand& iCommand, TSourceTreeSumArray& oSums) {
  oSums.clear();
  for (const std::string_view value : TArguments(iCommand).All("TREE")) {
    if (Trim(value).empty()) continue;
    TParseArray entries;
    ParseDotCommaList(value, entries);
    for (const auto& parts : entries) {
      if (parts.empty() || parts.size() > 2) {
        iCommand.Output().Error(errors::kInvalidTree);
        return false;
      }
      const TTree* tree = Dimension()->Trees().FindTree(parts[0]);
      if (!tree) {
        iCommand.Output().Error(errors::kNotFound);
        iCommand.Output().Value("Tree", parts[0]);
        return false;
      }
      // A tree named alone stands for its sum Top.
      const std::string sum = parts.size() == 2 ? parts[1] : std::string("Top");
      if (!tree->FindSum(sum)) {
        iCommand.Output().Error(errors::kSumNotFound);
        iCommand.Output().Value("Tree", tree->Name());
        iCommand.Output().Value("Sum", sum);
        return false;
      }
      // Keeps the tree's number but the sum's name, the same pair SumItems resolves later.
      oSums.push_back({tree->Number(), sum});
    }
  }
  return true;
}

// Shared by roles and users. iUsers must match the kind of iMembers, because it picks both the
// permission list and the casts below. Sums and items are parsed completely before the first
// member is changed.
void TItemList::SetPermission(TCommand& iCommand, const TIdentifierArray& iMembers, bool iUsers) {
  try {
    TSourceTreeSumArray sums;
    if (!ParseSourceSums(iCommand, sums)) return;
    TIdentifierArray items;
    if (!ParseIdentifiers(iCommand, false, items)) return;
    TItemPermissionList& list = iUsers ? FUserPermissions : FRolePermissions;
    for (TIdentifier* member : iMembers) {
      const bool unrestricted =
          iUsers ? static_cast<access::TUser*>(member)->IsSysAdmin() : static_cast<access::TRole*>(member)->IsAdmin();
      if (unrestricted)
        list.Delete(member);
      else
        list.Set(member, sums, items, SumItemsFunction());
    }
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iUsers ? core::ueSetItemUserPermission : core::ueSetItemRolePermission);
  }
}

void TItemList::SetRolePermission(TCommand& iCommand, const TIdentifierArray& iRoles) {
  SetPermission(iCommand, iRoles, false);
}
void TItemList::SetUserPermission(TCommand& iCommand, const TIdentifierArray& iUsers) {
  SetPermission(iCommand, iUsers, true);
}

void TItemList::ShowPermissions(TCommand& iCommand, const TIdentifierArray& iMembers, bool iUsers) {
  try {
    static constexpr auto kFields = TReplySchema({{"Tree", fkString}, {"Item", fkString}}) + kCaptionFields;
    // The two schemas differ only in the first column, so one loop can fill either.
    static constexpr auto kUsers = kUserField + kFields, kRoles = kRoleField + kFields;
    auto records = iCommand.Records(iUsers ? kUsers : kRoles);
    const TItemPermissionList& list = iUsers ? FUserPermissions : FRolePermissions;
    for (TIdentifier* member : iMembers) {
      const bool unrestricted =
          iUsers ? static_cast<access::TUser*>(member)->IsSysAdmin() : static_cast<access::TRole*>(member)->IsAdmin();
      // Unrestricted members produce no rows, and neither do members without a record.
      const TItemPermission* record = unrestricted ? nullptr : list.FindPermission(member);
      if (!record) continue;
      // Sum rows first, for the sums whose tree and sum still exist.
      for (const auto& source : record->SourceSums) {
        const TTree* tree = Dimension()->Trees().FindTreeNumber(source.Tree);
        const TTreeSum* sum = tree ? tree->FindSum(source.Sum) : nullptr;
        if (sum) records.Add(member->Name(), tree->Name(), sum->Name(), TCaptionValues{*sum});
      }
      // Items granted directly follow with an empty tree column, which sets them apart from sum
      // rows.
      for (const TIdentifier* item : record->SourceItems)
        records.Add(member->Name(), "", item->Name(), TCaptionValues{*item});
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iUsers ? core::ueShowItemUserPermissions : core::ueShowItemRolePermissions);
  }
}

void TItemList::ShowRolePermissions(TCommand& iCommand, const TIdentifierArray& iRoles) {
  ShowPermissions(iCommand, iRoles, false);
}
void TItemList::ShowUserPermissions(TCommand& iCommand, const TIdentifierArray& iUsers) {
  ShowPermissions(iCommand, iUsers, true);
}

// ---- the item file ----

namespace {

// Whether a built-in item still has its built-in captions and attributes (such items are
// not written: the builder makes them again).
bool IsBuiltInState(const TDimension& iDimension, const TItem& iItem) {
  std::string c1, c2;
  // Works the captions out afresh from kind and number and compares them, so no flag for changed
  // items has to be kept.
  FixedItemCaptions(iDimension.Kind(), iItem.Number(), c1, c2);
  if (CaptionOf(iItem, 0) != c1 || CaptionOf(iItem, 1) != c2) return false;
  for (int i = 2; i < CaptionCount; ++i)
    if (!CaptionOf(iItem, i).empty()) return false;
  const auto& attributes = AttributesOf(iItem);
  // Only days have a built-in attribute. A day counts as unchanged if it has exactly that one with
  // the value its number gives; one more attribute is enough to have it written.
  if (iDimension.Kind() != dkDay) return attributes.empty();
  return attributes.size() == 1 && attributes[0].Name == "LastDayOfMonth" &&
         attributes[0].Value == (IsLastDayOfMonth(iItem.Number()) ? "True" : "False");
}

// The order of the writes is the file format and must match ReadRecords: member, List, sums, then
// source items, with a count ahead of each list. Items and members are written as numbers.
void WriteRecords(TFileWriter& iWriter, const char* iSection, const TItemPermissionList& iList) {
  iWriter.WriteString(iSection);
  iWriter.WriteInteger(iList.Count());
  for (std::int32_t r = 0; r < iList.Count(); ++r) {
    const TItemPermission& record = iList.Record(r);
    iWriter.WriteInteger(record.Member->Number());
    iWriter.WriteInteger(static_cast<std::int32_t>(record.List.size()));
    for (const TIdentifier* i : record.List) iWriter.WriteInteger(i->Number());
    iWriter.WriteInteger(static_cast<std::int32_t>(record.SourceSums.size()));
    for (const auto& s : record.SourceSums) {
      iWriter.WriteInteger(s.Tree);
      iWriter.WriteString(s.Sum);
    }
    iWriter.WriteInteger(static_cast<std::int32_t>(record.SourceItems.size()));
    for (const TIdentifier* i : record.SourceItems) iWriter.WriteInteger(i->Number());
  }
}

}  // namespace

bool TItemList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  TDimension& dimension = *Dimension();
  // The file is named after the dimension's number, not its name: dimension 12 uses 12.qdat.
  // LoadFile builds the same name.
  const std::string name = std::to_string(dimension.Number()) + ".qdat";
  return iSave.WriteValueFile(iCommand, "Items", name, [&](TFileWriter& iWriter) {
    iWriter.WriteString("Items");
    const bool fixed = dimension.IsFixed();
    TIdentifierArray items;
    // The items are collected first because their count precedes them in the file. Fixed
    // dimensions write changed items only, the others write all.
    for (std::int32_t i = 0; i < Count(); ++i)
      if (!fixed || !IsBuiltInState(dimension, *Item(i))) items.push_back(Identifier(i));
    iWriter.WriteInteger(static_cast<std::int32_t>(items.size()));
    for (const TIdentifier* item : items) {
      iWriter.WriteInteger(item->Number());
      iWriter.WriteString(item->Name());
      for (int c = 0; c < CaptionCount; ++c) iWriter.WriteString(CaptionOf(*item, c));
      const auto& attributes = AttributesOf(*item);
      iWriter.WriteInteger(static_cast<std::int32_t>(attributes.size()));
      for (const auto& a : attributes) {
        iWriter.WriteString(a.Name);
        iWriter.WriteString(a.Value);
      }
    }
    WriteRecords(iWriter, "RolePermissions", FRolePermissions);
    WriteRecords(iWriter, "UserPermissions", FUserPermissions);
  });
}

namespace {

// Holds numbers rather than pointers, since the items they mean may not exist until LoadFile has
// filled the list.
struct TLoadedRecord {
  std::int32_t Member = -1;
  std::vector<std::int32_t> List, SourceItems;
  TSourceTreeSumArray SourceSums;
};

void ReadRecords(TFileReader& iReader, std::vector<TLoadedRecord>& oRecords) {
  oRecords.clear();
  const std::int32_t count = iReader.ReadCount();
  for (std::int32_t r = 0; r < count; ++r) {
    TLoadedRecord record;
    record.Member = iReader.ReadInteger();
    const std::int32_t n = iReader.ReadCount();
    for (std::int32_t i = 0; i < n; ++i) record.List.push_back(iReader.ReadInteger());
    // Files up to version 9 hold a single item list and no sums, so that list also serves as the
    // source items.
    if (iReader.Version() <= 9) {
      record.SourceItems = record.List;
    } else {
      const std::int32_t sums = iReader.ReadCount();
      for (std::int32_t i = 0; i < sums; ++i) {
        TSourceTreeSum s;
        s.Tree = iReader.ReadInteger();
        s.Sum = iReader.ReadString();
        record.SourceSums.push_back(std::move(s));
      }
      const std::int32_t items = iReader.ReadCount();
      for (std::int32_t i = 0; i < items; ++i) record.SourceItems.push_back(iReader.ReadInteger());
    }
    oRecords.push_back(std::move(record));
  }
}

}  // namespace

// Works in two phases: the file is read into local vectors, then applied. A failed read returns
// before the list or the permissions are touched.
bool TItemList::LoadFile(TCommand& iCommand) {
  TDimension& dimension = *Dimension();
  const bool fixed = dimension.IsFixed();
  const std::string path =
      DatabaseFilePath(Database()->Directory(), "Items", std::to_string(dimension.Number()) + ".qdat");
  struct TLoadedItem {
    std::int32_t Number;
    std::string Name;
    TCaptionArray Captions;
    TAttributeArray Attributes;
  };
  std::vector<TLoadedItem> items;
  std::vector<TLoadedRecord> roles, users;
  bool found = false;
  const bool loaded = LoadValueFile(
      iCommand, path,
      [&](TFileReader& iReader, const std::string& iSection) {
        if (iSection == "Items") {
          items.clear();
          const std::int32_t count = iReader.ReadCount();
          // The count comes from the file, so the memory reserved ahead is capped at 1048576
          // entries; longer lists still load, with the vector growing as needed.
          items.reserve(static_cast<std::size_t>(std::min(count, 1 << 20)));
          std::unordered_set<std::string> names;
          // Numbers must rise strictly, and starting one below FirstUserNumber makes that the
          // lowest number accepted. Fixed dimensions skip these checks, as their items are only
          // matched by number.
          std::int32_t last = fixed ? -1 : FirstUserNumber - 1;
          for (std::int32_t i = 0; i < count; ++i) {
            TLoadedItem item;
            item.Number = iReader.ReadInteger();
            item.Name = iReader.ReadString();
            for (auto& c : item.Captions) c = iReader.ReadString();
            const std::int32_t attributes = iReader.ReadCount(1000000);
            for (std::int32_t a = 0; a < attributes; ++a) {
              std::string name = iReader.ReadString();
              item.Attributes.push_back({std::move(name), iReader.ReadString()});
            }
            if (!fixed) {
              if (item.Number <= last) iReader.Fail("Item numbers out of order.");
              if (Trim(item.Name).empty()) iReader.Fail("Item without name.");
              // Compares hash keys, the same form of a name that TNewItems uses.
              if (!names.insert(NameHashKey(item.Name)).second) iReader.Fail("Item name twice: " + item.Name);
              last = item.Number;
            }
            items.push_back(std::move(item));
          }
        } else if (iSection == "RolePermissions") {
          ReadRecords(iReader, roles);
        } else if (iSection == "UserPermissions" || iSection == "Permissions") {
          ReadRecords(iReader, users);
        }
        return true;
      },
      &found);
  if (!loaded) return false;
  // With no file found there is nothing to apply; the list stays as it is and the load counts as
  // successful.
  if (!found) return true;

  if (fixed) {
    // The built-in items exist already, and the file carries only changed ones, so matching items
    // are updated and unknown numbers skipped.
    for (auto& loadedItem : items) {
      TIdentifier* item = FindIdentifier(loadedItem.Number);
      if (!item) continue;
      SetCaptionsOf(*item, loadedItem.Captions);
      // Starts from the attributes the item has and adds the loaded ones, so built-in attributes
      // survive.
      TAttributeArray attributes = AttributesOf(*item);
      for (auto& a : loadedItem.Attributes) {
        // The builder gives every day this attribute already.
        if (dimension.Kind() == dkDay && UpperTrim(a.Name) == "LASTDAYOFMONTH") continue;
        attributes.push_back(std::move(a));
      }
      SetAttributesOf(*item, std::move(attributes));
    }
  } else {
    Clear();
    // The name hash is sized for the coming items before the first one is added.
    NameHash().Init(static_cast<std::int32_t>(items.size()), 8192);
    for (auto& loadedItem : items) {
      auto item = std::make_unique<TItem>(&dimension);
      // Number and name are set before Add, so the list receives a complete item. The check during
      // reading has already ensured ascending numbers.
      item->SetNumber(loadedItem.Number);
      item->SetName(std::move(loadedItem.Name));
      SetCaptionsOf(*item, loadedItem.Captions);
      SetAttributesOf(*item, std::move(loadedItem.Attributes));
      Add(std::move(item));
    }
  }

  // Turns the loaded numbers into pointers, so it can run only after the items are in place.
  // Members or items that no longer exist are dropped without an error.
  const auto adopt = [&](const std::vector<TLoadedRecord>& iRecords, TItemPermissionList& oList,
                         const TIdentifierListBase* iMembers) {
    for (const auto& loadedRecord : iRecords) {
      TIdentifier* member = iMembers ? iMembers->FindIdentifier(loadedRecord.Member) : nullptr;
      if (!member) continue;
      TItemPermission& record = oList.Ensure(member);
      record.SourceSums = loadedRecord.SourceSums;
      // Ensure may return a record that is already there, so its old entries are cleared before
      // the loaded ones go in.
      record.SourceItems.clear();
      for (std::int32_t n : loadedRecord.SourceItems)
        if (TIdentifier* item = FindIdentifier(n)) AddSortedIdentifier(item, record.SourceItems);
      // The resolved items are taken as saved and not worked out again from the sums.
      record.List.clear();
      for (std::int32_t n : loadedRecord.List)
        if (TIdentifier* item = FindIdentifier(n)) AddSortedIdentifier(item, record.List);
    }
  };
  adopt(roles, FRolePermissions, access::RoleListOf(*Database()));
  adopt(users, FUserPermissions, access::UserListOf(*Database()));
  return true;
}

}  // namespace zelq::dimensions
