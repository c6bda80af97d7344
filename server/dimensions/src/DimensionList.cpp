/*
 * Keeps the dimensions of a database and answers questions about them. Construction builds the
 * built-in date and time dimensions, names their items on several threads, adds them in order and
 * then works out, for calendar items, a row of positions of the related items. Conversions read
 * those rows and fall back on arithmetic where a row has no entry. The Parse methods turn paths of
 * names from a command into items, tree sums or changes; on failure they write the error to the
 * command's output and return false. The functions at the end register the list as a part of a
 * database and find it there again.
 */
#include "zelq/dimensions/DimensionList.h"

#include <algorithm>
#include <unordered_set>

#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {

// Place of the target kind in a link row, or -1 when the source cannot be converted to it. Dates
// lead only to dates and clock times only to clock times. ConvertItem reads date rows by this slot
// while CreateFixedLinks fills them in the order of DateLinkKinds, so that array and the date
// kinds of the enum must keep the same order, starting with dkDay at 0.
std::int32_t LinkSlot(TDimensionKind iSource, TDimensionKind iTarget) {
  if (IsDateMainKind(iSource) && IsDateKind(iTarget)) return static_cast<std::int32_t>(iTarget) - dkDay;
  if (IsTimeMainKind(iSource) && IsTimeKind(iTarget)) return static_cast<std::int32_t>(iTarget) - dkSecond;
  return -1;
}

// Makes the dimension with its items still unnamed. CreateFixed has them named by NameFixedItems
// and then calls AddFixedItems.
std::unique_ptr<TDimension> BuildFixed(TDatabase& iDatabase, const TFixedDimension& iFixed) {
  // The built-in items are found by their numbers, so the name index starts empty and
  // small; it grows only if other items ever join.
  auto dimension = std::make_unique<TDimension>(&iDatabase, iFixed.Kind, 1);
  dimension->SetNumber(iFixed.Number);
  dimension->SetName(iFixed.Name);
  dimension->SetOriginalName(iFixed.Name);
  dimension->SetGroup(DimensionKindGroup(iFixed.Kind));
  dimension->Items().MakeFixedItems();
  return dimension;
}

}  // namespace

TDimensionList::TDimensionList(TDatabase& iDatabase)
    : TOwnedList<TDimension>(&iDatabase, "Dimension", 1024), TDatabasePart(iDatabase) {
  // The built-in dimensions exist as soon as the list does, so LoadFile can find them by number
  // and needs only to rename them.
  CreateFixed();
}

TDimensionList::~TDimensionList() = default;

TDimension* TDimensionList::FixedDimension(TDimensionKind iKind) const {
  // The array only points to dimensions that the list owns. It is filled by CreateFixed, for the
  // kinds in FixedDimensions.
  return FFixed[static_cast<std::size_t>(iKind)];
}

// Runs in a fixed order: build, name, add, link. The links come last because they look the
// dimensions up through FixedDimension and read their items.
void TDimensionList::CreateFixed() {
  // Naming the items is the work; their dimensions are independent of one another, so
  // the items are named at once, a few thousand to a task, so that the 86,400 seconds do
  // not keep one thread busy while the others are done. They join in number order after.
  const auto& fixed = FixedDimensions();
  // With 8192 items to a task, 86,400 seconds make 11 tasks, the last one with 4,480 items.
  constexpr std::int32_t chunk = 8192;
  // A stretch of items from First up to but not including Last. The stretches do not overlap, so
  // no two tasks name the same item.
  struct TTask {
    TItemList* Items;
    std::int32_t First, Last;
  };
  std::vector<std::unique_ptr<TDimension>> built(fixed.size());
  std::vector<TTask> tasks;
  for (std::size_t k = 0; k < fixed.size(); ++k) {
    built[k] = BuildFixed(Database(), fixed[k]);
    const std::int32_t count = FixedItemCount(fixed[k].Kind);
    for (std::int32_t first = 0; first < count; first += chunk)
      tasks.push_back({&built[k]->Items(), first, std::min(count, first + chunk)});
  }
  // The tasks use locals by reference, and the loop below needs the names, so this relies on Run
  // returning only when every task is done.
  Database().Context().Scheduler().Run(static_cast<std::int32_t>(tasks.size()), [&](std::int32_t i) {
    const TTask& task = tasks[static_cast<std::size_t>(i)];
    task.Items->NameFixedItems(task.First, task.Last);
  });
  for (std::size_t k = 0; k < fixed.size(); ++k) {
    built[k]->Items().AddFixedItems();
    // The plain pointer is taken before the move empties built[k]. The dimension itself stays
    // where it is; only its ownership passes to the list.
    FFixed[static_cast<std::size_t>(fixed[k].Kind)] = built[k].get();
    Add(std::move(built[k]));
  }
  CreateFixedLinks();
}

