#pragma once
// One drawing of a component printed as its page: the component paints it itself (vectors and
// text, never a bitmap) into the room under the caption, at its size or scaled down to fit, with
// no ground of its own. Any thread that owns the painter.
#include <QSizeF>
#include <functional>

#include "zelq/widgets/print/Printing.h"

namespace zelq::widgets {

class TDrawingPageSource : public IPageSource {
public:
  // Paints the drawing from (0, 0) to iSize in its own pixels.
  using TPaint = std::function<void(QPainter&)>;
  TDrawingPageSource(QSizeF iSize, TPaint iPaint, QString iCaption = {})
      : FSize(iSize), FPaint(std::move(iPaint)), FCaption(std::move(iCaption)) {}
  QString Caption() const override { return FCaption; }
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

private:
  QSizeF FSize;
  TPaint FPaint;
  QString FCaption;
};

}  // namespace zelq::widgets
