// The rows of the banded view (TBandedTree): their lay-out from the group tree, painting,
// expanding, the cursor and the selection.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "zelq/widgets/grid/BandedView.h"

namespace zelq::widgets {

namespace {

using Model = data::TGroupTreeModel;

}  // namespace

// The owner is held by reference and consulted while measuring, painting and handling keys, so it
// must outlive this view.
TBandedTree::TBandedTree(TBandedView& iOwner, QWidget* iParent) : QAbstractItemView(iParent), FOwner(iOwner) {
  setObjectName("Records");
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows scroll whole, the top one always in full, as a tree's items do.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Because any key may start editing, keyPressEvent has to take the keys that open and close
  // groups before the base class sees them.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
}

void TBandedTree::setModel(QAbstractItemModel* iModel) {
  QAbstractItemView::setModel(iModel);
  // A model of another type leaves FGroups null; Lay then returns false and the view shows no
  // rows.
  FGroups = qobject_cast<Model*>(iModel);
  if (FHeader) FHeader->setModel(iModel);
  Invalidate();
}

void TBandedTree::setHeader(QHeaderView* iHeader) {
  if (!iHeader || iHeader == FHeader) return;
  FHeader = iHeader;
  FHeader->setParent(this);
  FHeader->setModel(model());
  // The horizontal scroll range comes from the header's length and the cells' places from its
  // sections, so a resize, move or change of count needs both new geometry and a repaint.
  const auto relay = [this] {
    updateGeometries();
    viewport()->update();
  };
  connect(FHeader, &QHeaderView::sectionResized, this, relay);
  connect(FHeader, &QHeaderView::sectionMoved, this, relay);
  connect(FHeader, &QHeaderView::sectionCountChanged, this, relay);
  connect(FHeader, &QHeaderView::geometriesChanged, this, &TBandedTree::updateGeometries);
  FHeader->show();
  updateGeometries();
}

void TBandedTree::reset() {
  QAbstractItemView::reset();
  // As a tree after its model's reset: every group collapsed until the owner expands them.
  FExpanded.assign(FGroups && FGroups->Tree() ? std::size_t(FGroups->Tree()->NodeCount()) : 0, 0);
  Invalidate();
}

// Marks the lay-out and both row heights as stale: Lay rebuilds when FDirty is set, MeasureRows
// when FRowHeight is 0. Whatever changes the shown rows or their heights has to come through here,
// otherwise the row lookups keep answering from the old arrays.
void TBandedTree::Invalidate() {
  FDirty = true;
  FRowHeight = 0;
  FGroupHeight = 0;
  // Without a model (the owner going) the scroll bars are left as they are: their signals
  // would reach listeners that are being freed.
  if (!FInGeometries && model()) updateGeometries();
  viewport()->update();
}

// Rebuilds, if stale, the arrays the row lookups rest on, and returns false when there is no tree
// or table to show. For each visited group FRow is its own row, FMembersAt the row of its first
// record and FEnd the row just past its subtree; -1 marks what is not shown. Example without fixed
// rows or footers: group A, open with 3 records, then group B, closed. A gets FRow 0, FMembersAt
// 1, FEnd 4; B gets FRow 4, FEnd 5; FRowCount is 5.
bool TBandedTree::Lay() const {
  const data::TGroupTree* t = FGroups ? FGroups->Tree() : nullptr;
  if (!t || !t->Table()) {
    FRowCount = 0;
    FDirty = false;
    return false;
  }
  if (!FDirty) return true;
  FDirty = false;
  const std::size_t n = std::size_t(t->NodeCount());
  // The lay-out is built on demand from const methods, hence the cast. A node count that no longer
  // fits drops the expanded flags, as old flags would belong to other nodes.
  auto& expanded = const_cast<std::vector<char>&>(FExpanded);
  if (expanded.size() != n) expanded.assign(n, 0);
  FRow.assign(n, -1);
  FMembersAt.assign(n, -1);
  FEnd.assign(n, -1);
  FRowBands.assign(n, 0);
  FMembersBands.assign(n, 0);
  // Depth first over the shown groups only: a collapsed group's subtree is never visited.
  struct TFrame {
    int Node, Next;
  };
  std::vector<TFrame> stack{{0, 0}};
  // The fixed rows come before every group and are not counted as bands. A band is a group row or
  // a footer row, the two kinds that take FGroupHeight.
  std::int32_t row = t->FixedCount(), bands = 0;
  // The root has no row of its own and must stay open, also after collapseAll has cleared its
  // flag; otherwise nothing would be laid out beneath it.
  expanded[0] = 1;
  while (!stack.empty()) {
    const int node = stack.back().Node;
    if (stack.back().Next < t->ChildCount(node)) {
      const int child = t->Child(node, stack.back().Next++);
      FRowBands[std::size_t(child)] = bands++;
      FRow[std::size_t(child)] = row++;
      if (expanded[std::size_t(child)]) {
        stack.push_back({child, 0});
      } else {
        // A closed group ends right after its own row. Its FMembersAt stays -1, by which
        // ShownRowOf knows that its content is not shown.
        FEnd[std::size_t(child)] = row;
      }
      continue;
    }
    // Reached once all subgroups are laid out, so a group's records follow its subgroups and its
    // footer rows come last. ItemAt and ShownRowOf count on this same order.
    FMembersAt[std::size_t(node)] = row;
    FMembersBands[std::size_t(node)] = bands;
    row += t->MemberCount(node) + FGroups->FooterRowCount(node);
    bands += FGroups->FooterRowCount(node);
    FEnd[std::size_t(node)] = row;
    stack.pop_back();
  }
  FRowCount = row;
  FBandCount = bands;
  return true;
}

int TBandedTree::ShownRowCount() const { return Lay() ? FRowCount : 0; }

// Turns a shown row into the node that holds it and the row's number under that node, going down
// from the root with a binary search at each level. A group's own row is reported under its parent
// node. oBandsBefore receives the count of group and footer rows above, from which RowTop works
// out pixels. On false the outputs are untouched.
bool TBandedTree::ItemAt(int iRow, int& oNode, int& oModelRow, int* oBandsBefore) const {
  if (!Lay() || iRow < 0 || iRow >= FRowCount) return false;
  const data::TGroupTree& t = *FGroups->Tree();
  if (iRow < t.FixedCount()) {
    oNode = 0;
    oModelRow = iRow;
    if (oBandsBefore) *oBandsBefore = 0;
    return true;
  }
  int node = 0;
  for (;;) {
    // The shown subgroups of a shown group start in row order: the last one starting at or
    // before the row holds it, unless the row is past its subtree.
    int lo = 0, hi = t.ChildCount(node);
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (FRow[std::size_t(t.Child(node, mid))] <= iRow)
        lo = mid + 1;
      else
        hi = mid;
    }
    // lo is now the number of subgroups starting at or before iRow, so child lo - 1 is the only
    // candidate. With subgroups at rows 0 and 4, row 2 gives lo = 1 and the search goes on in the
    // first one.
    if (lo > 0) {
      const int child = t.Child(node, lo - 1);
      if (iRow < FEnd[std::size_t(child)]) {
        if (iRow == FRow[std::size_t(child)]) {
          oNode = node;
          oModelRow = (node == 0 ? t.FixedCount() : 0) + lo - 1;
          if (oBandsBefore) *oBandsBefore = FRowBands[std::size_t(child)];
          return true;
        }
        node = child;
        continue;
      }
    }
    // Its records, then its footer row.
    oNode = node;
    // k counts from the first record. For records k - MemberCount is negative and for the first
    // footer row it is 0, so neither adds a band; a second footer row has one more band above it.
    const int k = iRow - FMembersAt[std::size_t(node)];
    oModelRow = FGroups->RowsBeforeMembers(node) + k;
    if (oBandsBefore) *oBandsBefore = FMembersBands[std::size_t(node)] + std::max(0, k - t.MemberCount(node));
    return true;
  }
}

