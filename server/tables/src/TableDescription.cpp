/*
 * Answers the commands that describe a table: its key figures, its fields, and the shape of its
 * record tree. Each reply is a stream of values put one after another against a fixed schema, so
 * the order of the Put calls decides which column a value lands in. A reply ends with Finish, then
 * the record count in the statistic, then OK.
 */
#include "zelq/tables/Table.h"

#include "zelq/core/Command.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;

namespace {

// WriteTableValues must put its values in exactly this order, with the captions between the name
// and the counts. A column added here needs a Put at the same place there.
constexpr auto kTableFields = core::TReplySchema({{"Number", core::fkInteger}, {"Table", core::fkString}}) +
                              core::kCaptionFields +
                              core::TReplySchema({{"Records", core::fkInt64},
                                                  {"Cells", core::fkInt64},
                                                  {"Subtables", core::fkInteger},
                                                  {"Visual", core::fkBoolean},
                                                  {"Derivation", core::fkBoolean},
                                                  {"SourceLinks", core::fkInteger},
                                                  {"DestinationLinks", core::fkInteger},
                                                  {"Permission", core::fkString}});

}  // namespace

core::TRecordWriter TTable::TableRecords(TCommand& iCommand) {
  return iCommand.Records(kTableFields, core::rsNoStatistic);
}

// Writes one row and does not finish the reply, so a caller can write several tables to the writer
// it got from TableRecords. ShowTable uses it for a single row.
void TTable::WriteTableValues(TCommand& iCommand, core::TRecordWriter& ioRecords) const {
  ioRecords.Put(Number());
  ioRecords.Put(Name());
  for (int c = 0; c < core::CaptionCount; ++c) ioRecords.Put(Caption(c));
  ioRecords.Put(FStorage.Count());
  ioRecords.Put(FStorage.CellsCount());
  ioRecords.Put(FSubtables.Count());
  // True only for a graph with groups; an attached but empty graph is shown like none.
  ioRecords.Put(FStorage.Visual() != nullptr && FStorage.Visual()->HasGroups());
  // Links belong to the layer above, which answers through the store's hooks.
  const TTableStorageHooks& links = FStorage.Hooks();
  ioRecords.Put(links.IsDerived(FStorage));
  ioRecords.Put(links.SourceLinksCount(FStorage));
  ioRecords.Put(links.DestinationLinksCount(FStorage));
  ioRecords.Put(PermissionString(iCommand));
}

void TTable::ShowTable(TCommand& iCommand) const {
  try {
    auto records = TableRecords(iCommand);
    WriteTableValues(iCommand, records);
    records.Finish();
    iCommand.Statistic().Value("Records", 1);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowTable);
  }
}

// Rows come as dimensions first, then doubles, then strings. A dimension missing from the list
// still gets its row, with empty texts, so the rows keep the storage's order.
void TTable::ShowTableFields(TCommand& iCommand) const {
  try {
    static constexpr core::TReplySchema kFields({{"Kind", core::fkString},
                                                 {"Name", core::fkString},
                                                 {"OriginalName", core::fkString},
                                                 {"Group", core::fkString},
                                                 {"Fixed", core::fkBoolean}});
    auto records = iCommand.Records(kFields, core::rsNoStatistic);
    std::int32_t written = 0;
    for (const TDimension* d : Dimensions()) {
      records.Put("Dimension");
      records.Put(d ? d->Name() : std::string());
      records.Put(d ? d->OriginalName() : std::string());
      records.Put(d ? d->Group() : std::string());
      records.Put(d && d->IsFixed());
      ++written;
    }
    // Value fields have no original name or group and are never fixed, but the columns must still
    // be filled to keep the row aligned with the schema.
    auto fields = [&](const std::vector<TField>& iFields, const char* iKind) {
      for (const TField& f : iFields) {
        records.Put(iKind);
        records.Put(f.Name);
        records.Put("");
        records.Put("");
        records.Put(false);
        ++written;
      }
    };
    fields(FStorage.Doubles(), "Double");
    fields(FStorage.Strings(), "String");
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowTableFields);
  }
}

// Average is the number of nodes per node of the level above; the first level has none above and
// shows its own count. Level counts of 10, 50 and 200 give averages of 10, 5 and 4.
void TTable::ShowTableStructure(TCommand& iCommand) const {
  const std::vector<std::int64_t> nodes = FStorage.LevelCounts();
  const std::vector<TDimension*> dims = Dimensions();
  static constexpr core::TReplySchema kFields(
      {{"Dimension", core::fkString}, {"Nodes", core::fkInt64}, {"Average", core::fkDouble}});
  auto records = iCommand.Records(kFields, core::rsNoStatistic);
  std::int64_t sum = 0;
  double weighted = 0.0;
  for (std::size_t d = 0; d < dims.size(); ++d) {
    // Levels without a count are taken as 0, so a row is written for each dimension even then.
    const std::int64_t n = d < nodes.size() ? nodes[d] : 0;
    const std::int64_t above = d == 0 ? 0 : (d - 1 < nodes.size() ? nodes[d - 1] : 0);
    // An empty level above would divide by zero, so the average is 0 there.
    const double average = d == 0 ? static_cast<double>(n) : (above == 0 ? 0.0 : static_cast<double>(n) / above);
    records.Put(dims[d] ? dims[d]->Name() : std::string());
    records.Put(n);
    records.Put(average);
    sum += n;
    weighted += static_cast<double>(n) * average;
  }
  records.Put("[Sum]");
  records.Put(sum);
  // The last row weights each average by its level's nodes: for 10, 50 and 200 that is (100 + 250
  // + 800) / 260, about 4.42. Without nodes it is 0.
  records.Put(sum == 0 ? 0.0 : weighted / static_cast<double>(sum));
  // Counts the sum row too, so three dimensions report four records.
  const auto rows = static_cast<std::int32_t>(dims.size() + 1);
  records.Finish();
  iCommand.Statistic().Value("Records", rows);
  iCommand.Output().OK();
}

}  // namespace zelq::tables
