#pragma once
// TTableExport: a table's records written into a delimited UTF-8 text file (EXPORT TABLE):
// a header line, then one line a record with the item of every dimension, every double
// and every text field. The table fills it from the request's option lines and runs
// ExportFile once; the path lies inside the database's Files folder (ImportOptions.h).
//
// The records are read in key order; parts of the store are formatted on several threads
// at once and written in order, so the file is the same as a record-by-record walk writes.
// The file is written beside its place and renamed over it when complete.
//
// Owner and threads: one command makes and owns it, under the database's read lock; its
// threads end before ExportFile returns and only read the store, items and filter.
#include <cstdint>
#include <memory>
#include <string>

#include "zelq/tables/ItemsFilter.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::tables {

class TTable;

class TTableExport {
public:
  TTableExport(core::TCommand& iCommand, const TTable& iTable);
  ~TTableExport();
  TTableExport(const TTableExport&) = delete;
  TTableExport& operator=(const TTableExport&) = delete;

  TStorageItemsFilter& StorageItemsFilter() { return *FStorageItemsFilter; }

  bool Brackets = true;
  std::string DateFormat;
  char DateSeparator = '-';
  char DecimalSeparator = '.';
  char FieldSeparator = '\t';
  bool Header = true;
  std::int64_t StartRecord = 0;
  std::int64_t MaxRecords = 0;
  bool Nulls = true;
  bool Quoted = false;
  std::string TimeFormat;
  char TimeSeparator = ':';
  // Worker threads; 0 for one a core (at most 16).
  std::int32_t Threads = 0;

  // Writes the file and answers the command; throws when the file cannot be written or an
  // item name does not read as its date or time.
  void ExportFile(core::TCommand& iCommand, const std::string& iPath);
  std::int64_t Records() const { return FRecords; }

private:
  std::string Text(std::string_view iText, bool iBracket) const;

  const TTable& FTable;
  std::unique_ptr<TStorageItemsFilter> FStorageItemsFilter;
  std::int64_t FRecords = 0;
};

}  // namespace zelq::tables
