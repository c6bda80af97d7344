// The spark grid against a real server: the request its view sends, the server's reply reshaped
// into rows of months that the grid sorts and finds on, and a view whose table the server does
// not know.
#include <QtTest>

#include "PropertyServer.h"
#include "Spark/Spark.h"
#include "Spark/SparkGrid.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

// Runs one in-process client against a started server: the setup creates a table and installs the
// connection, runner and prompt that the views use, and the test slots then build a studio frame
// with a spark component on it. Data goes from the records sent at the start, through the view's
// request and its reshaped reply, into a grid. The prompt records messages for both tests, and the
// installed services last until the cleanup.
class SparkE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;
  model::TRecordingPrompt FPrompt;
  // Holds a pointer to FPrompt, which is declared above it and so is built earlier and destroyed
  // later.
  data::TUiRunner FRunner{&FPrompt};

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FWorld.Start(error), error.c_str());
    QVERIFY(FWorld.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FWorld.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FWorld.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Day", "DOUBLE=Amount,Units"}));
    // The second and third records name no region and still count for North, as the values checked
    // later show.
    QVERIFY(FWorld.Send({"SET RECORDS", "TABLE=Sales",
                         "RECORD=I.[Region].[North],I.[Day].[2024-01-05],V.[Amount].[10],V.[Units].[1]",
                         "RECORD=I.[Day].[2024-01-20],V.[Amount].[5],V.[Units].[2]",
                         "RECORD=I.[Day].[2024-03-03],V.[Amount].[7],V.[Units].[3]",
                         "RECORD=I.[Region].[South],I.[Day].[2024-02-10],V.[Amount].[-4],V.[Units].[4]"}));
    model::InstallDataServices(FWorld.Connection, FRunner, &FPrompt);
  }
  void cleanupTestCase() {
    // The shared data host is emptied before the server goes.
    model::DataHost() = {};
    FWorld.Server.reset();
  }

  void monthsOfRegions() {
    auto frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* spark = static_cast<TIntSpark*>(frame->CreateComponent("TIntSpark", *frame));
    spark->Init(host);
    TIntSparkView* view = spark->View();
    view->SetValue("Table", "Sales");
    view->AddColumn("Region", "");
    view->AddColumn("Month", "");
    // Month's values become the keys of the chart, so the rows are regions alone.
    view->InitChartColumn({"Month"});
    view->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    view->AddValue(client::fkDouble, client::fcMax, "Units", "Most");
    view->Column(0)->SetValue("FieldSort", "soDesc");
    // Activating comes last, so that the one request carries the columns, values and sort set
    // above.
    view->SetValue("Active", true);
    QVERIFY2(view->IsActive(), qPrintable(FPrompt.Messages.join('|')));
    std::vector<std::string> sent;
    // Lines starting with UID= are left out; the others must match in text and order.
    for (const std::string& l : view->CommandText())
      if (l.rfind("UID=", 0) != 0) sent.push_back(l);
    QCOMPARE(sent, (std::vector<std::string>{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=500000", "NULLS=True",
                                             "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                                             "SORT=[Region].[Desc]", "DIMENSION=[Month].[Month].[]",
                                             "SUM=[Amount].[Amount].[Default]", "MAX=[Units].[Most].[Default]"}));
    const data::TSparkData& d = view->Data();
    // The keys are the months of all rows together: February comes from South alone, yet North has
    // a place for it too.
    QCOMPARE(d.Keys(), (std::vector<std::string>{"2024-01", "2024-02", "2024-03"}));
    QCOMPARE(d.RowCount(), 2);
    QCOMPARE(view->Model().index(0, 0).data().toString(), QString("North"));
    QCOMPARE(view->Model().index(1, 0).data().toString(), QString("South"));
    struct TPoint {
      int Row, Series, Key;
      double Value;
    };
    // Series 0 is the sum of Amount, series 1 the maximum of Units. North's January gives 10 + 5 =
    // 15 and max(1, 2) = 2; a month without records reads as 0.
    const TPoint points[] = {{0, 0, 0, 15}, {0, 0, 1, 0},  {0, 0, 2, 7}, {0, 1, 0, 2},
                             {0, 1, 2, 3},  {1, 0, 1, -4}, {1, 1, 1, 4}, {1, 0, 0, 0}};
    for (const TPoint& p : points) QCOMPARE(d.Value(p.Row, p.Series, p.Key), p.Value);
    // The grid over the server's rows sorts and finds on the client, sending nothing.
    data::TakeSentRequests();
    TSparkGrid grid(*view, nullptr);
    // Each row as its region and the text of its chart cell: keys parted by commas, series by
    // semicolons.
    auto rows = [&grid] {
      QStringList out;
      for (const QModelIndex& i : grid.Banded->ShownRows())
        out << i.data().toString() + "|" + i.siblingAtColumn(1).data().toString();
      return out;
    };
    QCOMPARE(rows(), (QStringList{"North|15, 0, 7; 2, 0, 3", "South|0, -4, 0; 0, 4, 0"}));
    grid.Banded->SortBy(0, data::vsDesc);
    QCOMPARE(rows(), (QStringList{"South|0, -4, 0; 0, 4, 0", "North|15, 0, 7; 2, 0, 3"}));
    grid.Banded->SetFindText("nor");
    // Applies the find text now, so the next line can read the found rows.
    grid.Banded->ApplyPending();
    QCOMPARE(rows(), QStringList{"North|15, 0, 7; 2, 0, 3"});
    QVERIFY(data::TakeSentRequests().empty());
    // Whereas a reconnect is a request, and the grid keeps what it found.
    view->Connect();
    QCOMPARE(data::TakeSentRequests().size(), std::size_t(1));
    QCOMPARE(rows(), QStringList{"North|15, 0, 7; 2, 0, 3"});
  }

  void unknownTableLeavesItInactive() {
    auto frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* spark = static_cast<TIntSpark*>(frame->CreateComponent("TIntSpark", *frame));
    spark->Init(host);
    TIntSparkView* view = spark->View();
    view->SetValue("Table", "Nowhere");
    view->AddColumn("Region", "");
    // The prompt is shared with the other test, so earlier messages must go before the count
    // below.
    FPrompt.Messages.clear();
    view->SetValue("Active", true);
    // The failed request leaves Active unset although it was just written, with no rows and a
    // single message.
    QVERIFY(!view->IsActive());
    QCOMPARE(view->Data().RowCount(), 0);
    QCOMPARE(FPrompt.Messages.size(), 1);
    QVERIFY(FPrompt.Messages[0].startsWith("Error: "));
  }
};

QTEST_MAIN(SparkE2ETest)
#include "SparkE2ETest.moc"
