/*
 * Tests the request runner, the tree and table models, loading and saving of frames and the wait
 * cursor, using a fake server where requests are sent. The first test relies on event handling
 * during a wait: single-shot timers fire inside a blocking Run call and start, cancel or orphan
 * requests there. The replies are delayed so that these timers come first. The model tests use the
 * small table that TreeTable builds.
 */
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>
#include <atomic>
#include <thread>

#include "FakeServer.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/data/ResultModels.h"
#include "zelq/data/WaitCursor.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Vocabulary.h"

using namespace zelq;
using client::test::Reply;
using client::test::TFakeRequest;
using client::test::TFakeServer;
using client::test::TReplyBuilder;

namespace {

// Levels 1 to 4 nest by order: Region (2) lies under Dimensions (1), Areas (3) under Region, North
// (4) under Areas. The three records of level 1 become the top rows.
client::TCommandTable TreeTable() {
  client::TCommandTable t;
  t.AddField({"Level", client::ftInteger});
  t.AddField({"Kind", client::ftString});
  t.AddField({"Name", client::ftString});
  t.AddField({"Fixed", client::ftBoolean});
  t.AddField({"Extra", client::ftString});
  auto row = [&](int l, const char* k, const char* n, bool f) {
    t.AddRecord(
        {client::TValue(std::int32_t(l)), client::TValue(k), client::TValue(n), client::TValue(f), client::TValue("")});
  };
  row(1, "HeaderDimensionsFixed", "Fixed Dimensions", false);
  row(2, "Dimension", "Calendar", true);
  row(1, "HeaderDimensions", "Dimensions", false);
  row(2, "Dimension", "Region", false);
  row(3, "Tree", "Areas", false);
  row(4, "Subtree", "North", false);
  row(1, "HeaderTables", "Tables", false);
  row(2, "Table", "Sales", false);
  return t;
}

// Counts its paint events.
class TPainted : public QWidget {
public:
  int Paints = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    ++Paints;
    QPainter(this).fillRect(rect(), Qt::white);
  }
};

}  // namespace

