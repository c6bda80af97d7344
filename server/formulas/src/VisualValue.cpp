#include "zelq/formulas/VisualValue.h"

#include <cmath>
#include <limits>

#include "zelq/base/UTF8.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"

namespace zelq::formulas {

double TextToVisualFloat(std::string_view iText) {
  double value = 0.0;
  return core::TryTextToFloat(iText, value) ? value : 0.0;
}

double ValueToFloatOfOther(const TVisualValue& iValue) {
  switch (iValue.Kind) {
    case vvDouble: return iValue.Double;
    case vvBoolean: return iValue.Boolean ? 1.0 : 0.0;
    case vvString: return TextToVisualFloat(iValue.String);
    default: return 0.0;
  }
}

bool ValueToBoolean(const TVisualValue& iValue) {
  switch (iValue.Kind) {
    case vvDouble: return iValue.Double == 1.0;
    case vvBoolean: return iValue.Boolean;
    case vvString: {
      const std::string s = core::UpperTrim(iValue.String);
      return s == "TRUE" || s == "T" || s == "YES" || s == "Y" || s == "ON" || s == "1";
    }
    default: return true;
  }
}

void ValueToString(const TVisualValue& iValue, std::string& oText) {
  switch (iValue.Kind) {
    case vvDouble: oText = base::FloatToText(iValue.Double); return;
    case vvBoolean: oText = iValue.Boolean ? "True" : "False"; return;
    case vvString: oText.assign(iValue.String); return;
    default: oText.clear();
  }
}

std::string ValueToString(const TVisualValue& iValue) {
  std::string text;
  ValueToString(iValue, text);
  return text;
}

void RaiseInvalidOperation() { throw TVisualArithmeticError("Invalid floating point operation"); }
void RaiseDivisionByZero() { throw TVisualArithmeticError("Floating point division by zero"); }
void RaiseOverflow() { throw TVisualArithmeticError("Floating point overflow"); }

namespace {

// 2^63 as a double: every finite double below it in magnitude (and -2^63 itself) converts.
constexpr double kInt64Limit = 9223372036854775808.0;

std::int64_t ToInt64(double iValue) {
  if (!(iValue >= -kInt64Limit && iValue < kInt64Limit)) RaiseInvalidOperation();
  return static_cast<std::int64_t>(iValue);
}

}  // namespace

std::int64_t CheckedTrunc(double iValue) { return ToInt64(std::trunc(iValue)); }

std::int64_t CheckedRound(double iValue) {
  // nearbyint rounds by the current mode, which the server never changes: to nearest, ties
  // to even.
  return ToInt64(std::nearbyint(iValue));
}

std::int64_t VisualTextLength(std::string_view iText) { return static_cast<std::int64_t>(base::UTF16Length(iText)); }

int VisualTextCompare(std::string_view iLeft, std::string_view iRight) {
  // UTF-8 byte order equals code point order, which differs from UTF-16 code-unit order
  // only where a character above U+FFFF meets one from U+E000 to U+FFFF.
  std::size_t l = 0, r = 0;
  while (l < iLeft.size() && r < iRight.size()) {
    char32_t a = base::NextCodePoint(iLeft, l);
    char32_t b = base::NextCodePoint(iRight, r);
    if (a == b) continue;
    auto unit = [](char32_t c) -> char32_t { return c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c; };
    const char32_t ua = unit(a), ub = unit(b);
    if (ua != ub) return ua < ub ? -1 : 1;
    return a < b ? -1 : 1;  // the same lead surrogate: the trail units order as the code points
  }
  if (l < iLeft.size()) return 1;
  if (r < iRight.size()) return -1;
  return 0;
}

}  // namespace zelq::formulas
