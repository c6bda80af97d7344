// The studio driven from outside (--ui-test) against a real server: it logs on with WORKSHEET=,
// opens a worksheet holding a spark grid whose rows show the server's numbers, and in design
// mode a double click opens the spark editor, whose Delete and switch change the worksheet that
// is then saved. Pictures of the grid and the editor.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "Spark/Spark.h"
#include "StudioUiFixture.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

QStringList Rows(designer::test::TUiProcess& iStudio, const QString& iPath) {
  QStringList rows;
  for (const QJsonValue& r : iStudio.Ask("rows " + iPath).value("rows").toArray()) {
    QStringList texts;
    for (const QJsonValue& t : r.toObject().value("texts").toArray()) texts << t.toString();
    rows << texts.join("|");
  }
  return rows;
}

}  // namespace

class SparkUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Day", "DOUBLE=Amount"}));
    QVERIFY(
        FServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],I.[Day].[2024-01-05],V.[Amount].[10]",
                      "RECORD=I.[Day].[2024-02-20],V.[Amount].[5]",
                      "RECORD=I.[Region].[South],I.[Day].[2024-02-10],V.[Amount].[-4]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsTheServersNumbersAndOpensItsEditor() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE11");
    InitWorksheet(*sheet, 1, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    auto* spark = static_cast<TIntSpark*>(sheet->CreateComponent("TIntSpark", *grid, "Sparks"));
    model::TRecordingDesignHost host;
    spark->Init(host);
    TIntSparkView* view = spark->View();
    view->SetValue("Table", "Sales");
    view->SetValue("OptionsView.DataRowHeight", 40);
    view->AddColumn("Region", "");
    view->AddColumn("Month", "");
    view->InitChartColumn({"Month"});
    view->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", spark->Name()}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Sparks", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Sparks", FHome.path() + "/ui-sparks"));
    const QString path = "DesignPageControl/" + spark->Name();
    QVERIFY(studio.TreeHolds(("\"name\":\"" + spark->Name() + "\"").toUtf8()));
    // The frame's load activated the view: one row a region, the months' sums in the chart cell.
    QStringList rows;
    for (int i = 0; i < 40 && rows.size() < 2; ++i) {
      QTest::qWait(250);
      rows = Rows(studio, path);
    }
    QCOMPARE(rows, (QStringList{"North|10, 5", "South|0, -4"}));
    QVERIFY(studio.Ok("grab " + path + " " + designer::test::ShotPath("UiTestSpark")));
    // Out of design mode, header clicks sort the rows on the client: ascending, then
    // descending, nothing sent.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    studio.Ask("sent");
    QVERIFY(studio.Ok("header " + path + " 0"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("header " + path + " 0"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(Rows(studio, path), (QStringList{"South|0, -4", "North|10, 5"}));
    QCOMPARE(studio.Ask("sent").value("requests").toArray().size(), 0);
    // A row's cell is reached by the driver: selecting it focuses the row.
    QVERIFY(studio.Ok("select " + path + "/Records 1 1"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab " + path + " " + designer::test::ShotPath("UiTestSparkSorted")));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click " + path + " 40 60 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorSparkForm\""));
    QCOMPARE(Rows(studio, "EditorSparkForm/GridColumnsView").size(), 2);
    QVERIFY(studio.Ok("click EditorSparkForm/EditNulls"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorSparkForm " + designer::test::ShotPath("UiTestEditorSparkForm")));
    QVERIFY(studio.Ok("trigger MenuColumnsDelete"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(Rows(studio, "EditorSparkForm/GridColumnsView").size(), 1);
    QVERIFY(studio.Ok("click EditorSparkForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Sparks"));
    QVERIFY2(
        saved.contains("Nulls = False") && !saved.contains("Field = 'Region'") && saved.contains("Field = 'Month'"),
        qPrintable(saved.left(3000)));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(SparkUiTest)
#include "SparkUiTest.moc"
