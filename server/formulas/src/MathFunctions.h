#pragma once
// The rules of the math formula items over plain doubles, built on the checked arithmetic of
// VisualValue.h: an invalid operation, a division of a non-zero number by zero, an overflow
// and a conversion to an integer that cannot be made raise TVisualArithmeticError; exact
// results with infinite operands pass. Nothing is allocated unless an error is raised. Free
// functions without state, for any thread.
#include <cstdint>

#include "zelq/formulas/VisualValue.h"

namespace zelq::formulas {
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
