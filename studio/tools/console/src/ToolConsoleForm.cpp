/*
 * Runs command text against the server and shows what comes back, with two trees beside the input
 * that help to write it. Text reaches the input from the trees, the grid, a file or the recent
 * list; RunInput checks it, splits it into requests, runs them in order and gives the last reply
 * to ShowResult. The constructor builds the widgets and ends with FormCreate, which restores the
 * settings and fills the trees; FormClose writes the settings back once. The pointers and
 * functions in FHost may be null or empty, and the methods test them before use.
 */
#include "zelq/studio/ToolConsoleForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/ConsoleLines.h"
#include "zelq/client/LogParser.h"
#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/files/TreeSettings.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kForm = "ToolConsoleForm";
// Key of the window's position: LoadConsole reads and FormClose writes under it, so both must use
// the same text. The other settings lie under kSection.
const char* const kClass = "TToolConsoleForm";
const QString kSection = "Form\\ToolConsoleForm";
// The settings store the index into this list, not the number: a stored 3 means "4". Inserting or
// reordering entries changes what stored settings select.
const char* const kPlaces[] = {"0", "1", "2", "4", "6", "8"};

// Path of a subsection: Section("Records") gives "Form\ToolConsoleForm\Records".
QString Section(const char* iSub) { return kSection + "\\" + iSub; }

// Stacks a bar over a body without margins. Both become children of the new panel, whatever parent
// they had, and are deleted with it.
QWidget* Panel(QWidget* iParent, const char* iName, QToolBar* iBar, QWidget* iBody) {
  auto* panel = new QWidget(iParent);
  panel->setObjectName(iName);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  iBar->setParent(panel);
  layout->addWidget(iBar);
  iBody->setParent(panel);
  layout->addWidget(iBody);
  return panel;
}

// Made without a parent; the layout or panel that takes it in becomes the owner. Lines do not
// wrap, so each line on screen is one line of the text.
QPlainTextEdit* Memo(const char* iName, bool iReadOnly) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(iName);
  m->setReadOnly(iReadOnly);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m->setTabChangesFocus(false);
  return m;
}

QTreeView* Tree(const char* iName) {
  auto* t = new QTreeView;
  t->setObjectName(iName);
  t->setHeaderHidden(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setDragEnabled(true);
  // Makes the tree send customContextMenuRequested; the constructor connects that signal and
  // decides there whether a menu opens at all.
  t->setContextMenuPolicy(Qt::CustomContextMenu);
  return t;
}

// The input lines of one request of SplitCommands (each ended by CR LF).
std::vector<std::string> RequestLines(const std::string& iCommand) {
  std::vector<std::string> lines = client::SplitText(iCommand, "\r\n", false, false, false);
  return lines;
}

}  // namespace

