// The user and role windows and the permission windows of users and roles against the filters'
// scripted server: what opening asks and shows, the requests of OK line by line, loads that
// failed keeping OK off, the name keys, and the masked password boxes.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseItemPermissionsForm.h"
#include "zelq/studio/DatabasePermissionsForm.h"
#include "zelq/studio/DatabaseRoleForm.h"
#include "zelq/studio/DatabaseUserForm.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabasePasswordForm;
using studio::TDatabaseRoleForm;
using studio::TDatabaseUserForm;
using studio::test::Shot;

namespace {

// The tests script a table or an error for a request's first line, open a window, work its
// controls and compare the lines that the scripted server recorded. Answers are found by the
// request words alone, so the same table serves whatever name is asked for. The Take calls of the
// server hand out what was recorded and empty it, which is why many tests call one before the step
// they measure. The helpers up to the test class build answer tables or read and select rows in
// the grids. Each test has its own server, so the tests do not depend on each other's data.
TScriptedTable Roles() {
  return {{"Role:String", "Admin:Boolean", "Designer:Boolean"}, {{"Planners", "0", "1"}, {"Viewers", "0", "0"}}};
}

// Gives the record of the inactive user Bob. With iComplete false the Worksheet field is missing,
// which an edit window has to take as a user that did not load.
TScriptedTable User(const std::string& iAdmin, const std::string& iDesigner, const std::string& iRole,
                    bool iComplete = true) {
  TScriptedTable t{
      {"User:String", "Active:Boolean", "Admin:Boolean", "Designer:Boolean", "Domain:String", "Role:String"},
      {{"Bob", "0", iAdmin, iDesigner, "CORP", iRole}}};
  // Field and value are added together, so the record stays as long as the field list.
  if (iComplete) {
    t.Fields.push_back("Worksheet:String");
    t.Records[0].push_back("Plan");
  }
  return t;
}

// Joins shown text and stored data of each entry, since the two may differ: the entry without a
// role reads "<None>=" because its data is empty.
QStringList Shown(const QComboBox& iBox) {
  QStringList texts;
  for (int i = 0; i < iBox.count(); ++i) texts << iBox.itemText(i) + "=" + iBox.itemData(i).toString();
  return texts;
}

// A permission listing: name, level, (dimensions) items count and fixed flag.
TScriptedTable Permissions(const std::string& iField, const std::vector<std::vector<std::string>>& iRows,
                           bool iDimensions = false) {
  // The values below are pushed in the order in which the fields are added here: name, level,
  // items count, captions, fixed flag. Changing one order without the other would shift the
  // columns.
  TScriptedTable t{{iField + ":String", "Permission:String"}, {}};
  if (iDimensions) t.Fields.push_back("Items:Integer");
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  if (iDimensions) t.Fields.push_back("Fixed:Boolean");
  if (iField == "Script") t.Fields.push_back("Language:String");
  for (const auto& r : iRows) {
    std::vector<std::string> rec{r[0], r[1]};
    // Rows may leave out count and flag, and both then become "0". {"Month", "Write"} gives Month,
    // Write, 0, Month1, nine empty captions and 0.
    if (iDimensions) rec.push_back(r.size() > 2 ? r[2] : "0");
    for (int i = 1; i <= 10; ++i) rec.push_back(i == 1 ? r[0] + "1" : "");
    if (iDimensions) rec.push_back(r.size() > 3 ? r[3] : "0");
    t.Records.push_back(rec);
  }
  return t;
}

// The rows cover the cases the tests need: Region has Read limited to 3 items, Month has Write,
// Day is fixed and Account has nothing. They are unsorted on purpose of use, as the grid shows
// them by name while OK sends them in this order.
void AnswerPermissions(TScriptedServer& ioServer, const std::string& iOwner) {
  ioServer.Answer(
      "SHOW DIMENSION " + iOwner + " PERMISSIONS",
      Permissions("Dimension",
                  {{"Region", "Read", "3"}, {"Month", "Write"}, {"Day", "None", "0", "1"}, {"Account", "None"}}, true));
  ioServer.Answer("SHOW TABLE " + iOwner + " PERMISSIONS",
                  Permissions("Table", {{"Sales", "None"}, {"Costs", "None"}}));
  ioServer.Answer("SHOW CALCULATION " + iOwner + " PERMISSIONS",
                  Permissions("Calculation", {{"Close", "Run"}, {"Open", "None"}, {"Plan", "None"}}));
  ioServer.Answer("SHOW SCRIPT " + iOwner + " PERMISSIONS", Permissions("Script", {{"Load", "Run"}}));
}

// The shown text of a grid's cell in the row of the name.
QString ShownCell(studio::TAdminGrid& iGrid, const QString& iName, int iColumn) {
  // Reads through the view's model and delegate, because the text a user sees can differ from the
  // value: a count of 3 shows as "3x" and NoChange as "No change".
  QAbstractItemModel* m = iGrid.View()->Records()->model();
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, 0).data().toString() == iName) {
      const QModelIndex i = m->index(r, iColumn);
      QAbstractItemDelegate* d = iGrid.View()->Records()->itemDelegateForIndex(i);
      if (auto* styled = qobject_cast<QStyledItemDelegate*>(d)) return styled->displayText(i.data(), QLocale());
      return i.data().toString();
    }
  // A missing row gives this text, so it cannot be mistaken for an empty cell.
  return "(none)";
}

// Gives the index of the record and not of the shown row. The two differ once the grid is sorted:
// Account is the last of the four records but the first row.
int RecordOf(studio::TAdminGrid& iGrid, const QString& iName) {
  for (int r = 0; r < iGrid.RecordCount(); ++r)
    if (iGrid.Text(r, 0) == iName) return r;
  return -1;
}

