#include "zelq/dimensions/DimensionList.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <unordered_set>

#include "DimensionCommon.h"
#include "TableNames.h"
#include "zelq/access/PermissionCommands.h"
#include "zelq/access/Role.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/HashList.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {

enum TCheck { ckNoCheck, ckReadCheck, ckWriteCheck };

std::int32_t LinkSlot(TDimensionKind iSource, TDimensionKind iTarget) {
  if (IsDateMainKind(iSource) && IsDateKind(iTarget)) return static_cast<std::int32_t>(iTarget) - dkDay;
  if (IsTimeMainKind(iSource) && IsTimeKind(iTarget)) return static_cast<std::int32_t>(iTarget) - dkSecond;
  return -1;
}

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

// The output lines of scratch commands, appended in order to the real command's output.
void AppendOutputs(TCommand& iCommand, std::vector<std::unique_ptr<TCommand>>& iScratch) {
  for (auto& scratch : iScratch) {
    if (!scratch) continue;
    for (auto& line : scratch->Output().Lines()) iCommand.Output().Add(std::move(line));
  }
}

}  // namespace

TDimensionList::TDimensionList(TDatabase& iDatabase)
    : TOwnedList<TDimension>(&iDatabase, "Dimension", 1024), TDatabasePart(iDatabase) {
  CreateFixed();
}

TDimensionList::~TDimensionList() = default;

TDimension* TDimensionList::FixedDimension(TDimensionKind iKind) const {
  return FFixed[static_cast<std::size_t>(iKind)];
}

void TDimensionList::CreateFixed() {
  // Naming the items is the work; their dimensions are independent of one another, so
  // the items are named at once, a few thousand to a task, so that the 86,400 seconds do
  // not keep one thread busy while the others are done. They join in number order after.
  const auto& fixed = FixedDimensions();
  constexpr std::int32_t chunk = 8192;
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
  Database().Context().Scheduler().Run(static_cast<std::int32_t>(tasks.size()), [&](std::int32_t i) {
    const TTask& task = tasks[static_cast<std::size_t>(i)];
    task.Items->NameFixedItems(task.First, task.Last);
  });
  for (std::size_t k = 0; k < fixed.size(); ++k) {
    built[k]->Items().AddFixedItems();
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
  if (!iItem || !iTarget) return &ConvertErrorItem();
  if (iItem->Dimension() == iTarget) return const_cast<TItem*>(iItem);
  if (!iItem->IsDateTime()) return &ConvertErrorItem();
  const TDimensionKind kind = iItem->Dimension()->Kind();
  const std::int32_t slot = LinkSlot(kind, iTarget->Kind());
  const auto* fixed = static_cast<const TFixedItem*>(iItem);
  if (slot < 0 || FixedDimension(iTarget->Kind()) != iTarget) return &ConvertErrorItem();
  std::int32_t index = fixed->Links() ? fixed->Links()[slot] : NoLink;
  if (index == NoLink)
    index = FixedNumberIndex(iTarget->Kind(),
                             ConvertNumber(kind, iItem->Number(), iTarget->Kind(), Database().OffsetMonth()));
  const TItemList& items = iTarget->Items();
  return index < 0 || index >= items.Count() ? &ConvertErrorItem() : items.Item(index);
}

std::int32_t TDimensionList::ConvertItemNumber(const TItem* iItem, const TDimension* iTarget) const {
  const TItem* item = ConvertItem(iItem, iTarget);
  return item == &ConvertErrorItem() ? -1 : item->Number();
}

TItem* TDimensionList::OffsetItem(TItem* iItem, std::int32_t iOffset) const {
  if (!iItem || iOffset == 0 || !iItem->Dimension()) return iItem;
  TDimension& dimension = *iItem->Dimension();
  const std::int32_t number = OffsetNumber(dimension.Kind(), iItem->Number(), iOffset, Database().OffsetMonth());
  if (number == iItem->Number()) return iItem;
  TItem* result = dimension.Items().FindItemNumber(number);
  return result ? result : iItem;
}

TItem* TDimensionList::ShiftedItem(TItem* iItem, std::int32_t iOffset) const {
  if (!iItem || iOffset == 0 || !iItem->Dimension()) return iItem;
  TDimension& dimension = *iItem->Dimension();
  const std::int32_t number =
      OffsetNumberInCalendar(dimension.Kind(), iItem->Number(), iOffset, Database().OffsetMonth());
  return number < 0 ? nullptr : dimension.Items().FindItemNumber(number);
}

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
    for (std::int32_t n : numbers)
      if (TIdentifier* found = dimension->Items().FindIdentifier(n))
        if (added.insert(found).second) oItems.push_back(found);
  }
}