TToolConsoleForm::TToolConsoleForm(TToolHost iHost, QWidget* iParent)
    : QMainWindow(iParent, Qt::Window), FHost(std::move(iHost)) {
  setObjectName(kForm);
  // The window deletes itself after an accepted close, so it must be created with new, and a
  // holder of its pointer needs one that notices the deletion, such as QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(400, 300);
  resize(900, 600);

  // The input's bar "Command".
  BarCommand = ToolBar(this, "BarCommand", "Command");
  MenuInputOpen = ToolAction(this, "MenuInputOpen", "Open", "Ctrl+O");
  MenuInputSave = ToolAction(this, "MenuInputSave", "Save", "Ctrl+S");
  auto* fileItems = new QMenu(this);
  fileItems->setObjectName("MenuInputFileItems");
  fileItems->addActions({MenuInputOpen, MenuInputSave});
  MenuInputFile = ToolMenuButton(BarCommand, "MenuInputFile", "File", fileItems);
  // The first five edit entries carry no shortcut, as QPlainTextEdit handles the standard editing
  // keys itself.
  MenuInputCut = ToolAction(this, "MenuInputCut", "Cut");
  MenuInputCopy = ToolAction(this, "MenuInputCopy", "Copy");
  MenuInputPaste = ToolAction(this, "MenuInputPaste", "Paste");
  MenuInputClear = ToolAction(this, "MenuInputClear", "Clear");
  MenuInputSelectAll = ToolAction(this, "MenuInputSelectAll", "Select All");
  MenuInputComment = ToolAction(this, "MenuInputComment", "Change Comment", "Ctrl+M");
  auto* editItems = new QMenu(this);
  editItems->setObjectName("MenuInputEditItems");
  editItems->addActions({MenuInputCut, MenuInputCopy, MenuInputPaste, MenuInputClear, MenuInputSelectAll});
  editItems->addSeparator();
  editItems->addAction(MenuInputComment);
  MenuInputEdit = ToolMenuButton(BarCommand, "MenuInputEdit", "Edit", editItems);
  MenuInputPrior = ToolAction(this, "MenuInputPrior", "<");
  BarCommand->addAction(MenuInputPrior);
  MenuInputRecentItems = new QMenu(this);
  MenuInputRecentItems->setObjectName("MenuInputRecentItems");
  MenuInputRecentClear = ToolAction(this, "MenuInputRecentClear", "Clear List");
  MenuInputRecent = ToolMenuButton(BarCommand, "MenuInputRecent", "Recent", MenuInputRecentItems);
  MenuInputNext = ToolAction(this, "MenuInputNext", ">");
  BarCommand->addAction(MenuInputNext);
  MenuInputRun = ToolAction(this, "MenuInputRun", "Run", "F5");
  BarCommand->addAction(MenuInputRun);
  MenuInputSaveDatabase = ToolAction(this, "MenuInputSaveDatabase", "Save Database");
  BarCommand->addAction(MenuInputSaveDatabase);
  NameBarButtons(BarCommand);
  MemoInput = Memo("MemoInput", false);
  MemoInput->installEventFilter(this);
  // Drag and drop events of a scroll area arrive at its viewport, not at the widget, so
  // eventFilter has to watch the viewport to see them.
  MemoInput->viewport()->installEventFilter(this);
  QWidget* input = Panel(this, "PanelInput", BarCommand, MemoInput);

  // The database tree with its bar "Database".
  BarDatabase = ToolBar(this, "BarDatabase", "Database");
  MenuDatabaseExpand = ToolAction(this, "MenuDatabaseExpand", "Expand");
  MenuDatabaseCollapse = ToolAction(this, "MenuDatabaseCollapse", "Collapse");
  MenuDatabaseRefresh = ToolAction(this, "MenuDatabaseRefresh", "Refresh");
  BarDatabase->addActions({MenuDatabaseExpand, MenuDatabaseCollapse, MenuDatabaseRefresh});
  TreeDatabase = Tree("TreeDatabase");
  FDatabaseModel = new data::TDatabaseTreeModel(this);
  TreeDatabase->setModel(FDatabaseModel);
  // The name column stays and the model's other columns are hidden. This has to follow setModel,
  // since the view has no columns before it.
  for (int c = 1; c < FDatabaseModel->columnCount(); ++c) TreeDatabase->setColumnHidden(c, true);
  TreeDatabase->installEventFilter(this);
  QWidget* left = Panel(this, "PanelLeft", BarDatabase, TreeDatabase);
  left->setMinimumWidth(100);

  // The command tree with its bar "Commands", sorted by name on both levels.
  BarCommands = ToolBar(this, "BarCommands", "Commands");
  MenuCommandsExpand = ToolAction(this, "MenuCommandsExpand", "Expand");
  MenuCommandsCollapse = ToolAction(this, "MenuCommandsCollapse", "Collapse");
  BarCommands->addActions({MenuCommandsExpand, MenuCommandsCollapse});
  TreeCommands = Tree("TreeCommands");
  FCommandModel = new QStandardItemModel(this);
  FCommandModel->setHorizontalHeaderLabels({LnStr("Name")});
  TreeCommands->setModel(FCommandModel);
  TreeCommands->installEventFilter(this);
  QWidget* right = Panel(this, "PanelRight", BarCommands, TreeCommands);
  right->setMinimumWidth(100);

  // The result pages.
  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControl");
  PageControl->setMinimumHeight(100);
  TabRecords = new QWidget;
  TabRecords->setObjectName("TabRecords");
  BarRecords = ToolBar(TabRecords, "BarRecords", "Records");
  GridRecordsView = new widgets::TBandedView;
  GridRecordsView->setObjectName("GridRecordsView");
  // These are also the defaults of the stored options: Records->Load in FormCreate keeps the
  // grid's value for each toggle without a stored key, so SetOptions must come before it.
  widgets::TBandedOptions o;
  o.Editing = false;
  o.Indicator = true;
  o.CellAutoHeight = true;
  o.GroupByBox = false;
  o.FilterBox = false;
  o.FindPanel = false;
  GridRecordsView->SetOptions(o);
  auto* grid = new QWidget;
  grid->setObjectName("GridRecords");
  auto* gridLayout = new QVBoxLayout(grid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(GridRecordsView);
  Records = new TRecordsTools(*this, *GridRecordsView, *BarRecords);
  // Left null when the host has no prompt; a failed export then ends without a message.
  Records->Prompt = FHost.Prompt;
  if (FHost.Connection) Records->UserName = QString::fromStdString(FHost.Connection->User);
  BarRecords->addSeparator();
  auto* placesLabel = new QLabel(LnStr("Decimal Places"), BarRecords);
  placesLabel->setObjectName("LabelDecimalPlaces");
  placesLabel->setContentsMargins(4, 0, 4, 0);
  BarRecords->addWidget(placesLabel);
  MenuDecimalPlaces = new QComboBox(BarRecords);
  MenuDecimalPlaces->setObjectName("MenuDecimalPlaces");
  MenuDecimalPlaces->setAccessibleName(LnStr("Decimal Places"));
  for (const char* p : kPlaces) MenuDecimalPlaces->addItem(p);
  // Index 2 of kPlaces, which is "2". FormCreate uses it as the default when nothing is stored.
  MenuDecimalPlaces->setCurrentIndex(2);
  BarRecords->addWidget(MenuDecimalPlaces);
  auto* recordsLayout = new QVBoxLayout(TabRecords);
  recordsLayout->setContentsMargins(0, 0, 0, 0);
  recordsLayout->setSpacing(0);
  recordsLayout->addWidget(BarRecords);
  recordsLayout->addWidget(grid);
  PageControl->addTab(TabRecords, LnStr("Records"));
  TabStatistic = new QWidget;
  TabStatistic->setObjectName("TabStatistic");
  MemoStatistic = Memo("MemoStatistic", true);
  auto* statLayout = new QVBoxLayout(TabStatistic);
  statLayout->setContentsMargins(0, 0, 0, 0);
  statLayout->addWidget(MemoStatistic);
  PageControl->addTab(TabStatistic, LnStr("Statistic"));

  SplitterDown = new QSplitter(Qt::Vertical);
  SplitterDown->setObjectName("SplitterDown");
  SplitterDown->addWidget(input);
  SplitterDown->addWidget(PageControl);
  SplitterDown->setChildrenCollapsible(false);
  SplitterDown->setSizes({300, 250});
  SplitterAcross = new QSplitter(Qt::Horizontal, this);
  SplitterAcross->setObjectName("SplitterAcross");
  SplitterAcross->addWidget(left);
  SplitterAcross->addWidget(SplitterDown);
  SplitterAcross->addWidget(right);
  SplitterAcross->setChildrenCollapsible(false);
  // Only the middle part has a stretch factor, so it takes the extra width when the window grows
  // while the two tree panels keep theirs.
  SplitterAcross->setStretchFactor(1, 1);
  SplitterAcross->setSizes({200, 500, 200});
  setCentralWidget(SplitterAcross);

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar");
  ButtonClose = new QPushButton(LnStr("Close"), status);
  ButtonClose->setObjectName("ButtonClose");
  status->addPermanentWidget(ButtonClose);
  setStatusBar(status);

  // The pop-ups: one entry a template kind, the command tree's Show Command.
  PopupDatabase = new QMenu(this);
  PopupDatabase->setObjectName("PopupDatabase");
  for (const std::string& item : client::ConsoleTemplateItems()) {
    const QString name = QString::fromStdString(item);
    QAction* a = PopupDatabase->addAction(LnStr(name));
    // The name ends in the untranslated item, while the caption is translated.
    // TreeDatabaseContextPopup cuts the prefix off again to get the item back, so both places must
    // use the same prefix.
    a->setObjectName("MenuPopupDatabase" + name);
    connect(a, &QAction::triggered, this, [this, name] { MenuPopupDatabaseClick(name); });
  }
  PopupCommands = new QMenu(this);
  PopupCommands->setObjectName("PopupCommands");
  MenuPopupCommandsShowCommands = PopupCommands->addAction(LnStr("Show Command"));
  MenuPopupCommandsShowCommands->setObjectName("MenuPopupCommandsShowCommands");

  connect(MenuInputRun, &QAction::triggered, this, &TToolConsoleForm::MenuInputRunClick);
  connect(MenuInputOpen, &QAction::triggered, this, &TToolConsoleForm::MenuInputOpenClick);
  connect(MenuInputSave, &QAction::triggered, this, &TToolConsoleForm::MenuInputSaveClick);
  connect(MenuInputCut, &QAction::triggered, this, [this] {
    MemoInput->setFocus();
    MemoInput->cut();
  });
  connect(MenuInputCopy, &QAction::triggered, this, [this] {
    MemoInput->setFocus();
    MemoInput->copy();
  });
  connect(MenuInputPaste, &QAction::triggered, this, [this] {
    MemoInput->setFocus();
    MemoInput->paste();
  });
  connect(MenuInputClear, &QAction::triggered, this, [this] {
    MemoInput->setFocus();
    // Removes the selected text, not the whole input; without a selection nothing happens. It is
    // an edit step and can be undone.
    MemoInput->textCursor().removeSelectedText();
  });
  connect(MenuInputSelectAll, &QAction::triggered, this, [this] {
    MemoInput->setFocus();
    MemoInput->selectAll();
  });
  connect(MenuInputComment, &QAction::triggered, this, &TToolConsoleForm::MenuInputCommentClick);
  connect(MenuInputPrior, &QAction::triggered, this, &TToolConsoleForm::MenuInputPriorClick);
  connect(MenuInputNext, &QAction::triggered, this, &TToolConsoleForm::MenuInputNextClick);
  connect(MenuInputRecentItems, &QMenu::aboutToShow, this, &TToolConsoleForm::MenuInputRecentPopup);
  connect(MenuInputRecentClear, &QAction::triggered, this, &TToolConsoleForm::MenuInputRecentClearClick);
  connect(MenuInputSaveDatabase, &QAction::triggered, this, [this] {
    if (FHost.SaveDatabase) FHost.SaveDatabase();
  });
  connect(MenuDatabaseExpand, &QAction::triggered, TreeDatabase, &QTreeView::expandAll);
  connect(MenuDatabaseCollapse, &QAction::triggered, TreeDatabase, &QTreeView::collapseAll);
  connect(MenuDatabaseRefresh, &QAction::triggered, this, [this] { LoadDatabaseTree(true); });
  connect(MenuCommandsExpand, &QAction::triggered, TreeCommands, &QTreeView::expandAll);
  connect(MenuCommandsCollapse, &QAction::triggered, TreeCommands, &QTreeView::collapseAll);
  // activated comes from a choice by the user and not from setCurrentIndex, so restoring the
  // stored index in FormCreate does not reformat the grid.
  connect(MenuDecimalPlaces, &QComboBox::activated, this, &TToolConsoleForm::MenuDecimalPlacesClick);
  connect(Records, &TRecordsTools::PrintRequested, this, [this] { Records->Print(LnStr("Console")); });
  connect(Records, &TRecordsTools::ExportRequested, this, [this] { Records->Export(LnStr("Console")); });
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  connect(TreeDatabase, &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    // A scroll area reports the position in viewport coordinates, so the viewport does the
    // mapping; mapping by the tree itself would be off by its frame.
    if (TreeDatabaseContextPopup()) PopupDatabase->popup(TreeDatabase->viewport()->mapToGlobal(iAt));
  });
  connect(TreeDatabase, &QAbstractItemView::doubleClicked, this, &TToolConsoleForm::TreeDatabaseDblClick);
  connect(TreeCommands, &QAbstractItemView::doubleClicked, this, &TToolConsoleForm::TreeCommandsDblClick);
  connect(TreeCommands, &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    // Only a command node (not a group) offers Show Command.
    if (!CommandName(TreeCommands->currentIndex()).isEmpty())
      PopupCommands->popup(TreeCommands->viewport()->mapToGlobal(iAt));
  });
  connect(MenuPopupCommandsShowCommands, &QAction::triggered, this,
          &TToolConsoleForm::MenuPopupCommandsShowCommandsClick);
  // The signal carries no modifiers, so the Ctrl key is read from the application at this moment.
  connect(GridRecordsView->Records(), &QAbstractItemView::doubleClicked, this,
          [this] { GridRecordsViewCellDblClick(QApplication::keyboardModifiers() & Qt::ControlModifier); });
  widgets::AssignFormImages(this);
  // Has to be last: it sets splitter sizes, list indexes and pages and fills both trees, so all
  // widgets, models and Records must exist.
  FormCreate();
}

