/*
 * Places and paints the seven calendar views, one pane class for each, from the schedule and ruler
 * they share through their owner. A pane works out its stretch of time from the ruler and, in some
 * views, its scroll bar; Layout turns the events there into boxes, and PaintFrame draws the
 * background beneath them. Both repeat the same row and column arithmetic, so a change of measure
 * in one must be made in the other. The day, weeks, year and resource layouts cut events to the
 * stretch with Spans, stack the overlapping ones with AssignLanes, then map days to pixels.
 */
#include "SchedulerPanes.h"

#include <QDate>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "zelq/base/DayNumber.h"

namespace zelq::scheduler {

namespace {

using schedule::TScheduleEvent;

constexpr int kHeader = 22;  // the day captions and each ruler line
constexpr int kLine = 18;    // an event's line in the box views
constexpr double kMinutes = 1440;

// A stretch of an event inside what a view shows, and the lane it takes there.
struct TSpan {
  int Event;
  // Day numbers already cut to the shown stretch, so To may lie before the event's real end.
  double From, To;
  // Lanes is read only by the day view, which divides a column's width by it; the other views give
  // a lane a fixed height.
  int Lane = 0, Lanes = 1;
};

// Lanes for spans sorted by From: each takes the lowest lane free at its start; the spans
// that overlap one another, directly or through others, share their count of lanes.
void AssignLanes(std::vector<TSpan>& ioSpans, double iMinLength) {
  using TBusy = std::pair<double, int>;
  // Lanes in use as (end, lane), the earliest end on top, so the ones that have run out come off
  // first.
  std::priority_queue<TBusy, std::vector<TBusy>, std::greater<>> busy;
  std::priority_queue<int, std::vector<int>, std::greater<>> free;
  std::size_t cluster = 0;
  int lanes = 0;
  // Writes the lane count back to the spans from cluster up to iEnd; it is known only once the
  // whole group has been seen.
  const auto close = [&](std::size_t iEnd) {
    for (std::size_t j = cluster; j < iEnd; ++j) ioSpans[j].Lanes = std::max(lanes, 1);
  };
  for (std::size_t i = 0; i < ioSpans.size(); ++i) {
    TSpan& s = ioSpans[i];
    // An end equal to the next start frees the lane: 9:00 to 10:00 and 10:00 to 11:00 both take
    // lane 0.
    while (!busy.empty() && busy.top().first <= s.From) {
      free.push(busy.top().second);
      busy.pop();
    }
    // Nothing runs on into this span, so the group before it is complete. With 9 to 11, 10 to 12
    // and 11 to 13, the third reuses lane 0 while the second still holds lane 1, so all three stay
    // one group with Lanes 2.
    if (busy.empty()) {
      close(i);
      cluster = i;
      lanes = 0;
      // Lane numbers start again at 0, so a lane left here from the last group would be handed out
      // twice.
      free = {};
    }
    if (!free.empty()) {
      s.Lane = free.top();
      free.pop();
    } else {
      s.Lane = lanes++;
    }
    // A short event holds its lane for at least iMinLength, the time its smallest drawn box
    // covers; otherwise the next box could be drawn over it.
    busy.push({std::max(s.To, s.From + iMinLength), s.Lane});
  }
  // The last group has no later span to close it.
  close(ioSpans.size());
}

// Spans of the events inside [iFrom, iTo); iWholeDays widens them to the days they touch.
std::vector<TSpan> Spans(const schedule::TSchedule& iSchedule, double iFrom, double iTo, bool iWholeDays,
                         std::vector<int>& iScratch) {
  // AssignLanes needs the spans in start order. Cutting the starts to iFrom and rounding them down
  // to midnight both keep the order the indices come in.
  iSchedule.EventsIn(iFrom, iTo, iScratch);
  std::vector<TSpan> spans;
  spans.reserve(iScratch.size());
  for (int i : iScratch) {
    const TScheduleEvent& e = iSchedule.Events()[std::size_t(i)];
    double from = std::max(e.Start, iFrom), to = std::min(e.End(), iTo);
    if (iWholeDays) {
      // Day 100.5 to 102.0 becomes 100 to 102: an end at midnight does not touch the day that
      // begins there. An event without length at midnight still gets one day. iFrom must itself be
      // a midnight, or rounding down could go below it.
      from = std::floor(from);
      to = std::max(std::ceil(to), from + 1);
      to = std::min(to, iTo);
    }
    spans.push_back({i, from, to});
  }
  return spans;
}

QString DayCaption(double iDay, const QString& iFormat) {
  int y, m, d;
  base::DecodeDate(iDay, y, m, d);
  return QDate(y, m, d).toString(iFormat);
}

// Seconds are dropped, so 09:59:59 shows as 09:59.
QString TimeOfDay(double iTime) {
  int h, n, s, z;
  base::DecodeTime(iTime, h, n, s, z);
  return QString::asprintf("%02d:%02d", h, n);
}

// --- Day: the days side by side, the day's time down in slots of the time scale ---

class TDayPane : public TSchedulerPane {
public:
  using TSchedulerPane::TSchedulerPane;
  // In pixels, the time column's width and a slot's height; then the number of lanes the whole-day
  // band has room for.
  static constexpr int kTimeWidth = 52, kSlot = 20, kAllDayRows = 2;
  // The columns, captions and Range are all worked out from this count; with 1 the single day
  // takes the full width.
  int Days() const { return 1; }
  void Range(double& oFrom, double& oTo) const override {
    oFrom = Ruler().First;
    oTo = oFrom + Days();
  }
  bool Zoomable() const override { return true; }
  void ScrollTo(double iTime) override {
    // Leaves one slot above the moment. At 30 minutes a slot, 9:00 is 18 slots or 360 pixels down,
    // so the bar goes to 340; just after midnight the result is negative and the bar stops at its
    // minimum, 0.
    verticalScrollBar()->setValue(int((iTime - std::floor(iTime)) * kMinutes / Ruler().TimeScale * kSlot) - kSlot);
  }

protected:
  // 48 at a time scale of 30 minutes. The scale is a divisor here and must be above zero.
  double SlotsPerDay() const { return kMinutes / Ruler().TimeScale; }
  int Top() const { return kHeader + kAllDayRows * kLine; }
  double ColumnWidth() const { return double(viewport()->width() - kTimeWidth) / Days(); }
  // Decides between the band and the time column, and Layout asks it in both passes, so an event
  // lands in just one of them. 22:00 to 21:00 the next day lasts 23 hours and stays in the column,
  // cut at midnight.
  static bool InBand(const TScheduleEvent& e) { return e.AllDay() || e.Finish - e.Start >= 1; }

