// The studio driven from outside (--ui-test) against a real server: a table Ctrl-dragged onto a
// flow chart and onto a format text of its worksheet opens their cell windows for its focused
// record, and so does the table's pop-up command; OK adds a box and a document field that show the server's value, as
// one edit of the worksheet that is stored when the studio quits. Pictures of both windows.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "FlowChart/FlowChart.h"
#include "RichText/RichText.h"
#include "StudioUiFixture.h"
#include "Table/Table.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

class DirectUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void droppedTableAddsBoxAndField() {
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* text = qobject_cast<TIntRichEdit*>(sheet->CreateComponent("TIntRichEdit", *sheet, "Report"));
    text->Init(host);
    text->SetValue("Align", "alTop");
    text->SetValue("Height", 160);
    auto* chart = qobject_cast<TIntFlowChart*>(sheet->CreateComponent("TIntFlowChart", *sheet, "FlowChart"));
    chart->Init(host);
    chart->SetValue("Align", "alClient");
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Cells", sheet->ToText().toStdString())));

    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Cells", FHome.path() + "/ui-direct"));
    QPoint north;
    for (int i = 0; i < 50 && north.isNull(); ++i, QTest::qWait(100))
      north = studio.Row("DesignPageControl/Table", 0, "North", 10);
    QVERIFY2(!north.isNull(), QJsonDocument(studio.Ask("rows DesignPageControl/Table")).toJson().constData());
    QVERIFY(studio.Ok("select DesignPageControl/Table 0 1"));
    studio.Ask("sent");
    // The table's first record (North) is focused: dropped on the chart, its cell window offers
    // the chart and the record's caption; OK adds a box centred on the drop point.
    QVERIFY(studio.Ok("drag DesignPageControl/Table 60 10 DesignPageControl/FlowChart 200 100 ctrl"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorFlowChartDirectForm\""));
    QVERIFY(studio.Ok("grab EditorFlowChartDirectForm " + designer::test::ShotPath("UiTestFlowChartDirect")));
    QVERIFY(studio.Ok("click EditorFlowChartDirectForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"text\":\"North\\n12,000\""));
    const QJsonArray boxes = studio.Node("FlowChart").value("data").toObject()["boxes"].toArray();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].toObject()["left"].toInt(), 140);
    QCOMPARE(boxes[0].toObject()["top"].toInt(), 76);
    // Dropped on the format text: a field named after the record, placed in the text.
    QVERIFY(studio.Ok("drag DesignPageControl/Table 60 10 DesignPageControl/Report 40 40 ctrl"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorRichEditDirectForm\""));
    QVERIFY(studio.Ok("click EditorRichEditDirectForm/EditInsert"));
    QVERIFY(studio.Ok("grab EditorRichEditDirectForm " + designer::test::ShotPath("UiTestRichEditDirect")));
    QVERIFY(studio.Ok("click EditorRichEditDirectForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"result\":\"12,000\""));
    // The table's pop-up "Insert In Flow Chart": no drop point, the box goes to the first free
    // default place.
    QVERIFY(studio.Ok("click DesignPageControl/Table 60 10 right"));
    QVERIFY(studio.Ok("trigger MenuPopupDataFlowChart"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorFlowChartDirectForm\""));
    QVERIFY(studio.Ok("click EditorFlowChartDirectForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray two = studio.Node("FlowChart").value("data").toObject()["boxes"].toArray();
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[1].toObject()["left"].toInt(), 24);
    QCOMPARE(two[1].toObject()["top"].toInt(), 24);
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestDirectDrops")));
    // Nothing was asked of the server for either.
    const QJsonArray sent = studio.Ask("sent").value("requests").toArray();
    for (const QJsonValue& r : sent) QVERIFY2(r.toArray().at(0).toString() != "CONSOLIDATE RECORDS", "a request");
    // The worksheet is modified: quitting asks, Yes stores the box and the field.
    const QJsonObject quit = studio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ended());
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(QString::fromStdString(FServer.Text("Studio\\Cells"))));
    auto* readChart = qobject_cast<TIntFlowChart*>(again->FindComponent("FlowChart"));
    auto* readText = qobject_cast<TIntRichEdit*>(again->FindComponent("Report"));
    QVERIFY(readChart && readText);
    QCOMPARE(int(readChart->Diagram().Boxes.size()), 2);
    QCOMPARE(readChart->Diagram().Boxes[0].Filters, QStringList{"Region=North"});
    QCOMPARE(readText->Fields().size(), 1);
    QCOMPARE(readText->Fields()[0].toMap()["Name"].toString(), QString("North"));
    QVERIFY(readText->Value("Text").toString().contains("DOCVARIABLE North"));
  }
};

QTEST_MAIN(DirectUiTest)
#include "DirectUiTest.moc"
