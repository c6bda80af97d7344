#pragma once
// The arithmetic of the math formula items over plain doubles. IEEE double precision with
// rounding to nearest; an invalid operation (a NaN made from numbers, such as infinity minus
// infinity or zero times infinity), a division of a non-zero number by zero and an overflow
// of finite operands throw TArithmeticError instead of giving a value, as do conversions to
// integers that cannot be made. Operations with an exact infinite or zero result pass, so the
// null double (minus infinity) goes through an addition. The checks are plain comparisons
// after the operation: no floating-point traps, no signals, nothing allocated. Free
// functions without state, for any thread.
#include <cstdint>
#include <exception>

namespace zelq::formulas {

// Ends the run of a formula for the current record or row (the visual's run catches it).
class TArithmeticError : public std::exception {
public:
  explicit TArithmeticError(const char* iWhat) noexcept : FWhat(iWhat) {}
  const char* what() const noexcept override { return FWhat; }

private:
  const char* FWhat;  // a literal
};

double CheckedAdd(double iLeft, double iRight);
double CheckedSubtract(double iLeft, double iRight);
double CheckedMultiply(double iLeft, double iRight);
double CheckedDivide(double iDividend, double iDivisor);

// Toward zero / to the nearest with ties to even; infinities and values outside the 64-bit
// range throw.
std::int64_t TruncToInt64(double iValue);
std::int64_t RoundToInt64(double iValue);

// The item rules of the math kinds.
double MathAbs(double iValue);
double MathInvert(double iValue);
double MathInt(double iValue);
double MathFrac(double iValue);
double MathTrunc(double iValue);
double MathRound(double iValue);
// Exact ceiling and floor as doubles, also beyond the 32-bit range.
double MathCeil(double iValue);
double MathFloor(double iValue);
// iDividend minus the truncated quotient times iDivisor; a zero divisor throws.
double MathMod(double iDividend, double iDivisor);
// Rounded to iDecimals places (negative: to tens, hundreds ...), ties to even on the scaled
// value; the places are rounded to an integer and clamped to -20 ... 20.
double MathRoundTo(double iValue, double iDecimals);
// 0 for a zero divisor, which is never divided by.
double MathDivision(double iDividend, double iDivisor);
double MathMax(double iLeft, double iRight);
double MathMin(double iLeft, double iRight);
bool MathBetween(double iValue, double iLower, double iUpper);
// (iValue * 100) / iBase; the callers handle a zero base.
double MathPercentOf(double iValue, double iBase);
// ((iValue - iBase) * 100) / iBase; the callers handle a zero base.
double MathPercentDeviation(double iBase, double iValue);

}  // namespace zelq::formulas
