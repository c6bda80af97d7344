/*
 * Fixes the text rules for command names, numbers, Booleans, splitting, generated identifiers and
 * UTF-8 repair. Most tests run a table of inputs through a free function and compare the result,
 * with the input printed when a row fails. The splitting tests reuse one array from call to call,
 * so entries left over from an earlier call would show. Case is folded for ASCII letters only, and
 * bytes of other characters pass through the case helpers unchanged.
 */
#include <gtest/gtest.h>

#include "zelq/core/TextHelpers.h"

using namespace zelq::core;

// Blanks, hyphens, underscores and non-ASCII bytes are dropped, not replaced: the two bytes of the
// accented E vanish and leave SHOWTABLS. A name of nothing but such characters becomes empty.
TEST(TextHelpers, NormaliseCommandName) {
  const std::pair<const char*, const char*> cases[] = {
      {"show tables", "SHOWTABLES"},     {"SHOW  TABLES", "SHOWTABLES"}, {"Show-Tables", "SHOWTABLES"},
      {"Show_Tables", "SHOWTABLES"},     {"  SHOWTABLES \t", "SHOWTABLES"}, {"SHOW TABLE S", "SHOWTABLES"},
      {"SHOW TABL\xC3\x89S", "SHOWTABLS"}, {"???", ""},                     {"ping", "PING"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseCommandName(in), out) << in;
}

TEST(TextHelpers, UpperCaseAndTrimTouchOnlyAsciiAndBlanks) {
  EXPECT_EQ(UpperCase("abc\xC3\xA9z"), "ABC\xC3\xA9Z");
  EXPECT_EQ(Trim("\t\r\n  a b \x01"), "a b");
  // Compared as bytes, a small a would sort after a capital A; the result is -1 only because case
  // is folded before c meets D.
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_TRUE(SameText("Sales", "SALES"));
  // The same letter in small and capital form, but outside ASCII, so the two stay different.
  EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
}

TEST(TextHelpers, Numbers) {
  const std::tuple<const char*, bool, bool, bool> cases[] = {
      // text, 32-bit integer, 64-bit integer, float
      {"-5", true, true, true},
      {"  12", true, true, true},
      {"2147483647", true, true, true},
      {"2147483648", false, true, true},
      {"-2147483648", true, true, true},
      {"3000000000", false, true, true},
      {"12x", false, false, false},
      {"", false, false, false},
      {"1.5", false, false, true},
      {"1,5", false, false, false},
      {"1e3", false, false, true},
      {"-", false, false, false},
      {"+1.5", false, false, true},
      {"+-5", false, false, false},
      {"++5", false, false, false},
  };
  // 2147483647 is the last value of 32 bits, and one more passes only as 64-bit. The row "+-5"
  // catches a reader that strips a plus and then accepts the minus behind it.
  for (const auto& [text, isInt, isInt64, isFloat] : cases) {
    EXPECT_EQ(IsIntegerText(text), isInt) << text;
    EXPECT_EQ(IsInt64Text(text), isInt64) << text;
    EXPECT_EQ(IsFloatText(text), isFloat) << text;
  }
  std::int32_t v = 0;
  // The magnitude 2147483648 does not fit in 32 bits, so reading the digits first and negating
  // afterwards would overflow.
  ASSERT_TRUE(TryTextToInt("-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
}

TEST(TextHelpers, Booleans) {
  const std::tuple<const char*, bool, bool> cases[] = {
      {" on ", true, true}, {"yes", true, true}, {"T", true, true},   {"1", true, true},
      {"off", true, false}, {"No", true, false}, {"0", true, false},  {"", false, false},
      {"maybe", false, false}, {"2", false, false},
  };
  for (const auto& [text, ok, value] : cases) {
    // Starting from the opposite value shows that the result is written in each row: for "maybe" b
    // starts true and must come back false although the call fails.
    bool b = !value;
    EXPECT_EQ(TryTextToBool(text, b), ok) << text;
    EXPECT_EQ(b, value) << text;
    EXPECT_EQ(NormaliseBooleanText(text), value ? "TRUE" : "FALSE") << text;
  }
  EXPECT_EQ(BoolToText(true), "True");
}

TEST(TextHelpers, SmallConversions) {
  EXPECT_EQ(PadLeft("7", 2, '0'), "07");
  // The result has exactly the asked width: longer text loses characters on the left, so a year
  // keeps its last two digits.
  EXPECT_EQ(PadLeft("2024", 2, '0'), "24");
  EXPECT_EQ(PadLeft("12", 2, '0'), "12");
  EXPECT_EQ(QuoteText("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(LineName("A=b=c"), "A");
  EXPECT_EQ(LineValue("A=b=c"), "b=c");
  // Without an equals sign the value is empty, whereas ValueOrText returns the whole text.
  EXPECT_EQ(LineValue("A"), "");
  EXPECT_EQ(ReplaceLineName("a=1", "B"), "B=1");
  EXPECT_EQ(ReplaceLineName("a", "B"), "B=");
  EXPECT_EQ(RemoveControlChars("a\tb\x1f" "c"), "abc");
  // Positions count from 1 and case is ignored, so BC is found at the b of abcd.
  EXPECT_TRUE(TextAtPosition("BC", "abcd", 2));
  // From position 3 only cd is left, and a text running past the end is no match.
  EXPECT_FALSE(TextAtPosition("CDE", "abcd", 3));
}

TEST(TextHelpers, FloatToTextUsesPointAndGeneralFormat) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"}, {1.5, "1.5"}, {-2.25, "-2.25"}, {1e20, "1E20"}, {1e-7, "1E-7"}, {0.1, "0.1"}, {123456789012345.0, "123456789012345"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToText(value), text) << value;
}

TEST(TextHelpers, SplitText) {
  TStringArray parts;
  // The last flag drops empty parts; the same text without it gives three parts below.
  SplitText("a;;b", parts, ";", false, false, true);
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
  SplitText("a;;b", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "", "b"}));
  // A delimiter at the end opens one more, empty part.
  SplitText("a;b;", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b", ""}));
  SplitText("aXXb", parts, "xx", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
  // Empty text gives no parts at all, not one empty part.
  SplitText("", parts, ";", false, false, false);
  EXPECT_TRUE(parts.empty());
  SplitText(" a ;\x01" "b", parts, ";", true, true, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
}

TEST(TextHelpers, SplitQuotedText) {
  TStringArray parts;
  SplitQuotedText("a;\"b;c\";\"d\"\"e\"", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b;c", "d\"e"}));
  // A quoted empty text is a part, unlike the empty text given to SplitText.
  SplitQuotedText("\"\"", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{""}));
  // Quotes may open in the middle of a part; they go, and the delimiter between them stays as
  // text.
  SplitQuotedText("x\"y;z\"w", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"xy;zw"}));
}