class DataTest : public QObject {
  Q_OBJECT
private slots:
  void aSlowRequestKeepsPaintingRefusesInputAndEscapeAbandons() {
    TFakeServer server([](const TFakeRequest& r) {
      // The timers below fire after 50 or 100 ms, well within the 400 ms of an ordinary reply;
      // SLOW takes 1500 ms to leave room for the Escape test.
      std::this_thread::sleep_for(std::chrono::milliseconds(r.Lines.at(0) == "SLOW" ? 1500 : 400));
      return Reply(TReplyBuilder().Output({"OK", "Was=" + r.Lines.at(0)}).End().Bytes());
    });
    client::TConnection c;
    c.Host = "127.0.0.1";
    c.Port = server.Port();
    model::TRecordingPrompt prompt;
    data::TUiRunner runner(&prompt);
    TPainted canvas;
    QLineEdit edit;
    canvas.resize(100, 100);
    canvas.show();
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // While the reply is out: the canvas repaints, typed keys are refused.
    int paintsDuringWait = -1;
    bool cursorShown = false;
    // Fires inside the Run call below, which shows that the wait handles events. Were it not
    // called, paintsDuringWait would stay -1 and the check would fail.
    QTimer::singleShot(100, [&] {
      cursorShown = data::TWaitCursor::Shown();
      const int before = canvas.Paints;
      // repaint() paints at once, so the difference is exactly this one paint, without those of
      // the window system before it.
      canvas.repaint();
      QTest::keyClicks(&edit, "abc");
      QTest::mouseClick(&edit, Qt::LeftButton);
      paintsDuringWait = canvas.Paints - before;
    });
    client::TCommand first(c);
    first.Input() = {"FIRST"};
    QVERIFY(runner.Run(first, true));
    QCOMPARE(QString::fromStdString(first.Output().at(1)), QString("Was=FIRST"));
    QCOMPARE(paintsDuringWait, 1);
    QVERIFY(cursorShown);
    QVERIFY(!data::TWaitCursor::Shown());
    QCOMPARE(edit.text(), QString());  // refused, not queued for later
    // Keys that had been queued instead of refused would be delivered here.
    QCoreApplication::processEvents();
    QCOMPARE(edit.text(), QString());
    // Escape abandons the wait long before the reply: nothing shown, nothing taken.
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(100, [&] { QTest::keyClick(&edit, Qt::Key_Escape); });
    client::TCommand slow(c);
    slow.Input() = {"SLOW"};
    QVERIFY(!runner.Run(slow, true));
    // The limit lies between the Escape at 100 ms and the reply at 1500 ms, so passing it proves
    // the wait was cut short.
    QVERIFY(clock.elapsed() < 1200);
    QCOMPARE(slow.Result(), client::srCancelled);
    QVERIFY(slow.Output().empty());
    QVERIFY(prompt.Messages.isEmpty());
    // A later request of the same source, started inside the wait, makes the first stale.
    int source = 0;
    client::TCommand later(c);
    later.Input() = {"LATER"};
    bool laterOK = false;
    // The address of source stands for the asker. LATER starts 50 ms into the wait for STALE with
    // the same address, so STALE is dropped though nobody cancelled it.
    QTimer::singleShot(50, [&] { laterOK = runner.RunFor(later, true, {&source, {}}); });
    client::TCommand stale(c);
    stale.Input() = {"STALE"};
    QVERIFY(!runner.RunFor(stale, true, {&source, {}}));
    QCOMPARE(stale.Result(), client::srDropped);
    QVERIFY(stale.Output().empty());
    QTRY_VERIFY(laterOK);
    QCOMPARE(QString::fromStdString(later.Output().at(1)), QString("Was=LATER"));
    QVERIFY(prompt.Messages.isEmpty());
    // Through the data host: a source that goes while its reply is out gets nothing; another
    // source's request inside the wait is no later request of it; no source is never dropped.
    model::InstallDataServices(c, runner, &prompt);
    auto* asker = new QObject;
    QObject other;
    client::TCommand gone = model::DataCommand(), beside = model::DataCommand();
    gone.SetNeedUID(false);
    beside.SetNeedUID(false);
    gone.Input() = {"GONE"};
    beside.Input() = {"BESIDE"};
    bool besideOK = false;
    // The callback runs on top of the waiting call, so asker is gone before the request made for
    // it can return, even if its reply came in meanwhile.
    QTimer::singleShot(50, [&] {
      besideOK = model::RunDataRequest(beside, true, &other);
      delete asker;
    });
    QVERIFY(!model::RunDataRequest(gone, true, asker));
    QVERIFY(model::Dropped(gone));
    QVERIFY(besideOK);
    // A part of a source (an editor of a window) asks apart: its request inside the wait of the
    // source's drops neither, and it is dropped when the source goes.
    auto* owner = new QObject;
    // Its address serves as the key of the part; the value is not used.
    int part = 0;
    client::TCommand read = model::DataCommand(), write = model::DataCommand(), orphan = model::DataCommand();
    for (client::TCommand* command : {&read, &write, &orphan}) command->SetNeedUID(false);
    read.Input() = {"READ"};
    write.Input() = {"WRITE"};
    orphan.Input() = {"ORPHAN"};
    bool writeOK = false;
    QTimer::singleShot(50, [&] { writeOK = model::RunDataRequest(write, true, owner, &part); });
    QVERIFY(model::RunDataRequest(read, true, owner));
    QVERIFY(writeOK);
    QTimer::singleShot(50, [&] { delete owner; });
    QVERIFY(!model::RunDataRequest(orphan, true, owner, &part));
    QVERIFY(model::Dropped(orphan));
    client::TCommand nobody = model::DataCommand();
    nobody.SetNeedUID(false);
    nobody.Input() = {"NOBODY"};
    QVERIFY(model::RunDataRequest(nobody, true));
    QVERIFY(prompt.Messages.isEmpty());
    // The host was set up with this test's connection, runner and prompt, so it is emptied before
    // they go out of scope.
    model::DataHost() = {};
    // What was sent, secrets masked.
    client::TCommand logon(c);
    logon.Input() = {"CONNECT", "USER=Sys", "PASSWORD=mork"};
    // The result is ignored, because just the record of what was sent is checked.
    runner.Run(logon, false);
    const auto sent = data::TakeSentRequests();
    QVERIFY(!sent.empty());
    QCOMPARE(sent.back(), (std::vector<std::string>{"CONNECT", "USER=Sys", "PASSWORD=***"}));
    // Taking the list also empties it.
    QVERIFY(data::TakeSentRequests().empty());
    QTest::qWait(1600);  // the abandoned worker ends before the server goes
  }