QModelIndex TBandedTree::ShownIndex(int iRow, int iColumn) const {
  int node = 0, row = 0;
  return ItemAt(iRow, node, row) ? FGroups->IndexIn(node, row, iColumn) : QModelIndex();
}

int TBandedTree::DepthOf(int iNode) const { return iNode <= 0 ? 0 : FGroups->Tree()->Level(iNode); }

int TBandedTree::ShownLevel(int iRow) const {
  int node = 0, row = 0;
  return ItemAt(iRow, node, row) ? DepthOf(node) : 0;
}

// The reverse of ItemAt: the model row is peeled off section by section, fixed rows (under the
// root only), subgroups, then records with the footer rows. Returns -1 for a row inside a closed
// group. Example: under a node with 2 subgroups and 5 records, model row 4 becomes r = 2, the
// third record, at FMembersAt + 2.
int TBandedTree::ShownRowOf(const QModelIndex& iIndex) const {
  if (!Lay() || !FGroups) return -1;
  const int node = FGroups->ParentNodeOf(iIndex);
  if (node < 0 || FMembersAt[std::size_t(node)] < 0) return -1;
  const data::TGroupTree& t = *FGroups->Tree();
  const int fixed = node == 0 ? t.FixedCount() : 0;
  int r = iIndex.row();
  if (r < fixed) return r;
  r -= fixed;
  if (r < t.ChildCount(node)) return FRow[std::size_t(t.Child(node, r))];
  r -= t.ChildCount(node);
  return r < t.MemberCount(node) + FGroups->FooterRowCount(node) ? FMembersAt[std::size_t(node)] + r : -1;
}

// Callers test the result for greater than 0, which leaves out the root as well as the -1 given
// for footer rows.
int TBandedTree::GroupOfRow(const QModelIndex& iIndex) const {
  if (!FGroups || FGroups->IsFooterRow(iIndex)) return -1;
  return FGroups->NodeOf(iIndex);
}

QModelIndex TBandedTree::indexBelow(const QModelIndex& iIndex) const {
  const int r = ShownRowOf(iIndex);
  return r < 0 ? QModelIndex() : ShownIndex(r + 1, iIndex.column());
}

QModelIndex TBandedTree::indexAbove(const QModelIndex& iIndex) const {
  const int r = ShownRowOf(iIndex);
  // Covers both a row that is not shown (-1) and the first row, which has nothing above it.
  return r <= 0 ? QModelIndex() : ShownIndex(r - 1, iIndex.column());
}

bool TBandedTree::isExpanded(const QModelIndex& iIndex) const {
  const int g = GroupOfRow(iIndex);
  return g > 0 && std::size_t(g) < FExpanded.size() && FExpanded[std::size_t(g)];
}

