#pragma once
// The studio's colour integers and their text notation: 32 bits, the low byte red, then green
// and blue; the top byte 0xFF marks a system colour (its low byte the system colour's index);
// 536870912 (0x20000000) is "default" and 0x1FFFFFFF "none". Texts are a colour name ("clRed",
// any case), a decimal number or "$" followed by hexadecimal digits. Pure functions; any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelq::client {

inline constexpr std::uint32_t kColorDefault = 0x20000000;
inline constexpr std::uint32_t kColorNone = 0x1FFFFFFF;
inline constexpr std::uint32_t kColorBtnFace = 0xFF00000F;
inline constexpr std::uint32_t kColorWindowText = 0xFF000008;

inline constexpr std::uint32_t RGBColor(unsigned iRed, unsigned iGreen, unsigned iBlue) {
  return (iRed & 0xFF) | (iGreen & 0xFF) << 8 | (iBlue & 0xFF) << 16;
}

// False (and oColor untouched) for a text that is no colour.
bool TextToColor(std::string_view iText, std::uint32_t& oColor);
// The colour's name when it has one, else "$" and eight hexadecimal digits.
std::string ColorToText(std::uint32_t iColor);

}  // namespace zelq::client
