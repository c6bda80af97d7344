// The query commands of a table that consolidate or list: CONSOLIDATE RECORDS, SHOW TABLE
// ITEMS and SHOW DIMENSION RECORDS. Each reads its lines in order into the query objects
// (item filter, field filter, output selection, sort), then calls one output operation.
#include <cmath>
#include <optional>

#include "CommandAnswers.h"
#include "RecordsQuery.h"
#include "TableWork.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/ConsolidationSort.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;
using dimensions::TItem;

namespace {

// A prefix test: a search from the right limited to position 0 can match only at the start. It
// expects the upper-cased name that ForEachLine delivers.
bool IsVisualLine(const std::string& iName) { return iName.rfind("VISUAL", 0) == 0; }

// The working memory one consolidating query may hold (the control file's MaxQueryMemory).
std::int64_t MaxQueryMemoryMiB(TCommand& iCommand) {
  // A command without a server context has no settings to ask and takes the built-in default. The
  // value is in MiB.
  return iCommand.HasContext() ? iCommand.Context().ModelSettings().MaxQueryMemory() : core::kDefaultMaxQueryMemoryMiB;
}

// A consolidation bound by the query memory and drawing from the server's pool; a query
// that would pass either is refused, and gives back what it drew when it goes.
template <class F>
void WithinQueryMemory(TCommand& iCommand, TConsolidationStorage& ioConsolidation, F&& iRun) {
  // Both bounds are set before iRun starts, as they have to hold from the first allocation. The
  // storage takes its limit in bytes, hence the shift by 20: 512 MiB become 536870912. Without a
  // context there is no pool to draw from, and null is passed.
  const std::int64_t limit = MaxQueryMemoryMiB(iCommand);
  core::TMemoryPool* pool = iCommand.HasContext() ? &iCommand.Context().MemoryPool() : nullptr;
  ioConsolidation.SetMemoryLimit(limit << 20);
  ioConsolidation.SetMemoryPool(pool);
  try {
    iRun();
  } catch (const TQueryMemoryError& e) {
    // The exception tells which bound was passed. The server's limit comes from it in bytes and is
    // shifted back to MiB; the query limit is still at hand in MiB. Other exceptions go on to the
    // caller's own catch.
    if (e.Server()) {
      iCommand.Output().Error(errors::kNotEnoughServerMemory);
      iCommand.Output().Value("MaxServerMemory", e.Limit() >> 20);
    } else {
      iCommand.Output().Error(errors::kNotEnoughQueryMemory);
      iCommand.Output().Value("MaxQueryMemory", limit);
    }
  }
}

// A query that drew much from the pool gives its memory back to the system as it frees it,
// not to the heaps of the threads that held it (which keep freed memory for the next
// request); afterwards the heap's free pages go back when much went back since they last
// did, on a thread of their own.
class TQueryEnd {
public:
  // An object of this class has to be declared before the consolidation it watches. Locals are
  // destroyed in reverse order, so the consolidation frees its memory while FGivingBack is still
  // in force, and this destructor runs after that.
  explicit TQueryEnd(TCommand& iCommand) : FCommand(iCommand) {}
  ~TQueryEnd() {
    // Ends the giving-back mode first, since the query's memory is gone by now. The trim is
    // started only when the pool says that one is due.
    FGivingBack.reset();
    if (FCommand.HasContext() && FCommand.Context().MemoryPool().TakeTrimDue()) ReleaseLater([] {});
  }
  TQueryEnd(const TQueryEnd&) = delete;
  TQueryEnd& operator=(const TQueryEnd&) = delete;
  // Called before the query's memory goes.
  void Ending(const TConsolidationStorage& iConsolidation) {
    // Small queries stay below the threshold and free their memory in the ordinary way, with
    // FGivingBack left empty.
    if (iConsolidation.Memory().Drawn() >= TQueryMemory::kGiveBackFrom) FGivingBack.emplace();
  }

private:
  TCommand& FCommand;
  std::optional<core::TGivingBackHeap> FGivingBack;
};

// Every parameter line after the command word, by its upper-cased name and its value, in
// order; stops at the first one iLine refuses.
template <class F>
bool ForEachLine(TCommand& iCommand, F&& iLine) {
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i)
    if (!iLine(core::UpperTrim(core::LineName(input[i])), core::LineValue(input[i]), input[i])) return false;
  return true;
}

}  // namespace

