// The file repository's windows and the manager's Files page against the filters' scripted
// server: the text file editor's lines both ways, the directory dialog's walk and checks, the
// permission window's ticks, the rename dialog's paths, and the page's entries, in-place rename
// and drops, each as the exact requests they send.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "AdminFixtures.h"
#include "ScriptedServer.h"
#include "zelq/files/Breadcrumb.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseFileForms.h"
#include "zelq/studio/ToolDatabaseForm.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::test::Shot;

namespace {

using TLines = std::vector<std::string>;

// Builds a scripted SHOW FILES reply. Values are matched to the header by position, so a record
// must give its six in this order. Level is the depth from 1, and a record belongs under the
// nearest earlier one of a lower level, so the order of the records shapes the tree.
TScriptedTable Listing(std::vector<std::vector<std::string>> iRecords) {
  return {{"Level:Integer", "Kind:String", "Name:String", "File:String", "Size:Int64", "Permissions:Integer"},
          std::move(iRecords)};
}

// Studio (Reports (a.txt), Start), Notes at the top.
TScriptedTable Repository() {
  // Start at level 2 after a.txt at level 3 closes Reports and goes back under Studio. The sizes
  // 1500 and 2500 are picked for the rounding checks, and Odd has a kind that is neither Directory
  // nor File, to be left out of the tree.
  return Listing({{"1", "Directory", "Studio", "Studio", "0", "0"},
                  {"2", "Directory", "Reports", "Studio\\Reports", "0", "0"},
                  {"3", "File", "a.txt", "Studio\\Reports\\a.txt", "1500", "0"},
                  {"2", "File", "Start", "Studio\\Start", "2500", "2"},
                  {"1", "File", "Notes", "Notes", "0", "0"},
                  {"1", "Link", "Odd", "Odd", "0", "0"}});
}

// The node of that path, depth first.
QModelIndex NodeOf(const QAbstractItemModel& iModel, const QString& iPath, const QModelIndex& iParent = {}) {
  // Looks at a node before its children and stops at the first match. The result is the column 0
  // index of the row, from which callers step sideways to other columns. A path that is not listed
  // gives an invalid index, whose cells read as empty text.
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex i = iModel.index(r, 0, iParent);
    // Column 2 holds the server path. It is compared whole and with case, since the bare name in
    // column 1 may occur in several directories.
    if (i.siblingAtColumn(2).data().toString() == iPath) return i;
    if (const QModelIndex below = NodeOf(iModel, iPath, i); below.isValid()) return below;
  }
  return {};
}

}  // namespace

// Each test scripts the server's replies, drives a window by its public members and compares the
// requests recorded since the last take. A reply has to be scripted before the action that asks
// for it. TakeLast and TakeFirstLines empty the record just as Take does, which is why a following
// check for an empty record covers just the steps in between.
class FileWindowsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TScriptedServer> FServer;
  QStringList FOpened;

  // Replaces a window by an opener that notes its call and ends at once with the given outcome.
  // The lambda copies its arguments because it is kept after this call returns. It also holds this
  // test object and is registered globally, so a test that uses it takes its openers out again at
  // the end.
  void Open(const QString& iWindow, bool iOK, const QString& iResult = {}) {
    studio::SetOpener(iWindow, [this, iWindow, iOK, iResult](const QStringList& iNames, QWidget*) {
      FOpened << iWindow + "(" + iNames.join(',') + ")";
      // The result text is written on OK alone. A cancelled window leaves whatever text was there
      // before.
      if (iOK) studio::DialogResultText() = iResult;
      return iOK;
    });
  }

