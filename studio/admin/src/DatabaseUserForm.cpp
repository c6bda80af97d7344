#include "zelq/studio/DatabaseUserForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "zelq/client/AccessLines.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseRoleForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {

QLineEdit* AddPassword(TAdminDialog& ioDialog) {
  QLineEdit* edit = ioDialog.AddEdit("EditPassword", "Password", false);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

}  // namespace

TDatabaseUserForm::TDatabaseUserForm(QWidget* iParent) : TAdminDialog("DatabaseUserForm", "User", iParent) {
  EditUser = AddEdit("EditUser", "User");
  EditPassword = AddPassword(*this);
  EditDomain = AddEdit("EditDomain", "Domain", false);
  EditKind = AddRoleKindBox(*this);
  EditRole = Named(new QComboBox(this), "EditRole", "Role");
  EditRole->setMaxVisibleItems(20);
  EditRole->addItem("<" + LnStr("None") + ">", QString());
  Client()->addRow(Named(new QLabel(LnStr("Role"), this), "LabelRole", "Role"), EditRole);
  EditWorksheet = AddEdit("EditWorksheet", "Worksheet");
  EditActive = Named(new QCheckBox(this), "EditActive", "Active");
  Client()->addRow(Named(new QLabel(LnStr("Active"), this), "LabelActive", "Active"), EditActive);
  // A refused listing has been shown; the user then chooses among "<None>" alone.
  QPointer<TDatabaseUserForm> self(this);
  client::TCommand command = model::DataCommand();
  command.Input() = client::ListRequest(client::AdminKind(client::akRole), {});
  int field = -1;
  if (model::RunDataRequest(command, true, this) && self && command.Table().FindIndex("Role", field))
    for (int r = 0; r < command.Table().RecordCount(); ++r) {
      const QString role = QString::fromStdString(command.Table().Value(r, field).AsString());
      EditRole->addItem(role, role);
    }
  filters::CentreOnScreen(*this);
}

void TDatabaseUserForm::LoadNewUser() {
  FNew = true;
  setWindowTitle(LnStr("New User"));
  ChooseRoleKind(*EditKind, false, false);
  EditRole->setCurrentIndex(0);
  EditActive->setChecked(true);
}

void TDatabaseUserForm::LoadEditUser(const QString& iUser) {
  FUser = iUser;
  FNew = false;
  setWindowTitle(LnStr("Edit User"));
  // The row goes and the rows below move up: the dialog is one row shorter.
  Client()->removeRow(EditPassword);
  EditPassword = nullptr;
  EditUser->setEnabled(false);
  QPointer<TDatabaseUserForm> self(this);
  QStringList values;
  bool dropped = false;
  const bool loaded =
      LoadRecord(this, client::RecordRequest(client::AdminKind(client::akUser), {}, iUser.toStdString()),
                 {"User", "Active", "Admin", "Designer", "Domain", "Role", "Worksheet"}, values, dropped);
  if (!self || dropped) return;
  if (!loaded) {
    NotLoaded(*ButtonOK);
    return;
  }
  EditUser->setText(values[0]);
  EditActive->setChecked(client::TextToBool(values[1].toStdString()));
  ChooseRoleKind(*EditKind, client::TextToBool(values[2].toStdString()), client::TextToBool(values[3].toStdString()));
  EditDomain->setText(values[4]);
  // A role the listing did not offer (it failed, or the role is new) stays the user's: OK
  // would otherwise take it away.
  int role = EditRole->findData(values[5]);
  if (role < 0) {
    EditRole->addItem(values[5], values[5]);
    role = EditRole->count() - 1;
  }
  EditRole->setCurrentIndex(role);
  EditWorksheet->setText(values[6]);
}

client::TLines TDatabaseUserForm::Request() {
  client::TUserFields fields;
  fields.User = EditUser->text().toStdString();
  if (EditPassword) fields.Password = EditPassword->text().toStdString();
  fields.Domain = EditDomain->text().toStdString();
  fields.Role = EditRole->currentData().toString().toStdString();
  fields.Worksheet = EditWorksheet->text().toStdString();
  fields.Active = EditActive->isChecked();
  ChosenRoleKind(*EditKind, fields.Admin, fields.Designer);
  return client::UserRequest(FNew, FUser.toStdString(), fields);
}

TDatabasePasswordForm::TDatabasePasswordForm(QWidget* iParent)
    : TAdminDialog("DatabasePasswordForm", "Edit User", iParent) {
  EditUser = AddEdit("EditUser", "User");
  EditUser->setEnabled(false);
  EditUser->setFocusPolicy(Qt::NoFocus);
  EditPassword = AddPassword(*this);
  filters::CentreOnScreen(*this);
}

void TDatabasePasswordForm::LoadUser(const QString& iUser) {
  FUser = iUser;
  EditUser->setText(iUser);
  EditPassword->setFocus();
}

client::TLines TDatabasePasswordForm::Request() {
  return client::PasswordRequest(EditUser->text().toStdString(), EditPassword->text().toStdString());
}

void TDatabasePasswordForm::Confirm() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  QPointer<TDatabasePasswordForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  accept();
}

void InstallUserWindows() {
  SetNewEditOpeners("DatabaseUserForm.LoadNewUser", &TDatabaseUserForm::LoadNewUser, "DatabaseUserForm.LoadEditUser",
                    &TDatabaseUserForm::LoadEditUser);
  SetOpener("DatabasePasswordForm.LoadUser", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    auto* form = new TDatabasePasswordForm(iParent);
    form->LoadUser(iNames.front());
    return form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
