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
#include "zelq/studio/DesignPageControl.h"
#include "zelq/studio/InspectorPane.h"
#include "zelq/studio/WinLogonForm.h"

class QStackedWidget;
class QTreeView;

namespace zelq::studio {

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
  // The main inspector and its pane.
  inspector::TDesignInspector* Inspector() const { return FInspectorPane->Inspector; }
  TWorkInspectorFrame* InspectorPane() const { return FInspectorPane; }

  // The studio's own menu commands (the shared ones are the shell's).
  void CommandNew() { TShellWindow::CommandNew({}); }
  void CommandRefresh();
  void CommandSaveDatabase();
  void CommandTest();
  // The Edit commands of the selection run once the current event has been handled, as
  // the posted private messages do.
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
  void SaveWindowState(client::TIniStore& ioStore) override;

private:
  void LoadDatabaseTree();
  void KeepPaneSizes();
  void Start();

  TDesignPageControl* FPages = nullptr;
  QStackedWidget* FCentre = nullptr;
  QWidget* FStartPanel = nullptr;
  QWidget *FPanelLeft = nullptr, *FPanelRight = nullptr;
  QTreeView* FDatabaseTree = nullptr;
  data::TDatabaseTreeModel* FDatabaseModel = nullptr;
  QString FSkin;
  QString FTheme = "Default";  // Settings\Theme Name, kept as read
  // PanelLeft and PanelRight widths, PanelFiles and PanelObjects heights, taken while shown.
  std::array<int, 4> FPaneSizes{244, 244, 313, 313};
  int FLanguage = -1;
  bool FTouch = false;
  std::unique_ptr<inspector::TInspectorHost> FInspectorHost;
  TWorkInspectorFrame* FInspectorPane = nullptr;
};

}  // namespace zelq::studio
