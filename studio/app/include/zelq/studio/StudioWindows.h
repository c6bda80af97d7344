#pragma once
// The studio's windows: the main window TWinStartForm with its menus, panes and worksheet pages,
// the log-on dialog and the password dialog, and the program's globals that they share.
// Every widget that the studio names carries that name as objectName and its caption as
// accessible name. User-interface thread only.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <array>
#include <memory>
#include <vector>

#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/data/ResultModels.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/Styles.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/LogonDialog.h"
#include "zelq/widgets/WorksheetTabs.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolBar;
class QTreeView;

namespace zelq::studio {

// The process-wide objects of the studio, made by the main window and freed with it.
struct TStudioGlobals {
  TFolders Folders;
  client::TConnection Connection;
  std::unique_ptr<model::IUserPrompt> OwnPrompt;
  model::IUserPrompt* Prompt = nullptr;
  data::TUiRunner Runner;
  std::unique_ptr<client::ISecretStore> Secrets;
  client::TSession Session{client::ckStudio, Connection, Runner};
  std::unique_ptr<TLog> Log;
  TCommandLine CommandLine;
  bool DesignMode = false;
  model::TStyleRepository Styles;

  client::TIniStore LoadStore() const;
  void SaveStore(const client::TIniStore& iStore) const;
};

enum TCloseKind { ckAll, ckDesigner, ckNoStart, ckNoAsk };

// The open worksheets, one page each.
class TDesignPageControl : public widgets::TWorksheetTabs {
  Q_OBJECT
public:
  TDesignPageControl(TStudioGlobals& iGlobals, QWidget* iParent);
  // iFile below "Studio\" (the prefix is added when missing).
  bool Load(const QString& iFile, bool iStart);
  // A new worksheet with its grid panel, saved at once.
  bool New(const QString& iFile);
  bool Save();
  // The focused worksheet under another name and a new frame name; when another tab shows
  // that file, that tab becomes active and nothing is saved.
  bool SaveAs(const QString& iFile);
  bool SaveAll();
  bool Close(TCloseKind iKind);
  bool CloseAll(TCloseKind iKind);
  static QString ServerPath(const QString& iFile);
  // The user's view settings of a worksheet in the Worksheets folder.
  QString SettingsFileOf(const model::TFrame& iFrame) const;

private:
  TStudioGlobals& FGlobals;
};

// The studio's log-on window.
class TWinLogonForm : public widgets::TLogonDialog {
  Q_OBJECT
public:
  TWinLogonForm(TStudioGlobals& iGlobals, QWidget* iParent);
};

class TWinStartForm : public QMainWindow, public model::IMessengerReceiver {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IMessengerReceiver)
public:
  // iPrompt: the prompt to use instead of the message windows (tests); the window does not own it.
  explicit TWinStartForm(const QStringList& iArguments, model::IUserPrompt* iPrompt = nullptr);
  ~TWinStartForm() override;

  TStudioGlobals& Globals() { return *FGlobals; }
  TDesignPageControl* PageControl() const { return FPages; }
  TWinLogonForm* LogonForm() const { return FLogon; }
  data::TDatabaseTreeModel* DatabaseModel() const { return FDatabaseModel; }
  void Messenger(const model::TMessenger& iNotice) override;

  // The menu commands.
  void CommandLogon();
  void CommandLogoff();
  void CommandChangePassword();
  void CommandRefresh();
  void CommandNew();
  void CommandOpen();
  void CommandSaveAs();
  void CommandSaveDatabase();
  void CommandInfos();
  void CommandAbout();
  void CommandTest();
  // The interface language for the next start: -1 the built-in English, else an index of
  // StudioLanguages(); the one in use keeps its check mark.
  void ChooseLanguage(int iIndex);
  int Language() const { return FLanguage; }
  // Tablet mode: larger rows in the trees; stored as Settings\Skin Touch.
  void SetTouch(bool iTouch, bool iStore);
  bool Touch() const { return FTouch; }
  void SetDesignMode(bool iOn);
  // The look ("Default", "Colorful", "Black") as a Qt style and palette; iNotify tells the
  // windows and worksheets (mkSkinChange).
  void SetSkin(const QString& iCaption, bool iNotify);
  QString Skin() const { return FSkin; }
  // The batch run: log on, run the script, write the log; the exit code (always 0).
  int RunBatch();

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  QAction* Action(QMenu* iMenu, const QString& iName, const QString& iCaption, void (TWinStartForm::*iSlot)());
  void UpdateMenus();
  void LoadDatabaseTree();
  void Start();

  std::unique_ptr<TStudioGlobals> FGlobals;
  TDesignPageControl* FPages = nullptr;
  QStackedWidget* FCentre = nullptr;
  QWidget* FStartPanel = nullptr;
  QWidget *FPanelLeft = nullptr, *FPanelRight = nullptr;
  QTreeView* FDatabaseTree = nullptr;
  data::TDatabaseTreeModel* FDatabaseModel = nullptr;
  QLabel* FLabelStatus = nullptr;
  QToolBar* FBarIcons = nullptr;
  QPointer<TWinLogonForm> FLogon;
  std::map<QString, QAction*> FActions;
  QString FSkin;
  QString FTheme = "Default";  // Settings\Theme Name, kept as read
  // PanelLeft and PanelRight widths, PanelFiles and PanelObjects heights, taken while shown.
  std::array<int, 4> FPaneSizes{244, 244, 313, 313};
  int FLanguage = -1;
  bool FTouch = false;
};

}  // namespace zelq::studio