// Reads the filter lines that several queries share. The return value and oHandled say different
// things: false is an error and ends the command, while true with oHandled false means that the
// line is not a selection line and the caller should look at it.
bool TTable::ReadSelectionLine(TCommand& iCommand, TStorageItemsFilter& ioItems, TStorageFieldsFilter* ioFields,
                               const std::string& iName, const std::string& iValue, bool& oHandled,
                               const TSubtable** oSubtable) const {
  oHandled = true;
  if (iName == "FILTER" || iName == "FILTERRANGE" || iName == "FILTERTREE" || iName == "FILTERATTRIBUTE")
    return ioItems.ReadLine(iName, iValue);
  // With no field filter given, as in ShowTableItems, this line falls through and is reported as
  // not handled.
  if (iName == "FILTERFIELD" && ioFields) return ioFields->AddField(iValue);
  if (iName == "SUBTABLE") {
    // An empty value counts as handled and sets no subtable, so a client may send the line without
    // a choice.
    if (core::Trim(iValue).empty()) return true;
    const TSubtable* subtable = FSubtables.Find(iValue);
    if (!subtable) return Fail(iCommand, errors::kNotFound, "Subtable", iValue);
    ioItems.SetSubtable(subtable);
    if (oSubtable) *oSubtable = subtable;
    return true;
  }
  oHandled = false;
  return true;
}

// The graph is parsed over the output columns before any work, so that its errors come
// first; without a formula layer the request is refused, not half answered.
bool TTable::ParseQueryVisual(TCommand& iCommand, const TStorageSelect& iSelect, TQueryVisual& ioVisual) const {
  // No VISUAL lines is a success and leaves the graph unset. Otherwise the output columns in
  // iSelect must already be read, because the graph is built over them; a null graph makes the
  // query fail.
  if (ioVisual.Empty()) return true;
  const TTableList* list = TableListOf(FDatabase);
  if (!list || !list->Formulas()) return Fail(iCommand, errors::kNotImplemented);
  ioVisual.Graph = list->Formulas()->NewRowVisual(iSelect, iCommand);
  return ioVisual.Graph != nullptr;
}

// Reads all lines into filters, selection, sort and graph, completes these, and only then
// consolidates. Each step before the consolidation can end the command, so a faulty request costs
// no pass over the records.
void TTable::ConsolidateRecords(TCommand& iCommand) {
  try {
    TRecordsQuery query(iCommand, FStorage, DimensionList(), Dimensions());
    const auto& dims = query.Dimensions;
    auto& items = query.Items;
    auto& fields = query.Fields;
    auto& select = query.Select;
    TConsolidationSort sort(iCommand, select);
    TQueryVisual visual;
    std::int64_t maxRecords = 500000;
    bool nulls = true, threads = true;
    const std::int32_t offsetMonth = FDatabase.OffsetMonth();
    // Fetched ahead of the loop because every selection line needs it, wherever the client placed
    // it among the lines.
    const bool groupsToFilters = core::UpperTrim(iCommand.Value("GROUPSTOFILTERS")) == "TRUE";
    const bool read =
        ForEachLine(iCommand, [&](const std::string& name, const std::string& value, const std::string& iLine) {
          bool handled = false;
          // A line is offered to the filters first, then to the selection, and last to the options
          // below. The first taker ends the round, and a line that nobody knows is ignored.
          if (!ReadSelectionLine(iCommand, items, &fields, name, value, handled)) return false;
          if (handled) return true;
          if (!select.ReadLine(name, value, offsetMonth, groupsToFilters, false, handled)) return false;
          if (handled) return true;
          if (name == "MAXRECORDS") {
            maxRecords = Int64Value(value);
          } else if (name == "NULLS") {
            // Without the line the option stays on; once the line is given, any value other than
            // TRUE turns it off. THREADS follows the same rule.
            nulls = core::UpperTrim(value) == "TRUE";
          } else if (name == "THREADS") {
            threads = core::UpperTrim(value) == "TRUE";
          } else if (name == "SORT") {
            return sort.AddSort(value);
          } else if (IsVisualLine(name)) {
            // The whole line is kept, not just its value, for the graph that is parsed after the
            // loop.
            visual.Lines.push_back(iLine);
          }
          return true;
        });
    if (!read) return;
    // Stands after the loop because filter lines can come in any order and the filter is complete
    // only now.
    items.CheckAttributeDimensions();
    if (!ParseQueryVisual(iCommand, select, visual)) return;
    if (!select.CreateDateGroups()) return;
    // Declared before the consolidation on purpose, so that it outlives it; swapping the two would
    // end the giving-back mode before the memory is freed.
    TQueryEnd end(iCommand);
    TConsolidationStorage consolidation(FStorage, dims, DimensionList());
    WithinQueryMemory(iCommand, consolidation, [&] {
      consolidation.ConsolidateRecordsToOutput(iCommand, items, &fields, select, &sort, visual, maxRecords, nulls,
                                               threads);
    });
    // Reached after a refusal for memory too, as WithinQueryMemory handles that error itself. Here
    // the consolidation still exists, so the amount it drew can be asked.
    end.Ending(consolidation);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableConsolidateRecords);
  }
}