// Selects the records of the names (by their shown rows).
void SelectRows(studio::TAdminGrid& iGrid, const QStringList& iNames) {
  // The old selection is dropped first, so exactly the rows of the names are selected afterwards.
  // Whole rows are taken, and a name without a row is passed over.
  QAbstractItemView& v = *iGrid.View()->Records();
  v.clearSelection();
  for (int r = 0; r < v.model()->rowCount(); ++r)
    if (iNames.contains(v.model()->index(r, 0).data().toString()))
      v.selectionModel()->select(v.model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Runs iStep on the item permission window once it shows modally.
void OnItemWindow(std::function<void(studio::TItemPermissionsForm&)> iStep) {
  // Has to be called before the item window is opened, since the opening call returns only when
  // the window is closed. The timer finds the window from within the modal loop.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, iStep] {
    auto* w = qobject_cast<studio::TItemPermissionsForm*>(QApplication::activeModalWidget());
    if (!w) return;
    // Stopping before iStep keeps a further timeout from running the step twice. The timer has no
    // parent, so it also disposes of itself.
    poll->stop();
    poll->deleteLater();
    iStep(*w);
  });
  poll->start(10);
}

// A row holds the name and a first caption made from it, so North comes with "North-de".
TScriptedTable Items(const std::vector<std::string>& iNames) {
  TScriptedTable t{{"Item:String"}, {}};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  for (const std::string& n : iNames) t.Records.push_back({n, n + "-de"});
  return t;
}

// An empty tree name stands for an entry of the item itself; otherwise the entry is a node of that
// tree.
TScriptedTable Entries(const std::vector<std::pair<std::string, std::string>>& iEntries) {
  TScriptedTable t{{"Tree:String", "Item:String"}, {}};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  for (const auto& [tree, item] : iEntries) t.Records.push_back({tree, item, item + "-de"});
  return t;
}

// The items are unsorted and Areas comes before Zones, so sorting and the choice of the first tree
// can be seen. North is in the tree both as a sum and as an item, which the test of duplicate
// entries needs.
void AnswerDimension(TScriptedServer& ioServer, bool iFixed) {
  ioServer.Answer("SHOW DIMENSION", {{"Dimension:String", "Fixed:Boolean"}, {{"Region", iFixed ? "1" : "0"}}});
  ioServer.Answer("SHOW ITEMS", Items({"South", "North", "East"}));
  ioServer.Answer("SHOW TREES", {{"Tree:String"}, {{"Areas"}, {"Zones"}}});
  ioServer.Answer("SHOW TREE ITEMS", filters::test::TreeTable({{"1", "Sum", "All"},
                                                               {"2", "Sum", "Cold"},
                                                               {"3", "Item", "North"},
                                                               {"2", "Sum", "North"},
                                                               {"3", "Item", "South"}}));
}

// Writes a tree entry as "Areas:All" and a plain item as "North", in the order in which the form
// keeps its entries.
QStringList EntryTexts(const studio::TItemPermissionsForm& iForm) {
  QStringList out;
  for (const client::TPermissionEntry& e : iForm.Entries())
    out << QString::fromStdString(e.Tree.empty() ? e.Item : e.Tree + ":" + e.Item);
  return out;
}

// Selects the top-level rows (or, in the tree, any nodes) of the names.
void Pick(QTreeWidget& ioList, const QStringList& iNames, int iColumn) {
  // The iterator visits nested nodes too, and a name that occurs twice selects both nodes. The
  // column is 0 for the item grid and 1 for the tree.
  ioList.clearSelection();
  for (QTreeWidgetItemIterator it(&ioList); *it; ++it)
    if (iNames.contains((*it)->text(iColumn))) (*it)->setSelected(true);
}

}  // namespace

