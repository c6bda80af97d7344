/*
 * Shows one schedule through seven interchangeable panes, of which a stacked layout displays one.
 * The view owns the schedule and the time ruler, and the panes read both through it. A change to
 * either reaches the panes as Changed, which renews the scroll bars and marks the laid out boxes
 * stale. The next call of Boxes lays them out again, and painting, EventRects and ShownData all
 * take the same boxes, so what is reported is what is drawn. Code that edits the schedule has to
 * call EventsChanged afterwards.
 */
#include "zelq/scheduler/SchedulerView.h"

#include <QDate>
#include <QFontMetrics>
#include <QJsonArray>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "SchedulerPanes.h"
#include "zelq/base/DayNumber.h"

namespace zelq::scheduler {

namespace {

// Indexed by TSchedulerViewKind, so the order must follow the enum. The names also serve as object
// names of the panes, as the "view" value of ShownData and as the input of NameToView.
const char* const kViewNames[] = {"Day", "Week", "Weeks", "Year", "TimeGrid", "Gantt", "Agenda"};

// Events without a label colour are drawn in the calendar's own light blue.
const QColor kDefaultEventColor(0xA6, 0xCA, 0xF0);

QString DateTimeText(double iTime) {
  return QString::fromStdString(base::DateToText(iTime) + " " + base::TimeToText(iTime));
}

// Padded with zeros to six digits: 0xFF gives "#0000FF".
QString ColorText(std::uint32_t iRgb) { return QStringLiteral("#%1").arg(iRgb, 6, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// --- TSchedulerPane ---

TSchedulerPane::TSchedulerPane(TSchedulerView& iOwner) : QAbstractScrollArea(&iOwner), FOwner(iOwner) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

const schedule::TSchedule& TSchedulerPane::Schedule() const { return FOwner.Schedule(); }
const TTimeRuler& TSchedulerPane::Ruler() const { return FOwner.Ruler(); }

// The layout runs on demand, so several changes in a row cost one layout. Each box holds an index
// into Schedule().Events(), so boxes kept from before a change of the events may point at the
// wrong event.
const std::vector<TEventBox>& TSchedulerPane::Boxes() const {
  if (FDirty) {
    FBoxes.clear();
    Layout(FBoxes);
    FDirty = false;
  }
  return FBoxes;
}

// The mark is set after the scroll bars are updated, so that boxes laid out during that update are
// not kept.
void TSchedulerPane::Changed() {
  UpdateScrollBars();
  FDirty = true;
  viewport()->update();
}

void TSchedulerPane::ScrollTo(double) {}

QRectF TSchedulerPane::Clip(const QRectF& iRect, const QRectF& iArea) const { return iRect.intersected(iArea); }

QString TSchedulerPane::BoxText(const schedule::TScheduleEvent& iEvent) const {
  return QString::fromStdString(iEvent.Caption);
}

void TSchedulerPane::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), palette().base());
  PaintFrame(p);
  const auto& events = Schedule().Events();
  const QFontMetrics metrics(font());
  for (const TEventBox& box : Boxes()) {
    const schedule::TScheduleEvent& e = events[std::size_t(box.Event)];
    // fromRgb ignores the alpha byte, so a plain 0xRRGGBB label is drawn opaque.
    const QColor fill = e.Color ? QColor::fromRgb(QRgb(*e.Color)) : kDefaultEventColor;
    p.fillRect(box.Rect, fill);
    // In a smaller box the outline would hide the label colour.
    if (box.Rect.width() >= 3 && box.Rect.height() >= 3) {
      p.setPen(fill.darker(150));
      p.drawRect(box.Rect.adjusted(0, 0, -0.5, -0.5));
    }
    if (box.Rect.width() >= 24 && box.Rect.height() >= metrics.height()) {
      // Dark fills get white text. The default colour has a grey value of 195, so its text is
      // black.
      p.setPen(qGray(fill.rgb()) < 128 ? Qt::white : Qt::black);
      const QRectF text = box.Rect.adjusted(3, 1, -2, 0);
      p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                 metrics.elidedText(BoxText(e), Qt::ElideRight, int(text.width())));
    }
  }
}

void TSchedulerPane::resizeEvent(QResizeEvent* iEvent) {
  QAbstractScrollArea::resizeEvent(iEvent);
  Changed();
}

// The boxes already contain the scroll offset, so scrolling means a new layout and a full repaint.
// Changed is not used here, as it would set up the scroll bars again in the middle of their own
// change.
void TSchedulerPane::scrollContentsBy(int, int) {
  FDirty = true;
  viewport()->update();
}

// --- TSchedulerView ---

TSchedulerView::TSchedulerView(QWidget* iParent) : QWidget(iParent) {
  FStack = new QStackedLayout(this);
  FStack->setContentsMargins(0, 0, 0, 0);
  const QDate today = QDate::currentDate();
  // Set before the panes are made, since they read the ruler through their owner.
  base::TryEncodeDate(today.year(), today.month(), today.day(), FRuler.First);
  FPanes = MakePanes(*this);
  for (std::size_t i = 0; i < FPanes.size(); ++i) {
    FPanes[i]->setObjectName(QStringLiteral("View") + kViewNames[i]);
    FStack->addWidget(FPanes[i]);
  }
  FStack->setCurrentWidget(ActivePane());
}

