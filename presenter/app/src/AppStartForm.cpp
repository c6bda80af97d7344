// The presenter's main window in the phone form factor: its tool bar, the panel presenter, the
// Back and Menu keys, and what the tool bar's buttons do.
#include "zelq/presenter/AppStartForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/presenter/AppLoadFileForm.h"
#include "zelq/presenter/AppSettingsForm.h"
#include "zelq/presenter/PhoneLayout.h"
#include "zelq/presenter/StartForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::presenter {

using model::LnStr;
using widgets::Named;

namespace {

// The pictures of the tool bar's buttons in the presenter's list "Menus".
constexpr int kInfo = 61, kPanel = 67, kExit = 63, kRefresh = 6, kOpen = 18, kClose = 19;

// Makes one 48-pixel button of the tool bar. A negative picture number, as "<" and ">" pass, shows
// the text instead; the hint serves as name text and, translated, as tool tip.
QToolButton* ToolButton(const QString& iName, const QString& iHint, int iPicture, const QString& iText,
                        QWidget* iParent) {
  auto* b = Named(new QToolButton(iParent), iName, iHint);
  b->setFixedSize(48, 48);
  b->setIconSize({32, 32});
  b->setAutoRaise(true);
  if (iPicture >= 0)
    b->setIcon(widgets::Picture(widgets::plPresenterMenus, iPicture));
  else
    b->setText(iText);
  b->setToolTip(LnStr(iHint));
  return b;
}

}  // namespace

TPhoneToolBar::TPhoneToolBar(QWidget* iParent) : QWidget(iParent) {
  setObjectName("ToolBar");
  setFixedHeight(48);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The buttons that need a connection share this container, so UpdatePhoneToolbar can hide them
  // together while the settings button stays in reach.
  ToolBarFile = Named(new QWidget(this), "ToolBarFile");
  auto* file = new QHBoxLayout(ToolBarFile);
  file->setContentsMargins(0, 0, 0, 0);
  file->setSpacing(0);
  ButtonPanel = ToolButton("ButtonPanel", "More", kPanel, {}, ToolBarFile);
  ButtonPanelDec = ToolButton("ButtonPanelDec", "Narrower", -1, "<", ToolBarFile);
  ButtonPanelInc = ToolButton("ButtonPanelInc", "Wider", -1, ">", ToolBarFile);
  ButtonLogoff = ToolButton("ButtonLogoff", "Logoff", kExit, {}, ToolBarFile);
  ButtonRefresh = ToolButton("ButtonRefresh", "Refresh", kRefresh, {}, ToolBarFile);
  ButtonOpen = ToolButton("ButtonOpen", "Open", kOpen, {}, ToolBarFile);
  ButtonClose = ToolButton("ButtonClose", "Close", kClose, {}, ToolBarFile);
  for (QToolButton* b : {ButtonPanel, ButtonPanelDec, ButtonPanelInc}) file->addWidget(b);
  file->addStretch(1);
  for (QToolButton* b : {ButtonLogoff, ButtonRefresh, ButtonOpen, ButtonClose}) file->addWidget(b);
  ButtonSettings = ToolButton("ButtonSettings", "Settings", kInfo, {}, this);
  row->addWidget(ToolBarFile, 1);
  // Holds the settings button at the right while the file part is hidden.
  row->addStretch(0);
  row->addWidget(ButtonSettings);
  // The panel buttons and the file part start hidden.
  for (QWidget* w : {static_cast<QWidget*>(ButtonPanel), static_cast<QWidget*>(ButtonPanelDec),
                     static_cast<QWidget*>(ButtonPanelInc), ToolBarFile})
    w->hide();
}

// Only tool tips change, since the buttons show pictures or the signs "<" and ">". A new button
// needs a row here as well as in the constructor.
void TPhoneToolBar::Translate() {
  const std::pair<QToolButton*, const char*> hints[] = {{ButtonPanel, "More"},      {ButtonPanelDec, "Narrower"},
                                                        {ButtonPanelInc, "Wider"},  {ButtonLogoff, "Logoff"},
                                                        {ButtonRefresh, "Refresh"}, {ButtonOpen, "Open"},
                                                        {ButtonClose, "Close"},     {ButtonSettings, "Settings"}};
  for (const auto& [button, hint] : hints) button->setToolTip(LnStr(hint));
}

