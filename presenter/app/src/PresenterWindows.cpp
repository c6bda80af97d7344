/*
 * Builds the desktop main window with its worksheet tabs and log-on dialog, and keeps menus,
 * panels and tabs in step with the session. The window owns the globals, and the tabs work on the
 * same connection, prompt and settings folders. Logging on or off makes the session send a notice,
 * which goes out as a global message and comes back to Messenger, where the window changes its
 * state. Design mode takes the same way through SetDesignMode. Worksheets are closed before a
 * log-on, a log-off or the end of the window, and a cancelled save question stops that step.
 */
#include "zelq/presenter/PresenterWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/data/KeychainStore.h"
#include "zelq/data/WaitCursor.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/SmallDialogs.h"
#include "zelq/widgets/WidgetPrompt.h"

namespace zelq::presenter {

using namespace zelq::model;

namespace {

// fromStdString reads the bytes as UTF-8, so texts from the connection and the store must be in
// that encoding.
QString Q(const std::string& s) { return QString::fromStdString(s); }

using widgets::Named;

}  // namespace

// Reads the settings file anew at each call. Code that changes a setting loads a store, writes its
// own keys and saves it at once, so that keys written elsewhere in the meantime are kept.
client::TIniStore TAppGlobals::LoadStore() const {
  client::TIniStore store;
  store.LoadFile(Folders.SettingsFile.toStdString());
  return store;
}

// Takes a complete store, not just the changed keys, so pass one that came fresh from LoadStore.
void TAppGlobals::SaveStore(const client::TIniStore& iStore) const {
  iStore.SaveFile(Folders.SettingsFile.toStdString());
}

// ---- tabs ----

TDesignTabControl::TDesignTabControl(TAppGlobals& iGlobals, QWidget* iParent)
    : TWorksheetTabs(iParent, PresenterGui()), FGlobals(iGlobals) {
  setObjectName("DesignTabControl");
  // The tabs stay hidden until the log-on message shows them in place of the log-on button.
  setVisible(false);
}

// The path depends on the connected database as well as on the worksheet's name, so it has to be
// asked for while the connection still names the database the worksheet came from.
QString TDesignTabControl::SettingsFileOf(const model::TFrame& iFrame) const {
  return model::TFrame::SettingsFile(FGlobals.Folders.WorksheetsFolder, Q(FGlobals.Connection.Database),
                                     iFrame.FileName());
}

// Opens a worksheet in a new tab, or activates the tab that already has it. Returns false only
// when loading failed, and the new tab is then removed again. Slashes are turned first, so that
// Sales/Month and Sales\Month find the same tab; the stored path is then App\Sales\Month.
bool TDesignTabControl::Load(const QString& iFile, bool iStart) {
  const QString file = Q(client::SlashToBackslash(iFile.toStdString()));
  if (const int open = IndexOf(file); open >= 0) {
    // A worksheet already open is not read again, and iStart is not applied: it keeps the start
    // mark it has.
    setCurrentIndex(open);
    return true;
  }
  data::TKeptWait wait;  // through every request of the load
  auto frame = NewPresenterFrame();
  frame->SetFileName(file);
  // The rule reads the connection each time it is asked, so it follows a later log-on with other
  // rights.
  frame->SetModifyRule([this] { return FGlobals.Connection.Designer && FGlobals.Desktop; });
  // Taken before the move, since frame is empty once AddFrame owns the worksheet.
  model::TFrame* raw = frame.get();
  const int index = AddFrame(std::move(frame));
  // These steps give the general loader what belongs to the presenter: the preparation, the
  // classes to refresh directly, the check for a free tab name and the place of the settings.
  data::TLoadSteps steps;
  steps.Prepare = PrepareLoadedWorksheet;
  steps.DirectRefreshClasses = PresenterDirectClasses();
  steps.AdoptName = [this, raw](const QString& iName) { return NameFree(raw, iName); };
  steps.LoadSettings = [this](model::TFrame& iFrame) { iFrame.LoadSettings(SettingsFileOf(iFrame), false); };
  if (!data::LoadFrameFile(*raw, "App\\" + file, FGlobals.Connection, FGlobals.Runner, FGlobals.Prompt, steps)) {
    RemoveAt(index);
    return false;
  }
  // Marked only after a successful load. Close reads the mark to decide whether this tab may go.
  raw->SetStart(iStart);
  return true;
}

// Adds an empty worksheet and stores it at once. It does not look whether the name is taken;
// MenuNewClick asks MayStoreAt before. False means that saving failed, and the tab is open all the
// same.
bool TDesignTabControl::New(const QString& iFile) {
  const QString file = Q(client::SlashToBackslash(iFile.toStdString()));
  auto frame = NewPresenterFrame();
  frame->SetFileName(file);
  frame->SetModifyRule([this] { return FGlobals.Connection.Designer && FGlobals.Desktop; });
  InitWorksheet(*frame);
  model::TFrame* raw = frame.get();
  AddFrame(std::move(frame));
  // Emitted after AddFrame, because a Qt signal reaches only what is connected at that moment.
  emit raw->Rebuilt();
  // Save works on the focused tab, so this line relies on AddFrame having made the new tab the
  // current one.
  return Save();
}

// Stores the focused worksheet. The modified mark is cleared only after success, so after a
// failure Close still asks. Returns false without a tab.
bool TDesignTabControl::Save() {
  model::TFrame* f = FocusedFrame();
  if (!f) return false;
  if (!data::SaveFrameFile(*f, "App\\" + f->FileName(), FGlobals.Connection, FGlobals.Runner, FGlobals.Prompt))
    return false;
  f->SetModified(false);
  return true;
}

// Renames the focused tab and then saves it under the new name. When RenameFocused returns false,
// nothing is saved and the result is still true; false means no tab or a failed save.
bool TDesignTabControl::SaveAs(const QString& iFile) {
  if (!FocusedFrame()) return false;
  return !RenameFocused(Q(client::SlashToBackslash(iFile.trimmed().toStdString()))) || Save();
}

// Save knows only the focused tab, so each tab is made current in turn and the first choice is
// restored at the end. Returns true when no tab is open.
bool TDesignTabControl::SaveAll() {
  const int keep = currentIndex();
  bool ok = true;
  for (int i = 0; i < count(); ++i) {
    setCurrentIndex(i);
    // Save stands before && so that it runs even when ok is already false. With three tabs and a
    // failure in the second, the third is still saved and the result is false.
    ok = Save() && ok;  // a failure changes nothing for the others
  }
  setCurrentIndex(keep);
  return ok;
}

// Closes the focused tab. False means only that the user cancelled; having no tab, or a start
// worksheet that has to stay, counts as true, so that CloseAll carries on.
bool TDesignTabControl::Close(TCloseKind iKind) {
  model::TFrame* f = FocusedFrame();
  if (!f) return true;
  const bool designer = FGlobals.Connection.Designer;
  // The start worksheet stays for ckNoStart, and for ckDesigner when the user is no designer. With
  // ckAll it is closed like any other.
  if (f->Start() && (iKind == ckNoStart || (iKind == ckDesigner && !designer))) return true;
  if (FGlobals.Desktop && designer && f->Modified()) {
    // Answer 2 keeps the tab open, 0 saves first, and any other answer closes without saving.
    const int answer = FGlobals.Prompt->Ask(LnStr("Save worksheet?"), true);
    if (answer == 2) return false;
    if (answer == 0) Save();
  }
  // Kept before the removal, which changes the current index. Closing tab 3 activates tab 2;
  // closing tab 0 gives max(0, -1) = 0, the tab that moved up.
  const int index = currentIndex();
  // The settings are read from the worksheet, so this has to come before RemoveAt.
  if (f->Value("LoadSaveSettings").toBool()) f->SaveSettings(SettingsFileOf(*f));
  RemoveAt(index);
  // The nearest tab before the closed one becomes active.
  if (count()) setCurrentIndex(std::max(0, index - 1));
  return true;
}

// Runs from the last tab down, so that a removal shifts no tab still to be visited. If the user
// cancels at one tab, those after it are already closed and those before it stay open.
bool TDesignTabControl::CloseAll(TCloseKind iKind) {
  for (int i = count() - 1; i >= 0; --i) {
    setCurrentIndex(i);
    if (!Close(iKind)) return false;
  }
  return true;
}

// This method and the three after it act on the focused worksheet and do nothing when no tab is
// open.
void TDesignTabControl::AddModified() {
  if (model::TFrame* f = FocusedFrame()) f->AddModified();  // the frame's rule: a designer on a desktop
}
void TDesignTabControl::AddUndo() {
  if (model::TFrame* f = FocusedFrame()) f->AddUndo();
}
void TDesignTabControl::Undo() {
  if (model::TFrame* f = FocusedFrame()) f->Undo();
}
void TDesignTabControl::Redo() {
  if (model::TFrame* f = FocusedFrame()) f->Redo();
}

// ---- log-on ----

TDesktopLogonForm::TDesktopLogonForm(TAppGlobals& iGlobals, QWidget* iParent)
    : TLogonDialog(iGlobals.Session,
                   {"DesktopLogonForm", "Username", false, [&iGlobals] { return iGlobals.LoadStore(); },
                    [&iGlobals](const client::TIniStore& iStore) { iGlobals.SaveStore(iStore); }},
                   iParent) {}

// ---- main window ----

QAction* TStartForm::Action(QMenu* iMenu, const QString& iName, const QString& iText, const QKeySequence& iKey) {
  // The caption is translated once, when the action is made, which is why a new language needs a
  // restart.
  QAction* a = iMenu->addAction(LnStr(iText));
  a->setObjectName(iName);
  if (!iKey.isEmpty()) a->setShortcut(iKey);
  // Later code finds the action by this name and uses the pointer without a check, so each name
  // used in UpdateMainMenu, UpdateLanguage or the icon bar must have been made here first.
  FActions[iName] = a;
  return a;
}

// The order matters: globals and session first, then the actions, icon bar and panels, then the
// message targets, and only then SetDesignMode, whose message touches all of these.
TStartForm::TStartForm(IUserPrompt* iPrompt) : FGlobals(std::make_unique<TAppGlobals>()) {
  Named(this, "StartForm", "Calverin");
  auto& g = *FGlobals;
  // The application globals first.
  g.Folders = PresenterFolders();
  CreateFolders(g.Folders);
  // A prompt passed in stays the caller's and must outlive the window. Otherwise the globals own
  // the one made here.
  if (iPrompt) {
    g.Prompt = iPrompt;
  } else {
    g.OwnPrompt = std::make_unique<widgets::TWidgetPrompt>("Calverin", this);
    g.Prompt = g.OwnPrompt.get();
  }
  g.Runner.SetPrompt(g.Prompt);
  g.Secrets = std::make_unique<data::TKeychainStore>("CalverinApp");
  g.Session.SetSecretStore(g.Secrets.get());
  // Turns the session's notices into global messages. Anything other than snLogon is sent as a
  // log-off.
  g.Session.SetNotify([](client::TSession::TNotice n) {
    SendGlobalMessage(n == client::TSession::snLogon ? mkDatabaseLogon : mkDatabaseLogoff);
  });
  client::TIniStore store = g.LoadStore();
  g.Session.LoadSettings(store);
  g.DesignMode = g.Desktop;

  QMenu* file = Named(menuBar()->addMenu(LnStr("File")), "MenuFile", "File");
  Action(file, "MenuFileNew", "New", QKeySequence("Ctrl+N"));
  Action(file, "MenuFileOpen", "Open", QKeySequence("Ctrl+O"));
  Action(file, "MenuFileSave", "Save", QKeySequence("Ctrl+S"));
  Action(file, "MenuFileSaveAs", "Save As");
  Action(file, "MenuFileSaveAll", "Save All");
  Action(file, "MenuFileClose", "Close", QKeySequence("Ctrl+W"));
  Action(file, "MenuFileCloseAll", "Close All");
  file->addSeparator();
  Action(file, "MenuFileExit", "Exit");
  connect(FActions["MenuFileNew"], &QAction::triggered, this, &TStartForm::MenuNewClick);
  connect(FActions["MenuFileSaveAs"], &QAction::triggered, this, &TStartForm::MenuSaveAsClick);
  connect(FActions["MenuFileOpen"], &QAction::triggered, this, [this] {
    QString name;
    // Cancelling and a blank name both do nothing. The false marks an ordinary worksheet, which
    // Close(ckDesigner) may close for every user.
    if (FGlobals->Prompt->AskText(LnStr("Open"), LnStr("Worksheet"), name) && !name.trimmed().isEmpty())
      FTabs->Load(name.trimmed(), false);
  });
  connect(FActions["MenuFileSave"], &QAction::triggered, this, [this] {
    // The mode is looked up at the click, in addition to the menu entry being hidden outside
    // design mode.
    if (FGlobals->DesignMode) FTabs->Save();
  });
  connect(FActions["MenuFileSaveAll"], &QAction::triggered, this, [this] {
    if (FGlobals->DesignMode) FTabs->SaveAll();
  });
  connect(FActions["MenuFileClose"], &QAction::triggered, this, [this] { FTabs->Close(ckDesigner); });
  connect(FActions["MenuFileCloseAll"], &QAction::triggered, this, [this] { FTabs->CloseAll(ckDesigner); });
  // Exit goes through closeEvent, so the save questions and the storing of the window's place
  // apply here too.
  connect(FActions["MenuFileExit"], &QAction::triggered, this, &QWidget::close);
  QMenu* edit = Named(menuBar()->addMenu(LnStr("Edit")), "MenuEdit", "Edit");
  Action(edit, "MenuEditUndo", "Undo", QKeySequence("Ctrl+Z"));
  Action(edit, "MenuEditRedo", "Redo", QKeySequence("Ctrl+Y"));
  connect(FActions["MenuEditUndo"], &QAction::triggered, this, [this] {
    if (FGlobals->DesignMode) FTabs->Undo();
  });
  connect(FActions["MenuEditRedo"], &QAction::triggered, this, [this] {
    if (FGlobals->DesignMode) FTabs->Redo();
  });
  QMenu* database = Named(menuBar()->addMenu(LnStr("Database")), "MenuDatabase", "Database");
  Action(database, "MenuDatabaseLogon", "Logon");
  Action(database, "MenuDatabaseLogoff", "Logoff");
  Action(database, "MenuDatabaseEditPassword", "Change Password");
  Action(database, "MenuDatabaseRefresh", "Refresh", QKeySequence("F5"));
  connect(FActions["MenuDatabaseEditPassword"], &QAction::triggered, this, [this] {
    widgets::OpenPasswordDialog(FGlobals->Session, *FGlobals->Prompt, "DesktopEditPasswordForm", this);
  });
  connect(FActions["MenuDatabaseLogon"], &QAction::triggered, this, &TStartForm::MenuLogonClick);
  connect(FActions["MenuDatabaseLogoff"], &QAction::triggered, this, &TStartForm::MenuLogoffClick);
  connect(FActions["MenuDatabaseRefresh"], &QAction::triggered, this, &TStartForm::MenuRefreshClick);
  QMenu* view = Named(menuBar()->addMenu(LnStr("View")), "MenuView", "View");
  Action(view, "MenuViewDesigner", "Designer", QKeySequence("F9"));
  connect(FActions["MenuViewDesigner"], &QAction::triggered, this, [this] { SetDesignMode(!FGlobals->DesignMode); });
  QMenu* language = Named(view->addMenu(LnStr("Language")), "MenuLanguage", "Language");
  for (const auto& [name, text, id] :
       {std::tuple{"MenuLanguageEnglish", "English", "EN"}, std::tuple{"MenuLanguageGerman", "German", "DE"}}) {
    QAction* a = Action(language, name, text);
    // Qt switches the mark of a checkable action by itself at a click. ChooseLanguage therefore
    // ends with UpdateLanguage, which puts the marks back to the language in use.
    a->setCheckable(true);
    const QString chosen = id;
    connect(a, &QAction::triggered, this, [this, chosen] { ChooseLanguage(chosen); });
  }
  QMenu* help = Named(menuBar()->addMenu(LnStr("Help")), "MenuHelp", "Help");
  Action(help, "MenuHelpInfos", "Worksheet Infos");
  connect(FActions["MenuHelpInfos"], &QAction::triggered, this, &TStartForm::MenuInfosClick);
  Action(help, "MenuHelpAbout", "About");
  connect(FActions["MenuHelpAbout"], &QAction::triggered, this,
          [this] { (new widgets::TAboutDialog("DesktopAboutForm", "Calverin", this))->open(); });

  FToolBarIcons = Named(addToolBar("Icons"), "ToolBarIcons", "Icons");
  FToolBarIcons->setFixedHeight(25);
  // The icons in the order of the bar; those of commands still to come are left out.
  for (const char* name : {"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAll", "MenuFileClose",
                           "MenuDatabaseLogon", "MenuDatabaseRefresh", "MenuViewDesigner"})
    FToolBarIcons->addAction(FActions[name]);

  // The tabs' own menu: "Close" closes the tab it was opened on.
  FPopupTabs = Named(new QMenu(this), "PopupTabs");
  QAction* closeTab = FPopupTabs->addAction(LnStr("Close"));
  closeTab->setObjectName("PopupTabsClose");
  // Close works on the focused tab, so the tab that was clicked is made current first. Its index
  // was put into the action's data when the menu opened.
  connect(closeTab, &QAction::triggered, this, [this, closeTab] {
    const int tab = closeTab->data().toInt();
    if (tab >= 0 && tab < FTabs->count()) FTabs->setCurrentIndex(tab);
    FTabs->Close(ckDesigner);
  });

  auto* client = Named(new QWidget(this), "PanelClient");
  auto* row = new QHBoxLayout(client);
  row->setContentsMargins(0, 0, 0, 0);
  // Made without a parent; the row layout of the client panel adopts it further down.
  FPanelLeft = Named(new QWidget, "PanelLeft");
  FPanelLeft->setFixedWidth(244);
  // Each column: a pane filling the rest above one of 313 pixels at the bottom.
  auto column = [](QWidget* iColumn, const char* iTop, const char* iTopLabel, const char* iTopText, const char* iBottom,
                   const char* iBottomLabel, const char* iBottomText) {
    auto* layout = new QVBoxLayout(iColumn);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = Named(new QWidget, iTop);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addWidget(Named(new QLabel(LnStr(iTopText)), iTopLabel, iTopText));
    topLayout->addStretch(1);
    auto* bottom = Named(new QWidget, iBottom);
    bottom->setFixedHeight(313);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->addWidget(Named(new QLabel(LnStr(iBottomText)), iBottomLabel, iBottomText));
    bottomLayout->addStretch(1);
    layout->addWidget(top, 1);
    layout->addWidget(bottom);
    // The bottom pane goes back to the caller, which later gives it the stored height. The top
    // pane has the stretch and takes what is left.
    return bottom;
  };
  FPanelFiles =
      column(FPanelLeft, "PanelDatabase", "LabelDatabase", "Database", "PanelFiles", "LabelFiles", "Worksheets");
  FPanelRight = Named(new QWidget, "PanelRight");
  FPanelRight->setFixedWidth(244);
  FPanelObjects =
      column(FPanelRight, "PanelInspector", "LabelProperties", "Properties", "PanelObjects", "LabelObjects", "Objects");
  auto* centre = new QVBoxLayout;
  FTabs = new TDesignTabControl(g, client);
  FTabs->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTabs->tabBar(), &QWidget::customContextMenuRequested, this, [this, closeTab](const QPoint& iAt) {
    const int tab = FTabs->tabBar()->tabAt(iAt);
    // tabAt gives -1 beside the tabs, and no menu opens there.
    if (tab < 0) return;
    // Set before popup, which returns at once; the close handler reads it later.
    closeTab->setData(tab);
    FPopupTabs->popup(FTabs->tabBar()->mapToGlobal(iAt));
  });
  FButtonLogon = Named(new QPushButton(LnStr("Logon to Database")), "ButtonLogon", "Logon to Database");
  FButtonLogon->setFixedSize(233, 64);
  connect(FButtonLogon, &QPushButton::clicked, this, &TStartForm::ButtonLogonClick);
  // The centred log-on button and the tabs are never shown together.
  FLogonPlace = new QWidget(client);
  auto* place = new QVBoxLayout(FLogonPlace);
  place->addStretch(1);
  place->addWidget(FButtonLogon, 0, Qt::AlignCenter);
  place->addStretch(1);
  // Tabs and log-on place have the same stretch in one column, so whichever is visible fills the
  // centre.
  centre->addWidget(FTabs, 1);
  centre->addWidget(FLogonPlace, 1);
  row->addWidget(FPanelLeft);
  row->addLayout(centre, 1);
  row->addWidget(FPanelRight);
  setCentralWidget(client);
  FLabelStatus = Named(new QLabel, "LabelStatus");
  Named(statusBar(), "StatusBar")->addWidget(FLabelStatus, 1);

