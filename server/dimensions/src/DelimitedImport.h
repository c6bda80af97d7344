#pragma once
// What the delimited-text imports of trees and distributions read alike: the option words
// they share, which lines count (HEADERS, MAXRECORDS), how a line is passed over or split
// and checked for its columns, its captions, the error lines of a failed line, and the
// walk over a file or a request's lines. Each import keeps only what its own rows mean.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "zelq/core/Identifier.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/ImportOptions.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::dimensions {

// Splits iLine into oFields unless the line is passed over: empty, not holding iContains, or
// holding iSkip (any case; an empty text tests nothing).
bool SplitImportLine(const std::string& iLine, const std::string& iContains, const std::string& iSkip, bool iQuoted,
                     char iSeparator, core::TStringArray& oFields);

// The checks of a line that every import makes before it reads the line: longer than
// MaxImportLineBytes ("Line too long.") or holding a NUL or a byte order mark ("Invalid
// character." with Character=NUL or U+FEFF). On a refusal the error is written and iFail
// adds what the import shows of a failed line; gives its result, true when the line passes.
bool CheckImportLine(core::TCommand& iCommand, std::string_view iLine, const std::function<bool()>& iFail);

// The file checks every import of a text file makes, each false with its error written:
// iPath names a regular file ("File not found."), it opens in iCoding ("Reading file." with
// the reason), and a read that failed on the way ("Reading file.").
bool ImportFileExists(core::TCommand& iCommand, const std::string& iPath);
bool OpenImportFile(core::TCommand& iCommand, TTextLineReader& oReader, const std::string& iPath, TTextCoding iCoding);
bool ImportReadFailed(core::TCommand& iCommand, const std::string& iPath);

class TDelimitedImport {
public:
  virtual ~TDelimitedImport() = default;

  bool Adjust = false;
  std::int32_t Attribute = -1;
  std::array<std::int32_t, core::CaptionCount> Captions{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  TTextCoding Coding = tcNone;
  std::string Contains;
  bool CreateItems = false;
  char DecimalSeparator = '.';
  bool EditItems = false;
  std::int32_t Factor = -1;
  char FieldSeparator = '\t';
  std::int32_t Headers = 0;
  bool IgnoreErrors = false;
  std::int32_t Item = -1;
  std::int32_t MaxRecords = 0;
  bool Quoted = false;
  TReplace Replace;
  std::string Skip;
  char ThousandSeparator = 0;

  // One option line of the request. False when iName is none of the shared words; oValid
  // is false when the word's value was refused (its error written).
  bool ReadOption(core::TCommand& iCommand, const std::string& iName, const std::string& iValue, bool& oValid);

protected:
  // Resets the counts before a walk; iOwnColumn is the highest column only the import reads.
  void StartLines(std::int32_t iOwnColumn);
  // Every line in order; false when a line failed (unless IGNOREERRORS) or the file could
  // not be read, with the command's error written.
  bool ImportList(core::TCommand& iCommand, const core::TStringArray& iLines);
  bool ImportFile(core::TCommand& iCommand, const std::string& iPath);
  // One counted line after HEADERS; false when it failed.
  virtual bool Line(core::TCommand& iCommand, const std::string& iLine) = 0;

  // Splits iLine into the fields. False when the line is passed over (empty, not holding
  // CONTAINS, holding SKIP) or misses columns; oFailed tells the two apart.
  bool SplitLine(core::TCommand& iCommand, const std::string& iLine, bool& oFailed);
  const std::string& Field(std::int32_t iColumn) const { return FFields[static_cast<std::size_t>(iColumn)]; }
  // The caption columns, checked as names; false after the error (a caption too long also
  // shows the line).
  bool ReadCaptions(core::TCommand& iCommand, core::TCaptionArray& oCaptions);
  // The line's number and text below the error that the caller wrote; gives false.
  bool Fail(core::TCommand& iCommand, const std::string& iLine);

  std::int64_t FRecords = 0;

private:
  // False when the walk stops; oFailed when it stops at a failed line.
  bool Take(core::TCommand& iCommand, const std::string& iLine, bool& oFailed);

  std::int32_t FMaxColumn = -1;
  std::int64_t FLineCount = 0;
  const std::string* FLine = nullptr;  // the line Line() is given
  core::TStringArray FFields;
};

}  // namespace zelq::dimensions
