/*
 * Builds and runs the studio's main window: the pages that hold the worksheets, the log-on dialog,
 * and the start window with its menus, panes and look. The window owns the globals and hands them
 * by reference to the pages and the dialog, so connection, prompt, runner and settings store are
 * shared. Log-on and log-off reach the window as global messages, which Messenger turns into
 * visible state; SetDesignMode sends a further message for panes and menus. The log-on, log-off
 * and exit commands close the pages first, and a cancel there ends the command.
 */
#include "zelq/studio/StudioWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "zelq/client/Requests.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/data/KeychainStore.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/SmallDialogs.h"
#include "zelq/widgets/WidgetPrompt.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

using widgets::Named;

QLabel* Caption(const QString& iName, const QString& iText, QWidget* iParent) {
  return Named(new QLabel(LnStr(iText), iParent), iName, iText);
}

}  // namespace

// ---- globals ----

client::TIniStore TStudioGlobals::LoadStore() const {
  // The file is read anew on each call, so a caller sees what was stored since. A failed read is
  // not reported; the readers here pass a default along with the value they ask for.
  client::TIniStore store;
  store.LoadFile(S(Folders.SettingsFile));
  return store;
}

// Writes the whole store. To change one value, load the store, change it and save it at once, as
// ChooseLanguage does; saving a copy taken earlier would undo what was stored in between.
void TStudioGlobals::SaveStore(const client::TIniStore& iStore) const { iStore.SaveFile(S(Folders.SettingsFile)); }

// ---- pages ----

TDesignPageControl::TDesignPageControl(TStudioGlobals& iGlobals, QWidget* iParent)
    : TWorksheetTabs(iParent, StudioGui()), FGlobals(iGlobals) {
  setObjectName("DesignPageControl");
  setDocumentMode(true);
}

// Settings are kept per database and worksheet. Load reads and Close writes through this method,
// so Connection.Database must stay the same while a page is open.
QString TDesignPageControl::SettingsFileOf(const model::TFrame& iFrame) const {
  return model::TFrame::SettingsFile(FGlobals.Folders.WorksheetsFolder, Q(FGlobals.Connection.Database),
                                     iFrame.FileName());
}

// Brings a typed name to the form used for open pages and server files: trimmed and under the
// folder "Studio\". " Sales " becomes "Studio\Sales", while "studio\Sales" has the folder already,
// in other letter case, and keeps it as written. A blank name gives just "Studio\".
QString TDesignPageControl::ServerPath(const QString& iFile) {
  QString f = Q(client::SlashToBackslash(S(iFile.trimmed())));
  return f.startsWith("Studio\\", Qt::CaseInsensitive) ? f : "Studio\\" + f;
}

// Opens a worksheet as a page, or brings the page forward when its path is already open; iStart
// has no effect then. Returns false when the file cannot be loaded.
bool TDesignPageControl::Load(const QString& iFile, bool iStart) {
  const QString path = ServerPath(iFile);
  if (const int open = IndexOf(path); open >= 0) {
    setCurrentIndex(open);
    return true;
  }
  auto frame = NewStudioFrame();
  frame->SetFileName(path);
  frame->SetNeverModified(FGlobals.CommandLine.Batch);
  model::TFrame* raw = frame.get();
  const int index = AddFrame(std::move(frame));
  data::TLoadSteps steps;
  steps.Prepare = PrepareLoadedFrame;
  steps.UpdateCharts = true;
  steps.DirectRefreshClasses = StudioDirectClasses();
  steps.AdoptName = [this, raw](const QString& iName) { return NameFree(raw, iName); };
  steps.LoadSettings = [this](model::TFrame& iFrame) { iFrame.LoadSettings(SettingsFileOf(iFrame), false); };
  if (!data::LoadFrameFile(*raw, path, FGlobals.Connection, FGlobals.Runner, FGlobals.Prompt, steps)) {
    // The page was added before the file was read, so a failed load has to take it out again.
    RemoveAt(index);
    return false;
  }
  raw->SetStart(iStart);
  return true;
}

// Creates a worksheet and saves it at once. The result is that of Save: after false the new page
// is still open but not stored. A path that is already open is brought to the front and nothing is
// created.
bool TDesignPageControl::New(const QString& iFile) {
  const QString path = ServerPath(iFile);
  if (const int open = IndexOf(path); open >= 0) {
    setCurrentIndex(open);
    return true;
  }
  auto frame = NewStudioFrame();
  frame->SetFileName(path);
  // The size of new grid panels: what the user chose last.
  const client::TIniStore store = FGlobals.LoadStore();
  // The last argument is the sum of two flags: header true and filter false give 1, both true give
  // 2. Without stored values the call gets 10 columns, 10 rows and 0.
  InitWorksheet(
      *frame, store.ReadInteger("Grid", "Last\\Columns", 10), store.ReadInteger("Grid", "Last\\Rows", 10),
      int(store.ReadBool("Grid", "Last\\Header", false)) + int(store.ReadBool("Grid", "Last\\Filter", false)));
  model::TFrame* raw = frame.get();
  AddFrame(std::move(frame));
  emit raw->Rebuilt();
  return Save();
}