  // The targets are functions, so the open worksheets are asked for anew when needed. They must be
  // set before the next line: its message has to reach this window to hide the side panels and set
  // up the menus.
  SetMessengerTargets({[this] { return static_cast<QObject*>(this); }, [this] { return FTabs->Frames(); }, true});
  SetDesignMode(false);
  // The window's place, and the language that the last choice stored.
  const client::TIniStore places = g.LoadStore();
  // Set first because width() and height() are the fallbacks below: with nothing stored the window
  // stays 1100 by 800. A stored width of 50 is raised to 200, a stored height of 50 to 150.
  resize(1100, 800);
  if (places.ReadBool("StartForm", "Maximized", false)) {
    setWindowState(Qt::WindowMaximized);
  } else {
    // Left and Top are the frame's place, Width and Height the client area's size, as stored.
    resize(std::max(200, places.ReadInteger("StartForm", "Width", width())),
           std::max(150, places.ReadInteger("StartForm", "Height", height())));
    move(places.ReadInteger("StartForm", "Left", pos().x()), places.ReadInteger("StartForm", "Top", pos().y()));
    widgets::KeepFormOnScreen(*this);
  }
  // Used only without a stored choice: a German system gives DE, any other the language already
  // set.
  const QString fallback = QLocale::system().language() == QLocale::German ? "DE" : Languages().ID();
  Languages().SetID(QString::fromStdString(places.ReadString("StartForm", "Language", fallback.toStdString())));
  UpdateLanguage();
  // The limits keep a damaged value from hiding a pane or filling the screen: 20 becomes 100, 5000
  // becomes 2000, and a missing value gives 244.
  FPanelLeft->setFixedWidth(int(std::clamp(places.ReadFloat("StartForm", "LeftWidth", 244), 100.0, 2000.0)));
  FPanelRight->setFixedWidth(int(std::clamp(places.ReadFloat("StartForm", "RightWidth", 244), 100.0, 2000.0)));
  FPanelFiles->setFixedHeight(int(std::clamp(places.ReadFloat("StartForm", "FilesHeight", 313), 100.0, 2000.0)));
  FPanelObjects->setFixedHeight(int(std::clamp(places.ReadFloat("StartForm", "ObjectsHeight", 313), 100.0, 2000.0)));
  setWindowTitle("Calverin");
  FButtonLogon->setFocus();
  FTimerLogon = new QTimer(this);
  FTimerLogon->setObjectName("TimerLogon");
  FTimerLogon->setSingleShot(true);
  FTimerLogon->setInterval(250);
  // ButtonLogonClick refuses while the timer is active, so the timer is stopped before the call.
  // The delay lets the window appear first, since a hidden window is refused as well.
  connect(FTimerLogon, &QTimer::timeout, this, [this] {
    FTimerLogon->stop();
    ButtonLogonClick();
  });
  FTimerLogon->start();
}

