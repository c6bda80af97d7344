// Working days, day counts of the 30/360 conventions, year fractions, ISO weeks and times
// read from text. Serials are of the 1900 system; weekdays count from Monday (0) here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "Arguments.h"

namespace zelq::sheet::detail {

namespace {

constexpr double kLastSerial = 2958465;  // 31 Dec 9999

// Serial 2 gives 7 % 7 = 0, a Monday, and serial 1 gives 6, a Sunday. The second remainder keeps
// the result within 0 to 6 for a negative serial, because % takes the sign of its left side.
int MondayBased(long long iSerial) { return static_cast<int>(((iSerial + 5) % 7 + 7) % 7); }

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool LastOfFebruary(int y, int m, int d) { return m == 2 && d == (LeapYear(y) ? 29 : 28); }

// Returns false after leaving the error in the reader, which callers hand back as r.Error. The
// range is tested before the cast, and a time of day is dropped by rounding down.
bool ReadDate(TReader& r, std::size_t i, long long& o) {
  double x;
  if (!r.Number(i, x)) return false;
  if (x < 0 || x > kLastSerial) return r.Fail(TValue(TError::Num));
  o = static_cast<long long>(std::floor(x));
  return true;
}

// The weekend as seven flags from Monday: a code (1 Saturday and Sunday … 7 Friday and
// Saturday, 11 Sunday … 17 Saturday alone) or a text of seven 0s and 1s.
bool Weekend(TReader& r, std::size_t i, bool (&oDays)[7]) {
  std::fill(std::begin(oDays), std::end(oDays), false);
  if (!r.Has(i)) {
    oDays[5] = oDays[6] = true;
    return true;
  }
  const TValue v = r.Scalar(i);
  if (v.IsError()) return r.Fail(v);
  if (v.IsText()) {
    const std::string& t = v.Text();
    // Seven ones would leave no working day at all, so that text is refused like one of the wrong
    // length.
    if (t.size() != 7 || t == "1111111") return r.Fail(TValue(TError::Value));
    for (int k = 0; k < 7; ++k) {
      if (t[k] != '0' && t[k] != '1') return r.Fail(TValue(TError::Value));
      oDays[k] = t[k] == '1';
    }
    return true;
  }
  double code;
  if (!r.Integer(i, code, 1)) return false;
  const int k = static_cast<int>(code);
  if (k >= 1 && k <= 7 && code == k) {
    // Code 1 sets days 5 and 6, Saturday and Sunday; code 7 wraps from 11 and 12 to 4 and 5,
    // Friday and Saturday.
    oDays[(k + 4) % 7] = oDays[(k + 5) % 7] = true;
  } else if (k >= 11 && k <= 17 && code == k) {
    oDays[(k - 5) % 7] = true;
  } else {
    return r.Fail(TValue(TError::Num));
  }
  return true;
}

// The set holds each day once, so a holiday listed twice, or with a time of day, still takes out a
// single day.
bool Holidays(TReader& r, std::size_t i, std::set<long long>& o) {
  std::vector<double> days;
  if (!r.Numbers(days, i, i + 1)) return false;
  for (double d : days) {
    if (d < 0 || d > kLastSerial) return r.Fail(TValue(TError::Num));
    o.insert(static_cast<long long>(std::floor(d)));
  }
  return true;
}

template <bool International>
TValue NetworkDays(TReader& r) {
  long long start, end;
  bool weekend[7];
  std::set<long long> holidays;
  if (!ReadDate(r, 0, start) || !ReadDate(r, 1, end)) return r.Error;
  // Index 99 lies beyond the three arguments the plain form is registered with, so Weekend falls
  // back to Saturday and Sunday.
  if (!Weekend(r, International ? 2 : 99, weekend) || !Holidays(r, International ? 3 : 2, holidays)) return r.Error;
  // Both ends count: from serial 2, a Monday, to 6, a Friday, gives 5, and the same dates swapped
  // give -5.
  const long long from = std::min(start, end), to = std::max(start, end);
  double count = 0;
  for (long long d = from; d <= to; ++d)
    if (!weekend[MondayBased(d)] && !holidays.count(d)) ++count;
  return TValue(start <= end ? count : -count);
}

template <bool International>
TValue WorkDay(TReader& r) {
  long long start;
  double days;
  bool weekend[7];
  std::set<long long> holidays;
  if (!ReadDate(r, 0, start) || !r.Integer(1, days, 0)) return r.Error;
  if (!Weekend(r, International ? 2 : 99, weekend) || !Holidays(r, International ? 3 : 2, holidays)) return r.Error;
  if (std::fabs(days) > kLastSerial) return TValue(TError::Num);
  const int step = days < 0 ? -1 : 1;
  long long d = start;
  // The start day itself is never counted. One day after serial 6, a Friday, steps over 7 and 8
  // and ends on 9, the Monday; zero days return the start even on a weekend.
  for (double left = std::fabs(days); left > 0;) {
    d += step;
    if (d < 0 || d > kLastSerial) return TValue(TError::Num);
    if (!weekend[MondayBased(d)] && !holidays.count(d)) --left;
  }
  return TValue(static_cast<double>(d));
}

struct TYmd {
  int Y, M, D;
};
TYmd Ymd(long long iSerial) {
  TYmd t;
  SerialDate(static_cast<double>(iSerial), t.Y, t.M, t.D);
  return t;
}

double Days360(TYmd a, TYmd b, bool iEuropean) {
  if (iEuropean) {
    if (a.D == 31) a.D = 30;
    if (b.D == 31) b.D = 30;
  } else {
    // The start must be adjusted first, because the test on the end reads the adjusted day. 31
    // January to 31 March gives 60, while 15 to 31 January keeps the 31 and gives 16.
    if (a.D == 31 || LastOfFebruary(a.Y, a.M, a.D)) a.D = 30;
    if (b.D == 31 && a.D >= 30) b.D = 30;
  }
  return (b.Y - a.Y) * 360.0 + (b.M - a.M) * 30.0 + (b.D - a.D);
}

// Actual days over the length of the year(s) the span lies in: within a year, 366 when a
// 29 February falls inside it, else 365; across years the mean length of those years.
double ActualActual(long long iStart, long long iEnd) {
  const TYmd a = Ymd(iStart), b = Ymd(iEnd);
  const double days = double(iEnd - iStart);
  // True for a span of at most one year: 1 July 2023 to 1 July 2024 still counts, one day more
  // does not.
  const bool withinYear = a.Y == b.Y || (b.Y == a.Y + 1 && (a.M > b.M || (a.M == b.M && a.D >= b.D)));
  if (withinYear) {
    // Two dates in the same leap year divide by 366 even if the span misses 29 February, as from
    // March to December.
    bool leapDay = a.Y == b.Y && LeapYear(a.Y);
    for (int y = a.Y; y <= b.Y && !leapDay; ++y) {
      if (!LeapYear(y)) continue;
      const double feb29 = DateSerial(y, 2, 29);
      leapDay = feb29 >= double(iStart) && feb29 <= double(iEnd);
    }
    return days / (leapDay ? 366 : 365);
  }
  // 1 January 2023 to 1 July 2024 is 547 days over two years of 731 days, so 547 / 365.5.
  const double years = b.Y - a.Y + 1;
  const double span = DateSerial(b.Y + 1, 1, 1) - DateSerial(a.Y, 1, 1);
  return days / (span / years);
}

TValue YearFrac(TReader& r) {
  long long start, end;
  double basis;
  if (!ReadDate(r, 0, start) || !ReadDate(r, 1, end) || !r.Integer(2, basis, 0)) return r.Error;
  if (basis < 0 || basis > 4) return TValue(TError::Num);
  if (start > end) std::swap(start, end);
  const double days = double(end - start);
  switch (static_cast<int>(basis)) {
    case 0: {
      // Not interchangeable with Days360: from 28 February to 31 March 2023 the end stays 31 here,
      // giving 31 days, where Days360 gives 30. A span between two February ends counts as whole
      // months.
      TYmd a = Ymd(start), b = Ymd(end);
      // The 30/360 rule of the US with its treatment of February's end.
      if (a.D == 31 && b.D == 31) {
        a.D = b.D = 30;
      } else if (a.D == 31) {
        a.D = 30;
      } else if (a.D == 30 && b.D == 31) {
        b.D = 30;
      } else if (LastOfFebruary(a.Y, a.M, a.D) && LastOfFebruary(b.Y, b.M, b.D)) {
        a.D = b.D = 30;
      } else if (LastOfFebruary(a.Y, a.M, a.D)) {
        a.D = 30;
      }
      return TValue(((b.Y - a.Y) * 360.0 + (b.M - a.M) * 30.0 + (b.D - a.D)) / 360);
    }
    case 1: return TValue(ActualActual(start, end));
    case 2: return TValue(days / 360);
    case 3: return TValue(days / 365);
    default: return TValue(Days360(Ymd(start), Ymd(end), true) / 360);
  }
}

TValue IsoWeekNum(TReader& r) {
  long long day;
  if (!ReadDate(r, 0, day)) return r.Error;
  // The week belongs to the year of its Thursday.
  const long long thursday = day - MondayBased(day) + 3;
  // Serials 0 and 1 have their Thursday at -2, so the year is looked up from serial 1 at the
  // earliest. For 1 January 2023, a Sunday, the Thursday is 29 December 2022 and the week is 52.
  const TYmd t = Ymd(std::max(1LL, thursday));
  const double first = DateSerial(t.Y, 1, 1);
  return TValue(std::floor((double(thursday) - first) / 7) + 1);
}

// "13:30", "1:30 PM", "13:30:15.5", with or without a date before it.
bool ParseTime(std::string iText, double& oFraction) {
  // A date before the time counts for nothing.
  const std::size_t colon = iText.find(':');
  if (colon != std::string::npos) {
    // Searching backwards from the colon leaves the blank before AM or PM alone.
    const std::size_t blank = iText.rfind(' ', colon);
    if (blank != std::string::npos) iText.erase(0, blank + 1);
  }
  int h = 0, m = 0, consumed = 0;
  double s = 0;
  char suffix[4] = {0};
  const char* text = iText.c_str();
  int read = std::sscanf(text, "%d:%d%n", &h, &m, &consumed);
  if (read != 2) {
    // Without minutes a suffix is required: "1 PM" reads, a bare "13" does not.
    read = std::sscanf(text, "%d %2s%n", &h, suffix, &consumed);
    if (read != 2) return false;
  } else {
    int more = 0;
    if (text[consumed] == ':' && std::sscanf(text + consumed, ":%lf%n", &s, &more) == 1) consumed += more;
    more = 0;
    if (std::sscanf(text + consumed, " %2s%n", suffix, &more) == 1) consumed += more;
  }
  while (text[consumed] == ' ') ++consumed;
  // Anything left over refuses the text, such as the x in "1:30 PMx".
  if (text[consumed] != 0) return false;
  const std::string ampm = Upper(suffix);
  if (!ampm.empty()) {
    if ((ampm != "AM" && ampm != "PM") || h < 0 || h > 12) return false;
    // 12 AM becomes hour 0 and 12 PM hour 12, so the 12 is cleared before PM adds its half day.
    if (h == 12) h = 0;
    if (ampm == "PM") h += 12;
  }
  if (h < 0 || m < 0 || m > 59 || s < 0 || s >= 60) return false;
  const double seconds = h * 3600.0 + m * 60.0 + s;
  // Hours beyond a day wrap round: 25:00 gives the fraction of 1:00.
  oFraction = std::fmod(seconds / 86400, 1.0);
  return true;
}

}  // namespace

// The two numbers are the fewest and the most arguments; the helpers above rely on them for their
// argument positions.
void RegisterWorkingDays(TFunctionRegistry& r) {
  Add(r, "NETWORKDAYS", 2, 3, NetworkDays<false>);
  Add(r, "NETWORKDAYS.INTL", 2, 4, NetworkDays<true>);
  Add(r, "WORKDAY", 2, 3, WorkDay<false>);
  Add(r, "WORKDAY.INTL", 2, 4, WorkDay<true>);
  Add(r, "DAYS360", 2, 3, [](TReader& a) {
    long long start, end;
    bool european;
    if (!ReadDate(a, 0, start) || !ReadDate(a, 1, end) || !a.Logical(2, european, false)) return a.Error;
    return TValue(Days360(Ymd(start), Ymd(end), european));
  });
  Add(r, "YEARFRAC", 2, 3, YearFrac);
  Add(r, "ISOWEEKNUM", 1, 1, IsoWeekNum);
  Add(r, "TIMEVALUE", 1, 1, [](TReader& a) {
    std::string text;
    if (!a.Text(0, text)) return a.Error;
    double fraction;
    if (!ParseTime(text, fraction)) return TValue(TError::Value);
    return TValue(fraction);
  });
}

}  // namespace zelq::sheet::detail
