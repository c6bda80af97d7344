/*
 * Lays out, paints and operates a cross table whose sums come from FEngine. FFields holds the
 * user's layout; Rebuild loads it into the engine, BuildLines flattens the two group trees into
 * row and column lines, and Relayout derives column edges and scroll ranges from those lines. The
 * three steps must run in that order, because lines hold node numbers of the loaded trees and
 * edges are counted per line. Folding and options start at BuildLines, since the trees stay the
 * same. Painting, mouse handling and ShownData share the same rectangle functions, so a change of
 * geometry there moves the picture and the click targets together.
 */
#include "zelq/pivot/PivotView.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "zelq/model/Language.h"
#include "zelq/widgets/grid/BandedView.h"

namespace zelq::pivot {

using model::LnStr;

namespace {

// Height in pixels of a row line, of a column header level and of the data, column and row areas.
// Scrolling is in pixels too, so a line number comes from dividing by it.
constexpr int kLine = 22;
constexpr int kStrip = kLine + 6;  // the filter area
constexpr int kMark = 9;           // the expand mark's square
constexpr int kArrow = 14;         // the values arrow at a button's right
// The payload under this type is the field's index in FFields as decimal text, so it means
// something only while FFields keeps its order.
const char* const kMime = "application/x-zelq-pivot-field";

QJsonArray RectArray(const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; }

// The filter case leaves the switch for the final return, which also gives the function a result
// for a value outside the enum.
const char* AreaText(TPivotArea iArea) {
  switch (iArea) {
    case paRow: return "Row";
    case paColumn: return "Column";
    case paData: return "Data";
    case paFilter: break;
  }
  return "Filter";
}

const char* SortText(TPivotSort iSort) {
  return iSort == psAscending ? "Ascending" : iSort == psDescending ? "Descending" : "None";
}

const char* KindText(TPivotLine::TKind iKind) {
  return iKind == TPivotLine::lkTotal ? "total" : iKind == TPivotLine::lkGrand ? "grand" : "value";
}

}  // namespace

TPivotView::TPivotView(QWidget* iParent) : QAbstractScrollArea(iParent) {
  setObjectName("PivotView");
  // The viewport covers the area the user drops on, so it has to accept drops itself; the scroll
  // area passes its events on to the handlers below.
  viewport()->setAcceptDrops(true);
  // Without tracking, moves arrive only while a button is held, which is all that mouseMoveEvent
  // needs to start a drag.
  viewport()->setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
}

TPivotView::~TPivotView() = default;

// Selected cells are line numbers and say nothing about another table, so they go. The folded
// groups are kept by path, so a group with the same path in the new table comes up folded again.
void TPivotView::SetTable(std::shared_ptr<const client::TCommandTable> iTable) {
  FTable = std::move(iTable);
  FSelected.clear();
  Rebuild();
}

void TPivotView::SetFields(std::vector<TPivotViewField> iFields) {
  FFields = std::move(iFields);
  Rebuild();
}

// Options decide which lines and texts are shown, not how records are grouped, so the engine is
// not loaded again.
void TPivotView::SetOptions(const TPivotOptions& iOptions) {
  FOptions = iOptions;
  BuildLines();
  Relayout();
}

// Without a table the engine is emptied, yet the lines and the layout are still redone, so that no
// line is left pointing at a node of the former trees.
void TPivotView::Rebuild() {
  if (!FTable) {
    FEngine.Clear();
  } else {
    std::vector<TPivotField> fields;
    fields.reserve(FFields.size());
    for (const TPivotViewField& f : FFields) fields.push_back(f.Engine);
    FEngine.Load(FTable, fields);
  }
  BuildLines();
  Relayout();
}

// iField is the table's field number, as in Engine.Field, not an index into FFields. A dimension
// key "12=Berlin" shows "Berlin" and "12=a=b" shows "a=b"; a key without "=" shows whole. The
// scratch string is declared first because the view returned by KeyText may point into it.
QString TPivotView::Shown(const data::TGroupTree& iTree, int iNode, int iField) const {
  std::string scratch;
  const std::string_view key = iTree.KeyText(iNode, scratch);
  for (const TPivotViewField& f : FFields)
    if (f.Engine.Field == iField && f.Engine.Kind == data::vkDimension) {
      // A dimension shows its caption, the part after the first "=".
      const std::size_t equal = key.find('=');
      return QString::fromUtf8(equal == std::string_view::npos ? key : key.substr(equal + 1));
    }
  return QString::fromUtf8(key);
}

// Joins the keys from the outermost group down to iNode with the unit separator, and gives an
// empty string for the root. It names a group independently of its node number, which belongs to
// one loaded tree. Raw keys are used instead of shown texts, so two dimension members with the
// same caption fold separately.
QString TPivotView::PathKey(const data::TGroupTree& iTree, int iNode) const {
  QStringList parts;
  std::string scratch;
  for (int n = iNode; n > 0; n = iTree.Parent(n)) parts.prepend(QString::fromUtf8(iTree.KeyText(n, scratch)));
  return parts.join(QChar(0x1f));
}

// Walks each tree depth first. For North with A and B, and South with C, totals after their groups
// give A, B, North total, C, South total, grand total. With TotalsNear the order is grand total,
// North total, A, B, South total, C.
void TPivotView::BuildLines() {
  const auto build = [this](const data::TGroupTree& iTree, const std::vector<int>& iFields,
                            const std::set<QString>& iCollapsed, bool iTotals, bool iGrand) {
    std::vector<TPivotLine> lines;
    const int depth = int(iFields.size());
    // An axis without fields or groups still gets one grand total line, whatever the grand total
    // option says, so that the other axis has something to cross with. Without a table there are
    // no lines at all.
    if (!FEngine.Table() || depth == 0 || iTree.NodeCount() <= 1) {
      if (FEngine.Table()) lines.push_back({TPivotLine::lkGrand, 0, -1, {}, false});
      return lines;
    }
    std::vector<QString> path;
    // A lambda cannot name itself, so it receives itself as iSelf. The path is pushed and popped
    // around each child, so at each line it holds the texts from the outermost group down to that
    // child.
    const auto walk = [&](const auto& iSelf, int iNode) -> void {
      for (int i = 0; i < iTree.ChildCount(iNode); ++i) {
        const int c = iTree.Child(iNode, i);
        const int level = iTree.Level(c);
        // Levels count from 1 below the root, so a child on level 1 takes its text by the axis
        // field 0.
        path.push_back(Shown(iTree, c, iFields[std::size_t(level - 1)]));
        if (level == depth) {
          lines.push_back({TPivotLine::lkValue, c, -1, path, false});
        } else if (iCollapsed.count(PathKey(iTree, c))) {
          // The folded group stands as a single value line on its own node, so its cells show the
          // group's sum. Its members are not walked, and a total line would only repeat the same
          // sum.
          lines.push_back({TPivotLine::lkValue, c, -1, path, true});
        } else {
          // The total carries the group's node and the same path as the group, and differs from a
          // value line by its Kind.
          if (iTotals && FOptions.TotalsNear) lines.push_back({TPivotLine::lkTotal, c, -1, path, false});
          iSelf(iSelf, c);
          if (iTotals && !FOptions.TotalsNear) lines.push_back({TPivotLine::lkTotal, c, -1, path, false});
        }
        path.pop_back();
      }
    };
    if (iGrand && FOptions.TotalsNear) lines.push_back({TPivotLine::lkGrand, 0, -1, {}, false});
    walk(walk, 0);
    if (iGrand && !FOptions.TotalsNear) lines.push_back({TPivotLine::lkGrand, 0, -1, {}, false});
    return lines;
  };
  FRowLines = build(FEngine.Rows(), FEngine.RowFields(), FCollapsedRows, FOptions.RowTotals, FOptions.RowGrandTotals);
  const std::vector<TPivotLine> columns = build(FEngine.Columns(), FEngine.ColumnFields(), FCollapsedColumns,
                                                FOptions.ColumnTotals, FOptions.ColumnGrandTotals);
  // Each column of the axis once a data field.
  FColumnLines.clear();
  const int data = int(FEngine.DataFields().size());
  for (const TPivotLine& c : columns)
    for (int d = 0; d < std::max(1, data); ++d) {
      TPivotLine line = c;
      line.Data = data > 0 ? d : -1;
      FColumnLines.push_back(std::move(line));
    }
  // The selection is kept by position. When ten row lines shrink to six, cell (7, 0) drops out and
  // cell (2, 0) stays, so that what remains is a valid index into the new lines.
  std::set<std::pair<int, int>> kept;
  for (const auto& s : FSelected)
    if (s.first < int(FRowLines.size()) && s.second < int(FColumnLines.size())) kept.insert(s);
  FSelected = std::move(kept);
}

// Returns indices into FFields, in the order of AreaIndex, without hidden fields. The stable sort
// leaves fields with equal AreaIndex in their FFields order.
std::vector<int> TPivotView::AreaFields(TPivotArea iArea) const {
  std::vector<int> fields;
  for (int i = 0; i < int(FFields.size()); ++i)
    if (FFields[std::size_t(i)].Engine.Visible && FFields[std::size_t(i)].Engine.Area == iArea) fields.push_back(i);
  std::stable_sort(fields.begin(), fields.end(), [this](int a, int b) {
    return FFields[std::size_t(a)].Engine.AreaIndex < FFields[std::size_t(b)].Engine.AreaIndex;
  });
  return fields;
}

// Each row field takes at least 60 pixels and the whole at least 110: widths 90 and 40 give 90 +
// 60 = 150, a single field of 90 gives 110. FieldRect, paintEvent and mousePressEvent use the same
// minimum of 60 for a level; change them together or buttons, texts and marks drift apart.
int TPivotView::RowHeaderWidth() const {
  int width = 0;
  for (const int f : AreaFields(paRow)) width += std::max(60, FFields[std::size_t(f)].Width);
  return std::max(width, 110);
}

// The filter strip, the line of the data and column areas, then one line a column level, and one
// more for captions when there are several data fields. Two column fields and two data fields give
// 28 + 22 + 3 * 22 = 116. At least one level line is kept, as the row area lies in the last one.
int TPivotView::HeaderHeight() const {
  const int levels = int(FEngine.ColumnFields().size()) + (FEngine.DataFields().size() > 1 ? 1 : 0);
  return kStrip + kLine + std::max(1, levels) * kLine;
}

// Data is a position in the engine's DataFields, which gives the table's field number. The area is
// compared as well, because the same table field may also stand in another area with another
// width.
int TPivotView::ColumnWidth(int iColumn) const {
  const TPivotLine& c = FColumnLines[std::size_t(iColumn)];
  if (c.Data >= 0) {
    const int field = FEngine.DataFields()[std::size_t(c.Data)];
    for (const TPivotViewField& f : FFields)
      if (f.Engine.Field == field && f.Engine.Area == paData) return std::max(40, f.Width);
  }
  return 90;
}

// FColumnLeft holds running sums with one entry more than there are columns: widths 90 and 60 give
// 0, 90, 150. The last entry is the full width for the scroll range, and thanks to it back() is
// valid without columns too. The page steps are held at 1 or more because the viewport can be
// smaller than the headers.
void TPivotView::Relayout() {
  FColumnLeft.assign(FColumnLines.size() + 1, 0);
  for (std::size_t c = 0; c < FColumnLines.size(); ++c) FColumnLeft[c + 1] = FColumnLeft[c] + ColumnWidth(int(c));
  const QSize cells(viewport()->width() - RowHeaderWidth(), viewport()->height() - HeaderHeight());
  horizontalScrollBar()->setRange(0, std::max(0, FColumnLeft.back() - cells.width()));
  horizontalScrollBar()->setPageStep(std::max(1, cells.width()));
  verticalScrollBar()->setRange(0, std::max(0, int(FRowLines.size()) * kLine - cells.height()));
  verticalScrollBar()->setPageStep(std::max(1, cells.height()));
  verticalScrollBar()->setSingleStep(kLine);
  viewport()->update();
}

void TPivotView::resizeEvent(QResizeEvent* iEvent) {
  QAbstractScrollArea::resizeEvent(iEvent);
  Relayout();
}

// The areas and headers do not move with the cells in both directions, so the viewport is
// repainted instead of its pixels being shifted.
void TPivotView::scrollContentsBy(int, int) { viewport()->update(); }

// The row area is the last line of the header part, directly above the row headers. With one
// header level the data area spans y 28 to 50 and the row area 50 to 72.
QRect TPivotView::AreaRect(TPivotArea iArea) const {
  const int w = viewport()->width(), left = RowHeaderWidth();
  switch (iArea) {
    case paFilter: return {0, 0, w, kStrip};
    case paData: return {0, kStrip, left, kLine};
    case paColumn: return {left, kStrip, std::max(0, w - left), kLine};
    case paRow: return {0, HeaderHeight() - kLine, left, kLine};
  }
  return {};
}

// Places the buttons from left to right until it reaches iField. In the row area a button is as
// wide as its level in the row headers, so it stands over the texts it groups; elsewhere its
// caption sets the width. A hidden or unknown field gives a null rectangle, which contains no
// point, so FieldAt passes over it.
QRect TPivotView::FieldRect(int iField) const {
  if (iField < 0 || iField >= int(FFields.size()) || !FFields[std::size_t(iField)].Engine.Visible) return {};
  const TPivotArea area = FFields[std::size_t(iField)].Engine.Area;
  const QRect r = AreaRect(area);
  int x = r.left() + (area == paRow ? 0 : 4);
  const QFontMetrics fm(font());
  for (const int f : AreaFields(area)) {
    const TPivotViewField& field = FFields[std::size_t(f)];
    const int width = area == paRow ? std::max(60, field.Width) : fm.horizontalAdvance(field.Caption) + kArrow + 22;
    const QRect button(x, r.top() + 2, width - (area == paRow ? 1 : 0), r.height() - 4);
    if (f == iField) return button;
    x += width + (area == paRow ? 0 : 4);
  }
  return {};
}

QRect TPivotView::LineRect(bool iColumns, int iLine) const {
  if (iColumns) {
    if (iLine < 0 || iLine >= int(FColumnLines.size())) return {};
    const int x = RowHeaderWidth() + FColumnLeft[std::size_t(iLine)] - horizontalScrollBar()->value();
    return {x, kStrip + kLine, ColumnWidth(iLine), HeaderHeight() - kStrip - kLine};
  }
  if (iLine < 0 || iLine >= int(FRowLines.size())) return {};
  return {0, HeaderHeight() + iLine * kLine - verticalScrollBar()->value(), RowHeaderWidth(), kLine};
}

QRect TPivotView::CellRect(int iRow, int iColumn) const {
  const QRect row = LineRect(false, iRow), column = LineRect(true, iColumn);
  if (row.isNull() || column.isNull()) return {};
  return {column.left(), row.top(), column.width(), kLine};
}

// NaN stands for no value, also outside the lines and for columns without a data field. Totals
// need no case of their own: their lines carry the group's node, or 0 for the grand total, and the
// engine is asked for that pair of nodes.
double TPivotView::CellValue(int iRow, int iColumn) const {
  if (iRow < 0 || iRow >= int(FRowLines.size()) || iColumn < 0 || iColumn >= int(FColumnLines.size())) return NAN;
  const TPivotLine& c = FColumnLines[std::size_t(iColumn)];
  if (c.Data < 0) return NAN;
  const double v = FEngine.Value(FRowLines[std::size_t(iRow)].Node, c.Node, c.Data);
  // NaN compares unequal to 0, so a missing sum skips this block and is returned as it is.
  if (v == 0) {
    const int field = FEngine.DataFields()[std::size_t(c.Data)];
    for (const TPivotViewField& f : FFields)
      if (f.Engine.Field == field && f.Engine.Area == paData && f.ZeroEmpty) return NAN;
  }
  return v;
}

QString TPivotView::CellText(int iRow, int iColumn) const {
  const double v = CellValue(iRow, iColumn);
  // This test must stay ahead of the lookup below: a value other than NaN proves that the indices
  // are in range and that the column has a data field.
  if (std::isnan(v) || (!FOptions.Nulls && v == 0)) return {};
  const int field = FEngine.DataFields()[std::size_t(FColumnLines[std::size_t(iColumn)].Data)];
  for (const TPivotViewField& f : FFields)
    if (f.Engine.Field == field && f.Engine.Area == paData && !f.Format.isEmpty())
      return widgets::FormatPattern(f.Format, v);
  // Fifteen significant digits hide the tail of binary rounding: 0.1 + 0.2 shows as 0.3.
  return QLocale().toString(v, 'g', 15);
}

std::vector<std::pair<int, int>> TPivotView::Selection() const { return {FSelected.begin(), FSelected.end()}; }

// With iAdd a cell that is already selected is taken out again, as a second Ctrl click does. The
// anchor moves to the cell in both cases, and a later Shift click spans from there.
void TPivotView::SelectCell(int iRow, int iColumn, bool iAdd) {
  if (iRow < 0 || iRow >= int(FRowLines.size()) || iColumn < 0 || iColumn >= int(FColumnLines.size())) return;
  if (!iAdd) FSelected.clear();
  if (iAdd && FSelected.count({iRow, iColumn}))
    FSelected.erase({iRow, iColumn});
  else
    FSelected.insert({iRow, iColumn});
  FAnchor = {iRow, iColumn};
  viewport()->update();
  emit SelectionChanged();
}

// iField indexes FFields, while f.Field is the table's own number, hence the two range checks. The
// values are read from the table without regard to Shown, so values filtered out still appear in
// the list and can be ticked again.
std::vector<std::string> TPivotView::FieldValues(int iField) const {
  if (!FTable || iField < 0 || iField >= int(FFields.size())) return {};
  const TPivotField& f = FFields[std::size_t(iField)].Engine;
  if (f.Field < 0 || f.Field >= FTable->FieldCount()) return {};
  return data::DistinctTexts(*FTable, f.Field, f.Kind);
}

// iAreaIndex counts the places among the other fields of the target area: in A, B, C, moving A to
// 2 gives B, C, A. A number is refused outside the data area and another kind inside it, without
// regrouping or a signal.
void TPivotView::MoveField(int iField, TPivotArea iArea, int iAreaIndex) {
  if (iField < 0 || iField >= int(FFields.size())) return;
  TPivotViewField& moved = FFields[std::size_t(iField)];
  // Numbers are summed in the data area; nothing else is.
  if ((iArea == paData) != (moved.Engine.Kind == data::vkNumber)) return;
  const TPivotArea from = moved.Engine.Area;
  moved.Engine.Area = iArea;
  moved.Engine.Visible = true;
  // The field already belongs to the target area here, so the list contains it and it is taken out
  // before being put in its place. The clamp then works on the size without it, and an index past
  // either end means the first or last place.
  std::vector<int> target = AreaFields(iArea);
  target.erase(std::remove(target.begin(), target.end(), iField), target.end());
  target.insert(target.begin() + std::clamp(iAreaIndex, 0, int(target.size())), iField);
  for (int i = 0; i < int(target.size()); ++i) FFields[std::size_t(target[std::size_t(i)])].Engine.AreaIndex = i;
  // The field has left its former area, whose remaining visible fields are numbered again from 0
  // to close the gap.
  if (from != iArea) {
    const std::vector<int> source = AreaFields(from);
    for (int i = 0; i < int(source.size()); ++i) FFields[std::size_t(source[std::size_t(i)])].Engine.AreaIndex = i;
  }
  Rebuild();
  emit FieldsChanged();
}

void TPivotView::SetSort(int iField, TPivotSort iSort) {
  // Setting the order a field already has costs no regrouping and does not report a changed
  // worksheet.
  if (iField < 0 || iField >= int(FFields.size()) || FFields[std::size_t(iField)].Engine.Sort == iSort) return;
  FFields[std::size_t(iField)].Engine.Sort = iSort;
  Rebuild();
  emit FieldsChanged();
}

// An empty iShown means no filter, so the whole field is let through.
void TPivotView::SetShown(int iField, std::vector<std::string> iShown) {
  if (iField < 0 || iField >= int(FFields.size())) return;
  FFields[std::size_t(iField)].Engine.Shown = std::move(iShown);
  Rebuild();
  emit FieldsChanged();
}

void TPivotView::SetCollapsed(bool iColumns, int iNode, bool iCollapsed) {
  const data::TGroupTree& tree = iColumns ? FEngine.Columns() : FEngine.Rows();
  // Node 0 is the root, which has no path and cannot be folded.
  if (iNode <= 0 || iNode >= tree.NodeCount()) return;
  std::set<QString>& set = iColumns ? FCollapsedColumns : FCollapsedRows;
  const QString key = PathKey(tree, iNode);
  // insert reports whether the path was new and erase how many it removed, so a group already in
  // the wanted state returns here without a new layout or a signal.
  if (iCollapsed ? !set.insert(key).second : set.erase(key) == 0) return;
  BuildLines();
  Relayout();
  emit FieldsChanged();
}

// Clearing the sets also forgets paths of groups that the present trees do not contain.
void TPivotView::ExpandAll() {
  FCollapsedRows.clear();
  FCollapsedColumns.clear();
  BuildLines();
  Relayout();
}

void TPivotView::CollapseAll() {
  for (const bool columns : {false, true}) {
    const data::TGroupTree& tree = columns ? FEngine.Columns() : FEngine.Rows();
    std::set<QString>& set = columns ? FCollapsedColumns : FCollapsedRows;
    // Starts past the root and skips the innermost level, which has no members to fold. Each outer
    // level is entered, so opening a group afterwards shows its subgroups still folded.
    for (int n = 1; n < tree.NodeCount(); ++n)
      if (tree.Level(n) < tree.LevelCount()) set.insert(PathKey(tree, n));
  }
  BuildLines();
  Relayout();
}

// ---- painting ----

void TPivotView::paintEvent(QPaintEvent*) {
  // The cells come first, then the row headers, the column headers and the areas. Scrolled lines
  // start partly above or left of their part of the view, so the first three are each clipped to
  // their own rectangle.
  QPainter p(viewport());
  const QPalette& pal = palette();
  const QRect all = viewport()->rect();
  p.fillRect(all, pal.base());
  const int left = RowHeaderWidth(), top = HeaderHeight();
  const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
  const QColor grid = pal.color(QPalette::Mid);
  const QColor header = pal.color(QPalette::Button);
  const QColor total = pal.color(QPalette::AlternateBase);
  QFont bold = font();
  bold.setBold(true);

  // Cells: only the visible lines and columns.
  const int firstRow = std::max(0, dy / kLine);
  // With dy at 50 the first line is 50 / 22 = 2; its upper 6 pixels fall above the cells' part and
  // are clipped. Without rows the last line is -1 and the loops do not run.
  const int lastRow = std::min(int(FRowLines.size()) - 1, (dy + all.height() - top) / kLine);
  // Finds the first edge beyond dx and steps back one: with edges 0, 90, 180 and dx at 90 that is
  // column 1. Without columns it yields 0, which is why the loops also check the number of
  // columns.
  const auto firstColumn = int(std::upper_bound(FColumnLeft.begin(), FColumnLeft.end(), dx) - FColumnLeft.begin()) - 1;
  int lastColumn = firstColumn;
  while (lastColumn + 1 < int(FColumnLines.size()) &&
         FColumnLeft[std::size_t(lastColumn + 1)] < dx + all.width() - left)
    ++lastColumn;
  p.save();
  p.setClipRect(QRect(left, top, all.width() - left, all.height() - top));
  for (int r = firstRow; r <= lastRow; ++r) {
    const TPivotLine& row = FRowLines[std::size_t(r)];
    for (int c = std::max(0, firstColumn); c <= lastColumn && c < int(FColumnLines.size()); ++c) {
      const QRect cell = CellRect(r, c);
      // A cell is a sum when either of its lines is a total, the grand total or a folded group. It
      // is drawn bold on the total colour, but a selected cell keeps the highlight as its
      // background.
      const bool sum = row.Kind != TPivotLine::lkValue || FColumnLines[std::size_t(c)].Kind != TPivotLine::lkValue ||
                       row.Collapsed || FColumnLines[std::size_t(c)].Collapsed;
      if (FSelected.count({r, c}))
        p.fillRect(cell, pal.highlight());
      else if (sum)
        p.fillRect(cell, total);
      p.setPen(grid);
      p.drawLine(cell.bottomLeft(), cell.bottomRight());
      p.drawLine(cell.topRight(), cell.bottomRight());
      p.setPen(FSelected.count({r, c}) ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
      p.setFont(sum ? bold : font());
      p.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, CellText(r, c));
    }
  }
  p.restore();

  // Row headers: a level's text where its group starts (or at the top of the view).
  p.save();
  p.setClipRect(QRect(0, top, left, all.height() - top));
  const std::vector<int> rowFields = AreaFields(paRow);
  // Left edges of the levels followed by the end of the last: widths 90 and 40 give 0, 90, 150, as
  // the minimum of 60 applies here too.
  std::vector<int> levelLeft{0};
  for (const int f : rowFields) levelLeft.push_back(levelLeft.back() + std::max(60, FFields[std::size_t(f)].Width));
  for (int r = firstRow; r <= lastRow; ++r) {
    const TPivotLine& row = FRowLines[std::size_t(r)];
    const int y = top + r * kLine - dy;
    p.fillRect(QRect(0, y, left, kLine), row.Kind == TPivotLine::lkValue && !row.Collapsed ? header : total);
    p.setPen(grid);
    p.drawLine(0, y + kLine - 1, left, y + kLine - 1);
    p.setPen(pal.color(QPalette::ButtonText));
    if (row.Kind == TPivotLine::lkGrand) {
      p.setFont(bold);
      p.drawText(QRect(4, y, left - 8, kLine), Qt::AlignVCenter, LnStr("Grand Total"));
      continue;
    }
    const int levels = int(row.Path.size());
    for (int l = 0; l < levels; ++l) {
      const bool last = l == levels - 1;
      const bool starts =
          r == firstRow || FRowLines[std::size_t(r - 1)].Path.size() <= std::size_t(l) ||
          !std::equal(row.Path.begin(), row.Path.begin() + l + 1, FRowLines[std::size_t(r - 1)].Path.begin()) ||
          FRowLines[std::size_t(r - 1)].Kind != TPivotLine::lkValue;
      if (!last && !starts) continue;
      const int x = l < int(levelLeft.size()) - 1 ? levelLeft[std::size_t(l)] : 0;
      // The text of a total has the rest of the row header to itself; other texts stay within
      // their level. The index is clamped so that a path longer than the list of row fields cannot
      // read past levelLeft.
      const int w = row.Kind == TPivotLine::lkTotal && last
                        ? left - x
                        : std::max(40, levelLeft[std::size_t(std::min(l + 1, int(levelLeft.size()) - 1))] - x);
      QRect text(x + 4, y, w - 8, kLine);
      // A group that has levels below it shows its mark.
      if (row.Kind == TPivotLine::lkValue && (!last || row.Collapsed)) {
        const QRect mark(x + 4, y + (kLine - kMark) / 2, kMark, kMark);
        p.drawRect(mark);
        p.drawLine(mark.left() + 2, mark.center().y(), mark.right() - 2, mark.center().y());
        // The second stroke turns the minus into a plus. It belongs to the folded group itself,
        // which is the last text of its line; the outer groups on that line are open and keep the
        // minus.
        if (row.Collapsed && last) p.drawLine(mark.center().x(), mark.top() + 2, mark.center().x(), mark.bottom() - 2);
        text.setLeft(mark.right() + 4);
      }
      p.setFont(row.Kind == TPivotLine::lkTotal ? bold : font());
      p.drawText(text, Qt::AlignVCenter,
                 row.Kind == TPivotLine::lkTotal && last ? row.Path[std::size_t(l)] + " " + LnStr("Total")
                                                         : row.Path[std::size_t(l)]);
    }
  }
  p.restore();

  // Column headers: one line a level, the data fields' captions under them when several.
  p.save();
  p.setClipRect(QRect(left, kStrip + kLine, all.width() - left, top - kStrip - kLine));
  const int data = int(FEngine.DataFields().size());
  const int levels = int(FEngine.ColumnFields().size());
  for (int c = std::max(0, firstColumn); c <= lastColumn && c < int(FColumnLines.size()); ++c) {
    const TPivotLine& column = FColumnLines[std::size_t(c)];
    const QRect r = LineRect(true, c);
    p.fillRect(r, column.Kind == TPivotLine::lkValue && !column.Collapsed ? header : total);
    p.setPen(grid);
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(pal.color(QPalette::ButtonText));
    const TPivotLine* previous = c > 0 ? &FColumnLines[std::size_t(c - 1)] : nullptr;
    if (column.Kind == TPivotLine::lkGrand) {
      // The grand total has one column line for each data field, and the text is written at the
      // first of them.
      if (!previous || previous->Kind != TPivotLine::lkGrand || column.Data == 0) {
        p.setFont(bold);
        p.drawText(QRect(r.left() + 4, r.top(), r.width() * std::max(1, data) - 8, kLine), Qt::AlignVCenter,
                   LnStr("Grand Total"));
      }
    } else {
      for (int l = 0; l < int(column.Path.size()); ++l) {
        const bool last = l == int(column.Path.size()) - 1;
        // The same rule as for rows, with one addition: several column lines share a path when
        // there are several data fields, so the last text is written at the first data field's
        // column. The column at the left edge of the view names its groups again.
        const bool starts = c == firstColumn || !previous || previous->Path.size() <= std::size_t(l) ||
                            !std::equal(column.Path.begin(), column.Path.begin() + l + 1, previous->Path.begin()) ||
                            previous->Kind != column.Kind || (last && column.Data <= 0);
        if (!starts) continue;
        // Level l is written on header line l. mousePressEvent works the level back out of the y
        // coordinate, so both must use the same line height and start.
        QRect text(r.left() + 4, r.top() + l * kLine, 400, kLine);
        if (column.Kind == TPivotLine::lkValue && (!last || column.Collapsed)) {
          const QRect mark(text.left(), text.top() + (kLine - kMark) / 2, kMark, kMark);
          p.drawRect(mark);
          p.drawLine(mark.left() + 2, mark.center().y(), mark.right() - 2, mark.center().y());
          if (column.Collapsed && last)
            p.drawLine(mark.center().x(), mark.top() + 2, mark.center().x(), mark.bottom() - 2);
          text.setLeft(mark.right() + 4);
        }
        p.setFont(column.Kind == TPivotLine::lkTotal ? bold : font());
        p.drawText(text, Qt::AlignVCenter,
                   column.Kind == TPivotLine::lkTotal && last ? column.Path[std::size_t(l)] + " " + LnStr("Total")
                                                              : column.Path[std::size_t(l)]);
      }
    }
    // With a single data field HeaderHeight reserves no line for captions, so none is written.
    if (data > 1 && column.Data >= 0) {
      const int field = FEngine.DataFields()[std::size_t(column.Data)];
      QString caption;
      for (const TPivotViewField& f : FFields)
        if (f.Engine.Field == field && f.Engine.Area == paData) caption = f.Caption;
      p.setFont(font());
      p.drawText(QRect(r.left() + 4, r.top() + std::max(1, levels) * kLine, r.width() - 8, kLine),
                 Qt::AlignVCenter | Qt::AlignRight, caption);
    }
    p.setPen(grid);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }
  p.restore();

  // The areas and their field buttons.
  const auto hint = [&](TPivotArea iArea, const char* iText) {
    // The hint stands only in an area without visible fields, where no button would cover it.
    if (!AreaFields(iArea).empty()) return;
    p.setPen(pal.color(QPalette::PlaceholderText));
    p.setFont(font());
    p.drawText(AreaRect(iArea).adjusted(6, 0, -4, 0), Qt::AlignVCenter, LnStr(iText));
  };
  p.fillRect(AreaRect(paFilter), header.darker(104));
  p.fillRect(AreaRect(paData), header);
  p.fillRect(AreaRect(paColumn), header);
  p.fillRect(AreaRect(paRow), header);
  // Fills the gap between the data area and the row area when the header has several level lines:
  // with a height of 116 it is 116 - 28 - 44 = 44 pixels high, with a single level it is 0.
  p.fillRect(QRect(0, kStrip + kLine, left, top - kStrip - 2 * kLine), header);
  hint(paFilter, "Drop Filter Fields Here");
  hint(paData, "Drop Data Items Here");
  hint(paColumn, "Drop Column Fields Here");
  hint(paRow, "Drop Row Fields Here");
  for (int f = 0; f < int(FFields.size()); ++f) {
    const QRect b = FieldRect(f);
    if (b.isNull()) continue;
    const TPivotViewField& field = FFields[std::size_t(f)];
    p.setPen(grid);
    p.setBrush(pal.button().color().lighter(104));
    p.drawRect(b.adjusted(0, 0, -1, -1));
    p.setBrush(Qt::NoBrush);
    p.setPen(pal.color(QPalette::ButtonText));
    p.setFont(font());
    QRect text = b.adjusted(5, 0, -kArrow - 4, 0);
    p.drawText(text, Qt::AlignVCenter, field.Caption);
    // The sort direction, then the arrow of the values list (filled when some are left out).
    if (field.Engine.Sort != psNone && field.Engine.Area != paData) {
      // The triangle stands to the left of the room kept for the values arrow, so both fit on one
      // button.
      const int x = b.right() - kArrow - 8, y = b.center().y();
      const QPolygon up{{x - 3, y + 2}, {x + 3, y + 2}, {x, y - 3}}, down{{x - 3, y - 2}, {x + 3, y - 2}, {x, y + 3}};
      p.setBrush(pal.color(QPalette::ButtonText));
      p.drawPolygon(field.Engine.Sort == psAscending ? up : down);
      p.setBrush(Qt::NoBrush);
    }
    if (field.Engine.Area != paData) {
      const int x = b.right() - kArrow / 2 - 2, y = b.center().y();
      const QPolygon arrow{{x - 4, y - 2}, {x + 4, y - 2}, {x, y + 3}};
      // An empty Shown is a field without a filter; a list of values gives the arrow the highlight
      // colour.
      p.setBrush(field.Engine.Shown.empty() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Highlight));
      p.drawPolygon(arrow);
      p.setBrush(Qt::NoBrush);
    }
  }
  p.setPen(grid);
  p.drawLine(0, top - 1, all.width(), top - 1);
  p.drawLine(left - 1, kStrip, left - 1, all.height());
}

