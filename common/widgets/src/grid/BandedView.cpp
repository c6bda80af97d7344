/*
 * Shows a table as a grid with banded headers, group rows, filters, summaries and fixed rows or
 * columns. Settings live in the column and band lists and in the options; a method changes those,
 * then calls Rebuild when the rows themselves change or ApplyLayout when just the arrangement
 * does. Rebuild turns the settings into options for the tree, loads it, hands it to the model and
 * restores collapsed groups and focus. The header, group-by box, indicator and cell delegates
 * report user actions back to the view instead of changing the data. Handlers of header, selection
 * and expansion signals stay quiet while FRebuilding is set, so code that moves sections or folds
 * groups has to set it first.
 */
#include "zelq/widgets/grid/BandedView.h"

#include "zelq/widgets/grid/GridFinding.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>

#include "zelq/client/DataLines.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/UiTestDriver.h"

namespace zelq::widgets {

namespace {

// Marks the private drag payload, a text of column number and side such as "3;box". ColumnMime
// writes it and MimeColumn reads it, so both have to agree on the form.
const char* const kColumnMime = "application/x-zelq-banded-column";
// These words are the stored form of an operator and go to the tree untranslated; just the menu
// texts and tooltips are translated. The position matters: kSymbols runs parallel, FilterText
// treats positions from 6 on as the pattern operators, and loops elsewhere count to 8.
const char* const kOperators[] = {"Equal",   "Not equal",        "Less",     "Less or equal",
                                  "Greater", "Greater or equal", "Contains", "Not contains"};
const char* const kSymbols[] = {"=", "<>", "<", "<=", ">", ">=", "like", "not like"};

using Model = data::TGroupTreeModel;

// The caller owns the result; the drags below pass it to QDrag, which takes it over.
QMimeData* ColumnMime(int iColumn, const QString& iFrom) {
  auto* m = new QMimeData;
  m->setData(kColumnMime, (QString::number(iColumn) + ";" + iFrom).toUtf8());
  return m;
}

// The column and the side ("header", "box") of a dragged column; -1 when none.
int MimeColumn(const QMimeData* iData, QString* oFrom = nullptr) {
  if (!iData || !iData->hasFormat(kColumnMime)) return -1;
  // A payload without a semicolon or with an empty number is tolerated: value() yields an empty
  // string for a missing part, toInt then fails and the function returns -1.
  const QStringList parts = QString::fromUtf8(iData->data(kColumnMime)).split(';');
  bool ok = false;
  const int c = parts.value(0).toInt(&ok);
  if (oFrom) *oFrom = parts.value(1);
  return ok ? c : -1;
}

// Captions typed into a calculation rule match despite outer blanks or letter case, so " price"
// finds "Price".
bool SameCaption(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A column may name no band (-1) or one beyond the list; both count as not fixed.
TBandFixedKind FixedKindOf(const std::vector<TBandedBand>& iBands, int iBand) {
  return iBand >= 0 && iBand < int(iBands.size()) ? iBands[std::size_t(iBand)].FixedKind : fkNone;
}

// Where a band's columns go in the visual order: bands fixed at the left first, then the
// others, then those at the right; by band within each.
std::pair<int, int> BandRank(const std::vector<TBandedBand>& iBands, int iBand) {
  // With band 0 scrolled, band 1 fixed left and band 2 fixed right the ranks are (1,0), (0,1) and
  // (2,2), so the visual order is 1, 0, 2. A column without a band gets (1,-1) and stands before
  // the other scrolled ones.
  const TBandFixedKind k = FixedKindOf(iBands, iBand);
  return {k == fkLeft ? 0 : k == fkRight ? 2 : 1, iBand};
}

}  // namespace

QString FormatPattern(const QString& iPattern, double iValue) {
  // The pattern itself is written with a point and commas; the separators of the default locale
  // are put in when the number is formatted. Just the first code point of a separator is used,
  // with a point and a comma as fallback when the locale gives none.
  const QLocale l;
  const QString d = l.decimalPoint(), g = l.groupSeparator();
  const char32_t dec = d.isEmpty() ? U'.' : d.toUcs4().value(0, U'.');
  const char32_t tho = g.isEmpty() ? U',' : g.toUcs4().value(0, U',');
  return QString::fromStdString(client::FormatFloat(iPattern.toStdString(), iValue, dec, tho));
}

// Zero or fewer decimals give "#,##0", two give "#,##0.00"; more than 20 are cut to 20.
QString NumberPattern(int iDecimals) {
  return iDecimals <= 0 ? QString("#,##0") : "#,##0." + QString(std::min(iDecimals, 20), '0');
}

// ---- the header: captions, bands, the filter row strip, filter buttons and column drags ----

class TBandedHeader : public TGridHeader, public IDragSource {
public:
  // The header keeps a reference to its view and reads columns, bands and options from it at the
  // time of use, so it needs no update calls of its own when they change.
  explicit TBandedHeader(TBandedView& iOwner) : TGridHeader(&iOwner), FOwner(iOwner) {
    setObjectName("Header");
    setSectionsMovable(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
  }
  // Height of the strip at the bottom of the header where the filter editors lie, 0 while the
  // filter row is off. Painting, the size hint and PlaceFilterRow all take it from here, which
  // keeps editors and captions from overlapping.
  int FilterRowHeight() const { return FOwner.FOptions.FilterRow ? fontMetrics().height() + 10 : 0; }
  QSize sizeHint() const override {
    QSize s = TGridHeader::sizeHint();
    s.setHeight(s.height() + FilterRowHeight());
    return s;
  }
  // The button lies in the caption area, below the band row and above the filter strip. Its
  // position follows the section's scrolled place, so for a fixed column both painting and mouse
  // code have to shift by the distance to ColumnX.
  QRect FilterButton(int iLogical) const {
    return FilterButtonRect(*this, iLogical, BandHeight(), height() - BandHeight() - FilterRowHeight());
  }
  // Yields the same payload that a mouse drag from this point would carry, or null where there is
  // no column.
  QMimeData* DragMimeData(const QPoint& iAt) override {
    const int c = logicalIndexAt(iAt);
    return c < 0 ? nullptr : ColumnMime(c, "header");
  }

protected:
  void paintSection(QPainter* p, const QRect& iRect, int iLogical) const override {
    const int strip = FilterRowHeight();
    // FChosenValues is indexed by column further down, so a section the view has no column for is
    // left to the base class.
    if (iLogical < 0 || iLogical >= FOwner.ColumnCount()) {
      TGridHeader::paintSection(p, iRect.adjusted(0, 0, 0, -strip), iLogical);
      return;
    }
    // The caption and its sort mark keep clear of the filter button at the right.
    const QRect caption = iRect.adjusted(0, 0, -16, -strip);
    // Fills the piece to the right of the shortened caption with the header look. For a section
    // from x 0 to 99 the caption ends at 83 and this piece covers 83 to 99, 17 pixels, so the
    // funnel does not stand on an unpainted gap.
    model::DrawColumnHeader(*p, QRect(caption.right(), iRect.top() + BandHeight(), 17, caption.height() - BandHeight()),
                            QString(), palette().color(QPalette::ButtonText), model::smNone, Qt::AlignLeft);
    TGridHeader::paintSection(p, caption, iLogical);
    // The column filter's button: a funnel, filled while the column filters chosen values.
    PaintFilterButton(*p, FilterButton(iLogical).translated(0, iRect.top()),
                      !FOwner.FChosenValues[std::size_t(iLogical)].isEmpty());
  }
  // The base class paints all sections at their scrolled places first; the fixed ones are then
  // painted again on top, which is why the order of the two passes matters.
  void paintEvent(QPaintEvent* e) override {
    TGridHeader::paintEvent(e);
    const TBandedTree* rows = FOwner.FView;
    if (!rows || (rows->FFixedLeft == 0 && rows->FFixedRight == 0)) return;
    // The sections of fixed columns over the scrolled ones, where their cells stay.
    QPainter p(viewport());
    for (int v = 0; v < count(); ++v) {
      const int c = logicalIndex(v);
      if (!rows->IsFixedColumn(c)) continue;
      const int at = sectionViewportPosition(c);
      p.save();
      // Moves the painter from the scrolled place to the fixed one, so paintSection and
      // FilterButton can go on using scrolled coordinates. With the section scrolled to -40 and
      // its cells held at 0 the shift is +40.
      p.translate(rows->ColumnX(c) - at, 0);
      const QRect r(at, 0, sectionSize(c), viewport()->height());
      // The section scrolled beneath has already been drawn here; without the fill it would show
      // through.
      p.fillRect(r, palette().button());
      paintSection(&p, r, c);
      // The band caption is repeated on each fixed column rather than spanned over the band, as
      // the columns are painted one at a time.
      if (const int band = BandAt(v); band >= 0 && BandHeight() > 0) {
        const QRect b(at, 0, sectionSize(c), BandHeight());
        model::DrawColumnHeader(p, b, Bands()[std::size_t(band)].Caption, QColor(Qt::black), model::smNone,
                                Qt::AlignHCenter);
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.drawRect(b.adjusted(0, 0, -1, -1));
      }
      p.restore();
    }
  }
  // The fixed column under a point of the header (they lie over the scrolled ones), -1 when none.
  int FixedColumnAt(const QPoint& iAt) const {
    const TBandedTree* rows = FOwner.FView;
    if (!rows || (rows->FFixedLeft == 0 && rows->FFixedRight == 0)) return -1;
    const int c = rows->ColumnAtX(iAt.x());
    // Scrolled columns found at this place yield -1, so callers can leave those to the normal
    // header handling.
    return c >= 0 && rows->IsFixedColumn(c) ? c : -1;
  }
  // Whether a point on fixed column iColumn grips an edge that resizes it: the right edge of one
  // at the left or where it lies at its place; the left edge of one held against the right side
  // (its right edge does not move). oSign: +1 when the right edge is gripped, -1 the left.
  bool FixedEdgeAt(int iColumn, const QPoint& iAt, int& oSign) const {
    // Sections that stretch or have a set size give no grip, in line with what the base header
    // does for scrolled ones.
    if (sectionResizeMode(iColumn) != Interactive) return false;  // widths of their own
    const TBandedTree* rows = FOwner.FView;
    const int x = rows->ColumnX(iColumn), w = sectionSize(iColumn);
    // Adds up the shown sections to the right. A right-fixed column counts as held when its own
    // end plus these reaches the viewport's edge: x 380, width 70 and 50 after it make 500 in a
    // viewport 500 wide. Scrolled to where it naturally lies, it need not meet that and is gripped
    // at the right like others.
    int after = 0;
    for (int v = visualIndex(iColumn) + 1; v < count(); ++v)
      if (!isSectionHidden(logicalIndex(v))) after += sectionSize(logicalIndex(v));
    const bool held = FixedKindOf(FOwner.FBands, FOwner.FColumns[std::size_t(iColumn)].BandIndex) == fkRight &&
                      x + w + after == rows->viewport()->width();
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    oSign = held ? -1 : 1;
    // With a grip margin of 4 and a column from 100, 80 wide, the pixels 100 to 103 grip the left
    // edge and 176 to 179 the right one.
    return held ? iAt.x() - x < grip : x + w - iAt.x() <= grip;
  }
  void DragToGroupBox(int iColumn) {
    // exec() runs until the drop, and the drop may regroup the columns and rebuild the view before
    // it returns. Callers therefore clear their pressed column beforehand and touch nothing
    // afterwards.
    auto* drag = new QDrag(this);
    drag->setMimeData(ColumnMime(iColumn, "header"));
    drag->exec(Qt::MoveAction);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (const int fixed = FixedColumnAt(e->position().toPoint()); fixed >= 0) {
      // A fixed column's section: its filter button, its edge, or a press that sorts, moves the
      // column inside its band or drags it to the group-by box.
      const QPoint at =
          e->position().toPoint() - QPoint(FOwner.FView->ColumnX(fixed) - sectionViewportPosition(fixed), 0);
      // Other buttons end here for a fixed column, so the base class does not act on the scrolled
      // section lying beneath; the context menu still comes through its own event.
      if (e->button() != Qt::LeftButton) return;
      FPress = e->position().toPoint();
      // The edge is tried before the filter button, which lies near the right edge; otherwise a
      // grip there could open the popup. The call also stores which edge is held in FResizeSign
      // for the moves that follow.
      if (FixedEdgeAt(fixed, FPress, FResizeSign)) {
        FFixedResized = fixed;
        FResizeFrom = sectionSize(fixed);
      } else if (FilterButton(fixed).contains(at)) {
        FOwner.ShowColumnFilterPopup(fixed);
      } else {
        // Nothing is sorted yet: whether this press is a click, a move within the band or a drag
        // to the box is decided by the moves and the release.
        FFixedPressed = fixed;
        FFixedMoving = false;
      }
      return;
    }
    const int c = logicalIndexAt(e->position().toPoint());
    // Taken before the base class sees the press, so that opening the filter does not also sort
    // the column.
    if (e->button() == Qt::LeftButton && c >= 0 && FilterButton(c).contains(e->position().toPoint())) {
      FOwner.ShowColumnFilterPopup(c);
      return;
    }
    FPress = e->position().toPoint();
    // Remembers the column for a possible drag out of the header; the base class still gets the
    // press and handles sorting, moving and resizing itself.
    FPressed = e->button() == Qt::LeftButton ? c : -1;
    TGridHeader::mousePressEvent(e);
  }
  bool OutOfHeader(const QPoint& iAt) const {
    // Counted from the press, not from the header's border. With a header 40 high and a drag
    // distance of 10 the pointer has to move more than 30 pixels up or down, so a slightly slanted
    // sideways move does not become a drag.
    return std::abs(iAt.y() - FPress.y()) > height() / 2 + QApplication::startDragDistance();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    if (FFixedResized >= 0) {
      // The width is worked out from the press, so rounding or the minimum width leaves no drift.
      // A column 80 wide becomes 95 when its right edge goes 15 to the right, and also when a held
      // one's left edge goes 15 to the left, where the sign is -1.
      resizeSection(FFixedResized, std::max(minimumSectionSize(), FResizeFrom + FResizeSign * (at.x() - FPress.x())));
      return;
    }
    if (FFixedPressed >= 0 && (e->buttons() & Qt::LeftButton)) {
      if (OutOfHeader(at)) {
        const int c = FFixedPressed;
        // The release that ends a drag does not arrive here, so the pressed state has to go before
        // the drag starts.
        FFixedPressed = -1;
        DragToGroupBox(c);
      } else if (std::abs(at.x() - FPress.x()) > QApplication::startDragDistance()) {
        FFixedMoving = true;
        setCursor(Qt::ClosedHandCursor);
      }
      return;
    }
    if (e->buttons() == Qt::NoButton) {
      // Hovering uses a sign of its own; FResizeSign belongs to a resize in progress.
      int sign = 0;
      if (const int fixed = FixedColumnAt(at); fixed >= 0) {
        if (FixedEdgeAt(fixed, at, sign))
          setCursor(Qt::SplitHCursor);
        else
          unsetCursor();
        return;
      }
    }
    // Dragged down or up out of the header: the column goes to the group-by box.
    if (FPressed >= 0 && (e->buttons() & Qt::LeftButton) && OutOfHeader(at)) {
      const int c = FPressed;
      // Cleared first for the same reason as for a fixed column: the drag takes the release with
      // it.
      FPressed = -1;
      DragToGroupBox(c);
      return;
    }
    TGridHeader::mouseMoveEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (FFixedResized >= 0) {
      FFixedResized = -1;
      return;
    }
    if (FFixedPressed >= 0) {
      // The column under the release decides the outcome: the same one is a click, another in the
      // same band is a move, and one of a different band or none leaves the order as it was.
      const int c = FFixedPressed, to = FixedColumnAt(e->position().toPoint());
      FFixedPressed = -1;
      if (FFixedMoving) {
        // Dropped on another column of its own band: it takes that one's place.
        unsetCursor();
        FFixedMoving = false;
        if (to >= 0 && to != c &&
            FOwner.FColumns[std::size_t(to)].BandIndex == FOwner.FColumns[std::size_t(c)].BandIndex)
          moveSection(visualIndex(c), visualIndex(to));
      } else if (to == c) {
        // The base class was not told of the press, so it emits no sectionClicked; the click has
        // to be passed on here.
        FOwner.ClickHeader(c, e->modifiers() & Qt::ShiftModifier);
      }
      return;
    }
    FPressed = -1;
    TGridHeader::mouseReleaseEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    // Off the sections the column is -1, and the menu then opens with its column entries disabled.
    FOwner.ShowHeaderMenu(logicalIndexAt(e->pos()), e->globalPos());
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    QString from;
    // Only columns coming from the group-by box are accepted: a drop here means ungrouping, which
    // makes no sense for one dragged from the header itself.
    if (MimeColumn(e->mimeData(), &from) >= 0 && from == "box") e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    QString from;
    if (MimeColumn(e->mimeData(), &from) >= 0 && from == "box") e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    QString from;
    const int c = MimeColumn(e->mimeData(), &from);
    if (c < 0 || from != "box") return;
    e->acceptProposedAction();
    FOwner.Ungroup(c);
  }

private:
  TBandedView& FOwner;
  QPoint FPress;
  // Columns are logical indexes, -1 when idle. FPressed is for scrolled columns, the two FFixed
  // ones for fixed columns; a press on a fixed column sets just one of these. FResizeFrom is the
  // width when the edge was gripped.
  int FPressed = -1, FFixedPressed = -1, FFixedResized = -1, FResizeFrom = 0, FResizeSign = 1;
  // Set once a fixed column has been dragged sideways beyond the drag distance; it tells a move
  // from a click at the release.
  bool FFixedMoving = false;
};

// ---- the group-by box ----

class TGroupByBox : public QFrame, public IDragSource {
public:
  explicit TGroupByBox(TBandedView& iOwner) : QFrame(&iOwner), FOwner(iOwner) {
    setObjectName("GroupByBox");
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Window).darker(108));
    setPalette(pal);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(6, 4, 6, 4);
    FLayout->setSpacing(4);
    FHint = new QLabel(model::LnStr("Drag a column header here to group by that column"), this);
    FHint->setObjectName("GroupByBoxHint");
    FLayout->addWidget(FHint);
    // The stretch stays the last item of the layout, and Renew counts on that when it inserts
    // buttons before it.
    FLayout->addStretch(1);
  }
  // Throws away the buttons and makes one per grouped column, in level order. Rebuild calls it, so
  // the box follows the columns' GroupIndex and keeps no grouping of its own.
  void Renew() {
    for (QToolButton* b : FButtons) delete b;
    FButtons.clear();
    const QList<int> grouped = FOwner.GroupedColumns();
    FHint->setVisible(grouped.isEmpty());
    for (int level = 0; level < grouped.size(); ++level) {
      const int c = grouped[level];
      const TBandedColumn& col = FOwner.Columns()[std::size_t(c)];
      auto* b = new QToolButton(this);
      b->setObjectName(QString("GroupByBoxColumn%1").arg(level));
      // The logical column travels with the button, as the button's place tells just the level.
      // Drags read it back from here.
      b->setProperty("column", c);
      // A grouped column with no sort order of its own carries the ascending mark; just vsDesc
      // gives the other one.
      const QString mark = col.SortOrder == data::vsDesc ? QString::fromUtf8(" \u25BC") : QString::fromUtf8(" \u25B2");
      b->setText(col.Caption + mark);
      b->setAccessibleName(col.Caption);
      b->setAutoRaise(false);
      // Clicks add to the sorting (true) instead of replacing it, so turning round a group's order
      // leaves the other sorted columns alone.
      QObject::connect(b, &QToolButton::clicked, this, [this, c] { FOwner.ClickHeader(c, true); });
      // The button handles its own mouse events, so the box has to listen in on them to notice the
      // start of a drag.
      b->installEventFilter(this);
      FLayout->insertWidget(FLayout->count() - 1, b);
      b->show();
      FButtons.push_back(b);
    }
  }
  QMimeData* DragMimeData(const QPoint& iAt) override {
    for (QToolButton* b : FButtons)
      if (b->geometry().contains(iAt)) return ColumnMime(b->property("column").toInt(), "box");
    return nullptr;
  }
  // The grouping level a drop at x takes: before the first button right of it.
  int LevelAt(int iX) const {
    // Counts the buttons whose centre is left of x. With centres at 40 and 120 a drop at 90 gives
    // level 1 and one at 200 gives level 2, the end.
    int level = 0;
    for (QToolButton* b : FButtons)
      if (b->geometry().center().x() < iX) ++level;
    return level;
  }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* b = qobject_cast<QToolButton*>(o);
    if (!b) return false;
    // The press is kept in the button's own coordinates, the same ones the later move is measured
    // in.
    if (e->type() == QEvent::MouseButtonPress) FPress = static_cast<QMouseEvent*>(e)->position().toPoint();
    if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton) &&
        (static_cast<QMouseEvent*>(e)->position().toPoint() - FPress).manhattanLength() >
            QApplication::startDragDistance()) {
      auto* drag = new QDrag(b);
      drag->setMimeData(ColumnMime(b->property("column").toInt(), "box"));
      // The drag swallows the release, so the button would otherwise stay drawn as pressed.
      b->setDown(false);
      drag->exec(Qt::MoveAction);
      // Consumes the move that began the drag; the other events go on to the button, so plain
      // clicks still work.
      return true;
    }
    return false;
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Both sides are welcome here: a column from the header is grouped, one from the box moves to
    // another level. GroupBy handles the two alike.
    if (MimeColumn(e->mimeData()) >= 0) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (MimeColumn(e->mimeData()) >= 0) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    const int c = MimeColumn(e->mimeData());
    if (c < 0) return;
    e->acceptProposedAction();
    FOwner.GroupBy(c, LevelAt(e->position().toPoint().x()));
  }

