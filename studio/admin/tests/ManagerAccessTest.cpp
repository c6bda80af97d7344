// The database manager's Calculations, Scripts, Users and Roles pages against the filters'
// scripted server: their entries (disabled without their windows, copies and new records filled
// from the server, deletes, the fixed user's and the permission checks), the cells typed or
// chosen in the grids and the exact EDIT lines they send.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/ToolDatabaseForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TAdminGrid;
using studio::test::Shot;

namespace {

using TLines = std::vector<std::string>;

// Builds a scripted listing whose fields are the key field, Caption1 to Caption10 and then iMore.
// Records are passed short and widened here: {"Plan", "3"} with iMore {"Steps:Integer"} becomes
// Plan, ten empty captions and 3, twelve values for twelve fields. Each record needs at least its
// name, since the captions go in after the first value.
TScriptedTable Named(const std::string& iField, std::vector<std::string> iMore,
                     std::vector<std::vector<std::string>> iRecords) {
  TScriptedTable t{{iField + ":String"}, std::move(iRecords)};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  for (std::string& m : iMore) t.Fields.push_back(std::move(m));
  // The listing's own order of fields: captions after the name, the rest after them.
  for (auto& r : t.Records) r.insert(r.begin() + 1, 10, std::string());
  return t;
}

// Values are matched to fields by position, so a record lists all eight in this order, with
// Booleans written as "1" or "0". Anna's "1", "", "0", "1" thus reads active, no domain, not
// admin, designer.
TScriptedTable Users(std::vector<std::vector<std::string>> iRecords) {
  return {{"User:String", "Active:Boolean", "Domain:String", "Admin:Boolean", "Designer:Boolean", "Role:String",
           "Fixed:Boolean", "Worksheet:String"},
          std::move(iRecords)};
}
TScriptedTable Roles(std::vector<std::vector<std::string>> iRecords) {
  return {{"Role:String", "Admin:Boolean", "Designer:Boolean", "Worksheet:String"}, std::move(iRecords)};
}

// Rows are numbers as shown in the grid, not record indexes of the model. The first one listed
// also becomes the current row, so {1, 0} focuses row 1 and selects both.
void SelectRows(TAdminGrid& iGrid, std::initializer_list<int> iRows) {
  auto* rows = iGrid.View()->Records();
  rows->selectionModel()->clearSelection();
  bool first = true;
  for (int r : iRows) {
    // Moving the current index through the view may replace the selection, so it is done once,
    // before the rows are added one by one. Doing it for later rows could drop the earlier ones.
    if (first) rows->setCurrentIndex(rows->ShownIndex(r));
    first = false;
    rows->selectionModel()->select(rows->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

// The cell's editor as a user opens it; null when the cell opens none.
QWidget* OpenCell(TAdminGrid& iGrid, int iRow, int iColumn) {
  auto* rows = iGrid.View()->Records();
  const QModelIndex at = rows->ShownIndex(iRow, iColumn);
  rows->setCurrentIndex(at);
  // The view decides here whether the cell may be edited. A refusal gives no return value, so the
  // result is read from the widgets that exist afterwards.
  rows->edit(at);
  QApplication::processEvents();
  // Item views place their editors directly in the viewport. Hidden children are skipped because a
  // finished editor can linger until it is deleted, and the user property, which Qt uses to carry
  // an editor's value, tells an editor from other child widgets.
  for (QWidget* e : rows->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!e->isHidden() && e->metaObject()->userProperty().isValid()) return e;
  return nullptr;
}

// Returns false when the cell opens no editor or one that is not a line edit, so a test fails
// there instead of sending nothing unnoticed. True only means the text was posted, not that the
// server accepted it.
bool TypeIntoCell(TAdminGrid& iGrid, int iRow, int iColumn, const QString& iText) {
  auto* editor = qobject_cast<QLineEdit*>(OpenCell(iGrid, iRow, iColumn));
  if (!editor) return false;
  editor->selectAll();
  // Real key events are used rather than setText, so whatever filters typing takes part: "a[b]=c"
  // ends up as "abc" in the scripts test row. The old text was selected first and is replaced by
  // the first key.
  QTest::keyClicks(editor, iText);
  iGrid.PostEdit();
  QApplication::processEvents();
  return true;
}

// The choice counterpart of TypeIntoCell. It returns false for a cell without a combo box and for
// a text the box does not offer, so a passing call also proves that the choice was listed.
bool ChooseInCell(TAdminGrid& iGrid, int iRow, int iColumn, const QString& iText) {
  auto* box = qobject_cast<QComboBox*>(OpenCell(iGrid, iRow, iColumn));
  if (!box || box->findText(iText) < 0) return false;
  box->setCurrentIndex(box->findText(iText));
  iGrid.PostEdit();
  QApplication::processEvents();
  return true;
}

}  // namespace

// Each test runs against its own scripted server and manager form: init opens the form and empties
// the request log, the test triggers entries or edits cells and compares what was sent, and
// cleanup undoes the global openers and services. Windows are replaced by openers that only note
// their call in FOpened, so no dialog blocks a test.
class ManagerAccessTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TScriptedServer> FServer;
  // The form is not owned here. The pointer turns null when the form is destroyed, which lets
  // cleanup run after a test or an init that has no form left.
  QPointer<studio::TToolDatabaseForm> FManager;
  QStringList FOpened;  // the windows opened, each with its names

  void Open(const QString& iWindow, bool iOK, const QString& iResult = {}) {
    studio::SetOpener(iWindow, [this, iWindow, iOK, iResult](const QStringList& iNames, QWidget*) {
      FOpened << iWindow + "(" + iNames.join(',') + ")";
      // The result text is shared by all windows and is set only on OK. New and Copy read the name
      // of the record to fetch from it.
      if (iOK) studio::DialogResultText() = iResult;
      return iOK;
    });
  }

private slots:
  void init() {
    // The server and its four listings must be ready before the page is shown, because opening the
    // manager already sends requests.
    FServer = std::make_unique<TScriptedServer>();
    FServer->Answer("SHOW CALCULATIONS", Named("Calculation", {"Steps:Integer"}, {{"Plan", "3"}, {"Actual", "0"}}));
    FServer->Answer("SHOW SCRIPTS", Named("Script", {"Language:String"}, {{"Nightly", "Pascal"}}));
    // The four users cover the cases the tests need: Anna is a plain user with a role, Sys is
    // fixed, Chief is an admin but not fixed, and Bo is inactive without a role. The server order
    // differs from the shown order by name, so Sys is record 1 but shown row 3.
    FServer->Answer("SHOW USERS", Users({{"Anna", "1", "", "0", "1", "Sales", "0", "Start"},
                                         {"Sys", "1", "", "1", "1", "", "1", ""},
                                         {"Chief", "1", "", "1", "1", "", "0", ""},
                                         {"Bo", "0", "", "0", "0", "", "0", ""}}));
    FServer->Answer("SHOW ROLES", Roles({{"Sales", "0", "1", ""}, {"Chiefs", "1", "1", ""}}));
    studio::TAdminServices& s = studio::AdminServices();
    // The services are global, so they are emptied before the two needed here are set. Both answer
    // true, which gives the tests design mode and admin rights.
    s = {};
    s.DesignMode = [] { return true; };
    s.Admin = [] { return true; };
    FOpened.clear();
    studio::ShowToolDatabasePage("Calculation", nullptr);
    FManager = studio::ManagerForm();
    QVERIFY(FManager);
    // Drops the requests made while opening, so that a test sees only those it causes itself.
    FServer->Take();
    // Answer 0 stands for Yes in the scripted prompt, so deletes go through unless a test sets
    // another value.
    FServer->Prompt.Answer = 0;
  }
  void cleanup() {
    if (FManager) FManager->close();
    // Deferred deletions are delivered by hand, as no event loop is running to do it here. A form
    // deleted that way is gone before the server it talks to is reset below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An empty opener uninstalls the window. Without this, a later test would find entries enabled
    // that it did not ask for and would call lambdas of an earlier one.
    for (const char* w : {"DatabaseCalculationForm.LoadNewCalculation", "DatabaseCopyCalculationForm.LoadCalculation",
                          "DatabaseStepsForm.LoadCalculation", "DatabaseUserForm.LoadEditUser",
                          "DatabasePasswordForm.LoadUser", "DatabaseUserPermissionsForm.LoadPermissions",
                          "DatabaseRoleForm.LoadNewRole", "DatabaseCopyRoleForm.LoadRole",
                          "DatabaseRolePermissionsForm.LoadPermissions", "DatabaseScriptTextForm.LoadScript"})
      studio::SetOpener(w, {});
    studio::AdminServices() = {};
    FServer.reset();
  }

  void theEntriesFollowTheirWindows() {
    // Nothing installed here but the copies: the other windows' entries are off, the requests on.
    studio::InstallCopyWindows();
    // Entries do not follow the openers by themselves; their state is worked out again in this
    // call. The tests that install windows after init repeat it for the same reason.
    FManager->UpdateEntries();
    // Each row names a page, an entry and its expected state. Delete is on without a window
    // because it only sends a request, while Run, Text, Password and Permissions have no opener at
    // this point.
    for (auto [page, item, on] : std::initializer_list<std::tuple<client::TManagerPage, const char*, bool>>{
             {client::mpCalculations, "New", false},
             {client::mpCalculations, "Copy", true},
             {client::mpCalculations, "Delete", true},
             {client::mpCalculations, "Run", false},
             {client::mpScripts, "Text", false},
             {client::mpUsers, "Copy", true},
             {client::mpUsers, "Password", false},
             {client::mpRoles, "Permissions", false},
             {client::mpRoles, "Delete", true}})
      QVERIFY2(FManager->Entry(page, item) && FManager->Entry(page, item)->isEnabled() == on, item);
    Open("DatabaseCalculationForm.LoadNewCalculation", true, "Budget");
    FManager->UpdateEntries();
    QVERIFY(FManager->Entry(client::mpCalculations, "New")->isEnabled());
    // The copy windows were installed by this test alone and two of them are not in cleanup's
    // list, so all four are removed here.
    for (const char* w : {"DatabaseCopyCalculationForm.LoadCalculation", "DatabaseCopyScriptForm.LoadScript",
                          "DatabaseCopyUserForm.LoadUser", "DatabaseCopyRoleForm.LoadRole"})
      studio::SetOpener(w, {});
    // The right-click menu has no New; the bar has it.
    QVERIFY(!FManager->findChild<QAction*>("MenuPopupCalculationsNew"));
    QVERIFY(FManager->findChild<QAction*>("MenuPopupCalculationsRun"));
    for (int p : {client::mpCalculations, client::mpScripts, client::mpUsers, client::mpRoles}) {
      FManager->PageControl->setCurrentIndex(p);
      Shot(*FManager, QString("ToolDatabaseFormAccess%1").arg(p));
    }
  }

  // The steps build on each other: the grid goes from 2 records to 3 by New, 4 by Copy, back to 2
  // by the reload after Steps, and to 1 by the accepted delete.
  void newCopyAndDeleteKeepTheGridInStep() {
    TAdminGrid* grid = FManager->Grid(client::mpCalculations);
    // Checks the model's indexes, counts and signals on each change during the test, and reports a
    // breach as a test failure. A row inserted or removed without the proper signals shows up here
    // even if the counts are right.
    QAbstractItemModelTester tester(grid->View()->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    Open("DatabaseCalculationForm.LoadNewCalculation", true, "Budget");
    Open("DatabaseCopyCalculationForm.LoadCalculation", true, "Plan 2");
    // This window is cancelled on purpose, to show that the reload after Steps does not depend on
    // its result.
    Open("DatabaseStepsForm.LoadCalculation", false);
    FManager->UpdateEntries();
    FServer->Answer("SHOW CALCULATION", Named("Calculation", {"Steps:Integer"}, {{"Budget", "0"}}));
    FManager->Entry(client::mpCalculations, "New")->trigger();
    // The singular request fetches just the new record by the name the window returned; the full
    // listing is not asked for again.
    QCOMPARE(FServer->TakeLast(), (QStringList{"SHOW CALCULATION", "CALCULATION=[Budget]"}));
    QCOMPARE(grid->FocusedName(), QString("Budget"));
    QCOMPARE(grid->RecordCount(), 3);
    // A copy of the focused one: a new record for the name the window hands back.
    SelectRows(*grid, {0});
    // The name is read from the grid rather than written out, so the check holds whichever
    // calculation is shown first.
    const QString source = grid->FocusedName();
    FServer->Answer("SHOW CALCULATION", Named("Calculation", {"Steps:Integer"}, {{"Plan 2", "3"}}));
    FManager->Entry(client::mpCalculations, "Copy")->trigger();
    QCOMPARE(FOpened.back(), "DatabaseCopyCalculationForm.LoadCalculation(" + source + ")");
    QCOMPARE(grid->RecordCount(), 4);
    QCOMPARE(grid->FocusedName(), QString("Plan 2"));
    FServer->Take();
    // Steps reload the page whatever the window gave back.
    FManager->Entry(client::mpCalculations, "Steps")->trigger();
    // The scripted listing still holds just Plan and Actual, so this reload drops Budget and Plan
    // 2 and leaves the two rows selected next.
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"SHOW CALCULATIONS"});
    // Two deleted in one request; refused, the page comes anew.
    SelectRows(*grid, {1, 0});
    // Taken before the delete, since the reload afterwards clears the rows. Their order is also
    // the order expected in the request.
    const QStringList names = grid->SelectedNames();
    FServer->Fail("DELETE CALCULATION", "Error: Calculation is used.");
    // Uses the key instead of the entry, so the grid's own handling of Delete is covered; the
    // entry is triggered further down.
    QTest::keyClick(grid->View()->Records(), Qt::Key_Delete);
    auto sent = FServer->Take();
    // One request carries both names and the second is the reload caused by the refusal. Two
    // separate deletes would make the count wrong.
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(sent[0], (TLines{"DELETE CALCULATION", "CALCULATION=[" + names[0].toStdString() + "]",
                              "CALCULATION=[" + names[1].toStdString() + "]"}));
    QCOMPARE(sent[1].front(), std::string("SHOW CALCULATIONS"));
    QCOMPARE(FServer->Prompt.Questions.back(), QString("Delete calculation?"));
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Error: Calculation is used."));
    QCOMPARE(grid->RecordCount(), 2);
    // A table without fields or records is a plain success and replaces the failure scripted
    // above. After it no listing is requested: the grid takes the row out itself, leaving 2 - 1 =
    // 1.
    FServer->Answer("DELETE CALCULATION", {{}, {}});
    SelectRows(*grid, {0});
    FManager->Entry(client::mpCalculations, "Delete")->trigger();
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"DELETE CALCULATION"});
    QCOMPARE(grid->RecordCount(), 1);
    // No answer Yes, no request.
    FServer->Prompt.Answer = 1;
    FManager->Entry(client::mpCalculations, "Delete")->trigger();
    QVERIFY(FServer->Take().empty());
  }

  // One row per kind of cell. The second line of an edit names the record by its old name and the
  // lines after it carry the changes, texts in brackets and Booleans bare.
  void typedCellsSendTheirEdits_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("record");  // the record's name
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");  // typed into a text cell, or chosen in a choice cell
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("kept");  // the cell afterwards
    // The blanks around the typed name are cut before sending, and the cell shows the cut text
    // too. The record is still addressed as Plan, because the server knows it by that name until
    // the edit succeeds.
    QTest::newRow("calculation renamed, trimmed")
        << int(client::mpCalculations) << "Plan"
        << "Calculation"
        << "  Budget " << QStringList{"EDIT CALCULATION", "CALCULATION=[Plan]", "NAME=[Budget]"} << "Budget";
    // The column is headed "Caption 3" with a blank, while the field sent is CAPTION3.
    QTest::newRow("calculation caption") << int(client::mpCalculations) << "Actual"
                                         << "Caption 3"
                                         << "Ist"
                                         << QStringList{"EDIT CALCULATION", "CALCULATION=[Actual]", "CAPTION3=[Ist]"}
                                         << "Ist";
    QTest::newRow("script renamed") << int(client::mpScripts) << "Nightly"
                                    << "Script"
                                    << "Daily" << QStringList{"EDIT SCRIPT", "SCRIPT=[Nightly]", "NAME=[Daily]"}
                                    << "Daily";
    QTest::newRow("a name key is not typed")
        << int(client::mpScripts) << "Nightly"
        << "Caption 1"
        << "a[b]=c" << QStringList{"EDIT SCRIPT", "SCRIPT=[Nightly]", "CAPTION1=[abc]"} << "abc";
    QTest::newRow("user domain") << int(client::mpUsers) << "Anna"
                                 << "Domain"
                                 << "WORK" << QStringList{"EDIT USER", "USER=[Anna]", "DOMAIN=[WORK]"} << "WORK";
    QTest::newRow("user worksheet") << int(client::mpUsers) << "Bo"
                                    << "Worksheet"
                                    << "Studio\\Start"
                                    << QStringList{"EDIT USER", "USER=[Bo]", "WORKSHEET=[Studio\\Start]"}
                                    << "Studio\\Start";
    // Kind is one cell over two fields, and both are sent on each change. Admin gives True and
    // True, Designer gives False and True, Default gives False and False. Anna is a designer
    // already, yet DESIGNER=True is sent again.
    QTest::newRow("user made admin") << int(client::mpUsers) << "Anna"
                                     << "Kind"
                                     << "Admin"
                                     << QStringList{"EDIT USER", "USER=[Anna]", "ADMIN=True", "DESIGNER=True"}
                                     << "Admin";
    QTest::newRow("user made default") << int(client::mpUsers) << "Chief"
                                       << "Kind"
                                       << "Default"
                                       << QStringList{"EDIT USER", "USER=[Chief]", "ADMIN=False", "DESIGNER=False"}
                                       << "Default";
    QTest::newRow("user inactive") << int(client::mpUsers) << "Anna"
                                   << "Active"
                                   << "No" << QStringList{"EDIT USER", "USER=[Anna]", "ACTIVE=False"} << "No";
    QTest::newRow("user active") << int(client::mpUsers) << "Bo"
                                 << "Active"
                                 << "Yes" << QStringList{"EDIT USER", "USER=[Bo]", "ACTIVE=True"} << "Yes";
    // The choice reads "<None>", but an empty role is what is sent and what the cell then shows.
    QTest::newRow("user's role none") << int(client::mpUsers) << "Anna"
                                      << "Role"
                                      << "<None>" << QStringList{"EDIT USER", "USER=[Anna]", "ROLE=[]"} << "";
    QTest::newRow("user's role") << int(client::mpUsers) << "Bo"
                                 << "Role"
                                 << "Chiefs" << QStringList{"EDIT USER", "USER=[Bo]", "ROLE=[Chiefs]"} << "Chiefs";
    QTest::newRow("role designer") << int(client::mpRoles) << "Chiefs"
                                   << "Kind"
                                   << "Designer"
                                   << QStringList{"EDIT ROLE", "ROLE=[Chiefs]", "ADMIN=False", "DESIGNER=True"}
                                   << "Designer";
    QTest::newRow("role worksheet") << int(client::mpRoles) << "Sales"
                                    << "Worksheet"
                                    << "Home" << QStringList{"EDIT ROLE", "ROLE=[Sales]", "WORKSHEET=[Home]"} << "Home";
  }
  // Finds the row by record name and the column by caption, so the data does not depend on sorting
  // or column order. Then it edits the cell and compares both the request and the text left in the
  // grid.
  void typedCellsSendTheirEdits() {
    QFETCH(int, page);
    QFETCH(QString, record);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QStringList, sent);
    QFETCH(QString, kept);
    TAdminGrid* grid = FManager->Grid(client::TManagerPage(page));
    FManager->PageControl->setCurrentIndex(page);
    // The shown row is where the editor opens, the record index is where the text is read
    // afterwards. They are kept apart because a rename, such as Plan to Budget, can move the
    // record to another shown row.
    int row = -1, column = -1, recordIndex = -1;
    auto* rows = grid->View()->Records();
    for (int r = 0; r < rows->ShownRowCount(); ++r)
      if (grid->Text(grid->View()->Model()->RecordOf(rows->ShownIndex(r)), 0) == record) {
        row = r;
        recordIndex = grid->View()->Model()->RecordOf(rows->ShownIndex(r));
      }
    for (std::size_t c = 0; c < grid->Columns().size(); ++c)
      if (grid->Columns()[c].Caption == caption) column = int(c);
    QVERIFY(row >= 0 && column >= 0);
    // A hidden column has no area in which an editor could open, so the section is shown first.
    rows->header()->showSection(column);
    // These three captions open a combo box; the others tested are typed into a line edit.
    const bool choice = caption == "Kind" || caption == "Active" || caption == "Role";
    QVERIFY(choice ? ChooseInCell(*grid, row, column, typed) : TypeIntoCell(*grid, row, column, typed));
    QCOMPARE(FServer->TakeLast(), sent);
    QCOMPARE(grid->Text(recordIndex, column), kept);
    // No page comes again after an edit.
    QVERIFY(FServer->Take().empty());
  }

  void aRefusedEditKeepsTheOldValue() {
    TAdminGrid* grid = FManager->Grid(client::mpUsers);
    FManager->PageControl->setCurrentIndex(client::mpUsers);
    FServer->Fail("EDIT USER", "Error: Not allowed.");
    // The return value only says that an editor took the text. The refusal is seen in the message
    // and in the unchanged cell below.
    QVERIFY(TypeIntoCell(*grid, 0, 2, "X"));  // Anna, the first by name
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Error: Not allowed."));
    // The cell was empty before, so an empty text shows that the X was not kept.
    QCOMPARE(grid->Text(0, 2), QString());
  }

  void aFixedUserIsLeftAlone() {
    TAdminGrid* grid = FManager->Grid(client::mpUsers);
    FManager->PageControl->setCurrentIndex(client::mpUsers);
    // Both windows are installed so that their entries are enabled. The refusals below then come
    // from the check on the fixed user and not from a missing window.
    Open("DatabaseUserForm.LoadEditUser", true, "Sys");
    Open("DatabasePasswordForm.LoadUser", true);
    FManager->UpdateEntries();
    // Shown by name: Anna, Bo, Chief, Sys.
    SelectRows(*grid, {3});
    QCOMPARE(grid->FocusedName(), QString("Sys"));
    // Its cells open no editor and send nothing.
    QVERIFY(!OpenCell(*grid, 3, 2));
    // Calls the check directly, past the editor. It takes the record index, so Sys is 1 here as
    // the second user in the server's listing, although shown in row 3.
    QVERIFY(!grid->Validate(1, 2, "X"));
    QVERIFY(FServer->Take().empty());
    for (const char* item : {"Edit", "Password"}) {
      FManager->Entry(client::mpUsers, item)->trigger();
      QCOMPARE(FServer->Prompt.Messages.back(), QString("User is fixed."));
    }
    // The message comes before the window: neither opener was called for Sys.
    QVERIFY(FOpened.isEmpty());
    // Another user's cells open again.
    SelectRows(*grid, {0});
    QVERIFY(OpenCell(*grid, 0, 2));
    // Ends the open editor with its text unchanged before the next entry is triggered.
    grid->PostEdit();
    FManager->Entry(client::mpUsers, "Password")->trigger();
    QCOMPARE(FOpened, QStringList{"DatabasePasswordForm.LoadUser(Anna)"});
  }

  // Names reach the window in the order of selection, so rows 1 and 0 give Bo,Anna. One Sys among
  // the selected users refuses the whole selection, and so does an admin such as Chief in row 2;
  // then a message appears and no window opens.
  void userPermissionsOpenOnlyForPlainUsers_data() {
    QTest::addColumn<QList<int>>("rows");  // shown rows in selection order: Anna, Bo, Chief, Sys
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("opened");
    QTest::newRow("two users") << QList<int>{1, 0} << ""
                               << "DatabaseUserPermissionsForm.LoadPermissions(Bo,Anna)";
    QTest::newRow("Sys and one other") << QList<int>{0, 3} << "Sys can not be changed."
                                       << "";
    QTest::newRow("an administrator") << QList<int>{2} << "An admin has all permissions."
                                      << "";
  }
  void userPermissionsOpenOnlyForPlainUsers() {
    QFETCH(QList<int>, rows);
    QFETCH(QString, said);
    QFETCH(QString, opened);
    Open("DatabaseUserPermissionsForm.LoadPermissions", true);
    FManager->UpdateEntries();
    TAdminGrid* grid = FManager->Grid(client::mpUsers);
    // The rows come as a QList, which SelectRows does not take, so they are selected here directly
    // and the current row is not set.
    auto* view = grid->View()->Records();
    view->selectionModel()->clearSelection();
    for (int r : rows)
      view->selectionModel()->select(view->ShownIndex(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A double click on a user clicks Permissions.
    emit grid->DoubleClicked();
    // An empty list has no last message, so it is compared as an empty string, which is what the
    // data expects when nothing is said.
    QCOMPARE(FServer->Prompt.Messages.isEmpty() ? QString() : FServer->Prompt.Messages.back(), said);
    QCOMPARE(FOpened.isEmpty() ? QString() : FOpened.back(), opened);
  }

  void rolesKeepTheUsersRoleChoicesInStep() {
    Open("DatabaseRoleForm.LoadNewRole", true, "Buyers");
    Open("DatabaseCopyRoleForm.LoadRole", true, "Sales 2");
    FManager->UpdateEntries();
    // The first choice is the empty one for no role, then the roles follow in the order of the
    // server's listing.
    QCOMPARE(FManager->RoleChoices(), (QStringList{"", "Sales", "Chiefs"}));
    // A new role is a choice at once.
    FServer->Answer("SHOW ROLE", Roles({{"Buyers", "0", "0", ""}}));
    // The listing must hold Buyers before New is triggered, because the choices are read from the
    // server again and not patched in the form.
    FServer->Answer("SHOW ROLES", Roles({{"Sales", "0", "1", ""}, {"Chiefs", "1", "1", ""}, {"Buyers", "0", "0", ""}}));
    FManager->Entry(client::mpRoles, "New")->trigger();
    QCOMPARE(FServer->TakeFirstLines(), (QStringList{"SHOW ROLE", "SHOW ROLES"}));
    QCOMPARE(FManager->RoleChoices(), (QStringList{"", "Sales", "Chiefs", "Buyers"}));
    QCOMPARE(FManager->Grid(client::mpRoles)->FocusedName(), QString("Buyers"));
    // A copied one waits for the next load of the users.
    FServer->Answer("SHOW ROLE", Roles({{"Sales 2", "0", "1", ""}}));
    // The new listing already has Sales 2, so a reload of the choices would be noticed: they stay
    // at 4, the empty one and three roles.
    FServer->Answer(
        "SHOW ROLES",
        Roles(
            {{"Sales", "0", "1", ""}, {"Chiefs", "1", "1", ""}, {"Buyers", "0", "0", ""}, {"Sales 2", "0", "1", ""}}));
    FManager->Entry(client::mpRoles, "Copy")->trigger();
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"SHOW ROLE"});
    QCOMPARE(FManager->RoleChoices().size(), 4);
    // A deleted role: the users come again (their choices with them), also when refused.
    TAdminGrid* roles = FManager->Grid(client::mpRoles);
    SelectRows(*roles, {0});
    FServer->Fail("DELETE ROLE");
    FManager->Entry(client::mpRoles, "Delete")->trigger();
    // After the refusal the first SHOW ROLES reloads the roles page. The second belongs to the
    // users page, which fetches its choices before its users.
    QCOMPARE(FServer->TakeFirstLines(), (QStringList{"DELETE ROLE", "SHOW ROLES", "SHOW ROLES", "SHOW USERS"}));
    // The users' reload has now picked up the copied role as well: the empty choice and four
    // roles.
    QCOMPARE(FManager->RoleChoices().size(), 5);
    FServer->Answer("DELETE ROLE", {{}, {}});
    FManager->Entry(client::mpRoles, "Delete")->trigger();
    // On success the roles grid needs no reload, so one SHOW ROLES less is sent; the users still
    // come again with their choices.
    QCOMPARE(FServer->TakeFirstLines(), (QStringList{"DELETE ROLE", "SHOW ROLES", "SHOW USERS"}));
    QCOMPARE(FServer->Prompt.Questions.back(), QString("Delete role?"));
  }
};

// Supplies a main with a QApplication, which the widgets need. The moc output is included after it
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(ManagerAccessTest)
#include "ManagerAccessTest.moc"
