#pragma once
// Dates and times under number formats ("dd.mm.yyyy", "h:mm AM/PM", "[h]:mm:ss.00"), shared by
// the TEXT function, which always spells in English, and the sheet's shown texts, which spell
// in the user's language.
#include <array>
#include <string>
#include <string_view>

namespace zelq::sheet {

// The words and marks a date format spells out.
struct TDateWords {
  std::array<std::string, 12> Months, ShortMonths;
  std::array<std::string, 7> Days, ShortDays;  // Sunday first
  std::string Am = "AM", Pm = "PM";
  std::string Decimal = ".";  // before fractions of a second
};
const TDateWords& EnglishDateWords();

// True when the format's first section shows a date or a time: d, y, h, s, AM/PM or an elapsed
// [h], [m], [s] outside quotes, escapes and brackets, or m without digit placeholders.
bool IsDateTimeFormat(std::string_view iFormat);

// The serial (days since the 1900 epoch, the fraction the time of day) under the format's first
// section. False for a serial before the epoch or too far out to be a date.
bool FormatDateTime(double iSerial, std::string_view iFormat, const TDateWords& iWords, std::string& oText);

// A number as a cell under the number format shows it, with "." decimals and "," groups: dates
// and times in the words given, digit patterns ("0", "#", ",", ".", "%", literals) with up to
// three ";" sections (positive;negative;zero) and their "[Red]"-like colours dropped. An empty
// format or "General" gives the number's own text (up to 15 significant digits).
std::string FormatNumber(double iNumber, std::string_view iFormat, const TDateWords& iWords);

}  // namespace zelq::sheet