// ---- the mouse ----

int TPivotView::FieldAt(const QPoint& iAt) const {
  for (int f = 0; f < int(FFields.size()); ++f)
    if (FieldRect(f).contains(iAt)) return f;
  return -1;
}

bool TPivotView::ArrowAt(int iField, const QPoint& iAt) const {
  const QRect b = FieldRect(iField);
  // The click zone is wider than the drawn arrow: for a button ending at x 100 it begins at 84,
  // while the triangle is centred on 91. There is no check on the right side, as mouseReleaseEvent
  // has already found the point inside this button.
  return !b.isNull() && FFields[std::size_t(iField)].Engine.Area != paData && iAt.x() >= b.right() - kArrow - 2;
}

// The place is the number of buttons whose centre lies left of the point: with centres at 40, 120
// and 200, x 130 gives 2. A dragged field that is already in the area is counted too, and
// DropField corrects for that. The outputs are set only when the result is true.
bool TPivotView::DropPlace(const QPoint& iAt, TPivotArea& oArea, int& oIndex) const {
  for (const TPivotArea a : {paFilter, paData, paColumn, paRow})
    if (AreaRect(a).contains(iAt)) {
      oArea = a;
      oIndex = 0;
      for (const int f : AreaFields(a))
        if (FieldRect(f).center().x() < iAt.x()) ++oIndex;
      return true;
    }
  return false;
}

