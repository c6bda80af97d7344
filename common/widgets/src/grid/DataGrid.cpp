/*
 * Draws and runs a table whose columns each carry their own look. The grid makes one delegate per
 * column look; the delegate paints the cell's ground through the style and then its text, arrow,
 * bar, point or spark chart on top. An edited cell does not reach the model here: the delegate
 * passes the text to the grid, which signals it with row and column. The header keeps a strip for
 * bands above its captions, and the footer follows the header's sections, so both repaint from the
 * same section positions. Looks and bands may be set at any time, before or after the model.
 */
#include "zelq/widgets/grid/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace zelq::widgets {

namespace {

// The alpha stays as it was: an opaque (255, 255, 0) becomes an opaque (0, 0, 255).
QColor Inverse(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha()); }

// The contrast of two colours by their relative luminance, 1 (none) to 21 (black on white).
double Contrast(const QColor& iA, const QColor& iB) {
  const auto luminance = [](const QColor& c) {
    // Undoes the gamma of an sRGB channel, since luminance may only be summed over linear light.
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double a = luminance(iA), b = luminance(iB);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double NumberOf(const QModelIndex& iIndex, int iRole) {
  if (iRole < 0) return std::nan("");
  const QVariant v = iIndex.data(iRole);
  return v.isValid() && !v.isNull() ? v.toDouble() : std::nan("");
}

}  // namespace

// ---- cells ----

TCellDelegate::TCellDelegate(TCellLook iLook, QObject* iParent)
    : QStyledItemDelegate(iParent), FLook(std::move(iLook)) {}

// Paints in layers: the style's ground, a group's fill or the cell's own background, then the
// content. The ink is settled first and may be replaced by the Color callback; later steps only
// correct a colour that could not be read on its ground. Each early return has to leave the
// painter's save and restore balanced.
void TCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const {
  QStyleOptionViewItem o(iOption);
  initStyleOption(&o, iIndex);
  const QWidget* widget = o.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QString text = o.text;
  // The text is kept aside and taken out of the option, so that the style draws the ground alone.
  // Left in, it would appear twice, once in the style's colour and once below in the look's.
  o.text.clear();
  o.features &= ~QStyleOptionViewItem::HasDisplay;
  o.state &= ~QStyle::State_HasFocus;
  // The ground: selection and alternating rows as the style draws them.
  style->drawControl(QStyle::CE_ItemViewItem, &o, p, widget);
  const bool selected = o.state & QStyle::State_Selected;
  QColor ink = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  const bool group = FLook.GroupRole >= 0 && iIndex.data(FLook.GroupRole).toBool();
  // A group row without figures shows its text alone, with no fill, callbacks or layout. The
  // model's own alignment wins over the look's here.
  if (group && !FLook.FiguresInGroups) {
    if (text.isEmpty()) return;
    p->save();
    p->setPen(ink);
    const QVariant a = iIndex.data(Qt::TextAlignmentRole);
    const int align = a.isValid() ? a.toInt() : int(FLook.Align);
    const QRectF box = QRectF(o.rect).adjusted(2, 0, -2, 0);
    p->drawText(box, align | Qt::TextSingleLine,
                QFontMetrics(o.font).elidedText(text, Qt::ElideRight, int(box.width())));
    p->restore();
    return;
  }
  p->save();
  const QRectF r = o.rect;
  // The fill lies over the selection's ground too, so the ink is taken from the fill and not from
  // the palette: a fill of (0, 0, 128) gets the ink (255, 255, 127).
  if (group && FLook.GroupFill.isValid()) {
    p->fillRect(o.rect, FLook.GroupFill);
    ink = Inverse(FLook.GroupFill);
  }
  TCellStyle own;
  // The callback starts from the option's font and fills in its own style; when it returns false,
  // nothing of that style is used. Group rows do not ask it.
  const bool styled = FLook.Style && !group && FLook.Style(iIndex, o.font, own);
  if (styled) {
    // A selected cell keeps the selection's ground and ink, or the row would look broken by the
    // styled cells. The style's font still applies.
    if (own.Background.isValid() && !selected) p->fillRect(o.rect, own.Background);
    if (own.Text.isValid() && !selected) ink = own.Text;
  }
  // An invalid colour from the callback means "no opinion" and leaves the ink in place.
  QColor color = FLook.Color ? FLook.Color(iIndex) : QColor();
  if (!color.isValid()) color = ink;
  // A threshold's green or red on the selection's blue could not be read: a colour too close to
  // the selection's ground gives way to its text colour.
  if (selected && Contrast(color, o.palette.color(QPalette::Highlight)) < 3) color = ink;
  // A text in the fill's own colour would vanish: it takes the inverse, opaque.
  if (group && FLook.GroupFill.isValid() && color.rgb() == FLook.GroupFill.rgb()) {
    // The comparison by rgb() ignores the alpha, so a half-transparent copy of the fill's colour
    // is caught as well; the inverse would inherit that alpha, hence the 255.
    color = Inverse(color);
    color.setAlpha(255);
  }
  // A look with its own painter takes over the content entirely: it gets neither the colour worked
  // out above nor the layout below.
  if (FLook.Paint) {
    FLook.Paint(*p, r, iIndex);
    p->restore();
    return;
  }
  using namespace model;
  const double value = NumberOf(iIndex, FLook.NumberRole);
  switch (FLook.Layout) {
    case clArrow:
      // With Number set, a cell without a number stays blank; without it the sign is drawn
      // whatever the value. The circle keeps the same rule, while the percent layouts are handed
      // the value as it is, NaN included.
      if (!std::isnan(value) || !FLook.Number)
        DrawArrow(*p, r, color, FLook.Arrow ? FLook.Arrow(iIndex) : arNone, FLook.Rules);
      break;
    case clCircle:
      if (!std::isnan(value) || !FLook.Number) DrawCircle(*p, r, color, FLook.Rules);
      break;
    case clPercent: DrawPercentBar(*p, r, color, value, FLook.Rules); break;
    case clPercentPoint: DrawPercentPoint(*p, r, color, value, FLook.Rules); break;
    case clPercentPositive: DrawPositiveBar(*p, r, color, value, FLook.Rules); break;
    case clPercentPositivePoint: DrawPositivePoint(*p, r, color, value, FLook.Rules); break;
    case clSparkBars:
    case clSparkLines: {
      TGridSpark spark;
      // When the callback is absent or returns false, the cell shows its ground alone.
      if (FLook.Spark && FLook.Spark(iIndex, spark)) DrawGridSpark(spark, FLook.Layout, *p, r);
      break;
    }
    default: {
      if (text.isEmpty()) break;
      // A styled cell brings its whole font, so Bold is asked only of the others. The text must be
      // shortened with the same font it is painted in, or a bold one would run past the box.
      QFont f = styled ? own.Font : o.font;
      if (!styled && FLook.Bold && FLook.Bold(iIndex)) f.setBold(true);
      p->setFont(f);
      p->setPen(color);
      const QRectF box = r.adjusted(2, 0, -2, 0);
      const QString shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, int(box.width()));
      p->drawText(box, int(FLook.Align) | Qt::TextSingleLine, shown);
    }
  }
  p->restore();
}

