/*
 * Pins down the number rules of the formula functions: which results pass, which raise
 * TVisualArithmeticError and how halves round. The tests go from the checked primitives and the
 * conversions to 64-bit integers up to the functions of one and two arguments, and end with
 * rounding to decimal places. Rows of cases share one loop, which prints the input of a failing
 * row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathFunctions.h"

namespace zelq::formulas {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

TEST(MathFunctions, CheckedOperationsOfTheRules) {
  // Exact results with infinite operands pass: the null double goes through.
  EXPECT_EQ(CheckedAdd(-kInf, 5), -kInf);
  EXPECT_EQ(CheckedAdd(-kInf, -kInf), -kInf);
  // IEEE division gives -0.0 here, which compares equal to 0.0, so the sign of the zero is left
  // open.
  EXPECT_EQ(CheckedDivide(5, -kInf), 0.0);
  EXPECT_EQ(CheckedMultiply(-kInf, -1), kInf);
  // 1e-310 lies below the smallest normal double, about 2.2e-308, so the tiny sum must not count
  // as an underflow fault.
  EXPECT_EQ(CheckedAdd(1e-310, 1e-310), 2e-310);  // denormals pass
  // Invalid operations, division by zero and overflow raise.
  EXPECT_THROW(CheckedSubtract(-kInf, -kInf), TVisualArithmeticError);
  EXPECT_THROW(CheckedAdd(-kInf, kInf), TVisualArithmeticError);
  EXPECT_THROW(CheckedMultiply(0, -kInf), TVisualArithmeticError);
  EXPECT_THROW(CheckedDivide(kInf, -kInf), TVisualArithmeticError);
  EXPECT_THROW(CheckedDivide(0, 0), TVisualArithmeticError);
  EXPECT_THROW(CheckedDivide(7, 0), TVisualArithmeticError);
  // Negative zero equals zero, so it has to raise as well instead of giving -infinity.
  EXPECT_THROW(CheckedDivide(7, -0.0), TVisualArithmeticError);
  EXPECT_THROW(CheckedMultiply(kMax, 2), TVisualArithmeticError);
  EXPECT_THROW(CheckedAdd(kMax, kMax), TVisualArithmeticError);
  // Dividing by 0.5 doubles kMax, so a quotient can overflow with a divisor that is not zero.
  EXPECT_THROW(CheckedDivide(kMax, 0.5), TVisualArithmeticError);
}

TEST(MathFunctions, IntegerConversions) {
  EXPECT_EQ(CheckedTrunc(-1.9), -1);
  // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4.
  EXPECT_EQ(CheckedRound(2.5), 2);
  EXPECT_EQ(CheckedRound(3.5), 4);
  EXPECT_EQ(CheckedRound(-2.5), -2);
  EXPECT_EQ(CheckedRound(-0.5), 0);
  // -2^63 is exactly the lowest 64-bit integer and passes; 2^63 is one above the highest and
  // raises.
  EXPECT_EQ(CheckedTrunc(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(CheckedTrunc(9223372036854775808.0), TVisualArithmeticError);
  EXPECT_THROW(CheckedRound(-kInf), TVisualArithmeticError);
  // NaN compares false with both bounds, so a plain test for "too low or too high" would let it
  // through.
  EXPECT_THROW(CheckedRound(std::numeric_limits<double>::quiet_NaN()), TVisualArithmeticError);
}

TEST(MathFunctions, UnaryRules) {
  // The fraction of -kInf is 0, though infinity minus its integer part would be invalid.
  // 4503599627370497 is 2^52 + 1, a size at which a double has no bits left for a fraction.
  const struct {
    double (*Function)(double);
    const char* Name;
    double In, Out;
  } cases[] = {
      {MathAbs, "Abs", -kInf, kInf},
      {MathInvert, "Invert", -kInf, kInf},
      {MathInvert, "Invert", 3, -3},
      {MathInt, "Int", -kInf, -kInf},
      {MathInt, "Int", -1.75, -1},
      {MathInt, "Int", 1e300, 1e300},
      {MathFrac, "Frac", -kInf, 0},
      {MathFrac, "Frac", -1.75, -0.75},
      {MathFrac, "Frac", 0.25, 0.25},
      {MathFrac, "Frac", 4503599627370497.0, 0},
      {MathTrunc, "Trunc", -1.9, -1},
      {MathTrunc, "Trunc", 3000000000.5, 3000000000.0},
      {MathRound, "Round", 2.5, 2},
      {MathRound, "Round", 3.5, 4},
      {MathRound, "Round", -2.5, -2},
      {MathCeil, "Ceil", -1.2, -1},
      {MathCeil, "Ceil", 1.2, 2},
      {MathCeil, "Ceil", 5, 5},
      {MathFloor, "Floor", -1.2, -2},
      {MathFloor, "Floor", 1.2, 1},
      // Beyond 32 bits the ceiling and floor stay exact.
      {MathCeil, "Ceil", 3000000000.5, 3000000001.0},
      {MathFloor, "Floor", -3000000000.5, -3000000001.0},
      {MathCeil, "Ceil", 1e17, 1e17},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Function(c.In), c.Out) << c.Name << " " << c.In;
  // -0.0 equals 0.0, so only the sign bit shows the difference: inverting 0 sets it, and the
  // integer part of -0.5 must not.
  EXPECT_TRUE(std::signbit(MathInvert(0)));
  EXPECT_FALSE(std::signbit(MathInt(-0.5)));
  for (auto f : {MathRound, MathTrunc, MathCeil, MathFloor}) EXPECT_THROW(f(-kInf), TVisualArithmeticError);
  // 1e19 is whole but above 2^63, about 9.22e18, so it raises, while MathInt takes even 1e300.
  EXPECT_THROW(MathCeil(1e19), TVisualArithmeticError);
}

TEST(MathFunctions, BinaryRules) {
  EXPECT_EQ(MathMod(7, 3), 1);
  // The remainder has the sign of the dividend.
  EXPECT_EQ(MathMod(-7, 3), -1);
  EXPECT_EQ(MathMod(7.5, 2), 1.5);
  EXPECT_THROW(MathMod(7, 0), TVisualArithmeticError);
  EXPECT_THROW(MathMod(0, 0), TVisualArithmeticError);
  // Unlike CheckedDivide, this division gives 0 for a zero divisor.
  EXPECT_EQ(MathDivision(5, 0), 0);
  EXPECT_EQ(MathDivision(0, 0), 0);
  EXPECT_EQ(MathDivision(5, 2), 2.5);
  EXPECT_EQ(MathMax(1, 2), 2);
  EXPECT_EQ(MathMin(1, 2), 1);
  EXPECT_TRUE(MathBetween(1, 1, 3));
  EXPECT_TRUE(MathBetween(3, 1, 3));
  // Reversed bounds are not swapped: nothing lies between 3 and 1.
  EXPECT_FALSE(MathBetween(2, 3, 1));
  EXPECT_EQ(MathPercentOf(50, 200), 25);
  // The base comes first: (250 - 200) / 200 is 25 percent.
  EXPECT_EQ(MathPercentDeviation(200, 250), 25);
  EXPECT_THROW(MathPercentOf(kMax, 1), TVisualArithmeticError);
}

TEST(MathFunctions, RoundTo) {
  // Exact halves round to even: 1250 to hundreds is 12.5, so 1200, and 1350 is 13.5, so 1400. The
  // double nearest to 1.005 lies just below it and gives 1.
  const struct {
    double Value, Decimals, Result;
  } cases[] = {
      {0.125, 2, 0.12},
      {0.375, 2, 0.38},
      {1250, -2, 1200},
      {1350, -2, 1400},
      {1.005, 2, 1},
      {1.2345, 2.5, 1.23},           // 2.5 rounds to 2 places
      {1.23456789, 25, 1.23456789},  // beyond 20 places is 20
      {123456, -25, 0},              // below -20 is -20
      {-kInf, 2, -kInf},
      {5e15, 2, 5e15},
      {2.5, 0, 2},
      {1.2345, 4294967298.0, 1.2345},  // a huge count of places is 20, not its low 32 bits (2)
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(MathRoundTo(c.Value, c.Decimals), c.Result) << c.Value << " " << c.Decimals;
  // An infinite count of places raises, whereas an infinite value passes unchanged.
  EXPECT_THROW(MathRoundTo(1, kInf), TVisualArithmeticError);
  EXPECT_THROW(MathRoundTo(kMax, 2), TVisualArithmeticError);
}

}  // namespace
}  // namespace zelq::formulas
