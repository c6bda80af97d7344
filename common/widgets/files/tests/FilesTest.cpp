/*
 * Tests the file dialogs, the files pane and their helpers against a scripted server, a recording
 * prompt and a store in memory. Access hands these three to the widget under test, and init puts
 * server, prompt and user back before each test. A typical test calls a widget's methods or emits
 * its tree's signals, then compares the requests taken from the server, the messages and questions
 * of the prompt, and the resulting path. Two sets of rules, Studio and Presenter, run through the
 * same classes, so many expectations come in pairs. Requests pile up until Take is called, which
 * is why some calls to it drop the result.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "ScriptedFiles.h"
#include "zelq/client/Requests.h"
#include "zelq/files/Breadcrumb.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/files/FilesPane.h"
#include "zelq/files/FormPlace.h"
#include "zelq/files/TreeSettings.h"
#include "zelq/model/Messenger.h"

using namespace zelq;
using namespace zelq::files;
using TLines = std::vector<std::string>;

namespace {

// PathsWithTop makes results read "Studio\Sales\Plan", and FormSubKeys puts window places under
// "Form\<name>\Form". Both show up in the expected values below.
TFilesRules StudioRules() {
  TFilesRules r;
  r.Look = flStudio;
  r.Top = "Studio";
  r.PathsWithTop = true;
  r.FormSubKeys = true;
  r.ExistsText = "Name already exists.";
  r.OverwriteText = "Name already exists. Overwrite?";
  // Plain coloured squares stand in for the pictures: dark yellow for the folder number, dark blue
  // for others.
  r.Picture = [](int i) {
    QPixmap p(16, 16);
    p.fill(i == 178 ? Qt::darkYellow : Qt::darkBlue);
    return QIcon(p);
  };
  r.FolderPicture = 178;
  r.FilePicture = 210;
  return r;
}

// The counterpart of StudioRules: results leave out the top folder ("Sales\Plan"), places are
// stored directly under the form's name, and no Picture function is set. Requests to the server
// still carry "App".
TFilesRules PresenterRules() {
  TFilesRules r;
  r.Look = flPresenter;
  r.Top = "App";
  r.PathsWithTop = false;
  r.FormSubKeys = false;
  r.ExistsText = "File already exists.";
  r.OverwriteText = "File already exists. Overwrite?";
  r.FolderPicture = 41;
  r.FilePicture = 17;
  return r;
}

// A server's SHOW FILES table.
client::TCommandTable FilesTable(const std::vector<std::tuple<const char*, const char*, std::int64_t>>& iRows,
                                 bool iWithSize = true, bool iWithFile = true) {
  // The two flags leave a field out, to show which fields a look insists on. Values must be added
  // in the order of the fields, so File comes before Size here too.
  client::TCommandTable t;
  t.AddField({"Level", client::ftInteger});
  t.AddField({"Kind", client::ftString});
  t.AddField({"Name", client::ftString});
  if (iWithFile) t.AddField({"File", client::ftString});
  if (iWithSize) t.AddField({"Size", client::ftInt64});
  for (const auto& [kind, name, size] : iRows) {
    client::TValueArray r{std::int32_t(1), kind, name};
    if (iWithFile) r.emplace_back(name);
    if (iWithSize) r.emplace_back(size);
    t.AddRecord(r);
  }
  return t;
}

// Reads top rows alone, which is enough for the flat lists of files.
QStringList Texts(const QAbstractItemModel& iModel, int iColumn) {
  QStringList l;
  for (int r = 0; r < iModel.rowCount(); ++r) l << iModel.index(r, iColumn).data().toString();
  return l;
}

// Gives -1 for a missing text; index() then returns an invalid node, and the checks after it fail.
int RowOf(const QAbstractItemModel& iModel, int iColumn, const QString& iText) {
  for (int r = 0; r < iModel.rowCount(); ++r)
    if (iModel.index(r, iColumn).data().toString() == iText) return r;
  return -1;
}

// Pictures are for looking at and are not compared. The result of save is ignored, so a folder
// that cannot be written fails no test. grab also draws a widget that was not shown, as with the
// dialogs here.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots") + "/files";
  QDir().mkpath(dir);
  iWidget.grab().save(dir + "/" + iName + ".png");
}

}  // namespace

// The private slots are the tests. Qt Test uses one object for all of them, so the members live on
// from test to test unless Reset or init renews them.
class FilesTest : public QObject {
  Q_OBJECT
  client::TConnection FConnection;
  test::TScriptedFiles FServer;
  model::TRecordingPrompt FPrompt;
  // Not renewed by Reset: places written by one test are still there for the next.
  client::TIniStore FStore;
  TFilesRules FStudio = StudioRules(), FPresenter = PresenterRules();

  // The first function returns a copy of the store and the second writes a whole store back. The
  // pointers and the captured this mean that a widget must not outlive the test object, which
  // holds for widgets local to a test.
  TServerAccess Access() {
    return {&FConnection, &FServer, &FPrompt, [this] { return FStore; },
            [this](const client::TIniStore& s) { FStore = s; }};
  }
  void Reset() {
    FServer = {};
    // Assigning {} has just replaced this pointer as well, so it is set anew.
    FServer.Prompt = &FPrompt;
    FPrompt = {};
    // Both tops get the same files, so the two looks can be compared. The sizes are picked for
    // rounding: 1500 shows as 2 KB, 2500 also as 2 KB and 499 as 0 KB.
    for (const char* top : {"Studio", "App"}) {
      FServer.Folders.insert(top);
      FServer.AddFile(std::string(top) + "\\Start", 1500);
      FServer.AddFile(std::string(top) + "\\Sales\\Plan", 2500);
      FServer.AddFile(std::string(top) + "\\Sales\\actual", 499);
      FServer.AddFile(std::string(top) + "\\Sales\\2024\\Deep", 10);
    }
  }
  // Sets the current node directly, without mouse events; the selection follows according to the
  // view's selection mode.
  static void Select(QTreeView& iTree, int iRow) { iTree.setCurrentIndex(iTree.model()->index(iRow, 0)); }

private slots:
  void init() {
    Reset();
    // A test may clear the user to play a log-off, so it is set again each time.
    FConnection.UID = "U";
  }

  void sizesAreThousandsRoundedToEven() {
    // A kilobyte is 1000 bytes here, and an exact half goes to the even neighbour: 1500 is 1.5 and
    // becomes 2, 2500 is 2.5 and also becomes 2, 500 is 0.5 and becomes 0. A single byte more,
    // 501, rounds up as usual. The last pair asks for the same at 1000000000000.5, where a number
    // type of low precision would lose the half.
    const std::vector<std::pair<qint64, qint64>> cases{{1500, 2},
                                                       {2500, 2},
                                                       {499, 0},
                                                       {500, 0},
                                                       {501, 1},
                                                       {1499, 1},
                                                       {3500, 4},
                                                       {0, 0},
                                                       {999, 1},
                                                       {-1500, -2},
                                                       {1000000000000500, 1000000000000}};
    for (const auto& [bytes, kb] : cases) QCOMPARE(KilobytesOf(bytes), kb);
    // The argument is already in kilobytes: 1234567 is grouped, not divided by 1000.
    QCOMPARE(KilobytesText(1234567), QString("1,234,567 KB"));
    QCOMPARE(KilobytesText(0), QString("0 KB"));
  }

  void folderPaths() {
    // One object serves all the cases on purpose: a call that left names of the path before it
    // behind would show in the next comparison.
    TFolderPath f("Studio");
    QCOMPARE(f.ServerPath(), QString("Studio"));
    QCOMPARE(f.RelativePath("Plan"), QString("Plan"));
    // A file path sets the folder to its parts but the last, with or without the top folder.
    const std::vector<std::tuple<QString, QStringList, QString>> cases{
        {"Studio\\Sales\\Plan", {"Sales"}, "Plan"},
        {"studio/Sales/2024/Deep", {"Sales", "2024"}, "Deep"},
        {"Sales\\Plan", {"Sales"}, "Plan"},
        {"Plan", {}, "Plan"},
        {"Studio\\New", {}, "New"},
        {"", {}, ""},
    };
    for (const auto& [path, names, last] : cases) {
      QString name;
      f.SetToFolderOf(path, &name);
      QCOMPARE(f.Names(), names);
      QCOMPARE(name, last);
    }
    // C is taken as the file, so the folder is A\B. ServerPath has the top folder and RelativePath
    // leaves it out.
    f.SetToFolderOf("Studio\\A\\B\\C");
    QCOMPARE(f.ServerPath(), QString("Studio\\A\\B"));
    QCOMPARE(f.RelativePath("x"), QString("A\\B\\x"));
    QVERIFY(f.CutBelow(1));
    QCOMPARE(f.ServerPath(), QString("Studio\\A"));
    // The argument is how many names stay below the top. One is left after the first cut, so a
    // second has nothing to remove and says so by returning false. Up does the same once the top
    // is reached.
    QVERIFY(!f.CutBelow(1));
    QVERIFY(f.Up());
    QVERIFY(!f.Up());
  }

  void modelsOfBothLooks() {
    // Mixed on purpose: folders between files, a kind the list does not show, and names whose
    // order differs with and without regard to case.
    const auto rows = std::vector<std::tuple<const char*, const char*, std::int64_t>>{{"Directory", "zeta", 0},
                                                                                      {"File", "beta", 1500},
                                                                                      {"Link", "other", 7},
                                                                                      {"File", "Alpha", 499},
                                                                                      {"Directory", "Gamma", 0}};
    TServerFilesModel studio(FStudio);
    // Attached before the first Load, so that it also watches the signals sent while the rows
    // change.
    QAbstractItemModelTester tester(&studio, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(studio.Load(FilesTable(rows)));
    // The server's order, other kinds left out; folders without size.
    QCOMPARE(Texts(studio, 1), (QStringList{"zeta", "beta", "Alpha", "Gamma"}));
    QCOMPARE(Texts(studio, 0), (QStringList{"Directory", "File", "File", "Directory"}));
    QCOMPARE(Texts(studio, 2), (QStringList{"", "2 KB", "0 KB", ""}));
    // No folder was set on this model, so the path is the top folder and the name.
    QCOMPARE(studio.index(1, 1).data(TServerFilesModel::PathRole).toString(), QString("Studio\\beta"));
    QCOMPARE(studio.index(0, 0).data(TServerFilesModel::KindRole).toInt(), 40);
    QCOMPARE(studio.index(1, 0).data(TServerFilesModel::KindRole).toInt(), 41);
    QCOMPARE(studio.index(0, 0).data(TServerFilesModel::PictureRole).toInt(), 178);
    QVERIFY(!studio.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(studio.headerData(2, Qt::Horizontal).toString(), QString("Size"));
    // Without the look's fields nothing is listed.
    QVERIFY(!studio.Load(FilesTable(rows, false)));
    // The four rows of the first Load are gone too: a table that is refused does not leave the old
    // list standing.
    QCOMPARE(studio.rowCount(), 0);

    TServerFilesModel presenter(FPresenter);
    QAbstractItemModelTester tester2(&presenter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TFolderPath folder("App");
    // The model gets a pointer to this path, and Alpha below is therefore "Sales\Alpha".
    folder.Enter("Sales");
    presenter.SetFolder(&folder);
    QVERIFY(presenter.Load(FilesTable(rows, false)));
    // One column, against the three of the Studio look, which also explains why Load accepts a
    // table without Size here.
    QCOMPARE(presenter.columnCount(), 1);
    // Sorted by name without regard to case, folders and files together.
    QCOMPARE(Texts(presenter, 0), (QStringList{"Alpha", "beta", "Gamma", "zeta"}));
    // Sorting by character code would have put Gamma before beta.
    QCOMPARE(presenter.index(0, 0).data(TServerFilesModel::PathRole).toString(), QString("Sales\\Alpha"));
    QCOMPARE(presenter.index(2, 0).data(TServerFilesModel::KindRole).toInt(), 40);
    // This 41 is the folder picture from PresenterRules. It happens to equal the KindRole of a
    // file, while a folder's KindRole is the 40 above.
    QCOMPARE(presenter.index(2, 0).data(TServerFilesModel::PictureRole).toInt(), 41);
    QCOMPARE(presenter.index(0, 0).data(TServerFilesModel::PictureRole).toInt(), 17);
    // Size may be missing for this look, but File may not.
    QVERIFY(!presenter.Load(FilesTable(rows, true, false)));
  }

  void openDialogStartsInTheFolderOfTheFocusedFile() {
    // The dialog is not run with exec: LoadFile fills it at once, and DoOK or an emitted signal
    // does what a user would. result() starts at 0, so 0 below means that nothing was accepted.
    TOpenFileDialog d(FStudio, Access());
    d.LoadFile("Studio\\Sales\\Plan", true, false);
    // One level is asked for, and the folder is that of the file, not the file itself.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=Studio\\Sales", "SUBDIRECTORIES=False"}}));
    QCOMPARE(d.EditDirectory->Names(), (QStringList{"Studio", "Sales"}));
    QVERIFY(!d.ButtonNone);
    // The scripted server's order, capitals before small letters; the Studio look does not sort it
    // again.
    QCOMPARE(Texts(*d.Model(), 1), (QStringList{"2024", "Plan", "actual"}));
    QCOMPARE(d.windowTitle(), QString("Open"));
    Shot(d, "StudioOpen");
    // Nothing focused: the message, the dialog stays.
    d.DoOK();
    QCOMPARE(FPrompt.Messages, QStringList{"Nothing selected."});
    // A folder focused: OK passes over it.
    Select(*d.Tree, 0);
    d.DoOK();
    QCOMPARE(d.result(), 0);
    QVERIFY(d.Result().isEmpty());
    // A double click on a folder enters it; the breadcrumb goes back up.
    d.Tree->doubleClicked(d.Model()->index(0, 1));
    // Emitting the view's own signal was enough, with no need to show the window or aim the mouse.
    QCOMPARE(d.Folder().ServerPath(), QString("Studio\\Sales\\2024"));
    QCOMPARE(d.EditDirectory->Names(), (QStringList{"Studio", "Sales", "2024"}));
    d.EditDirectory->Select(0);
    QCOMPARE(d.Folder().ServerPath(), QString("Studio"));
    // Going up drops the names below the chosen one, so the top is left alone.
    QCOMPARE(d.EditDirectory->Count(), 1);
    // Clears the listings of the moves above; otherwise the check for no request below would see
    // them.
    FServer.Take();
    // Choosing the top node again reads nothing.
    d.EditDirectory->Select(0);
    QVERIFY(FServer.Take().empty());
    // A double click on a file is OK.
    const int start = RowOf(*d.Model(), 1, "Start");
    d.Tree->doubleClicked(d.Model()->index(start, 1));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // With the top folder, as PathsWithTop asks, though just a name was picked in the list.
    QCOMPARE(d.Result(), QString("Studio\\Start"));
    // The place and the tree's columns are kept.
    QVERIFY(FStore.ValueExists("Form\\DesignLoadFileForm\\Form", "Width"));
    // Closing with OK wrote the columns under a section of their own beside the window's.
    QVERIFY(FStore.ValueExists("Form\\DesignLoadFileForm\\Tree", "TreeKind"));
  }

  void openDialogNone() {
    TOpenFileDialog d(FPresenter, Access());
    // The last argument asks for the None button, which was absent when it was false in the test
    // above.
    d.LoadFile("Sales\\Plan", true, true);
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"}}));
    QVERIFY(d.ButtonNone);
    QCOMPARE(d.EditPath->text(), QString("App\\Sales"));
    // The Presenter look shows the path in a field that cannot be edited, in place of the
    // breadcrumb.
    QVERIFY(!d.EditPath->isEnabled());
    Shot(d, "PresenterOpen");
    // A file is focused on purpose: None must still give an empty result. A caller tells it from
    // Cancel by the dialog being accepted.
    Select(*d.Tree, RowOf(*d.Model(), 0, "Plan"));
    d.ButtonNone->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.Result().isEmpty());
    QVERIFY(FStore.ValueExists("DesignLoadFileForm", "Top"));
  }

  void presenterBackAndRoot() {
    TOpenFileDialog d(FPresenter, Access());
    // An empty path starts at the top folder.
    d.LoadFile("", true, false);
    QCOMPARE(Texts(*d.Model(), 0), (QStringList{"Sales", "Start"}));
    d.Tree->doubleClicked(d.Model()->index(0, 0));
    QCOMPARE(d.EditPath->text(), QString("App\\Sales"));
    d.MenuRoot->trigger();
    QCOMPARE(d.EditPath->text(), QString("App"));
    // Drops the listings so far, so that the next check sees the request of MenuBack alone.
    FServer.Take();
    // Back at the top lists the top again.
    d.MenuBack->trigger();
    // Already at the top, so the path stays, but the list is read again.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=App", "SUBDIRECTORIES=False"}}));
    // A file opened is its path below App.
    d.Tree->doubleClicked(d.Model()->index(0, 0));
    d.Tree->doubleClicked(d.Model()->index(RowOf(*d.Model(), 0, "Plan"), 0));
    QCOMPARE(d.Result(), QString("Sales\\Plan"));
    // A failed listing leaves the tree empty and still shows the path.
    TOpenFileDialog e(FPresenter, Access());
    // Set after d has done its work, as both dialogs talk to the same server. The next init clears
    // it.
    FServer.Failing = {"SHOW FILES"};
    e.LoadFile("Sales\\Plan", true, false);
    // The folder of the asked path is kept although its list could not be read.
    QCOMPARE(e.Model()->rowCount(), 0);
    QCOMPARE(e.EditPath->text(), QString("App\\Sales"));
  }

  void saveDialogRefusalsAndRequests() {
    // One row of the table is one run of the dialog, with everything it should have asked, shown
    // and returned.
    struct TCase {
      bool Studio;
      bool SaveAs;
      QString Name;
      // 0 is Yes and 1 is No; rows that bring no question carry a value that does not matter.
      int Answer;  // to the overwrite question
      // The listing by LoadFile comes first in these lists. A name refused by the dialog itself is
      // followed by no CHECK FILE, so its row holds the listing alone.
      std::vector<TLines> Requests;
      QStringList Messages, Questions;
      QString Result;  // empty: the dialog stays open
    };
    const TLines listStudio{"SHOW FILES", "DIRECTORY=Studio\\Sales", "SUBDIRECTORIES=False"};
    const TLines listApp{"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"};
    // The order of checks can be read from the rows: the name is trimmed and tested first, then
    // the server is asked whether the file exists, and an existing one brings a refusal in New or
    // a question in Save As. " Plan " with Yes therefore ends as "Studio\Sales\Plan".
    const std::vector<TCase> cases{
        {true, false, "", 1, {listStudio}, {"File name is empty."}, {}, ""},
        {true, false, "   ", 1, {listStudio}, {"File name is empty."}, {}, ""},
        {true, false, "a:b", 1, {listStudio}, {"Invalid file name."}, {}, ""},
        {true, false, "a\\b", 1, {listStudio}, {"Invalid file name."}, {}, ""},
        {true, false, "a/b", 1, {listStudio}, {"Invalid file name."}, {}, ""},
        {true, false, "..", 1, {listStudio}, {"Invalid file name."}, {}, ""},
        {true, false, "x\ty", 1, {listStudio}, {"Invalid file name."}, {}, ""},
        {true,
         false,
         "Plan",
         1,
         {listStudio, {"CHECK FILE", "FILE=Studio\\Sales\\Plan"}},
         {"Name already exists."},
         {},
         ""},
        {true,
         true,
         "Plan",
         1,
         {listStudio, {"CHECK FILE", "FILE=Studio\\Sales\\Plan"}},
         {},
         {"Name already exists. Overwrite?"},
         ""},
        {true,
         true,
         " Plan ",
         0,
         {listStudio, {"CHECK FILE", "FILE=Studio\\Sales\\Plan"}},
         {},
         {"Name already exists. Overwrite?"},
         "Studio\\Sales\\Plan"},
        {true,
         false,
         "Budget",
         1,
         {listStudio, {"CHECK FILE", "FILE=Studio\\Sales\\Budget"}},
         {},
         {},
         "Studio\\Sales\\Budget"},
        {false, false, "Plan", 1, {listApp, {"CHECK FILE", "FILE=App\\Sales\\Plan"}}, {"File already exists."}, {}, ""},
        {false,
         true,
         "Plan",
         0,
         {listApp, {"CHECK FILE", "FILE=App\\Sales\\Plan"}},
         {},
         {"File already exists. Overwrite?"},
         "Sales\\Plan"},
        {false, false, "Budget", 1, {listApp, {"CHECK FILE", "FILE=App\\Sales\\Budget"}}, {}, {}, "Sales\\Budget"},
        {false, false, "a*", 1, {listApp}, {"Invalid file name."}, {}, ""},
    };
    for (const TCase& c : cases) {
      // init runs once per test, not per row, so requests, messages and questions of the row
      // before have to be cleared here.
      Reset();
      FPrompt.Answer = c.Answer;
      TSaveFileDialog d(c.Studio ? FStudio : FPresenter, Access());
      d.LoadFile(c.Studio ? "Studio\\Sales\\New" : "Sales\\New", c.SaveAs, true);
      // The name is taken from the path; no file New has to exist on the server.
      QCOMPARE(d.EditName->text(), QString("New"));
      QCOMPARE(d.windowTitle(), QString(c.SaveAs ? "Save As" : "New"));
      d.EditName->setText(c.Name);
      d.DoOK();
      QCOMPARE(FServer.Take(), c.Requests);
      QCOMPARE(FPrompt.Messages, c.Messages);
      QCOMPARE(FPrompt.Questions, c.Questions);
      // A row without a result expects the dialog not to be accepted, so one field of the table
      // covers both checks.
      QCOMPARE(d.result(), c.Result.isEmpty() ? 0 : int(QDialog::Accepted));
      QCOMPARE(d.Result(), c.Result);
    }
    // A failed CHECK FILE keeps the dialog open with the server's answer: nothing is overwritten
    // unasked.
    Reset();
    // Just this command fails, so the listing in LoadFile still works and the dialog gets as far
    // as the check.
    FServer.Failing = {"CHECK FILE"};
    TSaveFileDialog d(FStudio, Access());
    d.LoadFile("Studio\\Sales\\Plan", false, true);
    d.DoOK();
    // A check that failed must not be read as "no such file".
    QCOMPARE(d.result(), 0);
    QCOMPARE(FPrompt.Messages, QStringList{"Error: CHECK FILE failed."});
  }

  void saveDialogTakesNamesFromTheList() {
    TSaveFileDialog d(FStudio, Access());
    // False as the second argument makes this the New form; the dialog p below gets true and is
    // Save As.
    d.LoadFile("Studio\\Sales\\New", false, true);
    Shot(d, "StudioNew");
    // Choosing a file puts its name into the box; a folder does not.
    Select(*d.Tree, RowOf(*d.Model(), 1, "Plan"));
    // Moving the focus was enough; no click was sent.
    QCOMPARE(d.EditName->text(), QString("Plan"));
    Select(*d.Tree, RowOf(*d.Model(), 1, "2024"));
    QCOMPARE(d.EditName->text(), QString("Plan"));
    // In the New form a double click on a file does nothing; in Save As it is OK.
    FServer.Take();
    d.Tree->doubleClicked(d.Model()->index(RowOf(*d.Model(), 1, "actual"), 1));
    // Not even CHECK FILE was sent, so the double click did not reach OK.
    QVERIFY(FServer.Take().empty());
    QCOMPARE(d.result(), 0);
    TSaveFileDialog p(FPresenter, Access());
    p.LoadFile("Sales\\Plan", true, true);
    Shot(p, "PresenterSaveAs");
    // Yes in advance: the double click below lands on a file that exists and so brings the
    // overwrite question.
    FPrompt.Answer = 0;
    // The clicked signal is used here instead of a change of focus; it puts the name into the box
    // as well.
    p.Tree->clicked(p.Model()->index(RowOf(*p.Model(), 0, "actual"), 0));
    QCOMPARE(p.EditName->text(), QString("actual"));
    p.Tree->doubleClicked(p.Model()->index(RowOf(*p.Model(), 0, "actual"), 0));
    QCOMPARE(p.result(), int(QDialog::Accepted));
    QCOMPARE(p.Result(), QString("Sales\\actual"));
  }

  void renameDialog() {
    // The last argument is the name of the form, given from outside because the same dialog serves
    // several windows.
    TRenameFileDialog d(FPresenter, Access(), "DesignRenameFileForm");
    d.LoadFile("Sales/Plan");
    // A slash separates folders as well as a backslash does. The old name is offered as the new
    // one.
    QCOMPARE(d.EditDirectory->text(), QString("Sales"));
    QCOMPARE(d.EditOld->text(), QString("Plan"));
    QCOMPARE(d.EditNew->text(), QString("Plan"));
    Shot(d, "PresenterRename");
    // "=", "[" and "]" cannot be typed.
    d.EditNew->clear();
    // Sent as key strokes, since the rule is about typing. The same characters mark off the values
    // in the request below, as in "NAME=[Plan2]".
    QTest::keyClicks(d.EditNew, "Pl=a[n]2");
    QCOMPARE(d.EditNew->text(), QString("Plan2"));
    d.DoOK();
    // The file goes out with the top folder although the dialog was given "Sales/Plan", and the
    // new name goes without any folder.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"RENAME FILE", "FILE=[App\\Sales\\Plan]", "NAME=[Plan2]"}}));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // A refused rename keeps the dialog open.
    TRenameFileDialog s(FStudio, Access(), "DatabaseRenameFileForm");
    s.LoadFile("Studio\\Start");
    // Reset has given Studio a folder of this name, and the rename is expected to be refused.
    s.EditNew->setText("Sales");
    s.DoOK();
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"RENAME FILE", "FILE=[Studio\\Start]", "NAME=[Sales]"}}));
    QCOMPARE(s.result(), 0);
    QCOMPARE(FPrompt.Messages, QStringList{"Error: File not renamed."});
    s.EditNew->setText("a/b");
    s.DoOK();
    // The name is tested before anything is sent, so a bad one costs no request.
    QVERIFY(FServer.Take().empty());
    QCOMPARE(FPrompt.Messages.last(), QString("Invalid file name."));
  }

  void studioFilesPane() {
    QStringList opened, proposed;
    bool designer = true;
    // The three functions receive the path proposed for a new file, receive the file to open, and
    // tell whether the user is a designer. The last one reads a variable, so the test can change
    // the answer later.
    TServerFilesPane pane(
        FStudio, Access(),
        {[&](const QString& p) { proposed << p; }, [&](const QString& f) { opened << f; }, [&] { return designer; }},
        "WorkFilesFrame");
    pane.resize(300, 400);
    // The user is changed before the message is sent, here and at the log-on, so that the pane
    // meets the connection in the state the message tells of.
    FConnection.UID.clear();
    model::TMessenger logoff;
    logoff.Kind = model::mkDatabaseLogoff;
    pane.Messenger(logoff);
    QVERIFY(!pane.MenuFilesNew->isEnabled());
    FConnection.UID = "U";
    model::TMessenger logon;
    logon.Kind = model::mkDatabaseLogon;
    pane.Messenger(logon);
    QVERIFY(pane.MenuFilesNew->isEnabled());
    QVERIFY(pane.MenuFilesDelete->isVisible() || !pane.isVisible());
    // A single listing for both messages: the log-off asked the server for nothing.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=Studio", "SUBDIRECTORIES=False"}}));
    QCOMPARE(Texts(*pane.Model(), 1), (QStringList{"Sales", "Start"}));
    QCOMPARE(Texts(*pane.Model(), 2), (QStringList{"", "2 KB"}));
    pane.show();
    Shot(pane, "StudioFilesPane");
    // Into a folder and back by the breadcrumb.
    pane.NodeDoubleClicked(pane.Model()->index(0, 1));
    QCOMPARE(pane.EditDirectory->Path(), QString("Studio\\Sales"));
    QCOMPARE(pane.Folder().ServerPath(), QString("Studio\\Sales"));
    pane.NewFile();
    // NewFile creates nothing itself; it passes on a path in the folder shown, with New as the
    // name.
    QCOMPARE(proposed, QStringList{"Studio\\Sales\\New"});
    QString kind, name, file;
    // Entering the folder refilled the tree, and nothing is focused in the new list yet.
    QVERIFY(!pane.FocusedKindName(kind, name, file));
    const int plan = RowOf(*pane.Model(), 1, "Plan");
    Select(*pane.Tree, plan);
    QVERIFY(pane.FocusedKindName(kind, name, file));
    QCOMPARE(kind, QString("File"));
    QCOMPARE(file, QString("Studio\\Sales\\Plan"));
    pane.OpenFile();
    pane.NodeDoubleClicked(pane.Model()->index(plan, 1));
    // The menu's way and the double click lead to the same function with the same path, hence the
    // two equal entries.
    QCOMPARE(opened, (QStringList{"Studio\\Sales\\Plan", "Studio\\Sales\\Plan"}));
    // Several nodes deleted in one request, after Yes; No deletes nothing.
    pane.Tree->selectionModel()->select(pane.Model()->index(RowOf(*pane.Model(), 1, "actual"), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Plan is already selected through the focus. The nodes are added in another order than that
    // of the list, which the request is compared with below.
    pane.Tree->selectionModel()->select(pane.Model()->index(RowOf(*pane.Model(), 1, "2024"), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Clears the listing of the folder, so that No can be shown to send nothing.
    FServer.Take();
    FPrompt.Answer = 1;
    pane.DeleteFile();
    // One question, however many nodes are selected.
    QCOMPARE(FPrompt.Questions, QStringList{"Delete file/directory?"});
    QVERIFY(FServer.Take().empty());
    FPrompt.Answer = 0;
    pane.DeleteFile();
    // The files stand in the order of the list, not in that of the selection, and a fresh listing
    // follows the deletion.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"DELETE FILE", "FILE=[Studio\\Sales\\2024]",
                                                   "FILE=[Studio\\Sales\\Plan]", "FILE=[Studio\\Sales\\actual]"},
                                                  {"SHOW FILES", "DIRECTORY=Studio\\Sales", "SUBDIRECTORIES=False"}}));
    // The folder 2024 went as well, with the file Deep in it, so the listing comes back empty.
    QCOMPARE(pane.Model()->rowCount(), 0);
    // Log-off empties it and puts the breadcrumb back to the top.
    pane.Messenger(logoff);
    QCOMPARE(pane.EditDirectory->Count(), 1);
    QCOMPARE(pane.Model()->rowCount(), 0);
    // A user without designer rights is left alone.
    designer = false;
    // The right is asked for at the log-on, not kept from the time the pane was made: it was true
    // until just now.
    pane.Messenger(logon);
    QVERIFY(FServer.Take().empty());
  }

  void presenterFilesPane() {
    QStringList opened, proposed;
    TServerFilesPane pane(
        FPresenter, Access(),
        {[&](const QString& p) { proposed << p; }, [&](const QString& f) { opened << f; }, [] { return true; }},
        "PanelFilesContent");
    model::TMessenger logon;
    // No log-off is played here; init has already set a user.
    logon.Kind = model::mkDatabaseLogon;
    pane.Messenger(logon);
    QCOMPARE(Texts(*pane.Model(), 0), (QStringList{"Sales", "Start"}));
    QCOMPARE(pane.LabelFilesPath->text(), QString("App"));
    pane.resize(244, 313);
    pane.show();
    Shot(pane, "PresenterFilesPane");
    pane.NodeDoubleClicked(pane.Model()->index(0, 0));
    QCOMPARE(pane.LabelFilesPath->text(), QString("App\\Sales"));
    pane.NewFile();
    // The same call as in the Studio test, but without the top folder.
    QCOMPARE(proposed, QStringList{"Sales\\New"});
    Select(*pane.Tree, RowOf(*pane.Model(), 0, "2024"));
    // Clears the listing of Sales; the check below expects the deletion and the listing after it.
    FServer.Take();
    FPrompt.Answer = 0;
    pane.DeleteFile();
    // A folder goes like a file.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"DELETE FILE", "FILE=[App\\Sales\\2024]"},
                                                  {"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"}}));
    pane.NodeDoubleClicked(pane.Model()->index(RowOf(*pane.Model(), 0, "Plan"), 0));
    QCOMPARE(opened, QStringList{"Sales\\Plan"});
    pane.MenuFilesBack->trigger();
    QCOMPARE(pane.LabelFilesPath->text(), QString("App"));
    pane.MenuFilesBack->trigger();
    // Back at the top stays there instead of failing.
    QCOMPARE(pane.LabelFilesPath->text(), QString("App"));
    // A logon keeps the folder; a new log-on lists it again.
    pane.NodeDoubleClicked(pane.Model()->index(0, 0));
    FServer.Take();
    pane.Messenger(logon);
    // The folder from before the message is listed, not the top.
    QCOMPARE(FServer.Take(), (std::vector<TLines>{{"SHOW FILES", "DIRECTORY=App\\Sales", "SUBDIRECTORIES=False"}}));
  }

  void treeStateSurvivesARefill() {
    QStandardItemModel m;
    // Builds the same tree anew, with one value that can differ: A holds B and a second B, the
    // first B holds the changed node, and that one holds D. E stands beside A. clear() removes the
    // old items, so indexes taken before a fill are not to be used after it.
    auto fill = [&m](const QString& iChanged) {
      m.clear();
      auto* a = new QStandardItem("A");
      auto* b = new QStandardItem("B");
      auto* c = new QStandardItem(iChanged);
      auto* d = new QStandardItem("D");
      b->appendRow(c);
      c->appendRow(d);
      a->appendRow(b);
      a->appendRow(new QStandardItem("B"));  // a sibling of the same value
      m.appendRow(a);
      m.appendRow(new QStandardItem("E"));
    };
    fill("C");
    QTreeView tree;
    tree.setModel(&m);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Taken before the expanding and used for it; after the second fill new indexes are read.
    const QModelIndex a = m.index(0, 0), b = m.index(0, 0, a), c = m.index(0, 0, b);
    QCOMPARE(TTreeSettings::KeyOf(c, 0), QString("0_A\\1_B\\2_C"));
    QCOMPARE(TTreeSettings::KeyOf(a, 0), QString("0_A"));
    tree.expand(a);
    tree.expand(b);
    tree.expand(c);
    tree.setCurrentIndex(m.index(1, 0));
    // All four kinds of state are wanted, with the values read from column 0. No list of parents
    // is given, so Save walks the whole model.
    TTreeSettings keep(tree, true, true, true, true, 0);
    keep.Save();
    QCOMPARE(keep.Expanded(), (QSet<QString>{"0_A", "0_A\\1_B", "0_A\\1_B\\2_C"}));
    QCOMPARE(keep.Focused(), QSet<QString>{"0_E"});
    // Setting the current node also selected its row, so E is in both sets.
    QCOMPARE(keep.Selected(), QSet<QString>{"0_E"});
    QCOMPARE(keep.First(), QString("0_A"));
    fill("C2");
    keep.Load();
    // The twin is the second B below A. It has its own row but the same path of values.
    const QModelIndex a2 = m.index(0, 0), b2 = m.index(0, 0, a2), twin = m.index(1, 0, a2);
    QVERIFY(tree.isExpanded(a2));
    QVERIFY(tree.isExpanded(b2));
    // Both siblings of the value B are one key.
    QCOMPARE(TTreeSettings::KeyOf(twin, 0), TTreeSettings::KeyOf(b2, 0));
    // A changed value is not restored, nor what is below it.
    const QModelIndex c2 = m.index(0, 0, b2);
    // The key "0_A\1_B\2_C" finds no node once the value is C2, while the keys of its parents
    // still do.
    QVERIFY(!tree.isExpanded(c2));
    // Focus and selection are in place as soon as Load returns; just the scrolling waits for the
    // event loop.
    QCOMPARE(tree.currentIndex(), m.index(1, 0));
    QVERIFY(tree.selectionModel()->isRowSelected(1, {}));
    // A second Save adds to the first.
    tree.collapse(a2);
    tree.setCurrentIndex(a2);
    keep.Save();
    QVERIFY(keep.Focused().contains("0_A"));
    QVERIFY(keep.Focused().contains("0_E"));
    // A is collapsed by now, but its key from the first Save is still there.
    QVERIFY(keep.Expanded().contains("0_A"));
  }

  void windowPlaces() {
    QWidget w;
    w.resize(300, 200);
    w.move(40, 50);
    client::TIniStore store;
    // The section becomes "Form\X\Form"; without sub keys it is plain "X", as checked further
    // down.
    SaveFormPlace(w, store, PlaceSection("X", true));
    QCOMPARE(store.ReadInteger("Form\\X\\Form", "Width", 0), 300);
    QCOMPARE(store.ReadInteger("Form\\X\\Form", "Height", 0), 200);
    // The default is true, so a false can come only from a value that was really stored. The zeros
    // above serve the same end.
    QCOMPARE(store.ReadBool("Form\\X\\Form", "Maximized", true), false);
    QWidget v;
    // Another size than the stored one, so the comparison shows that loading changed it.
    v.resize(10, 10);
    LoadFormPlace(v, store, "Form\\X\\Form");
    QCOMPARE(v.size(), QSize(300, 200));
    QCOMPARE(PlaceSection("X", false), QString("X"));
    // A window kept beyond the screen comes back onto it.
    store.WriteInteger("X", "Left", 100000);
    store.WriteInteger("X", "Top", -100000);
    store.WriteInteger("X", "Width", 300);
    store.WriteInteger("X", "Height", 200);
    QWidget far;
    LoadFormPlace(far, store, "X");
    // Compared with the stored numbers and not with an exact place, because the size of the screen
    // depends on the machine.
    QVERIFY(far.x() < 100000);
    QVERIFY(far.y() > -100000);
  }
};

// Supplies main with a QApplication, which the widgets need. The class is declared in this source,
// so the moc output has to be included below it.
QTEST_MAIN(FilesTest)
#include "FilesTest.moc"
