#pragma once
// Reads the log files that the server and the studio write: one record after the other, each a
// head line "*** Kind: YYYY-MM-DD HH:NN:SS ***" followed by sections "[Connection]", "[Input]"
// (or "[Server]"), "[Output]" (or "[Result]") and "[Statistic]" whose lines begin with two
// blanks. Any other bracket head ("[Message]", "[Ask]" of the studio's log) selects no section,
// so its lines are never taken for the section before it. Malformed lines are skipped, never an
// error. The server's escapes ("<CRLF>", "<TAB>") stay as written.
//
// The parser is fed the file's bytes in pieces of any size and keeps only the line being read
// and the records. Encoding: a byte order mark decides (UTF-8, UTF-16 either way); without one,
// UTF-8 when the whole file is valid UTF-8, else Windows-1252. Texts handed out are UTF-8.
// Plain value; one thread at a time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

struct TLogRecord {
  std::string DateTime;  // the 19 characters behind the kind; empty without ": " in the head
  std::string Kind;      // as written (the viewer translates it)
  std::string User;
  std::string ClientIP;
  std::string ServerIP;
  std::string Input;  // the first line of the input section
  std::string InputText;
  std::string InputComment;  // the values of the input lines named COMMENT
  std::string Output;        // the first line of the output section
  std::string OutputText;
  std::string Statistic;
};

enum TLogEncoding { leUTF8, leWindows1252, leUTF16LE, leUTF16BE };

// Incremental check of UTF-8 validity (no overlong forms, no surrogates, nothing past U+10FFFF).
class TUtf8Check {
public:
  void Feed(std::string_view iBytes);
  // Valid so far and not inside a character.
  bool Valid() const { return FValid && FPending == 0; }
  // A byte was found that no valid text can hold.
  bool Failed() const { return !FValid; }

private:
  bool FValid = true;
  int FPending = 0;           // continuation bytes still expected
  unsigned char FLow = 0x80;  // the range the next continuation byte must lie in
  unsigned char FHigh = 0xBF;
};

class TLogParser {
public:
  // iSkip: the length of the byte order mark at the start, which is not text.
  explicit TLogParser(TLogEncoding iEncoding, std::size_t iSkip = 0);
  void Feed(std::string_view iBytes);
  // Reads the last line when the file does not end with a line break.
  void Finish();
  std::vector<TLogRecord>& Records() { return FRecords; }

private:
  enum TSection { lsNone, lsConnection, lsInput, lsOutput, lsStatistic };
  void FeedText(std::string_view iUtf8);
  void Line(std::string_view iLine);
  TLogEncoding FEncoding;
  std::size_t FSkip;
  std::string FLine;   // the UTF-8 text of the line being read
  std::string FCarry;  // bytes of a UTF-16 unit or surrogate pair cut by a piece's end
  bool FStarted = false;
  // Which texts of the current record hold a line, so an empty first line keeps its place.
  struct THas {
    bool InputText = false, InputComment = false, OutputText = false, Statistic = false;
  } FHas;
  TSection FSection = lsNone;
  std::vector<TLogRecord> FRecords;
};

// The encoding of a whole text by the rule above, and the length of its byte order mark.
TLogEncoding LogEncodingOf(std::string_view iBytes, std::size_t& oMarkLength);
// UTF-8 text of a piece of bytes in that encoding; ioCarry keeps a UTF-16 unit or pair that the
// piece's end cut, for the next piece.
std::string DecodePiece(TLogEncoding iEncoding, std::string& ioCarry, std::string_view iBytes);
// The text of a whole file's bytes by the same rule, without its byte order mark.
std::string DecodeTextFile(std::string_view iBytes);
// The records of a whole text.
std::vector<TLogRecord> ParseLogText(std::string_view iBytes);
// The records of a file, read in pieces of 64,000 bytes. False, with the system's error text in
// oError, when the file cannot be opened or read; records read before a read error are kept.
bool ReadLogFile(const std::filesystem::path& iFile, std::vector<TLogRecord>& oRecords, std::string& oError);

}  // namespace zelq::client
