/*
 * Provides the window that component editors are built on: pages, bars, grids, check boxes, and
 * the link between the focused row and the inspector. Derived constructors add the controls, then
 * Bind attaches a component, fills them and registers the window as the inspector's listener. From
 * then on a focus change loads the row's target into the inspector, and an inspector change
 * refills the controls. FUpdate mutes the first direction while the second runs, so the two do not
 * chase each other. Closing unregisters the window, stores its position and frees it later by a
 * timer.
 */
#include "zelq/studio/EditorForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/properties/ValueDialogs.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;
using widgets::Named;

// Gives the row to move to, or -1 when there is no move to make. With row 2 of 5 the results are
// 0, 1, 3 and 4 for first, up, down and last; with row 0, first and up both give -1.
int MoveTarget(TMoveKind iKind, int iRow, int iCount) {
  if (iRow < 0 || iRow >= iCount) return -1;
  switch (iKind) {
    case mvFirst: return iRow > 0 ? 0 : -1;
    case mvUp: return iRow > 0 ? iRow - 1 : -1;
    case mvDown: return iRow + 1 < iCount ? iRow + 1 : -1;
    case mvLast: return iRow + 1 < iCount ? iCount - 1 : -1;
  }
  return -1;
}

TEditorForm::TEditorForm(const QString& iFormName, TEditorContext iContext)
    : QWidget(nullptr, Qt::Window), FContext(std::move(iContext)) {
  Named(this, iFormName, "Edit");
  setWindowTitle(LnStr("Edit"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Pages, bars and grids go into this inner widget, so the status bar stays below them whatever
  // is added later.
  FBody = new QWidget(this);
  auto* body = new QVBoxLayout(FBody);
  body->setContentsMargins(2, 2, 2, 2);
  body->setSpacing(2);
  layout->addWidget(FBody, 1);
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(true);
  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", "Close");
  StatusBar->addPermanentWidget(ButtonClose);
  layout->addWidget(StatusBar);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  setMinimumSize(400, 300);
  // The place designed, until a remembered one applies.
  setGeometry(120, 120, 640, 420);
  inspector::TrackListener(this);
}

// Covers a window destroyed without being closed; after a close the listener has been removed
// already.
TEditorForm::~TEditorForm() {
  if (FContext.Inspector) FContext.Inspector->RemoveListener(this);
}

model::TFrame* TEditorForm::Frame() const { return TInspectorTarget(FComponent).Frame(); }

QString TEditorForm::EditedClass() const { return FComponent ? FComponent->ClassName() : QString(); }

// The component is stored first because EditedClass, LoadLists and the grid fill read it. Lists
// are loaded before the controls are filled, and the first rows are focused once the grids have
// rows.
void TEditorForm::Bind(model::TComponent* iComponent) {
  FComponent = iComponent;
  setWindowTitle(iComponent ? iComponent->Name() : QString());
  // The position is looked up by edited class, so it can only be read once the component is set.
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, EditedClass(), PageControl);
  if (FContext.Inspector) FContext.Inspector->AddListener(this);
  LoadLists();
  UpdateControls();
  for (TEditorGrid* g : FGrids) FocusFirstRow(*g);
  // Until this is set, activating the window neither posts to the inspector nor updates it.
  FBound = true;
  // As the window's activation does once it is shown.
  UpdateInspector();
}

// The flag must be set before close, as closeEvent then leaves the worksheet's selection and the
// inspector alone.
void TEditorForm::InspectorClose() {
  FNonModal = true;
  close();
}

void TEditorForm::InspectorChange(const TInspectorTarget&) { UpdateControls(); }

// Rebuilds the choices of the column object named after the grid plus "Band"; a grid without one
// is left alone. Values and descriptions run in parallel: two bands give "-1", "0", "1" beside the
// none text and the two captions.
void TEditorForm::FillBandChoices(TEditorGrid& iGrid, const QVariantList& iBands) {
  auto* band = iGrid.findChild<TGridColumnObject*>(iGrid.objectName() + "Band");
  if (!band) return;
  band->Column.Values = QStringList{"-1"};
  band->Column.Descriptions = QStringList{"<" + LnStr("None") + ">"};
  for (int b = 0; b < iBands.size(); ++b) {
    band->Column.Values << QString::number(b);
    band->Column.Descriptions << iBands[b].toMap().value("Caption").toString();
  }
}

void TEditorForm::UpdateControls() {
  // The old value is put back instead of false, so a nested call does not end the muting of the
  // outer one.
  const bool was = FUpdate;
  FUpdate = true;
  for (const auto& [box, get] : FChecks) box->setChecked(FComponent && get());
  for (TEditorGrid* g : FGrids) FillGrid(*g);
  FillControls();
  FUpdate = was;
}

// Filling is followed by choosing the focus: the row whose target the inspector shows, else the
// first row if FocusFirst is set, else none.
void TEditorForm::FillGrid(TEditorGrid& iGrid) {
  const TInspectorTarget shown = FContext.Inspector ? FContext.Inspector->ActiveObject() : TInspectorTarget();
  const int count = FComponent ? CountOf(iGrid) : 0;
  iGrid.Fill(count);
  int row = -1;
  for (int r = 0; r < count && row < 0 && shown.Valid(); ++r)
    if (TargetOf(iGrid, r) == shown) row = r;
  iGrid.FocusRow(row >= 0 ? row : (count > 0 && FocusFirst ? 0 : -1));
}

// Without pages the first grid added counts as active. With pages it is the first grid inside the
// current page, and null if that page has none.
TEditorGrid* TEditorForm::ActiveGrid() const {
  if (!PageControl) return FGrids.empty() ? nullptr : FGrids.front();
  QWidget* page = PageControl->currentWidget();
  for (TEditorGrid* g : FGrids)
    if (page && page->isAncestorOf(g)) return g;
  return nullptr;
}

void TEditorForm::UpdateInspector() {
  // During a refill the focus moves through states nobody chose; passing those on would change
  // what the inspector shows.
  if (FUpdate || !FContext.Inspector || !FComponent) return;
  TEditorGrid* grid = ActiveGrid();
  if (!grid) {
    // A page of switches: the inspector keeps what it shows.
    if (!PageControl) FContext.Inspector->Clear();
    return;
  }
  const int row = grid->FocusedRow();
  if (row < 0) {
    FContext.Inspector->Clear();
    return;
  }
  FContext.Inspector->Load(TargetOf(*grid, row), true);
}

void TEditorForm::RefreshInspector() {
  if (FContext.Inspector) FContext.Inspector->Model().Refresh();
}

// The inspector is loaded before the refill, because FillGrid focuses the row that matches the
// inspector's object. In the other order the old item would win.
void TEditorForm::SelectNew(const TInspectorTarget& iItem) {
  if (FContext.Inspector) {
    if (iItem.Valid())
      FContext.Inspector->Load(iItem, true);
    else
      FContext.Inspector->Clear();
  }
  UpdateControls();
  // Without an inspector the grids focus the new item themselves.
  if (!FContext.Inspector && iItem.Valid())
    for (TEditorGrid* g : FGrids)
      for (int r = 0; r < g->RowCount(); ++r)
        if (TargetOf(*g, r) == iItem) g->FocusRow(r);
}

// iCount is the number of items left. The item that moved into the deleted place is shown next, or
// the new last one: deleting row 3 of 4 gives min(3, 2) = 2, deleting row 1 of 4 gives 1, and an
// empty list gives -1.
void TEditorForm::AfterDelete(TEditorGrid& iGrid, int iCount, int iDeleted) {
  // The focus is dropped while the grid still has its old rows, so that the old index is not
  // carried over to a different item.
  iGrid.FocusRow(-1);
  if (FContext.Inspector) FContext.Inspector->Clear();
  const int row = iCount > 0 ? std::min(std::max(iDeleted, 0), iCount - 1) : -1;
  if (row >= 0 && FContext.Inspector) FContext.Inspector->Load(TargetOf(iGrid, row), true);
  UpdateControls();
  if (!FContext.Inspector) iGrid.FocusRow(row);
}

void TEditorForm::FocusFirstRow(TEditorGrid& iGrid) {
  if (iGrid.RowCount() > 0) iGrid.FocusRow(0);
}

// Nothing is reloaded if there is no target row or MoveItem refuses; grid and inspector then stay
// as they were.
void TEditorForm::Move(TEditorGrid& iGrid, TMoveKind iKind) {
  const int row = iGrid.FocusedRow();
  const int to = MoveTarget(iKind, row, FComponent ? CountOf(iGrid) : 0);
  if (to < 0 || !MoveItem(iGrid, row, to)) return;
  // The moved item stays the one shown (an item of a collection is known by its place).
  if (FContext.Inspector) FContext.Inspector->Load(TargetOf(iGrid, to), true);
  UpdateControls();
  if (!FContext.Inspector) iGrid.FocusRow(to);
}

// Form name and component together identify an editor, so editors of different kinds can be open
// for one component. Those the inspector has closed are skipped, as they only wait to be freed.
TEditorForm* TEditorForm::FindEditor(const QString& iFormName, const model::TComponent* iComponent) {
  if (!iComponent) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* e = qobject_cast<TEditorForm*>(w);
    if (!e || e->objectName() != iFormName || e->Component() != iComponent || e->FNonModal || !e->isVisible()) continue;
    e->raise();
    e->activateWindow();
    return e;
  }
  return nullptr;
}

