/*
 * Turns the bytes of a log file into records, whatever size the pieces arrive in. LogEncodingOf
 * picks the encoding, Feed drops the byte order mark and decodes to UTF-8, FeedText cuts the text
 * into lines, and Line assigns each one to the current record and section. Bytes of an unfinished
 * UTF-16 character wait in FCarry and an unfinished line in FLine, so pieces must be fed in file
 * order. Finish must come after the last piece, or a last line without a newline is lost.
 */
#include "zelq/client/LogParser.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "TextRules.h"

namespace zelq::client {

namespace {

using detail::SameTextAscii;
using detail::TrimView;

// Windows-1252's characters 0x80 to 0x9F; the five it leaves free map to themselves.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Takes one code point and writes one to four bytes: 0x20AC becomes E2 82 AC. Surrogates are not
// checked here; DecodePiece replaces unpaired ones before the call.
void AppendUtf8(std::string& ioText, std::uint32_t iCode) {
  if (iCode < 0x80) {
    ioText += static_cast<char>(iCode);
  } else if (iCode < 0x800) {
    ioText += static_cast<char>(0xC0 | (iCode >> 6));
    ioText += static_cast<char>(0x80 | (iCode & 0x3F));
  } else if (iCode < 0x10000) {
    ioText += static_cast<char>(0xE0 | (iCode >> 12));
    ioText += static_cast<char>(0x80 | ((iCode >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (iCode & 0x3F));
  } else {
    ioText += static_cast<char>(0xF0 | (iCode >> 18));
    ioText += static_cast<char>(0x80 | ((iCode >> 12) & 0x3F));
    ioText += static_cast<char>(0x80 | ((iCode >> 6) & 0x3F));
    ioText += static_cast<char>(0x80 | (iCode & 0x3F));
  }
}

// ioHas, not an empty ioText, tells whether a line came before, so a blank first line counts: ""
// and then "b" give "\nb".
void AppendLine(std::string& ioText, bool& ioHas, std::string_view iLine) {
  if (ioHas) ioText += '\n';
  ioHas = true;
  ioText += iLine;
}

// The first iChars characters of a UTF-8 text.
std::string FirstChars(std::string_view iText, std::size_t iChars) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    // Continuation bytes (10xxxxxx) do not start a character. The cut falls on the first byte of
    // the character after the last one wanted, so none is split.
    if ((static_cast<unsigned char>(iText[i]) & 0xC0) == 0x80) continue;
    if (n++ == iChars) return std::string(iText.substr(0, i));
  }
  return std::string(iText);
}

// The text before the first "=" trimmed, or the whole line trimmed.
std::string_view NameOf(std::string_view iLine) {
  const auto eq = iLine.find('=');
  return TrimView(eq == std::string_view::npos ? iLine : iLine.substr(0, eq));
}

}  // namespace

// The state lives in the members between calls, so a character may be split across two pieces.
// Once a byte has failed, later pieces are ignored.
void TUtf8Check::Feed(std::string_view iBytes) {
  if (!FValid) return;
  for (const char ch : iBytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (FPending > 0) {
      if (c < FLow || c > FHigh) {
        FValid = false;
        return;
      }
      // Only the first continuation byte can have a narrowed range; the ones after it take the
      // full 0x80 to 0xBF.
      FLow = 0x80;
      FHigh = 0xBF;
      --FPending;
      continue;
    }
    if (c < 0x80) continue;
    // 0xC0 and 0xC1 could only start overlong forms, so they fail in the last branch, like a stray
    // continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
      FPending = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      FPending = 2;
      // After 0xE0 a byte below 0xA0 would be an overlong form, and after 0xED one above 0x9F
      // would be a surrogate.
      if (c == 0xE0) FLow = 0xA0;
      if (c == 0xED) FHigh = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      FPending = 3;
      // After 0xF0 a byte below 0x90 would be overlong, and after 0xF4 one above 0x8F would pass
      // U+10FFFF.
      if (c == 0xF0) FLow = 0x90;
      if (c == 0xF4) FHigh = 0x8F;
    } else {
      FValid = false;
      return;
    }
  }
}

TLogParser::TLogParser(TLogEncoding iEncoding, std::size_t iSkip) : FEncoding(iEncoding), FSkip(iSkip) {}

void TLogParser::Feed(std::string_view iBytes) {
  // The mark may be spread over several small pieces, so FSkip counts down across calls.
  if (FSkip > 0) {
    const std::size_t n = std::min(FSkip, iBytes.size());
    iBytes.remove_prefix(n);
    FSkip -= n;
  }
  if (FEncoding == leUTF8)
    FeedText(iBytes);
  else
    FeedText(DecodePiece(FEncoding, FCarry, iBytes));
}