// ---- arguments ----

bool TDimensionList::CheckDimension(TCommand& iCommand, TDimension*& oDimension) {
  return CheckDimension(iCommand, "DIMENSION", oDimension);
}

bool TDimensionList::CheckDimension(TCommand& iCommand, std::string_view iName, TDimension*& oDimension) {
  const std::string value = iCommand.Value(iName);
  oDimension = FindDimension(value);
  if (oDimension) return true;
  iCommand.Output().Error(errors::kDimensionNotFound);
  iCommand.Output().Value("Dimension", value);
  return false;
}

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

bool NotFound(TCommand& iCommand, const char* iKey, std::string_view iValue) {
  iCommand.Output().Error(errors::kNotFound);
  iCommand.Output().Value(iKey, iValue);
  return false;
}

}  // namespace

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
  if (iPath.empty()) return true;
  TItem* item;
  if (!ParseItem(iCommand, iPath, item)) return false;
  if (std::find(ioItems.begin(), ioItems.end(), item) == ioItems.end()) ioItems.push_back(item);
  return true;
}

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
    if (!change.Old || !other.Old) return Fail(iCommand, errors::kItemAlreadyExists);
    if (other.Old == change.Old) {
      iCommand.Output().Error(errors::kItemAlreadyExists);
      iCommand.Output().Value("Old Item", change.Old->Name());
      return false;
    }
    if (other.New == change.New) {
      iCommand.Output().Error(errors::kItemAlreadyExists);
      iCommand.Output().Value("New Item", change.New->Name());
      return false;
    }
  }
  if (change.Old == change.New) return true;
  ioChanges.push_back(change);
  return true;
}

// ---- dimension commands ----

TDimension* TDimensionList::RouteDimension(TCommand& iCommand, bool iRefuseFixed, int iCheck, core::TUnexpectedID iID) {
  try {
    TIdentifier* found = nullptr;
    if (!ParseIdentifier(iCommand, iRefuseFixed, found)) return nullptr;
    auto* dimension = static_cast<TDimension*>(found);
    if (iCheck == ckReadCheck && !dimension->CheckRead(iCommand)) return nullptr;
    if (iCheck == ckWriteCheck && !dimension->CheckWrite(iCommand)) return nullptr;
    return dimension;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
    return nullptr;
  }
}

TDimension* TDimensionList::CreateDimension(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TCaptionTextArray texts;
    TAttributeArray attributes;
    TStringArray standard;
    if (!ParseCreate(iCommand, name, captions, texts, attributes, standard)) return nullptr;
    auto dimension = std::make_unique<TDimension>(&Database(), dkDefault, 8192);
    dimension->SetName(std::move(name));
    SetCaptionsOf(*dimension, captions);
    SetCaptionTextsOf(*dimension, texts);
    dimension->StandardAttributeNames = std::move(standard);
    TDimension* result = &Insert(std::move(dimension));
    result->ShowDimension(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateDimension);
    return nullptr;
  }
}

void TDimensionList::CreateDimensions(TCommand& iCommand) {
  try {
    const bool edit = iCommand.Value("EDIT") != "FALSE";
    std::int32_t created = 0;
    TParseArray dimensionEntries;
    for (const std::string_view line : TArguments(iCommand).All("DIMENSION")) {
      ParseDotCommaList(line, dimensionEntries);
      for (auto& parts : dimensionEntries) {
        parts.resize(1 + CaptionCount);
        if (IsInvalidName(iCommand, "Dimension", parts[0])) return;
        TCaptionArray captions;
        for (int c = 0; c < CaptionCount; ++c) {
          captions[static_cast<std::size_t>(c)] = RemoveControlChars(parts[static_cast<std::size_t>(c + 1)]);
          if (IsInvalidNameEx(iCommand, "Caption", captions[static_cast<std::size_t>(c)], false, true)) return;
        }
        TDimension* dimension = FindDimension(parts[0]);
        if (dimension && !edit) {
          iCommand.Output().Error(errors::kDimensionAlreadyExists);
          iCommand.Output().Value("Dimension", dimension->Name());
          return;
        }
        if (!dimension) {
          auto made = std::make_unique<TDimension>(&Database(), dkDefault, 8192);
          made->SetName(parts[0]);
          dimension = &Insert(std::move(made));
          ++created;
        }
        SetCaptionsOf(*dimension, captions);
      }
    }
    iCommand.Statistic().Value("New", created);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateDimensions);
  }
}

