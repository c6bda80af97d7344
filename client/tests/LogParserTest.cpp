/*
 * Checks how raw log bytes become records. LogEncodingOf looks at the bytes first; its result and
 * the mark value it sets go into a TLogParser, which is fed pieces and closed with Finish before
 * its records are read. ParseLogText does the work for a whole text, and ReadLogFile for a file on
 * disk. Expected results are flattened to one string per record or compared field by field, partly
 * against stored log files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zelq/client/LogParser.h"

namespace zelq::client {
namespace {

// Binary mode keeps line ends and non-ASCII bytes as stored, which the encoding tests depend on.
// If the file can't be opened the result is an empty string, so the comparisons on it fail.
std::string Golden(const std::string& iName) {
  std::ifstream in(std::string(ZELQ_SOURCE_DIR) + "/client/tests/data/logs/" + iName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The record's fields in one text, so a mismatch shows all of them at once.
std::string Show(const TLogRecord& r) {
  return "Kind=" + r.Kind + "|Time=" + r.DateTime + "|User=" + r.User + "|Client=" + r.ClientIP +
         "|Server=" + r.ServerIP + "|Input=" + r.Input + "|InputText=" + r.InputText + "|Comment=" + r.InputComment +
         "|Output=" + r.Output + "|OutputText=" + r.OutputText + "|Statistic=" + r.Statistic;
}

TEST(LogParser, EveryRuleOfTheRecordForm) {
  // Input and Output are the first lines of InputText and OutputText. Content lines lose two
  // blanks of indentation, so the line indented by four keeps two. Comment lines are found in
  // either case and joined with a line break; what follows their "=" is kept as written, hence the
  // blank before "second note".
  const auto records = ParseLogText(Golden("edges.txt"));
  const char* expected[] = {
      "Kind=Write|Time=2026-12-31 23:59:58|User=Anna|Client=10.0.0.7|Server=10.0.0.1|Input=SET RECORD"
      "|InputText=SET RECORD\nTABLE=[Sales]\n  VALUE=[indented by four]\nCOMMENT=first note\n"
      "comment = second note\nTEXT=a<CRLF>b<TAB>c|Comment=first note\n second note|Output=OK"
      "|OutputText=OK\n1 record written.|Statistic=Milliseconds=3",
      // No ": " between the stars: kind and time stay empty; "[server]" and "[RESULT]" name the
      // input and the output.
      "Kind=|Time=|User=|Client=|Server=|Input=SHOW TABLES|InputText=SHOW TABLES|Comment=|Output=OK"
      "|OutputText=OK|Statistic=",
      // Milliseconds are cut; "IP" and "ClientIP" both give the client's address.
      "Kind=Read|Time=2027-01-01 00:00:01|User=|Client=192.168.1.2|Server=|Input=SHOW RECORDS"
      "|InputText=SHOW RECORDS|Comment=|Output=|OutputText=|Statistic=",
      // A content line holding "*** " starts a record; "[Message]" takes its lines, not the input.
      "Kind=|Time=|User=|Client=|Server=|Input=|InputText=|Comment=|Output=|OutputText=|Statistic=Records=0",
      // The last line counts without a line break behind it.
      "Kind=Read|Time=2027-01-02 08:00:00|User=|Client=|Server=|Input=|InputText=|Comment=|Output=OK"
      "|OutputText=OK\nlast line without a break|Statistic=",
  };
  // Stops the test on a wrong count, because the loop below indexes the expected array by record
  // number.
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(Show(records[i]), expected[i]) << i;
}

TEST(LogParser, PiecesOfAnySizeGiveTheSameRecords) {
  for (const char* file : {"edges.txt", "server.txt", "studio.txt"}) {
    const std::string bytes = Golden(file);
    const auto whole = ParseLogText(bytes);
    // Sizes as small as one byte cut through record headings, line breaks and multi-byte
    // characters, so the parser has to carry unfinished input from one Feed to the next.
    for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
      std::size_t mark = 0;
      // The encoding is taken from all the bytes before the first Feed; a single piece could be
      // plain ASCII and say nothing about the rest.
      const TLogEncoding encoding = LogEncodingOf(bytes, mark);
      TLogParser parser(encoding, mark);
      for (std::size_t at = 0; at < bytes.size(); at += piece) parser.Feed(std::string_view(bytes).substr(at, piece));
      // Finish must come before Records() is read, since the last line may have no line break to
      // complete it.
      parser.Finish();
      ASSERT_EQ(parser.Records().size(), whole.size()) << file << " " << piece;
      for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(Show(parser.Records()[i]), Show(whole[i])) << file;
    }
  }
}

TEST(LogParser, EncodingByMarkElseUtf8WhenValidElseWindows1252) {
  // The body ends inside an input line, right after its two blanks, so whatever a case appends
  // becomes the record's Input.
  const std::string body = "*** Read: 2027-01-01 10:00:00 ***\r\n[Input]\r\n  ";
  struct TCase {
    std::string Bytes;
    const char* Input;
  };
  // Widens each character with a zero byte, behind it for little endian and before it for big
  // endian. This is correct for ASCII alone, so other characters are appended below as raw bytes.
  auto utf16 = [&](const std::string& iAscii, bool iLittle) {
    std::string r = iLittle ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : iAscii) r += iLittle ? std::string{c, '\0'} : std::string{'\0', c};
    return r;
  };
  // AC 20 is U+20AC, the euro sign, and 3D D8 00 DE is the surrogate pair D83D DE00 for one emoji.
  // The explicit lengths are needed because a zero byte would otherwise end the literal.
  std::string le = utf16(body, true) + std::string("\xAC\x20", 2) + std::string("\x3D\xD8\x00\xDE", 4);
  std::string be = utf16(body, false) + std::string("\x00\xE4", 2) + std::string("\xD8\x3D\xDE\x00", 4);
  // In Windows-1252 the bytes C3 A4 read as two characters, "Ã¤", where UTF-8 gives "ä". ED A0 80
  // looks like UTF-8 but encodes a lone surrogate, which is invalid, so it becomes three
  // characters: í, a no-break space and €.
  const TCase cases[] = {
      {"\xEF\xBB\xBF" + body + "Z\xC3\xA4hler", "Zähler"},
      {body + "Z\xC3\xA4hler \xE2\x82\xAC", "Zähler €"},
      {body + "Z\xE4hler \x80 \x9F", "Zähler € Ÿ"},
      // One invalid byte anywhere makes the whole file Windows-1252.
      {body + "\xC3\xA4\r\n  \xFF", "Ã¤"},
      {body + "\xED\xA0\x80", "í\xC2\xA0\xE2\x82\xAC"},
      {le, "€😀"},
      {be, "ä😀"},
  };
  for (const auto& c : cases) {
    const auto records = ParseLogText(c.Bytes);
    ASSERT_EQ(records.size(), 1u) << c.Input;
    EXPECT_EQ(records[0].Input, c.Input);
  }
}

TEST(LogParser, TextFilesDecodeByTheSameRule) {
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBFSHOW ITEMS\r\nDIMENSION=[Z\xC3\xA4hler]"), "SHOW ITEMS\r\nDIMENSION=[Zähler]");
  EXPECT_EQ(DecodeTextFile("DIMENSION=[Z\xE4hler]"), "DIMENSION=[Zähler]");
  // The length 6 counts the mark and two characters of two bytes each; the mark itself is not part
  // of the decoded text.
  EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFEO\0K\0", 6)), "OK");
  EXPECT_EQ(DecodeTextFile(""), "");
}

TEST(LogParser, FilesAreReadInPiecesAndTheEncodingLooksAtTheWholeFile) {
  const auto folder = std::filesystem::temp_directory_path() / ("zelq_logs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string text;
  // The seconds are padded to two digits, so n = 65 gives "05". The loop writes about 197,000
  // bytes of pure ASCII, which puts the one deciding byte of "Müller" several pieces into the
  // file.
  for (int n = 0; n < 3000; ++n)
    text += "*** Write: 2027-01-01 10:00:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60) +
            " ***\r\n[Input]\r\n  SET RECORD " + std::to_string(n) + "\r\n\r\n";
  // Far past the first piece of 64,000 bytes: still Windows-1252 for the whole file.
  text += "*** Write: 2027-01-01 11:00:00 ***\r\n[Input]\r\n  M\xFCller\r\n";
  ASSERT_GT(text.size(), 150000u);
  {
    // The inner block closes the stream, so all bytes are on disk before ReadLogFile opens the
    // file.
    std::ofstream out(folder / "big.txt", std::ios::binary);
    out << text;
  }
  std::vector<TLogRecord> records;
  std::string error;
  ASSERT_TRUE(ReadLogFile(folder / "big.txt", records, error)) << error;
  ASSERT_EQ(records.size(), 3001u);
  EXPECT_EQ(records[2999].Input, "SET RECORD 2999");
  EXPECT_EQ(records[3000].Input, "Müller");
  // The list still holds 3001 records here; a failed read has to empty it as well as set the
  // error.
  EXPECT_FALSE(ReadLogFile(folder / "missing.txt", records, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(records.empty());
  std::filesystem::remove_all(folder);
}

TEST(LogParser, ALogTheServerWrote) {
  auto records = ParseLogText(Golden("server.txt"));
  ASSERT_EQ(records.size(), 5u);
  // The log-off has no connection section any more.
  EXPECT_EQ(Show(records[4]).substr(0, 70), "Kind=Connect|Time=2027-01-02 09:22:36|User=|Client=|Server=|Input=DISC");
  // Removed because the loop below expects a user and both addresses in every record.
  records.pop_back();
  for (const auto& r : records) {
    EXPECT_EQ(r.DateTime.size(), 19u) << Show(r);
    EXPECT_EQ(r.ClientIP, "127.0.0.1");
    EXPECT_EQ(r.ServerIP, "127.0.0.1");
    EXPECT_EQ(r.User, "Sys");
  }
  EXPECT_EQ(records[0].Kind, "Read");
  EXPECT_EQ(records[1].Kind, "Write");
  EXPECT_EQ(records[1].Input, "CREATE DIMENSION");
  // Two comment lines of one request arrive joined by a line break.
  EXPECT_EQ(records[1].InputComment, "first\nsecond");
  EXPECT_EQ(records[1].OutputText, "Error: Already exists.\nDimension=Month");
  EXPECT_EQ(records[0].Statistic, "Records=21\nServer Milliseconds=0");
}

TEST(LogParser, ALogTheStudioWrote) {
  const auto records = ParseLogText(Golden("studio.txt"));
  ASSERT_EQ(records.size(), 4u);
  const char* kinds[] = {"Start", "End", "Start", "End"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Kind, kinds[i]);
    EXPECT_EQ(records[i].DateTime.size(), 19u);
    // Neither "Host" nor "Port" is an address; the "[Message]" lines belong to no section.
    EXPECT_EQ(Show(records[i]).find("127.0.0.1"), std::string::npos) << Show(records[i]);
    EXPECT_EQ(Show(records[i]).find("No worksheet."), std::string::npos) << Show(records[i]);
    EXPECT_EQ(Show(records[i]).find("Error"), std::string::npos) << Show(records[i]);
  }
  EXPECT_EQ(records[0].User, "Sys");
  EXPECT_EQ(records[1].User, "");
}

}  // namespace
}  // namespace zelq::client
