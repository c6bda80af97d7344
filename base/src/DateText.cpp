/*
 * Reads dates and times by walking a position through the text with small scanners, then turns the
 * numbers into a day number or a fraction of a day. Compact texts first get separators put in, so
 * one scanning path serves both forms. The Try... readers do the work; the throwing forms only
 * wrap them, and StrToDateTime combines the two by trying the places where the date may end.
 */
#include "zelq/base/DateText.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include "zelq/base/DayNumber.h"

namespace zelq::base {

namespace {

// Reads blanks, then one to nine digits; oDigits is how many were read.
bool ScanNumber(std::string_view iText, std::size_t& ioPos, int& oValue, int& oDigits) {
  while (ioPos < iText.size() && iText[ioPos] == ' ') ++ioPos;
  oValue = 0;
  oDigits = 0;
  while (ioPos < iText.size() && iText[ioPos] >= '0' && iText[ioPos] <= '9') {
    // Nine digits at most keep the value within an int (999999999); a tenth digit refuses the
    // number instead of overflowing.
    if (oDigits == 9) return false;
    oValue = oValue * 10 + (iText[ioPos++] - '0');
    ++oDigits;
  }
  return oDigits > 0;
}

// Blanks before the wanted character are skipped even when it is not found, so ioPos may move on
// false; the scanners that follow skip blanks as well. A blank as separator is itself looked for,
// not skipped.
bool ScanChar(std::string_view iText, std::size_t& ioPos, char iChar) {
  while (ioPos < iText.size() && iText[ioPos] == ' ' && iChar != ' ') ++ioPos;
  if (ioPos < iText.size() && iText[ioPos] == iChar) {
    ++ioPos;
    return true;
  }
  return false;
}

bool AtEnd(std::string_view iText, std::size_t iPos) {
  while (iPos < iText.size() && iText[iPos] == ' ') ++iPos;
  return iPos == iText.size();
}

int CurrentYear() {
  // localtime_r fills the caller's own structure, which keeps this usable from any thread; tm_year
  // counts from 1900.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Cuts before iFirst and iSecond: "20191224" with 4 and 6 gives "2019-12-24". The caller has
// checked the length, so both cuts lie inside the text.
std::string Expanded(std::string_view iText, std::size_t iFirst, std::size_t iSecond, char iSeparator) {
  std::string r(iText.substr(0, iFirst));
  r += iSeparator;
  r += iText.substr(iFirst, iSecond - iFirst);
  r += iSeparator;
  r += iText.substr(iSecond);
  return r;
}

std::string UpperCase(std::string_view iText) {
  std::string r(iText);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

}  // namespace

double ParseDateText(std::string_view iText, const TFormatSettings& iSettings) {
  double date;
  if (!TryParseDateText(iText, iSettings, date))
    throw std::invalid_argument("'" + std::string(iText) + "' is not a valid date");
  return date;
}

double ParseTimeText(std::string_view iText, const TFormatSettings& iSettings) {
  double time;
  if (!TryParseTimeText(iText, iSettings, time))
    throw std::invalid_argument("'" + std::string(iText) + "' is not a valid time");
  return time;
}

bool StrToDateTime(std::string_view iText, const TFormatSettings& iSettings, double& oDateTime) {
  double date, time;
  if (TryParseDateText(iText, iSettings, date)) {
    oDateTime = date;
    return true;
  }
  // The date ends at some blank; blanks may also stand around its separators, so each blank
  // is tried until both halves read.
  for (std::size_t at = iText.find(' '); at != std::string_view::npos; at = iText.find(' ', at + 1))
    if (TryParseDateText(iText.substr(0, at), iSettings, date) && TryParseTimeText(iText.substr(at), iSettings, time)) {
      // Before day 0 the fraction is subtracted because it counts away from zero: day -1 at 06:00
      // is -1 - 0.25 = -1.25.
      oDateTime = date >= 0 ? date + time : date - time;
      return true;
    }
  return false;
}

bool TryParseDateText(std::string_view iText, const TFormatSettings& iSettings, double& oDate) {
  // A copy, because a compact text is expanded with "-" and must then be read with that separator,
  // whatever the caller's is.
  TFormatSettings settings = iSettings;
  std::string text(iText);
  struct TCompact {
    const char* Format;
    std::size_t Length, First, Second;
  };
  static const TCompact kCompact[] = {{"YYYYMMDD", 8, 4, 6}, {"YYMMDD", 6, 2, 4},   {"DDMMYYYY", 8, 2, 4},
                                      {"DDMMYY", 6, 2, 4},   {"MMDDYYYY", 8, 2, 4}, {"MMDDYY", 6, 2, 4}};
  const std::string format = UpperCase(settings.ShortDateFormat);
  for (const auto& c : kCompact)
    if (format == c.Format && text.size() == c.Length) {
      text = Expanded(text, c.First, c.Second, '-');
      settings.DateSeparator = '-';
      break;
    }
  // The order of day, month and year is the order of their first letters in the format.
  std::string order;
  // Repeated letters count once, so "dd.mm.yyyy" gives "DMY"; a format that lacks one of the three
  // falls back to "MDY".
  for (char c : format)
    if ((c == 'D' || c == 'M' || c == 'Y') && order.find(c) == std::string::npos) order += c;
  if (order.size() != 3) order = "MDY";
  std::size_t pos = 0;
  int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  if (!ScanNumber(text, pos, n[0], digits[0]) || !ScanChar(text, pos, settings.DateSeparator) ||
      !ScanNumber(text, pos, n[1], digits[1]))
    return false;
  const bool three = ScanChar(text, pos, settings.DateSeparator);
  if (three && !ScanNumber(text, pos, n[2], digits[2])) return false;
  if (!AtEnd(text, pos)) return false;
  int year, month, day, yearDigits;
  if (three) {
    int values[3], lengths[3];
    for (int i = 0; i < 3; ++i) {
      const int slot = order[i] == 'Y' ? 0 : order[i] == 'M' ? 1 : 2;
      values[slot] = n[i];
      lengths[slot] = digits[i];
    }
    year = values[0];
    month = values[1];
    day = values[2];
    yearDigits = lengths[0];
  } else {
    // Two numbers: day and month in the format's order, the current year.
    year = CurrentYear();
    yearDigits = 4;
    const bool dayFirst = order.find('D') < order.find('M');
    day = dayFirst ? n[0] : n[1];
    month = dayFirst ? n[1] : n[0];
  }
  // Digits as written decide, so "0019" stays the year 19. With a window of 50 in 2025, start is
  // 1975: "75" becomes 1975, while "74" first gives 1974, lies before start and becomes 2074.
  if (yearDigits <= 2) {
    const int start = CurrentYear() - settings.TwoDigitYearCenturyWindow;
    year += start / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && year < start) year += 100;
  }
  return TryEncodeDate(year, month, day, oDate);
}

bool TryParseTimeText(std::string_view iText, const TFormatSettings& iSettings, double& oTime) {
  TFormatSettings settings = iSettings;
  std::string text(iText);
  if (UpperCase(settings.ShortTimeFormat) == "HHMMSS" && text.size() == 6) {
    text = Expanded(text, 2, 4, ':');
    settings.TimeSeparator = ':';
  }
  std::size_t pos = 0;
  int hour = 0, minute = 0, second = 0, milli = 0, digits = 0;
  if (!ScanNumber(text, pos, hour, digits)) return false;
  if (ScanChar(text, pos, settings.TimeSeparator)) {
    if (!ScanNumber(text, pos, minute, digits)) return false;
    if (ScanChar(text, pos, settings.TimeSeparator)) {
      if (!ScanNumber(text, pos, second, digits)) return false;
      if (ScanChar(text, pos, settings.DecimalSeparator)) {
        if (!ScanNumber(text, pos, milli, digits) || digits > 3) return false;
        // Digits after the decimal separator are a fraction: "5" means 500 milliseconds and "05"
        // means 50.
        for (; digits < 3; ++digits) milli *= 10;
      }
    }
  }
  // An AM or PM mark makes a 12-hour time.
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::string mark = UpperCase(text.substr(pos));
  while (!mark.empty() && mark.back() == ' ') mark.pop_back();
  if (mark == "AM" || mark == "PM") {
    if (hour < 1 || hour > 12) return false;
    // The remainder maps 12 to 0 first, so 12 AM is hour 0, 12 PM is 12 and 6 PM is 18.
    hour = hour % 12 + (mark == "PM" ? 12 : 0);
    pos = text.size();
  }
  // Any other text left after the numbers, such as an unknown mark, is refused here, because pos
  // still stands before it.
  if (!AtEnd(text, pos) || hour > 23 || minute > 59 || second > 59) return false;
  // Milliseconds since midnight over those of a day: 18:00:00 is 64800000 / 86400000 = 0.75.
  oTime = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + milli) / 86400000.0;
  return true;
}

}  // namespace zelq::base
