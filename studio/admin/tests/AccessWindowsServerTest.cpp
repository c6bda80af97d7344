// The user and role windows and the permission windows against a real ZelqServer: what the
// windows send is what SHOW then answers, a new password logs on, and the permissions set in
// the matrices are the server's.
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>

#include "ServerHost.h"
#include "zelq/studio/DatabaseItemPermissionsForm.h"
#include "zelq/studio/DatabasePermissionsForm.h"
#include "zelq/studio/DatabaseRoleForm.h"
#include "zelq/studio/DatabaseUserForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;

// Drives the windows in code, presses their OK and reads the outcome back over the shared
// connection of FHost, or by logging on over a second one. Qt Test runs the slots in declaration
// order and the server keeps its state between them, so the order matters: the role test leaves
// Planners for the user test, and that one leaves Ann for the refused name. Stored and Levels turn
// a SHOW answer into one string to compare. Set and RecordOf reach a cell of a permission matrix
// by its name. After each test cleanup demands that no prompt message is left over.
class AccessWindowsServerTest : public QObject {
  Q_OBJECT
  filters::test::TServerHost FHost;
  // Both references point into FHost, so FHost stays declared above them: it is built before they
  // bind and destroyed after them.
  client::TConnection& FConnection = FHost.Connection;
  model::TRecordingPrompt& FPrompt = FHost.Prompt;

  // The fields of the one record of a SHOW request, as name=value joined by "|".
  QString Stored(const std::vector<std::string>& iRequest, const std::vector<std::string>& iFields) {
    // A refused request, or an answer without exactly one record, comes back as the error text in
    // parentheses. No expected string looks like that, so the comparison fails and prints the
    // server's reason.
    client::TCommand c(FConnection, true);
    if (!c.Run(iRequest) || c.Table().RecordCount() != 1) return "(" + QString::fromStdString(c.Error()) + ")";
    QStringList out;
    // For Viewers and the fields Role and Admin this gives "Role=Viewers|Admin=True". The order is
    // that of iFields, not that of the answer.
    for (const std::string& f : iFields) out << QString::fromStdString(f + "=" + c.Table().Value(0, f).AsString());
    return out.join('|');
  }

  bool LogsOn(const std::string& iUser, const std::string& iPassword) {
    // The attempt uses a connection of its own, so the logon that FConnection holds for the other
    // requests is left alone.
    client::TConnection other = FHost.Server->Connection();
    std::string error;
    const bool on = FHost.Server->Connect(other, iUser, iPassword, "Demo", &error);
    // The reason also shows up in the log where a refusal is what the test wants, as with the
    // replaced password of Ann.
    if (!on) qInfo("%s", error.c_str());
    return on;
  }

  // Object=level of every row of a permission listing, joined by ",".
  QString Levels(const std::string& iRequest, const std::string& iWord, const std::string& iName) {
    // The listing is asked for one owner, for example "SHOW TABLE USER PERMISSIONS" with
    // "USER=[Carl]". An error is returned in parentheses, as in Stored.
    client::TCommand c(FConnection, true);
    if (!c.Run({iRequest, iWord + "=[" + iName + "]"})) return "(" + QString::fromStdString(c.Error()) + ")";
    QStringList out;
    // The object's field: the request's second word ("DIMENSION" gives "Dimension").
    std::string field = iRequest.substr(5, iRequest.find(' ', 5) - 5);
    // Offset 5 skips "SHOW ", so iRequest has to begin with that word. In "SHOW DIMENSION USER
    // PERMISSIONS" the next blank is at 14, which cuts 9 letters, and lowering starts at the
    // second one to keep the capital.
    std::transform(field.begin() + 1, field.end(), field.begin() + 1, ::tolower);
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      out << QString::fromStdString(c.Table().Value(r, field).AsString() + "=" +
                                    c.Table().Value(r, "Permission").AsString());
    // Sorting makes the string independent of the order in which the server lists the objects.
    out.sort();
    return out.join(',');
  }

  // Gives the record index, which the view's calls take, by comparing the name in column 0.
  static int RecordOf(studio::TAdminGrid& iGrid, const QString& iName) {
    for (int r = 0; r < iGrid.RecordCount(); ++r)
      if (iGrid.Text(r, 0) == iName) return r;
    // Set and SetFocusedRecord get this result without a further test, so the names used here have
    // to be in the listing.
    return -1;
  }