  void databaseTreeFollowsTheLevels() {
    data::TDatabaseTreeModel m;
    // The tester checks the model's consistency on its signals and reports faults as test
    // failures.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m.Load(TreeTable()));
    QCOMPARE(m.rowCount(), 3);
    // Row 1 at the top is Dimensions, and its first child is Region.
    const QModelIndex region = m.index(0, 0, m.index(1, 0));
    QCOMPARE(region.data().toString(), QString("Region"));
    const QModelIndex subtree = m.index(0, 0, m.index(0, 0, region));
    // North gets Areas as owner and Region as the owner above. Headers do not count: Areas has
    // Region, but Calendar, directly under a header, has none.
    auto path = m.NodePath(subtree);
    QCOMPARE(path.Kind, QString("Subtree"));
    QCOMPARE(path.Owner, QString("Areas"));
    QCOMPARE(path.OwnerOwner, QString("Region"));
    QCOMPARE(m.NodePath(m.index(0, 0, region)).Owner, QString("Region"));
    QCOMPARE(m.NodePath(m.index(0, 0, m.index(0, 0))).Owner, QString());  // below a header
    QCOMPARE(m.index(0, 0, m.index(0, 0)).data(data::TDatabaseTreeModel::ImageRole).toInt(), 180);
    QCOMPARE(region.data(data::TDatabaseTreeModel::ImageRole).toInt(), 44);
    QCOMPARE(m.index(0, 0).data(data::TDatabaseTreeModel::ImageRole).toInt(), 178);
    // A table without the needed fields is refused, and the tree loaded before is cleared as well.
    client::TCommandTable missing;
    missing.AddField({"Level", client::ftInteger});
    QVERIFY(!m.Load(missing));
    QCOMPARE(m.rowCount(), 0);
  }

