/*
 * Keeps the selected components of the current worksheet page and turns presses, drags and drops
 * on that page into design actions. An event filter on the application finds the component behind
 * the widget that was hit and passes it to PlaceControl or ControlClick. These change FControls,
 * make or free the handles in FCatchers, and tell the inspector. Attach and PageChanged tie the
 * selection to the tab that is showing, and each change of page starts with nothing selected. Both
 * lists can hold entries whose object is gone, so Controls and Catchers are used to get the live
 * ones.
 */
#include "zelq/designer/DesignSelection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include "zelq/model/Messenger.h"

namespace zelq::designer {

using model::TComponent;
using model::TFrame;
using widgets::TWorksheetView;

// The callbacks keep pointers to iGlobals and oHost, so both must outlive the context. They read
// the globals when called, so a later change of design mode is seen at once.
TDesignerContext ShellDesignerContext(widgets::TShellGlobals& iGlobals, TWindowDesignHost& oHost, QWidget* iWindow) {
  widgets::TShellGlobals* g = &iGlobals;
  oHost.PromptOf = [g] { return g->Prompt; };
  oHost.LoadStore = [g] { return g->LoadStore(); };
  oHost.Design = [g] { return g->DesignMode; };
  TDesignerContext context;
  context.Host = &oHost;
  context.LoadStore = [g] { return g->LoadStore(); };
  context.SaveStore = [g](const client::TIniStore& iStore) { g->SaveStore(iStore); };
  context.Window = iWindow;
  return context;
}

// Furniture does not count: a container whose direct children are all drChrome is still empty.
bool IsEmptyContainer(const TComponent& iComponent) {
  for (const TComponent* c : iComponent.Children())
    if (c->Class().DesignRole != model::drChrome) return false;
  return true;
}

TDesignSelection::TDesignSelection(TDesignProgram iProgram, QObject* iParent)
    : QObject(iParent), FProgram(std::move(iProgram)) {
  // Set on the whole application, because presses arrive at the widgets inside the components and
  // not at the page itself.
  qApp->installEventFilter(this);
}

TDesignSelection::~TDesignSelection() {
  // The application object may already be gone when the selection is destroyed at shutdown.
  if (qApp) qApp->removeEventFilter(this);
  // The page may outlive the selection: it hands over no drags of it any more.
  if (TWorksheetView* page = Page()) page->SetDragSource({});
  FreeAllCatchers();
}

std::vector<TDesignCatcher*> TDesignSelection::Catchers() const {
  std::vector<TDesignCatcher*> list;
  for (const auto& c : FCatchers)
    if (c) list.push_back(c);
  return list;
}

void TDesignSelection::FreeAllCatchers() {
  for (auto& c : FCatchers) delete c.data();
  FCatchers.clear();
}

// PageChanged is called by hand because currentChanged does not report a page that is already
// showing.
void TDesignSelection::Attach(widgets::TWorksheetTabs* iTabs) {
  if (FTabs) disconnect(FTabs, nullptr, this, nullptr);
  FTabs = iTabs;
  if (FTabs) connect(FTabs, &QTabWidget::currentChanged, this, &TDesignSelection::PageChanged);
  PageChanged();
}

TWorksheetView* TDesignSelection::Page() const { return qobject_cast<TWorksheetView*>(FPageObject.data()); }

TFrame* TDesignSelection::Frame() const { return Page() ? &Page()->Frame() : nullptr; }

bool TDesignSelection::DesignMode() const { return FProgram.Host && FProgram.Host->DesignMode(); }

// Turning design mode on needs no work here, since the mode is asked for whenever it matters.
void TDesignSelection::DesignModeChanged(bool iOn) {
  if (iOn) return;
  Clear();
  if (FProgram.CloseEditors) FProgram.CloseEditors();
}

// The old page gives up its drag source first, while FPageObject still points to it.
void TDesignSelection::PageChanged() {
  if (TWorksheetView* old = Page()) old->SetDragSource({});
  Clear();
  if (FProgram.CloseEditors) FProgram.CloseEditors();
  // Without this, a rebuild of the page just left would clear the selection on the new one.
  disconnect(FRebuilt);
  disconnect(FShown);
  FPageObject = FTabs ? qobject_cast<TWorksheetView*>(FTabs->currentWidget()) : nullptr;
  TWorksheetView* page = Page();
  if (!page) return;
  page->setAcceptDrops(true);
  // Coming back to a page does not add a second filter: Qt moves one that is already installed.
  page->installEventFilter(this);
  // A component pressed with Ctrl hands itself over to whoever asks for the drag's data.
  page->SetDragSource([this](const QPoint&) -> QMimeData* {
    return FCtrlPressed && DesignMode() ? DragMimeData(*FCtrlPressed) : nullptr;
  });
  // A worksheet read again (undo, redo) has other components: the selection starts anew and
  // the inspector's editors of the old ones close.
  FRebuilt = connect(&page->Frame(), &TFrame::Rebuilt, this, [this] {
    Clear();
    if (FProgram.CloseEditors) FProgram.CloseEditors();
  });
  // A view rebuilt after an edit places its widgets anew, and the handles follow them.
  FShown = connect(page, &TWorksheetView::Shown, this, [this] {
    // Several Shown signals in one turn of the event loop lead to a single refresh of the handles.
    if (FPendingShow) return;
    FPendingShow = true;
    QTimer::singleShot(0, this, [this] {
      FPendingShow = false;
      ShowCatcher();
    });
  });
}

// Live components in the order they were selected; the clipboard commands treat the first as the
// leading one.
std::vector<TComponent*> TDesignSelection::Controls() const {
  std::vector<TComponent*> list;
  for (const auto& c : FControls)
    if (c) list.push_back(c);
  return list;
}

bool TDesignSelection::Selected(const TComponent* iControl) const {
  for (const auto& c : FControls)
    if (c && c == iControl) return true;
  return false;
}

// Also true for a component of another frame than the current page's, so the selection never
// reaches beyond the page that is showing.
bool TDesignSelection::Locked(const TComponent* iControl) const {
  auto* frame = qobject_cast<TFrame*>(model::FrameOf(const_cast<TComponent*>(iControl)));
  return !frame || frame->Locked() || frame != Frame();
}

void TDesignSelection::UpdateInspector() {
  const auto list = Controls();
  // The inspector shows a single component; with none or with two selected it gets null.
  if (FProgram.Inspect) FProgram.Inspect(list.size() == 1 ? list.front() : nullptr);
  emit SelectionChanged();
}

void TDesignSelection::Clear(bool iInspector) {
  FControls.clear();
  FreeAllCatchers();
  if (iInspector && FProgram.Inspect) FProgram.Inspect(nullptr);
  emit SelectionChanged();
}

void TDesignSelection::FreeCatchers(const TComponent* iControl) {
  for (auto it = FCatchers.begin(); it != FCatchers.end();) {
    // Handles whose component has been deleted elsewhere go as well.
    if (!*it || (*it)->Control() == iControl || !(*it)->Control()) {
      delete it->data();
      it = FCatchers.erase(it);
    } else {
      ++it;
    }
  }
}

// An ordinary component gets five handles, four sides and one for moving, so two selected
// components have ten. The frame gets none.
void TDesignSelection::MakeCatchers(TComponent& iControl) {
  if (!Page() || qobject_cast<TFrame*>(&iControl)) return;
  // The presenter moves a tab page only as a whole.
  const bool onlyMove = FProgram.Presenter && iControl.Class().DesignRole == model::drPage;
  for (TPosition p : {poTop, poLeft, poBottom, poRight, poMove}) {
    if (onlyMove && p != poMove) continue;
    auto* catcher = new TDesignCatcher(*this, Page());
    catcher->Load(iControl, p);
    FCatchers.push_back(catcher);
  }
}

// Returns true just for a click with Shift, which extends or reduces the selection; a plain click
// selects this one component and returns false.
bool TDesignSelection::ControlClick(TComponent* iControl, Qt::KeyboardModifiers iModifiers) {
  if (!iControl || !DesignMode() || Locked(iControl)) return false;
  if (!(iModifiers & Qt::ShiftModifier)) {
    PlaceControl(iControl);
    return false;
  }
  if (Controls().empty())
    PlaceControl(iControl);
  else if (!Selected(iControl)) {
    // Drops what has another parent before adding, so the selection stays among siblings. With A
    // and B of one panel selected, Shift on C in another panel leaves C alone.
    CheckControl(iControl);
    AddControl(iControl);
  } else {
    RemoveControl(iControl);
  }
  return true;
}

void TDesignSelection::PlaceControl(TComponent* iControl) {
  if (!iControl || Locked(iControl)) return;
  const auto list = Controls();
  // The component is already the whole selection: its handles are kept and moved into place, and
  // SelectionChanged is not sent.
  if (list.size() == 1 && list.front() == iControl) {
    ShowCatcher();
    return;
  }
  // Not done through Clear, which would set the inspector to null just before AddControl gives it
  // the new component.
  FControls.clear();
  FreeAllCatchers();
  AddControl(iControl);
}

void TDesignSelection::AddControl(TComponent* iControl) {
  if (!iControl || Locked(iControl) || Selected(iControl) || iControl->Class().DesignRole == model::drChrome) return;
  FControls.emplace_back(iControl);
  MakeCatchers(*iControl);
  UpdateInspector();
}

void TDesignSelection::RemoveControl(TComponent* iControl) {
  FControls.erase(std::remove_if(FControls.begin(), FControls.end(),
                                 [&](const QPointer<TComponent>& c) { return !c || c == iControl; }),
                  FControls.end());
  FreeCatchers(iControl);
  UpdateInspector();
}

void TDesignSelection::CheckControl(TComponent* iControl) {
  if (!iControl) return;
  for (TComponent* c : Controls())
    if (c != iControl && c->parent() != iControl->parent()) {
      FControls.erase(std::remove(FControls.begin(), FControls.end(), QPointer<TComponent>(c)), FControls.end());
      FreeCatchers(c);
    }
  UpdateInspector();
}

void TDesignSelection::ControlResize(TComponent* iControl) {
  if (DesignMode() && Selected(iControl)) ShowCatcher();
}

// The view shows an edit on its next loop turn (never under the handler that made it); the
// handles follow its Shown.
void TDesignSelection::ShowCatcher() {
  for (TDesignCatcher* c : Catchers()) c->Refresh();
}

void TDesignSelection::HideCatcher() {
  for (TDesignCatcher* c : Catchers()) c->hide();
}

// False for an empty selection, so a command that asks for an option needs at least one component.
bool TDesignSelection::AllHave(const QString& iOption) const {
  const auto list = Controls();
  if (list.empty()) return false;
  for (const TComponent* c : list)
    if (!c->HasIntOption(iOption)) return false;
  return true;
}

void TDesignSelection::SelectParent() {
  const auto list = Controls();
  if (list.empty() || qobject_cast<TFrame*>(list.front()) || Locked(list.front())) return;
  TComponent* parent = list.front()->ParentComponent();
  // The frame's furniture is never selected: its parent is.
  while (parent && parent->Class().DesignRole == model::drChrome) parent = parent->ParentComponent();
  // Without a parent this does nothing and the selection stays as it is.
  PlaceControl(parent);
  UpdateInspector();
}

// iControl says where to search: in itself if it is a frame, else in its parent if that is one,
// else in the frame it belongs to. An unknown name leaves the selection unchanged.
void TDesignSelection::SelectComponentByName(TComponent* iControl, const QString& iName) {
  auto* frame = qobject_cast<TFrame*>(iControl);
  if (!frame && iControl) frame = qobject_cast<TFrame*>(iControl->ParentComponent());
  if (!frame && iControl) frame = qobject_cast<TFrame*>(model::FrameOf(iControl));
  TComponent* found = frame ? frame->FindComponent(iName) : nullptr;
  if (!found) return;
  if (found->Class().DesignRole == model::drChrome) {
    Clear();
    return;
  }
  // The pages on its way up, innermost first.
  if (FProgram.Host)
    for (TComponent* p = found->ParentComponent(); p && p != frame; p = p->ParentComponent())
      if (p->Class().DesignRole == model::drPage) p->DesignCommand(*FProgram.Host, "ActivatePage");
  // Comes after the pages have been activated, so that the handles are made for a component whose
  // page is showing.
  PlaceControl(found);
}

// Returns false while the focus is in something that takes text, so the key still deletes
// characters there. A read-only text view and a combo box without an edit field do not hold it
// back.
bool TDesignSelection::DeleteKey(QWidget* iFocus) {
  if (!DesignMode()) return false;
  for (QWidget* w = iFocus; w; w = w->parentWidget()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w))
      return false;
    if (auto* t = qobject_cast<QTextEdit*>(w); t && !t->isReadOnly()) return false;
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) return false;
    // The parents of a window belong to another window, and the focus is not inside those.
    if (w->isWindow()) break;
  }
  EditClear();
  return true;
}