// Finds the value line whose header lies under the point; whether the point is on a mark is
// decided in mousePressEvent. Total and grand total lines have no marks and give false.
bool TPivotView::MarkAt(const QPoint& iAt, bool& oColumns, int& oLine) const {
  const int left = RowHeaderWidth(), top = HeaderHeight();
  if (iAt.x() < left && iAt.y() >= top) {
    const int r = (iAt.y() - top + verticalScrollBar()->value()) / kLine;
    if (r < 0 || r >= int(FRowLines.size()) || FRowLines[std::size_t(r)].Kind != TPivotLine::lkValue) return false;
    oColumns = false;
    oLine = r;
    return true;
  }
  if (iAt.x() >= left && iAt.y() >= kStrip + kLine && iAt.y() < top) {
    for (int c = 0; c < int(FColumnLines.size()); ++c)
      if (LineRect(true, c).contains(iAt) && FColumnLines[std::size_t(c)].Kind == TPivotLine::lkValue) {
        oColumns = true;
        oLine = c;
        return true;
      }
  }
  return false;
}

// The reverse of CellRect. With edges 0, 90, 180 an x of 200 gives column 2, which is past the
// last one and so refused. The outputs may be written even then, so use them only when the result
// is true.
bool TPivotView::CellAt(const QPoint& iAt, int& oRow, int& oColumn) const {
  const int left = RowHeaderWidth(), top = HeaderHeight();
  if (iAt.x() < left || iAt.y() < top) return false;
  oRow = (iAt.y() - top + verticalScrollBar()->value()) / kLine;
  const int x = iAt.x() - left + horizontalScrollBar()->value();
  oColumn = int(std::upper_bound(FColumnLeft.begin(), FColumnLeft.end(), x) - FColumnLeft.begin()) - 1;
  return oRow >= 0 && oRow < int(FRowLines.size()) && oColumn >= 0 && oColumn < int(FColumnLines.size());
}

