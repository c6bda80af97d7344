#pragma once
// The shell both programs' main windows stand on: the globals every window reaches (connection,
// session, prompt, request runner, design mode, settings file), the worksheet tabs with their
// open, new, save and close rules, the log-on and log-off with their notices, and the main window
// whose menus, icon bar and keys are rows of the program's action table (Actions.h).
//
// A program's main window derives from TShellWindow, hands it its globals, its tabs and its
// action rows, and overrides the hooks where the programs differ (the panes, the start panel,
// what it stores on close). Commands the two programs share (log-on, log-off, password, open,
// new, save as, infos, about, the designer's and printing's commands) are here, so that a row's
// handler is one call. User-interface thread only.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/Messenger.h"
#include "zelq/widgets/Actions.h"
#include "zelq/widgets/DesignerCommands.h"
#include "zelq/widgets/LogonDialog.h"
#include "zelq/widgets/WorksheetFiles.h"
#include "zelq/widgets/WorksheetTabs.h"

class QLabel;
class QPushButton;

namespace zelq::widgets {

// The process-wide objects of a program, made with its main window and freed with it.
struct TShellGlobals {
  explicit TShellGlobals(client::TClientKind iKind) : Session(iKind, Connection, Runner) {}
  virtual ~TShellGlobals() = default;
  client::TConnection Connection;
  std::unique_ptr<model::IUserPrompt> OwnPrompt;
  model::IUserPrompt* Prompt = nullptr;  // OwnPrompt, or a test's
  data::TUiRunner Runner;
  std::unique_ptr<client::ISecretStore> Secrets;
  client::TSession Session;
  bool DesignMode = false;
  QString SettingsFile;      // the program's settings store
  QString WorksheetsFolder;  // the users' view settings of the worksheets

  // Every reader and writer of the settings takes the store, changes it and writes it back.
  client::TIniStore LoadStore() const;
  void SaveStore(const client::TIniStore& iStore) const;
};

enum TCloseKind {
  ckAll,       // every worksheet closes
  ckDesigner,  // the start worksheet only where the program's rule says so
  ckNoStart,   // never the start worksheet
  ckNoAsk,     // every worksheet, without asking to save it
};

// Where the programs' tabs differ.
struct TTabRules {
  QString Folder;                 // the server directory with its "\": "Studio\", "App\"
  bool FolderInFileName = false;  // the frame's FileName begins with it (the studio)
  std::function<std::unique_ptr<model::TFrame>()> NewFrame;
  std::function<void(model::TFrame&)> InitNew;  // a new worksheet's content
  std::function<void(model::TFrame&)> Prepare;  // repairs of a loaded one
  bool UpdateCharts = false;
  QStringList DirectClasses;
  std::function<bool()> StartClosesForDesigner;  // ckDesigner closes the start worksheet
  std::function<bool()> AsksToSave;              // a modified worksheet is asked about
  QString SaveQuestion;
  bool StopWhenSaveFails = false;     // a failed save keeps the worksheet open
  bool KeepWaitWhileLoading = false;  // one kept hourglass over all requests of a load
  bool ActivateTabBefore = false;     // after a close, the tab before the closed one
  bool SaveAsOwnNameSaves = true;     // Save As onto the worksheet's own file saves it
};

class TShellTabs : public TWorksheetTabs {
  Q_OBJECT
public:
  TShellTabs(TShellGlobals& iGlobals, TTabRules iRules, const TGuiRegistry& iGui, QWidget* iParent);
  const TTabRules& Rules() const { return FRules; }
  // The frame's FileName of a file the user or the settings named: "/" as "\", trimmed, with
  // the server directory where the program keeps it there.
  QString FileNameOf(const QString& iFile) const;
  // The frame's file on the server, with its directory.
  QString ServerPathOf(const QString& iFileName) const;
  // An open file's tab only becomes active.
  bool Load(const QString& iFile, bool iStart);
  // A new worksheet with the program's content, saved at once.
  bool New(const QString& iFile);
  bool Save();
  // The focused worksheet under another name and a new frame name; when another tab shows that
  // file, that tab becomes active and nothing is saved.
  bool SaveAs(const QString& iFile);
  bool SaveAll();
  // False only when the user cancelled (or, where the program says so, a save failed).
  bool Close(TCloseKind iKind);
  bool CloseAll(TCloseKind iKind);
  void AddModified();
  void AddUndo();
  void Undo();
  void Redo();
  QString SettingsFileOf(const model::TFrame& iFrame) const;

signals:
  // A worksheet was written to the server (a new one, Save, Save As, Save All): the files
  // shown change (a new file, a new size).
  void Saved();
  // A worksheet was read from the server into a new page (the studio runs its start script).
  void Loaded(model::TFrame* iFrame);

protected:
  TShellGlobals& FGlobals;

private:
  TTabRules FRules;
};

struct TShellOptions {
  QString FormName;   // the main window's objectName
  QString Caption;    // its title: "Studio", "Calverin"
  QString Product;    // the about window's product label
  QString AboutForm;  // objectNames of the about and the password window
  QString PasswordForm;
  TPictureList Pictures;      // the program's picture list
  bool ExactClasses = false;  // notices' class filters take only the exact class
};

class TShellWindow : public QMainWindow, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  TShellWindow(std::unique_ptr<TShellGlobals> iGlobals, TShellOptions iOptions);
  ~TShellWindow() override;

