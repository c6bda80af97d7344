/*
 * Checks the option parsers and the text line reader that imports rest on. Tables of rows feed
 * texts to a parser, then compare the success flag, the value written through the reference and
 * the output lines of a command made for that row. The reader is tested through one temporary
 * file, which is rewritten before each opening and removed at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "zelq/core/Command.h"
#include "zelq/dimensions/ImportOptions.h"

using namespace zelq;
using namespace zelq::dimensions;

namespace {
struct TProbe {
  core::TCommand Command{core::cfTCP};
  std::string Output() const {
    std::string r;
    // Output() is called through a const_cast because this method is const. A bar follows every
    // line, the last one too, so a silent parser gives "" and an error of two lines ends in "|".
    for (const auto& l : const_cast<core::TCommand&>(Command).Output().Lines()) r += l + "|";
    return r;
  }
};
}  // namespace

TEST(ImportOptions, Separators) {
  using Parser = bool (*)(core::TCommand&, std::string_view, char&);
  struct Row {
    Parser Parse;
    const char* Text;
    bool Ok;
    char Char;
    const char* Error;
  };
  const Row rows[] = {
      {ParseFieldSeparator, "SEMICOLON", true, ';', ""},
      {ParseFieldSeparator, "TAB", true, '\t', ""},
      {ParseFieldSeparator, "TABULATOR", true, '\t', ""},
      {ParseFieldSeparator, "|", true, '|', ""},
      {ParseFieldSeparator, "CIRKUMFLEX", true, '^', ""},
      {ParseFieldSeparator, ":", false, 0, "Error: Invalid separator.|FieldSeparator=:|"},
      {ParseDecimalSeparator, "COMMA", true, ',', ""},
      {ParseDecimalSeparator, "X", false, 0, "Error: Invalid separator.|DecimalSeparator=X|"},
      {ParseThousandSeparator, "NONE", true, '\0', ""},
      {ParseThousandSeparator, "", true, '\0', ""},
      {ParseDateSeparator, "SLASH", true, '/', ""},
      {ParseDateSeparator, "#", true, '#', ""},
      {ParseTimeSeparator, "COLON", true, ':', ""},
      {ParseTimeSeparator, ".", false, 0, "Error: Invalid separator.|TimeSeparator=.|"},
  };
  for (const auto& r : rows) {
    TProbe p;
    // No row expects 'x', so a parser that reports success without writing its result fails the
    // comparison below.
    char c = 'x';
    EXPECT_EQ(r.Parse(p.Command, r.Text, c), r.Ok) << r.Text;
    // After a refusal only the flag and the message are compared; what the character then holds is
    // left open.
    if (r.Ok) {
      EXPECT_EQ(c, r.Char) << r.Text;
    }
    EXPECT_EQ(p.Output(), r.Error) << r.Text;
  }
}

TEST(ImportOptions, ColumnsCodingsRoundKinds) {
  struct Row {
    const char* Text;
    bool Uid, Fixed, Ok;
    std::int32_t Column;
  };
  // Column numbers count from 1 in the text and from 0 in the result: "column3" gives 2, and
  // "COLUMN999998" gives 999997, the highest accepted here. UID and FIXED pass in the rows whose
  // flags allow them.
  const Row rows[] = {
      {"COLUMN1", false, false, true, 0},           {"column3", false, false, true, 2},
      {"COLUMN0", false, false, false, -1},         {"UID", false, false, false, -1},
      {"UID", true, false, true, UIDColumn},        {"fixed", true, true, true, FixedColumn},
      {"COLUMN999998", false, false, true, 999997}, {"COLUMN999999", false, false, false, -1},
      {"COLUMN1000000", false, false, false, -1},   {"COLUMN-1", false, false, false, -1},
      {"COLUMNX", false, false, false, -1},         {"", false, false, false, -1},
  };
  for (const auto& r : rows) {
    TProbe p;
    // A refused text must set the column to -1, so the start value 5 shows whether the parser
    // wrote anything.
    std::int32_t c = 5;
    EXPECT_EQ(ParseColumn(p.Command, r.Text, r.Uid, r.Fixed, c), r.Ok) << r.Text;
    EXPECT_EQ(c, r.Column) << r.Text;
    if (!r.Ok) {
      EXPECT_EQ(p.Output(), std::string("Error: Invalid column.|Column=") + r.Text + "|");
    }
  }
  TProbe p;
  // Starting from tcANSI proves that AUTOMATIC really writes tcNone.
  TTextCoding coding = tcANSI;
  EXPECT_TRUE(ParseCoding(p.Command, "AUTOMATIC", coding));
  EXPECT_EQ(coding, tcNone);
  EXPECT_TRUE(ParseCoding(p.Command, "BIGENDIANUNICODE", coding));
  EXPECT_EQ(coding, tcBigEndianUnicode);
  EXPECT_FALSE(ParseCoding(p.Command, "LATIN1", coding));
  // The probe has served three calls, so this also shows that the two successful ones left no
  // output.
  EXPECT_EQ(p.Output(), "Error: Invalid coding.|Coding=LATIN1|");

  struct RoundRow {
    const char* Text;
    bool Ok;
    const char* Error;
  };
  // 8 passes and 9 is refused, while "x", which is no number, passes without a message. The
  // rounded value itself is not compared.
  for (const RoundRow& r : {RoundRow{"-1", true, ""}, RoundRow{"8", true, ""},
                            RoundRow{"9", false, "Error: Invalid round.|Round=9|"}, RoundRow{"x", true, ""}}) {
    TProbe q;
    std::int32_t d = 3;
    EXPECT_EQ(ParseRound(q.Command, r.Text, d), r.Ok);
    EXPECT_EQ(q.Output(), r.Error);
  }
  // Blanks around the word and its case do not matter, and both kinds have a one-letter form. An
  // empty expected kind marks a text that must be refused.
  for (const auto& [text, kind] : std::vector<std::pair<const char*, const char*>>{
           {" s ", "SUM"}, {"item", "ITEM"}, {"N", "ITEM"}, {"c", "SUM"}, {"X", ""}}) {
    TProbe q;
    std::string k;
    EXPECT_EQ(ParseTreeKind(q.Command, text, k), *kind != 0) << text;
    EXPECT_EQ(k, kind);
  }
}

TEST(ImportOptions, ReplaceTable) {
  TProbe p;
  TReplace r;
  EXPECT_TRUE(ParseReplace(p.Command, "[A].[1]", r));
  EXPECT_TRUE(ParseReplace(p.Command, "[a].[2],[x].[x],[old].[new]", r));
  // Entries add up over calls, and the first one for a text wins whatever its case: A to 1 stays
  // although [a].[2] follows. With old to new that makes 2, so [x].[x], which changes nothing, is
  // not counted.
  EXPECT_EQ(r.Count(), 2);
  EXPECT_EQ(r.Replace("a"), "1");
  EXPECT_EQ(r.Replace("OLD"), "new");
  EXPECT_EQ(r.Replace("other"), "other");
  EXPECT_FALSE(ParseReplace(p.Command, "[a].[b].[c]", r));
  EXPECT_EQ(p.Output(), "Error: Invalid replace.|");
  TProbe q;
  EXPECT_FALSE(ParseReplace(q.Command, "[a]", r));
  EXPECT_EQ(ExpandTabText("<tab>2024<TAB>"), "\t2024\t");
  EXPECT_EQ(ErrorLineText("a\tb"), "a->b");
  // The limit is 200 bytes, not characters. In the next check the two-byte character would end at
  // byte 201, so it is dropped whole and 199 remain.
  EXPECT_EQ(ErrorLineText(std::string(300, 'x')).size(), 200u);
  // A cut never splits a character, and a NUL never reaches an answer.
  EXPECT_EQ(ErrorLineText(std::string(199, 'x') + "\xC3\xA4").size(), 199u);
  EXPECT_EQ(ErrorLineText(std::string("a\0b", 3)), "ab");
  // The result can be null, as the last check shows, so it is compared with a std::string here to
  // match the text and not an address.
  EXPECT_EQ(InvalidLineCharacter(std::string("a\0b", 3)), std::string("NUL"));
  EXPECT_EQ(InvalidLineCharacter("a\xEF\xBB\xBF"), std::string("U+FEFF"));
  // The first two bytes equal those of U+FEFF and only the third differs, so a match needs all
  // three.
  EXPECT_EQ(InvalidLineCharacter("a\xEF\xBB\xBE\xC3\xA4"), nullptr);
}

TEST(ImportOptions, TextLinesInEveryCoding) {
  struct Row {
    const char* Case;
    std::string Bytes;
    TTextCoding Coding;
    std::vector<std::string> Lines;
  };
  // Texts with NUL bytes carry their length, since a plain literal would end at the first NUL. An
  // "a" after a hex escape is written \x61 because the compiler would otherwise read it as one
  // more hex digit.
  const Row rows[] = {
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF\x61\xC3\xA4\r\nb", tcNone, {"a\xC3\xA4", "b"}},
      {"UTF-8 without one", "x\xE2\x82\xAC\n\ny\n", tcNone, {"x\xE2\x82\xAC", "", "y"}},
      {"Windows-1252 without a mark", "caf\xE9\n\x80", tcNone, {"caf\xC3\xA9", "\xE2\x82\xAC"}},
      {"ANSI named", "\xC3\xA4", tcANSI, {"\xC3\x83\xC2\xA4"}},
      {"UTF-16 little-endian", std::string("\xFF\xFE\x61\0\xE4\0\n\0b\0", 10), tcNone, {"a\xC3\xA4", "b"}},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), tcNone, {"a", "b"}},
      {"a mark wins over the named coding", "\xEF\xBB\xBF\xC3\xA4", tcANSI, {"\xC3\xA4"}},
      {"ASCII keeps 7 bits", "a\xE9", tcASCII, {"a?"}},
      {"empty", "", tcNone, {}},
      {"a CR alone ends a line, as LF and CR LF do", "a\rb\r\nc\nd\r\re", tcNone, {"a", "b", "c", "d", "", "e"}},
      {"a CR at the end", "a\r", tcNone, {"a"}},
      {"a CR alone in UTF-16", std::string("\xFF\xFEx\0\r\0y\0", 8), tcNone, {"x", "y"}},
      {"a NUL or a byte order mark inside a line stays for the import to refuse",
       std::string("a\0b\nc\xEF\xBB\xBF", 8),
       tcNone,
       {std::string("a\0b", 3), "c\xEF\xBB\xBF"}},
  };
  const std::string path = ::testing::TempDir() + "zelq-lines.txt";
  for (const auto& r : rows) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << r.Bytes;
    TTextLineReader reader;
    std::string message, line;
    ASSERT_TRUE(reader.Open(path, r.Coding, message)) << message;
    std::vector<std::string> lines;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, r.Lines) << r.Case;
  }
  std::remove(path.c_str());
  // A line longer than the buffer arrives whole; a CR at the buffer's end waits for the
  // byte after it (here a LF, so one line end).
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(200000, 'z') << "\nend";
  TTextLineReader reader;
  std::string message, line;
  ASSERT_TRUE(reader.Open(path, tcNone, message));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line.size(), 200000u);
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "end");
  // With 63999 characters the CR is byte 64000 and the LF byte 64001; with 64000 both come one
  // byte later; 127999 puts the CR at byte 128000.
  for (const std::size_t at : {std::size_t{63999}, std::size_t{64000}, std::size_t{127999}}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(at, 'y') << "\r\nnext\r";
    ASSERT_TRUE(reader.Open(path, tcNone, message));
    std::vector<std::string> lines;
    while (reader.ReadLine(line)) lines.push_back(line);
    // The CR at the end of the file closes "next" and must not add an empty third line.
    ASSERT_EQ(lines.size(), 2u) << at;
    EXPECT_EQ(lines[0].size(), at);
    EXPECT_EQ(lines[1], "next");
  }
  // A line longer than any an import takes arrives cut to one byte more, and the reader
  // goes on with the next line without holding the rest.
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(MaxImportLineBytes + 5000000, 'w') << "\rshort\n";
  }
  ASSERT_TRUE(reader.Open(path, tcNone, message));
  ASSERT_TRUE(reader.ReadLine(line));
  // The one extra byte lets a caller tell a line that is too long from one of exactly
  // MaxImportLineBytes.
  EXPECT_EQ(line.size(), MaxImportLineBytes + 1);
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "short");
  EXPECT_FALSE(reader.ReadLine(line));
  std::remove(path.c_str());
  EXPECT_FALSE(reader.Open("/nonexistent/zelq", tcNone, message));
}
