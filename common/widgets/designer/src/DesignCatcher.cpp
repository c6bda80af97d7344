/*
 * Draws the small handles on a selected control and turns a drag of one into new grid cells for
 * that control. Load binds a handle to a control and an edge, and Refresh then places it over the
 * control's widget. A press opens a frame edit and records the starting cells. Each move works out
 * the cells from that start and from the current ones, writes the grid's ControlCollection and
 * shows the result at once. Release applies the last position and closes the edit, as does
 * destruction during a drag.
 */
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "zelq/designer/DesignSelection.h"
#include "zelq/designer/GridGeometry.h"
#include "zelq/model/Messenger.h"

namespace zelq::designer {

using model::TComponent;
using model::TFrame;

namespace {

// Indexed by TPosition, so the order must stay that of the enum.
const char* const kNames[] = {"CatcherTop", "CatcherLeft", "CatcherBottom", "CatcherRight", "CatcherMove"};

// An edge handle is 19 pixels along its edge and 15 deep; the move handle is square.
QSize SizeOf(TPosition p) {
  if (p == poTop || p == poBottom) return {19, 15};
  if (p == poLeft || p == poRight) return {15, 19};
  return {15, 15};
}

// A filled triangle pointing away from the handle's centre towards the edge it sits on, its tip
// iInside pixels inside that edge, iDepth deep and iWidth wide at its base.
QPolygonF Arrow(const QRectF& r, TPosition p, double iInside, double iDepth, double iWidth) {
  // For the presenter's top handle, 19 by 15 with iInside 5, iDepth 5 and iWidth 10, the tip is at
  // (9.5, 5) and the base runs from x 4.5 to 14.5 at y 10.
  const double cx = r.center().x(), cy = r.center().y(), h = iWidth / 2;
  switch (p) {
    case poTop: {
      const double tip = r.top() + iInside;
      return QPolygonF({{cx, tip}, {cx - h, tip + iDepth}, {cx + h, tip + iDepth}});
    }
    case poBottom: {
      const double tip = r.bottom() - iInside;
      return QPolygonF({{cx, tip}, {cx - h, tip - iDepth}, {cx + h, tip - iDepth}});
    }
    case poLeft: {
      const double tip = r.left() + iInside;
      return QPolygonF({{tip, cy}, {tip + iDepth, cy - h}, {tip + iDepth, cy + h}});
    }
    case poRight: {
      const double tip = r.right() - iInside;
      return QPolygonF({{tip, cy}, {tip - iDepth, cy - h}, {tip - iDepth, cy + h}});
    }
    // The move handle has no single direction; paintEvent draws it with four edge arrows instead.
    case poMove: break;
  }
  return {};
}

bool HasGrab() {
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

}  // namespace

TDesignCatcher::TDesignCatcher(TDesignSelection& iSelection, QWidget* iPage) : QWidget(iPage), FSelection(iSelection) {
  // Qt does not clear the background for this attribute, so paintEvent has to fill the whole
  // rectangle on each of its paths.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(15, 15);
  hide();
}

TDesignCatcher::~TDesignCatcher() {
  // A handle destroyed during a drag still ends the edit that the press began, so BeginEdit keeps
  // its EndEdit.
  if (FMove) Finish();
}

void TDesignCatcher::Load(TComponent& iControl, TPosition iPosition) {
  FControl = &iControl;
  FPosition = iPosition;
  setObjectName(kNames[iPosition]);
  setAccessibleName(kNames[iPosition]);
  // The size must be set before Refresh, which centres the handle by its own width and height.
  resize(SizeOf(iPosition));
  setCursor(iPosition == poMove                           ? Qt::SizeAllCursor
            : iPosition == poTop || iPosition == poBottom ? Qt::SizeVerCursor
                                                          : Qt::SizeHorCursor);
  Refresh();
}

bool TDesignCatcher::Hatched() const {
  if (!FControl) return true;
  TComponent* parent = FControl->ParentComponent();
  if (FSelection.Program().Presenter) {
    // Solid only for a control that lies in a grid cell.
    TCellRect rect;
    return FControl->Class().DesignRole == model::drPage || !parent || !HasCells(*parent) ||
           !TGridCells(*parent).Find(FControl->Name(), rect);
  }
  // The studio goes by the parent alone: a control lying directly on a frame or a page is hatched,
  // whatever cells exist.
  return FControl->Class().DesignRole == model::drPage || !parent || qobject_cast<TFrame*>(parent) ||
         parent->Class().DesignRole == model::drPage;
}

void TDesignCatcher::Refresh() {
  widgets::TWorksheetView* page = FSelection.Page();
  QWidget* target = FControl && page ? page->WidgetOf(*FControl) : nullptr;
  // The position is worked out in the page's coordinates, so a handle belonging to another page is
  // hidden rather than placed.
  if (!target || parentWidget() != page) {
    hide();
    return;
  }
  const int w = target->width(), h = target->height(), hw = width(), hh = height();
  const bool presenter = FSelection.Program().Presenter;
  // The two programs round odd space differently: a 100 pixel wide control leaves 81 beside a 19
  // pixel handle, which gives 41 in the presenter and 40 in the studio.
  auto half = [presenter](int iSpace) { return presenter ? int(std::lround(iSpace / 2.0)) : iSpace / 2; };
  const int dx = half(w - hw), dy = half(h - hh);
  QPoint at;
  switch (FPosition) {
    case poTop: at = {dx, 0}; break;
    case poLeft: at = {0, dy}; break;
    case poBottom: at = {dx, h - hh}; break;
    case poRight: at = {w - hw, dy}; break;
    case poMove: at = {0, 0}; break;
  }
  at = target->mapTo(page, at);
  if (pos() != at) move(at);
  show();
  raise();
}

void TDesignCatcher::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r(0, 0, width(), height());
  const bool presenter = FSelection.Program().Presenter;
  // The studio draws in its look's colours; the presenter in black and white, as its main
  // window sets them.
  const QColor handle = presenter ? QColor(0, 0, 0) : palette().color(QPalette::WindowText);
  const QColor mark = presenter ? QColor(255, 255, 255) : palette().color(QPalette::Base);
  if (Hatched()) {
    if (presenter) {
      p.fillRect(r, handle);
      p.setPen(QPen(mark, 1));
      // Each line joins (d, 0) to (0, d), so d has to run up to width plus height to reach the
      // bottom right corner; at 19 by 15 it takes 8, 16, 24 and 32.
      for (int d = 8; d < width() + height(); d += 8) p.drawLine(QPointF(d, 0), QPointF(0, d));
    } else {
      p.fillRect(r, palette().color(QPalette::Window));
      p.fillRect(r, QBrush(palette().color(QPalette::WindowText), Qt::BDiagPattern));
    }
    return;
  }
  p.fillRect(r, handle);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(mark);
  p.setBrush(mark);
  if (FPosition != poMove) {
    if (presenter)
      p.drawPolygon(Arrow(r, FPosition, 5, 5, 10));
    else
      p.drawPolygon(Arrow(r, FPosition, 5, 4, 8));
    return;
  }
  const double inset = presenter ? 2 : 1;
  const double cx = std::floor(width() / 2.0), cy = std::floor(height() / 2.0);
  p.drawLine(QPointF(inset, cy), QPointF(width() - 1 - inset, cy));
  p.drawLine(QPointF(cx, inset), QPointF(cx, height() - 1 - inset));
  const double depth = presenter ? 3 : 2, wide = presenter ? 6 : 4;
  // One pixel less each way puts the arrows' centre on the cross: for 15 pixels both lie at 7.
  const QRectF arrows(0, 0, width() - 1, height() - 1);
  for (TPosition edge : {poTop, poLeft, poBottom, poRight}) p.drawPolygon(Arrow(arrows, edge, 1, depth, wide));
}

void TDesignCatcher::mousePressEvent(QMouseEvent* iEvent) {
  iEvent->accept();
  // Cleared on every press, so a former Ctrl drag cannot make DragMimeData supply data for this
  // one.
  FDragStart = false;
  if (iEvent->button() != Qt::LeftButton || !FControl || !FSelection.DesignMode()) return;
  if (FPosition == poMove && (iEvent->modifiers() & Qt::ControlModifier)) {
    // Dragged away to another container: drag and drop moves it.
    FDragStart = true;
    FSelection.StartDrag(*FControl);
    return;
  }
  TComponent* grid = FControl->ParentComponent();
  auto* frame = qobject_cast<TFrame*>(model::FrameOf(FControl));
  TCellRect rect;
  // When any of these fails FMove stays false, and the following moves and release change nothing.
  if (!grid || !frame || frame->Locked() || !HasCells(*grid) || !TGridCells(*grid).Find(FControl->Name(), rect)) return;
  // One undo step for the whole drag, taken now: it stays even when the drag ends where it began.
  frame->BeginEdit();
  frame->KeepEditSnapshot();
  FMoveFrame = frame;
  FMoveGrid = grid;
  // FMoveRect stays fixed for the whole drag, while FNow follows each accepted step.
  FMoveRect = rect;
  FNow = rect;
  FMove = true;
  // Qt holds the mouse for the pressed widget until the release anyway; platforms without a
  // pointer of their own (offscreen) have no grab.
  if (HasGrab()) grabMouse();
}

void TDesignCatcher::mouseMoveEvent(QMouseEvent* iEvent) {
  iEvent->accept();
  if (FMove) DoMove(iEvent->globalPosition().toPoint());
}

void TDesignCatcher::mouseReleaseEvent(QMouseEvent* iEvent) {
  iEvent->accept();
  if (FMove) {
    // The release point may differ from the last move's, so it is applied before the edit ends.
    DoMove(iEvent->globalPosition().toPoint());
    Finish();
  }
}

void TDesignCatcher::mouseDoubleClickEvent(QMouseEvent* iEvent) {
  iEvent->accept();
  // Qt delivers the second press of a double click here and not to mousePressEvent, so it starts
  // no drag.
  if (FControl && FSelection.Program().Host && FSelection.DesignMode())
    FControl->DoubleClick(*FSelection.Program().Host);
}

QMimeData* TDesignCatcher::DragMimeData(const QPoint&) {
  return FDragStart && FControl ? FSelection.DragMimeData(*FControl) : nullptr;
}

void TDesignCatcher::DoMove(const QPoint& iGlobal) {
  widgets::TWorksheetView* page = FSelection.Page();
  if (!FControl || !FMoveGrid || !FMoveFrame || !page || FControl->ParentComponent() != FMoveGrid) return;
  QWidget* gridWidget = page->WidgetOf(*FMoveGrid);
  if (!gridWidget) return;
  const QPoint at = gridWidget->mapFromGlobal(iGlobal);
  // An edge handle looks up one axis only; the other stays -1.
  int column = -1, row = -1;
  if (FPosition == poMove) {
    GridCellAt(gridWidget, at, column, row);
  } else if (FPosition == poTop || FPosition == poBottom) {
    row = GridRowAt(gridWidget, at.y());
  } else {
    column = GridColumnAt(gridWidget, at.x());
  }
  // Read anew at each step, because the previous step has already changed the collection.
  const TGridCells cells(*FMoveGrid);
  const TCellRect next = cells.Drag(FControl->Name(), FPosition, FMoveRect, FNow, column, row);
  // Moves that leave the cells as they are write nothing.
  if (next == FNow || !next.Valid()) return;
  const QVariantList items = WithCell(FMoveGrid->Value("ControlCollection").toList(), FControl->Name(), next);
  if (!FMoveFrame->SetProperty(*FMoveGrid, "ControlCollection", items)) return;
  // Advanced only after the frame has accepted the change, so a refused step leaves FNow at the
  // cells last written.
  FNow = next;
  ShowInCells(gridWidget, page->WidgetOf(*FControl), next);
  // All handles of the selection follow, since the control's new size shifts the other edges too.
  for (TDesignCatcher* c : FSelection.Catchers()) c->Refresh();
}

void TDesignCatcher::Finish() {
  // Cleared first, so the destructor does not end the same edit again.
  FMove = false;
  if (HasGrab()) releaseMouse();
  // The edit ends: the worksheet is marked modified when the cells changed.
  if (FMoveFrame) FMoveFrame->EndEdit();
  FMoveFrame = nullptr;
  FMoveGrid = nullptr;
}

}  // namespace zelq::designer
