// Charts and key figures of both programs on a worksheet of their own, driven from outside
// (--ui-test) against a real server serving the demonstration's sales: what the chart draws is
// the reply the server gives to the very lines the program sent; a click on a region's bar
// drills down into the region filter, and the value that the filter narrows shows that region's
// total; a division button divides the value by a thousand and says so; the grid chart's editor
// lists what the server says of the table, and its series' pattern is chosen through the
// inspector. Pictures under screenshots/charts.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

QString ShotPath(const QString& iName) { return ScreenshotPath("charts", iName); }

QString SourceText(const QString& iFile) {
  QFile f(ZELQ_SOURCE_DIR "/tests/data/charts/" + iFile);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).replace("\r\n", "\n") : QString();
}

// The number a shown text stands for: its digits, a leading minus and the decimal point
// (English separators).
double Figure(QString iText) {
  static const QRegularExpression other("[^0-9.\\-]");
  return iText.remove(other).toDouble();
}

// The name of the widget below iName (itself included) that shows a model as "data".
QJsonObject DataNode(const QJsonObject& iNode) {
  if (iNode.contains("data")) return iNode;
  for (const QJsonValue& c : iNode.value("children").toArray())
    if (QJsonObject f = DataNode(c.toObject()); !f.isEmpty()) return f;
  return {};
}

}  // namespace

class ChartsWorksheetsUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home);
    return home;
  }

  bool Connect(client::TConnection& oConnection) { return FServer->Connect(oConnection, "Demo", "vuro", "Demo"); }

  // iText stored as the worksheet iPath ("Studio\…" or "App\…").
  bool PutWorksheet(const QString& iPath, const QString& iText) {
    if (iText.isEmpty()) return false;
    client::TConnection c = FServer->Connection();
    if (!Connect(c)) return false;
    client::TCommand set(c, true);
    const bool ok = set.Run(client::SetFileRequest(iPath.toStdString(), iText.toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // The studio logged on as Demo to the worksheet, which shows its grid chart.
  bool StartStudio(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet) {
    return oProgram.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Demo", "PASSWORD=vuro",
                           "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                          Home(iHome)) &&
           oProgram.OkSoon("click WinLogonForm/ButtonOK") && oProgram.TreeHolds("\"name\":\"ChartRegions\"");
  }

  // The requests the program sends until it has been still for two seconds, within a minute.
  static QJsonArray Requests(TUiProcess& iProgram) {
    QJsonArray all;
    int still = 0;
    for (int i = 0; i < 120 && still < 4; ++i) {
      const QJsonArray sent = iProgram.Ask("sent").value("requests").toArray();
      for (const QJsonValue& r : sent) all.append(r);
      still = sent.isEmpty() ? still + 1 : 0;
      QTest::qWait(500);
    }
    return all;
  }
  // The lines of the first request that holds every line of iLines.
  static std::vector<std::string> RequestWith(const QJsonArray& iRequests, const QStringList& iLines) {
    for (const QJsonValue& r : iRequests) {
      const QJsonArray lines = r.toArray();
      if (!std::all_of(iLines.begin(), iLines.end(), [&](const QString& l) { return lines.contains(l); })) continue;
      std::vector<std::string> out;
      // The session line is masked; the test's own command adds its own.
      for (const QJsonValue& l : lines)
        if (!l.toString().startsWith("UID=")) out.push_back(l.toString().toStdString());
      return out;
    }
    return {};
  }

  // The widget of that name as the tree shows it, with its model, once it has one with points.
  static QJsonObject Drawn(TUiProcess& iProgram, const QString& iName) {
    for (int i = 0; i < 100; ++i, QTest::qWait(100)) {
      const QJsonObject node = DataNode(iProgram.Node(iName));
      const QJsonArray series = node.value("data").toObject().value("series").toArray();
      if (!series.isEmpty() && !series[0].toObject().value("points").toArray().isEmpty()) return node;
    }
    return {};
  }
  static QString ValueText(TUiProcess& iProgram, const QString& iName) {
    return DataNode(iProgram.Node(iName)).value("data").toObject().value("text").toString();
  }
  // The value shows a text other than iOld within about ten seconds; that text.
  static QString ValueTextSoon(TUiProcess& iProgram, const QString& iName, const QString& iOld) {
    QString text;
    for (int i = 0; i < 100 && (text = ValueText(iProgram, iName)) == iOld; ++i) QTest::qWait(100);
    return text;
  }

  // What the server answers to iLines, asked as the user Demo: the records' texts of the field
  // iCategory, and the numbers of each field of iNumbers.
  bool Reply(const std::vector<std::string>& iLines, const QString& iCategory, const QStringList& iNumbers,
             QStringList& oCategories, QList<QList<double>>& oNumbers) {
    client::TConnection c = FServer->Connection();
    if (iLines.empty() || !Connect(c)) return false;
    client::TCommand command(c, true);
    bool ok = command.Run(iLines);
    const client::TCommandTable& t = command.Table();
    const int category = t.FindIndex(iCategory.toStdString());
    ok = ok && category >= 0;
    for (int r = 0; ok && r < t.RecordCount(); ++r) {
      std::string scratch;
      oCategories << QString::fromStdString(std::string(t.AsText(r, category, scratch)));
    }
    for (const QString& field : iNumbers) {
      const int number = t.FindIndex(field.toStdString());
      ok = ok && number >= 0;
      QList<double> numbers;
      for (int r = 0; ok && r < t.RecordCount(); ++r) numbers << t.Number(r, number);
      oNumbers << numbers;
    }
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // The chart draws the reply to its request (the one that asks the regions and iSums): one
  // category a record, each series' points the record's numbers of its field; every point has
  // its rectangle.
  void CheckChartIsTheReply(const QJsonObject& iChart, const QJsonArray& iRequests, const QStringList& iSums,
                            const QStringList& iFields, QStringList& oCategories, QList<QList<double>>& oNumbers) {
    const std::vector<std::string> lines =
        RequestWith(iRequests, QStringList{"DIMENSION=[Region].[Region].[]"} + iSums);
    const QByteArray sent = QJsonDocument(iRequests).toJson(QJsonDocument::Compact);
    QVERIFY2(!lines.empty(), sent.constData());
    QVERIFY2(Reply(lines, "Region", iFields, oCategories, oNumbers), sent.constData());
    const QJsonObject data = iChart.value("data").toObject();
    QStringList categories;
    for (const QJsonValue& c : data.value("categories").toArray()) categories << c.toString();
    QCOMPARE(categories, oCategories);
    const QJsonArray series = data.value("series").toArray();
    QCOMPARE(series.size(), iFields.size());
    for (qsizetype f = 0; f < iFields.size(); ++f) {
      QList<double> points;
      for (const QJsonValue& p : series[f].toObject().value("points").toArray()) points << p.toDouble();
      QVERIFY2(points == oNumbers[f], qPrintable(iFields[f]));
      QCOMPARE(series[f].toObject().value("rects").toArray().size(), oNumbers[f].size());
    }
  }

  // A click on the bar of the region at iIndex; the filter then names it and the value shows
  // its revenue. Then the division button's 1,000: its caption and the value divided.
  void DrillDownAndDivide(TUiProcess& iProgram, const QJsonObject& iChart, const QStringList& iCategories,
                          const QList<double>& iNumbers, const QString& iValue, const QString& iButton,
                          const QString& iDivisions, const QString& iShot) {
    const int index = int(iCategories.indexOf("France"));
    QVERIFY2(index >= 0, qPrintable(iCategories.join(",")));
    const QJsonArray rect = iChart.value("data")
                                .toObject()
                                .value("series")
                                .toArray()
                                .at(0)
                                .toObject()
                                .value("rects")
                                .toArray()
                                .at(index)
                                .toArray();
    QVERIFY(rect.size() == 4 && rect[2].toDouble() > 1 && rect[3].toDouble() > 1);
    const QString before = ValueText(iProgram, iValue);
    QCOMPARE(Figure(before), std::round(std::accumulate(iNumbers.begin(), iNumbers.end(), 0.0)));
    const int x = int(rect[0].toDouble() + rect[2].toDouble() / 2),
              y = int(rect[1].toDouble() + rect[3].toDouble() / 2);
    QVERIFY(iProgram.Ok(QString("click %1 %2 %3").arg(iChart.value("name").toString()).arg(x).arg(y)));
    QVERIFY(iProgram.Ok("idle"));
    QCOMPARE(iProgram.Ask("query FilterRegion").value("lines").toArray(), QJsonArray({"FILTER=[Region].[France]"}));
    const QString france = ValueTextSoon(iProgram, iValue, before);
    QCOMPARE(Figure(france), std::round(iNumbers[index]));
    QVERIFY(iProgram.Ok("grab " + iValue + " " + ShotPath(iShot + "ValueFrance")));

    QVERIFY(iProgram.Ok("click " + iButton));
    QVERIFY(iProgram.OkSoon("select EditorDivisionForm/" + iDivisions + " 1 0"));
    QVERIFY(iProgram.Ok("grab EditorDivisionForm " + ShotPath(iShot + "Division")));
    QVERIFY(iProgram.Ok("click EditorDivisionForm/ButtonOK"));
    QVERIFY(iProgram.Ok("idle"));
    const QString divided = ValueTextSoon(iProgram, iValue, france);
    QCOMPARE(iProgram.Node(iButton).value("text").toString(), QString("[1,000]"));
    QVERIFY2(std::abs(Figure(divided) - iNumbers[index] / 1000) <= 0.5, qPrintable(divided + " / " + france));
    QVERIFY(iProgram.Ok("grab " + iValue + " " + ShotPath(iShot + "ValueThousands")));
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void studioChartDrillsDownAndDivides() {
    QVERIFY(PutWorksheet("Studio\\Charts", SourceText("StudioCharts.txt")));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, "studio", "Charts"));
    const QJsonArray requests = Requests(studio);
    const QJsonObject chart = Drawn(studio, "ChartRegions");
    QVERIFY2(!chart.isEmpty(), studio.Tree().constData());
    QStringList categories, multiCategories;
    QList<QList<double>> numbers, multiNumbers;
    CheckChartIsTheReply(chart, requests, {"SUM=[Revenue].[Revenue].[Default]"}, {"Revenue"}, categories, numbers);
    if (QTest::currentTestFailed()) return;
    // The multi chart: a bar and a line series from one reply.
    const QJsonObject multi = Drawn(studio, "MultiRegions");
    QVERIFY2(!multi.isEmpty(), studio.Tree().constData());
    CheckChartIsTheReply(multi, requests, {"SUM=[Quantity].[Quantity].[Default]"}, {"Revenue", "Quantity"},
                         multiCategories, multiNumbers);
    if (QTest::currentTestFailed()) return;
    const QJsonArray kinds = multi.value("data").toObject().value("series").toArray();
    QCOMPARE(kinds[0].toObject().value("kind").toString(), QString("Bar"));
    QCOMPARE(kinds[1].toObject().value("kind").toString(), QString("Line"));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioCharts")));
    // Out of design mode, as the worksheet's users see it: a click is no selection.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    DrillDownAndDivide(studio, Drawn(studio, "ChartRegions"), categories, numbers[0], "ValueRevenue", "ButtonDivision",
                       "GridDivisionsView", "Studio");
    studio.Ask("quit");
  }

  // The grid chart's editor asks the real server for the table's fields and the dimensions, and
  // its New list of numbers offers the number fields the server names.
  void studioChartEditorListsTheServersFields() {
    QVERIFY(PutWorksheet("Studio\\Editor", SourceText("StudioCharts.txt")));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, "editor", "Editor"));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("click DesignPageControl/ChartRegions 200 150 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorChartForm\""));
    QVERIFY(studio.Ok("click EditorChartForm/PageControl 180 12"));
    // A sub-menu's list is filled when it opens: the keys open it as a user's do.
    QVERIFY(studio.Ok("click EditorChartForm/MenuSeriesNew"));
    QVERIFY(studio.Ok("key MenuSeriesNewMenu Down"));
    QVERIFY(studio.Ok("key MenuSeriesNewMenu Down"));
    QVERIFY(studio.Ok("key MenuSeriesNewMenu Right"));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray requests = Requests(studio);
    const QByteArray sent = QJsonDocument(requests).toJson(QJsonDocument::Compact);
    QVERIFY2(!RequestWith(requests, {"SHOW TABLE FIELDS", "TABLE=[Sales]"}).empty(), sent.constData());
    QVERIFY2(!RequestWith(requests, {"SHOW DIMENSIONS"}).empty(), sent.constData());
    // The server's fields of Sales.
    client::TConnection c = FServer->Connection();
    QVERIFY(Connect(c));
    client::TCommand fields(c, true);
    QVERIFY(fields.Run({"SHOW TABLE FIELDS", "TABLE=[Sales]"}));
    QStringList names;
    const int field = fields.Table().FindIndex("Name");
    QVERIFY(field >= 0);
    for (int r = 0; r < fields.Table().RecordCount(); ++r) {
      std::string scratch;
      names << QString::fromStdString(std::string(fields.Table().AsText(r, field, scratch)));
    }
    client::TCommand(c, true).Run("DISCONNECT");
    // The entries of the numbers' list, as the menu shows them.
    QStringList offered;
    const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& iNode) {
      for (const QJsonValue& a : iNode.value("actions").toArray())
        if (a.toObject().value("name").toString().startsWith("MenuSeriesNewDoubleList"))
          offered << a.toObject().value("text").toString().remove('&');
      for (const QJsonValue& ch : iNode.value("children").toArray()) walk(ch.toObject());
    };
    for (const QJsonValue& w : studio.Ask("tree").value("windows").toArray()) walk(w.toObject());
    offered.removeDuplicates();
    QVERIFY2(offered.contains("Quantity") && offered.contains("Revenue"), qPrintable(offered.join(",")));
    for (const QString& o : offered) QVERIFY2(names.contains(o), qPrintable(o + " / " + names.join(",")));
    QVERIFY(studio.Ok("key MenuSeriesNewMenu Escape"));
    studio.Ask("quit");
  }

  // The pattern of a chart's series from the inspector's "..." on the series row the chart's
  // editor focuses: Cancel leaves it, the lower left picture makes it filled, and the saved
  // worksheet says so.
  void studioSeriesPatternFromTheInspector() {
    QVERIFY(PutWorksheet("Studio\\Pattern", SourceText("StudioCharts.txt")));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, "pattern", "Pattern"));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("click DesignPageControl/ChartRegions 200 150 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorChartForm\""));
    QVERIFY(studio.Ok("click EditorChartForm/PageControl 180 12"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(studio.OkSoon("select EditorChartForm/GridSeriesView 0 0"), studio.Tree().constData());
    QVERIFY(studio.Ok("idle"));
    // The row's "..." stands at its right end.
    const auto patternRow = [&studio]() -> QJsonArray {
      for (const QJsonValue& r : studio.Ask("rows InspectorTree").value("rows").toArray())
        if (r.toObject().value("texts").toArray().at(0).toString() == "Pattern")
          return r.toObject().value("rect").toArray();
      return {};
    };
    const auto patternText = [&studio]() {
      for (const QJsonValue& r : studio.Ask("rows InspectorTree").value("rows").toArray())
        if (r.toObject().value("texts").toArray().at(0).toString() == "Pattern")
          return r.toObject().value("texts").toArray().at(1).toString();
      return QString();
    };
    QJsonArray rect;
    for (int i = 0; i < 50 && rect.isEmpty(); ++i, QTest::qWait(100)) rect = patternRow();
    QVERIFY2(rect.size() == 4, qPrintable(RowTexts(studio, "InspectorTree").join(" / ")));
    QCOMPARE(patternText(), QString("ptNone"));
    const QString dots = QString("click InspectorTree %1 %2")
                             .arg(rect[0].toInt() + rect[2].toInt() - 8)
                             .arg(rect[1].toInt() + rect[3].toInt() / 2);
    QVERIFY(studio.Ok(dots));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorPatternForm\""));
    QVERIFY(studio.Ok("grab EditorPatternForm " + ShotPath("StudioEditorPatternForm")));
    QVERIFY(studio.Ok("click EditorPatternForm/ButtonCancel"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(patternText(), QString("ptNone"));
    QVERIFY(studio.Ok(dots));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorPatternForm\""));
    QVERIFY(studio.Ok("click EditorPatternForm/ImageFilled"));
    QVERIFY(studio.Ok("idle"));
    for (int i = 0; i < 50 && patternText() != "ptFilled"; ++i) QTest::qWait(100);
    QCOMPARE(patternText(), QString("ptFilled"));
    QVERIFY(studio.Ok("click EditorChartForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QFile saved(FRoot.path() + "/Databases/Demo/Files/Studio/Pattern");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("Pattern = ptFilled"));
    studio.Ask("quit");
  }

  void presenterChartDrillsDownAndDivides() {
    QVERIFY(PutWorksheet("App\\Charts", SourceText("AppCharts.txt")));
    TUiProcess calverin;
    QVERIFY(LogOnPresenter(calverin, Home("presenter"), FServer->Port(), "Charts"));
    QVERIFY(calverin.TreeHolds("\"name\":\"ChartRegions\""));
    const QJsonArray requests = Requests(calverin);
    const QJsonObject chart = Drawn(calverin, "ChartRegions");
    QVERIFY2(!chart.isEmpty(), calverin.Tree().constData());
    QStringList categories;
    QList<QList<double>> numbers;
    CheckChartIsTheReply(chart, requests, {"SUM=[Revenue].[Revenue].[Default]"}, {"Revenue"}, categories, numbers);
    if (QTest::currentTestFailed()) return;
    QVERIFY(calverin.Ok("grab StartForm " + ShotPath("PresenterCharts")));
    QVERIFY(calverin.Ok("trigger MenuViewDesigner"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(Settled(calverin));
    DrillDownAndDivide(calverin, Drawn(calverin, "ChartRegions"), categories, numbers[0], "ValueRevenue",
                       "ButtonDivision", "ListViewDivisions", "Presenter");
    calverin.Ask("quit");
  }
};

QTEST_MAIN(ChartsWorksheetsUi)
#include "ChartsWorksheetsUi.moc"
