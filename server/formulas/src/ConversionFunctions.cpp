/*
 * Writes numbers by a picture such as "#,##0.00", turns typed dates into the form year-month-day,
 * and gives the days between two dates and the current date. A number is formatted in stages: the
 * picture is split into sections, one is chosen by sign, scanned for its placeholders, the value
 * is rounded to decimal digits to suit, and the section is walked again to write them. The scan
 * and the writing must read a section alike, or digits land in the wrong places. Texts that are no
 * date give an empty text or 0 days.
 */
#include "ConversionFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "TextFunctions.h"
#include "zelq/base/DayNumber.h"
#include "zelq/base/NumberText.h"
#include "zelq/base/UTF8.h"

namespace zelq::formulas {

namespace {

constexpr char kDecimalSeparator = '.';
constexpr char kThousandsSeparator = ',';
// Seventeen significant digits tell any two doubles apart. Expand delivers one more, so that
// rounding to 17 still has a digit to decide by.
constexpr int kMostDigits = 17;

// A magnitude as 0.Digits times 10^Exponent; Digits has no trailing zeros and is empty for 0.
struct TDecimal {
  // 1234.5 is "12345" with Exponent 4, and 0.05 is "5" with Exponent -1.
  std::string Digits;
  int Exponent = 0;
};

void StripZeros(TDecimal& ioDecimal) {
  while (!ioDecimal.Digits.empty() && ioDecimal.Digits.back() == '0') ioDecimal.Digits.pop_back();
  // Keeps one form for zero: no digits and Exponent 0. FormatFloat recognises a value that was
  // rounded away by the empty digits.
  if (ioDecimal.Digits.empty()) ioDecimal.Exponent = 0;
}

// The magnitude of a finite value to 18 significant digits, correctly rounded.
TDecimal Expand(double iValue) {
  TDecimal d;
  if (iValue == 0) return d;
  char buf[48];
  // Precision 17 in scientific form gives one digit before the point and 17 after it: 1234.5
  // becomes "1.23450000000000000e+03".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(iValue), std::chars_format::scientific, 17);
  const std::string_view s(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
  const std::size_t e = s.find('e');
  if (e == std::string_view::npos) return d;
  d.Digits.reserve(18);
  for (const char c : s.substr(0, e))
    if (c != '.') d.Digits += c;
  int exponent = 0;
  std::string_view x = s.substr(e + 1);
  // from_chars does not accept a leading plus sign, which to_chars writes for exponents of zero
  // and above.
  if (!x.empty() && x[0] == '+') x.remove_prefix(1);
  std::from_chars(x.data(), x.data() + x.size(), exponent);
  // Scientific form has one digit before the point and TDecimal none, hence one more: e+03 becomes
  // Exponent 4.
  d.Exponent = exponent + 1;
  StripZeros(d);
  return d;
}

// Keeps iCount significant digits, a first dropped digit of 5 or more rounding up.
void RoundDigits(TDecimal& ioDecimal, int iCount) {
  if (static_cast<int>(ioDecimal.Digits.size()) <= iCount) return;
  // A negative count means that the value starts more than one place below the last one shown, so
  // it cannot round up: 0.004 to one fraction place gives -2 + 1 = -1 and becomes zero.
  if (iCount < 0) {
    ioDecimal = TDecimal();
    return;
  }
  const bool up = ioDecimal.Digits[static_cast<std::size_t>(iCount)] >= '5';
  ioDecimal.Digits.resize(static_cast<std::size_t>(iCount));
  // A trailing 9 turns into 0 when raised and would be stripped anyway, so the nines are removed
  // and the digit before them goes up by one.
  if (up) {
    while (!ioDecimal.Digits.empty() && ioDecimal.Digits.back() == '9') ioDecimal.Digits.pop_back();
    // Only nines were left, or no digits at all: 9.96 to two digits becomes "1" with Exponent 2,
    // which is 10, and 0.06 to none becomes "1" with Exponent 0, which is 0.1.
    if (ioDecimal.Digits.empty()) {
      ioDecimal.Digits = "1";
      ++ioDecimal.Exponent;
    } else {
      ++ioDecimal.Digits.back();
    }
  }
  StripZeros(ioDecimal);
}

// The picture's sections: the texts between the ";" outside quotes, at most three.
std::vector<std::string_view> SplitSections(std::string_view iPicture) {
  std::vector<std::string_view> r;
  std::size_t begin = 0, i = 0;
  // Stops after two separators, as the rest is the third section. At least one section is
  // returned, even an empty one, so the caller may use the first without asking.
  while (i < iPicture.size() && r.size() < 2) {
    const char c = iPicture[i];
    if (c == '"' || c == '\'') {
      // A quote that is not closed runs to the end of the picture, here as in ScanSection and
      // WriteSection.
      const std::size_t close = iPicture.find(c, i + 1);
      i = close == std::string_view::npos ? iPicture.size() : close + 1;
    } else if (c == ';') {
      r.push_back(iPicture.substr(begin, i - begin));
      begin = ++i;
    } else {
      ++i;
    }
  }
  std::string_view last = iPicture.substr(begin);
  if (r.size() == 2) last = last.substr(0, last.find(';'));  // a fourth section is never used
  r.push_back(last);
  return r;
}

// What a section asks for.
struct TSection {
  // For "#,##0.00" DigitCount is 6, DecimalIndex 4, FirstZero 3 and LastZero 6, which makes one
  // mandatory integral place, two mandatory fraction places and Thousands true.
  std::string_view Text;
  int DigitCount = 0;      // "0" and "#" placeholders
  int DecimalIndex = -1;   // placeholders before the decimal point
  int FirstZero = -1;      // index of the first "0" placeholder
  int LastZero = 0;        // index after the last "0" placeholder
  bool Thousands = false;  // a "," in the integral part
  bool Scientific = false;

  // Integral places at and below this are always written.
  int IntegralMandatory() const { return FirstZero >= 0 && FirstZero < DecimalIndex ? DecimalIndex - FirstZero : 0; }
  // Fraction places up to this are always written.
  int FractionMandatory() const { return LastZero > DecimalIndex ? LastZero - DecimalIndex : 0; }
  int FractionPlaces() const { return DigitCount - DecimalIndex; }
};

// The exponent in a section at iPos ("E+00"): its length, 0 when there is none there.
std::size_t ExponentAt(std::string_view iText, std::size_t iPos, int* oZeros = nullptr) {
  if (iPos + 1 >= iText.size() || (iText[iPos] != 'E' && iText[iPos] != 'e') ||
      (iText[iPos + 1] != '+' && iText[iPos + 1] != '-'))
    return 0;
  // Takes up to four zeros after the sign. An E without a sign is no exponent but plain text.
  std::size_t n = 2;
  while (n < 6 && iPos + n < iText.size() && iText[iPos + n] == '0') ++n;
  if (oZeros) *oZeros = static_cast<int>(n - 2);
  return n;
}

TSection ScanSection(std::string_view iText) {
  TSection s;
  s.Text = iText;
  for (std::size_t i = 0; i < iText.size();) {
    const char c = iText[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = iText.find(c, i + 1);
      i = close == std::string_view::npos ? iText.size() : close + 1;
      continue;
    }
    if (c == '#') {
      ++s.DigitCount;
    } else if (c == '0') {
      // FirstZero is the index before counting this placeholder and LastZero the one after, so
      // their distances from DecimalIndex are direct counts of places.
      if (s.FirstZero < 0) s.FirstZero = s.DigitCount;
      s.LastZero = ++s.DigitCount;
    } else if (c == '.') {
      // The first point counts; later ones are ignored, and WriteSection skips them all.
      if (s.DecimalIndex < 0) s.DecimalIndex = s.DigitCount;
    } else if (c == ',') {
      if (s.DecimalIndex < 0) s.Thousands = true;
    } else if (!s.Scientific) {
      // The first exponent is skipped as a whole, so its zeros are not counted as placeholders. In
      // a second one they are, and WriteSection does the same by way of exponentDone.
      if (const std::size_t n = ExponentAt(iText, i)) {
        s.Scientific = true;
        i += n;
        continue;
      }
    }
    ++i;
  }
  // Without a point all placeholders are integral.
  if (s.DecimalIndex < 0) s.DecimalIndex = s.DigitCount;
  return s;
}

// Rounds the magnitude to what the section shows; false when the section cannot show it.
bool RoundForSection(const TSection& iSection, double iMagnitude, TDecimal& oDecimal) {
  oDecimal = Expand(iMagnitude);
  if (iSection.Scientific) {
    // Every placeholder is a significant digit in scientific form, on either side of the point.
    RoundDigits(oDecimal, std::clamp(iSection.DigitCount, 1, kMostDigits));
    return true;
  }
  // FormatFloat then falls back to the general number text.
  if (iMagnitude >= 1e18) return false;
  // Exponent is the number of integral digits, so the sum is the digits to keep: 1234.567 with two
  // fraction places keeps 4 + 2 and becomes 1234.57.
  RoundDigits(oDecimal, std::min(kMostDigits, oDecimal.Exponent + iSection.FractionPlaces()));
  return true;
}

std::string WriteSection(const TSection& iSection, const TDecimal& iDecimal, bool iMinus) {
  std::string out;
  if (iMinus) out += '-';
  // In scientific form the digits are placed as if the number had DecimalIndex integral
  // digits, and the exponent says by how much that is off.
  const int exponent = iSection.Scientific ? iSection.DecimalIndex : iDecimal.Exponent;
  // 1234.5 in "0.00E+00" has the digits "123", Exponent 4 and DecimalIndex 1, so the shift is 3
  // and the text "1.23E+03". Zero has no digits and keeps shift 0.
  const int shift = iSection.Scientific && !iDecimal.Digits.empty() ? iDecimal.Exponent - iSection.DecimalIndex : 0;
  const int integralMandatory = iSection.IntegralMandatory();
  const int fractionMandatory = iSection.FractionMandatory();
  const auto digitAt = [&](int iPlace) {  // place 1 the units, 0 the tenths
    // For "12345" with exponent 4, place 4 is the "1", place 1 the "4" and place 0 the "5". Places
    // outside the digits read as "0".
    const int k = exponent - iPlace;
    return k >= 0 && k < static_cast<int>(iDecimal.Digits.size()) ? iDecimal.Digits[static_cast<std::size_t>(k)] : '0';
  };
  const auto putIntegral = [&](int iPlace) {
    out += digitAt(iPlace);
    // Separators follow places 4, 7, 10 and so on, counted from the units, wherever the "," stands
    // in the picture.
    if (iSection.Thousands && iPlace > 1 && (iPlace - 1) % 3 == 0) out += kThousandsSeparator;
  };
  int placeholder = 0;
  bool point = false;
  const std::string_view t = iSection.Text;
  bool exponentDone = false;
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = t.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? t.size() : close;
      out.append(t.substr(i + 1, end - i - 1));
      i = end == t.size() ? end : end + 1;
      continue;
    }
    if (c == '#' || c == '0') {
      // Placeholders count up from the left while places count down: with DecimalIndex 4 the first
      // is place 4 and the fifth is place 0, the tenths.
      const int place = iSection.DecimalIndex - placeholder;
      // Integral digits that have no placeholder are written before the first one, so 1234567 in
      // "0" loses none.
      if (placeholder == 0)
        for (int p = exponent; p > iSection.DecimalIndex; --p) putIntegral(p);
      if (place >= 1) {
        // An unused "#" writes neither digit nor separator: 5 in "#,##0" is just "5".
        if (place <= exponent || place <= integralMandatory) putIntegral(place);
      } else if (exponent - place < static_cast<int>(iDecimal.Digits.size()) || 1 - place <= fractionMandatory) {
        // The point is written together with the first fraction digit, so 3 in "0.##" gives "3"
        // without a point.
        if (!point) out += kDecimalSeparator;
        point = true;
        out += digitAt(place);
      }
      ++placeholder;
      ++i;
      continue;
    }
    if (c == '.' || c == ',') {
      ++i;
      continue;
    }
    int zeros = 0;
    if (iSection.Scientific && !exponentDone) {
      if (const std::size_t n = ExponentAt(t, i, &zeros)) {
        exponentDone = true;
        out += c;
        // A minus appears for any negative exponent, a plus only where the picture has one.
        if (shift < 0)
          out += '-';
        else if (t[i + 1] == '+')
          out += '+';
        std::string number = std::to_string(shift < 0 ? -shift : shift);
        // The zeros give a least width and not a limit: 3 under "E+00" is written "03", and 120
        // keeps its three digits.
        if (static_cast<int>(number.size()) < zeros)
          number.insert(0, static_cast<std::size_t>(zeros) - number.size(), '0');
        out += number;
        i += n;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view iPicture, double iValue) {
  if (iPicture.empty() || !std::isfinite(iValue)) return base::FloatToText(iValue);
  const std::vector<std::string_view> sections = SplitSections(iPicture);
  const auto has = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };
  const double magnitude = std::fabs(iValue);
  // An empty second or third section counts as missing, and the first one is used instead.
  std::size_t chosen = iValue < 0 && has(1) ? 1 : iValue == 0 && has(2) ? 2 : 0;
  TSection section = ScanSection(sections[chosen]);
  TDecimal decimal;
  if (!RoundForSection(section, magnitude, decimal)) return base::FloatToText(iValue);
  // Only the first section gets an automatic minus. The second has to spell the sign itself: -2.5
  // in "0.0;(0.0)" gives "(2.5)".
  bool minus = iValue < 0 && chosen == 0;
  if (decimal.Digits.empty() && iValue != 0) {
    // Rounded away: written as zero, by the zero section when there is one.
    minus = false;
    // The new section needs no rounding of its own, as the decimal is already zero. So -0.001 in
    // "0.00" is "0.00", without a minus.
    if (chosen != (has(2) ? 2 : 0)) {
      chosen = has(2) ? 2 : 0;
      section = ScanSection(sections[chosen]);
    }
  }
  return WriteSection(section, decimal, minus);
}

namespace {

enum TDateOrder { doMDY, doDMY, doYMD };

// The first of the letters D, M, Y or E decides, and the rest of the format is not looked at; a
// format without any of them means month first.
TDateOrder DateOrder(std::string_view iFormat) {
  for (const char c : iFormat) switch (c) {
      case 'D':
      case 'd': return doDMY;
      case 'M':
      case 'm': return doMDY;
      case 'Y':
      case 'y':
      case 'E':
      case 'e': return doYMD;
      default: break;
    }
  return doMDY;
}

class TDateScanner {
public:
  TDateScanner(std::string_view iText, std::string_view iSeparator) : FText(iText), FSeparator(iSeparator) {}
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
  }
  // Decimal digits until the value passes 999; oLength counts the digits read.
  bool Number(int& oValue, int& oLength) {
    SkipBlanks();
    const std::size_t start = FPos;
    oValue = 0;
    // The limit leaves at most 9999, so a long run of digits cannot overflow the int. The digits
    // left over make the following Separator fail, and the text is refused.
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9' && oValue < 1000)
      oValue = oValue * 10 + (FText[FPos++] - '0');
    oLength = static_cast<int>(FPos - start);
    return oLength > 0;
  }
  bool Separator() {
    SkipBlanks();
    // The position moves only on a match, so a caller can use this to ask for an optional
    // separator.
    if (FText.substr(FPos, FSeparator.size()) != FSeparator) return false;
    FPos += FSeparator.size();
    return true;
  }
  bool AtEnd() const { return FPos >= FText.size(); }

private:
  std::string_view FText;
  std::string_view FSeparator;
  std::size_t FPos = 0;
};

std::string WriteDate(int iYear, int iMonth, int iDay) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d", iYear, iMonth, iDay);
  return buf;
}

}  // namespace

std::string ReadDateText(std::string_view iText, std::string_view iFormat, std::string_view iSeparator,
                         int iCurrentYear) {
  std::string_view separator = "-";
  if (!iSeparator.empty()) {
    std::size_t n = 0;
    // Only the first character of the separator counts; it is taken as a whole code point so that
    // a multi-byte one is not cut.
    base::NextCodePoint(iSeparator, n);
    separator = iSeparator.substr(0, n);
  }
  const TDateOrder order = DateOrder(iFormat.empty() ? std::string_view("YYYY-MM-DD") : iFormat);
  TDateScanner scan(iText, separator);
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!scan.Number(n1, l1) || !scan.Separator() || !scan.Number(n2, l2)) return {};
  int year = iCurrentYear, month = 0, day = 0;
  // A second separator calls for a third number; without one the current year is used.
  if (scan.Separator()) {
    if (!scan.Number(n3, l3)) return {};
    int yearLength = l3;
    switch (order) {
      case doMDY: year = n3, month = n1, day = n2; break;
      case doDMY: year = n3, month = n2, day = n1; break;
      case doYMD: year = n1, month = n2, day = n3, yearLength = l1; break;
    }
    // The length decides and not the value, so "24" is completed and "0024" is not. The year is
    // placed in the hundred years that start 50 before the current one: with 2025 the base is
    // 1975, "80" gives 1980, and "24" gives first 1924 and then 2024.
    if (yearLength <= 2) {
      const int centuryBase = iCurrentYear - 50;
      year += centuryBase / 100 * 100;
      if (year < centuryBase) year += 100;
    }
  } else if (order == doDMY) {
    day = n1, month = n2;
  } else {
    // Without a year the orders MDY and YMD both put the month first.
    month = n1, day = n2;
  }
  scan.Separator();
  scan.SkipBlanks();
  double date = 0;
  // Anything left over refuses the text. The encoding serves only to check that the day exists;
  // its result is not used.
  if (!scan.AtEnd() || !base::TryEncodeDate(year, month, day, date)) return {};
  return WriteDate(year, month, day);
}