void TDimensionList::EditDimension(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TCaptionTextArray texts;
    TAttributeArray attributes;
    TStringArray standard;
    TIdentifier* found = nullptr;
    if (!ParseEdit(iCommand, name, captions, texts, attributes, standard, found)) return;
    auto* dimension = static_cast<TDimension*>(found);
    dimension->SetName(std::move(name));
    SetCaptionsOf(*dimension, captions);
    SetCaptionTextsOf(*dimension, texts);
    dimension->StandardAttributeNames = std::move(standard);
    dimension->ShowDimension(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditDimension);
  }
}

void TDimensionList::DeleteDimension(TCommand& iCommand) {
  try {
    TIdentifierArray dimensions;
    if (!ParseIdentifiers(iCommand, true, dimensions)) return;
    ITableList* tables = Database().Tables();
    for (TIdentifier* d : dimensions) {
      if (tables) tables->DeleteDimension(*d);
      DeleteIdentifier(d);
    }
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(dimensions.size()));
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteDimension);
  }
}

void TDimensionList::CleanDimension(TCommand& iCommand) {
  try {
    TIdentifierArray dimensions;
    if (!ParseIdentifiers(iCommand, true, dimensions) || !CheckWrite(iCommand, dimensions)) return;
    std::int32_t total = 0;
    for (TIdentifier* d : dimensions) total += static_cast<TDimension*>(d)->Clean();
    iCommand.Statistic().Value("Records", total);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCleanDimension);
  }
}

void TDimensionList::ClearDimension(TCommand& iCommand) {
  try {
    TIdentifierArray dimensions;
    if (!ParseIdentifiers(iCommand, true, dimensions) || !CheckWrite(iCommand, dimensions)) return;
    std::int32_t total = 0;
    for (TIdentifier* d : dimensions) total += static_cast<TDimension*>(d)->Clear();
    iCommand.Statistic().Value("Records", total);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueClearDimension);
  }
}

void TDimensionList::ShowDimension(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowDimension))
    d->ShowDimension(iCommand);
}

void TDimensionList::ShowDimensions(TCommand& iCommand) {
  try {
    const TListingOptions options = ReadListingOptions(iCommand);
    auto records = iCommand.Records(TDimension::kDimensionFields);
    for (std::int32_t i = 0; i < Count(); ++i) {
      const TDimension* d = Dimension(i);
      if (!d->CheckFind(options.Find)) continue;
      d->WriteDimensionValues(iCommand, records);
      if (options.MaxRecords > 0 && records.Records() == options.MaxRecords) break;
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDimensions);
  }
}

void TDimensionList::ShowDimensionTables(TCommand& iCommand) {
  try {
    const bool nulls = iCommand.Value("NULLS") != "FALSE";
    TIdentifierArray dimensions;
    if (!ParseIdentifiers(iCommand, false, dimensions)) return;
    if (dimensions.empty()) dimensions = List();
    if (dimensions.empty()) {
      iCommand.Output().Error(errors::kNoDimensions);
      return;
    }
    const bool brackets = iCommand.Value("BRACKETS") == "TRUE";
    ITableList* tables = Database().Tables();
    TIdentifierArray taken;
    if (!TakeTables(iCommand, tables, taken)) return;
    static constexpr auto kSchema = TReplySchema({{"Number", fkInteger}, {"Dimension", fkString}}) + kCaptionFields +
                                    TReplySchema({{"Tables", fkString}});
    auto records = iCommand.Records(kSchema);
    for (TIdentifier* d : dimensions) {
      std::string text;
      for (const TIdentifier* t : taken)
        if (tables->TableHasDimension(*t, *d)) AppendTableName(text, t->Name(), brackets);
      if (text.empty() && !nulls) continue;
      records.Add(d->Number(), d->Name(), TCaptionValues{*d}, text);
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDimensionTables);
  }
}

void TDimensionList::ShowItemTables(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowItemTables))
    d->Items().ShowTables(iCommand);
}