// Stores the focused frame under its own name. The modified mark goes only after a successful
// save, so after a failed one Close still sees the changes.
bool TDesignPageControl::Save() {
  model::TFrame* f = FocusedFrame();
  if (!f) return false;
  if (!data::SaveFrameFile(*f, f->FileName(), FGlobals.Connection, FGlobals.Runner, FGlobals.Prompt)) return false;
  f->SetModified(false);
  return true;
}

bool TDesignPageControl::SaveAs(const QString& iFile) {
  if (!FocusedFrame()) return false;
  return !RenameFocused(ServerPath(iFile)) || Save();
}

// Save works on the focused page, so the pages are made current in turn and the former one is
// restored at the end. A failure makes the result false but does not stop the others.
bool TDesignPageControl::SaveAll() {
  bool ok = true;
  const int keep = currentIndex();
  for (int i = 0; i < count(); ++i) {
    setCurrentIndex(i);
    // Save stands on the left so that && cannot skip it once ok is false.
    ok = Save() && ok;
  }
  setCurrentIndex(keep);
  return ok;
}

// Closes the focused page and returns false only when the user cancels or a wanted save fails.
// True does not mean that the page is gone: a start worksheet stays with ckNoStart, and with
// ckDesigner outside design mode, yet counts as done so that CloseAll can go on.
bool TDesignPageControl::Close(TCloseKind iKind) {
  model::TFrame* f = FocusedFrame();
  if (!f) return true;
  if (f->Start() && (iKind == ckNoStart || (iKind == ckDesigner && !FGlobals.DesignMode))) return true;
  // Without the Admin flag, with ckNoAsk or in batch mode there is no question, and the changes go
  // with the page.
  if (f->Modified() && FGlobals.Connection.Admin && iKind != ckNoAsk && !FGlobals.CommandLine.Batch) {
    const int answer = FGlobals.Prompt->Ask(LnStr("Save form?"), true);
    // The answers are 0 for yes, 1 for no and 2 for cancel: 2 keeps the page, 0 keeps it if the
    // save fails, and 1 falls through to the closing.
    if (answer == 2) return false;
    if (answer == 0 && !Save()) return false;
  }
  // Written before RemoveAt, as f must not be used after it.
  if (f->Value("LoadSaveSettings").toBool()) f->SaveSettings(SettingsFileOf(*f));
  RemoveAt(currentIndex());
  return true;
}

// Runs from the last page to the first, because removing a page shifts the indexes behind it. With
// three pages and the start worksheet at 0, a ckNoStart run closes 2 and 1, leaves 0 and still
// returns true. The first refusal stops the run; pages closed before it stay closed.
bool TDesignPageControl::CloseAll(TCloseKind iKind) {
  for (int i = count() - 1; i >= 0; --i) {
    setCurrentIndex(i);
    if (!Close(iKind)) return false;
  }
  return true;
}

// ---- log-on ----

TWinLogonForm::TWinLogonForm(TStudioGlobals& iGlobals, QWidget* iParent)
    : TLogonDialog(iGlobals.Session,
                   {"WinLogonForm", "User", true, [&iGlobals] { return iGlobals.LoadStore(); },
                    [&iGlobals](const client::TIniStore& iStore) { iGlobals.SaveStore(iStore); }},
                   iParent) {}

// ---- main window ----

QAction* TWinStartForm::Action(QMenu* iMenu, const QString& iName, const QString& iCaption,
                               void (TWinStartForm::*iSlot)()) {
  QAction* a = iMenu->addAction(LnStr(iCaption));
  a->setObjectName(iName);
  a->setToolTip(LnStr(iCaption));
  // Without a slot the caller connects the action itself, finding it in FActions. UpdateMenus,
  // SetSkin, SetTouch and ChooseLanguage look actions up there too, so the names must match.
  if (iSlot) connect(a, &QAction::triggered, this, iSlot);
  FActions[iName] = a;
  return a;
}

