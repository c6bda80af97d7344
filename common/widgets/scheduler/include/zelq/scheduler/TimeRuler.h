#pragma once
// The time ruler the scheduler's views share: the first shown day, the day view's minutes a
// slot, and the units and unit width of the horizontal views' scales. Positions are doubles
// (day numbers, pixels), so an event of thousands of years places like one of an hour; only
// the boundaries inside a shown stretch are ever walked. Plain data; any thread.
#include <QString>

namespace zelq::scheduler {

enum TScaleUnit { suMinute, suHour, suDay, suWeek, suMonth, suQuarter, suYear };

struct TTimeRuler {
  double First = 0;  // a day number at midnight
  int TimeScale = 30;
  TScaleUnit MinorUnit = suHour, MajorUnit = suDay;
  int MinorUnitWidth = 40;

  // A unit's mean length in days (months and years by the Gregorian mean).
  static double UnitDays(TScaleUnit iUnit);
  double PixelsPerDay() const { return MinorUnitWidth / UnitDays(MinorUnit); }
  // The unit's boundary at or before iTime (weeks start on Monday), and the one after it.
  static double Floor(double iTime, TScaleUnit iUnit);
  static double Next(double iTime, TScaleUnit iUnit);
  // The caption of the unit that starts at iTime.
  static QString Label(double iTime, TScaleUnit iUnit);
  static QString UnitText(TScaleUnit iUnit);  // "suMinute" …
  static bool TextToUnit(const QString& iText, TScaleUnit& oUnit);
};

}  // namespace zelq::scheduler
