/*
 * Does the calendar arithmetic of the time axis on day numbers, whose fraction is the time of day.
 * Floor finds the start of the unit around a time, Next builds on it to reach the following unit,
 * and Label writes the unit's heading. Months, quarters and years go through a month index because
 * their lengths vary; shorter units are plain arithmetic.
 */
#include "zelq/scheduler/TimeRuler.h"

#include <QDate>
#include <cmath>

#include "zelq/base/DayNumber.h"

namespace zelq::scheduler {

namespace {

const char* const kUnitTexts[] = {"suMinute", "suHour", "suDay", "suWeek", "suMonth", "suQuarter", "suYear"};

double Encode(int iYear, int iMonth) {
  double d = 0;
  base::TryEncodeDate(iYear, iMonth, 1, d);
  return d;
}

// Months since the year 1 of a date, and back.
int MonthIndex(double iDay) {
  // March 2024 gives 2024 * 12 + 2 = 24290, and January of the year 1 gives 12.
  int y, m, d;
  base::DecodeDate(iDay, y, m, d);
  return y * 12 + m - 1;
}
double MonthStart(int iIndex) {
  if (iIndex < 12) return Encode(1, 1);
  // Past the last month the result is the day after 9999-12-31, so the last unit still has an end.
  if (iIndex >= 10000 * 12) return Encode(9999, 12) + 31;
  return Encode(iIndex / 12, iIndex % 12 + 1);
}

}  // namespace

double TTimeRuler::UnitDays(TScaleUnit iUnit) {
  switch (iUnit) {
    case suMinute: return 1.0 / 1440;
    case suHour: return 1.0 / 24;
    case suDay: return 1;
    case suWeek: return 7;
    // Average lengths of the Gregorian calendar; Floor and Next find the real boundaries.
    case suMonth: return 365.2425 / 12;
    case suQuarter: return 365.2425 / 4;
    case suYear: return 365.2425;
  }
  return 1;
}

double TTimeRuler::Floor(double iTime, TScaleUnit iUnit) {
  switch (iUnit) {
    // The small addend keeps a whole minute, stored a hair too low as a fraction of a day, from
    // falling into the minute before.
    case suMinute: return std::floor(iTime * 1440 + 1e-7) / 1440;
    case suHour: return std::floor(iTime * 24 + 1e-7) / 24;
    case suDay: return std::floor(iTime);
    case suWeek: {
      // Day 2 (1900-01-01) was a Monday.
      const double day = std::floor(iTime);
      // fmod keeps the sign, so 7 is added for days before day 2: day 1 gives -1, then 6, and the
      // week starts on day -5.
      return day - std::fmod(std::fmod(day - 2, 7) + 7, 7);
    }
    case suMonth: return base::IsValidDateTime(iTime) ? MonthStart(MonthIndex(iTime)) : std::floor(iTime);
    case suQuarter: {
      if (!base::IsValidDateTime(iTime)) return std::floor(iTime);
      const int m = MonthIndex(iTime);
      // Works because a year's index is a multiple of 12: May 2024 is 24292, less 1 gives 24291,
      // April.
      return MonthStart(m - m % 3);
    }
    case suYear: {
      if (!base::IsValidDateTime(iTime)) return std::floor(iTime);
      const int m = MonthIndex(iTime);
      return MonthStart(m - m % 12);
    }
  }
  return iTime;
}

double TTimeRuler::Next(double iTime, TScaleUnit iUnit) {
  const double start = Floor(iTime, iUnit);
  switch (iUnit) {
    case suMonth:
    case suQuarter:
    case suYear: {
      if (!base::IsValidDateTime(start)) return start + UnitDays(iUnit);
      const int step = iUnit == suMonth ? 1 : iUnit == suQuarter ? 3 : 12;
      const double next = MonthStart(MonthIndex(start) + step);
      // The result is later than the start even where MonthStart stops at the calendar's limits.
      return next > start ? next : start + UnitDays(iUnit);
    }
    default: return start + UnitDays(iUnit);
  }
}

QString TTimeRuler::Label(double iTime, TScaleUnit iUnit) {
  int y, m, d, h, n, s, z;
  base::DecodeDate(iTime, y, m, d);
  base::DecodeTime(iTime, h, n, s, z);
  const QDate date(y, m, d);
  switch (iUnit) {
    case suMinute: return QString::asprintf("%02d:%02d", h, n);
    case suHour: return QString::asprintf("%02d:00", h);
    case suDay: return date.toString(QStringLiteral("ddd d"));
    case suWeek: return date.toString(QStringLiteral("d MMM"));
    case suMonth: return date.toString(QStringLiteral("MMMM yyyy"));
    case suQuarter: return QStringLiteral("Q%1 %2").arg((m - 1) / 3 + 1).arg(y);
    case suYear: return QString::number(y);
  }
  return {};
}

QString TTimeRuler::UnitText(TScaleUnit iUnit) { return QString::fromLatin1(kUnitTexts[iUnit]); }

// Ignores case; oUnit keeps its value when nothing matches.
bool TTimeRuler::TextToUnit(const QString& iText, TScaleUnit& oUnit) {
  for (int i = 0; i <= suYear; ++i)
    if (iText.compare(QLatin1String(kUnitTexts[i]), Qt::CaseInsensitive) == 0) {
      oUnit = TScaleUnit(i);
      return true;
    }
  return false;
}

}  // namespace zelq::scheduler
