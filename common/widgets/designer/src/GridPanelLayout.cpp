/*
 * Lays out widgets in a grid whose columns and rows are absolute, auto or percent sized. Resolve
 * decides which cells each item gets, Measure turns the size styles into pixels for the current
 * rectangle, and setGeometry places the widgets from both. The two results are cached and worked
 * out on demand, also by the const queries, so a change to the cells or items has to call
 * invalidate. Mouse lookups use the same measured sizes as the placement, so both agree on where a
 * cell ends.
 */
#include "zelq/designer/GridPanelLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zelq::designer {

namespace {

// Together with kMaxCells this keeps the sum of the fixed sizes on one axis within 100 million,
// which fits an int.
constexpr double kMaxPixels = 100000;
// More cells than anyone lays out by hand; a file that names more shows the first ones.
constexpr std::size_t kMaxCells = 1000;

// Not-a-number, infinite and negative values all count as 0, so they reach neither the rounding
// nor the sum of shares.
double Finite(double iValue) { return std::isfinite(iValue) && iValue > 0 ? iValue : 0; }

// A widget whose size on that axis its view fixed.
bool FixedWidth(const QWidget* w) { return w && w->minimumWidth() == w->maximumWidth(); }
bool FixedHeight(const QWidget* w) { return w && w->minimumHeight() == w->maximumHeight(); }

// Running sums: the start of every cell and, last, the end of the last one.
std::vector<int> Starts(const std::vector<int>& iSizes) {
  // One entry more than there are sizes: {10, 20} gives {0, 10, 30}. MouseCell relies on that when
  // it reads the entry after the last cell.
  std::vector<int> starts{0};
  for (int s : iSizes) starts.push_back(starts.back() + s);
  return starts;
}

}  // namespace