// The steps depend on each other: folders come before the settings file is read, the log before a
// batch prompt that writes to it, the prompt before the runner, and the menus before SetSkin and
// SetTouch, which tick their entries. OwnPrompt holds a prompt made here; one passed in is used
// without being owned.
TWinStartForm::TWinStartForm(const QStringList& iArguments, IUserPrompt* iPrompt)
    : FGlobals(std::make_unique<TStudioGlobals>()) {
  Named(this, "WinStartForm", "Studio");
  setWindowTitle("Studio");
  auto& g = *FGlobals;
  // The globals in the order of the studio's start.
  g.Folders = StudioFolders();
  CreateFolders(g.Folders);
  g.Secrets = std::make_unique<data::TKeychainStore>("CalverinStudio");
  g.Session.SetSecretStore(g.Secrets.get());
  // The session reports log-on and log-off here; as global messages they come back to Messenger of
  // this window.
  g.Session.SetNotify([](client::TSession::TNotice n) {
    SendGlobalMessage(n == client::TSession::snLogon ? mkDatabaseLogon : mkDatabaseLogoff);
  });
  const client::TIniStore store = g.LoadStore();
  g.Session.LoadSettings(store);
  g.Log = std::make_unique<TLog>(g.Folders.LogFolder, g.Connection);
  g.CommandLine = ParseCommandLine(iArguments, g.Connection);
  if (iPrompt)
    g.Prompt = iPrompt;
  else if (g.CommandLine.Batch)
    g.OwnPrompt = std::make_unique<TLogPrompt>(*g.Log);
  else
    g.OwnPrompt = std::make_unique<widgets::TWidgetPrompt>("Studio", this);
  if (!iPrompt) g.Prompt = g.OwnPrompt.get();
  g.Runner.SetPrompt(g.Prompt);
  // The language chosen last applies from the start, so every caption below is translated.
  FLanguage =
      ApplyStudioLanguage(store.ReadInteger("Settings\\Language", "Index", DefaultLanguageIndex(QLocale::system())));

  // Menus.
  QMenu* file = Named(menuBar()->addMenu(LnStr("File")), "MenuFile", "File");
  Action(file, "MenuFileNew", "New", &TWinStartForm::CommandNew);
  Action(file, "MenuFileOpen", "Open", &TWinStartForm::CommandOpen);
  Action(file, "MenuFileSave", "Save", nullptr);
  // Connected by hand, since the target is a method of the pages and no command of this window.
  // FPages is created further down; the lambda reads it when the action is triggered.
  connect(FActions["MenuFileSave"], &QAction::triggered, this, [this] { FPages->Save(); });
  Action(file, "MenuFileSaveAs", "Save As", &TWinStartForm::CommandSaveAs);
  Action(file, "MenuFileSaveAll", "Save All", nullptr);
  connect(FActions["MenuFileSaveAll"], &QAction::triggered, this, [this] { FPages->SaveAll(); });
  Action(file, "MenuFileClose", "Close", nullptr);
  connect(FActions["MenuFileClose"], &QAction::triggered, this, [this] { FPages->Close(ckDesigner); });
  Action(file, "MenuFileCloseAll", "Close All", nullptr);
  connect(FActions["MenuFileCloseAll"], &QAction::triggered, this, [this] { FPages->CloseAll(ckDesigner); });
  file->addSeparator();
  Action(file, "MenuFileExit", "Exit", nullptr);
  connect(FActions["MenuFileExit"], &QAction::triggered, this, &QWidget::close);
  QMenu* edit = Named(menuBar()->addMenu(LnStr("Edit")), "MenuEdit", "Edit");
  Action(edit, "MenuEditUndo", "Undo", nullptr);
  connect(FActions["MenuEditUndo"], &QAction::triggered, this, [this] {
    if (model::TFrame* f = FPages->FocusedFrame()) f->Undo();
  });
  Action(edit, "MenuEditRedo", "Redo", nullptr);
  connect(FActions["MenuEditRedo"], &QAction::triggered, this, [this] {
    if (model::TFrame* f = FPages->FocusedFrame()) f->Redo();
  });
  QMenu* database = Named(menuBar()->addMenu(LnStr("Database")), "MenuDatabase", "Database");
  Action(database, "MenuDatabaseLogon", "Logon", &TWinStartForm::CommandLogon);
  Action(database, "MenuDatabaseLogoff", "Logoff", &TWinStartForm::CommandLogoff);
  Action(database, "MenuDatabaseEditPassword", "Change Password", &TWinStartForm::CommandChangePassword);
  Action(database, "MenuDatabaseRefresh", "Refresh", &TWinStartForm::CommandRefresh);
  Action(database, "MenuDatabaseSave", "Save Database", &TWinStartForm::CommandSaveDatabase);
  QMenu* view = Named(menuBar()->addMenu(LnStr("View")), "MenuView", "View");
  Action(view, "MenuViewDesigner", "Designer", nullptr);
  connect(FActions["MenuViewDesigner"], &QAction::triggered, this, [this] { SetDesignMode(!FGlobals->DesignMode); });
  view->addSeparator()->setObjectName("MenuViewSettings");
  QAction* touch = Action(view, "MenuViewTouch", "Tablet Mode", nullptr);
  touch->setCheckable(true);
  connect(touch, &QAction::triggered, this, [this] { SetTouch(!FTouch, true); });
  QMenu* skin = Named(menuBar()->addMenu(LnStr("Skin")), "MenuSkin", "Skin");
  for (const char* look : {"Default", "Colorful", "Black"}) {
    QAction* a = Action(skin, QString("MenuSkin") + look, look, nullptr);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, look] { SetSkin(look, true); });
  }
  QMenu* language = Named(menuBar()->addMenu(LnStr("Language")), "MenuLanguage", "Language");
  QStringList languages{"English"};
  // English stands first and is no entry of StudioLanguages, so menu position and language index
  // differ by one: position 0 is index -1, position 2 is index 1.
  for (const TStudioLanguage& l : StudioLanguages()) languages << l.Caption;
  for (int i = 0; i < languages.size(); ++i) {
    QAction* a = Action(language, "MenuLanguageList" + QString::number(i), languages[i], nullptr);
    a->setCheckable(true);
    a->setChecked(i == FLanguage + 1);
    connect(a, &QAction::triggered, this, [this, i] { ChooseLanguage(i - 1); });
  }
  QMenu* help = Named(menuBar()->addMenu(LnStr("Help")), "MenuHelp", "Help");
  Action(help, "MenuHelpInfos", "Worksheet Infos", &TWinStartForm::CommandInfos);
  Action(help, "MenuHelpAbout", "About", &TWinStartForm::CommandAbout);
  Action(help, "MenuHelpTest", "Test", &TWinStartForm::CommandTest);

  FBarIcons = Named(addToolBar("Icons"), "BarIcons", "Icons");
  for (const char* name : {"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileClose", "MenuDatabaseLogon",
                           "MenuDatabaseRefresh", "MenuViewDesigner"})
    FBarIcons->addAction(FActions[name]);

  // Panes and centre.
  auto* splitter = Named(new QSplitter(this), "SplitterLeft");
  FPanelLeft = Named(new QWidget, "PanelLeft");
  auto* left = new QVBoxLayout(FPanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  auto* splitterFiles = Named(new QSplitter(Qt::Vertical, FPanelLeft), "SplitterFiles");
  left->addWidget(splitterFiles);
  auto* panelDatabase = Named(new QWidget, "PanelDatabase");
  auto* db = new QVBoxLayout(panelDatabase);
  db->addWidget(Caption("LabelDatabase", "Database", panelDatabase));
  FDatabaseTree = Named(new QTreeView, "WorkDatabaseFrame", "Database");
  FDatabaseModel = new data::TDatabaseTreeModel(this);
  FDatabaseTree->setModel(FDatabaseModel);
  FDatabaseTree->header()->hide();
  FDatabaseTree->setColumnHidden(1, true);
  db->addWidget(FDatabaseTree);
  auto* panelFiles = Named(new QWidget, "PanelFiles");
  auto* files = new QVBoxLayout(panelFiles);
  files->addWidget(Caption("LabelFiles", "Worksheets", panelFiles));
  files->addStretch(1);
  splitterFiles->addWidget(panelDatabase);
  splitterFiles->addWidget(panelFiles);
  splitterFiles->setStretchFactor(0, 1);
  FCentre = Named(new QStackedWidget, "Centre");
  FStartPanel = Named(new QWidget, "WorkFormsFrame");
  auto* startLayout = new QVBoxLayout(FStartPanel);
  auto* logon = Named(new QPushButton(LnStr("Logon")), "ButtonLogon", "Logon");
  logon->setMinimumSize(233, 64);
  connect(logon, &QPushButton::clicked, this, &TWinStartForm::CommandLogon);
  startLayout->addStretch(1);
  startLayout->addWidget(logon, 0, Qt::AlignCenter);
  startLayout->addStretch(1);
  FPages = new TDesignPageControl(g, FCentre);
  FCentre->addWidget(FStartPanel);
  FCentre->addWidget(FPages);
  FPanelRight = Named(new QWidget, "PanelRight");
  auto* right = new QVBoxLayout(FPanelRight);
  right->setContentsMargins(0, 0, 0, 0);
  auto* splitterObjects = Named(new QSplitter(Qt::Vertical, FPanelRight), "SplitterObjects");
  right->addWidget(splitterObjects);
  auto* inspector = Named(new QWidget, "PanelInspector");
  auto* inspectorLayout = new QVBoxLayout(inspector);
  inspectorLayout->addWidget(Caption("LabelProperties", "Properties", inspector));
  inspectorLayout->addStretch(1);
  auto* objects = Named(new QWidget, "PanelObjects");
  auto* objectsLayout = new QVBoxLayout(objects);
  objectsLayout->addWidget(Caption("LabelObjects", "Objects", objects));
  objectsLayout->addStretch(1);
  splitterObjects->addWidget(inspector);
  splitterObjects->addWidget(objects);
  splitterObjects->setStretchFactor(0, 1);
  splitter->addWidget(FPanelLeft);
  splitter->addWidget(FCentre);
  splitter->addWidget(FPanelRight);
  splitter->setStretchFactor(1, 1);
  // The panes' sizes as the window left them, unless in batch mode. A pane is never narrower
  // (or lower) than 50 pixels, so that a stored size of 0 cannot make it vanish.
  if (!g.CommandLine.Batch) {
    const char* form = "Form\\WinStartForm";
    FPaneSizes = {std::clamp(store.ReadInteger(form, "PanelLeft\\Width", 244), 50, 2000),
                  std::clamp(store.ReadInteger(form, "PanelRight\\Width", 244), 50, 2000),
                  std::clamp(store.ReadInteger(form, "PanelFiles\\Height", 313), 50, 2000),
                  std::clamp(store.ReadInteger(form, "PanelObjects\\Height", 313), 50, 2000)};
  }
  splitter->setSizes({FPaneSizes[0], 612, FPaneSizes[1]});
  splitterFiles->setSizes({400, FPaneSizes[2]});
  splitterObjects->setSizes({400, FPaneSizes[3]});
  // The sizes are taken while the panes are shown: hidden panes measure 0.
  auto keep = [this, splitter, splitterFiles, splitterObjects] {
    if (!FPanelLeft->isVisible()) return;
    const QList<int> across = splitter->sizes(), files = splitterFiles->sizes(), objects = splitterObjects->sizes();
    if (across.size() == 3 && across[0] > 0) FPaneSizes[0] = across[0];
    if (across.size() == 3 && across[2] > 0) FPaneSizes[1] = across[2];
    if (files.size() == 2 && files[1] > 0) FPaneSizes[2] = files[1];
    if (objects.size() == 2 && objects[1] > 0) FPaneSizes[3] = objects[1];
  };
  connect(splitter, &QSplitter::splitterMoved, this, keep);
  connect(splitterFiles, &QSplitter::splitterMoved, this, keep);
  connect(splitterObjects, &QSplitter::splitterMoved, this, keep);
  setCentralWidget(splitter);
  FLabelStatus = Named(new QLabel, "LabelStatus");
  Named(statusBar(), "StatusBar")->addWidget(FLabelStatus, 1);
  resize(1100, 800);

  // Both targets are functions, so the frames are those open when a message is sent. They hold
  // this window, which is why the destructor removes them.
  SetMessengerTargets({[this] { return static_cast<QObject*>(this); }, [this] { return FPages->Frames(); }, false});
  // The look: the stored one, unless "CustomSettings.txt" beside the program names another.
  QString look = QString::fromStdString(store.ReadString("Settings\\Skin", "Name", "Colorful"));
  client::TIniStore custom;
  if (custom.LoadFile((QCoreApplication::applicationDirPath() + "/CustomSettings.txt").toStdString()) &&
      custom.ValueExists("Layout", "Skin"))
    look = QString::fromStdString(custom.ReadString("Layout", "Skin", ""));
  g.Styles.AddCustom(custom.Text());
  SetSkin(SkinNameToCaption(CaptionToSkinName(look)), false);
  // Tablet mode: stored, else as "CustomSettings.txt" says (a value that is no Boolean keeps
  // it); the command line's TOUCH=True wins.
  bool tablet = store.ReadBool("Settings\\Skin", "Touch", false);
  if (custom.ValueExists("Layout", "Touch")) tablet = custom.ReadBool("Layout", "Touch", tablet);
  SetTouch(g.CommandLine.Touch || tablet, false);
  FTheme = QString::fromStdString(store.ReadString("Settings\\Theme", "Name", "Default"));
  // The start goes on once the window exists, as the posted start message does.
  QTimer::singleShot(0, this, &TWinStartForm::Start);
}

