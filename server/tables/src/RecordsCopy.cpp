/*
 * Copies records from one table to another for a command: the source is filtered, grouped by the
 * wanted dimensions, scaled, spread over distributions and stored in the destination. The
 * command's lines first fill the dimension and field columns, which refer to entries of one shared
 * selection; that selection then decides the layout of a temporary grouped store. Grouped records
 * become flat output buffers, one per part, and the destination is written after every part is
 * complete and the item permissions have been checked. A step that fails returns false with its
 * answer already given, so callers simply stop. The column lists grow while the lines are read, so
 * each command needs a new copy object.
 */
#include "zelq/tables/RecordsCopy.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "CommandAnswers.h"
#include "TableWork.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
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

// A consolidation keeps factors and targets as sums; the copy multiplies them afterwards.
TRule GroupRule(TRule iRule) { return iRule == ruFactor || iRule == ruTarget ? ruSum : iRule; }

}  // namespace

TRecordsCopy::TRecordsCopy(TCommand& iCommand, TTable& iSource, TTable& iDestination)
    : FCommand(iCommand), FSource(iSource), FDestination(iDestination) {}

// Writes the record count and OK when Run succeeds. On false it adds nothing, because the failing
// step has already answered; an exception from any stage becomes one unexpected error here.
void TRecordsCopy::Load() {
  try {
    if (!Run()) return;
    FCommand.Statistic().Value("Records", FRecords);
    FCommand.Output().OK();
  } catch (const std::exception& e) {
    FCommand.UnexpectedError(e.what(), core::ueCopyRecordsLoad);
  }
}

// Handles one DIMENSION line, which may hold several paths: destination dimension, kind, then the
// name of an item or distribution. A path of two parts passes the size check but still ends in an
// error, since both kinds need a name; the later checks just give a more precise answer.
bool TRecordsCopy::AddDimensions(const std::string& iValue) {
  core::TParseArray paths;
  core::ParseDotCommaList(iValue, paths);
  for (auto& path : paths) {
    if (path.size() < 2 || path.size() > 3) return Fail(FCommand, errors::kInvalidDimension, "Dimension", iValue);
    TDimension* dimension = FDestination.DimensionList().FindDimension(path[0]);
    if (!dimension) return Fail(FCommand, errors::kDimensionNotFound, "Dimension", path[0]);
    // The index is the dimension's position in the destination's key, not its number. FDimensions
    // is sized to the destination's dimensions before any line is read, so this position is a
    // valid index.
    const std::int32_t index = FDestination.Storage().FindDimension(dimension->Number());
    if (index < 0) return Fail(FCommand, errors::kDimensionNotInTable, "Dimension", dimension->Name());
    TDimensionColumn& column = FDimensions[static_cast<std::size_t>(index)];
    // A SelectIndex of -1 means that nothing has claimed the dimension yet. The state outlives
    // this call, so naming a dimension twice is refused within one line and across several.
    if (column.SelectIndex != -1)
      return Fail(FCommand, errors::kDimensionAlreadyExists, "Dimension", dimension->Name());
    const std::string kind = core::UpperTrim(path[1]);
    const std::string name = path.size() == 3 ? path[2] : std::string();
    if (kind == "FIXED") {
      if (core::Trim(name).empty()) return Fail(FCommand, errors::kNameIsEmpty, "Dimension", dimension->Name());
      column.Fixed = dimension->Items().FindItem(name);
      if (!column.Fixed) return Fail(FCommand, errors::kItemNotFound, "Item", name);
      column.SelectIndex = TDimensionColumn::FixedIndex;
    } else if (kind == "DISTRIBUTION") {
      if (core::Trim(name).empty()) return Fail(FCommand, errors::kNameIsEmpty, "Dimension", dimension->Name());
      column.Distribution = dimension->Distributions().Find(name);
      if (!column.Distribution) return Fail(FCommand, errors::kDistributionNotFound, "Distribution", name);
      column.SelectIndex = TDimensionColumn::DistributionIndex;
      // The order of this list is the nesting order of the spreading in Run: the first
      // distribution named is the outermost level and its items change slowest in the output.
      FDistributions.push_back(index);
    } else {
      return Fail(FCommand, errors::kInvalidKind, "Kind", path[1]);
    }
  }
  return true;
}

