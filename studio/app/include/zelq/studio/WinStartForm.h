#pragma once
// The studio's main window TWinStartForm ("Studio"): the menus and the icon bar of its action
// rows (StudioActions.h), the database tree and the worksheet list on the left, the properties
// and the component palette on the right (shown in design mode), the worksheet pages or the
// start panel in the centre, the status bar. It runs the studio's start (or its batch run) and
// its close, and reacts to the log-on, log-off and designer notices through the shell.
// User-interface thread only.
#include <QStringList>
#include <array>

#include "zelq/data/ResultModels.h"
#include "zelq/files/FilesPane.h"
#include "zelq/studio/DesignPageControl.h"
#include "zelq/studio/PropertyPane.h"
#include "zelq/studio/StudioDesigner.h"
#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/studio/ToolLogForm.h"
#include "zelq/studio/WinLogonForm.h"
#include "zelq/studio/WorkPanes.h"

class QStackedWidget;
class QTreeView;

namespace zelq::studio {

class TDatabasePane;

class TWinStartForm : public widgets::TShellWindow {
  Q_OBJECT
public:
  // iPrompt: the prompt to use instead of the message windows (tests); the window does not own it.
  explicit TWinStartForm(const QStringList& iArguments, model::IUserPrompt* iPrompt = nullptr);
  ~TWinStartForm() override;

  TStudioGlobals& Globals() { return static_cast<TStudioGlobals&>(Shell()); }
  TDesignPageControl* PageControl() const { return FPages; }
  TWinLogonForm* LogonForm() const { return static_cast<TWinLogonForm*>(LogonDialog()); }
  data::TDatabaseTreeModel* DatabaseModel() const { return FDatabaseModel; }
  QTreeView* DatabaseTree() const { return FDatabaseTree; }
  files::TServerFilesPane* FilesPane() const { return FFilesPane; }
  TWorkFormsFrame* WorkForms() const { return FForms; }
  // What the worksheet windows reach of the studio: connection, runner, prompt, settings.
  files::TServerAccess FilesAccess();
  // The designer: its selection on the pages, its palette pane, its context menu and the
  // window's private messages.
  TStudioDesigner& StudioDesigner() { return *FDesigner; }
  TWorkObjectsFrame* WorkObjects() const { return FWorkObjects; }
  // The main inspector and its pane.
  inspector::TDesignInspector* Inspector() const { return FInspectorPane->Inspector; }
  TWorkInspectorFrame* InspectorPane() const { return FInspectorPane; }

  // The studio's own menu commands (the shared ones are the shell's).
  void CommandNew() { TShellWindow::CommandNew({}); }
  void CommandRefresh();
  void CommandSaveDatabase();
  // Tools > Console: the open console brought to the front, or a new one; "Not connected." when
  // the server does not answer.
  void CommandToolsConsole();
  // Tools > Log File, as the console.
  void CommandToolsLog();
  // A data window of the opener table, modally, after the server answered.
  void CommandToolsData(const QString& iWindow);
  // Closes the tool windows, the manager without its update notice (before a log-on, a log-off,
  // the designer mode's end and the window's own close).
  void CloseToolForms();
  TToolConsoleForm* ToolConsole() const { return FConsole; }
  TToolLogForm* ToolLog() const { return FLog; }
  // The tool windows close before the session changes.
  void CommandLogon();
  void CommandLogoff();
  // Tools > Manager: the database manager.
  void CommandManager();
  // View > System: the system window of the focused worksheet ("No worksheet." without one).
  void CommandViewSystem();
  void CommandTest();
  // The Edit commands of the selection run once the current event has been handled: they post
  // the private messages 11031 to 11035.
  void PostEdit(void (widgets::IDesignerCommands::*iCommand)());
  // The interface language for the next start: -1 the built-in English, else an index of
  // StudioLanguages(); the one in use keeps its check mark.
  void ChooseLanguage(int iIndex);
  int Language() const { return FLanguage; }
  // Tablet mode: larger rows in the trees; stored as Settings\Skin Touch.
  void SetTouch(bool iTouch, bool iStore);
  bool Touch() const { return FTouch; }
  // The look ("Default", "Colorful", "Black") as a Qt style and palette, the dark pictures with
  // "Black"; iNotify stores it and tells the windows and worksheets (mkSkinChange).
  void SetSkin(const QString& iCaption, bool iNotify);
  QString Skin() const { return FSkin; }
  // The batch run: log on, run the script, write the log; the exit code (always 0).
  int RunBatch();

protected:
  widgets::TLogonDialog* NewLogonDialog() override;
  void ShowWorksheets(bool iShow) override;
  void ShowPanes(bool iDesign) override;
  void AfterLogon() override;
  void AfterLogoff() override;
  void OtherNotice(const model::TMessenger& iNotice) override;
  void FilesChanged() override;
  void OpenInfos(model::TFrame& iFrame, bool iEditable) override;
  void SaveWindowState(client::TIniStore& ioStore) override;
  void closeEvent(QCloseEvent* iEvent) override;

private:
  // iKeep: the tree's state is kept across the refill, else its first level is opened.
  void LoadDatabaseTree(bool iKeep);
  // What the administration windows reach of the window, and the windows they open.
  void InstallAdminServices();
  // The objects window, the overview and the guided help of the View and Help menus.
  void InstallWorksheetWindows();
  // What buttons and the designer's drops reach of the window: its worksheets, its server, the
  // settings dialogs, the pickers as the components' editor windows.
  void InstallActionHost();
  void KeepPaneSizes();
  void Start();

  // The tool windows are single.
  studio::TToolHost ToolHost();
  QPointer<TToolConsoleForm> FConsole;
  QPointer<TToolLogForm> FLog;
  TDesignPageControl* FPages = nullptr;
  // The rules of the studio's worksheet files, which its panes and dialogs keep a hold of.
  files::TFilesRules FFileRules;
  TWorkFormsFrame* FForms = nullptr;
  files::TServerFilesPane* FFilesPane = nullptr;
  QWidget *FPanelLeft = nullptr, *FPanelRight = nullptr;
  QTreeView* FDatabaseTree = nullptr;
  data::TDatabaseTreeModel* FDatabaseModel = nullptr;
  TDatabasePane* FDatabasePane = nullptr;
  designer::TWindowDesignHost FDesignHost;
  std::unique_ptr<TStudioDesigner> FDesigner;
  TWorkObjectsFrame* FWorkObjects = nullptr;
  QString FSkin;
  // PanelLeft and PanelRight widths, PanelFiles and PanelObjects heights, taken while shown.
  std::array<int, 4> FPaneSizes{244, 244, 313, 313};
  int FLanguage = -1;
  bool FTouch = false;
  bool FClosing = false;
  std::unique_ptr<inspector::TInspectorHost> FInspectorHost;
  TWorkInspectorFrame* FInspectorPane = nullptr;
};

}  // namespace zelq::studio
