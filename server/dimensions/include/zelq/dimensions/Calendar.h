#pragma once
// The calendar and clock arithmetic behind the 21 fixed dimensions of every database: which
// dimensions there are, how their item numbers and names are formed, how an item number
// of one fixed dimension turns into the related number of another (a day into its week,
// a second into its hour), and how a number is shifted by an offset. Everything here works
// on numbers only, holds no state and may be called from any thread; the dimension layer
// looks the numbers up in its item lists. Texts are fixed: English short day and month
// names, ":" between hours, minutes and seconds, nothing taken from the machine's locale.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelq::dimensions {

enum TDimensionKind : std::uint8_t {
  dkDefault = 0,
  dkDay,
  dkWeek,
  dkMonth,
  dkQuarter,
  dkHalfYear,
  dkYear,
  dkOffsetYear,
  dkDayOfWeek,
  dkDayOfMonth,
  dkDayOfYear,
  dkWeekOfYear,
  dkMonthOfYear,
  dkQuarterOfYear,
  dkHalfYearOfYear,
  dkSecond,
  dkMinute,
  dkHour,
  dkHalfDay,
  dkSecondOfMinute,
  dkSecondOfHour,
  dkMinuteOfHour,
};
inline constexpr int DimensionKindCount = 22;

constexpr bool IsDateMainKind(TDimensionKind k) { return k >= dkDay && k <= dkOffsetYear; }
constexpr bool IsDateNumberKind(TDimensionKind k) { return k >= dkDayOfWeek && k <= dkHalfYearOfYear; }
constexpr bool IsTimeMainKind(TDimensionKind k) { return k >= dkSecond && k <= dkHalfDay; }
constexpr bool IsTimeNumberKind(TDimensionKind k) { return k >= dkSecondOfMinute && k <= dkMinuteOfHour; }
constexpr bool IsDateKind(TDimensionKind k) { return IsDateMainKind(k) || IsDateNumberKind(k); }
constexpr bool IsTimeKind(TDimensionKind k) { return IsTimeMainKind(k) || IsTimeNumberKind(k); }

// One built-in dimension: its number (100 to 212), built-in name, kind and the bucket count
// a name index of its items would want (the built-in items themselves are found by their
// numbers and take none).
struct TFixedDimension {
  std::int32_t Number;
  const char* Name;
  TDimensionKind Kind;
  std::int32_t HashSize;
};
inline constexpr int FixedDimensionCount = 21;
// In the order in which a database builds them (by number).
const std::array<TFixedDimension, FixedDimensionCount>& FixedDimensions();
// Null for a number or kind that no fixed dimension has.
const TFixedDimension* FixedDimensionOfNumber(std::int32_t iNumber);
const TFixedDimension* FixedDimensionOfKind(TDimensionKind iKind);
// "Date" for calendar kinds, "Time" for clock kinds, "Custom" otherwise.
const char* DimensionKindGroup(TDimensionKind iKind);

inline constexpr int FirstCalendarYear = 1990;
inline constexpr int LastCalendarYear = 2100;

// A day of the proleptic Gregorian calendar.
struct TDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  friend bool operator==(const TDate&, const TDate&) = default;
};
// Days since 1970-01-01 and back.
int DaysFromDate(const TDate& iDate);
TDate DateFromDays(int iDays);
bool IsValidDate(const TDate& iDate);
bool IsLeapYear(int iYear);
int DaysInMonth(int iYear, int iMonth);
// 1 = Monday ... 7 = Sunday.
int IsoWeekday(const TDate& iDate);
void IsoWeek(const TDate& iDate, int& oIsoYear, int& oWeek);
int IsoWeeksInYear(int iYear);
// The Monday of ISO week iWeek of iIsoYear.
TDate IsoWeekMonday(int iIsoYear, int iWeek);
int DayOfYear(const TDate& iDate);
// Keeps the day of the month, falling back to the last day of a shorter month.
TDate AddMonths(const TDate& iDate, int iMonths);
TDate AddDays(const TDate& iDate, int iDays);
// Limited to 1990-01-01 .. 2100-12-31.
TDate ClampToCalendar(const TDate& iDate);

const char* ShortDayName(int iIsoWeekday);  // "Mon" .. "Sun"
const char* ShortMonthName(int iMonth);     // "Jan" .. "Dec"

// Calling NumberFunction for every item number of a fixed dimension in ascending order.
// iOffsetMonth only matters for OffsetYear (it does not change the numbers).
template <typename F>
void ForEachFixedNumber(TDimensionKind iKind, F&& iFunction);
// The number of items of a fixed kind.
std::int32_t FixedItemCount(TDimensionKind iKind);

// The position of a number among the built-in items of its fixed kind (ascending, as
// ForEachFixedNumber gives them), or -1 when no built-in item has it. Arithmetic, no search.
std::int32_t FixedNumberIndex(TDimensionKind iKind, std::int32_t iNumber);