TGridPanelLayout::TGridPanelLayout(QWidget* iParent) : QLayout(iParent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// The layout owns its items; deleting a QWidgetItem does not delete the widget it wraps.
TGridPanelLayout::~TGridPanelLayout() {
  for (TItem& item : FItems) delete item.Item;
}

void TGridPanelLayout::SetColumns(std::vector<TCellSize> iColumns) {
  if (iColumns.size() > kMaxCells) iColumns.resize(kMaxCells);
  FColumns = std::move(iColumns);
  invalidate();
}

void TGridPanelLayout::SetRows(std::vector<TCellSize> iRows) {
  if (iRows.size() > kMaxCells) iRows.resize(kMaxCells);
  FRows = std::move(iRows);
  invalidate();
}

void TGridPanelLayout::AddWidget(QWidget* iWidget, const TGridCell& iCell, const QMargins& iMargins,
                                 Qt::Alignment iAlignment) {
  addChildWidget(iWidget);
  auto* item = new QWidgetItem(iWidget);
  item->setAlignment(iAlignment);
  FItems.push_back({item, iCell, iMargins, {}});
  invalidate();
}

// A default cell is not valid, which makes Resolve put the widget into the next free cell.
void TGridPanelLayout::AddWidget(QWidget* iWidget, const QMargins& iMargins, Qt::Alignment iAlignment) {
  AddWidget(iWidget, TGridCell{}, iMargins, iAlignment);
}

void TGridPanelLayout::addItem(QLayoutItem* iItem) {
  FItems.push_back({iItem, {}, {}, {}});
  invalidate();
}

QLayoutItem* TGridPanelLayout::itemAt(int iIndex) const {
  return iIndex >= 0 && iIndex < count() ? FItems[std::size_t(iIndex)].Item : nullptr;
}

// The caller owns the returned item from here on, since the destructor no longer sees it.
QLayoutItem* TGridPanelLayout::takeAt(int iIndex) {
  if (iIndex < 0 || iIndex >= count()) return nullptr;
  QLayoutItem* item = FItems[std::size_t(iIndex)].Item;
  FItems.erase(FItems.begin() + iIndex);
  invalidate();
  return item;
}

bool TGridPanelLayout::SetCells(QWidget* iWidget, const TGridCell& iCell) {
  for (TItem& item : FItems)
    if (item.Item->widget() == iWidget) {
      item.Asked = iCell;
      invalidate();
      activate();
      // activate() lays out only what a parent asks for; a grid that is shown already needs
      // its own pass so that the control moves now.
      if (QWidget* host = parentWidget(); host && host->isVisible()) setGeometry(geometry());
      return true;
    }
  return false;
}

// Gives the cells the widget really got, which differ from those asked for when a span was cut or
// a free cell was assigned.
TGridCell TGridPanelLayout::CellsOf(QWidget* iWidget) const {
  Resolve();
  for (const TItem& item : FItems)
    if (item.Item->widget() == iWidget) return item.Placed;
  return {};
}

// Both caches have to be dropped together: auto sizes depend on the placement, and the placement
// on the column and row counts.
void TGridPanelLayout::invalidate() {
  FResolved = false;
  FMeasured = false;
  QLayout::invalidate();
}

void TGridPanelLayout::Resolve() const {
  if (FResolved) return;
  FResolved = true;
  const int columns = ColumnCount(), rows = RowCount();
  std::vector<char> covered(std::size_t(columns) * std::size_t(rows), 0);
  auto cover = [&](const TGridCell& c) {
    for (int r = c.Row; r < c.Row + c.RowSpan; ++r)
      for (int k = c.Column; k < c.Column + c.ColumnSpan; ++k) covered[std::size_t(r) * std::size_t(columns) + k] = 1;
  };
  // The controls with cells of their own first, in order; then the others take the free cells.
  for (TItem& item : FItems) {
    item.Placed = {};
    const TGridCell& a = item.Asked;
    // A control that starts outside the grid is not lost: it stays unplaced here and competes for
    // a free cell in the second pass.
    if (!a.Valid() || a.Column >= columns || a.Row >= rows) continue;
    // Spans are cut at the border, so cover stays inside the array: column 2 with span 5 in a grid
    // of four columns becomes span 2.
    item.Placed = {a.Column, a.Row, std::clamp(a.ColumnSpan, 1, columns - a.Column),
                   std::clamp(a.RowSpan, 1, rows - a.Row)};
    cover(item.Placed);
  }
  // Never moves back, because a covered cell is not freed again during the pass; the free cells
  // are handed out row by row.
  std::size_t next = 0;
  for (TItem& item : FItems) {
    if (item.Placed.Valid()) continue;
    while (next < covered.size() && covered[next]) ++next;
    if (next >= covered.size()) continue;  // no cell left: the control gets no room
    // With three columns, index 5 is column 2, row 1. A grid without columns or rows has no cells
    // at all, so the check above also keeps the divisor from being 0.
    item.Placed = {int(next % std::size_t(columns)), int(next / std::size_t(columns)), 1, 1};
    covered[next] = 1;
  }
}

// Gives the largest wanted size per column or row. Entries of cells that are not auto may be
// filled too; CellSizes and sizeHint ignore them.
std::vector<int> TGridPanelLayout::AutoSizes(bool iColumns) const {
  const std::vector<TCellSize>& cells = iColumns ? FColumns : FRows;
  std::vector<int> sizes(cells.size(), 0);
  if (std::none_of(cells.begin(), cells.end(), [](const TCellSize& c) { return c.Style == csAuto; })) return sizes;
  Resolve();
  for (const TItem& item : FItems) {
    const TGridCell& p = item.Placed;
    // A control that spans several cells on this axis enlarges none of them, and hidden or
    // unplaced ones do not count.
    if (!p.Valid() || item.Item->isEmpty() || (iColumns ? p.ColumnSpan : p.RowSpan) != 1) continue;
    const QWidget* w = item.Item->widget();
    const QSize hint = item.Item->sizeHint();
    const int size = iColumns
                         ? (FixedWidth(w) ? w->width() : hint.width()) + item.Margins.left() + item.Margins.right()
                         : (FixedHeight(w) ? w->height() : hint.height()) + item.Margins.top() + item.Margins.bottom();
    int& slot = sizes[std::size_t(iColumns ? p.Column : p.Row)];
    slot = std::max(slot, size);
  }
  return sizes;
}

// Works in two passes: absolute and auto cells take their size first, then the percent cells share
// what is left in proportion to their values, which need not add up to 100. With length 100, one
// absolute cell of 30 and percent values 1 and 1, the rest is 70 and each gets 35.
std::vector<int> TGridPanelLayout::CellSizes(const std::vector<TCellSize>& iCells, int iLength,
                                             const std::vector<int>& iAuto) {
  std::vector<int> sizes(iCells.size(), 0);
  long long fixed = 0;
  double shares = 0;
  int percents = 0;
  for (std::size_t i = 0; i < iCells.size(); ++i) {
    const TCellSize& c = iCells[i];
    if (c.Style == csAbsolute) {
      sizes[i] = int(std::lround(std::min(Finite(c.Value), kMaxPixels)));
      fixed += sizes[i];
    } else if (c.Style == csAuto) {
      sizes[i] = std::clamp(i < iAuto.size() ? iAuto[i] : 0, 0, int(kMaxPixels));
      fixed += sizes[i];
    } else {
      shares += std::min(Finite(c.Value), 1e12);
      ++percents;
    }
  }
  // Without percent cells nobody takes the remaining length, so the sizes may add up to less than
  // iLength.
  if (percents == 0) return sizes;
  // When the fixed cells already exceed the length, the percent cells shrink to 0.
  const long long rest = std::max<long long>(0, iLength - fixed);
  // If no percent value is above 0, the cells share equally; this also avoids dividing by a sum of
  // 0.
  const bool alike = shares <= 0;
  double sum = 0;
  long long edge = 0;
  for (std::size_t i = 0; i < iCells.size(); ++i) {
    if (iCells[i].Style != csPercent) continue;
    sum += alike ? 1.0 : std::min(Finite(iCells[i].Value), 1e12);
    // Each boundary rounded on its own: the sizes add up to exactly the rest.
    const long long next = std::llround(double(rest) * sum / (alike ? double(percents) : shares));
    // Three equal cells in a rest of 100 have their boundaries at 33, 67 and 100, so the sizes are
    // 33, 34 and 33.
    sizes[i] = int(std::clamp<long long>(next - edge, 0, rest));
    edge = next;
  }
  return sizes;
}

void TGridPanelLayout::Measure() const {
  const QRect r = geometry();
  // The rectangle is compared as well, because a new geometry changes the percent sizes even when
  // nothing was invalidated.
  if (FMeasured && r == FMeasuredRect) return;
  FMeasured = true;
  FMeasuredRect = r;
  // Empty lists tell the callers that nothing can be measured yet; CellRect and the mouse lookups
  // then find no cell.
  if (!r.isValid()) {
    FWidths.clear();
    FHeights.clear();
    return;
  }
  FWidths = CellSizes(FColumns, r.width(), AutoSizes(true));
  FHeights = CellSizes(FRows, r.height(), AutoSizes(false));
}

std::vector<int> TGridPanelLayout::ColumnWidths() const {
  Measure();
  return FWidths;
}

std::vector<int> TGridPanelLayout::RowHeights() const {
  Measure();
  return FHeights;
}

// The result includes the layout's own offset. With widths 10, 20 and 30, column 1 with span 2
// starts 10 to the right of the layout's left edge and is 50 wide.
QRect TGridPanelLayout::CellRect(const TGridCell& iCell) const {
  Measure();
  const int columns = int(FWidths.size()), rows = int(FHeights.size());
  if (!iCell.Valid() || iCell.Column >= columns || iCell.Row >= rows) return {};
  const int right = std::min(columns, iCell.Column + std::max(1, iCell.ColumnSpan));
  const int bottom = std::min(rows, iCell.Row + std::max(1, iCell.RowSpan));
  int x = 0, y = 0, w = 0, h = 0;
  for (int c = 0; c < right; ++c) (c < iCell.Column ? x : w) += FWidths[std::size_t(c)];
  for (int r = 0; r < bottom; ++r) (r < iCell.Row ? y : h) += FHeights[std::size_t(r)];
  return QRect(geometry().topLeft() + QPoint(x, y), QSize(w, h));
}

void TGridPanelLayout::setGeometry(const QRect& iRect) {
  // Has to come first: it stores the rectangle that Measure and CellRect read through geometry().
  QLayout::setGeometry(iRect);
  Resolve();
  Measure();
  for (const TItem& item : FItems) {
    if (item.Item->isEmpty()) continue;
    QWidget* w = item.Item->widget();
    if (!item.Placed.Valid()) {
      // A control without a cell is shrunk to nothing rather than hidden, so its visibility stays
      // untouched and it reappears when a cell becomes free.
      item.Item->setGeometry(QRect(iRect.topLeft(), QSize(0, 0)));
      continue;
    }
    const QRect cell = CellRect(item.Placed).marginsRemoved(item.Margins);
    // Margins wider than the cell would otherwise give a negative size.
    QRect place(cell.topLeft(), QSize(std::max(0, cell.width()), std::max(0, cell.height())));
    const Qt::Alignment a = item.Item->alignment();
    // A fixed width is kept and the alignment moves the widget within the cell, by default to the
    // left; other widgets fill the cell. Centred, a width of 30 in a cell of 100 starts 35 from
    // the cell's left.
    if (FixedWidth(w)) {
      place.setWidth(w->width());
      if (a & Qt::AlignRight)
        place.moveRight(cell.right());
      else if (a & Qt::AlignHCenter)
        place.moveLeft(cell.left() + (cell.width() - w->width()) / 2);
    }
    if (FixedHeight(w)) {
      place.setHeight(w->height());
      if (a & Qt::AlignBottom)
        place.moveBottom(cell.bottom());
      else if (a & Qt::AlignVCenter)
        place.moveTop(cell.top() + (cell.height() - w->height()) / 2);
    }
    // QWidgetItem would shrink the widget to its alignment's size hint; the cell decides here.
    if (w)
      w->setGeometry(place);
    else
      item.Item->setGeometry(place);
  }
}

QSize TGridPanelLayout::sizeHint() const {
  // Absolute and auto cells as they are, percent cells at a size a control can be seen at.
  auto hint = [](const std::vector<TCellSize>& cells, const std::vector<int>& autos) {
    long long total = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
      total += cells[i].Style == csAbsolute ? std::lround(std::min(Finite(cells[i].Value), kMaxPixels))
               : cells[i].Style == csAuto   ? autos[i]
                                            : 40;
    return int(std::min<long long>(total, 100000));
  };
  return {hint(FColumns, AutoSizes(true)), hint(FRows, AutoSizes(false))};
}

QPoint TGridPanelLayout::MouseCell(const QPoint& iAt) const {
  Measure();
  // The measured sizes count from 0, so the layout's offset is taken off the point first.
  return MouseCell(FWidths, FHeights, iAt - geometry().topLeft());
}

int TGridPanelLayout::MouseColumn(int iX) const {
  Measure();
  return MouseIndex(FWidths, geometry().width(), iX - geometry().left());
}

int TGridPanelLayout::MouseRow(int iY) const {
  Measure();
  return MouseIndex(FHeights, geometry().height(), iY - geometry().top());
}

// A position before the start gives the first cell and one past iTotal the last. Space inside
// iTotal that no cell covers gives -1. An end belongs to the cell before it: with sizes 30 and 30,
// position 30 is cell 0 and 31 is cell 1.
int TGridPanelLayout::MouseIndex(const std::vector<int>& iSizes, int iTotal, int iPos) {
  if (iSizes.empty()) return -1;
  if (iPos < 0) return 0;
  if (iPos > iTotal) return int(iSizes.size()) - 1;
  int start = 0;
  for (std::size_t i = 0; i < iSizes.size(); ++i) {
    if (iPos <= start + iSizes[i]) return int(i);
    start += iSizes[i];
  }
  return -1;
}

// Does not pull outside points in as MouseIndex does: a point in no cell gives -1 for both parts.
QPoint TGridPanelLayout::MouseCell(const std::vector<int>& iWidths, const std::vector<int>& iHeights,
                                   const QPoint& iAt) {
  const std::vector<int> left = Starts(iWidths), top = Starts(iHeights);
  // By columns, then rows: on a boundary the cell left of it (or above it) comes first.
  for (std::size_t c = 0; c < iWidths.size(); ++c) {
    if (iAt.x() < left[c] || iAt.x() > left[c + 1]) continue;
    for (std::size_t r = 0; r < iHeights.size(); ++r)
      if (iAt.y() >= top[r] && iAt.y() <= top[r + 1]) return {int(c), int(r)};
  }
  return {-1, -1};
}

// Null for a missing widget, for one without a layout and for one with a layout of another type.
TGridPanelLayout* GridPanelLayoutOf(QWidget* iGrid) {
  return iGrid ? qobject_cast<TGridPanelLayout*>(iGrid->layout()) : nullptr;
}

}  // namespace zelq::designer