// Targets and callback are removed before the log-off, so that ending the session sends nothing to
// a window being taken apart. FGlobals is still whole, as members go after this body.
TWinStartForm::~TWinStartForm() {
  SetMessengerTargets({});
  FGlobals->Session.SetNotify({});
  FGlobals->Session.Logoff(false);
}

// Runs from the event loop, after the constructor. In batch mode it does all the work and then
// ends the program; otherwise the designer message sets panes and menus before the log-on dialog
// opens.
void TWinStartForm::Start() {
  if (FGlobals->CommandLine.Batch) {
    RunBatch();
    QCoreApplication::exit(0);
    return;
  }
  SendGlobalMessage(mkDesignerChange);
  CommandLogon();
}

// The log gets its start and end entries and the session is ended whether or not the log-on
// succeeds. The focused frame is expected from the log-on message, which loads the worksheet named
// by the connection; without that name there is no page and the log says so.
int TWinStartForm::RunBatch() {
  auto& g = *FGlobals;
  g.Log->AddStart();
  g.Log->AddConnection(g.CommandLine.Script);
  if (g.Session.Logon(true)) {
    model::TFrame* frame = FPages->FocusedFrame();
    if (!frame)
      g.Log->Add("Message", LnStr("No worksheet."));
    else
      g.Log->Add("Message", LnStr("Script not found."));  // no script component is registered yet
  }
  g.Log->AddEnd();
  g.Session.Logoff(false);
  return 0;
}

