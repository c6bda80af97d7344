/*
 * Docks child widgets to the sides of a container and shares out what is left. Items sit in FItems
 * in the order they were added, each with an alignment, margins and a position. setGeometry works
 * in two steps: the edge passes shrink a remaining rectangle, then the other items are placed in
 * that rest or against the whole container. minimumSize measures with the same helpers, so the
 * room it asks for matches what the edge passes take.
 */
#include "zelq/widgets/AlignLayout.h"

#include <QWidget>
#include <algorithm>

namespace zelq::widgets {

namespace {

struct TAlignName {
  const char* Name;
  TAlign Align;
};

constexpr TAlignName kAligns[] = {
    {"alNone", alNone},
    {"alTop", alTop},
    {"alBottom", alBottom},
    {"alLeft", alLeft},
    {"alRight", alRight},
    {"alClient", alClient},
    {"alCustom", alCustom},
    {"alMostTop", alMostTop},
    {"alMostBottom", alMostBottom},
    {"alMostLeft", alMostLeft},
    {"alMostRight", alMostRight},
    {"alContents", alContents},
    {"alCenter", alCenter},
    {"alVertCenter", alVertCenter},
    {"alHorzCenter", alHorzCenter},
    {"alScale", alScale},
    {"alFit", alFit},
    {"alFitLeft", alFitLeft},
    {"alFitRight", alFitRight},
};

// The passes that take room off the container's edges, outermost first.
constexpr TAlign kEdges[] = {alMostTop, alMostBottom, alMostLeft, alMostRight, alTop, alBottom, alLeft, alRight};

bool Vertical(TAlign a) { return a == alTop || a == alBottom || a == alMostTop || a == alMostBottom; }
bool Horizontal(TAlign a) { return a == alLeft || a == alRight || a == alMostLeft || a == alMostRight; }

// A widget whose minimum and maximum agree has a fixed width, which wins over its hint. An invalid
// hint is -1 in Qt and becomes 0 here.
int WidthOf(QLayoutItem* iItem) {
  const QWidget* w = iItem->widget();
  if (w && w->minimumWidth() == w->maximumWidth()) return w->minimumWidth();
  return std::max(0, iItem->sizeHint().width());
}

int HeightOf(QLayoutItem* iItem) {
  const QWidget* w = iItem->widget();
  if (w && w->minimumHeight() == w->maximumHeight()) return w->minimumHeight();
  return std::max(0, iItem->sizeHint().height());
}

// Sizes go negative when margins exceed the room left, and become 0 here. A widget gets its
// geometry directly because QWidgetItem would hold one with a fixed size policy to its hint
// instead of stretching it.
void Place(QLayoutItem* iItem, const QRect& iRect) {
  const QRect r(iRect.topLeft(), QSize(std::max(0, iRect.width()), std::max(0, iRect.height())));
  if (QWidget* w = iItem->widget())
    w->setGeometry(r);
  else
    iItem->setGeometry(r);
}

}  // namespace

// The match is exact and case-sensitive; an unknown name yields alNone, so its control is placed
// by position.
TAlign AlignOf(const QString& iIdent) {
  for (const TAlignName& a : kAligns)
    if (iIdent == QLatin1String(a.Name)) return a.Align;
  return alNone;
}

TAlignLayout::TAlignLayout(QWidget* iParent) : QLayout(iParent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// Frees the layout items only: a QWidgetItem does not own its widget.
TAlignLayout::~TAlignLayout() {
  for (TItem& item : FItems) delete item.Item;
}

// The order of calls matters: of two controls on the same edge, the one added first sits further
// out.
void TAlignLayout::AddWidget(QWidget* iWidget, TAlign iAlign, const QMargins& iMargins, const QPoint& iAt) {
  addChildWidget(iWidget);
  FItems.push_back({new QWidgetItem(iWidget), iAlign, iMargins, iAt});
  invalidate();
}

void TAlignLayout::addItem(QLayoutItem* iItem) {
  FItems.push_back({iItem, alNone, {}, {}});
  invalidate();
}

QLayoutItem* TAlignLayout::itemAt(int iIndex) const {
  return iIndex >= 0 && iIndex < count() ? FItems[std::size_t(iIndex)].Item : nullptr;
}

// The caller owns the returned item, as the destructor no longer reaches it.
QLayoutItem* TAlignLayout::takeAt(int iIndex) {
  if (iIndex < 0 || iIndex >= count()) return nullptr;
  QLayoutItem* item = FItems[std::size_t(iIndex)].Item;
  FItems.erase(FItems.begin() + iIndex);
  invalidate();
  return item;
}

// Two alTop controls 20 and 30 high and an alLeft control 80 wide, all without margins, give 80 x
// 50. Controls that are not on an edge add nothing.
QSize TAlignLayout::minimumSize() const {
  // The edge controls' room, so that a scroll box shows all of a tall content.
  int width = 0, height = 0;
  for (const TItem& item : FItems) {
    if (item.Item->isEmpty()) continue;
    const QMargins& m = item.Margins;
    if (Vertical(item.Align)) height += HeightOf(item.Item) + m.top() + m.bottom();
    if (Horizontal(item.Align)) width += WidthOf(item.Item) + m.left() + m.right();
  }
  return {std::min(width, 100000), std::min(height, 100000)};
}

QSize TAlignLayout::sizeHint() const { return minimumSize().expandedTo({100, 100}); }

void TAlignLayout::setGeometry(const QRect& iRect) {
  QLayout::setGeometry(iRect);
  QRect rest = iRect;
  for (TAlign pass : kEdges)
    for (const TItem& item : FItems) {
      if (item.Align != pass || item.Item->isEmpty()) continue;
      const QMargins& m = item.Margins;
      const QRect inner = rest.marginsRemoved(m);
      if (Vertical(pass)) {
        const int h = HeightOf(item.Item);
        const bool top = pass == alTop || pass == alMostTop;
        // QRect::bottom() is the last row inside, hence the + 1: with inner ending at 47 and h 20,
        // a bottom control covers 28 to 47.
        Place(item.Item, QRect(inner.left(), top ? inner.top() : inner.bottom() + 1 - h, inner.width(), h));
        // The cap keeps rest from getting a negative height. With rest 50 high from 0, h 20 and
        // margins of 2, a top control covers 2 to 21, takes 24 and leaves 26.
        const int taken = std::min(h + m.top() + m.bottom(), rest.height());
        if (top)
          rest.setTop(rest.top() + taken);
        else
          rest.setBottom(rest.bottom() - taken);
      } else {
        const int w = WidthOf(item.Item);
        const bool left = pass == alLeft || pass == alMostLeft;
        Place(item.Item, QRect(left ? inner.left() : inner.right() + 1 - w, inner.top(), w, inner.height()));
        const int taken = std::min(w + m.left() + m.right(), rest.width());
        if (left)
          rest.setLeft(rest.left() + taken);
        else
          rest.setRight(rest.right() - taken);
      }
    }
  // From here on rest no longer shrinks, so several alClient items get the same room and overlap.
  for (const TItem& item : FItems) {
    if (item.Item->isEmpty()) continue;
    const QRect inner = rest.marginsRemoved(item.Margins);
    const int w = WidthOf(item.Item), h = HeightOf(item.Item);
    switch (item.Align) {
      case alClient:
      case alFit:
      case alFitLeft:
      case alFitRight: Place(item.Item, inner); break;
      case alContents: Place(item.Item, iRect.marginsRemoved(item.Margins)); break;
      case alCenter:
        Place(item.Item, QRect(inner.left() + (inner.width() - w) / 2, inner.top() + (inner.height() - h) / 2, w, h));
        break;
      case alHorzCenter:
        Place(item.Item, QRect(inner.left() + (inner.width() - w) / 2, inner.top(), w, inner.height()));
        break;
      case alVertCenter:
        Place(item.Item, QRect(inner.left(), inner.top() + (inner.height() - h) / 2, inner.width(), h));
        break;
      case alNone:
      case alCustom:
      case alScale:
        // Measured from the container's corner, not from rest, so docked controls do not shift it.
        Place(item.Item,
              QRect(iRect.topLeft() + item.At + QPoint(item.Margins.left(), item.Margins.top()), QSize(w, h)));
        break;
      default: break;  // the edge controls are placed
    }
  }
}

}  // namespace zelq::widgets
