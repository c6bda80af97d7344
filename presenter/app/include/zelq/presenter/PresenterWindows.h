#pragma once
// The presenter's windows in the desktop form factor: the main window TStartForm with its
// worksheet tabs, log-on button and log-on timer, the log-on window, and the globals they
// share. Widgets carry the presenter's control names. User-interface thread only.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <memory>
#include <vector>

#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/Messenger.h"
#include "zelq/presenter/PresenterClasses.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/widgets/LogonDialog.h"
#include "zelq/widgets/WorksheetTabs.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolBar;

namespace zelq::presenter {

struct TAppGlobals {
  TFolders Folders;
  client::TConnection Connection;
  std::unique_ptr<model::IUserPrompt> OwnPrompt;
  model::IUserPrompt* Prompt = nullptr;
  data::TUiRunner Runner;
  std::unique_ptr<client::ISecretStore> Secrets;
  client::TSession Session{client::ckPresenter, Connection, Runner};
  bool Desktop = true;
  bool DesignMode = false;
  client::TIniStore LoadStore() const;
  void SaveStore(const client::TIniStore& iStore) const;
};

enum TCloseKind { ckAll, ckDesigner, ckNoStart };

// The worksheet tabs.
class TDesignTabControl : public widgets::TWorksheetTabs {
  Q_OBJECT
public:
  TDesignTabControl(TAppGlobals& iGlobals, QWidget* iParent);
  // iFile below "App\"; "/" is taken as "\".
  bool Load(const QString& iFile, bool iStart);
  bool New(const QString& iFile);
  bool Save();
  // The focused worksheet under another name and a new frame name; when another tab shows
  // that file, that tab becomes active and nothing is saved.
  bool SaveAs(const QString& iFile);
  bool SaveAll();
  bool Close(TCloseKind iKind);
  bool CloseAll(TCloseKind iKind);
  void AddModified();
  void AddUndo();
  void Undo();
  void Redo();
  QString SettingsFileOf(const model::TFrame& iFrame) const;

private:
  TAppGlobals& FGlobals;
};

class TDesktopLogonForm : public widgets::TLogonDialog {
  Q_OBJECT
public:
  TDesktopLogonForm(TAppGlobals& iGlobals, QWidget* iParent);
};

class TStartForm : public QMainWindow, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  explicit TStartForm(model::IUserPrompt* iPrompt = nullptr);
  ~TStartForm() override;
  TAppGlobals& Globals() { return *FGlobals; }
  TDesignTabControl* Tabs() const { return FTabs; }
  TDesktopLogonForm* LogonForm() const { return FLogon; }
  QTimer* TimerLogon() const { return FTimerLogon; }
  void Messenger(const model::TMessenger& iNotice) override;

  void ButtonLogonClick();
  void MenuLogonClick();
  void MenuLogoffClick();
  void MenuRefreshClick();
  void MenuNewClick();
  void MenuSaveAsClick();
  void MenuInfosClick();
  void SetDesignMode(bool iOn);
  void UpdateLanguage();
  void ChooseLanguage(const QString& iID);

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  QAction* Action(QMenu* iMenu, const QString& iName, const QString& iText, const QKeySequence& iKey = {});
  void UpdateMainMenu();
  std::unique_ptr<TAppGlobals> FGlobals;
  TDesignTabControl* FTabs = nullptr;
  QPushButton* FButtonLogon = nullptr;
  QWidget* FLogonPlace = nullptr;
  QLabel* FLabelStatus = nullptr;
  QToolBar* FToolBarIcons = nullptr;
  QWidget *FPanelLeft = nullptr, *FPanelRight = nullptr, *FPanelFiles = nullptr, *FPanelObjects = nullptr;
  QTimer* FTimerLogon = nullptr;
  QMenu* FPopupTabs = nullptr;
  QPointer<TDesktopLogonForm> FLogon;
  std::map<QString, QAction*> FActions;
};

}  // namespace zelq::presenter
