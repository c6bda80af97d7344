/*
 * Converts between colour texts and 32-bit values with one name table for both directions. Reading
 * tries the names first, then a "$" with hexadecimal digits, then a signed decimal number. Writing
 * prefers a name and otherwise gives "$" and eight digits, a form that reading accepts again.
 */
#include "zelq/client/Colors.h"

#include <cstdio>
#include <utility>

#include "TextRules.h"

namespace zelq::client {

namespace {

// The named colours of the notation: the sixteen standard ones, the four extra ones, the
// system colours that worksheets use, and the two special values.
constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
    {"clBlack", RGBColor(0, 0, 0)},
    {"clMaroon", RGBColor(128, 0, 0)},
    {"clGreen", RGBColor(0, 128, 0)},
    {"clOlive", RGBColor(128, 128, 0)},
    {"clNavy", RGBColor(0, 0, 128)},
    {"clPurple", RGBColor(128, 0, 128)},
    {"clTeal", RGBColor(0, 128, 128)},
    {"clGray", RGBColor(128, 128, 128)},
    {"clSilver", RGBColor(192, 192, 192)},
    {"clRed", RGBColor(255, 0, 0)},
    {"clLime", RGBColor(0, 255, 0)},
    {"clYellow", RGBColor(255, 255, 0)},
    {"clBlue", RGBColor(0, 0, 255)},
    {"clFuchsia", RGBColor(255, 0, 255)},
    {"clAqua", RGBColor(0, 255, 255)},
    {"clWhite", RGBColor(255, 255, 255)},
    {"clMoneyGreen", RGBColor(192, 220, 192)},
    {"clSkyBlue", RGBColor(166, 202, 240)},
    {"clCream", RGBColor(255, 251, 240)},
    {"clMedGray", RGBColor(160, 160, 164)},
    {"clWindow", 0xFF000005},
    {"clWindowText", kColorWindowText},
    {"clBtnFace", kColorBtnFace},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clNone", kColorNone},
    {"clDefault", kColorDefault},
};

}  // namespace

// Blanks around the text are ignored. oColor is set only when the result is true.
bool TextToColor(std::string_view iText, std::uint32_t& oColor) {
  const std::string_view text = detail::TrimView(iText);
  for (const auto& [name, color] : kNames)
    if (detail::SameTextAscii(text, name)) {
      oColor = color;
      return true;
    }
  const bool hex = !text.empty() && text[0] == '$';
  std::string_view digits = hex ? text.substr(1) : text;
  bool negative = false;
  if (!hex && !digits.empty() && digits[0] == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  // Eight hexadecimal digits fill 32 bits and ten decimal digits reach 2147483648, so value cannot
  // overflow in the loop. A lone "$" or "-" ends here as well.
  if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return false;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const char u = detail::UpperAscii(c);
    unsigned digit;
    if (u >= '0' && u <= '9')
      digit = unsigned(u - '0');
    else if (hex && u >= 'A' && u <= 'F')
      digit = unsigned(u - 'A' + 10);
    else
      return false;
    value = value * (hex ? 16 : 10) + digit;
  }
  // Decimal texts are the signed integers of the notation.
  if (!hex && value > (negative ? 2147483648ull : 2147483647ull)) return false;
  // Negative numbers keep their two's complement bits: "-1" becomes 0xFFFFFFFF and "-2147483648"
  // becomes 0x80000000.
  oColor = negative ? std::uint32_t(-std::int64_t(value)) : std::uint32_t(value);
  return true;
}

std::string ColorToText(std::uint32_t iColor) {
  for (const auto& [name, color] : kNames)
    if (color == iColor) return std::string(name);
  char text[16];
  // Zero-padded to eight digits, so 0x00123456 is written as "$00123456".
  std::snprintf(text, sizeof text, "$%08X", unsigned(iColor));
  return text;
}

}  // namespace zelq::client