// A smaller relative of ConsolidateRecords: it takes item filters, dimensions, a search text and a
// limit, but no field filter, sort or graph. Memory bounds and the order of the locals follow the
// same pattern.
void TTable::ShowTableItems(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    TStorageSelect select(iCommand, FStorage, dims, DimensionList(), &items);
    std::string find;
    std::int64_t maxRecords = 500000;
    const bool read = ForEachLine(iCommand, [&](const std::string& name, const std::string& value, const std::string&) {
      bool handled = false;
      if (!ReadSelectionLine(iCommand, items, nullptr, name, value, handled)) return false;
      if (handled) return true;
      if (name == "DIMENSION") return select.AddDimension(value);
      if (name == "FIND") find = value;
      if (name == "MAXRECORDS") maxRecords = Int64Value(value);
      return true;
    });
    if (!read) return;
    items.CheckAttributeDimensions();
    TQueryEnd end(iCommand);
    TConsolidationStorage consolidation(FStorage, dims, DimensionList());
    WithinQueryMemory(iCommand, consolidation,
                      [&] { consolidation.ConsolidateItemsToOutput(iCommand, items, select, find, maxRecords); });
    end.Ending(consolidation);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowTableItemsAndTree);
  }
}

// Fixes one item for each other dimension and runs through the items of the shown one. In a table
// of Region, Product and Month with Month shown, the filter must name one Region and one Product,
// and the answer has a row for each visible Month, whether or not a record exists.
void TTable::ShowDimensionRecords(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    dimensions::TDimensionList& list = DimensionList();
    std::vector<const TItem*> slots(dims.size(), nullptr);
    TDimension* shown = nullptr;
    if (!list.CheckDimension(iCommand, shown)) return;
    if (!shown->CheckRead(iCommand)) return;
    // Dimensions are compared by address; the result is the level in the table's key, or -1 if the
    // table lacks the dimension.
    const auto levelOf = [&](const TDimension* iDimension) {
      for (std::size_t d = 0; d < dims.size(); ++d)
        if (dims[d] == iDimension) return static_cast<std::int32_t>(d);
      return -1;
    };
    const std::int32_t shownLevel = levelOf(shown);
    if (shownLevel < 0) {
      Fail(iCommand, errors::kDimensionNotInTable, "Dimension", shown->Name());
      return;
    }
    std::string find;
    std::int64_t maxRecords = 500000;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = core::UpperTrim(core::LineName(input[i]));
      const std::string value = core::LineValue(input[i]);
      if (name == "FIND") {
        find = value;
      } else if (name == "MAXRECORDS") {
        maxRecords = Int64Value(value);
      } else if (name == "FILTER") {
        core::TParseArray paths;
        core::ParseDotCommaList(value, paths);
        for (const auto& path : paths) {
          // Each entry must have exactly two parts; anything else is an invalid item.
          if (path.size() != 2) {
            iCommand.Output().Error(errors::kInvalidItem);
            return;
          }
          TItem* item = nullptr;
          if (!list.ParseItem(iCommand, path, item)) return;
          if (!item) continue;
          TDimension* dimension = item->Dimension();
          const std::int32_t level = levelOf(dimension);
          if (level < 0) {
            Fail(iCommand, errors::kDimensionNotInTable, "Dimension", dimension->Name());
            return;
          }
          const core::TUserBase* user = iCommand.User().get();
          // The user's access to the item is tested before it is used, so the filter cannot reach
          // records through an item closed to that user. A command without a user skips the test.
          if (user && !dimension->Items().CheckPermission(user, item)) {
            Fail(iCommand, errors::kNoPermission, "Item", item->Name());
            return;
          }
          // Only one item a dimension is possible, because the key has a single place for it.
          if (slots[static_cast<std::size_t>(level)]) {
            Fail(iCommand, errors::kDimensionDouble, "Dimension", dimension->Name());
            return;
          }
          // The shown dimension takes all its items in turn and cannot be fixed as well. Its slot
          // therefore stays null, which the check after the loop allows for.
          if (level == shownLevel) {
            Fail(iCommand, errors::kInvalidDimension, "Dimension", dimension->Name());
            return;
          }
          slots[static_cast<std::size_t>(level)] = item;
        }
      }
    }
    // Every other level needs its item, or the key would be looked up with a gap. The first
    // missing dimension is named in the error.
    for (std::size_t d = 0; d < dims.size(); ++d) {
      if (static_cast<std::int32_t>(d) != shownLevel && !slots[d]) {
        Fail(iCommand, errors::kDimensionIsMissing, "Dimension", dims[d]->Name());
        return;
      }
    }
    // The visible items of the dimension, in item order, each looked up directly.
    std::vector<core::TFieldSchema> schema{{"RecordExists", core::fkBoolean}, {"Item", core::fkString}};
    for (const TField& f : FStorage.Doubles()) schema.push_back({f.Name, core::fkDouble});
    for (const TField& f : FStorage.Strings()) schema.push_back({f.Name, core::fkString});
    // Opened after all checks, so a refused command answers with its error and no started record
    // list.
    auto records = iCommand.Records(schema, core::rsNoStatistic);
    std::vector<std::int32_t> key(dims.size(), 0);
    // The fixed numbers are filled in once. In the loop below only the place at shownLevel
    // changes, so with Region 4 and Product 9 the keys are {4, 9, month}.
    for (std::size_t d = 0; d < dims.size(); ++d)
      if (slots[d]) key[d] = slots[d]->Number();
    const core::TUserBase* user = iCommand.User().get();
    const auto& itemList = shown->Items();
    std::int32_t listed = 0;
    for (std::int32_t p = 0; p < itemList.Count(); ++p) {
      const TItem* item = itemList.Item(p);
      // Items that are closed to the user or do not match the search text are passed over and do
      // not count towards the limit.
      if (user && !itemList.CheckPermission(user, item)) continue;
      if (!item->CheckFind(find)) continue;
      key[static_cast<std::size_t>(shownLevel)] = item->Number();
      const TStorageRecord record = FStorage.GetRecord(key);
      // This column tells a missing record from one whose fields are really zero or empty. For a
      // missing record every field is still written, as 0.0 or empty text, because each row has to
      // fill all columns of the schema.
      records.Put(static_cast<bool>(record));
      records.Put(item->Format("Caption1", true));
      for (std::int32_t f = 0; f < FStorage.DoublesCount(); ++f)
        records.Put(record ? FStorage.DoubleValue(record, f) : 0.0);
      for (std::int32_t f = 0; f < FStorage.StringsCount(); ++f) {
        if (record)
          records.Put(FStorage.StringValue(record, f));
        else
          records.Put(std::string_view());
      }
      ++listed;
      // Tested after the row is written, so a limit of 3 ends the loop with the third row. A limit
      // of 0 or less lists all visible items.
      if (maxRecords > 0 && listed >= maxRecords) break;
    }
    records.Finish();
    iCommand.Statistic().Value("Records", listed);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowDimensionRecords);
  }
}

}  // namespace zelq::tables
