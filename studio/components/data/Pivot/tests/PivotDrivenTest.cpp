// The studio driven from outside (--ui-test) against a real server: a worksheet stored with SET
// FILE holds a pivot of a sales table and a pivot chart of it; it opens with the server's sums in
// its cells, and a header dragged from the columns to the rows totals again without a request,
// the chart following.
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "DesignerServer.h"
#include "Pivot/Pivot.h"
#include "Pivot/PivotChart.h"
#include "UiProcess.h"
#include "zelq/client/Command.h"
#include "zelq/client/Session.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

bool Send(client::TConnection& iConnection, std::vector<std::string> iLines) {
  client::TCommand c(iConnection, true);
  c.Input() = std::move(iLines);
  const bool ok = c.Run();
  if (!ok) qWarning("%s", client::FailureText(c).c_str());
  return ok;
}

struct TSale {
  const char* Region;
  const char* Product;
  int Amount;
};
const TSale kSales[] = {{"North", "Apples", 10}, {"North", "Pears", 4},  {"South", "Apples", 5},
                        {"South", "Pears", 7},   {"East", "Apples", 12}, {"East", "Pears", 0}};

QPoint Centre(const QJsonValue& iRect) {
  const QJsonArray r = iRect.toArray();
  return {r[0].toInt() + r[2].toInt() / 2, r[1].toInt() + r[3].toInt() / 2};
}

}  // namespace

class PivotDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    client::TConnection& c = FServer.Connection;
    QVERIFY(Send(c, {"CREATE DIMENSIONS", "DIMENSION=Region,Product"}));
    QVERIFY(Send(c, {"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South,East"}));
    QVERIFY(Send(c, {"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apples,Pears"}));
    QVERIFY(Send(c, {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount"}));
    for (const TSale& s : kSales)
      QVERIFY(Send(
          c, {"SET RECORD", "TABLE=[Sales]", std::string("ITEM=[Region].[") + s.Region + "]",
              std::string("ITEM=[Product].[") + s.Product + "]", "VALUE=[Amount].[" + std::to_string(s.Amount) + "]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void opensWithTheServersSumsAndPivotsWithoutARequest() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    model::TRecordingDesignHost host;
    auto* pivot = qobject_cast<TIntPivot*>(sheet->CreateComponent("TIntPivot", *sheet, "PivotSales"));
    QVERIFY(pivot);
    pivot->Init(host);
    pivot->SetValue("Table", "Sales");
    QVERIFY(pivot->AddField(client::fkDimension, client::fcSum, "Region", {}));
    QVERIFY(pivot->AddField(client::fkDimension, client::fcSum, "Product", {}));
    QVERIFY(pivot->AddField(client::fkDouble, client::fcSum, "Amount", {}));
    pivot->SetValue("Align", "alClient");
    auto* chart = qobject_cast<TIntPivotChart*>(sheet->CreateComponent("TIntPivotChart", *sheet, "PivotChartSales"));
    QVERIFY(chart);
    chart->Init(host);
    chart->SetValue("Align", "alBottom");
    chart->SetValue("Height", 220);
    chart->View()->SetValue("Pivot", "PivotSales");
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Pivots", sheet->ToText().toStdString())));

    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Pivots"},
                         FHome.path() + "/ui-pivot"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"PivotSales\""));
    QVERIFY(studio.Ok("idle"));
    QJsonObject data;
    for (int i = 0; i < 100 && !data.value("active").toBool(); ++i, QTest::qWait(100))
      data = studio.Node("PivotSales").value("data").toObject();
    QVERIFY2(data.value("active").toBool(), studio.Tree().constData());

    // The server's own sums of the same records.
    std::map<std::pair<QString, QString>, double> sums;
    std::map<QString, double> byRegion;
    double all = 0;
    {
      client::TCommand c(FServer.Connection, true);
      QVERIFY(c.Run({"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                     "DIMENSION=[Product].[Product].[]", "SUM=[Amount].[Amount].[Default]"}));
      for (int r = 0; r < c.Table().RecordCount(); ++r) {
        const QString region = QString::fromStdString(c.Table().Value(r, 0).AsString()).section('=', -1);
        const QString product = QString::fromStdString(c.Table().Value(r, 1).AsString()).section('=', -1);
        const double amount = c.Table().Value(r, 2).AsDouble();
        sums[{region, product}] += amount;
        byRegion[region] += amount;
        all += amount;
      }
    }
    QCOMPARE(all, 38.0);
    const QJsonArray rows = data.value("rows").toArray(), columns = data.value("columns").toArray();
    const QJsonArray cells = data.value("cells").toArray();
    QCOMPARE(rows.size(), 4);     // three regions and the grand total
    QCOMPARE(columns.size(), 3);  // two products and the grand total
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < columns.size(); ++c) {
        const QJsonObject row = rows[r].toObject(), column = columns[c].toObject();
        const QString region = row.value("path").toArray().last().toString();
        const QString product = column.value("path").toArray().last().toString();
        const bool rowGrand = row.value("kind") == "grand", columnGrand = column.value("kind") == "grand";
        const double expected = rowGrand && columnGrand ? all
                                : columnGrand           ? byRegion[region]
                                : rowGrand
                                    ? sums[{"North", product}] + sums[{"South", product}] + sums[{"East", product}]
                                    : sums[{region, product}];
        QCOMPARE(cells[r].toArray()[c].toDouble(), expected);
      }
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestPivot")));
    // The chart: a category a region, a series a product.
    auto chartData = [&] { return studio.Node("PivotChartSales").value("data").toObject(); };
    QJsonObject shown = chartData();
    QCOMPARE(shown.value("pivotName").toString(), QString("PivotSales"));
    QCOMPARE(shown.value("categories").toArray().size(), 3);
    QCOMPARE(shown.value("series").toArray().size(), 2);

    // Product's header dragged from the columns to the rows: grouped by both, no request.
    studio.Ask("sent");
    QJsonObject product;
    for (const QJsonValue& f : data.value("fields").toArray())
      if (f.toObject().value("caption") == "Product") product = f.toObject();
    QCOMPARE(product.value("area").toString(), QString("Column"));
    const QPoint from = Centre(product.value("rect"));
    const QJsonArray rowArea = data.value("areas").toObject().value("Row").toArray();
    const QPoint onto(rowArea[0].toInt() + rowArea[2].toInt() - 4, rowArea[1].toInt() + rowArea[3].toInt() / 2);
    QVERIFY(studio.Ok(QString("drag DesignPageControl/PivotSales %1 %2 DesignPageControl/PivotSales %3 %4")
                          .arg(from.x())
                          .arg(from.y())
                          .arg(onto.x())
                          .arg(onto.y())));
    QVERIFY(studio.Ok("idle"));
    QJsonObject moved;
    for (int i = 0; i < 50; ++i, QTest::qWait(100)) {
      moved = studio.Node("PivotSales").value("data").toObject();
      if (moved.value("rows").toArray().size() > 4) break;
    }
    // Each region with its two products and its total, then the grand total; one column.
    QCOMPARE(moved.value("rows").toArray().size(), 3 * 3 + 1);
    QCOMPARE(moved.value("columns").toArray().size(), 1);
    QCOMPARE(moved.value("cells").toArray().last().toArray().last().toDouble(), all);
    QVERIFY(studio.Ask("sent").value("requests").toArray().isEmpty());
    // The chart follows: every region's products are categories, the grand total the one series.
    shown = chartData();
    QCOMPARE(shown.value("categories").toArray().size(), 6);
    QCOMPARE(shown.value("categories").toArray().first().toString(), QString("North / Apples"));
    QCOMPARE(shown.value("series").toArray().size(), 1);
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestPivotMoved")));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(PivotDrivenTest)
#include "PivotDrivenTest.moc"