private:
  TBandedView& FOwner;
  QHBoxLayout* FLayout;
  QLabel* FHint;
  std::vector<QToolButton*> FButtons;
  QPoint FPress;
};

namespace {

// A column's cells: the look's drawing; typed texts go to the owner, which may refuse them.
class TBandedDelegate : public TCellDelegate {
public:
  // iCommit takes the cell and the typed text and answers false to refuse it. The view is the
  // parent, while SetColumns replaces the delegates together with the columns.
  TBandedDelegate(TCellLook iLook, TBandedView& iOwner, std::function<bool(const QModelIndex&, const QString&)> iCommit)
      : TCellDelegate(std::move(iLook), &iOwner), FOwner(iOwner), FCommit(std::move(iCommit)) {}
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    QSize s = TCellDelegate::sizeHint(iOption, iIndex);
    const int height = FOwner.Options().DataRowHeight;
    // A set row height applies to rows that are not group rows; 0 leaves the height that follows
    // from the contents.
    if (height > 0 && !iIndex.data(Model::GroupRole).toBool()) s.setHeight(height);
    return s;
  }
  void setEditorData(QWidget* iEditor, const QModelIndex& iIndex) const override {
    TCellDelegate::setEditorData(iEditor, iIndex);
    // Applies when a refused cell opens again: the rejected text replaces the model's value, so
    // the user can correct it. The mark is cleared at once, so a later edit of the cell starts
    // from the model again.
    if (auto* e = qobject_cast<QLineEdit*>(iEditor); e && FRefused.isValid() && FRefused == iIndex) {
      e->setText(FRefusedText);
      const_cast<TBandedDelegate*>(this)->FRefused = QPersistentModelIndex();
    }
  }
  // Does not write to the model it is given. The text goes to the commit function, and accepting
  // it is up to the owner.
  void setModelData(QWidget* iEditor, QAbstractItemModel*, const QModelIndex& iIndex) const override {
    auto* e = qobject_cast<QLineEdit*>(iEditor);
    if (!e || !FCommit) return;
    const QString text = e->text();
    if (FCommit(iIndex, text)) return;
    // Refused: the cell goes back into editing with the typed text.
    auto* self = const_cast<TBandedDelegate*>(this);
    self->FRefused = QPersistentModelIndex(iIndex);
    self->FRefusedText = text;
    // An item view's editor is a child of the viewport, whose parent is the view; hence the two
    // steps up. A differently placed editor gives null, and the cell is then not reopened.
    auto* view =
        qobject_cast<QAbstractItemView*>(iEditor->parentWidget() ? iEditor->parentWidget()->parentWidget() : nullptr);
    QPersistentModelIndex index(iIndex);
    // The present editor is still closing, so the new one is opened from the event loop
    // afterwards. By then the view may be gone or the rows rebuilt; the guarded pointer and the
    // persistent index catch both.
    QTimer::singleShot(0, self, [view = QPointer<QAbstractItemView>(view), index] {
      if (view && index.isValid()) {
        view->setCurrentIndex(index);
        view->edit(index);
      }
    });
  }

private:
  const TBandedView& FOwner;
  std::function<bool(const QModelIndex&, const QString&)> FCommit;
  QPersistentModelIndex FRefused;
  QString FRefusedText;
};

