#pragma once
// The view of a diagram on a graphics scene whose coordinates are the diagram's pixels, its
// origin at the view's top left: the ground in its colour (none while printing), the grid lines
// every grid step while editing with the grid shown, and the rubber band that a press on empty
// ground starts while editing (a dotted black rectangle; the release reports it in diagram
// pixels). The scene's own index finds the items to paint. The zoom scales the whole drawing;
// the mouse, the band and the grid stay in diagram pixels.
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
  // The drawing's scale in percent, held between kMinZoom and kMaxZoom.
  int Zoom() const { return FZoom; }
  void SetZoom(int iPercent);
  static constexpr int kMinZoom = 10, kMaxZoom = 500;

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
  int FZoom = 100;
  bool FBanding = false;
  QPoint FAnchor;
  QRect FBand;
};

}  // namespace zelq::diagram