// The targets and the notice hold this window, so both go before the log-off. Otherwise its notice
// would reach a window that is being destroyed.
TStartForm::~TStartForm() {
  SetMessengerTargets({});
  FGlobals->Session.SetNotify({});
  FGlobals->Session.Logoff(false);
}

void TStartForm::ButtonLogonClick() {
  // A click before the timer has fired is ignored, as the timer is about to open the same dialog.
  if (!isVisible() || FTimerLogon->isActive()) return;
  MenuLogonClick();
}

// Closes all worksheets first, the start worksheet included; if the user cancels there, no dialog
// opens. A dialog that is still there is raised instead of a second one being made.
void TStartForm::MenuLogonClick() {
  if (!FTabs->CloseAll(ckAll)) return;
  if (FLogon) {
    FLogon->raise();
    return;
  }
  FLogon = new TDesktopLogonForm(*FGlobals, this);
  connect(FLogon, &QDialog::finished, this, [this] {
    if (!FGlobals->Connection.Active()) FButtonLogon->setFocus();
  });
  // open() returns at once. A successful log-on is learned through the session's notice, not from
  // a result here.
  FLogon->open();
}

// The worksheets are closed while the connection is still active, because saving them needs it.
void TStartForm::MenuLogoffClick() {
  if (!FGlobals->Connection.Active() || !FTabs->CloseAll(ckAll)) return;
  FGlobals->Session.Logoff(true);
  FButtonLogon->setFocus();
}

