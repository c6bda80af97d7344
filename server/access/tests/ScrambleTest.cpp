/*
 * Checks that scrambling and unscrambling undo each other for empty, short, multi-byte and
 * 450-byte texts, that the scrambled form is valid UTF-8 without any ASCII byte, and that foreign
 * or shortened input is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "zelq/access/Scramble.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {
namespace {

TEST(ScrambleTest, RoundTripsAndStaysFitForAControlFileLine) {
  const std::string cases[] = {
      "",
      "a",
      "ab",
      "abc",
      "mork",
      "pass phrase with blanks",
      "Ünïcödé ✓ 漢字",
      "=[]\t\r\n",
      std::string(450, 'x'),  // longer than the key table, so its positions wrap
  };
  for (const auto& text : cases) {
    const std::string scrambled = ScrambleText(text);
    std::string back;
    ASSERT_TRUE(TryUnscrambleText(scrambled, back)) << text;
    EXPECT_EQ(back, text);
    EXPECT_EQ(UnscrambleText(scrambled), text);
    EXPECT_TRUE(core::IsValidUTF8(scrambled));
    if (!text.empty()) {
      EXPECT_NE(scrambled, text);
    }
    for (unsigned char c : scrambled) EXPECT_GE(c, 0x80) << "an ASCII byte could be a '=' or a line break";
  }
}

TEST(ScrambleTest, RefusesWhatIsNoScrambledText) {
  // The strict call reports the refusal through its result, while the plain call can only answer
  // with an empty string.
  for (const std::string text : {"mork", "plain pass phrase", "\xE4\xB8\x80", "\xFF\xFE"}) {
    // Starts non-empty, so the check after the call proves that a refusal clears the output.
    std::string back = "unchanged";
    EXPECT_FALSE(TryUnscrambleText(text, back)) << text;
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(UnscrambleText(text), "");
  }
  // A scrambled text cut short loses its Base64 form.
  const std::string scrambled = ScrambleText("secret");
  std::string back;
  EXPECT_FALSE(TryUnscrambleText(scrambled.substr(0, scrambled.size() - 3), back));
}

}  // namespace
}  // namespace zelq::access
