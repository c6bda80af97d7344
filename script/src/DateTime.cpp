/*
 * Works on dates held as one double, with the day in the whole part and the time of day in the
 * fraction: it shifts them by months, reads the local clock and writes them out by a format
 * string. FormatDateTime splits the value into its parts once, then walks the format from left to
 * right, and the branch that matches appends its text and moves past what it matched. Besides the
 * position, the loop carries whether an hour came last, which decides if m means month or minute.
 */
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

// Indexed by month - 1, so the month must be checked to lie within 1 to 12 first.
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

// Returns false and leaves oDate as it was when the date is invalid or the result falls outside
// the years 1 to 9999.
bool TryIncMonth(double iDate, int iMonths, double& oDate) noexcept {
  if (!IsValidDateTime(iDate)) return false;
  int year, month, day;
  DecodeDate(iDate, year, month, day);
  // Months are counted as one running number, so the carry into the year is a plain division.
  // January 2023 plus one month gives 2023 * 12 + 0 + 1 = 24277, which splits into year 2023 and
  // month 2.
  std::int64_t total = static_cast<std::int64_t>(year) * 12 + (month - 1) + iMonths;
  // A negative total is rounded down, not towards zero, which keeps the remainder within 0 to 11.
  int newYear = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
  int newMonth = static_cast<int>(total - static_cast<std::int64_t>(newYear) * 12) + 1;
  if (newYear < 1 || newYear > 9999) return false;
  // 31 January plus one month becomes the last day of February.
  if (day > DaysInMonth(newYear, newMonth)) day = DaysInMonth(newYear, newMonth);
  double date = 0;
  TryEncodeDate(newYear, newMonth, day, date);
  // The fraction counts away from zero on negative dates too: -1.25 is a quarter into day -1. The
  // time is therefore taken as positive and subtracted from a negative date.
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
  // A leap second can be reported as 60, which is folded into 59.
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms % 1000), time);
  return date + time;
}

std::string FormatDateTime(std::string_view iFormat, double iDate) {
  int year, month, day, hour, minute, second, millisecond;
  DecodeDate(iDate, year, month, day);
  DecodeTime(iDate, hour, minute, second, millisecond);
  // Index into the day names, Sunday first; a negative one makes the d branch write no name.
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
  // iWord must be in lower case, since just the characters of the format are lowered.
  auto startsWith = [&](size_t iPos, std::string_view iWord) {
    if (iPos + iWord.size() > iFormat.size()) return false;
    for (size_t k = 0; k < iWord.size(); ++k)
      if (AsciiLower(iFormat[iPos + k]) != iWord[k]) return false;
    return true;
  };
  // Separators leave this set, so mm gives minutes in hh:mm but the month in yyyy-mm. Three or
  // more m's give a month name even after an hour.
  bool lastWasHour = false;
  size_t i = 0;
  while (i < iFormat.size()) {
    char c = iFormat[i];
    char lower = static_cast<char>(AsciiLower(c));
    if (c == '"' || c == '\'') {
      size_t end = iFormat.find(c, i + 1);
      // A quote that is not closed runs to the end of the format.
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
      // On the 12-hour clock hour 0 is shown as 12 and hour 13 as 1.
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
      // 7 milliseconds give 7 for z or zz, and 007 from zzz on.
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
      // This form gives capitals whatever the case of the format.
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