// The edit has no frame, which would take room from a low row, and follows the column's horizontal
// alignment so the text does not jump when editing starts.
QWidget* TCellDelegate::createEditor(QWidget* iParent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* edit = new QLineEdit(iParent);
  edit->setObjectName("CellEditor");
  edit->setFrame(false);
  edit->setAlignment(FLook.Align & Qt::AlignHorizontal_Mask);
  return edit;
}

void TCellDelegate::setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const {
  if (auto* edit = qobject_cast<QLineEdit*>(iEditor)) {
    // The edit value comes first, and the displayed text serves where the model has none.
    // Selecting it all lets the first key typed replace it.
    const QVariant v = iIndex.data(Qt::EditRole);
    edit->setText(v.isValid() ? v.toString() : iIndex.data(Qt::DisplayRole).toString());
    edit->selectAll();
  }
}

// Writes nothing to the model: the text goes out through Committed, which SetLook ties to the
// grid's CellCommitted, and whoever listens there has to store it. The cast is needed because this
// override is const and the signal is not.
void TCellDelegate::setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const {
  if (auto* edit = qobject_cast<QLineEdit*>(iEditor))
    emit const_cast<TCellDelegate*>(this)->Committed(iIndex, edit->text());
}

// ---- header ----

TGridHeader::TGridHeader(QWidget* iParent) : QHeaderView(Qt::Horizontal, iParent) {
  // A header made by hand is not clickable by default in Qt, and without this the grid would get
  // no sectionClicked.
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Bands change the header's height as well as its picture, so both the geometry and the viewport
// are refreshed.
void TGridHeader::SetBands(std::vector<TBand> iBands) {
  FBands = std::move(iBands);
  updateGeometry();
  viewport()->update();
}

// The strip's height, 0 without bands. The size hint, the captions and the bands all use it, which
// keeps them from overlapping.
int TGridHeader::BandHeight() const { return FBands.empty() ? 0 : fontMetrics().height() + 8; }

// Takes a visual position, not a logical column, so bands stay in place when columns are moved.
// First 2 with Count 3 covers 2, 3 and 4. The first band that matches wins, and -1 means none.
int TGridHeader::BandAt(int iVisual) const {
  for (std::size_t b = 0; b < FBands.size(); ++b)
    if (iVisual >= FBands[b].First && iVisual < FBands[b].First + FBands[b].Count) return int(b);
  return -1;
}

QSize TGridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // The caption row is at least a text line plus 8 pixels, and the band strip comes on top of
  // that.
  s.setHeight(std::max(s.height(), fontMetrics().height() + 8) + BandHeight());
  return s;
}

