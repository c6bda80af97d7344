/*
 * Turns the option texts of import and export commands into values, resolves the files they name,
 * and reads text files line by line as UTF-8. The option parsers return true with the value set,
 * or write an error to the reply and return false, so callers can simply pass the result on.
 * TReplace holds its pairs sorted, which both its lookup and its insertion rely on.
 * TTextLineReader must be opened before the first ReadLine; it keeps the unread bytes between
 * FStart and FEnd of one buffer, which Fill compacts, enlarges and refills.
 */
#include "zelq/dimensions/ImportOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "DimensionCommon.h"
#include "MemberListFile.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/Command.h"
#include "zelq/core/FileRepository.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ValueFile.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {

// The result is always false, so a parser can report and leave in one return statement.
bool Refuse(TCommand& iCommand, std::string_view iError, const char* iName, std::string_view iText) {
  iCommand.Output().Error(iError);
  iCommand.Output().Value(iName, iText);
  return false;
}

// One accepted spelling of an option and the character it stands for. Several spellings may give
// the same character.
struct TWord {
  const char* Word;
  char Char;
};

// Compares the text exactly, so lower case is refused, and leaves oChar untouched if no word fits.
// The table size is deduced from the array, so a table can grow without another change.
template <std::size_t N>
bool ParseWord(TCommand& iCommand, std::string_view iText, const TWord (&iWords)[N], const char* iName, char& oChar) {
  for (const auto& w : iWords)
    if (iText == w.Word) {
      oChar = w.Char;
      return true;
    }
  return Refuse(iCommand, errors::kInvalidSeparator, iName, iText);
}

}  // namespace

// Columns count from 1 in the command and from 0 in the code: COLUMN1 gives 0 and COLUMN0 is
// refused. UID and FIXED are accepted only if the caller allows them; otherwise they fall through
// to the number test and are refused there. After a refusal oColumn is -1.
bool ParseColumn(TCommand& iCommand, std::string_view iText, bool iAllowUID, bool iAllowFixed, std::int32_t& oColumn) {
  oColumn = -1;
  const std::string upper = UpperCase(iText);
  if (iAllowUID && upper == "UID") {
    oColumn = UIDColumn;
    return true;
  }
  if (iAllowFixed && upper == "FIXED") {
    oColumn = FixedColumn;
    return true;
  }
  std::int32_t n = 0;
  // A match at position 0 makes rfind a test for the prefix; the number starts behind its 6
  // letters.
  if (upper.rfind("COLUMN", 0) == 0 && TryTextToInt(std::string_view(upper).substr(6), n) && n >= 1 &&
      n - 1 <= MaxColumn) {
    oColumn = n - 1;
    return true;
  }
  return Refuse(iCommand, errors::kInvalidColumn, "Column", iText);
}

bool ParseCoding(TCommand& iCommand, std::string_view iText, TTextCoding& oCoding) {
  // AUTOMATIC becomes tcNone, for which Decode decides line by line.
  static constexpr std::pair<const char*, TTextCoding> words[] = {
      {"ANSI", tcANSI},       {"ASCII", tcASCII}, {"AUTOMATIC", tcNone}, {"BIGENDIANUNICODE", tcBigEndianUnicode},
      {"UNICODE", tcUnicode}, {"UTF7", tcUTF7},   {"UTF8", tcUTF8}};
  for (const auto& [word, coding] : words)
    if (iText == word) {
      oCoding = coding;
      return true;
    }
  return Refuse(iCommand, errors::kInvalidCoding, "Coding", iText);
}

bool ParseFieldSeparator(TCommand& iCommand, std::string_view iText, char& oSeparator) {
  static constexpr TWord words[] = {{"CIRKUMFLEX", '^'},   {"^", '^'}, {"COMMA", ','},      {",", ','},
                                    {"SEMICOLON", ';'},    {";", ';'}, {"TABULATOR", '\t'}, {"TAB", '\t'},
                                    {"VERTICALLINE", '|'}, {"|", '|'}};
  return ParseWord(iCommand, iText, words, "FieldSeparator", oSeparator);
}

bool ParseDecimalSeparator(TCommand& iCommand, std::string_view iText, char& oSeparator) {
  static constexpr TWord words[] = {{"COMMA", ','}, {",", ','}, {"POINT", '.'}, {".", '.'}};
  return ParseWord(iCommand, iText, words, "DecimalSeparator", oSeparator);
}