// Does nothing for rows that are not groups or when the state is already the wanted one, so no
// signal is sent without a change. The signals come after Invalidate, so that listeners asking for
// row positions get the new lay-out.
void TBandedTree::setExpanded(const QModelIndex& iIndex, bool iExpanded) {
  const int g = GroupOfRow(iIndex);
  if (g <= 0 || std::size_t(g) >= FExpanded.size() || bool(FExpanded[std::size_t(g)]) == iExpanded) return;
  FExpanded[std::size_t(g)] = iExpanded ? 1 : 0;
  Invalidate();
  if (iExpanded)
    emit expanded(iIndex);
  else
    emit collapsed(iIndex);
}

// Works on the flags at once and sends no expanded signal for the single groups; the same holds
// for collapseAll.
void TBandedTree::expandAll() {
  std::fill(FExpanded.begin(), FExpanded.end(), 1);
  Invalidate();
}

void TBandedTree::collapseAll() {
  std::fill(FExpanded.begin(), FExpanded.end(), 0);
  Invalidate();
}

void TBandedTree::setColumnHidden(int iColumn, bool iHidden) {
  if (FHeader && FHeader->isSectionHidden(iColumn) != iHidden) FHeader->setSectionHidden(iColumn, iHidden);
}

bool TBandedTree::isColumnHidden(int iColumn) const { return FHeader && FHeader->isSectionHidden(iColumn); }

int TBandedTree::columnWidth(int iColumn) const { return FHeader ? FHeader->sectionSize(iColumn) : 0; }

void TBandedTree::setTreePosition(int iColumn) {
  if (FTreeColumn == iColumn) return;
  FTreeColumn = iColumn;
  viewport()->update();
}

int TBandedTree::indentation() const { return style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this); }

int TBandedTree::IndentAt(int iDepth) const {
  // Without grouping there is no expand mark to make room for: the records line up with the header.
  const data::TGroupTree* tree = FGroups ? FGroups->Tree() : nullptr;
  // One step per level plus one for the mark itself. With an indentation of 20, a row at depth 0
  // starts its text at 20 and one at depth 2 at 60.
  return tree && tree->LevelCount() > 0 ? (iDepth + 1) * indentation() : 0;
}

// The tallest size hint over the model's columns, hidden ones included, so that hiding a column
// does not change the row height.
int TBandedTree::HintedHeight(int iRow) const {
  int h = 0;
  for (int c = 0; c < FGroups->columnCount(); ++c) {
    const QModelIndex i = ShownIndex(iRow, c);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    if (QAbstractItemDelegate* d = itemDelegateForIndex(i)) h = std::max(h, d->sizeHint(option, i).height());
  }
  return h;
}

// Fills both heights once and keeps them until Invalidate sets FRowHeight back to 0. FRowHeight
// always comes out positive, which updateGeometries needs as it divides by it. Without a set
// height both kinds of row share one height; with one, say 100, records take 100 and group rows
// their own hint.
void TBandedTree::MeasureRows() const {
  if (FRowHeight > 0) return;
  // The delegates' height for the first row's cells, as a tree of uniform rows takes it; the
  // font's without rows. Records of a set height leave group and footer rows the height of
  // their text (the first of them shown, among the first rows), so that charts a hundred
  // pixels tall do not stretch the captions.
  const int text = fontMetrics().height() + 4;
  const int set = FOwner.Options().DataRowHeight;
  const bool rows = FGroups && Lay() && FRowCount > 0;
  const int first = rows ? HintedHeight(0) : 0;
  FRowHeight = set > 0 ? set : first > 0 ? first : text;
  FGroupHeight = FRowHeight;
  if (set <= 0 || !rows) {
    if (set > 0) FGroupHeight = text;
    return;
  }
  int g = 0;
  // Looking stops at the first group row with a usable hint and after 64 rows at the latest, so
  // measuring stays cheap on long lists.
  for (int r = 0; r < std::min(FRowCount, 64) && g <= 0; ++r)
    if (ShownIndex(r).data(Model::GroupRole).toBool()) g = HintedHeight(r);
  FGroupHeight = g > 0 ? g : text;
}

int TBandedTree::RowHeight() const {
  MeasureRows();
  return FRowHeight;
}

int TBandedTree::GroupRowHeight() const {
  MeasureRows();
  return FGroupHeight;
}

// Computes the top from the number of bands above instead of adding up rows. With records of 100
// and group rows of 20, row 4 after one group row and three records starts at 3 * 100 + 1 * 20 =
// 320. RowTop(FRowCount) is the height of the whole content, as bands then keeps FBandCount.
int TBandedTree::RowTop(int iRow) const {
  MeasureRows();
  if (!Lay() || iRow <= 0) return 0;
  // Rows past the last start where the last one ends.
  const int row = std::min(iRow, FRowCount);
  int node = 0, modelRow = 0, bands = FBandCount;
  if (row < FRowCount) ItemAt(row, node, modelRow, &bands);
  return (row - bands) * FRowHeight + bands * FGroupHeight;
}

// A row is a band when the row after it has more bands before it than the row itself has; the last
// row is compared with FBandCount. A row out of range gets the record height.
int TBandedTree::RowHeightAt(int iRow) const {
  MeasureRows();
  int node = 0, modelRow = 0, bands = 0, next = 0;
  if (!ItemAt(iRow, node, modelRow, &bands)) return FRowHeight;
  if (iRow + 1 < FRowCount)
    ItemAt(iRow + 1, node, modelRow, &next);
  else
    next = FBandCount;
  return next > bands ? FGroupHeight : FRowHeight;
}

