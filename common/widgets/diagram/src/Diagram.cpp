/*
 * Works in whole diagram pixels: rounds positions to the grid, moves rectangles to shared bounds,
 * finds a free corner and spans a band, with one string list kept for the whole process.
 */
#include "zelq/diagram/Diagram.h"

#include <algorithm>
#include <climits>

namespace zelq::diagram {

int SnapToGrid(int iValue, int iStep) {
  if (iStep <= 0) return iValue;
  // Floor division, so negative positions round like positive ones.
  int q = iValue / iStep, r = iValue % iStep;
  if (r < 0) {
    --q;
    r += iStep;
  }
  // A half goes up only from an odd quotient: 36 gives 1 rest 12 and becomes 48, while -12 gives
  // -1 rest 12 and becomes 0.
  if (2 * r > iStep || (2 * r == iStep && q % 2 != 0)) ++q;
  return q * iStep;
}

void AlignRects(std::vector<QRect>& ioRects, TAlignment iAlign) {
  if (ioRects.empty()) return;
  int top = INT_MAX, left = INT_MAX, bottom = INT_MIN, right = INT_MIN;
  for (const QRect& r : ioRects) {
    top = std::min(top, r.y());
    left = std::min(left, r.x());
    // The edge is y plus height because QRect::bottom() lies one pixel less, which would shift the
    // results of faBottom and faMiddle.
    bottom = std::max(bottom, r.y() + r.height());
    right = std::max(right, r.x() + r.width());
  }
  const int centre = (right - left) / 2 + left, middle = (bottom - top) / 2 + top;
  for (QRect& r : ioRects) {
    switch (iAlign) {
      case faLeft: r.moveLeft(left); break;
      case faCenter: r.moveLeft(centre - r.width() / 2); break;
      case faRight: r.moveLeft(right - r.width()); break;
      case faTop: r.moveTop(top); break;
      case faMiddle: r.moveTop(middle - r.height() / 2); break;
      case faBottom: r.moveTop(bottom - r.height()); break;
    }
  }
}

QPoint TCorners::Free(const QPoint& iWanted, int iStep) const {
  // The corner found is not marked as taken; that needs a call to Add.
  QPoint p(std::max(0, iWanted.x()), std::max(0, iWanted.y()));
  while (Taken(p)) p += QPoint(iStep, iStep);
  return p;
}

QRect BandRect(const QPoint& iAnchor, const QPoint& iPoint) {
  // Not QRect::normalized: it moves the corners of a rectangle spanned backwards by one pixel.
  return QRect(QPoint(std::min(iAnchor.x(), iPoint.x()), std::min(iAnchor.y(), iPoint.y())),
               QPoint(std::max(iAnchor.x(), iPoint.x()), std::max(iAnchor.y(), iPoint.y())));
}

QStringList& LineClipboard() {
  static QStringList lines;
  return lines;
}

}  // namespace zelq::diagram
