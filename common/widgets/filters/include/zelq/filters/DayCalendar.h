#pragma once
// The multi-day calendar of the studio's day filters: a month calendar that holds a set of
// days. A click makes the clicked day the only one, Ctrl+click adds or removes it, Shift+click
// takes every day from the last clicked one to it; without multiple selection every click
// picks one day. The chosen days are drawn in the selection's colour. User-interface thread
// only.
#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QToolBar>
#include <QToolButton>
#include <set>

namespace zelq::filters {

class TDayCalendar : public QCalendarWidget {
  Q_OBJECT
public:
  explicit TDayCalendar(QWidget* iParent = nullptr);
  void SetMultiSelect(bool iMulti) { FMulti = iMulti; }
  const std::set<QDate>& Days() const { return FDays; }
  void SetDays(std::set<QDate> iDays);
  void ClearDays() { SetDays({}); }
  // The click of a user on iDate with those keys.
  void Pick(const QDate& iDate, Qt::KeyboardModifiers iModifiers);
  // The first of the chosen days; invalid when none.
  QDate FirstDay() const { return FDays.empty() ? QDate() : *FDays.begin(); }
  // Shows the month of iDate.
  void ShowDate(const QDate& iDate);

signals:
  void DaysChanged();

protected:
  void paintCell(QPainter* iPainter, const QRect& iRect, QDate iDate) const override;

private:
  std::set<QDate> FDays;
  QDate FAnchor;
  bool FMulti = true;
};

// The day dialogs' body: the bar "Date" with <, Today and > (a year back and on), the date edit
// and the calendar below it; a date typed makes it the only day, a change of the days shows the
// first in the edit.
class TDayPanel : public QWidget {
  Q_OBJECT
public:
  explicit TDayPanel(QWidget* iParent = nullptr);
  // The days of lines whose names are days; the calendar goes back to the first when it lies
  // before the month shown, the edit shows the first line's day.
  void ShowLines(const QStringList& iLines);
  void TodayClick();
  void MonthsClick(int iMonths);
  QToolBar* BarDate;
  QToolButton *ButtonPrevious, *ButtonToday, *ButtonNext;
  QDateEdit* EditDate;
  TDayCalendar* Calendar;

private:
  void EditDateChange();
  void CalendarChange();
  bool FUpdating = false;
};

}  // namespace zelq::filters
