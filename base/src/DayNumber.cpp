/*
 * Converts between calendar dates, times of day and text on one side and a single double on the
 * other, whose whole part counts days from 1899-12-30 and whose fraction is the time of day. Text
 * passes through the parse helpers into TryEncodeDate and TryEncodeTime, which check the ranges;
 * the way back runs through DecodeDate and DecodeTime, on which the text output is built. In a
 * negative value the fraction still counts forward from midnight, so code that splits or joins the
 * two parts has to mind the sign.
 */
#include "zelq/base/DayNumber.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zelq::base {

namespace {

// Days of 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffset = 25569;

// Years run from 1 March here, so the leap day comes last and one formula gives the month starts.
// For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
// 719468 is 0.
std::int64_t DaysFromCivil(std::int64_t iYear, unsigned iMonth, unsigned iDay) {
  iYear -= iMonth <= 2;
  const std::int64_t era = (iYear >= 0 ? iYear : iYear - 399) / 400;
  const auto yoe = static_cast<unsigned>(iYear - era * 400);
  const unsigned doy = (153 * (iMonth > 2 ? iMonth - 3 : iMonth + 9) + 2) / 5 + iDay - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t iDays, int& oYear, int& oMonth, int& oDay) {
  iDays += 719468;
  // Integer division rounds toward zero, so a negative count is lowered by 146096 first; the era
  // then rounds down and doe stays within 0..146096.
  const std::int64_t era = (iDays >= 0 ? iDays : iDays - 146096) / 146097;
  const auto doe = static_cast<unsigned>(iDays - era * 146097);
  // The corrections take out the leap days before dividing. On the last day of an era, doe 146096,
  // this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  oDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March as 0, so 10 and 11 are January and February of the next calendar year.
  // oYear depends on oMonth being set first.
  oMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  oYear = static_cast<int>(y + (oMonth <= 2));
}

// The whole day of a date-time value; the time of day is the absolute fraction, also before 1899.
std::int64_t DayPart(double iDate) { return static_cast<std::int64_t>(std::trunc(iDate)); }

// Stops after iMaxDigits and leaves further digits unread, so "20245-01-01" fails at the caller's
// separator check. The small limits also keep oValue from overflowing.
bool ReadNumber(std::string_view iText, std::size_t& ioPos, int iMaxDigits, int& oValue) {
  int digits = 0;
  oValue = 0;
  while (ioPos < iText.size() && iText[ioPos] >= '0' && iText[ioPos] <= '9' && digits < iMaxDigits) {
    oValue = oValue * 10 + (iText[ioPos] - '0');
    ++ioPos;
    ++digits;
  }
  return digits > 0;
}

std::string_view Trim(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= ' ') iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= ' ') iText.remove_suffix(1);
  return iText;
}

bool ParseDatePart(std::string_view iText, std::size_t& ioPos, double& oDate) {
  int year, month, day;
  if (!ReadNumber(iText, ioPos, 4, year)) return false;
  if (ioPos >= iText.size()) return false;
  const char separator = iText[ioPos];
  if (separator != '-' && separator != '/' && separator != '.') return false;
  ++ioPos;
  if (!ReadNumber(iText, ioPos, 2, month)) return false;
  // The second separator must repeat the first: "2024-02/03" is refused.
  if (ioPos >= iText.size() || iText[ioPos] != separator) return false;
  ++ioPos;
  if (!ReadNumber(iText, ioPos, 2, day)) return false;
  return TryEncodeDate(year, month, day, oDate);
}

bool ParseTimePart(std::string_view iText, std::size_t& ioPos, double& oTime) {
  int hour, minute, second = 0, millisecond = 0;
  if (!ReadNumber(iText, ioPos, 2, hour)) return false;
  if (ioPos >= iText.size() || iText[ioPos] != ':') return false;
  ++ioPos;
  if (!ReadNumber(iText, ioPos, 2, minute)) return false;
  if (ioPos < iText.size() && iText[ioPos] == ':') {
    ++ioPos;
    if (!ReadNumber(iText, ioPos, 2, second)) return false;
    if (ioPos < iText.size() && iText[ioPos] == '.') {
      ++ioPos;
      const std::size_t start = ioPos;
      if (!ReadNumber(iText, ioPos, 3, millisecond)) return false;
      // Scales by the number of digits read, so ".5" means 500 ms and ".05" means 50 ms. A fourth
      // digit stays unread and fails the callers' end-of-text check.
      for (std::size_t digits = ioPos - start; digits < 3; ++digits) millisecond *= 10;
    }
  }
  return TryEncodeTime(hour, minute, second, millisecond, oTime);
}

}  // namespace

