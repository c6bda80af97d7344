/*
 * Answers a request for a table's raw records: it reads the selection, walks the storage chunk by
 * chunk and writes a line for each record that passes the filters. Request lines are offered first
 * to the filters, then to the column selection, and the formula lines are only collected, to be
 * parsed once all lines are read. A record then passes through the item filters level by level,
 * the field filter, the empty-record test and the start offset, and only then is it copied into
 * one reused row, computed by the formula graph and sent. A helper that returns false ends the
 * request at once, without an OK from here.
 */
#include "zelq/tables/Table.h"

#include "ItemTexts.h"
#include "RecordsQuery.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;
using dimensions::TItem;

void TTable::ShowRecords(TCommand& iCommand) {
  try {
    TRecordsQuery query(iCommand, FStorage, DimensionList(), Dimensions());
    const auto& dims = query.Dimensions;
    auto& items = query.Items;
    auto& fields = query.Fields;
    auto& select = query.Select;
    TQueryVisual visual;
    const core::TArguments arguments(iCommand);
    // Zero or a negative MAXRECORDS means no limit, since the stop below is tested only for a
    // positive value.
    const std::int64_t maxRecords = arguments.Int64("MAXRECORDS", 500000),
                       startRecord = arguments.Int64("STARTRECORD", 0);
    const bool nulls = arguments.Bool("NULLS", true);
    for (const core::TArgument& argument : arguments) {
      const std::string name(argument.Name), value(argument.Value);
      bool handled = false;
      if (!ReadSelectionLine(iCommand, items, &fields, name, value, handled)) return;
      if (handled) continue;
      // The selection sees only the lines that the filters did not handle, so the order of these
      // two calls decides who gets a line that both could read.
      if (!select.ReadLine(name, value, FDatabase.OffsetMonth(), false, true, handled)) return;
      if (handled) continue;
      if (name.rfind("VISUAL", 0) == 0) visual.Lines.emplace_back(argument.Line);
    }
    items.CheckAttributeDimensions();
    if (!ParseQueryVisual(iCommand, select, visual)) return;
    select.CreateAll(false);
    std::vector<core::TFieldSchema> schema;
    schema.reserve(select.List().size());
    // The reply's fields follow the order of the select list, and the Put calls below walk the
    // same list, so the two must stay in step.
    for (const auto& s : select.List())
      schema.push_back({s->Caption, s->Kind == skDouble ? core::fkDouble : core::fkString});
    auto records = iCommand.Records(schema, core::rsNoStatistic);
    std::int64_t written = 0;
    // A filter that is not valid or selects nothing still gets a complete reply: no records, a
    // count of 0 and OK.
    if (items.Valid()) {
      items.LoadAndOptimize();
      if (!items.SelectsNothing()) {
        // One output row serves every record: the columns' values, then what the formula
        // graph computes on them.
        TConsolidationRows row;
        row.DimensionsCount = select.DimensionsCount();
        row.DoublesCount = select.DoublesCount();
        row.StringsCount = select.StringsCount();
        row.Resize(1);
        std::vector<TItemTexts> texts;
        // Columns that are not dimensions get an entry too, so that the Index of a column can
        // address this vector directly.
        for (const auto& s : select.List()) texts.emplace_back(s->Kind == skDimension ? s->Format : std::string());
        const std::size_t width = dims.size();
        // The level results of the previous record: a record repeating a prefix repeats
        // its checks, so a level is tested once per distinct entry as in a trie walk.
        std::vector<std::int32_t> lastItem(width, -1);
        std::vector<char> lastPass(width, 0);
        std::vector<const TItem*> rowItems(width, nullptr);
        std::vector<const std::string*> names(width, nullptr);
        std::int64_t taking = 0;
        bool stop = false;
        for (std::int32_t c = 0; c < FStorage.ChunksCount() && !stop; ++c) {
          const TStorageChunk& chunk = FStorage.Chunk(c);
          for (std::int32_t r = 0; r < chunk.Count && !stop; ++r) {
            const std::int32_t* key = chunk.Key(r, width);
            bool pass = true;
            for (std::size_t l = 0; l < width && pass; ++l) {
              // With the keys (5,7), (5,8), (6,8), level 0 is tested for 5 and 6 only. Level 1 is
              // tested for 7, 8 and again 8, because the change to 6 resets the deeper levels to
              // -1.
              if (key[l] != lastItem[l]) {
                lastItem[l] = key[l];
                lastPass[l] = items.List(static_cast<std::int32_t>(l)).CheckNumber(key[l]);
                rowItems[l] = dims[l]->Items().FindItemNumber(key[l]);
                for (std::size_t k = l + 1; k < width; ++k) lastItem[k] = -1;
              }
              pass = lastPass[l] != 0;
            }
            // Past this point every level was either repeated or looked up anew, so rowItems
            // belongs wholly to this record.
            if (!pass) continue;
            if (fields.Count() > 0) {
              for (std::size_t l = 0; l < width; ++l) {
                static const std::string kEmpty;
                // The item may not be found for a number; the field filter then gets an empty name
                // instead of a null pointer.
                names[l] = rowItems[l] ? &rowItems[l]->Name() : &kEmpty;
              }
              if (!fields.CheckFields(names, chunk, r)) continue;
            }
            const auto at = static_cast<std::size_t>(r);
            if (!nulls) {
              // Only the stored values count, before their division.
              bool empty = true;
              for (const auto& s : select.List()) {
                if (s->IsCalc() || !empty) continue;
                // Doubles count as zero after rounding to eight decimals: 0.000000004 becomes 0.4
                // and rounds to 0, while 0.000000006 becomes 0.6 and rounds to 1. Dimension and
                // calculated columns never make a record count as filled.
                if (s->Kind == skDouble)
                  empty = std::nearbyint(chunk.Doubles[static_cast<std::size_t>(s->StorageIndex)][at] * 1e8) == 0.0;
                else if (s->Kind == skString)
                  empty = chunk.Strings[static_cast<std::size_t>(s->StorageIndex)][at].empty();
              }
              if (empty) continue;
            }
            // The counter is raised before the comparison, so STARTRECORD counts from 1 among the
            // records that passed: 3 skips two of them, and 0 and 1 both skip none.
            if (++taking < startRecord) continue;
            // StorageIndex finds the value in the chunk or key, KindIndex its place in the row.
            // Every column is written for each record, calculated ones with a blank value, because
            // the row still holds the previous record's results.
            for (const auto& s : select.List()) {
              const bool calc = s->IsCalc();
              switch (s->Kind) {
                case skDimension: {
                  const TItem* item = calc ? nullptr : rowItems[static_cast<std::size_t>(s->StorageIndex)];
                  if (item && s->Convert) item = DimensionList().ConvertItem(item, s->Convert);
                  row.Item(0, s->KindIndex) = item;
                  break;
                }
                case skDouble:
                  row.Double(0, s->KindIndex) =
                      calc ? 0.0 : chunk.Doubles[static_cast<std::size_t>(s->StorageIndex)][at] / s->Division;
                  break;
                case skString:
                  if (calc)
                    row.String(0, s->KindIndex).clear();
                  else
                    row.String(0, s->KindIndex) = chunk.Strings[static_cast<std::size_t>(s->StorageIndex)][at];
                  break;
              }
            }
            // The graph needs the stored values in the row first, and the output loop must come
            // after it to send what it computed.
            if (visual.Graph) visual.Graph->Run(row, 0);
            for (const auto& s : select.List()) {
              switch (s->Kind) {
                case skDimension:
                  records.Put(texts[static_cast<std::size_t>(s->Index)].Text(row.Item(0, s->KindIndex)));
                  break;
                case skDouble: records.Put(row.Double(0, s->KindIndex)); break;
                case skString: records.Put(row.String(0, s->KindIndex)); break;
              }
            }
            ++written;
            // The flag ends both the record loop and the chunk loop; the record just written is
            // the last one.
            if (maxRecords > 0 && written >= maxRecords) stop = true;
          }
        }
      }
    }
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowRecords);
  }
}

}  // namespace zelq::tables
