/*
 * Turns the records of a reply into sorted events and finds those that touch a stretch of time.
 * Load and Assign both put each start before its finish and end in Index, which sorts the events
 * and rebuilds FMaxEnd beside them. The range queries search both vectors by halves, so they hold
 * only after that step. ReadingSettings prepares the settings with which Load reads its date
 * texts.
 */
#include "zelq/schedule/Schedule.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "zelq/client/Palette.h"

namespace zelq::schedule {

namespace {

// The first character of a separator when it is one byte; else the one the settings have.
char Separator(const QString& iText, char iDefault) {
  return !iText.isEmpty() && iText[0].unicode() > 0 && iText[0].unicode() < 128 ? char(iText[0].unicode()) : iDefault;
}

// A locale's format names its separator as the first character that is no field letter.
QString FormatSeparator(const QString& iFormat) {
  // In "dd.MM.yyyy" this finds the dot. Quotes are passed over because Qt's formats put literal
  // text between them.
  for (const QChar c : iFormat)
    if (!c.isLetter() && c != u'\'') return QString(c);
  return {};
}

}  // namespace

// Day numbers are whole at midnight, so an event of no length at 09:00 is not an all-day one and
// its End() stays its Finish.
bool TScheduleEvent::AllDay() const { return Start == Finish && Start == std::floor(Start); }

base::TFormatSettings ReadingSettings(const TDateTimeTexts& iTexts) {
  const QLocale system = QLocale::system();
  const QString dateFormat = iTexts.DateFormat.isEmpty() ? system.dateFormat(QLocale::ShortFormat) : iTexts.DateFormat;
  const QString timeFormat = iTexts.TimeFormat.isEmpty() ? system.timeFormat(QLocale::ShortFormat) : iTexts.TimeFormat;
  base::TFormatSettings s;
  s.ShortDateFormat = dateFormat.toStdString();
  s.ShortTimeFormat = timeFormat.toStdString();
  // An empty separator comes from the system's format even when iTexts brings a DateFormat of its
  // own.
  s.DateSeparator = Separator(
      iTexts.DateSeparator.isEmpty() ? FormatSeparator(system.dateFormat(QLocale::ShortFormat)) : iTexts.DateSeparator,
      s.DateSeparator);
  s.TimeSeparator = Separator(
      iTexts.TimeSeparator.isEmpty() ? FormatSeparator(system.timeFormat(QLocale::ShortFormat)) : iTexts.TimeSeparator,
      s.TimeSeparator);
  const QString decimal = system.decimalPoint();
  s.DecimalSeparator = Separator(decimal, '.');
  return s;
}

void TSchedule::Clear() {
  FEvents.clear();
  FMaxEnd.clear();
  FResources.clear();
}

void TSchedule::Load(const client::TCommandTable& iTable, const TScheduleRoles& iRoles,
                     const base::TFormatSettings& iSettings) {
  // Clearing comes before the check of the roles, so an unmapped start or finish leaves an empty
  // schedule, not the previous one.
  Clear();
  const int fields = iTable.FieldCount();
  const auto mapped = [&](int iField) { return iField >= 0 && iField < fields; };
  if (!mapped(iRoles.Start) || !mapped(iRoles.Finish)) return;
  std::unordered_map<std::string, int> resources;
  std::string scratch;
  const auto text = [&](int iRecord, int iField) -> std::string {
    if (!mapped(iField)) return {};
    return std::string(iTable.AsText(iRecord, iField, scratch));
  };
  FEvents.reserve(std::size_t(iTable.RecordCount()));
  for (int r = 0; r < iTable.RecordCount(); ++r) {
    TScheduleEvent e;
    // Skipping happens before the resource is looked up, so a record left out adds no name to
    // FResources.
    if (!base::StrToDateTime(iTable.AsText(r, iRoles.Start, scratch), iSettings, e.Start) ||
        !base::StrToDateTime(iTable.AsText(r, iRoles.Finish, scratch), iSettings, e.Finish))
      continue;
    if (e.Finish < e.Start) std::swap(e.Start, e.Finish);
    e.Record = r;
    e.Caption = text(r, iRoles.Caption);
    e.Location = text(r, iRoles.Location);
    e.Text = text(r, iRoles.Text);
    if (mapped(iRoles.Color)) {
      const std::uint32_t color = client::ColorNameToColor(iTable.AsText(r, iRoles.Color, scratch));
      if (color != 0x20000000) e.Color = client::SwapRGB(color);
    }
    if (mapped(iRoles.Resource)) {
      // The size is taken before the push, so it is the index the new name will get: Anna, Bert,
      // Anna give 0, 1, 0. An empty text counts as a name too.
      auto [at, added] = resources.try_emplace(text(r, iRoles.Resource), int(FResources.size()));
      if (added) FResources.push_back({at->first});
      e.Resource = at->second;
    }
    FEvents.push_back(std::move(e));
  }
  Index();
}

void TSchedule::Assign(std::vector<TScheduleEvent> iEvents, std::vector<TScheduleResource> iResources) {
  FEvents = std::move(iEvents);
  FResources = std::move(iResources);
  for (auto& e : FEvents)
    if (e.Finish < e.Start) std::swap(e.Start, e.Finish);
  Index();
}

void TSchedule::Index() {
  // The sort must come before the maxima, which belong to positions; its stability keeps record
  // order among equal starts.
  std::stable_sort(FEvents.begin(), FEvents.end(),
                   [](const TScheduleEvent& a, const TScheduleEvent& b) { return a.Start < b.Start; });
  FMaxEnd.resize(FEvents.size());
  double latest = -1e300;
  // Ends of 5, 3 and 8 give 5, 5 and 8: never falling, as the binary search in EventsIn requires.
  for (std::size_t i = 0; i < FEvents.size(); ++i) FMaxEnd[i] = latest = std::max(latest, FEvents[i].End());
}

void TSchedule::EventsIn(double iFrom, double iTo, std::vector<int>& oEvents) const {
  oEvents.clear();
  // Events from the first whose running maximum reaches iFrom to the last starting before iTo;
  // those among them that ended before iFrom are passed over.
  const auto first = std::lower_bound(FMaxEnd.begin(), FMaxEnd.end(), iFrom) - FMaxEnd.begin();
  const auto last = std::lower_bound(FEvents.begin(), FEvents.end(), iTo,
                                     [](const TScheduleEvent& e, double t) { return e.Start < t; }) -
                    FEvents.begin();
  for (auto i = first; i < last; ++i) {
    const TScheduleEvent& e = FEvents[std::size_t(i)];
    // With iFrom 10.25, an event from 10 to 10.25 is passed over, while one of no length at 10.25
    // is taken.
    if (e.End() > iFrom || (e.Start >= iFrom && e.Start == e.Finish)) oEvents.push_back(int(i));
  }
}

// Asks EventsIn, so both agree at the edges, at the cost of collecting every event found.
bool TSchedule::AnyIn(double iFrom, double iTo) const {
  std::vector<int> found;
  EventsIn(iFrom, iTo, found);
  return !found.empty();
}

}  // namespace zelq::schedule