void TStartForm::MenuRefreshClick() {
  data::TKeptWait wait;
  // The database tree asks whether the session still lives before it reloads.
  if (FGlobals->DesignMode && !FGlobals->Session.CheckAlive()) return;
  // Refreshes every open tab, not just the focused one. The cast relies on Frames() holding
  // nothing but worksheets.
  for (QObject* o : FTabs->Frames()) static_cast<model::TFrame*>(o)->Refresh(PresenterDirectClasses());
}

void TStartForm::MenuNewClick() {
  if (!FGlobals->DesignMode) return;
  auto& g = *FGlobals;
  QString name = FTabs->FocusedFrame() ? FTabs->FocusedFrame()->FileName() : QString();
  if (!g.Prompt->AskText(LnStr("New"), LnStr("Worksheet"), name)) return;
  // The same form that Load uses: " Sales/New " becomes Sales\New, stored as App\Sales\New.
  const QString file = Q(client::SlashToBackslash(name.trimmed().toStdString()));
  if (!data::MayStoreAt(name, "App\\" + file, data::nuNew, g.Connection, g.Runner, *g.Prompt)) return;
  FTabs->New(file);
}

void TStartForm::MenuSaveAsClick() {
  model::TFrame* frame = FTabs->FocusedFrame();
  if (!FGlobals->DesignMode || !frame) return;
  auto& g = *FGlobals;
  QString name = frame->FileName();
  if (!g.Prompt->AskText(LnStr("Save As"), LnStr("Worksheet"), name)) return;
  const QString file = Q(client::SlashToBackslash(name.trimmed().toStdString()));
  // MayStoreAt is asked only for a name that no tab has. For an open one, the current tab's own
  // name included, SaveAs leaves the decision to RenameFocused.
  if (FTabs->IndexOf(file) < 0 &&
      !data::MayStoreAt(name, "App\\" + file, data::nuSaveAs, g.Connection, g.Runner, *g.Prompt))
    return;
  FTabs->SaveAs(file);
}