// Takes content coordinates, that is with verticalOffset already added. Gives -1 for a negative iY
// or an empty view, but the last row for any iY below the content, so a caller who must tell the
// difference compares with RowTop(FRowCount), as indexAt does.
int TBandedTree::RowAtY(int iY) const {
  if (!Lay() || FRowCount == 0 || iY < 0) return -1;
  // The last row starting at or above iY: the rows' tops grow with the row.
  int lo = 0, hi = FRowCount;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (RowTop(mid) <= iY)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

// With rows of 20 and a viewport of 50, row 9 ends at 200, so the view may start no higher than
// 150. Row 7 starts at 140, which is too early, and the answer is row 8.
int TBandedTree::TopRowShowing(int iRow) const {
  // The first row from which iRow's bottom still lies inside the viewport.
  const int bottom = RowTop(iRow + 1) - viewport()->height();
  if (bottom <= 0) return 0;
  const int r = RowAtY(bottom);
  return RowTop(r) < bottom ? r + 1 : r;
}

void TBandedTree::SetWordWrap(bool iWrap) {
  FWordWrap = iWrap;
  viewport()->update();
}

void TBandedTree::SetFixedColumns(int iLeft, int iRight) {
  if (FFixedLeft == iLeft && FFixedRight == iRight) return;
  FFixedLeft = std::max(0, iLeft);
  FFixedRight = std::max(0, iRight);
  updateGeometries();
  viewport()->update();
  if (FHeader) FHeader->viewport()->update();
}

// Tells whether a logical column is among the first FFixedLeft or last FFixedRight shown columns
// in visual order. Hidden columns use up no place: with two fixed at the left and A, B (hidden),
// C, D, the fixed ones are A and C.
bool TBandedTree::IsFixedColumn(int iColumn) const {
  if (!FHeader || (FFixedLeft == 0 && FFixedRight == 0) || FHeader->isSectionHidden(iColumn)) return false;
  int before = 0, after = 0;
  const int v = FHeader->visualIndex(iColumn);
  for (int k = 0; k < FHeader->count(); ++k) {
    if (FHeader->isSectionHidden(FHeader->logicalIndex(k))) continue;
    if (k < v) ++before;
    if (k > v) ++after;
  }
  return before < FFixedLeft || after < FFixedRight;
}

// The column's left edge in viewport coordinates; painting, hit testing and cell rectangles all
// take it from here, so that they agree on where fixed columns lie. A column that counts as fixed
// on both sides is treated as a left one.
int TBandedTree::ColumnX(int iColumn) const {
  if (!FHeader) return 0;
  const int scrolled = FHeader->sectionPosition(iColumn) - horizontalOffset();
  if (!IsFixedColumn(iColumn)) return scrolled;
  int shownBefore = 0, after = 0;
  const int v = FHeader->visualIndex(iColumn);
  for (int k = 0; k < FHeader->count(); ++k) {
    const int c = FHeader->logicalIndex(k);
    if (FHeader->isSectionHidden(c)) continue;
    if (k < v) ++shownBefore;
    if (k > v) after += FHeader->sectionSize(c);
  }
  // Those at the left where they are while nothing is scrolled; those at the right against the
  // viewport's right edge (or at their place while the columns are narrower than it).
  if (shownBefore < FFixedLeft) return FHeader->sectionPosition(iColumn);
  // With five columns of 100 in a viewport of 300 and the last one fixed, its own place is 400 but
  // it is held at 300 - 0 - 100 = 200. Scrolled fully to the right, by 200, both values meet.
  return std::min(scrolled, viewport()->width() - after - FHeader->sectionSize(iColumn));
}

// The part of a column that is in sight, as a rectangle one pixel high. A scrolled column is cut
// where fixed ones cover it: with a fixed column reaching to 100, one at x = 60 and 100 wide gives
// 100 to 159. Empty when it is hidden or fully covered.
QRect TBandedTree::ColumnSpan(int iColumn) const {
  if (!FHeader || FHeader->isSectionHidden(iColumn)) return {};
  const int x = ColumnX(iColumn), w = FHeader->sectionSize(iColumn);
  if (IsFixedColumn(iColumn)) return QRect(x, 0, w, 1);
  int left = 0, right = viewport()->width();
  for (int k = 0; k < FHeader->count(); ++k) {
    const int c = FHeader->logicalIndex(k);
    if (!IsFixedColumn(c)) continue;
    if (k < FHeader->visualIndex(iColumn))
      left = std::max(left, ColumnX(c) + FHeader->sectionSize(c));
    else
      right = std::min(right, ColumnX(c));
  }
  const int from = std::max(x, left), to = std::min(x + w, right);
  return to > from ? QRect(from, 0, to - from, 1) : QRect();
}

int TBandedTree::ColumnAtX(int iX) const {
  if (!FHeader) return -1;
  // Fixed columns lie over the scrolled ones.
  if (FFixedLeft > 0 || FFixedRight > 0)
    for (int k = 0; k < FHeader->count(); ++k) {
      const int c = FHeader->logicalIndex(k);
      if (!IsFixedColumn(c)) continue;
      const int x = ColumnX(c);
      if (iX >= x && iX < x + FHeader->sectionSize(c)) return c;
    }
  // The header adds its own offset to the position it is given, so the sum is corrected by it: the
  // scroll bar decides even if the two differ for a moment.
  return FHeader->logicalIndexAt(iX + horizontalOffset() - FHeader->offset());
}

// In the tree column the indent is left out, so delegates and editors get only the space beside
// the expand mark. An index without a shown row, or in a hidden column, has an empty rectangle.
QRect TBandedTree::visualRect(const QModelIndex& iIndex) const {
  const int row = ShownRowOf(iIndex);
  if (row < 0 || !FHeader || FHeader->isSectionHidden(iIndex.column())) return {};
  int x = ColumnX(iIndex.column()), w = FHeader->sectionSize(iIndex.column());
  if (iIndex.column() == FTreeColumn) {
    const int indent = IndentAt(DepthOf(FGroups->ParentNodeOf(iIndex)));
    x += indent;
    w -= indent;
  }
  return QRect(x, RowTop(row) - verticalOffset(), std::max(0, w), RowHeightAt(row));
}

// The last indentation step before the text: with steps of 20 and depth 1 it spans 20 to 39 and
// the caption starts at 40. PaintRow draws the mark in the same place, and the two must stay in
// step for clicks to hit it.
QRect TBandedTree::BranchRect(const QModelIndex& iIndex) const {
  const int row = ShownRowOf(iIndex);
  if (row < 0 || !FHeader || FHeader->isSectionHidden(FTreeColumn)) return {};
  const int depth = DepthOf(FGroups->ParentNodeOf(iIndex));
  return QRect(ColumnX(FTreeColumn) + depth * indentation(), RowTop(row) - verticalOffset(), indentation(),
               RowHeightAt(row));
}

void TBandedTree::scrollTo(const QModelIndex& iIndex, ScrollHint iHint) {
  const int row = ShownRowOf(iIndex);
  if (row < 0) return;
  QScrollBar* v = verticalScrollBar();
  // The vertical scroll bar counts rows, not pixels: its value is the number of the top row, and
  // it can be compared with row directly.
  const int now = v->value();
  switch (iHint) {
    case PositionAtTop: v->setValue(row); break;
    case PositionAtBottom: v->setValue(TopRowShowing(row)); break;
    case PositionAtCenter:
      v->setValue(std::max(0, RowAtY(std::max(0, RowTop(row) + RowHeightAt(row) / 2 - viewport()->height() / 2))));
      break;
    default:
      // The smallest move that brings the row into sight: upwards it becomes the top row,
      // downwards the bottom one, and a row already in full view moves nothing.
      if (row < now)
        v->setValue(row);
      else if (TopRowShowing(row) > now)
        v->setValue(TopRowShowing(row));
  }
  if (FHeader && !IsFixedColumn(iIndex.column())) {
    // Sideways: the cell comes into sight beside the fixed columns.
    QScrollBar* hb = horizontalScrollBar();
    const int x = FHeader->sectionPosition(iIndex.column()), w = FHeader->sectionSize(iIndex.column());
    int left = 0, right = 0;
    for (int k = 0; k < FHeader->count(); ++k) {
      const int c = FHeader->logicalIndex(k);
      if (!IsFixedColumn(c)) continue;
      (FHeader->visualIndex(c) < FHeader->visualIndex(iIndex.column()) ? left : right) += FHeader->sectionSize(c);
    }
    // The stretch of content that is not under fixed columns. With 100 fixed at the left, the bar
    // at 200 and a viewport of 300, it is 300 to 500; a column at 250 then sets the bar to 150,
    // just beside the fixed one. A column wider than the stretch is not aligned to the right, as
    // that would push its left edge out of sight.
    const int shownLeft = hb->value() + left, shownRight = hb->value() + viewport()->width() - right;
    if (x < shownLeft)
      hb->setValue(x - left);
    else if (x + w > shownRight && w <= shownRight - shownLeft)
      hb->setValue(x + w - viewport()->width() + right);
  }
}

QModelIndex TBandedTree::indexAt(const QPoint& iPoint) const {
  if (!Lay() || iPoint.y() < 0 || FRowCount == 0) return {};
  const int y = iPoint.y() + verticalOffset();
  const int row = RowAtY(y);
  const int column = ColumnAtX(iPoint.x());
  if (row < 0 || y >= RowTop(FRowCount) || column < 0) return {};
  return ShownIndex(row, column);
}

QModelIndex TBandedTree::moveCursor(CursorAction iAction, Qt::KeyboardModifiers) {
  if (!Lay() || FRowCount == 0) return {};
  const QModelIndex current = currentIndex();
  int row = ShownRowOf(current);
  int column = current.isValid() ? current.column() : (FHeader ? FHeader->logicalIndex(0) : 0);
  // No current cell, or one inside a closed group: the cursor starts from the first row.
  if (row < 0) return ShownIndex(0, column);
  // A page: the rows that take the viewport's height from here.
  const int pageDown = std::max(row + 1, RowAtY(RowTop(row) + viewport()->height()));
  const int pageUp = std::min(row - 1, RowAtY(std::max(0, RowTop(row) - viewport()->height())));
  // The next shown column in visual order, or the same column when there is none; the cases for
  // left and right take an unchanged column as the edge.
  auto nextColumn = [&](int iStep) {
    if (!FHeader) return column;
    for (int v = FHeader->visualIndex(column) + iStep; v >= 0 && v < FHeader->count(); v += iStep)
      if (!FHeader->isSectionHidden(FHeader->logicalIndex(v))) return FHeader->logicalIndex(v);
    return column;
  };
  switch (iAction) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row = pageUp; break;
    case MovePageDown: row = pageDown; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = FRowCount - 1; break;
    case MoveLeft:
      // A group closes first; a row inside a group goes up to the group's row.
      if (isExpanded(current)) {
        collapse(current);
        return current;
      }
      if (nextColumn(-1) != column) return current.siblingAtColumn(nextColumn(-1));
      if (const int parent = FGroups->ParentNodeOf(current); parent > 0) return FGroups->IndexOfNode(parent, column);
      return current;
    case MoveRight:
      if (GroupOfRow(current) > 0 && !isExpanded(current)) {
        expand(current);
        return current;
      }
      return current.siblingAtColumn(nextColumn(1));
  }
  return ShownIndex(std::clamp(row, 0, FRowCount - 1), column);
}