// Turns global messages into what the window shows. The log-on and log-off cases call
// SetDesignMode, which sends mkDesignerChange, so panes and menus are set in that case and not
// here twice.
void TWinStartForm::Messenger(const TMessenger& iNotice) {
  auto& c = FGlobals->Connection;
  switch (iNotice.Kind) {
    case mkDatabaseLogon:
      setWindowTitle("Studio");
      FLabelStatus->setText(Q(c.User + "@" + c.Host + ":" + std::to_string(c.Port) + "/" + c.Database));
      FCentre->setCurrentWidget(FPages);
      SetDesignMode(c.Designer);
      LoadDatabaseTree();
      // The worksheet named by the connection opens as the start worksheet, after the pages are in
      // front and the design mode is set. A blank name opens nothing.
      if (!client::Trim(c.Worksheet).empty()) FPages->Load("Studio\\" + Q(client::Trim(c.Worksheet)), true);
      break;
    case mkDatabaseLogoff:
      setWindowTitle("Studio");
      FLabelStatus->clear();
      FCentre->setCurrentWidget(FStartPanel);
      FDatabaseModel->Clear();
      SetDesignMode(false);
      break;
    case mkDatabaseUpdate:
      if (c.Designer) LoadDatabaseTree();
      break;
    case mkDesignerChange:
      // DesignMode has already changed, so visible panes with the mode off are about to be hidden:
      // the last moment to read their sizes.
      if (FPanelLeft->isVisible() && !FGlobals->DesignMode) {
        auto* across = findChild<QSplitter*>("SplitterLeft");
        auto* files = findChild<QSplitter*>("SplitterFiles");
        auto* objects = findChild<QSplitter*>("SplitterObjects");
        FPaneSizes = {across->sizes()[0], across->sizes()[2], files->sizes()[1], objects->sizes()[1]};
      }
      FPanelLeft->setVisible(FGlobals->DesignMode);
      FPanelRight->setVisible(FGlobals->DesignMode);
      if (FGlobals->DesignMode) {
        auto* across = findChild<QSplitter*>("SplitterLeft");
        QList<int> sizes = across->sizes();
        const int total = sizes[0] + sizes[1] + sizes[2];
        // The centre takes what the side panes leave, but at least 50. With a total of 1100 and
        // panes of 244 it gets 612; with a total of 500 only 12 would be left, so it gets 50.
        across->setSizes({FPaneSizes[0], std::max(50, total - FPaneSizes[0] - FPaneSizes[1]), FPaneSizes[1]});
      }
      UpdateMenus();
      break;
    default: break;
  }
}