void TStartForm::MenuInfosClick() {
  widgets::OpenInfos(FTabs->FocusedFrame(), FGlobals->DesignMode, *FGlobals->Prompt, this);
}

void TStartForm::keyPressEvent(QKeyEvent* iEvent) {
  // A key that RestoreDesignSize has used is not passed on to QMainWindow.
  if (!widgets::RestoreDesignSize(*this, *iEvent)) QMainWindow::keyPressEvent(iEvent);
}

void TStartForm::UpdateLanguage() {
  FActions["MenuLanguageEnglish"]->setChecked(Languages().ID() == "EN");
  FActions["MenuLanguageGerman"]->setChecked(Languages().ID() == "DE");
}

void TStartForm::ChooseLanguage(const QString& iID) {
  // The language changes at the next start; the check mark stays on the one in use.
  if (iID != Languages().ID()) {
    // A fresh store is loaded so that saving this one key keeps all the others.
    client::TIniStore store = FGlobals->LoadStore();
    store.WriteString("StartForm", "Language", iID.toStdString());
    FGlobals->SaveStore(store);
    FGlobals->Prompt->ShowMessage(LnStr("A restart of the program is required to activate the language."));
  }
  UpdateLanguage();
}

// Change the mode through this method: setting the flag alone would leave the grid lines, panels
// and menus as they were. The flag is set first because Messenger reads it.
void TStartForm::SetDesignMode(bool iOn) {
  FGlobals->DesignMode = iOn;
  // The worksheets show their grid lines in design mode.
  FTabs->SetDesignMode(iOn);
  SendGlobalMessage(mkDesignerChange);
}

