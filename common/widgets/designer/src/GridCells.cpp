/*
 * Keeps a map of which control owns which cell of a grid and works out where a control can be
 * placed, spread or dragged. The constructor that reads a component passes each named control to
 * Cover, which records its rectangle in FPlaced and marks its cells in FCells. Find answers from
 * the rectangles, while At, Usable and Drag go by the cells. The free functions that take an item
 * list return a changed copy, which the caller has to store. Control names are compared without
 * regard to case throughout.
 */
#include "zelq/designer/GridCells.h"

#include <algorithm>

#include "zelq/model/Component.h"

namespace zelq::designer {

namespace {
// At returns a reference, so its "nobody" answer needs an object that outlives the call.
const QString kNobody;

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

// FCells is sized from the clamped counts, so FColumns and FRows have to be declared before it in
// the class.
TGridCells::TGridCells(int iColumns, int iRows)
    : FColumns(std::max(0, iColumns)), FRows(std::max(0, iRows)), FCells(std::size_t(FColumns) * std::size_t(FRows)) {}

TGridCells::TGridCells(const model::TComponent& iGrid)
    : TGridCells(int(iGrid.Value("ColumnCollection").toList().size()),
                 int(iGrid.Value("RowCollection").toList().size())) {
  for (const QVariant& item : iGrid.Value("ControlCollection").toList()) {
    const QVariantMap m = item.toMap();
    const QString control = m.value("Control").toString();
    if (control.isEmpty()) continue;
    const int c = m.value("Column").toInt(), r = m.value("Row").toInt();
    const int cs = std::max(1, m.value("ColumnSpan", 1).toInt()), rs = std::max(1, m.value("RowSpan", 1).toInt());
    Cover(control, TCellRect::Of(c, r, std::min(cs, 10000), std::min(rs, 10000)));
  }
}

// The whole rectangle goes into FPlaced, but just the part inside the grid marks cells: columns 2
// to 4 in a grid of three columns mark column 2, and Find still reports 2 to 4.
void TGridCells::Cover(const QString& iControl, const TCellRect& iRect) {
  FPlaced.emplace_back(iControl, iRect);
  for (int r = std::max(0, iRect.Top); r <= std::min(iRect.Bottom, FRows - 1); ++r)
    for (int c = std::max(0, iRect.Left); c <= std::min(iRect.Right, FColumns - 1); ++c) {
      QString& cell = FCells[std::size_t(r) * std::size_t(FColumns) + std::size_t(c)];
      if (cell.isEmpty()) cell = iControl;  // of two that overlap, the first keeps the cell
    }
}

const QString& TGridCells::At(int iColumn, int iRow) const {
  if (!Inside(iColumn, iRow)) return kNobody;
  return FCells[std::size_t(iRow) * std::size_t(FColumns) + std::size_t(iColumn)];
}

// The control's own cells count as usable, so it can be resized or moved across the cells it
// already holds.
bool TGridCells::Usable(int iColumn, int iRow, const QString& iSelf) const {
  if (!Inside(iColumn, iRow)) return false;
  const QString& owner = At(iColumn, iRow);
  return owner.isEmpty() || SameName(owner, iSelf);
}

// When a name was placed twice the first rectangle wins; oRect is left as it was when the name is
// not found.
bool TGridCells::Find(const QString& iControl, TCellRect& oRect) const {
  for (const auto& [name, rect] : FPlaced)
    if (SameName(name, iControl)) {
      oRect = rect;
      return true;
    }
  return false;
}

int TGridCells::EmptyCount() const {
  return int(std::count_if(FCells.begin(), FCells.end(), [](const QString& s) { return s.isEmpty(); }));
}

// Grows from a free cell and gives a default rectangle when that cell is taken. smArea first takes
// the free run to the right, then adds rows as long as the full width is free: from (0,0) in a 3
// by 3 grid with just (1,1) taken, the result is three columns by one row.
TCellRect TGridCells::Spread(int iColumn, int iRow, TSizeMode iMode) const {
  if (!Free(iColumn, iRow)) return {};
  int columns = 1, rows = 1;
  if (iMode == smRow || iMode == smArea)
    while (Free(iColumn + columns, iRow)) ++columns;
  if (iMode == smColumn)
    while (Free(iColumn, iRow + rows)) ++rows;
  if (iMode == smArea)
    for (;;) {
      bool free = iRow + rows < FRows;
      for (int c = iColumn; free && c < iColumn + columns; ++c) free = Free(c, iRow + rows);
      if (!free) break;
      ++rows;
    }
  return TCellRect::Of(iColumn, iRow, columns, rows);
}

bool TGridCells::FirstFree(int& oColumn, int& oRow) const {
  for (int r = 0; r < FRows; ++r)
    for (int c = 0; c < FColumns; ++c)
      if (Free(c, r)) {
        oColumn = c;
        oRow = r;
        return true;
      }
  return false;
}

// iStart is the rectangle at the start of the drag and iNow the one shown at present. Each edge is
// worked out afresh from iStart, so moving the pointer back undoes an earlier step. Returning iNow
// means "no change".
TCellRect TGridCells::Drag(const QString& iSelf, TPosition iPosition, const TCellRect& iStart, const TCellRect& iNow,
                           int iColumn, int iRow) const {
  const int L = iStart.Left, T = iStart.Top, R = iStart.Right, B = iStart.Bottom;
  auto rowUsable = [&](int r) {
    for (int c = L; c <= R; ++c)
      if (!Usable(c, r, iSelf)) return false;
    return true;
  };
  auto columnUsable = [&](int c) {
    for (int r = T; r <= B; ++r)
      if (!Usable(c, r, iSelf)) return false;
    return true;
  };
  TCellRect next = iNow;
  switch (iPosition) {
    case poTop: {
      if (iRow < 0) return iNow;
      // The dragged edge stops at the opposite one, so at least one row remains.
      const int target = std::min(iRow, B);
      // Starts at the fixed edge and walks towards the pointer until another control blocks a row.
      // With rows 3 to 4, the pointer in row 0 and row 1 taken, top goes 4, 3, 2 and stays at 2.
      // The other three edges work the same way.
      int top = B;
      while (top - 1 >= target && rowUsable(top - 1)) --top;
      next = {L, top, R, B};
      break;
    }
    case poBottom: {
      if (iRow < 0) return iNow;
      const int target = std::max(iRow, T);
      int bottom = T;
      while (bottom + 1 <= target && rowUsable(bottom + 1)) ++bottom;
      next = {L, T, R, bottom};
      break;
    }
    case poLeft: {
      if (iColumn < 0) return iNow;
      const int target = std::min(iColumn, R);
      int left = R;
      while (left - 1 >= target && columnUsable(left - 1)) --left;
      next = {left, T, R, B};
      break;
    }
    case poRight: {
      if (iColumn < 0) return iNow;
      const int target = std::max(iColumn, L);
      int right = L;
      while (right + 1 <= target && columnUsable(right + 1)) ++right;
      next = {L, T, right, B};
      break;
    }
    case poMove: {
      if (!Usable(iColumn, iRow, iSelf) || (iColumn == iNow.Left && iRow == iNow.Top)) return iNow;
      // The wanted size comes from iStart, not iNow, so a control cut short at the grid's border
      // gets its size back when it is moved inwards in the same drag.
      const int lastRow = std::min(iRow + iStart.RowSpan() - 1, FRows - 1);
      const int lastColumn = std::min(iColumn + iStart.ColumnSpan() - 1, FColumns - 1);
      int columns = 1, rows = 1;
      bool stop = false;
      // Reads row by row and keeps the extent of the last usable cell before the first blocked
      // one. A 3 by 2 control whose second row is blocked at its second column becomes 1 by 2;
      // blocked at the first column of that row, it becomes 3 by 1.
      for (int r = iRow; r <= lastRow && !stop; ++r)
        for (int c = iColumn; c <= lastColumn; ++c) {
          if (!Usable(c, r, iSelf)) {
            stop = true;
            break;
          }
          columns = c - iColumn + 1;
          rows = r - iRow + 1;
        }
      next = TCellRect::Of(iColumn, iRow, columns, rows);
      break;
    }
  }
  return next;
}

// The new entry takes the position of the control's first one, further entries of the same name
// are dropped, and a control not yet listed is appended.
QVariantList WithCell(const QVariantList& iItems, const QString& iControl, const TCellRect& iRect) {
  QVariantMap item{{"Control", iControl}, {"Column", iRect.Left}, {"Row", iRect.Top}};
  // A span of 1 is left out, since the constructor reads a missing span as 1.
  if (iRect.ColumnSpan() != 1) item.insert("ColumnSpan", iRect.ColumnSpan());
  if (iRect.RowSpan() != 1) item.insert("RowSpan", iRect.RowSpan());
  QVariantList list;
  bool placed = false;
  for (const QVariant& v : iItems) {
    if (SameName(v.toMap().value("Control").toString(), iControl)) {
      if (!placed) list << item;
      placed = true;
    } else {
      list << v;
    }
  }
  if (!placed) list << item;
  return list;
}

QVariantList WithoutControl(const QVariantList& iItems, const QString& iControl) {
  QVariantList list;
  for (const QVariant& v : iItems)
    if (!SameName(v.toMap().value("Control").toString(), iControl)) list << v;
  return list;
}

QVariantList Renamed(const QVariantList& iItems, const QString& iOld, const QString& iNew) {
  QVariantList list = iItems;
  for (QVariant& v : list) {
    QVariantMap m = v.toMap();
    if (SameName(m.value("Control").toString(), iOld)) {
      // toMap() gives a copy, so the changed map has to be assigned back to the list's element.
      m["Control"] = iNew;
      v = m;
    }
  }
  return list;
}

// Asks the class, not the instance, so a grid without controls counts too.
bool HasCells(const model::TComponent& iComponent) { return iComponent.Class().Find("ControlCollection") != nullptr; }

}  // namespace zelq::designer