QWidget* TEditorForm::AddPage(const QString& iName, const QString& iCaption) {
  // The tab control comes into being with the first page. From then on ActiveGrid goes by the
  // current page instead of taking the first grid.
  if (!PageControl) {
    PageControl = Named(new QTabWidget(FBody), "PageControl");
    FBody->layout()->addWidget(PageControl);
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { UpdateInspector(); });
  }
  auto* page = Named(new QWidget, iName, iCaption);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  PageControl->addTab(page, LnStr(iCaption));
  return page;
}

TEditorGrid* TEditorForm::AddGrid(QWidget* iPage, const QString& iName) {
  QWidget* host = iPage ? iPage : FBody;
  auto* grid = new TEditorGrid(iName, host);
  host->layout()->addWidget(grid);
  // The order of adding counts: without pages the front of this list is the active grid.
  FGrids.push_back(grid);
  connect(grid, &TEditorGrid::FocusedRowChanged, this, [this] { UpdateInspector(); });
  // A refused cell's message stands in the status bar while the cell is in editing.
  connect(grid, &TEditorGrid::CellMessage, this, [this](const QString& iMessage) {
    if (iMessage.isEmpty())
      StatusBar->clearMessage();
    else
      StatusBar->showMessage(iMessage);
  });
  return grid;
}