TToolConsoleForm::~TToolConsoleForm() = default;

// Restores the stored layout, options and recent inputs, then fills the window. Without a Load
// function the sizes and defaults set in the constructor stay.
void TToolConsoleForm::FormCreate() {
  if (FHost.Load) {
    const client::TIniStore store = FHost.Load();
    const auto width = [&](const char* iSub, int iDefault) {
      return store.ReadInteger(Section(iSub).toStdString(), "Width", iDefault);
    };
    // A stored width under 100 is raised to 100, the panels' minimum: 40 gives 100, 260 stays 260.
    // The 500 for the middle is just a weight, as the splitter scales the sizes to the room it
    // has.
    SplitterAcross->setSizes({std::max(100, width("PanelLeft", 200)), 500, std::max(100, width("PanelRight", 200))});
    const int height = store.ReadInteger(Section("PageControl").toStdString(), "Height", 250);
    SplitterDown->setSizes({300, std::max(100, height)});
    Records->Load(store, Section("Records"));
    const int index =
        store.ReadInteger(Section("Records").toStdString(), "DecimalPlaces", MenuDecimalPlaces->currentIndex());
    // The stored index may not fit the list any more; outside the range the default stays. The
    // page below is checked the same way.
    if (index >= 0 && index < MenuDecimalPlaces->count()) MenuDecimalPlaces->setCurrentIndex(index);
    const int page = store.ReadInteger(Section("PageControl").toStdString(), "ActivePage", 0);
    if (page >= 0 && page < PageControl->count()) PageControl->setCurrentIndex(page);
    FRecent.Load(store, Section("Recent").toStdString());
  }
  const QString database = FHost.Connection ? QString::fromStdString(FHost.Connection->Database) : QString();
  setWindowTitle(LnStr("Console") + ": " + database);
  // The entry at the list's current index is shown again, so a window opens with an input from
  // last time. FRecent must be loaded before this.
  if (FRecent.Count() > 0)
    ShowRecent();
  else
    MemoInput->clear();
  MemoStatistic->clear();
  FFile = LnStr("Console") + ".txt";
  LoadDatabaseTree(false);
  LoadCommandTree(false);
}

