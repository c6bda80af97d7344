#pragma once
// The events of a scheduler: one per record of a reply, read through the fields that play the
// start, finish, caption, location, text, colour and resource roles, and the resources they
// name. Events are kept sorted by start with the running maximum of their finishes, so the
// events of any stretch of time are found by two binary searches and a walk over the events
// that start inside it (plus those still running), whatever their length. Plain data; one
// thread at a time.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelq/base/DateText.h"
#include "zelq/client/CommandTable.h"

namespace zelq::schedule {

struct TScheduleEvent {
  double Start = 0, Finish = 0;  // day numbers, Start <= Finish
  std::string Caption, Location, Text;
  std::optional<std::uint32_t> Color;  // 0xRRGGBB of the label
  int Resource = -1;                   // index into Resources(), -1: none
  int Record = -1;                     // of the reply
  // Start equal to finish at midnight: the whole day.
  bool AllDay() const;
  // The stretch it covers: an all-day event its day, others start to finish.
  double End() const { return AllDay() ? Start + 1 : Finish; }
};

struct TScheduleResource {
  std::string Name;  // also its identifier
};

// Reply field indexes of the roles; -1: not mapped.
struct TScheduleRoles {
  int Start = -1, Finish = -1, Caption = -1, Location = -1, Text = -1, Color = -1, Resource = -1;
};

// How date-time texts are read: each empty text is the system's setting of its kind (first
// characters of the separators; the formats' order of day, month and year).
struct TDateTimeTexts {
  QString DateSeparator, DateFormat, TimeSeparator, TimeFormat;
};
base::TFormatSettings ReadingSettings(const TDateTimeTexts& iTexts);

class TSchedule {
public:
  void Clear();
  // The events of every record whose start and finish read as date-times (others are left
  // out); a finish before its start is swapped with it. Replaces what was there.
  void Load(const client::TCommandTable& iTable, const TScheduleRoles& iRoles, const base::TFormatSettings& iSettings);
  // For tests and pictures: events given directly (then sorted as Load sorts them).
  void Assign(std::vector<TScheduleEvent> iEvents, std::vector<TScheduleResource> iResources);

  // Sorted by start; events of equal start in record order.
  const std::vector<TScheduleEvent>& Events() const { return FEvents; }
  const std::vector<TScheduleResource>& Resources() const { return FResources; }
  bool Empty() const { return FEvents.empty(); }
  // The events that cover some of [iFrom, iTo), by index into Events(), in start order.
  void EventsIn(double iFrom, double iTo, std::vector<int>& oEvents) const;
  bool AnyIn(double iFrom, double iTo) const;
  // The earliest start; 0 without events.
  double EarliestStart() const { return FEvents.empty() ? 0 : FEvents.front().Start; }
  double LatestEnd() const { return FMaxEnd.empty() ? 0 : FMaxEnd.back(); }

private:
  void Index();

  std::vector<TScheduleEvent> FEvents;
  std::vector<double> FMaxEnd;  // the latest End() of the events up to each one
  std::vector<TScheduleResource> FResources;
};

}  // namespace zelq::schedule