int TBandedTree::horizontalOffset() const { return horizontalScrollBar()->value(); }

// Translates the top row's number into pixels. Adding it to a viewport y gives the content y that
// RowAtY expects.
int TBandedTree::verticalOffset() const { return RowTop(verticalScrollBar()->value()); }

bool TBandedTree::isIndexHidden(const QModelIndex& iIndex) const {
  return isColumnHidden(iIndex.column()) || ShownRowOf(iIndex) < 0;
}

// Takes a rectangle in viewport coordinates and selects whole rows; parts above or below the rows
// count as the first or last one.
void TBandedTree::setSelection(const QRect& iRect, QItemSelectionModel::SelectionFlags iFlags) {
  if (!selectionModel() || !Lay() || FRowCount == 0) return;
  const QRect r = iRect.normalized();
  const int first = std::clamp(RowAtY(std::max(0, r.top() + verticalOffset())), 0, FRowCount - 1);
  const int last = std::clamp(RowAtY(std::max(0, r.bottom() + verticalOffset())), first, FRowCount - 1);
  const int columns = model()->columnCount();
  QItemSelection selection;
  for (int row = first; row <= last; ++row) {
    const QModelIndex i = ShownIndex(row, 0);
    // One range per row, since neighbouring shown rows may have different parents and a selection
    // range can lie under only one.
    selection.select(i, i.siblingAtColumn(columns - 1));
  }
  selectionModel()->select(selection, iFlags);
}

