#pragma once
// TRecordsCopy: COPY RECORDS. The records of a source table that pass the item and field
// filters are grouped by the destination's dimensions the way a query groups them (each
// source field combined by the rule that named it) and stored into the destination through
// its storing sequence: dimensions from the source's of the same name, a fixed item, or
// spread over a distribution; fields optionally times a factor or scaled to a target total.
//
// The grouping runs on several threads (THREADS=FALSE keeps it on one). When the grouped
// dimensions are source dimensions in the source's order, unconverted, the first of them in
// place, the source's own order sorts the groups by their leading dimensions: each thread
// groups the blocks of a stretch of chunks (records equal in those) by sorting each block
// alone. Otherwise the selected records are sorted as a whole. The destination records are
// made on several threads too, then stored in key order (one by one in the order made when
// the destination's links read from it or its formula graph carries something from one
// record to the next, as TStoringWay tells). Nothing is written before every mapping,
// the selection and the destination items' permissions were checked.
//
// Owner and threads: the table list makes it for one command, under the database's write lock.
#include <cstdint>
#include <string>
#include <vector>

#include "zelq/tables/Storage.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDistribution;
class TItem;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TStorageSelect;
class TTable;

class TRecordsCopy {
public:
  // One per destination dimension.
  struct TDimensionColumn {
    static constexpr std::int32_t FixedIndex = 999999;
    static constexpr std::int32_t DistributionIndex = 999998;
    std::int32_t SelectIndex = -1;
    std::int32_t StorageIndex = -1;
    const dimensions::TItem* Fixed = nullptr;
    const dimensions::TDistribution* Distribution = nullptr;
  };
  // One per destination field filled.
  struct TFieldColumn {
    std::int32_t SelectIndex = 0;
    std::int32_t KindIndex = 0;
    std::int32_t DestinationIndex = 0;
    double Change = 0.0;
    TRule Rule = ruSum;
  };

  TRecordsCopy(core::TCommand& iCommand, TTable& iSource, TTable& iDestination);
  // Runs the whole copy and answers the command.
  void Load();
  std::int64_t Records() const { return FRecords; }

private:
  // The destination records of a part of the grouped records, in the order made.
  struct TOut {
    std::vector<std::int32_t> Keys;
    std::vector<double> Values;
    std::vector<std::string> Texts;
    std::int64_t Count = 0;
  };

  bool Run();
  void StoreOneByOne(std::vector<TOut>& ioOuts);
  bool AddDimensions(const std::string& iValue);
  bool AddFields(const std::string& iValue, TRule iRule);

  core::TCommand& FCommand;
  TTable& FSource;
  TTable& FDestination;
  bool FAdd = false;
  bool FThreads = true;
  std::int64_t FRecords = 0;
  std::int32_t FDateOffset = 0;
  std::int32_t FDateIndex = -1;
  std::vector<TDimensionColumn> FDimensions;
  std::vector<TFieldColumn> FDoubles, FStrings;
  std::vector<std::int32_t> FDistributions;
  TStorageSelect* FSelect = nullptr;  // during Run
};

}  // namespace zelq::tables
