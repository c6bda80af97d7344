// Calverin's tiles on the demonstration's start worksheet, driven from outside (--ui-test)
// against a real server serving the demonstration's sales: each tile's linked text is the
// server's sum of the sales table's records as the table holds them, the colour follows the
// thresholds on Germany's revenue, and a click opens the sales by region. Pictures under
// screenshots/tiles.
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"

using namespace zelq;
using namespace designer::test;

namespace {

QString ShotPath(const QString& iName) { return ScreenshotPath("tiles", iName); }

// The number a shown text stands for (English separators).
double Figure(QString iText) {
  static const QRegularExpression other("[^0-9.\\-]");
  return iText.remove(other).toDouble();
}

}  // namespace

class PresenterTilesUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  // The server's sums of Revenue and Quantity over the sales, for iFilter lines, asked as Demo.
  bool Sums(const std::vector<std::string>& iFilter, double& oRevenue, double& oQuantity) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    std::vector<std::string> lines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUM=[Revenue].[Revenue].[Default]",
                                   "SUM=[Quantity].[Quantity].[Default]"};
    lines.insert(lines.end(), iFilter.begin(), iFilter.end());
    client::TCommand command(c, true);
    bool ok = command.Run(lines);
    const client::TCommandTable& t = command.Table();
    const int revenue = t.FindIndex("Revenue"), quantity = t.FindIndex("Quantity");
    ok = ok && revenue >= 0 && quantity >= 0 && t.RecordCount() == 1;
    if (ok) {
      oRevenue = t.Number(0, revenue);
      oQuantity = t.Number(0, quantity);
    }
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // The tile's shown data once its fourth text shows a number.
  static QJsonObject Tile(TUiProcess& iProgram, const QString& iName) {
    for (int i = 0; i < 100; ++i, QTest::qWait(100)) {
      const QJsonObject tile = iProgram.Node(iName).value("data").toObject().value("tiles").toArray().at(0).toObject();
      const QString text = tile.value("texts").toArray().at(3).toString();
      if (!text.isEmpty() && text.front().isDigit()) return tile;
    }
    return {};
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void tilesShowTheServersSums() {
    double revenue = 0, quantity = 0, germanRevenue = 0, germanQuantity = 0;
    QVERIFY(Sums({}, revenue, quantity));
    QVERIFY(Sums({"FILTER=[Region].[Germany]"}, germanRevenue, germanQuantity));
    QVERIFY(germanRevenue > 0 && germanRevenue < revenue);

    TUiProcess calverin;
    QVERIFY(LogOnPresenter(calverin, FRoot.path() + "/presenter", FServer->Port(), "Start"));
    QVERIFY(calverin.TreeHolds("\"name\":\"TileRevenue\""));
    QVERIFY(Settled(calverin));

    const QJsonObject all = Tile(calverin, "TileRevenue");
    QVERIFY2(!all.isEmpty(), calverin.Tree().constData());
    QCOMPARE(all.value("texts").toArray().at(0).toString(), QString("Revenue"));
    QCOMPARE(Figure(all.value("texts").toArray().at(3).toString()), std::round(revenue));
    QCOMPARE(all.value("color").toString(), QString("#1ba1e2"));
    const QJsonObject germany = Tile(calverin, "TileGermany");
    QVERIFY(!germany.isEmpty());
    QCOMPARE(Figure(germany.value("texts").toArray().at(3).toString()), std::round(germanRevenue));
    QCOMPARE(Figure(germany.value("texts").toArray().at(2).toString()), std::round(germanQuantity));
    // Germany's revenue against the tile's thresholds: four millions and more green, three
    // and less red.
    const QString colour = germanRevenue >= 4e6 ? "#60a917" : germanRevenue <= 3e6 ? "#e51400" : "#1ba1e2";
    QCOMPARE(germany.value("color").toString(), colour);

    // The tiles' tab (before the last), shown out of design mode.
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("key TabControlTour Ctrl+Shift+Tab"));
    QVERIFY(calverin.Ok("key TabControlTour Ctrl+Shift+Tab"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterTiles")));
    // In design mode the inspector's link row shows the link and opens the wizard on it;
    // Cancel leaves it.
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("click TileGermany"));
    QVERIFY(calverin.OkSoon("click Inspector/EditText4Link"));
    QVERIFY(calverin.TreeHolds("\"name\":\"EditorDirectLinkForm\""));
    QVERIFY(calverin.Ok("click EditorDirectLinkForm/ButtonNext"));
    QVERIFY(calverin.Ok("click EditorDirectLinkForm/ButtonNext"));
    // The sum's fields are the table's numbers, the link's own current.
    const QStringList fields = RowTexts(calverin, "EditorDirectLinkForm/ListFields");
    const int current = calverin.Node("ListFields").value("currentIndex").toArray().at(0).toInt();
    QVERIFY2(fields.contains("Quantity") && !fields.contains("Region"), qPrintable(fields.join(",")));
    QCOMPARE(fields.value(current), QString("Revenue"));
    QVERIFY(calverin.Ok("grab EditorDirectLinkForm " + ShotPath("PresenterLinkFields")));
    QVERIFY(calverin.Ok("click EditorDirectLinkForm/ButtonCancel"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(!calverin.Tree().contains("\"name\":\"EditorDirectLinkForm\""));
    QVERIFY(calverin.Tree().contains("TableSales=Revenue"));
    // Out of design mode a click opens the sales by region.
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("click TileRevenue"));
    QVERIFY(calverin.TreeHolds("\"name\":\"TableRegions\""));
    calverin.Ask("quit");
  }
};

QTEST_MAIN(PresenterTilesUi)
#include "PresenterTilesUi.moc"
