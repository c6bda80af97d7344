#pragma once
// Dates and times written in a named short format: the server's table imports and the
// scheduler's event texts read them (day numbers as in DayNumber.h). Free functions without
// state, for any thread; none looks at the locale: a caller fills the settings from it.
#include <string>
#include <string_view>

namespace zelq::base {

// How dates and times are written in an imported text. The formats use the letters D, M, Y
// and H, N, S in any case; only their order matters to the readers.
struct TFormatSettings {
  std::string ShortDateFormat = "yyyy-mm-dd";
  char DateSeparator = '-';
  std::string ShortTimeFormat = "hh:nn:ss";
  char TimeSeparator = ':';
  char DecimalSeparator = '.';
  // Two-digit years fall into the 100 years that start this many years before now.
  int TwoDigitYearCenturyWindow = 50;
};

// A date as days since 30 December 1899; the compact forms of the short date format
// (YYYYMMDD, DDMMYY, ...) are expanded first. Throws std::invalid_argument with
// "'<text>' is not a valid date" for a text it cannot read.
double ParseDateText(std::string_view iText, const TFormatSettings& iSettings);
// A time as the fraction of a day; HHMMSS is expanded first. Throws std::invalid_argument
// with "'<text>' is not a valid time".
double ParseTimeText(std::string_view iText, const TFormatSettings& iSettings);
// The same readers without exceptions.
bool TryParseDateText(std::string_view iText, const TFormatSettings& iSettings, double& oDate);
bool TryParseTimeText(std::string_view iText, const TFormatSettings& iSettings, double& oTime);
// A date, then optionally blanks and a time (a 12-hour time too): "24.12.2019 18:00:00" with
// the order and separator of the settings. The time counts forward from the day's start, also
// before 1899-12-30. False, oDateTime unchanged, for any other text.
bool StrToDateTime(std::string_view iText, const TFormatSettings& iSettings, double& oDateTime);

}  // namespace zelq::base