  void UpdateScrollBars() override {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // At 30 minutes the day is 48 * 20 = 960 pixels high; with 560 of them in sight the bar runs
    // from 0 to 400.
    const int content = int(std::ceil(SlotsPerDay() * kSlot));
    const int shown = std::max(0, viewport()->height() - Top());
    verticalScrollBar()->setRange(0, std::max(0, content - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(kSlot);
  }

  void Layout(std::vector<TEventBox>& oBoxes) const override {
    const double first = Ruler().First, width = ColumnWidth();
    const QRectF band(kTimeWidth, kHeader, viewport()->width() - kTimeWidth, kAllDayRows * kLine);
    const QRectF area(kTimeWidth, Top(), viewport()->width() - kTimeWidth, viewport()->height() - Top());
    std::vector<int> scratch;
    // The whole-day band: a bar across the shown days an event covers.
    std::vector<TSpan> bars;
    for (TSpan s : Spans(Schedule(), first, first + Days(), false, scratch))
      if (InBand(Schedule().Events()[std::size_t(s.Event)])) bars.push_back(s);
    AssignLanes(bars, 0);
    for (const TSpan& s : bars) {
      // Bars in a third or later lane are left out, as the band has two rows.
      if (s.Lane >= kAllDayRows) continue;
      // Time runs across the band in column widths, so a bar that starts at noon begins halfway
      // through its day's column.
      const QRectF r = Clip(
          QRectF(kTimeWidth + (s.From - first) * width, kHeader + s.Lane * kLine, (s.To - s.From) * width, kLine - 1),
          band);
      if (!r.isEmpty()) oBoxes.push_back({s.Event, r});
    }
    const double pixelsPerDay = SlotsPerDay() * kSlot, scroll = verticalScrollBar()->value();
    for (int d = 0; d < Days(); ++d) {
      const double day = first + d;
      std::vector<TSpan> spans;
      for (TSpan s : Spans(Schedule(), day, day + 1, false, scratch))
        if (!InBand(Schedule().Events()[std::size_t(s.Event)])) spans.push_back(s);
      // Half a slot, 10 pixels, as time: at 960 pixels a day that is 15 minutes. It matches the
      // least height given below, so an event at 9:10 stands beside a five-minute one at 9:00 and
      // not on top of it.
      AssignLanes(spans, kSlot / 2.0 / pixelsPerDay);
      for (const TSpan& s : spans) {
        // Events that overlap share the column: with 2 lanes and 600 pixels each is 300 wide, less
        // a pixel for the gap.
        const double lane = width / s.Lanes;
        // With the bar at 340, 9:00 comes to 58 + 360 - 340 = 78, one slot under the head.
        const double top = Top() + (s.From - day) * pixelsPerDay - scroll;
        const double height = std::max((s.To - s.From) * pixelsPerDay, kSlot / 2.0);
        const QRectF r = Clip(QRectF(kTimeWidth + d * width + s.Lane * lane, top, lane - 1, height), area);
        if (!r.isEmpty()) oBoxes.push_back({s.Event, r});
      }
    }
  }

  void PaintFrame(QPainter& p) const override {
    const double width = ColumnWidth();
    const int scroll = verticalScrollBar()->value();
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    // Only the slots in sight.
    const int firstSlot = scroll / kSlot,
              lastSlot = std::min(int(SlotsPerDay()), (scroll + viewport()->height()) / kSlot + 1);
    p.save();
    // Keeps a slot that is partly scrolled away from being drawn into the head.
    p.setClipRect(QRect(0, Top(), viewport()->width(), viewport()->height() - Top()));
    // The last index may equal the number of slots, which draws the line that closes the day.
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
      const int y = Top() + slot * kSlot - scroll;
      p.setPen(pal.color(QPalette::Midlight));
      p.drawLine(kTimeWidth, y, viewport()->width(), y);
      p.setPen(pal.color(QPalette::Text));
      p.drawText(QRect(2, y, kTimeWidth - 6, kSlot), Qt::AlignRight | Qt::AlignTop,
                 TimeOfDay(slot * Ruler().TimeScale / kMinutes));
    }
    p.restore();
    p.fillRect(QRect(0, 0, viewport()->width(), Top()), pal.window());
    for (int d = 0; d < Days(); ++d) {
      const QRectF column(kTimeWidth + d * width, 0, width, kHeader);
      p.setPen(pal.color(QPalette::Text));
      p.drawText(column, Qt::AlignCenter, DayCaption(Ruler().First + d, QStringLiteral("dddd, d MMMM yyyy")));
      p.setPen(pal.color(QPalette::Mid));
      p.drawLine(column.topLeft(), QPointF(column.left(), viewport()->height()));
    }
    p.drawLine(0, Top() - 1, viewport()->width(), Top() - 1);
    p.drawLine(kTimeWidth, 0, kTimeWidth, viewport()->height());
  }
};

// --- Week: seven day boxes in two columns ---

class TWeekPane : public TSchedulerPane {
public:
  using TSchedulerPane::TSchedulerPane;
  // The ruler's first day may be any weekday; the view shows the week that holds it.
  double Monday() const { return TTimeRuler::Floor(Ruler().First, suWeek); }
  void Range(double& oFrom, double& oTo) const override {
    oFrom = Monday();
    oTo = oFrom + 7;
  }

protected:
  // Monday to Thursday fill the left column in quarters, Friday to Sunday the right one in thirds:
  // at 600 pixels high the boxes are 150 and 200.
  QRectF Cell(int iDay) const {
    const double w = viewport()->width() / 2.0, h = viewport()->height();
    return iDay < 4 ? QRectF(0, iDay * h / 4, w, h / 4) : QRectF(w, (iDay - 4) * h / 3, w, h / 3);
  }
  // A start time only for an event within one day: over several days its line shows each day.
  QString BoxText(const TScheduleEvent& e) const override {
    // Stepping just below the finish makes an end at midnight count for the day before, so 22:00
    // to 24:00 is one day. For an event without length nextafter returns the same value, and the
    // test still holds.
    const bool oneDay = !e.AllDay() && std::floor(e.Start) == std::floor(std::nextafter(e.Finish, e.Start));
    return oneDay ? TimeOfDay(e.Start) + " " + QString::fromStdString(e.Caption) : QString::fromStdString(e.Caption);
  }
  void Layout(std::vector<TEventBox>& oBoxes) const override {
    std::vector<int> found;
    for (int d = 0; d < 7; ++d) {
      const QRectF cell = Cell(d);
      // The days are asked for one at a time, so an event over three days gets a line in three
      // boxes; no lanes are needed.
      Schedule().EventsIn(Monday() + d, Monday() + d + 1, found);
      double y = cell.top() + kHeader;
      for (int i : found) {
        // Events that no longer fit are left out, and this view has no scrolling to reach them. A
        // box 150 high has room for 7 lines under its caption.
        if (y + kLine > cell.bottom()) break;
        oBoxes.push_back({i, QRectF(cell.left() + 4, y, cell.width() - 8, kLine - 1)});
        y += kLine;
      }
    }
  }
  void PaintFrame(QPainter& p) const override {
    const QPalette& pal = palette();
    for (int d = 0; d < 7; ++d) {
      const QRectF cell = Cell(d);
      p.fillRect(QRectF(cell.left(), cell.top(), cell.width(), kHeader - 2), pal.window());
      p.setPen(pal.color(QPalette::Mid));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.setPen(pal.color(QPalette::Text));
      p.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignTop,
                 DayCaption(Monday() + d, QStringLiteral("dddd, d MMMM")));
    }
  }
};

// --- Weeks: rows of weeks, a cell a day, events as bars over the days they touch ---

class TWeeksPane : public TSchedulerPane {
public:
  using TSchedulerPane::TSchedulerPane;
  static constexpr int kWeeks = 5;
  // The scroll bar counts weeks, not pixels: 2 shows the stretch 14 days later, -1 the one 7 days
  // earlier.
  double FirstDay() const { return TTimeRuler::Floor(Ruler().First, suWeek) + 7.0 * verticalScrollBar()->value(); }
  void Range(double& oFrom, double& oTo) const override {
    oFrom = FirstDay();
    oTo = oFrom + 7 * kWeeks;
  }
  // Goes back to the week of the ruler's first day without looking at the moment, so a distant one
  // comes into view only if the ruler's first day is set near it.
  void ScrollTo(double) override { verticalScrollBar()->setValue(0); }

protected:
  double RowHeight() const { return double(viewport()->height() - kHeader) / kWeeks; }
  void UpdateScrollBars() override {
    // Scrolls a week at a time around the first day.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // 520 weeks each way, nearly ten years. setRange leaves a value inside the range alone, so
    // running this again does not lose the place.
    verticalScrollBar()->setRange(-520, 520);
    verticalScrollBar()->setPageStep(kWeeks);
  }
  void Layout(std::vector<TEventBox>& oBoxes) const override {
    const double cell = viewport()->width() / 7.0, row = RowHeight();
    std::vector<int> scratch;
    for (int w = 0; w < kWeeks; ++w) {
      const double start = FirstDay() + 7 * w, top = kHeader + w * row;
      // Lanes are given out week by week, so an event that runs past Sunday gets a second box,
      // perhaps in another lane. Whole days make the bars line up with the cells.
      std::vector<TSpan> spans = Spans(Schedule(), start, start + 7, true, scratch);
      AssignLanes(spans, 0);
      for (const TSpan& s : spans) {
        // The first line of a cell is left to the day number.
        const double y = top + kLine + s.Lane * kLine;
        // Goes on instead of stopping, since a later span may have a lower lane that fits. A row
        // 100 high shows 4 lanes.
        if (y + kLine > top + row) continue;
        // Tuesday 10:00 to Thursday 12:00 has From 1 and To 4 within its week: it starts at the
        // second cell and is three cells wide, less 4 pixels.
        oBoxes.push_back({s.Event, QRectF((s.From - start) * cell + 2, y, (s.To - s.From) * cell - 4, kLine - 2)});
      }
    }
  }
  void PaintFrame(QPainter& p) const override {
    const QPalette& pal = palette();
    const double cell = viewport()->width() / 7.0, row = RowHeight();
    p.fillRect(QRect(0, 0, viewport()->width(), kHeader), pal.window());
    for (int d = 0; d < 7; ++d) {
      p.setPen(pal.color(QPalette::Text));
      p.drawText(QRectF(d * cell, 0, cell, kHeader), Qt::AlignCenter,
                 DayCaption(FirstDay() + d, QStringLiteral("dddd")));
    }
    for (int w = 0; w < kWeeks; ++w)
      for (int d = 0; d < 7; ++d) {
        const double day = FirstDay() + 7 * w + d;
        const QRectF r(d * cell, kHeader + w * row, cell, row);
        int y, m, dd;
        base::DecodeDate(day, y, m, dd);
        // Shading the even months shows where one month passes into the next inside a row.
        if (m % 2 == 0) p.fillRect(r, pal.alternateBase());
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(r);
        p.setPen(pal.color(QPalette::Text));
        p.drawText(r.adjusted(4, 1, -4, 0), Qt::AlignRight | Qt::AlignTop,
                   dd == 1 ? DayCaption(day, QStringLiteral("d MMM")) : QString::number(dd));
      }
  }
};

// --- Year: a row a month, a column a day of the month ---

class TYearPane : public TSchedulerPane {
public:
  using TSchedulerPane::TSchedulerPane;
  static constexpr int kMonthWidth = 44, kBar = 6;
  // Takes 0 to 12, counted from January of the ruler's year; 12 is the next 1 January, so that
  // MonthStart(m + 1) is the end of December too.
  double MonthStart(int iMonth) const {
    int y, m, d;
    base::DecodeDate(Ruler().First, y, m, d);
    double r = 0;
    if (iMonth >= 12) {
      // If the next year cannot be encoded, 1 December plus 31 days gives the same boundary. The
      // inner call has month 11 and does not come back here.
      if (!base::TryEncodeDate(y + 1, 1, 1, r)) r = MonthStart(11) + 31;
    } else {
      base::TryEncodeDate(y, iMonth + 1, 1, r);
    }
    return r;
  }
  void Range(double& oFrom, double& oTo) const override {
    oFrom = MonthStart(0);
    oTo = MonthStart(12);
  }

protected:
  // There are 31 columns whatever the month's length, so a day of the month stands at the same
  // place in all the rows.
  double Cell() const { return (viewport()->width() - kMonthWidth) / 31.0; }
  double Row() const { return (viewport()->height() - kHeader) / 12.0; }
  void Layout(std::vector<TEventBox>& oBoxes) const override {
    std::vector<int> scratch;
    const double cell = Cell(), row = Row();
    for (int m = 0; m < 12; ++m) {
      const double start = MonthStart(m), top = kHeader + m * row;
      // Each month is cut and given lanes by itself, so an event from March to May has three
      // boxes.
      std::vector<TSpan> spans = Spans(Schedule(), start, MonthStart(m + 1), true, scratch);
      AssignLanes(spans, 0);
      for (const TSpan& s : spans) {
        const double y = top + 2 + s.Lane * kBar;
        // Bars that would run over into the next month's row are left out; a row 50 high holds 8
        // lanes.
        if (y + kBar > top + row) continue;
        oBoxes.push_back(
            {s.Event, QRectF(kMonthWidth + (s.From - start) * cell + 1, y, (s.To - s.From) * cell - 2, kBar - 1)});
      }
    }
  }
  void PaintFrame(QPainter& p) const override {
    const QPalette& pal = palette();
    const double cell = Cell(), row = Row();
    p.fillRect(QRect(0, 0, viewport()->width(), kHeader), pal.window());
    p.setPen(pal.color(QPalette::Text));
    int year, mm, dd;
    base::DecodeDate(Ruler().First, year, mm, dd);
    p.drawText(QRect(0, 0, kMonthWidth, kHeader), Qt::AlignCenter, QString::number(year));
    for (int d = 0; d < 31; ++d)
      p.drawText(QRectF(kMonthWidth + d * cell, 0, cell, kHeader), Qt::AlignCenter, QString::number(d + 1));
    for (int m = 0; m < 12; ++m) {
      const double top = kHeader + m * row, start = MonthStart(m);
      const int days = int(std::lround(MonthStart(m + 1) - start));
      for (int d = 0; d < 31; ++d) {
        const QRectF r(kMonthWidth + d * cell, top, cell, row);
        // Columns past the month's end are filled dark, 29 to 31 in a February of 28 days. This
        // test comes first, so the weekday is asked only for days of the month.
        if (d >= days)
          p.fillRect(r, pal.dark());
        else if (base::DayOfWeek(start + d) == 1 || base::DayOfWeek(start + d) == 7)
          p.fillRect(r, pal.alternateBase());
        p.setPen(pal.color(QPalette::Midlight));
        p.drawRect(r);
      }
      p.setPen(pal.color(QPalette::Text));
      p.drawText(QRectF(0, top, kMonthWidth, row), Qt::AlignCenter, DayCaption(start, QStringLiteral("MMM")));
    }
  }
};

// --- The time line views: time along, scrolled in pixels from the first day ---

class TTimelinePane : public TSchedulerPane {
public:
  using TSchedulerPane::TSchedulerPane;
  static constexpr int kRulerHeight = 2 * kHeader;
  bool Zoomable() const override { return true; }
  // The time at the left edge of the bars' part.
  double Left() const { return Ruler().First + horizontalScrollBar()->value() / Ruler().PixelsPerDay(); }
  void Range(double& oFrom, double& oTo) const override {
    oFrom = Left();
    // A viewport narrower than the head gives an empty stretch, not one that runs backwards.
    oTo = oFrom + std::max(0, viewport()->width() - HeadWidth()) / Ruler().PixelsPerDay();
  }
  void ScrollTo(double iTime) override {
    // Stops 20 pixels before the moment, so that its bar does not start right at the edge; moments
    // before the first day go to 0.
    horizontalScrollBar()->setValue(int(std::max(0.0, (iTime - Ruler().First) * Ruler().PixelsPerDay() - 20)));
  }

protected:
  // The left part that stays put while time scrolls; it is taken off the width wherever pixels are
  // turned into time.
  virtual int HeadWidth() const = 0;
  // The height of all the rows without the ruler, from which the vertical bar gets its range.
  virtual int ContentHeight() const = 0;
  // The inverse of Left: the time Left returns falls exactly at HeadWidth.
  double X(double iTime) const { return HeadWidth() + (iTime - Left()) * Ruler().PixelsPerDay(); }
  QRectF Bars() const {
    return QRectF(HeadWidth(), kRulerHeight, viewport()->width() - HeadWidth(), viewport()->height() - kRulerHeight);
  }
  void UpdateScrollBars() override {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // From the first day to the last end, at least a month; the bar's integer range bounds
    // how far an event of thousands of years can be followed.
    const double end = std::max(Schedule().LatestEnd(), Ruler().First + 31);
    // The limit has to come before the cast, since converting a double beyond int's range is
    // undefined. At 960 pixels a day it allows about 2850 years.
    const double pixels = std::min((end - Ruler().First) * Ruler().PixelsPerDay(), 1.0e9);
    const int shown = std::max(0, viewport()->width() - HeadWidth());
    horizontalScrollBar()->setRange(0, std::max(0, int(pixels) - shown));
    horizontalScrollBar()->setPageStep(shown);
    horizontalScrollBar()->setSingleStep(Ruler().MinorUnitWidth);
    const int rows = std::max(0, viewport()->height() - kRulerHeight);
    verticalScrollBar()->setRange(0, std::max(0, ContentHeight() - rows));
    verticalScrollBar()->setPageStep(rows);
  }
  // Called after the rows are painted, so that the unit lines run over their shading.
  void PaintRuler(QPainter& p) const {
    const QPalette& pal = palette();
    p.fillRect(QRect(0, 0, viewport()->width(), kRulerHeight), pal.window());
    double from, to;
    Range(from, to);
    p.save();
    // The first unit usually begins left of the edge, and its line and label must not run into the
    // head.
    p.setClipRect(QRect(HeadWidth(), 0, viewport()->width() - HeadWidth(), viewport()->height()));
    const TTimeRuler& ruler = Ruler();
    for (int line = 0; line < 2; ++line) {
      const TScaleUnit unit = line == 0 ? ruler.MajorUnit : ruler.MinorUnit;
      // Labels narrower than their text are left out, the lines stay.
      const bool labels = TTimeRuler::UnitDays(unit) * ruler.PixelsPerDay() >= 24;
      // Starts at the boundary at or before the left edge, so a unit already partly scrolled away
      // still gets its label.
      for (double t = TTimeRuler::Floor(from, unit); t < to;) {
        const double next = TTimeRuler::Next(t, unit);
        const double x = X(t);
        p.setPen(pal.color(QPalette::Mid));
        // Only the minor unit's lines go on down through the rows; the major ones end with their
        // ruler line.
        p.drawLine(QPointF(x, line * kHeader), QPointF(x, line == 0 ? kHeader : viewport()->height()));
        if (labels) {
          p.setPen(pal.color(QPalette::Text));
          p.drawText(QRectF(x + 3, line * kHeader, X(next) - x - 4, kHeader), Qt::AlignVCenter | Qt::AlignLeft,
                     TTimeRuler::Label(t, unit));
        }
        // If Next gives no later time, the loop would otherwise never end.
        if (next <= t) break;
        t = next;
      }
    }
    p.restore();
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, kHeader, viewport()->width(), kHeader);
    p.drawLine(0, kRulerHeight - 1, viewport()->width(), kRulerHeight - 1);
    p.drawLine(HeadWidth(), 0, HeadWidth(), viewport()->height());
  }
};

// TimeGrid: a row a resource (one row without resources), events in lanes along time.
class TTimeGridPane : public TTimelinePane {
public:
  using TTimelinePane::TTimelinePane;
  // Room for four lanes and 4 pixels of margin, 76 in all.
  static constexpr int kRow = 4 * kLine + 4;

protected:
  // At least one row, so a schedule without resources still shows its events; the head then has no
  // width.
  int Rows() const { return std::max<int>(1, int(Schedule().Resources().size())); }
  int HeadWidth() const override { return Schedule().Resources().empty() ? 0 : 110; }
  int ContentHeight() const override { return Rows() * kRow; }
  void Layout(std::vector<TEventBox>& oBoxes) const override {
    double from, to;
    Range(from, to);
    std::vector<int> scratch;
    std::vector<std::vector<TSpan>> rows(static_cast<std::size_t>(Rows()));
    for (const TSpan& s : Spans(Schedule(), from, to, false, scratch)) {
      const int resource = Schedule().Events()[std::size_t(s.Event)].Resource;
      // A negative resource means none, and the event goes to the first row. Adding in the order
      // of Spans keeps every row sorted by start, as AssignLanes needs.
      rows[std::size_t(std::max(0, resource))].push_back(s);
    }
    const QRectF area = Bars();
    const double scroll = verticalScrollBar()->value();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double top = kRulerHeight + double(r) * kRow - scroll;
      // Rows out of sight are passed over before any lanes are worked out for them.
      if (top > area.bottom() || top + kRow < area.top()) continue;
      // Two pixels as time, the least width a box gets below; at 960 pixels a day that is 3
      // minutes. The lanes come only from the events in the shown stretch, so an event may change
      // lane as the view scrolls sideways.
      AssignLanes(rows[r], 2 / Ruler().PixelsPerDay());
      for (const TSpan& s : rows[r]) {
        // Lane 3 is the last that fits: 4 * 18 = 72, just the row without its margin.
        if ((s.Lane + 1) * kLine > kRow - 4) continue;
        const QRectF box(X(s.From), top + 2 + s.Lane * kLine, std::max(2.0, (s.To - s.From) * Ruler().PixelsPerDay()),
                         kLine - 1);
        const QRectF r2 = Clip(box, area);
        if (!r2.isEmpty()) oBoxes.push_back({s.Event, r2});
      }
    }
  }
  void PaintFrame(QPainter& p) const override {
    const QPalette& pal = palette();
    const double scroll = verticalScrollBar()->value();
    const int first = int(scroll) / kRow, last = std::min(Rows(), (int(scroll) + viewport()->height()) / kRow + 1);
    p.save();
    p.setClipRect(QRect(0, kRulerHeight, viewport()->width(), viewport()->height() - kRulerHeight));
    for (int r = first; r < last; ++r) {
      const double top = kRulerHeight + double(r) * kRow - scroll;
      p.setPen(pal.color(QPalette::Mid));
      p.drawLine(QPointF(0, top + kRow), QPointF(viewport()->width(), top + kRow));
      // Without resources the head is 0 wide, and the name of row 0, which does not exist, is not
      // read.
      if (HeadWidth() > 0) {
        p.setPen(pal.color(QPalette::Text));
        p.drawText(QRectF(4, top, HeadWidth() - 8, kRow), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(Schedule().Resources()[std::size_t(r)].Name));
      }
    }
    p.restore();
    PaintRuler(p);
  }
};