private slots:
  // Qt Test runs this before every test function, and again for each data row.
  void init() {
    // A new server per test keeps scripted replies and recorded requests of one test out of the
    // next.
    FServer = std::make_unique<TScriptedServer>();
    FOpened.clear();
    // The result text is shared by the whole program, so a value from an earlier test could
    // otherwise satisfy a comparison here.
    studio::DialogResultText().clear();
  }
  // Runs after the test's local forms are gone, so forms on the stack never outlive the server
  // they talk to.
  void cleanup() { FServer.reset(); }

  // Follows one file through loading, typing, a refused save and an accepted one. The form has to
  // stay open with its text after the refusal, because the second OK sends that same text.
  void theFileEditorSendsItsLinesBack() {
    // One record is one line of text. The empty record in the middle must survive as an empty line
    // in both directions.
    FServer->Answer("GET FILE", {{"Text:String"}, {{"first"}, {""}, {"third"}}});
    // Created on the heap because the form deletes itself once it closes. The guarded pointer
    // below turns null at that moment and so proves the deletion.
    auto* form = new studio::TDatabaseFileForm;
    QPointer<studio::TDatabaseFileForm> alive(form);
    form->LoadFile("Studio\\Notes.txt");
    QCOMPARE(FServer->TakeLast(), (QStringList{"GET FILE", "FILE=[Studio\\Notes.txt]"}));
    QCOMPARE(form->windowTitle(), QString("File: Studio\\Notes.txt"));
    QCOMPARE(form->Memo->toPlainText(), QString("first\n\nthird"));
    Shot(*form, "DatabaseFileForm");
    // Tab and Enter are typed into the text.
    form->Memo->moveCursor(QTextCursor::End);
    // Return must add a line rather than press OK, and Tab must add a tab rather than move the
    // focus. After "third" the three inputs make a fourth line, a tab followed by x.
    QTest::keyClick(form->Memo, Qt::Key_Return);
    QTest::keyClick(form->Memo, Qt::Key_Tab);
    QTest::keyClicks(form->Memo, "x");
    FServer->Fail("SET FILE", "Error: Not allowed.");
    form->ButtonOKClick();
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Error: Not allowed."));
    // The pointer is tested first, so a form that was wrongly deleted fails the check instead of
    // being dereferenced.
    QVERIFY(alive && form->isVisible());
    // A reply without fields or records stands for plain success.
    FServer->Answer("SET FILE", {{}, {}});
    form->ButtonOKClick();
    // Four lines in the editor give four TEXT lines. The empty second line is sent as a bare
    // "TEXT=", and the leading tab of the last is kept.
    QCOMPARE(FServer->TakeLast(),
             (QStringList{"SET FILE", "FILE=[Studio\\Notes.txt]", "TEXT=first", "TEXT=", "TEXT=third", "TEXT=\tx"}));
    QCOMPARE(studio::DialogResultText(), QString("Studio\\Notes.txt"));
    // Deferred deletions wait for an event loop that the test does not return to, so they are
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
  }

  // Two ways for a load to fail: the server refuses, or it answers without the field the editor
  // reads.
  void aFileThatDoesNotLoadIsNotOverwritten_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("no Text field") << false;
  }
  // If OK still worked after a failed load, it would send the empty editor and wipe the file's
  // text on the server. Both rows must therefore end with the button off and no request.
  void aFileThatDoesNotLoadIsNotOverwritten() {
    QFETCH(bool, refused);
    if (refused)
      FServer->Fail("GET FILE", "Error: File not found.");
    else
      FServer->Answer("GET FILE", {{"Line:String"}, {{"x"}}});
    studio::TDatabaseFileForm form;
    // This form lives on the stack, so deleting itself on close would free memory it does not own.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.LoadFile("Gone.txt");
    QVERIFY(!form.ButtonOK->isEnabled());
    QVERIFY(form.Memo->toPlainText().isEmpty());
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Not loaded."));
    // Drops the GET FILE request, so that the final check sees the click alone.
    FServer->Take();
    // Calling the handler directly goes past the disabled button, so the handler has to refuse by
    // itself.
    form.ButtonOKClick();
    QVERIFY(FServer->Take().empty());
  }

  // Covers moving between directories and then the name check, with the directory reached by the
  // walk (Studio) as the base for the names tried afterwards.
  void theDirectoryDialogWalksAndChecks() {
    // Out of order and with a file among the directories, although directories alone are asked
    // for. The dialog has to filter and sort the reply itself.
    FServer->Answer("SHOW FILES", Listing({{"1", "Directory", "Zeta", "Studio\\Reports\\Zeta", "0", "0"},
                                           {"1", "File", "b.txt", "Studio\\Reports\\b.txt", "9", "0"},
                                           {"1", "Directory", "Alpha", "Studio\\Reports\\Alpha", "0", "0"}}));
    studio::TDatabaseNewDirectoryForm form;
    QAbstractItemModelTester tester(form.Directories, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The last part of the path is the proposed name. What stands before it, Studio\Reports, is
    // the directory that gets listed.
    form.LoadDirectory("Studio\\Reports\\New Directory");
    QCOMPARE(FServer->TakeLast(),
             (QStringList{"SHOW FILES", "DIRECTORY=Studio\\Reports", "ONLYDIRECTORIES=True", "SUBDIRECTORIES=False"}));
    QCOMPARE(form.Directory(), QString("Studio\\Reports"));
    QCOMPARE(form.Directories->rowCount(), 2);  // directories only, by name
    QCOMPARE(form.Directories->item(0)->text(), QString("Alpha"));
    Shot(form, "DatabaseNewDirectoryForm");
    // A double click goes down, a node of the bar back up.
    emit form.Tree->doubleClicked(form.Directories->index(1, 0));
    // Row 1 is Zeta, as sorting by name put Alpha in row 0.
    QCOMPARE(form.Directory(), QString("Studio\\Reports\\Zeta"));
    QCOMPARE(FServer->TakeLast()[1], QString("DIRECTORY=Studio\\Reports\\Zeta"));
    // In the bar for Studio\Reports\Zeta, index 1 is Studio, so this step goes up two levels at
    // once and lists that directory.
    form.BreadcrumbSelected(1);
    QCOMPARE(form.Directory(), QString("Studio"));
    QCOMPARE(FServer->TakeLast()[1], QString("DIRECTORY=Studio"));
    form.BreadcrumbSelected(1);  // the deepest node again: nothing
    QVERIFY(FServer->Take().empty());
    // Names: empty or blank refused, taken refused, free taken.
    form.EditName->setText("   ");
    // Three blanks count as empty after trimming, and the refusal comes before any CHECK FILE is
    // sent.
    form.ButtonOKClick();
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Directory name is empty."));
    QVERIFY(FServer->Take().empty());
    // Brackets and the equals sign have a meaning in the request lines, so the field drops them,
    // here even from text set by code: "a]b[=c" becomes "abc".
    form.EditName->setText("a]b[=c");
    QCOMPARE(form.EditName->text(), QString("abc"));
    FServer->Answer("CHECK FILE", {{"Exists:Boolean"}, {{"1"}}});
    // The blanks around the name are trimmed before it is joined to the current directory, giving
    // Studio\Old.
    form.EditName->setText(" Old ");
    form.ButtonOKClick();
    QCOMPARE(FServer->TakeLast(), (QStringList{"CHECK FILE", "FILE=Studio\\Old"}));
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Name already exists."));
    // Zero is the result of a dialog that has not been accepted. The taken name leaves it
    // unfinished, ready for the next name.
    QCOMPARE(form.result(), 0);
    FServer->Answer("CHECK FILE", {{"Exists:Boolean"}, {{"0"}}});
    form.EditName->setText("Plans");
    form.ButtonOKClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Studio\\Plans"));
  }

  // At the top there is no directory to put in front, so the result must be the name alone,
  // without a leading backslash.
  void theTopDirectoryGivesTheBareName() {
    FServer->Answer("SHOW FILES", Listing({{"1", "Directory", "Studio", "Studio", "0", "0"}}));
    studio::TDatabaseNewDirectoryForm form;
    form.LoadDirectory({});
    QCOMPARE(FServer->TakeLast(),
             (QStringList{"SHOW FILES", "DIRECTORY=", "ONLYDIRECTORIES=True", "SUBDIRECTORIES=False"}));
    // A failed check counts as a free name.
    FServer->Fail("CHECK FILE");
    form.EditName->setText("Archive");
    form.ButtonOKClick();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Archive"));
  }

  // The window joins three replies: the file's permissions decide the ticks, while the user and
  // role lists decide which names can be ticked at all.
  void thePermissionWindowTicksUsersAndRoles() {
    // "anna" and "SALES" differ in case from the lists below, and Chief is an administrator there.
    // These are the cases the tick checks rely on.
    FServer->Answer("SHOW FILE PERMISSION",
                    {{"Kind:String", "Name:String"}, {{"User", "anna"}, {"User", "Chief"}, {"Role", "SALES"}}});
    FServer->Answer("SHOW USERS", {{"User:String", "Admin:Boolean"},
                                   {{"Anna", "0"}, {"Chief", "1"}, {"Bo", "0"}, {"Bea", "0"}, {"Carl", "0"}}});
    FServer->Answer("SHOW ROLES", {{"Role:String"}, {{"Sales"}, {"Buyers"}}});
    studio::TDatabaseFilePermissionForm form;
    // The testers watch the filtered models, so a find box that changes rows without the proper
    // signals fails the test.
    QAbstractItemModelTester users(form.UsersShown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester roles(form.RolesShown, QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.LoadFile("Studio\\Start");
    QCOMPARE(FServer->TakeFirstLines(), (QStringList{"SHOW FILE PERMISSION", "SHOW USERS", "SHOW ROLES"}));
    QCOMPARE(form.windowTitle(), QString("Permissions: Studio\\Start"));
    // The administrator is not listed; the names tick without regard to case.
    QCOMPARE(form.Users->rowCount(), 4);
    // False asks for the users and true for the roles. The names come back in the spelling of the
    // lists, Anna rather than anna, and Chief has no row that could be ticked.
    QCOMPARE(form.Ticked(false), QStringList{"Anna"});
    QCOMPARE(form.Ticked(true), QStringList{"Sales"});
    Shot(form, "DatabaseFilePermissionForm");
    // All ticks what the find box shows, and only that.
    form.FindUsers->setText("b");
    // "b" matches Bo and Bea, the capital notwithstanding.
    QCOMPARE(form.UsersShown->rowCount(), 2);
    form.MenuUsersAll->trigger();
    form.FindUsers->clear();
    // Anna was hidden while All ran and keeps her tick, and Carl, hidden too, stays without one.
    // The order is that of the user list, so Bo comes before Bea.
    QCOMPARE(form.Ticked(false), (QStringList{"Anna", "Bo", "Bea"}));
    // Removes the Sales tick, so the request below must carry no line for a role.
    form.MenuRolesDelete->trigger();
    form.ButtonOKClick();
    QCOMPARE(FServer->TakeLast(),
             (QStringList{"SET FILE PERMISSION", "FILE=[Studio\\Start]", "USER=[Anna]", "USER=[Bo]", "USER=[Bea]"}));
    QCOMPARE(form.result(), int(QDialog::Accepted));
  }

  // Saving without knowing the present permissions would replace them with an empty set, so a
  // failed load blocks OK. A load that truly finds no permissions must still be able to save.
  void aPermissionThatDoesNotLoadSendsNothing() {
    FServer->Fail("SHOW FILE PERMISSION");
    studio::TDatabaseFilePermissionForm form;
    form.LoadFile("Notes");
    // The first failure ends the load: users and roles are not even asked for.
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"SHOW FILE PERMISSION"});
    QCOMPARE(form.Users->rowCount() + form.Roles->rowCount(), 0);
    QVERIFY(!form.ButtonOK->isEnabled());
    form.ButtonOKClick();
    QVERIFY(FServer->Take().empty());
    // A file nobody is ticked for: OK sends the two lines alone.
    FServer->Answer("SHOW FILE PERMISSION", {{"Kind:String", "Name:String"}, {}});
    FServer->Answer("SHOW USERS", {{"User:String", "Admin:Boolean"}, {{"Anna", "0"}}});
    // Unlike a failed permission reply, a failed role list does not block OK. The window just
    // shows no roles.
    FServer->Fail("SHOW ROLES");
    studio::TDatabaseFilePermissionForm empty;
    empty.LoadFile("Notes");
    QCOMPARE(empty.Users->rowCount(), 1);
    QCOMPARE(empty.Roles->rowCount(), 0);
    FServer->Take();
    empty.ButtonOKClick();
    // With no ticks, the request consists of its name and the file.
    QCOMPARE(FServer->TakeLast(), (QStringList{"SET FILE PERMISSION", "FILE=[Notes]"}));
  }

  // The dialog is built directly here, with its rules and server access passed in, rather than
  // through an opener.
  void theRenameDialogTakesTheServersPath() {
    files::TFilesRules rules;
    rules.Top = "Studio";
    // Holds bare pointers into the scripted server, which therefore has to live longer than the
    // dialog.
    files::TServerAccess access{&FServer->Connection, &FServer->Runner, &FServer->Prompt, {}, {}};
    files::TRenameFileDialog form(rules, access, "DatabaseRenameFileForm");
    // The forward slashes are turned into the server's backslashes before the path is split into
    // directory and old name, and the request further down uses the converted path too.
    form.LoadFile("Studio/Reports/a.txt");
    QCOMPARE(form.EditDirectory->text(), QString("Studio\\Reports"));
    QCOMPARE(form.EditOld->text(), QString("a.txt"));
    // The new name starts as the old one. A typed bracket is dropped and leaves that text as it
    // was.
    QTest::keyClicks(form.EditNew, "]");
    QCOMPARE(form.EditNew->text(), QString("a.txt"));
    form.EditNew->setText("b.txt");
    FServer->Answer("RENAME FILE", {{"Name:String", "File:String"}, {{"b.txt", "Studio\\Reports\\b.txt"}}});
    form.DoOK();
    QCOMPARE(FServer->TakeLast(), (QStringList{"RENAME FILE", "FILE=[Studio\\Reports\\a.txt]", "NAME=[b.txt]"}));
    QCOMPARE(form.Result(), QString("Studio\\Reports\\b.txt"));
    Shot(form, "DatabaseRenameFileForm");
  }

  // The save dialog names a new file in the top directory of its proposal, the worksheets'
  // when the proposal has none.
  void theSaveDialogMakesTheFileWhereItIsProposed_data() {
    // The column "listed" is the folder the dialog opens in, and "result" is the path it hands
    // back for the name x.txt.
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("result");
    QTest::newRow("another top directory") << "App\\Reports\\New File"
                                           << "App\\Reports"
                                           << "App\\Reports\\x.txt";
    QTest::newRow("the worksheets'") << "Studio\\New File"
                                     << "Studio"
                                     << "Studio\\x.txt";
    QTest::newRow("no directory") << "New File"
                                  << "Studio"
                                  << "Studio\\x.txt";
  }
  // Goes through the real opener, which runs the dialog modally. The answers therefore have to
  // come from a timer that ticks while OpenWindow is still waiting.
  void theSaveDialogMakesTheFileWhereItIsProposed() {
    QFETCH(QString, proposal);
    QFETCH(QString, listed);
    QFETCH(QString, result);
    files::TFilesRules rules;
    rules.Top = "Studio";
    rules.ExistsText = "Name already exists.";
    // The rules are handed over by reference to a local variable, so the installed openers must be
    // removed before this function returns.
    studio::InstallFileWindows(
        [&rules] { return &rules; },
        [this] {
          return files::TServerAccess{&FServer->Connection, &FServer->Runner, &FServer->Prompt, {}, {}};
        });
    FServer->Answer("SHOW FILES", Listing({}));
    // The value 0 says that x.txt is free, which lets the dialog accept it.
    FServer->Answer("CHECK FILE", {{"Exists:Boolean"}, {{"0"}}});
    QString folder;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      // The cast gives null while no modal window is up or when it is of another type. The tick
      // then does nothing and the next one looks again.
      auto* dialog = qobject_cast<files::TSaveFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      // Stopped before anything else, so that a later tick cannot enter the dialog a second time
      // while DoOK is at work.
      poll.stop();
      // Read before DoOK, because the dialog is finished afterwards.
      folder = dialog->Folder().ServerPath();
      dialog->EditName->setText("x.txt");
      dialog->DoOK();
    });
    poll.start(20);
    // Returns after the timer has pressed OK. True means that the dialog was accepted.
    QVERIFY(studio::OpenWindow("DesignSaveFileForm.LoadFile", {proposal}, nullptr));
    QCOMPARE(folder, listed);
    QCOMPARE(studio::DialogResultText(), result);
    // Takes out the openers that refer to the local rules and to this test's server.
    for (const char* w :
         {"DatabaseFileForm.LoadFile", "DatabaseNewDirectoryForm.LoadDirectory", "DatabaseFilePermissionForm.LoadFile",
          "DatabaseRenameFileForm.LoadFile", "DesignSaveFileForm.LoadFile"})
      studio::SetOpener(w, {});
  }

  // One long run over a single manager window. Later steps build on the listing, focus and openers
  // left by earlier ones, so moving a step can change what the next one finds.
  void theFilesPageRunsItsEntries() {
    // Scripted before the page is shown, since showing it already asks for the listing.
    FServer->Answer("SHOW FILES", Repository());
    studio::TAdminServices& s = studio::AdminServices();
    // The services are global. Starting from an empty set keeps settings of other tests out.
    s = {};
    s.DesignMode = [] { return true; };
    studio::ShowToolDatabasePage("File", nullptr);
    // A guarded pointer, as the manager deletes itself after closing.
    QPointer<studio::TToolDatabaseForm> m = studio::ManagerForm();
    QVERIFY(m);
    QCOMPARE(m->PageControl->currentIndex(), int(client::mpFiles));
    QStandardItemModel* files = m->FilesModel;
    QAbstractItemModelTester tester(files, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Directories first, other kinds left out, halves of a kilobyte to the even number.
    QCOMPARE(files->rowCount(), 2);
    QCOMPARE(files->index(0, 1).data().toString(), QString("Studio"));
    // A kilobyte is 1000 bytes here: 1500 gives 1.5 and goes up to 2, while 2500 gives 2.5 and
    // goes down to 2.
    QCOMPARE(NodeOf(*files, "Studio\\Reports\\a.txt").siblingAtColumn(3).data().toString(), QString("2 KB"));
    QCOMPARE(NodeOf(*files, "Studio\\Start").siblingAtColumn(3).data().toString(), QString("2 KB"));
    QCOMPARE(NodeOf(*files, "Notes").siblingAtColumn(3).data().toString(), QString("0 KB"));
    QCOMPARE(NodeOf(*files, "Studio\\Start").siblingAtColumn(4).data().toString(), QString("2"));
    // A directory has an empty size cell, unlike an empty file, which shows "0 KB".
    QCOMPARE(NodeOf(*files, "Studio").siblingAtColumn(3).data().toString(), QString());
    // Entries without their windows are off; the requests and the tree's own on.
    QVERIFY(!m->FilesEntry("New")->isEnabled());
    QVERIFY(m->FilesEntry("Delete")->isEnabled());
    QVERIFY(m->FilesEntry("Expand")->isEnabled());
    // The entry New exists for FilesEntry, but there is no popup action for it, whereas New
    // Directory has one.
    QVERIFY(!m->findChild<QAction*>("MenuPopupFilesNew"));
    QVERIFY(m->findChild<QAction*>("MenuPopupFilesNewDirectory"));
    m->FilesEntry("Expand")->trigger();
    Shot(*m, "ToolDatabaseFormFiles");
    FServer->Take();
    // Answer 0 agrees to the delete question asked further down, and 1 declines it.
    FServer->Prompt.Answer = 0;
    // Sets both the current node and the selection, because the entries differ in what they use:
    // New goes by the focused node, Delete by the selected rows. An empty path leaves neither.
    auto focus = [&](const QString& iPath) {
      m->TreeFiles->clearSelection();
      if (iPath.isEmpty()) {
        m->TreeFiles->setCurrentIndex({});
        return;
      }
      const QModelIndex at = NodeOf(*files, iPath);
      m->TreeFiles->setCurrentIndex(at);
      m->TreeFiles->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };

    // New: the proposed path by the focused node; OK creates the empty file and lists it.
    Open("DesignSaveFileForm.LoadFile", false);
    Open("DatabaseNewDirectoryForm.LoadDirectory", false);
    // Entries are switched on by whether their window has an opener, and this is worked out anew
    // here. Without the call New would stay disabled, and triggering a disabled action does
    // nothing.
    m->UpdateEntries();
    // A focused file proposes its own directory and a focused directory proposes itself. A file at
    // the top, or no focus, gives the bare name.
    const std::pair<QString, QString> proposals[] = {{"Studio\\Reports\\a.txt", "Studio\\Reports\\New File"},
                                                     {"Studio\\Reports", "Studio\\Reports\\New File"},
                                                     {"Notes", "New File"},
                                                     {"", "New File"}};
    for (const auto& [focused, proposed] : proposals) {
      focus(focused);
      m->FilesEntry("New")->trigger();
      QCOMPARE(FOpened.takeLast(), "DesignSaveFileForm.LoadFile(" + proposed + ")");
      m->FilesEntry("New Directory")->trigger();
      // Works on a copy, since replace changes the string it is called on.
      QCOMPARE(FOpened.takeLast(), "DatabaseNewDirectoryForm.LoadDirectory(" +
                                       QString(proposed).replace("New File", "New Directory") + ")");
    }
    QVERIFY(FServer->Take().empty());  // cancelled: nothing sent
    Open("DesignSaveFileForm.LoadFile", true, "Studio\\Reports\\c.txt");
    focus("Studio\\Reports");
    // The request that follows has no TEXT line, which is how an empty file is made.
    FServer->Answer("SET FILE", {{}, {}});
    FServer->Answer("SHOW FILES", Listing({{"1", "Directory", "Studio", "Studio", "0", "0"},
                                           {"2", "Directory", "Reports", "Studio\\Reports", "0", "0"},
                                           {"3", "File", "a.txt", "Studio\\Reports\\a.txt", "1500", "0"},
                                           {"3", "File", "c.txt", "Studio\\Reports\\c.txt", "0", "0"},
                                           {"1", "File", "Notes", "Notes", "0", "0"}}));
    m->FilesEntry("New")->trigger();
    auto sent = FServer->Take();
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(sent[0], (TLines{"SET FILE", "FILE=[Studio\\Reports\\c.txt]"}));
    QCOMPARE(sent[1].front(), std::string("SHOW FILES"));
    // The focus was on Reports before. It follows the path given back by the dialog into the new
    // listing.
    QCOMPARE(PathOfFocused(*m), QString("Studio\\Reports\\c.txt"));
    // A refused new directory: shown, and the tree not listed again.
    Open("DatabaseNewDirectoryForm.LoadDirectory", true, "Studio\\Reports");
    FServer->Fail("CREATE DIRECTORY", "Error: Directory not created.");
    m->FilesEntry("New Directory")->trigger();
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"CREATE DIRECTORY"});
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Error: Directory not created."));
    // The last two entries left their calls in the list, and a check below expects it to be empty.
    FOpened.clear();

    // Edit and Permissions: a file's window, then its record from the server; nothing for a
    // directory.
    Open("DatabaseFileForm.LoadFile", true, "Notes");
    Open("DatabaseFilePermissionForm.LoadFile", true);
    m->UpdateEntries();
    // Both numbers differ from the listing, so the cells can show them only if the single record
    // was taken over: 2600 gives 2.6, shown as 3 KB, and 4 permissions.
    FServer->Answer("SHOW FILE", {{"Name:String", "File:String", "Size:Int64", "Permissions:Integer"},
                                  {{"Notes", "Notes", "2600", "4"}}});
    focus("Notes");
    m->FilesEntry("Edit")->trigger();
    QCOMPARE(FOpened.takeLast(), QString("DatabaseFileForm.LoadFile(Notes)"));
    QCOMPARE(FServer->TakeLast(), (QStringList{"SHOW FILE", "FILE=[Notes]"}));
    QCOMPARE(NodeOf(*files, "Notes").siblingAtColumn(3).data().toString(), QString("3 KB"));
    // A double click (and Enter) clicks Permissions.
    emit m->TreeFiles->doubleClicked(NodeOf(*files, "Notes"));
    QCOMPARE(FOpened.takeLast(), QString("DatabaseFilePermissionForm.LoadFile(Notes)"));
    QCOMPARE(FServer->TakeLast(), (QStringList{"SHOW FILE", "FILE=[Notes]"}));
    QCOMPARE(NodeOf(*files, "Notes").siblingAtColumn(4).data().toString(), QString("4"));
    focus("Studio\\Reports");
    QTest::keyClick(m->TreeFiles, Qt::Key_Return);
    m->FilesEntry("Edit")->trigger();
    QCOMPARE(FOpened, QStringList());
    QVERIFY(FServer->Take().empty());

    // Rename: listed anew, focused at the new path.
    Open("DatabaseRenameFileForm.LoadFile", true, "Memo");
    m->UpdateEntries();
    // The new path lies in another place than a.txt did, so the focus check below passes only if
    // the dialog's result is followed, not the old node.
    FServer->Answer("SHOW FILES", Listing({{"1", "Directory", "Studio", "Studio", "0", "0"},
                                           {"1", "File", "Memo", "Memo", "0", "0"}}));
    focus("Studio\\Reports\\a.txt");
    m->FilesEntry("Rename")->trigger();
    QCOMPARE(FOpened.takeLast(), QString("DatabaseRenameFileForm.LoadFile(Studio\\Reports\\a.txt)"));
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"SHOW FILES"});
    QCOMPARE(PathOfFocused(*m), QString("Memo"));

    // Delete: one request of every selected node, then always the listing.
    FServer->Answer("SHOW FILES", Repository());
    m->UpdateFiles();
    m->TreeFiles->expandAll();
    FServer->Take();
    focus("Studio\\Reports");
    // Adds Notes to the selection without moving the focus from Reports. The file inside Reports
    // is not selected and gets no line of its own in the request.
    m->TreeFiles->selectionModel()->select(NodeOf(*files, "Notes"),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FServer->Fail("DELETE FILE", "Error: File not deleted.");
    QTest::keyClick(m->TreeFiles, Qt::Key_Delete);
    sent = FServer->Take();
    QCOMPARE(sent.size(), std::size_t(2));
    QCOMPARE(sent[0], (TLines{"DELETE FILE", "FILE=[Studio\\Reports]", "FILE=[Notes]"}));
    QCOMPARE(sent[1].front(), std::string("SHOW FILES"));
    QCOMPARE(FServer->Prompt.Questions.back(), QString("Delete file/directory?"));
    // Declining must stop the whole entry, the new listing included.
    FServer->Prompt.Answer = 1;
    focus("Notes");
    m->FilesEntry("Delete")->trigger();
    QVERIFY(FServer->Take().empty());

    m->close();
    // Lets the closed manager go now, before its openers and services are taken away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Openers stay registered beyond this test and would switch on entries that other tests expect
    // to be off.
    for (const char* w :
         {"DesignSaveFileForm.LoadFile", "DatabaseNewDirectoryForm.LoadDirectory", "DatabaseFileForm.LoadFile",
          "DatabaseFilePermissionForm.LoadFile", "DatabaseRenameFileForm.LoadFile"})
      studio::SetOpener(w, {});
    s = {};
  }

  // Moves are tested twice, first by calling the move directly and then by drop events, and after
  // them the editing of the name cell. The tree is listed anew after the moves, so nodes are
  // looked up by path each time.
  void dropsMoveFilesAndNamesAreRenamedInPlace() {
    FServer->Answer("SHOW FILES", Repository());
    studio::TAdminServices& s = studio::AdminServices();
    s = {};
    s.DesignMode = [] { return true; };
    studio::ShowToolDatabasePage("File", nullptr);
    QPointer<studio::TToolDatabaseForm> m = studio::ManagerForm();
    QVERIFY(m);
    QStandardItemModel* files = m->FilesModel;
    // Drops the first listing, so that the counts below begin with the move.
    FServer->Take();
    // Two files and a directory onto a directory: one MOVE FILE of the two files.
    m->TreeFilesMoveTo(NodeOf(*files, "Studio\\Reports"),
                       {NodeOf(*files, "Notes"), NodeOf(*files, "Studio"), NodeOf(*files, "Studio\\Start")});
    auto sent = FServer->Take();
    QCOMPARE(sent.size(), std::size_t(2));

    // The directory Studio is passed over, and the files keep the order in which they were given.
    QCOMPARE(sent[0], (TLines{"MOVE FILE", "DIRECTORY=[Studio\\Reports]", "FILE=[Notes]", "FILE=[Studio\\Start]"}));
    QCOMPARE(sent[1].front(), std::string("SHOW FILES"));
    // The target gets the focus and is opened, so the moved files can be seen in the new listing.
    QCOMPARE(PathOfFocused(*m), QString("Studio\\Reports"));
    QVERIFY(m->TreeFiles->isExpanded(NodeOf(*files, "Studio\\Reports")));
    // A drop carries the dragged nodes' paths; only this tree's drags are taken.
    auto dropOn = [&](const QString& iTarget, QMimeData* iData) {
      // A node below a closed parent has no rectangle to drop on, and a move may have rebuilt the
      // tree since the last drop.
      m->TreeFiles->expandAll();
      QApplication::processEvents();
      const QPoint at = m->TreeFiles->visualRect(NodeOf(*files, iTarget)).center();
      QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, iData, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(m->TreeFiles->viewport(), &enter);
      QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, iData, Qt::LeftButton, Qt::NoModifier);
      // The drop is sent even when the enter event was refused, so the drop handler is shown to
      // refuse on its own as well.
      QApplication::sendEvent(m->TreeFiles->viewport(), &drop);
      QApplication::processEvents();
      // The helper owns the data it is given and frees it after pending events have run.
      delete iData;
      return enter.isAccepted();
    };
    QVERIFY(dropOn("Studio", files->mimeData({NodeOf(*files, "Studio\\Reports\\a.txt")})));
    QCOMPARE(FServer->TakeFirstLines(), (QStringList{"MOVE FILE", "SHOW FILES"}));
    // The text names a file that does exist in the tree, yet plain text lacks the format of the
    // tree's own drags.
    auto* foreign = new QMimeData;
    foreign->setText("Studio\\Start");
    QVERIFY(!dropOn("Studio", foreign));
    auto* otherManager = files->mimeData({NodeOf(*files, "Studio\\Start")});
    QByteArray lines = otherManager->data(files->mimeTypes().front());
    // The first line of the drag data tells which manager it came from, and the paths follow.
    // Changing that line alone makes the same paths look like another window's drag.
    otherManager->setData(files->mimeTypes().front(), "0\n" + lines.mid(lines.indexOf('\n') + 1));
    QVERIFY(!dropOn("Studio", otherManager));
    QVERIFY(FServer->Take().empty());
    // Directories only: nothing sent, the tree listed anew; onto a file: nothing at all.
    m->TreeFilesMoveTo(NodeOf(*files, "Studio"), {NodeOf(*files, "Studio\\Reports")});
    QCOMPARE(FServer->TakeFirstLines(), QStringList{"SHOW FILES"});
    m->TreeFilesMoveTo(NodeOf(*files, "Notes"), {NodeOf(*files, "Studio\\Start")});
    QVERIFY(FServer->Take().empty());

    // The Name cell: RENAME FILE of the trimmed name, the node's path from the reply.
    m->TreeFiles->expandAll();
    // This index is used again after the rename. That works because a rename changes the row in
    // place; a new listing would leave the index stale.
    const QModelIndex notes = NodeOf(*files, "Notes").siblingAtColumn(1);
    m->TreeFiles->setCurrentIndex(notes);
    m->TreeFiles->edit(notes);
    QApplication::processEvents();
    auto* editor = m->TreeFiles->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    // The brackets are dropped while typing and the blanks trimmed on posting, so " Mem[o] " is
    // sent as Memo.
    QTest::keyClicks(editor, " Mem[o] ");
    FServer->Answer("RENAME FILE", {{"Name:String", "File:String"}, {{"Memo", "Memo"}}});
    // Commits the open editor, which is what sends the request.
    studio::PostEdits(*m->TreeFiles);
    QCOMPARE(FServer->TakeLast(), (QStringList{"RENAME FILE", "FILE=[Notes]", "NAME=[Memo]"}));
    QCOMPARE(notes.data().toString(), QString("Memo"));
    // Name and path both change. With the old path left in the row, the next request would name a
    // file that is gone.
    QCOMPARE(notes.siblingAtColumn(2).data().toString(), QString("Memo"));
    // Refused: shown, the old name kept.
    m->TreeFiles->edit(notes);
    QApplication::processEvents();
    // The editor of the first edit may still be a hidden child waiting for deletion, so the one
    // that is not hidden is picked.
    editor = nullptr;
    for (QLineEdit* e : m->TreeFiles->viewport()->findChildren<QLineEdit*>())
      if (!e->isHidden()) editor = e;
    QVERIFY(editor);
    editor->setText("Start");
    FServer->Fail("RENAME FILE", "Error: File not renamed.");
    studio::PostEdits(*m->TreeFiles);
    QCOMPARE(FServer->Prompt.Messages.back(), QString("Error: File not renamed."));
    // The name kept is Memo, from the rename that succeeded, not the Notes of the first listing.
    QCOMPARE(notes.data().toString(), QString("Memo"));
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s = {};
  }

private:
  // Gives an empty string when no node has the focus.
  static QString PathOfFocused(const studio::TToolDatabaseForm& iManager) {
    return iManager.FocusedNode().siblingAtColumn(2).data().toString();
  }
};

// Makes the application object the widgets need and runs the private slots as tests. The include
// after it is required because a class with Q_OBJECT is declared in a source file.
QTEST_MAIN(FileWindowsTest)
#include "FileWindowsTest.moc"