// The position is restored here and not in the constructor, so whoever creates the window has to
// call this as well.
void TToolConsoleForm::LoadConsole() { inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass); }

void TToolConsoleForm::FormClose() {
  // Deletion after a close is deferred, so a second close event can still arrive. Without this
  // test it would save again, with the recent list already emptied below.
  if (FClosed) return;
  FClosed = true;
  // A window never shown has no sizes of its panels worth keeping.
  const bool shown = isVisible();
  if (shown) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass, PageControl);
  hide();
  if (FHost.Load && FHost.Save) {
    // Loads the store afresh, changes this window's values and saves the whole, so that values
    // other windows have saved since this one opened are not written back in their old state.
    client::TIniStore store = FHost.Load();
    if (shown) {
      const QList<int> across = SplitterAcross->sizes(), down = SplitterDown->sizes();
      // The splitter's parts in the order they were added: 0 is the database panel, 1 the middle,
      // 2 the command panel. In the vertical splitter 1 is the result pages.
      store.WriteInteger(Section("PanelLeft").toStdString(), "Width", across.value(0));
      store.WriteInteger(Section("PanelRight").toStdString(), "Width", across.value(2));
      store.WriteInteger(Section("PageControl").toStdString(), "Height", down.value(1));
    }
    store.WriteInteger(Section("PageControl").toStdString(), "ActivePage", PageControl->currentIndex());
    Records->Save(store, Section("Records"));
    store.WriteInteger(Section("Records").toStdString(), "DecimalPlaces", MenuDecimalPlaces->currentIndex());
    FRecent.Save(store, Section("Recent").toStdString());
    FHost.Save(store);
  }
  // Comes after the save above; the other way round an empty list would be stored.
  FRecent.Clear();
}

void TToolConsoleForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  iEvent->accept();
}

// Does two jobs: drops on the input's viewport, and Enter in a tree or the grid. True means
// handled here and ends the event; false lets the widget treat it as usual.
bool TToolConsoleForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iObject == MemoInput->viewport()) {
    if (iEvent->type() == QEvent::DragEnter || iEvent->type() == QEvent::DragMove) {
      // One cast serves both types, because QDragEnterEvent derives from QDragMoveEvent.
      auto* drag = static_cast<QDragMoveEvent*>(iEvent);
      // A source that is not one of ours, such as text dragged from another program, goes on to
      // the editor's own handling.
      if (!MemoInputDragOver(drag->source())) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (iEvent->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(iEvent);
      if (!MemoInputDragOver(drop->source())) return false;
      MemoInputDragDrop(drop->source(), drop->modifiers() & Qt::ControlModifier);
      drop->acceptProposedAction();
      return true;
    }
  }
  // Every double-click action also runs on Enter.
  if (iEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(iEvent);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (iObject == TreeDatabase) {
        TreeDatabaseDblClick();
        // Ending the event here keeps the tree from acting on Enter as well.
        return true;
      }
      if (iObject == TreeCommands) {
        TreeCommandsDblClick();
        return true;
      }
      if (iObject == GridRecordsView->Records()) {
        GridRecordsViewCellDblClick(key->modifiers() & Qt::ControlModifier);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(iObject, iEvent);
}

void TToolConsoleForm::UpdateAll() {
  LoadDatabaseTree(true);
  LoadCommandTree(true);
}

// Fetches the tree from the server. With iKeepState the tree's state is saved before the model is
// emptied and loaded once the new nodes are there; otherwise the top level is expanded. When the
// request fails, the tree stays empty.
void TToolConsoleForm::LoadDatabaseTree(bool iKeepState) {
  files::TTreeSettings state(*TreeDatabase, false, true, true, true, 0);
  if (iKeepState) state.Save();
  FDatabaseModel->Clear();
  // Without a connection or a runner the tree ends up empty, not with its old nodes.
  if (!FHost.Connection || !FHost.Runner) return;
  client::TCommand command(*FHost.Connection, true);
  command.Input() = client::DatabaseTreeRequest();
  if (FHost.Runner->Run(command, true)) FDatabaseModel->Load(command.Table());
  if (iKeepState)
    state.Load();
  else
    TreeDatabase->expandToDepth(0);
}

// Builds groups with their commands from the reply of SHOW COMMANDS. Rows need not come grouped:
// the rows (A, X), (B, Y), (A, Z) give A with X and Z, and B with Y.
void TToolConsoleForm::LoadCommandTree(bool iKeepState) {
  files::TTreeSettings state(*TreeCommands, false, true, true, true, 0);
  if (iKeepState) state.Save();
  FCommandModel->removeRows(0, FCommandModel->rowCount());
  if (!FHost.Connection || !FHost.Runner) return;
  client::TCommand command(*FHost.Connection, true);
  command.Add("SHOW COMMANDS");
  if (FHost.Runner->Run(command, true)) {
    const client::TCommandTable& t = command.Table();
    const int group = t.FindIndex("Group"), name = t.FindIndex("Name");
    // FindIndex gives a negative number for a field the reply does not have; the tree then stays
    // empty.
    if (group >= 0 && name >= 0) {
      for (int r = 0; r < t.RecordCount(); ++r) {
        const QString g = QString::fromStdString(t.Value(r, group).AsString()),
                      n = QString::fromStdString(t.Value(r, name).AsString());
        QStandardItem* parent = nullptr;
        // Looks for an existing group by its text, so each group name gets one node; the loop ends
        // as soon as parent is set.
        for (int i = 0; i < FCommandModel->rowCount() && !parent; ++i)
          if (FCommandModel->item(i)->text() == g) parent = FCommandModel->item(i);
        if (!parent) {
          parent = new QStandardItem(g);
          parent->setEditable(false);
          FCommandModel->appendRow(parent);
        }
        auto* item = new QStandardItem(n);
        item->setEditable(false);
        item->setData(true, Qt::UserRole);
        parent->appendRow(item);
      }
      // Sorts the groups and, as QStandardItemModel sorts children too, the commands in each. The
      // saved state is loaded after this, when the order is final.
      FCommandModel->sort(0);
    }
  }
  if (iKeepState) state.Load();
}

// A node with a parent is a command, one without is a group. Groups and invalid indexes both give
// an empty name, so callers have a single case to test.
QString TToolConsoleForm::CommandName(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !iIndex.parent().isValid()) return {};
  return iIndex.data().toString();
}

// Puts the text at the cursor, in place of a selection if there is one, and can be undone. Line
// ends become LF, the form in which toPlainText returns them.
void TToolConsoleForm::InsertText(const QString& iText) {
  MemoInput->setFocus();
  QString text = iText;
  text.replace("\r\n", "\n");
  MemoInput->textCursor().insertText(text);
}

void TToolConsoleForm::MenuInputRunClick() { RunInput(); }

// Runs the whole input and returns true when every request succeeded. The checks come first, so a
// refused input sends nothing to the server.
bool TToolConsoleForm::RunInput() {
  const QString text = MemoInput->toPlainText();
  if (text.trimmed().isEmpty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("Empty command."));
    return false;
  }
  const std::string input = text.toStdString();
  // An input shown again from the recent list holds the mask where its password was.
  if (client::HasUntypedSecret(input)) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("Password not typed."));
    return false;
  }
  const client::TStringArray commands = client::SplitCommands(input);
  if (commands.empty() || !FHost.Connection || !FHost.Runner) return false;
  std::unique_ptr<client::TCommand> last;
  for (const std::string& c : commands) {
    auto command = std::make_unique<client::TCommand>(*FHost.Connection, true);
    command->Input() = RequestLines(c);
    // Stops at the first failure. If the second of three requests fails, the first has already
    // run, the third is not sent, the grid keeps its earlier result and the input is not added to
    // the recent list.
    if (!FHost.Runner->Run(*command, true)) return false;
    // Earlier commands are freed here together with their replies; only the last one is shown.
    last = std::move(command);
  }
  ShowResult(*last);
  // Comes after ShowResult, so the previous command is freed only when the grid already has the
  // new table.
  FShown = std::move(last);
  // The whole text becomes one entry, not one for each request.
  FRecent.Add(input);
  return true;
}

