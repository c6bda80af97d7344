#pragma once
// The presenter's main window TStartForm in the desktop form factor ("Calverin"): the menus and
// the twelve-icon bar of its action rows (PresenterActions.h), the worksheet tabs, the centred
// log-on button and the log-on timer, the workspace panes (shown in design mode) and the
// status bar. It logs on by itself a quarter second after it was created and keeps its place
// and its panes' sizes in the settings file. In the phone form factor it is the phone's main
// window instead (AppStartForm.h): the simulated screen's size, the 48-pixel tool bar over the
// worksheets, no menus, panes or designer, the phone windows, and the Back and Menu keys.
// User-interface thread only.
#include <QTimer>

#include "zelq/files/FilesPane.h"
#include "zelq/presenter/AppStartForm.h"
#include "zelq/presenter/DesignTabControl.h"
#include "zelq/presenter/DesktopLogonForm.h"
#include "zelq/presenter/PropertyPane.h"
#include "zelq/presenter/PresenterDesigner.h"

class QMenu;

namespace zelq::presenter {

class TStartForm : public widgets::TShellWindow {
  Q_OBJECT
public:
  explicit TStartForm(model::IUserPrompt* iPrompt = nullptr, TFormFactor iFormFactor = ProcessFormFactor());
  ~TStartForm() override;
  TAppGlobals& Globals() { return static_cast<TAppGlobals&>(Shell()); }
  TDesignTabControl* Tabs() const { return static_cast<TDesignTabControl*>(TShellWindow::Tabs()); }
  TDesktopLogonForm* LogonForm() const { return static_cast<TDesktopLogonForm*>(LogonDialog()); }
  QTimer* TimerLogon() const { return FTimerLogon; }
  files::TServerFilesPane* FilesPane() const { return FFilesPane; }
  // What the worksheet windows reach of the presenter: connection, runner, prompt, settings.
  files::TServerAccess FilesAccess();
  // The designer (desktops): its selection on the tabs, its own clipboard, the component menu;
  // the database tree and the palette of the panes.
  TPresenterDesigner& PresenterDesigner() { return *FDesigner; }
  TWorkDatabase* WorkDatabase() const { return FWorkDatabase; }
  TWorkObjects* WorkObjects() const { return FWorkObjects; }
  // The object inspector of the "Properties" pane.
  inspector::TWorkInspector* Inspector() const { return FInspectorPane->Inspector; }

  // The presenter's own commands (the shared ones are the shell's); those of the design mode do
  // nothing outside it.
  void ButtonLogonClick();
  void MenuRefreshClick();
  void MenuNewClick();
  void MenuSaveAsClick();
  void DesignOnly(const std::function<void()>& iCommand);
  // The tab the tabs' menu was opened on, then Close.
  void PopupTabsCloseClick();
  void UpdateLanguage();
  void ChooseLanguage(const QString& iID);

  // ---- the phone form factor (null parts on desktops) ----
  bool Phone() const { return FToolBar != nullptr; }
  TPhoneToolBar* PhoneToolBar() const { return FToolBar; }
  TPresenter* PanelPresenter() const { return FPresenter; }
  // The tool bar's commands; all but the panel presenter's own do nothing while it shows.
  void ButtonSettingsClick();
  void ButtonOpenClick();
  void ButtonPanelClick();
  void ShrinkPanel();
  void WidenPanel();
  // ToolBarFile and ButtonLogoff while logged on, ButtonOpen for designers.
  void UpdatePhoneToolbar();
  // The focused worksheet's panel beside it when the worksheet is wider than high, and the
  // panel buttons that go with that.
  void CheckPanel();
  // The Back and Menu keys; true when they did something.
  bool BackKey();
  bool MenuKey();
  // The phone's texts anew after a language change.
  void TranslatePhone();

protected:
  widgets::TLogonDialog* NewLogonDialog() override;
  void ShowLogonDialog(widgets::TLogonDialog& iDialog) override;
  bool Designs() const override;
  void keyPressEvent(QKeyEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;
  void ShowWorksheets(bool iShow) override;
  void ShowPanes(bool iDesign) override;
  void AfterLogon() override;
  void AfterLogoff() override;
  void OtherNotice(const model::TMessenger& iNotice) override;
  void OpenInfos(model::TFrame& iFrame, bool iEditable) override;
  void SaveWindowState(client::TIniStore& ioStore) override;
  void FilesChanged() override;
  // The objects finder and the overview of the View menu.
  void InstallWorksheetWindows();
  // What buttons and the designer's drops reach of the window: its worksheets, its server, the
  // settings dialogs, the pickers as the components' editor windows.
  void InstallActionHost();

private:
  // The rules of the presenter's worksheet files, which its panes and dialogs keep a hold of.
  files::TFilesRules FFileRules;
  files::TServerFilesPane* FFilesPane = nullptr;
  QWidget* FLogonPlace = nullptr;
  QWidget *FPanelLeft = nullptr, *FPanelRight = nullptr, *FPanelFiles = nullptr, *FPanelObjects = nullptr;
  QTimer* FTimerLogon = nullptr;
  designer::TWindowDesignHost FDesignHost;
  std::unique_ptr<TPresenterDesigner> FDesigner;
  TWorkDatabase* FWorkDatabase = nullptr;
  TWorkObjects* FWorkObjects = nullptr;
  std::unique_ptr<inspector::TInspectorHost> FInspectorHost;
  TInspectorPane* FInspectorPane = nullptr;
  void BuildPhone();
  TPhoneToolBar* FToolBar = nullptr;
  TPresenter* FPresenter = nullptr;
};

}  // namespace zelq::presenter