TEST(TextHelpers, Identifiers) {
  const std::string uid = NewUID();
  EXPECT_EQ(uid.size(), 32u);
  EXPECT_EQ(uid.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_NE(uid, NewUID());
  const std::string guid = NewGUIDText();
  EXPECT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  // Index 0 is the brace and 1 to 8 are digits, so the first hyphen falls on 9. The 38 characters
  // are 32 digits, 4 hyphens and 2 braces.
  EXPECT_EQ(guid[9], '-');
  for (int i = 0; i < 20; ++i) EXPECT_EQ(NewNumericUID().find_first_not_of("0123456789"), std::string::npos);
}

TEST(TextHelpers, SanitiseUTF8) {
  EXPECT_EQ(SanitiseUTF8("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(SanitiseUTF8("\xFF" "a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(SanitiseUTF8("\xC3"), "\xEF\xBF\xBD");
  // Each of the three bytes gets its own replacement character, not one for the whole sequence.
  EXPECT_EQ(SanitiseUTF8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_TRUE(IsValidUTF8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUTF8("\xC0\x80"));  // overlong
  // Long ASCII runs are read a word at a time: faults after them and sequences that straddle
  // a word's end are still found.
  EXPECT_EQ(SanitiseUTF8("0123456789abcdef\xFF"), "0123456789abcdef\xEF\xBF\xBD");
  // Seven digits put 0xC3 in the eighth byte and 0xA9 in the ninth, across the end of an
  // eight-byte word.
  EXPECT_TRUE(IsValidUTF8("0123456\xC3\xA9xyzabcdefgh"));
  EXPECT_FALSE(IsValidUTF8("0123456\xC3xyzabcdefgh"));
  EXPECT_TRUE(IsValidUTF8("01234567"));
}

TEST(TextHelpers, AssignStrings) {
  TStringArray target{"old"};
  AssignStrings(target, {"a", "b"});
  EXPECT_EQ(target, (TStringArray{"a", "b"}));
  // Source and target are one array: clearing the target before copying would lose both entries.
  AssignStrings(target, target);
  EXPECT_EQ(target, (TStringArray{"a", "b"}));
}

TEST(TextHelpers, ReplaceTextIgnoresCase) {
  struct TCase {
    const char *Text, *Find, *With, *Result;
  };
  const TCase cases[] = {
      {"a<CRLF>b", "<CRLF>", "\r\n", "a\r\nb"},   {"<crlf><CrLf>", "<CRLF>", "|", "||"},
      {"aaa", "aa", "x", "xa"},                    {"", "<X>", "y", ""},
      {"ab<CRL", "<CRLF>", "!", "ab<CRL"},         {"x", "longer", "y", "x"},
      {"Demo\\Files", "<Database>", "/d", "Demo\\Files"}, {"1<database>2<DATABASE>", "<Database>", "D", "1D2D"},
      {"AbAB", "b", "-", "A-A-"},                  {"no match here", "z", "y", "no match here"},
  };
  // Matches are taken from the left and do not overlap: in "aaa" the first two letters become x
  // and the third stays.
  for (const auto& c : cases) EXPECT_EQ(ReplaceText(c.Text, c.Find, c.With), c.Result) << c.Text << " / " << c.Find;
  // Empty search text matches at no position and leaves the text as it is.
  EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
}
