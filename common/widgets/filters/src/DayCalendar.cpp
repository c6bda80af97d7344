#include "zelq/filters/DayCalendar.h"

#include <QApplication>
#include <QPainter>

namespace zelq::filters {

TDayCalendar::TDayCalendar(QWidget* iParent) : QCalendarWidget(iParent) {
  setGridVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  connect(this, &QCalendarWidget::clicked, this,
          [this](QDate iDate) { Pick(iDate, QApplication::keyboardModifiers()); });
}

void TDayCalendar::SetDays(std::set<QDate> iDays) {
  FDays = std::move(iDays);
  FAnchor = FirstDay();
  updateCells();
  emit DaysChanged();
}

void TDayCalendar::Pick(const QDate& iDate, Qt::KeyboardModifiers iModifiers) {
  if (!iDate.isValid()) return;
  if (FMulti && (iModifiers & Qt::ShiftModifier) && FAnchor.isValid()) {
    const QDate from = std::min(FAnchor, iDate), to = std::max(FAnchor, iDate);
    if (!(iModifiers & Qt::ControlModifier)) FDays.clear();
    for (QDate d = from; d <= to; d = d.addDays(1)) FDays.insert(d);
  } else if (FMulti && (iModifiers & Qt::ControlModifier)) {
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

}  // namespace zelq::filters
