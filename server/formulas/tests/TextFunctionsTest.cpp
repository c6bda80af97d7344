/*
 * Checks the text functions of the formulas, which take UTF-8 strings but count positions and
 * lengths in UTF-16 code units, starting at 1. Copying, deleting, searching and comparing come
 * first, then joining, the sorted list of labels and the splitting into lines.
 */
#include <gtest/gtest.h>

#include "TextFunctions.h"

namespace zelq::formulas {
namespace {

// U+1F600 takes two UTF-16 code units, "é" one.
const std::string kSmile = "\xF0\x9F\x98\x80";
const std::string kE = "\xC3\xA9";

TEST(TextFunctions, CopyByCodeUnits) {
  // A start below 1 is read as 1 with the count unchanged, so -5000000000 with 2 gives "ab". In
  // the mixed text é is unit 1, x unit 2, the smile units 3 and 4, and y unit 5.
  const struct {
    std::string Text;
    std::int64_t Start, Count;
    std::string Result;
  } cases[] = {
      {"abcdef", 0, 3, "abc"},
      {"abcdef", 5, 10, "ef"},
      {"abcdef", 7, 1, ""},
      {"abcdef", 2, 2, "bc"},
      {"abcdef", 2, -1, ""},
      {"abcdef", -5000000000LL, 2, "ab"},
      {"abcdef", 4294967298LL, 2, ""},  // beyond the end, not position 2 of a 32-bit wrap
      {"abcdef", 1, 4294967296LL, "abcdef"},
      {"", 1, 1, ""},
      {kE + "x" + kSmile + "y", 2, 3, "x" + kSmile},
      {kE + "x" + kSmile + "y", 5, 1, "y"},
      {kE + "x" + kSmile + "y", 4, 2, "\xEF\xBF\xBDy"},  // half a pair is U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(TextCopy(c.Text, c.Start, c.Count), c.Result) << c.Text << " " << c.Start;
}

TEST(TextFunctions, DeleteByCodeUnits) {
  // Unlike copying, deleting from a start below 1 changes nothing. A count of 4294967296 must not
  // wrap to 0 in 32 bits.
  const struct {
    std::string Text;
    std::int64_t Start, Count;
    std::string Result;
  } cases[] = {
      {"abcdef", 2, 2, "adef"},
      {"abcdef", 0, 2, "abcdef"},
      {"abcdef", 7, 2, "abcdef"},
      {"abcdef", 3, 10, "ab"},
      {"abcdef", 3, 0, "abcdef"},
      {"abcdef", 6, 1, "abcde"},
      {"abcdef", 4294967298LL, 2, "abcdef"},
      {"abcdef", 2, 4294967296LL, "a"},
      {kSmile + "ab", 3, 1, kSmile + "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextDelete(c.Text, c.Start, c.Count), c.Result) << c.Text << " " << c.Start;
}

TEST(TextFunctions, PosLengthAndCompare) {
  EXPECT_EQ(TextPos("bc", "abcbc"), 2);
  EXPECT_EQ(TextPos("BC", "abc"), 0);
  // An empty search text is never found, and 0 stands for not found.
  EXPECT_EQ(TextPos("", "abc"), 0);
  EXPECT_EQ(TextPos("a", ""), 0);
  // The smile takes two units and é one, so y is at 4; counted in bytes it would be at 7.
  EXPECT_EQ(TextPos("y", kSmile + kE + "y"), 4);
  EXPECT_EQ(TextLength("1000000"), 7);
  EXPECT_EQ(TextLength(kSmile + kE), 3);
  EXPECT_EQ(TextLength(""), 0);

  // The result is the difference of the first units that differ after folding, here E minus F.
  EXPECT_EQ(CompareTextUnits("abe", "ABF"), -1);
  EXPECT_EQ(CompareTextUnits("abe", "ABE"), 0);
  EXPECT_GT(CompareTextUnits("abe", "ab"), 0);
  EXPECT_LT(CompareTextUnits("ab", "abe"), 0);
  EXPECT_EQ(CompareTextUnits("a_", "AB"), '_' - 'B');  // folding makes a to z upper case
  // Code-unit order: a pair's first unit (D83D) sorts before U+FFFD, unlike the code points.
  EXPECT_LT(CompareTextUnits(kSmile, "\xEF\xBF\xBD"), 0);
  EXPECT_EQ(CompareTextUnits(kE, "\xC3\x89"), 0xE9 - 0xC9);  // é and É differ: only a to z fold
}

TEST(TextFunctions, JoiningAndDigits) {
  // The empty middle part keeps both its spaces; only white space at the outer ends goes.
  EXPECT_EQ(ConcatWithSpace("red", "", "blue"), "red  blue");
  EXPECT_EQ(ConcatWithSpace("", "", ""), "");
  EXPECT_EQ(ConcatWithSpace("\t a", "b", "c \n"), "a b c");
  EXPECT_EQ(NumberChars("A-12.50\xE2\x82\xAC"), "1250");
  EXPECT_EQ(NumberChars("12.5"), "125");
  EXPECT_EQ(NumberChars("abc"), "");
}

TEST(TextFunctions, LabelList) {
  TLabelList list;
  for (const char* line : {"a=2", "B=2", "a=1", "x=1=2", "A=1", "nolabel", "b=3"}) list.Add(line);
  // Sorted without regard to case; "A=1" equals a line already there.
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a=1", "a=2", "B=2", "b=3", "nolabel", "x=1=2"}));
  std::string_view text;
  ASSERT_TRUE(list.Find("b", text));
  EXPECT_EQ(text, "2");
  ASSERT_TRUE(list.Find("A", text));
  // Both "a=1" and "a=2" are in the list; the first in sorted order wins.
  EXPECT_EQ(text, "1");
  ASSERT_TRUE(list.Find("x", text));
  // The line splits at its first "=", so the value may hold more of them.
  EXPECT_EQ(text, "1=2");
  EXPECT_FALSE(list.Find("z", text));
  // A line without "=" stays in the list but has no label to find.
  EXPECT_FALSE(list.Find("nolabel", text));
}

TEST(TextFunctions, ListMembershipAndLines) {
  const std::vector<std::string> list{"red", "Green"};
  EXPECT_TRUE(TextInList("GREEN", list));
  EXPECT_FALSE(TextInList("gree", list));
  EXPECT_FALSE(TextInList("", list));
  EXPECT_EQ(JoinLines({"a", "b"}), "a\r\nb\r\n");
  // The last line end does not start another, empty line; an empty line in the middle is kept.
  EXPECT_EQ(SplitLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitLines("a\n\nb\rc"), (std::vector<std::string>{"a", "", "b", "c"}));
  EXPECT_TRUE(SplitLines("").empty());
}

}  // namespace
}  // namespace zelq::formulas