// The record indicator beside the rows: the focused row's mark and the pins of fixed rows; a
// click on a record's place fixes or frees it while rows may be fixed.
class TIndicator : public QWidget {
public:
  // Lies to the left of the tree and has no rows of its own: positions are asked of the tree at
  // each paint or click, so it has to be repainted when the tree changes.
  TIndicator(TBandedView& iOwner, TBandedTree& iTree) : QWidget(&iOwner), FOwner(iOwner), FTree(iTree) {
    setObjectName("RecordIndicator");
    setFixedWidth(14);
    setMouseTracking(true);
  }
  // How far the tree's viewport begins below this widget's top, which is where the header ends.
  // Row positions from the tree are shifted by it for painting, and mouse positions are shifted
  // back by it.
  int Top() const { return FTree.viewport()->mapTo(&FOwner, QPoint(0, 0)).y() - mapTo(&FOwner, QPoint(0, 0)).y(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const int top = Top();
    p.setClipRect(QRect(0, top, width(), FTree.viewport()->height()));
    p.setRenderHint(QPainter::Antialiasing);
    const QModelIndex current = FTree.currentIndex();
    // Starts at the topmost row in sight and goes down until the viewport is passed, so the cost
    // depends on the visible rows and not on the size of the table.
    for (QModelIndex i = FTree.indexAt(QPoint(1, 1)); i.isValid(); i = FTree.indexBelow(i)) {
      const QRect r = FTree.visualRect(i);
      if (r.top() > FTree.viewport()->height()) break;
      const QRect cell(0, top + r.top(), width(), r.height());
      p.setPen(QColor(0xC0, 0xC0, 0xC0));
      p.drawLine(cell.bottomLeft(), cell.bottomRight());
      const bool fixed = i.data(Model::FixedRole).toBool();
      // Row and parent are compared instead of the whole index, because the column found at x 1
      // need not be the current one. Hovering offers a pin just on rows with a record; group and
      // footer rows cannot be fixed.
      if (fixed || (FOwner.Options().FixedRows && i.row() == FHover.row() && i.parent() == FHover.parent() &&
                    i.data(Model::RecordRole).toInt() >= 0)) {
        // A pin: a head and a needle.
        p.setPen(QPen(fixed ? QColor(0xC0, 0x30, 0x30) : QColor(0x90, 0x90, 0x90), 1.5));
        p.setBrush(fixed ? QColor(0xC0, 0x30, 0x30) : Qt::NoBrush);
        p.drawEllipse(QPointF(cell.center().x(), cell.top() + cell.height() * 0.35), 3, 3);
        p.drawLine(QPointF(cell.center().x(), cell.top() + cell.height() * 0.35 + 3),
                   QPointF(cell.center().x(), cell.bottom() - 3));
      } else if (i.row() == current.row() && i.parent() == current.parent()) {
        // The triangle for the focused row is drawn when no pin is, so a focused row that is fixed
        // shows its pin.
        QPolygonF mark;
        const double cy = cell.center().y();
        mark << QPointF(3, cy - 4) << QPointF(10, cy) << QPointF(3, cy + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::ButtonText));
        p.drawPolygon(mark);
      }
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    FHover = QPersistentModelIndex(FTree.indexAt(QPoint(1, e->position().toPoint().y() - Top())));
    update();
  }
  void leaveEvent(QEvent*) override {
    FHover = QPersistentModelIndex();
    update();
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QModelIndex i = FTree.indexAt(QPoint(1, e->position().toPoint().y() - Top()));
    const int record = i.data(Model::RecordRole).toInt();
    // An invalid index yields an empty value, which converts to record 0; without the validity
    // test a click below the last row would act on the first record.
    if (!i.isValid() || record < 0) return;
    if (FOwner.Options().FixedRows)
      FOwner.SetRecordFixed(record, !FOwner.IsRecordFixed(record));
    else
      FTree.setCurrentIndex(i);
  }

private:
  TBandedView& FOwner;
  TBandedTree& FTree;
  QPersistentModelIndex FHover;
};

// The group rows of the top row, drawn over the first rows while their own rows are scrolled
// out of sight.
class TFixedGroupRow : public QWidget {
public:
  // Being a child of the viewport, it covers the rows without taking part in the tree's layout.
  // Mouse events pass through to the rows beneath.
  explicit TFixedGroupRow(TBandedTree& iTree) : QWidget(iTree.viewport()), FTree(iTree) {
    setObjectName("FixedGroupRow");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  QStringList Texts() const { return FTexts; }
  void Renew(bool iOn) {
    FTexts.clear();
    if (iOn) {
      // Just the ancestors of the topmost row are collected, outermost first: for a record in
      // "2024" within "France" the texts are "France", "2024". A topmost row without a parent, or
      // an empty tree, gives no texts and hides the strip.
      const QModelIndex top = FTree.indexAt(QPoint(1, 1));
      QStringList chain;
      const int column = static_cast<const Model*>(FTree.model())->GroupTextColumn();
      for (QModelIndex p = top.parent(); p.isValid(); p = p.parent())
        chain.prepend(p.siblingAtColumn(column).data().toString());
      FTexts = chain;
    }
    setVisible(!FTexts.isEmpty());
    if (FTexts.isEmpty()) return;
    const int h = FTree.GroupRowHeight();
    // One group row's height per level, which paintEvent divides back into lines.
    setGeometry(0, 0, FTree.viewport()->width(), h * int(FTexts.size()));
    raise();
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int h = FTexts.isEmpty() ? 0 : height() / int(FTexts.size());
    for (int i = 0; i < FTexts.size(); ++i) {
      const QRect r(0, i * h, width(), h);
      p.fillRect(r, palette().color(QPalette::AlternateBase).darker(105));
      p.setPen(palette().color(QPalette::Text));
      p.drawText(r.adjusted(6 + i * FTree.indentation(), 0, -4, 0), int(Qt::AlignLeft | Qt::AlignVCenter), FTexts[i]);
      p.setPen(QColor(0xB0, 0xB0, 0xB0));
      p.drawLine(r.bottomLeft(), r.bottomRight());
    }
  }

private:
  TBandedTree& FTree;
  QStringList FTexts;
};

}  // namespace

// ---- the view ----

TBandedView::TBandedView(QWidget* iParent) : QWidget(iParent), FModel(new data::TGroupTreeModel(this)) {
  setObjectName("BandedView");
  // The model is going to point at this tree, so it starts out defined even before a table is set.
  FTree.Clear();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FFilterBox = new TFilterBox(this);
  connect(FFilterBox, &TFilterBox::Cleared, this, &TBandedView::ClearFilter);
  layout->addWidget(FFilterBox);

  FGroupBox = new TGroupByBox(*this);
  layout->addWidget(FGroupBox);

  FFindPanel = new TFindPanel(this);
  // The panel has its own delay and reports when its text is to be applied; Rebuild then reads the
  // text from the panel.
  connect(FFindPanel, &TFindPanel::Found, this, [this] {
    Rebuild();
    emit FilterChanged();
  });
  connect(FFindPanel, &TFindPanel::Closed, this, [this] {
    // The panel was closed by its own button, so the option has to follow; otherwise the next
    // ApplyOptions would show it again.
    FOptions.FindPanel = false;
    ApplyOptions();
    if (FOptions.FindOnDemand) FView->setFocus();
  });
  layout->addWidget(FFindPanel);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  // The tree comes before the header, footer, indicator and group strip, as each of them works
  // with it.
  FView = new TBandedTree(*this, this);
  FHeader = new TBandedHeader(*this);
  FView->setHeader(FHeader);
  FView->setModel(FModel);
  // Connected after setModel, since a view gets a new selection model with each model it is given.
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!FRebuilding) emit SelectionChanged();
  });
  // The tree makes its header's sections clickable only when it sorts itself: here the view sorts.
  FHeader->setSectionsClickable(true);
  FIndicator = new TIndicator(*this, *FView);
  // A child of the indicator, placed by PlaceFilterRow in the corner beside the header. That is
  // why ApplyOptions shows the indicator for the sake of this button too.
  FCustomize = new QToolButton(FIndicator);
  FCustomize->setObjectName("ColumnCustomize");
  FCustomize->setToolTip(model::LnStr("Columns"));
  FCustomize->setAccessibleName(model::LnStr("Columns"));
  FCustomize->setIcon(Picture(plStudioMenus, 211));
  FCustomize->setIconSize(QSize(12, 12));
  FCustomize->setAutoRaise(true);
  FCustomize->setPopupMode(QToolButton::InstantPopup);
  FCustomizeMenu = new QMenu(this);
  FCustomizeMenu->setObjectName("ColumnCustomizeMenu");
  FCustomize->setMenu(FCustomizeMenu);
  // Filled anew at each opening, so captions and check marks match the present columns.
  connect(FCustomizeMenu, &QMenu::aboutToShow, this, [this] {
    FCustomizeMenu->clear();
    for (int c = 0; c < ColumnCount(); ++c) {
      QAction* a = FCustomizeMenu->addAction(FColumns[std::size_t(c)].Caption);
      a->setObjectName(QString("ColumnCustomize%1").arg(c));
      a->setCheckable(true);
      a->setChecked(FColumns[std::size_t(c)].Visible);
      // Connected after setChecked, so setting the initial state does not count as a change by the
      // user.
      connect(a, &QAction::toggled, this, [this, c](bool iOn) {
        FColumns[std::size_t(c)].Visible = iOn;
        ApplyLayout();
        emit LayoutChanged();
      });
    }
  });
  middle->addWidget(FIndicator);
  middle->addWidget(FView, 1);
  layout->addLayout(middle, 1);
  FFixedGroupRow = new TFixedGroupRow(*FView);

  FFooter = new TGridFooter(*FView, *FHeader, this);
  // The footer holds no figures; it asks for the texts, spans and alignment of a column when it
  // needs them. After a change an update() of the footer is enough.
  FFooter->Text = [this](int c) { return FooterText(c); };
  FFooter->ColumnSpan = [this](int c) { return FView->ColumnSpan(c); };
  FFooter->TextAlign = [this](int c) {
    return c >= 0 && c < ColumnCount() && FColumns[std::size_t(c)].Kind == data::vkNumber ? Qt::AlignRight
                                                                                          : Qt::AlignLeft;
  };
  layout->addWidget(FFooter);

  FHeaderMenu = new QMenu(this);
  FHeaderMenu->setObjectName("HeaderMenu");

  // Reads the order from the column at paint time, so SortBy just has to repaint the header.
  FHeader->SortMark = [this](int c) {
    if (c < 0 || c >= ColumnCount()) return model::smNone;
    const auto o = FColumns[std::size_t(c)].SortOrder;
    return o == data::vsAsc ? model::smAsc : o == data::vsDesc ? model::smDesc : model::smNone;
  };
  FHeader->TextAlign = [this](int c) {
    return c >= 0 && c < ColumnCount() && FColumns[std::size_t(c)].Kind == data::vkNumber ? Qt::AlignRight
                                                                                          : Qt::AlignLeft;
  };
  // Clicks on scrolled columns arrive here, while the header reports those on fixed ones to
  // ClickHeader itself.
  connect(FHeader, &QHeaderView::sectionClicked, this,
          [this](int c) { ClickHeader(c, QApplication::keyboardModifiers() & Qt::ShiftModifier); });
  connect(FHeader, &QHeaderView::sectionResized, this, [this](int c, int, int iSize) {
    // Hiding a section also reports a new size, namely 0; storing it would lose the width the
    // column should have when it is shown again. Sizes set by ApplyLayout are left out through
    // FRebuilding.
    if (FRebuilding || c < 0 || c >= ColumnCount() || iSize <= 0) return;
    FColumns[std::size_t(c)].Width = iSize;
    PlaceFilterRow();
    emit LayoutChanged();
  });
  connect(FHeader, &QHeaderView::sectionMoved, this, [this](int, int iFrom, int iTo) {
    if (FRebuilding) return;
    // A column leaves or enters a fixed band only through its band: such a move goes back.
    std::pair<int, int> last(0, -1);
    // Walks the new visual order and expects the ranks not to fall. A scrolled column dropped
    // before a left-fixed one gives (1,-1) followed by (0,b), which is smaller, so the move is
    // undone. The flag keeps the undoing move from coming back into this handler.
    for (int v = 0; v < FHeader->count(); ++v) {
      const int c = FHeader->logicalIndex(v);
      if (c < 0 || c >= ColumnCount()) continue;
      std::pair<int, int> rank = BandRank(FBands, FColumns[std::size_t(c)].BandIndex);
      if (rank.first == 1) rank.second = -1;  // the scrolled bands mix
      if (rank < last) {
        FRebuilding = true;
        FHeader->moveSection(iTo, iFrom);
        FRebuilding = false;
        return;
      }
      last = rank;
    }
    // The new order within each band becomes the columns' column indexes.
    std::vector<int> next(FBands.size() + 1, 0);
    for (int v = 0; v < FHeader->count(); ++v) {
      const int c = FHeader->logicalIndex(v);
      if (c < 0 || c >= ColumnCount()) continue;
      TBandedColumn& col = FColumns[std::size_t(c)];
      const std::size_t b = std::size_t(std::clamp(col.BandIndex, 0, int(next.size()) - 1));
      col.ColIndex = next[b]++;
    }
    // The move may have put another column in front, and the group texts and expand marks belong
    // in the first shown one.
    PlaceTreeColumn();
    PlaceFilterRow();
    emit LayoutChanged();
  });
  connect(FHeader, &QHeaderView::geometriesChanged, this, &TBandedView::PlaceFilterRow);
  connect(FView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TBandedView::PlaceFilterRow);
  // Groups the user folds are kept by their path, because node numbers change with each rebuild.
  // Folding done by Rebuild itself is skipped.
  connect(FView, &TBandedTree::collapsed, this, [this](const QModelIndex& i) {
    if (!FRebuilding) FCollapsed.insert(GroupPath(i));
  });
  connect(FView, &TBandedTree::expanded, this, [this](const QModelIndex& i) {
    if (!FRebuilding && !FCollapsed.empty()) FCollapsed.erase(GroupPath(i));
  });

  // Single shot, and restarted by each change to a filter text, so a run of typing leads to one
  // rebuild after the last key.
  FFilterTimer.setSingleShot(true);
  connect(&FFilterTimer, &QTimer::timeout, this, [this] {
    Rebuild();
    emit FilterChanged();
  });
  // Comes last, as it sets up all the widgets created above.
  ApplyOptions();
}

