/*
 * Pins the small text functions that the client's requests and settings rest on: reading booleans,
 * integers and colours, bracketed lists, splitting text and commands, the stored form of
 * passwords, paths, file names and the lines of simple requests. The functions are called directly
 * with literal values, and no state passes from one test to the next. Where a function has a
 * reverse, such as the password form or the line break tags, both directions are checked. The
 * refused inputs matter as much as the accepted ones, since they fix the limits that callers can
 * rely on.
 */
#include <gtest/gtest.h>

#include "zelq/client/Colors.h"
#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {
namespace {

TEST(TextHelpers, BooleansAndIntegers) {
  // Blanks around the word and its case do not matter, but the whole word must match: "truee" is
  // false, and so is the number 2.
  for (const char* yes : {" yes ", "TRUE", "t", "On", "1", "Y"}) EXPECT_TRUE(TextToBool(yes)) << yes;
  for (const char* no : {"2", "", "nein", "truee"}) EXPECT_FALSE(TextToBool(no)) << no;
  int v = 0;
  // Blanks before the number are accepted and blanks after it are not, as "12 " below shows.
  EXPECT_TRUE(TryTextToInt("  -12", v));
  EXPECT_EQ(v, -12);
  EXPECT_FALSE(TryTextToInt("12 ", v));
  EXPECT_FALSE(TryTextToInt("abc", v));
  // One more than the largest 32-bit int, 2147483647; it must be refused and not wrap to a
  // negative value.
  EXPECT_FALSE(TryTextToInt("2147483648", v));
}

TEST(TextHelpers, IdentifiersAreThirtyTwoHexDigits) {
  const std::string a = NewUID(), b = NewUID();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_NE(a, b);
  const std::string g = NewGUIDText();
  // 32 hex digits, 4 hyphens and 2 braces make 38 characters. The first hyphen is at index 9,
  // after the brace and eight digits.
  EXPECT_EQ(g.size(), 38u);
  EXPECT_EQ(g.front(), '{');
  EXPECT_EQ(g[9], '-');
}

TEST(TextHelpers, PasswordFormsGoBackAndHideTheirBase64) {
  for (const char* password : {"a", "secret12", "P\xC3\xA4ssw\xC3\xB6rt \xE2\x82\xAC", " blanks ", "=", "x\ty",
                               "A much longer password that runs past one block of thirty-two steps"}) {
    const std::string stored = EncodePassword(password);
    // The length is counted in bytes, not characters: the umlauts take two bytes each in UTF-8 and
    // the euro sign three.
    const std::size_t bytes = std::string_view(password).size();
    // Each started group of three bytes takes four characters: "secret12" has 8 bytes, and (8 + 2)
    // / 3 * 4 is 3 * 4 = 12 in integer division.
    EXPECT_EQ(stored.size(), (bytes + 2) / 3 * 4) << password;
    EXPECT_EQ(DecodePassword(stored), password);
    EXPECT_EQ(stored.find(password), std::string::npos) << password;
    // The form has the length of Base64 but must use none of its characters, padding included.
    for (char c : stored)
      EXPECT_NE(std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=").find(c),
                std::string_view::npos);
  }
  EXPECT_EQ(EncodePassword(""), "");
  EXPECT_EQ(DecodePassword(""), "");
  // The same character at two places has two forms: the steps follow the position.
  const std::string same = EncodePassword("aaaaaaaaaaaa");
  // Three bytes become four characters, so in plain Base64 twelve equal letters would give the
  // same group of four again and again.
  EXPECT_NE(same.substr(0, 4), same.substr(4, 4));
  // What is no stored form gives nothing, never a part of a password.
  for (const char* bad : {"abc", "a*cd", "abcde", "\xC3\xA4\xC3\xA4"}) EXPECT_EQ(DecodePassword(bad), "") << bad;
  // Texts of eight Base64 characters are either refused or are the exact stored form of what they
  // give back, so no password has a second form. The texts are computed from n and k, which makes
  // a failure repeatable.
  int refused = 0;
  for (int n = 0; n < 200; ++n) {
    std::string noise;
    for (int k = 0; k < 8; ++k)
      noise += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="[(n * 7 + k * 13) % 65];
    const std::string back = DecodePassword(noise);
    if (back.empty())
      ++refused;
    else
      EXPECT_EQ(EncodePassword(back), noise);
  }
  // Without this the loop could pass with no text ever being refused.
  EXPECT_GT(refused, 0);
}

TEST(TextHelpers, LineBreakEscapes) {
  // The pair CR LF becomes one tag, while a lone LF stays as it is. The way back accepts the tags
  // in either case.
  EXPECT_EQ(EncodeLineBreaks("a\r\nb\tc\nd"), "a<LineBreak>b<Tab>c\nd");
  EXPECT_EQ(DecodeLineBreaks("a<linebreak>b<TAB>c"), "a\r\nb\tc");
}

TEST(TextHelpers, BracketedLists) {
  TStringArray parts;
  EXPECT_TRUE(ParseCommaList("[a],[b]", parts));
  EXPECT_EQ(parts, (TStringArray{"a", "b"}));
  // A dot inside brackets belongs to the name, so "[a.b].[c]" has two parts and not three.
  EXPECT_TRUE(ParseDotList("[a.b].[c]", parts));
  EXPECT_EQ(parts, (TStringArray{"a.b", "c"}));
  EXPECT_TRUE(ParseCommaList("a,,b", parts));
  EXPECT_EQ(parts, (TStringArray{"a", "", "b"}));
  // Brackets around a lone dot stand for no entry; the pair list below drops its "[.]" in the same
  // way.
  EXPECT_FALSE(ParseCommaList(" [.] ", parts));
  TParseArray pairs;
  ParseDotCommaList("[Region].[North],[Year].[2019],[.]", pairs);
  EXPECT_EQ(pairs, (TParseArray{{"Region", "North"}, {"Year", "2019"}}));
  EXPECT_EQ(StripBrackets("  [ x ] "), "x");
  // The first "=" divides the pair, and later ones stay in the value.
  EXPECT_EQ(NameOfPair("A=Alpha=1"), "A");
  EXPECT_EQ(ValueOfPair("A=Alpha=1"), "Alpha=1");
  EXPECT_EQ(ValueOfPair("A"), "");
  // Without "=" the value is empty, and this variant falls back to the whole text instead.
  EXPECT_EQ(ValueOrText("A"), "A");
}

TEST(TextHelpers, SplitTextAndCommands) {
  EXPECT_EQ(SplitText("a;;b", ";", false, true), (TStringArray{"a", "b"}));
  EXPECT_EQ(SplitText("a;;b", ";", false, false), (TStringArray{"a", "", "b"}));
  // The separator may be longer than one character and is found in either case.
  EXPECT_EQ(SplitText("xandy", "AND", false, false), (TStringArray{"x", "y"}));
  // The last argument false drops the empty part behind the final separator, while the empty part
  // in the middle stays.
  EXPECT_EQ(SplitText("a;;b;", ";", false, false, false), (TStringArray{"a", "", "b"}));
  EXPECT_TRUE(SplitText("", ";", false, false).empty());
  // A line of two or more hyphens ends a command, but a single hyphen is text and stays in the
  // second one. Each command comes back with a line break at its end, even where the input had
  // none.
  EXPECT_EQ(SplitCommands("SHOW TABLES\r\n---\r\n\r\nSHOW DIMENSIONS\r\n-"),
            (TStringArray{"SHOW TABLES\r\n", "SHOW DIMENSIONS\r\n-\r\n"}));
  EXPECT_EQ(SplitCommands("A<crlf>B<NewLine>--<CRLF>C"), (TStringArray{"A\r\nB\r\n", "C\r\n"}));
}

TEST(TextHelpers, QuotedSplitsAndListRules) {
  EXPECT_EQ(SplitQuotedText("\"a;b\";c", ";", false, false), (TStringArray{"a;b", "c"}));
  // Inside quotes a doubled quote stands for one quote. The separator at the end yields an empty
  // last part.
  EXPECT_EQ(SplitQuotedText("\"say \"\"hi\"\"\";x;", ";", false, false), (TStringArray{"say \"hi\"", "x", ""}));
  EXPECT_EQ(SplitQuotedText(" a ;; b ", ";", true, true), (TStringArray{"a", "b"}));
  EXPECT_EQ(SplitQuotedText("", ";", false, false), TStringArray());
  EXPECT_EQ(StripControlChars("a\tb\r\nc"), "abc");
  // Parentheses survive and the letters become upper case, while blanks and the hyphen go.
  EXPECT_EQ(StripToAlphaNum(" sum(a-b) x "), "SUM(AB)X");
  EXPECT_EQ(CountChar("aAbA", 'A'), 3);
  EXPECT_EQ(CountChar("aaa", 'a'), 0);
  // A hex number may start with $, 0x or x and may use the full 32 bits, so $FFFFFFFF passes
  // although it exceeds the largest signed decimal. $100000000 needs a 33rd bit and fails.
  for (const char* yes : {"12", " -5", "+7", "$FF", "0x1f", "x10", "2147483647", "-2147483648", "$FFFFFFFF"})
    EXPECT_TRUE(IsIntegerText(yes)) << yes;
  for (const char* no : {"", " ", "1 ", "1.5", "2147483648", "-2147483649", "$", "0x", "$100000000", "12a"})
    EXPECT_FALSE(IsIntegerText(no)) << no;
  EXPECT_EQ(DivideOrZero(3, 0), 0);
  EXPECT_EQ(DivideOrDefault(3, 0, -1), -1);
  EXPECT_EQ(DivideOrZero(3, 2), 1.5);
  // The text is looked for inside each entry regardless of case, so "ale" is found in SALES. An
  // empty text finds nothing.
  EXPECT_TRUE(ListContainsText("ale", {"x", "SALES"}));
  EXPECT_FALSE(ListContainsText("", {"x"}));
  TStringArray list{"b", " ", "A", "a", "C"};
  // The first flag asks for ascending order, and with the second one set the blank entry is
  // removed. "A" and "a" count as equal here and keep their order.
  SortStrings(list, true, true);
  EXPECT_EQ(list, (TStringArray{"A", "a", "b", "C"}));
  SortStrings(list, false, false);
  // In descending order the equal pair is turned round too, so "a" now comes before "A".
  EXPECT_EQ(list, (TStringArray{"C", "b", "a", "A"}));
  TStringArray trim{" x ", "  ", "y"};
  TrimStrings(trim);
  EXPECT_EQ(trim, (TStringArray{"x", "y"}));
  // The literal is split because "abc" consists of hex digits and would otherwise be read as part
  // of the \xBF escape.
  EXPECT_EQ(EncodingOfBytes("\xEF\xBB\xBF"
                            "abc"),
            feUTF8);
  // The length is given because the text contains a zero byte, where a view made from the bare
  // pointer would end.
  EXPECT_EQ(EncodingOfBytes(std::string_view("\xFF\xFE"
                                             "a\0",
                                             4)),
            feUnicode);
  EXPECT_EQ(EncodingOfBytes("\xFE\xFF\0a"), feBigEndianUnicode);
  EXPECT_EQ(EncodingOfBytes("ab"), feAnsi);
  EXPECT_EQ(EncodingToName(feBigEndianUnicode), "BigEndianUnicode");
  EXPECT_EQ(EncodingToName(feNone), "");
  EXPECT_EQ(NameToEncoding(" unicode "), feUnicode);
  // An unknown name falls back to UTF-8 and not to feNone.
  EXPECT_EQ(NameToEncoding("latin1"), feUTF8);
}

TEST(Colors, TheNotationOfNamesAndNumbers) {
  // Red is the lowest byte, so clRed is 0x0000FF. Negative decimals keep their 32 bits: -16777201
  // is 2^32 - 16777201 = 0xFF00000F, the value of clBtnFace.
  const std::vector<std::pair<std::string, std::uint32_t>> good{
      {"clRed", 0x0000FF},
      {" CLRED ", 0x0000FF},
      {"clSkyBlue", 0xF0CAA6},
      {"clBtnFace", 0xFF00000F},
      {"$0000FF00", 0x00FF00},
      {"$ff", 0xFF},
      {"255", 0xFF},
      {"-16777201", 0xFF00000F},
      {"clDefault", 536870912},
      {"clNone", 0x1FFFFFFF},
      {"2147483647", 0x7FFFFFFF},
  };
  for (const auto& [text, expected] : good) {
    std::uint32_t color = 1;
    EXPECT_TRUE(TextToColor(text, color)) << text;
    EXPECT_EQ(color, expected) << text;
  }
  // "red" fails for want of the cl prefix, and "$123456789" because nine hex digits do not fit 32
  // bits. The preset 7 must survive each refusal.
  for (const char* bad : {"", "red", "$", "$123456789", "12x", "2147483648", "--1", "$-1"}) {
    std::uint32_t color = 7;
    EXPECT_FALSE(TextToColor(bad, color)) << bad;
    EXPECT_EQ(color, 7u);
  }
  EXPECT_EQ(ColorToText(RGBColor(255, 0, 0)), "clRed");
  // A colour without a name is written as eight hex digits with blue before green before red: 1,
  // 2, 3 gives 00 03 02 01.
  EXPECT_EQ(ColorToText(RGBColor(1, 2, 3)), "$00030201");
}

TEST(TextHelpers, PathsAndKeys) {
  EXPECT_EQ(JoinPath("", "a"), "a");
  EXPECT_EQ(JoinPath("Studio", "Sales"), "Studio\\Sales");
  EXPECT_EQ(FileCaption("Studio\\Reports\\2019"), "2019");
  EXPECT_EQ(SlashToBackslash("a/b"), "a\\b");
  EXPECT_EQ(TranslationKey("Delete tree?"), "cuDelete_tree_");
  // The blank, quote and percent sign before S yield a single underscore and the final full stop
  // yields none, while the question mark above does give one.
  EXPECT_EQ(TranslationKey("Filter \"%S\" not found."), "cuFilter_S_not_found");
}

TEST(Requests, LinesAreExact) {
  EXPECT_EQ(LogonRequest("Sys", "pw", "Demo"), (TLines{"CONNECT", "USER=Sys", "PASSWORD=pw", "DATABASE=Demo"}));
  EXPECT_EQ(DatabaseTreeRequest(),
            (TLines{"SHOW DATABASE TREE", "TABLES=True", "DIMENSIONS=True", "CALCULATIONS=True", "SCRIPTS=True"}));
  EXPECT_EQ(GetFileRequest("Studio\\Sales"), (TLines{"GET FILE", "FILE=[Studio\\Sales]"}));
  // Each line of the text becomes its own TEXT line, and the line break at the very end adds no
  // empty one.
  EXPECT_EQ(SetFileRequest("App\\Start", "object A: TX\r\nend\r\n"),
            (TLines{"SET FILE", "FILE=[App\\Start]", "TEXT=object A: TX", "TEXT=end"}));
  EXPECT_EQ(EditPasswordRequest("a", "b"), (TLines{"EDIT PASSWORD", "OLD=a", "NEW=b"}));
  EXPECT_EQ(ShowFilesRequest("App", false), (TLines{"SHOW FILES", "DIRECTORY=App", "SUBDIRECTORIES=False"}));
  // Splitting accepts CR LF as well as LF and keeps blank lines; joining ends each line with CR
  // LF, so mixed breaks come back uniform.
  EXPECT_EQ(JoinTextLines(TextLines("a\r\n\r\nb\n")), "a\r\n\r\nb\r\n");
  // CHECK FILE takes the path without brackets, unlike GET, SET, DELETE and RENAME FILE.
  EXPECT_EQ(CheckFileRequest("App\\Sales\\Plan"), (TLines{"CHECK FILE", "FILE=App\\Sales\\Plan"}));
  EXPECT_EQ(SaveDatabaseRequest(), (TLines{"SAVE DATABASE"}));
  EXPECT_EQ(DeleteFilesRequest({"Studio\\a", "Studio\\B c"}),
            (TLines{"DELETE FILE", "FILE=[Studio\\a]", "FILE=[Studio\\B c]"}));
  EXPECT_EQ(RenameFileRequest("App\\Sales", "Plan"), (TLines{"RENAME FILE", "FILE=[App\\Sales]", "NAME=[Plan]"}));
}

TEST(Requests, FileNamesAsTheSaveDialogsTakeThem) {
  // Blanks at the ends are ignored before the name is judged, so " .. " is refused like "..", and
  // a lone tab counts as empty, not invalid. Three dots are an ordinary name. Path separators are
  // invalid because a name is expected here, not a path.
  const std::vector<std::pair<std::string, TFileNameCheck>> cases{
      {"Plan", fnOK},
      {"Plan 2027.txt", fnOK},
      {" Plan ", fnOK},
      {"...", fnOK},
      {"\xC3\xBC"
       "ber",
       fnOK},
      {"  ", fnEmpty},
      {"", fnEmpty},
      {"\t", fnEmpty},
      {"a:b", fnInvalid},
      {"a\"b", fnInvalid},
      {"a*", fnInvalid},
      {"a?", fnInvalid},
      {"a<b", fnInvalid},
      {"a>b", fnInvalid},
      {"a|b", fnInvalid},
      {"Sales\\Plan", fnInvalid},
      {"Sales/Plan", fnInvalid},
      {"tab\there", fnInvalid},
      {"a\x7F", fnInvalid},
      {".", fnInvalid},
      {" .. ", fnInvalid},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(CheckFileName(name), expected) << name;
}

}  // namespace
}  // namespace zelq::client
