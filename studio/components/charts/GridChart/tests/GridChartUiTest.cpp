// The studio driven from outside (--ui-test) against a real server: it logs on with WORKSHEET=,
// opens a worksheet holding a grid chart and an items filter, the chart shows the server's sums
// (the driver's data of its chart), a click on a column drills down into the filter and the
// chart asks again through it; in design mode a double click opens the chart's editor, whose New
// lists add a label and a series, and the worksheet saved is the golden text. Pictures of the
// chart and the editor.
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "GridChart/GridChart.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using designer::test::ShotPath;
using designer::test::TUiProcess;

class GridChartUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  TUiProcess FStudio;

  bool Act(const QString& iCommand) { return FStudio.Ok(iCommand) && FStudio.Ok("idle"); }
  QJsonObject ChartData() { return FStudio.Node("ChartView").value("data").toObject(); }
  QStringList Categories() { return ChartData().value("categories").toVariant().toStringList(); }
  QStringList SentLines() {
    QStringList lines;
    for (const QJsonValue& r : FStudio.Ask("sent").value("requests").toArray())
      lines << r.toVariant().toStringList().join("|");
    return lines;
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region,Product"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Tea,Coffee"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount,Units"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Sales",
                          "RECORD=I.[Region].[North],I.[Product].[Tea],V.[Amount].[10],V.[Units].[1]",
                          "RECORD=I.[Product].[Coffee],V.[Amount].[5],V.[Units].[2]",
                          "RECORD=I.[Region].[South],I.[Product].[Tea],V.[Amount].[4],V.[Units].[3]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsClicksAndEdits() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE11");
    InitWorksheet(*sheet, 2, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TComponent* filter = sheet->CreateComponent("TIntItemsFilter", *grid, "FilterRegion");
    filter->SetValue("Reference", "Region");
    auto* chart = static_cast<TIntChart*>(sheet->CreateComponent("TIntChart", *grid, "Chart"));
    model::TRecordingDesignHost host;
    chart->Init(host);
    TIntChartView* view = chart->View();
    view->SetValue("Table", "Sales");
    view->AddLabel("Region");
    QVariantList labels = view->Labels();
    QVariantMap region = labels[0].toMap();
    region["UID"] = "L0000000000000000000000000000001";
    region["DrilldownFilter"] = "FilterRegion";
    labels[0] = region;
    view->SetValue("Labels", labels);
    view->AddDouble(client::fkDouble, client::fcSum, "Amount", "")
        ->TComponent::SetValue("UID", "S0000000000000000000000000000001");
    view->AddFilter("FilterRegion");
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", filter->Name()}, {"Column", 0}, {"Row", 0}},
                                    QVariantMap{{"Control", chart->Name()}, {"Column", 1}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Charts", sheet->ToText().toStdString())));
    QVERIFY(FStudio.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                           QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Charts"},
                          FHome.path() + "/ui-charts"));
    QVERIFY(FStudio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"ChartView\""));
    for (int i = 0; i < 40 && Categories().size() < 2; ++i) QTest::qWait(250);
    // The frame's load activated the chart: a column a region, the server's sums.
    QCOMPARE(Categories(), (QStringList{"North", "South"}));
    const QJsonObject series = ChartData().value("series").toArray().at(0).toObject();
    QCOMPARE(series.value("caption").toString(), QString("Amount"));
    QCOMPARE(series.value("points").toArray(), (QJsonArray{15, 4}));
    QVERIFY(Act("grab DesignPageControl/" + chart->Name() + " " + ShotPath("UiTestGridChart")));
    // Out of design mode a click on North's column puts North into the filter; the chart asks
    // again through it.
    QVERIFY(Act("trigger MenuViewDesigner"));
    FStudio.Ask("sent");
    const QJsonArray rect = series.value("rects").toArray().at(0).toArray();
    QVERIFY(rect.size() == 4);
    const int x = int(rect[0].toDouble() + rect[2].toDouble() / 2),
              y = int(rect[1].toDouble() + rect[3].toDouble() / 2);
    QVERIFY(Act(QString("click DesignPageControl/%1/ChartView %2 %3").arg(chart->Name()).arg(x).arg(y)));
    QStringList sent;
    for (int i = 0; i < 20 && !sent.join("\n").contains("FILTER=[Region].[North]"); ++i) {
      QTest::qWait(250);
      sent << SentLines();
    }
    QVERIFY2(sent.join("\n").contains("CONSOLIDATE RECORDS") && sent.join("\n").contains("FILTER=[Region].[North]"),
             qPrintable(sent.join("\n")));
    for (int i = 0; i < 20 && Categories().size() != 1; ++i) QTest::qWait(250);
    QCOMPARE(Categories(), QStringList{"North"});
    // In design mode a double click opens the editor; its New lists add Product and Units.
    QVERIFY(Act("trigger MenuViewDesigner"));
    QVERIFY(Act("click DesignPageControl/" + chart->Name() + "/ChartView 200 150 double"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorChartForm\""));
    QVERIFY(Act("click EditorChartForm/PageControl/qt_tabwidget_tabbar 120 12"));
    // A sub-menu's list is filled when it opens: the keys open it as a user's do.
    QVERIFY(Act("click EditorChartForm/MenuLabelsNew"));
    QVERIFY(Act("key MenuLabelsNewMenu Down"));
    QVERIFY(Act("key MenuLabelsNewMenu Right"));
    QVERIFY(Act("trigger MenuLabelsNewDimensionList1"));
    QVERIFY(Act("click EditorChartForm/PageControl/qt_tabwidget_tabbar 180 12"));
    QVERIFY(Act("click EditorChartForm/MenuSeriesNew"));
    QVERIFY(Act("key MenuSeriesNewMenu Down"));
    QVERIFY(Act("key MenuSeriesNewMenu Down"));
    QVERIFY(Act("key MenuSeriesNewMenu Right"));
    QVERIFY(Act("trigger MenuSeriesNewDoubleList1"));
    QVERIFY(Act("grab EditorChartForm " + ShotPath("UiTestEditorChartForm")));
    QCOMPARE(FStudio.Ask("rows EditorChartForm/GridSeriesView").value("rows").toArray().size(), 2);
    QVERIFY(Act("click EditorChartForm/ButtonClose"));
    QVERIFY(Act("trigger MenuFileSave"));
    QString saved = QString::fromStdString(FServer.Text("Studio\\Charts"));
    saved.replace(QRegularExpression("'[0-9A-F]{32}'"), "'UID'");
    saved.replace("\r\n", "\n");
    const QString file = ZELQ_SOURCE_DIR "/studio/components/charts/GridChart/tests/data/GridChartSaved.txt";
    designer::test::CompareGolden(saved, file);
    QVERIFY(FStudio.Quit());
  }

  // Out of design mode a click on a column runs the chart's script action, which reads the
  // clicked category from SeriesLabel: each click its own region, never the last one's.
  void aClickedCategoryReachesTheScriptOfTheAction() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE22");
    InitWorksheet(*sheet, 1, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    auto* chart = static_cast<TIntChart*>(sheet->CreateComponent("TIntChart", *grid, "ChartClicks"));
    model::TRecordingDesignHost host;
    chart->Init(host);
    TIntChartView* view = chart->View();
    view->SetValue("Table", "Sales");
    view->AddLabel("Region");
    view->AddDouble(client::fkDouble, client::fcSum, "Amount", "");
    view->SetValue("Action", "baScript");
    view->SetValue("Parameter1", "ScriptClicked");
    model::TComponent* script = sheet->CreateComponent("TIntScript", *sheet, "ScriptClicked");
    script->SetValue("SourceCode", QStringList{"ShowMessage('You clicked ' + SeriesLabel + '.');"});
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", chart->Name()}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Clicks", sheet->ToText().toStdString())));
    TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Clicks"},
                         FHome.path() + "/ui-clicks"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"ChartView\""));
    QJsonObject data;
    for (int i = 0; i < 40 && data.value("categories").toArray().size() < 2; ++i, QTest::qWait(250))
      data = studio.Node("ChartView").value("data").toObject();
    QCOMPARE(data.value("categories").toVariant().toStringList(), (QStringList{"North", "South"}));
    // The designer's furniture gone, the chart has its run-time place.
    QVERIFY(studio.Ok("trigger MenuViewDesigner") && studio.Ok("idle"));
    data = studio.Node("ChartView").value("data").toObject();
    const QJsonArray rects = data.value("series").toArray().at(0).toObject().value("rects").toArray();
    for (const char* region : {"South", "North"}) {
      const QJsonArray r = rects.at(QString(region) == "North" ? 0 : 1).toArray();
      QVERIFY(r.size() == 4);
      QVERIFY(studio.Ok(QString("click DesignPageControl/ChartClicks/ChartView %1 %2")
                            .arg(int(r[0].toDouble() + r[2].toDouble() / 2))
                            .arg(int(r[1].toDouble() + r[3].toDouble() / 2))));
      QVERIFY(studio.OkSoon("grab WinMessageForm " + ShotPath(QString("UiTestGridChartClicked") + region)));
      const QByteArray shown = QByteArray("You clicked ") + region + ".";
      QVERIFY2(studio.TreeHolds(shown), studio.Tree().right(2000).constData());
      QVERIFY(studio.Ok("click WinMessageForm/ButtonOK"));
      QVERIFY(studio.Ok("idle"));
    }
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(GridChartUiTest)
#include "GridChartUiTest.moc"
