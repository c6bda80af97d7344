/*
 * Checks the calendar arithmetic and the expansion of periods against tables of expected values,
 * without a database. Dates and times are plain integers whose digits read as the date, such as
 * 20240615 for a day or 123456 for 12:34:56, and the calendar runs from 1990 to 2100. The first
 * tests fix which numbers exist and in what order; names, conversions, offsets and periods build
 * on that. Cases cluster at the edges: leap years, ISO weeks that cross a year, and the first and
 * last day.
 */
#include <gtest/gtest.h>

#include "zelq/dimensions/Calendar.h"
#include "zelq/dimensions/DateInfo.h"

using namespace zelq::dimensions;

// Counts follow from the calendar: 111 years of 365 days plus 27 leap days make 40542 days, as
// 2100 is no leap year. For clock kinds the last number is not the count less one, since the
// digits skip: 86400 seconds end at 235959.
TEST(Calendar, ItemCountsAndNumbering) {
  struct Row {
    TDimensionKind Kind;
    std::int32_t Count, First, Last;
  };
  const Row rows[] = {
      {dkDay, 40542, 19900101, 21001231},
      {dkWeek, 5792, 199001, 210052},
      {dkMonth, 1332, 199001, 210012},
      {dkQuarter, 444, 19901, 21004},
      {dkHalfYear, 222, 19901, 21002},
      {dkYear, 111, 1990, 2100},
      {dkOffsetYear, 111, 1990, 2100},
      {dkDayOfWeek, 7, 1, 7},
      {dkDayOfYear, 366, 1, 366},
      {dkSecond, 86400, 0, 235959},
      {dkMinute, 1440, 0, 2359},
      {dkHour, 24, 0, 23},
      {dkHalfDay, 2, 0, 1},
      {dkSecondOfHour, 3600, 0, 3599},
      {dkMinuteOfHour, 60, 0, 59},
  };
  for (const auto& r : rows) {
    // No number is negative, so -1 can mean that nothing was seen yet, and a kind that starts at 0
    // still counts as ascending.
    std::int32_t count = 0, first = -1, last = -1, previous = -1;
    bool ascending = true;
    ForEachFixedNumber(r.Kind, [&](std::int32_t n) {
      if (first < 0) first = n;
      if (n <= previous) ascending = false;
      previous = last = n;
      ++count;
    });
    EXPECT_EQ(count, r.Count) << r.Kind;
    EXPECT_EQ(first, r.First) << r.Kind;
    EXPECT_EQ(last, r.Last) << r.Kind;
    EXPECT_TRUE(ascending) << r.Kind;
  }
  std::int32_t total = 0;
  // Days and seconds alone make 126942, so the bound is not reached without the smaller kinds.
  for (const auto& f : FixedDimensions()) total += FixedItemCount(f.Kind);
  EXPECT_GT(total, 135000);
}

// An index is the zero-based place of a number in the order of ForEachFixedNumber, and -1 for a
// number that does not exist.
TEST(Calendar, PositionsFollowFromNumbers) {
  for (const auto& f : FixedDimensions()) {
    std::int32_t position = 0;
    bool all = true;
    // After the first mismatch the position is no longer advanced, but the result is false by then
    // and stays so.
    ForEachFixedNumber(f.Kind, [&](std::int32_t n) { all = all && FixedNumberIndex(f.Kind, n) == position++; });
    EXPECT_TRUE(all) << f.Name;
  }
  // Numbers with a plausible shape that name nothing: 2100 has no 29 February, 2021 has only 52
  // ISO weeks, and 126000 would be minute 60. A kind outside the calendar has no index either.
  for (const auto& [kind, number] : std::vector<std::pair<TDimensionKind, std::int32_t>>{{dkDay, 21000229},
                                                                                         {dkDay, 19891231},
                                                                                         {dkWeek, 202153},
                                                                                         {dkMonth, 202413},
                                                                                         {dkQuarter, 20245},
                                                                                         {dkYear, 2101},
                                                                                         {dkSecond, 126000},
                                                                                         {dkMinute, 1260},
                                                                                         {dkHour, 24},
                                                                                         {dkDefault, 1}})
    EXPECT_EQ(FixedNumberIndex(kind, number), -1) << kind << " " << number;
}

