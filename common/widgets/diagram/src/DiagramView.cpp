/*
 * Keeps the scene's rectangle, the zoom and the rubber band in step. Zooming and resizing both end
 * in FitScene, since each changes how much of the diagram the viewport covers. A left press on
 * empty ground while editing sets FBanding, which routes moves and the release to the band instead
 * of QGraphicsView until the release reports it.
 */
#include "zelq/diagram/DiagramView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace zelq::diagram {

TDiagramView::TDiagramView(QWidget* iParent) : QGraphicsView(iParent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setRenderHint(QPainter::Antialiasing);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  setCacheMode(QGraphicsView::CacheNone);
}

void TDiagramView::FitScene() {
  if (!scene()) return;
  QRectF r = scene()->itemsBoundingRect();
  const double scale = FZoom / 100.0;
  // The viewport is measured in diagram pixels: 800 screen pixels at 200 percent cover 400.
  r = r.united(QRectF(0, 0, viewport()->width() / scale, viewport()->height() / scale));
  // Moves only the corner, so the right and bottom edges stay; items at negative coordinates end
  // up outside the rectangle.
  r.setTopLeft(QPointF(0, 0));
  setSceneRect(r);
  // The scene's index splits the scene's own rectangle; left to grow by itself it is only
  // brought up to date by the event loop, and until then every item sits in one leaf that
  // each paint walks whole.
  scene()->setSceneRect(r);
}

void TDiagramView::SetZoom(int iPercent) {
  const int zoom = Clamp(iPercent, kMinZoom, kMaxZoom);
  if (zoom == FZoom) return;
  FZoom = zoom;
  // Replaces the previous transform, so successive zooms do not multiply.
  setTransform(QTransform::fromScale(zoom / 100.0, zoom / 100.0));
  FitScene();
  viewport()->update();
}

QPoint TDiagramView::ScrollOffset() const { return mapToScene(QPoint(0, 0)).toPoint(); }

void TDiagramView::drawBackground(QPainter* iPainter, const QRectF& iRect) {
  if (!Printing) iPainter->fillRect(iRect, Ground.isValid() ? Ground : palette().color(QPalette::Base));
  if (!Editing || !GridVisible || Printing) return;
  iPainter->save();
  iPainter->setRenderHint(QPainter::Antialiasing, false);
  // Width 0 makes a cosmetic pen, one pixel wide at any zoom.
  iPainter->setPen(QPen(GridColor.isValid() ? GridColor : palette().color(QPalette::Mid), 0));
  const int step = kGridStep;
  // Floor keeps the first line at or before the exposed edge: -5 starts at -24, where truncation
  // would start at 0.
  const int x0 = int(std::floor(iRect.left() / step)) * step, y0 = int(std::floor(iRect.top() / step)) * step;
  for (int x = x0; x <= iRect.right() + step; x += step) iPainter->drawLine(QLineF(x, iRect.top(), x, iRect.bottom()));
  for (int y = y0; y <= iRect.bottom() + step; y += step) iPainter->drawLine(QLineF(iRect.left(), y, iRect.right(), y));
  iPainter->restore();
}

void TDiagramView::drawForeground(QPainter* iPainter, const QRectF&) {
  if (!FBanding || FBand.isEmpty()) return;
  iPainter->save();
  iPainter->setRenderHint(QPainter::Antialiasing, false);
  iPainter->setPen(QPen(Qt::black, 0, Qt::DotLine));
  iPainter->setBrush(Qt::NoBrush);
  iPainter->drawRect(FBand);
  iPainter->restore();
}

void TDiagramView::mousePressEvent(QMouseEvent* iEvent) {
  if (Editing && iEvent->button() == Qt::LeftButton && !itemAt(iEvent->position().toPoint())) {
    FBanding = true;
    FAnchor = mapToScene(iEvent->position().toPoint()).toPoint();
    FBand = QRect();
    viewport()->setCursor(Qt::CrossCursor);
    return;
  }
  QGraphicsView::mousePressEvent(iEvent);
}

void TDiagramView::mouseMoveEvent(QMouseEvent* iEvent) {
  if (FBanding) {
    FBand = BandRect(FAnchor, mapToScene(iEvent->position().toPoint()).toPoint());
    // The band is no scene item, so the view must ask for the repaint itself.
    viewport()->update();
    return;
  }
  QGraphicsView::mouseMoveEvent(iEvent);
}

void TDiagramView::mouseReleaseEvent(QMouseEvent* iEvent) {
  if (FBanding) {
    FBanding = false;
    // Taken afresh from the release point, so a click without a move reports a 1 by 1 rectangle at
    // the anchor.
    const QRect band = BandRect(FAnchor, mapToScene(iEvent->position().toPoint()).toPoint());
    // Cleared before the signal, so slots called directly already find Band() empty.
    FBand = QRect();
    viewport()->unsetCursor();
    viewport()->update();
    emit BandSelected(band);
    return;
  }
  QGraphicsView::mouseReleaseEvent(iEvent);
}

void TDiagramView::resizeEvent(QResizeEvent* iEvent) {
  QGraphicsView::resizeEvent(iEvent);
  FitScene();
}

}  // namespace zelq::diagram