// For designers only. A failed request empties the tree, so no nodes of an older state stay in
// view.
void TWinStartForm::LoadDatabaseTree() {
  if (!FGlobals->Connection.Designer) return;
  client::TCommand command(FGlobals->Connection, true);
  command.Input() = client::DatabaseTreeRequest();
  if (FGlobals->Runner.Run(command, true))
    FDatabaseModel->Load(command.Table());
  else
    FDatabaseModel->Clear();
  FDatabaseTree->expandToDepth(0);
}

// The message is sent even if the mode has not changed, since the menus also depend on the
// connection and are refreshed this way at log-on and log-off.
void TWinStartForm::SetDesignMode(bool iOn) {
  FGlobals->DesignMode = iOn;
  // The worksheets show their grid lines in design mode.
  FPages->SetDesignMode(iOn);
  SendGlobalMessage(mkDesignerChange);
}

// Visible and enabled are separate: New, Open and Save vanish outside design mode, while Close,
// Logoff and Refresh stay visible and are disabled without a connection.
void TWinStartForm::UpdateMenus() {
  const auto& c = FGlobals->Connection;
  const bool on = c.Active(), design = FGlobals->DesignMode;
  auto set = [&](const char* iName, bool iVisible, bool iEnabled) {
    QAction* a = FActions[iName];
    if (a->isVisible() != iVisible) a->setVisible(iVisible);
    if (a->isEnabled() != iEnabled) a->setEnabled(iEnabled);
  };
  for (const char* n : {"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAs", "MenuFileSaveAll"})
    set(n, design, on);
  set("MenuDatabaseSave", on && c.Admin && design, on);
  for (const char* n : {"MenuFileClose", "MenuFileCloseAll"}) set(n, true, on);
  for (const char* n : {"MenuEditUndo", "MenuEditRedo"}) set(n, design, on);
  set("MenuDatabaseLogoff", true, on);
  set("MenuDatabaseRefresh", true, on);
  set("MenuHelpInfos", true, on);
  const std::string user = client::UpperTrim(c.User);
  set("MenuDatabaseEditPassword", true, on && c.Domain.empty() && user != "SYS" && user != "DEMO");
  set("MenuViewDesigner", on && c.Designer, on);
  if (QMenu* edit = findChild<QMenu*>("MenuEdit")) edit->menuAction()->setVisible(design);
  FBarIcons->setVisible(on);
}