TBandedView::~TBandedView() {
  // The children ask the view for its options while they go; they go while it is still whole.
  FFilterTimer.stop();
  // Cuts the tree off from the model and thereby from FTree and the columns before the widgets are
  // deleted.
  FView->setModel(nullptr);
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QWidget* TBandedView::GroupByBoxWidget() const { return FGroupBox; }

QWidget* TBandedView::FindPanelWidget() const { return FFindPanel; }

// Fixed rows are kept as record numbers, which mean nothing in another table, so they go. Filters,
// sorting and collapsed paths do not depend on record numbers and stay.
void TBandedView::SetTable(std::shared_ptr<const client::TCommandTable> iTable) {
  FTable = std::move(iTable);
  FFixedRecords.clear();
  Rebuild();
}

void TBandedView::SetColumns(std::vector<TBandedColumn> iColumns) {
  FColumns = std::move(iColumns);
  // Filter texts and chosen values are parallel to FColumns, so they are resized with it before
  // anything can index them. New columns therefore start unfiltered.
  FFilterTexts.assign(FColumns.size(), {});
  FChosenValues.assign(FColumns.size(), {});
  // Summaries of columns that are gone go with them.
  auto valid = [this](const TBandedSummary& s) { return s.Column < 0 || s.Column >= ColumnCount(); };
  // The predicate is true for an entry whose column lies outside the new list, so exactly those
  // are dropped and summaries of remaining column numbers stay.
  FFooterItems.erase(std::remove_if(FFooterItems.begin(), FFooterItems.end(), valid), FFooterItems.end());
  FGroupItems.erase(std::remove_if(FGroupItems.begin(), FGroupItems.end(), valid), FGroupItems.end());
  // An editor or a running event may still be using a delegate, so deletion waits for the event
  // loop.
  for (QPointer<TCellDelegate>& d : FDelegates)
    if (d) d->deleteLater();
  FDelegates.clear();
  for (int c = 0; c < ColumnCount(); ++c) {
    TCellLook look = FColumns[std::size_t(c)].Look;
    look.GroupRole = Model::GroupRole;
    look.NumberRole = Model::NumberRole;
    look.FiguresInGroups = false;
    if (FColumns[std::size_t(c)].Kind == data::vkNumber) look.Align = Qt::AlignRight | Qt::AlignVCenter;
    auto* d = new TBandedDelegate(std::move(look), *this,
                                  [this](const QModelIndex& i, const QString& t) { return Commit(i, t); });
    FDelegates.push_back(d);
    // The tree does not take ownership of a column delegate; FDelegates keeps track of them for
    // the next call.
    FView->setItemDelegateForColumn(c, d);
  }
  // The filter editors are renewed before the rebuild, because PlaceFilterRow looks up one entry
  // of FColumns per editor and old editors could outnumber the new columns.
  UpdateFilterRow();
  Rebuild();
}

// Bands affect just order, visibility and headings, so the rows need not be loaded again.
void TBandedView::SetBands(std::vector<TBandedBand> iBands) {
  FBands = std::move(iBands);
  ApplyLayout();
}

void TBandedView::SetFooterSummaries(std::vector<TBandedSummary> iItems) {
  FFooterItems = std::move(iItems);
  Rebuild();
}

void TBandedView::SetGroupSummaries(std::vector<TBandedSummary> iItems) {
  FGroupItems = std::move(iItems);
  Rebuild();
}

void TBandedView::SetOptions(const TBandedOptions& iOptions) {
  // Compared before FOptions is overwritten. Group footers are rows of the model and need a
  // rebuild; ApplyOptions deals with the rest.
  const bool rebuild = iOptions.GroupFooters != FOptions.GroupFooters;
  FOptions = iOptions;
  ApplyOptions();
  if (rebuild) Rebuild();
}

// Brings the widgets in line with FOptions. It can be repeated freely, so code that flips a single
// option just calls it again.
void TBandedView::ApplyOptions() {
  FGroupBox->setVisible(FOptions.GroupByBox);
  FFindPanel->setVisible(FOptions.FindPanel);
  FFindPanel->SetButtons(FOptions.FindButton, FOptions.FindClearButton);
  FFindPanel->SetRecentCount(FOptions.RecentCount);
  FFindPanel->SetDelay(FOptions.FindDelay);
  FFooter->setVisible(FOptions.Footer);
  FIndicator->setVisible(FOptions.Indicator || FOptions.QuickCustomization);
  FCustomize->setVisible(FOptions.QuickCustomization);
  FView->SetWordWrap(FOptions.CellAutoHeight);
  FView->setSelectionMode(FOptions.MultiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
  FView->setEditTriggers(FOptions.Editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
  // Only the columns that edit open an editor: what is typed into another would be dropped.
  FModel->SetEditable(FOptions.Editing,
                      [this](int c) { return c >= 0 && c < ColumnCount() && FColumns[std::size_t(c)].Editing; });
  // Stretch divides the available width among the columns and rules out resizing by hand;
  // ApplyLayout then leaves the stored widths unused.
  FHeader->setSectionResizeMode(FOptions.ColumnAutoWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
  FHeader->setStretchLastSection(false);
  UpdateFilterRow();
  UpdateFilterBox();
  ApplyLayout();
  static_cast<TFixedGroupRow*>(FFixedGroupRow)->Renew(FOptions.FixedGroups);
  FIndicator->update();
}

// Calls may be nested: Rebuild just marks itself as pending while the count is above 0.
void TBandedView::BeginUpdate() { ++FUpdates; }

void TBandedView::EndUpdate() {
  // The outermost call does one rebuild for all that were asked for, and none if there were none.
  // A call without a matching BeginUpdate is ignored.
  if (FUpdates > 0 && --FUpdates == 0 && FPending) Rebuild();
}

void TBandedView::Refresh() { Rebuild(); }

// For changed cell contents: repaints without a rebuild, so rows keep their place even if the new
// values would sort, group or filter differently. Call Refresh for that.
void TBandedView::TableCellsChanged() {
  FTree.Forget();
  FView->viewport()->update();
  FFooter->update();
}

QString TBandedView::OperatorOf(int iColumn) const {
  // Returns one of the kOperators words in any case. An empty or unknown stored word falls back by
  // column: "Equal" for check columns, "Greater or equal" for numbers, "Contains" for the rest.
  const TBandedColumn& c = FColumns[std::size_t(iColumn)];
  for (const char* w : kOperators)
    if (c.FilterOperator == w) return c.FilterOperator;
  return c.Check ? "Equal" : c.Kind == data::vkNumber ? "Greater or equal" : "Contains";
}

void TBandedView::Rebuild() {
  if (FUpdates > 0) {
    FPending = true;
    return;
  }
  FPending = false;
  FRebuilding = true;
  // The focus has to be read before the model gets its new rows. FKeepRecord, left by
  // SetRecordFixed, takes precedence and holds for one rebuild.
  const int focused = FKeepRecord >= 0 ? FKeepRecord : FocusedRecord();
  FKeepRecord = -1;
  data::TGroupTreeOptions o;
  const int fields = FTable ? FTable->FieldCount() : 0;
  // Kinds are listed by table field, not by column; fields no column shows stay text.
  o.Kinds.assign(std::size_t(std::max(fields, 0)), data::vkText);
  for (const TBandedColumn& c : FColumns)
    if (c.Field >= 0 && c.Field < fields) o.Kinds[std::size_t(c.Field)] = c.Kind;
  for (int c : GroupedColumns()) o.GroupFields.push_back(FColumns[std::size_t(c)].Field);
  {
    std::vector<int> sorted;
    for (int c = 0; c < ColumnCount(); ++c)
      if (FColumns[std::size_t(c)].SortOrder != data::vsNone) sorted.push_back(c);
    // The lower SortIndex sorts first, and columns without one come last in column order. Indexes
    // 2, -1 and 0 give the third column, then the first, then the second.
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
      const int x = FColumns[std::size_t(a)].SortIndex, y = FColumns[std::size_t(b)].SortIndex;
      return (x < 0 ? INT_MAX : x) < (y < 0 ? INT_MAX : y);
    });
    for (int c : sorted)
      o.Sorts.push_back({FColumns[std::size_t(c)].Field, FColumns[std::size_t(c)].SortOrder == data::vsDesc});
  }
  // Conditions come from the filter row, value lists from the popups; a column can contribute
  // both. The find text is looked for in the visible columns, and a grouped column still counts as
  // visible here.
  for (int c = 0; c < ColumnCount(); ++c) {
    const TBandedColumn& col = FColumns[std::size_t(c)];
    if (!FFilterTexts[std::size_t(c)].trimmed().isEmpty())
      o.Conditions.push_back({col.Field, OperatorOf(c).toStdString(), FFilterTexts[std::size_t(c)].toStdString()});
    if (!FChosenValues[std::size_t(c)].isEmpty()) {
      data::TValueFilter v;
      v.Field = col.Field;
      for (const QString& s : FChosenValues[std::size_t(c)]) v.Values.push_back(s.toStdString());
      o.ValueFilters.push_back(std::move(v));
    }
    if (col.Visible) o.FindFields.push_back(col.Field);
  }
  o.Find = FFindPanel->Text().toStdString();
  auto item = [this](const TBandedSummary& s) {
    data::TSummaryItem i;
    i.Kind = s.Kind;
    if (s.Column < 0 || s.Column >= ColumnCount()) return i;
    const TBandedColumn& col = FColumns[std::size_t(s.Column)];
    i.Field = col.Field;
    const QString calc = col.SummaryCalc.join("\n");
    if (calc.trimmed().isEmpty()) return i;
    // A rule that is not three lines of the right names calculates 0.
    i.CalcWord = "-";
    // Reads a line such as "Column=Price" and gives the field of the first column with that
    // caption. A line without "=", with another word before it or with an unknown caption gives
    // -1.
    auto operand = [this](const QString& iLine) {
      const int eq = iLine.indexOf('=');
      if (eq < 0 || !SameCaption(iLine.left(eq), "Column")) return -1;
      for (const TBandedColumn& k : FColumns)
        if (SameCaption(k.Caption, iLine.mid(eq + 1))) return k.Field;
      return -1;
    };
    // The three lines are operand, calculation, operand, in that order. An empty calculation word
    // falls back to "-", the same mark as for a malformed rule.
    if (col.SummaryCalc.size() > 2) {
      const QString& second = col.SummaryCalc[1];
      const int eq = second.indexOf('=');
      if (eq >= 0 && SameCaption(second.left(eq), "Calculation")) {
        i.CalcWord = second.mid(eq + 1).trimmed().toStdString();
        if (i.CalcWord.empty()) i.CalcWord = "-";
      }
      i.CalcA = operand(col.SummaryCalc[0]);
      i.CalcB = operand(col.SummaryCalc[2]);
    }
    return i;
  };
  // Items without a column or kind are passed on too, because SortedSummary and the shown
  // summaries refer to them by position. Of several marked as sorted, the first decides.
  for (std::size_t k = 0; k < FGroupItems.size(); ++k) {
    o.GroupSummaries.push_back(item(FGroupItems[k]));
    if (FGroupItems[k].Sorted && o.SortedSummary < 0) o.SortedSummary = int(k);
  }
  // The order is that of FFooterItems, so FooterText can ask for a result by the same index.
  for (const TBandedSummary& s : FFooterItems) o.FooterSummaries.push_back(item(s));
  o.Fixed = FFixedRecords;
  FTree.Load(FTable, o);

  // One model column per view column in the same order, so logical header index, model column and
  // index into FColumns are the same number.
  std::vector<Model::TColumn> columns;
  for (const TBandedColumn& c : FColumns) {
    Model::TColumn m;
    m.Field = c.Field;
    m.Header = c.Caption;
    m.Kind = c.Kind;
    m.Check = c.Check;
    m.Format = c.Format;
    columns.push_back(std::move(m));
  }
  std::vector<Model::TShownSummary> shown;
  for (std::size_t k = 0; k < FGroupItems.size(); ++k) {
    const TBandedSummary& s = FGroupItems[k];
    if (s.Column < 0 || s.Column >= ColumnCount() || s.Kind == data::skNone) continue;
    Model::TShownSummary m;
    // Keeps the position in FGroupItems even though some entries were skipped above.
    m.Item = int(k);
    m.Column = s.Column;
    m.InFooterRow = s.Position == spFooter;
    // The format is copied into the function, so it stays valid after FGroupItems changes.
    if (!s.Format.isEmpty()) m.Format = [f = s.Format](double v) { return FormatPattern(f, v); };
    shown.push_back(std::move(m));
  }
  FModel->SetTree(&FTree, std::move(columns), std::move(shown), FOptions.GroupFooters);
  if (!FAllCollapsed) {
    // New rows start expanded, and the remembered groups are folded again by path. Groups that no
    // longer exist are simply not found, yet their paths remain for when they come back.
    FView->expandAll();
    if (!FCollapsed.empty()) {
      std::vector<QModelIndex> close;
      for (int g = 1; g < FTree.NodeCount(); ++g) {
        const QModelIndex i = FModel->IndexOfNode(g);
        if (FCollapsed.count(GroupPath(i))) close.push_back(i);
      }
      for (const QModelIndex& i : close) FView->collapse(i);
    }
  }
  // Has to follow SetTree: the header has its sections for the new columns just from then on.
  ApplyLayout();
  FGroupBox->Renew();
  UpdateFilterBox();
  FFooter->update();
  // Lifted before the focus is set, so selection changes from here on are reported again.
  FRebuilding = false;
  // If the record is still among the rows it becomes current again and nothing more is announced
  // here. If it was filtered out, or none was focused, listeners are told what is current now.
  if (focused >= 0 && SetFocusedRecord(focused)) return;
  emit FocusedRecordChanged(FocusedRecord());
}

QString TBandedView::GroupPath(const QModelIndex& iIndex) const {
  QString path;
  std::string s;
  // Climbs from the group to the root, node 0, putting outer texts in front. "Paris" within
  // "France" gives "france" and "paris", each followed by the character 0x1F; this separator keeps
  // "ab"+"c" apart from "a"+"bc". Lower case makes the path indifferent to the spelling of the
  // key.
  for (int g = FModel->NodeOf(iIndex); g > 0; g = FTree.Parent(g)) {
    const std::string_view k = FTree.KeyText(g, s);
    path.prepend(QString::fromUtf8(k.data(), qsizetype(k.size())).toLower() + QChar(0x1F));
  }
  return path;
}

void TBandedView::ApplyLayout() {
  // May run inside Rebuild, so the flag is put back to its former value at the end instead of
  // being cleared.
  const bool was = FRebuilding;
  FRebuilding = true;
  const int n = ColumnCount();
  // Visual order: bands fixed at the left first, then the others, then those at the right;
  // within a band by column index.
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) order[std::size_t(c)] = c;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const TBandedColumn &x = FColumns[std::size_t(a)], &y = FColumns[std::size_t(b)];
    const auto ra = BandRank(FBands, x.BandIndex), rb = BandRank(FBands, y.BandIndex);
    if (ra != rb) return ra < rb;
    return x.ColIndex < y.ColIndex;
  });
  // The header can be behind FColumns, for instance when new columns were set within BeginUpdate.
  // Sections are then left alone, and the rebuild to come calls this again.
  if (FHeader->count() == n) {
    for (int v = 0; v < n; ++v) {
      const int c = order[std::size_t(v)];
      const int from = FHeader->visualIndex(c);
      // Places are filled from the left. Those before v are already final and the section comes
      // from further right, so a move does not disturb them.
      if (from != v) FHeader->moveSection(from, v);
    }
    for (int c = 0; c < n; ++c) {
      const TBandedColumn& col = FColumns[std::size_t(c)];
      const bool bandHidden =
          col.BandIndex >= 0 && col.BandIndex < int(FBands.size()) && !FBands[std::size_t(col.BandIndex)].Visible;
      // A grouped column leaves the grid, since its values stand in the group rows; ungrouping
      // brings it back through this same test.
      FView->setColumnHidden(c, !col.Visible || col.GroupIndex >= 0 || bandHidden);
      if (!FOptions.ColumnAutoWidth && col.Width > 0) FHeader->resizeSection(c, col.Width);
    }
  }
  PlaceTreeColumn();
  std::vector<TBand> bands;
  if (FOptions.BandHeaders) {
    // Joins neighbouring sections of the same band into one heading of caption, first place and
    // count. Bands 0, 0, 1, 0 give headings at place 0 for 2, at 2 for 1 and at 3 for 1. Hidden
    // sections are counted in, and columns without a valid band get no heading.
    for (int v = 0; v < FHeader->count();) {
      const int c = FHeader->logicalIndex(v);
      const int b = c >= 0 && c < n ? FColumns[std::size_t(c)].BandIndex : -1;
      int count = 1;
      while (v + count < FHeader->count()) {
        const int d = FHeader->logicalIndex(v + count);
        if (d < 0 || d >= n || FColumns[std::size_t(d)].BandIndex != b) break;
        ++count;
      }
      if (b >= 0 && b < int(FBands.size())) bands.push_back({FBands[std::size_t(b)].Caption, v, count});
      v += count;
    }
  }
  FHeader->SetBands(std::move(bands));
  // The shown columns of bands fixed at the left and at the right stay put sideways.
  int left = 0, right = 0;
  // Hidden columns are left out of these counts, as SetFixedColumns is given numbers of shown
  // columns.
  for (int v = 0; v < FHeader->count(); ++v) {
    const int c = FHeader->logicalIndex(v);
    if (c < 0 || c >= n || FHeader->isSectionHidden(c)) continue;
    const int b = FColumns[std::size_t(c)].BandIndex;
    const TBandFixedKind k = b >= 0 && b < int(FBands.size()) ? FBands[std::size_t(b)].FixedKind : fkNone;
    left += k == fkLeft;
    right += k == fkRight;
  }
  FView->SetFixedColumns(left, right);
  FRebuilding = was;
  PlaceFilterRow();
  FFooter->update();
}