// Takes the text of the chosen entry, not its index, so "4" asks for the format of four places.
QString TToolConsoleForm::DecimalFormat() const {
  return QString::fromStdString(client::DecimalPlacesFormat(MenuDecimalPlaces->currentText().toStdString()));
}

// Fills the statistic page and rebuilds the grid's columns from the reply's fields. The field type
// decides on check box, number format and filter operator.
void TToolConsoleForm::ShowResult(const client::TCommand& iCommand) {
  QStringList statistic;
  for (const std::string& line : iCommand.Statistic()) statistic << QString::fromStdString(line);
  MemoStatistic->setPlainText(statistic.join("\n"));
  widgets::TBandedView& v = *GridRecordsView;
  v.BeginUpdate();
  // The old table is taken away first, so the new columns, whose Field numbers count the new
  // reply's fields, never stand over the old one.
  v.SetTable(nullptr);
  const QString places = DecimalFormat();
  const client::TCommandTable& t = iCommand.Table();
  std::vector<widgets::TBandedColumn> columns;
  for (int f = 0; f < t.FieldCount(); ++f) {
    widgets::TBandedColumn c;
    c.Caption = QString::fromStdString(t.Fields()[std::size_t(f)].Name);
    c.Field = f;
    c.Width = 100;
    c.ColIndex = f;
    const client::TFieldType type = t.Fields()[std::size_t(f)].FieldType;
    if (type == client::ftBoolean) {
      c.Check = true;
      c.FilterOperator = "Contains";
    } else if (type == client::ftDouble || type == client::ftInt64 || type == client::ftInteger) {
      c.Kind = data::vkNumber;
      c.FilterOperator = "Greater or equal";
      // A fresh result shows whole numbers without decimals, whatever the list says.
      const QString format = type == client::ftDouble ? places : QString("#,##0");
      // The pattern is captured by value: the column keeps it when the list changes later, until
      // ApplyDecimalFormat replaces the function.
      c.Format = [format](double d) { return widgets::FormatPattern(format, d); };
    } else {
      c.FilterOperator = "Contains";
    }
    columns.push_back(std::move(c));
  }
  v.SetColumns(std::move(columns));
  v.SetTable(iCommand.SharedTable());
  v.EndUpdate();
}

void TToolConsoleForm::MenuDecimalPlacesClick() { ApplyDecimalFormat(); }

// Gives the chosen format to every number column, whole numbers included. Choosing "4" also puts
// that format on an integer column, which is back at "#,##0" with the next result.
void TToolConsoleForm::ApplyDecimalFormat() {
  widgets::TBandedView& v = *GridRecordsView;
  const QString format = DecimalFormat();
  v.BeginUpdate();
  for (int c = 0; c < v.ColumnCount(); ++c)
    if (v.Column(c).Kind == data::vkNumber)
      v.Column(c).Format = [format](double d) { return widgets::FormatPattern(format, d); };
  v.Refresh();
  v.EndUpdate();
}

// Replaces the input by the entry at the list's current index; a negative index means there is
// none, and the input stays. setPlainText also drops the editor's undo history.
void TToolConsoleForm::ShowRecent() {
  if (FRecent.Index() < 0) return;
  MemoInput->setPlainText(QString::fromStdString(FRecent.Text(FRecent.Index())));
}

// Older and Newer move the list's index and return whether there is something to show, so at the
// end of the list the input keeps what was typed.
void TToolConsoleForm::MenuInputPriorClick() {
  if (FRecent.Older()) ShowRecent();
}

void TToolConsoleForm::MenuInputNextClick() {
  if (FRecent.Newer()) ShowRecent();
}

