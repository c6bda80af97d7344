#include "zelq/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace zelq::base {

namespace {

// The general format through to_chars' fifteen-digit rounding: the slow road, for every value.
void AppendRounded(std::string& ioText, double iValue) {
  if (std::isnan(iValue)) {
    ioText += "NAN";
    return;
  }
  if (std::isinf(iValue)) {
    ioText += iValue > 0 ? "INF" : "-INF";
    return;
  }
  // to_chars never looks at the locale, whatever a window program has switched it to.
  char buf[64];
  // 1.79769313486232E308 would be more than the largest double.
  const bool top = std::fabs(iValue) >= 1.79769313486231e308;
  const auto [end, ec] = top ? std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::general)
                             : std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::general, 15);
  if (ec != std::errc()) {
    ioText += '0';
    return;
  }
  const std::string_view s(buf, static_cast<std::size_t>(end - buf));
  const auto e = s.find('e');
  if (e == std::string_view::npos) {
    ioText += s;
    return;
  }
  std::string_view exponent = s.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
  ioText += s.substr(0, e);
  ioText += negative ? "E-" : "E";
  ioText += exponent;
}

// The same text from the shortest digits that read back as the value, which to_chars finds
// several times faster than it rounds to fifteen. For a normal double whose shortest digits
// are at most fifteen, rounding to fifteen lands on those very digits: the double's own
// precision is finer than half a unit of the fifteenth digit. Answers false for the others.
bool AppendShortest(std::string& ioText, double iValue) {
  const double magnitude = std::fabs(iValue);
  if (!(magnitude >= std::numeric_limits<double>::min()) || magnitude >= 1.79769313486231e308) return false;
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  if (ec != std::errc()) return false;
  // "d.ddde-07" or "de+20": the digits, then the exponent.
  char digits[20] = {};
  int count = 0;
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') {
      if (count == 15) return false;
      digits[count++] = *p;
    }
  if (p == end) return false;
  int exponent = 0;
  const char* x = p + 1;
  if (x < end && *x == '+') ++x;
  if (count == 0 || std::from_chars(x, end, exponent).ec != std::errc()) return false;

  if (iValue < 0) ioText += '-';
  if (exponent < -4 || exponent >= 15) {
    ioText += digits[0];
    if (count > 1) {
      ioText += '.';
      ioText.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    ioText += exponent < 0 ? "E-" : "E";
    char e[8];
    const auto eEnd = std::to_chars(e, e + sizeof e, exponent < 0 ? -exponent : exponent).ptr;
    ioText.append(e, eEnd);
  } else if (exponent < 0) {
    ioText += "0.";
    ioText.append(static_cast<std::size_t>(-exponent - 1), '0');
    ioText.append(digits, static_cast<std::size_t>(count));
  } else if (count <= exponent + 1) {
    ioText.append(digits, static_cast<std::size_t>(count));
    const int zeros = exponent + 1 - count;
    ioText.append(static_cast<std::size_t>(zeros), '0');
  } else {
    const int whole = exponent + 1;
    ioText.append(digits, static_cast<std::size_t>(whole));
    ioText += '.';
    ioText.append(digits + whole, static_cast<std::size_t>(count - whole));
  }
  return true;
}

}  // namespace

void AppendFloatText(std::string& ioText, double iValue) {
  if (iValue == 0) {
    ioText += '0';
    return;
  }
  // Whole numbers below 1E15 are their digits; most stored values are.
  if (std::fabs(iValue) < 1e15 && std::trunc(iValue) == iValue) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(iValue)).ptr;
    ioText.append(buf, end);
    return;
  }
  if (!AppendShortest(ioText, iValue)) AppendRounded(ioText, iValue);
}

std::string FloatToText(double iValue) {
  std::string r;
  AppendFloatText(r, iValue);
  return r;
}

}  // namespace zelq::base