void TDimensionList::ShowActualItem(TCommand& iCommand) {
  TDimension* dimension = RouteDimension(iCommand, false, ckReadCheck, core::ueShowActualItem);
  if (!dimension) return;
  try {
    static constexpr auto kSchema = TReplySchema({{"Item", fkString}}) + kCaptionFields;
    auto records = iCommand.Records(kSchema);
    TItem* item = nullptr;
    if (dimension->IsDate()) {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      const std::int32_t day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
      if (TItem* today = DayDimension()->Items().FindItemNumber(day)) {
        item = ConvertItem(today, dimension);
        if (item == &ConvertErrorItem()) item = nullptr;
      }
    }
    const std::int32_t offset = IntegerValue(iCommand.Value("OFFSET"));
    if (item && offset != 0) item = OffsetItem(item, offset);
    if (item) records.Add(item->Name(), TCaptionValues{*item});
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowActualItem);
  }
}

void TDimensionList::ShowOffsetItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowOffsetItem))
    d->Items().ShowOffsetItem(iCommand);
}

void TDimensionList::ExportDimension(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueExportDimension)) d->ExportDimension(iCommand);
}

void TDimensionList::ImportDimension(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueImportDimension)) d->ImportDimension(iCommand);
}

TItem* TDimensionList::CreateItem(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListCreateItem);
  return d ? d->Items().CreateItem(iCommand) : nullptr;
}

void TDimensionList::CreateItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListCreateItems))
    d->Items().CreateItems(iCommand);
}

void TDimensionList::DeleteItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListDeleteItem))
    d->Items().DeleteItem(iCommand);
}

void TDimensionList::EditItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDimensionListEditItem))
    d->Items().EditItem(iCommand);
}

void TDimensionList::SetAttribute(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListSetAttribute))
    d->Items().SetAttribute(iCommand);
}

void TDimensionList::ShowItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowItem))
    d->Items().ShowItem(iCommand);
}

void TDimensionList::ShowItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowItems))
    d->Items().ShowItems(iCommand);
}

// ---- tree commands ----

void TDimensionList::CreateTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCreateTree))
    d->Trees().CreateTree(iCommand, true);
}
void TDimensionList::EditTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueEditTree)) d->Trees().EditTree(iCommand);
}
void TDimensionList::CopyTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCopyTree)) d->Trees().CopyTree(iCommand);
}
void TDimensionList::DeleteTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDeleteTree))
    d->Trees().DeleteTree(iCommand);
}
void TDimensionList::ClearTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueClearTree)) d->Trees().ClearTree(iCommand);
}
void TDimensionList::SetTreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueSetTreeItems))
    d->Trees().SetTreeItems(iCommand);
}
void TDimensionList::ShowTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowTree))
    d->Trees().ShowTree(iCommand);
}
void TDimensionList::ShowTrees(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowTrees)) d->Trees().ShowTrees(iCommand);
}
void TDimensionList::ShowTreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowTreeItems))
    d->Trees().ShowTreeItems(iCommand);
}
void TDimensionList::ShowTreeSumItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowTreeSumItems))
    d->Trees().ShowTreeSumItems(iCommand);
}
void TDimensionList::ExportTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueExportTree)) d->Trees().ExportTree(iCommand);
}
void TDimensionList::ImportTree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueImportTree)) d->Trees().ImportTree(iCommand);
}

void TDimensionList::ClearSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueClearSubtree))
    d->Trees().ClearSubtree(iCommand);
}
void TDimensionList::CopySubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCopySubtree))
    d->Trees().CopySubtree(iCommand);
}
void TDimensionList::CreateSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCreateSubtree))
    d->Trees().CreateSubtree(iCommand);
}
void TDimensionList::DeleteSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDeleteSubtree))
    d->Trees().DeleteSubtree(iCommand);
}
void TDimensionList::EditSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueEditSubtree))
    d->Trees().EditSubtree(iCommand);
}
void TDimensionList::SetSubtreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueSetSubtreeItems))
    d->Trees().SetSubtreeItems(iCommand);
}
void TDimensionList::ShowSubtree(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowSubtree))
    d->Trees().ShowSubtree(iCommand);
}
void TDimensionList::ShowSubtreeItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowSubtreeItems))
    d->Trees().ShowSubtreeItems(iCommand);
}
void TDimensionList::ShowSubtrees(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowSubtrees))
    d->Trees().ShowSubtrees(iCommand);
}

