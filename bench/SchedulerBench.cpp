// The scheduler at its size: 10,000 events read from a reply of date texts beside the cost of
// reading the texts' dates alone; each view painted at 1280 × 800 with 10,000 events in what it
// shows; each view with 10,000 events elsewhere beside 100 in sight; a Gantt zoom step. Every
// figure is printed with its target and whether it is met.
// Run on the release build, offscreen:  zelq_bench_scheduler [events]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "BenchTiming.h"
#include "zelq/base/DayNumber.h"
#include "zelq/scheduler/SchedulerView.h"

using namespace zelq;
using bench::Best;

namespace {

// Whole part of a date number, so it stands for midnight; Reply adds fractions of a day to it.
const double kFirst = 45356;  // 2024-03-05

// Writes the day-first form that Settings() describes. The two must change together, or the dates
// would no longer be read as written. Milliseconds are decoded but dropped.
std::string Text(double iTime) {
  int y, m, d, h, n, s, z;
  base::DecodeDate(iTime, y, m, d);
  base::DecodeTime(iTime, h, n, s, z);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d:%02d", d, m, y, h, n, s);
  return buffer;
}

// Start, Finish, Caption, Location, Text, Color, Resource: events inside [iFrom, iFrom + iDays).
client::TCommandTable Reply(int iEvents, double iFrom, double iDays, std::mt19937& ioRandom) {
  client::TCommandTable t;
  for (const char* f : {"Start", "Finish", "Caption", "Location", "Text", "Color", "Resource"})
    t.AddField({f, client::ftString});
  const char* const colors[] = {"Red", "SkyBlue", "Gold", "LightGreen", "Plum", "none"};
  for (int i = 0; i < iEvents; ++i) {
    // Picks a quarter-hour slot, 96 to a day. With iDays 1, a draw of 500000 gives slot 48, which
    // is noon; the highest draw, 999999, gives slot 95, 23:45, so a start never reaches the end of
    // the range.
    const double start = iFrom + std::floor(double(ioRandom() % 1000000) / 1000000 * iDays * 96) / 96;
    // Lasts 15 minutes to 2 hours, cut at the end of the range so that no event spills into days
    // the caller meant to leave empty.
    const double finish = std::min(start + double(1 + ioRandom() % 8) / 96, iFrom + iDays);
    t.AddRecord({client::TValue(Text(start)), client::TValue(Text(finish)),
                 client::TValue("Visit " + std::to_string(i)), client::TValue("Room " + std::to_string(i % 40)),
                 client::TValue("Customer call"), client::TValue(colors[i % 6]),
                 client::TValue("Region " + std::to_string(i % 10))});
  }
  return t;
}

// Records are copied by position, so both tables need the same field order, as two results of
// Reply have.
void Append(client::TCommandTable& ioTable, const client::TCommandTable& iMore) {
  client::TValueArray record;
  for (int r = 0; r < iMore.RecordCount(); ++r) {
    iMore.RecordValue(r, record);
    ioTable.AddRecord(record);
  }
}

// Built on the first call and kept for the program's life, so later timed rounds don't pay for it.
const base::TFormatSettings& Settings() {
  static const base::TFormatSettings s = schedule::ReadingSettings({".", "DD.MM.YYYY", ":", "HH:MM:SS"});
  return s;
}

// The days a view shows from the first day.
double Shown(scheduler::TSchedulerViewKind iView) {
  switch (iView) {
    case scheduler::svDay: return 1;
    case scheduler::svWeek: return 6;  // the week of 2024-03-05 runs from Monday the 4th
    case scheduler::svWeeks: return 27;
    case scheduler::svYear: return 300;
    case scheduler::svTimeGrid:
    case scheduler::svGantt: return 1;
    case scheduler::svAgenda: return 31;
  }
  return 1;
}

// Switching the view and allocating the image stay outside the timing; the pane's Changed() call
// is inside it, so its cost counts in the figure.
double Paint(scheduler::TSchedulerView& iView, scheduler::TSchedulerViewKind iKind) {
  iView.SetView(iKind);
  QImage image(iView.size(), QImage::Format_ARGB32_Premultiplied);
  return Best(5, [&] {
    iView.ActivePane()->Changed();
    QPainter p(&image);
    iView.render(&p);
  });
}

void Load(scheduler::TSchedulerView& iView, const client::TCommandTable& iReply) {
  // The numbers are column positions in the order Reply adds its fields, from 0 for Start to 6 for
  // Resource.
  iView.Schedule().Load(iReply, {0, 1, 2, 3, 4, 5, 6}, Settings());
  iView.SetFirst(kFirst);
  iView.SetMinorUnitWidth(40);
  iView.EventsChanged();
}

void Line(const std::string& iFigure, double iValue, const char* iUnit, const char* iTarget, bool iMet) {
  std::printf("| %-44s | %9.2f %-2s | %-12s | %-3s |\n", iFigure.c_str(), iValue, iUnit, iTarget, iMet ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication is constructed, because Qt picks its platform plugin there.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int events = argc > 1 ? std::atoi(argv[1]) : 10000;
  // The fixed seed repeats the same events on each run with the same count. All Reply calls share
  // the generator, so adding or moving one changes the data after it.
  std::mt19937 random(20270102);
  bool met = true;
  const auto line = [&](const std::string& iFigure, double iValue, const char* iUnit, const char* iTarget, bool iMet) {
    Line(iFigure, iValue, iUnit, iTarget, iMet);
    met = met && iMet;
  };
  std::printf("zelq_bench_scheduler: %d events, load %.2f\n", events, bench::MachineLoad());
  std::printf("| figure | value | target | met |\n|---|---|---|---|\n");

  // Reading the reply, beside reading its dates alone.
  const client::TCommandTable week = Reply(events, kFirst, 7, random);
  schedule::TSchedule schedule;
  const double load = Best(5, [&] { schedule.Load(week, {0, 1, 2, 3, 4, 5, 6}, Settings()); });
  // Collects the parsed dates over all timed rounds and is printed at the end, so the compiler
  // can't drop the parsing as unused.
  double sum = 0;
  const double dates = Best(5, [&] {
    std::string scratch;
    for (int r = 0; r < week.RecordCount(); ++r)
      for (int f = 0; f < 2; ++f) {
        double d = 0;
        base::StrToDateTime(week.AsText(r, f, scratch), Settings(), d);
        sum += d;
      }
  });
  line("events from the reply", load, "ms", "<= 80 ms", load <= 80);
  line("reading their dates alone", dates, "ms", "(yardstick)", true);
  line("events ÷ dates alone", load / dates, "x", "<= 3", load / dates <= 3);
  // Repeated loads into one schedule must leave exactly one reply's events; otherwise the load
  // time would be for different work, and the run ends with 1. A missed target still returns 0.
  if (int(schedule.Events().size()) != events) {
    std::printf("only %zu of %d events read\n", schedule.Events().size(), events);
    return 1;
  }

  scheduler::TSchedulerView view;
  view.resize(1280, 800);
  // Relies on the view kinds being consecutive values from svDay to svAgenda.
  for (int v = scheduler::svDay; v <= scheduler::svAgenda; ++v) {
    const auto kind = scheduler::TSchedulerViewKind(v);
    const std::string name = scheduler::TSchedulerView::ViewName(kind).toStdString();
    const client::TCommandTable inRange = Reply(events, kFirst, Shown(kind), random);
    Load(view, inRange);
    const double full = Paint(view, kind);
    line("paint " + name + ", events in sight", full, "ms", "<= 30 ms", full <= 30);
    client::TCommandTable few = Reply(100, kFirst, Shown(kind), random);
    Load(view, few);
    const double small = Paint(view, kind);
    // Half the events end 2000 days before the first day and half start 2000 days after it, far
    // beyond the 300 days of the widest view. By default that makes 10,100 events with 100 in
    // sight.
    Append(few, Reply(events / 2, kFirst - 4000, 2000, random));
    Append(few, Reply(events / 2, kFirst + 2000, 2000, random));
    Load(view, few);
    const double elsewhere = Paint(view, kind);
    line("paint " + name + ", 100 + elsewhere ÷ 100", elsewhere / small, "x", "<= 1.5", elsewhere / small <= 1.5);
  }

  // A zoom step of the Gantt view: its unit width changed and the view painted again.
  Load(view, Reply(events, kFirst, 1, random));
  view.SetView(scheduler::svGantt);
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  int width = 40;
  const double zoom = Best(10, [&] {
    // Starts from the 40 that Load set, so the first step is a real change, to 50; after 990 it
    // wraps to 10.
    width = width >= 990 ? 10 : width + 10;
    view.SetMinorUnitWidth(width);
    QPainter p(&image);
    view.render(&p);
  });
  line("a Gantt zoom step", zoom, "ms", "<= 20 ms", zoom <= 20);
  std::printf("%s (checksum %.0f)\n", met ? "all targets met" : "SOME TARGETS MISSED", sum);
  return 0;
}