void TBandedView::PlaceTreeColumn() {
  // The tree's own choice would be the first section even if it is hidden, and with it the expand
  // marks and group texts would vanish. The first shown section is taken instead, for model and
  // view alike.
  for (int v = 0; v < FHeader->count(); ++v) {
    const int c = FHeader->logicalIndex(v);
    if (!FHeader->isSectionHidden(c)) {
      FModel->SetGroupTextColumn(c);
      FView->setTreePosition(c);
      break;
    }
  }
}

void TBandedView::UpdateFilterRow() {
  // Editors are made anew instead of being adapted, and the typed text comes back from
  // FFilterTexts. They are children of the header's viewport and may have gone with it, hence the
  // guarded pointers.
  for (auto& e : FFilterEdits)
    if (e) delete e.data();
  for (auto& b : FFilterOperators)
    if (b) delete b.data();
  FFilterEdits.clear();
  FFilterOperators.clear();
  if (FOptions.FilterRow) {
    for (int c = 0; c < ColumnCount(); ++c) {
      auto* e = new QLineEdit(FHeader->viewport());
      e->setObjectName(QString("FilterRowEdit%1").arg(c));
      e->setAccessibleName(FColumns[std::size_t(c)].Caption);
      e->setFrame(false);
      e->setText(FFilterTexts[std::size_t(c)]);
      // textEdited reports typing just by the user, so setText and clear from code do not start
      // the timer.
      connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) {
        FFilterTexts[std::size_t(c)] = t;
        FFilterTimer.start(FOptions.FilterRowDelay);
      });
      // Enter applies the text at once instead of waiting for the delay.
      connect(e, &QLineEdit::returnPressed, this, &TBandedView::ApplyPending);
      auto* b = new QToolButton(FHeader->viewport());
      b->setObjectName(QString("FilterRowOperator%1").arg(c));
      b->setAutoRaise(true);
      b->setPopupMode(QToolButton::InstantPopup);
      auto* menu = new QMenu(b);
      menu->setObjectName(QString("FilterRowOperatorMenu%1").arg(c));
      for (int k = 0; k < 8; ++k) {
        QAction* a = menu->addAction(model::LnStr(kOperators[k]));
        a->setObjectName(QString("FilterOperator%1").arg(QString(kOperators[k]).remove(' ')));
        // The untranslated word is passed on, since OperatorOf compares with kOperators and not
        // with the menu text.
        connect(a, &QAction::triggered, this, [this, c, k] { SetFilterOperator(c, kOperators[k]); });
      }
      b->setMenu(menu);
      FFilterEdits.push_back(e);
      FFilterOperators.push_back(b);
    }
  }
  FHeader->updateGeometry();
  FHeader->viewport()->update();
  // The tree lays its header out again for the new height.
  QMetaObject::invokeMethod(FView, "updateGeometries", Qt::DirectConnection);
  PlaceFilterRow();
}