bool ParseThousandSeparator(TCommand& iCommand, std::string_view iText, char& oSeparator) {
  // The character NUL stands for no separator. Unlike the decimal separator, this one may be empty
  // or NONE.
  static constexpr TWord words[] = {{"COMMA", ','}, {",", ','}, {"NONE", '\0'}, {"", '\0'}, {"POINT", '.'}, {".", '.'}};
  return ParseWord(iCommand, iText, words, "ThousandSeparator", oSeparator);
}

bool ParseDateSeparator(TCommand& iCommand, std::string_view iText, char& oSeparator) {
  static constexpr TWord words[] = {{"COMMA", ','}, {",", ','},     {"HASH", '#'}, {"#", '#'},     {"MINUS", '-'},
                                    {"-", '-'},     {"POINT", '.'}, {".", '.'},    {"SLASH", '/'}, {"/", '/'}};
  return ParseWord(iCommand, iText, words, "DateSeparator", oSeparator);
}

bool ParseTimeSeparator(TCommand& iCommand, std::string_view iText, char& oSeparator) {
  static constexpr TWord words[] = {{"COLON", ':'}, {":", ':'}};
  return ParseWord(iCommand, iText, words, "TimeSeparator", oSeparator);
}

bool ParseRound(TCommand& iCommand, std::string_view iText, std::int32_t& oDigits) {
  std::int32_t n = 0;
  // Text that is not a number counts as 0 and is accepted, whereas a number outside -1 to 8, such
  // as 9, is refused.
  if (!TryTextToInt(Trim(iText), n)) n = 0;
  if (n < -1 || n > 8) {
    iCommand.Output().Error(errors::kInvalidRound);
    iCommand.Output().Value("Round", n);
    return false;
  }
  oDigits = n;
  return true;
}

bool ParseTreeKind(TCommand& iCommand, std::string_view iText, std::string& oKind) {
  // Case and surrounding blanks do not matter, and the short forms are reduced to the two words
  // that callers have to know: N gives ITEM and C gives SUM.
  const std::string t = UpperTrim(iText);
  if (t == "ITEM" || t == "I" || t == "N") {
    oKind = "ITEM";
    return true;
  }
  if (t == "SUM" || t == "S" || t == "C") {
    oKind = "SUM";
    return true;
  }
  return Refuse(iCommand, errors::kInvalidTreeKind, "TreeKind", iText);
}

std::string ExpandTabText(std::string_view iText) { return ReplaceText(iText, "<Tab>", "\t"); }

// Binary search over the pairs sorted by their old text. On a miss, oIndex is the place where the
// text would have to be inserted: with a, c and e in the list, a search for d ends with low at 2,
// just before e.
bool TReplace::Find(std::string_view iOld, std::int32_t& oIndex) const {
  std::int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    const std::int32_t mid = (low + high) / 2;
    const int c = CompareText(FList[static_cast<std::size_t>(mid)].Old, iOld);
    if (c == 0) {
      oIndex = mid;
      return true;
    }
    if (c < 0)
      low = mid + 1;
    else
      high = mid - 1;
  }
  oIndex = low;
  return false;
}

// A pair that changes nothing is ignored, and of several pairs with the same old text the first
// one counts.
void TReplace::Add(std::string iOld, std::string iNew) {
  if (iOld == iNew) return;
  std::int32_t index;
  if (Find(iOld, index)) return;
  // Inserting at the place Find returned keeps the list sorted, without which the binary search
  // would miss entries.
  FList.insert(FList.begin() + index, TItem{std::move(iOld), std::move(iNew)});
}

// Replaces only a text that matches as a whole, never a part of it. The result refers either to
// the argument or to an entry of the list, so it must not outlive the argument or a later Add.
const std::string& TReplace::Replace(const std::string& iOld) const {
  std::int32_t index;
  if (FList.empty() || !Find(iOld, index)) return iOld;
  return FList[static_cast<std::size_t>(index)].New;
}

bool ParseReplace(TCommand& iCommand, std::string_view iText, TReplace& ioReplace) {
  TParseArray pairs;
  ParseDotCommaList(iText, pairs);
  for (auto& p : pairs) {
    // Each element needs exactly an old and a new text. Pairs ahead of a faulty one have already
    // been added when the parser returns false.
    if (p.size() != 2) {
      iCommand.Output().Error(errors::kInvalidReplace);
      return false;
    }
    ioReplace.Add(std::move(p[0]), std::move(p[1]));
  }
  return true;
}

namespace {

bool RefuseFile(TCommand& iCommand, std::string_view iValue) {
  return Refuse(iCommand, errors::kInvalidFile, "File", iValue);
}

bool HasWildcard(std::string_view iText) { return iText.find_first_of("*?") != std::string_view::npos; }

}  // namespace