// Gantt: a row an event in start order, its bar along time.
class TGanttPane : public TTimelinePane {
public:
  using TTimelinePane::TTimelinePane;
  static constexpr int kRow = 22, kTaskWidth = 180;

protected:
  int HeadWidth() const override { return kTaskWidth; }
  int ContentHeight() const override { return int(Schedule().Events().size()) * kRow; }
  // Rows from first up to but not including last. The height still includes the ruler's 44 pixels,
  // so a few rows below the edge may be counted; Clip removes their boxes. Both ends are held to
  // the count, so no index goes past the events.
  std::pair<int, int> ShownRows() const {
    const int scroll = verticalScrollBar()->value(), count = int(Schedule().Events().size());
    return {std::min(count, scroll / kRow), std::min(count, (scroll + viewport()->height()) / kRow + 1)};
  }
  void Layout(std::vector<TEventBox>& oBoxes) const override {
    const QRectF area = Bars();
    const double scroll = verticalScrollBar()->value();
    const auto [first, last] = ShownRows();
    // The row is the event's own index, so neither a search by time nor lanes are needed. An event
    // outside the shown stretch keeps its row and caption but gets no box.
    for (int i = first; i < last; ++i) {
      const TScheduleEvent& e = Schedule().Events()[std::size_t(i)];
      const double top = kRulerHeight + double(i) * kRow - scroll;
      // Uses the event's full start and end; cutting to the view is left to Clip. Even the
      // shortest event is 2 pixels wide.
      const QRectF box(X(e.Start), top + 3, std::max(2.0, (e.End() - e.Start) * Ruler().PixelsPerDay()), kRow - 6);
      const QRectF r = Clip(box, area);
      if (!r.isEmpty()) oBoxes.push_back({i, r});
    }
  }
  void PaintFrame(QPainter& p) const override {
    const QPalette& pal = palette();
    const double scroll = verticalScrollBar()->value();
    const auto [first, last] = ShownRows();
    p.save();
    p.setClipRect(QRect(0, kRulerHeight, viewport()->width(), viewport()->height() - kRulerHeight));
    for (int i = first; i < last; ++i) {
      const double top = kRulerHeight + double(i) * kRow - scroll;
      // Goes by the event's index, not its place on screen, so the stripes move along with the
      // rows.
      if (i % 2) p.fillRect(QRectF(0, top, viewport()->width(), kRow), pal.alternateBase());
      p.setPen(pal.color(QPalette::Text));
      p.drawText(QRectF(4, top, kTaskWidth - 8, kRow), Qt::AlignVCenter | Qt::AlignLeft,
                 QString::fromStdString(Schedule().Events()[std::size_t(i)].Caption));
    }
    p.restore();
    p.fillRect(QRect(0, 0, kTaskWidth, kRulerHeight), pal.window());
    PaintRuler(p);
  }
};

