#pragma once
// Day numbers: a date-time is a double counting days since 1899-12-30, its fraction the time
// of day (before that day the fraction still counts forward: -1.25 is 1899-12-29 06:00).
// Dates run from the year 1 to 9999. Texts use the fixed formats "YYYY-MM-DD" and
// "HH:NN:SS". Free functions without state, for any thread; none looks at the locale.
#include <string>
#include <string_view>

namespace zelq::base {

bool IsLeapYear(int iYear) noexcept;
// 0 for a month outside 1 to 12.
int DaysInMonth(int iYear, int iMonth) noexcept;
// False for a date outside 0001-01-01 to 9999-12-31 or a day the month does not have.
bool TryEncodeDate(int iYear, int iMonth, int iDay, double& oDate) noexcept;
bool TryEncodeTime(int iHour, int iMinute, int iSecond, int iMillisecond, double& oTime) noexcept;
// Whether the value is a date-time of the years 1 to 9999; the functions below give zeros
// (DayOfWeek 0) for other values.
bool IsValidDateTime(double iDate) noexcept;
void DecodeDate(double iDate, int& oYear, int& oMonth, int& oDay) noexcept;
void DecodeTime(double iDate, int& oHour, int& oMinute, int& oSecond, int& oMillisecond) noexcept;
int DayOfWeek(double iDate) noexcept;  // 1 = Sunday .. 7 = Saturday

std::string DateToText(double iDate);      // YYYY-MM-DD
std::string TimeToText(double iDate);      // HH:NN:SS
std::string DateTimeToText(double iDate);  // date, then the time unless it is midnight
// The readers take blanks at both ends; a date is Y-M-D with "-", "/" or "." (the same one
// twice), a time H:N[:S[.Z]], a date-time both separated by blanks or "T".
bool TryTextToDate(std::string_view iText, double& oDate);
bool TryTextToTime(std::string_view iText, double& oTime);
bool TryTextToDateTime(std::string_view iText, double& oDate);

}  // namespace zelq::base
