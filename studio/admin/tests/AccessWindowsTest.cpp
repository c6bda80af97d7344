// The user and role windows and the permission windows of users and roles against the filters'
// scripted server: what opening asks and shows, the requests of OK line by line, loads that
// failed keeping OK off, the name keys, and the masked password boxes.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "ScriptedServer.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseRoleForm.h"
#include "zelq/studio/DatabaseUserForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabasePasswordForm;
using studio::TDatabaseRoleForm;
using studio::TDatabaseUserForm;

namespace {

void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = QString(ZELQ_SCREENSHOTS) + (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? "/x2" : "");
  QDir().mkpath(dir);
  iWidget.show();
  QApplication::processEvents();
  QVERIFY(iWidget.grab().save(dir + "/" + iName + ".png"));
}

TScriptedTable Roles() { return {{"Role:String", "Admin:Boolean", "Designer:Boolean"}, {{"Planners", "0", "1"}, {"Viewers", "0", "0"}}}; }

TScriptedTable User(const std::string& iAdmin, const std::string& iDesigner, const std::string& iRole,
                    bool iComplete = true) {
  TScriptedTable t{{"User:String", "Active:Boolean", "Admin:Boolean", "Designer:Boolean", "Domain:String",
                    "Role:String"},
                   {{"Bob", "0", iAdmin, iDesigner, "CORP", iRole}}};
  if (iComplete) {
    t.Fields.push_back("Worksheet:String");
    t.Records[0].push_back("Plan");
  }
  return t;
}

QStringList Shown(const QComboBox& iBox) {
  QStringList texts;
  for (int i = 0; i < iBox.count(); ++i) texts << iBox.itemText(i) + "=" + iBox.itemData(i).toString();
  return texts;
}

}  // namespace

class AccessWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    studio::InstallCopyWindows();
    studio::InstallRoleWindows();
    studio::InstallUserWindows();
  }
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  void aNewRoleSendsItsKindAsTwoFlags_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QString>("designer");
    QTest::newRow("Default") << 0 << "False" << "False";
    QTest::newRow("Designer") << 1 << "False" << "True";
    QTest::newRow("Admin") << 2 << "True" << "True";
  }
  void aNewRoleSendsItsKindAsTwoFlags() {
    QFETCH(int, kind);
    QFETCH(QString, admin);
    QFETCH(QString, designer);
    TScriptedServer server;
    server.Answer("CREATE ROLE", {{"Role:String"}, {{"Planners"}}});
    auto* form = new TDatabaseRoleForm;
    form->LoadNewRole();
    QCOMPARE(form->windowTitle(), QString("New Role"));
    QCOMPARE(Shown(*form->EditKind), (QStringList{"Default=Default", "Designer=Designer", "Admin=Admin"}));
    QCOMPARE(form->EditKind->currentIndex(), 0);
    QCOMPARE(form->EditKind->maxVisibleItems(), 20);
    if (kind == 1) Shot(*form, "DatabaseRoleForm-new");
    form->EditRole->setText(" Planners");
    form->EditKind->setCurrentIndex(kind);
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(), (QStringList{"CREATE ROLE", "ROLE=[ Planners]", "ADMIN=" + admin,
                                             "DESIGNER=" + designer, "WORKSHEET=[]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Planners"));
  }

  void anEditedRoleIsShownAndSentWithoutANewName() {
    TScriptedServer server;
    // Admin wins without the designer flag.
    server.Answer("SHOW ROLE", {{"Role:String", "Admin:Boolean", "Designer:Boolean", "Worksheet:String"},
                                {{"Planners", "1", "0", "Start"}}});
    server.Answer("EDIT ROLE", {{"Role:String"}, {{"Planners"}}});
    QVERIFY(studio::OpenWindow("DatabaseRoleForm.LoadEditRole", {}, nullptr) == false);
    auto* form = new TDatabaseRoleForm;
    form->LoadEditRole("Planners");
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW ROLE", "ROLE=[Planners]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Role"));
    QVERIFY(!form->EditRole->isEnabled());
    QCOMPARE(form->EditKind->currentData().toString(), QString("Admin"));
    QCOMPARE(form->EditWorksheet->text(), QString("Start"));
    Shot(*form, "DatabaseRoleForm-edit");
    form->EditRole->setText("Other");
    form->EditKind->setCurrentIndex(1);
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT ROLE", "ROLE=[Planners]", "ADMIN=False", "DESIGNER=True", "WORKSHEET=[Start]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void aRoleOrUserThatDidNotLoadIsNotSentBack_data() {
    QTest::addColumn<bool>("user");
    QTest::addColumn<bool>("refused");
    QTest::newRow("role refused") << false << true;
    QTest::newRow("role without its worksheet") << false << false;
    QTest::newRow("user refused") << true << true;
    QTest::newRow("user without its worksheet") << true << false;
  }
  void aRoleOrUserThatDidNotLoadIsNotSentBack() {
    QFETCH(bool, user);
    QFETCH(bool, refused);
    TScriptedServer server;
    server.Answer("SHOW ROLE", {{"Role:String", "Admin:Boolean", "Designer:Boolean"}, {{"Planners", "1", "1"}}});
    server.Answer("SHOW USER", User("1", "1", "Planners", false));
    server.Answer("SHOW ROLES", Roles());
    if (refused) server.Fail(user ? "SHOW USER" : "SHOW ROLE", "Error: Not found.");
    QDialog* form = nullptr;
    QPushButton* ok = nullptr;
    QComboBox* kind = nullptr;
    if (user) {
      auto* f = new TDatabaseUserForm;
      f->LoadEditUser("Bob");
      form = f, ok = f->ButtonOK, kind = f->EditKind;
    } else {
      auto* f = new TDatabaseRoleForm;
      f->LoadEditRole("Planners");
      form = f, ok = f->ButtonOK, kind = f->EditKind;
    }
    QVERIFY(!ok->isEnabled());
    QCOMPARE(server.Prompt.Messages.back(), QString("Not loaded."));
    QCOMPARE(server.Prompt.Messages.size(), refused ? 2 : 1);
    QCOMPARE(kind->count(), 3);
    delete form;
  }

  void aRefusedOrUnnamedReplyKeepsTheWindowOpen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("word");
    QTest::newRow("role") << "DatabaseRoleForm" << "CREATE ROLE";
    QTest::newRow("user") << "DatabaseUserForm" << "CREATE USER";
    QTest::newRow("role copy") << "DatabaseCopyRoleForm" << "COPY ROLE";
    QTest::newRow("user copy") << "DatabaseCopyUserForm" << "COPY USER";
  }
  void aRefusedOrUnnamedReplyKeepsTheWindowOpen() {
    QFETCH(QString, window);
    QFETCH(QString, word);
    TScriptedServer server;
    server.Answer("SHOW ROLES", Roles());
    server.Fail(word.toStdString(), "Error: Already exists.");
    studio::TAdminDialog* form = nullptr;
    QLineEdit* name = nullptr;
    if (window == "DatabaseRoleForm") {
      auto* f = new TDatabaseRoleForm;
      f->LoadNewRole();
      form = f, name = f->EditRole;
    } else if (window == "DatabaseUserForm") {
      auto* f = new TDatabaseUserForm;
      f->LoadNewUser();
      form = f, name = f->EditUser;
    } else {
      auto* f = new studio::TDatabaseCopyForm(window.contains("User") ? client::ckUser : client::ckRole);
      f->LoadCopy({}, "Planners");
      form = f, name = f->EditCopy;
    }
    form->show();
    if (window.startsWith("DatabaseCopy")) {
      // The copy proposes its source: OK at once sends that name.
      form->ButtonOK->click();
      const QStringList sent = server.TakeLast();
      QCOMPARE(sent.value(2), QString("COPY=[Planners]"));
      if (window.contains("User")) QCOMPARE(sent.value(3), QString("PASSWORD="));
      if (window.contains("User")) QCOMPARE(sent.size(), 4);
    }
    name->setText("Ann");
    form->ButtonOK->click();
    QCOMPARE(server.Prompt.Messages.back(), QString("Error: Already exists."));
    QVERIFY(form->isVisible());
    QCOMPARE(name->text(), QString("Ann"));
    server.Answer(word.toStdString(), {{"Name:String"}, {{"Ann"}}});
    server.Prompt.Messages.clear();
    form->ButtonOK->click();
    QVERIFY(form->isVisible());
    QVERIFY(server.Prompt.Messages.isEmpty());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    delete form;
  }

  void theNameKeysStayOutOfNamesButNotOfDomainOrPassword() {
    TScriptedServer server;
    server.Answer("SHOW ROLES", Roles());
    auto* role = new TDatabaseRoleForm;
    role->LoadNewRole();
    role->show();
    QTest::keyClicks(role->EditRole, "Pl]an=ners[");
    QTest::keyClicks(role->EditWorksheet, "St]art");
    QCOMPARE(role->EditRole->text() + "|" + role->EditWorksheet->text(), QString("Planners|Start"));
    auto* copy = new studio::TDatabaseCopyForm(client::ckRole);
    copy->LoadCopy({}, "Planners");
    copy->show();
    QTest::keyClicks(copy->EditCopy, "X]");
    QCOMPARE(copy->EditCopy->text(), QString("X"));
    auto* user = new TDatabaseUserForm;
    user->LoadNewUser();
    user->show();
    QTest::keyClicks(user->EditUser, "A=nn");
    QTest::keyClicks(user->EditWorksheet, "[Plan]");
    QTest::keyClicks(user->EditDomain, "dc=corp");
    QTest::keyClicks(user->EditPassword, "p=[w]");
    QCOMPARE(user->EditUser->text() + "|" + user->EditWorksheet->text() + "|" + user->EditDomain->text(),
             QString("Ann|Plan|dc=corp"));
    QCOMPARE(user->EditPassword->text(), QString("p=[w]"));
    QCOMPARE(user->EditPassword->echoMode(), QLineEdit::Password);
    delete role;
    delete copy;
    delete user;
  }

  void aNewUserSendsEveryLine_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("an admin without a role")
        << 2 << 0 << "s3cret"
        << QStringList{"CREATE USER", "USER=[Ann]", "PASSWORD=s3cret", "ACTIVE=True", "ADMIN=True", "DESIGNER=True",
                       "DOMAIN=[ corp ]", "ROLE=[]", "WORKSHEET=[Start]"};
    QTest::newRow("a designer of a role, empty password")
        << 1 << 1 << ""
        << QStringList{"CREATE USER", "USER=[Ann]", "PASSWORD=", "ACTIVE=True", "ADMIN=False", "DESIGNER=True",
                       "DOMAIN=[ corp ]", "ROLE=[Planners]", "WORKSHEET=[Start]"};
    QTest::newRow("a default user")
        << 0 << 2 << "x"
        << QStringList{"CREATE USER", "USER=[Ann]", "PASSWORD=x", "ACTIVE=True", "ADMIN=False", "DESIGNER=False",
                       "DOMAIN=[ corp ]", "ROLE=[Viewers]", "WORKSHEET=[Start]"};
  }
  void aNewUserSendsEveryLine() {
    QFETCH(int, kind);
    QFETCH(int, role);
    QFETCH(QString, password);
    QFETCH(QStringList, lines);
    TScriptedServer server;
    server.Answer("SHOW ROLES", Roles());
    server.Answer("CREATE USER", {{"User:String"}, {{"Ann"}}});
    auto* form = new TDatabaseUserForm;
    QCOMPARE(server.TakeLast(), QStringList{"SHOW ROLES"});
    QCOMPARE(form->windowTitle(), QString("User"));
    form->LoadNewUser();
    QCOMPARE(form->windowTitle(), QString("New User"));
    QCOMPARE(Shown(*form->EditRole), (QStringList{"<None>=", "Planners=Planners", "Viewers=Viewers"}));
    QCOMPARE(form->EditKind->currentData().toString(), QString("Default"));
    QVERIFY(form->EditActive->isChecked());
    if (role == 0) Shot(*form, "DatabaseUserForm-new");
    form->EditUser->setText("Ann");
    form->EditPassword->setText(password);
    form->EditDomain->setText(" corp ");
    form->EditWorksheet->setText("Start");
    form->EditKind->setCurrentIndex(kind);
    form->EditRole->setCurrentIndex(role);
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(), lines);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Ann"));
    // The password is in its request line only: no message holds it.
    if (!password.isEmpty())
      for (const QString& m : server.Prompt.Messages) QVERIFY(!m.contains(password));
  }

  void anEditedUserLosesThePasswordRowAndNeverSendsOne() {
    TScriptedServer server;
    server.Answer("SHOW ROLES", Roles());
    // Admin wins over the designer flag; a role the listing lacks stays the user's.
    server.Answer("SHOW USER", User("1", "0", "Auditors"));
    server.Answer("EDIT USER", {{"User:String"}, {{"Bob"}}});
    auto* fresh = new TDatabaseUserForm;
    fresh->show();
    QApplication::processEvents();
    const int tall = fresh->height();
    delete fresh;
    server.Take();
    auto* form = new TDatabaseUserForm;
    form->LoadEditUser("Bob");
    QCOMPARE(server.Take().back(), (std::vector<std::string>{"SHOW USER", "USER=[Bob]"}));
    QCOMPARE(form->windowTitle(), QString("Edit User"));
    QVERIFY(!form->EditPassword);
    QVERIFY(!form->findChild<QLineEdit*>("EditPassword"));
    QVERIFY(!form->findChild<QLabel*>("LabelPassword"));
    QVERIFY(!form->EditUser->isEnabled());
    QCOMPARE(form->EditUser->text(), QString("Bob"));
    QCOMPARE(form->EditDomain->text(), QString("CORP"));
    QCOMPARE(form->EditKind->currentData().toString(), QString("Admin"));
    QCOMPARE(form->EditRole->currentData().toString(), QString("Auditors"));
    QCOMPARE(form->EditWorksheet->text(), QString("Plan"));
    QVERIFY(!form->EditActive->isChecked());
    Shot(*form, "DatabaseUserForm-edit");
    QVERIFY2(form->height() < tall, qPrintable(QString("%1 %2").arg(form->height()).arg(tall)));
    form->EditActive->setChecked(true);
    form->EditRole->setCurrentIndex(1);
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT USER", "USER=[Bob]", "ACTIVE=True", "ADMIN=True", "DESIGNER=True",
                                             "DOMAIN=[CORP]", "ROLE=[Planners]", "WORKSHEET=[Plan]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void aRefusedRoleListLeavesNone() {
    TScriptedServer server;
    server.Fail("SHOW ROLES", "Error: Not admin.");
    server.Answer("SHOW USER", User("0", "1", "Planners"));
    auto* form = new TDatabaseUserForm;
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not admin."});
    QCOMPARE(Shown(*form->EditRole), QStringList{"<None>="});
    form->LoadEditUser("Bob");
    // The user's own role stays chosen, so that OK does not take it away.
    QCOMPARE(form->EditRole->currentData().toString(), QString("Planners"));
    QCOMPARE(form->EditKind->currentData().toString(), QString("Designer"));
    QVERIFY(form->ButtonOK->isEnabled());
    delete form;
  }

  void thePasswordWindowSendsThreeLinesAndCloses() {
    TScriptedServer server;
    QPointer<TDatabasePasswordForm> form = new TDatabasePasswordForm;
    form->LoadUser("Bob");
    QCOMPARE(form->windowTitle(), QString("Edit User"));
    QCOMPARE(form->EditUser->text(), QString("Bob"));
    QVERIFY(!form->EditUser->isEnabled());
    QCOMPARE(form->EditUser->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->EditPassword->echoMode(), QLineEdit::Password);
    QVERIFY(form->EditPassword->text().isEmpty());
    form->EditPassword->setText("n3w=pw");
    Shot(*form, "DatabasePasswordForm");
    server.Fail("EDIT USER PASSWORD", "Error: Not admin.");
    form->ButtonOK->click();
    QVERIFY(form->isVisible());
    QCOMPARE(form->EditPassword->text(), QString("n3w=pw"));
    server.Answer("EDIT USER PASSWORD", {{}, {}});
    server.Take();
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT USER PASSWORD", "USER=[Bob]", "PASSWORD=n3w=pw"}));
    QVERIFY(form && !form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    for (const QString& m : server.Prompt.Messages) QVERIFY(!m.contains("n3w"));
    // Cancel sends nothing.
    auto* other = new TDatabasePasswordForm;
    other->LoadUser("Bob");
    other->EditPassword->setText("x");
    other->ButtonCancel->click();
    QVERIFY(server.Take().empty());
  }
};

QTEST_MAIN(AccessWindowsTest)
#include "AccessWindowsTest.moc"
