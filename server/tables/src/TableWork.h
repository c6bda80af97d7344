#pragma once
// Bulk work the table import, export and records copy share: checks over blocks of a file
// on the storage's scheduler, and records stored through a table's storing sequence in key
// order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::core {
class TCommand;
class TScheduler;
}

namespace zelq::tables {

class TTableStorage;

// Whether every byte range of the text is UTF-8, checked in iThreads parts at once.
bool AllValidUTF8(core::TScheduler& iScheduler, std::string_view iText, std::int32_t iThreads);
// A file path as answers name it: relative to the Files folder, with "\" as clients write it.
std::string ShownFilePath(core::TCommand& iCommand, const std::string& iPath);

// Records in file order: Count keys of the store's width, the doubles and texts of each
// in the order of the index lists given with them.
struct TRecordRun {
  std::int64_t Count = 0;
  const std::int32_t* Keys = nullptr;
  const double* Doubles = nullptr;
  std::string* Strings = nullptr;  // moved out while stored
};

// Stores the records of the runs (which follow each other in file order) through the
// storing sequence, in key order, records of equal keys in file order, so that the store
// ends as storing them one by one in file order would leave it. Each run is sorted on a
// thread of its own; past the last stored key records are appended without a search.
// Returns the number of records that were new.
std::int64_t StoreRunsInKeyOrder(TTableStorage& ioStorage, const std::vector<TRecordRun>& iRuns,
                                 const std::vector<std::int32_t>& iDoubleIndexes,
                                 const std::vector<std::int32_t>& iStringIndexes, bool iAdd, std::int32_t iThreads);

}  // namespace zelq::tables
