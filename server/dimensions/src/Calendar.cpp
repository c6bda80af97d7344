/*
 * Maps the built-in calendar and clock items between their packed decimal numbers, positions,
 * names, captions, dates and seconds of the day. A conversion between kinds runs through a common
 * middle: NumberToDate and DateToNumber for dates, NumberToSeconds and SecondsToNumber for times.
 * Shifting takes the same route, then either holds a date at the ends of the calendar or reports
 * that it left it, while times wrap around midnight. All date arithmetic rests on one day count
 * with 1970-01-01 as day 0. Apart from two tables filled on first use and constant afterwards, no
 * state is kept between calls.
 */
#include "zelq/dimensions/Calendar.h"

#include <algorithm>

namespace zelq::dimensions {

namespace {

// Each number and each kind occurs once, so both lookups below can stop at the first match.
constexpr std::array<TFixedDimension, FixedDimensionCount> kFixed = {{
    {100, "Day", dkDay, 40260},
    {101, "Week", dkWeek, 5830},
    {102, "Month", dkMonth, 1320},
    {103, "Quarter", dkQuarter, 440},
    {104, "HalfYear", dkHalfYear, 220},
    {105, "Year", dkYear, 110},
    {106, "OffsetYear", dkOffsetYear, 110},
    {110, "DayOfWeek", dkDayOfWeek, 7},
    {111, "DayOfMonth", dkDayOfMonth, 31},
    {112, "DayOfYear", dkDayOfYear, 366},
    {113, "WeekOfYear", dkWeekOfYear, 53},
    {114, "MonthOfYear", dkMonthOfYear, 12},
    {115, "QuarterOfYear", dkQuarterOfYear, 12},
    {116, "HalfYearOfYear", dkHalfYearOfYear, 2},
    {200, "Second", dkSecond, 86400},
    {201, "Minute", dkMinute, 1440},
    {202, "Hour", dkHour, 24},
    {203, "HalfDay", dkHalfDay, 2},
    {210, "SecondOfMinute", dkSecondOfMinute, 60},
    {211, "SecondOfHour", dkSecondOfHour, 3600},
    {212, "MinuteOfHour", dkMinuteOfHour, 60},
}};

// Monday comes first, so an ISO weekday of 1 to 7 minus one is the index.
constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pads with zeros up to the width and never cuts a longer number; a minus sign goes in front of
// the padding and is not counted in the width.
std::string Digits(int iValue, int iWidth) {
  std::string s = std::to_string(iValue < 0 ? -iValue : iValue);
  if (static_cast<int>(s.size()) < iWidth) s.insert(0, static_cast<std::size_t>(iWidth) - s.size(), '0');
  return iValue < 0 ? "-" + s : s;
}

int QuarterOfMonth(int iMonth) { return (iMonth - 1) / 3 + 1; }
int HalfOfMonth(int iMonth) { return iMonth <= 6 ? 1 : 2; }

// Names the first and last month of the quarter: quarter 2 gives first = 4, so indexes 3 and 5 and
// the text "Apr - Jun".
std::string QuarterCaption(int iQuarter) {
  const int first = (iQuarter - 1) * 3 + 1;
  return std::string(kMonths[first - 1]) + " - " + kMonths[first + 1];
}
std::string HalfCaption(int iHalf) { return iHalf == 2 ? "Jul - Dec" : "Jan - Jun"; }

// Both ends belong to the calendar.
const TDate kFirstDay{FirstCalendarYear, 1, 1};
const TDate kLastDay{LastCalendarYear, 12, 31};

// The year in which the offset year that holds the date starts.
int OffsetYearOf(const TDate& iDate, std::int32_t iOffsetMonth) {
  // With offset month 4, 2024-03-31 still belongs to offset year 2023 and 2024-04-01 opens 2024.
  return iDate.Month < iOffsetMonth ? iDate.Year - 1 : iDate.Year;
}

// A month outside 1 to 12 falls back to January, which makes the offset year equal to the calendar
// year.
std::int32_t ValidOffsetMonth(std::int32_t iMonth) { return iMonth >= 1 && iMonth <= 12 ? iMonth : 1; }

}  // namespace

const std::array<TFixedDimension, FixedDimensionCount>& FixedDimensions() { return kFixed; }

// The result points into the constant table, so it stays valid and must not be freed; null means
// that no built-in dimension has this number.
const TFixedDimension* FixedDimensionOfNumber(std::int32_t iNumber) {
  for (const auto& f : kFixed)
    if (f.Number == iNumber) return &f;
  return nullptr;
}

const TFixedDimension* FixedDimensionOfKind(TDimensionKind iKind) {
  for (const auto& f : kFixed)
    if (f.Kind == iKind) return &f;
  return nullptr;
}

const char* DimensionKindGroup(TDimensionKind iKind) {
  if (IsDateKind(iKind)) return "Date";
  if (IsTimeKind(iKind)) return "Time";
  return "Custom";
}

// Days from civil (H. Hinnant's algorithm), exact for every Gregorian date.
int DaysFromDate(const TDate& iDate) {
  // The year is counted from March, so a leap day is the last day of its year and does not move
  // the months after it.
  int y = iDate.Year - (iDate.Month <= 2 ? 1 : 0);
  // Integer division rounds towards zero; taking off 399 first makes it round down for negative
  // years.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int m = iDate.Month;
  // The five months from March to July have 153 days together, and so do the next five, which lets
  // one formula give the days before a month. For 2024-03-01 it yields 0, doe is 8766 and the
  // result 19783.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + iDate.Day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromDate: 19783 gives era 5, doe 8766, yoe 24 and doy 0, which is 2024-03-01
// again.
TDate DateFromDays(int iDays) {
  const int z = iDays + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day 1460 of an era is the 29 February that
  // ends its year 3: (1460 - 1) / 365 is 3, where a plain division would already say 4.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  // January and February are months 10 and 11 of the March year, so they belong to the next
  // calendar year, which the last line adds.
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return TDate{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool IsLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int DaysInMonth(int iYear, int iMonth) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the array index; the 0 also makes every day from 1 up fail the check in IsValidDate.
  if (iMonth < 1 || iMonth > 12) return 0;
  return iMonth == 2 && IsLeapYear(iYear) ? 29 : days[iMonth - 1];
}

bool IsValidDate(const TDate& iDate) {
  return iDate.Year >= 1 && iDate.Year <= 9999 && iDate.Month >= 1 && iDate.Month <= 12 && iDate.Day >= 1 &&
         iDate.Day <= DaysInMonth(iDate.Year, iDate.Month);
}

// Returns 1 for Monday to 7 for Sunday. The added 7 keeps the remainder positive for days before
// 1970: day -1 gives (-1 + 7 + 3) % 7 = 2, so 3, a Wednesday.
int IsoWeekday(const TDate& iDate) {
  // 1970-01-01 was a Thursday (4).
  const int r = ((DaysFromDate(iDate) % 7) + 7 + 3) % 7;
  return r + 1;
}

TDate IsoWeekMonday(int iIsoYear, int iWeek) {
  // 4 January lies in ISO week 1 of its year whatever its weekday, so the Monday on or before it
  // starts that week. For 2021 this is 4 January itself.
  const TDate jan4{iIsoYear, 1, 4};
  const int monday1 = DaysFromDate(jan4) - (IsoWeekday(jan4) - 1);
  return DateFromDays(monday1 + (iWeek - 1) * 7);
}

// The ISO year can differ from the year of the date: 2021-01-01 is a Friday, its Thursday is
// 2020-12-31, day 366 of 2020, and the result is week 53 of 2020.
void IsoWeek(const TDate& iDate, int& oIsoYear, int& oWeek) {
  // The week belongs to the year of its Thursday.
  const int days = DaysFromDate(iDate);
  const TDate thursday = DateFromDays(days - (IsoWeekday(iDate) - 1) + 3);
  oIsoYear = thursday.Year;
  oWeek = (DayOfYear(thursday) - 1) / 7 + 1;
}

// 28 December is always in the last ISO week of its year, while the 29th to 31st may already fall
// into week 1 of the next.
int IsoWeeksInYear(int iYear) {
  int y, w;
  IsoWeek(TDate{iYear, 12, 28}, y, w);
  return w;
}

int DayOfYear(const TDate& iDate) { return DaysFromDate(iDate) - DaysFromDate(TDate{iDate.Year, 1, 1}) + 1; }

// Keeps the day of the month where it exists and otherwise takes the last one: 2024-01-31 plus one
// month is 2024-02-29. Going back a month from there gives 2024-01-29, so a shift is not always
// reversible.
TDate AddMonths(const TDate& iDate, int iMonths) {
  const int total = iDate.Year * 12 + (iDate.Month - 1) + iMonths;
  int y = total / 12, m = total % 12;
  // Only a negative total leaves a negative remainder; borrowing a year brings the month back to 0
  // to 11.
  if (m < 0) {
    m += 12;
    --y;
  }
  TDate r{y, m + 1, iDate.Day};
  r.Day = std::min(r.Day, DaysInMonth(r.Year, r.Month));
  return r;
}

TDate AddDays(const TDate& iDate, int iDays) { return DateFromDays(DaysFromDate(iDate) + iDays); }

TDate ClampToCalendar(const TDate& iDate) {
  const int d = DaysFromDate(iDate);
  if (d < DaysFromDate(kFirstDay)) return kFirstDay;
  if (d > DaysFromDate(kLastDay)) return kLastDay;
  return iDate;
}

const char* ShortDayName(int iIsoWeekday) { return iIsoWeekday >= 1 && iIsoWeekday <= 7 ? kDays[iIsoWeekday - 1] : ""; }
const char* ShortMonthName(int iMonth) { return iMonth >= 1 && iMonth <= 12 ? kMonths[iMonth - 1] : ""; }

// Turns a number into its zero-based position within its kind, or -1 if the kind has no such
// number. It checks strictly, unlike NumberToDate, which reads a quarter digit outside 1 to 4 as
// the first quarter.
std::int32_t FixedNumberIndex(TDimensionKind iKind, std::int32_t iNumber) {
  // Weeks before each calendar year, for the position of a week.
  static const std::array<std::int32_t, LastCalendarYear - FirstCalendarYear + 2> weeksBefore = [] {
    // One entry more than there are years: the first stays 0 and each later one adds the weeks of
    // the year before it. A plain factor would not do, since ISO years have 52 or 53 weeks.
    std::array<std::int32_t, LastCalendarYear - FirstCalendarYear + 2> r{};
    for (int y = FirstCalendarYear; y <= LastCalendarYear; ++y)
      r[static_cast<std::size_t>(y - FirstCalendarYear + 1)] =
          r[static_cast<std::size_t>(y - FirstCalendarYear)] + IsoWeeksInYear(y);
    return r;
  }();
  const auto inYears = [](int iYear) { return iYear >= FirstCalendarYear && iYear <= LastCalendarYear; };
  const auto in = [](std::int32_t iValue, std::int32_t iLow, std::int32_t iHigh) {
    return iValue >= iLow && iValue <= iHigh;
  };
  switch (iKind) {
    case dkDay: {
      // Day numbers are packed as year, month, day: 20240131 splits into 2024, 1 and 31.
      const TDate d{iNumber / 10000, iNumber / 100 % 100, iNumber % 100};
      if (!inYears(d.Year) || !IsValidDate(d)) return -1;
      return DaysFromDate(d) - DaysFromDate(kFirstDay);
    }
    case dkWeek: {
      const int y = iNumber / 100, w = iNumber % 100;
      if (!inYears(y) || w < 1 || w > IsoWeeksInYear(y)) return -1;
      return weeksBefore[static_cast<std::size_t>(y - FirstCalendarYear)] + w - 1;
    }
    case dkMonth:
      return inYears(iNumber / 100) && in(iNumber % 100, 1, 12)
                 ? (iNumber / 100 - FirstCalendarYear) * 12 + iNumber % 100 - 1
                 : -1;
    case dkQuarter:
      return inYears(iNumber / 10) && in(iNumber % 10, 1, 4) ? (iNumber / 10 - FirstCalendarYear) * 4 + iNumber % 10 - 1
                                                             : -1;
    case dkHalfYear:
      return inYears(iNumber / 10) && in(iNumber % 10, 1, 2) ? (iNumber / 10 - FirstCalendarYear) * 2 + iNumber % 10 - 1
                                                             : -1;
    case dkYear:
    case dkOffsetYear: return inYears(iNumber) ? iNumber - FirstCalendarYear : -1;
    case dkDayOfWeek: return in(iNumber, 1, 7) ? iNumber - 1 : -1;
    case dkDayOfMonth: return in(iNumber, 1, 31) ? iNumber - 1 : -1;
    case dkDayOfYear: return in(iNumber, 1, 366) ? iNumber - 1 : -1;
    case dkWeekOfYear: return in(iNumber, 1, 53) ? iNumber - 1 : -1;
    case dkMonthOfYear: return in(iNumber, 1, 12) ? iNumber - 1 : -1;
    case dkQuarterOfYear: return in(iNumber, 1, 4) ? iNumber - 1 : -1;
    case dkHalfYearOfYear: return in(iNumber, 1, 2) ? iNumber - 1 : -1;
    case dkSecond: {
      const int h = iNumber / 10000, m = iNumber / 100 % 100, sec = iNumber % 100;
      // 133005 is 13:30:05 and gives 13 * 3600 + 30 * 60 + 5 = 48605. The range check alone would
      // let 126000 pass, so minutes and seconds are tested separately.
      return in(iNumber, 0, 235959) && m < 60 && sec < 60 && h < 24 ? h * 3600 + m * 60 + sec : -1;
    }
    case dkMinute: return in(iNumber, 0, 2359) && iNumber % 100 < 60 ? iNumber / 100 * 60 + iNumber % 100 : -1;
    case dkHour: return in(iNumber, 0, 23) ? iNumber : -1;
    case dkHalfDay: return in(iNumber, 0, 1) ? iNumber : -1;
    case dkSecondOfMinute:
    case dkMinuteOfHour: return in(iNumber, 0, 59) ? iNumber : -1;
    case dkSecondOfHour: return in(iNumber, 0, 3599) ? iNumber : -1;
    default: return -1;
  }
}

// Counts by walking the numbers of the kind, so the cost grows with the count; the table above is
// not consulted.
std::int32_t FixedItemCount(TDimensionKind iKind) {
  std::int32_t n = 0;
  ForEachFixedNumber(iKind, [&n](std::int32_t) { ++n; });
  return n;
}

// Does not check the number. FixedNameNumber reads these names back, so a change of digits or
// separators here has to fit its parsing.
std::string FixedItemName(TDimensionKind iKind, std::int32_t iNumber) {
  switch (iKind) {
    case dkDay:
      return Digits(iNumber / 10000, 4) + "-" + Digits(iNumber / 100 % 100, 2) + "-" + Digits(iNumber % 100, 2);
    case dkWeek:
    case dkMonth: return std::to_string(iNumber / 100) + "-" + Digits(iNumber % 100, 2);
    case dkQuarter:
    case dkHalfYear: return std::to_string(iNumber / 10) + "-" + std::to_string(iNumber % 10);
    case dkYear: return std::to_string(iNumber);
    // Named by both years it touches: 2023 becomes "2023-2024".
    case dkOffsetYear: return std::to_string(iNumber) + "-" + std::to_string(iNumber + 1);
    case dkDayOfWeek:
    case dkQuarterOfYear:
    case dkHalfYearOfYear: return std::to_string(iNumber);
    case dkDayOfMonth:
    case dkWeekOfYear:
    case dkMonthOfYear:
    case dkSecondOfMinute:
    case dkMinuteOfHour: return Digits(iNumber, 2);
    case dkDayOfYear: return Digits(iNumber, 3);
    case dkSecondOfHour: return Digits(iNumber, 4);
    case dkSecond:
      return Digits(iNumber / 10000, 2) + ":" + Digits(iNumber / 100 % 100, 2) + ":" + Digits(iNumber % 100, 2);
    case dkMinute: return Digits(iNumber / 100, 2) + ":" + Digits(iNumber % 100, 2);
    case dkHour: return Digits(iNumber, 2);
    // The numbers 0 and 1 are shown as 1 and 2; FixedNameNumber takes the one off again.
    case dkHalfDay: return iNumber == 0 ? "1" : "2";
    default: return std::to_string(iNumber);
  }
}

void FixedItemCaptions(TDimensionKind iKind, std::int32_t iNumber, std::string& oCaption1, std::string& oCaption2) {
  oCaption1 = FixedItemCaption1(iKind, iNumber);
  // The short date of the captions is the server's fixed date format.
  if (iKind == dkDay)
    oCaption2 = FixedItemName(dkDay, iNumber);
  else
    oCaption2.clear();
}

// Returns a reference to a shared constant text, so no string is built per call; kinds without a
// caption get the empty one.
const std::string& FixedItemCaption1(TDimensionKind iKind, std::int32_t iNumber) {
  // Every caption there is, once: the seven days, the twelve months, four quarters, two
  // halves, AM and PM.
  struct TTexts {
    std::array<std::string, 7> Days;
    std::array<std::string, 12> Months;
    std::array<std::string, 4> Quarters;
    std::array<std::string, 2> Halves;
    std::array<std::string, 2> HalfDays{"AM", "PM"};
    std::string None;
    TTexts() {
      for (int i = 1; i <= 7; ++i) Days[static_cast<std::size_t>(i - 1)] = ShortDayName(i);
      for (int i = 1; i <= 12; ++i) Months[static_cast<std::size_t>(i - 1)] = ShortMonthName(i);
      for (int i = 1; i <= 4; ++i) Quarters[static_cast<std::size_t>(i - 1)] = QuarterCaption(i);
      for (int i = 1; i <= 2; ++i) Halves[static_cast<std::size_t>(i - 1)] = HalfCaption(i);
    }
  };
  // Built on the first call and never changed, which keeps every returned reference valid until
  // the program ends.
  static const TTexts texts;
  // Takes a position counted from 1 and answers with the empty text outside the array. The
  // explicit return type matters: without it the lambda would return a copy, and the function a
  // reference to a temporary.
  const auto pick = [&](const auto& iArray, std::int32_t iOne) -> const std::string& {
    return iOne >= 1 && iOne <= static_cast<std::int32_t>(iArray.size()) ? iArray[static_cast<std::size_t>(iOne - 1)]
                                                                         : texts.None;
  };
  switch (iKind) {
    case dkDay: {
      const TDate d{iNumber / 10000, iNumber / 100 % 100, iNumber % 100};
      return pick(texts.Days, IsoWeekday(d));
    }
    case dkMonth: return pick(texts.Months, iNumber % 100);
    case dkQuarter: return pick(texts.Quarters, iNumber % 10);
    // A half other than 2 reads as the first one.
    case dkHalfYear: return texts.Halves[iNumber % 10 == 2 ? 1 : 0];
    case dkDayOfWeek: return pick(texts.Days, iNumber);
    case dkMonthOfYear: return pick(texts.Months, iNumber);
    case dkQuarterOfYear: return pick(texts.Quarters, iNumber);
    case dkHalfYearOfYear: return texts.Halves[iNumber == 2 ? 1 : 0];
    case dkHalfDay: return texts.HalfDays[iNumber == 0 ? 0 : 1];
    default: return texts.None;
  }
}

// Gathers the digits of a name into a number and skips the separators: "2024-01-31" becomes
// 20240131 and "13:30" becomes 1330. Another character, or no digit at all, gives -1. Whether the
// kind has such a number is not checked here; FixedNumberIndex does that.
std::int32_t FixedNameNumber(TDimensionKind iKind, std::string_view iName) {
  // Blanks and control characters at both ends are dropped. The casts to unsigned keep bytes above
  // 127 from counting as negative and being trimmed too.
  std::size_t b = 0, e = iName.size();
  while (b < e && static_cast<unsigned char>(iName[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(iName[e - 1]) <= 32) --e;
  std::int32_t number = 0;
  int digits = 0;
  for (std::size_t i = b; i < e; ++i) {
    const char c = iName[i];
    if (c >= '0' && c <= '9') {
      // No built-in number has more than eight digits.
      if (++digits > 8) return -1;
      // With at most eight digits the value stays below 100000000 and cannot overflow 32 bits.
      number = number * 10 + (c - '0');
    } else if (c == '-' || c == ':') {
      // An offset year is named by the years it spans and numbered by the first.
      if (iKind == dkOffsetYear) break;
    } else {
      return -1;
    }
  }
  if (digits == 0) return -1;
  // The two halves of the day are named 1 and 2 and numbered 0 and 1.
  return iKind == dkHalfDay ? number - 1 : number;
}

bool IsLastDayOfMonth(std::int32_t iDayNumber) {
  const int y = iDayNumber / 10000, m = iDayNumber / 100 % 100, d = iDayNumber % 100;
  return d == DaysInMonth(y, m);
}

// Gives the first day of the period the number stands for. Kinds that name no single period, such
// as the day of the week, return false. oDate may already be overwritten when the result is false,
// so use it only after true.
bool NumberToDate(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffsetMonth, TDate& oDate) {
  if (iNumber < 0) return false;
  switch (iKind) {
    case dkDay: oDate = TDate{iNumber / 10000, iNumber / 100 % 100, iNumber % 100}; return IsValidDate(oDate);
    case dkWeek: {
      const int y = iNumber / 100, w = iNumber % 100;
      if (y < 1 || y > 9998 || w < 1 || w > IsoWeeksInYear(y)) return false;
      oDate = IsoWeekMonday(y, w);
      return true;
    }
    case dkMonth: oDate = TDate{iNumber / 100, iNumber % 100, 1}; return IsValidDate(oDate);
    case dkQuarter: {
      int q = iNumber % 10;
      if (q < 1 || q > 4) q = 1;
      oDate = TDate{iNumber / 10, (q - 1) * 3 + 1, 1};
      return IsValidDate(oDate);
    }
    case dkHalfYear: oDate = TDate{iNumber / 10, iNumber % 10 == 2 ? 7 : 1, 1}; return IsValidDate(oDate);
    case dkYear: oDate = TDate{iNumber, 1, 1}; return IsValidDate(oDate);
    // Offset year 2023 with offset month 4 starts on 2023-04-01.
    case dkOffsetYear: oDate = TDate{iNumber, ValidOffsetMonth(iOffsetMonth), 1}; return IsValidDate(oDate);
    default: return false;
  }
}

// Inverse of NumberToDate for the kinds that function accepts, and also gives the recurring parts
// such as weekday or month of the year. The date is taken as valid.
std::int32_t DateToNumber(TDimensionKind iKind, const TDate& iDate, std::int32_t iOffsetMonth) {
  int isoYear, week;
  switch (iKind) {
    case dkDay: return iDate.Year * 10000 + iDate.Month * 100 + iDate.Day;
    // Uses the ISO year, not the year of the date: 2021-01-01 becomes 202053.
    case dkWeek: IsoWeek(iDate, isoYear, week); return isoYear * 100 + week;
    case dkMonth: return iDate.Year * 100 + iDate.Month;
    case dkQuarter: return iDate.Year * 10 + QuarterOfMonth(iDate.Month);
    case dkHalfYear: return iDate.Year * 10 + HalfOfMonth(iDate.Month);
    case dkYear: return iDate.Year;
    case dkOffsetYear: return OffsetYearOf(iDate, ValidOffsetMonth(iOffsetMonth));
    case dkDayOfWeek: return IsoWeekday(iDate);
    case dkDayOfMonth: return iDate.Day;
    case dkDayOfYear: return DayOfYear(iDate);
    case dkWeekOfYear: IsoWeek(iDate, isoYear, week); return week;
    case dkMonthOfYear: return iDate.Month;
    case dkQuarterOfYear: return QuarterOfMonth(iDate.Month);
    case dkHalfYearOfYear: return HalfOfMonth(iDate.Month);
    default: return -1;
  }
}

// Gives the second of the day at which the period begins; oSeconds is written only on success.
bool NumberToSeconds(TDimensionKind iKind, std::int32_t iNumber, std::int32_t& oSeconds) {
  if (iNumber < 0) return false;
  int h = 0, m = 0, s = 0;
  switch (iKind) {
    case dkSecond: h = iNumber / 10000, m = iNumber / 100 % 100, s = iNumber % 100; break;
    case dkMinute: h = iNumber / 100, m = iNumber % 100; break;
    case dkHour: h = iNumber; break;
    // The second half of the day starts at noon, so 1 becomes 43200 seconds.
    case dkHalfDay: h = iNumber == 1 ? 12 : 0; break;
    default: return false;
  }
  // Hour 24 is read as hour 0, so 240000 means midnight at the start of the day.
  if (h == 24) h = 0;
  if (h > 23 || m > 59 || s > 59) return false;
  oSeconds = h * 3600 + m * 60 + s;
  return true;
}

// Expects seconds from 0 to 86399; 48605 as dkSecond gives back 133005.
std::int32_t SecondsToNumber(TDimensionKind iKind, std::int32_t iSeconds) {
  const int h = iSeconds / 3600, m = iSeconds / 60 % 60, s = iSeconds % 60;
  switch (iKind) {
    case dkSecond: return h * 10000 + m * 100 + s;
    case dkMinute: return h * 100 + m;
    case dkHour: return h;
    case dkHalfDay: return h > 11 ? 1 : 0;
    case dkSecondOfMinute: return s;
    case dkSecondOfHour: return m * 60 + s;
    case dkMinuteOfHour: return m;
    default: return -1;
  }
}

// Converts by way of the start of the source period, so a coarse number gives the first finer one:
// quarter 20243 becomes day 20240701. Returns -1 when the number is invalid or the kinds do not
// fit, for example a date into a time. With equal kinds the number comes back unchecked.
std::int32_t ConvertNumber(TDimensionKind iKind, std::int32_t iNumber, TDimensionKind iTarget,
                           std::int32_t iOffsetMonth) {
  if (iKind == iTarget) return iNumber;
  if (IsDateMainKind(iKind) && IsDateKind(iTarget)) {
    TDate d;
    return NumberToDate(iKind, iNumber, iOffsetMonth, d) ? DateToNumber(iTarget, d, iOffsetMonth) : -1;
  }
  if (IsTimeMainKind(iKind) && IsTimeKind(iTarget)) {
    std::int32_t s;
    return NumberToSeconds(iKind, iNumber, s) ? SecondsToNumber(iTarget, s) : -1;
  }
  return -1;
}

// Day offsets that are multiples of 360, 365 or 30 count as years or months, not as days: 30 moves
// 2024-01-31 to 2024-02-29, while 31 moves it to 2024-03-02.
TDate ShiftDayByOffset(const TDate& iDate, std::int32_t iOffset) {
  if (iOffset == 0) return iDate;
  if (iOffset % 360 == 0) return AddMonths(iDate, iOffset / 360 * 12);
  if (iOffset % 365 == 0) return AddMonths(iDate, iOffset / 365 * 12);
  // Must follow the test for 365: 2190 is divisible by both, and there means six years or 72
  // months, where 2190 / 30 would give 73.
  if (iOffset % 30 == 0) return AddMonths(iDate, iOffset / 30);
  return AddDays(iDate, iOffset);
}

namespace {

// The calendar number shifted by iOffset units of its kind, before it is held in the calendar:
// false when the number is no date.
bool ShiftDate(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset, std::int32_t iOffsetMonth,
               TDate& oDate) {
  // Offsets beyond a few thousand years land outside the calendar anyway; bounding them
  // keeps the arithmetic far from overflow.
  iOffset = std::clamp(iOffset, -100000000, 100000000);
  TDate d;
  if (!NumberToDate(iKind, iNumber, iOffsetMonth, d)) return false;
  switch (iKind) {
    case dkDay:
      if (iOffset % 360 != 0 && iOffset % 365 != 0 && iOffset % 30 != 0) {
        // Held one day outside either end, not at the ends themselves, so OffsetNumberInCalendar
        // can still see that the shift left the calendar.
        d = DateFromDays(
            std::clamp(DaysFromDate(d) + iOffset, DaysFromDate(kFirstDay) - 1, DaysFromDate(kLastDay) + 1));
      } else {
        // Same reading of the offset, in the same order, as in ShiftDayByOffset; the two have to
        // agree.
        const int months = iOffset % 360 == 0   ? iOffset / 360 * 12
                           : iOffset % 365 == 0 ? iOffset / 365 * 12
                                                : iOffset / 30;
        d = AddMonths(d, std::clamp(months, -200 * 12, 200 * 12));
      }
      break;
    case dkWeek:
      // The margin is a whole week here, for the same reason as the single day above.
      d = DateFromDays(std::clamp(DaysFromDate(d) + std::clamp(iOffset, -100000, 100000) * 7,
                                  DaysFromDate(kFirstDay) - 7, DaysFromDate(kLastDay) + 7));
      break;
    default: {
      // Months per unit; both year kinds take 12. Quarter 20244 shifted by 1 goes from 2024-10-01
      // to 2025-01-01 and so becomes 20251.
      const int per = iKind == dkMonth ? 1 : iKind == dkQuarter ? 3 : iKind == dkHalfYear ? 6 : 12;
      d = AddMonths(d, std::clamp(iOffset, -3000, 3000) * per);
      break;
    }
  }
  oDate = d;
  return true;
}

}  // namespace

// Shifts a number by units of its own kind. A date that runs past the calendar stops at its first
// or last day, a time wraps within the day, and an invalid number or any other kind comes back
// unchanged.
std::int32_t OffsetNumber(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset, std::int32_t iOffsetMonth) {
  if (iOffset == 0) return iNumber;
  if (IsDateMainKind(iKind)) {
    TDate d;
    if (!ShiftDate(iKind, iNumber, iOffset, iOffsetMonth, d)) return iNumber;
    return DateToNumber(iKind, ClampToCalendar(d), iOffsetMonth);
  }
  if (iKind == dkSecond || iKind == dkMinute || iKind == dkHour) {
    iOffset = std::clamp(iOffset, -100000000, 100000000);
    std::int32_t s;
    if (!NumberToSeconds(iKind, iNumber, s)) return iNumber;
    const std::int64_t unit = iKind == dkSecond ? 1 : iKind == dkMinute ? 60 : 3600;
    // Counted in 64 bits, since the largest offset times 3600 does not fit into 32. Hour 23 plus 2
    // gives 90000 % 86400 = 3600, hour 1.
    std::int64_t t = (static_cast<std::int64_t>(s) + static_cast<std::int64_t>(iOffset) * unit) % 86400;
    // The remainder of a negative sum is negative: hour 0 minus 1 gives -3600 and becomes 82800,
    // hour 23.
    if (t < 0) t += 86400;
    return SecondsToNumber(iKind, static_cast<std::int32_t>(t));
  }
  return iNumber;
}

// Like OffsetNumber, but a date shifted out of the calendar, or an invalid one, gives -1 in place
// of the nearest end or the old number. With offset 0 the number comes back unchecked, and times
// still wrap.
std::int32_t OffsetNumberInCalendar(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset,
                                    std::int32_t iOffsetMonth) {
  if (iOffset == 0 || !IsDateMainKind(iKind)) return OffsetNumber(iKind, iNumber, iOffset, iOffsetMonth);
  TDate d;
  if (!ShiftDate(iKind, iNumber, iOffset, iOffsetMonth, d)) return -1;
  // Clamping changes only dates outside the calendar, so a difference means the shift left it.
  if (ClampToCalendar(d) != d) return -1;
  return DateToNumber(iKind, d, iOffsetMonth);
}

}  // namespace zelq::dimensions