// Lays the editors over the strip below their captions. They are plain widgets that do not scroll
// with the sections, so this has to run after each scroll, resize, move or change of visibility.
void TBandedView::PlaceFilterRow() {
  FCustomize->setGeometry(0, 0, FIndicator->width(), std::max(8, static_cast<TIndicator*>(FIndicator)->Top()));
  if (FFilterEdits.empty()) return;
  const int h = FHeader->FilterRowHeight();
  const int top = FHeader->viewport()->height() - h;
  for (int c = 0; c < int(FFilterEdits.size()); ++c) {
    QLineEdit* e = FFilterEdits[std::size_t(c)];
    QToolButton* b = FFilterOperators[std::size_t(c)];
    if (!e || !b) continue;
    const bool shown = !FHeader->isSectionHidden(c);
    e->setVisible(shown);
    b->setVisible(shown && FOptions.FilterRowOperators);
    if (!shown) continue;
    const int x = FHeader->sectionViewportPosition(c), w = FHeader->sectionSize(c);
    // Finds the symbol by the operator's position in kOperators. OperatorOf returns a word of that
    // list, so the search succeeds.
    const QString symbol = kSymbols[std::max(0, int(std::find_if(std::begin(kOperators), std::end(kOperators),
                                                                 [&](const char* o) { return OperatorOf(c) == o; }) -
                                                    std::begin(kOperators)) %
                                                    8)];
    b->setText(symbol == "like" ? "~" : symbol == "not like" ? "!~" : symbol);
    b->setToolTip(model::LnStr(OperatorOf(c)));
    b->setGeometry(x + 1, top + 2, 22, h - 4);
    // Room for the operator button in front of the editor. For a section at 100, 80 wide, the
    // button starts at 101 and the editor at 124 with a width of 54; narrow sections still get 8
    // pixels.
    const int left = FOptions.FilterRowOperators ? 24 : 1;
    e->setGeometry(x + left, top + 2, std::max(8, w - left - 2), h - 4);
  }
}

void TBandedView::GroupBy(int iColumn, int iLevel) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  QList<int> grouped = GroupedColumns();
  // Removing the column first makes the call serve for moving it too: with 2 and 5 grouped,
  // GroupBy(5, 0) gives 5, 2. A negative or too large level means the innermost one.
  grouped.removeAll(iColumn);
  if (iLevel < 0 || iLevel > grouped.size()) iLevel = int(grouped.size());
  grouped.insert(iLevel, iColumn);
  // The levels are numbered afresh, so they run from 0 without gaps.
  for (TBandedColumn& c : FColumns) c.GroupIndex = -1;
  for (int l = 0; l < grouped.size(); ++l) FColumns[std::size_t(grouped[l])].GroupIndex = l;
  Rebuild();
  emit GroupingChanged();
}

void TBandedView::Ungroup(int iColumn) {
  if (iColumn < 0 || iColumn >= ColumnCount() || FColumns[std::size_t(iColumn)].GroupIndex < 0) return;
  QList<int> grouped = GroupedColumns();
  grouped.removeAll(iColumn);
  for (TBandedColumn& c : FColumns) c.GroupIndex = -1;
  // Closes the gap: taking 5 out of 2, 5, 7 leaves column 2 at level 0 and column 7 at level 1.
  for (int l = 0; l < grouped.size(); ++l) FColumns[std::size_t(grouped[l])].GroupIndex = l;
  Rebuild();
  emit GroupingChanged();
}

