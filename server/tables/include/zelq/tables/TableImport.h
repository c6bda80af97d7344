#pragma once
// TTableImport: delimited text files read into a table, one record a line (IMPORT TABLE).
// The table fills it from the request's option lines (TableImport.cpp) and runs it over the
// matching files of the database's Files folder (ImportOptions.h confines the paths).
//
// The files are read together, up to a few hundred megabytes at a time: each is mapped,
// cut into blocks of whole lines, and threads parse the blocks at once, each taking the
// next block when done with one: items are looked up by name (read only, through a cache of
// the names each thread met), numbers and texts converted. A line that needs more than a
// lookup (an item to create, an error to report) is marked and done again on the command's
// thread, in file order, once every block is parsed; the first line that fails there ends
// the import, and only the lines before it are stored. The records then reach the table's
// storing sequence (TTableStorage) in key order, equal keys in file order, so the table
// ends exactly as a line-by-line import of one file after the other would leave it, and the
// answer (statistic lines a file, errors with their line numbers) is the same.
//
// Lines end at LF, CR LF or a CR alone. A line longer than MaxImportLineBytes, or holding a
// NUL or a byte order mark (ImportOptions.h), is refused with its number.
//
// Memory: the records parsed and their sort live in memory of the command's own
// (TBulkArray), given back to the system when the import ends; so is the heap it freed.
//
// Owner and threads: one command makes and owns it, under the database's write lock; the
// worker threads end before ImportFile returns and touch no shared state but the blocks
// they were given.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/dimensions/ImportOptions.h"
#include "zelq/tables/Storage.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
}

namespace zelq::tables {

class TTable;

class TTableImport {
public:
  // One per table dimension: the 0-based column, UIDColumn, FixedColumn or -1.
  struct TDimensionColumn {
    std::int32_t Dimension = -1;
    std::string Fixed;
  };
  // One per mapped field.
  struct TFieldColumn {
    std::int32_t Index = 0;
    std::int32_t Column = 0;
    std::string Fixed;
  };

  explicit TTableImport(TTable& iTable);
  ~TTableImport();
  TTableImport(const TTableImport&) = delete;
  TTableImport& operator=(const TTableImport&) = delete;

  bool Add = false;
  bool Adjust = false;
  bool Clear = false;
  dimensions::TTextCoding Coding = dimensions::tcNone;
  bool CreateItems = false;
  std::string DateFormat;
  char DateSeparator = '-';
  char DecimalSeparator = '.';
  std::string EmptyItem;
  char FieldSeparator = '\t';
  std::int32_t Headers = 0;
  std::int32_t MaxRecords = 0;
  bool Quoted = false;
  std::int32_t Round = -1;
  char ThousandSeparator = '\0';
  std::string TimeFormat;
  char TimeSeparator = ':';
  // Worker threads of the parse; 0 for one a core (at most 16).
  std::int32_t Threads = 0;
  // The least bytes of a block (smaller ones cost the threads more than they save).
  std::size_t MinBlockBytes = std::size_t{1} << 20;
  // "<Tab>" becomes a TAB character.
  void SetContains(std::string_view iText);
  void SetSkip(std::string_view iText);

  // One DIMENSION, FIELD or REPLACE value; false with the error in the command.
  bool AddDimension(core::TCommand& iCommand, const std::string& iFile, std::string_view iName, std::string_view iValue,
                    bool iCheckUID, bool iCheckFixed);
  bool AddField(core::TCommand& iCommand, const std::string& iFile, std::string_view iValue);
  bool AddReplace(core::TCommand& iCommand, std::string_view iValue);

  // The files (paths inside Files) in their order; false with the error in the command
  // after the statistic lines and "OK" of the files imported before it. iFirst: the first
  // file is the first of the command (CLEAR acts only then).
  bool ImportFiles(core::TCommand& iCommand, const core::TStringArray& iPaths, bool iFirst);
  bool ImportFile(core::TCommand& iCommand, const std::string& iPath, bool iFirst);

  // The double fields every line sets (what the link guard looks at).
  const std::vector<TStorageDouble>& SetDoubles() const { return FSetDoubles; }
  // The last file's counts and sum.
  std::int64_t NewRecords() const { return FNewRecords; }
  std::int64_t Records() const { return FRecords; }
  double Double() const { return FDouble; }

  struct TBlock;
  struct TFile;
  struct TScratch;

private:
  enum TLineResult { lrSkip, lrStored, lrDefer, lrFail };
  // One line into the record at oKey / oDoubles / oStrings. Without a command (a worker)
  // nothing is written or created: whatever needs that gives lrDefer. iLook: the line may
  // hold a character that is refused (the command always looks). iSplit: the caller split
  // the line into ioScratch's parts already (and it needs none of the line's checks).
  TLineResult ParseLine(core::TCommand* iCommand, const std::string& iFile, std::string_view iLine,
                        std::int64_t iLineNumber, TScratch& ioScratch, bool iLook, bool iSplit, std::int32_t* oKey,
                        double* oDoubles, std::string* oStrings);
  bool ParseItem(core::TCommand* iCommand, const std::string& iFile, std::size_t iDimension, std::string iText,
                 std::int64_t iLineNumber, std::int32_t& oNumber);
  bool ParseNumber(std::string iText, double& oValue) const;
  // A file's checks, CLEAR before the command's first, and its text; false with the error in
  // iErrors (iCommand names the paths).
  bool OpenFile(core::TCommand& iCommand, core::TCommand& iErrors, const std::string& iPath, bool iFirst, TFile& oFile);
  bool ImportGroup(core::TCommand& iCommand, std::vector<std::unique_ptr<TFile>>& ioFiles);
  // What the parsed records of the blocks' lines hold (keys, doubles, text handles).
  std::int64_t RecordsBytes(const std::vector<TBlock>& iBlocks) const;
  // How long an import waits for room in the server's pool before it is refused.
  static constexpr std::chrono::milliseconds kPoolWait{1000};
  void ParseBlock(TBlock& ioBlock, TScratch& ioScratch);
  // The records of the first iFiles files; their counts and sums into the files.
  void StoreRecords(std::vector<std::unique_ptr<TFile>>& ioFiles, std::size_t iFiles, std::vector<TBlock>& ioBlocks);
  void StoreOneByOne(std::vector<std::unique_ptr<TFile>>& ioFiles, std::size_t iFiles, std::vector<TBlock>& ioBlocks);

  TTable& FTable;
  std::vector<dimensions::TDimension*> FTableDimensions;
  std::vector<TDimensionColumn> FDimensions;
  std::vector<TFieldColumn> FDoubles, FStrings;
  std::vector<dimensions::TReplace> FReplaces;
  std::string FContains, FSkip;
  std::int32_t FMaxColumn = -1;
  std::vector<TStorageDouble> FSetDoubles;
  std::int64_t FNewRecords = 0, FRecords = 0;
  double FDouble = 0.0;
};

}  // namespace zelq::tables