// ---- distribution commands ----

void TDimensionList::CreateDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCreateDistribution))
    d->Distributions().CreateDistribution(iCommand, true);
}
void TDimensionList::ClearDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueClearDistribution))
    d->Distributions().ClearDistribution(iCommand);
}
void TDimensionList::CopyDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueCopyDistribution))
    d->Distributions().CopyDistribution(iCommand);
}
void TDimensionList::DeleteDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDeleteDistribution))
    d->Distributions().DeleteDistribution(iCommand);
}
void TDimensionList::EditDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueEditDistribution))
    d->Distributions().EditDistribution(iCommand);
}
void TDimensionList::SetDistributionItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueSetDistributionItems))
    d->Distributions().SetDistributionItems(iCommand);
}
void TDimensionList::ShowDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowDistribution))
    d->Distributions().ShowDistribution(iCommand);
}
void TDimensionList::ShowDistributionItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowDistributionItems))
    d->Distributions().ShowDistributionItems(iCommand);
}
void TDimensionList::ShowDistributions(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowDistributions))
    d->Distributions().ShowDistributions(iCommand);
}
void TDimensionList::ExportDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueExportDistribution))
    d->Distributions().ExportDistribution(iCommand);
}
void TDimensionList::ImportDistribution(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueImportDistribution))
    d->Distributions().ImportDistribution(iCommand);
}

// ---- permission commands ----

TIdentifierListBase* TDimensionList::MemberList(bool iUsers) const { return access::MemberListOf(Database(), iUsers); }

void TDimensionList::SetDimensionPermission(TCommand& iCommand, bool iUsers) {
  try {
    access::TPermission permission = access::pmNone;
    if (!access::ReadPermissionValue(iCommand, access::plReadWrite, permission)) return;
    access::SetObjectPermissions<TDimension>(iCommand, *this, Database(), iUsers, permission);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(),
                             iUsers ? core::ueSetDimensionUserPermission : core::ueSetDimensionRolePermission);
  }
}

void TDimensionList::SetDimensionRolePermission(TCommand& iCommand) { SetDimensionPermission(iCommand, false); }
void TDimensionList::SetDimensionUserPermission(TCommand& iCommand) { SetDimensionPermission(iCommand, true); }

void TDimensionList::SetItemRolePermission(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueSetItemRolePermission);
  TIdentifierArray roles;
  TIdentifierListBase* list = MemberList(false);
  if (d && list && list->ParseIdentifiers(iCommand, false, roles)) d->Items().SetRolePermission(iCommand, roles);
}

void TDimensionList::SetItemUserPermission(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueSetItemUserPermission);
  TIdentifierArray users;
  TIdentifierListBase* list = MemberList(true);
  if (d && list && list->ParseIdentifiers(iCommand, false, users)) d->Items().SetUserPermission(iCommand, users);
}

void TDimensionList::ShowItemRolePermissions(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueShowItemRolePermissions);
  TIdentifierArray roles;
  TIdentifierListBase* list = MemberList(false);
  if (d && list && list->ParseIdentifiers(iCommand, false, roles)) d->Items().ShowRolePermissions(iCommand, roles);
}

void TDimensionList::ShowItemUserPermissions(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, false, ckNoCheck, core::ueShowItemUserPermissions);
  TIdentifierArray users;
  TIdentifierListBase* list = MemberList(true);
  if (d && list && list->ParseIdentifiers(iCommand, false, users)) d->Items().ShowUserPermissions(iCommand, users);
}

void TDimensionList::ShowDimensionPermissions(TCommand& iCommand, bool iUsers) {
  try {
    TIdentifierArray members;
    TIdentifierListBase* list = MemberList(iUsers);
    if (!list || !list->ParseIdentifiers(iCommand, false, members)) return;
    static constexpr auto kFields =
        TReplySchema({{"Dimension", fkString}}) + kCaptionFields +
        TReplySchema({{"Fixed", fkBoolean}, {"Items", fkInteger}, {"Permission", fkString}});
    static constexpr auto kUsers = kUserField + kFields, kRoles = kRoleField + kFields;
    auto records = iCommand.Records(iUsers ? kUsers : kRoles);
    for (TIdentifier* member : members) {
      for (std::int32_t i = 0; i < Count(); ++i) {
        const TDimension* d = Dimension(i);
        const TItemPermission* record = iUsers ? d->Items().UserPermissions().FindPermission(member)
                                               : d->Items().RolePermissions().FindPermission(member);
        records.Add(member->Name(), d->Name(), TCaptionValues{*d}, d->IsFixed(), record ? record->SourceCount() : 0,
                    access::MemberPermissionName(*d, *member, iUsers, access::plReadWrite));
      }
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(),
                             iUsers ? core::ueShowDimensionUserPermissions : core::ueShowDimensionRolePermissions);
  }
}