QList<int> TBandedView::GroupedColumns() const {
  // Logical columns from the outermost level inwards. This is the order used for the tree's group
  // fields, the buttons of the box and the regrouping.
  QList<int> out;
  for (int c = 0; c < ColumnCount(); ++c)
    if (FColumns[std::size_t(c)].GroupIndex >= 0) out << c;
  std::stable_sort(out.begin(), out.end(), [this](int a, int b) {
    return FColumns[std::size_t(a)].GroupIndex < FColumns[std::size_t(b)].GroupIndex;
  });
  return out;
}

void TBandedView::SortBy(int iColumn, data::TViewSort iOrder, bool iAdd) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  // Without iAdd the other columns lose their sorting, except grouped ones, whose order belongs to
  // their groups.
  if (!iAdd)
    for (int c = 0; c < ColumnCount(); ++c)
      if (c != iColumn && FColumns[std::size_t(c)].GroupIndex < 0) {
        FColumns[std::size_t(c)].SortOrder = data::vsNone;
        FColumns[std::size_t(c)].SortIndex = -1;
      }
  TBandedColumn& col = FColumns[std::size_t(iColumn)];
  col.SortOrder = iOrder;
  if (iOrder == data::vsNone) {
    col.SortIndex = -1;
  } else if (col.SortIndex < 0 || !iAdd) {
    // The column goes behind those already sorted: with indexes 0 and 1 taken it gets 2. When
    // added again with iAdd it keeps its index, so just its direction changes.
    int next = 0;
    for (int c = 0; c < ColumnCount(); ++c)
      if (c != iColumn && FColumns[std::size_t(c)].SortOrder != data::vsNone)
        next = std::max(next, FColumns[std::size_t(c)].SortIndex + 1);
    col.SortIndex = next;
  }
  FHeader->viewport()->update();
  Rebuild();
  emit SortingChanged();
}

void TBandedView::ClickHeader(int iColumn, bool iAdd) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  // Switches between ascending and descending; an unsorted column starts ascending. Sorting is
  // taken away through SortBy with vsNone, as the header menu does.
  SortBy(iColumn, FColumns[std::size_t(iColumn)].SortOrder == data::vsAsc ? data::vsDesc : data::vsAsc, iAdd);
}

void TBandedView::SetFilterRowText(int iColumn, const QString& iText) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  FFilterTexts[std::size_t(iColumn)] = iText;
  if (iColumn < int(FFilterEdits.size()) && FFilterEdits[std::size_t(iColumn)])
    FFilterEdits[std::size_t(iColumn)]->setText(iText);
  // Works like typing: the rows follow after the delay, or at once through ApplyPending. The text
  // itself can be read back immediately.
  FFilterTimer.start(FOptions.FilterRowDelay);
}

QString TBandedView::FilterRowText(int iColumn) const {
  return iColumn >= 0 && iColumn < ColumnCount() ? FFilterTexts[std::size_t(iColumn)] : QString();
}

void TBandedView::SetFilterOperator(int iColumn, const QString& iOperator) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  FColumns[std::size_t(iColumn)].FilterOperator = iOperator;
  PlaceFilterRow();
  // Without a text the operator filters nothing, so the rows are left alone and just the button
  // changes.
  if (!FFilterTexts[std::size_t(iColumn)].trimmed().isEmpty()) {
    Rebuild();
    emit FilterChanged();
  }
}

void TBandedView::SetColumnFilterValues(int iColumn, const QStringList& iValues) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  FChosenValues[std::size_t(iColumn)] = iValues;
  // Stored as "Caption: a, b"; ShowColumnFilterPopup finds the column's entries again by that
  // prefix. Clearing the choice with an empty list is not recorded.
  if (!iValues.isEmpty())
    AddRecent(FRecentFilters, FColumns[std::size_t(iColumn)].Caption + ": " + iValues.join(", "), FOptions.RecentCount);
  FHeader->viewport()->update();
  Rebuild();
  emit FilterChanged();
}

QStringList TBandedView::ColumnFilterValues(int iColumn) const {
  return iColumn >= 0 && iColumn < ColumnCount() ? FChosenValues[std::size_t(iColumn)] : QStringList();
}

QStringList TBandedView::DistinctValues(int iColumn) const {
  QStringList out;
  if (!FTable || iColumn < 0 || iColumn >= ColumnCount()) return out;
  const TBandedColumn& c = FColumns[std::size_t(iColumn)];
  for (const std::string& s : data::DistinctTexts(*FTable, c.Field, c.Kind)) out << QString::fromStdString(s);
  if (c.Kind == data::vkNumber)
    std::stable_sort(out.begin(), out.end(),
                     [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
  return out;
}

void TBandedView::SetFindText(const QString& iText) {
  FFindPanel->SetText(iText);
  // Applied at once, unlike typing into the panel, which waits for its delay.
  Rebuild();
  emit FilterChanged();
}

QString TBandedView::FindText() const { return FFindPanel->Text(); }

void TBandedView::OpenFindPanel() {
  FOptions.FindPanel = true;
  ApplyOptions();
  FFindPanel->Edit()->setFocus();
  FFindPanel->Edit()->lineEdit()->selectAll();
}

QStringList TBandedView::RecentSearches() const { return FFindPanel->Recent(); }

// Builds the readable condition for the filter box, for example [Price] >= '10' and [City] like
// '%par%'. The text is for display; the tree gets its conditions separately in Rebuild.
QString TBandedView::FilterText() const {
  QStringList parts;
  for (int c = 0; c < ColumnCount(); ++c) {
    const QString caption = "[" + FColumns[std::size_t(c)].Caption + "]";
    const QString text = FFilterTexts[std::size_t(c)].trimmed();
    if (!text.isEmpty()) {
      const QString op = OperatorOf(c);
      int k = 0;
      while (k < 8 && op != kOperators[k]) ++k;
      const QString symbol = kSymbols[k % 8];
      // Positions 6 and 7 are the two "like" operators, whose text is shown between percent signs.
      parts << (k >= 6 ? caption + " " + symbol + " '%" + text + "%'" : caption + " " + symbol + " '" + text + "'");
    }
    if (const QStringList& chosen = FChosenValues[std::size_t(c)]; !chosen.isEmpty())
      parts << ChosenValuesText(FColumns[std::size_t(c)].Caption, chosen);
  }
  return parts.join(" " + model::LnStr("and") + " ");
}

void TBandedView::UpdateFilterBox() { FFilterBox->SetText(FilterText(), FOptions.FilterBox, FOptions.FilterBoxAlways); }

// Clears filter row and chosen values, but leaves the find text. The timer is stopped because a
// pending change would cause a second rebuild.
void TBandedView::ClearFilter() {
  for (QString& t : FFilterTexts) t.clear();
  for (QStringList& v : FChosenValues) v.clear();
  for (auto& e : FFilterEdits)
    if (e) e->clear();
  FFilterTimer.stop();
  FHeader->viewport()->update();
  Rebuild();
  emit FilterChanged();
}

void TBandedView::ApplyPending() {
  // Asked before stop(), which makes the timer inactive. Without a waiting change the rows are not
  // rebuilt.
  const bool filter = FFilterTimer.isActive();
  FFilterTimer.stop();
  if (filter) {
    Rebuild();
    emit FilterChanged();
  }
  FFindPanel->ApplyPending();
}

void TBandedView::SetRecordFixed(int iRecord, bool iFixed) {
  if (!FTable || iRecord < 0 || iRecord >= FTable->RecordCount()) return;
  const auto at = std::find(FFixedRecords.begin(), FFixedRecords.end(), iRecord);
  // Nothing to do if the record already is as asked. Past this line `at` is a real entry whenever
  // the record is to be freed, which erase needs.
  if (iFixed == (at != FFixedRecords.end())) return;
  if (iFixed)
    FFixedRecords.push_back(iRecord);
  else
    FFixedRecords.erase(at);
  // The rebuild moves the row, so the record is made the focused one and scrolled into sight.
  FKeepRecord = iRecord;
  Rebuild();
}

bool TBandedView::IsRecordFixed(int iRecord) const {
  return std::find(FFixedRecords.begin(), FFixedRecords.end(), iRecord) != FFixedRecords.end();
}

void TBandedView::ExpandAll() {
  // From now on rebuilds open all groups again. The flag keeps the expanded signals from being
  // taken for clicks by the user.
  FCollapsed.clear();
  FAllCollapsed = false;
  FRebuilding = true;
  FView->expandAll();
  FRebuilding = false;
}

void TBandedView::CollapseAll() {
  // FAllCollapsed stands for all groups, so no single paths are kept; Rebuild skips its expandAll
  // while it is set.
  FCollapsed.clear();
  FAllCollapsed = true;
  FRebuilding = true;
  FView->collapseAll();
  FRebuilding = false;
}

std::vector<QModelIndex> TBandedView::ShownRows() const {
  std::vector<QModelIndex> rows(std::size_t(FView->ShownRowCount()));
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = FView->ShownIndex(int(r));
  return rows;
}

void TBandedView::OnRowsScrolled() {
  if (auto* f = static_cast<TFixedGroupRow*>(FFixedGroupRow)) f->Renew(FOptions.FixedGroups);
}

std::vector<int> TBandedView::ShownColumns() const {
  // Logical columns in visual order, with hidden and grouped ones left out. The edit form and the
  // exports follow this order.
  std::vector<int> out;
  for (int v = 0; v < FHeader->count(); ++v) {
    const int c = FHeader->logicalIndex(v);
    if (!FHeader->isSectionHidden(c)) out.push_back(c);
  }
  return out;
}

void TBandedView::BestFitColumn(int iColumn, int iMaxRows) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  const QFontMetrics header(FHeader->font()), cells(FView->font());
  int width = header.horizontalAdvance(FColumns[std::size_t(iColumn)].Caption) + 30;
  int rows = 0;
  // Measures from the first row downwards through the rows that are open, iMaxRows at most; wider
  // texts further down do not count.
  for (QModelIndex i = FModel->index(0, iColumn); i.isValid() && rows < iMaxRows; i = FView->indexBelow(i), ++rows) {
    // The tree's column carries the indentation of the row's depth.
    int indent = 0;
    if (iColumn == FModel->GroupTextColumn() && FTree.LevelCount() > 0) {
      // One step for the expand marks plus one per ancestor: with an indentation of 20 a record
      // below two groups needs 60 pixels more.
      indent = FView->indentation();
      for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) indent += FView->indentation();
    }
    width = std::max(width, cells.horizontalAdvance(i.siblingAtColumn(iColumn).data().toString()) + 10 + indent);
  }
  width = std::max(width, cells.horizontalAdvance(FooterText(iColumn)) + 10);
  // Stored here as well, because the header reports just an actual change of size.
  FColumns[std::size_t(iColumn)].Width = width;
  FHeader->resizeSection(iColumn, width);
}