namespace {

bool ReadDigitDate(std::string_view iText, double& oDate) {
  const std::string digits = NumberChars(iText);
  // Eight digits are read as year, month and day, the order that WriteDate produces for a
  // four-digit year.
  if (digits.size() != 8) return false;
  const auto number = [&](std::size_t iFrom, std::size_t iCount) {
    int r = 0;
    for (std::size_t i = iFrom; i < iFrom + iCount; ++i) r = r * 10 + (digits[i] - '0');
    return r;
  };
  return base::TryEncodeDate(number(0, 4), number(4, 2), number(6, 2), oDate);
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The variant with a buffer of the caller's, as localtime shares one between threads.
  localtime_r(&now, &local);
  return local;
}

}  // namespace

double DaysBetweenTexts(std::string_view iFirst, std::string_view iSecond) {
  double first = 0, second = 0;
  const bool a = ReadDigitDate(iFirst, first);
  const bool b = ReadDigitDate(iSecond, second);
  // The order of the two dates does not matter. One that cannot be read gives 0, the same as equal
  // dates.
  return a && b ? std::trunc(std::fabs(first - second)) : 0.0;
}

std::string TodayText() {
  const std::tm now = LocalNow();
  // All three parts come from one reading of the clock, so they cannot straddle midnight. tm_year
  // counts from 1900 and tm_mon from 0.
  return WriteDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

int CurrentYear() { return LocalNow().tm_year + 1900; }

}  // namespace zelq::formulas