void TStartForm::Messenger(const TMessenger& iNotice) {
  auto& c = FGlobals->Connection;
  switch (iNotice.Kind) {
    case mkDatabaseLogon:
      setWindowTitle("Calverin");
      // Gives for example DEMO@dbserver:5000/APP.
      FLabelStatus->setText(Q(c.User + "@" + c.Host + ":" + std::to_string(c.Port) + "/" + c.Database));
      FTabs->setVisible(true);
      FButtonLogon->setVisible(false);
      FLogonPlace->setVisible(false);
      UpdateMainMenu();
      // A designer starts in design mode, everyone else outside it. This comes before the start
      // worksheet is loaded, so the mode is settled by then.
      SetDesignMode(c.Designer);
      // The user's start worksheet, if one is named. The true gives it the start mark, so users
      // who are not designers can't close it from the menu.
      if (!client::Trim(c.Worksheet).empty()) FTabs->Load(Q(client::Trim(c.Worksheet)), true);
      break;
    case mkDatabaseLogoff:
      setWindowTitle("Calverin");
      FLabelStatus->clear();
      FButtonLogon->setVisible(true);
      FLogonPlace->setVisible(true);
      // The tabs are only hidden here. MenuLogoffClick and closeEvent close the worksheets before
      // they log off.
      FTabs->setVisible(false);
      UpdateMainMenu();
      SetDesignMode(false);
      break;
    case mkDesignerChange:
      FPanelLeft->setVisible(FGlobals->DesignMode);
      FPanelRight->setVisible(FGlobals->DesignMode);
      UpdateMainMenu();
      break;
    default: break;
  }
}