void TToolConsoleForm::MenuInputRecentPopup() {
  // Built anew at each opening. clear() deletes the entries the menu made itself, while
  // MenuInputRecentClear belongs to the window and survives to be added again below.
  MenuInputRecentItems->clear();
  const std::vector<std::string> captions = FRecent.Captions();
  for (int i = 0; i < int(captions.size()); ++i) {
    QAction* a = MenuInputRecentItems->addAction(QString::fromStdString(captions[std::size_t(i)]));
    a->setObjectName("MenuInputRecentList" + QString::number(i));
    a->setCheckable(true);
    a->setChecked(i == FRecent.Index());
    // The captured i is a position in the list as it was at this opening; the rebuild above keeps
    // it in step with the list.
    connect(a, &QAction::triggered, this, [this, i] { MenuInputRecentListClick(i); });
  }
  MenuInputRecentItems->addSeparator();
  MenuInputRecentItems->addAction(MenuInputRecentClear);
}

void TToolConsoleForm::MenuInputRecentListClick(int iEntry) {
  if (FRecent.Select(iEntry)) ShowRecent();
}

// Empties the list but not the input; the menu shows it at its next opening.
void TToolConsoleForm::MenuInputRecentClearClick() { FRecent.Clear(); }

void TToolConsoleForm::MenuInputCommentClick() {
  // "//" goes in front of every selected line, or comes off when every one has it.
  MemoInput->setFocus();
  QTextCursor cursor = MemoInput->textCursor();
  QTextDocument* doc = MemoInput->document();
  const QTextBlock first = doc->findBlock(cursor.selectionStart());
  QTextBlock last = doc->findBlock(cursor.selectionEnd());
  if (cursor.hasSelection() && last.position() == cursor.selectionEnd() && last != first) last = last.previous();
  // Decides for all lines before any is changed: with one uncommented line among them, every line
  // gets a further "//", and the next call takes exactly that one off again.
  bool all = true;
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    if (!b.text().trimmed().startsWith("//")) all = false;
    if (b == last) break;
  }
  QTextCursor edit(doc);
  // Joins the changes of all lines into one undo step.
  edit.beginEditBlock();
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    edit.setPosition(b.position());
    if (all) {
      // The "//" may stand behind blanks: in "  //A" it is found at 2, and removing two characters
      // there leaves "  A". It is found for certain, as the first loop saw it at the start of each
      // trimmed line.
      const int at = int(b.text().indexOf("//"));
      edit.setPosition(b.position() + at);
      edit.setPosition(b.position() + at + 2, QTextCursor::KeepAnchor);
      edit.removeSelectedText();
    } else {
      edit.insertText("//");
    }
    if (b == last) break;
  }
  edit.endEditBlock();
}

// Replaces the input by a text file. When the choice is cancelled or the file cannot be opened,
// the input and FFile stay as they were.
void TToolConsoleForm::MenuInputOpenClick() {
  const QString filter = LnStr("Text File") + " (*.txt);;" + LnStr("All Files") + " (*)";
  QStringList chosen;
  if (FHost.OpenFileNames) {
    chosen = FHost.OpenFileNames(filter, false);
  } else {
    const QString file =
        QFileDialog::getOpenFileName(this, LnStr("Open"), {}, filter, nullptr, QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty()) chosen << file;
  }
  if (chosen.isEmpty()) return;
  QFile f(chosen.front());
  if (!f.open(QIODevice::ReadOnly)) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(model::LnFormat("Error loading file \"%S\".", {chosen.front()}));
    return;
  }
  const QByteArray bytes = f.readAll();
  MemoInput->setPlainText(
      QString::fromStdString(client::DecodeTextFile(std::string_view(bytes.constData(), std::size_t(bytes.size())))));
  // The bare name, without the folder; it is what the next Save proposes.
  FFile = QFileInfo(chosen.front()).fileName();
}

void TToolConsoleForm::MenuInputSaveClick() {
  const QString filter = LnStr("Text File") + " (*.txt)";
  QString file;
  if (FHost.SaveFileName) {
    file = FHost.SaveFileName(filter, FFile);
  } else {
    QFileDialog dialog(this, LnStr("Save"), FFile, filter);
    dialog.setObjectName("SaveDialog");
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("txt");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) file = dialog.selectedFiles().front();
  }
  if (file.isEmpty()) return;
  // Needed for names from FHost.SaveFileName, which have not been through the dialog's default
  // suffix: "a" becomes "a.txt", "a.sql" stays.
  if (QFileInfo(file).suffix().isEmpty()) file += ".txt";
  QFile f(file);
  QByteArray bytes = MemoInput->toPlainText().toUtf8();
  // toPlainText gives LF alone, so no CR is doubled here. With the byte order mark written below,
  // "x" and "y" on two lines become EF BB BF 78 0D 0A 79.
  bytes.replace("\n", "\r\n");
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("\xEF\xBB\xBF" + bytes) < 0) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(model::LnFormat("Unable to save file \"%S\".", {file}));
    return;
  }
  FFile = QFileInfo(file).fileName();
  MemoInput->setFocus();
}

