#include <QAbstractItemModelTester>
#include <QtTest>

#include "FakeServer.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/data/ResultModels.h"
#include "zelq/data/WaitCursor.h"
#include "zelq/data/WorksheetStore.h"
#include "zelq/model/Vocabulary.h"

using namespace zelq;
using client::test::Reply;
using client::test::TFakeRequest;
using client::test::TFakeServer;
using client::test::TReplyBuilder;

namespace {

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

}  // namespace

class DataTest : public QObject {
  Q_OBJECT
private slots:
  void databaseTreeFollowsTheLevels() {
    data::TDatabaseTreeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m.Load(TreeTable()));
    QCOMPARE(m.rowCount(), 3);
    const QModelIndex region = m.index(0, 0, m.index(1, 0));
    QCOMPARE(region.data().toString(), QString("Region"));
    const QModelIndex subtree = m.index(0, 0, m.index(0, 0, region));
    auto path = m.NodePath(subtree);
    QCOMPARE(path.Kind, QString("Subtree"));
    QCOMPARE(path.Owner, QString("Areas"));
    QCOMPARE(path.OwnerOwner, QString("Region"));
    QCOMPARE(m.NodePath(m.index(0, 0, region)).Owner, QString("Region"));
    QCOMPARE(m.NodePath(m.index(0, 0, m.index(0, 0))).Owner, QString());  // below a header
    QCOMPARE(m.index(0, 0, m.index(0, 0)).data(data::TDatabaseTreeModel::ImageRole).toInt(), 180);
    QCOMPARE(region.data(data::TDatabaseTreeModel::ImageRole).toInt(), 44);
    QCOMPARE(m.index(0, 0).data(data::TDatabaseTreeModel::ImageRole).toInt(), 178);
    client::TCommandTable missing;
    missing.AddField({"Level", client::ftInteger});
    QVERIFY(!m.Load(missing));
    QCOMPARE(m.rowCount(), 0);
  }

  void resultTableModel() {
    data::TCommandTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTable(TreeTable());
    QCOMPARE(m.rowCount(), 8);
    QCOMPARE(m.columnCount(), 5);
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QString("Name"));
    QCOMPARE(m.index(7, 2).data().toString(), QString("Sales"));
    QCOMPARE(m.index(0, 3).data().toString(), QString("False"));
    m.SetTable(client::TCommandTable());
    QCOMPARE(m.rowCount(), 0);
  }

  void runnerShowsFailuresAndWorksheetsTravelAsLines() {
    TFakeServer server([](const TFakeRequest& r) {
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
    QCOMPARE(prompt.Messages, QStringList{"Error: Unknown command.\nDetail"});

    model::TClassRegistry reg;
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
    QCOMPARE(requests.back().Lines.at(2), std::string("TEXT=object ") + frame.Name().toStdString() + ": TIntFrame");
    QCOMPARE(requests.back().Lines.at(3), std::string("TEXT=  Version = 4"));
    QCOMPARE(requests.back().Lines.back(), std::string("UID=U"));
  }

  void aKeptHourglassOutlivesTheRequestsInside() {
    using data::TWaitCursor;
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
      bool ShownDuringMessage = true;
      void ShowMessage(const QString& iText) override {
        ShownDuringMessage = TWaitCursor::Shown();
        TRecordingPrompt::ShowMessage(iText);
      }
    } prompt;
    data::TUiRunner runner(&prompt);
    {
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

QTEST_GUILESS_MAIN(DataTest)
#include "DataTest.moc"
