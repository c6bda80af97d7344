#include "zelq/core/TextHelpers.h"

#include <openssl/rand.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "zelq/base/DayNumber.h"

namespace zelq::core {

namespace {

inline char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string UpperCase(std::string_view iText) {
  std::string r(iText);
  for (char& c : r) c = UpperChar(c);
  return r;
}

std::string LowerCase(std::string_view iText) {
  std::string r(iText);
  for (char& c : r) c = LowerChar(c);
  return r;
}

std::string Trim(std::string_view iText) {
  std::size_t b = 0, e = iText.size();
  while (b < e && IsBlank(iText[b])) ++b;
  while (e > b && IsBlank(iText[e - 1])) --e;
  return std::string(iText.substr(b, e - b));
}

std::string TrimLeft(std::string_view iText) {
  std::size_t b = 0;
  while (b < iText.size() && IsBlank(iText[b])) ++b;
  return std::string(iText.substr(b));
}

std::string TrimRight(std::string_view iText) {
  std::size_t e = iText.size();
  while (e > 0 && IsBlank(iText[e - 1])) --e;
  return std::string(iText.substr(0, e));
}

std::string UpperTrim(std::string_view iText) { return UpperCase(Trim(iText)); }

int CompareText(std::string_view iLeft, std::string_view iRight) {
  const std::size_t n = std::min(iLeft.size(), iRight.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(UpperChar(iLeft[i]));
    const auto b = static_cast<unsigned char>(UpperChar(iRight[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (iLeft.size() == iRight.size()) return 0;
  return iLeft.size() < iRight.size() ? -1 : 1;
}

bool SameText(std::string_view iLeft, std::string_view iRight) {
  return iLeft.size() == iRight.size() && CompareText(iLeft, iRight) == 0;
}

bool StartsText(std::string_view iPrefix, std::string_view iText) {
  return iText.size() >= iPrefix.size() && SameText(iText.substr(0, iPrefix.size()), iPrefix);
}

std::string ReplaceText(std::string_view iText, std::string_view iFind, std::string_view iWith) {
  if (iFind.empty()) return std::string(iText);
  // Runs on every request line: jump from one possible first character to the next instead
  // of comparing at every position.
  const char first[] = {UpperChar(iFind[0]), LowerChar(iFind[0]), '\0'};
  std::string r;
  r.reserve(iText.size());
  std::size_t i = 0;
  while (i < iText.size()) {
    const std::size_t next = iText.find_first_of(std::string_view(first, first[0] == first[1] ? 1 : 2), i);
    if (next == std::string_view::npos) break;
    r.append(iText.substr(i, next - i));
    i = next;
    if (i + iFind.size() <= iText.size() && SameText(iText.substr(i, iFind.size()), iFind)) {
      r += iWith;
      i += iFind.size();
    } else {
      r += iText[i++];
    }
  }
  if (i < iText.size()) r.append(iText.substr(i));
  return r;
}

bool IsCharInSet(char32_t iChar, std::string_view iSet) {
  if (iChar >= 256) return false;
  for (char c : iSet)
    if (static_cast<unsigned char>(c) == iChar) return true;
  return false;
}

std::string NormaliseCommandName(std::string_view iText) {
  std::string r;
  for (char c : UpperTrim(iText))
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) r += c;
  return r;
}

bool TextAtPosition(std::string_view iPart, std::string_view iText, std::size_t iPosition) {
  if (iPosition < 1 || iPosition - 1 + iPart.size() > iText.size()) return false;
  return SameText(iText.substr(iPosition - 1, iPart.size()), iPart);
}

namespace {

// Integer texts: leading blanks, then an optional sign, then decimal digits or hexadecimal ones
// after "$" or "0x"; nothing may follow, and the value must fit the type.
template <typename T>
bool TryInteger(std::string_view iText, T& oValue) {
  std::size_t b = 0;
  while (b < iText.size() && iText[b] == ' ') ++b;
  std::string_view s = iText.substr(b);
  if (s.empty()) return false;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  std::uint64_t magnitude = 0;
  bool hex = false;
  if (s[0] == '$') {
    hex = true;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    hex = true;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, hex ? 16 : 10);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  using U = std::make_unsigned_t<T>;
  const std::uint64_t limit = static_cast<std::uint64_t>(static_cast<U>(std::numeric_limits<T>::max())) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  if (negative)
    oValue = static_cast<T>(-static_cast<std::int64_t>(magnitude - 1) - 1);
  else
    oValue = static_cast<T>(magnitude);
  return true;
}

}  // namespace

bool TryTextToInt(std::string_view iText, std::int32_t& oValue) { return TryInteger(iText, oValue); }
bool TryTextToInt64(std::string_view iText, std::int64_t& oValue) { return TryInteger(iText, oValue); }
bool IsIntegerText(std::string_view iText) {
  std::int32_t v;
  return TryInteger(iText, v);
}
bool IsInt64Text(std::string_view iText) {
  std::int64_t v;
  return TryInteger(iText, v);
}

bool TryTextToFloat(std::string_view iText, double& oValue) {
  // Blanks around the number are accepted; "." is the only decimal separator.
  std::string s = Trim(iText);
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
  // from_chars takes a minus but no plus; one plus is allowed, and never before a minus.
  const char* b = s.c_str();
  if (*b == '+') {
    ++b;
    if (*b == '+' || *b == '-') return false;
  }
  auto [p, ec] = std::from_chars(b, s.c_str() + s.size(), oValue, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return false;
  return ec == std::errc() && p == s.c_str() + s.size();
}

bool IsFloatText(std::string_view iText) {
  double v;
  return TryTextToFloat(iText, v);
}

std::string RemoveControlChars(std::string_view iText) {
  std::string r;
  r.reserve(iText.size());
  for (char c : iText)
    if (static_cast<unsigned char>(c) > 31) r += c;
  return r;
}

std::string PadLeft(std::string_view iText, std::size_t iWidth, char iFill) {
  if (iText.size() >= iWidth) return std::string(iText.substr(iText.size() - iWidth));
  return std::string(iWidth - iText.size(), iFill) + std::string(iText);
}

std::string BracketText(std::string_view iText) { return "[" + std::string(iText) + "]"; }

std::string QuoteText(std::string_view iText) {
  std::string r = "\"";
  for (char c : iText) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

std::string LineName(std::string_view iLine) {
  const auto p = iLine.find('=');
  return std::string(p == std::string_view::npos ? iLine : iLine.substr(0, p));
}

std::string LineValue(std::string_view iLine) {
  const auto p = iLine.find('=');
  return p == std::string_view::npos ? std::string() : std::string(iLine.substr(p + 1));
}

std::string ReplaceLineName(std::string_view iLine, std::string_view iName) {
  return std::string(iName) + "=" + LineValue(iLine);
}

std::string BoolToText(bool iValue) { return iValue ? "True" : "False"; }

bool TryTextToBool(std::string_view iText, bool& oValue) {
  static const char* const kTrue[] = {"TRUE", "T", "YES", "Y", "ON", "1"};
  static const char* const kFalse[] = {"FALSE", "F", "NO", "N", "OFF", "0"};
  const std::string s = UpperTrim(iText);
  for (const char* w : kTrue)
    if (s == w) return oValue = true, true;
  for (const char* w : kFalse)
    if (s == w) return oValue = false, true;
  oValue = false;
  return false;
}

bool TextToBool(std::string_view iText) {
  bool v;
  TryTextToBool(iText, v);
  return v;
}

bool IsBooleanText(std::string_view iText) {
  bool v;
  return TryTextToBool(iText, v);
}

std::string NormaliseBooleanText(std::string_view iText) { return TextToBool(iText) ? "TRUE" : "FALSE"; }

namespace {

void ClosePart(std::string& ioPart, TStringArray& oList, bool iTrim, bool iRemoveControls, bool iSkipEmpty) {
  std::string p = iTrim ? Trim(ioPart) : ioPart;
  if (iRemoveControls) p = RemoveControlChars(p);
  if (!(p.empty() && iSkipEmpty)) oList.push_back(std::move(p));
  ioPart.clear();
}

void Split(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim, bool iRemoveControls,
           bool iSkipEmpty, bool iQuoted) {
  oList.clear();
  if (iText.empty() || iSeparator.empty()) return;
  std::string part;
  bool inQuotes = false;
  std::size_t i = 0;
  while (i < iText.size()) {
    const char c = iText[i];
    if (iQuoted && c == '"') {
      if (!inQuotes) {
        inQuotes = true;
        ++i;
      } else if (i + 1 < iText.size() && iText[i + 1] == '"') {
        part += '"';
        i += 2;
      } else {
        inQuotes = false;
        ++i;
      }
      continue;
    }
    if (!inQuotes && i + iSeparator.size() <= iText.size() && SameText(iText.substr(i, iSeparator.size()), iSeparator)) {
      ClosePart(part, oList, iTrim, iRemoveControls, iSkipEmpty);
      i += iSeparator.size();
      continue;
    }
    part += c;
    ++i;
  }
  ClosePart(part, oList, iTrim, iRemoveControls, iSkipEmpty);
}

}  // namespace

void SplitText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
               bool iRemoveControls, bool iSkipEmpty) {
  Split(iText, oList, iSeparator, iTrim, iRemoveControls, iSkipEmpty, false);
}

void SplitQuotedText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
                     bool iRemoveControls, bool iSkipEmpty) {
  Split(iText, oList, iSeparator, iTrim, iRemoveControls, iSkipEmpty, true);
}

std::string NewUID() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("No random numbers available.");
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(32);
  for (unsigned char b : bytes) {
    r += kHex[b >> 4];
    r += kHex[b & 15];
  }
  return r;
}

void AssignStrings(TStringArray& oTarget, const TStringArray& iSource) {
  if (&oTarget != &iSource) oTarget = iSource;
}

namespace {

// Reads blanks, then one to nine digits; oDigits is how many were read.
bool ScanNumber(std::string_view iText, std::size_t& ioPos, int& oValue, int& oDigits) {
  while (ioPos < iText.size() && iText[ioPos] == ' ') ++ioPos;
  oValue = 0;
  oDigits = 0;
  while (ioPos < iText.size() && iText[ioPos] >= '0' && iText[ioPos] <= '9') {
    if (oDigits == 9) return false;
    oValue = oValue * 10 + (iText[ioPos++] - '0');
    ++oDigits;
  }
  return oDigits > 0;
}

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
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string Expanded(std::string_view iText, std::size_t iFirst, std::size_t iSecond, char iSeparator) {
  std::string r(iText.substr(0, iFirst));
  r += iSeparator;
  r += iText.substr(iFirst, iSecond - iFirst);
  r += iSeparator;
  r += iText.substr(iSecond);
  return r;
}

}  // namespace

double ParseDateText(std::string_view iText, const TFormatSettings& iSettings) {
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
  const auto invalid = [&] { return std::invalid_argument("'" + std::string(iText) + "' is not a valid date"); };
  // The order of day, month and year is the order of their first letters in the format.
  std::string order;
  for (char c : format)
    if ((c == 'D' || c == 'M' || c == 'Y') && order.find(c) == std::string::npos) order += c;
  if (order.size() != 3) order = "MDY";
  std::size_t pos = 0;
  int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  if (!ScanNumber(text, pos, n[0], digits[0]) || !ScanChar(text, pos, settings.DateSeparator) ||
      !ScanNumber(text, pos, n[1], digits[1]))
    throw invalid();
  const bool three = ScanChar(text, pos, settings.DateSeparator);
  if (three && !ScanNumber(text, pos, n[2], digits[2])) throw invalid();
  if (!AtEnd(text, pos)) throw invalid();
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
  if (yearDigits <= 2) {
    const int start = CurrentYear() - settings.TwoDigitYearCenturyWindow;
    year += start / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && year < start) year += 100;
  }
  double date;
  if (!base::TryEncodeDate(year, month, day, date)) throw invalid();
  return date;
}

double ParseTimeText(std::string_view iText, const TFormatSettings& iSettings) {
  TFormatSettings settings = iSettings;
  std::string text(iText);
  if (UpperCase(settings.ShortTimeFormat) == "HHMMSS" && text.size() == 6) {
    text = Expanded(text, 2, 4, ':');
    settings.TimeSeparator = ':';
  }
  const auto invalid = [&] { return std::invalid_argument("'" + std::string(iText) + "' is not a valid time"); };
  std::size_t pos = 0;
  int hour = 0, minute = 0, second = 0, milli = 0, digits = 0;
  if (!ScanNumber(text, pos, hour, digits)) throw invalid();
  if (ScanChar(text, pos, settings.TimeSeparator)) {
    if (!ScanNumber(text, pos, minute, digits)) throw invalid();
    if (ScanChar(text, pos, settings.TimeSeparator)) {
      if (!ScanNumber(text, pos, second, digits)) throw invalid();
      if (ScanChar(text, pos, settings.DecimalSeparator)) {
        if (!ScanNumber(text, pos, milli, digits) || digits > 3) throw invalid();
        for (; digits < 3; ++digits) milli *= 10;
      }
    }
  }
  // An AM or PM mark makes a 12-hour time.
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::string mark = UpperCase(text.substr(pos));
  if (mark == "AM" || mark == "PM") {
    if (hour < 1 || hour > 12) throw invalid();
    hour = hour % 12 + (mark == "PM" ? 12 : 0);
    pos = text.size();
  }
  if (!AtEnd(text, pos) || hour > 23 || minute > 59 || second > 59) throw invalid();
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + milli) / 86400000.0;
}

std::string NewGUIDText() {
  const std::string u = NewUID();
  return "{" + u.substr(0, 8) + "-" + u.substr(8, 4) + "-" + u.substr(12, 4) + "-" + u.substr(16, 4) + "-" +
         u.substr(20, 12) + "}";
}

std::string NewNumericUID() {
  std::string u = NewUID();
  for (char& c : u)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('0' + (c - 'A') % 10);
  return u;
}

}  // namespace zelq::core
