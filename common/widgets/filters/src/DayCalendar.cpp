/*
 * Lets the user choose a set of days and keeps a calendar and a date edit in step. Clicks go
 * through Pick, which changes the set and emits DaysChanged; the panel then puts the set's first
 * day into the edit. A date entered in the edit goes the other way and replaces the set by that
 * one day. FUpdating is raised around each transfer so that the answering signal does not start
 * another.
 */
#include "zelq/filters/DayCalendar.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include "zelq/client/FilterLines.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::filters {

TDayCalendar::TDayCalendar(QWidget* iParent) : QCalendarWidget(iParent) {
  setGridVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  connect(this, &QCalendarWidget::clicked, this,
          [this](QDate iDate) { Pick(iDate, QApplication::keyboardModifiers()); });
}

// Replaces the whole set and moves the anchor to its first day, from which a later Shift click
// extends. DaysChanged is emitted even when the days are the same.
void TDayCalendar::SetDays(std::set<QDate> iDays) {
  FDays = std::move(iDays);
  FAnchor = FirstDay();
  updateCells();
  emit DaysChanged();
}

void TDayCalendar::Pick(const QDate& iDate, Qt::KeyboardModifiers iModifiers) {
  if (!iDate.isValid()) return;
  // With the anchor on the 10th, a Shift click on the 7th chooses the 7th to the 10th. The anchor
  // stays, so the next Shift click is measured from the 10th again; with Ctrl held too, the range
  // is added to the days already chosen.
  if (FMulti && (iModifiers & Qt::ShiftModifier) && FAnchor.isValid()) {
    const QDate from = std::min(FAnchor, iDate), to = std::max(FAnchor, iDate);
    if (!(iModifiers & Qt::ControlModifier)) FDays.clear();
    for (QDate d = from; d <= to; d = d.addDays(1)) FDays.insert(d);
  } else if (FMulti && (iModifiers & Qt::ControlModifier)) {
    // erase returns 0 when the day was not chosen, and only then is it inserted, so a Ctrl click
    // toggles. Toggling off the last day leaves the set empty.
    if (!FDays.erase(iDate)) FDays.insert(iDate);
    FAnchor = iDate;
  } else {
    FDays = {iDate};
    FAnchor = iDate;
  }
  updateCells();
  emit DaysChanged();
}

void TDayCalendar::ShowDate(const QDate& iDate) {
  if (iDate.isValid()) setCurrentPage(iDate.year(), iDate.month());
}

void TDayCalendar::paintCell(QPainter* iPainter, const QRect& iRect, QDate iDate) const {
  if (!FDays.count(iDate)) {
    // The widget's own current day would look chosen: it is drawn as any other day.
    iPainter->save();
    const bool other = iDate.month() != monthShown();
    iPainter->setPen(palette().color(other ? QPalette::Disabled : QPalette::Active, QPalette::Text));
    iPainter->drawText(iRect, Qt::AlignCenter, QString::number(iDate.day()));
    // A one pixel pen draws the right and bottom edges one pixel outside the rectangle, so 3 there
    // leaves the same gap as 2 at the left and top.
    if (iDate == QDate::currentDate()) iPainter->drawRect(iRect.adjusted(2, 2, -3, -3));
    iPainter->restore();
    return;
  }
  iPainter->save();
  iPainter->fillRect(iRect.adjusted(1, 1, -1, -1), palette().highlight());
  iPainter->setPen(palette().highlightedText().color());
  iPainter->drawText(iRect, Qt::AlignCenter, QString::number(iDate.day()));
  iPainter->restore();
}

TDayPanel::TDayPanel(QWidget* iParent) : QWidget(iParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  BarDate = widgets::Named(new QToolBar(this), "BarDate", "Date");
  BarDate->setWindowTitle(model::LnStr("Date"));
  ButtonPrevious = NamedToolButton("ButtonPrevious", "<", BarDate);
  ButtonToday = NamedToolButton("ButtonToday", "Today", BarDate);
  ButtonNext = NamedToolButton("ButtonNext", ">", BarDate);
  for (QToolButton* b : {ButtonPrevious, ButtonToday, ButtonNext}) BarDate->addWidget(b);
  layout->addWidget(BarDate);
  EditDate = widgets::Named(new QDateEdit(this), "EditDate", "Date");
  EditDate->setCalendarPopup(true);
  EditDate->setDisplayFormat("yyyy-MM-dd");
  layout->addWidget(EditDate);
  Calendar = widgets::Named(new TDayCalendar(this), "Calendar", "Calendar");
  layout->addWidget(Calendar, 1);
  connect(ButtonToday, &QToolButton::clicked, this, &TDayPanel::TodayClick);
  connect(ButtonPrevious, &QToolButton::clicked, this, [this] { MonthsClick(-12); });
  connect(ButtonNext, &QToolButton::clicked, this, [this] { MonthsClick(12); });
  connect(EditDate, &QDateEdit::dateChanged, this, &TDayPanel::EditDateChange);
  connect(Calendar, &TDayCalendar::DaysChanged, this, &TDayPanel::CalendarChange);
}

void TDayPanel::ShowLines(const QStringList& iLines) {
  std::set<QDate> days;
  QDate first;
  for (const QString& line : iLines) {
    client::TDate d;
    // Only the part before "=" is read as a date; a line that is no date is skipped.
    if (!client::TextToDate(line.section('=', 0, 0).toStdString(), d)) continue;
    days.insert(QDate(d.Year, d.Month, d.Day));
    // The addresses are compared, so only the list's first line can set the edit's date; when that
    // line is no date, the edit keeps its own.
    if (&line == &iLines.first()) first = QDate(d.Year, d.Month, d.Day);
  }
  // SetDays emits DaysChanged; without the flag CalendarChange would put the earliest day into the
  // edit, and setDate would then cut the set down to one day.
  FUpdating = true;
  Calendar->SetDays(days);
  if (!days.empty() && *days.begin() < QDate(Calendar->yearShown(), Calendar->monthShown(), 1))
    Calendar->ShowDate(*days.begin());
  if (first.isValid()) EditDate->setDate(first);
  FUpdating = false;
}

void TDayPanel::TodayClick() {
  // The flag is not raised here, so the edit follows through CalendarChange.
  Calendar->SetDays({QDate::currentDate()});
  Calendar->ShowDate(QDate::currentDate());
}

void TDayPanel::MonthsClick(int iMonths) {
  // Counting from the 1st avoids days that the target month lacks. Only the page turns, by a year
  // for 12 or -12; the chosen days stay.
  Calendar->ShowDate(QDate(Calendar->yearShown(), Calendar->monthShown(), 1).addMonths(iMonths));
}

void TDayPanel::EditDateChange() {
  // dateChanged also comes from setDate in code, so a change made while the panel is hidden or
  // being updated must not replace the chosen days.
  if (!isVisible() || FUpdating || !EditDate->date().isValid()) return;
  FUpdating = true;
  Calendar->SetDays({EditDate->date()});
  Calendar->ShowDate(EditDate->date());
  FUpdating = false;
}

void TDayPanel::CalendarChange() {
  // An empty set has no first day to show, so the edit keeps its last date.
  if (FUpdating || !Calendar->FirstDay().isValid()) return;
  FUpdating = true;
  EditDate->setDate(Calendar->FirstDay());
  FUpdating = false;
}

}  // namespace zelq::filters
