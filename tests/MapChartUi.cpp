// Calverin's map chart on a worksheet of its own, driven from outside (--ui-test) against a real
// server serving the demonstration's sales: the request is the one the map chart sends, and every
// area's region is painted in the colour its region's revenue, as the server sums it, takes by
// the two thresholds. A picture under screenshots/mapchart.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

// The areas as the driver shows them, once the map chart has painted any.
QJsonArray ShownAreas(TUiProcess& iProgram, const QString& iName) {
  for (int i = 0; i < 100; ++i, QTest::qWait(100)) {
    const QJsonArray areas = iProgram.Node(iName).value("data").toObject().value("areas").toArray();
    if (!areas.isEmpty() && areas[0].toObject().value("color").toString() != "#00000000") return areas;
  }
  return {};
}

}  // namespace

class MapChartUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  bool Connect(client::TConnection& oConnection) { return FServer->Connect(oConnection, "Demo", "vuro", "Demo"); }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void regionsTakeTheServersSums() {
    QFile source(ZELQ_SOURCE_DIR "/tests/data/mapchart/AppMapChart.txt");
    QVERIFY(source.open(QIODevice::ReadOnly));
    {
      client::TConnection c = FServer->Connection();
      QVERIFY(Connect(c));
      client::TCommand set(c, true);
      QVERIFY(set.Run(client::SetFileRequest("App\\MapChart", source.readAll().toStdString())));
      client::TCommand(c, true).Run("DISCONNECT");
    }
    const QString home = FRoot.path() + "/presenter";
    client::TIniStore settings;
    settings.WriteString("Connection", "User", "Demo");
    settings.WriteString("Connection", "Database", "Demo");
    settings.WriteString("Connection", "Worksheet", "MapChart");
    settings.WriteString("Connection", "Host", "127.0.0.1");
    settings.WriteInteger("Connection", "Port", FServer->Port());
    QVERIFY(settings.SaveFile((home + "/data/CalverinApp/Settings.ini").toStdString()));
    TUiProcess calverin;
    QVERIFY(calverin.Start(ZELQ_PRESENTER_PATH, {}, home));
    QVERIFY(calverin.OkSoon("type DesktopLogonForm/EditPassword vuro"));
    QVERIFY(calverin.Ok("click DesktopLogonForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("\"name\":\"MapChartRegions\""));
    const QJsonArray areas = ShownAreas(calverin, "MapChartRegions");
    QVERIFY2(areas.size() == 12, calverin.Tree().constData());

    // The server's own sums of the lines the map chart sends.
    const std::vector<std::string> lines{"CONSOLIDATE RECORDS",
                                         "TABLE=[Sales]",
                                         "MAXRECORDS=2000",
                                         "NULLS=True",
                                         "GROUPSTOFILTERS=False",
                                         "THREADS=True",
                                         "DIMENSION=[Region].[Region].[]",
                                         "SUM=[Revenue].[Revenue].[Default]"};
    QMap<QString, double> sums;
    {
      client::TConnection c = FServer->Connection();
      QVERIFY(Connect(c));
      client::TCommand command(c, true);
      QVERIFY2(command.Run(lines), command.Error().c_str());
      const client::TCommandTable& t = command.Table();
      const int revenue = t.FindIndex("Revenue");
      QVERIFY(revenue > 0);
      for (int r = 0; r < t.RecordCount(); ++r) {
        std::string scratch;
        const QString region = QString::fromStdString(std::string(t.AsText(r, 0, scratch)));
        sums.insert(region.section('=', 0, 0).toUpper(), t.Number(r, revenue));
      }
      client::TCommand(c, true).Run("DISCONNECT");
    }
    QVERIFY(!sums.isEmpty());
    for (const QJsonValue& v : areas) {
      const QJsonObject area = v.toObject();
      const QString item = area.value("item").toString();
      QString expected = "#FF808080";  // no record
      if (sums.contains(item.toUpper())) {
        const double sum = sums.value(item.toUpper());
        expected = sum >= 4000000 ? "#FF00B050" : sum <= 3000000 ? "#FFC00000" : "#FFFFC100";
      }
      QVERIFY2(area.value("color").toString() == expected,
               qPrintable(item + " " + QString::number(sums.value(item.toUpper()), 'f', 2) + " " +
                          area.value("color").toString()));
    }
    QVERIFY(calverin.Ok("grab StartForm " + ScreenshotPath("mapchart", "PresenterMapChart")));

    // The designer (on for the user Demo) opens the editor on a double click; its items are the server's regions, each
    // with its area, and a click beside the template removes the selected one's area.
    QVERIFY(calverin.Ok("click StartForm/MapChartRegions 40 60"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click CatcherMove 20 20 double"));
    QVERIFY(calverin.TreeHolds("\"name\":\"EditorMapChartForm\""));
    QVERIFY(calverin.Ok("click EditorMapChartForm/TabControl 150 10"));
    QVERIFY(calverin.Ok("idle"));
    QStringList rows;
    for (int i = 0; i < 50 && rows.size() < 12; ++i, QTest::qWait(100))
      rows = RowTexts(calverin, "EditorMapChartForm/ListViewItems");
    QCOMPARE(rows.size(), 12);
    for (const QString& row : rows) QVERIFY2(row.endsWith(" (Active)"), qPrintable(row));
    QVERIFY(calverin.Ok("grab EditorMapChartForm " + ScreenshotPath("mapchart", "PresenterMapChartEditor")));
    QVERIFY(calverin.Ok("click EditorMapChartForm/Image 479 239"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(RowTexts(calverin, "EditorMapChartForm/ListViewItems").value(0).endsWith(" (Active)"));
    QVERIFY(calverin.Ok("click EditorMapChartForm/Image 479 240"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(!RowTexts(calverin, "EditorMapChartForm/ListViewItems").value(0).endsWith(" (Active)"));
    calverin.Ask("quit");
  }
};

QTEST_MAIN(MapChartUi)
#include "MapChartUi.moc"