// Sets menus and icon bar from the connection and the design mode alone, so it may be called at
// any time and in any order of events.
void TStartForm::UpdateMainMenu() {
  const auto& c = FGlobals->Connection;
  const bool on = c.Active(), design = FGlobals->DesignMode;
  // Changes an action only where it differs, since one log-on comes here twice: directly and again
  // through SetDesignMode.
  auto set = [&](const char* iName, bool iVisible, bool iEnabled) {
    QAction* a = FActions[iName];
    if (a->isVisible() != iVisible) a->setVisible(iVisible);
    if (a->isEnabled() != iEnabled) a->setEnabled(iEnabled);
  };
  for (const char* n : {"MenuFileNew", "MenuFileOpen", "MenuFileSave", "MenuFileSaveAs", "MenuFileSaveAll"})
    set(n, design, on);
  set("MenuHelpInfos", true, on);
  for (const char* n : {"MenuFileClose", "MenuFileCloseAll"}) set(n, true, on);
  for (const char* n : {"MenuEditUndo", "MenuEditRedo"}) set(n, design, on);
  set("MenuDatabaseLogoff", true, on);
  set("MenuDatabaseRefresh", true, on);
  // Compared in upper case without blanks, so " demo " counts as DEMO. Changing the password needs
  // a log-on without a domain, by a user other than SYS and DEMO.
  const std::string user = client::UpperTrim(c.User);
  set("MenuDatabaseEditPassword", true, on && c.Domain.empty() && user != "SYS" && user != "DEMO");
  set("MenuViewDesigner", on && c.Designer, on);
  // Hiding the entries alone would leave an empty Edit title in the menu bar.
  if (QMenu* edit = findChild<QMenu*>("MenuEdit")) edit->menuAction()->setVisible(design);
  FToolBarIcons->setVisible(on);
}