// Stays hidden until Open, as it is meant to cover the whole window.
TPresenter::TPresenter(QWidget* iWindow) : QWidget(iWindow) {
  setObjectName("Presenter");
  hide();
}

void TPresenter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Black at 128 of 255, about half opaque, so the window beneath shows through dimmed.
  p.fillRect(rect(), QColor(0, 0, 0, 128));
}

// A tap on the dimmed area dismisses the panel.
void TPresenter::mousePressEvent(QMouseEvent*) { Close(); }

// Shows a second build of the panel above the dimmed window. A call while one is showing does
// nothing, so at most one such widget exists; Close deletes it.
void TPresenter::Open(widgets::TWorksheetView& iView, model::TComponent& iPanel) {
  if (Active()) return;
  QWidget* window = parentWidget();
  FPanel = iView.Build(iPanel, window);
  FPanel->setObjectName("PresenterPanel");
  // Over the layer it hides what lies beneath.
  FPanel->setAutoFillBackground(true);
  FPanel->setBackgroundRole(QPalette::Window);
  // The layer is raised first and the panel after it; the other way round the panel would lie
  // under the dimming.
  raise();
  show();
  FPanel->raise();
  FPanel->show();
  UpdateSize();
}

// The layer covers the window, tool bar included, while the panel starts below the 48-pixel bar at
// 70 % of the width: in a window of 480 by 854 it gets 336 by 806.
void TPresenter::UpdateSize() {
  QWidget* window = parentWidget();
  setGeometry(0, 0, window->width(), window->height());
  if (!FPanel) return;
  const int width = int(window->width() * 0.7), height = std::max(0, window->height() - 48);
  // Size limits left on the panel would clamp the geometry set below, so they are lifted first.
  FPanel->setMinimumSize(0, 0);
  FPanel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  FPanel->setGeometry(0, 48, width, height);
}

void TPresenter::Close() {
  if (!Active()) return;
  hide();
  // The panel shown was made for the layer; the worksheet keeps its own.
  delete FPanel.data();
  FPanel = nullptr;
  // Sent last, so that CheckPanel, which is connected to it, finds the panel gone and sets the
  // tool bar's buttons anew.
  emit Closed();
}

// ---- the main window ----