void TBandedView::BestFit(int iMaxRows) {
  for (int c = 0; c < ColumnCount(); ++c)
    if (!FHeader->isSectionHidden(c)) BestFitColumn(c, iMaxRows);
  emit LayoutChanged();
}

int TBandedView::FocusedRecord() const { return FModel->RecordOf(FView->currentIndex()); }

// False when the record is not among the rows, for instance because it is filtered out; the focus
// then stays where it was.
bool TBandedView::SetFocusedRecord(int iRecord) {
  const QModelIndex i = FModel->IndexOfRecord(iRecord);
  if (!i.isValid()) return false;
  FView->setCurrentIndex(i);
  FView->scrollTo(i);
  return true;
}

std::vector<int> TBandedView::SelectedRecords() const {
  std::vector<int> records;
  for (const QModelIndex& i : FView->selectionModel()->selectedRows())
    if (const int r = FModel->RecordOf(i); r >= 0) records.push_back(r);
  std::sort(records.begin(), records.end());
  return records;
}

double TBandedView::FooterValue(int iSummary) const { return FTree.FooterSummary(iSummary); }

QString TBandedView::FooterText(int iColumn) const {
  QStringList parts;
  for (std::size_t k = 0; k < FFooterItems.size(); ++k) {
    const TBandedSummary& s = FFooterItems[k];
    if (s.Column != iColumn || s.Kind == data::skNone) continue;
    const double v = FTree.FooterSummary(int(k));
    // A summary without a result is NaN and is left out instead of being shown as a number.
    if (std::isnan(v)) continue;
    const TBandedColumn& c = FColumns[std::size_t(iColumn)];
    // The summary's own pattern goes first, then the column's formatter, then the plain number.
    parts << (!s.Format.isEmpty() ? FormatPattern(s.Format, v)
              : c.Format          ? c.Format(v)
                                  : QString::fromStdString(client::TValue(v).AsString()));
  }
  return parts.join("  ");
}

bool TBandedView::Commit(const QModelIndex& iIndex, const QString& iText) {
  // False means refused: the delegate then reopens the cell and the edit form stays open. A cell
  // that cannot be edited yields true, so its text is dropped without asking again.
  const int record = FModel->RecordOf(iIndex);
  const int column = iIndex.column();
  if (record < 0 || column < 0 || column >= ColumnCount() || !FColumns[std::size_t(column)].Editing) return true;
  // Without a CommitCell function the text counts as accepted. The signal follows acceptance and
  // is not sent for a refused text.
  if (CommitCell && !CommitCell(record, column, iText)) return false;
  emit CellCommitted(record, column, iText);
  return true;
}

bool TBandedView::OpenRowEditForm() {
  const int record = FocusedRecord();
  // A group row or no row at all has no record to edit.
  if (record < 0) return false;
  auto* form = new QDialog(this);
  form->setObjectName("RowEditForm");
  form->setWindowTitle(model::LnStr("Edit Record"));
  form->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(form);
  auto* fields = new QFormLayout;
  std::vector<std::pair<int, QLineEdit*>> edits;
  for (int c : ShownColumns()) {
    auto* e = new QLineEdit(form);
    e->setObjectName(QString("RowEdit%1").arg(c));
    e->setText(FModel->index(0, 0).isValid() ? FModel->IndexOfRecord(record, c).data(Qt::EditRole).toString()
                                             : QString());
    e->setReadOnly(!FOptions.Editing || !FColumns[std::size_t(c)].Editing);
    fields->addRow(FColumns[std::size_t(c)].Caption, e);
    edits.push_back({c, e});
  }
  layout->addLayout(fields);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, form);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ButtonOK");
  buttons->button(QDialogButtonBox::Ok)->setText(model::LnStr("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ButtonCancel");
  buttons->button(QDialogButtonBox::Cancel)->setText(model::LnStr("Cancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, form, &QDialog::reject);
  // The function returns long before OK is pressed, so the list of editors is captured by copy.
  // The cells are looked up anew by record number, as a commit may have rebuilt the rows
  // meanwhile.
  connect(buttons, &QDialogButtonBox::accepted, form, [this, form, record, edits] {
    // Each changed cell goes to the owner; a refused one keeps the form open.
    for (const auto& [c, e] : edits) {
      if (e->isReadOnly()) continue;
      const QModelIndex i = FModel->IndexOfRecord(record, c);
      // Unchanged cells are not offered to the owner. When a later cell is refused, those accepted
      // before it stay committed.
      if (e->text() == i.data(Qt::EditRole).toString()) continue;
      if (!Commit(i, e->text())) {
        e->setFocus();
        return;
      }
    }
    form->accept();
  });
  form->setWindowModality(Qt::WindowModal);
  // Returns at once; true means that the form was opened, not that anything was saved.
  form->open();
  return true;
}

void TBandedView::ShowHeaderMenu(int iColumn, const QPoint& iGlobal) {
  FHeaderMenu->clear();
  // Adds an entry with a fixed object name beside the translated text, so the entry can be found
  // whatever the language.
  auto add = [this](const QString& iName, const QString& iText, std::function<void()> iDo, bool iEnabled = true) {
    QAction* a = FHeaderMenu->addAction(model::LnStr(iText));
    a->setObjectName(iName);
    a->setEnabled(iEnabled);
    connect(a, &QAction::triggered, this, std::move(iDo));
    return a;
  };
  // Entries that concern a column are disabled without one. The tests that follow ask this first,
  // so FColumns is not indexed with -1.
  const bool column = iColumn >= 0 && iColumn < ColumnCount();
  add(
      "MenuSortAscending", "Sort Ascending", [this, iColumn] { SortBy(iColumn, data::vsAsc); }, column);
  add(
      "MenuSortDescending", "Sort Descending", [this, iColumn] { SortBy(iColumn, data::vsDesc); }, column);
  add(
      "MenuClearSorting", "Clear Sorting", [this, iColumn] { SortBy(iColumn, data::vsNone); },
      column && FColumns[std::size_t(iColumn)].SortOrder != data::vsNone);
  FHeaderMenu->addSeparator();
  add(
      "MenuGroupByColumn", "Group By This Column", [this, iColumn] { GroupBy(iColumn); },
      column && FColumns[std::size_t(iColumn)].GroupIndex < 0);
  QAction* box = add("MenuGroupByBox", "Group By Box", [this] {
    FOptions.GroupByBox = !FOptions.GroupByBox;
    ApplyOptions();
  });
  box->setCheckable(true);
  box->setChecked(FOptions.GroupByBox);
  FHeaderMenu->addSeparator();
  QAction* footer = add("MenuFooter", "Footer", [this] {
    FOptions.Footer = !FOptions.Footer;
    ApplyOptions();
  });
  footer->setCheckable(true);
  footer->setChecked(FOptions.Footer);
  // Goes through SetOptions, unlike the two switches above, because group footers add rows and
  // need the rebuild made there.
  QAction* groupFooters = add("MenuGroupFooters", "Group Footers", [this] {
    TBandedOptions o = FOptions;
    o.GroupFooters = !o.GroupFooters;
    SetOptions(o);
  });
  groupFooters->setCheckable(true);
  groupFooters->setChecked(FOptions.GroupFooters);
  FHeaderMenu->addSeparator();
  add(
      "MenuColumnFilter", "Filter...", [this, iColumn] { ShowColumnFilterPopup(iColumn); }, column);
  add(
      "MenuHideColumn", "Remove This Column",
      [this, iColumn] {
        FColumns[std::size_t(iColumn)].Visible = false;
        ApplyLayout();
        emit LayoutChanged();
      },
      column);
  add(
      "MenuBestFit", "Best Fit",
      [this, iColumn] {
        BestFitColumn(iColumn);
        emit LayoutChanged();
      },
      column);
  add("MenuBestFitAll", "Best Fit (all columns)", [this] { BestFit(); });
  FHeaderMenu->popup(iGlobal);
}

void TBandedView::ShowColumnFilterPopup(int iColumn) {
  if (iColumn < 0 || iColumn >= ColumnCount()) return;
  const QString prefix = FColumns[std::size_t(iColumn)].Caption + ": ";
  QStringList recent;
  for (const QString& r : FRecentFilters)
    if (r.startsWith(prefix)) recent << r.mid(prefix.size());
  // The popup may answer after the view has been deleted; the guarded pointer turns that into no
  // action.
  QPointer<TBandedView> self(this);
  widgets::ShowColumnFilterPopup(this, *FHeader, iColumn, DistinctValues(iColumn), FChosenValues[std::size_t(iColumn)],
                                 recent, [self, iColumn](const QStringList& iValues) {
                                   if (self) self->SetColumnFilterValues(iColumn, iValues);
                                 });
}

// ---- the exports ----

TBandedExportSource::TBandedExportSource(const TBandedView& iView)
    : FView(iView), FRows(iView.ShownRows()), FColumns(iView.ShownColumns()) {}

// The shown rows and columns were collected at construction. The rows are plain model indexes, so
// a source has to be used up before the view rebuilds. Column numbers here count the shown
// columns: with columns 3 and 0 shown, 0 means the view's column 3.
std::string TBandedExportSource::Header(int iColumn) const {
  return FView.Columns()[std::size_t(FColumns[std::size_t(iColumn)])].Caption.toStdString();
}

bool TBandedExportSource::IsNumber(int iColumn) const {
  return FView.Columns()[std::size_t(FColumns[std::size_t(iColumn)])].Kind == data::vkNumber;
}

data::TExportRowKind TBandedExportSource::RowKind(int iRow) const {
  return FRows[std::size_t(iRow)].data(Model::GroupRole).toBool() ? data::erGroup : data::erData;
}

int TBandedExportSource::RowLevel(int iRow) const {
  const QModelIndex& i = FRows[std::size_t(iRow)];
  // Counts the ancestors. An outermost group has level 1 and a record in it 2, while the group's
  // footer gets 1, the level of the group it belongs to.
  int level = 0;
  for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) ++level;
  return i.data(Model::FooterRole).toBool() ? level : level + 1;
}

std::string_view TBandedExportSource::Text(int iRow, int iColumn, std::string& iScratch) const {
  // The returned view points into iScratch, so it holds until the caller reuses that string.
  iScratch = FRows[std::size_t(iRow)].siblingAtColumn(FColumns[std::size_t(iColumn)]).data().toString().toStdString();
  return iScratch;
}

bool TBandedExportSource::Number(int iRow, int iColumn, double& oValue) const {
  const QVariant v = FRows[std::size_t(iRow)].siblingAtColumn(FColumns[std::size_t(iColumn)]).data(Model::NumberRole);
  // Cells without a number answer false and leave oValue untouched, so an empty cell is not
  // exported as 0.
  if (!v.isValid() || v.isNull()) return false;
  oValue = v.toDouble();
  return true;
}

}  // namespace zelq::widgets
