#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "zelq/client/ClipboardText.h"

namespace zelq::client {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

TTextBlock Block(std::string iName, std::string iClass, std::vector<TTextBlock> iChildren = {}) {
  return {std::move(iName), std::move(iClass), {}, std::move(iChildren)};
}

// The header's count: only a whole number after the prefix, on the first line.
TEST(ClipboardText, HeaderCount) {
  struct TCase {
    const char* Text;
    bool Ok;
    std::int64_t Count;
  };
  const TCase cases[] = {
      {"ControlCount=2\r\nobject", true, 2},
      {"ControlCount=1", true, 1},
      {"ControlCount=+3\n", true, 3},
      {"ControlCount=-1\r\n", true, -1},
      {"ControlCount=0\r\n", true, 0},
      {"ControlCount=\r\n", false, 0},
      {"ControlCount=x\r\n", false, 0},
      {"ControlCount=1x\r\n", false, 0},
      {"ControlCount= 1\r\n", false, 0},
      {"ControlCount=1 \r\n", false, 0},
      {"controlcount=1\r\n", false, 0},
      {"ComponentCount=1\r\n", false, 0},
      {"ControlCount=-\r\n", false, 0},
      {"ControlCount=+-1\r\n", false, 0},
      {"ControlCount=99999999999999999999\r\n", false, 0},
      {" ControlCount=1\r\n", false, 0},
      {"", false, 0},
  };
  for (const TCase& c : cases) {
    std::int64_t count = -99;
    std::string_view body;
    EXPECT_EQ(ReadClipboardCount(c.Text, count, &body), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(count, c.Count) << c.Text;
    }
  }
  std::int64_t n = 0;
  std::string_view body;
  ASSERT_TRUE(ReadClipboardCount("ControlCount=1\r\nobject A: TX\r\nend\r\n", n, &body));
  EXPECT_EQ(body, "object A: TX\r\nend\r\n");
}

// What refuses a paste as a whole, before anything is made.
TEST(ClipboardText, ChecksBeforeAnythingIsMade) {
  const std::string two = "object A: TIntLabel\r\nend\r\nobject B: TIntLabel\r\nend\r\n";
  struct TCase {
    std::string Text;
    TClipboardCheck Check;
  };
  const TCase cases[] = {
      {"ControlCount=2\r\n" + two, ccOk},
      {"Some text someone copied", ccNoHeader},
      {"object A: TIntLabel\r\nend\r\n", ccNoHeader},
      {"ControlCount=two\r\n" + two, ccBadCount},
      {"ControlCount=0\r\n", ccBadCount},
      {"ControlCount=-2\r\n" + two, ccBadCount},
      {"ControlCount=1\r\n" + two, ccCountMismatch},
      {"ControlCount=3\r\n" + two, ccCountMismatch},
      {"ControlCount=1\r\n", ccCountMismatch},
      {"ControlCount=1\r\nobject A: TIntLabel\r\n  Caption = 'open\r\nend\r\n", ccSyntax},
      {"ControlCount=1\r\nobject A: TIntLabel\r\n", ccSyntax},
      {"ControlCount=1\r\nobject 1A: TIntLabel\r\nend\r\n", ccSyntax},
      {"ControlCount=1\r\nobject A.B: TIntLabel\r\nend\r\n", ccBadName},
      {"ControlCount=1\r\nobject A: TIntGrid\r\n  object B.C: TIntLabel\r\n  end\r\nend\r\n", ccBadName},
      {"ControlCount=1\r\nobject TIntLabel\r\nend\r\n", ccBadName},
  };
  for (const TCase& c : cases) {
    TClipboardContent content;
    EXPECT_EQ(ReadClipboardText(c.Text, content), c.Check) << c.Text;
  }
}

TEST(ClipboardText, WrittenTextReadsBack) {
  const std::vector<TTextBlock> blocks{Block("A", "TIntLabel"), Block("G", "TIntGrid", {Block("B", "TIntLabel")})};
  const std::string text = MakeClipboardText(blocks.size(), WriteWorksheetBlocks(blocks));
  EXPECT_EQ(text.substr(0, 16), "ControlCount=2\r\n");
  TClipboardContent content;
  ASSERT_EQ(ReadClipboardText(text, content), ccOk);
  EXPECT_EQ(content.Blocks, blocks);
}

// Names of a paste: a free name stays; a taken one loses its trailing digits and takes the first
// free of base, base1, base2 ... (any case); one map for the whole paste.
TEST(ClipboardText, PasteNames) {
  struct TCase {
    std::set<std::string> Frame;  // lower case
    std::vector<TTextBlock> Blocks;
    std::vector<std::string> Names;
    std::vector<std::pair<std::string, std::string>> Renames;
  };
  const TCase cases[] = {
      {{"chart12", "chart"}, {Block("Chart12", "TIntChart")}, {"Chart1"}, {{"Chart12", "Chart1"}}},
      {{"chart12"}, {Block("Chart12", "TIntChart")}, {"Chart"}, {{"Chart12", "Chart"}}},
      {{}, {Block("Chart12", "TIntChart")}, {"Chart12"}, {}},
      {{"chart12", "chart", "chart1", "chart2"}, {Block("CHART12", "TIntChart")}, {"CHART3"}, {{"CHART12", "CHART3"}}},
      {{"label"},
       {Block("Label", "TIntLabel"), Block("Label1", "TIntLabel")},
       {"Label1", "Label2"},
       {{"Label", "Label1"}, {"Label1", "Label2"}}},
      // Inside a copied grid the names are checked too, against those given before them.
      {{"grid", "label"},
       {Block("Grid", "TIntGrid", {Block("Label", "TIntLabel"), Block("Label2", "TIntLabel")})},
       {"Grid1", "Label1", "Label2"},
       {{"Grid", "Grid1"}, {"Label", "Label1"}}},
      // A name of digits only takes the class's base.
      {{"_1"}, {Block("_1", "TIntValue")}, {"_"}, {{"_1", "_"}}},
      // What is not made takes no name, nor does anything inside it.
      {{}, {Block("X", "TIntUnknown", {Block("Y", "TIntLabel")}), Block("Z", "TIntLabel")}, {"Z"}, {}},
      // The same name twice: the second is renamed, references follow the first rename.
      {{}, {Block("A", "TIntLabel"), Block("a", "TIntLabel")}, {"A", "a1"}, {{"a", "a1"}}},
  };
  for (const TCase& c : cases) {
    const TPasteNames names = PasteNames(
        c.Blocks, [&](std::string_view n) { return c.Frame.count(Lower(std::string(n))) > 0; },
        [](std::string_view cls) { return cls != "TIntUnknown"; });
    EXPECT_EQ(names.Names, c.Names);
    std::vector<std::pair<std::string, std::string>> renames;
    for (const TPasteRename& r : names.Renames) renames.emplace_back(r.Old, r.New);
    EXPECT_EQ(renames, c.Renames);
  }
  const TPasteNames names = PasteNames(
      {Block("Chart12", "TIntChart")}, [](std::string_view n) { return Lower(std::string(n)) == "chart12"; },
      [](std::string_view) { return true; });
  EXPECT_EQ(names.Follow("chart12"), "Chart");  // references in any case
  EXPECT_EQ(names.Follow("Other"), "Other");
}

TEST(ClipboardText, NameBase) {
  EXPECT_EQ(NameBase("Chart12", "TIntChart"), "Chart");
  EXPECT_EQ(NameBase("12", "TIntChart"), "Chart");
  EXPECT_EQ(NameBase("", "TIntegerField"), "IntegerField");
  EXPECT_EQ(NameBase("", "TFrame"), "Frame");
  EXPECT_EQ(NameBase("A1b2", "TIntX"), "A1b");
}

}  // namespace
}  // namespace zelq::client
