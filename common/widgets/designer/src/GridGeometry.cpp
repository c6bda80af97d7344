/*
 * Links a grid widget to its TGridPanelLayout: reads the cell sizes, finds the cell under a point
 * and moves a child to other cells. Each function looks the layout up anew and, without one,
 * answers false or -1 or does nothing.
 */
#include "zelq/designer/GridGeometry.h"

#include "zelq/designer/GridPanelLayout.h"

namespace zelq::designer {

bool GridGeometryOf(QWidget* iGrid, TGridGeometry& oGeometry) {
  TGridPanelLayout* layout = GridPanelLayoutOf(iGrid);
  if (!layout || layout->ColumnCount() <= 0 || layout->RowCount() <= 0) return false;
  // Pending layout work runs first, so that the sizes read next belong to the present arrangement.
  layout->activate();
  oGeometry = {};
  oGeometry.Widths = layout->ColumnWidths();
  oGeometry.Heights = layout->RowHeights();
  oGeometry.Width = iGrid->width();
  oGeometry.Height = iGrid->height();
  // The layout gives empty lists while its own rectangle is not valid, even when it has columns
  // and rows.
  return !oGeometry.Widths.empty() && !oGeometry.Heights.empty();
}

bool GridCellAt(QWidget* iGrid, const QPoint& iAt, int& oColumn, int& oRow) {
  TGridPanelLayout* layout = GridPanelLayoutOf(iGrid);
  if (!layout) return false;
  layout->activate();
  const QPoint cell = layout->MouseCell(iAt);
  oColumn = cell.x();
  oRow = cell.y();
  return oColumn >= 0 && oRow >= 0;
}

// Unlike GridCellAt, a position before the grid or past its end gives the first or last column
// instead of a miss.
int GridColumnAt(QWidget* iGrid, int iX) {
  TGridPanelLayout* layout = GridPanelLayoutOf(iGrid);
  return layout ? layout->MouseColumn(iX) : -1;
}

int GridRowAt(QWidget* iGrid, int iY) {
  TGridPanelLayout* layout = GridPanelLayoutOf(iGrid);
  return layout ? layout->MouseRow(iY) : -1;
}

void ShowInCells(QWidget* iGrid, QWidget* iChild, const TCellRect& iRect) {
  TGridPanelLayout* layout = GridPanelLayoutOf(iGrid);
  if (!layout || !iChild || !iRect.Valid()) return;
  layout->SetCells(iChild, {iRect.Left, iRect.Top, iRect.ColumnSpan(), iRect.RowSpan()});
  layout->activate();
}

}  // namespace zelq::designer