bool IsLeapYear(int iYear) noexcept { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int DaysInMonth(int iYear, int iMonth) noexcept {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (iMonth < 1 || iMonth > 12) return 0;
  return iMonth == 2 && IsLeapYear(iYear) ? 29 : kDays[iMonth - 1];
}

bool TryEncodeDate(int iYear, int iMonth, int iDay, double& oDate) noexcept {
  if (iYear < 1 || iYear > 9999 || iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > DaysInMonth(iYear, iMonth))
    return false;
  oDate = static_cast<double>(DaysFromCivil(iYear, static_cast<unsigned>(iMonth), static_cast<unsigned>(iDay)) + kEpochOffset);
  return true;
}

bool TryEncodeTime(int iHour, int iMinute, int iSecond, int iMillisecond, double& oTime) noexcept {
  if (iHour < 0 || iHour > 23 || iMinute < 0 || iMinute > 59 || iSecond < 0 || iSecond > 59 || iMillisecond < 0 ||
      iMillisecond > 999)
    return false;
  // 06:00 gives 21600000 / 86400000 = 0.25. The result stays below 1, so adding it to a date
  // cannot reach the next day.
  oTime = (((iHour * 60.0 + iMinute) * 60.0 + iSecond) * 1000.0 + iMillisecond) / 86400000.0;
  return true;
}

bool IsValidDateTime(double iDate) noexcept {
  // 0001-01-01 is day -693593; 9999-12-31 is day 2958465. Before 1899 the time of day is the
  // fraction below the whole day, so the first day reaches down to -693594 (exclusive).
  return std::isfinite(iDate) && iDate > -693594.0 && iDate < 2958466.0;
}

void DecodeDate(double iDate, int& oYear, int& oMonth, int& oDay) noexcept {
  if (!IsValidDateTime(iDate)) {
    oYear = oMonth = oDay = 0;
    return;
  }
  CivilFromDays(DayPart(iDate) - kEpochOffset, oYear, oMonth, oDay);
}

void DecodeTime(double iDate, int& oHour, int& oMinute, int& oSecond, int& oMillisecond) noexcept {
  if (!IsValidDateTime(iDate)) {
    oHour = oMinute = oSecond = oMillisecond = 0;
    return;
  }
  const double fraction = std::fabs(iDate - std::trunc(iDate));
  auto ms = static_cast<std::int64_t>(std::llround(fraction * 86400000.0));
  // A fraction within half a millisecond of 1 rounds up to a full day. It is held at 23:59:59.999
  // because DecodeDate truncates and would not move on to the next day.
  if (ms >= 86400000) ms = 86399999;
  oMillisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  oSecond = static_cast<int>(ms % 60);
  ms /= 60;
  oMinute = static_cast<int>(ms % 60);
  oHour = static_cast<int>(ms / 60);
}

int DayOfWeek(double iDate) noexcept {
  if (!IsValidDateTime(iDate)) return 0;
  // 1899-12-30 (day 0) was a Saturday.
  const std::int64_t day = DayPart(iDate);
  // day % 7 can be negative, hence the added 7; the 6 puts day 0 on Saturday. Day -1 gives (-1 + 7
  // + 6) % 7 = 5, a Friday, returned as 6.
  const int weekday = static_cast<int>(((day % 7) + 7 + 6) % 7);  // 0 = Sunday
  return weekday + 1;
}

std::string DateToText(double iDate) {
  int year, month, day;
  DecodeDate(iDate, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string TimeToText(double iDate) {
  int hour, minute, second, millisecond;
  DecodeTime(iDate, hour, minute, second, millisecond);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  return text;
}

std::string DateTimeToText(double iDate) {
  int hour, minute, second, millisecond;
  DecodeTime(iDate, hour, minute, second, millisecond);
  // Milliseconds count in this test although TimeToText drops them: half a second past midnight
  // prints "00:00:00" after the date. An out-of-range value decodes to zeros and prints as
  // "0000-00-00".
  if (hour == 0 && minute == 0 && second == 0 && millisecond == 0) return DateToText(iDate);
  return DateToText(iDate) + " " + TimeToText(iDate);
}

bool TryTextToDate(std::string_view iText, double& oDate) {
  const auto text = Trim(iText);
  std::size_t pos = 0;
  return ParseDatePart(text, pos, oDate) && pos == text.size();
}

bool TryTextToTime(std::string_view iText, double& oTime) {
  const auto text = Trim(iText);
  std::size_t pos = 0;
  return ParseTimePart(text, pos, oTime) && pos == text.size();
}

bool TryTextToDateTime(std::string_view iText, double& oDate) {
  const auto text = Trim(iText);
  std::size_t pos = 0;
  double date = 0, time = 0;
  if (ParseDatePart(text, pos, date)) {
    if (pos == text.size()) {
      oDate = date;
      return true;
    }
    if (text[pos] != ' ' && text[pos] != 'T') return false;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) ++pos;
  } else {
    // Without a readable date the text is tried again from its start as a time alone. date is
    // still 0, so the result falls on day 0.
    pos = 0;
  }
  if (!ParseTimePart(text, pos, time) || pos != text.size()) return false;
  // Before day 0 the time is subtracted, to match DecodeTime: 1899-12-29 06:00 is -1 - 0.25 =
  // -1.25.
  oDate = date >= 0 ? date + time : date - time;
  return true;
}

}  // namespace zelq::base
