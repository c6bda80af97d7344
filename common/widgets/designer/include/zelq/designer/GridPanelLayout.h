#pragma once
// The grid panel's own layout. Columns and rows are sized in pixels (absolute), by their
// content (auto) or as shares of what those leave (percent: a cell's value over the sum of the
// percent values of its axis, so 1, 1, 1 gives equal thirds and 1, 3 a quarter and three
// quarters). Every control lies in exactly its cells, spans included, less its margins; a
// control's minimum size never widens a cell, and the grid never adds a column or a row (the
// class libraries' fixed-size expand style): cells that do not fit are cut off at the grid's
// edge, a control without a free cell gets no room.
//
// Within its cells a control fills them unless its width (or height) is fixed; then it keeps
// that size and sits by its alignment (left or top unless the item's alignment says right,
// bottom or centre), as an anchored control does in a cell of the class libraries' grid panels.
//
// The hit tests are the grid's MouseCell, MouseColumn and MouseRow over the cells as they are
// laid out now, in the grid widget's coordinates; the designer calls them for drops, handles
// and its cell frames. The layout owns its items; the widgets belong to the grid widget.
// User-interface thread only.
#include <QLayout>
#include <QPoint>
#include <QRect>
#include <vector>

namespace zelq::designer {

enum TCellSizeStyle {
  csAbsolute,  // Value pixels
  csPercent,   // a share of what the absolute and auto cells leave
  csAuto,      // as wide (high) as its widest (highest) control of span 1
};

struct TCellSize {
  TCellSizeStyle Style = csPercent;
  double Value = 1;
};

// The cells a control takes: its top-left cell and how many columns and rows it spans.
struct TGridCell {
  int Column = -1, Row = -1;
  int ColumnSpan = 1, RowSpan = 1;
  bool Valid() const { return Column >= 0 && Row >= 0; }
  bool operator==(const TGridCell&) const = default;
};

class TGridPanelLayout : public QLayout {
  Q_OBJECT
public:
  explicit TGridPanelLayout(QWidget* iParent = nullptr);
  ~TGridPanelLayout() override;

  // At most 1000 of each: a file that names more shows the first 1000.
  void SetColumns(std::vector<TCellSize> iColumns);
  void SetRows(std::vector<TCellSize> iRows);
  int ColumnCount() const { return int(FColumns.size()); }
  int RowCount() const { return int(FRows.size()); }

  // A control in its cells: spans below 1 count as 1 and are cut at the grid's edge; a cell
  // outside the grid places the control as one without cells (the file named a column or row
  // the grid does not have).
  void AddWidget(QWidget* iWidget, const TGridCell& iCell, const QMargins& iMargins = {},
                 Qt::Alignment iAlignment = {});
  // A control without cells of its own: it takes the first free cell, row after row.
  void AddWidget(QWidget* iWidget, const QMargins& iMargins = {}, Qt::Alignment iAlignment = {});
  // Shows a control of the grid in other cells at once (the designer's handles while they are
  // dragged); false for a widget the grid does not hold.
  bool SetCells(QWidget* iWidget, const TGridCell& iCell);
  // The cells the control lies in now; invalid when it has none (no free cell was left).
  TGridCell CellsOf(QWidget* iWidget) const;

  // The sizes of the columns and rows as laid out now (empty before the grid has a size).
  std::vector<int> ColumnWidths() const;
  std::vector<int> RowHeights() const;
  // The rectangle of cells in the grid widget's coordinates (the boundaries as laid out).
  QRect CellRect(const TGridCell& iCell) const;

  // The column and row of the first cell, by columns then rows, whose rectangle (both ends
  // included) holds the point; (-1, -1) when none.
  QPoint MouseCell(const QPoint& iAt) const;
  // 0 left of the grid, the last column right of its width, else the first column whose extent
  // [start, start + width] holds x, so a boundary between two columns gives the left one; -1
  // when none (no columns, or x in the room that the columns leave free).
  int MouseColumn(int iX) const;
  // The same for rows and y.
  int MouseRow(int iY) const;

  // The pure forms of the hit tests, over sizes that follow each other from 0.
  static int MouseIndex(const std::vector<int>& iSizes, int iTotal, int iPos);
  static QPoint MouseCell(const std::vector<int>& iWidths, const std::vector<int>& iHeights, const QPoint& iAt);
  // The pixel sizes of cells over a length: absolute ones as given (0 .. 100000), auto ones as
  // iAuto says (by index; missing: 0), percent ones the rest by their shares, rounded so that
  // they add up to exactly what is left. Negative and non-finite values count as 0; percent
  // cells whose values are all 0 share alike.
  static std::vector<int> CellSizes(const std::vector<TCellSize>& iCells, int iLength,
                                    const std::vector<int>& iAuto = {});

  // QLayout
  void addItem(QLayoutItem* iItem) override;
  int count() const override { return int(FItems.size()); }
  QLayoutItem* itemAt(int iIndex) const override;
  QLayoutItem* takeAt(int iIndex) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override { return {0, 0}; }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  void setGeometry(const QRect& iRect) override;
  void invalidate() override;

private:
  struct TItem {
    QLayoutItem* Item;
    TGridCell Asked;  // invalid: the first free cell
    QMargins Margins;
    TGridCell Placed;  // where it went, after Resolve
  };
  // Gives every item its cells; done again after every change.
  void Resolve() const;
  // Column widths and row heights for the layout's current geometry.
  void Measure() const;
  std::vector<int> AutoSizes(bool iColumns) const;

  std::vector<TCellSize> FColumns, FRows;
  mutable std::vector<TItem> FItems;
  mutable bool FResolved = false;
  mutable bool FMeasured = false;
  mutable QRect FMeasuredRect;
  mutable std::vector<int> FWidths, FHeights;
};

// The grid panel layout of a grid's widget, or null when the widget has none.
TGridPanelLayout* GridPanelLayoutOf(QWidget* iGrid);

}  // namespace zelq::designer