  void resultTableModel() {
    data::TCommandTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTable(TreeTable());
    // The same table is flat here: 8 records by 5 fields, with Sales in the last record, row 7.
    QCOMPARE(m.rowCount(), 8);
    QCOMPARE(m.columnCount(), 5);
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QString("Name"));
    QCOMPARE(m.index(7, 2).data().toString(), QString("Sales"));
    // A boolean is shown as a word, here False from the Fixed field.
    QCOMPARE(m.index(0, 3).data().toString(), QString("False"));
    m.SetTable(client::TCommandTable());
    QCOMPARE(m.rowCount(), 0);
  }

  void runnerShowsFailuresAndWorksheetsTravelAsLines() {
    TFakeServer server([](const TFakeRequest& r) {
      // The file comes as a table with the one field Text and three records, one for each line of
      // the file.
      if (r.Lines[0] == "GET FILE")
        return Reply(TReplyBuilder()
                         .String("Fields")
                         .Integer(1)
                         .String("Text")
                         .String("String")
                         .String("Records")
                         .Integer(3)
                         .String("object X: TIntFrame")
                         .String("  Version = 4")
                         .String("end")
                         .Output({"OK"})
                         .End()
                         .Bytes());
      if (r.Lines[0] == "SET FILE") return Reply(TReplyBuilder().Output({"OK"}).End().Bytes());
      return Reply(TReplyBuilder().Output({"Error: Unknown command.", "Detail"}).End().Bytes());
    });
    client::TConnection conn;
    conn.Host = "127.0.0.1";
    conn.Port = server.Port();
    conn.UID = "U";
    model::TRecordingPrompt prompt;
    data::TUiRunner runner(&prompt);
    client::TCommand bad(conn, true);
    bad.Add("NOPE");
    QVERIFY(!runner.Run(bad, true));
    // The lines of the failure reply are joined with a line break into one message.
    QCOMPARE(prompt.Messages, QStringList{"Error: Unknown command.\nDetail"});

    model::TClassRegistry reg;
    // Version is registered with 1, so the 4 checked below comes from the loaded text.
    reg.Register({"TIntFrame", "Worksheet", "", {model::IntegerProperty("Version", 1)}, nullptr});
    model::TFrame frame(*reg.Find("TIntFrame"), reg, 20);
    int prepared = 0;
    data::TLoadSteps steps;
    steps.Prepare = [&](model::TFrame&) { ++prepared; };
    QVERIFY(data::LoadFrameFile(frame, "Studio\\A", conn, runner, &prompt, steps));
    QCOMPARE(frame.Version(), 4);
    QCOMPARE(prepared, 1);
    QVERIFY(!frame.Loading());
    QVERIFY(data::SaveFrameFile(frame, "Studio\\A", conn, runner, &prompt));
    const auto requests = server.Requests();
    QCOMPARE(requests.back().Lines.at(1), std::string("FILE=[Studio\\A]"));
    // The text travels as one TEXT= entry per line. The name is the frame's own, not the X of the
    // file, since no AdoptName step was given.
    QCOMPARE(requests.back().Lines.at(2), std::string("TEXT=object ") + frame.Name().toStdString() + ": TIntFrame");
    QCOMPARE(requests.back().Lines.at(3), std::string("TEXT=  Version = 4"));
    QCOMPARE(requests.back().Lines.back(), std::string("UID=U"));
  }

  void aKeptHourglassOutlivesTheRequestsInside() {
    using data::TWaitCursor;
    // The kept mark holds through Begin and End and falls to the forced Off. The Begin after it
    // starts afresh without the mark.
    TWaitCursor::On(true);
    TWaitCursor::Begin();
    TWaitCursor::End();
    QVERIFY(TWaitCursor::Shown() && TWaitCursor::Kept());
    TWaitCursor::Off(true);
    QVERIFY(!TWaitCursor::Shown() && !TWaitCursor::Kept());
    TWaitCursor::Begin();
    QVERIFY(TWaitCursor::Shown() && !TWaitCursor::Kept());
    TWaitCursor::End();
    QVERIFY(!TWaitCursor::Shown());
    // A failure shown during a kept wait removes the hourglass first.
    TFakeServer server([](const TFakeRequest&) { return Reply(TReplyBuilder().Output({"Error: no"}).End().Bytes()); });
    client::TConnection conn;
    conn.Host = "127.0.0.1";
    conn.Port = server.Port();
    struct TCheckingPrompt : model::TRecordingPrompt {
      // Starts as true, so the check at the end also fails if no message is shown at all.
      bool ShownDuringMessage = true;
      void ShowMessage(const QString& iText) override {
        ShownDuringMessage = TWaitCursor::Shown();
        TRecordingPrompt::ShowMessage(iText);
      }
    } prompt;
    data::TUiRunner runner(&prompt);
    {
      // Lives in its own block, so the kept wait is over before the last check that no cursor is
      // left.
      data::TKeptWait wait;
      client::TCommand c(conn, false);
      c.Input() = {"TEST"};
      QVERIFY(!runner.Run(c, true));
    }
    QCOMPARE(prompt.Messages, QStringList{"Error: no"});
    QVERIFY(!prompt.ShownDuringMessage);
    QVERIFY(!TWaitCursor::Shown());
  }
};

// The include has to follow, because a class with Q_OBJECT in a .cpp file needs its moc output
// compiled here.
QTEST_MAIN(DataTest)
#include "DataTest.moc"
