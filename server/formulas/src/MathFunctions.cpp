/*
 * Pure functions that leave errors to the Checked helpers and add the special cases around them.
 * Values too large to hold a fraction leave early in MathInt and MathFrac, MathCeil and MathFloor
 * correct a truncation by the sign of MathFrac, and MathRoundTo scales through the power table.
 */
#include "MathFunctions.h"

#include <cmath>

namespace zelq::formulas {

namespace {

// From 2^52 upward a double has no fraction bits, so such a value is already an integer.
constexpr double kTwoTo52 = 4503599627370496.0;

// The doubles nearest to 10^-20 ... 10^20 (literals, so each is correctly rounded).
constexpr double kPowersOfTen[41] = {1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10,
                                     1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
                                     1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
                                     1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20};

// iExponent must lie in -20 ... 20; index 20 holds 1e0.
inline double PowerOfTen(int iExponent) { return kPowersOfTen[iExponent + 20]; }

}  // namespace

double MathAbs(double iValue) { return std::fabs(iValue); }

double MathInvert(double iValue) { return CheckedMultiply(iValue, -1.0); }

double MathInt(double iValue) {
  const double m = std::fabs(iValue);
  // The negated test also catches NaN, which is returned unchanged like infinity.
  if (!(m < kTwoTo52)) return iValue;
  // Gives 0.0 where trunc would turn -0.5 into -0.0.
  if (m < 1) return 0.0;
  return std::trunc(iValue);
}

double MathFrac(double iValue) {
  const double m = std::fabs(iValue);
  if (std::isnan(iValue) || m < 1) return iValue;
  if (m >= kTwoTo52) return 0.0;
  return iValue - std::trunc(iValue);
}

double MathTrunc(double iValue) { return static_cast<double>(CheckedTrunc(iValue)); }

double MathRound(double iValue) { return static_cast<double>(CheckedRound(iValue)); }

double MathCeil(double iValue) {
  std::int64_t r = CheckedTrunc(iValue);
  if (MathFrac(iValue) > 0) ++r;
  return static_cast<double>(r);
}

double MathFloor(double iValue) {
  std::int64_t r = CheckedTrunc(iValue);
  if (MathFrac(iValue) < 0) --r;
  return static_cast<double>(r);
}

// -7 and 3 give t = -2 and the result -1.
double MathMod(double iDividend, double iDivisor) {
  const std::int64_t t = CheckedTrunc(CheckedDivide(iDividend, iDivisor));
  return CheckedSubtract(iDividend, CheckedMultiply(static_cast<double>(t), iDivisor));
}

double MathRoundTo(double iValue, double iDecimals) {
  const std::int64_t places = CheckedRound(iDecimals);
  const int n = places < -20 ? -20 : places > 20 ? 20 : static_cast<int>(places);
  double x = CheckedMultiply(iValue, PowerOfTen(n));
  // 0.125 to 2 places scales to 12.5, ties to 12 and gives 0.12.
  if (std::fabs(x) < kTwoTo52) x = std::nearbyint(x);
  return CheckedMultiply(x, PowerOfTen(-n));
}

double MathDivision(double iDividend, double iDivisor) {
  return iDivisor == 0 ? 0.0 : CheckedDivide(iDividend, iDivisor);
}

// Equal operands or a NaN on either side make the comparison false and give iRight.
double MathMax(double iLeft, double iRight) { return iLeft > iRight ? iLeft : iRight; }

double MathMin(double iLeft, double iRight) { return iLeft < iRight ? iLeft : iRight; }

bool MathBetween(double iValue, double iLower, double iUpper) { return iValue >= iLower && iValue <= iUpper; }

double MathPercentOf(double iValue, double iBase) { return CheckedDivide(CheckedMultiply(iValue, 100.0), iBase); }

double MathPercentDeviation(double iBase, double iValue) {
  return CheckedDivide(CheckedMultiply(CheckedSubtract(iValue, iBase), 100.0), iBase);
}

}  // namespace zelq::formulas