// Splits the value at its last slash into folder and mask: in/sales*.csv gives the folder in and
// the mask sales*.csv. True does not promise a match, because a mask that fits no file leaves
// oFiles empty.
bool ResolveImportFiles(TCommand& iCommand, std::string_view iValue, TStringArray& oFiles) {
  oFiles.clear();
  const std::string value = BackslashToSlash(Trim(iValue));
  const auto slash = value.rfind('/');
  const std::string folderPart = slash == std::string::npos ? std::string() : value.substr(0, slash);
  const std::string mask = slash == std::string::npos ? value : value.substr(slash + 1);
  // Wildcards are allowed only in the last part. A value that ends in a slash has no mask and is
  // refused like an empty one.
  if (mask.empty() || HasWildcard(folderPart)) return RefuseFile(iCommand, iValue);
  std::string folder;
  if (!FilesPath(iCommand, folderPart, folder)) return RefuseFile(iCommand, iValue);
  // A plain name is resolved but not looked for on disk, so a missing file shows only when it is
  // opened.
  if (!HasWildcard(mask)) {
    std::string path;
    if (!FilesPath(iCommand, value, path)) return RefuseFile(iCommand, iValue);
    oFiles.push_back(path);
    return true;
  }
  // Symbolic links are left out by the listing, so no match can lead outside the folder.
  ListFiles(oFiles, folder, mask, true, true);
  return true;
}

bool ResolveFirstImportFile(TCommand& iCommand, std::string_view iValue, std::string& oPath) {
  TStringArray files;
  if (!ResolveImportFiles(iCommand, iValue, files)) return false;
  // Only a mask can get here with an empty list, since a plain name always yields one path.
  if (files.empty()) return Fail(iCommand, errors::kFileNotFound, "File", iValue);
  oPath = files.front();
  return true;
}

bool ResolveExportFile(TCommand& iCommand, std::string_view iValue, std::string& oPath) {
  const std::string value = Trim(iValue);
  // An export needs one definite target, so wildcards are refused, and so is a value that resolves
  // to the files folder itself. Both sides of that comparison get the same slashes first, as
  // otherwise equal paths could look different.
  if (value.empty() || HasWildcard(value) || !FilesPath(iCommand, value, oPath) ||
      BackslashToSlash(oPath) == BackslashToSlash(FilesFolder(iCommand)))
    return RefuseFile(iCommand, iValue);
  return true;
}

bool ReadExportOptions(TCommand& iCommand, TExportOptions& ioOptions, std::string& oPath, const TExportWord& iOther) {
  std::string file;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = LineName(input[i]), value = LineValue(input[i]);
    // Switches are on for TRUE exactly, and any other value turns them off.
    const bool on = value == "TRUE";
    if (name == "ATTRIBUTE")
      ioOptions.Attribute = on;
    else if (name == "BRACKETS")
      ioOptions.Brackets = on;
    else if (name == "FACTOR")
      ioOptions.Factor = on;
    else if (name == "HEADER")
      ioOptions.Header = on;
    else if (name == "QUOTED")
      ioOptions.Quoted = on;
    else if (const int c = CaptionNumber(name); c >= 0)
      ioOptions.Captions[static_cast<std::size_t>(c)] = on;
    else if (name == "DECIMALSEPARATOR") {
      if (!ParseDecimalSeparator(iCommand, value, ioOptions.DecimalSeparator)) return false;
    } else if (name == "FIELDSEPARATOR") {
      if (!ParseFieldSeparator(iCommand, value, ioOptions.FieldSeparator)) return false;
    } else if (name == "MAXRECORDS")
      ioOptions.MaxRecords = IntegerValue(value);
    else if (name == "FILE")
      file = value;
    else if (iOther && !iOther(name, value))
      return false;
  }
  // Resolved after the loop, so FILE may stand anywhere among the options. If it is missing, the
  // empty text is refused here.
  return ResolveExportFile(iCommand, file, oPath);
}

std::string ErrorLineText(std::string_view iLine) {
  // Limits the excerpt to 200 bytes and moves the cut back to the start of a UTF-8 character: if a
  // two-byte character occupies bytes 199 and 200, counted from 0, only 199 bytes are kept. Tabs
  // become two characters afterwards, so the result can be longer than that.
  std::size_t n = std::min<std::size_t>(iLine.size(), 200);
  while (n < iLine.size() && n > 0 && (static_cast<unsigned char>(iLine[n]) & 0xC0) == 0x80) --n;
  std::string r;
  for (char c : iLine.substr(0, n)) {
    if (c == '\t')
      r += "->";
    else if (c != '\0')
      r += c;
  }
  return r;
}