// The open pages belong to the present connection, so they are closed before another log-on. ckAll
// closes start worksheets too. A log-on dialog that is already open is raised instead of being
// opened twice.
void TWinStartForm::CommandLogon() {
  if (!FPages->CloseAll(ckAll)) return;
  if (FLogon) {
    FLogon->raise();
    return;
  }
  FLogon = new TWinLogonForm(*FGlobals, this);
  FLogon->open();
}

void TWinStartForm::CommandLogoff() {
  if (!FGlobals->Connection.Active() || !FPages->CloseAll(ckAll)) return;
  FGlobals->Session.Logoff(true);
}

void TWinStartForm::CommandChangePassword() {
  widgets::OpenPasswordDialog(FGlobals->Session, *FGlobals->Prompt, "WinEditPasswordForm", this);
}

void TWinStartForm::CommandRefresh() {
  // A session the server no longer knows is noticed here and announced.
  if (!FGlobals->Session.CheckAlive()) return;
  for (QObject* f : FPages->Frames()) static_cast<model::TFrame*>(f)->Refresh(StudioDirectClasses());
  // Comes back to Messenger, which loads the database tree again.
  if (FGlobals->DesignMode) SendGlobalMessage(mkDatabaseUpdate);
}

// MayStoreAt is asked before a page is made, so a refused name leaves no page behind. New receives
// the name and derives the path from it once more.
void TWinStartForm::CommandNew() {
  QString name;
  auto& g = *FGlobals;
  if (!g.Prompt->AskText(LnStr("New"), LnStr("Worksheet"), name)) return;
  const QString path = TDesignPageControl::ServerPath(name);
  if (!data::MayStoreAt(name, path, data::nuNew, g.Connection, g.Runner, *g.Prompt)) return;
  FPages->New(name);
}

void TWinStartForm::CommandSaveAs() {
  model::TFrame* frame = FPages->FocusedFrame();
  if (!frame) return;
  auto& g = *FGlobals;
  // Cuts off the 7 characters of "Studio\", which ServerPath puts back: "Studio\Sales" is proposed
  // as "Sales".
  QString name = frame->FileName().mid(QString("Studio\\").size());
  if (!g.Prompt->AskText(LnStr("Save As"), LnStr("Worksheet"), name)) return;
  const QString path = TDesignPageControl::ServerPath(name);
  if (FPages->IndexOf(path) < 0 && !data::MayStoreAt(name, path, data::nuSaveAs, g.Connection, g.Runner, *g.Prompt))
    return;
  FPages->SaveAs(name);
}

void TWinStartForm::CommandSaveDatabase() {
  auto& g = *FGlobals;
  if (!g.Session.CheckAlive()) {
    g.Prompt->ShowMessage(LnStr("Not connected."));
    return;
  }
  // Answer 0 is yes. Another answer skips the request to the server; the worksheets are saved in
  // both cases.
  if (g.Prompt->Ask(LnFormat("Save \"%S\" database?", {Q(g.Connection.Database)}), false) == 0) {
    client::TCommand save(g.Connection, true);
    save.Input() = client::SaveDatabaseRequest();
    g.Runner.Run(save, true);
  }
  FPages->SaveAll();
}

void TWinStartForm::CommandOpen() {
  QString name;
  // A cancelled or blank answer ends here; a blank name would otherwise become the bare folder
  // path.
  if (!FGlobals->Prompt->AskText(LnStr("Open"), LnStr("Worksheet"), name) || name.trimmed().isEmpty()) return;
  FPages->Load(name, false);
}

void TWinStartForm::CommandInfos() {
  widgets::OpenInfos(FPages->FocusedFrame(), FGlobals->DesignMode, *FGlobals->Prompt, this);
}

void TWinStartForm::CommandAbout() { (new widgets::TAboutDialog("WinAboutForm", "Calverin Studio", this))->open(); }

