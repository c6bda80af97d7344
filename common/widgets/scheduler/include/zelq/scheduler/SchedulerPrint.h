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

// Laid out as a picture is (under the page head, without a header row), drawn as the view.
class TSchedulerPageSource : public widgets::TPicturePageSource {
public:
  // iView: the copy, its events and scales set; iShown: the calendar on screen, or null.
  TSchedulerPageSource(std::unique_ptr<TSchedulerView> iView, QSize iSize, const TSchedulerView* iShown,
                       QString iCaption = {}, QStringList iFilters = {});
  ~TSchedulerPageSource() override;
  bool PaintCell(QPainter& iPainter, const QRectF& iRect, int iRow, int iColumn) const override;
  const TSchedulerView& View() const { return *FView; }

private:
  std::unique_ptr<TSchedulerView> FView;
};

}  // namespace zelq::scheduler
