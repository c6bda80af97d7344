/*
 * Checks the value type that holds null, a boolean, a number or a string: its text form, its
 * conversions and its type names. The text cases run through one parameterized test, the others
 * call the conversions directly. Input that cannot be converted gives 0 or false instead of an
 * error.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "zelq/client/Value.h"

namespace zelq::client {
namespace {

struct TTextCase {
  const char* Name;
  TValue Value;
  const char* Text;
  // GoogleTest finds this function by argument type and prints the case by its name instead of its
  // raw bytes.
  friend void PrintTo(const TTextCase& iCase, std::ostream* oStream) { *oStream << iCase.Name; }
};

class ClientValueText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ClientValueText, AsStringUsesTheFixedFormat) {
  EXPECT_EQ(GetParam().Value.AsString(), GetParam().Text);
}

// Doubles are written with at most 15 significant digits, so 0.1 + 0.2 gives 0.3, and negative
// zero loses its sign. The lambda makes each Name part of the test's name, so names must be unique
// and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    , ClientValueText,
    ::testing::Values(TTextCase{"Null", TValue(), ""}, TTextCase{"True", TValue(true), "True"},
                      TTextCase{"False", TValue(false), "False"}, TTextCase{"Zero", TValue(0.0), "0"},
                      TTextCase{"NegativeZero", TValue(-0.0), "0"}, TTextCase{"Half", TValue(0.5), "0.5"},
                      TTextCase{"FifteenDigits", TValue(0.1 + 0.2), "0.3"},
                      TTextCase{"Large", TValue(1e20), "1E20"}, TTextCase{"Small", TValue(1.5e-7), "1.5E-7"},
                      TTextCase{"Rounded", TValue(123456789012345678.0), "1.23456789012346E17"},
                      TTextCase{"Whole", TValue(1234567.0), "1234567"},
                      TTextCase{"MinusInfinity", TValue(-std::numeric_limits<double>::infinity()), "-INF"},
                      TTextCase{"NaN", TValue(std::numeric_limits<double>::quiet_NaN()), "NAN"},
                      TTextCase{"Int64Min", TValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
                      TTextCase{"Integer", TValue(std::int32_t{-42}), "-42"},
                      TTextCase{"String", TValue("é x"), "é x"}),
    [](const auto& iInfo) { return std::string(iInfo.param.Name); });

TEST(ClientValue, DoubleTextIgnoresTheMachineLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The copy is needed because a later setlocale call may overwrite the string behind the pointer.
  // If neither locale can be set, the old one is still in force and the skip has nothing to
  // restore.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(TValue(2.5).AsString(), "2.5");
  EXPECT_DOUBLE_EQ(TValue("2.5").AsDouble(), 2.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ClientValue, ConversionsBetweenTypes) {
  EXPECT_DOUBLE_EQ(TValue(" 12.25 ").AsDouble(), 12.25);
  EXPECT_DOUBLE_EQ(TValue("12,25").AsDouble(), 0);  // only "." separates decimals
  EXPECT_DOUBLE_EQ(TValue("abc").AsDouble(), 0);
  EXPECT_TRUE(std::isinf(TValue("-INF").AsDouble()));
  EXPECT_DOUBLE_EQ(TValue(std::int64_t{1} << 53).AsDouble(), 9007199254740992.0);

  // Halves round away from zero, on both sides. Numbers outside the range and NaN give 0 instead
  // of being cut to the nearest limit.
  EXPECT_EQ(TValue(2.5).AsInt64(), 3);
  EXPECT_EQ(TValue(-2.5).AsInt64(), -3);
  EXPECT_EQ(TValue(1e300).AsInt64(), 0);
  EXPECT_EQ(TValue(std::numeric_limits<double>::quiet_NaN()).AsInt64(), 0);
  // This text has to be read as an integer: a double cannot hold the value and would round it up
  // to 2^63, which is out of range.
  EXPECT_EQ(TValue("9223372036854775807").AsInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TValue("+17").AsInt64(), 17);
  EXPECT_EQ(TValue("1.6").AsInt64(), 2);
  EXPECT_EQ(TValue(std::int64_t{1} << 40).AsInteger(), 0);  // does not fit
  EXPECT_EQ(TValue(std::int64_t{-7}).AsInteger(), -7);

  EXPECT_TRUE(TValue(" yes ").AsBoolean());
  EXPECT_TRUE(TValue("True").AsBoolean());
  EXPECT_FALSE(TValue("False").AsBoolean());
  EXPECT_FALSE(TValue("maybe").AsBoolean());
  // Anything but zero is true, even a number that would round to 0 as an integer.
  EXPECT_TRUE(TValue(0.1).AsBoolean());
  EXPECT_FALSE(TValue().AsBoolean());
}

TEST(ClientValue, TypeFollowsTheStoredAlternative) {
  EXPECT_EQ(TValue().Type(), ftNone);
  EXPECT_TRUE(TValue().IsNull());
  EXPECT_EQ(TValue(true).Type(), ftBoolean);
  EXPECT_EQ(TValue(1.0).Type(), ftDouble);
  EXPECT_EQ(TValue(std::int64_t{1}).Type(), ftInt64);
  EXPECT_EQ(TValue(1).Type(), ftInteger);
  EXPECT_EQ(TValue("x").Type(), ftString);  // not bool, although a pointer converts to bool
  // Equality compares the type too, so the same number stored as ftInteger and as ftInt64 is not
  // equal.
  EXPECT_NE(TValue(1), TValue(std::int64_t{1}));
}

TEST(ClientValue, TypeNamesAreExact) {
  TFieldType t;
  for (TFieldType want : {ftBoolean, ftDouble, ftInt64, ftInteger, ftString}) {
    ASSERT_TRUE(TryFieldTypeFromName(FieldTypeName(want), t));
    EXPECT_EQ(t, want);
  }
  EXPECT_FALSE(TryFieldTypeFromName("string", t));
  EXPECT_FALSE(TryFieldTypeFromName("", t));
  // After the loop t held ftString, so this shows that a failed lookup resets it.
  EXPECT_EQ(t, ftNone);
}

}  // namespace
}  // namespace zelq::client
