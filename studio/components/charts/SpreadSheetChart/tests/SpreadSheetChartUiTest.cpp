// The studio driven from outside (--ui-test) against a real server: a worksheet with a
// spreadsheet, its chart and its waterfall, stored with SET FILE, opens with both charts drawn
// from the spreadsheet's names (the waterfall's colours, bar texts and switches in the driver's
// data); in design mode the chart's editor gives a series another type, and the saved worksheet
// holds it. Pictures of the charts and the editor.
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "SpreadSheet/SpreadSheet.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "StudioUiFixture.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Searches depth first through "windows" and "children", so the first match in tree order wins. A
// node with the right name but no "data" is still descended into, and an empty data object counts
// as not found. The caller therefore gets an empty object both for an unknown name and for a node
// with nothing to show.
QJsonObject DataOf(const QJsonValue& iNode, const QString& iName) {
  const QJsonObject o = iNode.toObject();
  if (o.value("name").toString() == iName && o.contains("data")) return o.value("data").toObject();
  for (const char* list : {"windows", "children"})
    for (const QJsonValue& c : o.value(list).toArray())
      if (QJsonObject d = DataOf(c, iName); !d.isEmpty()) return d;
  return {};
}

// ZELQ_SCREENSHOTS names the folder if it is set, otherwise the system's temp folder is used. The
// folder is made here so that the grab commands can write into it.
QString Shot(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

}  // namespace