// The panes are child widgets of the view, so Qt deletes them; FPanes only points at them.
TSchedulerView::~TSchedulerView() = default;

QString TSchedulerView::ViewName(TSchedulerViewKind iView) { return QString::fromLatin1(kViewNames[iView]); }

// Ignores case, and leaves oView untouched when no name matches.
bool TSchedulerView::NameToView(const QString& iName, TSchedulerViewKind& oView) {
  for (int i = 0; i <= svAgenda; ++i)
    if (iName.compare(QLatin1String(kViewNames[i]), Qt::CaseInsensitive) == 0) {
      oView = TSchedulerViewKind(i);
      return true;
    }
  return false;
}

void TSchedulerView::EventsChanged() {
  for (TSchedulerPane* pane : FPanes) pane->Changed();
}

void TSchedulerView::ShowEarliestWhenNoneShown() {
  if (FSchedule.Empty()) return;
  double from, to;
  ActivePane()->Range(from, to);
  if (FSchedule.AnyIn(from, to)) return;
  const double earliest = FSchedule.EarliestStart();
  // First takes whole days, while ScrollTo gets the time as well: a start on 14 July at 15:00 sets
  // First to 14 July and then scrolls to 15:00. The order matters, because SetFirst renews the
  // scroll ranges.
  SetFirst(std::floor(earliest));
  for (TSchedulerPane* pane : FPanes) pane->ScrollTo(earliest);
}

void TSchedulerView::SetView(TSchedulerViewKind iView) {
  if (iView == FView) return;
  FView = iView;
  FStack->setCurrentWidget(ActivePane());
  ActivePane()->Changed();
  // Sent last, so that a listener finds the new pane already current. Choosing the view that is
  // already shown sends nothing.
  emit ViewChanged();
}

void TSchedulerView::SetFirst(double iDay) {
  FRuler.First = std::floor(iDay);
  RulerChanged();
}

void TSchedulerView::SetTimeScale(int iMinutes) {
  // At least one minute and at most a whole day a row, so the scale is never zero or negative.
  FRuler.TimeScale = std::clamp(iMinutes, 1, 1440);
  RulerChanged();
}

void TSchedulerView::SetMinorUnitWidth(int iPixels) {
  FRuler.MinorUnitWidth = std::clamp(iPixels, 1, 10000);
  RulerChanged();
}

void TSchedulerView::SetScales(TScaleUnit iMinor, TScaleUnit iMajor) {
  FRuler.MinorUnit = iMinor;
  // The major unit is never finer than the minor one: week with day becomes week with week.
  FRuler.MajorUnit = std::max(iMinor, iMajor);
  RulerChanged();
}

void TSchedulerView::RulerChanged() {
  // The hidden views lay out again when they are shown.
  for (TSchedulerPane* pane : FPanes) pane->Changed();
}

// Covers the active pane only, in the view's coordinates. An event can have several pieces, and
// one out of sight gives an empty list.
std::vector<QRectF> TSchedulerView::EventRects(int iEvent) const {
  std::vector<QRectF> rects;
  const QPointF offset = ActivePane()->viewport()->mapTo(this, QPoint(0, 0));
  for (const TEventBox& box : ActivePane()->Boxes())
    if (box.Event == iEvent) rects.push_back(box.Rect.translated(offset));
  return rects;
}

QJsonObject TSchedulerView::ShownData() const {
  const QPointF offset = ActivePane()->viewport()->mapTo(this, QPoint(0, 0));
  std::unordered_map<int, QJsonArray> rects;
  for (const TEventBox& box : ActivePane()->Boxes()) {
    // Rounded outwards to whole pixels: a box from 10.4 to 15.6 becomes x 10 with width 6.
    const QRect r = box.Rect.translated(offset).toAlignedRect();
    rects[box.Event].append(QJsonArray{r.x(), r.y(), r.width(), r.height()});
  }
  QJsonArray resources, events;
  for (const auto& r : FSchedule.Resources()) resources.append(QString::fromStdString(r.Name));
  const auto& all = FSchedule.Events();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const schedule::TScheduleEvent& e = all[i];
    const auto found = rects.find(int(i));
    // Events without a box are listed too, with empty "rects". A missing colour or resource is
    // written as null, so the keys are the same for each event.
    events.append(QJsonObject{{"caption", QString::fromStdString(e.Caption)},
                              {"location", QString::fromStdString(e.Location)},
                              {"text", QString::fromStdString(e.Text)},
                              {"start", DateTimeText(e.Start)},
                              {"finish", DateTimeText(e.Finish)},
                              {"color", e.Color ? QJsonValue(ColorText(*e.Color)) : QJsonValue()},
                              {"resource", e.Resource >= 0 ? QJsonValue(QString::fromStdString(
                                                                 FSchedule.Resources()[std::size_t(e.Resource)].Name))
                                                           : QJsonValue()},
                              {"rects", found == rects.end() ? QJsonArray() : found->second}});
  }
  return QJsonObject{{"active", Active},
                     {"view", ViewName(FView)},
                     {"first", QString::fromStdString(base::DateToText(FRuler.First))},
                     {"timeScale", FRuler.TimeScale},
                     {"minorUnitWidth", FRuler.MinorUnitWidth},
                     {"resources", resources},
                     {"events", events}};
}

}  // namespace zelq::scheduler
