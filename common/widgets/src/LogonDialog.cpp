/*
 * Runs the logon and change-password dialogs over a client session. The logon dialog copies the
 * session's connection into its fields, lets a recent entry overwrite them, and writes them back
 * only on OK; a successful logon then saves the settings through the store functions in the
 * options. The password dialog compares the two new entries and leaves the change itself to the
 * session. Both delete themselves once closed, so they must be created with new, and both stay
 * open when the session refuses.
 */
#include "zelq/widgets/LogonDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/SmallDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::widgets {

using model::LnStr;

namespace {

// Both directions convert as UTF-8, which is what Qt assumes for std::string.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

// The fields have to exist before LoadConnection fills them at the end. After the initializer list
// only FOptions is usable, since iOptions has been moved from.
TLogonDialog::TLogonDialog(client::TSession& iSession, TLogonOptions iOptions, QWidget* iParent)
    : QDialog(iParent), FSession(iSession), FOptions(std::move(iOptions)) {
  Named(this, FOptions.FormName, "Logon");
  setWindowTitle(LnStr("Logon"));
  auto* layout = new QVBoxLayout(this);
  PageControl = Named(new QTabWidget(this), "PageControl");
  auto* user = Named(new QWidget, "TabUser", "User");
  auto* userForm = new QFormLayout(user);
  EditUser = Named(new QLineEdit, "EditUser", "User");
  EditPassword = Named(new QLineEdit, "EditPassword", "Password");
  EditPassword->setEchoMode(QLineEdit::Password);
  CheckSavePassword = Named(new QCheckBox(LnStr("Save Password")), "CheckSavePassword", "Save Password");
  EditDatabase = Named(new QLineEdit, "EditDatabase", "Database");
  EditWorksheet = Named(new QLineEdit, "EditWorksheet", "Worksheet");
  userForm->addRow(LnStr(FOptions.UserCaption), EditUser);
  userForm->addRow(LnStr("Password"), EditPassword);
  userForm->addRow(QString(), CheckSavePassword);
  userForm->addRow(LnStr("Database"), EditDatabase);
  userForm->addRow(LnStr("Worksheet"), EditWorksheet);
  // CheckPhone is created only for the phone, which is why LoadConnection and DoOK test the
  // pointer first.
  if (FOptions.Phone) {
    CheckPhone = Named(new QCheckBox(LnStr("Phone")), "CheckPhone", "Phone");
    userForm->addRow(QString(), CheckPhone);
  }
  auto* conn = Named(new QWidget, "TabConnection", "Connection");
  auto* connForm = new QFormLayout(conn);
  EditHost = Named(new QLineEdit, "EditHost", "Host");
  SpinPort = Named(new QSpinBox, "SpinPort", "Port");
  SpinPort->setRange(0, 65535);
  SpinTimeout = Named(new QSpinBox, "SpinTimeout", "Timeout");
  // In seconds, up to one day; the minimum of 1 rules out a zero timeout.
  SpinTimeout->setRange(1, 86400);
  SpinTimeout->setSingleStep(10);
  CheckTLS = Named(new QCheckBox("TLS"), "CheckTLS", "TLS");
  CheckIPv6 = Named(new QCheckBox(LnStr("IPv6 Network")), "CheckIPv6", "IPv6 Network");
  connForm->addRow(LnStr("Host"), EditHost);
  connForm->addRow(LnStr("Port"), SpinPort);
  connForm->addRow(LnStr("Timeout"), SpinTimeout);
  // Both boxes are added either way; the option only swaps their order.
  connForm->addRow(QString(), FOptions.IPv6BeforeTLS ? CheckIPv6 : CheckTLS);
  connForm->addRow(QString(), FOptions.IPv6BeforeTLS ? CheckTLS : CheckIPv6);
  PageControl->addTab(user, LnStr("User"));
  PageControl->addTab(conn, LnStr("Connection"));
  layout->addWidget(PageControl);
  auto* buttons = new QHBoxLayout;
  // Owned by the dialog from the start: the phone never lays it out, so no layout would adopt it.
  ButtonRecent = Named(new QPushButton(LnStr("Recent"), this), "ButtonRecent", "Recent");
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  ButtonOK->setDefault(true);
  if (FOptions.Phone) {
    // Cancel and OK across the bottom, 48 high; no recent list.
    ButtonRecent->hide();
    // Equal stretch and the Expanding policy let the two buttons share the width.
    for (QPushButton* b : {ButtonCancel, ButtonOK}) {
      b->setFixedHeight(48);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      buttons->addWidget(b, 1);
    }
    // CheckPhone can be in this list because the same option created it above.
    for (QCheckBox* c : {CheckSavePassword, CheckTLS, CheckIPv6, CheckPhone}) MakeSwitch(c);
    for (QLineEdit* e : {EditUser, EditPassword, EditDatabase, EditWorksheet, EditHost}) e->setMinimumHeight(40);
    SpinPort->setMinimumHeight(40);
    SpinTimeout->setMinimumHeight(40);
  } else {
    buttons->addWidget(ButtonRecent);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
  }
  layout->addLayout(buttons);
  MenuRecent = Named(new QMenu(this), "MenuRecent");
  ButtonRecent->setMenu(MenuRecent);
  // Rebuilding at each opening picks up entries added or cleared since the last one.
  connect(MenuRecent, &QMenu::aboutToShow, this, &TLogonDialog::FillRecent);
  connect(ButtonOK, &QPushButton::clicked, this, &TLogonDialog::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  setAttribute(Qt::WA_DeleteOnClose);
  LoadConnection();
  FillRecent();
}

// Overwrites whatever the fields hold with the session's values and returns to the first tab. On
// the desktop the focus goes to the user when that is blank, otherwise to the password even if one
// is filled in.
void TLogonDialog::LoadConnection() {
  const auto& c = FSession.Connection();
  EditUser->setText(Q(c.User));
  EditPassword->setText(Q(c.Password));
  CheckSavePassword->setChecked(FSession.Settings().SavePassword);
  EditDatabase->setText(Q(c.Database));
  EditWorksheet->setText(Q(c.Worksheet));
  EditHost->setText(Q(c.Host));
  SpinPort->setValue(c.Port);
  // The cast drops fractions, so 2500 ms shows as 2; anything below one second becomes 0, which
  // the spin box raises to its minimum of 1.
  SpinTimeout->setValue(int(std::chrono::duration_cast<std::chrono::seconds>(c.Timeout).count()));
  CheckTLS->setChecked(c.TLS);
  CheckIPv6->setChecked(c.IPv6);
  if (CheckPhone) CheckPhone->setChecked(FSession.Settings().Phone);
  PageControl->setCurrentIndex(0);
  if (FOptions.Phone) {
    // The first field still to fill, else OK.
    if (EditUser->text().isEmpty())
      EditUser->setFocus();
    else if (EditPassword->text().isEmpty())
      EditPassword->setFocus();
    else
      ButtonOK->setFocus();
    return;
  }
  (EditUser->text().isEmpty() ? EditUser : EditPassword)->setFocus();
}

void TLogonDialog::FillRecent() {
  // Also deletes the actions of the previous fill together with their connections.
  MenuRecent->clear();
  const auto& recent = FSession.Settings().Recent;
  for (std::size_t i = 0; i < recent.size(); ++i) {
    QAction* a = MenuRecent->addAction(Q(recent[i].Caption()));
    a->setObjectName("MenuRecent" + QString::number(i));
    // Captures the index, not the entry, because the list may change while the action exists;
    // TakeRecent checks the range again.
    connect(a, &QAction::triggered, this, [this, i] { TakeRecent(int(i)); });
  }
  MenuRecent->addSeparator();
  QAction* clear = MenuRecent->addAction(LnStr("Clear List"));
  clear->setObjectName("MenuRecentClear");
  connect(clear, &QAction::triggered, this, [this] {
    // Takes effect at once, whether or not the dialog is later confirmed: the emptied list goes
    // into a freshly loaded store, which is written back.
    FSession.ClearRecent();
    client::TIniStore store = FOptions.LoadStore();
    FSession.SaveRecent(store);
    FOptions.SaveStore(store);
  });
}

// Only fills the fields; the session's connection stays as it is until DoOK.
void TLogonDialog::TakeRecent(int iIndex) {
  const auto& recent = FSession.Settings().Recent;
  if (iIndex < 0 || std::size_t(iIndex) >= recent.size()) return;
  const client::TRecent& r = recent[std::size_t(iIndex)];
  EditUser->setText(Q(r.User));
  // An entry stored without its password blanks the field, so a password typed for another
  // connection is not carried over.
  EditPassword->setText(r.SavePassword ? Q(r.Password) : QString());
  CheckSavePassword->setChecked(r.SavePassword);
  EditDatabase->setText(Q(r.Database));
  EditWorksheet->setText(Q(r.Worksheet));
  EditHost->setText(Q(r.Host));
  SpinPort->setValue(r.Port);
  SpinTimeout->setValue(r.Timeout);
  CheckTLS->setChecked(r.TLS);
  CheckIPv6->setChecked(r.IPv6);
  PageControl->setCurrentIndex(0);
  EditPassword->setFocus();
  // Selected so that typing replaces the filled-in password.
  EditPassword->selectAll();
}

// Moves the fields into the session, logs on and, if that works, saves and closes. The result is
// for direct callers, as the clicked signal ignores it.
bool TLogonDialog::DoOK() {
  // Written into the field itself, so the user sees the host and it is stored below like a typed
  // one. A host of blanks counts as empty.
  if (FOptions.BlankHostIsLocal && EditHost->text().trimmed().isEmpty()) EditHost->setText("localhost");
  auto& session = FSession;
  auto& c = FSession.Connection();
  // Ends the old session before its connection data is overwritten.
  session.Logoff(true);
  c.User = S(EditUser->text());
  c.Password = S(EditPassword->text());
  session.Settings().SavePassword = CheckSavePassword->isChecked();
  c.Database = S(EditDatabase->text());
  c.Worksheet = S(EditWorksheet->text());
  if (CheckPhone) session.Settings().Phone = CheckPhone->isChecked();
  c.Host = S(EditHost->text());
  c.Port = SpinPort->value();
  c.Timeout = std::chrono::seconds(SpinTimeout->value());
  c.IPv6 = CheckIPv6->isChecked();
  c.TLS = CheckTLS->isChecked();
  // On failure the dialog stays open for another try, but the old session is already logged off
  // and the connection keeps the new values.
  if (!session.Logon(true)) return false;
  // The settings keep what the user typed, also when the reply named a start worksheet.
  c.Worksheet = S(EditWorksheet->text());
  // Settings and recent list go into the same loaded store, which is then written once.
  client::TIniStore store = FOptions.LoadStore();
  session.SaveSettings(store);
  // A phone keeps no recent connections.
  if (!FOptions.Phone) {
    // Has to precede SaveRecent, or the stored list would lack this connection.
    session.AddRecent();
    session.SaveRecent(store);
  }
  FOptions.SaveStore(store);
  accept();
  return true;
}

TPasswordDialog::TPasswordDialog(client::TSession& iSession, model::IUserPrompt& iPrompt, const QString& iFormName,
                                 QWidget* iParent)
    : QDialog(iParent), FSession(iSession), FPrompt(iPrompt) {
  Named(this, iFormName, "Change Password");
  setWindowTitle(LnStr("Change Password"));
  auto* form = new QFormLayout(this);
  EditOld = Named(new QLineEdit, "EditOld", "Old Password");
  EditNew = Named(new QLineEdit, "EditNew", "New Password");
  EditRepeat = Named(new QLineEdit, "EditRepeat", "Repeat");
  for (QLineEdit* e : {EditOld, EditNew, EditRepeat}) e->setEchoMode(QLineEdit::Password);
  form->addRow(LnStr("Old Password"), EditOld);
  form->addRow(LnStr("New Password"), EditNew);
  form->addRow(LnStr("Repeat"), EditRepeat);
  ButtonOK = Named(new QPushButton(LnStr("OK")), "ButtonOK", "OK");
  ButtonCancel = Named(new QPushButton(LnStr("Cancel")), "ButtonCancel", "Cancel");
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ButtonOK);
  row->addWidget(ButtonCancel);
  form->addRow(row);
  connect(ButtonOK, &QPushButton::clicked, this, &TPasswordDialog::DoOK);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  setAttribute(Qt::WA_DeleteOnClose);
}

// A mismatch is caught before the session is asked, so the old password is not checked in that
// case.
bool TPasswordDialog::DoOK() {
  if (EditNew->text() != EditRepeat->text()) {
    FPrompt.ShowMessage(LnStr("Repeat is wrong."));
    return false;
  }
  if (!FSession.EditPassword(S(EditOld->text()), S(EditNew->text()), true)) return false;
  accept();
  return true;
}

// Opens nothing without an active connection, for the SYS user or for a connection with a domain;
// only the SYS case tells the user why.
void OpenPasswordDialog(client::TSession& iSession, model::IUserPrompt& iPrompt, const QString& iFormName,
                        QWidget* iParent, bool iWait) {
  const auto& c = iSession.Connection();
  if (!c.Active()) return;
  // The comparison ignores case and surrounding blanks, so " sys " is caught too.
  if (client::UpperTrim(c.User) == "SYS") {
    iPrompt.ShowMessage(LnStr("Sys can not be changed."));
    return;
  }
  if (!c.Domain.empty()) return;
  auto* dialog = new TPasswordDialog(iSession, iPrompt, iFormName, iParent);
  // Neither call blocks: open() makes the dialog window-modal, show() leaves it modeless, and the
  // function returns while it is still on screen.
  if (iWait)
    dialog->open();
  else
    dialog->show();
}

}  // namespace zelq::widgets
