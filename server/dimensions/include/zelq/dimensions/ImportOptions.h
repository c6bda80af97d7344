#pragma once
// The option words shared by every delimited-text import and export (dimensions, trees,
// distributions, tables): column, coding and separator words, rounding digits, tree entry
// kinds, the REPLACE table, "<Tab>" in CONTAINS and SKIP, and where FILE may point.
// Each parser writes its error sentence and value line into the running command and
// returns false; the caller then stops reading options and touches no file.
// No state beyond the objects themselves; a TReplace belongs to one importer.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Identifier.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::dimensions {

// Column marks of the table import; real columns stay below them.
inline constexpr std::int32_t UIDColumn = 999998;
inline constexpr std::int32_t FixedColumn = 999999;
// COLUMN1 .. COLUMN999998: the highest column is one below the first mark.
inline constexpr std::int32_t MaxColumn = UIDColumn - 1;

enum TTextCoding { tcNone, tcANSI, tcASCII, tcBigEndianUnicode, tcUnicode, tcUTF7, tcUTF8 };

bool ParseColumn(core::TCommand& iCommand, std::string_view iText, bool iAllowUID, bool iAllowFixed,
                 std::int32_t& oColumn);
bool ParseCoding(core::TCommand& iCommand, std::string_view iText, TTextCoding& oCoding);
bool ParseFieldSeparator(core::TCommand& iCommand, std::string_view iText, char& oSeparator);
bool ParseDecimalSeparator(core::TCommand& iCommand, std::string_view iText, char& oSeparator);
// Code 0 for no separator.
bool ParseThousandSeparator(core::TCommand& iCommand, std::string_view iText, char& oSeparator);
bool ParseDateSeparator(core::TCommand& iCommand, std::string_view iText, char& oSeparator);
bool ParseTimeSeparator(core::TCommand& iCommand, std::string_view iText, char& oSeparator);
bool ParseRound(core::TCommand& iCommand, std::string_view iText, std::int32_t& oDigits);
// "ITEM" or "SUM"; trims and upper-cases the text itself.
bool ParseTreeKind(core::TCommand& iCommand, std::string_view iText, std::string& oKind);

// Every "<Tab>" (any case) as a TAB character.
std::string ExpandTabText(std::string_view iText);

// Old texts replaced by new ones, the whole text matched without regard to case.
class TReplace {
public:
  struct TItem {
    std::string Old;
    std::string New;
  };
  // Ignored when iOld equals iNew exactly or iOld is there already (any case).
  void Add(std::string iOld, std::string iNew);
  bool Find(std::string_view iOld, std::int32_t& oIndex) const;
  const std::string& Replace(const std::string& iOld) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  const std::vector<TItem>& List() const { return FList; }

private:
  std::vector<TItem> FList;
};
// One REPLACE value: [old].[new] pairs joined by ","; "Invalid replace." when a pair has
// not exactly two parts (pairs before it stay added).
bool ParseReplace(core::TCommand& iCommand, std::string_view iText, TReplace& ioReplace);

// Where FILE may point: inside the Files folder of the command's database. The value has
// its placeholders (<Files>, {Files}, <Database>, {Database}) expanded; a relative path is
// taken relative to Files; the canonical result (symbolic links resolved) must lie inside
// Files. An import may hold the wildcards "*" and "?" in its last component only and gives
// the matching plain files in name order (none is no error); an export gives one path.
// Anything else answers "Invalid file." with File=<value> and gives false.
bool ResolveImportFiles(core::TCommand& iCommand, std::string_view iValue, core::TStringArray& oFiles);
// The first of the files FILE matches, for an import that reads one (a tree, a
// distribution): none answers "File not found." with File=<value> and gives false.
bool ResolveFirstImportFile(core::TCommand& iCommand, std::string_view iValue, std::string& oPath);
bool ResolveExportFile(core::TCommand& iCommand, std::string_view iValue, std::string& oPath);

// The option words that every delimited-text export reads alike. A word that only one
// export knows goes to that export's iOther, which gives false after writing its error.
struct TExportOptions {
  bool Attribute = true;
  bool Brackets = true;
  bool Factor = true;
  bool Header = true;
  bool Quoted = false;
  std::array<bool, core::CaptionCount> Captions{true, true, true, true, true, true, true, true, true, true};
  char DecimalSeparator = '.';
  char FieldSeparator = '\t';
  std::int32_t MaxRecords = 0;
};
using TExportWord = std::function<bool(const std::string& iName, const std::string& iValue)>;
// Reads the request's option lines into ioOptions and resolves FILE into oPath
// (ResolveExportFile); false when a line or the file was refused, with the command's error.
bool ReadExportOptions(core::TCommand& iCommand, TExportOptions& ioOptions, std::string& oPath,
                       const TExportWord& iOther = {});

// A line of an imported file as it may appear in an error: at most 200 characters (cut on
// a character boundary) with TAB shown as "->" and without NUL.
std::string ErrorLineText(std::string_view iLine);

// The longest line an import reads (in UTF-8 bytes); a longer one is refused with "Line
// too long." and its number.
inline constexpr std::size_t MaxImportLineBytes = std::size_t{16} << 20;
// What no line of an imported file may hold: "NUL" for a zero byte (a file of two-byte
// characters without its mark, or no text at all), "U+FEFF" for a byte order mark (its place
// is the start of a file, which the readers pass over); nullptr when the line holds neither.
const char* InvalidLineCharacter(std::string_view iLine);

// Reads an imported text file line by line as UTF-8, whatever it is stored in: a byte
// order mark wins over the named coding; without either, a line that is valid UTF-8 is
// taken as it is and any other line as Windows-1252. Lines end at LF, CR LF or a CR alone.
// A line of more than MaxImportLineBytes arrives cut to one byte more (the rest is passed
// over, never held), so that its length alone tells the caller to refuse it.
class TTextLineReader {
public:
  TTextLineReader() = default;
  ~TTextLineReader();
  TTextLineReader(const TTextLineReader&) = delete;
  TTextLineReader& operator=(const TTextLineReader&) = delete;
  // False with the system's message when the file cannot be opened.
  bool Open(const std::string& iPath, TTextCoding iCoding, std::string& oMessage);
  // False at the end; throws std::runtime_error on a read error.
  bool ReadLine(std::string& oLine);
  // A line too long ends the reading (it is given as the last line, its rest never read),
  // for a reader that stops at such a line anyway.
  bool StopAtLongLine = false;

private:
  bool Fill();
  void SkipLine();
  std::string Decode(std::string_view iRaw) const;
  int FFile = -1;
  TTextCoding FCoding = tcNone;
  std::vector<char> FBuffer;
  std::size_t FStart = 0, FEnd = 0;
  bool FEof = false;
  bool FFirst = true;
  std::string FPending;
};

}  // namespace zelq::dimensions