QRegion TBandedTree::visualRegionForSelection(const QItemSelection& iSelection) const {
  QRegion region;
  for (const QItemSelectionRange& range : iSelection)
    for (int r = range.top(); r <= range.bottom() && r - range.top() < 1000; ++r) {
      const int row =
          ShownRowOf(FGroups ? FGroups->IndexIn(FGroups->ParentNodeOf(range.topLeft()), r, 0) : QModelIndex());
      if (row >= 0) region += QRect(0, RowTop(row) - verticalOffset(), viewport()->width(), RowHeightAt(row));
    }
  return region;
}

// Paints one row in layers: band and selection fill, cells, grid lines, then the caption of a
// group row. iColumns lists the columns to paint, those from position iFixedFrom on being fixed;
// they must come last, as each one covers the scrolled cells already drawn beneath it.
void TBandedTree::PaintRow(QPainter& p, int iNode, int iModelRow, int iY, const std::vector<int>& iColumns,
                           std::size_t iFixedFrom) const {
  const QModelIndex first = FGroups->IndexIn(iNode, iModelRow, 0);
  const bool group = first.data(Model::GroupRole).toBool();
  const bool footer = group && FGroups->IsFooterRow(first);
  const int h = group ? GroupRowHeight() : RowHeight();
  const QRect line(0, iY, viewport()->width(), h);
  const QColor fill = palette().color(QPalette::AlternateBase).darker(footer ? 102 : 106);
  const bool selected = selectionModel() && selectionModel()->isRowSelected(iModelRow, first.parent());
  // Group and footer rows stand out from the records.
  if (group) p.fillRect(line, fill);
  if (selected) p.fillRect(line, palette().color(QPalette::Highlight));
  const QModelIndex current = currentIndex();
  // Row numbers repeat from group to group, so the internal id is compared as well; without it the
  // same row of another group would pass for the current one.
  const bool currentRow = current.isValid() && current.row() == iModelRow && current.internalId() == first.internalId();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  if (FWordWrap) option.features |= QStyleOptionViewItem::WrapText;
  const int depth = DepthOf(iNode);
  for (std::size_t k = 0; k < iColumns.size(); ++k) {
    const int c = iColumns[k];
    const QModelIndex index = FGroups->IndexIn(iNode, iModelRow, c);
    QRect cell(ColumnX(c), iY, FHeader->sectionSize(c), h);
    // A fixed column covers what scrolled under it.
    if (k >= iFixedFrom)
      p.fillRect(cell, selected ? palette().color(QPalette::Highlight)
                       : group  ? fill
                                : palette().color(QPalette::Base));
    if (c == FTreeColumn) {
      const int indent = IndentAt(depth);
      if (group && !footer) {
        // The expand mark in front of the group's caption.
        QStyleOption branch;
        branch.initFrom(this);
        branch.rect = QRect(cell.left() + depth * indentation(), iY, indentation(), h);
        branch.state = QStyle::State_Item | QStyle::State_Children;
        if (FExpanded[std::size_t(FGroups->NodeOf(index))]) branch.state |= QStyle::State_Open;
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &p, this);
      }
      cell.setLeft(cell.left() + indent);
    }
    if (cell.width() <= 0) continue;
    option.rect = cell;
    // The option is shared by the row's cells, so the state is set afresh for each; otherwise the
    // focus frame would carry over to the cells after the current one.
    option.state = QStyle::State_Enabled | (isEnabled() ? QStyle::State_Active : QStyle::State_None);
    if (selected) option.state |= QStyle::State_Selected;
    if (currentRow && hasFocus() && c == current.column()) option.state |= QStyle::State_HasFocus;
    if (QAbstractItemDelegate* d = itemDelegateForIndex(index)) d->paint(&p, option, index);
  }
  // After the cells, whose backgrounds would otherwise cover the lines.
  PaintGridLines(p, line, group, iColumns);
  if (!group || footer) return;
  // The group's caption runs on over the empty cells to its right, up to the first summary.
  const int captionColumn = FGroups->GroupTextColumn();
  if (captionColumn < 0 || captionColumn >= FGroups->columnCount() || FHeader->isSectionHidden(captionColumn)) return;
  const QModelIndex caption = FGroups->IndexIn(iNode, iModelRow, captionColumn);
  int left = ColumnX(captionColumn);
  if (captionColumn == FTreeColumn) left += IndentAt(depth);
  int right = line.right();
  for (int v = FHeader->visualIndex(captionColumn) + 1; v < FHeader->count(); ++v) {
    const int c = FHeader->logicalIndex(v);
    if (FHeader->isSectionHidden(c)) continue;
    if (!FGroups->IndexIn(iNode, iModelRow, c).data().toString().isEmpty()) {
      right = ColumnX(c) - 1;
      break;
    }
  }
  // Fixed columns lie over the caption's way: it runs beside them, never under or over them.
  if (FFixedLeft > 0 || FFixedRight > 0) {
    const int from = FHeader->visualIndex(captionColumn);
    for (int v = 0; v < FHeader->count(); ++v) {
      const int c = FHeader->logicalIndex(v);
      if (c == captionColumn || !IsFixedColumn(c)) continue;
      if (v < from)
        left = std::max(left, ColumnX(c) + FHeader->sectionSize(c));
      else
        right = std::min(right, ColumnX(c) - 1);
    }
  }
  const QRect area(left, iY, right - left + 1, h);
  // No wider than what the caption's own cell had: the delegate's painting is enough. For a column
  // of 150 at x = 0 with an indent of 20 and a summary in the next column, right is 149 and the
  // area 130, equal to 150 - 20. Were the next column empty and 100 wide, the area would be 230
  // and the caption is drawn again over it.
  if (area.width() <= FHeader->sectionSize(captionColumn) - (left - ColumnX(captionColumn))) return;
  p.save();
  // The fill wipes out the caption the delegate has already drawn, perhaps cut short, before the
  // longer one is written.
  p.fillRect(area, selected ? palette().color(QPalette::Highlight) : fill);
  p.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  const QRect text = area.adjusted(3, 0, -3, 0);
  p.drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter),
             QFontMetrics(f).elidedText(caption.data().toString(), Qt::ElideRight, text.width()));
  p.restore();
}