std::string DecodePiece(TLogEncoding iEncoding, std::string& ioCarry, std::string_view iBytes) {
  std::string text;
  switch (iEncoding) {
    case leUTF8: text = iBytes; break;
    case leWindows1252:
      text.reserve(iBytes.size() + iBytes.size() / 8);
      for (const char ch : iBytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0xA0 up have the same number in Unicode; only 0x80 to 0x9F need the table.
        AppendUtf8(text, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
      }
      break;
    case leUTF16LE:
    case leUTF16BE: {
      // What the last piece left over goes in front of the new bytes, so units are read across the
      // border between pieces.
      ioCarry.append(iBytes);
      std::size_t i = 0;
      auto unit = [&](std::size_t at) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(ioCarry[at]), b = static_cast<unsigned char>(ioCarry[at + 1]);
        return iEncoding == leUTF16LE ? (b << 8 | a) : (a << 8 | b);
      };
      while (i + 2 <= ioCarry.size()) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
          // The low half has not arrived yet; the high half stays in ioCarry for the next call.
          if (i + 4 > ioCarry.size()) break;
          const std::uint32_t low = unit(i + 2);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            // D83D DE00, for example, gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            i += 4;
            continue;
          }
          // A high half without its partner becomes U+FFFD, and only its two bytes are consumed,
          // so the unit after it is read on its own.
          AppendUtf8(text, 0xFFFD);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
          AppendUtf8(text, 0xFFFD);
        } else {
          AppendUtf8(text, u);
        }
        i += 2;
      }
      ioCarry.erase(0, i);
      break;
    }
  }
  return text;
}

std::string DecodeTextFile(std::string_view iBytes) {
  std::size_t mark = 0;
  const TLogEncoding encoding = LogEncodingOf(iBytes, mark);
  std::string carry;
  return DecodePiece(encoding, carry, iBytes.substr(mark));
}

void TLogParser::FeedText(std::string_view iUtf8) {
  while (!iUtf8.empty()) {
    const auto end = iUtf8.find('\n');
    if (end == std::string_view::npos) {
      FLine.append(iUtf8);
      return;
    }
    // A line that lies whole within the piece is parsed in place; only one begun in an earlier
    // piece is joined in FLine.
    if (FLine.empty()) {
      Line(iUtf8.substr(0, end));
    } else {
      FLine.append(iUtf8.substr(0, end));
      Line(FLine);
      FLine.clear();
    }
    iUtf8.remove_prefix(end + 1);
  }
}

void TLogParser::Finish() {
  if (!FLine.empty()) Line(FLine);
  FLine.clear();
}

void TLogParser::Line(std::string_view iLine) {
  if (!iLine.empty() && iLine.back() == '\r') iLine.remove_suffix(1);
  if (iLine.empty()) return;
  if (iLine.find("*** ") != std::string_view::npos) {
    TLogRecord record;
    // Four characters are cut from each end, so "*** Info: text ***" leaves "Info: text", with
    // Kind "Info". The size test keeps the subtraction from wrapping on a short line, which still
    // starts a record, but an empty one.
    const std::string_view inner = iLine.size() > 8 ? iLine.substr(4, iLine.size() - 8) : std::string_view();
    const auto colon = inner.find(": ");
    if (colon != std::string_view::npos) {
      record.Kind = inner.substr(0, colon);
      // Nineteen characters hold a date and time written as YYYY-MM-DD hh:mm:ss; the rest is
      // dropped.
      record.DateTime = FirstChars(inner.substr(colon + 2), 19);
    }
    FRecords.push_back(std::move(record));
    // The flags belong to the newest record. Left set, they would put a line break before the
    // first line of its texts.
    FHas = {};
    FStarted = true;
    FSection = lsNone;
    return;
  }
  // Lines before the first record header have no record to go to; past this test FRecords.back()
  // has one.
  if (!FStarted) return;
  const bool indented = iLine.size() >= 2 && iLine[0] == ' ' && iLine[1] == ' ';
  const std::string_view head = TrimView(iLine);
  if (head.size() >= 2 && head.front() == '[' && head.back() == ']') {
    if (SameTextAscii(head, "[Connection]")) {
      FSection = lsConnection;
      return;
    }
    if (SameTextAscii(head, "[Input]") || SameTextAscii(head, "[Server]")) {
      FSection = lsInput;
      return;
    }
    if (SameTextAscii(head, "[Output]") || SameTextAscii(head, "[Result]")) {
      FSection = lsOutput;
      return;
    }
    if (SameTextAscii(head, "[Statistic]")) {
      FSection = lsStatistic;
      return;
    }
    // The known headers count with or without an indent. Another bracketed line ends the section
    // only at the margin; indented, it is content.
    if (!indented) {
      FSection = lsNone;
      return;
    }
  }
  if (!indented) return;
  const std::string_view line = iLine.substr(2);
  TLogRecord& r = FRecords.back();
  switch (FSection) {
    case lsNone: break;
    case lsConnection: {
      const auto eq = line.find('=');
      if (eq == std::string_view::npos) break;
      const std::string_view name = TrimView(line.substr(0, eq)), value = line.substr(eq + 1);
      if (SameTextAscii(name, "IP") || SameTextAscii(name, "ClientIP"))
        r.ClientIP = value;
      else if (SameTextAscii(name, "ServerIP"))
        r.ServerIP = value;
      else if (SameTextAscii(name, "User"))
        r.User = value;
      break;
    }
    case lsInput:
      // Input takes the first line that is not empty, while InputText collects them all.
      if (r.Input.empty()) r.Input = line;
      AppendLine(r.InputText, FHas.InputText, line);
      // The "=" is tested as well because NameOf returns the whole line when there is none. A
      // comment line goes into both InputText and InputComment.
      if (line.find('=') != std::string_view::npos && SameTextAscii(NameOf(line), "COMMENT")) {
        AppendLine(r.InputComment, FHas.InputComment, line.substr(line.find('=') + 1));
      }
      break;
    case lsOutput:
      if (r.Output.empty()) r.Output = line;
      AppendLine(r.OutputText, FHas.OutputText, line);
      break;
    case lsStatistic: AppendLine(r.Statistic, FHas.Statistic, line); break;
  }
}