void TDimensionList::CreateFixedLinks() {
  const std::int32_t offsetMonth = Database().OffsetMonth();
  constexpr std::size_t stride = std::size(DateLinkKinds);
  // Rows of a few thousand items each, so that the forty thousand days do not keep one
  // thread busy while the others are done.
  constexpr std::int32_t chunk = 4096;
  struct TTask {
    TDimension* Dimension;
    std::int32_t First, Last;
  };
  std::vector<TTask> tasks;
  for (const auto& f : FixedDimensions()) {
    // Clock items keep no rows: their related positions are a few divisions away, cheaper
    // than the memory of 86,400 rows. Calendar arithmetic is not, so days, weeks, months
    // and years keep theirs.
    if (!IsDateMainKind(f.Kind)) continue;
    TDimension& dimension = *FixedDimension(f.Kind);
    // One flat table holds all rows of a dimension: the row for position 3 starts at entry 3 *
    // stride. It gets its full size before the tasks start, because they write through a plain
    // pointer that a later resize would invalidate. Entries nobody fills stay NoLink, which sends
    // ConvertItem to the arithmetic.
    dimension.LinkRows().assign(static_cast<std::size_t>(FixedItemCount(f.Kind)) * stride, NoLink);
    const std::int32_t count = dimension.Items().Count();
    for (std::int32_t first = 0; first < count; first += chunk)
      tasks.push_back({&dimension, first, std::min(count, first + chunk)});
  }
  Database().Context().Scheduler().Run(static_cast<std::int32_t>(tasks.size()), [&](std::int32_t iTask) {
    const TTask& task = tasks[static_cast<std::size_t>(iTask)];
    const TDimensionKind kind = task.Dimension->Kind();
    const TItemList& items = task.Dimension->Items();
    TLinkIndex* rows = task.Dimension->LinkRows().data();
    const std::int32_t rowCount = FixedItemCount(kind);
    for (std::int32_t i = task.First; i < task.Last; ++i) {
      // A row sits at the position of its item's number among the built-in ones.
      const std::int32_t number = items.Item(i)->Number();
      const std::int32_t position = FixedNumberIndex(kind, number);
      TDate day;
      // An item outside the built-in numbers, or one without a date, has no row to fill.
      if (position < 0 || position >= rowCount || !NumberToDate(kind, number, offsetMonth, day)) continue;
      TLinkIndex* row = rows + static_cast<std::size_t>(position) * stride;
      // The representative date once, then every related number from it.
      for (std::size_t k = 0; k < stride; ++k) {
        const std::int32_t index = FixedNumberIndex(DateLinkKinds[k], DateToNumber(DateLinkKinds[k], day, offsetMonth));
        // A position beyond the row's width stays NoLink and is worked out when asked for.
        if (index >= 0 && index < NoLink) row[k] = static_cast<TLinkIndex>(index);
      }
    }
  });
}

// ---- calendar items ----

TItem* TDimensionList::ConvertItem(const TItem* iItem, const TDimension* iTarget) const {
  // The result is never null: what cannot be converted gives the shared ConvertErrorItem, which
  // callers recognise by its address. An item already in the target dimension comes back as it is,
  // whatever its kind.
  if (!iItem || !iTarget) return &ConvertErrorItem();
  if (iItem->Dimension() == iTarget) return const_cast<TItem*>(iItem);
  // This test has to come before the cast to TFixedItem below, which is unchecked.
  if (!iItem->IsDateTime()) return &ConvertErrorItem();
  const TDimensionKind kind = iItem->Dimension()->Kind();
  const std::int32_t slot = LinkSlot(kind, iTarget->Kind());
  const auto* fixed = static_cast<const TFixedItem*>(iItem);
  // Only the built-in dimension of the kind will do as target, since the index found below is a
  // position among its items.
  if (slot < 0 || FixedDimension(iTarget->Kind()) != iTarget) return &ConvertErrorItem();
  // Clock items have no row, and some calendar entries are NoLink; both are worked out from the
  // item's number. A negative index or one past the last item ends as the error item.
  std::int32_t index = fixed->Links() ? fixed->Links()[slot] : NoLink;
  if (index == NoLink)
    index = FixedNumberIndex(iTarget->Kind(),
                             ConvertNumber(kind, iItem->Number(), iTarget->Kind(), Database().OffsetMonth()));
  const TItemList& items = iTarget->Items();
  return index < 0 || index >= items.Count() ? &ConvertErrorItem() : items.Item(index);
}