TEST(Calendar, NamesAndCaptions) {
  struct Row {
    TDimensionKind Kind;
    std::int32_t Number;
    const char *Name, *Caption1;
  };
  // Number and name may differ: half day 0 is named "1", and second 61 of an hour is padded to
  // "0061".
  const Row rows[] = {
      {dkDay, 19900101, "1990-01-01", "Mon"},
      {dkDay, 21001231, "2100-12-31", "Fri"},
      {dkWeek, 199001, "1990-01", ""},
      {dkMonth, 199001, "1990-01", "Jan"},
      {dkQuarter, 19903, "1990-3", "Jul - Sep"},
      {dkHalfYear, 19902, "1990-2", "Jul - Dec"},
      {dkYear, 2024, "2024", ""},
      {dkOffsetYear, 1990, "1990-1991", ""},
      {dkDayOfWeek, 7, "7", "Sun"},
      {dkDayOfMonth, 1, "01", ""},
      {dkDayOfYear, 5, "005", ""},
      {dkMonthOfYear, 12, "12", "Dec"},
      {dkQuarterOfYear, 2, "2", "Apr - Jun"},
      {dkSecond, 123456, "12:34:56", ""},
      {dkMinute, 905, "09:05", ""},
      {dkHour, 7, "07", ""},
      {dkHalfDay, 0, "1", "AM"},
      {dkHalfDay, 1, "2", "PM"},
      {dkSecondOfHour, 61, "0061", ""},
      {dkMinuteOfHour, 0, "00", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(FixedItemName(r.Kind, r.Number), r.Name);
    // Both captions are filled, but only the first is compared here.
    std::string c1, c2;
    FixedItemCaptions(r.Kind, r.Number, c1, c2);
    EXPECT_EQ(c1, r.Caption1) << r.Name;
  }
  EXPECT_FALSE(IsLastDayOfMonth(19900101));
  EXPECT_TRUE(IsLastDayOfMonth(19900131));
  // 2000 is a leap year and 2100 is not, so February ends on the 29th in one and on the 28th in
  // the other.
  EXPECT_TRUE(IsLastDayOfMonth(20000229));
  EXPECT_TRUE(IsLastDayOfMonth(21000228));
}

TEST(Calendar, WeeksAndLeapYears) {
  EXPECT_EQ(IsoWeeksInYear(2020), 53);
  EXPECT_EQ(IsoWeeksInYear(2021), 52);
  EXPECT_TRUE(IsValidDate({2000, 2, 29}));
  EXPECT_FALSE(IsValidDate({2100, 2, 29}));
  // ISO week 1 is the week of the year's first Thursday. In 2020 that is 2 January, so the week
  // starts on Monday, 30 December 2019.
  EXPECT_EQ(IsoWeekMonday(2020, 1), (TDate{2019, 12, 30}));
  int y, w;
  // 3 January 2021 is a Sunday and still belongs to week 53 of 2020, so the week's year can differ
  // from the date's year.
  IsoWeek({2021, 1, 3}, y, w);
  EXPECT_EQ(y * 100 + w, 202053);
}

TEST(Calendar, Conversions) {
  struct Row {
    TDimensionKind From;
    std::int32_t Number;
    TDimensionKind To;
    std::int32_t OffsetMonth, Expected;
  };
  // The offset month is the first month of an offset year: with 7, 15 June 2024 falls in 2023 and
  // 1 July in 2024. The number may lie before the calendar, as 1989 does here. Going to a finer
  // kind gives the first member, so half day 1 becomes hour 12. A result of -1 means no
  // conversion: date to time, time to date, a weekday to a day, or a source number that does not
  // exist.
  const Row rows[] = {
      {dkDay, 20240615, dkQuarter, 1, 20242},
      {dkDay, 20240615, dkWeekOfYear, 1, 24},
      {dkDay, 20240615, dkWeek, 1, 202424},
      {dkQuarter, 20243, dkYear, 1, 2024},
      {dkWeek, 199001, dkMonth, 1, 199001},
      {dkDay, 19900101, dkDayOfWeek, 1, 1},
      {dkDay, 20240615, dkOffsetYear, 7, 2023},
      {dkDay, 20240701, dkOffsetYear, 7, 2024},
      {dkDay, 20240615, dkOffsetYear, 1, 2024},
      {dkDay, 19900301, dkOffsetYear, 7, 1989},
      {dkOffsetYear, 2023, dkMonth, 7, 202307},
      {dkSecond, 123456, dkHalfDay, 1, 1},
      {dkSecond, 123456, dkSecondOfHour, 1, 34 * 60 + 56},
      {dkHalfDay, 1, dkHour, 1, 12},
      {dkDay, 20240615, dkHour, 1, -1},
      {dkSecond, 10, dkDay, 1, -1},
      {dkDayOfWeek, 3, dkDay, 1, -1},
      {dkDefault, 1000, dkDay, 1, -1},
      {dkMonth, 202413, dkYear, 1, -1},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ConvertNumber(r.From, r.Number, r.To, r.OffsetMonth), r.Expected) << r.From << " " << r.Number;
}

TEST(Calendar, Offsets) {
  struct Row {
    TDimensionKind Kind;
    std::int32_t Number, Offset, Expected;
    // Where the shift leaves the calendar, -1 instead of the day it is held at.
    std::int32_t InCalendar;
  };
  // Day offsets that are multiples of 365 move by years and multiples of 30 by months, with the
  // day held at the month's end: 31 January plus 30 gives 29 February, not 1 March. Years go
  // first: 2190 is both 6 * 365 and 73 * 30, and six years are expected. Seconds, minutes and
  // hours wrap around, so hour 23 plus 49 is 72, which is hour 0. Weekdays and half days do not
  // move. The largest offset must end at the last day without overflowing.
  const Row rows[] = {
      {dkDay, 20240131, 30, 20240229, 20240229},
      {dkDay, 20240131, 360, 20250131, 20250131},
      {dkDay, 20240131, 7, 20240207, 20240207},
      {dkDay, 20240315, -365, 20230315, 20230315},
      {dkDay, 20240315, 2190, 20300315, 20300315},
      {dkDay, 21001231, 1, 21001231, -1},
      {dkDay, 19900101, -1, 19900101, -1},
      {dkDay, 20240101, 0, 20240101, 20240101},
      {dkWeek, 202001, -1, 201952, 201952},
      {dkWeek, 199001, -5, 199001, -1},
      {dkMonth, 202401, -1, 202312, 202312},
      {dkMonth, 210012, 1, 210012, -1},
      {dkQuarter, 20241, 1, 20242, 20242},
      {dkHalfYear, 20242, 1, 20251, 20251},
      {dkYear, 2024, -34, 1990, 1990},
      {dkYear, 2024, -35, 1990, -1},
      {dkOffsetYear, 2024, 1, 2025, 2025},
      {dkSecond, 235950, 20, 10, 10},
      {dkSecond, 10, -20, 235950, 235950},
      {dkMinute, 0, -1, 2359, 2359},
      {dkHour, 0, -1, 23, 23},
      {dkHour, 23, 49, 0, 0},
      {dkDayOfWeek, 3, 1, 3, 3},
      {dkHalfDay, 0, 1, 0, 0},
      {dkDefault, 1000, 5, 1000, 1000},
      {dkDay, 20240101, 2147483647, 21001231, -1},
  };
  for (const auto& r : rows) {
    // The two functions differ only when a shift leaves the calendar: one stops at the edge, the
    // other reports -1.
    EXPECT_EQ(OffsetNumber(r.Kind, r.Number, r.Offset, 1), r.Expected) << r.Kind << " " << r.Number << " " << r.Offset;
    EXPECT_EQ(OffsetNumberInCalendar(r.Kind, r.Number, r.Offset, 1), r.InCalendar)
        << r.Kind << " " << r.Number << " " << r.Offset;
  }
}

namespace {
// Returns the expansion as a new vector, so that a period can be compared in one expression. By
// default the offset year starts in January.
std::vector<std::int32_t> Expand(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset, TDateCalc iCalc,
                                 std::int32_t iOffsetMonth = 1) {
  std::vector<std::int32_t> r;
  ExpandDateNumber(iKind, iNumber, iOffset, iCalc, iOffsetMonth, r);
  return r;
}
}  // namespace

TEST(DateInfo, Periods) {
  auto rolling = Expand(dkDay, 20240315, 0, dcRolling);
  // The rolling year ends on the day itself and starts on 16 March 2023; it has 366 days because
  // 29 February 2024 lies within it.
  ASSERT_EQ(rolling.size(), 366u);
  EXPECT_EQ(rolling.front(), 20230316);
  EXPECT_EQ(rolling.back(), 20240315);
  auto ytd = Expand(dkDay, 20240315, 0, dcYearToDate);
  // 31 days of January, 29 of February and 15 of March.
  EXPECT_EQ(ytd.size(), 75u);
  EXPECT_EQ(Expand(dkDay, 20240315, -365, dcNone), std::vector<std::int32_t>{20230315});
  EXPECT_EQ(Expand(dkDay, 20240315, -30, dcNone), std::vector<std::int32_t>{20240215});
  EXPECT_EQ(Expand(dkDay, 20240315, -7, dcNone), std::vector<std::int32_t>{20240308});
  // The offset is applied first and the period taken from the result: 202403 less 12 months is
  // 202303, whose year is 2023.
  auto months = Expand(dkMonth, 202403, -12, dcYear);
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months.front(), 202301);
  EXPECT_EQ(months.back(), 202312);
  auto offsetYear = Expand(dkMonth, 202403, 0, dcOffsetYear, 7);
  ASSERT_EQ(offsetYear.size(), 12u);
  EXPECT_EQ(offsetYear.front(), 202307);
  EXPECT_EQ(offsetYear.back(), 202406);
  // The offset year starts in July 2023, so up to March 2024 it has nine months.
  auto offsetToDate = Expand(dkMonth, 202403, 0, dcOffsetYearToDate, 7);
  EXPECT_EQ(offsetToDate.size(), 9u);
  EXPECT_EQ(offsetToDate.back(), 202403);
  EXPECT_EQ(Expand(dkQuarter, 20242, 0, dcRolling), (std::vector<std::int32_t>{20233, 20234, 20241, 20242}));
  EXPECT_EQ(Expand(dkQuarter, 20242, 0, dcOffsetYear), std::vector<std::int32_t>{20242});
  // Week 1 of 2020 starts on 30 December 2019, and the expected year is that of this Monday, hence
  // the 52 weeks of 2019.
  auto weeks = Expand(dkWeek, 202001, 0, dcYear);
  ASSERT_EQ(weeks.size(), 52u);
  EXPECT_EQ(weeks.front(), 201901);
  EXPECT_EQ(weeks.back(), 201952);
  EXPECT_EQ(Expand(dkDay, 21001231, 1, dcNone), std::vector<std::int32_t>{21001231});
  EXPECT_EQ(Expand(dkDay, 19900101, -1, dcNone), std::vector<std::int32_t>{19900101});
  EXPECT_EQ(Expand(dkDayOfWeek, 3, 5, dcYear), std::vector<std::int32_t>{3});
  EXPECT_EQ(Expand(dkHalfYear, 20242, 0, dcYear), (std::vector<std::int32_t>{20241, 20242}));
  EXPECT_EQ(Expand(dkYear, 2024, -1, dcRolling), std::vector<std::int32_t>{2023});
  // A month 13 does not exist, so the list stays empty instead of holding a corrected number.
  EXPECT_TRUE(Expand(dkMonth, 202413, 0, dcNone).empty());
  // The first days of the calendar limit a period that reaches before it.
  auto early = Expand(dkDay, 19900105, 0, dcRolling);
  EXPECT_EQ(early.front(), 19900101);
  EXPECT_EQ(early.size(), 5u);
}

TEST(DateInfo, CalcWords) {
  struct Row {
    const char* Text;
    bool Ok;
    TDateCalc Calc;
  };
  // Outer blanks and letter case do not matter, inner blanks do. The empty text and "none" both
  // give dcNone, so only the return value tells them apart.
  const Row rows[] = {{" yeartodate ", true, dcYearToDate},
                      {"YEAR TO DATE", false, dcNone},
                      {"offsetyear", true, dcOffsetYear},
                      {"ROLLING", true, dcRolling},
                      {"", false, dcNone},
                      {"none", true, dcNone}};
  for (const auto& r : rows) {
    // Starts with a value that no row expects, which proves that a failed parse writes dcNone too.
    TDateCalc c = dcYear;
    EXPECT_EQ(ParseDateCalc(r.Text, c), r.Ok) << r.Text;
    EXPECT_EQ(c, r.Calc) << r.Text;
  }
}
