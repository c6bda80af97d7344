// The studio driven from outside (--ui-test) against a real server: a worksheet with a table and
// a flow chart, stored with SET FILE, opens; the bound boxes show the server's sums under their
// filters, coloured by their thresholds; a click on the box that links to a worksheet opens that
// worksheet as a page. Pictures of both.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "FlowChart/FlowChart.h"
#include "StudioUiFixture.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

class FlowChartUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsValuesAndOpensLinks() {
    // The worksheet a box links to.
    auto linked = NewStudioFrame();
    model::TComponent* label = linked->CreateComponent("TIntLabel", *linked, "LabelSales");
    label->SetValue("Caption", "Sales in detail");
    label->SetValue("Align", "alTop");
    client::TCommand setLinked(FServer.Connection, true);
    QVERIFY(setLinked.Run(client::SetFileRequest("Studio\\Sales", linked->ToText().toStdString())));

    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* chart = qobject_cast<TIntFlowChart*>(sheet->CreateComponent("TIntFlowChart", *sheet, "FlowChart"));
    chart->Init(host);
    flow::TFlowDiagram d;
    flow::TFlowBox total;
    total.Rect = QRect(24, 24, 144, 60);
    total.Caption = "Total";
    total.Name = view->Name();
    total.Kind = client::dkSum;
    total.Field = "Amount";
    total.UseName = true;
    total.GreaterColor = client::mcGreen;
    total.GreaterValue = 10000;
    flow::TFlowBox south = total;
    south.Rect = QRect(24, 144, 144, 60);
    south.Caption = "South";
    south.Kind = client::dkValue;
    south.Filters = {"Region=South"};
    south.LowerColor = client::mcRed;
    south.LowerValue = 1000;
    flow::TFlowBox open;
    open.Rect = QRect(264, 84, 144, 60);
    open.Caption = "Details";
    open.FileName = "Studio\\Sales";
    d.Boxes = {total, south, open};
    flow::TFlowLink l;
    l.Source.Box = 0;
    l.Source.Point = 1;
    l.Destination.Box = 2;
    l.Destination.Point = 3;
    l.Destination.Arrow = flow::atArrow;
    d.Links = {l};
    chart->SetDiagram(d);
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Plan", sheet->ToText().toStdString())));

    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Plan", FHome.path() + "/ui-flowchart"));
    // The view connects after the worksheet is read; then the boxes take the sums.
    QVERIFY(studio.TreeHolds("\"text\":\"Total\\n12500\""));
    QVERIFY(studio.TreeHolds("\"text\":\"South\\n500\""));
    const QJsonArray boxes = studio.Node("FlowChart").value("data").toObject()["boxes"].toArray();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[0].toObject()["color"].toString(),
             QColor::fromRgb(client::MainColorToRgb(client::mcGreen)).name().toUpper());
    QCOMPARE(boxes[1].toObject()["color"].toString(),
             QColor::fromRgb(client::MainColorToRgb(client::mcRed)).name().toUpper());
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestFlowChart")));
    // A double click on the ground opens the editor; a box dragged from its objects tree asks
    // for its caption; OK writes it back to the worksheet.
    QVERIFY(studio.Ok("click DesignPageControl/FlowChart 200 420 double"));
    QVERIFY(studio.OkSoon("grab EditorFlowChartForm " + designer::test::ShotPath("UiTestFlowChartEditor")));
    QVERIFY(studio.Ok("drag EditorFlowChartForm/TreeObjects 60 35 EditorFlowChartForm/WorkingCopy 300 300"));
    QVERIFY(studio.OkSoon("type EditorStringForm/EditString Check"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"caption\":\"Check\""));
    QVERIFY(studio.Ok("click EditorFlowChartForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Node("FlowChart").value("data").toObject()["boxes"].toArray().size(), 4);
    const QJsonArray rect = boxes[2].toObject()["rect"].toArray();
    const int x = rect.at(0).toInt() + rect.at(2).toInt() / 2, y = rect.at(1).toInt() + rect.at(3).toInt() / 2;
    QVERIFY(studio.Ok(QString("click DesignPageControl/FlowChart %1 %2").arg(x).arg(y)));
    QVERIFY(studio.TreeHolds("Sales in detail"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestFlowChartLinked")));
    // The editor's OK marked the worksheet: quitting asks, Yes stores it; read back and written
    // again it is the same text, the new box in it.
    const QJsonObject quit = studio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ended());
    const QString stored = QString::fromStdString(FServer.Text("Studio\\Plan"));
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(stored));
    auto* read = qobject_cast<TIntFlowChart*>(again->FindComponent("FlowChart"));
    QVERIFY(read);
    QCOMPARE(int(read->Diagram().Boxes.size()), 4);
    QCOMPARE(read->Diagram().Boxes[3].Caption, QString("Check"));
    QCOMPARE(read->Diagram().Boxes[0].Name, view->Name());
    QCOMPARE(again->ToText().section("\r\n", 1), stored.section("\r\n", 1));
  }
};

QTEST_MAIN(FlowChartUiTest)
#include "FlowChartUiTest.moc"