// Handles one field line under the rule its name stands for. A path holds the destination field,
// the source field and, for FACTOR and TARGET, a number. Each accepted path adds one selection
// entry and one column that remembers where the value goes.
bool TRecordsCopy::AddFields(const std::string& iValue, TRule iRule) {
  core::TParseArray paths;
  core::ParseDotCommaList(iValue, paths);
  for (auto& path : paths) {
    if (path.size() < 2 || path.size() > 3) return Fail(FCommand, errors::kInvalidField, "Field", iValue);
    const TTableStorage& source = FSource.Storage();
    const TTableStorage& destination = FDestination.Storage();
    // Double fields are searched before string fields, so a name that both kinds carry means the
    // double. The same order holds for the destination below, and the two results must be of one
    // kind because values are not converted between numbers and texts.
    std::int32_t from = source.FindDouble(path[1]);
    const bool sourceDouble = from >= 0;
    if (!sourceDouble) from = source.FindString(path[1]);
    if (from < 0) return Fail(FCommand, errors::kFieldNotFound, "Source", path[1]);
    std::int32_t to = destination.FindDouble(path[0]);
    const bool destinationDouble = to >= 0;
    if (!destinationDouble) to = destination.FindString(path[0]);
    if (to < 0) return Fail(FCommand, errors::kFieldNotFound, "Destination", path[0]);
    if (sourceDouble != destinationDouble) {
      FCommand.Output().Error(errors::kNotEqual);
      FCommand.Output().Value("Source", path[1]);
      FCommand.Output().Value("Destination", path[0]);
      return false;
    }
    // Without a third part, FACTOR multiplies by 0 and TARGET aims at a total of 1. For the other
    // rules a third part is accepted but ignored, and the 0 stored for them is not used.
    std::string number = iRule == ruFactor ? "0" : iRule == ruTarget ? "1" : "0";
    if (path.size() == 3 && (iRule == ruFactor || iRule == ruTarget)) number = core::Trim(path[2]);
    double change = 0.0;
    if (!core::TryTextToFloat(number, change)) return Fail(FCommand, errors::kInvalidNumber, "Number", number);
    auto& columns = destinationDouble ? FDoubles : FStrings;
    // Doubles and strings are numbered separately, so the duplicate check runs within one kind:
    // double 0 and string 0 are different destination fields.
    if (std::any_of(columns.begin(), columns.end(), [&](const TFieldColumn& c) { return c.DestinationIndex == to; }))
      return Fail(FCommand, errors::kAlreadyExists, "Destination",
                  destinationDouble ? destination.Doubles()[static_cast<std::size_t>(to)].Name
                                    : destination.Strings()[static_cast<std::size_t>(to)].Name);
    const std::string& name = sourceDouble ? source.Doubles()[static_cast<std::size_t>(from)].Name
                                           : source.Strings()[static_cast<std::size_t>(from)].Name;
    if (!FSelect->AddField("[" + name + "]", iRule)) return false;
    // The entry just added to the selection is its last, hence Count() - 1. KindIndex stays 0
    // until the selection is complete and Run can read the final place.
    columns.push_back(TFieldColumn{FSelect->Count() - 1, 0, to, change, iRule});
  }
  return true;
}

namespace {

// A field a link writes belongs to the link: a copy may not write it.
bool LinkGuard(TCommand& iCommand, const TTable& iTable, const std::vector<TStorageDouble>& iDoubles) {
  return iTable.CheckDestinationLinks(iCommand, iDoubles);
}

}  // namespace