  static void Set(studio::TPermissionsForm& ioForm, client::TPermissionKind iKind, const QString& iName,
                  const QString& iLevel) {
    // The level goes in through the view of the kind's grid, so the form learns of it from its
    // grid and not from a direct call.
    widgets::TBandedView& view = *ioForm.Grids[iKind]->View();
    view.CommitCell(RecordOf(*ioForm.Grids[iKind], iName), studio::TPermissionsForm::kPermission, iLevel);
  }

private slots:
  // Runs once before the first test. If the server does not start, QVERIFY2 returns at once and Qt
  // Test skips the tests, since none can work without it. The tests use Region, Product and Sales
  // without creating them, so these have to exist after this step.
  void initTestCase() {
    std::string error;
    QVERIFY2(FHost.Start(error), error.c_str());
    FHost.MakeRegions();
  }

  // Runs after each test function. The windows are made with new and not deleted here, and outside
  // an event loop a deleteLater stays pending, so sending those events now ends such windows
  // before the next test. A test that expects a message has to clear it itself.
  void cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(FPrompt.Messages.isEmpty(), qPrintable(FPrompt.Messages.join("|")));
    FPrompt.Messages.clear();
  }

  // The steps build on each other: Planners is made a designer, then raised to admin, and the copy
  // must then show the raised state. Planners has to remain, because the user test picks it from
  // the role list.
  void rolesAreMadeEditedAndCopied() {
    auto* form = new studio::TDatabaseRoleForm;
    form->LoadNewRole();
    form->EditRole->setText("Planners");
    // Index 1 is the designer kind: the server stores it as Designer=True with Admin=False, and
    // the edit window below reads it back as "Designer".
    form->EditKind->setCurrentIndex(1);
    form->EditWorksheet->setText("Plan");
    form->ButtonOKClick();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Planners"));
    const std::vector<std::string> fields{"Role", "Admin", "Designer", "Worksheet"};
    QCOMPARE(Stored({"SHOW ROLE", "ROLE=[Planners]"}, fields),
             QString("Role=Planners|Admin=False|Designer=True|Worksheet=Plan"));
    auto* edit = new studio::TDatabaseRoleForm;
    edit->LoadEditRole("Planners");
    QCOMPARE(edit->EditKind->currentData().toString(), QString("Designer"));
    QCOMPARE(edit->EditWorksheet->text(), QString("Plan"));
    // Index 2 is the admin kind, which sets both flags. The emptied worksheet shows that an edit
    // can also clear a value.
    edit->EditKind->setCurrentIndex(2);
    edit->EditWorksheet->setText("");
    edit->ButtonOKClick();
    QCOMPARE(edit->result(), int(QDialog::Accepted));
    QCOMPARE(Stored({"SHOW ROLE", "ROLE=[Planners]"}, fields),
             QString("Role=Planners|Admin=True|Designer=True|Worksheet="));
    auto* copy = new studio::TDatabaseCopyForm(client::ckRole);
    // Copying comes after the edit, so Admin=True on Viewers can only stem from the source role.
    copy->LoadCopy({}, "Planners");
    copy->EditCopy->setText("Viewers");
    copy->ButtonOKClick();
    QCOMPARE(copy->result(), int(QDialog::Accepted));
    QCOMPARE(Stored({"SHOW ROLE", "ROLE=[Viewers]"}, {"Role", "Admin"}), QString("Role=Viewers|Admin=True"));
    auto* back = new studio::TDatabaseRoleForm;
    back->LoadEditRole("Viewers");
    // Viewers was copied with Admin=True, so index 0 has to take rights away here and not just
    // leave them unset.
    back->EditKind->setCurrentIndex(0);
    back->ButtonOKClick();
    QCOMPARE(Stored({"SHOW ROLE", "ROLE=[Viewers]"}, {"Admin", "Designer"}), QString("Admin=False|Designer=False"));
  }

  void usersAreMadeEditedAndLogOnWithTheirPasswords() {
    auto* form = new studio::TDatabaseUserForm;
    form->LoadNewUser();
    // findData gives -1 for a missing role and 0 is the entry without a role, so a value above 0
    // means that Planners is offered.
    const int planners = form->EditRole->findData("Planners");
    QVERIFY(planners > 0);
    form->EditUser->setText("Ann");
    // The "=" in the password checks that a request line is not cut at a later equals sign. The
    // logon below proves it, as the fields read by Stored hold no password.
    form->EditPassword->setText("first=pw");
    form->EditKind->setCurrentIndex(1);
    form->EditRole->setCurrentIndex(planners);
    form->EditWorksheet->setText("Start");
    form->ButtonOKClick();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Ann"));
    const std::vector<std::string> fields{"User", "Active", "Admin", "Designer", "Domain", "Role", "Worksheet"};
    QCOMPARE(Stored({"SHOW USER", "USER=[Ann]"}, fields),
             QString("User=Ann|Active=True|Admin=False|Designer=True|Domain=|Role=Planners|Worksheet=Start"));
    QVERIFY(LogsOn("Ann", "first=pw"));

    // An edit keeps the password.
    auto* edit = new studio::TDatabaseUserForm;
    edit->LoadEditUser("Ann");
    QCOMPARE(edit->EditRole->currentData().toString(), QString("Planners"));
    QCOMPARE(edit->EditKind->currentData().toString(), QString("Designer"));
    // Only the kind is changed, so the second logon with the same password shows that the request
    // of an edit leaves it alone.
    edit->EditKind->setCurrentIndex(2);
    edit->ButtonOKClick();
    QCOMPARE(edit->result(), int(QDialog::Accepted));
    QCOMPARE(Stored({"SHOW USER", "USER=[Ann]"}, {"Admin", "Designer"}), QString("Admin=True|Designer=True"));
    QVERIFY(LogsOn("Ann", "first=pw"));

    auto* password = new studio::TDatabasePasswordForm;
    password->LoadUser("Ann");
    password->EditPassword->setText("second pw");
    password->ButtonOKClick();
    QCOMPARE(password->result(), int(QDialog::Accepted));
    // Both directions are needed: the new password must work and the old one must be refused, or a
    // change that merely added one would pass.
    QVERIFY(LogsOn("Ann", "second pw"));
    QVERIFY(!LogsOn("Ann", "first=pw"));

    auto* copy = new studio::TDatabaseCopyForm(client::ckUser);
    copy->LoadCopy({}, "Ann");
    copy->EditCopy->setText("Bea");
    // Bea gets a password of her own, with an apostrophe in it, while the role is taken over from
    // Ann.
    copy->EditPassword->setText("bea's");
    copy->ButtonOKClick();
    QCOMPARE(copy->result(), int(QDialog::Accepted));
    QCOMPARE(Stored({"SHOW USER", "USER=[Bea]"}, {"User", "Role"}), QString("User=Bea|Role=Planners"));
    QVERIFY(LogsOn("Bea", "bea's"));

    auto* domain = new studio::TDatabaseUserForm;
    // Every editable field is emptied or switched off except the domain, which is filled, so one
    // comparison covers clearing as well as setting. No logon as Bea follows, since she is
    // inactive from here on.
    domain->LoadEditUser("Bea");
    domain->EditDomain->setText("CORP");
    domain->EditRole->setCurrentIndex(0);
    domain->EditKind->setCurrentIndex(0);
    domain->EditActive->setChecked(false);
    domain->EditWorksheet->setText("");
    domain->ButtonOKClick();
    QCOMPARE(domain->result(), int(QDialog::Accepted));
    QCOMPARE(Stored({"SHOW USER", "USER=[Bea]"}, fields),
             QString("User=Bea|Active=False|Admin=False|Designer=False|Domain=CORP|Role=|Worksheet="));
  }

  // Ann exists since the test before, so the server refuses to create her again. The window is
  // shown first because isVisible could not tell a kept window from one that was never open.
  void aRefusedNameKeepsTheWindowOpen() {
    auto* form = new studio::TDatabaseUserForm;
    form->LoadNewUser();
    form->show();
    form->EditUser->setText("Ann");
    form->ButtonOKClick();
    QVERIFY(form->isVisible());
    QCOMPARE(FPrompt.Messages.size(), 1);
    QVERIFY2(FPrompt.Messages[0].startsWith("Error:"), qPrintable(FPrompt.Messages[0]));
    // The expected message is removed here, or cleanup would fail the test over it.
    FPrompt.Messages.clear();
    form->reject();
  }

  void permissionsSetInTheMatricesAreTheServers() {
    // New users and a new role start without permissions of their own, so the levels read back
    // below come from the windows.
    FHost.Send({"CREATE USER", "USER=[Carl]", "PASSWORD=c"});
    FHost.Send({"CREATE USER", "USER=[Dora]", "PASSWORD=d"});
    FHost.Send({"CREATE ROLE", "ROLE=[Clerks]"});
    auto* form = new studio::TDatabaseUserPermissionsForm;
    form->LoadPermissions({"Carl"});
    QVERIFY(form->Grids[client::pkDimension]->RecordCount() >= 2);
    QCOMPARE(form->Grids[client::pkTable]->RecordCount(), 1);
    Set(*form, client::pkDimension, "Region", "Read");
    Set(*form, client::pkDimension, "Product", "Write");
    Set(*form, client::pkTable, "Sales", "Read");
    // The item window restricts Region to an item and a sum of its tree.
    auto* poll = new QTimer(this);
    // MenuDimensionsItemsClick does not return until the item window is closed, so the timer works
    // on that window from within its modal loop. It looks every 10 ms for the active modal widget
    // and stops itself before the first step, so the steps run once.
    connect(poll, &QTimer::timeout, [poll] {
      auto* w = qobject_cast<studio::TItemPermissionsForm*>(QApplication::activeModalWidget());
      if (!w) return;
      poll->stop();
      // Item names are in column 0 of the grid, node names in column 1 of the tree.
      for (QTreeWidgetItemIterator it(w->GridItems); *it; ++it) (*it)->setSelected((*it)->text(0) == "North");
      w->AddItems();
      for (QTreeWidgetItemIterator it(w->TreeItems); *it; ++it) (*it)->setSelected((*it)->text(1) == "Cold");
      w->AddNodes();
      w->ButtonOKClick();
    });
    poll->start(10);
    studio::TAdminGrid& dims = *form->Grids[client::pkDimension];
    // The items command works on the focused record, so Region is focused before it is called.
    dims.View()->SetFocusedRecord(RecordOf(dims, "Region"));
    form->MenuDimensionsItemsClick();
    // The count is 2: the item North and the sum Cold.
    QCOMPARE(dims.Text(RecordOf(dims, "Region"), studio::TPermissionsForm::kItems).toDouble(), 2.0);
    form->ButtonOKClick();
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // The dimension listing may hold more than the two set here, so single entries are looked up.
    // The one table allows a comparison of the whole string below.
    QVERIFY(Levels("SHOW DIMENSION USER PERMISSIONS", "USER", "Carl").split(',').contains("Product=Write"));
    QVERIFY(Levels("SHOW DIMENSION USER PERMISSIONS", "USER", "Carl").split(',').contains("Region=Read"));
    QCOMPARE(Levels("SHOW TABLE USER PERMISSIONS", "USER", "Carl"), QString("Sales=Read"));
    client::TCommand items(FConnection, true);
    QVERIFY(items.Run({"SHOW ITEM USER PERMISSIONS", "DIMENSION=[Region]", "USER=[Carl]"}));
    // An entry is written as tree, colon, item. North was taken from the grid and has no tree,
    // hence ":North".
    QStringList entries;
    for (int r = 0; r < items.Table().RecordCount(); ++r)
      entries << QString::fromStdString(items.Table().Value(r, "Tree").AsString() + ":" +
                                        items.Table().Value(r, "Item").AsString());
    entries.sort();
    QCOMPARE(entries, (QStringList{":North", "Areas:Cold"}));

    // Two users: only the cell set is sent, for both; the rest stays each one's own.
    auto* both = new studio::TDatabaseUserPermissionsForm;
    both->LoadPermissions({"Carl", "Dora"});
    Set(*both, client::pkDimension, "Product", "Read");
    both->ButtonOKClick();
    QVERIFY(Levels("SHOW DIMENSION USER PERMISSIONS", "USER", "Carl").split(',').contains("Product=Read"));
    QVERIFY(Levels("SHOW DIMENSION USER PERMISSIONS", "USER", "Carl").split(',').contains("Region=Read"));
    QVERIFY(Levels("SHOW DIMENSION USER PERMISSIONS", "USER", "Dora").split(',').contains("Product=Read"));
    // Region=None for Dora shows that Carl's Read was not carried over to her, although both were
    // open in one window.
    QVERIFY(Levels("SHOW DIMENSION USER PERMISSIONS", "USER", "Dora").split(',').contains("Region=None"));
    QCOMPARE(Levels("SHOW TABLE USER PERMISSIONS", "USER", "Carl"), QString("Sales=Read"));

    // The same steps for a role check that the role window sends the ROLE requests and not those
    // of a user.
    auto* roles = new studio::TDatabaseRolePermissionsForm;
    roles->LoadPermissions({"Clerks"});
    Set(*roles, client::pkDimension, "Region", "Write");
    Set(*roles, client::pkTable, "Sales", "Write");
    roles->ButtonOKClick();
    QVERIFY(Levels("SHOW DIMENSION ROLE PERMISSIONS", "ROLE", "Clerks").split(',').contains("Region=Write"));
    QCOMPARE(Levels("SHOW TABLE ROLE PERMISSIONS", "ROLE", "Clerks"), QString("Sales=Write"));
  }
};

// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(AccessWindowsServerTest)
#include "AccessWindowsServerTest.moc"
