/*
 * Drives a real TSchedulerView with fixed events and checks what it lays out, through EventRects,
 * ShownData and the pixels of a grabbed picture. Most tests begin with ShowWeek, which fills the
 * view and moves it to a known day, and then look events up by caption with Find. Changes go
 * through the view's setters, and the rectangles are asked for again after each one. The export
 * test works on a bare schedule and a temporary file.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "zelq/base/DayNumber.h"
#include "zelq/scheduler/SchedulerExport.h"
#include "zelq/scheduler/SchedulerView.h"

using namespace zelq;
using namespace zelq::scheduler;
using schedule::TScheduleEvent;

namespace {

// A mistyped literal ends the whole run instead of quietly becoming day 0.
double Day(const char* iText) {
  double d = 0;
  if (!base::TryTextToDateTime(iText, d)) qFatal("no date-time: %s", iText);
  return d;
}

// Without further arguments the event has no label colour and, with -1, no resource. Otherwise
// iResource is an index into the resource list given to Assign.
TScheduleEvent Event(const char* iStart, const char* iFinish, const char* iCaption,
                     std::optional<std::uint32_t> iColor = {}, int iResource = -1) {
  TScheduleEvent e;
  e.Start = Day(iStart);
  e.Finish = Day(iFinish);
  e.Caption = iCaption;
  e.Color = iColor;
  e.Resource = iResource;
  return e;
}

// A week of a small sales team: meetings that overlap, whole days, a trip over days and one
// event that runs from the year 1 to the year 9999.
void Fill(TSchedulerView& iView) {
  iView.Schedule().Assign(
      {
          Event("2024-03-05 09:00", "2024-03-05 10:30", "Sales meeting", 0xE06666, 0),
          Event("2024-03-05 10:00", "2024-03-05 11:00", "Call Zurich", 0x93C47D, 1),
          Event("2024-03-05 10:15", "2024-03-05 12:00", "Review", {}, 0),
          Event("2024-03-05 14:00", "2024-03-05 14:00", "Reminder", 0xF6B26B, 2),
          Event("2024-03-06", "2024-03-06", "Trade fair day", 0x6FA8DC, 1),
          Event("2024-03-06 12:00", "2024-03-08 18:00", "Trip to Basel", 0x8E7CC3, 2),
          Event("2024-03-08 16:00", "2024-03-08 17:00", "Wrap-up", 0xFFD966, 0),
          Event("2024-03-20 09:00", "2024-03-20 10:00", "Later", {}, 1),
          Event("0001-01-01 10:00", "9999-12-31 10:00", "Always", 0xCCCCCC, 2),
      },
      {{"North"}, {"South"}, {"West"}});
  // The events were replaced directly in the schedule, so the panes have to be told.
  iView.EventsChanged();
}

// The week of 5 March 2024, shown from that day.
void ShowWeek(TSchedulerView& iView, int iWidth, int iHeight) {
  iView.resize(iWidth, iHeight);
  iView.show();
  Fill(iView);
  // The view starts on today's date; a fixed day makes the results independent of when the test
  // runs.
  iView.SetFirst(Day("2024-03-05"));
}

// The schedule sorts its events, so a position in Fill's list is no index: "Sales meeting" is
// written first but ends up at 1, behind "Always". An unknown caption gives -1, for which
// EventRects finds nothing.
int Find(const TSchedulerView& iView, const char* iCaption) {
  const auto& events = iView.Schedule().Events();
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].Caption == iCaption) return int(i);
  return -1;
}

void Save(QWidget& iWidget, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/scheduler");
  QDir().mkpath(folder);
  // On failure QVERIFY returns from Save only; the test is marked as failed, but its caller goes
  // on.
  QVERIFY(iWidget.grab().save(folder + "/" + iName + ".png"));
}

}  // namespace

// QTest runs each private slot as a test. Each makes its own view or schedule, so the order of the
// tests does not matter.
class SchedulerViewTest : public QObject {
  Q_OBJECT
private slots:
  // Every view draws the events of what it shows inside its viewport, each in its label
  // colour; the pictures are kept for people to look at.
  void EveryViewPlacesItsEventsInsideItsViewport() {
    TSchedulerView view;
    ShowWeek(view, 900, 600);
    const struct {
      TSchedulerViewKind View;
      const char* Shown;  // an event that must be drawn
    } cases[] = {{svDay, "Review"},          {svWeek, "Wrap-up"},         {svWeeks, "Later"},
                 {svYear, "Trip to Basel"},  {svTimeGrid, "Call Zurich"}, {svGantt, "Always"},
                 {svAgenda, "Trip to Basel"}};
    for (const auto& c : cases) {
      view.SetView(c.View);
      QCOMPARE(view.View(), c.View);
      // Brings the morning into the viewport, where "Review" starts at 10:15.
      if (c.View == svDay) view.ActivePane()->ScrollTo(Day("2024-03-05 08:30"));
      const QRect shown =
          QRect(view.ActivePane()->viewport()->mapTo(&view, QPoint(0, 0)), view.ActivePane()->viewport()->size());
      const QImage picture = view.grab().toImage();
      Save(view, "View" + TSchedulerView::ViewName(c.View));
      // Boxes are in viewport coordinates, so the viewport's rectangle is moved back to 0, 0
      // before the comparison.
      for (const TEventBox& box : view.ActivePane()->Boxes())
        QVERIFY2(QRectF(shown.translated(-shown.topLeft())).contains(box.Rect) || box.Rect.isEmpty(),
                 qPrintable(TSchedulerView::ViewName(c.View)));
      const int event = Find(view, c.Shown);
      const auto rects = view.EventRects(event);
      QVERIFY2(!rects.empty(), c.Shown);
      const auto& e = view.Schedule().Events()[std::size_t(event)];
      // Two pixels in from the left and two up from the bottom: inside the outline, and left of
      // the text, which starts three pixels in. For a box 20 pixels high that is the point (2, 18)
      // from its corner.
      const QPoint inside = rects[0].toAlignedRect().topLeft() + QPoint(2, int(rects[0].height()) - 2);
      // Events without a label colour and boxes too flat for the sample point are left out. The
      // mask removes the alpha byte, which pixelColor fills in and the label does not have.
      if (e.Color && rects[0].height() >= 4) QCOMPARE(picture.pixelColor(inside).rgb() & 0xFFFFFF, *e.Color);
    }
  }

  // Only the shown days are walked: the event of thousands of years gives one piece a shown
  // day (or week, or month), clipped like any other, in every view.
  void AVeryLongEventCostsWhatItsShownDaysCost() {
    TSchedulerView view;
    ShowWeek(view, 900, 600);
    const int always = Find(view, "Always");
    const struct {
      // Views made of rows or cells cut the event at each of them, such as 7 days or 12 months,
      // while the time line views draw it as one bar. For the agenda the number is an upper limit.
      TSchedulerViewKind View;
      std::size_t Pieces;
    } cases[] = {{svDay, 1}, {svWeek, 7}, {svWeeks, 5}, {svYear, 12}, {svTimeGrid, 1}, {svGantt, 1}, {svAgenda, 31}};
    for (const auto& c : cases) {
      view.SetView(c.View);
      const auto rects = view.EventRects(always);
      // The agenda lists a day's events until the viewport is full.
      if (c.View == svAgenda)
        QVERIFY(!rects.empty() && rects.size() <= c.Pieces);
      else
        QCOMPARE(rects.size(), c.Pieces);
      // A piece that was not clipped to the viewport would be far wider than the view or start
      // left of it.
      for (const QRectF& r : rects) QVERIFY(r.width() <= view.width() && r.left() >= 0);
    }
  }

  void DataTellsWhatIsShown() {
    TSchedulerView view;
    ShowWeek(view, 800, 500);
    view.SetView(svTimeGrid);
    view.SetMinorUnitWidth(60);
    view.Active = true;
    const QJsonObject data = view.ShownData();
    QCOMPARE(data["active"].toBool(), true);
    QCOMPARE(data["view"].toString(), QStringLiteral("TimeGrid"));
    QCOMPARE(data["first"].toString(), QStringLiteral("2024-03-05"));
    // Not set in this test, so this is the ruler's default.
    QCOMPARE(data["timeScale"].toInt(), 30);
    QCOMPARE(data["minorUnitWidth"].toInt(), 60);
    QCOMPARE(data["resources"].toArray(), (QJsonArray{"North", "South", "West"}));
    const QJsonArray events = data["events"].toArray();
    // All nine events are reported, including those with no rectangle in this view.
    QCOMPARE(events.size(), 9);
    // Sorted by start: the long event first.
    const QJsonObject first = events[0].toObject(), meeting = events[1].toObject();
    QCOMPARE(first["start"].toString(), QStringLiteral("0001-01-01 10:00:00"));
    QCOMPARE(meeting["caption"].toString(), QStringLiteral("Sales meeting"));
    QCOMPARE(meeting["finish"].toString(), QStringLiteral("2024-03-05 10:30:00"));
    QCOMPARE(meeting["color"].toString(), QStringLiteral("#E06666"));
    QCOMPARE(meeting["resource"].toString(), QStringLiteral("North"));
    // Index 3 by start time: "Always", then 09:00, 10:00 and 10:15. A missing colour has to arrive
    // as null.
    QVERIFY(events[3].toObject()["color"].isNull());  // "Review"
    QCOMPARE(meeting["rects"].toArray().size(), 1);
    QCOMPARE(events[8].toObject()["rects"].toArray().size(), 0);  // "Later", out of sight
  }

  // With nothing in range the views go to the earliest start; the day view scrolls to its time.
  void NothingInRangeGoesToTheEarliestStart() {
    TSchedulerView view;
    view.resize(700, 400);
    view.show();
    view.Schedule().Assign({Event("2023-07-14 15:00", "2023-07-14 16:00", "First"),
                            Event("2023-08-01 09:00", "2023-08-01 10:00", "Second")},
                           {});
    view.EventsChanged();
    // Years after both events, so that nothing is in range and the jump has to happen.
    view.SetFirst(Day("2030-01-01"));
    view.ShowEarliestWhenNoneShown();
    QCOMPARE(view.ShownData()["first"].toString(), QStringLiteral("2023-07-14"));
    const auto rects = view.EventRects(0);
    QCOMPARE(rects.size(), 1u);
    // The 15:00 event lies within the 400 pixel high view, and is tall enough not to be a sliver
    // cut off at its edge. This needs the scrolling as well as the change of day.
    QVERIFY(rects[0].top() < 400 && rects[0].height() > 30);
    // With an event in range nothing moves.
    view.SetFirst(Day("2023-08-01"));
    view.ShowEarliestWhenNoneShown();
    QCOMPARE(view.ShownData()["first"].toString(), QStringLiteral("2023-08-01"));
  }

  // The day view's time scale and the time line views' unit width scale their pieces.
  void ZoomScalesTheTimeViews() {
    TSchedulerView view;
    ShowWeek(view, 900, 600);
    const int meeting = Find(view, "Sales meeting");
    view.SetTimeScale(60);
    // Scrolled again after each change of scale, because the same time then lies at another
    // offset. The meeting has to be wholly visible, as a clipped box would not double in size.
    view.ActivePane()->ScrollTo(Day("2024-03-05 08:00"));
    QCOMPARE(view.EventRects(meeting).size(), 1u);
    const double hourly = view.EventRects(meeting).at(0).height();
    view.SetTimeScale(30);
    view.ActivePane()->ScrollTo(Day("2024-03-05 08:00"));
    // The meeting lasts 90 minutes: 1.5 rows of 60 minutes, 3 rows of 30.
    QCOMPARE(view.EventRects(meeting).at(0).height(), 2 * hourly);
    view.SetView(svGantt);
    view.SetMinorUnitWidth(40);
    view.ActivePane()->ScrollTo(Day("2024-03-05 08:00"));
    QCOMPARE(view.EventRects(meeting).size(), 1u);
    const double narrow = view.EventRects(meeting).at(0).width();
    view.SetMinorUnitWidth(80);
    view.ActivePane()->ScrollTo(Day("2024-03-05 08:00"));
    QCOMPARE(view.EventRects(meeting).size(), 1u);
    QCOMPARE(view.EventRects(meeting).at(0).width(), 2 * narrow);
    // The Gantt view reports that it can be zoomed, the weeks view that it cannot.
    QVERIFY(view.ActivePane()->Zoomable());
    view.SetView(svWeeks);
    QVERIFY(!view.ActivePane()->Zoomable());
  }

  // The Gantt view's scales, from minutes to years; pictures of each.
  void GanttScales() {
    TSchedulerView view;
    ShowWeek(view, 900, 400);
    view.SetView(svGantt);
    const struct {
      TScaleUnit Minor, Major;
      int Width;
    } scales[] = {{suMinute, suHour, 40},   {suHour, suDay, 40},     {suDay, suWeek, 60}, {suWeek, suMonth, 60},
                  {suMonth, suQuarter, 80}, {suQuarter, suYear, 80}, {suYear, suYear, 80}};
    for (const auto& s : scales) {
      view.SetScales(s.Minor, s.Major);
      view.SetMinorUnitWidth(s.Width);
      // One minute before the meeting. At 40 pixels a minute, 900 pixels cover only 22.5 minutes,
      // so the finest scale has to start this close to 09:00.
      view.ActivePane()->ScrollTo(Day("2024-03-05 08:59"));
      const int meeting = Find(view, "Sales meeting");
      const auto rects = view.EventRects(meeting);
      // One rectangle is expected at each scale, even with 80 pixels a year, where 90 minutes come
      // to about a hundredth of a pixel.
      QCOMPARE(rects.size(), 1u);
      Save(view, "Gantt_" + TTimeRuler::UnitText(s.Minor) + "_" + TTimeRuler::UnitText(s.Major));
    }
    // Unit boundaries land on the calendar's.
    QCOMPARE(TTimeRuler::Floor(Day("2024-03-05 10:30"), suWeek), Day("2024-03-04"));
    QCOMPARE(TTimeRuler::Floor(Day("2024-05-17"), suQuarter), Day("2024-04-01"));
    // Crosses the year: December 2024 has index 24299, and 24300 is January 2025.
    QCOMPARE(TTimeRuler::Next(Day("2024-12-17"), suMonth), Day("2025-01-01"));
    QCOMPARE(TTimeRuler::Next(Day("2024-03-05 10:30"), suHour), Day("2024-03-05 11:00"));
  }

  // The events as a table in start order, read back from the CSV file.
  void ExportWritesAnEventARow() {
    schedule::TSchedule s;
    TScheduleEvent e = Event("2024-03-05 09:00", "2024-03-05 10:30", "Sales meeting", 0xE06666, 0);
    e.Location = "Room 1";
    // The comma and the quotes force the field to be quoted in the file, with its inner quotes
    // doubled.
    e.Text = "Figures, \"Q1\"";
    // The earlier event is given second, so the expected "Event 1" for "Fair" shows that rows
    // follow the start time.
    s.Assign({e, Event("2024-03-01", "2024-03-01", "Fair")}, {{"North"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("events.csv");
    QCOMPARE(data::ExportRows(TSchedulerExportSource(s), path), data::esWritten);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark is accepted but not required.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // The label colour has no column, and an event without a resource ends in an empty field.
    QCOMPARE(
        text.split("\r\n", Qt::SkipEmptyParts),
        (QStringList{
            "Event,Start,Finish,Caption,Location,Text,Resource",
            "Event 1,2024-03-01 00:00:00,2024-03-01 00:00:00,Fair,,,",
            "Event 2,2024-03-05 09:00:00,2024-03-05 10:30:00,Sales meeting,Room 1,\"Figures, \"\"Q1\"\"\",North"}));
  }
};

// The moc file is included below because a class with Q_OBJECT that is defined in a .cpp file
// needs its generated code in the same unit.
QTEST_MAIN(SchedulerViewTest)
#include "SchedulerViewTest.moc"