// Gives -1 where ConvertItem gives the error item.
std::int32_t TDimensionList::ConvertItemNumber(const TItem* iItem, const TDimension* iTarget) const {
  const TItem* item = ConvertItem(iItem, iTarget);
  return item == &ConvertErrorItem() ? -1 : item->Number();
}

// Moves an item within its own dimension and falls back on the item itself when the new number has
// no item. A caller cannot tell from the result whether a move failed; ShiftedItem makes that
// visible.
TItem* TDimensionList::OffsetItem(TItem* iItem, std::int32_t iOffset) const {
  if (!iItem || iOffset == 0 || !iItem->Dimension()) return iItem;
  TDimension& dimension = *iItem->Dimension();
  const std::int32_t number = OffsetNumber(dimension.Kind(), iItem->Number(), iOffset, Database().OffsetMonth());
  if (number == iItem->Number()) return iItem;
  TItem* result = dimension.Items().FindItemNumber(number);
  return result ? result : iItem;
}

// Unlike OffsetItem, this returns null when the shift leaves the calendar or finds no item, so the
// result must be checked. An offset of 0 returns the item unchanged.
TItem* TDimensionList::ShiftedItem(TItem* iItem, std::int32_t iOffset) const {
  if (!iItem || iOffset == 0 || !iItem->Dimension()) return iItem;
  TDimension& dimension = *iItem->Dimension();
  const std::int32_t number =
      OffsetNumberInCalendar(dimension.Kind(), iItem->Number(), iOffset, Database().OffsetMonth());
  return number < 0 ? nullptr : dimension.Items().FindItemNumber(number);
}

// Replaces each calendar item by the items its number expands to, in input order, and keeps only
// the first of any duplicates across the whole result. Other items pass through unchanged and null
// entries are dropped. The two arrays must be different objects, because the output is cleared
// before the input is read.
void TDimensionList::ExpandDateItems(const TItemArray& iItems, std::int32_t iOffset, TDateCalc iCalc,
                                     TItemArray& oItems) const {
  oItems.clear();
  std::unordered_set<const TIdentifier*> added;
  std::vector<std::int32_t> numbers;
  for (TIdentifier* identifier : iItems) {
    auto* item = static_cast<TItem*>(identifier);
    TDimension* dimension = item ? item->Dimension() : nullptr;
    if (!dimension || !dimension->IsDateMain()) {
      if (item && added.insert(item).second) oItems.push_back(item);
      continue;
    }
    numbers.clear();
    ExpandDateNumber(dimension->Kind(), item->Number(), iOffset, iCalc, Database().OffsetMonth(), numbers);
    // Numbers for which the dimension has no item are left out.
    for (std::int32_t n : numbers)
      if (TIdentifier* found = dimension->Items().FindIdentifier(n))
        if (added.insert(found).second) oItems.push_back(found);
  }
}

// ---- arguments ----

bool TDimensionList::CheckDimension(TCommand& iCommand, TDimension*& oDimension) {
  return CheckDimension(iCommand, "DIMENSION", oDimension);
}

// On failure oDimension is null and the output holds the error with the name that was looked for.
bool TDimensionList::CheckDimension(TCommand& iCommand, std::string_view iName, TDimension*& oDimension) {
  const std::string value = iCommand.Value(iName);
  oDimension = FindDimension(value);
  if (oDimension) return true;
  iCommand.Output().Error(errors::kDimensionNotFound);
  iCommand.Output().Value("Dimension", value);
  return false;
}

// Stops at the first dimension that refuses; an empty array passes. The entries must really be
// dimensions, as the cast does not check.
bool TDimensionList::CheckWrite(TCommand& iCommand, const TIdentifierArray& iDimensions) {
  for (TIdentifier* d : iDimensions)
    if (!static_cast<TDimension*>(d)->CheckWrite(iCommand)) return false;
  return true;
}

namespace {

using core::Fail;

// The text and array forms of the path resolvers: each path in order, stopping at the
// first that fails.
template <typename F>
bool EachPath(const TParseArray& iPaths, F&& iOne) {
  // An empty list succeeds. What earlier paths have added stays when a later one fails, so a false
  // answer can come with a partly filled array.
  for (const auto& path : iPaths)
    if (!iOne(path)) return false;
  return true;
}
template <typename F>
bool EachPath(std::string_view iText, F&& iOne) {
  TParseArray paths;
  ParseDotCommaList(iText, paths);
  return EachPath(paths, iOne);
}

// Always returns false, so that a parser can report and leave in one statement.
bool NotFound(TCommand& iCommand, const char* iKey, std::string_view iValue) {
  iCommand.Output().Error(errors::kNotFound);
  iCommand.Output().Value(iKey, iValue);
  return false;
}

}  // namespace

