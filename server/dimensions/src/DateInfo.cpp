/*
 * Expands one date number, an offset and a calculation into the date numbers they cover.
 * ParseDateCalc turns the calculation word into its code; ExpandDateNumber decodes the number to a
 * date, moves it by the offset in units of the kind, chooses a first date, a last date and a step,
 * and walks that series back into numbers. Results are appended to the caller's vector, and
 * duplicates are dropped only among the numbers of one call.
 */
#include "zelq/dimensions/DateInfo.h"

#include <algorithm>

#include "zelq/core/TextHelpers.h"

namespace zelq::dimensions {

// oCalc is set on both paths: an unknown word gives false and dcNone. The text is upper-cased and
// trimmed first, so " rolling " gives dcRolling.
bool ParseDateCalc(std::string_view iText, TDateCalc& oCalc) {
  static constexpr std::pair<const char*, TDateCalc> words[] = {{"NONE", dcNone},
                                                                {"YEAR", dcYear},
                                                                {"YEARTODATE", dcYearToDate},
                                                                {"ROLLING", dcRolling},
                                                                {"OFFSETYEAR", dcOffsetYear},
                                                                {"OFFSETYEARTODATE", dcOffsetYearToDate}};
  const std::string word = core::UpperTrim(iText);
  for (const auto& [text, calc] : words)
    if (word == text) {
      oCalc = calc;
      return true;
    }
  oCalc = dcNone;
  return false;
}

namespace {

// The series from iFirst to iLast (both included) in steps of days or of months.
struct TSeries {
  TDate First, Last;
  int StepDays = 0;
  // When it is not 0 it wins over StepDays, so series of days or weeks must leave it at 0.
  int StepMonths = 0;
};

// Searches only from iStart on, so a number that an earlier call appended may occur again.
void AddNumber(std::int32_t iNumber, std::vector<std::int32_t>& ioNumbers, std::size_t iStart) {
  if (std::find(ioNumbers.begin() + static_cast<std::ptrdiff_t>(iStart), ioNumbers.end(), iNumber) == ioNumbers.end())
    ioNumbers.push_back(iNumber);
}

}  // namespace

void ExpandDateNumber(TDimensionKind iKind, std::int32_t iNumber, std::int32_t iOffset, TDateCalc iCalc,
                      std::int32_t iOffsetMonth, std::vector<std::int32_t>& ioNumbers) {
  // Numbers of other kinds pass through unchanged; offset and calculation have no effect on them.
  if (!IsDateMainKind(iKind)) {
    ioNumbers.push_back(iNumber);
    return;
  }
  const std::int32_t offsetMonth = iOffsetMonth >= 1 && iOffsetMonth <= 12 ? iOffsetMonth : 1;
  TDate s;
  // A number that is no date of this kind adds nothing and reports nothing.
  if (!NumberToDate(iKind, iNumber, offsetMonth, s)) return;
  // Bounds the offset before it is multiplied: 1000000 weeks are 7000000 days, which still fits an
  // int.
  iOffset = std::clamp(iOffset, -1000000, 1000000);
  switch (iKind) {
    case dkDay: s = ShiftDayByOffset(s, iOffset); break;
    case dkWeek: s = AddDays(s, iOffset * 7); break;
    case dkMonth: s = AddMonths(s, iOffset); break;
    // The tighter bounds here and below keep the shift to 300000 months for quarters and 600000
    // for half years and years.
    case dkQuarter: s = AddMonths(s, std::clamp(iOffset, -100000, 100000) * 3); break;
    case dkHalfYear: s = AddMonths(s, std::clamp(iOffset, -100000, 100000) * 6); break;
    default: s = AddMonths(s, std::clamp(iOffset, -50000, 50000) * 12); break;
  }
  const int y = s.Year;
  // The twelve months from offsetMonth that contain s. With offsetMonth 4, 2024-02-10 lies before
  // April, so the span is 2023-04-01 to 2024-03-31.
  const TDate offsetStart{s.Month < offsetMonth ? y - 1 : y, offsetMonth, 1};
  const TDate offsetEnd = AddDays(AddMonths(offsetStart, 12), -1);
  const auto weekMonday = [](const TDate& d) { return AddDays(d, -(IsoWeekday(d) - 1)); };

  // The default is the single date s; kinds and calculations without a case below keep it.
  TSeries series{s, s, 1, 0};
  switch (iKind) {
    case dkDay:
      switch (iCalc) {
        case dcYear: series = {TDate{y, 1, 1}, TDate{y, 12, 31}, 1, 0}; break;
        case dcYearToDate: series = {TDate{y, 1, 1}, s, 1, 0}; break;
        // The extra day keeps the same date of the previous year out: 2024-03-15 gives 2023-03-16
        // to 2024-03-15.
        case dcRolling: series = {AddDays(AddMonths(s, -12), 1), s, 1, 0}; break;
        case dcOffsetYear: series = {offsetStart, offsetEnd, 1, 0}; break;
        case dcOffsetYearToDate: series = {offsetStart, s, 1, 0}; break;
        default: break;
      }
      break;
    case dkWeek:
      series.StepDays = 7;
      switch (iCalc) {
        case dcYear:
          series.First = IsoWeekMonday(y, 1);
          series.Last = IsoWeekMonday(y, IsoWeeksInYear(y));
          break;
        case dcYearToDate: series.First = IsoWeekMonday(y, 1); break;
        // 357 days are 51 weeks, which makes 52 weeks with the current one.
        case dcRolling: series.First = AddDays(s, -357); break;
        case dcOffsetYear:
          series.First = weekMonday(offsetStart);
          series.Last = weekMonday(offsetEnd);
          break;
        case dcOffsetYearToDate: series.First = weekMonday(offsetStart); break;
        default: break;
      }
      break;
    case dkMonth:
      series.StepDays = 0;
      series.StepMonths = 1;
      switch (iCalc) {
        case dcYear:
          series.First = TDate{y, 1, 1};
          series.Last = TDate{y, 12, 1};
          break;
        case dcYearToDate: series.First = TDate{y, 1, 1}; break;
        case dcRolling: series.First = AddMonths(s, -11); break;
        case dcOffsetYear:
          series.First = offsetStart;
          series.Last = TDate{offsetEnd.Year, offsetEnd.Month, 1};
          break;
        case dcOffsetYearToDate: series.First = offsetStart; break;
        default: break;
      }
      break;
    case dkQuarter:
      series.StepDays = 0;
      series.StepMonths = 3;
      switch (iCalc) {
        case dcYear:
          series.First = TDate{y, 1, 1};
          series.Last = TDate{y, 10, 1};
          break;
        case dcYearToDate: series.First = TDate{y, 1, 1}; break;
        case dcRolling: series.First = AddMonths(s, -9); break;
        // The offset calculations have no case for quarters or half years, so these give just the
        // one period.
        default: break;
      }
      break;
    case dkHalfYear:
      series.StepDays = 0;
      series.StepMonths = 6;
      switch (iCalc) {
        case dcYear:
          series.First = TDate{y, 1, 1};
          series.Last = TDate{y, 7, 1};
          break;
        case dcYearToDate: series.First = TDate{y, 1, 1}; break;
        case dcRolling: series.First = AddMonths(s, -6); break;
        default: break;
      }
      break;
    default: break;
  }

  const std::size_t start = ioNumbers.size();
  const int last = DaysFromDate(series.Last);
  for (int k = 0;; ++k) {
    // Each date is computed from First and not from the date before, so a month step cannot build
    // up day shifts.
    const TDate d =
        series.StepMonths ? AddMonths(series.First, k * series.StepMonths) : AddDays(series.First, k * series.StepDays);
    if (DaysFromDate(d) > last) break;
    AddNumber(DateToNumber(iKind, ClampToCalendar(d), offsetMonth), ioNumbers, start);
    if (k > 400) break;  // a year of days is the longest series
  }
}

}  // namespace zelq::dimensions
