#include "zelq/script/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include <fmt/format.h>

namespace zelq::script {

namespace {

// Format letters are ASCII; the C locale of the process has no say in them.
char AsciiLower(char iChar) { return iChar >= 'A' && iChar <= 'Z' ? static_cast<char>(iChar - 'A' + 'a') : iChar; }

// Days of 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kEpochOffset = 25569;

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
  const std::int64_t era = (iDays >= 0 ? iDays : iDays - 146096) / 146097;
  const auto doe = static_cast<unsigned>(iDays - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  oDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  oMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  oYear = static_cast<int>(y + (oMonth <= 2));
}

// The whole day of a date-time value; the time of day is the absolute fraction, also before 1899.
std::int64_t DayPart(double iDate) { return static_cast<std::int64_t>(std::trunc(iDate)); }

const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool ReadNumber(std::string_view iText, size_t& ioPos, int iMaxDigits, int& oValue) {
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

bool ParseDatePart(std::string_view iText, size_t& ioPos, double& oDate) {
  int year, month, day;
  if (!ReadNumber(iText, ioPos, 4, year)) return false;
  if (ioPos >= iText.size()) return false;
  char separator = iText[ioPos];
  if (separator != '-' && separator != '/' && separator != '.') return false;
  ++ioPos;
  if (!ReadNumber(iText, ioPos, 2, month)) return false;
  if (ioPos >= iText.size() || iText[ioPos] != separator) return false;
  ++ioPos;
  if (!ReadNumber(iText, ioPos, 2, day)) return false;
  return TryEncodeDate(year, month, day, oDate);
}

bool ParseTimePart(std::string_view iText, size_t& ioPos, double& oTime) {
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
      size_t start = ioPos;
      if (!ReadNumber(iText, ioPos, 3, millisecond)) return false;
      for (size_t digits = ioPos - start; digits < 3; ++digits) millisecond *= 10;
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
  oTime = (((iHour * 60.0 + iMinute) * 60.0 + iSecond) * 1000.0 + iMillisecond) / 86400000.0;
  return true;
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
  double fraction = std::fabs(iDate - std::trunc(iDate));
  auto ms = static_cast<std::int64_t>(std::llround(fraction * 86400000.0));
  if (ms >= 86400000) ms = 86399999;
  oMillisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  oSecond = static_cast<int>(ms % 60);
  ms /= 60;
  oMinute = static_cast<int>(ms % 60);
  oHour = static_cast<int>(ms / 60);
}

bool IsValidDateTime(double iDate) noexcept {
  // 0001-01-01 is day -693593; 9999-12-31 is day 2958465. Before 1899 the time of day is the
  // fraction below the whole day, so the first day reaches down to -693594 (exclusive).
  return std::isfinite(iDate) && iDate > -693594.0 && iDate < 2958466.0;
}

int DayOfWeek(double iDate) noexcept {
  if (!IsValidDateTime(iDate)) return 0;
  // 1899-12-30 (day 0) was a Saturday.
  std::int64_t day = DayPart(iDate);
  int weekday = static_cast<int>(((day % 7) + 7 + 6) % 7);  // 0 = Sunday
  return weekday + 1;
}

bool TryIncMonth(double iDate, int iMonths, double& oDate) noexcept {
  if (!IsValidDateTime(iDate)) return false;
  int year, month, day;
  DecodeDate(iDate, year, month, day);
  std::int64_t total = static_cast<std::int64_t>(year) * 12 + (month - 1) + iMonths;
  int newYear = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
  int newMonth = static_cast<int>(total - static_cast<std::int64_t>(newYear) * 12) + 1;
  if (newYear < 1 || newYear > 9999) return false;
  if (day > DaysInMonth(newYear, newMonth)) day = DaysInMonth(newYear, newMonth);
  double date = 0;
  TryEncodeDate(newYear, newMonth, day, date);
  double time = std::fabs(iDate - std::trunc(iDate));
  oDate = date >= 0 ? date + time : date - time;
  return true;
}

double NowLocal() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  double date = 0, time = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms % 1000), time);
  return date + time;
}

std::string DateToText(double iDate) {
  int year, month, day;
  DecodeDate(iDate, year, month, day);
  return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::string TimeToText(double iDate) {
  int hour, minute, second, millisecond;
  DecodeTime(iDate, hour, minute, second, millisecond);
  return fmt::format("{:02}:{:02}:{:02}", hour, minute, second);
}

std::string DateTimeToText(double iDate) {
  int hour, minute, second, millisecond;
  DecodeTime(iDate, hour, minute, second, millisecond);
  if (hour == 0 && minute == 0 && second == 0 && millisecond == 0) return DateToText(iDate);
  return DateToText(iDate) + " " + TimeToText(iDate);
}

bool TryTextToDate(std::string_view iText, double& oDate) {
  auto text = Trim(iText);
  size_t pos = 0;
  return ParseDatePart(text, pos, oDate) && pos == text.size();
}

bool TryTextToTime(std::string_view iText, double& oTime) {
  auto text = Trim(iText);
  size_t pos = 0;
  return ParseTimePart(text, pos, oTime) && pos == text.size();
}

bool TryTextToDateTime(std::string_view iText, double& oDate) {
  auto text = Trim(iText);
  size_t pos = 0;
  double date = 0, time = 0;
  if (ParseDatePart(text, pos, date)) {
    if (pos == text.size()) {
      oDate = date;
      return true;
    }
    if (text[pos] != ' ' && text[pos] != 'T') return false;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) ++pos;
  } else {
    pos = 0;
  }
  if (!ParseTimePart(text, pos, time) || pos != text.size()) return false;
  oDate = date >= 0 ? date + time : date - time;
  return true;
}

