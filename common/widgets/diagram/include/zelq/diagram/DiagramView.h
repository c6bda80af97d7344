#pragma once
// The view of a diagram on a graphics scene whose coordinates are the diagram's pixels, its
// origin at the view's top left: the ground in its colour (none while printing), the grid lines
// every grid step while editing with the grid shown, and the rubber band that a press on empty
// ground starts while editing (a dotted black rectangle; the release reports it in diagram
// pixels). The scene's own index finds the items to paint.
#include <QGraphicsView>

#include "zelq/diagram/Diagram.h"

namespace zelq::diagram {

class TDiagramView : public QGraphicsView {
  Q_OBJECT
public:
  explicit TDiagramView(QWidget* iParent = nullptr);

  QColor Ground;     // invalid: the palette's base colour
  QColor GridColor;  // invalid: the palette's mid colour
  bool Editing = false;
  bool GridVisible = true;
  bool Printing = false;

  // The band being drawn, empty when none.
  QRect Band() const { return FBand; }
  // The scene grows to hold its items and the view's area, from the origin.
  void FitScene();
  // The scroll offsets in diagram pixels.
  QPoint ScrollOffset() const;

signals:
  void BandSelected(const QRect& iRect);

protected:
  void drawBackground(QPainter* iPainter, const QRectF& iRect) override;
  void drawForeground(QPainter* iPainter, const QRectF& iRect) override;
  void mousePressEvent(QMouseEvent* iEvent) override;
  void mouseMoveEvent(QMouseEvent* iEvent) override;
  void mouseReleaseEvent(QMouseEvent* iEvent) override;
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  bool FBanding = false;
  QPoint FAnchor;
  QRect FBand;
};

}  // namespace zelq::diagram