// The path must be exactly a dimension and an item, such as Region and North. oItem is null after
// any failure.
bool TDimensionList::ParseItem(TCommand& iCommand, const TStringArray& iPath, TItem*& oItem) {
  oItem = nullptr;
  if (iPath.size() != 2) return Fail(iCommand, errors::kInvalidItem);
  TDimension* dimension = FindDimension(iPath[0]);
  if (!dimension) return NotFound(iCommand, "Dimension", iPath[0]);
  oItem = dimension->Items().FindItem(iPath[1]);
  if (!oItem) return NotFound(iCommand, "Item", iPath[1]);
  return true;
}

bool TDimensionList::ParseItems(TCommand& iCommand, std::string_view iText, TItemArray& ioItems) {
  return EachPath(iText, [&](const TStringArray& iPath) { return ParseItems(iCommand, iPath, ioItems); });
}

bool TDimensionList::ParseItems(TCommand& iCommand, const TParseArray& iPaths, TItemArray& ioItems) {
  return EachPath(iPaths, [&](const TStringArray& iPath) { return ParseItems(iCommand, iPath, ioItems); });
}

bool TDimensionList::ParseItems(TCommand& iCommand, const TStringArray& iPath, TItemArray& ioItems) {
  // An empty path adds nothing and is no error here, whereas ParseItem itself would refuse it.
  if (iPath.empty()) return true;
  TItem* item;
  if (!ParseItem(iCommand, iPath, item)) return false;
  // An item named twice is kept once, at its first place.
  if (std::find(ioItems.begin(), ioItems.end(), item) == ioItems.end()) ioItems.push_back(item);
  return true;
}

// Takes a dimension, a first item and a last item, and only for date or time dimensions. Nothing
// is added unless both ends are found.
bool TDimensionList::ParseRange(TCommand& iCommand, const TStringArray& iPath, TItemArray& ioItems) {
  if (iPath.empty()) return true;
  if (iPath.size() != 3) return Fail(iCommand, errors::kInvalidRange);
  TDimension* dimension = FindDimension(iPath[0]);
  if (!dimension) return NotFound(iCommand, "Dimension", iPath[0]);
  if (!dimension->IsDateTime()) {
    iCommand.Output().Error(errors::kNotADateOrTimeDimension);
    iCommand.Output().Value("Dimension", dimension->Name());
    return false;
  }
  TItem* first = dimension->Items().FindItem(iPath[1]);
  if (!first) return NotFound(iCommand, "Item", iPath[1]);
  TItem* last = dimension->Items().FindItem(iPath[2]);
  if (!last) return NotFound(iCommand, "Item", iPath[2]);
  TItemArray range;
  dimension->Items().RangeItems(first, last, range);
  // A range can run to thousands of items, so duplicates are looked up in a set instead of by
  // searching the array for each one.
  std::unordered_set<const TIdentifier*> present(ioItems.begin(), ioItems.end());
  for (TIdentifier* item : range)
    if (present.insert(item).second) ioItems.push_back(item);
  return true;
}

bool TDimensionList::ParseTreeSum(TCommand& iCommand, const TStringArray& iPath, TTreeSum*& oSum) {
  oSum = nullptr;
  if (iPath.size() != 2 && iPath.size() != 3) return Fail(iCommand, errors::kInvalidTree);
  TDimension* dimension = FindDimension(iPath[0]);
  if (!dimension) return NotFound(iCommand, "Dimension", iPath[0]);
  const TTree* tree = dimension->Trees().FindTree(iPath[1]);
  if (!tree) return NotFound(iCommand, "Tree", iPath[1]);
  // A path without a third part means the sum named Top.
  const std::string name = iPath.size() == 3 ? iPath[2] : std::string("Top");
  oSum = tree->FindSum(name, true);
  if (oSum) return true;
  iCommand.Output().Error(errors::kSumNotFound);
  iCommand.Output().Value("Dimension", dimension->Name());
  iCommand.Output().Value("Tree", tree->Name());
  iCommand.Output().Value("Sum", name);
  return false;
}

bool TDimensionList::ParseTreeSums(TCommand& iCommand, std::string_view iText, TTreeSumArray& ioSums) {
  // Blank text stands for no sums and succeeds.
  if (Trim(iText).empty()) return true;
  return EachPath(iText, [&](const TStringArray& iPath) { return ParseTreeSums(iCommand, iPath, ioSums); });
}