void TDesignSelection::DirectRefresh() {
  if (TFrame* frame = Frame(); frame && !FProgram.DirectRefreshClasses.isEmpty())
    model::SendLocalMessageEx(model::mkDirectRefresh, frame, {}, FProgram.DirectRefreshClasses);
}

// The data names the component and its frame and holds no pointer. The caller owns the result,
// which is null for the frame itself.
QMimeData* TDesignSelection::DragMimeData(TComponent& iControl) const {
  TFrame* frame = qobject_cast<TFrame*>(model::FrameOf(&iControl));
  if (!frame || &iControl == frame) return nullptr;
  TDragData d;
  d.Kind = dgComponent;
  d.Name = iControl.Name();
  d.Frame = frame->Name();
  return d.ToMime();
}

void TDesignSelection::StartDrag(TComponent& iControl) {
  QMimeData* mime = DragMimeData(iControl);
  if (!mime || !Page()) {
    // The data has not been handed to a QDrag yet, so it is freed here.
    delete mime;
    return;
  }
  auto* drag = new QDrag(Page());
  drag->setMimeData(mime);
  // The image is held between 2 and 2000 on each side: a widget of 3000 by 1 gives 2000 by 2.
  if (QWidget* w = Page()->WidgetOf(iControl)) {
    // The drag image: the component's size, filled with the selection colour and framed.
    QPixmap image(w->size().boundedTo(QSize(2000, 2000)).expandedTo(QSize(2, 2)));
    image.fill(Page()->palette().color(QPalette::Highlight));
    QPainter frame(&image);
    frame.setPen(Page()->palette().color(QPalette::Dark));
    frame.drawRect(image.rect().adjusted(0, 0, -1, -1));
    frame.end();
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
  }
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

namespace {

// The nearest view wins, so eventFilter can tell widgets of the current page from those in other
// views or dialogs.
TWorksheetView* ViewAbove(QWidget* iWidget) {
  for (QWidget* w = iWidget; w; w = w->parentWidget())
    if (auto* v = qobject_cast<TWorksheetView*>(w)) return v;
  return nullptr;
}

}  // namespace

// Returning true swallows the event, so the widget under the pointer does not see it. The page's
// own drags, drops and resizes come first, then presses and menu requests on widgets within the
// page.
bool TDesignSelection::eventFilter(QObject* iWatched, QEvent* iEvent) {
  const QEvent::Type type = iEvent->type();
  if (iWatched == FPageObject.data() && Page()) {
    // Drops on the page: the view takes them for whatever lies under the point.
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
      auto* e = static_cast<QDragMoveEvent*>(iEvent);
      TDragData data;
      const QPoint at = e->position().toPoint();
      // Tested anew on every move, because the component under the pointer changes as the drag
      // goes on.
      if (TDragData::FromMime(e->mimeData(), data) && AcceptsDrop(data, at)) {
        TComponent* target = TargetAt(at);
        if (auto* taker = qobject_cast<model::IComponentDropTarget*>(target))
          if (TComponent* dragged = Dragged(data)) taker->DragOverComponent(*dragged, InWidgetOf(*target, at));
        e->setDropAction(Qt::CopyAction);
        e->accept();
      } else {
        e->ignore();
      }
      return true;
    }
    if (type == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(iEvent);
      TDragData data;
      if (TDragData::FromMime(e->mimeData(), data) && Drop(data, e->position().toPoint())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
      } else {
        e->ignore();
      }
      return true;
    }
    if (type == QEvent::Resize) {
      // The filter runs before the page has handled the resize, so the handles are refreshed one
      // turn later, when the widgets have their new places.
      QTimer::singleShot(0, this, &TDesignSelection::ShowCatcher);
      return false;
    }
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::ContextMenu)
    return false;
  auto* widget = qobject_cast<QWidget*>(iWatched);
  // The handles lie on the page too, but they take their own presses.
  if (!widget || qobject_cast<TDesignCatcher*>(widget) || !Page() || ViewAbove(widget) != FPageObject.data())
    return false;
  TComponent* control = TWorksheetView::ComponentOf(widget);
  if (!control) return false;
  // A component in a locked frame is treated as outside design mode, and its presses go through to
  // the widget.
  const bool design = DesignMode() && !Locked(control);
  if (type == QEvent::ContextMenu) {
    // Neither furniture nor the frame opens the menu; in design mode the request ends here,
    // otherwise the widget gets it.
    if (control->Class().DesignRole == model::drChrome || qobject_cast<TFrame*>(control)) return design;
    auto* e = static_cast<QContextMenuEvent*>(iEvent);
    // Selected before the menu opens, so that Cut or Clear acts on the component under the
    // pointer.
    if (design) PlaceControl(control);
    if (FProgram.OpenPopup) FProgram.OpenPopup(*control, e->globalPos());
    return true;
  }
  if (!design) return false;
  auto* e = static_cast<QMouseEvent*>(iEvent);
  if (control->Class().DesignRole == model::drChrome) return true;
  if (type == QEvent::MouseButtonDblClick) {
    if (FProgram.Host) control->DoubleClick(*FProgram.Host);
    return true;
  }
  // A widget may claim a plain left press at certain points. It then gets the press even in design
  // mode, and the selection does not change.
  if (auto* own = dynamic_cast<widgets::IOwnPress*>(widget);
      own && e->button() == Qt::LeftButton && !e->modifiers() && own->OwnsPress(e->position().toPoint()))
    return false;
  const bool frame = qobject_cast<TFrame*>(control) != nullptr;
  if (!frame && e->button() == Qt::RightButton) {
    // Selects only; the menu comes with the ContextMenu event, which is handled above.
    PlaceControl(control);
    return true;
  }
  // Forgets an earlier Ctrl press, so that the page's drag source has nothing to hand over after
  // an ordinary press.
  FCtrlPressed = nullptr;
  if (!frame && e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
    PlaceControl(control);
    FCtrlPressed = control;
    // Guarded, since the component may be deleted before the timer fires.
    QPointer<TComponent> dragged(control);
    // The drag runs its own loop: it starts after this press has been handled.
    QTimer::singleShot(0, this, [this, dragged] {
      if (dragged) StartDrag(*dragged);
    });
    return true;
  }
  // A plain click on a tab shows its page, as outside design mode, and selects the tabs.
  if (auto* bar = qobject_cast<QTabBar*>(widget);
      bar && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier)) {
    // The press is swallowed below, so the bar would not change tabs by itself. tabAt gives -1
    // beside the tabs.
    const int tab = bar->tabAt(e->position().toPoint());
    if (tab >= 0 && bar->isTabEnabled(tab)) bar->setCurrentIndex(tab);
  }
  // Applies to the frame as well: a click on its free area selects the frame.
  ControlClick(control, e->modifiers());
  return true;
}

}  // namespace zelq::designer
