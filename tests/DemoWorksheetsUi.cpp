// The demonstration database as its own program builds it, served by the real server, and
// both programs driven from outside (--ui-test) on their start worksheets as the user Demo: the
// buttons choose Germany in the region filter (the server names the item), clear the filters
// and open the sales worksheet, which lists the revenue of every region and whose button leads
// back; the studio's table page shows the server's revenue by region and product; the region
// filter's dialog lists the regions the table holds, searches on the server, and OK gives the
// filter its line; the print, export and share buttons write their files, the input table and
// tree store a typed quantity, and the revenue and storage filters narrow what their components
// show. The presenter is driven as a desktop and as a phone. Pictures under screenshots/demo.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/demo";
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

QJsonArray Strings(std::initializer_list<const char*> iTexts) {
  QJsonArray a;
  for (const char* t : iTexts) a.append(t);
  return a;
}

// The texts of a list's shown rows, and whether each is checked.
QStringList CheckedRowTexts(TUiProcess& iProgram, const QString& iList) {
  QStringList texts;
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray()) {
    const QJsonObject row = r.toObject();
    QString text;
    for (const QJsonValue& t : row.value("texts").toArray())
      if (!t.toString().isEmpty()) text += (text.isEmpty() ? "" : "|") + t.toString();
    texts << (row.value("checked").toBool() ? "+" : "") + text;
  }
  return texts;
}

// A file that the program writes, once it is there and no longer grows.
bool Written(const QString& iFile) {
  qint64 size = -1;
  for (int i = 0; i < 200; ++i) {
    const qint64 now = QFileInfo(iFile).size();
    if (QFile::exists(iFile) && now > 0 && now == size) return true;
    size = QFile::exists(iFile) ? now : -1;
    QTest::qWait(100);
  }
  return false;
}

// The first shown row whose texts start with iStart ("Spain|Carrot"), or -1.
int RowStarting(const QStringList& iRows, const QString& iStart) {
  for (int r = 0; r < iRows.size(); ++r)
    if (iRows[r].startsWith(iStart + "|")) return r;
  return -1;
}

}  // namespace

class DemoWorksheetsUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home + "/data/CalverinApp");
    return home;
  }

  // The presenter logs on by itself as Demo to the start worksheet (iWorksheet), at the port its
  // settings name (iPort, 0: the server's); the password is typed.
  bool StartPresenter(TUiProcess& oProgram, const QString& iHome, const QStringList& iArguments,
                      const QString& iWorksheet = "Start", int iPort = 0) {
    client::TIniStore settings;
    settings.WriteString("Connection", "User", "Demo");
    settings.WriteString("Connection", "Database", "Demo");
    settings.WriteString("Connection", "Worksheet", iWorksheet.toStdString());
    settings.WriteString("Connection", "Host", "127.0.0.1");
    settings.WriteInteger("Connection", "Port", iPort ? iPort : FServer->Port());
    if (!settings.SaveFile((iHome + "/data/CalverinApp/Settings.ini").toStdString())) return false;
    if (!oProgram.Start(ZELQ_PRESENTER_PATH, iArguments, iHome)) return false;
    const QString logon = iArguments.contains("--form-factor=phone") ? "AppLogonForm" : "DesktopLogonForm";
    return oProgram.OkSoon("type " + logon + "/EditPassword vuro") && oProgram.Ok("click " + logon + "/ButtonOK") &&
           oProgram.TreeHolds("\"name\":\"ButtonGermany\"") && Settled(oProgram);
  }

  // The studio logs on by itself as Demo to the start worksheet, whose data views have their records.
  // iPdf: where its prints go (ZELQ_PRINT_TO), none: to the preview.
  bool StartStudio(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet = "Start",
                   const QString& iPdf = {}) {
    if (!iPdf.isEmpty()) qputenv("ZELQ_PRINT_TO", iPdf.toUtf8());
    const bool started = oProgram.Start(ZELQ_STUDIO_PATH,
                                        {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Demo",
                                         "PASSWORD=vuro", "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                                        iHome);
    qunsetenv("ZELQ_PRINT_TO");
    return started && oProgram.OkSoon("click WinLogonForm/ButtonOK") &&
           oProgram.TreeHolds("\"name\":\"ButtonGermany\"") && Settled(oProgram);
  }

  // The start worksheet's buttons: Germany, the filters cleared, the sales worksheet and back.
  // iRegions: the rows of the sales worksheet's table.
  void PressTheButtons(TUiProcess& ioProgram, const QString& iWindow, const QString& iShot, const QString& iRegions) {
    QVERIFY(ioProgram.Ok("click ButtonGermany"));
    QVERIFY(ioProgram.Ok("idle"));
    QJsonObject query = ioProgram.Ask("query FilterRegion");
    QCOMPARE(query.value("lines").toArray(), Strings({"FILTER=[Region].[Germany]"}));
    QCOMPARE(query.value("inputQuery").toArray(), Strings({"ITEM=[Region].[Germany]"}));
    QCOMPARE(query.value("itemsText").toString(), QString("Region: Germany"));
    // The server was asked for the item's caption.
    const QByteArray sent = QJsonDocument(ioProgram.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("[\"SHOW ITEM\",\"DIMENSION=Region\",\"ITEM=Germany\""), sent.right(1500).constData());
    QVERIFY(ioProgram.Ok("grab " + iWindow + " " + ShotPath(iShot + "Germany")));
    QVERIFY(ioProgram.Ok("click ButtonClearFilters"));
    QVERIFY(ioProgram.Ok("idle"));
    query = ioProgram.Ask("query FilterRegion");
    QCOMPARE(query.value("lines").toArray(), QJsonArray());
    QCOMPARE(query.value("itemsText").toString(), QString());
    QVERIFY(ioProgram.Ok("click ButtonSales"));
    QVERIFY(ioProgram.TreeHolds("\"name\":\"ButtonStart\""));
    QVERIFY(ioProgram.Tree().contains("\"text\":\"Sales by region\""));
    // The revenue of every region, largest first.
    QVERIFY(Settled(ioProgram));
    const QStringList regions = CheckedRowTexts(ioProgram, iRegions);
    QVERIFY2(regions.size() == 12 && regions.first() == "India|5,785,977" && regions.last() == "Germany|2,658,450",
             qPrintable(regions.join(" / ")));
    QVERIFY(ioProgram.Ok("grab " + iWindow + " " + ShotPath(iShot + "Sales")));
    const QByteArray germany = "\"name\":\"ButtonGermany\",\"text\":\"Germany\",\"visible\":true";
    QVERIFY(!ioProgram.Tree().contains(germany));
    QVERIFY(ioProgram.Ok("click ButtonStart"));
    QVERIFY(ioProgram.TreeHolds(germany));
  }

  // A program's demonstration start worksheet stored again as iName ("App" or "Studio" its
  // folder), keeping its view settings for each user, with iChange made to its text.
  bool PutWorksheet(const QString& iFolder, const QString& iName, const std::function<void(QString&)>& iChange = {}) {
    QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/" + iFolder + "/Start");
    if (!start.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(start.readAll());
    const qsizetype end = text.indexOf('\n');
    text.insert(end + 1, QString("  LoadSaveSettings = True") + (text[end - 1] == '\r' ? "\r\n" : "\n"));
    if (iChange) iChange(text);
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    client::TCommand set(c, true);
    const bool ok = set.Run(client::SetFileRequest((iFolder + "\\" + iName).toStdString(), text.toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // The files of a program's home whose name is iName, with their text.
  static QStringList FilesNamed(const QString& iHome, const QString& iName) {
    QStringList texts;
    QDirIterator it(iHome, {iName}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
    }
    return texts;
  }

  // The geometry the tree gives the first shown widget of that name (windows: on the screen).
  static QRect GeometryOf(TUiProcess& iProgram, const QString& iName) {
    const QJsonDocument tree = QJsonDocument::fromJson(iProgram.Tree());
    std::function<QRect(const QJsonObject&)> find = [&](const QJsonObject& o) -> QRect {
      if (o.value("name").toString() == iName && o.value("visible").toBool()) {
        const QJsonArray g = o.value("geometry").toArray();
        return QRect(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
      }
      for (const auto& c : o.value("children").toArray())
        if (const QRect r = find(c.toObject()); r.isValid()) return r;
      return {};
    };
    for (const auto& w : tree.object().value("windows").toArray())
      if (const QRect r = find(w.toObject()); r.isValid()) return r;
    return {};
  }

  // The tree filter's dialog (the product groups) as a picture, and its shown rows.
  void ShowTreeFilter(TUiProcess& ioProgram, const QString& iDialog, const QString& iList, const QString& iShot,
                      QJsonArray& oRows) {
    QVERIFY(ioProgram.Ok("click FilterGroups"));
    QVERIFY(ioProgram.OkSoon("rows " + iDialog + "/" + iList));
    oRows = ioProgram.Ask("rows " + iDialog + "/" + iList).value("rows").toArray();
    // Each row tells whether it is ticked, and where its box is.
    for (const QJsonValue& r : oRows)
      QVERIFY2(r.toObject().contains("checked") && r.toObject().value("check").toArray().size() == 4,
               QJsonDocument(r.toObject()).toJson(QJsonDocument::Compact).constData());
    QVERIFY(ioProgram.Ok("grab " + iDialog + " " + ShotPath(iShot)));
    QVERIFY(ioProgram.Ok("click " + iDialog + "/ButtonCancel"));
    QVERIFY(ioProgram.Ok("idle"));
  }

  // File > Close closes the start worksheet without asking whether to save it.
  void CloseStartWorksheet(TUiProcess& ioProgram) {
    QVERIFY(ioProgram.Ok("trigger MenuFileClose"));
    QVERIFY(ioProgram.Ok("idle"));
    const QByteArray after = ioProgram.Tree();
    if (after.contains("\"WinAskForm\"")) QVERIFY(ioProgram.Ok("click WinAskForm/ButtonNo"));
    QVERIFY2(!after.contains("\"WinAskForm\""), "closing asked to save the worksheet");
    QVERIFY(!ioProgram.Tree().contains("\"name\":\"ButtonGermany\""));
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void presenterButtonsAndItemsDialog() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("presenter"), {}));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterStart")));
    // The dialog lists the regions of Sales; the search goes to the server.
    QVERIFY(calverin.Ok("click FilterRegion"));
    QVERIFY(calverin.OkSoon("rows DesktopItemsFilterForm/ListView"));
    const QStringList regions = CheckedRowTexts(calverin, "DesktopItemsFilterForm/ListView");
    QVERIFY2(regions.size() == 12 && regions.contains("China") && regions.contains("Germany"),
             qPrintable(regions.join(",")));
    const int china = int(regions.indexOf("China"));
    QVERIFY(calverin.Ok(QString("select DesktopItemsFilterForm/ListView %1 0").arg(china)));
    QVERIFY(calverin.Ok("key DesktopItemsFilterForm/ListView Space"));
    QCOMPARE(CheckedRowTexts(calverin, "DesktopItemsFilterForm/ListView").at(china), QString("+China"));
    QVERIFY(calverin.Ok("type DesktopItemsFilterForm/EditFind Ger"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(CheckedRowTexts(calverin, "DesktopItemsFilterForm/ListView"), QStringList{"Germany"});
    QVERIFY(calverin.Ok("grab DesktopItemsFilterForm " + ShotPath("PresenterItemsDialog")));
    QVERIFY(calverin.Ok("click DesktopItemsFilterForm/ButtonOK"));
    QVERIFY(calverin.Ok("idle"));
    const QJsonObject query = calverin.Ask("query FilterRegion");
    QCOMPARE(query.value("lines").toArray(), Strings({"FILTER=[Region].[China]"}));
    const QByteArray sent = QJsonDocument(calverin.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("[\"SHOW TABLE ITEMS\",\"TABLE=[Sales]\",\"DIMENSION=[Region].[Item].[Name]\""),
             sent.right(3000).constData());
    // The start worksheet's data views follow the region filter.
    QVERIFY2(sent.contains("\"CONSOLIDATE RECORDS\",\"TABLE=[Sales]\"") && sent.contains("\"FILTER=[Region].[China]\""),
             sent.right(3000).constData());
    QVERIFY(Settled(calverin));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterStartChina")));
    PressTheButtons(calverin, "StartForm", "Presenter", "TableRegions");
    QVERIFY(calverin.Quit());
  }

  // The value boxes of the presenter's filter dialogs are framed alike: the attributes dialog's
  // rows (a grid without lines) as the field filter's number.
  // The tour's last tab, one step back from the first: the revenue of every region as columns
  // and beside it the revenue of the filters' choice; out of design mode a click on Germany's
  // column sets the region filter to Germany and the revenue beside becomes Germany's.
  void presenterChartsTab() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("charts"), {}));
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("key TabControlTour Ctrl+Shift+Tab"));
    QVERIFY(calverin.Ok("idle"));
    QJsonObject data;
    for (int i = 0; i < 50 && data.value("categories").toArray().size() != 12; ++i, QTest::qWait(100))
      data = calverin.Node("ChartRegions").value("data").toObject();
    const QJsonArray regions = data.value("categories").toArray();
    QVERIFY2(regions.size() == 12, QJsonDocument(data).toJson(QJsonDocument::Compact).constData());
    const qsizetype germany = regions.toVariantList().indexOf("Germany");
    QVERIFY(germany >= 0);
    const QJsonArray rect =
        data.value("series").toArray().at(0).toObject().value("rects").toArray().at(germany).toArray();
    const auto shown = [&calverin] {
      return calverin.Node("ValueRevenue").value("data").toObject().value("text").toString();
    };
    const QString all = shown();
    QVERIFY2(!all.isEmpty(), calverin.Tree().constData());
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterCharts")));
    QVERIFY(calverin.Ok(QString("click ChartRegions %1 %2")
                            .arg(int(rect[0].toDouble() + rect[2].toDouble() / 2))
                            .arg(int(rect[1].toDouble() + rect[3].toDouble() / 2))));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Ask("query FilterRegion").value("lines").toArray(), Strings({"FILTER=[Region].[Germany]"}));
    QString germanys;
    for (int i = 0; i < 100 && (germanys = shown()) == all; ++i) QTest::qWait(100);
    const double column =
        data.value("series").toArray().at(0).toObject().value("points").toArray().at(germany).toDouble();
    static const QRegularExpression notDigit("[^0-9]");
    QVERIFY2(QString(germanys).remove(notDigit).toDouble() == std::round(column),
             qPrintable(germanys + " / " + QString::number(column, 'f', 2)));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterChartsGermany")));
    QVERIFY(calverin.Quit());
  }

  void presenterFilterBoxesAreFramed() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("framed"), {}));
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("idle"));
    const struct {
      const char* Face;
      const char* Dialog;
      const char* Box;
    } cases[] = {
        {"FilterStorage", "DesktopAttributesFilterForm", "EditStorage"},
        {"FilterRevenue", "DesktopFieldFilterForm", "EditDouble"},
    };
    for (const auto& c : cases) {
      QVERIFY(calverin.Ok(QString("click ") + c.Face));
      QVERIFY(calverin.OkSoon(QString("grab %1 %2").arg(c.Dialog, ShotPath(QString("PresenterFramed") + c.Face))));
      const QJsonObject box = calverin.Node(c.Box);
      QVERIFY2(box.value("visible").toBool() && box.value("frame").toBool(),
               QJsonDocument(box).toJson(QJsonDocument::Compact).constData());
      QVERIFY(calverin.Ok(QString("click %1/ButtonCancel").arg(c.Dialog)));
      QVERIFY(calverin.Ok("idle"));
    }
    QVERIFY(calverin.QuitCleanly());
  }

  void phoneButtons() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("phone"), {"--form-factor=phone"}));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PhoneStart")));
    PressTheButtons(calverin, "StartForm", "Phone", "TableRegions");
    QVERIFY(calverin.Quit());
  }

  void studioButtons() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("studio")));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioStart")));
    // The table page: every region and product of Sales with its revenue, largest first.
    const QStringList table = CheckedRowTexts(studio, "TableSales/Records");
    QVERIFY2(table.size() == 144, QJsonDocument(studio.Ask("rows TableSales/Records")).toJson().left(600).constData());
    auto revenue = [](const QString& iRow) { return iRow.section('|', 2, 2).remove(',').toDouble(); };
    QVERIFY2(table.first().count('|') == 4 && revenue(table.first()) >= revenue(table.last()),
             qPrintable(table.first() + " / " + table.last()));
    // Its drawn calculated column: the server's revenue divided by the quantity.
    for (const QString& row : {table.first(), table.last()}) {
      const double quantity = row.section('|', 3, 3).remove(',').toDouble();
      QVERIFY2(quantity > 0 && std::abs(row.section('|', 4, 4).toDouble() - revenue(row) / quantity) < 0.006,
               qPrintable(row));
    }
    // The spark page: a row a region, its chart cell the months' revenue; then the quantity.
    const QStringList sparks = CheckedRowTexts(studio, "SparkSales/Records");
    QVERIFY2(!sparks.isEmpty() && sparks.first().count('|') == 1 && sparks.first().contains("; "),
             qPrintable(sparks.join(" / ")));
    // The spreadsheet's page is the tour's last, one step back from the first (the page walk
    // checks its cells); the commentary's before it (the page walk checks its fields); the flow
    // chart's before that: its revenue box shows the table's total, green above its threshold,
    // and a box links to the sales worksheet.
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Node("SpreadSheetSales").contains("data"));
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Node("RichEditCommentary").contains("data"));
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.TreeHolds(R"("text":"Revenue\n49,440,065")"));
    QVERIFY(studio.TreeHolds(R"("color":"#107C10")"));
    QVERIFY(studio.TreeHolds(R"("fileName":"Studio\\Sales")"));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioFlowChart")));
    // The scheduler's page before it: every day a region sold on as an all-day event, a row a
    // region, shown from the first day of the sales.
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QJsonObject days;
    for (int i = 0; i < 50 && days.value("events").toArray().isEmpty(); ++i, QTest::qWait(100))
      days = studio.Node("SchedulerSales").value("data").toObject();
    const QJsonArray dayEvents = days.value("events").toArray();
    QVERIFY2(dayEvents.size() == 12 * 731, qPrintable(QString::number(dayEvents.size())));
    QCOMPARE(days.value("view").toString(), QString("TimeGrid"));
    QCOMPARE(days.value("first").toString(), QString("2023-01-01"));
    QCOMPARE(days.value("resources").toArray().size(), 12);
    const QJsonObject firstDay = dayEvents.first().toObject();
    QCOMPARE(firstDay.value("start").toString(), QString("2023-01-01 00:00:00"));
    QCOMPARE(firstDay.value("finish").toString(), firstDay.value("start").toString());
    QCOMPARE(firstDay.value("caption").toString(), firstDay.value("resource").toString());
    QVERIFY(!firstDay.value("rects").toArray().isEmpty());
    QCOMPARE(dayEvents.last().toObject().value("start").toString(), QString("2024-12-31 00:00:00"));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioScheduler")));
    // The pivot's page before it: the revenue of every region and product, its grand total the
    // table's, and its chart.
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QJsonArray pivotCells;
    for (int i = 0; i < 50 && pivotCells.isEmpty(); ++i, QTest::qWait(100))
      pivotCells = studio.Node("PivotSales").value("data").toObject().value("cells").toArray();
    QVERIFY2(pivotCells.size() == 12 + 1, studio.Tree().constData());
    QCOMPARE(qRound64(pivotCells.last().toArray().last().toDouble()), qint64(49440065));
    // Its chart below: a category a region, a series a product.
    const QJsonObject pivotChart = studio.Node("PivotChartSales").value("data").toObject();
    QCOMPARE(pivotChart.value("pivotName").toString(), QString("PivotSales"));
    QCOMPARE(pivotChart.value("categories").toArray().size(), 12);
    QCOMPARE(pivotChart.value("series").toArray().size(), 12);
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioPivot")));
    // The map's page before it: the cities' markers.
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioMap")));
    // The tiles' page before it: the revenue tile shows
    // the table's total through its link, and is green above its threshold.
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.TreeHolds(R"("texts":["Revenue","49,440,065","",""])"));
    QVERIFY(studio.TreeHolds(R"("color":"#60a917")"));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioTiles")));
    // The map chart's page before it: every country's region painted by the revenue the server
    // sums for it (green from 4.5 million, red up to 3.3 million, amber between).
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QJsonArray areas;
    for (int i = 0; i < 50 && (areas.size() != 12 || areas[0].toObject().value("color").toString().isEmpty());
         ++i, QTest::qWait(100))
      areas = studio.Node("MapChartRegions").value("data").toObject().value("areas").toArray();
    QVERIFY2(areas.size() == 12, studio.Tree().constData());
    {
      client::TConnection c = FServer->Connection();
      QVERIFY(FServer->Connect(c, "Demo", "vuro", "Demo"));
      client::TCommand sums(c, true);
      QVERIFY(sums.Run({"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                        "SUM=[Revenue].[Revenue].[Default]"}));
      QMap<QString, double> revenue;
      for (int r = 0; r < sums.Table().RecordCount(); ++r)
        revenue[QString::fromStdString(sums.Table().Value(r, 0).AsString())] = sums.Table().Value(r, 1).AsDouble();
      client::TCommand(c, true).Run("DISCONNECT");
      for (const QJsonValue& a : areas) {
        const QString item = a.toObject().value("item").toString();
        QVERIFY2(revenue.contains(item), qPrintable(item));
        const double v = revenue.value(item);
        const QString expected = v >= 4500000 ? "#00b050" : v <= 3300000 ? "#c00000" : "#fec100";
        QCOMPARE(a.toObject().value("color").toString(), expected);
      }
    }
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioMapChart")));
    // The gauges' page stands before it, and the charts' before that: the revenue of every region
    // as columns; the spark page before that.
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QJsonArray regions;
    for (int i = 0; i < 50 && regions.size() != 12; ++i, QTest::qWait(100))
      regions = studio.Node("ChartView").value("data").toObject().value("categories").toArray();
    QVERIFY2(regions.size() == 12 && regions.contains("Germany"), studio.Tree().constData());
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioCharts")));
    QVERIFY(studio.Ok("key PageControlTour Ctrl+Shift+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioSpark")));
    // The button that runs a script: it counts the regions the server holds and selects the
    // first one in the region filter.
    QVERIFY(studio.Ok("click ButtonRegions"));
    QVERIFY(studio.OkSoon("grab WinMessageForm " + ShotPath("StudioScriptRegions")));
    QVERIFY2(studio.Tree().contains("12 regions"), studio.Tree().right(2000).constData());
    QVERIFY(studio.OkSoon("click WinMessageForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("query FilterRegion").value("lines").toArray().size(), 1);
    PressTheButtons(studio, "WinStartForm", "Studio", "TableRegions/Records");
    QVERIFY(studio.Quit());
  }

  // Every page of the studio's tour in room enough to be read, its component with the server's
  // figures; a focused table row drills its product into the tree and the vertical table, which
  // ask again with the filter; grouping asks nothing; the program then ends cleanly.
  // Every button of the studio's dialogs' tool bars shows its picture (the text beside it where
  // the bar has the room), and Printer Settings shows the pictures of the components' kinds.
  void studioToolBarsShowPictures() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("bars")));
    const struct {
      const char* Open;  // a command, or several joined by ";"
      const char* Window;
      const char* Bar;
      const char* Close;
    } cases[] = {
        {"trigger MenuFilePrinterSettings", "EditorPrinterForm", "BarDestination", "ButtonCancel"},
        {"click PageControlTour 12 8 double", "EditorPageControlForm", "BarPages", "ButtonClose"},
        {"trigger MenuViewDesigner;idle;click FilterRegion", "WinItemsFilterForm", "BarItems", "ButtonCancel"},
        {"click FilterGroups", "WinTreeFilterForm", "BarItems", "ButtonCancel"},
        {"click FilterStorage", "WinAttributesFilterForm", "BarAttributes", "ButtonCancel"},
    };
    for (const auto& c : cases) {
      for (const QString& step : QString(c.Open).split(';')) QVERIFY(studio.Ok(step));
      QVERIFY(studio.OkSoon(QString("grab %1 %2").arg(c.Window, ShotPath(QString("StudioBar") + c.Window))));
      QCOMPARE(studio.BareButtons(c.Window, c.Bar), QStringList());
      if (QString(c.Window) == "EditorPrinterForm")
        for (const char* grid : {"GridSourceView", "GridDestinationView"}) {
          const QJsonArray rows = studio.Ask(QString("rows EditorPrinterForm/") + grid).value("rows").toArray();
          QVERIFY(!rows.isEmpty());
          for (const QJsonValue& r : rows)
            QVERIFY2(r.toObject().value("pictures").toArray() == QJsonArray{1},
                     QJsonDocument(r.toObject()).toJson(QJsonDocument::Compact).constData());
        }
      QVERIFY(studio.Ok(QString("click %1/%2").arg(c.Window, c.Close)));
      QVERIFY(studio.Ok("idle"));
    }
    QVERIFY(studio.QuitCleanly());
  }

  // The phone's tool bars of 48-high buttons show their pictures too: the customize window's.
  void phoneToolBarsShowPictures() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("phonebars"), {"--form-factor=phone"}));
    QVERIFY(calverin.Ok("click StartForm/TableSales 40 60 right"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("trigger PopupMenuCustomize"));
    QVERIFY(calverin.OkSoon("grab AppTableForm " + ShotPath("PhoneBarAppTableForm")));
    QCOMPARE(calverin.BareButtons("AppTableForm", "ToolBar"), QStringList());
    QVERIFY(calverin.Quit());
  }

  // A filter's choice in run mode is the user's view, not an edit: the start worksheet stays
  // unmodified through a button's, each filter dialog's and a table row's choice, and the studio
  // then ends without a question.
  void studioFilterChoicesAreNoEdits() {
    // A worksheet that keeps its view settings: the choices go there.
    QVERIFY(PutWorksheet("Studio", "Choices"));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("choices"), "Choices"));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    const struct {
      const char* Steps;  // joined by ";"
      const char* Filter;
      const char* Line;  // the filter's line afterwards
    } cases[] = {
        {"click ButtonGermany", "FilterRegion", "FILTER=[Region].[Germany]"},
        {"click FilterStorage;type WinAttributesFilterForm/EditStorage Shelf;click WinAttributesFilterForm/ButtonOK",
         "FilterStorage", "FILTERATTRIBUTE=[Product].[Storage].[Shelf]"},
        {"click FilterRevenue;type WinFieldFilterForm/EditNumber 1000;select WinFieldFilterForm/EditOperator 2;"
         "click WinFieldFilterForm/ButtonOK",
         "FilterRevenue", "FILTERFIELD=[Revenue].[Greater].[1000]"},
        {"key PageControlTour Ctrl+Tab;key PageControlTour Ctrl+Tab;key PageControlTour Ctrl+Tab;"
         "key PageControlTour Ctrl+Tab;click TableSales/Records 150 30",
         "FilterGroups", "FILTER=[Product].[Carrot]"},
    };
    for (const auto& c : cases) {
      for (const QString& step : QString(c.Steps).split(';')) QVERIFY2(studio.OkSoon(step), qPrintable(step));
      QVERIFY(studio.Ok("idle"));
      QVERIFY(Settled(studio));
      QCOMPARE(studio.Ask(QString("query ") + c.Filter).value("lines").toArray(), Strings({c.Line}));
      QCOMPARE(studio.Node("DesignPageControl").value("tabs").toArray(), Strings({"Choices"}));
    }
    QVERIFY(studio.QuitCleanly());
  }

  void studioTourPages() {
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("tour")));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));  // the worksheet as its users see it
    QVERIFY(studio.Ok("idle"));
    struct TPage {
      const char* Name;       // the page, shown in this order
      const char* Component;  // what it shows
      const char* List;       // the rows of its data, or none
      int Row;
      const char* Texts;  // that row's shown texts, "|" between them
    };
    const TPage pages[] = {
        {"Layout", "GridLayout", nullptr, 0, nullptr},
        {"Pictures", "GridPictures", nullptr, 0, nullptr},
        {"Tree", "TreeSales", "TreeSales", 0, "World|49,440,065|10,276,041"},
        {"Vertical", "VerticalTableSales", "VerticalTableSales/Records", 0,
         "Germany|France|Italy|Spain|USA|Canada|Brazil|Mexico|Japan|China|India|Australia|Summary"},
        {"Table", "TableSales", "TableSales/Records", 0, "Spain|Carrot|1,001,264|156,947|6.38"},
        {"Input", "TableInput", "TableInput/Records", 0, "Germany|Apple|44|39"},
        {"Spark", "SparkSales", nullptr, 0, nullptr},
        {"Charts", "ChartRegions", nullptr, 0, nullptr},
        {"Gauges", "GaugeSales", nullptr, 0, nullptr},
        {"Map Chart", "MapChartRegions", nullptr, 0, nullptr},
        {"Tiles", "TilesTour", nullptr, 0, nullptr},
        {"Map", "MapCities", nullptr, 0, nullptr},
        {"Pivot", "PivotSales", nullptr, 0, nullptr},
        {"Scheduler", "SchedulerSales", nullptr, 0, nullptr},
        {"Flow Chart", "FlowChartPlan", nullptr, 0, nullptr},
        {"Commentary", "RichEditCommentary", nullptr, 0, nullptr},
        {"Spreadsheet", "SpreadSheetSales", nullptr, 0, nullptr},
    };
    for (const TPage& page : pages) {
      const QString name = page.Name;
      if (name != "Layout") {
        QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
        QVERIFY(studio.Ok("idle"));
      }
      const QSize shown = studio.SizeOf(page.Component);
      QVERIFY2(shown.height() >= 150, qPrintable(name + QString(": %1 high").arg(shown.height())));
      if (page.List) {
        QVERIFY(studio.OkSoon("rows " + QString(page.List)));
        const QStringList rows = CheckedRowTexts(studio, page.List);
        QVERIFY2(rows.size() > page.Row && rows.at(page.Row) == page.Texts, qPrintable(name + ": " + rows.join(" / ")));
      }
      QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioPage" + name)));
      if (name == "Commentary") {
        // The commentary's fields hold the sales table's sums and count, no marker.
        const QJsonArray fields =
            studio.Node("RichEditCommentary").value("data").toObject().value("docFields").toArray();
        QCOMPARE(fields.size(), 3);
        for (const QJsonValue& f : fields) {
          const QString result = f.toObject().value("result").toString();
          QVERIFY2(!result.isEmpty() && result != "0" && !result.startsWith('#'), qPrintable(result));
        }
      }
      if (name == "Spreadsheet") {
        // The workbook's cells read the tour's table: its record count and sums, and a bound
        // range of a row a record, numbered, grown to all 144 of them.
        QJsonObject data;
        for (int i = 0; i < 50; ++i, QTest::qWait(100)) {
          data = studio.Node("SpreadSheetSales").value("data").toObject();
          if (data.value("names").toArray().at(0).toObject().value("reference").toString().endsWith("$D$145")) break;
        }
        QMap<QString, QString> cells;
        for (const QJsonValue& c : data.value("cells").toArray())
          cells[c.toObject().value("ref").toString()] = c.toObject().value("text").toString();
        QVERIFY2(data.value("readOnly").toBool(),
                 QJsonDocument(data).toJson(QJsonDocument::Compact).left(2000).constData());
        QCOMPARE(cells.value("G1"), QString("144"));
        QCOMPARE(QString(cells.value("G2")).remove(',').remove('.'), QString("49440065"));
        QCOMPARE(cells.value("A2"), QString("1"));
        QCOMPARE(cells.value("A145"), QString("144"));
        QCOMPARE(cells.value("B2") + "|" + cells.value("C2"), QString("Spain|Carrot"));
        const QJsonObject name = data.value("names").toArray().at(0).toObject();
        QCOMPARE(name.value("name").toString(), QString("SalesRows"));
        QCOMPARE(name.value("dataset").toString(), QString("ViewSales"));
        QCOMPARE(name.value("reference").toString(), QString("='Sales'!$A$2:$D$145"));
        // A click on the chart's bar of Spain runs its script, which names the bar.
        QJsonObject chart;
        for (int i = 0; i < 50 && chart.value("categories").toArray().size() < 2; ++i, QTest::qWait(100))
          chart = studio.Node("SpreadSheetChartSales").value("data").toObject();
        const qsizetype spain = chart.value("categories").toVariant().toStringList().indexOf("Spain");
        QVERIFY2(spain >= 0, QJsonDocument(chart).toJson(QJsonDocument::Compact).left(2000).constData());
        const QJsonArray bar =
            chart.value("series").toArray().at(0).toObject().value("rects").toArray().at(spain).toArray();
        QVERIFY(bar.size() == 4 && bar[3].toDouble() > 0);
        QVERIFY(studio.Ok(QString("click SpreadSheetChartSales %1 %2")
                              .arg(int(bar[0].toDouble() + bar[2].toDouble() / 2))
                              .arg(int(bar[1].toDouble() + bar[3].toDouble() / 2))));
        QVERIFY(studio.OkSoon("grab WinMessageForm " + ShotPath("StudioSpreadSheetChartClicked")));
        QVERIFY2(studio.TreeHolds("You clicked Spain."), studio.Tree().right(2000).constData());
        QVERIFY(studio.OkSoon("click WinMessageForm/ButtonOK"));
        QVERIFY(studio.Ok("idle"));
      }
      if (name == "Map") {
        // Every city of the demonstration at its place, all of them in view.
        const QJsonObject data = studio.Node("MapCities").value("data").toObject();
        const QJsonArray markers = data.value("markers").toArray();
        QCOMPARE(markers.size(), 12);
        QCOMPARE(data.value("tileSource").toString(), QString("None"));
        for (const QJsonValue& m : markers) {
          const int x = m.toObject().value("x").toInt(), y = m.toObject().value("y").toInt();
          QVERIFY2(x >= 0 && y >= 0 && x < shown.width() && y < shown.height(),
                   qPrintable(m.toObject().value("caption").toString()));
        }
      }
    }
    // The gauges show the tree's world totals in millions: revenue on the dial and in digits
    // (cut to the display's eight cells), quantity on the bar.
    const QJsonArray gauges = studio.Node("GaugeSales").value("data").toObject().value("scales").toArray();
    QVERIFY2(gauges.size() == 3, studio.Tree().constData());
    QCOMPARE(float(gauges[0].toObject().value("value").toDouble()), float(49.440065));
    QVERIFY(gauges[1].toObject().value("value").toString().startsWith("49.440065"));
    QCOMPARE(float(gauges[2].toObject().value("value").toDouble()), float(10.276041));
    // Back to the table: its third row, Brazil's carrots, focused by a click.
    for (int i = 0; i < 5; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    const QPoint brazil = studio.RowSoon("TableSales/Records", 0, "Brazil", 150);
    QVERIFY(!brazil.isNull());
    QVERIFY(studio.Ok(QString("click TableSales/Records %1 %2").arg(brazil.x()).arg(brazil.y())));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("query FilterGroups").value("lines").toArray(), Strings({"FILTER=[Product].[Carrot]"}));
    QVERIFY(Settled(studio));
    // The tree and the vertical table ran again with the product filter (Settled took the
    // requests): the world's carrots, and the regions' carrot revenue summed.
    QCOMPARE(CheckedRowTexts(studio, "TreeSales").value(0), QString("World|8,595,549|1,348,798"));
    QCOMPARE(CheckedRowTexts(studio, "VerticalTableSales/Records").value(2).section('|', -1), QString("8,595,549"));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioTableFocused")));
    // Grouped by region (the header dragged onto the group-by box): nothing is asked.
    QVERIFY(studio.Ok("drag TableSales/TableView/Records/Header 60 10 TableSales/TableView/GroupByBox 50 10"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(CheckedRowTexts(studio, "TableSales/Records").value(0).section(' ', 0, 0), QString("Region:"));
    QCOMPARE(studio.Ask("sent").value("requests").toArray(), QJsonArray());
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioTableGrouped")));
    QVERIFY(studio.QuitCleanly());
  }

  // As Demo, a designer, out of design mode in the presenter, started with HOST= and PORT= that
  // name the server where its settings name another port: a click on an item's row (not on its
  // box) ticks it; "=", "[" and "]" typed into the field filter's text are dropped; a header
  // sort is the user's own, so File > Close asks nothing, closes the start worksheet and keeps
  // the sort in the user's view settings.
  void presenterRunModeIsTheUsers() {
    QVERIFY(PutWorksheet("App", "Roads", [](QString& ioText) {
      const qsizetype at = ioText.indexOf("object FilterRevenue: TIntFieldFilter");
      ioText.insert(ioText.indexOf('\n', at) + 1, "        FilterKind = fkText\r\n");
    }));
    TUiProcess calverin;
    const QString home = Home("roads");
    QVERIFY(StartPresenter(calverin, home, {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port())}, "Roads", 1));
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("idle"));
    // The row's text, right of its box.
    QVERIFY(calverin.Ok("click FilterRegion"));
    QVERIFY(calverin.OkSoon("rows DesktopItemsFilterForm/ListView"));
    QPoint china = calverin.Row("DesktopItemsFilterForm/ListView", 0, "China", 60);
    QVERIFY(!china.isNull());
    QVERIFY(calverin.Ok(QString("click DesktopItemsFilterForm/ListView %1 %2").arg(china.x()).arg(china.y())));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY2(CheckedRowTexts(calverin, "DesktopItemsFilterForm/ListView").contains("+China"),
             qPrintable(CheckedRowTexts(calverin, "DesktopItemsFilterForm/ListView").join(",")));
    QVERIFY(calverin.Ok(QString("click DesktopItemsFilterForm/ListView %1 %2").arg(china.x()).arg(china.y())));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(CheckedRowTexts(calverin, "DesktopItemsFilterForm/ListView").contains("China"));
    QVERIFY(calverin.Ok("click DesktopItemsFilterForm/ButtonCancel"));
    QVERIFY(calverin.Ok("idle"));
    // The field filter's text.
    QVERIFY(calverin.Ok("click FilterRevenue"));
    QVERIFY(calverin.OkSoon("type DesktopFieldFilterForm/EditString a=b]c"));
    QVERIFY2(calverin.Tree().contains("\"name\":\"EditString\",\"text\":\"abc\""),
             calverin.Tree().right(3000).constData());
    QVERIFY(calverin.Ok("grab DesktopFieldFilterForm " + ShotPath("PresenterFieldFilterText")));
    QVERIFY(calverin.Ok("click DesktopFieldFilterForm/ButtonCancel"));
    QVERIFY(calverin.Ok("idle"));
    // The tree filter's entries, indented by level: three blanks a level.
    QJsonArray rows;
    ShowTreeFilter(calverin, "DesktopTreeFilterForm", "ListView", "PresenterTreeFilter", rows);
    QVERIFY(rows.size() > 2);
    QCOMPARE(rows[1].toObject().value("texts").toArray()[0].toString(), QString("   Fruit"));
    // The customize window groups by region, a header sort: the tab's caption gets no "*".
    const QByteArray unmarked = "\"tabs\":[\"Roads\"]";
    QVERIFY(calverin.Tree().contains(unmarked));
    QVERIFY(calverin.Ok("click StartForm/TableSales 40 60 right"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("trigger PopupMenuCustomize"));
    QVERIFY(calverin.OkSoon("click DesktopTableForm/CheckGroup0"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click DesktopTableForm/ButtonClose"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(Settled(calverin));
    QVERIFY2(calverin.Tree().contains(unmarked), "the customize window marked the worksheet");
    QVERIFY(calverin.Ok("header StartForm/TableSales 3"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(Settled(calverin));
    QVERIFY2(calverin.Tree().contains(unmarked), "the header sort marked the worksheet");
    CloseStartWorksheet(calverin);
    const QStringList settings = FilesNamed(home, "Demo_*Roads*");
    QVERIFY2(settings.size() == 1, qPrintable(FilesNamed(home, "*").join("\n----\n").left(3000)));
    QVERIFY2(settings[0].contains("Sort=Asc", Qt::CaseInsensitive), qPrintable(settings[0]));
    QVERIFY(calverin.Quit());
  }

  // On a phone the customize window of a table lies inside the phone's screen, with controls a
  // finger can hit.
  void phoneCustomizeFitsTheScreen() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("phonecustomize"), {"--form-factor=phone"}));
    QVERIFY(calverin.Ok("click StartForm/TableSales 40 60 right"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("trigger PopupMenuCustomize"));
    QVERIFY(calverin.OkSoon("select AppTableForm/ListView 1 0"));
    const QRect screen = GeometryOf(calverin, "StartForm"), form = GeometryOf(calverin, "AppTableForm");
    QVERIFY2(screen.contains(form), qPrintable(QString("%1,%2 %3x%4 in %5,%6 %7x%8")
                                                   .arg(form.x())
                                                   .arg(form.y())
                                                   .arg(form.width())
                                                   .arg(form.height())
                                                   .arg(screen.x())
                                                   .arg(screen.y())
                                                   .arg(screen.width())
                                                   .arg(screen.height())));
    QVERIFY(calverin.Ok("grab AppTableForm " + ShotPath("PhoneCustomize")));
    // A text column (Product) can be grouped, a number column (Quantity) summed: every control
    // is shown for one of them.
    QStringList shown;
    for (const int row : {1, 3}) {
      QVERIFY(calverin.Ok(QString("select AppTableForm/ListView %1 0").arg(row)));
      QVERIFY(calverin.Ok("idle"));
      for (const char* control :
           {"ButtonUp", "ButtonDown", "EditVisible", "EditGroup", "EditSum", "EditWidth", "EditSort", "ButtonOK"}) {
        const QRect r = GeometryOf(calverin, control);
        if (!r.isValid()) continue;
        shown << control;
        QVERIFY2(r.height() >= 40, qPrintable(control + QString(" %1 high").arg(r.height())));
      }
    }
    shown.removeDuplicates();
    QCOMPARE(shown.size(), 8);
    QVERIFY(calverin.Ok("click AppTableForm/ButtonOK"));
    QVERIFY(calverin.Quit());
  }

  // A designer closes the start worksheet with File > Close also out of design mode; its view
  // settings are written then. File > Save shows the file's new size in the worksheets pane (the
  // stored file carries blank lines that the studio does not write again). The palette keeps
  // its pictures in the Black look.
  void studioClosesItsStartWorksheet() {
    QVERIFY(PutWorksheet("Studio", "Roads", [](QString& ioText) { ioText += QString("\n").repeated(40000); }));
    TUiProcess studio;
    const QString home = Home("studioroads");
    QVERIFY(StartStudio(studio, home, "Roads"));
    auto size = [&studio] {
      for (const auto& r : studio.Ask("rows WorkFilesFrame/Tree").value("rows").toArray())
        if (r.toObject().value("texts").toArray().at(1).toString() == "Roads")
          return r.toObject().value("texts").toArray().at(2).toString();
      return QString();
    };
    const QString stored = size();
    QVERIFY(stored.endsWith(" KB"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    const QString saved = size();
    QVERIFY2(saved.endsWith(" KB") && saved.section(' ', 0, 0).toInt() < stored.section(' ', 0, 0).toInt() - 30,
             qPrintable(stored + " then " + saved));
    QVERIFY(studio.Ok("grab WorkObjectsFrame " + ShotPath("StudioPaletteDefault")));
    QVERIFY(studio.Ok("trigger MenuSkinBlack"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioBlack")));
    QVERIFY(studio.Ok("grab WorkObjectsFrame " + ShotPath("StudioPaletteBlack")));
    // The palette's pictures are drawn light on the dark look: a light pixel left of the text
    // of an entry's row (the text itself begins at about 66).
    const QPoint filter = studio.Row("WorkObjectsFrame", 1, "ItemsFilter", 0);
    QVERIFY(!filter.isNull());
    const QImage palette(ShotPath("StudioPaletteBlack"));
    int light = 0;
    for (int x = 30; x < 62; ++x)
      for (int y = filter.y() - 6; y <= filter.y() + 6; ++y) light += qGray(palette.pixel(x, y)) > 150 ? 1 : 0;
    QVERIFY2(light > 5, qPrintable(QString::number(light)));
    // The table's light grey header keeps dark captions on the dark look ("Region" stands left of
    // its column's filter button).
    for (int i = 0; i < 4; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab TableSales/TableView/Records/Header " + ShotPath("StudioTableHeaderBlack")));
    const QImage header(ShotPath("StudioTableHeaderBlack"));
    int dark = 0;
    for (int x = 0; x < std::min(80, header.width()); ++x)
      for (int y = 0; y < header.height(); ++y) dark += qGray(header.pixel(x, y)) < 100 ? 1 : 0;
    QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    // Round past the last page (the gauges') to the first.
    for (int i = 0; i < 5; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("trigger MenuSkinDefault"));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    // Out of design mode the tree's customize window takes another value field: the user's own,
    // the tab's caption gets no "*".
    const QByteArray unmarked = "\"tabs\":[\"Roads\"]";
    QVERIFY(studio.Tree().contains(unmarked));
    for (int i = 0; i < 2; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("click TreeSales 40 100 right"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectCustomize"));
    QVERIFY(studio.OkSoon("select WinCustomizeForm/GridFieldsViewField0 1"));
    QVERIFY(studio.Ok("click WinCustomizeForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    QVERIFY2(studio.Tree().contains(unmarked), "the customize window marked the worksheet");
    // The tree filter's entries, indented by level: a group's name stands right of its sum's.
    QJsonArray rows;
    ShowTreeFilter(studio, "WinTreeFilterForm", "TreeList", "StudioTreeFilter", rows);
    QVERIFY(rows.size() > 2);
    QCOMPARE(rows[1].toObject().value("level").toInt(), 1);
    QVERIFY2(rows[1].toObject().value("rect").toArray()[0].toInt() >
                 rows[0].toObject().value("rect").toArray()[0].toInt() + 10,
             QJsonDocument(rows).toJson(QJsonDocument::Compact).left(600).constData());
    CloseStartWorksheet(studio);
    QCOMPARE(FilesNamed(home, "Demo_*Roads*").size(), 1);
    QVERIFY(studio.QuitCleanly());
  }

  // The start worksheet's print and export buttons, its input table and its revenue and storage
  // filters, as a user of the worksheet reaches them: Print prints the table and the tree under
  // the worksheet's caption, each on a page of its own (to the PDF of ZELQ_PRINT_TO); Print table
  // the table alone; Export table writes what it shows through the save dialog; a quantity typed
  // into the input table is stored for its region, product and day and read back by Refresh; the
  // revenue filter narrows the table, the storage filter the tree.
  void studioPrintsExportsAndTakesInput() {
    TUiProcess studio;
    const QString pdf = FRoot.path() + "/StudioPrint.pdf";
    QVERIFY(StartStudio(studio, Home("studio-output"), "Start", pdf));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab GridButtons " + ShotPath("StudioButtons")));
    for (const char* b : {"ButtonPrint", "ButtonPrintTable", "ButtonExportTable", "ButtonExportTree"}) {
      const QSize size = studio.SizeOf(b);
      QVERIFY2(size.width() >= 100 && size.height() >= 28, b);
    }

    QVERIFY(studio.Ok("click ButtonPrint"));
    QVERIFY(Written(pdf));
    QString text = PdfText(pdf);
    QVERIFY2(text.contains("Demonstration sales") && text.contains("Revenue by region and product") &&
                 text.contains("Carrot") && text.contains("Europe"),
             qPrintable(text.left(2000)));
    QVERIFY2(text.indexOf("Revenue by region and product") < text.indexOf("Europe"), qPrintable(text.left(2000)));
    QVERIFY(PdfPages(pdf) >= 2);
    // The page break: the tree starts a page of its own, below no rows of the table.
    const QStringList pages = text.split('\f');
    const auto areas = std::find_if(pages.begin(), pages.end(), [](const QString& p) { return p.contains("Europe"); });
    QVERIFY2(areas != pages.end(), qPrintable(text.right(2000)));
    for (const char* product : {"Apple", "Pear", "Cherry", "Plum", "Carrot", "Potato", "Tomato", "Cucumber", "Juice",
                                "Lemonade", "Tea", "Coffee"})
      QVERIFY2(!areas->contains(product), qPrintable(*areas));
    ProgramOutput("pdftoppm", {"-png", "-r", "50", "-f", "1", "-singlefile", pdf, ShotPath("StudioPrint").chopped(4)});
    QVERIFY(QFile::remove(pdf));
    QVERIFY(studio.Ok("click ButtonPrintTable"));
    QVERIFY(Written(pdf));
    text = PdfText(pdf);
    QVERIFY2(text.contains("Revenue by region and product") && text.contains("Spain") &&
                 !text.contains("Demonstration sales") && !text.contains("Europe"),
             qPrintable(text.left(2000)));

    // Export table: the save dialog, its CSV kind chosen, a name without extension.
    QVERIFY(studio.Ok("click ButtonExportTable"));
    QVERIFY(studio.TreeHolds("\"name\":\"SaveDialog\""));
    QVERIFY(studio.Ok("select SaveDialog/fileTypeCombo 2"));
    const QString csv = FRoot.path() + "/StudioSales";
    QVERIFY(studio.Ok("type SaveDialog/fileNameEdit " + csv));
    QVERIFY(studio.Ok("grab SaveDialog " + ShotPath("StudioExportDialog")));
    QVERIFY(studio.Ok("key SaveDialog/fileNameEdit Return"));
    QVERIFY(Written(csv + ".csv"));
    const QString exported = FileText(csv + ".csv");
    QVERIFY2(exported.contains("Region") && exported.contains("Spain") && exported.contains("Carrot") &&
                 exported.contains("1,001,264"),
             qPrintable(exported.left(1000)));

    // Export tree: its rows as text, the areas with their sums.
    QVERIFY(studio.Ok("click ButtonExportTree"));
    QVERIFY(studio.TreeHolds("\"name\":\"SaveDialog\""));
    const QString tree = FRoot.path() + "/StudioTree.txt";
    QVERIFY(studio.Ok("type SaveDialog/fileNameEdit " + tree));
    QVERIFY(studio.Ok("key SaveDialog/fileNameEdit Return"));
    QVERIFY(Written(tree));
    const QString exportedTree = FileText(tree);
    QVERIFY2(exportedTree.contains("World") && exportedTree.contains("Europe") && exportedTree.contains("Germany"),
             qPrintable(exportedTree.left(1000)));

    // The input page: Spain's carrots on the last day of 2024, typed over and stored.
    for (int i = 0; i < 5; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.OkSoon("rows TableInput/Records"));
    QStringList rows = CheckedRowTexts(studio, "TableInput/Records");
    const int spain = RowStarting(rows, "Spain|Carrot");
    QVERIFY2(spain >= 0, qPrintable(rows.join(" / ")));
    const QString quantity = rows[spain].section('|', 2, 2).remove(',');
    QVERIFY2(quantity.toInt() > 0 && quantity != "450", qPrintable(rows[spain]));
    QVERIFY(studio.Ok("sent"));
    // The region is no value to type over: its cell takes no edit.
    const QJsonObject region = studio.Ask(QString("edit TableInput/Records %1 0 Nowhere").arg(spain));
    QCOMPARE(region.value("error").toString(), QString("The cell is read-only"));
    QVERIFY(studio.Ok(QString("edit TableInput/Records %1 2 450").arg(spain)));
    QVERIFY(studio.Ok("idle"));
    const QByteArray sent = QJsonDocument(studio.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("\"SET RECORD\",\"TABLE=[Sales]\"") && sent.contains("\"VALUE=[Quantity].[450]\"") &&
                 sent.contains("\"ITEM=[Region].[Spain]\",\"ITEM=[Product].[Carrot]\",\"ITEM=[Day].[2024-12-31]\""),
             sent.constData());
    QVERIFY(studio.Ok("trigger MenuDatabaseRefresh"));
    QVERIFY(Settled(studio));
    rows = CheckedRowTexts(studio, "TableInput/Records");
    const int stored = RowStarting(rows, "Spain|Carrot");
    QVERIFY2(stored >= 0 && rows[stored].startsWith("Spain|Carrot|450|"), qPrintable(rows.join(" / ")));
    QVERIFY(studio.Ok("grab PageControlTour " + ShotPath("StudioInputStored")));
    // The quantity it had, typed back: the other tests see the sales as the build made them.
    QVERIFY(studio.Ok(QString("edit TableInput/Records %1 2 %2").arg(stored).arg(quantity)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(QJsonDocument(studio.Ask("sent")).toJson().contains("VALUE=[Quantity].[" + quantity.toUtf8() + "]"));

    // The revenue filter: only the days above 500 count, so fewer rows are left.
    for (int i = 0; i < 8; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    const int before = int(CheckedRowTexts(studio, "TableSales/Records").size());
    QVERIFY(studio.Ok("click FilterRevenue"));
    QVERIFY(studio.OkSoon("grab WinFieldFilterForm " + ShotPath("StudioRevenueFilter")));
    // A number field's operators: Equal, Unequal, Greater, …
    QVERIFY(studio.Ok("select WinFieldFilterForm/EditOperator 2 0"));
    QVERIFY2(studio.Tree().contains("\"name\":\"EditOperator\",\"text\":\"Greater\""), studio.Tree().constData());
    QVERIFY(studio.Ok("type WinFieldFilterForm/EditNumber 500"));
    QVERIFY(studio.Ok("click WinFieldFilterForm/ButtonOK"));
    QVERIFY(Settled(studio));
    const QStringList narrowed = CheckedRowTexts(studio, "TableSales/Records");
    QVERIFY2(!narrowed.isEmpty() && narrowed.size() < before, qPrintable(QString::number(narrowed.size())));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioRevenueFiltered")));

    // The storage filter: the tree sums only the products kept cool.
    for (int i = 0; i < 7; ++i) QVERIFY(studio.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(studio.Ok("idle"));
    const QString world = CheckedRowTexts(studio, "TreeSales").value(0);
    QVERIFY2(world.startsWith("World|"), qPrintable(world));
    QVERIFY(studio.Ok("click FilterStorage"));
    QVERIFY(studio.OkSoon("type WinAttributesFilterForm/EditStorage Cool"));
    QVERIFY(studio.Ok("grab WinAttributesFilterForm " + ShotPath("StudioStorageFilter")));
    QVERIFY(studio.Ok("click WinAttributesFilterForm/ButtonOK"));
    QVERIFY(Settled(studio));
    const QString cool = CheckedRowTexts(studio, "TreeSales").value(0);
    QVERIFY2(cool.startsWith("World|") && cool != world, qPrintable(cool));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioStorageFiltered")));
    // The filters chosen are the worksheet's now ("Start*"): quitting would ask whether to save
    // them, so the program is ended as it stands.
  }

  // Calverin's start worksheet: its share buttons save the table's and the tree's pictures through
  // the save dialog; a quantity typed into the input tab's table and tree is stored for its
  // region, product and day and read back by Refresh; the revenue filter narrows the table, the
  // storage filter the tree.
  void presenterSharesAndTakesInput() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("presenter-output"), {}));
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));  // the worksheet as its users see it
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("grab GridButtons " + ShotPath("PresenterButtons")));
    for (const char* share : {"Table", "Tree"}) {
      const QString button = QString("ButtonShare") + share;
      const QSize size = calverin.SizeOf(button);
      QVERIFY2(size.width() >= 100 && size.height() >= 28, qPrintable(button));
      QVERIFY(calverin.Ok("click " + button));
      const QString file = FRoot.path() + "/Presenter" + share;
      QVERIFY(calverin.OkSoon("type SaveDialog/fileNameEdit " + file));
      QVERIFY(calverin.Ok("key SaveDialog/fileNameEdit Return"));
      QVERIFY(Written(file + ".jpg"));
      QVERIFY(FileBytes(file + ".jpg").startsWith("\xFF\xD8"));
    }

    // The input tab: Spain's carrots on the last day of 2024, typed over and stored.
    QVERIFY(calverin.Ok("key TabControlTour Ctrl+Tab"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(Settled(calverin));
    QStringList rows = CheckedRowTexts(calverin, "StartForm/TableInput");
    const int spain = RowStarting(rows, "Spain|Carrot");
    QVERIFY2(spain >= 0, qPrintable(rows.join(" / ")));
    const QString quantity = rows[spain].section('|', 2, 2).remove(',');
    QVERIFY2(quantity.toInt() > 0 && quantity != "450", qPrintable(rows[spain]));
    QVERIFY(calverin.Ok("sent"));
    QVERIFY(calverin.Ok(QString("edit StartForm/TableInput %1 2 450").arg(spain)));
    QVERIFY(calverin.Ok("idle"));
    QByteArray sent = QJsonDocument(calverin.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("[\"SET RECORD\",\"TABLE=[Sales]\",\"VALUE=[Quantity].[450]\"") &&
                 sent.contains("\"ITEM=[Region].[Spain]\",\"ITEM=[Product].[Carrot]\",\"ITEM=[Day].[2024-12-31]\""),
             sent.constData());
    // The tree: Germany's apples on the same day.
    rows = CheckedRowTexts(calverin, "StartForm/TreeInput");
    const int apple = int(rows.indexOf(QRegularExpression("^ *Apple\\|.*")));
    QVERIFY2(apple >= 0, qPrintable(rows.join(" / ")));
    const QString apples = rows[apple].section('|', 1, 1).remove(',');
    QVERIFY(calverin.Ok(QString("edit StartForm/TreeInput %1 1 77").arg(apple)));
    QVERIFY(calverin.Ok("idle"));
    sent = QJsonDocument(calverin.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("[\"SET RECORD\",\"TABLE=[Sales]\",\"VALUE=[Quantity].[77]\"") &&
                 sent.contains("\"ITEM=[Product].[Apple]\"") && sent.contains("\"ITEM=[Region].[Germany]\"") &&
                 sent.contains("\"ITEM=[Day].[2024-12-31]\""),
             sent.constData());
    QVERIFY(calverin.Ok("trigger MenuDatabaseRefresh"));
    QVERIFY(Settled(calverin));
    rows = CheckedRowTexts(calverin, "StartForm/TableInput");
    const int stored = RowStarting(rows, "Spain|Carrot");
    QVERIFY2(rows.value(stored).startsWith("Spain|Carrot|450|"), qPrintable(rows.join(" / ")));
    rows = CheckedRowTexts(calverin, "StartForm/TreeInput");
    QVERIFY2(rows.value(apple).trimmed().startsWith("Apple|77"), qPrintable(rows.join(" / ")));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterInputStored")));
    // The quantities they had, typed back.
    QVERIFY(calverin.Ok(QString("edit StartForm/TableInput %1 2 %2").arg(stored).arg(quantity)));
    QVERIFY(calverin.Ok(QString("edit StartForm/TreeInput %1 1 %2").arg(apple).arg(apples.isEmpty() ? "0" : apples)));
    QVERIFY(calverin.Ok("idle"));
    sent = QJsonDocument(calverin.Ask("sent")).toJson(QJsonDocument::Compact);
    QVERIFY2(sent.contains("VALUE=[Quantity].[" + quantity.toUtf8() + "]"), sent.constData());

    // The revenue filter narrows the table, the storage filter the tree.
    QVERIFY(calverin.Ok("key TabControlTour Ctrl+Shift+Tab"));
    QVERIFY(calverin.Ok("idle"));
    const int before = int(CheckedRowTexts(calverin, "StartForm/TableSales").size());
    QVERIFY(calverin.Ok("click FilterRevenue"));
    QVERIFY(calverin.OkSoon("select DesktopFieldFilterForm/EditCompare 2 0"));
    QVERIFY(calverin.Ok("type DesktopFieldFilterForm/EditDouble 500"));
    QVERIFY(calverin.Ok("grab DesktopFieldFilterForm " + ShotPath("PresenterRevenueFilter")));
    QVERIFY(calverin.Ok("click DesktopFieldFilterForm/ButtonOK"));
    QVERIFY(Settled(calverin));
    QCOMPARE(calverin.Ask("query FilterRevenue").value("lines").toArray(),
             Strings({"FILTERFIELD=[Revenue].[Greater].[500]"}));
    const int narrowed = int(CheckedRowTexts(calverin, "StartForm/TableSales").size());
    QVERIFY2(narrowed > 0 && narrowed < before, qPrintable(QString("%1 of %2").arg(narrowed).arg(before)));
    const QString world = CheckedRowTexts(calverin, "StartForm/TreeSales").value(0);
    QVERIFY(calverin.Ok("click FilterStorage"));
    QVERIFY(calverin.OkSoon("type DesktopAttributesFilterForm/EditStorage Cool"));
    QVERIFY(calverin.Ok("grab DesktopAttributesFilterForm " + ShotPath("PresenterStorageFilter")));
    QVERIFY(calverin.Ok("click DesktopAttributesFilterForm/ButtonOK"));
    QVERIFY(Settled(calverin));
    const QString cool = CheckedRowTexts(calverin, "StartForm/TreeSales").value(0);
    QVERIFY2(cool.startsWith("World|") && cool != world, qPrintable(world + " / " + cool));
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterFiltered")));
  }
};

QTEST_MAIN(DemoWorksheetsUi)
#include "DemoWorksheetsUi.moc"