bool TDimensionList::ParseTreeSums(TCommand& iCommand, const TParseArray& iPaths, TTreeSumArray& ioSums) {
  return EachPath(iPaths, [&](const TStringArray& iPath) { return ParseTreeSums(iCommand, iPath, ioSums); });
}

bool TDimensionList::ParseTreeSums(TCommand& iCommand, const TStringArray& iPath, TTreeSumArray& ioSums) {
  if (iPath.empty()) return true;
  TTreeSum* sum;
  if (!ParseTreeSum(iCommand, iPath, sum)) return false;
  if (std::find(ioSums.begin(), ioSums.end(), sum) == ioSums.end()) ioSums.push_back(sum);
  return true;
}

bool TDimensionList::ParseTreeSumItems(TCommand& iCommand, const TStringArray& iPath, TItemArray& ioItems) {
  // The sum is resolved into a local array first, so a path that fails leaves ioItems untouched.
  TTreeSumArray sums;
  if (!ParseTreeSums(iCommand, iPath, sums)) return false;
  for (const TTreeSum* sum : sums) sum->GetItems(ioItems);
  return true;
}

bool TDimensionList::ParseChanges(TCommand& iCommand, std::string_view iText, TChangeArray& ioChanges) {
  return EachPath(iText, [&](const TStringArray& iPath) { return ParseChanges(iCommand, iPath, ioChanges); });
}

bool TDimensionList::ParseChanges(TCommand& iCommand, const TParseArray& iPaths, TChangeArray& ioChanges) {
  return EachPath(iPaths, [&](const TStringArray& iPath) { return ParseChanges(iCommand, iPath, ioChanges); });
}

// Two parts name a dimension and its new item; three parts name the dimension, the old item and
// the new one. A change without an old item applies to the dimension as a whole.
bool TDimensionList::ParseChanges(TCommand& iCommand, const TStringArray& iPath, TChangeArray& ioChanges) {
  if (iPath.empty()) return true;
  if (iPath.size() != 2 && iPath.size() != 3) return Fail(iCommand, errors::kInvalidChange);
  TDimension* dimension = FindDimension(iPath[0]);
  if (!dimension) return NotFound(iCommand, "Dimension", iPath[0]);
  TChange change;
  change.Dimension = dimension;
  if (iPath.size() == 3) {
    change.Old = dimension->Items().FindItem(iPath[1]);
    if (!change.Old) return NotFound(iCommand, "Item", iPath[1]);
  }
  change.New = dimension->Items().FindItem(iPath.back());
  if (!change.New) return NotFound(iCommand, "Item", iPath.back());
  for (const auto& other : ioChanges) {
    if (other.Dimension != dimension) continue;
    // A change without an old item tolerates no other change of the same dimension, whichever came
    // first.
    if (!change.Old || !other.Old) return Fail(iCommand, errors::kItemAlreadyExists);
    if (other.Old == change.Old) {
      iCommand.Output().Error(errors::kItemAlreadyExists);
      iCommand.Output().Value("Old Item", change.Old->Name());
      return false;
    }
    // Within a dimension an old item and a new item may each occur once. After A to B, the change
    // A to C fails on the old item, C to B fails on the new one, and C to D is accepted.
    if (other.New == change.New) {
      iCommand.Output().Error(errors::kItemAlreadyExists);
      iCommand.Output().Value("New Item", change.New->Name());
      return false;
    }
  }
  // A change of an item to itself succeeds without being stored. It has still passed the checks
  // above, so A to A is refused once A to B is there.
  if (change.Old == change.New) return true;
  ioChanges.push_back(change);
  return true;
}

// ---- registration ----

TDimensionList* DimensionListOf(const TDatabase& iDatabase) {
  // Gives null when the database has no such part or the part is of another type.
  return dynamic_cast<TDimensionList*>(iDatabase.Part(dpDimensions));
}

TDimensionList* SessionDimensionList(TCommand& iCommand) {
  // This has to come first, because the database is dereferenced in the next step without a test
  // of its own.
  if (!access::SessionUserList(iCommand)) return nullptr;
  if (TDimensionList* list = DimensionListOf(*iCommand.Database())) return list;
  iCommand.Output().Error(errors::kNotImplemented);
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
  return nullptr;
}

void RegisterDimensionDatabasePart(core::TServerContext& iContext) {
  // Only a way to make the list is registered; the list itself is built when this function is
  // called with a database.
  iContext.RegisterDatabasePart(dpDimensions,
                                [](TDatabase& iDatabase) { return std::make_unique<TDimensionList>(iDatabase); });
}

}  // namespace zelq::dimensions