void TGridHeader::paintSection(QPainter* p, const QRect& iRect, int iLogical) const {
  if (!model()) return;
  // The caption gives up the strip at the top, which paintEvent fills after the sections are
  // drawn.
  const QRect r = iRect.adjusted(0, BandHeight(), 0, 0);
  const QString text = model()->headerData(iLogical, orientation(), Qt::DisplayRole).toString();
  const model::TSortMark mark = SortMark ? SortMark(iLogical) : model::smNone;
  const Qt::Alignment align = TextAlign ? TextAlign(iLogical) : Qt::AlignLeft;
  // The header is light grey in every look: its text is dark unless told otherwise.
  const QColor color = TextColor.isValid() ? TextColor : QColor(Qt::black);
  model::DrawColumnHeader(*p, r, text, color, mark, align & Qt::AlignHorizontal_Mask);
  // A thin line between the sections, as grids draw them.
  p->save();
  p->setPen(QColor(0xB0, 0xB0, 0xB0));
  p->drawLine(r.topRight(), r.bottomRight());
  p->restore();
}

void TGridHeader::paintEvent(QPaintEvent* iEvent) {
  // The sections go first, since a band spans several of them and has to be painted over their
  // upper part.
  QHeaderView::paintEvent(iEvent);
  if (FBands.empty() || !model()) return;
  QPainter p(viewport());
  const int h = BandHeight();
  for (const TBand& b : FBands) {
    if (b.Count <= 0 || b.First < 0 || b.First >= count()) continue;
    // A band reaching past the last section is cut there: First 3 and Count 5 among 6 sections
    // ends at 5, not 7.
    const int last = std::min(count() - 1, b.First + b.Count - 1);
    const int left = sectionViewportPosition(logicalIndex(b.First));
    const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    // Nothing is left to draw when the band's sections are all hidden.
    if (right <= left) continue;
    const QRect r(left, 0, right - left, h);
    model::DrawColumnHeader(p, r, b.Caption, palette().color(QPalette::ButtonText), model::smNone, Qt::AlignHCenter);
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    // An outline drawn with a one-pixel pen covers one pixel more than its rectangle on the right
    // and below, hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

// ---- footer ----

TGridFooter::TGridFooter(TDataGrid& iGrid, QWidget* iParent) : TGridFooter(iGrid, *iGrid.horizontalHeader(), iParent) {}

// The footer holds no positions of its own; it repaints whenever a section is resized or moved,
// the header's geometry changes or the grid scrolls sideways.
TGridFooter::TGridFooter(QAbstractItemView& iGrid, QHeaderView& iHeader, QWidget* iParent)
    : QWidget(iParent), FGrid(&iGrid), FHeader(&iHeader) {
  setObjectName("Footer");
  auto repaint = [this] { update(); };
  QHeaderView* h = &iHeader;
  connect(h, &QHeaderView::sectionResized, this, repaint);
  connect(h, &QHeaderView::sectionMoved, this, repaint);
  connect(h, &QHeaderView::geometriesChanged, this, repaint);
  connect(iGrid.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize TGridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

// The part of a column's footer cell that can be seen, in the footer's coordinates; empty for a
// hidden column, a wrong index or no model. The grid and the footer must share a window, since the
// offset is taken through it.
QRect TGridFooter::CellRect(int iColumn) const {
  if (!FGrid || !FHeader || !FGrid->model() || iColumn < 0 || iColumn >= FGrid->model()->columnCount()) return {};
  const QHeaderView* h = FHeader;
  if (h->isSectionHidden(iColumn)) return {};
  // The header's viewport position, in the footer: both lie under the grid's left edge.
  const int origin = FGrid->viewport()->mapTo(FGrid, QPoint(0, 0)).x() + FGrid->mapTo(window(), QPoint(0, 0)).x() -
                     mapTo(window(), QPoint(0, 0)).x();
  // Only the left edge and the width of a span are used. A column at -20, 80 wide, with the origin
  // at 30 runs from 10 to 90 and is cut to 30 to 90, so it does not show beside the viewport.
  const QRect span =
      ColumnSpan ? ColumnSpan(iColumn) : QRect(h->sectionViewportPosition(iColumn), 0, h->sectionSize(iColumn), 1);
  const QRect r(origin + span.left(), 0, span.width(), height());
  const int viewLeft = origin, viewRight = origin + FGrid->viewport()->width();
  return r.intersected(QRect(viewLeft, 0, viewRight - viewLeft, height()));
}

void TGridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!FGrid || !FGrid->model()) return;
  p.setPen(palette().color(QPalette::WindowText));
  for (int c = 0; c < FGrid->model()->columnCount(); ++c) {
    const QRect r = CellRect(c);
    // Columns scrolled out of view or hidden come back empty and are skipped before their text is
    // asked for.
    if (r.isEmpty()) continue;
    p.save();
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
    if (!Text) continue;
    const Qt::Alignment a = TextAlign ? TextAlign(c) : Qt::AlignLeft;
    const QRect box = r.adjusted(3, 0, -3, 0);
    p.drawText(box, int(a | Qt::AlignVCenter) | Qt::TextSingleLine,
               fontMetrics().elidedText(Text(c), Qt::ElideRight, box.width()));
  }
}

// ---- the grid ----

TDataGrid::TDataGrid(QWidget* iParent) : QTableView(iParent), FHeader(new TGridHeader(this)) {
  // Takes the place of the table's own header; the bands, sort marks and clicks all depend on this
  // one.
  setHorizontalHeader(FHeader);
  // One height for every row: no size hint is asked per row, whatever the number of rows.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(21);
  verticalHeader()->hide();
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  connect(FHeader, &QHeaderView::sectionClicked, this, &TDataGrid::HeaderClicked);
}

int TDataGrid::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TDataGrid::SetRowHeight(int iHeight) {
  verticalHeader()->setMinimumSectionSize(std::min(iHeight, 4));
  // Heights are held between 4 and 1000: 2 gives 4, and 5000 gives 1000.
  verticalHeader()->setDefaultSectionSize(std::clamp(iHeight, 4, 1000));
}

// Replaces a column's look. The vector grows to reach the column, so setting column 3 first leaves
// 0 to 2 null, which Look and ClearLooks allow for.
void TDataGrid::SetLook(int iColumn, TCellLook iLook) {
  if (iColumn < 0) return;
  if (int(FLooks.size()) <= iColumn) FLooks.resize(std::size_t(iColumn) + 1);
  // Deleted later and not at once, because the old delegate may still be in a call, for instance
  // when its own signal led here.
  if (FLooks[std::size_t(iColumn)]) FLooks[std::size_t(iColumn)]->deleteLater();
  auto* d = new TCellDelegate(std::move(iLook), this);
  connect(d, &TCellDelegate::Committed, this,
          [this](const QModelIndex& i, const QString& t) { emit CellCommitted(i.row(), i.column(), t); });
  FLooks[std::size_t(iColumn)] = d;
  // The view does not take ownership of a delegate; the grid is its parent and frees it.
  setItemDelegateForColumn(iColumn, d);
}

void TDataGrid::ClearLooks() {
  for (std::size_t c = 0; c < FLooks.size(); ++c) {
    // The view lets go of the delegate before it is deleted, since it would otherwise keep a
    // dangling pointer.
    setItemDelegateForColumn(int(c), nullptr);
    if (FLooks[c]) FLooks[c]->deleteLater();
  }
  FLooks.clear();
}

// Null when the column has no look. The pointer leads into the delegate, so it must not be kept
// past the next SetLook or ClearLooks.
const TCellLook* TDataGrid::Look(int iColumn) const {
  return iColumn >= 0 && iColumn < int(FLooks.size()) && FLooks[std::size_t(iColumn)]
             ? &FLooks[std::size_t(iColumn)]->Look()
             : nullptr;
}

void TDataGrid::SetBands(std::vector<TBand> iBands) { FHeader->SetBands(std::move(iBands)); }

// Measures the header and the first iMaxRows rows only, which bounds the cost on a long table; a
// wider text further down is not seen. A header text of 40 under a header 24 high needs 40 + 8 +
// 12 = 60, and a cell text of 70 raises that to 78. Without a model or column it is 0.
int TDataGrid::BestFitWidth(int iColumn, int iMaxRows) const {
  QAbstractItemModel* m = model();
  if (!m || iColumn < 0 || iColumn >= m->columnCount()) return 0;
  const QFontMetrics header(FHeader->font()), cells(font());
  // The header's text beside room for its margins and its sort mark.
  int width = header.horizontalAdvance(m->headerData(iColumn, Qt::Horizontal).toString()) + 8 + FHeader->height() / 2;
  const int rows = std::min(m->rowCount(), std::max(0, iMaxRows));
  for (int r = 0; r < rows; ++r)
    width = std::max(width, cells.horizontalAdvance(m->index(r, iColumn).data().toString()) + 8);
  return width;
}

void TDataGrid::BestFitWidths(int iMaxRows, int iMinimum) {
  if (!model()) return;
  for (int c = 0; c < model()->columnCount(); ++c) setColumnWidth(c, std::max(iMinimum, BestFitWidth(c, iMaxRows)));
}

// The row under the viewport's first pixels, or -1 when no row lies there, as in an empty grid.
int TDataGrid::TopRow() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : -1;
}

}  // namespace zelq::widgets
