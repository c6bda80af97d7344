/*
 * Names the field types and converts a TValue, whatever it holds, to the type a caller asks for.
 * The conversions do not report failure: Null, unreadable text and numbers out of range come back
 * as an empty text, 0 or False. AsInteger goes through AsInt64, and the numeric conversions share
 * TryTextToDouble for text.
 */
#include "zelq/client/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "TextRules.h"

namespace zelq::client {

const char* FieldTypeName(TFieldType iType) {
  switch (iType) {
    case ftBoolean: return "Boolean";
    case ftDouble: return "Double";
    case ftInt64: return "Int64";
    case ftInteger: return "Integer";
    case ftString: return "String";
    case ftNone: break;
  }
  return "";
}

// Compares exactly, with case, against the texts of FieldTypeName, so both directions change
// together. The empty name of ftNone is not found and gives false.
bool TryFieldTypeFromName(std::string_view iName, TFieldType& oType) {
  for (TFieldType t : {ftBoolean, ftDouble, ftInt64, ftInteger, ftString})
    if (iName == FieldTypeName(t)) return oType = t, true;
  oType = ftNone;
  return false;
}

TFieldType TValue::Type() const {
  // The numbers are positions in the variant FValue; reordering its alternatives would change the
  // reported types without a compile error.
  switch (FValue.index()) {
    case 1: return ftBoolean;
    case 2: return ftDouble;
    case 3: return ftInt64;
    case 4: return ftInteger;
    case 5: return ftString;
    default: return ftNone;
  }
}

std::string TValue::AsString() const {
  struct TVisitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(double v) const { return FloatToText(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(TVisitor{}, FValue);
}

namespace {

bool TryTextToDouble(std::string_view iText, double& oValue) {
  std::string_view t = detail::TrimView(iText);
  // from_chars does not accept a leading plus sign.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  const std::string upper = detail::UpperAscii(t);
  if (upper == "INF" || upper == "-INF" || upper == "NAN") {
    oValue = upper == "NAN" ? std::numeric_limits<double>::quiet_NaN()
                            : (upper[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    return true;
  }
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), oValue, std::chars_format::general);
  // The whole text must be used up and the number must fit: 1.5e3 gives 1500, while 12abc and
  // 1e999 are refused. from_chars ignores the locale, so the decimal sign is a point.
  return ec == std::errc() && end == t.data() + t.size();
}

std::int64_t RoundToInt64(double iValue) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(iValue) || iValue >= 9223372036854775808.0 || iValue < -9223372036854775808.0) return 0;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<std::int64_t>(std::llround(iValue));
}

}  // namespace

double TValue::AsDouble() const {
  struct TVisitor {
    double operator()(std::monostate) const { return 0; }
    double operator()(bool v) const { return v ? 1 : 0; }
    double operator()(double v) const { return v; }
    double operator()(std::int64_t v) const { return static_cast<double>(v); }
    double operator()(std::int32_t v) const { return v; }
    double operator()(const std::string& v) const {
      double d;
      // Text is read as a number only, so the text True gives 0 although the boolean gives 1.
      return TryTextToDouble(v, d) ? d : 0;
    }
  };
  return std::visit(TVisitor{}, FValue);
}

std::int64_t TValue::AsInt64() const {
  struct TVisitor {
    std::int64_t operator()(std::monostate) const { return 0; }
    std::int64_t operator()(bool v) const { return v ? 1 : 0; }
    std::int64_t operator()(double v) const { return RoundToInt64(v); }
    std::int64_t operator()(std::int64_t v) const { return v; }
    std::int64_t operator()(std::int32_t v) const { return v; }
    std::int64_t operator()(const std::string& v) const {
      const std::string_view t = detail::TrimView(v);
      std::int64_t i;
      std::string_view digits = !t.empty() && t[0] == '+' ? t.substr(1) : t;
      // Tried as an integer first because a double is exact only up to 2^53: 9007199254740993
      // would come back as 9007199254740992. Text such as 2.5 stops at the point and goes on to
      // the rounding below, which gives 3.
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
      if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size()) return i;
      double d;
      return TryTextToDouble(t, d) ? RoundToInt64(d) : 0;
    }
  };
  return std::visit(TVisitor{}, FValue);
}

std::int32_t TValue::AsInteger() const {
  const std::int64_t v = AsInt64();
  // Out of range gives 0 instead of wrapped bits: 2147483648 becomes 0, not -2147483648.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(v);
}

bool TValue::AsBoolean() const {
  struct TVisitor {
    bool operator()(std::monostate) const { return false; }
    bool operator()(bool v) const { return v; }
    bool operator()(double v) const { return v != 0; }
    bool operator()(std::int64_t v) const { return v != 0; }
    bool operator()(std::int32_t v) const { return v != 0; }
    bool operator()(const std::string& v) const {
      const std::string u = detail::UpperAscii(detail::TrimView(v));
      // Words are compared, not numbers, so the text 2 is False although the number 2 is True.
      for (const char* w : {"TRUE", "T", "YES", "Y", "ON", "1"})
        if (u == w) return true;
      return false;
    }
  };
  return std::visit(TVisitor{}, FValue);
}

}  // namespace zelq::client
