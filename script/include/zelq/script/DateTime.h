// Date-time values of scripts: a double counting days since 1899-12-30, the fraction being the
// time of day. The texts use the fixed formats "YYYY-MM-DD" and "HH:NN:SS".
#pragma once

#include <string>
#include <string_view>

namespace zelq::script {

bool IsLeapYear(int iYear) noexcept;
int DaysInMonth(int iYear, int iMonth) noexcept;
bool TryEncodeDate(int iYear, int iMonth, int iDay, double& oDate) noexcept;
bool TryEncodeTime(int iHour, int iMinute, int iSecond, int iMillisecond, double& oTime) noexcept;
void DecodeDate(double iDate, int& oYear, int& oMonth, int& oDay) noexcept;
void DecodeTime(double iDate, int& oHour, int& oMinute, int& oSecond, int& oMillisecond) noexcept;
// Whether the value is a date-time of the years 1 to 9999; the functions below give zeros
// (DayOfWeek 0) for other values.
bool IsValidDateTime(double iDate) noexcept;
int DayOfWeek(double iDate) noexcept;  // 1 = Sunday .. 7 = Saturday
// False when the moved date falls outside the years 1 to 9999.
bool TryIncMonth(double iDate, int iMonths, double& oDate) noexcept;
double NowLocal();

std::string DateToText(double iDate);      // YYYY-MM-DD
std::string TimeToText(double iDate);      // HH:NN:SS
std::string DateTimeToText(double iDate);  // date, then the time unless it is midnight
bool TryTextToDate(std::string_view iText, double& oDate);
bool TryTextToTime(std::string_view iText, double& oTime);
bool TryTextToDateTime(std::string_view iText, double& oDate);

// Delphi-style format patterns: yyyy yy mmmm mmm mm m dddd ddd dd d hh h nn n ss s zzz z
// am/pm ampm "c" and quoted literals; "/" and ":" are the fixed separators "-" and ":".
std::string FormatDateTime(std::string_view iFormat, double iDate);

}  // namespace zelq::script
