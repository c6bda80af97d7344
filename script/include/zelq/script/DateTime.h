// Date-time values of scripts: a double counting days since 1899-12-30, the fraction being the
// time of day (the day numbers of the base library). The texts use the fixed formats
// "YYYY-MM-DD" and "HH:NN:SS".
#pragma once

#include <string>
#include <string_view>

#include "zelq/base/DayNumber.h"

namespace zelq::script {

using base::DateTimeToText;
using base::DateToText;
using base::DayOfWeek;
using base::DaysInMonth;
using base::DecodeDate;
using base::DecodeTime;
using base::IsLeapYear;
using base::IsValidDateTime;
using base::TimeToText;
using base::TryEncodeDate;
using base::TryEncodeTime;
using base::TryTextToDate;
using base::TryTextToDateTime;
using base::TryTextToTime;

// False when the moved date falls outside the years 1 to 9999.
bool TryIncMonth(double iDate, int iMonths, double& oDate) noexcept;
double NowLocal();

// Format patterns, letters in any case: yyyy yy (year), mmmm mmm mm m (month name or number;
// right after an hour, mm and m are minutes), dddd ddd dd d (weekday name or day), ddddd (the
// date text), hh h, nn n, ss s, zzz z (time parts), am/pm a/p ampm (12-hour clock with that
// marker), c (date and time text), t tt (short and long time), quoted literals; "/" and ":"
// are the fixed separators "-" and ":".
std::string FormatDateTime(std::string_view iFormat, double iDate);

}  // namespace zelq::script