// QtTest runs the private slots by itself: initTestCase first, cleanupTestCase last. FHome is
// declared before FServer, so the server object is destroyed while its home folder still exists.
class SpreadSheetChartUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
  }
  void cleanupTestCase() { FServer.Stop(); }

  // A failed QVERIFY or QCOMPARE returns from the function at once, so each step may rely on the
  // ones before it. The worksheet is built in this process, stored on the server, and from then on
  // seen only through the driver and the stored text.
  void chartsDrawTheirRangesAndTheEditorChangesASeries() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE44");
    InitWorksheet(*sheet, 2, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    model::TRecordingDesignHost host;
    auto* book = static_cast<TIntSpreadSheet*>(sheet->CreateComponent("TIntSpreadSheet", *grid, "SpreadSheet"));
    book->Init(host);
    sheet::TWorkbook& b = book->Book();
    const char* cells[][3] = {{"0", "1", "Plan"}, {"0", "2", "Actual"}, {"1", "0", "Start"}, {"1", "1", "100"},
                              {"1", "2", "90"},   {"2", "0", "Costs"},  {"2", "1", "-30"},   {"2", "2", "-45"},
                              {"3", "0", "Loss"}, {"3", "1", "-120"},   {"3", "2", "=B4*2"}, {"4", "0", "Gain"},
                              {"4", "1", "80"},   {"4", "2", "70"},     {"2", "3", "Navy"}};
    // Rows and columns count from 0, so {"3", "1"} is B4 and {"3", "2"} is C4. The formula there
    // gives -120 * 2 = -240, the value that both charts are checked for below.
    for (const auto& c : cells) b.SetInput(0, std::atoi(c[0]), std::atoi(c[1]), c[2]);
    const std::string caption = b.Sheet(0).Caption();
    // The two names cover different parts of the sheet. Plan takes in the heading row, which
    // supplies the series captions; Steps starts below it and reaches column D, where the colour
    // name stands.
    QCOMPARE(int(b.AddName("Plan", "='" + caption + "'!$A$1:$C$5")), int(sheet::TNameResult::Ok));
    QCOMPARE(int(b.AddName("Steps", "='" + caption + "'!$A$2:$D$5")), int(sheet::TNameResult::Ok));
    // Cells and names went straight into the workbook, so the component is told afterwards, before
    // the charts refer to it and the sheet is written as text.
    book->BookChanged();
    auto* chart =
        static_cast<TIntSpreadSheetChart*>(sheet->CreateComponent("TIntSpreadSheetChart", *grid, "SheetChart"));
    chart->Init(host);
    // The value has the form spreadsheet=name, so the chart finds both the component and the
    // defined name within it.
    chart->SetValue("DefinedName", book->Name() + "=Plan");
    auto* waterfall =
        static_cast<TIntSpreadSheetWaterfall*>(sheet->CreateComponent("TIntSpreadSheetWaterfall", *grid, "Waterfall"));
    waterfall->Init(host);
    waterfall->SetValue("DefinedName", book->Name() + "=Steps");
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", chart->Name()}, {"Column", 0}, {"Row", 0}},
                                    QVariantMap{{"Control", waterfall->Name()}, {"Column", 1}, {"Row", 0}}});
    // The spreadsheet stays on the worksheet outside the grid's cells.
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\SheetCharts", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "SheetCharts", FHome.path() + "/ui-sheetcharts"));
    QVERIFY(studio.TreeHolds(("\"name\":\"" + chart->Name() + "\"").toUtf8()));
    QVERIFY(studio.Ok("idle"));
    const QJsonValue tree = studio.Ask("tree");
    const QJsonObject chartData = DataOf(tree, chart->Name());
    QCOMPARE(chartData.value("categories").toArray(), (QJsonArray{"Start", "Costs", "Loss", "Gain"}));
    const QJsonArray series = chartData.value("series").toArray();
    QCOMPARE(series.size(), 2);
    QCOMPARE(series[1].toObject().value("caption").toString(), QString("Actual"));
    // The -240 shows that the chart plots the calculated result of C4 and not its formula text.
    QCOMPARE(series[1].toObject().value("points").toArray(), (QJsonArray{90, -45, -240, 70}));
    // The waterfall adds up column B from row 2: 100, then 100 - 30 = 70, then 70 - 120 = -50,
    // then -50 + 80 = 30.
    const QJsonArray steps = DataOf(tree, waterfall->Name()).value("series").toArray();
    QCOMPARE(steps.size(), 6);
    // Totals 100, 70, -50, 30; the costs in navy, the rest green and red; bases paint nothing.
    QCOMPARE(steps[1].toObject().value("points").toArray(), (QJsonArray{100, 70, -50, 30}));
    QCOMPARE(steps[3].toObject().value("colors").toArray(), (QJsonArray{"#00B050", "#000080", "#C00000", "#00B050"}));
    // A default QJsonValue is null, which differs from the undefined value of an index past the
    // end. The entry must therefore exist and hold no colour.
    QCOMPARE(steps[2].toObject().value("colors").toArray()[1], QJsonValue());
    // The third column gives the bar texts: the actual values in the waterfall's format.
    QCOMPARE(steps[5].toObject().value("marks").toArray()[2].toString(), QString("-240"));
    QCOMPARE(steps[3].toObject().value("marks").toArray()[0].toString(), QString("90"));
    QCOMPARE(steps[1].toObject().value("active").toBool(), true);
    QVERIFY(studio.Ok("grab DesignPageControl/" + chart->Name() + " " + Shot("UiTestSpreadSheetChart")));
    QVERIFY(studio.Ok("grab DesignPageControl/" + waterfall->Name() + " " + Shot("UiTestSpreadSheetWaterfall")));
    // The chart's editor: the second series becomes a line in its place.
    QVERIFY(studio.Ok("click DesignPageControl/" + chart->Name() + " 30 30 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorSpreadSheetChartForm\""));
    QVERIFY(studio.Ok("grab EditorSpreadSheetChartForm " + Shot("UiTestEditorSpreadSheetChartProperties")));
    // The page is chosen by a pixel position on the tab bar, so a change to the tabs' order or
    // widths can make this click hit another page.
    QVERIFY(studio.Ok("click EditorSpreadSheetChartForm/PageControl/qt_tabwidget_tabbar 100 12"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(int(studio.Ask("rows EditorSpreadSheetChartForm/GridSeriesView").value("rows").toArray().size()), 2);
    // Row 1 is the second series, Actual. The menu entry triggered next works on this selection.
    QVERIFY(studio.Ok("select EditorSpreadSheetChartForm/GridSeriesView 1 0"));
    QVERIFY(studio.Ok("trigger MenuSeriesChangeLine"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorSpreadSheetChartForm " + Shot("UiTestEditorSpreadSheetChartSeries")));
    // The tree is asked for again because the earlier answer is a snapshot. The editor is still
    // open, so the change has to reach the chart before the editor closes.
    const QJsonArray shown = DataOf(studio.Ask("tree"), chart->Name()).value("series").toArray();
    QCOMPARE(shown[1].toObject().value("kind").toString(), QString("Line"));
    QCOMPARE(shown[1].toObject().value("points").toArray(), (QJsonArray{90, -45, -240, 70}));
    QVERIFY(studio.Ok("click EditorSpreadSheetChartForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = QString::fromStdString(FServer.Text("Studio\\SheetCharts"));
    // indexOf gives -1 for text that is not found. Asking for the line after the bar proves both
    // that the first series kept its type and that the order held.
    const qsizetype bar = saved.indexOf(": TBarSeries"), line = saved.indexOf(": TLineSeries");
    QVERIFY2(bar > 0 && line > bar, qPrintable(QString(saved).remove(QChar(13)).left(3000)));
    QVERIFY(studio.Quit());
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it, or its meta-object would not be defined.
QTEST_MAIN(SpreadSheetChartUiTest)
#include "SpreadSheetChartUiTest.moc"
