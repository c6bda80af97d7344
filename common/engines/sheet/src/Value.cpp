/*
 * Turns cell values into text and text back into numbers and error codes. NumberText gives the
 * display form with 15 significant digits, while RoundTripText gives the shortest form that parses
 * back to the same double. ToText picks the form by the value's kind, and ParseNumber and
 * ParseError write their output only when they return true.
 */
#include "zelq/sheet/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelq::sheet {

namespace {
// The order follows the numeric values of TError: ErrorText indexes this table by the code, and
// ParseError casts the index back.
constexpr std::string_view kErrorTexts[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::string_view ErrorText(TError iError) { return kErrorTexts[static_cast<int>(iError)]; }

bool ParseError(std::string_view iText, TError& oError) {
  for (int i = 0; i < 7; ++i) {
    if (EqualNoCase(iText, kErrorTexts[i])) {
      oError = static_cast<TError>(i);
      return true;
    }
  }
  return false;
}

std::string RoundTripText(double iNumber) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, iNumber);
  return std::string(buffer, result.ptr);
}

std::string NumberText(double iNumber) {
  // Negative zero also compares equal to 0, so it never prints as "-0".
  if (iNumber == 0) return "0";
  char buffer[64];
  // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3.
  std::snprintf(buffer, sizeof buffer, "%.15G", iNumber);
  std::string text = buffer;
  // %G keeps no trailing zeros in the fraction but writes "E+05" with a padded exponent.
  const auto e = text.find('E');
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    const char sign = exponent[0];
    exponent = exponent.substr(1);
    while (exponent.size() > 2 && exponent[0] == '0') exponent.erase(0, 1);
    text = mantissa + "E" + sign + exponent;
  }
  return text;
}

bool ParseNumber(std::string_view iText, double& oNumber) {
  while (!iText.empty() && (iText.front() == ' ' || iText.front() == '\t')) iText.remove_prefix(1);
  while (!iText.empty() && (iText.back() == ' ' || iText.back() == '\t')) iText.remove_suffix(1);
  bool percent = false;
  if (!iText.empty() && iText.back() == '%') {
    percent = true;
    iText.remove_suffix(1);
  }
  if (iText.empty()) return false;
  bool negative = false;
  if (iText.front() == '+' || iText.front() == '-') {
    negative = iText.front() == '-';
    iText.remove_prefix(1);
  }
  // A digit or point must follow the sign, because from_chars would otherwise accept "inf", "nan"
  // or a second minus, as in "+-5".
  if (iText.empty() || !(std::isdigit(static_cast<unsigned char>(iText.front())) || iText.front() == '.')) return false;
  double value = 0;
  const auto result = std::from_chars(iText.data(), iText.data() + iText.size(), value);
  // The whole text must be consumed, so "12abc" fails. "-5%" passes as 5 and becomes -0.05 below.
  if (result.ec != std::errc() || result.ptr != iText.data() + iText.size()) return false;
  if (!std::isfinite(value)) return false;
  if (negative) value = -value;
  if (percent) value /= 100;
  oNumber = value;
  return true;
}

std::string TValue::ToText() const {
  switch (FData.index()) {
    case 1: return NumberText(Number());
    case 2: return Text();
    case 3: return Logical() ? "TRUE" : "FALSE";
    case 4: return std::string(ErrorText(Error()));
    default: return std::string();
  }
}

}  // namespace zelq::sheet
