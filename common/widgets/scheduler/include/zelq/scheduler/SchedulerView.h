#pragma once
// The scheduler's calendar: seven views of one schedule's read-only events, each its own
// scroll area on the shared time ruler — days with a time scale (Day), a week of day boxes
// (Week), weeks of day cells (Weeks), the months of a year (Year), resources along time
// (TimeGrid), a row per event along time (Gantt) and a list of the days with events (Agenda).
// A view places only the events of the days or the stretch it shows, in doubles clipped to
// its viewport, so what lies elsewhere and how long an event lasts cost nothing. For the test
// driver the calendar tells what it draws ("data"). User-interface thread only.
#include <QAbstractScrollArea>
#include <QJsonObject>
#include <QRectF>
#include <array>
#include <memory>
#include <vector>

#include "zelq/schedule/Schedule.h"
#include "zelq/scheduler/TimeRuler.h"
#include "zelq/widgets/UiTestDriver.h"

class QStackedLayout;

namespace zelq::scheduler {

enum TSchedulerViewKind { svDay, svWeek, svWeeks, svYear, svTimeGrid, svGantt, svAgenda };

class TSchedulerView;

// A placed piece of an event: an event over several days has one a shown day in the day
// views.
struct TEventBox {
  int Event = -1;  // into the schedule's events
  QRectF Rect;     // viewport coordinates
};

class TSchedulerPane : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TSchedulerPane(TSchedulerView& iOwner);
  // The stretch of time the pane shows now.
  virtual void Range(double& oFrom, double& oTo) const = 0;
  // The placed events, laid out afresh after any change.
  const std::vector<TEventBox>& Boxes() const;
  void Changed();
  // Shows the moment iTime (the time views scroll to it).
  virtual void ScrollTo(double iTime);
  virtual bool Zoomable() const { return false; }

protected:
  virtual void Layout(std::vector<TEventBox>& oBoxes) const = 0;
  virtual void PaintFrame(QPainter& iPainter) const = 0;
  virtual void UpdateScrollBars() {}
  // One line of an event's texts in a box.
  virtual QString BoxText(const schedule::TScheduleEvent& iEvent) const;
  void paintEvent(QPaintEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;
  void scrollContentsBy(int iDx, int iDy) override;

  const schedule::TSchedule& Schedule() const;
  const TTimeRuler& Ruler() const;
  QRectF Clip(const QRectF& iRect, const QRectF& iArea) const;

  TSchedulerView& FOwner;

private:
  mutable std::vector<TEventBox> FBoxes;
  mutable bool FDirty = true;
};

class TSchedulerView : public QWidget, public widgets::IShownData {
  Q_OBJECT
public:
  explicit TSchedulerView(QWidget* iParent = nullptr);
  ~TSchedulerView() override;

  // The events; after changing them, EventsChanged redraws.
  schedule::TSchedule& Schedule() { return FSchedule; }
  const schedule::TSchedule& Schedule() const { return FSchedule; }
  void EventsChanged();
  // After a connect: with no event in the active view's range the views go to the earliest
  // start.
  void ShowEarliestWhenNoneShown();

  void SetView(TSchedulerViewKind iView);
  TSchedulerViewKind View() const { return FView; }
  TSchedulerPane* Pane(TSchedulerViewKind iView) const { return FPanes[std::size_t(iView)]; }
  TSchedulerPane* ActivePane() const { return Pane(FView); }
  static QString ViewName(TSchedulerViewKind iView);  // "Day", "Week" …
  static bool NameToView(const QString& iName, TSchedulerViewKind& oView);

  const TTimeRuler& Ruler() const { return FRuler; }
  void SetFirst(double iDay);
  void SetTimeScale(int iMinutes);
  void SetMinorUnitWidth(int iPixels);
  void SetScales(TScaleUnit iMinor, TScaleUnit iMajor);

  // The active view's pieces of an event, in this widget's coordinates.
  std::vector<QRectF> EventRects(int iEvent) const;
  QJsonObject ShownData() const override;

  bool Active = false;

signals:
  void ViewChanged();

private:
  void RulerChanged();

  schedule::TSchedule FSchedule;
  TTimeRuler FRuler;
  TSchedulerViewKind FView = svDay;
  std::array<TSchedulerPane*, 7> FPanes{};
  QStackedLayout* FStack = nullptr;
};

}  // namespace zelq::scheduler
