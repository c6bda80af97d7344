#pragma once
// Dates and times of imported texts in the formats an import names (day numbers of the base
// library). Free functions without state, for any thread.
#include <string>
#include <string_view>

namespace zelq::core {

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

}  // namespace zelq::core
