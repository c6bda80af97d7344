#pragma once
// Free text functions shared by the whole server. They hold no state and may be called
// from any thread. "Upper-case" changes only a to z; "trim" removes every character of
// code 32 and below at both ends. Texts are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/base/NumberText.h"
#include "zelq/base/UTF8.h"

namespace zelq::core {

enum TFieldKind { fkNone, fkBoolean, fkDouble, fkInt64, fkInteger, fkString };

using TStringArray = std::vector<std::string>;

std::string UpperCase(std::string_view iText);
std::string LowerCase(std::string_view iText);
std::string Trim(std::string_view iText);
std::string TrimLeft(std::string_view iText);
std::string TrimRight(std::string_view iText);
std::string UpperTrim(std::string_view iText);
// Case-insensitive for a to z only, then by character code.
int CompareText(std::string_view iLeft, std::string_view iRight);
bool SameText(std::string_view iLeft, std::string_view iRight);
bool StartsText(std::string_view iPrefix, std::string_view iText);
// Replaces every occurrence of iFind (compared without regard to case) by iWith.
std::string ReplaceText(std::string_view iText, std::string_view iFind, std::string_view iWith);

bool IsCharInSet(char32_t iChar, std::string_view iSet);
std::string NormaliseCommandName(std::string_view iText);
bool TextAtPosition(std::string_view iPart, std::string_view iText, std::size_t iPosition);
bool IsIntegerText(std::string_view iText);
bool IsInt64Text(std::string_view iText);
bool IsFloatText(std::string_view iText);
bool TryTextToInt(std::string_view iText, std::int32_t& oValue);
bool TryTextToInt64(std::string_view iText, std::int64_t& oValue);
bool TryTextToFloat(std::string_view iText, double& oValue);
std::string RemoveControlChars(std::string_view iText);
std::string PadLeft(std::string_view iText, std::size_t iWidth, char iFill);
std::string BracketText(std::string_view iText);
std::string QuoteText(std::string_view iText);

std::string LineName(std::string_view iLine);
std::string LineValue(std::string_view iLine);
std::string ReplaceLineName(std::string_view iLine, std::string_view iName);

std::string BoolToText(bool iValue);
bool TryTextToBool(std::string_view iText, bool& oValue);
bool TextToBool(std::string_view iText);
bool IsBooleanText(std::string_view iText);
std::string NormaliseBooleanText(std::string_view iText);

using base::FloatToText;

void SplitText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
               bool iRemoveControls, bool iSkipEmpty);
void SplitQuotedText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
                     bool iRemoveControls, bool iSkipEmpty);

// The target's whole content replaced by the source's, as one update.
void AssignStrings(TStringArray& oTarget, const TStringArray& iSource);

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

std::string NewGUIDText();
std::string NewUID();
std::string NewNumericUID();

using base::IsValidUTF8;
using base::SanitiseUTF8;

}  // namespace zelq::core
