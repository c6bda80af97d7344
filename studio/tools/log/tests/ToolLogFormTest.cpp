// The log viewer on log files written for the test: records of several files interleaved by
// time, closing and reloading a file, the question before a second reading, a vanished file,
// and a record opened in the Log Record dialog.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "zelq/data/GroupTreeModel.h"
#include "zelq/studio/EditorLogRecordForm.h"
#include "zelq/studio/ToolLogForm.h"

using namespace zelq;
using studio::TToolLogForm;

namespace {

// Saves a picture of the widget as a PNG in the folder named by the environment variable, or else
// in the temporary folder. The widget is shown and pending events are run first, so that its
// layout is finished.
void Shoot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  iWidget.show();
  QCoreApplication::processEvents();
  iWidget.grab().save(dir + "/" + iName + ".png");
}

// Replaces the whole file, so a test can write one path twice. The file is closed on return,
// before the viewer reads it.
void Write(const QString& iFile, const QByteArray& iBytes) {
  QFile f(iFile);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(iBytes);
}

// One log record as text, with CRLF line ends and a blank line after it. User, address and comment
// are the same in each, so a test tells records apart by time and input.
QByteArray Record(const char* iKind, const char* iTime, const char* iInput) {
  return QByteArray("*** ") + iKind + ": " + iTime + " ***\r\n[Connection]\r\n  User=Anna\r\n  ClientIP=10.0.0.9\r\n" +
         "[Input]\r\n  " + iInput + "\r\n  COMMENT=note\r\n[Output]\r\n  OK\r\n[Statistic]\r\n  Records=1\r\n\r\n";
}

// A host that lives in memory. Windows opened from it keep pointers to Prompt and to the world
// itself, so it must outlive them; the tests declare it first for that reason.
struct TWorld {
  QTemporaryDir Folder;
  client::TIniStore Settings;
  model::TRecordingPrompt Prompt;
  QStringList Chosen;
  std::unique_ptr<TToolLogForm> Open() {
    studio::TToolHost host;
    host.Prompt = &Prompt;
    // Settings saved by one window are what the next one loads.
    host.Load = [this] { return Settings; };
    host.Save = [this](const client::TIniStore& s) { Settings = s; };
    // Answers only a request for several files, as the Open command makes it.
    host.OpenFileNames = [this](const QString&, bool iSeveral) { return iSeveral ? Chosen : QStringList(); };
    auto w = std::make_unique<TToolLogForm>(host);
    // The unique_ptr owns the window; with the attribute left on, close() would delete it a first
    // time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
  }
  QString Path(const char* iName) const { return Folder.path() + "/" + iName; }
};

// The shown rows' column texts, in the grid's order.
QStringList Column(TToolLogForm& w, int iColumn) {
  QStringList texts;
  // The model keeps hidden columns too, so Input Comment can be read although the grid does not
  // show it.
  QAbstractItemModel* m = w.GridRecordsView->Records()->model();
  for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, iColumn).data().toString();
  return texts;
}

}  // namespace