void TStartForm::closeEvent(QCloseEvent* iEvent) {
  // A cancelled save question keeps the window open, and nothing is stored.
  if (!FTabs->CloseAll(ckAll)) {
    iEvent->ignore();
    return;
  }
  client::TIniStore store = FGlobals->LoadStore();
  // The normal place, also of a maximized window; the frame's top left with the client size.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  // The distance from the client area to the frame's corner. With the frame at 100, 100 and the
  // client area at 108, 131 it is -8, -31, so Top is stored as 131 - 31 = 100. move() takes the
  // frame's corner; without the shift the window would creep down and right at each start.
  const QPoint frameShift = pos() - geometry().topLeft();
  // The constructor reads these same keys, so a renamed key must change in both places.
  store.WriteInteger("StartForm", "Top", normal.y() + frameShift.y());
  store.WriteInteger("StartForm", "Left", normal.x() + frameShift.x());
  store.WriteInteger("StartForm", "Height", normal.height());
  store.WriteInteger("StartForm", "Width", normal.width());
  store.WriteBool("StartForm", "Maximized", isMaximized());
  store.WriteFloat("StartForm", "LeftWidth", FPanelLeft->width());
  store.WriteFloat("StartForm", "RightWidth", FPanelRight->width());
  store.WriteFloat("StartForm", "FilesHeight", FPanelFiles->height());
  store.WriteFloat("StartForm", "ObjectsHeight", FPanelObjects->height());
  FGlobals->SaveStore(store);
  FGlobals->Session.Logoff(false);
  iEvent->accept();
}

}  // namespace zelq::presenter
