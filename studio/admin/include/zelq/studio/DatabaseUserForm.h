#pragma once
// The user windows: TDatabaseUserForm makes a user with a password, or changes an existing
// user's kind, domain, role, start worksheet and active flag (never the name or the password);
// TDatabasePasswordForm gives an existing user a new password (the copy is the frame's
// TDatabaseCopyForm). Password boxes are masked, and a password goes nowhere but into its one
// request line: not into the log, a message or the settings. On OK the user window leaves the
// user's name as the server wrote it in DialogResultText; a user that could not be loaded is
// not sent back (OK stays off). User-interface thread only.
#include <QCheckBox>
#include <QComboBox>

#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

class TDatabaseUserForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseUserForm(QWidget* iParent = nullptr);
  void LoadNewUser();
  void LoadEditUser(const QString& iUser);

  QLineEdit* EditUser;
  QLineEdit* EditPassword;  // null once an edit removed its row
  QLineEdit* EditDomain;
  QComboBox* EditKind;
  QComboBox* EditRole;
  QLineEdit* EditWorksheet;
  QCheckBox* EditActive;

protected:
  client::TLines Request() override;
  std::string ResultField() const override { return "User"; }

private:
  QString FUser;
  bool FNew = true;
};

class TDatabasePasswordForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabasePasswordForm(QWidget* iParent = nullptr);
  void LoadUser(const QString& iUser);

  QLineEdit* EditUser;
  QLineEdit* EditPassword;

protected:
  // Closes on the server's "OK": the reply names nothing.
  void Confirm() override;
  client::TLines Request() override;
  std::string ResultField() const override { return {}; }

private:
  QString FUser;
};

// "DatabaseUserForm.LoadNewUser" (no names), "DatabaseUserForm.LoadEditUser" (user) and
// "DatabasePasswordForm.LoadUser" (user).
void InstallUserWindows();

}  // namespace zelq::studio