void TDimensionList::ShowDimensionRolePermissions(TCommand& iCommand) { ShowDimensionPermissions(iCommand, false); }
void TDimensionList::ShowDimensionUserPermissions(TCommand& iCommand) { ShowDimensionPermissions(iCommand, true); }

// ---- hooks of roles and users ----

void TDimensionList::CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) {
  auto* user = static_cast<const access::TUser*>(&iUser);
  auto* copy = const_cast<access::TUser*>(static_cast<const access::TUser*>(&iCopy));
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->UserPermissions().CopyUser(user, copy);
    Dimension(i)->Items().UserPermissions().Copy(&iUser, copy);
  }
}

void TDimensionList::CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) {
  auto* role = static_cast<const access::TRole*>(&iRole);
  auto* copy = const_cast<access::TRole*>(static_cast<const access::TRole*>(&iCopy));
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->RolePermissions().CopyRole(role, copy);
    Dimension(i)->Items().RolePermissions().Copy(&iRole, copy);
  }
}

void TDimensionList::DeleteUser(const TIdentifierArray& iUsers) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->UserPermissions().DeleteUser(iUsers);
    Dimension(i)->Items().UserPermissions().Delete(iUsers);
  }
}

void TDimensionList::DeleteRole(const TIdentifierArray& iRoles) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    Dimension(i)->RolePermissions().DeleteRole(iRoles);
    Dimension(i)->Items().RolePermissions().Delete(iRoles);
  }
}

void TDimensionList::DatabaseTree(std::vector<TDatabaseTreeRecord>& ioRecords) const {
  ioRecords.push_back({1, "HeaderDimensions", -1, "Dimensions", false});
  const TIdentifierArray byName = IdentifiersByName(*this);
  // A dimension, then its trees each with its subtrees below, then its distributions.
  auto dimension = [&](const TIdentifier* iDimension) {
    const auto& d = static_cast<const TDimension&>(*iDimension);
    ioRecords.push_back({3, "Dimension", d.Number(), d.Name(), d.IsFixed()});
    for (const TIdentifier* t : IdentifiersByName(d.Trees())) {
      ioRecords.push_back({4, "Tree", t->Number(), t->Name(), false});
      for (const TIdentifier* s : IdentifiersByName(static_cast<const TTree*>(t)->Subtrees()))
        ioRecords.push_back({5, "Subtree", s->Number(), s->Name(), false});
    }
    for (const TIdentifier* s : IdentifiersByName(d.Distributions()))
      ioRecords.push_back({4, "Distribution", s->Number(), s->Name(), false});
  };
  if (UnfixedCount() > 0) {
    ioRecords.push_back({2, "HeaderDimensionsCustom", -1, "Custom", false});
    for (const TIdentifier* d : byName)
      if (!d->IsFixed()) dimension(d);
  }
  ioRecords.push_back({2, "HeaderDimensionsFixed", -1, "Fixed", false});
  for (const TIdentifier* d : byName)
    if (d->IsFixed()) dimension(d);
}

// ---- files ----

bool TDimensionList::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  for (const char* kept : {"Trees", "Subtrees", "Distributions"}) iSave.KeepSubdirectory(kept);
  const bool saved = iSave.WriteValueFile(iCommand, "Dimensions", "List.qdat", [this](TFileWriter& iWriter) {
    iWriter.WriteString("Dimensions");
    iWriter.WriteInteger(Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
      iWriter.WriteInteger(Identifier(i)->Number());
      iWriter.WriteString(Identifier(i)->Name());
    }
  });
  if (!saved) return false;
  std::vector<std::unique_ptr<TCommand>> scratch(static_cast<std::size_t>(Count()));
  std::atomic<bool> ok{true};
  Database().Context().Scheduler().Run(Count(), [&](std::int32_t i) {
    auto command = std::make_unique<TCommand>(iCommand.Format());
    if (!Dimension(i)->SaveFile(*command, iSave)) ok = false;
    scratch[static_cast<std::size_t>(i)] = std::move(command);
  });
  AppendOutputs(iCommand, scratch);
  return ok;
}

