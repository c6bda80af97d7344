/*
 * Walks the lines of a delimited text, from a file or from a request, and hands each one that
 * counts to the Line method of the derived import. StartLines has to run first, because it resets
 * the line count and works out the highest column that a line must have. ImportFile and ImportList
 * then feed Take, which skips headers, stops at the record limit and checks the line. Line in turn
 * can call SplitLine and, once that gave true, Field and ReadCaptions, which read the fields of
 * the last split.
 */
#include "DelimitedImport.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"

namespace zelq::dimensions {

using namespace zelq::core;

bool SplitImportLine(const std::string& iLine, const std::string& iContains, const std::string& iSkip, bool iQuoted,
                     char iSeparator, TStringArray& oFields) {
  if (iLine.empty()) return false;
  // The filter texts are searched in the whole raw line before it is split, so a match may lie in
  // any field or span a separator.
  if (!iContains.empty() || !iSkip.empty()) {
    const std::string upper = UpperCase(iLine);
    if (!iContains.empty() && upper.find(UpperCase(iContains)) == std::string::npos) return false;
    if (!iSkip.empty() && upper.find(UpperCase(iSkip)) != std::string::npos) return false;
  }
  const std::string separator(1, iSeparator);
  if (iQuoted)
    SplitQuotedText(iLine, oFields, separator, true, true, false);
  else
    SplitText(iLine, oFields, separator, true, true, false);
  return true;
}

// The result tells whether the word is known, oValid whether its value was accepted, so a refused
// value still gives true. IGNOREERRORS is not among the words; an import that offers it has to set
// IgnoreErrors itself.
bool TDelimitedImport::ReadOption(TCommand& iCommand, const std::string& iName, const std::string& iValue,
                                  bool& oValid) {
  // Only the exact text TRUE switches a flag on; any other value switches it off without an error.
  const bool on = iValue == "TRUE";
  oValid = true;
  auto column = [&](std::int32_t& oColumn) { oValid = ParseColumn(iCommand, iValue, false, false, oColumn); };
  if (iName == "ADJUST")
    Adjust = on;
  else if (iName == "CREATEITEMS")
    CreateItems = on;
  else if (iName == "EDITITEMS")
    EditItems = on;
  else if (iName == "QUOTED")
    Quoted = on;
  else if (iName == "ITEM")
    column(Item);
  else if (iName == "FACTOR")
    column(Factor);
  else if (iName == "ATTRIBUTE")
    column(Attribute);
  else if (const int c = CaptionNumber(iName); c >= 0)
    column(Captions[static_cast<std::size_t>(c)]);
  else if (iName == "CODING")
    oValid = ParseCoding(iCommand, iValue, Coding);
  else if (iName == "DECIMALSEPARATOR")
    oValid = ParseDecimalSeparator(iCommand, iValue, DecimalSeparator);
  else if (iName == "FIELDSEPARATOR")
    oValid = ParseFieldSeparator(iCommand, iValue, FieldSeparator);
  else if (iName == "THOUSANDSEPARATOR")
    oValid = ParseThousandSeparator(iCommand, iValue, ThousandSeparator);
  else if (iName == "CONTAINS")
    Contains = ExpandTabText(iValue);
  else if (iName == "SKIP")
    Skip = ExpandTabText(iValue);
  else if (iName == "HEADERS")
    Headers = IntegerValue(iValue);
  else if (iName == "MAXRECORDS")
    MaxRecords = IntegerValue(iValue);
  else if (iName == "REPLACE")
    oValid = ParseReplace(iCommand, iValue, Replace);
  else
    return false;
  return true;
}

void TDelimitedImport::StartLines(std::int32_t iOwnColumn) {
  FLineCount = FRecords = 0;
  // Columns count from 0 and -1 means not used, so unused ones never raise the maximum. With Item
  // 0 and Factor 4 it is 4, and a line needs five fields.
  FMaxColumn = std::max({iOwnColumn, Attribute, Factor, Item});
  for (std::int32_t c : Captions) FMaxColumn = std::max(FMaxColumn, c);
}

bool TDelimitedImport::Take(TCommand& iCommand, const std::string& iLine, bool& oFailed) {
  // Counted before any test, so the number shown for a failed line includes headers and lines
  // passed over.
  ++FLineCount;
  if (FLineCount <= Headers) return true;
  if (MaxRecords > 0 && FLineCount > static_cast<std::int64_t>(MaxRecords) + Headers) return false;
  // Points to the caller's string, so it is valid only while this line is being handled.
  FLine = &iLine;
  // A line refused by the check never reaches Line. IgnoreErrors is tested last: the errors are
  // already written by then, and only the stop is suppressed.
  if ((CheckImportLine(iCommand, iLine, [&] { return Fail(iCommand, iLine); }) && Line(iCommand, iLine)) ||
      IgnoreErrors)
    return true;
  oFailed = true;
  return false;
}

bool CheckImportLine(TCommand& iCommand, std::string_view iLine, const std::function<bool()>& iFail) {
  // The length comes first, so the search for invalid characters runs only over lines within the
  // limit.
  if (iLine.size() > MaxImportLineBytes) {
    iCommand.Output().Error(errors::kLineTooLong);
    return iFail();
  }
  if (const char* character = InvalidLineCharacter(iLine)) {
    iCommand.Output().Error(errors::kInvalidCharacter);
    iCommand.Output().Value("Character", character);
    return iFail();
  }
  return true;
}

bool TDelimitedImport::ImportList(TCommand& iCommand, const TStringArray& iLines) {
  bool failed = false;
  for (const auto& line : iLines)
    if (!Take(iCommand, line, failed)) break;
  return !failed;
}

bool ImportFileExists(TCommand& iCommand, const std::string& iPath) {
  std::error_code ec;
  // The overload with an error code does not throw; a path that cannot be examined counts as not
  // found, like a directory.
  if (std::filesystem::is_regular_file(iPath, ec)) return true;
  iCommand.Output().Error(errors::kFileNotFound);
  iCommand.Output().Value("File", ShownFile(iCommand, iPath));
  return false;
}

bool OpenImportFile(TCommand& iCommand, TTextLineReader& oReader, const std::string& iPath, TTextCoding iCoding) {
  std::string message;
  if (oReader.Open(iPath, iCoding, message)) return true;
  iCommand.Output().Error(errors::kReadingFile);
  iCommand.Output().Value("File", ShownFile(iCommand, iPath));
  iCommand.Output().Add(message);
  return false;
}

bool ImportReadFailed(TCommand& iCommand, const std::string& iPath) {
  iCommand.Output().Error(errors::kReadingFile);
  iCommand.Output().Value("File", ShownFile(iCommand, iPath));
  return false;
}

bool TDelimitedImport::ImportFile(TCommand& iCommand, const std::string& iPath) {
  TTextLineReader reader;
  if (!ImportFileExists(iCommand, iPath) || !OpenImportFile(iCommand, reader, iPath, Coding)) return false;
  bool failed = false;
  try {
    std::string line;
    while (reader.ReadLine(line))
      if (!Take(iCommand, line, failed)) break;
  } catch (const std::exception&) {
    return ImportReadFailed(iCommand, iPath);
  }
  return !failed;
}

bool TDelimitedImport::SplitLine(TCommand& iCommand, const std::string& iLine, bool& oFailed) {
  oFailed = false;
  if (!SplitImportLine(iLine, Contains, Skip, Quoted, FieldSeparator, FFields)) return false;
  // FMaxColumn is an index, so the line needs one field more than its value. When no column is
  // used it is -1 and any line passes.
  if (static_cast<std::int64_t>(FFields.size()) <= FMaxColumn) {
    iCommand.Output().Error(errors::kColumnsAreMissing);
    Fail(iCommand, iLine);
    oFailed = true;
    return false;
  }
  return true;
}

bool TDelimitedImport::ReadCaptions(TCommand& iCommand, TCaptionArray& oCaptions) {
  for (int c = 0; c < CaptionCount; ++c) {
    const std::int32_t column = Captions[static_cast<std::size_t>(c)];
    // A caption without a column keeps what the caller put into oCaptions.
    if (column < 0) continue;
    std::string caption = StripBrackets(Field(column));
    // Done before the two checks, so they judge the adjusted text.
    if (Adjust) caption = ReplaceReservedChars(caption);
    if (IsNameTooLong(iCommand, "Caption", caption)) return Fail(iCommand, *FLine);
    if (IsInvalidNameEx(iCommand, "Caption", caption, false, true)) return false;
    oCaptions[static_cast<std::size_t>(c)] = std::move(caption);
  }
  return true;
}

bool TDelimitedImport::Fail(TCommand& iCommand, const std::string& iLine) {
  iCommand.Output().Value("Line", FLineCount);
  iCommand.Output().Add("");
  iCommand.Output().Add(ErrorLineText(iLine));
  return false;
}

}  // namespace zelq::dimensions
