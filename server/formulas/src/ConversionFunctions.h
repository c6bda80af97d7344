#pragma once
// The rules of the conversion and date formula items over plain values. Numbers are written
// with "." as decimal and "," as thousands separator and dates read and written as the
// server writes them everywhere else, whatever the machine's locale. Free functions without
// state, for any thread.
#include <string>
#include <string_view>

namespace zelq::formulas {

// iValue written by a numeric picture: up to three sections split by ";" (positive,
// negative, zero; a missing or empty one falls back to the first, the negative one then with
// a leading minus); "0" a digit always written, "#" one written when significant, the first
// "." the decimal point, a "," in the integral part groups by thousands, "E+", "E-", "e+",
// "e-" with up to four "0" the exponent, quoted text and every other character copied. The
// value is expanded to 18 significant digits and rounded half up to the digits shown (at most
// 17); one that rounds to zero is written by the zero section without a minus. An empty
// picture, an infinite value and a magnitude of 10^18 or more without an exponent give the
// general form of 15 digits.
std::string FormatFloat(std::string_view iPicture, double iValue);

// The date that iText spells in the order of iFormat ("YYYY-MM-DD" when empty; the first of
// D, M, Y or E decides day-month-year, year-month-day or month-day-year) with the separator
// iSeparator (its first character, "-" when empty), written as year-MM-DD; the empty text
// when it spells none. Two numbers are month and day (day and month) of iCurrentYear; a year
// of one or two digits falls into the 100 years that begin 50 years before iCurrentYear.
std::string ReadDateText(std::string_view iText, std::string_view iFormat, std::string_view iSeparator,
                         int iCurrentYear);

// Whole days between two dates given as texts whose digits spell YYYYMMDD (everything but the
// digits is dropped), never negative; 0 when either is no date.
double DaysBetweenTexts(std::string_view iFirst, std::string_view iSecond);

// Today's date of the server's local clock as year-MM-DD, and its year.
std::string TodayText();
int CurrentYear();

}  // namespace zelq::formulas
