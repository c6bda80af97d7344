#pragma once
// Delimited text export and import of the items of a user dimension (EXPORT DIMENSION,
// IMPORT DIMENSION). One exporter or importer lives for one command: the dimension fills
// it from the option lines (Dimension.cpp) and runs it. Files lie inside the database's
// Files folder (ImportOptions.h). Runs under the command's database lock.
#include <array>
#include <cstdint>
#include <string>

#include "zelq/core/Identifier.h"
#include "zelq/dimensions/ImportOptions.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::dimensions {

class TDimension;
class TNewItems;

// The option words are those of every export (TExportOptions); STARTRECORD is its own.
class TDimensionExport : public TExportOptions {
public:
  explicit TDimensionExport(TDimension& iDimension) : FDimension(iDimension) {}
  std::int32_t StartRecord = 0;
  // Writes the file (UTF-8 with a byte order mark, CR LF) and answers the command.
  void ExportFile(core::TCommand& iCommand, const std::string& iPath);
  // The text of one export, without writing it (the file's content).
  std::string ExportText();
  std::int64_t Records() const { return FRecords; }

private:
  std::string Field(std::string_view iText, bool iBracket) const;
  TDimension& FDimension;
  std::int64_t FRecords = 0;
};

class TDimensionImport {
public:
  explicit TDimensionImport(TDimension& iDimension) : FDimension(iDimension) {}
  bool Adjust = false;
  std::int32_t Attribute = -1;
  std::array<std::int32_t, core::CaptionCount> Captions{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool Clear = false;
  TTextCoding Coding = tcNone;
  std::string Contains;
  std::int32_t Item = -1;
  std::string EmptyItem;
  char FieldSeparator = '\t';
  std::int32_t Headers = 0;
  std::int32_t MaxRecords = 0;
  bool Quoted = false;
  TReplace Replace;
  std::string Skip;

  void Init();
  // One file; false with the error in the command's output. iShownName is the name the
  // statistic lines carry. The items it made join the dimension when it ends (TNewItems).
  bool ImportFile(core::TCommand& iCommand, const std::string& iPath, bool iFirst);
  std::int64_t LineCount() const { return FLineCount; }
  std::int64_t NewRecords() const { return FNewRecords; }
  std::int64_t Records() const { return FRecords; }

private:
  bool ImportLine(core::TCommand& iCommand, const std::string& iPath, const std::string& iLine,
                  core::TStringArray& ioFields);
  bool LineError(core::TCommand& iCommand, const std::string& iPath, const std::string& iLine);
  TDimension& FDimension;
  TNewItems* FMade = nullptr;  // the new items of the file being read
  std::int32_t FMaxColumn = -1;
  std::int64_t FLineCount = 0, FNewRecords = 0, FRecords = 0;
};

}  // namespace zelq::dimensions