QToolBar* TEditorForm::AddBar(QWidget* iPage, const QString& iName, const QString& iCaption) {
  QWidget* host = iPage ? iPage : FBody;
  auto* bar = Named(new QToolBar(host), iName, iCaption);
  bar->setWindowTitle(LnStr(iCaption));
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Inserting at the top puts the bar above the grid even when the grid was added first. The
  // host's layout must be a QVBoxLayout, as the cast does not check it.
  static_cast<QVBoxLayout*>(host->layout())->insertWidget(0, bar);
  return bar;
}

QAction* TEditorForm::AddCommand(QWidget* iBar, const QString& iName, const QString& iCaption,
                                 std::function<void()> iRun) {
  auto* a = new QAction(LnStr(iCaption), iBar);
  // The object name is how other code finds the command again with findChild, for instance to give
  // it an icon or to move it.
  a->setObjectName(iName);
  a->setToolTip(LnStr(iCaption));
  iBar->addAction(a);
  connect(a, &QAction::triggered, this, [run = std::move(iRun)] {
    if (run) run();
  });
  return a;
}

// Each entry triggers an existing command, so menu and bar run the same code. A null command makes
// a separator. The text is copied once, so later changes to the command's caption do not reach the
// menu.
QMenu* TEditorForm::AddPopup(TEditorGrid& iGrid, const QString& iName,
                             const std::vector<std::pair<QString, QAction*>>& iEntries) {
  auto* menu = new QMenu(&iGrid);
  menu->setObjectName(iName);
  for (const auto& [name, command] : iEntries) {
    if (!command) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(command->text());
    a->setObjectName(name);
    connect(a, &QAction::triggered, command, &QAction::trigger);
  }
  iGrid.Popup = menu;
  return menu;
}