void TStartForm::BuildPhone() {
  auto& g = Globals();
  // No menus, panes, icons or status: a screen of the phone's size with its tool bar on top.
  menuBar()->hide();
  statusBar()->hide();
  SetIconBarShown(false);
  if (IconBar()) IconBar()->hide();
  FPanelLeft->hide();
  FPanelRight->hide();
  // The tool bar above the client area (the menu bar stays, hidden: the action rows live in it).
  QWidget* client = takeCentralWidget();
  auto* screen = Named(new QWidget(this), "PanelScreen");
  auto* column = new QVBoxLayout(screen);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // From this assignment on Phone() is true and Designs() false. FPresenter has to follow before
  // keys or resizes are handled, because BackKey, MenuKey and CheckPanel use it without a test.
  FToolBar = new TPhoneToolBar(screen);
  column->addWidget(FToolBar);
  column->addWidget(client, 1);
  // A main window deletes the central widget it replaces, which is why the client area was taken
  // out first and now sits in the column below the tool bar.
  setCentralWidget(screen);
  setFixedSize(g.FormFactor.Screen);
  FPresenter = new TPresenter(this);
  auto& t = *FToolBar;
  // All but the presenter's own buttons do nothing while it shows a panel.
  auto command = [this](void (TStartForm::*iCommand)()) {
    return [this, iCommand] {
      if (!FPresenter->Active()) (this->*iCommand)();
    };
  };
  connect(t.ButtonSettings, &QToolButton::clicked, this, command(&TStartForm::ButtonSettingsClick));
  connect(t.ButtonRefresh, &QToolButton::clicked, this, command(&TStartForm::MenuRefreshClick));
  connect(t.ButtonOpen, &QToolButton::clicked, this, command(&TStartForm::ButtonOpenClick));
  // Close takes an argument and so cannot go through the command helper; it repeats the same test.
  connect(t.ButtonClose, &QToolButton::clicked, this, [this] {
    if (!FPresenter->Active()) Tabs()->Close(ckDesigner);
  });
  connect(t.ButtonLogoff, &QToolButton::clicked, this, [this] {
    if (!FPresenter->Active()) CommandLogoff();
  });
  connect(t.ButtonPanel, &QToolButton::clicked, this, command(&TStartForm::ButtonPanelClick));
  connect(t.ButtonPanelDec, &QToolButton::clicked, this, command(&TStartForm::ShrinkPanel));
  connect(t.ButtonPanelInc, &QToolButton::clicked, this, command(&TStartForm::WidenPanel));
  // Also brings back the "More" button that ButtonPanelClick hides.
  connect(FPresenter, &TPresenter::Closed, this, &TStartForm::CheckPanel);
  // A worksheet shown, opened or closed, and every new size, place the panel anew.
  connect(Tabs(), &QTabWidget::currentChanged, this, [this] {
    // The open panel was built from the worksheet just left, so it goes at once. The check is
    // queued to run after the tab change has been dealt with.
    FPresenter->Close();
    QMetaObject::invokeMethod(this, &TStartForm::CheckPanel, Qt::QueuedConnection);
  });
  // Resize and show events of the tabs reach eventFilter this way.
  Tabs()->installEventFilter(this);
  LogonButton()->setFixedSize(233, 64);
  UpdatePhoneToolbar();
}

// True on desktops and also in the phone layout until BuildPhone has set the tool bar.
bool TStartForm::Designs() const { return !Phone(); }

void TStartForm::ShowLogonDialog(widgets::TLogonDialog& iDialog) {
  if (Phone())
    iDialog.show();
  else
    iDialog.open();
}

// Logged off, only the settings button remains. The setting of ButtonOpen matters for logged-on
// users alone, as its container is hidden otherwise.
void TStartForm::UpdatePhoneToolbar() {
  if (!FToolBar) return;
  const auto& c = Globals().Connection;
  FToolBar->ToolBarFile->setVisible(c.Active());
  FToolBar->ButtonLogoff->setVisible(c.Active());
  FToolBar->ButtonOpen->setVisible(c.Active() && c.Designer);
}

// May be called at any time and as often as needed. With the panel open it only fits the size;
// otherwise it works out which panel buttons the focused worksheet gets.
void TStartForm::CheckPanel() {
  if (!FToolBar) return;
  if (FPresenter->Active()) {
    FPresenter->UpdateSize();
    return;
  }
  model::TFrame* frame = Tabs()->FocusedFrame();
  QWidget* view = Tabs()->currentWidget();
  // Asks again every 20 milliseconds until the load is over, leaving the buttons as they are. The
  // timer is bound to the window and so does not fire after its end.
  if (frame && frame->Loading()) {
    // Its components come with the end of the load.
    QTimer::singleShot(20, this, &TStartForm::CheckPanel);
    return;
  }
  TPanelButtons buttons;
  // The qualified name is needed, since the member of the same name would hide the free function.
  if (frame && view && Tabs()->isVisible()) buttons = presenter::CheckPanel(*frame, view->size());
  FToolBar->ButtonPanel->setVisible(buttons.More);
  FToolBar->ButtonPanelDec->setVisible(buttons.Sizes);
  FToolBar->ButtonPanelInc->setVisible(buttons.Sizes);
}

// No pointer is kept: the dialog deletes itself on closing.
void TStartForm::ButtonSettingsClick() { (new TAppSettingsForm(*this))->show(); }

