// The studio driven from outside (--ui-test) against a real server: it opens a worksheet holding
// a value, whose painted text, arrow and colours the driver reads as the value's data; in design
// mode a double click opens the value's editor, whose New list adds an item and whose Activate
// makes it the shown one; the saved worksheet is the golden one. Pictures of both.
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "StudioUiFixture.h"
#include "Value/Value.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

class ValueUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount,Units"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[12000],V.[Units].[3]",
                          "RECORD=I.[Region].[South],V.[Amount].[500],V.[Units].[4]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsTheTotalAndEditsItsItems() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE21");
    InitWorksheet(*sheet, 2, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    auto* value = static_cast<TIntValue*>(sheet->CreateComponent("TIntValue", *grid, "Value1"));
    model::TRecordingDesignHost host;
    value->Init(host);
    value->SetValue("Table", "Sales");
    value->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    QVariantList items = value->Values();
    QVariantMap amount = items[0].toMap();
    amount["DivisionFixed"] = false;
    amount["Format"] = "#,##0.0";
    items[0] = amount;
    value->SetValue("Values", items);
    value->SetValue("Header", "Amount");
    value->SetValue("Value", "Amount");
    value->SetValue("ArrowPosition", "apLeft");
    value->SetValue("GreaterValue", 10000.0);
    value->SetValue("Transparent", false);
    // A button that asks for the division of the value's loose items.
    model::TComponent* button = sheet->CreateComponent("TIntButton", *grid, "ButtonDivision");
    button->SetValue("Caption", "Division");
    button->SetValue("Action", "baDivision");
    button->SetValue("Parameter1", value->Name());
    button->SetValue("ReplaceCaption", true);
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", value->Name()}, {"Column", 0}, {"Row", 0}},
                                    QVariantMap{{"Control", button->Name()}, {"Column", 1}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Values", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Values", FHome.path() + "/ui-values"));
    // The frame's load connected the value: the total above the greater threshold, green arrow.
    QVERIFY(studio.TreeHolds(R"("data":{"arrow":"arUp","arrowColor":"#00B050","text":"Amount\r\n12,500.0")"));
    const QString path = "DesignPageControl/" + value->Name();
    QVERIFY(studio.Ok("grab " + path + " " + designer::test::ShotPath("UiTestValue")));
    // Out of design mode the button's division: thousands, the threshold divided alike.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("click DesignPageControl/" + button->Name()));
    QVERIFY(studio.OkSoon("select EditorDivisionForm/GridDivisionsView 1 0"));
    QVERIFY(studio.Ok("click EditorDivisionForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.TreeHolds(R"("data":{"arrow":"arUp","arrowColor":"#00B050","text":"Amount\r\n12.5")"));
    QCOMPARE(studio.Node(button->Name()).value("text").toString(), QString("[1,000]"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestValueDivided")));
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    // The editor: a number from the New list, activated, the editor closed, the worksheet saved.
    QVERIFY(studio.Ok("idle"));
    studio.Ask("sent");
    QVERIFY(studio.Ok("click " + path + " 80 20 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorValueForm\""));
    QVERIFY(studio.Ok("click EditorValueForm/MenuValuesNew"));
    QVERIFY(studio.Ok("trigger MenuValuesNewDoubleList1"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuValuesActivate"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.TreeHolds(R"("text":"Units\r\n7")"));
    QVERIFY(studio.Ok("grab EditorValueForm " + designer::test::ShotPath("UiTestEditorValueForm")));
    QVERIFY(studio.Ok("click EditorValueForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QString saved = QString::fromStdString(FServer.Text("Studio\\Values"));
    // The new item's identity is new each run.
    saved.replace(QRegularExpression("UID = '[0-9A-F]{32}'"), "UID = '(uid)'");
    const QString golden = ZELQ_SOURCE_DIR "/studio/components/data/Value/tests/data/ValueSaved.txt";
    designer::test::CompareGolden(saved, golden);
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(ValueUiTest)
#include "ValueUiTest.moc"
