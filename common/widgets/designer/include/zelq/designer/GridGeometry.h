#pragma once
// Where a grid panel's cells lie on the screen, for the designer's hit tests and for showing a
// control in its new cells while a handle is dragged. It reads the cells of the grid's widget
// as its layout placed them.
//
// This is the one place that knows the grid view's layout; it reads the QGridLayout that the
// grid's view uses today, and changes to the grid panel layout's own cell tests (MouseCell,
// MouseColumn, MouseRow) when that layout replaces it. User-interface thread only.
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