// Decides whether the focused node has a menu and prepares its entries: it takes a log-on, the
// user's administration right and a node kind the console knows.
bool TToolConsoleForm::TreeDatabaseContextPopup() {
  const QModelIndex at = TreeDatabase->currentIndex();
  // Without a LoggedOn function, having a connection counts as logged on.
  const bool loggedOn = FHost.LoggedOn ? FHost.LoggedOn() : FHost.Connection != nullptr;
  if (!loggedOn || !FHost.Connection || !FHost.Connection->Admin || !at.isValid()) return false;
  const auto path = FDatabaseModel->NodePath(at);
  if (!client::IsConsoleNodeKind(path.Kind.toStdString())) return false;
  for (QAction* a : PopupDatabase->actions()) {
    const QString item = a->objectName().mid(QString("MenuPopupDatabase").size());
    // An entry shows when its template for this kind of node is not empty. The names are left
    // empty, as just the emptiness of the result matters here.
    a->setVisible(!client::ConsoleTemplate(item.toStdString(), path.Kind.toStdString(), "", "", "").empty());
    a->setEnabled(loggedOn);
  }
  return true;
}

// Writes the entry's template for the current node over the whole input. Nothing is run: the user
// completes the text and starts it.
void TToolConsoleForm::MenuPopupDatabaseClick(const QString& iItem) {
  const auto path = FDatabaseModel->NodePath(TreeDatabase->currentIndex());
  const std::string text =
      client::ConsoleTemplate(iItem.toStdString(), path.Kind.toStdString(), path.Name.toStdString(),
                              path.Owner.toStdString(), path.OwnerOwner.toStdString());
  if (text.empty()) return;
  MemoInput->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
  MemoInput->setFocus();
}

// Inserts the node's name in brackets at the cursor: a node X gives "[X]". Header nodes insert
// nothing. Enter and a drop on the input come through here too.
void TToolConsoleForm::TreeDatabaseDblClick() {
  const QModelIndex at = TreeDatabase->currentIndex();
  if (!at.isValid()) return;
  const auto path = FDatabaseModel->NodePath(at);
  if (client::IsHeaderNodeKind(path.Kind.toStdString())) return;
  InsertText("[" + path.Name + "]");
}

// Asks the server for the command's parameters and inserts the text built from them. If the
// request fails or a field is missing, the input stays unchanged.
void TToolConsoleForm::TreeCommandsDblClick() {
  const QString name = CommandName(TreeCommands->currentIndex());
  if (name.isEmpty() || !FHost.Connection || !FHost.Runner) return;
  client::TCommand command(*FHost.Connection, true);
  command.Add("SHOW COMMAND").Add("COMMAND=[" + name.toStdString() + "]");
  if (!FHost.Runner->Run(command, true)) return;
  const client::TCommandTable& t = command.Table();
  // The fields are found by name, so their order in the reply does not matter.
  const int parameter = t.FindIndex("Parameter"), properties = t.FindIndex("Properties");
  if (parameter < 0 || properties < 0) return;
  std::vector<client::TCommandParameter> list;
  for (int r = 0; r < t.RecordCount(); ++r)
    list.push_back({t.Value(r, parameter).AsString(), t.Value(r, properties).AsString()});
  InsertText(QString::fromStdString(client::CommandParameterText(name.toStdString(), list)));
}

// Writes the request into the input and runs it like a typed one, so it replaces the text there,
// shows in the grid and, on success, joins the recent list.
void TToolConsoleForm::MenuPopupCommandsShowCommandsClick() {
  const QString name = CommandName(TreeCommands->currentIndex());
  if (name.isEmpty()) return;
  MemoInput->setPlainText(QString::fromStdString(client::ShowCommandText(name.toStdString())).replace("\r\n", "\n"));
  MemoInput->setFocus();
  RunInput();
}

// Judges by the source's current node or cell, not by the dragged data. The source may be the view
// or its viewport, so both are compared; another source, or none, gives false.
bool TToolConsoleForm::MemoInputDragOver(QObject* iSource) const {
  if (iSource == TreeDatabase || iSource == TreeDatabase->viewport()) {
    const QModelIndex at = TreeDatabase->currentIndex();
    return at.isValid() && !client::IsHeaderNodeKind(FDatabaseModel->NodePath(at).Kind.toStdString());
  }
  if (iSource == TreeCommands || iSource == TreeCommands->viewport())
    return !CommandName(TreeCommands->currentIndex()).isEmpty();
  auto* grid = GridRecordsView->Records();
  if (iSource == grid || iSource == grid->viewport())
    return grid->currentIndex().isValid() && GridRecordsView->FocusedRecord() >= 0;
  return false;
}

// Does what the double click on the source does, so the text goes to the input's cursor and not to
// the point of the drop. The brackets concern the grid alone, as the database tree sets its own.
void TToolConsoleForm::MemoInputDragDrop(QObject* iSource, bool iBrackets) {
  if (!MemoInputDragOver(iSource)) return;
  if (iSource == TreeDatabase || iSource == TreeDatabase->viewport())
    TreeDatabaseDblClick();
  else if (iSource == TreeCommands || iSource == TreeCommands->viewport())
    TreeCommandsDblClick();
  else
    GridRecordsViewCellDblClick(iBrackets);
}

// Inserts the text the cell displays, not the value behind it. A cell showing North gives North,
// with Ctrl "[North]"; an empty cell, or no focused record, inserts nothing.
void TToolConsoleForm::GridRecordsViewCellDblClick(bool iBrackets) {
  const QModelIndex at = GridRecordsView->Records()->currentIndex();
  if (!at.isValid() || GridRecordsView->FocusedRecord() < 0) return;
  const QString text = at.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  InsertText(iBrackets ? "[" + text + "]" : text);
}

}  // namespace zelq::studio