void TWinStartForm::CommandTest() {
  auto* test = Named(new QDialog(this), "WinTestForm", "Test");
  test->setWindowTitle(LnStr("Test"));
  // open() returns at once, so the dialog has to delete itself when it is closed.
  test->setAttribute(Qt::WA_DeleteOnClose);
  test->open();
}

// Stores the choice for the next start and leaves FLanguage alone, so the running program keeps
// its captions. iIndex is -1 for English.
void TWinStartForm::ChooseLanguage(int iIndex) {
  client::TIniStore store = FGlobals->LoadStore();
  store.WriteInteger("Settings\\Language", "Index", iIndex);
  FGlobals->SaveStore(store);
  FGlobals->Prompt->ShowMessage(LnStr("A restart of the program is required to activate the language."));
  for (int i = 0; i <= int(StudioLanguages().size()); ++i)
    FActions["MenuLanguageList" + QString::number(i)]->setChecked(i == FLanguage + 1);
}

void TWinStartForm::SetTouch(bool iTouch, bool iStore) {
  FTouch = iTouch;
  FActions["MenuViewTouch"]->setChecked(iTouch);
  // Rows a finger can hit.
  FDatabaseTree->setStyleSheet(iTouch ? "QTreeView::item { min-height: 32px; }" : QString());
  if (iStore) {
    client::TIniStore store = FGlobals->LoadStore();
    store.WriteBool("Settings\\Skin", "Touch", iTouch);
    FGlobals->SaveStore(store);
  }
}

void TWinStartForm::keyPressEvent(QKeyEvent* iEvent) {
  if (!widgets::RestoreDesignSize(*this, *iEvent)) QMainWindow::keyPressEvent(iEvent);
}

void TWinStartForm::SetSkin(const QString& iCaption, bool iNotify) {
  // The way to the skin name and back gives FSkin the spelling that the comparisons below expect.
  FSkin = SkinNameToCaption(CaptionToSkinName(iCaption));
  QPalette palette = QApplication::style()->standardPalette();
  if (FSkin == "Black") {
    palette = QPalette(QColor(45, 45, 48), QColor(30, 30, 30));
    palette.setColor(QPalette::WindowText, QColor(241, 241, 241));
    palette.setColor(QPalette::Text, QColor(241, 241, 241));
    palette.setColor(QPalette::ButtonText, QColor(241, 241, 241));
    palette.setColor(QPalette::Base, QColor(37, 37, 38));
  } else if (FSkin == "Colorful") {
    palette.setColor(QPalette::Highlight, QColor(43, 87, 154));
    palette.setColor(QPalette::Window, QColor(243, 243, 243));
  }
  setPalette(palette);
  for (const char* look : {"Default", "Colorful", "Black"})
    FActions[QString("MenuSkin") + look]->setChecked(FSkin == look);
  if (iNotify) {
    client::TIniStore store = FGlobals->LoadStore();
    store.WriteString("Settings\\Skin", "Name", FSkin.toStdString());
    FGlobals->SaveStore(store);
    SendGlobalMessage(mkSkinChange);
  }
}

// Pages come first, since they may ask and cancel the closing; then the window's settings are
// written, and the log-off comes last. After a cancel neither settings nor session are touched
// here.
void TWinStartForm::closeEvent(QCloseEvent* iEvent) {
  if (!FPages->CloseAll(ckAll)) {
    iEvent->ignore();
    return;
  }
  // Loaded only now, so that values stored while the window was open are not overwritten by an
  // older copy.
  client::TIniStore store = FGlobals->LoadStore();
  if (!FGlobals->CommandLine.Batch) {
    if (FPanelLeft->isVisible()) {
      auto* across = findChild<QSplitter*>("SplitterLeft");
      auto* files = findChild<QSplitter*>("SplitterFiles");
      auto* objects = findChild<QSplitter*>("SplitterObjects");
      FPaneSizes = {across->sizes()[0], across->sizes()[2], files->sizes()[1], objects->sizes()[1]};
    }
    const char* form = "Form\\WinStartForm";
    store.WriteInteger(form, "PanelLeft\\Width", std::max(50, FPaneSizes[0]));
    store.WriteInteger(form, "PanelRight\\Width", std::max(50, FPaneSizes[1]));
    store.WriteInteger(form, "PanelFiles\\Height", std::max(50, FPaneSizes[2]));
    store.WriteInteger(form, "PanelObjects\\Height", std::max(50, FPaneSizes[3]));
  }
  // The look, the tablet mode and the colour theme as they are now.
  store.WriteString("Settings\\Skin", "Name", FSkin.toStdString());
  store.WriteBool("Settings\\Skin", "Touch", FTouch);
  store.WriteString("Settings\\Theme", "Name", FTheme.toStdString());
  FGlobals->SaveStore(store);
  FGlobals->Session.Logoff(false);
  iEvent->accept();
}

}  // namespace zelq::studio