TLogEncoding LogEncodingOf(std::string_view iBytes, std::size_t& oMarkLength) {
  oMarkLength = 0;
  if (iBytes.substr(0, 3) == "\xEF\xBB\xBF") {
    oMarkLength = 3;
    return leUTF8;
  }
  if (iBytes.substr(0, 2) == "\xFF\xFE") {
    oMarkLength = 2;
    return leUTF16LE;
  }
  if (iBytes.substr(0, 2) == "\xFE\xFF") {
    oMarkLength = 2;
    return leUTF16BE;
  }
  // Without a mark the bytes are taken as UTF-8 if they pass the check, else as Windows-1252;
  // UTF-16 is found only by its mark.
  TUtf8Check check;
  check.Feed(iBytes);
  return check.Valid() ? leUTF8 : leWindows1252;
}

std::vector<TLogRecord> ParseLogText(std::string_view iBytes) {
  std::size_t mark = 0;
  const TLogEncoding encoding = LogEncodingOf(iBytes, mark);
  TLogParser parser(encoding, mark);
  parser.Feed(iBytes);
  parser.Finish();
  return std::move(parser.Records());
}

bool ReadLogFile(const std::filesystem::path& iFile, std::vector<TLogRecord>& oRecords, std::string& oError) {
  constexpr std::size_t kBuffer = 64000;
  oRecords.clear();
  std::ifstream in(iFile, std::ios::binary);
  if (!in) {
    oError = std::strerror(errno);
    return false;
  }
  std::string buffer(kBuffer, '\0');
  auto read = [&]() -> std::size_t {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    return static_cast<std::size_t>(in.gcount());
  };
  // Without a mark, one pass decides between UTF-8 and Windows-1252 before the text is read.
  std::size_t got = read();
  std::size_t mark = 0;
  TLogEncoding encoding = LogEncodingOf(std::string_view(buffer.data(), got), mark);
  // A first read shorter than the buffer has already shown the whole file, and a mark settles the
  // encoding, so neither needs the extra pass.
  if (mark == 0 && encoding == leUTF8 && got == kBuffer) {
    TUtf8Check check;
    check.Feed(std::string_view(buffer.data(), got));
    while (!check.Failed() && (got = read()) > 0) check.Feed(std::string_view(buffer.data(), got));
    encoding = check.Valid() ? leUTF8 : leWindows1252;
    // Reading to the end set the stream's error flags, and seekg would fail while they stand.
    in.clear();
    in.seekg(0);
    got = read();
  }
  TLogParser parser(encoding, mark);
  while (got > 0) {
    parser.Feed(std::string_view(buffer.data(), got));
    if (in.bad()) break;
    got = read();
  }
  const bool failed = in.bad();
  parser.Finish();
  // After a read error the records parsed up to that point are still handed over, together with
  // false.
  oRecords = std::move(parser.Records());
  if (failed) {
    oError = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zelq::client