// --- Agenda: the days with events from the first day on, a line an event ---

class TAgendaPane : public TSchedulerPane {
public:
  using TSchedulerPane::TSchedulerPane;
  static constexpr int kDays = 31, kDayHeader = 24, kTimeWidth = 110;
  void Range(double& oFrom, double& oTo) const override {
    oFrom = Ruler().First;
    oTo = oFrom + kDays;
  }
  // The list begins at the ruler's first day, so going to a moment only means going back to the
  // top.
  void ScrollTo(double) override { verticalScrollBar()->setValue(0); }

protected:
  QString BoxText(const TScheduleEvent& e) const override {
    QString t = QString::fromStdString(e.Caption);
    if (!e.Location.empty()) t += QStringLiteral(" (") + QString::fromStdString(e.Location) + QStringLiteral(")");
    return t;
  }
  // Calls iDay for each shown day with its events and its top in the content.
  template <typename F>
  int Walk(F&& iDay) const {
    std::vector<int> found;
    int y = 0;
    for (int d = 0; d < kDays; ++d) {
      Schedule().EventsIn(Ruler().First + d, Ruler().First + d + 1, found);
      // A day without events takes no height at all.
      if (found.empty()) continue;
      iDay(Ruler().First + d, found, y);
      // A day with 3 events takes 24 + 54 = 78 pixels. Scroll range, boxes and painted lines all
      // get their tops from this walk, which keeps them in step; an event over several days is
      // counted on each.
      y += kDayHeader + int(found.size()) * kLine;
    }
    return y;
  }
  void UpdateScrollBars() override {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only the height is wanted, so the callback does nothing.
    const int content = Walk([](double, const std::vector<int>&, int) {});
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kLine);
  }
  void Layout(std::vector<TEventBox>& oBoxes) const override {
    const int scroll = verticalScrollBar()->value(), height = viewport()->height();
    const QRectF area(0, 0, viewport()->width(), height);
    Walk([&](double, const std::vector<int>& iEvents, int iTop) {
      // The first event line, below the day's caption; in PaintFrame top is the caption itself.
      const int top = iTop - scroll + kDayHeader;
      // Leaves out this day only; Walk goes on to the next.
      if (top > height || top + int(iEvents.size()) * kLine < 0) return;
      const int from = std::max(0, -top / kLine), to = std::min(int(iEvents.size()), (height - top) / kLine + 1);
      for (int i = from; i < to; ++i) {
        const QRectF r =
            Clip(QRectF(kTimeWidth, top + i * kLine, viewport()->width() - kTimeWidth - 4, kLine - 1), area);
        if (!r.isEmpty()) oBoxes.push_back({iEvents[std::size_t(i)], r});
      }
    });
  }
  void PaintFrame(QPainter& p) const override {
    const QPalette& pal = palette();
    const int scroll = verticalScrollBar()->value(), height = viewport()->height();
    Walk([&](double iDay, const std::vector<int>& iEvents, int iTop) {
      const int top = iTop - scroll;
      if (top > height || top + kDayHeader + int(iEvents.size()) * kLine < 0) return;
      p.fillRect(QRect(0, top, viewport()->width(), kDayHeader - 2), pal.window());
      p.setPen(pal.color(QPalette::Text));
      p.drawText(QRect(6, top, viewport()->width() - 12, kDayHeader - 2), Qt::AlignVCenter | Qt::AlignLeft,
                 DayCaption(iDay, QStringLiteral("dddd, d MMMM yyyy")));
      // The same lines Layout picks, with the caption's height taken off here because top lies
      // above it.
      const int from = std::max(0, (-top - kDayHeader) / kLine),
                to = std::min(int(iEvents.size()), (height - top - kDayHeader) / kLine + 1);
      for (int i = from; i < to; ++i) {
        const TScheduleEvent& e = Schedule().Events()[std::size_t(iEvents[std::size_t(i)])];
        // Monday 10:00 to Wednesday 12:00 reads "10:00 - 24:00", then "All day", then "00:00 -
        // 12:00". An end at exactly midnight shows as 24:00 on the day it closes.
        const QString when = e.AllDay() || (e.Start <= iDay && e.End() >= iDay + 1)
                                 ? QStringLiteral("All day")
                                 : TimeOfDay(std::max(e.Start, iDay)) + QStringLiteral(" - ") +
                                       (e.Finish < iDay + 1 ? TimeOfDay(e.Finish) : QStringLiteral("24:00"));
        p.drawText(QRect(6, top + kDayHeader + i * kLine, kTimeWidth - 10, kLine), Qt::AlignVCenter | Qt::AlignLeft,
                   when);
      }
    });
  }
};

}  // namespace

// The order must be that of TSchedulerViewKind, since the owner finds a pane by using the kind as
// an index; a new view needs its place in both and a larger array.
std::array<TSchedulerPane*, 7> MakePanes(TSchedulerView& iOwner) {
  return {new TDayPane(iOwner),      new TWeekPane(iOwner),  new TWeeksPane(iOwner), new TYearPane(iOwner),
          new TTimeGridPane(iOwner), new TGanttPane(iOwner), new TAgendaPane(iOwner)};
}

}  // namespace zelq::scheduler