void TStartForm::ButtonOpenClick() {
  if (!Globals().Connection.Active()) {
    Globals().Prompt->ShowMessage(LnStr("Not connected."));
    return;
  }
  auto* form = new TAppLoadFileForm(Globals(), *Tabs(), this);
  // Browsing starts in the folder of the focused worksheet, or at the top when there is none.
  form->LoadFile(Tabs()->FocusedFrame() ? Tabs()->FocusedFrame()->FileName() : QString());
  form->show();
}

void TStartForm::ButtonPanelClick() {
  model::TFrame* frame = Tabs()->FocusedFrame();
  auto* view = qobject_cast<widgets::TWorksheetView*>(Tabs()->currentWidget());
  model::TComponent* panel = frame ? FilterPanel(*frame) : nullptr;
  if (!panel || !view) return;
  FPresenter->Open(*view, *panel);
  // Hidden while the panel shows; Closed leads to CheckPanel, which decides on it again.
  FToolBar->ButtonPanel->hide();
}

namespace {
// The panel's width changed by one step, within 1 and 70 % of the worksheet's width.
void StepPanel(TDesignTabControl& iTabs, int iStep) {
  model::TFrame* frame = iTabs.FocusedFrame();
  model::TComponent* panel = frame ? FilterPanel(*frame) : nullptr;
  QWidget* view = iTabs.currentWidget();
  if (!panel || !view) return;
  const int width = int(panel->Value("Width").toLongLong());
  int next = width;
  // Steps of 50 that stop at 1: a width of 120 goes to 70, then 20, then 1.
  if (iStep < 0 && width > 1) next = width - std::min(50, width - 1);
  const int limit = int(view->width() * 0.7);
  // In a view 480 wide the limit is 336, so 300 grows by 36 only. A panel already wider than the
  // limit is left alone here.
  if (iStep > 0 && width < limit) next = width + std::min(50, limit - width);
  // At either end nothing changes, so no property is set.
  if (next != width) frame->SetProperty(*panel, "Width", qlonglong(next));
}
}  // namespace

void TStartForm::ShrinkPanel() { StepPanel(*Tabs(), -1); }
void TStartForm::WidenPanel() { StepPanel(*Tabs(), 1); }

// Undoes one level per press: first the open panel, then the focused worksheet, then the
// connection. A start worksheet is not closed for a user who is no designer, so there Back logs
// off. False lets the key go on to the shell window.
bool TStartForm::BackKey() {
  if (FPresenter->Active()) {
    FPresenter->Close();
    return true;
  }
  const auto& c = Globals().Connection;
  if (model::TFrame* f = Tabs()->FocusedFrame(); f && !(f->Start() && !c.Designer)) {
    Tabs()->Close(ckDesigner);
    return true;
  }
  if (c.Active()) {
    CommandLogoff();
    return true;
  }
  return false;
}

// Works as a switch: it closes an open panel, or else presses "More" if that button is visible, so
// the key follows the same rules as the button.
bool TStartForm::MenuKey() {
  if (FPresenter->Active()) {
    FPresenter->Close();
    return true;
  }
  if (FToolBar->ButtonPanel->isVisible()) {
    FToolBar->ButtonPanel->click();
    return true;
  }
  return false;
}

void TStartForm::keyPressEvent(QKeyEvent* iEvent) {
  if (Phone()) {
    // The hardware Back key (Escape here) and the Menu key.
    const int key = iEvent->key();
    if ((key == Qt::Key_Back || key == Qt::Key_Escape) && BackKey()) return;
    if (key == Qt::Key_Menu && MenuKey()) return;
  }
  TShellWindow::keyPressEvent(iEvent);
}

// The check is queued, so the tabs handle their new size before it is measured. The event itself
// is passed on as usual.
bool TStartForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (FToolBar && iObject == Tabs() && (iEvent->type() == QEvent::Resize || iEvent->type() == QEvent::Show))
    QMetaObject::invokeMethod(this, &TStartForm::CheckPanel, Qt::QueuedConnection);
  return TShellWindow::eventFilter(iObject, iEvent);
}

void TStartForm::TranslatePhone() {
  if (!FToolBar) return;
  FToolBar->Translate();
  LogonButton()->setText(LnStr("Logon to Database"));
}

}  // namespace zelq::presenter