const char* InvalidLineCharacter(std::string_view iLine) {
  if (iLine.find('\0') != std::string_view::npos) return "NUL";
  // Open has already skipped a byte order mark at the start of the file, so one found here stands
  // within the text.
  if (iLine.find("\xEF\xBB\xBF") != std::string_view::npos) return "U+FEFF";
  return nullptr;
}

// ---- text line reader ----

TTextLineReader::~TTextLineReader() {
  if (FFile >= 0) ::close(FFile);
}

// Can be called again for another file, as it closes the previous one and resets the state. False
// means that the file could not be opened, with the reason in oMessage; an error while reading is
// thrown by Fill instead. An empty file opens normally, and its first ReadLine returns false.
bool TTextLineReader::Open(const std::string& iPath, TTextCoding iCoding, std::string& oMessage) {
  if (FFile >= 0) ::close(FFile);
  FStart = FEnd = 0;
  FEof = false;
  FFile = ::open(iPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (FFile < 0) {
    oMessage = std::strerror(errno);
    return false;
  }
  FCoding = iCoding;
  FBuffer.resize(ValueFileBufferSize);
  // A byte order mark decides over the named coding.
  if (!Fill()) return true;
  const auto* b = reinterpret_cast<const unsigned char*>(FBuffer.data());
  const std::size_t n = FEnd - FStart;
  // Moving FStart past the mark keeps it out of the first line.
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    FCoding = tcUTF8;
    FStart = 3;
  } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    FCoding = tcUnicode;
    FStart = 2;
  } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    FCoding = tcBigEndianUnicode;
    FStart = 2;
  }
  if (FCoding == tcUnicode || FCoding == tcBigEndianUnicode) {
    // Two-byte files are rare: converted whole, then served line by line.
    std::string raw(FBuffer.data() + FStart, FEnd - FStart);
    // The bytes are now in raw. Marking the buffer as empty lets each Fill read from its beginning
    // instead of enlarging it.
    FStart = FEnd = 0;
    // A reader that stops at a line too long reads no further than its first such line: of
    // it, one unit more than the longest line is kept.
    const std::size_t low = FCoding == tcUnicode ? 0 : 1;
    // Both count two-byte units, not bytes, and keep their values between calls, so each unit is
    // examined only once.
    std::size_t lineStart = 0, scanned = 0;
    auto longLine = [&] {
      for (const std::size_t units = raw.size() / 2; scanned < units; ++scanned)
        if (raw[2 * scanned + 1 - low] == 0 && (raw[2 * scanned + low] == '\n' || raw[2 * scanned + low] == '\r'))
          lineStart = scanned + 1;
      if (scanned - lineStart <= MaxImportLineBytes) return false;
      // Each unit yields at least one byte of UTF-8, so the piece that is kept still counts as too
      // long after the conversion.
      raw.resize(2 * (lineStart + MaxImportLineBytes + 1));
      return true;
    };
    // The length is tested before each Fill, so reading stops as soon as the current line is too
    // long.
    while (!(StopAtLongLine && longLine()) && Fill()) {
      raw.append(FBuffer.data(), FEnd);
      FStart = FEnd = 0;
    }
    // An odd byte at the end of the file forms no unit and is dropped.
    std::u16string units(raw.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      // The order of the two bytes depends on the coding: 41 00 in little endian and 00 41 in big
      // endian both give the unit 0x0041.
      const auto lo = static_cast<unsigned char>(raw[2 * i + (FCoding == tcUnicode ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(raw[2 * i + (FCoding == tcUnicode ? 1 : 0)]);
      units[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    FPending = UTF16ToUTF8(units);
    FCoding = tcUTF8;
    // From here on the buffer holds the entire text as UTF-8. With FEof set, Fill returns at once,
    // so ReadLine takes the lines from memory and does not touch the file again.
    FEof = true;
    FBuffer.assign(FPending.begin(), FPending.end());
    FPending.clear();
    FStart = 0;
    FEnd = FBuffer.size();
  }
  return true;
}

// Adds the result of one read behind the unread bytes and returns false at the end of the file.
// The buffer may move or be resized, so pointers into it are invalid afterwards.
bool TTextLineReader::Fill() {
  if (FEof) return false;
  if (FStart > 0) {
    std::memmove(FBuffer.data(), FBuffer.data() + FStart, FEnd - FStart);
    FEnd -= FStart;
    FStart = 0;
  }
  // Happens only when unread bytes fill the whole buffer. Without new room the read would ask for
  // 0 bytes and get 0, which would look like the end of the file.
  if (FEnd == FBuffer.size()) FBuffer.resize(FBuffer.size() * 2);
  for (;;) {
    const auto r = ::read(FFile, FBuffer.data() + FEnd, FBuffer.size() - FEnd);
    if (r < 0) {
      // A read interrupted by a signal has delivered nothing and is simply repeated.
      if (errno == EINTR) continue;
      throw std::runtime_error(std::strerror(errno));
    }
    if (r == 0) {
      FEof = true;
      return false;
    }
    FEnd += static_cast<std::size_t>(r);
    return true;
  }
}

std::string TTextLineReader::Decode(std::string_view iRaw) const {
  switch (FCoding) {
    case tcANSI: return base::FromWindows1252(iRaw);
    case tcASCII: {
      std::string r(iRaw);
      // Works byte by byte, so a character of two bytes becomes two question marks.
      for (auto& c : r)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
      return r;
    }
    case tcUTF8:
    case tcUTF7: return SanitiseUTF8(iRaw);
    // Decided for each line on its own: valid UTF-8 is taken as it is, anything else is read as
    // Windows-1252.
    default: return IsValidUTF8(iRaw) ? std::string(iRaw) : base::FromWindows1252(iRaw);
  }
}

// Returns the next line without its line end, and false once nothing is left. Empty lines count,
// and so does a last line without a line end, but a line end at the very end of the file does not
// start another line. A line over MaxImportLineBytes is returned with one byte more than the
// limit, by which the caller can recognise it.
bool TTextLineReader::ReadLine(std::string& oLine) {
  for (;;) {
    // Taken anew in each pass, because Fill can move the bytes or replace the buffer.
    const char* const begin = FBuffer.data() + FStart;
    const char* const end = FBuffer.data() + FEnd;
    // The line ends at its first LF or CR; a CR at the buffer's end waits for the byte after it.
    const void* lf = begin < end ? std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)) : nullptr;
    const char* stop = lf ? static_cast<const char*>(lf) : end;
    if (const void* cr = begin < stop ? std::memchr(begin, '\r', static_cast<std::size_t>(stop - begin)) : nullptr)
      stop = static_cast<const char*>(cr);
    const auto length = static_cast<std::size_t>(stop - begin);
    if (stop < end && (*stop == '\n' || stop + 1 < end || FEof)) {
      oLine = Decode(std::string_view(begin, std::min(length, MaxImportLineBytes + 1)));
      // CR and LF together count as one line end: for ab followed by both, the length is 2 and
      // FStart moves on by 4.
      FStart += length + (*stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
      // Discards the rest and pretends the end of the file, so the next call returns false.
      if (StopAtLongLine && length > MaxImportLineBytes) FStart = FEnd = 0, FEof = true;
      return true;
    }
    if (stop == end && FEof) {
      if (length == 0) return false;
      oLine = Decode(std::string_view(begin, std::min(length, MaxImportLineBytes + 1)));
      FStart = FEnd;
      return true;
    }
    // Reached when the line is not complete in the buffer. Ending it here keeps the buffer from
    // doubling again and again for a huge line.
    if (length > MaxImportLineBytes) {
      // A line longer than any an import takes: its start is kept, the rest read and dropped.
      oLine = Decode(std::string_view(begin, MaxImportLineBytes + 1));
      if (StopAtLongLine)
        FStart = FEnd = 0, FEof = true;
      else
        SkipLine();
      return true;
    }
    // The result can be ignored: at the end of the file Fill has set FEof, and the next pass
    // returns what remains.
    Fill();
  }
}

// Also consumes the line end, so the next ReadLine starts at the following line.
void TTextLineReader::SkipLine() {
  // Drops what the buffer holds of the line and reads on to its end.
  for (;;) {
    const char* begin = FBuffer.data() + FStart;
    const char* const end = FBuffer.data() + FEnd;
    const char* at = begin;
    while (at < end && *at != '\n' && *at != '\r') ++at;
    if (at < end) {
      if (*at == '\r' && at + 1 == end && !FEof) {
        // Whether a LF follows the CR decides with the next read.
        FStart = static_cast<std::size_t>(at - FBuffer.data());
        // Fill keeps the CR as the first byte, and the next pass then sees what follows it. If
        // nothing follows, the CR alone was the line end and is stepped over.
        if (!Fill()) {
          ++FStart;
          return;
        }
        continue;
      }
      FStart = static_cast<std::size_t>(at - FBuffer.data()) + (*at == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1);
      return;
    }
    // Nothing read so far is needed, so the buffer is emptied before each read and stays at its
    // size however long the line is.
    FStart = FEnd = 0;
    if (!Fill()) return;
  }
}

}  // namespace zelq::dimensions