class ToolLogFormTest : public QObject {
  Q_OBJECT
private slots:
  void filesInterleaveByTimeAndCloseApart() {
    TWorld world;
    // The first file starts with a UTF-8 byte order mark, which must not cost its first record.
    Write(world.Path("a.txt"), "\xEF\xBB\xBF" + Record("Read", "2027-01-01 10:00:00", "SHOW A1") +
                                   Record("Write", "2027-01-01 12:00:00", "SET A2"));
    // Written out of time order, 11:00 before 09:00, so the sort within a file is tested along
    // with the merge.
    Write(world.Path("b.txt"),
          Record("Read", "2027-01-01 11:00:00", "SHOW B1") + Record("Connect", "2027-01-01 09:00:00", "CONNECT"));
    auto w = world.Open();
    // Checks the model's signals and indexes through every table change below.
    QAbstractItemModelTester tester(w->GridRecordsView->Records()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // b.txt comes first here, so a.txt is record 1 of the list although the sorted grid shows it
    // on top.
    world.Chosen = {world.Path("b.txt"), world.Path("a.txt")};
    w->MenuFilesOpenClick();
    QCOMPARE(w->Files(), world.Chosen);
    QCOMPARE(Column(*w, TToolLogForm::lcInput), QStringList({"CONNECT", "SHOW A1", "SHOW B1", "SET A2"}));
    QCOMPARE(Column(*w, TToolLogForm::lcUser), QStringList({"Anna", "Anna", "Anna", "Anna"}));
    QCOMPARE(Column(*w, TToolLogForm::lcInputComment).front(), QString("note"));
    // The file list is sorted by name.
    QCOMPARE(w->GridFilesView->Records()->model()->index(0, 1).data().toString(), QString("a.txt"));
    Shoot(*w, "LogFile");

    // Closing the first listed file (a.txt) takes exactly its records.
    w->GridFilesView->SetFocusedRecord(1);
    // Works on the focused record, as nothing is selected.
    w->MenuFilesCloseClick();
    QCOMPARE(w->Files(), QStringList({world.Path("b.txt")}));
    QCOMPARE(Column(*w, TToolLogForm::lcInput), QStringList({"CONNECT", "SHOW B1"}));
  }

  void aSecondReadingIsAskedForAndReloadingIsNot() {
    TWorld world;
    Write(world.Path("a.txt"), Record("Read", "2027-01-01 10:00:00", "SHOW A1"));
    auto w = world.Open();
    w->LoadLogFile(world.Path("a.txt"), true);
    Write(world.Path("a.txt"),
          Record("Read", "2027-01-01 10:00:00", "SHOW A1") + Record("Read", "2027-01-01 10:00:01", "SHOW A2"));
    world.Prompt.Answer = 1;  // No: the first reading stays
    w->LoadLogFile(world.Path("a.txt"), true);
    QCOMPARE(world.Prompt.Questions,
             QStringList({"File \"" + world.Path("a.txt") + "\" already loaded. Load anyway?"}));
    // The file holds two records by now, so a count of one shows that it was not read again.
    QCOMPARE(w->RecordCount(), 1);
    // The same path in other case is the same file.
    world.Prompt.Answer = 0;
    w->LoadLogFile(world.Path("A.TXT").replace(world.Folder.path(), world.Folder.path()), true);
    w->GridFilesView->SetFocusedRecord(0);
    // Reads the file by its listed spelling. Where the file system tells case apart, A.TXT does
    // not exist and the load before has left no records; this brings both back.
    w->MenuFilesReloadClick();
    // The refused load and the accepted one asked; the reload did not.
    QCOMPARE(world.Prompt.Questions.size(), 2);
    QCOMPARE(w->RecordCount(), 2);
    QCOMPARE(w->Files().size(), 1);
    // A vanished file keeps its row and loses its records.
    QVERIFY(QFile::remove(world.Path("a.txt")));
    w->MenuFilesReloadClick();
    QCOMPARE(w->RecordCount(), 0);
    QCOMPARE(w->Files().size(), 1);
    // A missing file is never opened for reading, so there is no error to report.
    QVERIFY(world.Prompt.Messages.isEmpty());
  }

  void aFileThatCannotBeReadIsReported() {
    TWorld world;
    // A folder under a file's name exists but cannot be read as a log, which leads to the error
    // message.
    QDir().mkpath(world.Path("folder.txt"));
    auto w = world.Open();
    w->LoadLogFile(world.Path("folder.txt"), true);
    QCOMPARE(world.Prompt.Messages.size(), 1);
    // Only the start is compared, as the reader's own error text follows the line break.
    QVERIFY(world.Prompt.Messages.front().startsWith("Error loading file \"" + world.Path("folder.txt") + "\".\n"));
  }

  void aRecordInTheRecordDialog() {
    TWorld world;
    const QString golden = QString(ZELQ_SOURCE_DIR) + "/client/tests/data/logs/server.txt";
    auto w = world.Open();
    w->LoadLogFile(golden, true);
    QCOMPARE(w->RecordCount(), 5);
    // The rows are sorted by time and all five have the same second: the file's order stays.
    int write = -1;
    // The row is looked up by its input and not by a fixed number.
    const QStringList inputs = Column(*w, TToolLogForm::lcInput);
    for (int r = 0; r < inputs.size(); ++r)
      if (inputs[r] == "CREATE DIMENSION") write = r;
    QVERIFY(write >= 0);
    // The view's current row is what FocusedRecord reports to the double click.
    w->GridRecordsView->Records()->setCurrentIndex(w->GridRecordsView->Records()->model()->index(write, 0));
    int shown = 0;
    // Stands in for the modal loop, which would otherwise wait for a user.
    w->ShowRecord = [&](studio::TEditorLogRecordForm& d) {
      ++shown;
      QCOMPARE(d.EditFile->text(), QString("server.txt"));
      QCOMPARE(d.EditDirectory->text(), QFileInfo(golden).path());
      QCOMPARE(d.EditKind->text(), QString("Write"));
      QCOMPARE(d.EditDateTime->text(), QString("2027-01-02 09:22:36"));
      QCOMPARE(d.EditClientIP->text(), QString("127.0.0.1"));
      QCOMPARE(d.EditServerIP->text(), QString("127.0.0.1"));
      QCOMPARE(d.EditUser->text(), QString("Sys"));
      // The comment lines stay in the input text and are also collected, without their key, in the
      // comment memo.
      QCOMPARE(d.MemoInput->toPlainText(), QString("CREATE DIMENSION\nDIMENSION=Month\nCOMMENT=first\nCOMMENT=second"));
      QCOMPARE(d.MemoComment->toPlainText(), QString("first\nsecond"));
      QCOMPARE(d.MemoOutput->toPlainText(), QString("Error: Already exists.\nDimension=Month"));
      QCOMPARE(d.MemoStatistic->toPlainText(), QString("Server Milliseconds=0"));
      for (QLineEdit* e : d.findChildren<QLineEdit*>()) QVERIFY(!e->isEnabled());
      for (QPlainTextEdit* m : d.findChildren<QPlainTextEdit*>()) {
        QVERIFY(m->isReadOnly());
        QCOMPARE(m->lineWrapMode(), QPlainTextEdit::NoWrap);
      }
      QCOMPARE(d.PageControl->count(), 4);
      // Turns to page 2 on the first showing, for the second showing to find again.
      d.PageControl->setCurrentIndex(shown == 1 ? 2 : d.PageControl->currentIndex());
      Shoot(d, "LogRecord");
      d.reject();
    };
    w->GridRecordsViewCellDblClick();
    // Proves that the checks inside the function ran at all.
    QCOMPARE(shown, 1);
    // The dialog opens on the page it was closed on.
    w->ShowRecord = [&](studio::TEditorLogRecordForm& d) {
      ++shown;
      QCOMPARE(d.PageControl->currentIndex(), 2);
      d.reject();
    };
    // Return passes through the form's event filter to the same method as a double click.
    QTest::keyClick(w->GridRecordsView->Records(), Qt::Key_Return);
    QCOMPARE(shown, 2);
  }

  void settingsKeepTheViewAndThePanel() {
    TWorld world;
    {
      // The inner block destroys the first window before the second one loads the settings.
      auto w = world.Open();
      w->Records->MenuViewFilterRow->trigger();
      // The panel's width is saved only for a window that is visible when it closes.
      w->show();
      QCoreApplication::processEvents();
      w->close();
    }
    QVERIFY(world.Settings.ReadBool("Form\\ToolLogForm\\Records", "FilterRow", false));
    QVERIFY(world.Settings.ValueExists("Form\\ToolLogForm\\PanelLeft", "Width"));
    auto again = world.Open();
    QVERIFY(again->GridRecordsView->Options().FilterRow);
  }
};

QTEST_MAIN(ToolLogFormTest)
#include "ToolLogFormTest.moc"