bool TDimensionList::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(Database().Directory(), "Dimensions", "List.qdat");
  struct TEntry {
    std::int32_t Number;
    std::string Name;
  };
  std::vector<TEntry> entries;
  bool found = false;
  const bool loaded = LoadValueFile(
      iCommand, path,
      [&](TFileReader& iReader, const std::string& iSection) {
        if (iSection != "Dimensions") return true;
        entries.clear();
        const std::int32_t count = iReader.ReadCount(1000000);
        std::unordered_set<std::string> names;
        std::int32_t last = -1;
        for (std::int32_t i = 0; i < count; ++i) {
          TEntry e;
          e.Number = iReader.ReadInteger();
          e.Name = iReader.ReadString();
          if (e.Number < 0 || e.Number <= last) iReader.Fail("Dimension numbers out of order.");
          last = e.Number;
          if (e.Number >= FirstUserNumber || FixedDimensionOfNumber(e.Number)) {
            if (Trim(e.Name).empty() || HasReservedChar(e.Name)) iReader.Fail("Invalid dimension name: " + e.Name);
            if (!names.insert(NameHashKey(e.Name)).second) iReader.Fail("Dimension name twice: " + e.Name);
          }
          entries.push_back(std::move(e));
        }
        return true;
      },
      &found);
  if (!loaded) return false;
  if (!found) return true;
  // Fixed dimensions first take their stored names, so that no user dimension's name is
  // checked against a built-in name the file no longer uses.
  bool renamed = false;
  for (const auto& e : entries) {
    if (e.Number >= FirstUserNumber) continue;
    if (TIdentifier* d = FindIdentifier(e.Number)) {
      renamed = renamed || d->Name() != e.Name;
      d->SetName(e.Name);
    }
  }
  // Two built-in names may have been swapped: the index is made again from the names.
  if (renamed) UpdateNameHash();
  for (auto& e : entries) {
    if (e.Number < FirstUserNumber) continue;
    auto dimension = std::make_unique<TDimension>(&Database(), dkDefault, 8192);
    dimension->SetNumber(e.Number);
    dimension->SetName(std::move(e.Name));
    if (!Add(std::move(dimension))) {
      iCommand.Output().Error(errors::kReadingFile);
      iCommand.Output().Value("File", path);
      iCommand.Output().Value("Message", "Dimension name twice.");
      return false;
    }
  }
  if (!Database().Context().ModelSettings().Parallel()) {
    for (std::int32_t i = 0; i < Count(); ++i)
      if (!Dimension(i)->LoadFile(iCommand)) return false;
    return true;
  }
  std::vector<std::unique_ptr<TCommand>> scratch(static_cast<std::size_t>(Count()));
  std::atomic<bool> ok{true};
  Database().Context().Scheduler().Run(Count(), [&](std::int32_t i) {
    auto command = std::make_unique<TCommand>(iCommand.Format());
    if (!Dimension(i)->LoadFile(*command)) ok = false;
    scratch[static_cast<std::size_t>(i)] = std::move(command);
  });
  AppendOutputs(iCommand, scratch);
  return ok;
}

// ---- registration ----

TDimensionList* DimensionListOf(const TDatabase& iDatabase) {
  return dynamic_cast<TDimensionList*>(iDatabase.Part(dpDimensions));
}

TDimensionList* SessionDimensionList(TCommand& iCommand) {
  if (!access::SessionUserList(iCommand)) return nullptr;
  if (TDimensionList* list = DimensionListOf(*iCommand.Database())) return list;
  iCommand.Output().Error(errors::kNotImplemented);
  iCommand.Output().Value("Command", iCommand.Input().Empty() ? std::string() : iCommand.Input()[0]);
  return nullptr;
}

void RegisterDimensionDatabasePart(core::TServerContext& iContext) {
  iContext.RegisterDatabasePart(dpDimensions,
                                [](TDatabase& iDatabase) { return std::make_unique<TDimensionList>(iDatabase); });
}

}  // namespace zelq::dimensions