// Group rows keep their band whole: no lines between their cells.
void TBandedTree::PaintGridLines(QPainter& p, const QRect& iLine, bool iGroup, const std::vector<int>& iColumns) const {
  const TBandedGridLines lines = FOwner.Options().GridLines;
  if (lines == glNone) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  p.save();
  // The style hands over the colour as a plain number, which has to be read as an RGB value.
  p.setPen(QColor(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
  if (lines == glHorizontal || lines == glBoth) p.drawLine(iLine.bottomLeft(), iLine.bottomRight());
  if (!iGroup && (lines == glVertical || lines == glBoth))
    for (int c : iColumns) {
      const int x = ColumnX(c) + FHeader->sectionSize(c) - 1;
      p.drawLine(x, iLine.top(), x, iLine.bottom());
    }
  p.restore();
}

// Paints only the rows and columns that touch the exposed area. Everything below the last row is
// left to the viewport's background.
void TBandedTree::paintEvent(QPaintEvent* iEvent) {
  QPainter p(viewport());
  if (!Lay() || !FHeader || FRowCount == 0) return;
  const int top = verticalOffset();
  const QRect area = iEvent->rect();
  const int first = std::max(0, RowAtY(std::max(0, area.top() + top)));
  const int last = std::max(first, RowAtY(std::max(0, area.bottom() + top)));
  // The scrolled columns first, the fixed ones over them.
  std::vector<int> columns, fixed;
  for (int v = 0; v < FHeader->count(); ++v) {
    const int c = FHeader->logicalIndex(v);
    if (FHeader->isSectionHidden(c)) continue;
    const int x = ColumnX(c);
    if (x + FHeader->sectionSize(c) < area.left() || x > area.right()) continue;
    (IsFixedColumn(c) ? fixed : columns).push_back(c);
  }
  const std::size_t fixedFrom = columns.size();
  columns.insert(columns.end(), fixed.begin(), fixed.end());
  int node = 0, modelRow = 0;
  // y is carried along by adding each row's height, so RowTop is needed only for the first row. It
  // relies on PaintRow drawing at the same height as RowHeightAt gives.
  for (int row = first, y = RowTop(first) - top; row <= last; y += RowHeightAt(row), ++row)
    if (ItemAt(row, node, modelRow)) PaintRow(p, node, modelRow, y, columns, fixedFrom);
}

// iDx is in pixels but iDy in rows, because the vertical bar counts rows. The header's offset is
// set first, so that it follows the cells.
void TBandedTree::scrollContentsBy(int iDx, int iDy) {
  if (iDx != 0 && FHeader) FHeader->setOffset(horizontalOffset());
  // Fixed columns stay where they are: a sideways scroll paints again instead of moving pixels.
  if (iDx != 0 && (FFixedLeft > 0 || FFixedRight > 0)) {
    viewport()->update();
    updateEditorGeometries();
  } else if (RowHeight() == GroupRowHeight()) {
    // Moving the viewport's pixels takes its child widgets along, so open editors need no placing
    // here, unlike in the branches that repaint.
    viewport()->scroll(iDx, iDy * RowHeight());
  } else {
    // Rows of two heights: the pixels moved are not a count of rows.
    viewport()->update();
    updateEditorGeometries();
  }
  if (FOwner.FIndicator) FOwner.FIndicator->update();
  FOwner.OnRowsScrolled();
}

// Places the header and sets both scroll ranges. The guard is needed because the steps below can
// lead back here, for one through the header's geometriesChanged signal. The header's margin comes
// first, since page steps and ranges are taken from the viewport size that it leaves.
void TBandedTree::updateGeometries() {
  if (FInGeometries) return;
  FInGeometries = true;
  if (FHeader) {
    const int hh = FHeader->isHidden() ? 0 : std::max(FHeader->minimumHeight(), FHeader->sizeHint().height());
    setViewportMargins(0, hh, 0, 0);
    const QRect vg = viewport()->geometry();
    FHeader->setGeometry(vg.left(), vg.top() - hh, vg.width(), hh);
    // The header's method is protected, so it is called by name as a slot.
    QMetaObject::invokeMethod(FHeader, "updateGeometries");
  }
  Lay();
  const int h = RowHeight();
  QScrollBar* v = verticalScrollBar();
  v->setSingleStep(1);
  v->setPageStep(std::max(1, viewport()->height() / h));
  // The highest value is the top row from which the last row is still seen whole, so scrolling
  // ends there and not with the last row at the top.
  v->setRange(0, FRowCount > 0 ? TopRowShowing(FRowCount - 1) : 0);
  QScrollBar* hb = horizontalScrollBar();
  hb->setSingleStep(20);
  hb->setPageStep(viewport()->width());
  hb->setRange(0, std::max(0, (FHeader ? FHeader->length() : 0) - viewport()->width()));
  // Setting the range can pull the bar's value back, so the header's offset is read only
  // afterwards.
  if (FHeader) FHeader->setOffset(hb->value());
  QAbstractItemView::updateGeometries();
  FInGeometries = false;
}

void TBandedTree::currentChanged(const QModelIndex& iCurrent, const QModelIndex& iPrevious) {
  QAbstractItemView::currentChanged(iCurrent, iPrevious);
  viewport()->update();
  if (FOwner.FIndicator) FOwner.FIndicator->update();
  // While the owner rebuilds, changes of the current row are not reported; they are dropped and
  // not sent later from here.
  if (!FOwner.FRebuilding) emit FOwner.FocusedRecordChanged(FOwner.FModel->RecordOf(iCurrent));
}

void TBandedTree::mousePressEvent(QMouseEvent* iEvent) {
  const QPoint at = iEvent->position().toPoint();
  const QModelIndex index = indexAt(at);
  // A click on the expand mark only opens or closes the group: as the base class is not called,
  // cursor and selection stay where they were.
  if (iEvent->button() == Qt::LeftButton && GroupOfRow(index) > 0 && BranchRect(index).contains(at)) {
    setExpanded(index, !isExpanded(index));
    return;
  }
  QAbstractItemView::mousePressEvent(iEvent);
}

void TBandedTree::mouseDoubleClickEvent(QMouseEvent* iEvent) {
  const QModelIndex index = indexAt(iEvent->position().toPoint());
  if (iEvent->button() == Qt::LeftButton && GroupOfRow(index) > 0) {
    setExpanded(index, !isExpanded(index));
    // The base class is skipped so that a double click on a group does not start editing, and the
    // signal it would have sent is sent here instead. The index stays valid, as opening a group
    // changes the lay-out and not the model.
    emit doubleClicked(index);
    return;
  }
  QAbstractItemView::mouseDoubleClickEvent(iEvent);
}

bool TBandedTree::event(QEvent* iEvent) {
  // Ctrl+F opens the view's own find panel before a window's shortcut takes it.
  if (iEvent->type() == QEvent::ShortcutOverride && FOwner.Options().FindOnDemand &&
      static_cast<QKeyEvent*>(iEvent)->matches(QKeySequence::Find)) {
    // Accepting the override makes the key arrive as an ordinary key press, and keyPressEvent then
    // opens the panel. Both places must test the same option and key.
    iEvent->accept();
    return true;
  }
  return QAbstractItemView::event(iEvent);
}

void TBandedTree::keyPressEvent(QKeyEvent* iEvent) {
  if (FOwner.Options().FindOnDemand && state() != EditingState && iEvent->matches(QKeySequence::Find)) {
    FOwner.OpenFindPanel();
    return;
  }
  const QModelIndex current = currentIndex();
  if (GroupOfRow(current) > 0 && state() != EditingState &&
      (iEvent->key() == Qt::Key_Plus || iEvent->key() == Qt::Key_Minus || iEvent->key() == Qt::Key_Asterisk)) {
    // Plus and asterisk open the group, minus closes it. The key is used up even if the group is
    // already in that state, so it never starts an edit in the group's row.
    setExpanded(current, iEvent->key() != Qt::Key_Minus);
    return;
  }
  QAbstractItemView::keyPressEvent(iEvent);
}

}  // namespace zelq::widgets