// Carries out the whole copy. The stages depend on each other's order: lines, remaining
// dimensions, link check, grouping, target totals, output records, permission check, storing.
// Nothing is written to the destination before the last stage, so a false return leaves its
// records as they were.
bool TRecordsCopy::Run() {
  dimensions::TDimensionList& dimensionList = FSource.DimensionList();
  const std::vector<TDimension*> sourceDimensions = FSource.Dimensions();
  const std::vector<TDimension*> destinationDimensions = FDestination.Dimensions();
  const TTableStorage& source = FSource.Storage();
  // Must come before the lines are read, because AddDimensions writes into this vector by
  // destination position.
  FDimensions.assign(destinationDimensions.size(), TDimensionColumn{});
  TStorageItemsFilter itemsFilter(FCommand, dimensionList, sourceDimensions);
  TStorageFieldsFilter fieldsFilter(FCommand, source, sourceDimensions);
  TStorageSelect select(FCommand, source, sourceDimensions, dimensionList, &itemsFilter);
  // FSelect points to a local of this method, so AddFields may run only while Run is active and
  // after this assignment.
  FSelect = &select;

  // 2. The lines in order.
  const core::TArguments arguments(FCommand);
  FAdd = arguments.Bool("ADD", FAdd);
  FThreads = arguments.Bool("THREADS", FThreads);
  FDateOffset = arguments.Int("DATEOFFSET", FDateOffset);
  // Lines take effect in the order given, and the first one that fails ends the copy. Names not
  // listed here leave ok true and are passed over.
  for (const core::TArgument& argument : arguments) {
    const std::string name(argument.Name), value(argument.Value);
    bool ok = true;
    if (name == "FILTER" || name == "FILTERATTRIBUTE" || name == "FILTERRANGE" || name == "FILTERTREE")
      ok = itemsFilter.ReadLine(name, value);
    else if (name == "FILTERFIELD")
      ok = fieldsFilter.AddField(value);
    else if (name == "DIMENSION")
      ok = AddDimensions(value);
    else if (name == "COUNT")
      ok = AddFields(value, ruCount);
    else if (name == "FACTOR")
      ok = AddFields(value, ruFactor);
    else if (name == "MAX")
      ok = AddFields(value, ruMax);
    else if (name == "MIN")
      ok = AddFields(value, ruMin);
    else if (name == "SUM")
      ok = AddFields(value, ruSum);
    else if (name == "TARGET")
      ok = AddFields(value, ruTarget);
    if (!ok) return false;
  }
  itemsFilter.CheckAttributeDimensions();

  // 3. The destination's other dimensions come from the source's of their names.
  for (std::size_t d = 0; d < FDimensions.size(); ++d) {
    // Dimensions left unclaimed are selected in destination order, so the grouped key follows the
    // destination's key with fixed and distributed ones left out. For a destination A, B, C with B
    // fixed, the grouped key is A, C.
    if (FDimensions[d].SelectIndex != -1) continue;
    if (!select.AddDimension("[" + destinationDimensions[d]->Name() + "]")) return false;
    FDimensions[d].SelectIndex = select.Count() - 1;
  }

  // 5. Nothing a link writes.
  std::vector<TStorageDouble> written;
  // The check needs just the field indexes, so each value is a placeholder of 0.
  for (const auto& c : FDoubles) written.push_back(TStorageDouble{c.DestinationIndex, 0.0});
  if (!LinkGuard(FCommand, FDestination, written)) return false;

  // 6. The source grouped by the selection's dimension columns into a store of its own.
  itemsFilter.LoadAndOptimize();
  std::vector<const TSelect*> dimensionColumns, doubleColumns, stringColumns;
  // Splits the selection by kind and keeps its order within each kind. The position in each list
  // becomes the column's position in the grouped store, which is how KindIndex is used further
  // down.
  for (const auto& s : select.List())
    (s->Kind == skDimension ? dimensionColumns
     : s->Kind == skDouble  ? doubleColumns
                            : stringColumns)
        .push_back(s.get());
  // The grouped records live in a store of their own, complete before the destination changes. A
  // copy whose source is also its destination therefore does not read records it has just written.
  TTableStorage groups;
  for (const TSelect* c : dimensionColumns)
    groups.AddDimension(c->Convert ? c->Convert->Number()
                                   : sourceDimensions[static_cast<std::size_t>(c->StorageIndex)]->Number());
  // GroupRule matters here: RuleResult leaves a value unchanged under ruFactor and ruTarget, so
  // keeping those rules would not add up the incoming values.
  for (const TSelect* c : doubleColumns) groups.AddDouble(c->Name, GroupRule(c->Rule));
  for (const TSelect* c : stringColumns) groups.AddString(c->Name, GroupRule(c->Rule));
  const std::int32_t threads = FThreads ? FDestination.Storage().Scheduler().Threads() : 1;
  // A filter that can match nothing sets chunks to 0 below. The later stages then run over empty
  // data and the command still ends with OK and 0 records.
  const bool nothing = !itemsFilter.Valid() || itemsFilter.SelectsNothing();
  const std::size_t width = sourceDimensions.size(), keyWidth = dimensionColumns.size();
  const std::size_t doubles = doubleColumns.size(), strings = stringColumns.size();
  const std::int32_t chunks = nothing ? 0 : source.ChunksCount();
  // Below 65536 source records one part does all the work. Otherwise there are at most as many
  // parts as chunks, so each has at least one: 3 chunks and 8 threads give 3 parts. The outer max
  // keeps one part when there are no chunks.
  const std::int32_t parts = std::max(1, std::min(chunks, source.Count() < 65536 ? 1 : threads));
  // The passing records of one part, laid flat: record r has its key at r * keyWidth, its doubles
  // at r * doubles and its strings at r * strings, in source order.
  struct TPart {
    std::vector<std::int32_t> Keys;
    std::vector<double> Doubles;
    std::vector<std::string> Strings;
    std::int64_t Count = 0;
  };
  const bool names = fieldsFilter.HasDimensionConditions();
  // Whether record i of a chunk passes the filters; its key among the grouped dimensions.
  auto take = [&](const TStorageChunk& iChunk, std::int32_t i, std::vector<std::int32_t>& oKey,
                  std::vector<const std::string*>& ioItemNames) {
    const std::int32_t* k = iChunk.Key(i, width);
    for (std::size_t d = 0; d < width; ++d) {
      // An empty list means the dimension is not filtered. This number test comes first, so most
      // of the later work is skipped for records it rejects.
      const TFilterList& list = itemsFilter.List(static_cast<std::int32_t>(d));
      if (!list.Empty() && !list.CheckNumber(k[d])) return false;
    }
    if (fieldsFilter.Count() > 0) {
      if (names)
        for (std::size_t d = 0; d < width; ++d) {
          // Names are looked up only when a field condition refers to a dimension. A number
          // without an item gives a null name, which CheckFields receives as such.
          const TItem* item = sourceDimensions[d]->Items().FindItemNumber(k[d]);
          ioItemNames[d] = item ? &item->Name() : nullptr;
        }
      if (!fieldsFilter.CheckFields(ioItemNames, iChunk, i)) return false;
    }
    for (std::size_t d = 0; d < keyWidth; ++d) {
      const TSelect& column = *dimensionColumns[d];
      std::int32_t number = k[column.StorageIndex];
      if (column.Convert) {
        const TItem* item =
            sourceDimensions[static_cast<std::size_t>(column.StorageIndex)]->Items().FindItemNumber(number);
        // A missing item or a failed conversion gives a negative number, and the record is left
        // out. The key may then be half filled, so callers must not use it after a false return.
        number = item ? dimensionList.ConvertItemNumber(item, column.Convert) : -1;
      }
      oKey[d] = number;
      if (number < 0) return false;
    }
    return true;
  };
  // When the grouped dimensions are source dimensions in the source's order, unconverted, the
  // first of them in place (the copy drops or fixes some later ones), the source's order
  // already sorts the groups by their leading dimensions: only the records of one block
  // (equal in those) need sorting among themselves. Each thread then groups the blocks of its
  // stretch of chunks into a store of its own, and the stores are joined.
  std::size_t inPlace = 0;
  bool blockwise = keyWidth > 0;
  for (std::size_t d = 0; d < keyWidth; ++d) {
    const TSelect& column = *dimensionColumns[d];
    if (column.Convert || (d > 0 && column.StorageIndex <= dimensionColumns[d - 1]->StorageIndex)) blockwise = false;
    // Counts how many leading grouped dimensions are also the leading source dimensions. With a
    // source A, B, C, D, grouping by A, C gives storage indexes 0, 2 and inPlace 1, so blocks
    // share A. Grouping by B, C gives inPlace 0, and A, C, B is not ascending; both take the
    // general path.
    if (inPlace == d && column.StorageIndex == static_cast<std::int32_t>(d)) ++inPlace;
  }
  blockwise = blockwise && inPlace > 0;
  if (blockwise) {
    // A stretch begins at the first record of a block: the records at its start that continue
    // the block of the chunk before belong to the stretch before (a block longer than a
    // stretch leaves it empty).
    std::vector<TStorageRecord> starts(static_cast<std::size_t>(parts) + 1, TStorageRecord{chunks, 0});
    for (std::int32_t p = 0; p < parts; ++p) {
      // Multiplying in 64 bits avoids overflow with many chunks. For 10 chunks and 4 parts the
      // nominal starts are chunks 0, 2, 5 and 7.
      TStorageRecord at{static_cast<std::int32_t>(static_cast<std::int64_t>(chunks) * p / parts), 0};
      if (at.Chunk > 0 && at.Chunk < chunks) {
        const TStorageChunk& before = source.Chunk(at.Chunk - 1);
        // Reading the last key relies on the storage holding no empty chunk.
        const std::int32_t* previous = before.Key(before.Count - 1, width);
        // Steps over records that still belong to the previous block, moving to the next chunk
        // when one is used up. Without it a block could be split over two parts, the same grouped
        // key would appear in both stores, and joining them would break the ascending order
        // without duplicates.
        while (at.Chunk < chunks &&
               SharedPrefix(source.Chunk(at.Chunk).Key(at.Offset, width), previous, width) >= inPlace)
          if (++at.Offset == source.Chunk(at.Chunk).Count) at = TStorageRecord{at.Chunk + 1, 0};
      }
      starts[static_cast<std::size_t>(p)] = at;
    }
    std::vector<TStorage> built(static_cast<std::size_t>(parts));
    FDestination.Storage().Scheduler().Run(parts, [&](std::int32_t p) {
      TStorage& part = built[static_cast<std::size_t>(p)];
      // Each part store gets the same dimensions and fields as groups, because AppendStorage moves
      // whole chunks and asserts that the layouts match.
      for (std::int32_t d : groups.Dimensions()) part.AddDimension(d);
      for (const auto& f : groups.Doubles()) part.AddDouble(f.Name, f.Rule, f.IsGroup);
      for (const auto& f : groups.Strings()) part.AddString(f.Name, f.Rule, f.IsGroup);
      std::vector<const std::string*> itemNames(width, nullptr);
      std::vector<std::int32_t> key(keyWidth);
      // The block's records as they pass, then sorted (stably: equal keys meet in source order).
      std::vector<std::int32_t> blockKeys;
      std::vector<double> blockDoubles;
      std::vector<std::string> blockStrings;
      std::vector<std::uint32_t> order;
      std::vector<TStorageDouble> pairs(doubles);
      std::vector<TStorageString> texts(strings);
      // The field indexes are set once; only the values change from record to record.
      for (std::size_t f = 0; f < doubles; ++f) pairs[f].Index = static_cast<std::int32_t>(f);
      for (std::size_t f = 0; f < strings; ++f) texts[f].Index = static_cast<std::int32_t>(f);
      // Turns one block into grouped records. Say A is 1 throughout and the keys (A, C) arrive as
      // (1,5), (1,4), (1,5) with values 10, 7, 2 under Sum. The sorted order is 1, 0, 2, which
      // appends (1,4) with 7 and (1,5) with 10, then adds 2 to make 12.
      auto flush = [&] {
        order.resize(blockKeys.size() / keyWidth);
        for (std::size_t r = 0; r < order.size(); ++r) order[r] = static_cast<std::uint32_t>(r);
        if (order.size() > 1)
          std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
            return std::lexicographical_compare(
                blockKeys.begin() + x * keyWidth, blockKeys.begin() + (x + 1) * keyWidth,
                blockKeys.begin() + y * keyWidth, blockKeys.begin() + (y + 1) * keyWidth);
          });
        TStorageRecord record;
        const std::int32_t* previous = nullptr;
        for (std::uint32_t r : order) {
          // These pointers, and previous with them, stay valid because blockKeys does not change
          // until the loop is over.
          const std::int32_t* k = blockKeys.data() + r * keyWidth;
          const bool same = previous && std::equal(k, k + keyWidth, previous);
          if (!same) record = part.AppendRecord(std::span<const std::int32_t>(k, keyWidth));
          for (std::size_t f = 0; f < doubles; ++f) pairs[f].Value = blockDoubles[r * doubles + f];
          for (std::size_t f = 0; f < strings; ++f) texts[f].Value = std::move(blockStrings[r * strings + f]);
          // The flag !same tells whether this is the key's first value, which matters to rules
          // such as Min, Max and Count that start from the first value instead of the stored 0.
          part.SetRecordValues(record, !same, pairs, texts, false);
          previous = k;
        }
        blockKeys.clear();
        blockDoubles.clear();
        blockStrings.clear();
      };
      const TStorageRecord from = starts[static_cast<std::size_t>(p)], to = starts[static_cast<std::size_t>(p) + 1];
      const std::int32_t* blockFirst = nullptr;
      for (std::int32_t c = from.Chunk; c < chunks && c <= to.Chunk; ++c) {
        const TStorageChunk& chunk = source.Chunk(c);
        // The end position may lie inside a chunk: that chunk is read up to to.Offset, and the
        // next part reads the rest. An offset of 0 makes this range empty.
        const std::int32_t end = c == to.Chunk ? to.Offset : chunk.Count;
        for (std::int32_t i = c == from.Chunk ? from.Offset : 0; i < end; ++i) {
          const std::int32_t* k = chunk.Key(i, width);
          // The comparison uses the source key, since a block is defined by its first inPlace
          // entries there. The flush must come before the new record is buffered, or two blocks
          // would be mixed.
          if (blockFirst && SharedPrefix(k, blockFirst, width) < inPlace) flush();
          if (blockKeys.empty()) blockFirst = k;
          if (!take(chunk, i, key, itemNames)) continue;
          blockKeys.insert(blockKeys.end(), key.begin(), key.end());
          for (const TSelect* column : doubleColumns)
            blockDoubles.push_back(chunk.Doubles[static_cast<std::size_t>(column->StorageIndex)][i]);
          for (const TSelect* column : stringColumns)
            blockStrings.push_back(chunk.Strings[static_cast<std::size_t>(column->StorageIndex)][i]);
        }
      }
      // The last block has no following record to trigger its flush. With nothing buffered this
      // call does nothing.
      flush();
    });
    // The stores must be joined in part order: AppendStorage puts chunks at the end without
    // comparing keys, so this order is what keeps groups sorted.
    for (auto& part : built) groups.AppendStorage(std::move(part));
  } else {
    std::vector<TPart> partRecords(static_cast<std::size_t>(parts));
    FDestination.Storage().Scheduler().Run(parts, [&](std::int32_t p) {
      TPart& part = partRecords[static_cast<std::size_t>(p)];
      std::vector<const std::string*> itemNames(width, nullptr);
      const std::int32_t from = static_cast<std::int32_t>(static_cast<std::int64_t>(chunks) * p / parts);
      const std::int32_t to = static_cast<std::int32_t>(static_cast<std::int64_t>(chunks) * (p + 1) / parts);
      std::vector<std::int32_t> key(keyWidth);
      // An upper limit, as if every record passed the filters, so the key and double buffers do
      // not have to grow while they are filled.
      std::size_t most = 0;
      for (std::int32_t c = from; c < to; ++c) most += static_cast<std::size_t>(source.Chunk(c).Count);
      part.Keys.reserve(most * keyWidth);
      part.Doubles.reserve(most * doubles);
      for (std::int32_t c = from; c < to; ++c) {
        const TStorageChunk& chunk = source.Chunk(c);
        for (std::int32_t i = 0; i < chunk.Count; ++i) {
          if (!take(chunk, i, key, itemNames)) continue;
          part.Keys.insert(part.Keys.end(), key.begin(), key.end());
          for (const TSelect* column : doubleColumns)
            part.Doubles.push_back(chunk.Doubles[static_cast<std::size_t>(column->StorageIndex)][i]);
          for (const TSelect* column : stringColumns)
            part.Strings.push_back(chunk.Strings[static_cast<std::size_t>(column->StorageIndex)][i]);
          ++part.Count;
        }
      }
    });
    // The runs hold bare pointers into partRecords, which must stay alive and unchanged in size
    // until the call below returns.
    std::vector<TRecordRun> runs;
    for (auto& part : partRecords)
      runs.push_back(TRecordRun{part.Count, part.Keys.data(), part.Doubles.data(), part.Strings.data()});
    std::vector<std::int32_t> doubleIndexes(doubles), stringIndexes(strings);
    for (std::size_t f = 0; f < doubles; ++f) doubleIndexes[f] = static_cast<std::int32_t>(f);
    for (std::size_t f = 0; f < strings; ++f) stringIndexes[f] = static_cast<std::int32_t>(f);
    // The false keeps add mode off, so equal keys meet under the grouping rules of each field.
    StoreRunsInKeyOrder(groups, runs, doubleIndexes, stringIndexes, false, threads);
  }

  // 7. Targets scale the copied values to their totals.
  for (auto& column : FDoubles) column.KindIndex = select[column.SelectIndex].KindIndex;
  // Set before the totals below, which already use KindIndex to find their column in the grouped
  // store.
  for (auto& column : FStrings) column.KindIndex = select[column.SelectIndex].KindIndex;
  for (auto& column : FDoubles) {
    if (column.Rule != ruTarget) continue;
    double total = 0.0;
    for (std::int32_t c = 0; c < groups.ChunksCount(); ++c)
      for (double v : groups.Chunk(c).Doubles[static_cast<std::size_t>(column.KindIndex)]) total += v;
    // Turns the wanted total into a multiplier. With grouped values 20 and 30 and a target of
    // 1000, the total is 50, Change becomes 20 and the copied values are 400 and 600. A total of 0
    // gives a multiplier of 0 instead of a division by zero.
    column.Change = total == 0.0 ? 0.0 : column.Change / total;
  }
  // 8. Selected dimensions by their place among the grouped dimensions.
  for (auto& column : FDimensions)
    if (column.SelectIndex < TDimensionColumn::DistributionIndex)
      column.StorageIndex = select[column.SelectIndex].KindIndex;
  // 9. The first main calendar dimension of the destination takes DATEOFFSET.
  FDateIndex = -1;
  // Stops at the first match, so a second main calendar dimension is not shifted.
  for (std::size_t d = 0; d < destinationDimensions.size() && FDateIndex < 0; ++d)
    if (destinationDimensions[d]->IsDateMain()) FDateIndex = static_cast<std::int32_t>(d);

  // 10. The destination records, in the grouped order, spread over the distributions: the
  // grouped chunks in parts, each part's records made on a thread of its own.
  const std::size_t destinationWidth = destinationDimensions.size();
  const std::size_t destinationDoubles = FDoubles.size(), destinationStrings = FStrings.size();
  const std::int32_t groupChunks = groups.ChunksCount();
  const std::int32_t outParts = std::max(1, std::min(groupChunks, groups.Count() < 65536 ? 1 : threads));
  std::vector<TOut> outs(static_cast<std::size_t>(outParts));
  FDestination.Storage().Scheduler().Run(outParts, [&](std::int32_t iPart) {
    TOut& out = outs[static_cast<std::size_t>(iPart)];
    const std::int32_t from = static_cast<std::int32_t>(static_cast<std::int64_t>(groupChunks) * iPart / outParts);
    const std::int32_t to = static_cast<std::int32_t>(static_cast<std::int64_t>(groupChunks) * (iPart + 1) / outParts);
    std::size_t most = 0;
    for (std::int32_t c = from; c < to; ++c) most += static_cast<std::size_t>(groups.Chunk(c).Count);
    // Without distributions a grouped record gives at most one output record, so the size is known
    // in advance. With them it depends on the entries, and the buffers grow as needed.
    if (FDistributions.empty()) {
      out.Keys.reserve(most * destinationWidth);
      out.Values.reserve(most * destinationDoubles);
    }
    // The destination key under construction, shared by the steps below: the record loop fills the
    // fixed and copied positions, spread fills the distributed ones, and emit copies the result.
    std::vector<std::int32_t> item(destinationWidth);
    // Remembers each shifted date, with -1 for dates that have no target, so each distinct date is
    // looked up once per part. Being local to the part, it needs no lock.
    std::unordered_map<std::int32_t, std::int32_t> shifted;
    std::vector<double> vector(destinationDoubles);
    auto emit = [&](const std::vector<double>& iScaled, const std::vector<double>& iRaw,
                    const std::vector<std::string>& iTexts) {
      out.Keys.insert(out.Keys.end(), item.begin(), item.end());
      for (std::size_t f = 0; f < destinationDoubles; ++f) {
        const TFieldColumn& column = FDoubles[f];
        // Only amounts are divided by a distribution. A value of 100 spread by factors 1 and 3
        // gives 25 and 75 under Sum, but 100 on both records under Max, Min or Count, where a
        // share would have no meaning.
        const bool scaled = column.Rule == ruSum || column.Rule == ruFactor || column.Rule == ruTarget;
        double v = scaled ? iScaled[f] : iRaw[f];
        if (column.Rule == ruFactor || column.Rule == ruTarget) v *= column.Change;
        out.Values.push_back(v);
      }
      out.Texts.insert(out.Texts.end(), iTexts.begin(), iTexts.end());
      ++out.Count;
    };
    // Handles one distribution per level and calls itself for the next; past the last level it
    // emits a record. Two distributions with 2 and 3 entries turn one grouped record into 6.
    // Without distributions the first call emits at once.
    std::function<void(std::size_t, const std::vector<double>&, const std::vector<double>&,
                       const std::vector<std::string>&)>
        spread = [&](std::size_t iLevel, const std::vector<double>& iScaled, const std::vector<double>& iRaw,
                     const std::vector<std::string>& iTexts) {
          if (iLevel == FDistributions.size()) {
            emit(iScaled, iRaw, iTexts);
            return;
          }
          const std::int32_t d = FDistributions[iLevel];
          const auto* distribution = FDimensions[static_cast<std::size_t>(d)].Distribution;
          const double sum = distribution->Sum();
          // Every entry scales from iScaled into this separate vector. Scaling in place would make
          // each entry build on the one before it.
          std::vector<double> next(iScaled.size());
          for (const auto& entry : distribution->List()) {
            item[static_cast<std::size_t>(d)] = entry.Item->Number();
            // Factors count relative to their sum, so they need not add up to 1. When the sum is 0
            // the records are still made, with amounts of 0.
            const double factor = sum == 0.0 ? 0.0 : entry.Factor / sum;
            for (std::size_t f = 0; f < next.size(); ++f) next[f] = iScaled[f] * factor;
            spread(iLevel + 1, next, iRaw, iTexts);
          }
        };
    std::vector<std::string> recordTexts(destinationStrings);
    for (std::int32_t c = from; c < to; ++c) {
      const TStorageChunk& chunk = groups.Chunk(c);
      for (std::int32_t i = 0; i < chunk.Count; ++i) {
        const std::int32_t* k = chunk.Key(i, keyWidth);
        bool skip = false;
        for (std::size_t d = 0; d < destinationWidth; ++d) {
          const TDimensionColumn& column = FDimensions[d];
          // A distributed position is left alone here, because spread writes it for each entry.
          if (column.SelectIndex == TDimensionColumn::FixedIndex)
            item[d] = column.Fixed->Number();
          else if (column.SelectIndex != TDimensionColumn::DistributionIndex)
            item[d] = k[column.StorageIndex];
        }
        if (FDateIndex >= 0 && FDateOffset != 0) {
          const auto at = static_cast<std::size_t>(FDateIndex);
          auto found = shifted.find(item[at]);
          if (found == shifted.end()) {
            TItem* fromItem = destinationDimensions[at]->Items().FindItemNumber(item[at]);
            TItem* toItem = fromItem ? dimensionList.ShiftedItem(fromItem, FDateOffset) : nullptr;
            found = shifted.emplace(item[at], toItem ? toItem->Number() : -1).first;
          }
          item[at] = found->second;
          // A date without a shifted counterpart drops the record, which then is not counted
          // either.
          skip = item[at] < 0;
        }
        if (skip) continue;
        for (std::size_t f = 0; f < destinationDoubles; ++f)
          vector[f] = chunk.Doubles[static_cast<std::size_t>(FDoubles[f].KindIndex)][i];
        for (std::size_t f = 0; f < destinationStrings; ++f)
          recordTexts[f] = chunk.Strings[static_cast<std::size_t>(FStrings[f].KindIndex)][i];
        // Scaled and raw values start out equal; only the scaled ones change on the way down.
        spread(0, vector, vector, recordTexts);
      }
    }
  });
  // Counts the output records before they are stored. Records that meet on one destination key are
  // counted separately, so the reported number can exceed the number of keys written.
  std::int64_t count = 0;
  for (const TOut& out : outs) count += out.Count;

  // The user writes only items the permissions let them see.
  for (std::size_t d = 0; d < destinationWidth; ++d) {
    const auto& list = destinationDimensions[d]->Items();
    const dimensions::TUserRecords visible = list.Visibility(FCommand.User().get());
    if (visible.All || (!visible.Role && !visible.User)) continue;
    // Item numbers are collected from all parts and made unique, so each item is checked once
    // however many records use it.
    std::vector<std::int32_t> numbers;
    for (const TOut& out : outs)
      for (std::int64_t r = 0; r < out.Count; ++r)
        numbers.push_back(out.Keys[static_cast<std::size_t>(r) * destinationWidth + d]);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (std::int32_t n : numbers) {
      const TItem* it = list.FindItemNumber(n);
      // One item the user may not see refuses the whole copy, and since storing comes later, no
      // part of it has been written.
      if (it && !visible.Sees(it)) return Fail(FCommand, errors::kNoPermission, "Item", it->Name());
    }
  }

  // Stored as one after the other in the order made would leave the destination: with links
  // that read from it, or a formula graph that carries something from one record to the
  // next, one by one in that order; else at once, in key order, in parts sorted at once (one
  // part a thread, as they were made), each record through the whole storing sequence when
  // a graph or links meet it (days shifted by months onto a shorter month's end leave two on one
  // key).
  TTableStorage& storage = FDestination.Storage();
  const TStoringWay way = StoringWayOf(storage);
  if (way == TStoringWay::OneByOne) {
    StoreOneByOne(outs);
  } else {
    std::vector<TRecordRun> runs;
    // Parts without records are left out. The runs point into outs, which must live until the
    // storing is finished.
    for (TOut& out : outs)
      if (out.Count > 0) runs.push_back(TRecordRun{out.Count, out.Keys.data(), out.Values.data(), out.Texts.data()});
    std::vector<std::int32_t> doubleIndexes, stringIndexes;
    // Output values lie in the order of FDoubles and FStrings; these lists map each position to
    // its destination field.
    for (const auto& c : FDoubles) doubleIndexes.push_back(c.DestinationIndex);
    for (const auto& c : FStrings) stringIndexes.push_back(c.DestinationIndex);
    StoreRunsInKeyOrder(storage, runs, doubleIndexes, stringIndexes, FAdd, threads, nullptr, {},
                        way == TStoringWay::EachInKeyOrder);
  }
  FRecords = count;
  return true;
}