std::string FormatDateTime(std::string_view iFormat, double iDate) {
  int year, month, day, hour, minute, second, millisecond;
  DecodeDate(iDate, year, month, day);
  DecodeTime(iDate, hour, minute, second, millisecond);
  int weekday = DayOfWeek(iDate) - 1;
  std::string out;
  bool ampm = false;
  {
    // With an am/pm marker the hours are shown on the 12-hour clock.
    std::string lower(iFormat);
    for (auto& c : lower) c = static_cast<char>(AsciiLower(c));
    ampm = lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos ||
           lower.find("ampm") != std::string::npos;
  }
  auto count = [&](size_t iPos, char iLower) {
    size_t n = 0;
    while (iPos + n < iFormat.size() && AsciiLower(iFormat[iPos + n]) == iLower) ++n;
    return n;
  };
  auto startsWith = [&](size_t iPos, std::string_view iWord) {
    if (iPos + iWord.size() > iFormat.size()) return false;
    for (size_t k = 0; k < iWord.size(); ++k)
      if (AsciiLower(iFormat[iPos + k]) != iWord[k]) return false;
    return true;
  };
  bool lastWasHour = false;
  size_t i = 0;
  while (i < iFormat.size()) {
    char c = iFormat[i];
    char lower = static_cast<char>(AsciiLower(c));
    if (c == '"' || c == '\'') {
      size_t end = iFormat.find(c, i + 1);
      if (end == std::string_view::npos) end = iFormat.size();
      out.append(iFormat.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (lower == 'y') {
      size_t n = count(i, 'y');
      out += n <= 2 ? fmt::format("{:02}", year % 100) : fmt::format("{:04}", year);
      i += n;
      lastWasHour = false;
    } else if (lower == 'm') {
      size_t n = count(i, 'm');
      if (lastWasHour && n <= 2) {
        out += n == 1 ? std::to_string(minute) : fmt::format("{:02}", minute);
      } else if (month >= 1 && month <= 12) {
        if (n == 1) out += std::to_string(month);
        else if (n == 2) out += fmt::format("{:02}", month);
        else if (n == 3) out += kShortMonths[month - 1];
        else out += kLongMonths[month - 1];
      }
      i += n;
      lastWasHour = false;
    } else if (lower == 'd') {
      size_t n = count(i, 'd');
      if (n == 1) out += std::to_string(day);
      else if (n == 2) out += fmt::format("{:02}", day);
      else if (n == 3) out += weekday >= 0 ? kShortDays[weekday] : "";
      else if (n == 4) out += weekday >= 0 ? kLongDays[weekday] : "";
      else out += DateToText(iDate);
      i += n;
      lastWasHour = false;
    } else if (lower == 'h') {
      size_t n = count(i, 'h');
      int shown = ampm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
      out += n == 1 ? std::to_string(shown) : fmt::format("{:02}", shown);
      i += n;
      lastWasHour = true;
    } else if (lower == 'n') {
      size_t n = count(i, 'n');
      out += n == 1 ? std::to_string(minute) : fmt::format("{:02}", minute);
      i += n;
      lastWasHour = false;
    } else if (lower == 's') {
      size_t n = count(i, 's');
      out += n == 1 ? std::to_string(second) : fmt::format("{:02}", second);
      i += n;
      lastWasHour = false;
    } else if (lower == 'z') {
      size_t n = count(i, 'z');
      out += n < 3 ? std::to_string(millisecond) : fmt::format("{:03}", millisecond);
      i += n;
    } else if (startsWith(i, "am/pm")) {
      // the marker as the format writes it: AM/PM gives PM, am/pm gives pm
      out += iFormat.substr(hour < 12 ? i : i + 3, 2);
      i += 5;
    } else if (startsWith(i, "a/p")) {
      out += iFormat[hour < 12 ? i : i + 2];
      i += 3;
    } else if (startsWith(i, "ampm")) {
      out += hour < 12 ? "AM" : "PM";
      i += 4;
    } else if (lower == 'c' ) {
      out += DateTimeToText(iDate);
      ++i;
    } else if (lower == 't') {
      size_t n = count(i, 't');
      out += n == 1 ? fmt::format("{:02}:{:02}", hour, minute) : TimeToText(iDate);
      i += n;
    } else if (c == '/') {
      out += '-';
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace zelq::script
