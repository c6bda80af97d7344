#include "zelq/designer/GridGeometry.h"

#include <QGridLayout>

namespace zelq::designer {

namespace {
QGridLayout* GridLayoutOf(QWidget* iGrid) { return iGrid ? qobject_cast<QGridLayout*>(iGrid->layout()) : nullptr; }
}  // namespace

bool GridGeometryOf(QWidget* iGrid, TGridGeometry& oGeometry) {
  QGridLayout* layout = GridLayoutOf(iGrid);
  if (!layout || layout->columnCount() <= 0 || layout->rowCount() <= 0) return false;
  layout->activate();
  oGeometry = {};
  for (int c = 0; c < layout->columnCount(); ++c)
    oGeometry.Widths.push_back(std::max(0, layout->cellRect(0, c).width()));
  for (int r = 0; r < layout->rowCount(); ++r)
    oGeometry.Heights.push_back(std::max(0, layout->cellRect(r, 0).height()));
  oGeometry.Width = iGrid->width();
  oGeometry.Height = iGrid->height();
  return true;
}

bool GridCellAt(QWidget* iGrid, const QPoint& iAt, int& oColumn, int& oRow) {
  TGridGeometry g;
  if (!GridGeometryOf(iGrid, g)) return false;
  return MouseCell(g.Widths, g.Heights, iAt.x(), iAt.y(), oColumn, oRow);
}

int GridColumnAt(QWidget* iGrid, int iX) {
  TGridGeometry g;
  return GridGeometryOf(iGrid, g) ? MouseIndex(g.Widths, g.Width, iX) : -1;
}

int GridRowAt(QWidget* iGrid, int iY) {
  TGridGeometry g;
  return GridGeometryOf(iGrid, g) ? MouseIndex(g.Heights, g.Height, iY) : -1;
}

void ShowInCells(QWidget* iGrid, QWidget* iChild, const TCellRect& iRect) {
  QGridLayout* layout = GridLayoutOf(iGrid);
  if (!layout || !iChild || !iRect.Valid()) return;
  layout->removeWidget(iChild);
  layout->addWidget(iChild, iRect.Top, iRect.Left, iRect.RowSpan(), iRect.ColumnSpan());
  layout->activate();
}

}  // namespace zelq::designer
