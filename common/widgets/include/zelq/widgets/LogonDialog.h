#pragma once
// The log-on window of both programs: page "User" (user, password, save password, database,
// worksheet) and page "Connection" (host, port, time-out, TLS, IPv6), OK, Cancel and the recent
// connections. OK logs off, copies the fields into the connection, logs on (the log-on notice
// goes out), keeps the typed worksheet for the settings, stores the settings and the recent
// list, and closes; a refused log-on keeps the window open with what was typed.
#include <QDialog>
#include <functional>

#include "zelq/client/IniStore.h"
#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace zelq::widgets {

struct TLogonOptions {
  QString FormName;              // objectName of the window
  QString UserCaption = "User";  // the presenter says "Username"
  bool BlankHostIsLocal = true;  // a blank host becomes "localhost"
  bool IPv6BeforeTLS = false;    // the order of the two switches (the presenter's)
  std::function<client::TIniStore()> LoadStore;
  std::function<void(const client::TIniStore&)> SaveStore;
  // The phone's window: switches, the Phone switch, Cancel and OK side by side at the bottom, no
  // recent list; it shows without waiting.
  bool Phone = false;
};

class TLogonDialog : public QDialog {
  Q_OBJECT
public:
  TLogonDialog(client::TSession& iSession, TLogonOptions iOptions, QWidget* iParent);
  void LoadConnection();
  bool DoOK();
  void TakeRecent(int iIndex);
  QLineEdit *EditUser, *EditPassword, *EditDatabase, *EditWorksheet, *EditHost;
  QCheckBox *CheckSavePassword, *CheckTLS, *CheckIPv6, *CheckPhone = nullptr;
  QSpinBox *SpinPort, *SpinTimeout;
  QPushButton *ButtonOK, *ButtonCancel, *ButtonRecent;
  QTabWidget* PageControl;
  QMenu* MenuRecent;

private:
  void FillRecent();
  client::TSession& FSession;
  TLogonOptions FOptions;
};

// The change-own-password window: old, new and repeated password. A repetition that differs
// is refused before anything is sent; the remembered password stays as it was.
class TPasswordDialog : public QDialog {
  Q_OBJECT
public:
  TPasswordDialog(client::TSession& iSession, model::IUserPrompt& iPrompt, const QString& iFormName, QWidget* iParent);
  bool DoOK();
  QLineEdit *EditOld, *EditNew, *EditRepeat;
  QPushButton *ButtonOK, *ButtonCancel;

private:
  client::TSession& FSession;
  model::IUserPrompt& FPrompt;
};

// The Change Password command of both programs: only while logged on; the user Sys is told
// "Sys can not be changed.", a user of a network domain gets nothing; otherwise the window.
// iWait: window-modal (desktops); otherwise it shows without waiting (a phone).
void OpenPasswordDialog(client::TSession& iSession, model::IUserPrompt& iPrompt, const QString& iFormName,
                        QWidget* iParent, bool iWait = true);

}  // namespace zelq::widgets
