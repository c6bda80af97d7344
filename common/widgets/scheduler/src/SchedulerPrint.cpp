#include "zelq/scheduler/SchedulerPrint.h"

#include <QPainter>
#include <QScrollBar>

namespace zelq::scheduler {

TSchedulerPageSource::TSchedulerPageSource(std::unique_ptr<TSchedulerView> iView, QSize iSize,
                                           const TSchedulerView* iShown, QString iCaption, QStringList iFilters)
    : TPicturePageSource(QImage(), std::move(iCaption), std::move(iFilters)), FView(std::move(iView)) {
  // Shown off the screen, so that its layouts and scroll ranges are those of a shown calendar.
  FView->setAttribute(Qt::WA_DontShowOnScreen);
  FView->resize(iSize);
  FView->show();
  FView->EventsChanged();
  if (iShown) {
    FView->SetFirst(iShown->Ruler().First);
    const TSchedulerPane *from = iShown->ActivePane(), *to = FView->ActivePane();
    to->horizontalScrollBar()->setValue(from->horizontalScrollBar()->value());
    to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
  } else {
    FView->ShowEarliestWhenNoneShown();
  }
}

TSchedulerPageSource::~TSchedulerPageSource() = default;

bool TSchedulerPageSource::PaintCell(QPainter& iPainter, const QRectF& iRect, int, int) const {
  // The view's drawing without its scroll bars, which mean nothing on paper.
  QWidget* shown = FView->ActivePane()->viewport();
  if (iRect.isEmpty() || shown->width() <= 0) return true;
  const QSizeF size = QSizeF(shown->size()).scaled(iRect.size(), Qt::KeepAspectRatio);
  const double scale = size.width() / shown->width();
  iPainter.save();
  iPainter.translate(iRect.topLeft());
  iPainter.scale(scale, scale);
  // Drawn through the painter, not as a picture: the page keeps the texts as texts. (No clip of
  // our own: the PDF engine then loses what the view draws after restoring a clip of its own.)
  shown->render(&iPainter, QPoint(), QRegion(), QWidget::DrawChildren);
  iPainter.restore();
  return true;
}

}  // namespace zelq::scheduler