// An empty iNew leaves the New command out, for bars that have a menu in its place. The names are
// prefix plus command: "Menu" gives "MenuDelete" and "MenuFirst".
void TEditorForm::AddGridCommands(QToolBar* iBar, TEditorGrid& iGrid, const QString& iPrefix,
                                  std::function<void()> iNew, std::function<void()> iDelete) {
  if (iNew) AddCommand(iBar, iPrefix + "New", "New", std::move(iNew));
  iGrid.DeleteAction = AddCommand(iBar, iPrefix + "Delete", "Delete", std::move(iDelete));
  iBar->addSeparator();
  TEditorGrid* grid = &iGrid;
  const std::pair<const char*, TMoveKind> moves[] = {
      {"First", mvFirst}, {"Up", mvUp}, {"Down", mvDown}, {"Last", mvLast}};
  for (const auto& [caption, kind] : moves)
    AddCommand(iBar, iPrefix + caption, caption, [this, grid, kind = kind] { Move(*grid, kind); });
}

QCheckBox* TEditorForm::AddCheck(QWidget* iPage, const QString& iName, const QString& iCaption,
                                 std::function<bool()> iGet, std::function<void(bool)> iSet) {
  QWidget* host = iPage ? iPage : FBody;
  auto* box = Named(new QCheckBox(LnStr(iCaption), host), iName, iCaption);
  host->layout()->addWidget(box);
  FChecks.emplace_back(box, std::move(iGet));
  connect(box, &QCheckBox::toggled, this, [this, set = std::move(iSet)](bool iOn) {
    // UpdateControls sets the box too, and that also emits toggled; without this test a mere
    // refill would write the property back.
    if (FUpdate || !FComponent || !set) return;
    set(iOn);
    RefreshInspector();
  });
  return box;
}

// Returns the message to show, empty on success. The value is brought into the property's form
// first, and one equal to the present value counts as success without a write.
QString TEditorForm::WriteValue(const TInspectorTarget& iTarget, const QString& iProperty, const QVariant& iValue) {
  const model::TPropertyInfo* info = iTarget.Find(iProperty);
  if (!iTarget.Valid() || !info) return LnStr("Invalid property value.");
  const QVariant v = model::NormalisedValue(*info, iValue);
  if (!v.isValid() || info->ReadOnly) return LnStr("Invalid property value.");
  if (v == iTarget.Value(iProperty)) return {};
  if (!iTarget.Write(iProperty, v)) return LnStr("Invalid property value.");
  return {};
}

// A handler in the context takes the place of the dialog. When the dialog is not accepted, oText
// stays untouched.
bool TEditorForm::AskText(const QString& iCaption, const QString& iInitial, QString& oText) {
  if (FContext.AskText) return FContext.AskText(iCaption, iInitial, oText);
  // Stands in when the context has no prompt; declared before the dialog, it outlives it.
  model::TRecordingPrompt nobody;
  inspector::TEditorStringForm dialog(inspector::dpStudio, FContext.Prompt ? *FContext.Prompt : nobody, this);
  dialog.LoadString(iCaption, iInitial, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  oText = inspector::DialogResults().Text;
  return true;
}

void TEditorForm::ShowMessage(const QString& iText) {
  if (FContext.Prompt) FContext.Prompt->ShowMessage(iText);
}

bool TEditorForm::event(QEvent* iEvent) {
  if (iEvent->type() == QEvent::WindowActivate && isVisible() && FBound && FContext.Inspector) {
    // Pending input is posted first, while the inspector still shows the object it belongs to;
    // UpdateInspector may then load another.
    FContext.Inspector->Post();
    UpdateInspector();
  }
  return QWidget::event(iEvent);
}

void TEditorForm::closeEvent(QCloseEvent* iEvent) {
  if (!FNonModal && FContext.Inspector) {
    // Closed by the user: neither the worksheet nor the inspector shows anything.
    FContext.Inspector->Host().ClearSelection(true);
    FContext.Inspector->Clear();
  }
  // The window lives on until the timer fires, so it must stop listening now.
  if (FContext.Inspector) FContext.Inspector->RemoveListener(this);
  // Uses the same class key as Bind, so the next editor for that class opens where this one was.
  inspector::SaveEditorPosition(inspector::hpStudioRules, *this, EditedClass(), PageControl);
  hide();
  iEvent->accept();
  // Freed by a timer, which also runs inside the inspector's wait for its editors.
  QPointer<TEditorForm> self(this);
  // The guarded pointer turns null if the window is destroyed before the timer fires, and deleting
  // null does nothing.
  QTimer::singleShot(0, qApp, [self] { delete self.data(); });
}

}  // namespace zelq::studio