// Slots ending in _data supply the rows for the test of the same name, which then runs once for
// each row with a server of its own.
class AccessWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // The default locale is fixed because ShownCell formats values with it, and the expected texts
    // must not depend on the machine's settings.
    QLocale::setDefault(QLocale::c());
    studio::InstallCopyWindows();
    studio::InstallRoleWindows();
    studio::InstallUserWindows();
    studio::InstallPermissionsWindows();
  }
  // Windows that were closed may still wait for their deferred deletion, and no event loop runs
  // between tests. Windows that a test leaves open are deleted in that test.
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A role has three kinds but the request has two flags. Admin is sent with both set, so Admin
  // without Designer is never sent from this window.
  void aNewRoleSendsItsKindAsTwoFlags_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("admin");
    QTest::addColumn<QString>("designer");
    QTest::newRow("Default") << 0 << "False"
                             << "False";
    QTest::newRow("Designer") << 1 << "False"
                              << "True";
    QTest::newRow("Admin") << 2 << "True"
                           << "True";
  }
  void aNewRoleSendsItsKindAsTwoFlags() {
    QFETCH(int, kind);
    QFETCH(QString, admin);
    QFETCH(QString, designer);
    TScriptedServer server;
    // The reply names the role. OK needs that name, as the window reports it and not the text that
    // was typed.
    server.Answer("CREATE ROLE", {{"Role:String"}, {{"Planners"}}});
    auto* form = new TDatabaseRoleForm;
    form->LoadNewRole();
    QCOMPARE(form->windowTitle(), QString("New Role"));
    QCOMPARE(Shown(*form->EditKind), (QStringList{"Default=Default", "Designer=Designer", "Admin=Admin"}));
    QCOMPARE(form->EditKind->currentIndex(), 0);
    QCOMPARE(form->EditKind->maxVisibleItems(), 20);
    // The picture is taken for one of the three rows, since the kind is not chosen yet and the
    // window looks the same in all of them.
    if (kind == 1) Shot(*form, "DatabaseRoleForm-new");
    // The leading blank separates the two names: the request carries " Planners" as typed, while
    // DialogResultText holds "Planners" from the reply.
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
    // Without a name to edit the opener reports false.
    QVERIFY(studio::OpenWindow("DatabaseRoleForm.LoadEditRole", {}, nullptr) == false);
    auto* form = new TDatabaseRoleForm;
    form->LoadEditRole("Planners");
    QCOMPARE(server.TakeLast(), (QStringList{"SHOW ROLE", "ROLE=[Planners]"}));
    QCOMPARE(form->windowTitle(), QString("Edit Role"));
    QVERIFY(!form->EditRole->isEnabled());
    QCOMPARE(form->EditKind->currentData().toString(), QString("Admin"));
    QCOMPARE(form->EditWorksheet->text(), QString("Start"));
    Shot(*form, "DatabaseRoleForm-edit");
    // Text set from code still gets into the disabled box. The request must nevertheless name
    // Planners, the role that was loaded, and not "Other".
    form->EditRole->setText("Other");
    // Going from Admin to Designer has to send ADMIN=False explicitly, or the role would keep its
    // rights.
    form->EditKind->setCurrentIndex(1);
    form->ButtonOK->click();
    QCOMPARE(server.TakeLast(),
             (QStringList{"EDIT ROLE", "ROLE=[Planners]", "ADMIN=False", "DESIGNER=True", "WORKSHEET=[Start]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  // Two ways to fail, for both windows: the server refuses the request, or it answers without the
  // Worksheet field. Sending back a half loaded record would overwrite the stored values with
  // blanks.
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
    // This answer has no Worksheet field, and neither has that of User with false as its last
    // argument.
    server.Answer("SHOW ROLE", {{"Role:String", "Admin:Boolean", "Designer:Boolean"}, {{"Planners", "1", "1"}}});
    server.Answer("SHOW USER", User("1", "1", "Planners", false));
    server.Answer("SHOW ROLES", Roles());
    // Set after the answers above, so in the refused rows the error takes the place of the table.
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
    // A refusal shows the server's error and then "Not loaded.", two messages. A missing field has
    // no server error, so there is just the one.
    QCOMPARE(server.Prompt.Messages.size(), refused ? 2 : 1);
    // The three kinds are in the box even when loading failed.
    QCOMPARE(kind->count(), 3);
    // The window was not closed by OK or Cancel, so the test deletes it itself.
    delete form;
  }

  // The four windows that name something new are run through the same steps, each with the request
  // it sends on OK.
  void aRefusedOrUnnamedReplyKeepsTheWindowOpen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("word");
    QTest::newRow("role") << "DatabaseRoleForm"
                          << "CREATE ROLE";
    QTest::newRow("user") << "DatabaseUserForm"
                          << "CREATE USER";
    QTest::newRow("role copy") << "DatabaseCopyRoleForm"
                               << "COPY ROLE";
    QTest::newRow("user copy") << "DatabaseCopyUserForm"
                               << "COPY USER";
  }
  // First the server refuses, then it answers without the field that names the result. In neither
  // case may the window close, since there is no name to report.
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
      // One class copies both, and the window name of the row picks the kind.
      auto* f = new studio::TDatabaseCopyForm(window.contains("User") ? client::ckUser : client::ckRole);
      f->LoadCopy({}, "Planners");
      form = f, name = f->EditCopy;
    }
    form->show();
    if (window.startsWith("DatabaseCopy")) {
      // The copy proposes its source: OK at once sends that name.
      form->ButtonOK->click();
      // The lines are the request word, the source, the new name and, for users, the password. The
      // empty password is still sent as a line, so a user copy has 4 lines.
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
    // The reply has a field called Name, where the windows look for the role or the user. The
    // request succeeded, but the reply names nothing.
    server.Answer(word.toStdString(), {{"Name:String"}, {{"Ann"}}});
    server.Prompt.Messages.clear();
    form->ButtonOK->click();
    QVERIFY(form->isVisible());
    // Unlike the refusal, this case shows no message, so the window staying visible is the one
    // sign of it.
    QVERIFY(server.Prompt.Messages.isEmpty());
    // Rejected is 0, the result a dialog has before it is accepted, so this shows that accept was
    // not called.
    QCOMPARE(form->result(), int(QDialog::Rejected));
    delete form;
  }

  // Names are sent as ROLE=[Planners], so brackets and the equals sign would break the line apart.
  // Domain names and passwords may need these characters.
  void theNameKeysStayOutOfNamesButNotOfDomainOrPassword() {
    TScriptedServer server;
    server.Answer("SHOW ROLES", Roles());
    auto* role = new TDatabaseRoleForm;
    role->LoadNewRole();
    role->show();
    // Keys are sent one by one, as a person types, since it is typing that drops the characters.
    // "Pl]an=ners[" loses three of them and leaves "Planners".
    QTest::keyClicks(role->EditRole, "Pl]an=ners[");
    QTest::keyClicks(role->EditWorksheet, "St]art");
    QCOMPARE(role->EditRole->text() + "|" + role->EditWorksheet->text(), QString("Planners|Start"));
    auto* copy = new studio::TDatabaseCopyForm(client::ckRole);
    copy->LoadCopy({}, "Planners");
    copy->show();
    // One letter goes in and the bracket does not. The text is "X" and not "PlannersX", so typing
    // replaces the proposed name.
    QTest::keyClicks(copy->EditCopy, "X]");
    QCOMPARE(copy->EditCopy->text(), QString("X"));
    auto* user = new TDatabaseUserForm;
    user->LoadNewUser();
    user->show();
    QTest::keyClicks(user->EditUser, "A=nn");
    QTest::keyClicks(user->EditWorksheet, "[Plan]");
    // The domain keeps its "=", as in dc=corp, while the user name typed above loses it.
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

  // The numbers are positions in the two boxes: kind 0 to 2 as Default, Designer, Admin, and role
  // 0 for none, 1 for Planners, 2 for Viewers.
  void aNewUserSendsEveryLine_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("an admin without a role")
        << 2 << 0 << "s3cret"
        << QStringList{"CREATE USER",   "USER=[Ann]",      "PASSWORD=s3cret", "ACTIVE=True",      "ADMIN=True",
                       "DESIGNER=True", "DOMAIN=[ corp ]", "ROLE=[]",         "WORKSHEET=[Start]"};
    // An empty password is sent as "PASSWORD=" and not left out.
    QTest::newRow("a designer of a role, empty password")
        << 1 << 1 << ""
        << QStringList{"CREATE USER",   "USER=[Ann]",      "PASSWORD=",       "ACTIVE=True",      "ADMIN=False",
                       "DESIGNER=True", "DOMAIN=[ corp ]", "ROLE=[Planners]", "WORKSHEET=[Start]"};
    QTest::newRow("a default user") << 0 << 2 << "x"
                                    << QStringList{"CREATE USER",     "USER=[Ann]",     "PASSWORD=x",
                                                   "ACTIVE=True",     "ADMIN=False",    "DESIGNER=False",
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
    // The roles are asked for by the constructor, before any Load call, so both new and edited
    // users find the box filled.
    QCOMPARE(server.TakeLast(), QStringList{"SHOW ROLES"});
    QCOMPARE(form->windowTitle(), QString("User"));
    form->LoadNewUser();
    QCOMPARE(form->windowTitle(), QString("New User"));
    QCOMPARE(Shown(*form->EditRole), (QStringList{"<None>=", "Planners=Planners", "Viewers=Viewers"}));
    QCOMPARE(form->EditKind->currentData().toString(), QString("Default"));
    // A new user is active unless the box is cleared, hence ACTIVE=True in the three expected
    // requests.
    QVERIFY(form->EditActive->isChecked());
    if (role == 0) Shot(*form, "DatabaseUserForm-new");
    form->EditUser->setText("Ann");
    form->EditPassword->setText(password);
    // The blanks stay in the request as "[ corp ]": the domain is sent as typed.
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
    // A new window that still has its password row gives the height to compare with. The events
    // are processed so that the layout is settled before it is measured.
    auto* fresh = new TDatabaseUserForm;
    fresh->show();
    QApplication::processEvents();
    const int tall = fresh->height();
    delete fresh;
    // Drops the SHOW ROLES of the first window.
    server.Take();
    auto* form = new TDatabaseUserForm;
    form->LoadEditUser("Bob");
    QCOMPARE(server.Take().back(), (std::vector<std::string>{"SHOW USER", "USER=[Bob]"}));
    QCOMPARE(form->windowTitle(), QString("Edit User"));
    // The row is removed and not just hidden: the pointer is null, and neither the box nor its
    // label is found any more. Code that works on both new and edited users has to test the
    // pointer first.
    QVERIFY(!form->EditPassword);
    QVERIFY(!form->findChild<QLineEdit*>("EditPassword"));
    QVERIFY(!form->findChild<QLabel*>("LabelPassword"));
    QVERIFY(!form->EditUser->isEnabled());
    QCOMPARE(form->EditUser->text(), QString("Bob"));
    QCOMPARE(form->EditDomain->text(), QString("CORP"));
    QCOMPARE(form->EditKind->currentData().toString(), QString("Admin"));
    // Auditors is not among the roles of the list. It is offered all the same, or OK would quietly
    // send another role or none.
    QCOMPARE(form->EditRole->currentData().toString(), QString("Auditors"));
    QCOMPARE(form->EditWorksheet->text(), QString("Plan"));
    QVERIFY(!form->EditActive->isChecked());
    Shot(*form, "DatabaseUserForm-edit");
    // Taking the row out has to shrink the window too, not leave a gap.
    QVERIFY2(form->height() < tall, qPrintable(QString("%1 %2").arg(form->height()).arg(tall)));
    form->EditActive->setChecked(true);
    // Position 1 is still Planners, so the added Auditors did not move the listed roles.
    form->EditRole->setCurrentIndex(1);
    form->ButtonOK->click();
    // The server said Designer "0", yet DESIGNER=True is sent, because the kind was read as Admin
    // and that kind sets both flags. There is no PASSWORD line.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT USER", "USER=[Bob]", "ACTIVE=True", "ADMIN=True", "DESIGNER=True",
                                             "DOMAIN=[CORP]", "ROLE=[Planners]", "WORKSHEET=[Plan]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void aRefusedRoleListLeavesNone() {
    TScriptedServer server;
    // The refusal hits the constructor's request, so its message is there before a user is loaded.
    server.Fail("SHOW ROLES", "Error: Not admin.");
    server.Answer("SHOW USER", User("0", "1", "Planners"));
    auto* form = new TDatabaseUserForm;
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not admin."});
    QCOMPARE(Shown(*form->EditRole), QStringList{"<None>="});
    form->LoadEditUser("Bob");
    // The user's own role stays chosen, so that OK does not take it away.
    QCOMPARE(form->EditRole->currentData().toString(), QString("Planners"));
    QCOMPARE(form->EditKind->currentData().toString(), QString("Designer"));
    // A missing role list does not count as a failed load: the user itself arrived, so OK stays
    // on.
    QVERIFY(form->ButtonOK->isEnabled());
    delete form;
  }

  void thePasswordWindowSendsThreeLinesAndCloses() {
    TScriptedServer server;
    // A guarded pointer, because a closed window can be deleted while the test still holds it.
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
    // A refused request first: the window must stay and keep the typed password, so that a second
    // OK can succeed without typing it again.
    server.Fail("EDIT USER PASSWORD", "Error: Not admin.");
    form->ButtonOK->click();
    QVERIFY(form->isVisible());
    QCOMPARE(form->EditPassword->text(), QString("n3w=pw"));
    // An answer without fields or records is enough here. This window has no new name to report,
    // so it does not look for one.
    server.Answer("EDIT USER PASSWORD", {{}, {}});
    server.Take();
    form->ButtonOK->click();
    // The password stands without brackets and keeps its "=", as in PASSWORD=n3w=pw.
    QCOMPARE(server.TakeLast(), (QStringList{"EDIT USER PASSWORD", "USER=[Bob]", "PASSWORD=n3w=pw"}));
    // The window is closed but still exists, as its deletion waits for the event loop or for
    // cleanup. That is why its result can be read below.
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

  void oneUserSeesHisLevelsAndOKResendsEveryRow() {
    TScriptedServer server;
    AnswerPermissions(server, "USER");
    auto* form = new studio::TDatabaseUserPermissionsForm;
    // The tester checks the model's signals and indexes while rows are loaded and reports a
    // violation as a test failure. It therefore has to be attached before LoadPermissions.
    QAbstractItemModelTester model(form->Grids[client::pkDimension]->View()->Records()->model(),
                                   QAbstractItemModelTester::FailureReportingMode::QtTest);
    form->LoadPermissions({"Ann"});
    // One listing per page, in the order of the pages.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION USER PERMISSIONS|USER=[Ann]", "SHOW TABLE USER PERMISSIONS|USER=[Ann]",
                          "SHOW CALCULATION USER PERMISSIONS|USER=[Ann]", "SHOW SCRIPT USER PERMISSIONS|USER=[Ann]"}));
    QCOMPARE(form->windowTitle(), QString("Permissions: Ann"));
    QCOMPARE(form->PageControl->count(), 4);
    QCOMPARE(form->PageControl->tabText(3), QString("Scripts"));
    studio::TAdminGrid& dims = *form->Grids[client::pkDimension];
    QCOMPARE(dims.RecordCount(), 4);
    QCOMPARE(ShownCell(dims, "Region", studio::TPermissionsForm::kItems), QString("3x"));
    // A count of 0 shows as an empty cell, not as "0x".
    QCOMPARE(ShownCell(dims, "Month", studio::TPermissionsForm::kItems), QString());
    QCOMPARE(ShownCell(dims, "Region", studio::TPermissionsForm::kPermission), QString("Read"));
    // Sorted by name.
    QCOMPARE(dims.View()->Records()->model()->index(0, 0).data().toString(), QString("Account"));
    Shot(*form, "DatabaseUserPermissionsForm");
    form->ButtonOK->click();
    // Rows of the same level share one request, with None first. Within a request they keep the
    // order of the listing, so Day precedes Account although the grid shows Account on top.
    // Nothing was changed, yet all ten rows are sent.
    QCOMPARE(server.TakeJoined(),
             (QStringList{
                 "SET DIMENSION USER PERMISSION|USER=[Ann]|DIMENSION=[Day]|DIMENSION=[Account]|PERMISSION=[None]",
                 "SET DIMENSION USER PERMISSION|USER=[Ann]|DIMENSION=[Region]|PERMISSION=[Read]",
                 "SET DIMENSION USER PERMISSION|USER=[Ann]|DIMENSION=[Month]|PERMISSION=[Write]",
                 "SET TABLE USER PERMISSION|USER=[Ann]|TABLE=[Sales]|TABLE=[Costs]|PERMISSION=[None]",
                 "SET CALCULATION USER PERMISSION|USER=[Ann]|CALCULATION=[Open]|CALCULATION=[Plan]|PERMISSION=[None]",
                 "SET CALCULATION USER PERMISSION|USER=[Ann]|CALCULATION=[Close]|PERMISSION=[Run]",
                 "SET SCRIPT USER PERMISSION|USER=[Ann]|SCRIPT=[Load]|PERMISSION=[Run]"}));
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  // With several names the levels may differ, so no single level could be shown without being
  // wrong for one of them. NoChange marks rows that OK leaves out.
  void severalRolesStartAtNoChangeAndSendOnlyWhatWasSet() {
    TScriptedServer server;
    AnswerPermissions(server, "ROLE");
    auto* form = new studio::TDatabaseRolePermissionsForm;
    form->LoadPermissions({"A", "B", "C"});
    QCOMPARE(server.TakeJoined().value(0), QString("SHOW DIMENSION ROLE PERMISSIONS|ROLE=[A]"));
    QCOMPARE(form->windowTitle(), QString("Permissions: A,B,C"));
    studio::TAdminGrid& dims = *form->Grids[client::pkDimension];
    // Level gives the stored word NoChange, while the cell below shows it as "No change".
    for (int r = 0; r < dims.RecordCount(); ++r) QCOMPARE(form->Level(client::pkDimension, r), QString("NoChange"));
    QCOMPARE(ShownCell(dims, "Region", studio::TPermissionsForm::kPermission), QString("No change"));
    // The first name's counts show all the same.
    QCOMPARE(ShownCell(dims, "Region", studio::TPermissionsForm::kItems), QString("3x"));
    SelectRows(dims, {"Region", "Account"});
    // The menu command sets the level on the selected rows, here two of them, which then share one
    // request for the three roles.
    form->findChild<QAction*>("MenuDimensionsRead")->trigger();
    // The calculation bar's level reaches the selected rows only.
    SelectRows(*form->Grids[client::pkCalculation], {"Plan"});
    form->findChild<QAction*>("MenuPopupCalculationsRun")->trigger();
    QCOMPARE(form->Level(client::pkCalculation, RecordOf(*form->Grids[client::pkCalculation], "Plan")), QString("Run"));
    QCOMPARE(form->Level(client::pkCalculation, RecordOf(*form->Grids[client::pkCalculation], "Open")),
             QString("NoChange"));
    // Brings the calculations to the front for the picture.
    form->PageControl->setCurrentIndex(2);
    Shot(*form, "DatabaseRolePermissionsForm-several");
    form->ButtonOK->click();
    // Untouched rows send nothing, so there is no request for tables or scripts, and one request
    // carries the three roles together.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SET DIMENSION ROLE PERMISSION|ROLE=[A]|ROLE=[B]|ROLE=[C]|DIMENSION=[Region]|"
                          "DIMENSION=[Account]|PERMISSION=[Read]",
                          "SET CALCULATION ROLE PERMISSION|ROLE=[A]|ROLE=[B]|ROLE=[C]|CALCULATION=[Plan]|"
                          "PERMISSION=[Run]"}));
    // The title lists three names at most. Three fit in full, and five are cut to "A,B,C...".
    auto* five = new studio::TDatabaseUserPermissionsForm;
    five->LoadPermissions({"A", "B", "C", "D", "E"});
    QCOMPARE(five->windowTitle(), QString("Permissions: A,B,C..."));
    delete five;
  }

  void aRefusedListingLeavesItsGridAndTheLaterOnesEmpty() {
    TScriptedServer server;
    AnswerPermissions(server, "USER");
    // A refusal ends the loading: calculations and scripts are not asked for, as the recorded
    // first lines show.
    server.Fail("SHOW TABLE USER PERMISSIONS", "Error: Not admin.");
    // A listing without a field leaves its grid empty but the next still loads.
    server.Answer("SHOW DIMENSION USER PERMISSIONS", Permissions("Dimension", {{"Region", "Read"}}));
    auto* form = new studio::TDatabaseUserPermissionsForm;
    form->LoadPermissions({"Ann"});
    QCOMPARE(server.TakeFirstLines(), (QStringList{"SHOW DIMENSION USER PERMISSIONS", "SHOW TABLE USER PERMISSIONS"}));
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: Not admin."});
    for (studio::TAdminGrid* g : form->Grids) QCOMPARE(g->RecordCount(), 0);
    // Empty grids have no rows to send, so OK closes as accepted without a request, and
    // permissions that were not loaded are not changed.
    form->ButtonOK->click();
    QVERIFY(server.Take().empty());
    QCOMPARE(form->result(), int(QDialog::Accepted));
  }

  void itemsAreRefusedOnWriteAndFixedAndCountedAfterTheItemWindow() {
    TScriptedServer server;
    AnswerPermissions(server, "ROLE");
    AnswerDimension(server, false);
    server.Answer("SHOW ITEM ROLE PERMISSIONS", Entries({{"", "North"}}));
    auto* form = new studio::TDatabaseRolePermissionsForm;
    form->LoadPermissions({"Planners"});
    studio::TAdminGrid& dims = *form->Grids[client::pkDimension];
    // Month has Write, and a limit to items is refused for that level. The check reads the focused
    // record.
    dims.View()->SetFocusedRecord(RecordOf(dims, "Month"));
    form->MenuDimensionsItemsClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Role has write permission."});
    // Day carries the fixed flag. Its level is None, so this refusal cannot come from the write
    // check.
    dims.View()->SetFocusedRecord(RecordOf(dims, "Day"));
    form->MenuDimensionsItemsClick();
    QCOMPARE(server.Prompt.Messages.back(), QString("Dimension is fixed."));
    server.Take();
    dims.View()->SetFocusedRecord(RecordOf(dims, "Account"));
    // The step is registered before the menu command below, because that command blocks until the
    // window closes.
    OnItemWindow([](studio::TItemPermissionsForm& w) {
      QCOMPARE(w.objectName(), QString("DatabaseItemRolePermissionsForm"));
      // North is already an entry from the listing and stays one when it is added again. With
      // South, East and the sum Cold that makes 4, the count shown afterwards.
      Pick(*w.GridItems, {"South", "East", "North"}, 0);
      w.AddItems();
      Pick(*w.TreeItems, {"Cold"}, 1);
      w.AddNodes();
      w.ButtonOK->click();
    });
    form->findChild<QAction*>("MenuDimensionsItems")->trigger();
    QCOMPARE(ShownCell(dims, "Account", studio::TPermissionsForm::kItems), QString("4x"));
    QStringList sent = server.TakeJoined();
    QCOMPARE(sent.value(0), QString("SHOW DIMENSION|DIMENSION=[Account]"));
    // The item window sends its entries on its own OK, before the permission window is confirmed.
    // Tree entries come first, then the items by name.
    QCOMPARE(sent.back(), QString("SET ITEM ROLE PERMISSION|DIMENSION=[Account]|ROLE=[Planners]|"
                                  "TREE=[Areas].[Cold]|ITEM=[East]|ITEM=[North]|ITEM=[South]"));
    // The permission window was never confirmed, so its levels are not sent.
    delete form;
  }

  // Follows one list of entries from loading through adding and deleting to the request.
  void theItemWindowOfOneUserEditsHisEntries() {
    TScriptedServer server;
    AnswerDimension(server, false);
    server.Answer("SHOW ITEM USER PERMISSIONS", Entries({{"", "North"}, {"Areas", "All"}}));
    auto* form = new studio::TDatabaseItemUserPermissionsForm;
    form->LoadPermissions("Region", {"Ann"});
    // Items are asked for with a limit of 1000 when none is stored. Of the two trees just the
    // first is loaded, and the user's entries come last.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW DIMENSION|DIMENSION=[Region]", "SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=1000",
                          "SHOW TREES|DIMENSION=[Region]", "SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]",
                          "SHOW ITEM USER PERMISSIONS|DIMENSION=[Region]|USER=[Ann]"}));
    QCOMPARE(form->windowTitle(), QString("Permissions: Region"));
    QVERIFY(form->MenuItemsNew->isEnabled());
    QCOMPARE(form->GridItems->topLevelItem(0)->text(0), QString("East"));  // sorted
    QCOMPARE(form->TreeItems->topLevelItemCount(), 1);
    // Sums are told from items by their bold font.
    QVERIFY(form->TreeItems->topLevelItem(0)->font(1).bold());
    // Tree entries first.
    QCOMPARE(EntryTexts(*form), (QStringList{"Areas:All", "North"}));
    // The same item from the grid and from an item node of the tree is one entry; a sum and an
    // item of the same name are two.
    Pick(*form->GridItems, {"North", "South"}, 0);
    form->AddItems();
    // In the tree North selects the sum and the item, and South the item. The two items are
    // entries already, so the sum Areas:North is the one addition, and the list grows to 4.
    Pick(*form->TreeItems, {"North", "South"}, 1);
    form->AddNodes();
    QCOMPARE(EntryTexts(*form), (QStringList{"Areas:All", "Areas:North", "North", "South"}));
    QCOMPARE(form->TreePermissions->currentItem()->text(1), QString("Areas: North"));
    // Only the item grid and the tree are dropped from.
    {
      // The event is sent straight to the list and so has no dragging widget as its source. Its
      // text is a valid item name, yet the four entries stay as they are.
      QMimeData data;
      data.setText("East");
      QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(form->TreePermissions->viewport(), &drop);
      QCOMPARE(form->Entries().size(), std::size_t(4));
    }
    form->PageControlItems->setCurrentIndex(1);
    Shot(*form, "DatabaseItemUserPermissionsForm");
    // Delete takes the selection.
    form->TreePermissions->clearSelection();
    // The first row is Areas:All, the entry that is missing afterwards.
    form->TreePermissions->topLevelItem(0)->setSelected(true);
    QTest::keyClick(form->TreePermissions, Qt::Key_Delete);
    QCOMPARE(EntryTexts(*form), (QStringList{"Areas:North", "North", "South"}));
    server.Take();
    int number = -1;
    // The number is taken inside the signal, at the moment a caller of the window would learn of
    // it.
    connect(form, &QDialog::accepted, [&] { number = form->DialogResultNumber(); });
    form->ButtonOK->click();
    // The whole list goes out in one request, not just what was added. A tree entry is written as
    // tree and node, each in brackets.
    QCOMPARE(server.TakeJoined(), QStringList{"SET ITEM USER PERMISSION|DIMENSION=[Region]|USER=[Ann]|"
                                              "TREE=[Areas].[North]|ITEM=[North]|ITEM=[South]"});
    QCOMPARE(number, 3);
  }

  void severalUsersStartEmptyAndAnUntouchedListSendsNothing() {
    TScriptedServer server;
    // The dimension is fixed this time, which turns off the command for new items.
    AnswerDimension(server, true);
    server.Answer("SHOW ITEM USER PERMISSIONS", Entries({{"", "North"}}));
    auto* form = new studio::TDatabaseItemUserPermissionsForm;
    form->LoadPermissions("Region", {"Ann", "Bob"});
    // The entries of two users can differ, so none are asked for and the list starts empty.
    QVERIFY(!server.TakeFirstLines().contains("SHOW ITEM USER PERMISSIONS"));
    QVERIFY(form->Entries().empty());
    // A fixed dimension makes no new items; entries are still added.
    QVERIFY(!form->MenuItemsNew->isEnabled());
    form->ButtonOK->click();
    QVERIFY(server.Take().empty());
    // OK on an untouched list ends as Rejected. Had it sent the empty list, the entries of both
    // users would have been wiped.
    QCOMPARE(form->result(), int(QDialog::Rejected));
    auto* again = new studio::TDatabaseItemUserPermissionsForm;
    again->LoadPermissions("Region", {"Ann", "Bob"});
    Pick(*again->GridItems, {"East"}, 0);
    again->AddItems();
    // Adding and deleting East leaves the list as empty as before, but it now counts as changed.
    again->MenuPermissionsDeleteClick();
    server.Take();
    int number = -1;
    connect(again, &QDialog::accepted, [&] { number = again->DialogResultNumber(); });
    again->ButtonOK->click();
    // The request has no TREE or ITEM line: a list emptied by hand is sent as such. The count of 0
    // is therefore a real result, which the -1 set above tells apart from no result.
    QCOMPARE(server.TakeJoined(), QStringList{"SET ITEM USER PERMISSION|DIMENSION=[Region]|USER=[Ann]|USER=[Bob]"});
    QCOMPARE(number, 0);
  }

  void entriesThatDidNotLoadAreNotSentBack() {
    TScriptedServer server;
    AnswerDimension(server, false);
    server.Fail("SHOW ITEM USER PERMISSIONS", "Error: Not admin.");
    auto* form = new studio::TDatabaseItemUserPermissionsForm;
    form->LoadPermissions("Region", {"Ann"});
    // With OK off, the empty list of the failed load cannot replace the entries on the server.
    QVERIFY(!form->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages, (QStringList{"Error: Not admin.", "Not loaded."}));
    delete form;
  }

  void theItemWindowKeepsItsRecordLimitAndTree() {
    TScriptedServer server;
    AnswerDimension(server, false);
    server.Answer("SHOW ITEM USER PERMISSIONS", Entries({}));
    const std::string menu = "Form\\DatabaseItemUserPermissionsForm\\Menu";
    // The stored number is a choice and not a count. 9 is none of the choices, so the window falls
    // back to 100 records.
    server.Store.WriteInteger(menu, "MaxRecords", 9);
    // No tree has this name, so the first one, Areas, is loaded instead.
    server.Store.WriteString(menu, "Tree", "Elsewhere");
    auto* form = new studio::TDatabaseItemUserPermissionsForm;
    form->LoadPermissions("Region", {"Ann"});
    const QStringList sent = server.TakeJoined();
    QCOMPARE(sent.value(1), QString("SHOW ITEMS|DIMENSION=[Region]|FIND=|MAXRECORDS=100"));
    QCOMPARE(sent.value(3), QString("SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Areas]"));
    QCOMPARE(form->Tree(), QString("Areas"));
    form->show();
    // Changing the text asks again at once, with the limit kept.
    form->EditFind->setText("No");
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEMS|DIMENSION=[Region]|FIND=No|MAXRECORDS=100"});
    form->findChild<QAction*>("MenuMaxRecords50000")->trigger();
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEMS|DIMENSION=[Region]|FIND=No|MAXRECORDS=50000"});
    // The menu is filled when it is about to open, so the signal is sent by hand to get the
    // entries without showing it.
    emit form->PopupTrees->aboutToShow();
    QCOMPARE(form->PopupTrees->actions().size(), 2);
    QVERIFY(form->PopupTrees->actions()[0]->isChecked());
    form->PopupTrees->actions()[1]->trigger();
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW TREE ITEMS|DIMENSION=[Region]|TREE=[Zones]"});
    // Cancel keeps limit and tree all the same: they belong to the window and not to the
    // permissions.
    form->ButtonCancel->click();
    QVERIFY(server.Take().empty());
    QCOMPARE(server.Store.ReadString(menu, "Tree", ""), std::string("Zones"));
    // 50000 is kept as 5, the number of the choice.
    QCOMPARE(server.Store.ReadInteger(menu, "MaxRecords", -1), 5);
  }

  void theCalculationAndScriptLayoutsAreNeverKept() {
    TScriptedServer server;
    AnswerPermissions(server, "USER");
    auto* form = new studio::TDatabaseUserPermissionsForm;
    form->LoadPermissions({"Ann"});
    // The last page is opened so that a value other than 0 has to be stored.
    form->PageControl->setCurrentIndex(3);
    form->ButtonCancel->click();
    QCOMPARE(server.Store.ReadInteger("Form\\DatabaseUserPermissionsForm\\PageControl", "ActivePage", -1), 3);
    // The dimension grid's section exists, which shows that layouts are saved on Cancel and makes
    // the two missing sections below meaningful.
    QVERIFY(server.Store.SectionExists("Form\\DatabaseUserPermissionsForm\\GridDimensionsView"));
    QVERIFY(!server.Store.SectionExists("Form\\DatabaseUserPermissionsForm\\GridCalculationsView"));
    QVERIFY(!server.Store.SectionExists("Form\\DatabaseUserPermissionsForm\\GridScriptsView"));
  }

  void enterAndEscapeAreTheWindowsBeforeTheGrids() {
    TScriptedServer server;
    AnswerPermissions(server, "USER");
    auto* escaped = new studio::TDatabaseUserPermissionsForm;
    escaped->LoadPermissions({"Ann"});
    escaped->show();
    server.Take();
    // The key goes to the grid, which has the focus in use. The window must still get it and close
    // without sending anything.
    QTest::keyClick(escaped->Grids[client::pkTable]->View()->Records(), Qt::Key_Escape);
    QCOMPARE(escaped->result(), int(QDialog::Rejected));
    QVERIFY(server.Take().empty());
    auto* entered = new studio::TDatabaseUserPermissionsForm;
    entered->LoadPermissions({"Ann"});
    entered->show();
    server.Take();
    QTest::keyClick(entered->Grids[client::pkDimension]->View()->Records(), Qt::Key_Return);
    QCOMPARE(entered->result(), int(QDialog::Accepted));
    // 7 requests are the full set for one user: three levels of dimensions, one of tables, two of
    // calculations and one of scripts.
    QCOMPARE(server.TakeFirstLines().size(), 7);
  }

  void newMakesAnItemAndShowsItsRow() {
    TScriptedServer server;
    AnswerDimension(server, false);
    server.Answer("SHOW ITEM USER PERMISSIONS", Entries({}));
    // This is the answer for the single new item; the list itself was loaded from SHOW ITEMS.
    server.Answer("SHOW ITEM", Items({"West"}));
    QStringList asked;
    // Takes the place of the window for new items: it notes the names it is given and reports West
    // as the item made. Returning true stands for a confirmed window.
    studio::SetOpener("DatabaseItemForm.LoadNewItem", [&asked](const QStringList& iNames, QWidget*) {
      asked = iNames;
      studio::DialogResultText() = "West";
      return true;
    });
    auto* form = new studio::TDatabaseItemUserPermissionsForm;
    form->LoadPermissions("Region", {"Ann"});
    server.Take();
    form->MenuItemsNew->trigger();
    QCOMPARE(asked, QStringList{"Region"});
    // Only the new item is fetched, so the list is not loaded again and its search and position
    // are kept.
    QCOMPARE(server.TakeJoined(), QStringList{"SHOW ITEM|DIMENSION=[Region]|ITEM=[West]"});
    // Three items were loaded and West is the fourth, made current so that it can be seen.
    QCOMPARE(form->GridItems->topLevelItemCount(), 4);
    QCOMPARE(form->GridItems->currentItem()->text(0), QString("West"));
    QCOMPARE(form->GridItems->currentItem()->text(1), QString("West-de"));
    // The opener is shared by the whole program and holds a reference to the local list, so it has
    // to go before this function ends.
    studio::SetOpener("DatabaseItemForm.LoadNewItem", nullptr);
    delete form;
  }

  void theKindsShowInTheStudiosLanguage() {
    // The language applies to the whole program, so it is set back at the end of the test.
    studio::ApplyStudioLanguage(0);
    bool admin = false, designer = false;
    const QString shown = studio::ShownRoleKind(true, false);
    QVERIFY2(shown != "Admin", qPrintable(shown));
    // The admin word sets both flags, although the text was made from admin without designer.
    studio::ShownTextToRoleKind(shown, admin, designer);
    QVERIFY(admin && designer);
    // The English word is no shown word in German; "Designer" is the same in both.
    studio::ShownTextToRoleKind("Admin", admin, designer);
    // Both flags were true before, so an unknown word clears them and does not leave them as they
    // were.
    QVERIFY(!admin && !designer);
    studio::ShownTextToRoleKind("Designer", admin, designer);
    QVERIFY(!admin && designer);
    TScriptedServer server;
    server.Answer("SHOW ROLES", Roles());
    auto* form = new TDatabaseUserForm;
    form->LoadNewUser();
    // The shown text is translated while the data stays "Admin", so the requests do not depend on
    // the language.
    QCOMPARE(form->EditKind->itemText(2), shown);
    QCOMPARE(form->EditKind->itemData(2).toString(), QString("Admin"));
    QVERIFY(form->EditRole->itemText(0) != "<None>");
    delete form;
    studio::ApplyStudioLanguage(-1);
    // Confirms that the English words are back for whatever runs next.
    QCOMPARE(studio::ShownRoleKind(true, false), QString("Admin"));
  }
};

// Supplies a main with a QApplication, which the widgets need. The moc output follows because the
// test class is declared in this source file.
QTEST_MAIN(AccessWindowsTest)
#include "AccessWindowsTest.moc"
