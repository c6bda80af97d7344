#pragma once
// The window of the server's window mode: every setting of the control file on tabs, Start
// and Stop of the main server, and the door to the window of active databases. It edits the
// main server object only while that does not serve; Start, Stop and every database command
// run on the window's job thread (WindowJobs.h) while the window shows what runs.
//
// The two secrets are never shown: the Sys password and the TLS pass phrase fields start
// empty with "unchanged" in grey; what is typed there replaces the stored value (the Sys
// password as its hash) when the server starts or a control file is saved.
//
// Owner: the window program's main() (or a test). User-interface thread only.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelq/window/WindowJobs.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace zelq::runtime {
class TMainServer;
}

namespace zelq::window {

struct TControlFileForm;
struct TListenerForm;

// One listener's tab ("TCP/IP" or "JSON").
struct TListenerTab {
  QCheckBox* Enabled = nullptr;
  QCheckBox* TLS = nullptr;
  QSpinBox* Port = nullptr;
  QListWidget* Addresses = nullptr;
  QPushButton* All = nullptr;
  QPushButton* None = nullptr;
  QPushButton* Copy = nullptr;
};

class TWinStartForm : public QMainWindow {
  Q_OBJECT
public:
  // iDefaultControlFile: the file of the "Default File" buttons. With iStartServer the
  // server is started as soon as the window runs.
  TWinStartForm(runtime::TMainServer& iServer, QString iDefaultControlFile, bool iStartServer,
                QWidget* iParent = nullptr);
  ~TWinStartForm() override;

  // The list of database directories (also used by the database windows).
  int FindDirectory(const QString& iDirectory) const;
  void AddDirectory(const QString& iDirectory);
  void EditDirectory(const QString& iOldDirectory, const QString& iNewDirectory);
  void DeleteDirectory(const QString& iDirectory);
  QStringList Directories() const;

  // The controls from the main server object, and back (only while it does not serve).
  void ShowSettings();
  void StoreSettings();
  // A control file into the controls (the server takes them at the next start), and the
  // controls into a control file, written atomically with mode 0600. False when the file
  // could not be read or written (the window has said so).
  bool ReadControlFile(const QString& iFile);
  bool WriteControlFile(const QString& iFile);

  runtime::TMainServer& Server() { return FServer; }
  TWindowJobs& Jobs() { return *FJobs; }
  bool Serving() const;

  // How the "Custom File" buttons ask for a file (a file dialog; tests answer themselves).
  std::function<QString(bool iSave)> ChooseControlFile;

public slots:
  void StartServer();
  void StopServer();
  void ShowDatabases();
  // The desktop ends the session (or the process was asked to stop): close without asking.
  void EndSession();

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  QWidget* MakeDirectoriesTab();
  QWidget* MakeListenerTab(TListenerTab& oTab, const QString& iName);
  QWidget* MakeSecurityTab();
  QWidget* MakeLimitsTab();
  QWidget* MakeLogTab();
  QWidget* MakeControlFileTab();
  QWidget* MakeAboutTab();
  QWidget* MakeFileField(QLineEdit*& oField, const QString& iName, std::function<void()> iChoose);

  TControlFileForm Form() const;
  void ShowForm(const TControlFileForm& iForm);
  void ShowListener(TListenerTab& iTab, const TListenerForm& iForm);
  TListenerForm ListenerForm(const TListenerTab& iTab) const;
  void SecretsToShadow();
  void ShowSecrets();
  void EnableDisable();
  void CheckCaption();
  // Start or Stop of the main server on the job thread; a failure shows its log record.
  void RunServerJob(TJobKind iJob, bool (runtime::TMainServer::*iStep)(std::vector<std::string>&));
  void ChooseTLSFile(QLineEdit* iField, const QString& iWord);
  // A folder browser for a folder field, with a button for a new folder.
  void ChooseFolder(QLineEdit* iField, const QString& iTitle);
  void DirectoryDialog(const QString& iCaption, bool iEdit, bool iCopy);
  void MoveDirectory(int iStep);
  void CopyAddress(const TListenerTab& iTab);
  QString DefaultChooseControlFile(bool iSave);

  runtime::TMainServer& FServer;
  // Holds what the tabs do not show: the stored secrets, and settings that came with a
  // control file but have no field; never started.
  std::unique_ptr<runtime::TMainServer> FShadow;
  TWindowJobs* FJobs;
  QString FDefaultControlFile;
  bool FEndSession = false;
  bool FExitConfirmed = false;
  bool FCloseWhenIdle = false;
  bool FAsking = false;
  bool FClearTLSPassword = false;

  QTabWidget* FTabs = nullptr;
  QCheckBox* FParallel = nullptr;
  QListWidget* FDirectories = nullptr;
  std::vector<QPushButton*> FDirectoryButtons;
  TListenerTab FTCP;
  TListenerTab FJSON;
  QLineEdit* FSysPassword = nullptr;
  QSpinBox* FAutoDisconnect = nullptr;
  QLineEdit* FTLSKeyFile = nullptr;
  QLineEdit* FTLSCertFile = nullptr;
  QLineEdit* FTLSRootCertFile = nullptr;
  QLineEdit* FTLSPassword = nullptr;
  QPushButton* FClearTLSPasswordButton = nullptr;
  QSpinBox* FReadTimeout = nullptr;
  QSpinBox* FMaxRequestSize = nullptr;
  QSpinBox* FMaxThreads = nullptr;
  QSpinBox* FMaxConnections = nullptr;
  QSpinBox* FMaxBufferedRequests = nullptr;
  QSpinBox* FMaxScriptMemory = nullptr;
  QLineEdit* FBackupDirectory = nullptr;
  QLineEdit* FPAMService = nullptr;
  QLineEdit* FLogDirectory = nullptr;
  QCheckBox* FLogConnect = nullptr;
  QCheckBox* FLogFile = nullptr;
  QCheckBox* FLogRead = nullptr;
  QCheckBox* FLogSystem = nullptr;
  QCheckBox* FLogWrite = nullptr;
  QLineEdit* FDefaultFile = nullptr;
  QPushButton* FDefaultLoad = nullptr;
  QPushButton* FDefaultSave = nullptr;
  QPushButton* FCustomLoad = nullptr;
  QPushButton* FCustomSave = nullptr;
  std::vector<QWidget*> FSettingControls;  // enabled only while the server does not serve
  QPushButton* FStart = nullptr;
  QPushButton* FStop = nullptr;
  QPushButton* FDatabases = nullptr;
  QPushButton* FExit = nullptr;
};

}  // namespace zelq::window
