// The studio driven from outside (--ui-test) against a real server, as a designer works on a
// gauge: a double click opens its editor, the Scales page lists its scale, New takes a field's
// caption and asks the kind, and the new digital scale shows the server's sum at once; a number
// typed into a cell is the scale's; the inspector's Ranges and Captions rows of the focused scale
// open their windows, whose New adds the first item; the saved worksheet holds them. Pictures of
// the editor and of the window.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "Gauge/Gauge.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;
using designer::test::ShotPath;
using designer::test::TUiProcess;

namespace {

const QString kInspector = "PanelInspector/Inspector/InspectorTree";

}  // namespace

class GaugeEditorDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  TUiProcess FStudio;

  bool Act(const QString& iCommand) { return FStudio.Ok(iCommand) && FStudio.Ok("idle"); }
  QList<QStringList> Rows(const QString& iPath) {
    QList<QStringList> rows;
    for (const QJsonValue& r : FStudio.Ask("rows " + iPath).value("rows").toArray()) {
      QStringList texts;
      for (const QJsonValue& t : r.toObject().value("texts").toArray()) texts << t.toString();
      rows << texts;
    }
    return rows;
  }
  QString RowsText(const QString& iPath) {
    QStringList lines;
    for (const QStringList& r : Rows(iPath)) lines << r.join(" | ");
    return lines.join(" / ");
  }
  // The "..." of the inspector's row of that property.
  bool PressEllipsis(const QString& iProperty) {
    const QJsonArray rows = FStudio.Ask("rows " + kInspector).value("rows").toArray();
    for (int i = 0; i < rows.size(); ++i) {
      if (rows[i].toObject().value("texts").toArray().at(0).toString() != iProperty) continue;
      if (!Act(QString("select %1 %2 1").arg(kInspector).arg(i))) return false;
      const QJsonArray rect =
          FStudio.Ask("rows " + kInspector).value("rows").toArray()[i].toObject().value("rect").toArray();
      return Act(QString("click %1 %2 %3")
                     .arg(kInspector)
                     .arg(rect[0].toInt() + rect[2].toInt() - 6)
                     .arg(rect[1].toInt() + rect[3].toInt() / 2));
    }
    return false;
  }
  // The gauge's scales as the driver reads them.
  QJsonArray Scales() { return FStudio.Node("GaugeSales").value("data").toObject().value("scales").toArray(); }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South,East"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount,Units"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[1000.25],V.[Units].[3]",
                          "RECORD=I.[Region].[South],V.[Amount].[200],V.[Units].[4]",
                          "RECORD=I.[Region].[East],V.[Amount].[34.25],V.[Units].[8]"}));
    // A gauge over Sales with both numbers as fields and one half circle of Amount.
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE60");
    InitWorksheet(*sheet, 1, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    auto* gauge = static_cast<TIntGauge*>(sheet->CreateComponent("TIntGauge", *grid, "GaugeSales"));
    model::TRecordingDesignHost host;
    gauge->Init(host);
    gauge->SetValue("Table", "Sales");
    gauge->AddField(client::fkDouble, client::fcSum, "", "Amount");
    gauge->AddField(client::fkDouble, client::fcSum, "", "Units");
    QVERIFY(gauge->AddScale(gauge::skCircularHalf, "Amount"));
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", gauge->Name()}, {"Column", 0}, {"Row", 0}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\GaugeEdit", sheet->ToText().toStdString())));
    QVERIFY(FStudio.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                           QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=GaugeEdit"},
                          FHome.path() + "/ui-gaugeedit"));
    QVERIFY(FStudio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"GaugeSales\""));
    QVERIFY(FStudio.Ok("idle"));
  }
  void cleanupTestCase() {
    FStudio.Quit();
    FServer.Stop();
  }

  // Double click, Scales page, New with a caption and the kind dialog, a typed Max.
  void newScaleThroughTheEditor() {
    QVERIFY(Act("click DesignPageControl/GaugeSales 100 100 double"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorGaugeForm\""));
    QVERIFY(Act("click EditorGaugeForm/PageControl 175 12"));
    QCOMPARE(Rows("EditorGaugeForm/GridScalesView"),
             (QList<QStringList>{{"Amount", "Circular Half", "0", "100", "0.5", "0.5", "0.5"}}));
    QVERIFY(Act("click EditorGaugeForm/MenuScalesNew"));
    QVERIFY(Act("trigger MenuScalesNewCaptionList1"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorGaugeNewForm\""));
    QVERIFY(Act("click EditorGaugeNewForm/RadioDigital"));
    QVERIFY(Act("click EditorGaugeNewForm/ButtonOK"));
    QVERIFY(!FStudio.Tree().contains("\"name\":\"EditorGaugeNewForm\""));
    const QList<QStringList> rows = Rows("EditorGaugeForm/GridScalesView");
    QVERIFY2(rows.size() == 2, qPrintable(RowsText("EditorGaugeForm/GridScalesView")));
    QCOMPARE(rows[1].mid(0, 4), (QStringList{"Units", "Digital", "0", "0"}));
    // The new scale shows the server's sum of Units at once.
    QJsonArray scales = Scales();
    QCOMPARE(scales.size(), 2);
    QCOMPARE(scales[1].toObject().value("kind").toString(), QString("skDigital"));
    QCOMPARE(scales[1].toObject().value("value").toVariant().toString(), QString("15"));
    QCOMPARE(scales[0].toObject().value("value").toDouble(), 1234.5);
    // Max of the half circle typed in the grid.
    QVERIFY(Act("edit EditorGaugeForm/GridScalesView 0 3 2000"));
    QCOMPARE(Rows("EditorGaugeForm/GridScalesView")[0].value(3), QString("2000"));
    QVERIFY(FStudio.Ok("grab EditorGaugeForm " + ShotPath("UiTestEditorGaugeForm")));
  }

  // The focused scale in the inspector; its Ranges row opens the ranges window.
  void rangesOfTheFocusedScale() {
    QVERIFY(Act("select EditorGaugeForm/GridScalesView 0 0"));
    QVERIFY(PressEllipsis("Ranges"));
    QVERIFY2(FStudio.TreeHolds("\"name\":\"EditorGaugeRangesForm\""), FStudio.Tree().constData());
    QVERIFY(Act("trigger MenuNew"));
    QCOMPARE(Rows("EditorGaugeRangesForm/GridItemsView"), (QList<QStringList>{{"0", "100", "0.1", "Office Green"}}));
    QVERIFY(Act("trigger MenuNew"));
    QCOMPARE(Rows("EditorGaugeRangesForm/GridItemsView").value(1), (QStringList{"100", "100", "0.1", "Office Green"}));
    QVERIFY(Act("edit EditorGaugeRangesForm/GridItemsView 0 1 60"));
    QCOMPARE(Rows("EditorGaugeRangesForm/GridItemsView").value(0).value(1), QString("60"));
    QVERIFY(FStudio.Ok("grab EditorGaugeRangesForm " + ShotPath("UiTestEditorGaugeRangesForm")));
    QVERIFY(Act("click EditorGaugeRangesForm/ButtonClose"));
    // Closed by hand, the window emptied the inspector; the scale focused again, its Captions
    // row opens the captions window, whose New is a caption "Caption" in the middle.
    QVERIFY(Act("select EditorGaugeForm/GridScalesView 1 0"));
    QVERIFY(Act("select EditorGaugeForm/GridScalesView 0 0"));
    QVERIFY(PressEllipsis("Captions"));
    QVERIFY(FStudio.TreeHolds("\"name\":\"EditorGaugeCaptionsForm\""));
    QVERIFY(Act("trigger MenuNew"));
    QCOMPARE(Rows("EditorGaugeCaptionsForm/GridItemsView"), (QList<QStringList>{{"Caption", "0.5", "0.5"}}));
    QVERIFY(Act("edit EditorGaugeCaptionsForm/GridItemsView 0 0 Sales"));
    QCOMPARE(Rows("EditorGaugeCaptionsForm/GridItemsView").value(0).value(0), QString("Sales"));
    QVERIFY(FStudio.Ok("grab EditorGaugeCaptionsForm " + ShotPath("UiTestEditorGaugeCaptionsForm")));
    QVERIFY(Act("click EditorGaugeCaptionsForm/ButtonClose"));
    QVERIFY(Act("click EditorGaugeForm/ButtonClose"));
  }

  // The saved worksheet holds the new scale and the ranges.
  void savedWorksheet() {
    QVERIFY(Act("trigger MenuFileSave"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\GaugeEdit"));
    QVERIFY2(saved.contains(": TIntGaugeDigital"), qPrintable(saved.left(4000)));
    const qsizetype ranges = saved.indexOf("Ranges = <");
    QVERIFY2(ranges >= 0, qPrintable(saved.left(4000)));
    QVERIFY2(saved.indexOf("ValueEnd = 60", ranges) > ranges, qPrintable(saved.mid(ranges, 600)));
    QVERIFY2(saved.contains("OptionsView.MaxValue = 2000"), qPrintable(saved.left(4000)));
    QVERIFY2(saved.contains("Text = 'Sales'"), qPrintable(saved.left(4000)));
  }
};

QTEST_MAIN(GaugeEditorDrivenTest)
#include "GaugeEditorDrivenTest.moc"
