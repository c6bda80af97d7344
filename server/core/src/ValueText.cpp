/*
 * Turns texts into integers, floating-point numbers and booleans, and booleans back into text. The
 * integer functions share TryInteger, which differs per type only in its limit, and each Is
 * function runs the matching conversion and drops the value. Failure is told by the return value,
 * not by an exception. The number conversions leave the output untouched on failure, while
 * TryTextToBool sets it to false, which TextToBool relies on.
 */
#include "zelq/core/ValueText.h"

#include <charconv>
#include <limits>
#include <type_traits>

#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace {

// Integer texts: leading blanks, then an optional sign, then decimal digits or hexadecimal ones
// after "$" or "0x"; nothing may follow, and the value must fit the type.
template <typename T>
bool TryInteger(std::string_view iText, T& oValue) {
  // Only spaces in front are skipped; a tab or a trailing space makes the text invalid.
  std::size_t b = 0;
  while (b < iText.size() && iText[b] == ' ') ++b;
  std::string_view s = iText.substr(b);
  if (s.empty()) return false;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  std::uint64_t magnitude = 0;
  bool hex = false;
  if (s[0] == '$') {
    hex = true;
    // The sign stands before the prefix, so "-$10" is -16. A bare "0x" is too short for the prefix
    // test and fails below as a decimal text.
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    hex = true;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  // Reading into an unsigned type accepts no further sign, so "+-5" fails here; the end test
  // refuses leftover characters, as in "12a".
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, hex ? 16 : 10);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  using U = std::make_unsigned_t<T>;
  // A negative number may be one larger in size: 2147483648 passes for 32 bits only with a minus.
  // Hexadecimal texts get no wrap-around, so "$FFFFFFFF" does not fit 32 bits.
  const std::uint64_t limit = static_cast<std::uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  // Subtracting 1 before negating keeps the smallest value in range: 2^63 becomes 2^63 - 1, then
  // its negative, then one less. For "-0" the subtraction wraps to -1, which comes back to 0.
  if (negative)
    oValue = static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1);
  else
    oValue = static_cast<T>(magnitude);
  return true;
}

}  // namespace

bool TryTextToInt(std::string_view iText, std::int32_t& oValue) { return TryInteger(iText, oValue); }
bool TryTextToInt64(std::string_view iText, std::int64_t& oValue) { return TryInteger(iText, oValue); }
bool IsIntegerText(std::string_view iText) {
  std::int32_t v;
  return TryInteger(iText, v);
}
bool IsInt64Text(std::string_view iText) {
  std::int64_t v;
  return TryInteger(iText, v);
}

bool TryTextToFloat(std::string_view iText, double& oValue) {
  // Blanks around the number are accepted; "." is the only decimal separator.
  std::string s = Trim(iText);
  if (s.empty()) return false;
  // Keeps out "inf" and "nan", which from_chars would accept.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
  // from_chars takes a minus but no plus; one plus is allowed, and never before a minus.
  const char* b = s.c_str();
  if (*b == '+') {
    ++b;
    if (*b == '+' || *b == '-') return false;
  }
  auto [p, ec] = std::from_chars(b, s.c_str() + s.size(), oValue, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return false;
  return ec == std::errc() && p == s.c_str() + s.size();
}

bool IsFloatText(std::string_view iText) {
  double v;
  return TryTextToFloat(iText, v);
}

std::string BoolToText(bool iValue) { return iValue ? "True" : "False"; }

bool TryTextToBool(std::string_view iText, bool& oValue) {
  static const char* const kTrue[] = {"TRUE", "T", "YES", "Y", "ON", "1"};
  static const char* const kFalse[] = {"FALSE", "F", "NO", "N", "OFF", "0"};
  const std::string s = UpperTrim(iText);
  for (const char* w : kTrue)
    if (s == w) return oValue = true, true;
  for (const char* w : kFalse)
    if (s == w) return oValue = false, true;
  // An unknown word gives false, so TextToBool("maybe") is false and NormaliseBooleanText makes it
  // "FALSE".
  oValue = false;
  return false;
}

bool TextToBool(std::string_view iText) {
  bool v;
  TryTextToBool(iText, v);
  return v;
}

bool IsBooleanText(std::string_view iText) {
  bool v;
  return TryTextToBool(iText, v);
}

std::string NormaliseBooleanText(std::string_view iText) { return TextToBool(iText) ? "TRUE" : "FALSE"; }

}  // namespace zelq::core
