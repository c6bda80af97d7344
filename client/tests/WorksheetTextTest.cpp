/*
 * Tests the text form of worksheets in both directions: ReadWorksheetText parses text into a tree
 * of TTextBlock, and WriteWorksheetText and WriteWorksheetBlocks produce text from it. The writer
 * has one form for each value, so files already in that form come back byte for byte, and other
 * readable text settles into it after one save. Stored worksheets, randomly damaged copies, single
 * values and malformed input are each run through the reader, which reports failure by returning
 * false with an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zelq/client/WorksheetText.h"

namespace zelq::client {
namespace {

// Binary mode keeps CR LF as it is; text mode on Windows would turn it into LF and spoil the byte
// comparison. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string OneProperty(const std::string& iName, const TTextValue& iValue) {
  TTextBlock b{"A", "TX", {{iName, iValue}}, {}};
  return WriteWorksheetText(b);
}

TEST(WorksheetText, GoldenFilesRoundTripByteForByte) {
  const std::filesystem::path root = std::filesystem::path(ZELQ_SOURCE_DIR) / "tests/data/worksheets";
  // Counted so that a folder without any .txt file fails the test instead of passing with nothing
  // compared.
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    ++files;
    const std::string text = ReadFile(entry.path());
    std::vector<TTextBlock> blocks;
    std::string error;
    ASSERT_TRUE(ReadWorksheetText(text, blocks, error)) << entry.path() << ": " << error;
    EXPECT_EQ(WriteWorksheetBlocks(blocks), text) << entry.path();
  }
  EXPECT_GT(files, 0);
}

// Damaged texts: the reader never crashes, and whatever it reads settles after one save.
TEST(WorksheetText, DamagedTextsReadSafelyAndSettleAfterOneSave) {
  const std::string base = ReadFile(std::filesystem::path(ZELQ_SOURCE_DIR) / "tests/data/worksheets/studio/Sales.txt");
  ASSERT_FALSE(base.empty());
  // Mostly characters with a meaning in the format, plus two bytes that are not valid UTF-8 on
  // their own. The index below uses sizeof minus 1 to leave out the terminating null.
  const char pieces[] = "'#+-=()<>{}[],.:0123456789AEaeZ_ \r\n\t\x80\xFF";
  // The fixed seed makes every run damage the text in the same way, so a failing round can be
  // repeated.
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  int readable = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = base;
    const int edits = 1 + int(next() % 4);
    // An earlier edit can empty the text, and the modulo by its size would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = next() % text.size();
      switch (next() % 4) {
        case 0: text.erase(at, 1 + next() % 8); break;
        case 1: text.insert(at, 1, pieces[next() % (sizeof pieces - 1)]); break;
        case 2: text[at] = pieces[next() % (sizeof pieces - 1)]; break;
        case 3: text.resize(at); break;
      }
    }
    std::vector<TTextBlock> blocks;
    std::string error;
    if (!ReadWorksheetText(text, blocks, error)) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++readable;
    // The first save may change the text but not the meaning: reading it must give equal blocks,
    // and a second save the same bytes.
    const std::string once = WriteWorksheetBlocks(blocks);
    std::vector<TTextBlock> again;
    ASSERT_TRUE(ReadWorksheetText(once, again, error)) << error << "\n" << once;
    EXPECT_EQ(again, blocks);
    EXPECT_EQ(WriteWorksheetBlocks(again), once);
  }
  EXPECT_GT(readable, 100);  // the damage also reaches texts that still read
}

// Floats get eighteen decimals; 1.25e-19 would be lost in them and takes the exponent form. 1.0 /
// 3 is written with sixteen threes and two zeros and still reads back as the same double. In
// strings, quotes, line breaks and characters outside ASCII become # and their code: the three
// bytes of the euro sign are the one code 8364.
TEST(WorksheetText, ValuesAreWrittenInTheirOneForm) {
  struct TCase {
    TTextValue Value;
    std::string Line;
  };
  const std::string b64(64, 'b');
  const TCase cases[] = {
      {TTextValue::OfInteger(-5), "-5"},
      {TTextValue::OfFloat(1.5), "1.500000000000000000"},
      {TTextValue::OfFloat(0.1), "0.100000000000000000"},
      {TTextValue::OfFloat(-2), "-2.000000000000000000"},
      {TTextValue::OfFloat(1e20), "100000000000000000000.000000000000000000"},
      {TTextValue::OfFloat(1e-18), "0.000000000000000001"},
      {TTextValue::OfFloat(1.25e-19), "1.25E-19"},
      {TTextValue::OfFloat(1.0 / 3), "0.333333333333333300"},
      {TTextValue::OfIdent("alClient"), "alClient"},
      {TTextValue::OfSet({}), "[]"},
      {TTextValue::OfSet({"fsBold", "fsItalic"}), "[fsBold, fsItalic]"},
      {TTextValue::OfString(""), "''"},
      {TTextValue::OfString("it's"), "'it'#39's'"},
      {TTextValue::OfString("\xE2\x82\xAC 5"), "#8364' 5'"},
      {TTextValue::OfString("a\r\nb"), "'a'#13#10'b'"},
      {TTextValue::OfString(b64), "'" + b64 + "'"},  // 64 characters stay on the line
      {TTextValue::OfStrings({}), "()"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(OneProperty("P", c.Value), "object A: TX\r\n  P = " + c.Line + "\r\nend\r\n") << c.Line;
    std::vector<TTextBlock> blocks;
    std::string error;
    ASSERT_TRUE(ReadWorksheetText(OneProperty("P", c.Value), blocks, error)) << error;
    EXPECT_EQ(blocks.at(0).Properties.at(0).Value, c.Value) << c.Line;
  }
}

TEST(WorksheetText, LongTextsGoOnLinesOfSixtyFourCharacters) {
  // 200 characters make three pieces of 64 and a rest of 8, and a split value starts on a line of
  // its own.
  const std::string text(200, 'x');
  const std::string written = OneProperty("Caption", TTextValue::OfString(text));
  const std::string c64 = "'" + std::string(64, 'x') + "'";
  EXPECT_EQ(written, "object A: TX\r\n  Caption = \r\n    " + c64 + " +\r\n    " + c64 + " +\r\n    " + c64 +
                         " +\r\n    'xxxxxxxx'\r\nend\r\n");
  // A surrogate pair at the cut stays whole on the next line.
  std::string pair = std::string(63, 'y') + "\xF0\x9F\x98\x80" + "z";
  // Length counts in UTF-16 units. The pair would take places 64 and 65, so the first piece ends
  // after 63 characters.
  const std::string w2 = OneProperty("Caption", TTextValue::OfString(pair));
  EXPECT_NE(w2.find("'" + std::string(63, 'y') + "' +\r\n    #55357#56832'z'"), std::string::npos) << w2;
  std::vector<TTextBlock> blocks;
  std::string error;
  ASSERT_TRUE(ReadWorksheetText(w2, blocks, error)) << error;
  EXPECT_EQ(blocks[0].Properties[0].Value.Text, pair);
}

TEST(WorksheetText, ForeignFormsReadAndSettleAfterOneSave) {
  // Other writers: extra decimals, LF line ends, lower-case hex, an unnamed block, blanks.
  const std::string foreign =
      "object Frame_1: TIntFrame\n"
      "  Ratio = 1.1000000000000000888\n"
      "  Data = {0a 0B}\n"
      "  Items = < item\n    Value = 1\n  end >\n"
      "  Caption = 'a' + 'b'#65\n"
      "  object TIntGrid\n  end\n"
      "end\n";
  std::vector<TTextBlock> blocks;
  std::string error;
  ASSERT_TRUE(ReadWorksheetText(foreign, blocks, error)) << error;
  const std::string once = WriteWorksheetBlocks(blocks);
  // The extra decimals of 1.1 name the same double and vanish, the hex digits are joined in upper
  // case, and 'a' + 'b'#65 becomes one string because 65 is the code of A. The unnamed block stays
  // unnamed.
  EXPECT_EQ(once,
            "object Frame_1: TIntFrame\r\n  Ratio = 1.100000000000000000\r\n  Data = {0A0B}\r\n"
            "  Items = <\r\n    item\r\n      Value = 1\r\n    end>\r\n  Caption = 'abA'\r\n"
            "  object TIntGrid\r\n  end\r\nend\r\n");
  // The vector still holds the first result, which this read has to replace.
  ASSERT_TRUE(ReadWorksheetText(once, blocks, error));
  EXPECT_EQ(WriteWorksheetBlocks(blocks), once);
}

TEST(WorksheetText, SyntaxErrorsNameTheirLine) {
  // Among the less obvious ones: {ABC} has an odd number of hex digits, 99999 is above the largest
  // UTF-16 unit, 65535, and the twenty nines do not fit into 64 bits.
  const char* bad[] = {
      "object A: TX\r\n  P = \r\nend\r\n",  // "end" read as the value, then no end
      "object A: TX\r\n  P = 'open\r\nend\r\n",
      "object A: TX\r\n  P = {ABC}\r\nend\r\n",
      "object A: TX\r\n  P = #99999\r\nend\r\n",
      "object A: TX\r\n  P = 12abc\r\nend\r\n",
      "object A: TX\r\n  P = 99999999999999999999\r\nend\r\n",
      "object A: TX\r\n  P = (1\r\n",
      "thing A: TX\r\nend\r\n",
      "object A: TX\r\n  = 1\r\nend\r\n",
  };
  for (const char* text : bad) {
    std::vector<TTextBlock> blocks;
    std::string error;
    EXPECT_FALSE(ReadWorksheetText(text, blocks, error)) << text;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(error.rfind("Line ", 0), 0u) << text << " -> " << error;
  }
  std::vector<TTextBlock> blocks;
  std::string error;
  // Nesting without end is refused, not followed down the stack.
  EXPECT_FALSE(ReadWorksheetText("object A: TX\r\n  P = " + std::string(100000, '('), blocks, error));
  // Blocks nest separately from values, so their depth is tried as well.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "object A: TX\n";
  EXPECT_FALSE(ReadWorksheetText(deep, blocks, error));
  EXPECT_NE(error.find("too deeply"), std::string::npos);
  // An empty text is valid and means no blocks.
  EXPECT_TRUE(ReadWorksheetText("", blocks, error));
  EXPECT_TRUE(blocks.empty());
}

TEST(WorksheetText, SeveralBlocksAndNesting) {
  // Used twice, inside the grid and as a second top-level block, so equality below also shows that
  // nesting is kept apart from sequence.
  TTextBlock child{"Label1", "TIntLabel", {{"Caption", TTextValue::OfString("x")}}, {}};
  TTextBlock grid{"Grid", "TIntGrid", {}, {child}};
  TTextItem item{{{"Value", TTextValue::OfFloat(50)}}};
  TTextValue coll;
  coll.Kind = tvCollection;
  coll.Items = {item, item};
  grid.Properties.push_back({"ColumnCollection", coll});
  const std::vector<TTextBlock> both{grid, child};
  const std::string text = WriteWorksheetBlocks(both);
  std::vector<TTextBlock> read;
  std::string error;
  ASSERT_TRUE(ReadWorksheetText(text, read, error)) << error;
  EXPECT_EQ(read, both);
}

}  // namespace
}  // namespace zelq::client
