// The studio driven from outside (--ui-test) against a real server: a worksheet with a multi
// chart and an items filter, stored with SET FILE, opens filled from the server's CONSOLIDATE
// RECORDS; a click on a bar drills down into the filter, which the chart then filters by; in
// design mode its editor adds a series from the New list through the series type dialog and
// changes a series' type, and the saved worksheet holds both. Pictures of the chart, the editor
// and the dialog.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "MultiChart/MultiChart.h"
#include "StudioUiFixture.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// The "data" of the widget named iName anywhere in the driver's tree.
QJsonObject DataOf(const QJsonValue& iNode, const QString& iName) {
  const QJsonObject o = iNode.toObject();
  if (o.value("name").toString() == iName && o.contains("data")) return o.value("data").toObject();
  for (const char* list : {"windows", "children"})
    for (const QJsonValue& c : o.value(list).toArray())
      if (QJsonObject d = DataOf(c, iName); !d.isEmpty()) return d;
  return {};
}

QJsonArray PointsSoon(designer::test::TUiProcess& iStudio, const QString& iName, const QJsonArray& iWanted) {
  QJsonArray points;
  for (int i = 0; i < 40; ++i) {
    const QJsonArray series = DataOf(iStudio.Ask("tree"), iName).value("series").toArray();
    points = series.isEmpty() ? QJsonArray() : series[0].toObject().value("points").toArray();
    if (points == iWanted) break;
    QTest::qWait(250);
  }
  return points;
}

int RowCount(designer::test::TUiProcess& iStudio, const QString& iPath) {
  return int(iStudio.Ask("rows " + iPath).value("rows").toArray().size());
}

}  // namespace

class MultiChartUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

  bool Send(std::vector<std::string> iLines) {
    client::TCommand c(FServer.Connection, true);
    c.Input() = std::move(iLines);
    return c.Run();
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    QVERIFY(Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount,Units"}));
    QVERIFY(Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[10],V.[Units].[2]",
                  "RECORD=I.[Region].[South],V.[Amount].[4],V.[Units].[3]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void opensDrillsDownAndEdits() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE38");
    InitWorksheet(*sheet, 2, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    auto* chart = static_cast<TIntMultiChart*>(sheet->CreateComponent("TIntMultiChart", *grid, "MultiChart"));
    chart->Init(host);
    chart->SetValue("Table", "Sales");
    chart->AddLabel("Region");
    chart->AddDouble(client::fkDouble, client::fcSum, "Bar", "", "Amount");
    model::TComponent* filter = sheet->CreateComponent("TIntItemsFilter", *grid, "FilterRegion");
    filter->SetValue("Reference", "Region");
    QVariantList labels = chart->Labels();
    QVariantMap region = labels[0].toMap();
    region["DrilldownFilter"] = filter->Name();
    labels[0] = region;
    chart->SetValue("Labels", labels);
    chart->AddFilter(filter->Name());
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", chart->Name()}, {"Column", 0}, {"Row", 0}},
                                    QVariantMap{{"Control", filter->Name()}, {"Column", 1}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Charts", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Charts", FHome.path() + "/ui-charts"));
    const QString path = "DesignPageControl/" + chart->Name();
    QVERIFY(studio.TreeHolds(("\"name\":\"" + chart->Name() + "\"").toUtf8()));
    // The frame's load connected the chart: one bar a region.
    QCOMPARE(PointsSoon(studio, chart->Name(), QJsonArray{10, 4}), (QJsonArray{10, 4}));
    const QJsonObject data = DataOf(studio.Ask("tree"), chart->Name());
    QCOMPARE(data.value("categories").toArray(), (QJsonArray{"North", "South"}));
    QVERIFY(studio.Ok("grab " + path + " " + designer::test::ShotPath("UiTestMultiChart")));
    // Outside design mode a click on South's bar selects South in the filter; the chart, which
    // uses the filter, asks again and shows South alone.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    // The bars' places as the chart is laid out now (run mode may size it anew).
    const QJsonArray south = DataOf(studio.Ask("tree"), chart->Name())
                                 .value("series")
                                 .toArray()[0]
                                 .toObject()
                                 .value("rects")
                                 .toArray()[1]
                                 .toArray();
    QVERIFY(studio.Ok(QString("click %1 %2 %3")
                          .arg(path)
                          .arg(int(south[0].toDouble() + south[2].toDouble() / 2))
                          .arg(int(south[1].toDouble() + south[3].toDouble() / 2))));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray after = PointsSoon(studio, chart->Name(), QJsonArray{4});
    const QJsonArray requests = studio.Ask("sent").value("requests").toArray();
    QCOMPARE(after, QJsonArray{4});
    bool filtered = false;
    for (const QJsonValue& r : requests)
      for (const QJsonValue& l : r.toArray()) filtered = filtered || l.toString() == "FILTER=[Region].[South]";
    QVERIFY(filtered);
    // In design mode the editor: Units as an area through the type dialog, then the bar a line
    // (field, caption and place kept).
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click " + path + " 40 40 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorMultiChartForm\""));
    QVERIFY(studio.Ok("click EditorMultiChartForm/PageControl/qt_tabwidget_tabbar 180 12"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowCount(studio, "EditorMultiChartForm/GridSeriesView"), 1);
    QVERIFY(studio.Ok("click EditorMultiChartForm/MenuSeriesNew"));
    QVERIFY(studio.Ok("trigger MenuSeriesNewDoubleList1"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorMultiChartTypeForm\""));
    QVERIFY(studio.Ok("grab EditorMultiChartTypeForm " + designer::test::ShotPath("UiTestEditorMultiChartTypeForm")));
    QVERIFY(studio.Ok("click EditorMultiChartTypeForm/EditArea"));
    QVERIFY(studio.Ok("click EditorMultiChartTypeForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowCount(studio, "EditorMultiChartForm/GridSeriesView"), 2);
    QVERIFY(studio.Ok("select EditorMultiChartForm/GridSeriesView 0 1"));
    QVERIFY(studio.Ok("trigger MenuSeriesChangeLine"));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray rows = studio.Ask("rows EditorMultiChartForm/GridSeriesView").value("rows").toArray();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toObject().value("texts").toArray()[0].toString(), QString("Amount"));
    QCOMPARE(rows[0].toObject().value("texts").toArray()[1].toString(), QString("Amount"));
    QVERIFY(studio.Ok("grab EditorMultiChartForm " + designer::test::ShotPath("UiTestEditorMultiChartForm")));
    QVERIFY(studio.Ok("click EditorMultiChartForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Charts"));
    const qsizetype area = saved.indexOf(": TIntAreaSeries"), line = saved.indexOf(": TIntLineSeries");
    QVERIFY2(line > 0 && area > line && !saved.contains(": TIntBarSeries") && saved.contains("Field = 'Units'"),
             qPrintable(QString(saved).remove(QChar(13)).left(4000)));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(MultiChartUiTest)
#include "MultiChartUiTest.moc"
