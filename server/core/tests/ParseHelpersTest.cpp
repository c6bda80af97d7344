/*
 * Pins how bracketed command arguments are cut into paths, pairs and attributes, and which names
 * are refused. The plain splitters just fill an array; the parsers for fields and attributes and
 * the name check also take a TCommand and report through its Output, which the tests compare line
 * by line. The wording of those replies is thus fixed here too, and changing a message means
 * changing its test. Commands are made afresh where a reply is compared, so that lines from an
 * earlier check cannot mix in.
 */
#include <gtest/gtest.h>

#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"

using namespace zelq::core;

TEST(ParseHelpers, DotCommaList) {
  // Commas part the paths and dots part the names within a path, but only outside brackets:
  // [a.b].[c] is one path of two names, [a,b] one path of a single name. The blank item in "x, ,y"
  // is dropped.
  const std::pair<const char*, TParseArray> cases[] = {
      {"[D].[I1],[D].[I2]", {{"D", "I1"}, {"D", "I2"}}},
      {"[a.b].[c]", {{"a.b", "c"}}},
      {"[a,b]", {{"a,b"}}},
      {"", {}},
      {"x, ,y", {{"x"}, {"y"}}},
      {"[Sales].[Revenue]", {{"Sales", "Revenue"}}},
  };
  for (const auto& [text, expected] : cases) {
    TParseArray paths;
    ParseDotCommaList(text, paths);
    EXPECT_EQ(paths, expected) << text;
  }
}

TEST(ParseHelpers, CommaListAndBrackets) {
  TStringArray parts;
  // An empty item stays here, while ParseDotCommaList drops it, so the position of an item in the
  // text is its position in the array.
  EXPECT_TRUE(ParseCommaList("a,,b", parts));
  EXPECT_EQ(parts, (TStringArray{"a", "", "b"}));
  // Brackets with nothing in them are refused, and the three parts left from the call before are
  // cleared.
  EXPECT_FALSE(ParseCommaList("[]", parts));
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(StripBrackets(" [ Region ] "), "Region");
  EXPECT_EQ(StripBrackets("[]"), "");
  // Brackets come off only as a pair around the whole text; here the closing one stands before the
  // b.
  EXPECT_EQ(StripBrackets("[a]b"), "[a]b");
  EXPECT_EQ(ReplaceReservedChars("a[1]=b"), "a(1)b");
  EXPECT_EQ(ValueOrText("a=b"), "b");
  EXPECT_EQ(ValueOrText("ab"), "ab");
}

TEST(ParseHelpers, NameChecks) {
  TCommand c(cfTCP);
  EXPECT_TRUE(IsInvalidName(c, "Name", "a=b"));
  EXPECT_EQ(c.Output().Lines(), (std::vector<std::string>{"Error: Char is reserved: = [ ]", "Name=a=b"}));
  TCommand d(cfTCP);
  EXPECT_TRUE(IsInvalidName(d, "Name", "  "));
  // A blank name gets one line with the label inside the message, and no second line to show the
  // value.
  EXPECT_EQ(d.Output().Lines(), (std::vector<std::string>{"Error: Empty Name."}));
  TCommand e(cfTCP);
  EXPECT_FALSE(IsInvalidName(e, "Name", "Revenue 2024"));
  EXPECT_TRUE(e.Output().Empty());
}

TEST(ParseHelpers, NamesRefuseEveryControlCharacter) {
  using namespace std::string_literals;
  // Each name holds a C0 control character; the reply shows the name without it.
  for (const std::string& name : {"a\0b"s, "a\x01" "b"s, "a\x1B" "c"s, "a\x7F\x1F" "b"s, "a\tb"s}) {
    TCommand c(cfTCP);
    // The fourth name is refused for its 0x1F alone, since the DEL beside it passes in the last
    // check of this test.
    EXPECT_TRUE(IsInvalidName(c, "User", name));
    const auto lines = c.Output().Lines();
    // A wrong count ends the test here, because the next checks index both entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Error: Char is reserved: = [ ]");
    EXPECT_EQ(lines[1], "User=" + RemoveControlChars(name));
  }
  TCommand ok(cfTCP);
  EXPECT_FALSE(IsInvalidName(ok, "User", "M\xC3\xBC" "ller\x7F"));  // DEL and UTF-8 are no C0 characters
}

TEST(ParseHelpers, NamesRefuseCharactersThatShowNothing) {
  // Format characters, the characters a renderer may ignore (Hangul fillers, variation
  // selectors ...), the white space but the space itself (no-break, ideographic, NEL ...) and
  // the Braille blank: each would make a look-alike of "ab". The reply shows the name
  // without them.
  for (const char* invisible :
       {"\u00AD", "\u061C", "\u180E", "\u200B", "\u200D", "\u200E",     "\u2028",     "\u2029",
        "\u202E", "\u2060", "\u2066", "\uFEFF", "\uFFF9", "\U0001D173", "\U000E0001", "\U000E0041",
        "\u3164", "\u115F", "\uFE0F", "\u034F", "\u00A0", "\u3000",     "\u2800",     "\u0085",
        "\u200A", "\u202F", "\u2065", "\u1680", "\uFFA0", "\U000E0100"}) {
    TCommand c(cfTCP);
    EXPECT_TRUE(IsInvalidName(c, "Table", std::string("a") + invisible + "b")) << invisible;
    EXPECT_EQ(c.Output().Lines(), (std::vector<std::string>{"Error: Char is reserved: = [ ]", "Table=ab"}))
        << invisible;
  }
  // Letters of any script, symbols and the characters next to the ranges pass.
  for (const char* visible : {"M\u00FCller", "\u65E5\u672C", "\U0001F600", "\u00AC", "\u00A1", "\u2027", "\u2030",
                              "\u2070", "\uFFFC", "\u0606", "\u2801", "\u3165", "\uFE10", "\u0350", "\u1161", "a b"}) {
    TCommand c(cfTCP);
    // U+2027 and U+2030 lie just outside the refused U+2028 and U+202F, so a range drawn one
    // character too wide fails here.
    EXPECT_FALSE(IsInvalidName(c, "Table", visible)) << visible;
  }
}

