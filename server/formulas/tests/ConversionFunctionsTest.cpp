/*
 * Checks the text conversions behind formula items against tables of inputs and expected texts:
 * number pictures, reading dates in several orders, and day counts. The first two tests loop over
 * their cases with non-fatal expectations, so one run shows every case that fails. Unreadable
 * dates are expected to give an empty text or a count of 0, not an exception.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ConversionFunctions.h"

namespace zelq::formulas {
namespace {

// Halves round away from zero, so 2.25 gives 2.3 and -2.25 gives -2.3. The section is chosen after
// rounding, which is why 0.001 takes the zero section. In "##0.0E+0" the three places before the
// point stay filled: 12345 becomes 123.45 with exponent 2, then 123.5E+2. A percent sign is plain
// text and does not multiply by 100.
TEST(ConversionFunctions, FormatFloatPictures) {
  const struct {
    const char* Picture;
    double Value;
    const char* Text;
  } cases[] = {
      {"0.00", 3, "3.00"},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0", 123, "123"},
      {"#,##0", -1234, "-1,234"},
      {"0", 2.5, "3"},
      {"0.0", 2.25, "2.3"},
      {"0.0", -2.25, "-2.3"},
      {"0.00", 1.005, "1.00"},  // 1.005 is just below: the 18 digits are 1.00499999999999989
      {"0.##", 1, "1"},
      {"0.##", 1.5, "1.5"},
      {"#.##", 0, ""},
      {"#.00", 0.5, ".50"},
      {".00", 12.5, "12.50"},
      {"000", 7, "007"},
      {"0,000", 5, "0,005"},
      {"0.00", 0.05, "0.05"},
      {"0.0", 0.96, "1.0"},
      {"0.00", 999.999, "1000.00"},
      {"#,##0.00;(#,##0.00);\"zero\"", -1234.5, "(1,234.50)"},
      {"#,##0.00;(#,##0.00);\"zero\"", 0, "zero"},
      {"#,##0.00;(#,##0.00);\"zero\"", 0.001, "zero"},  // rounds to zero
      {"0.00;;", -2, "-2.00"},                          // empty sections fall back to the first
      {"0.0", -0.01, "0.0"},                            // no minus on a zero
      {"\"$\"0.00 'a;b'", -5, "-$5.00 a;b"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E-00", 12345, "1.23E04"},
      {"0.00e-0", 0.00012345, "1.23e-4"},
      {"##0.0E+0", 12345, "123.5E+2"},
      {"0.0E+00", 0, "0.0E+00"},
      {"0", 1e17, "100000000000000000"},
      {"0", 123456789012345678.0, "123456789012345680"},            // at most 17 digits
      {"0.000000000000000000000", 0.1, "0.100000000000000010000"},  // 18 digits, then 17
      {"0", 1e18, "1E18"},                                          // too big for digits without an exponent
      {"", 1.5, "1.5"},
      {"0.00", std::numeric_limits<double>::infinity(), "INF"},
      {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
      {"abc", 5, "abc"},
      {"0%", 12, "12%"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.Picture, c.Value), c.Text) << c.Picture << " " << c.Value;
}

// The first of the letters Y or E, M and D in the format sets the order, and an empty format means
// year first. The expected year is written without padding, so year 1 gives 1-01-01. A separator
// after the third number is ignored, but one after the second requires a third number.
TEST(ConversionFunctions, ReadDateText) {
  const struct {
    const char *Text, *Format, *Separator, *Result;
  } cases[] = {
      {"2024-02-29", "", "", "2024-02-29"},
      {"2023-02-29", "", "", ""},
      {"31.12.2023", "DD.MM.YYYY", ".", "2023-12-31"},
      {"1/2/2023", "M/D/YYYY", "/", "2023-01-02"},
      {"2024-01-15 and more", "", "", ""},
      {" 2024 - 1 - 15 - ", "", "", "2024-01-15"},
      {"0001-01-01", "", "", "1-01-01"},
      {"9999-12-31", "", "", "9999-12-31"},
      {"10000-01-01", "", "", ""},
      {"0000-01-01", "", "", ""},
      {"00002024-3-4", "", "", "2024-03-04"},  // leading zeros do not count
      {"3-4", "", "", "2026-03-04"},           // two numbers: this year
      {"3.4", "dd.mm.yyyy", ".", "2026-04-03"},
      {"24-3-4", "", "", "2024-03-04"},  // two digits: 1976 ... 2075
      {"75-3-4", "", "", "2075-03-04"},
      {"76-3-4", "", "", "1976-03-04"},
      {"024-3-4", "", "", "24-03-04"},  // three digits are the year itself
      {"3/4/5", "mm/dd/yy", "/", "2005-03-04"},
      {"3/4/5", "xyz", "/", "2003-04-05"},  // y comes first
      {"3/4/5", "abc", "/", "2005-03-04"},  // none of the letters: month-day-year
      {"3/4/5", "Era", "/", "2003-04-05"},  // E is year first as well
      {"2024--01", "", "", ""},
      {"2024-01-", "", "", ""},
      {"", "", "", ""},
      {"2024x01x02", "", "xyz", "2024-01-02"},  // the first character is the separator
  };
  // The current year is passed in as 2026, so the results do not depend on the day of the run. It
  // fills in a missing year and places the window for two-digit years: 75 becomes 2075 and 76
  // becomes 1976.
  for (const auto& c : cases)
    EXPECT_EQ(ReadDateText(c.Text, c.Format, c.Separator, 2026), c.Result) << c.Text << " " << c.Format;
}

TEST(ConversionFunctions, DaysBetweenTexts) {
  // 31 days of January and 29 of February in a leap year make 60. The next line swaps the dates,
  // as the count carries no sign.
  EXPECT_EQ(DaysBetweenTexts("2024-01-01", "2024-03-01"), 60);
  EXPECT_EQ(DaysBetweenTexts("2024-03-01", "2024-01-01"), 60);
  EXPECT_EQ(DaysBetweenTexts("20240101", "2024/03/01"), 60);
  // Month and day need two digits here, although ReadDateText accepts 2024-1-15.
  EXPECT_EQ(DaysBetweenTexts("2024-1-1", "2024-03-01"), 0);
  EXPECT_EQ(DaysBetweenTexts("2023-02-30", "2024-03-01"), 0);
  EXPECT_EQ(DaysBetweenTexts("0001-01-01", "9999-12-31"), 3652058);
  // Year 0 is refused; as a real date it would be one day away.
  EXPECT_EQ(DaysBetweenTexts("0000-12-31", "0001-01-01"), 0);
  EXPECT_EQ(DaysBetweenTexts(TodayText(), TodayText()), 0);
  // The line above would also see 0 if today's text were unreadable. Getting the same text back
  // shows that it is a valid date in the form ReadDateText writes.
  EXPECT_EQ(ReadDateText(TodayText(), "", "", CurrentYear()), TodayText());
}

}  // namespace
}  // namespace zelq::formulas
