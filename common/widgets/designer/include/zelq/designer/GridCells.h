#pragma once
// The cells of a grid panel as the designer sees them: which control covers which cell, where a
// new control spreads (PlaceControl's size modes), and where a control goes when one of its
// handles is dragged. Read from the grid's ColumnCollection, RowCollection and ControlCollection;
// nothing here changes a component (the designer writes the new ControlCollection through the
// frame). Columns and rows count from 0. Pure values; any thread.
#include <QString>
#include <QVariantList>
#include <vector>

namespace zelq::model {
class TComponent;
}

namespace zelq::designer {

// The cells a control covers: Left and Right columns, Top and Bottom rows, all inclusive.
struct TCellRect {
  int Left = -1, Top = -1, Right = -1, Bottom = -1;
  bool Valid() const { return Left >= 0 && Top >= 0 && Right >= Left && Bottom >= Top; }
  int ColumnSpan() const { return Right - Left + 1; }
  int RowSpan() const { return Bottom - Top + 1; }
  bool operator==(const TCellRect&) const = default;
  static TCellRect Of(int iColumn, int iRow, int iColumnSpan = 1, int iRowSpan = 1) {
    return {iColumn, iRow, iColumn + iColumnSpan - 1, iRow + iRowSpan - 1};
  }
};

// How far a placed control spreads from its cell (the size modes of PlaceControl).
enum TSizeMode {
  smCell,    // the one cell
  smColumn,  // and every free cell below it, up to the first covered one
  smRow,     // and every free cell to its right, up to the first covered one
  smArea,    // as smRow, then every further row below whose cells under that width are all free
};

// The handles of a selected control, in the order they are made.
enum TPosition { poTop, poLeft, poBottom, poRight, poMove };

class TGridCells {
public:
  TGridCells(int iColumns, int iRows);
  // The grid's cells and what its ControlCollection places in them (items without a control,
  // and cells beyond the grid, are passed over; spans below 1 count as 1).
  explicit TGridCells(const model::TComponent& iGrid);
  // A control placed by hand (tests, and the designer while it tries a placement).
  void Cover(const QString& iControl, const TCellRect& iRect);

  int Columns() const { return FColumns; }
  int Rows() const { return FRows; }
  // The control that covers the cell ("" when none or outside), as the collection names it.
  const QString& At(int iColumn, int iRow) const;
  bool Free(int iColumn, int iRow) const { return Inside(iColumn, iRow) && At(iColumn, iRow).isEmpty(); }
  // Free, or covered by iSelf (names compared without regard to case).
  bool Usable(int iColumn, int iRow, const QString& iSelf) const;
  // The cells of a placed control; false when it has none.
  bool Find(const QString& iControl, TCellRect& oRect) const;
  // The cells that no control covers.
  int EmptyCount() const;
  // Where a control placed at a free cell spreads by iMode; invalid when the cell is not free.
  TCellRect Spread(int iColumn, int iRow, TSizeMode iMode) const;
  // The first free cell, row after row; false when every cell is covered.
  bool FirstFree(int& oColumn, int& oRow) const;
  // The cells of iSelf while its handle iPosition is dragged over column iColumn and row iRow
  // (-1: none under the mouse): iStart is where it was when the drag began, iNow where it is.
  // An edge handle takes rows or columns towards the mouse while they are usable across the
  // start's other extent; the move handle moves it to a usable cell under the mouse, its spans
  // cut to the free cells found there row by row. iNow when nothing changes.
  TCellRect Drag(const QString& iSelf, TPosition iPosition, const TCellRect& iStart, const TCellRect& iNow, int iColumn,
                 int iRow) const;

private:
  bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < FColumns && r < FRows; }
  int FColumns, FRows;
  std::vector<QString> FCells;  // row by row
  std::vector<std::pair<QString, TCellRect>> FPlaced;
};

// A ControlCollection with iControl at iRect (its item replaced, or appended); spans of 1 are
// left out as the writer leaves defaults out.
QVariantList WithCell(const QVariantList& iItems, const QString& iControl, const TCellRect& iRect);
// A ControlCollection without iControl's items.
QVariantList WithoutControl(const QVariantList& iItems, const QString& iControl);
// A ControlCollection whose items name iOld by iNew.
QVariantList Renamed(const QVariantList& iItems, const QString& iOld, const QString& iNew);

// The component holds cells (it has a ControlCollection).
bool HasCells(const model::TComponent& iComponent);

}  // namespace zelq::designer
