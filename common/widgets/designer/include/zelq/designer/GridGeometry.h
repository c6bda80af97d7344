#pragma once
// Where a grid panel's cells lie on the screen, for the designer's hit tests and for showing a
// control in its new cells while a handle is dragged: the grid panel layout's own cell tests
// (MouseCell, MouseColumn, MouseRow) over the cells as they are laid out now, in the grid
// widget's coordinates. User-interface thread only.
#include <QPoint>
#include <QWidget>
#include <vector>

#include "zelq/designer/GridCells.h"

namespace zelq::designer {

struct TGridGeometry {
  std::vector<int> Widths, Heights;  // of the columns and the rows, in order
  int Width = 0, Height = 0;         // of the grid's client area
};

// False when iGrid is no grid panel's widget (or it has no cells yet).
bool GridGeometryOf(QWidget* iGrid, TGridGeometry& oGeometry);
// The cell under a point of the grid widget; false when none.
bool GridCellAt(QWidget* iGrid, const QPoint& iAt, int& oColumn, int& oRow);
int GridColumnAt(QWidget* iGrid, int iX);
int GridRowAt(QWidget* iGrid, int iY);
// Shows iChild (a widget of the grid) in iRect at once, without rebuilding the view.
void ShowInCells(QWidget* iGrid, QWidget* iChild, const TCellRect& iRect);

}  // namespace zelq::designer