void TPivotView::mousePressEvent(QMouseEvent* iEvent) {
  const QPoint at = iEvent->position().toPoint();
  // A press on a field button is only remembered here. Moving far enough makes it a drag, and a
  // release on the same button makes it a click.
  FPressedField = iEvent->button() == Qt::LeftButton ? FieldAt(at) : -1;
  FPressAt = at;
  if (FPressedField >= 0 || iEvent->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(iEvent);
  bool columns = false;
  int line = -1;
  if (MarkAt(at, columns, line)) {
    // The mark of the group at the level the click falls on: at the left of its level's place.
    const TPivotLine& l = columns ? FColumnLines[std::size_t(line)] : FRowLines[std::size_t(line)];
    const data::TGroupTree& tree = columns ? FEngine.Columns() : FEngine.Rows();
    int level = 0, markLeft = 0;
    if (columns) {
      // Turns y back into a level: with the levels starting at 50, a y of 75 gives 25 / 22 + 1 =
      // 2. A click on the line of data captions gives a level deeper than the tree, which the test
      // below refuses.
      level = (at.y() - kStrip - kLine) / kLine + 1;
      markLeft = LineRect(true, line).left();
    } else {
      // Walks the levels' widths up to the one holding the point: with widths 90 and 60, x 100
      // gives level 2 and markLeft 90.
      int x = 0;
      for (const int f : AreaFields(paRow)) {
        markLeft = x;
        x += std::max(60, FFields[std::size_t(f)].Width);
        ++level;
        if (at.x() < x) break;
      }
    }
    // The line belongs to its innermost shown group, so the walk goes up to the ancestor on the
    // clicked level: on the line North, A a click in the first level reaches North.
    int node = l.Node;
    while (node > 0 && tree.Level(node) > level) node = tree.Parent(node);
    // The mark takes clicks up to 17 pixels from the left of its level. The node must lie exactly
    // on that level, because the line of a folded group has nothing on the levels below it. Only
    // the line's own folded group is opened; an outer group is open whenever a member's line
    // shows, so its mark folds it.
    if (at.x() - markLeft <= kMark + 8 && node > 0 && tree.Level(node) == level && level < tree.LevelCount())
      SetCollapsed(columns, node, !(l.Collapsed && tree.Level(l.Node) == level));
    return;
  }
  int row = -1, column = -1;
  if (CellAt(at, row, column)) {
    // The block between the anchor and the cell replaces the selection: anchor (2, 1) and a click
    // on (4, 0) select six cells. The anchor stays, so the next Shift click spans from the same
    // cell. Before a first cell is chosen the anchor is -1 and the click selects as an ordinary
    // one.
    if (iEvent->modifiers() & Qt::ShiftModifier && FAnchor.first >= 0) {
      FSelected.clear();
      for (int r = std::min(row, FAnchor.first); r <= std::max(row, FAnchor.first); ++r)
        for (int c = std::min(column, FAnchor.second); c <= std::max(column, FAnchor.second); ++c)
          FSelected.insert({r, c});
      viewport()->update();
      emit SelectionChanged();
    } else {
      SelectCell(row, column, iEvent->modifiers() & Qt::ControlModifier);
    }
  }
}

// Until the pointer has moved by the system's drag distance the press can still become a click.
void TPivotView::mouseMoveEvent(QMouseEvent* iEvent) {
  if (FPressedField < 0 || !(iEvent->buttons() & Qt::LeftButton) ||
      (iEvent->position().toPoint() - FPressAt).manhattanLength() < QApplication::startDragDistance())
    return QAbstractScrollArea::mouseMoveEvent(iEvent);
  auto* mime = new QMimeData;
  mime->setData(kMime, QByteArray::number(FPressedField));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  const QRect b = FieldRect(FPressedField);
  drag->setPixmap(viewport()->grab(b));
  drag->setHotSpot(FPressAt - b.topLeft());
  // The press is used up before exec, which runs its own event loop until the drop, so a release
  // cannot be taken for a click that sorts the field.
  FPressedField = -1;
  drag->exec(Qt::MoveAction);
}

// iAt is in the widget's coordinates, whereas FieldAt expects the viewport's. The payload is the
// one mouseMoveEvent makes, so dropEvent reads both alike. The object is new and not kept here;
// there is none where no field lies.
QMimeData* TPivotView::DragMimeData(const QPoint& iAt) {
  const int field = FieldAt(viewport()->mapFrom(this, iAt));
  if (field < 0) return nullptr;
  auto* mime = new QMimeData;
  mime->setData(kMime, QByteArray::number(field));
  return mime;
}

void TPivotView::mouseReleaseEvent(QMouseEvent* iEvent) {
  const int field = FPressedField;
  FPressedField = -1;
  // Letting go away from the pressed button cancels the click, so neither the order nor the filter
  // changes.
  if (field < 0 || FieldAt(iEvent->position().toPoint()) != field)
    return QAbstractScrollArea::mouseReleaseEvent(iEvent);
  // The arrow lies within the button, so it is tested before the click is taken as a sort.
  if (ArrowAt(field, iEvent->position().toPoint())) return OpenValues(field);
  // A click on a row or column field turns its order round.
  const TPivotField& f = FFields[std::size_t(field)].Engine;
  // From no order or descending the click goes to ascending, from ascending to descending; it does
  // not lead back to no order. Filter and data fields ignore it.
  if (f.Area == paRow || f.Area == paColumn) SetSort(field, f.Sort == psAscending ? psDescending : psAscending);
}

// Entering is accepted by the kind of data alone, since without it no moves or drop would follow;
// dragMoveEvent then judges the place.
void TPivotView::dragEnterEvent(QDragEnterEvent* iEvent) {
  if (iEvent->mimeData()->hasFormat(kMime)) iEvent->acceptProposedAction();
}

void TPivotView::dragMoveEvent(QDragMoveEvent* iEvent) {
  TPivotArea area;
  int index;
  if (iEvent->mimeData()->hasFormat(kMime) && DropPlace(iEvent->position().toPoint(), area, index))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

void TPivotView::dropEvent(QDropEvent* iEvent) {
  bool ok = false;
  // Data of another kind yields an empty array, whose conversion fails and leaves ok false. The
  // index itself is checked in DropField.
  const int field = iEvent->mimeData()->data(kMime).toInt(&ok);
  if (ok && DropField(field, iEvent->position().toPoint()))
    iEvent->acceptProposedAction();
  else
    iEvent->ignore();
}

bool TPivotView::DropField(int iField, const QPoint& iAt) {
  TPivotArea area;
  int index;
  if (iField < 0 || iField >= int(FFields.size()) || !DropPlace(iAt, area, index)) return false;
  // Within its own area a field's own place does not count.
  if (FFields[std::size_t(iField)].Engine.Area == area && FieldRect(iField).center().x() < iAt.x()) --index;
  MoveField(iField, area, index);
  return true;
}

// The dialog lives on the stack and owns the list through its layout, so the ticks can still be
// read after it closes and everything is freed on return.
void TPivotView::OpenValues(int iField) {
  const std::vector<std::string> values = FieldValues(iField);
  QDialog dialog(this);
  dialog.setObjectName("PivotValuesForm");
  dialog.setWindowTitle(FFields[std::size_t(iField)].Caption);
  auto* list = new QListWidget;
  list->setObjectName("ListValues");
  const std::vector<std::string>& shown = FFields[std::size_t(iField)].Engine.Shown;
  // Without a filter each value starts ticked. Values are otherwise compared without case, so a
  // stored "berlin" ticks "Berlin".
  const auto kept = [&shown](const std::string& iValue) {
    if (shown.empty()) return true;
    for (const std::string& s : shown)
      if (QString::fromStdString(s).compare(QString::fromStdString(iValue), Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (const std::string& v : values) {
    auto* item = new QListWidgetItem(QString::fromStdString(v), list);
    item->setCheckState(kept(v) ? Qt::Checked : Qt::Unchecked);
  }
  auto* ok = new QPushButton(LnStr("OK"));
  ok->setObjectName("ButtonOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(LnStr("Cancel"));
  cancel->setObjectName("ButtonCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.move(mapToGlobal(FieldRect(iField).bottomLeft()));
  // A cancelled dialog leaves the filter as it was, with no regrouping.
  if ((ShowDialog ? ShowDialog(dialog) : dialog.exec()) != QDialog::Accepted) return;
  std::vector<std::string> chosen;
  bool all = true;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->checkState() == Qt::Checked)
      chosen.push_back(list->item(i)->text().toStdString());
    else
      all = false;
  }
  // Every value ticked lets everything through, values that come later too.
  SetShown(iField, all ? std::vector<std::string>{} : chosen);
}

// ---- what the driver reads ----

QJsonObject TPivotView::ShownData() const {
  // The rectangles are computed in viewport coordinates and moved by this offset into the
  // widget's, which DragMimeData expects back.
  const QPoint offset = viewport()->pos();
  QJsonArray fields;
  for (int f = 0; f < int(FFields.size()); ++f) {
    const TPivotViewField& field = FFields[std::size_t(f)];
    // Hidden fields are listed as well; their rectangle has no width or height.
    fields.append(QJsonObject{{"name", field.Name},
                              {"caption", field.Caption},
                              {"area", AreaText(field.Engine.Area)},
                              {"areaIndex", field.Engine.AreaIndex},
                              {"visible", field.Engine.Visible},
                              {"sortOrder", SortText(field.Engine.Sort)},
                              {"rect", RectArray(FieldRect(f).translated(offset))}});
  }
  QJsonObject areas;
  for (const TPivotArea a : {paFilter, paData, paColumn, paRow})
    areas[AreaText(a)] = RectArray(AreaRect(a).translated(offset));
  // Serves both axes. Column lines also name their data field's caption, left empty without one,
  // and the "collapsed" key is present only for folded groups.
  const auto lines = [&](const std::vector<TPivotLine>& iLines, bool iColumns) {
    QJsonArray out;
    for (int i = 0; i < int(iLines.size()); ++i) {
      const TPivotLine& l = iLines[std::size_t(i)];
      QJsonArray path;
      for (const QString& s : l.Path) path.append(s);
      QJsonObject o{
          {"path", path}, {"kind", KindText(l.Kind)}, {"rect", RectArray(LineRect(iColumns, i).translated(offset))}};
      if (iColumns) {
        QString caption;
        if (l.Data >= 0)
          for (const TPivotViewField& f : FFields)
            if (f.Engine.Area == paData && f.Engine.Field == FEngine.DataFields()[std::size_t(l.Data)])
              caption = f.Caption;
        o["data"] = caption;
      }
      if (l.Collapsed) o["collapsed"] = true;
      out.append(o);
    }
    return out;
  };
  // Covers the lines scrolled out of view too, unlike the painting, so its cost grows with rows
  // times columns.
  QJsonArray cells, texts;
  for (int r = 0; r < int(FRowLines.size()); ++r) {
    QJsonArray cellRow, textRow;
    for (int c = 0; c < int(FColumnLines.size()); ++c) {
      const double v = CellValue(r, c);
      // JSON has no NaN, so a cell without a value is written as null. "cells" holds the number
      // and "texts" what is drawn: with Nulls off a sum of 0 is 0 in the one and empty in the
      // other.
      cellRow.append(std::isnan(v) ? QJsonValue() : QJsonValue(v));
      textRow.append(CellText(r, c));
    }
    cells.append(cellRow);
    texts.append(textRow);
  }
  QJsonArray selected;
  for (const auto& [r, c] : FSelected) selected.append(QJsonArray{r, c});
  return {{"active", Active},
          {"fields", fields},
          {"areas", areas},
          {"rows", lines(FRowLines, false)},
          {"columns", lines(FColumnLines, true)},
          {"cells", cells},
          {"texts", texts},
          {"selected", selected}};
}

}  // namespace zelq::pivot
