#pragma once
// The values that formula items compute and pass to one another, the three conversions
// through which every item and every group reads them, and the checked arithmetic that
// ends a formula's run on an invalid operation, a division by zero or an overflow.
//
// A value is small and tagged: Null, Double, Boolean, String or another kind (Empty, or
// an integer that a few items produce). Its text keeps its capacity when the value is
// assigned again, so a program that reuses its values allocates nothing per record for
// numbers and short texts.
//
// Texts are UTF-8 in memory; lengths, positions and order of texts are counted in UTF-16
// code units (VisualTextLength and the helpers below). Numbers are read and written in the
// fixed format ("." as decimal separator), never with the machine's locale.
//
// Free functions without state, for any thread.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelq::formulas {

enum TVisualValueKind : std::uint8_t { vvNull, vvDouble, vvBoolean, vvString, vvEmpty, vvInteger };

struct TVisualValue {
  TVisualValueKind Kind = vvNull;
  bool Boolean = false;
  double Double = 0.0;
  std::int64_t Integer = 0;
  std::string String;

  TVisualValue() = default;
  static TVisualValue MakeDouble(double iValue) {
    TVisualValue v;
    v.Kind = vvDouble;
    v.Double = iValue;
    return v;
  }
  static TVisualValue MakeBoolean(bool iValue) {
    TVisualValue v;
    v.Kind = vvBoolean;
    v.Boolean = iValue;
    return v;
  }
  static TVisualValue MakeString(std::string iValue) {
    TVisualValue v;
    v.Kind = vvString;
    v.String = std::move(iValue);
    return v;
  }
  static TVisualValue MakeInteger(std::int64_t iValue) {
    TVisualValue v;
    v.Kind = vvInteger;
    v.Integer = iValue;
    return v;
  }
  // In place, keeping the text's capacity.
  void SetNull() { Kind = vvNull; }
  void SetDouble(double iValue) {
    Kind = vvDouble;
    Double = iValue;
  }
  void SetBoolean(bool iValue) {
    Kind = vvBoolean;
    Boolean = iValue;
  }
  void SetString(std::string_view iValue) {
    Kind = vvString;
    String.assign(iValue);
  }
  bool IsNull() const { return Kind == vvNull; }
  // A copy that touches the text only when the value is one (the program's slots reuse
  // their texts' capacity).
  void Assign(const TVisualValue& iOther) {
    Kind = iOther.Kind;
    Boolean = iOther.Boolean;
    Double = iOther.Double;
    Integer = iOther.Integer;
    if (Kind == vvString) String.assign(iOther.String);
  }
};

double ValueToFloatOfOther(const TVisualValue& iValue);

// Null 0; Double as is; Boolean 1 or 0; String the number it spells in the fixed format
// (blanks around allowed, "." the decimal separator, an exponent allowed) or 0; others 0.
inline double ValueToFloat(const TVisualValue& iValue) {
  return iValue.Kind == vvDouble ? iValue.Double : ValueToFloatOfOther(iValue);
}
// Null True; Double True only for exactly 1; Boolean as is; String trimmed and upper-cased
// one of TRUE, T, YES, Y, ON, 1; others True.
bool ValueToBoolean(const TVisualValue& iValue);
// Null ""; Double in the general format (15 significant digits, "INF", "-INF", "NAN");
// Boolean "True" / "False"; String as is; others "".
std::string ValueToString(const TVisualValue& iValue);
// The same into a text that keeps its capacity.
void ValueToString(const TVisualValue& iValue, std::string& oText);
// A text's number as ValueToFloat reads it.
double TextToVisualFloat(std::string_view iText);

// ---- checked arithmetic ----

// What an item raises when the arithmetic fails; the visual's run catches it and ends the
// run of the record or row without a report. Any other exception an item raises ends the
// run the same way.
class TVisualArithmeticError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseOverflow();

// The result of an operation on a and b, checked as a trapping FPU would: a NaN is an
// invalid operation, an infinity from finite operands an overflow. Operations with an
// infinite operand and an exact result (minus infinity plus a number) pass.
inline double CheckedResult(double iResult, double iA, double iB) {
  if (std::isnan(iResult)) [[unlikely]]
    RaiseInvalidOperation();
  if (std::isinf(iResult) && std::isfinite(iA) && std::isfinite(iB)) [[unlikely]]
    RaiseOverflow();
  return iResult;
}
inline double CheckedAdd(double iA, double iB) { return CheckedResult(iA + iB, iA, iB); }
inline double CheckedSubtract(double iA, double iB) { return CheckedResult(iA - iB, iA, iB); }
inline double CheckedMultiply(double iA, double iB) { return CheckedResult(iA * iB, iA, iB); }
// A zero divisor of a non-zero finite dividend is a division by zero; 0/0 and inf/inf
// are invalid operations.
inline double CheckedDivide(double iA, double iB) {
  if (iB == 0.0) [[unlikely]] {
    if (iA == 0.0 || std::isnan(iA)) RaiseInvalidOperation();
    if (std::isfinite(iA)) RaiseDivisionByZero();
    RaiseInvalidOperation();
  }
  return CheckedResult(iA / iB, iA, iB);
}
// To a 64-bit signed integer, toward zero; an infinity, a NaN or a value out of range is an
// invalid operation.
std::int64_t CheckedTrunc(double iValue);
// To the nearest 64-bit signed integer, ties to even; same failures.
std::int64_t CheckedRound(double iValue);

// ---- texts in UTF-16 code units ----

// The number of UTF-16 code units of a UTF-8 text.
std::int64_t VisualTextLength(std::string_view iText);
// Code-unit order of two texts (negative, 0, positive), as the UTF-16 strings compare.
int VisualTextCompare(std::string_view iLeft, std::string_view iRight);

}  // namespace zelq::formulas