// The item name and the captions of a built-in item (Caption1, Caption2; empty when none).
std::string FixedItemName(TDimensionKind iKind, std::int32_t iNumber);
void FixedItemCaptions(TDimensionKind iKind, std::int32_t iNumber, std::string& oCaption1, std::string& oCaption2);
// Caption1 of a built-in item as one copy shared by every item that has it (the captions
// repeat: day and month names, quarters, halves); empty when it has none. Caption2 is the
// name of a day and empty otherwise.
const std::string& FixedItemCaption1(TDimensionKind iKind, std::int32_t iNumber);
// The number of the built-in item that a name may be, read from its digits (blanks at both
// ends ignored), or -1 when the name cannot be one. The caller compares the name of the item
// of that number: "2024-1-5" reads as a number too.
std::int32_t FixedNameNumber(TDimensionKind iKind, std::string_view iName);
// Whether a Day number is the last day of its month (the attribute "LastDayOfMonth").
bool IsLastDayOfMonth(std::int32_t iDayNumber);

// The representative date of a calendar item (Day itself, the Monday of a week, the first
// day of a month, quarter, half or year, the first day of the offset month of an offset
// year); false for a number that is no date of that kind or a kind without dates.
bool NumberToDate(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffsetMonth, TDate& oDate);
// The number of the item of kind iKind (Day .. HalfYearOfYear) that holds the date.
std::int32_t DateToNumber(TDimensionKind iKind, const TDate& iDate, std::int32_t iOffsetMonth);
// The representative time of day of a clock item in seconds; false for others.
bool NumberToSeconds(TDimensionKind iKind, std::int32_t iNumber, std::int32_t& oSeconds);
// The number of the item of kind iKind (Second .. MinuteOfHour) that holds the time of day.
std::int32_t SecondsToNumber(TDimensionKind iKind, std::int32_t iSeconds);

// The number of the related item in the target kind; -1 when there is none (a calendar
// number asked for a clock kind, kinds without links, numbers that are no date or time).
// The caller checks that the number has an item in the target dimension.
std::int32_t ConvertNumber(TDimensionKind iKind, std::int32_t iNumber, TDimensionKind iTarget,
                           std::int32_t iOffsetMonth);

// A day offset counts whole years when it is a multiple of 360 or 365, whole months when
// it is a multiple of 30, days otherwise; shifts a day by it.
TDate ShiftDayByOffset(const TDate& iDate, std::int32_t iOffset);
// The number shifted by iOffset units of its kind (Day .. OffsetYear, Second .. Hour);
// calendar results are limited to the calendar range, times wrap around midnight. Other
// kinds, offset 0 and numbers that are no date or time give iNumber.
std::int32_t OffsetNumber(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset, std::int32_t iOffsetMonth);
// As OffsetNumber, but a calendar number shifted past the calendar's first or last day
// gives -1 instead of that day, so that two numbers never land on one.
std::int32_t OffsetNumberInCalendar(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset,
                                    std::int32_t iOffsetMonth);

// ---- implementation of the template ----

template <typename F>
void ForEachFixedNumber(TDimensionKind iKind, F&& iFunction) {
  switch (iKind) {
    case dkDay:
      for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y)
        for (int m = 1; m <= 12; ++m)
          for (int d = 1, n = DaysInMonth(y, m); d <= n; ++d) iFunction(y * 10000 + m * 100 + d);
      break;
    case dkWeek:
      for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y)
        for (int w = 1, n = IsoWeeksInYear(y); w <= n; ++w) iFunction(y * 100 + w);
      break;
    case dkMonth:
      for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y)
        for (int m = 1; m <= 12; ++m) iFunction(y * 100 + m);
      break;
    case dkQuarter:
      for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y)
        for (int q = 1; q <= 4; ++q) iFunction(y * 10 + q);
      break;
    case dkHalfYear:
      for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y)
        for (int h = 1; h <= 2; ++h) iFunction(y * 10 + h);
      break;
    case dkYear:
    case dkOffsetYear:
      for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y) iFunction(y);
      break;
    case dkDayOfWeek:
      for (int i = 1; i <= 7; ++i) iFunction(i);
      break;
    case dkDayOfMonth:
      for (int i = 1; i <= 31; ++i) iFunction(i);
      break;
    case dkDayOfYear:
      for (int i = 1; i <= 366; ++i) iFunction(i);
      break;
    case dkWeekOfYear:
      for (int i = 1; i <= 53; ++i) iFunction(i);
      break;
    case dkMonthOfYear:
      for (int i = 1; i <= 12; ++i) iFunction(i);
      break;
    case dkQuarterOfYear:
      for (int i = 1; i <= 4; ++i) iFunction(i);
      break;
    case dkHalfYearOfYear:
      for (int i = 1; i <= 2; ++i) iFunction(i);
      break;
    case dkSecond:
      for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
          for (int s = 0; s < 60; ++s) iFunction(h * 10000 + m * 100 + s);
      break;
    case dkMinute:
      for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m) iFunction(h * 100 + m);
      break;
    case dkHour:
      for (int i = 0; i < 24; ++i) iFunction(i);
      break;
    case dkHalfDay:
      for (int i = 0; i < 2; ++i) iFunction(i);
      break;
    case dkSecondOfMinute:
    case dkMinuteOfHour:
      for (int i = 0; i < 60; ++i) iFunction(i);
      break;
    case dkSecondOfHour:
      for (int i = 0; i < 3600; ++i) iFunction(i);
      break;
    default: break;
  }
}

}  // namespace zelq::dimensions