TEST(ParseHelpers, Division) {
  const std::tuple<const char*, bool, double> cases[] = {
      {"NONE", true, 1}, {"0", true, 1}, {"", true, 1}, {"default", true, 1}, {"2.5", true, 2.5}, {"2,5", false, 0},
  };
  for (const auto& [text, ok, value] : cases) {
    TCommand c(cfTCP);
    double d = 0;
    EXPECT_EQ(ParseDivision(c, text, d), ok) << text;
    if (ok) {
      EXPECT_EQ(d, value) << text;
    } else {
      // The reply is spelled out for 2,5, the one failing row; another such row would need its own
      // expected lines.
      EXPECT_EQ(c.Output().Lines(), (std::vector<std::string>{"Error: Invalid division.", "Division=2,5"}));
    }
  }
}

TEST(ParseHelpers, FieldValuesAndCopyFields) {
  TCommand c(cfTCP);
  TParseValueArray values;
  EXPECT_FALSE(ParseFieldValues(c, "[Price]", values));
  EXPECT_EQ(c.Output()[0], "Error: Invalid value.");
  TCommand d(cfTCP);
  // The dot in 1.5 stands inside brackets, so it does not split the pair into three.
  EXPECT_TRUE(ParseFieldValues(d, "[Price].[1.5]", values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].Field, "Price");
  EXPECT_EQ(values[0].Value, "1.5");
  // The array is the result, not an accumulator.
  EXPECT_TRUE(ParseFieldValues(d, "[Qty].[2]", values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].Field, "Qty");
  TCommand e(cfTCP);
  TParseCopyArray copies;
  EXPECT_FALSE(ParseCopyFields(e, "[a].[b].[c]", copies));
  EXPECT_EQ(e.Output()[0], "Error: Invalid field.");
  TCommand f(cfTCP);
  EXPECT_TRUE(ParseCopyFields(f, "[a].[b],[c].[d]", copies));
  EXPECT_TRUE(ParseCopyFields(f, "[x].[y]", copies));
  // One entry, not three: the second call replaces the two pairs of the first.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].Field2, "y");
}

TEST(ParseHelpers, Attributes) {
  TCommand c(cfTCP);
  TAttributeArray list;
  EXPECT_TRUE(ParseAttributeList(c, "[Color].[Red],[Color].[Red]", false, list));
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(ParseAttributeList(c, "[Color].[]", false, list));
  // The empty value is accepted but adds nothing: the one entry is still Red, as the last check of
  // this list shows.
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(AttributesToText({{"Color", "Red"}, {"Size", "L"}}), "[Color].[Red],[Size].[L]");

  TCommand lines(cfTCP);
  lines.Input().Assign({"EDIT ITEM", "ATTRIBUTE=[Color].[Red]", "ATTRIBUTE=[Color].[Blue]"});
  TAttributeArray fromLines;
  EXPECT_TRUE(ParseAttributeLines(lines, false, fromLines));
  // A later line replaces the value held under the same name, so Blue takes the place of Red.
  // ParseAttributeList would keep both pairs.
  ASSERT_EQ(fromLines.size(), 1u);
  EXPECT_EQ(fromLines[0].Value, "Blue");
  // Names already in the array count, without regard to case; an empty value replaces too.
  TCommand more(cfTCP);
  more.Input().Assign({"EDIT ITEM", "ATTRIBUTE=[ color ].[],[Size].[L]", "ATTRIBUTE=[SIZE].[XL]"});
  EXPECT_TRUE(ParseAttributeLines(more, false, fromLines));
  // Color held Blue and is emptied by the first line; Size gets L, then XL. The spelling met first
  // is kept, so SIZE does not show.
  EXPECT_EQ(AttributesToText(fromLines), "[Color].[],[Size].[XL]");
  EXPECT_TRUE(ParseAttributeList(c, "[COLOR].[red],[Color].[Blue]", false, list));
  // This parser adds to the list it is given. [COLOR].[red] equals the held pair but for case and
  // is skipped, while Blue is a new value of the same name.
  EXPECT_EQ(AttributesToText(list), "[Color].[Red],[Color].[Blue]");

  TCommand standard(cfTCP);
  TStringArray names;
  EXPECT_FALSE(ParseStandardAttributes(standard, "Color,color", names));
  // The name read before the double stays in the array, so only the return value tells that the
  // list was refused.
  EXPECT_EQ(names, (std::vector<std::string>{"Color"}));
  EXPECT_EQ(standard.Output().Lines(), (std::vector<std::string>{"Error: Standard attribute double.", "StandardAttribute=color"}));
  EXPECT_EQ(ListToBracketText({"a", "b"}), "[a],[b]");
}