// Stores the records strictly in the order they were made, part after part, so that each one can
// see the effect of those before it. The texts are moved out, so the buffers must not be used
// again afterwards.
void TRecordsCopy::StoreOneByOne(std::vector<TOut>& ioOuts) {
  TTableStorage& storage = FDestination.Storage();
  const std::size_t width = storage.Dimensions().size(), doubles = FDoubles.size(), strings = FStrings.size();
  std::vector<TStorageDouble> values(doubles);
  std::vector<TStorageString> texts(strings);
  for (std::size_t f = 0; f < doubles; ++f) values[f].Index = FDoubles[f].DestinationIndex;
  for (std::size_t f = 0; f < strings; ++f) texts[f].Index = FStrings[f].DestinationIndex;
  for (TOut& out : ioOuts)
    for (std::size_t r = 0; r < static_cast<std::size_t>(out.Count); ++r) {
      for (std::size_t f = 0; f < doubles; ++f) values[f].Value = out.Values[r * doubles + f];
      for (std::size_t f = 0; f < strings; ++f) texts[f].Value = std::move(out.Texts[r * strings + f]);
      storage.SetTableRecord(std::span<const std::int32_t>(out.Keys.data() + r * width, width), values, texts, FAdd);
    }
}

// Finds and checks both tables, then runs the copy. An early return adds no answer of its own.
// Exceptions during the copy itself are caught in Load, so the handler here covers the lookups and
// checks.
void TTableList::CopyRecords(TCommand& iCommand) {
  try {
    TTable* source = FindTable(iCommand, "SOURCE");
    if (!source || !source->CheckRead(iCommand)) return;
    TTable* destination = FindTable(iCommand, "DESTINATION");
    if (!destination || !destination->CheckWrite(iCommand)) return;
    // The sense is the reverse of the two checks above: true ends the command here.
    if (destination->CheckDerivation(iCommand)) return;
    TRecordsCopy copy(iCommand, *source, *destination);
    copy.Load();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCopyRecords);
  }
}

}  // namespace zelq::tables