  TShellGlobals& Shell() { return *FShell; }
  const TShellGlobals& Shell() const { return *FShell; }
  TShellTabs* Tabs() const { return FTabs; }
  TActionTable* Actions() const { return FActions; }
  TIconBar* IconBar() const { return FIconBar; }
  QAction* Action(const QString& iName) const;
  TLogonDialog* LogonDialog() const { return FLogon; }

  // The flags the rows' rules test.
  TState State() const;
  // Every row's rule evaluated; the icon bar is shown exactly while logged on.
  void UpdateMenus();
  void SetDesignMode(bool iOn);
  void Messenger(const model::TMessenger& iNotice) override;

  // The designer and printing once they exist; until then nothing happens (DesignerCommands.h).
  void SetDesigner(std::unique_ptr<IDesignerCommands> iDesigner);
  void SetPrinting(std::unique_ptr<IPrintCommands> iPrinting);
  IDesignerCommands& Designer() { return *FDesigner; }
  // The open and save dialogs that New, Save As and Open ask (WorksheetFiles.h).
  void SetWorksheetFiles(std::unique_ptr<IWorksheetFiles> iFiles);
  IWorksheetFiles& WorksheetFiles() { return *FFiles; }
  IPrintCommands& Printing() { return *FPrinting; }

  // The commands both programs share.
  void CommandLogon();
  void CommandLogoff();
  void CommandChangePassword();
  void CommandOpen();
  // iProposal: the folder and name the save dialog starts with (empty: the focused worksheet's).
  void CommandNew(const QString& iProposal);
  void CommandSaveAs();
  void CommandInfos();
  void CommandAbout();
  void CommandUndo();
  void CommandRedo();
  // iFrameCommand with the focused worksheet, or "No worksheet." when none is focused.
  void WithWorksheet(const std::function<void(model::TFrame&)>& iFrameCommand);
  // Rows' handlers: a designer's window or a print command for the focused worksheet.
  std::function<void()> DesignerWindow(void (IDesignerCommands::*iCommand)(model::TFrame&));
  std::function<void()> PrintCommand(void (IPrintCommands::*iCommand)(model::TFrame&));
  // The Delete key: the selection's Clear in design mode, unless a text field has the focus.
  void KeyDelete(const std::function<void()>& iClear);

protected:
  // The menus and the icon bar from the rows; the icons of the bar in iBar's order.
  void BuildActions(std::vector<TActionRow> iRows, TIconBar* iBar, const std::vector<QString>& iBarEntries);
  void SetTabs(TShellTabs* iTabs);
  void SetStatusLabel(QLabel* iLabel) { FLabelStatus = iLabel; }
  // The icon bar shows while logged on, unless the window never shows it (a phone's).
  void SetIconBarShown(bool iShown) { FIconBarShown = iShown; }
  void SetLogonButton(QPushButton* iButton) { FButtonLogon = iButton; }
  QPushButton* LogonButton() const { return FButtonLogon; }
  // The notices' targets: this window, then the tabs' worksheets.
  void InstallMessenger();
  // The data host (model/DataHost.h) over these globals: connection, runner, prompt, store, the
  // kept hourglass, this window as the dialogs' parent and the one raised after them, the design
  // mode, the locale's number separators and the form factor. The program adds its hooks after.
  void InstallDataHost(bool iPhone);
  // Takes it back, when this window installed it (before the program's hooks' objects go; the
  // window's end does it at the latest).
  void RemoveDataHost();

  // The hooks of the programs.
  virtual TLogonDialog* NewLogonDialog() = 0;
  // How the log-on window shows: window-modal on desktops, without waiting on a phone.
  virtual void ShowLogonDialog(TLogonDialog& iDialog);
  // The worksheets in place of the start panel, or back.
  virtual void ShowWorksheets(bool iShow) = 0;
  // The side panes for the design mode.
  virtual void ShowPanes(bool iDesign) = 0;
  // Whether the window has a designer at all (a phone's has none).
  virtual bool Designs() const { return true; }
  virtual void AfterLogon() {}
  virtual void AfterLogoff() {}
  virtual void OtherNotice(const model::TMessenger&) {}
  // A worksheet file was made (New, Save As): the files pane lists its folder again.
  virtual void FilesChanged() {}
  // Worksheet Infos: the frame's Infos in the program's lines dialog, read-only unless iEditable.
  virtual void OpenInfos(model::TFrame& iFrame, bool iEditable) = 0;
  // What the window stores when it closes.
  virtual void SaveWindowState(client::TIniStore&) {}

  void closeEvent(QCloseEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  std::unique_ptr<TShellGlobals> FShell;
  TShellOptions FOptions;
  TShellTabs* FTabs = nullptr;
  TActionTable* FActions = nullptr;
  TIconBar* FIconBar = nullptr;
  QLabel* FLabelStatus = nullptr;
  QPushButton* FButtonLogon = nullptr;
  bool FIconBarShown = true;
  QPointer<TLogonDialog> FLogon;
  std::unique_ptr<IDesignerCommands> FDesigner;
  std::unique_ptr<IPrintCommands> FPrinting;
  std::unique_ptr<IWorksheetFiles> FFiles;
};

}  // namespace zelq::widgets
