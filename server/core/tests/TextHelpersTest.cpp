#include <gtest/gtest.h>

#include "zelq/core/TextHelpers.h"

using namespace zelq::core;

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
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_TRUE(SameText("Sales", "SALES"));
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
  for (const auto& [text, isInt, isInt64, isFloat] : cases) {
    EXPECT_EQ(IsIntegerText(text), isInt) << text;
    EXPECT_EQ(IsInt64Text(text), isInt64) << text;
    EXPECT_EQ(IsFloatText(text), isFloat) << text;
  }
  std::int32_t v = 0;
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
    bool b = !value;
    EXPECT_EQ(TryTextToBool(text, b), ok) << text;
    EXPECT_EQ(b, value) << text;
    EXPECT_EQ(NormaliseBooleanText(text), value ? "TRUE" : "FALSE") << text;
  }
  EXPECT_EQ(BoolToText(true), "True");
}

TEST(TextHelpers, SmallConversions) {
  EXPECT_EQ(PadLeft("7", 2, '0'), "07");
  EXPECT_EQ(PadLeft("2024", 2, '0'), "24");
  EXPECT_EQ(PadLeft("12", 2, '0'), "12");
  EXPECT_EQ(QuoteText("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(LineName("A=b=c"), "A");
  EXPECT_EQ(LineValue("A=b=c"), "b=c");
  EXPECT_EQ(LineValue("A"), "");
  EXPECT_EQ(ReplaceLineName("a=1", "B"), "B=1");
  EXPECT_EQ(ReplaceLineName("a", "B"), "B=");
  EXPECT_EQ(RemoveControlChars("a\tb\x1f" "c"), "abc");
  EXPECT_TRUE(TextAtPosition("BC", "abcd", 2));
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
  SplitText("a;;b", parts, ";", false, false, true);
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
  SplitText("a;;b", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "", "b"}));
  SplitText("a;b;", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b", ""}));
  SplitText("aXXb", parts, "xx", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
  SplitText("", parts, ";", false, false, false);
  EXPECT_TRUE(parts.empty());
  SplitText(" a ;\x01" "b", parts, ";", true, true, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
}

TEST(TextHelpers, SplitQuotedText) {
  TStringArray parts;
  SplitQuotedText("a;\"b;c\";\"d\"\"e\"", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{"a", "b;c", "d\"e"}));
  SplitQuotedText("\"\"", parts, ";", false, false, false);
  EXPECT_EQ(parts, (TStringArray{""}));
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
  EXPECT_EQ(guid[9], '-');
  for (int i = 0; i < 20; ++i) EXPECT_EQ(NewNumericUID().find_first_not_of("0123456789"), std::string::npos);
}

TEST(TextHelpers, SanitiseUTF8) {
  EXPECT_EQ(SanitiseUTF8("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(SanitiseUTF8("\xFF" "a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(SanitiseUTF8("\xC3"), "\xEF\xBF\xBD");
  EXPECT_EQ(SanitiseUTF8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_TRUE(IsValidUTF8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUTF8("\xC0\x80"));  // overlong
  // Long ASCII runs are read a word at a time: faults after them and sequences that straddle
  // a word's end are still found.
  EXPECT_EQ(SanitiseUTF8("0123456789abcdef\xFF"), "0123456789abcdef\xEF\xBF\xBD");
  EXPECT_TRUE(IsValidUTF8("0123456\xC3\xA9xyzabcdefgh"));
  EXPECT_FALSE(IsValidUTF8("0123456\xC3xyzabcdefgh"));
  EXPECT_TRUE(IsValidUTF8("01234567"));
}

TEST(TextHelpers, ParseDateText) {
  struct TCase {
    const char* Format;
    char Separator;
    const char* Text;
    double Date;  // 0: not a date
  };
  // 45322 is 31 January 2024, 45351 29 February 2024, 2 is 1 January 1900.
  const TCase cases[] = {
      {"yyyy-mm-dd", '-', "2024-01-31", 45322},  {"YYYYMMDD", '.', "20240131", 45322},
      {"YYYYMMDD", '.', "2024.01.31", 45322},    {"yymmdd", '/', "240131", 45322},
      {"DDMMYYYY", '.', "31012024", 45322},      {"ddmmyy", '.', "310124", 45322},
      {"MMDDYYYY", '/', "01312024", 45322},      {"mmddyy", '/', "013124", 45322},
      {"dd.mm.yyyy", '.', "31.1.2024", 45322},   {"dd.mm.yyyy", '.', " 29 . 2 . 2024 ", 45351},
      {"m/d/yyyy", '/', "1/31/2024", 45322},     {"dd.mm.yyyy", '.', "1.1.1900", 2},
      {"dd.mm.yyyy", '.', "31.1.24", 45322},     {"yyyy-mm-dd", '-', "2023-02-29", 0},
      {"yyyy-mm-dd", '-', "2024-13-01", 0},      {"yyyy-mm-dd", '-', "2024/01/31", 0},
      {"yyyy-mm-dd", '-', "2024-01-31x", 0},     {"yyyy-mm-dd", '-', "", 0},
      {"yyyy-mm-dd", '-', "10000-01-01", 0},     {"YYYYMMDD", '-', "2024013", 0},
      {"yyyy-mm-dd", '-', "2024-01-999999999999", 0},
  };
  for (const auto& c : cases) {
    TFormatSettings settings;
    settings.ShortDateFormat = c.Format;
    settings.DateSeparator = c.Separator;
    if (c.Date == 0) {
      EXPECT_THROW(ParseDateText(c.Text, settings), std::invalid_argument) << c.Format << " " << c.Text;
    } else {
      EXPECT_EQ(ParseDateText(c.Text, settings), c.Date) << c.Format << " " << c.Text;
    }
  }
  try {
    ParseDateText("31.02.2024", TFormatSettings{});
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'31.02.2024' is not a valid date");
  }
}

TEST(TextHelpers, ParseTimeText) {
  struct TCase {
    const char* Format;
    const char* Text;
    double Seconds;  // -1: not a time
  };
  const TCase cases[] = {
      {"hhmmss", "134500", 13 * 3600 + 45 * 60}, {"hh:nn:ss", "13:45:00", 13 * 3600 + 45 * 60},
      {"hh:nn:ss", "13:45", 13 * 3600 + 45 * 60}, {"hh:nn:ss", "7", 7 * 3600},
      {"hh:nn:ss", "1:02:03.5", 3723.5},         {"hh:nn:ss", "12:30 am", 30 * 60},
      {"hh:nn:ss", "1:15 PM", 13 * 3600 + 15 * 60}, {"hh:nn:ss", "24:00", -1},
      {"hh:nn:ss", "12:60", -1},                  {"hh:nn:ss", "13:00 PM", -1},
      {"hh:nn:ss", "12-30", -1},                  {"hh:nn:ss", "", -1},
      {"hhmmss", "13450", -1},
  };
  for (const auto& c : cases) {
    TFormatSettings settings;
    settings.ShortTimeFormat = c.Format;
    if (c.Seconds < 0) {
      EXPECT_THROW(ParseTimeText(c.Text, settings), std::invalid_argument) << c.Text;
    } else {
      EXPECT_NEAR(ParseTimeText(c.Text, settings) * 86400, c.Seconds, 1e-6) << c.Text;
    }
  }
}

TEST(TextHelpers, AssignStrings) {
  TStringArray target{"old"};
  AssignStrings(target, {"a", "b"});
  EXPECT_EQ(target, (TStringArray{"a", "b"}));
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
  for (const auto& c : cases) EXPECT_EQ(ReplaceText(c.Text, c.Find, c.With), c.Result) << c.Text << " / " << c.Find;
  EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
}
