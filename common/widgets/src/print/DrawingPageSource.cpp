#include "zelq/widgets/print/DrawingPageSource.h"

#include <QPainter>
#include <algorithm>

namespace zelq::widgets {

bool TDrawingPageSource::PaintCell(QPainter& iPainter, const QRectF& iRect, int, int) const {
  if (!FPaint || FSize.isEmpty() || iRect.isEmpty()) return true;
  // A pixel of the drawing is a point of the page at most; larger drawings shrink to fit.
  const double dpi = iPainter.device() ? iPainter.device()->logicalDpiX() : 72.0;
  const double unit = std::max(1e-3, dpi / 96.0);
  const double scale = std::min({unit, iRect.width() / FSize.width(), iRect.height() / FSize.height()});
  iPainter.save();
  iPainter.setClipRect(iRect);
  iPainter.translate(iRect.topLeft());
  iPainter.scale(scale, scale);
  FPaint(iPainter);
  iPainter.restore();
  return true;
}

}  // namespace zelq::widgets
