#pragma once
// The scheduler's paper: the active view drawn whole on a page under the page head, as large as
// the page allows in the view's proportions, its texts written as texts. What is printed is a
// copy of the calendar laid out at a page's size, never the one on screen, so a print changes
// nothing the user sees; it shows the stretch the calendar on screen shows (its first day and
// where its view is scrolled to), or, without one, the earliest events.
// User-interface thread only (the copy is a widget, though never shown on a screen).
#include <QSize>
#include <memory>

#include "zelq/scheduler/SchedulerView.h"
#include "zelq/widgets/print/Printing.h"

namespace zelq::scheduler {

class TSchedulerPageSource : public widgets::IPageSource {
public:
  // iView: the copy, its events and scales set; iShown: the calendar on screen, or null.
  TSchedulerPageSource(std::unique_ptr<TSchedulerView> iView, QSize iSize, const TSchedulerView* iShown,
                       QString iCaption = {}, QStringList iFilters = {});
  ~TSchedulerPageSource() override;
  QString Caption() const override { return FCaption; }
  QStringList FilterLines() const override { return FFilters; }
  int ColumnCount() const override { return 1; }
  QString Header(int) const override { return {}; }
  double ColumnWidth(int) const override { return 1; }
  bool IsNumber(int) const override { return false; }
  int RowCount() const override { return 1; }
  bool IsGroupRow(int) const override { return false; }
  QString Text(int, int) const override { return {}; }
  bool HeaderRow() const override { return false; }
  double RowHeight(double iTextHeight) const override { return 1000 * iTextHeight; }  // the room left
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override;
  const TSchedulerView& View() const { return *FView; }

private:
  std::unique_ptr<TSchedulerView> FView;
  QString FCaption;
  QStringList FFilters;
};

}  // namespace zelq::scheduler
