// The flow chart on a worksheet: its boxes' values from a table view of the same worksheet
// (answered by a scripted server), their paint, a click that opens a linked worksheet, and the
// worksheet text it is kept in.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include "Button/ButtonActions.h"

#include "FlowChart/FlowChartEditor.h"
#include "ScriptedServer.h"
#include "Table/Table.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

class THost : public components::TActionHost {
public:
  using TActionHost::TActionHost;
  QStringList Opened;
  pickers::TPickerContext Pickers() const override { return {}; }
  bool OpenWorksheet(const QString& iFile) override {
    Opened << iFile;
    return true;
  }
};

flow::TFlowBox Bound(const QString& iCaption, const QString& iName, client::TDirectKind iKind,
                     const QStringList& iFilters = {}) {
  flow::TFlowBox b;
  b.Caption = iCaption;
  b.Name = iName;
  b.Kind = iKind;
  b.Field = "Amount";
  b.Filters = iFilters;
  return b;
}

struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntTableView* View = nullptr;
  TIntFlowChart* Chart = nullptr;
  TWorld() {
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String", "Amount:Double"},
                                          {{"North=North", "120"}, {"South=South", "-20"}, {"East=East", "60"}}});
    auto* table = qobject_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Frame, "Table"));
    table->Init(Host);
    View = table->GetView();
    View->SetValue("Table", "Sales");
    View->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
    View->AddColumn(client::fkDouble, client::fcSum, "Amount", QString());
    Frame->CreateComponent("TIntLabel", *Frame, "Label");
    Chart = qobject_cast<TIntFlowChart*>(Frame->CreateComponent("TIntFlowChart", *Frame, "FlowChart"));
    Chart->Init(Host);
    Server.Take();
  }
  QStringList Values() const {
    QStringList v;
    for (const flow::TFlowBox& b : Chart->Diagram().Boxes) v << QString::fromStdString(b.Value.AsString());
    return v;
  }
};

}  // namespace

class FlowChartTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void propertiesAndDefaults() {
    TWorld w;
    QVERIFY(StudioRegistry().Find("TIntFlowChart")->Available());
    QCOMPARE(w.Chart->Value("Align").toString(), QString("alClient"));
    QCOMPARE(w.Chart->Value("Options").toStringList(), QStringList{"fcoPreventAddingElbowConnections"});
    QCOMPARE(w.Chart->IntOptions(), QString(kFlowChartIntOptions));
    QVERIFY(w.Chart->Value("Border").toBool());
    w.Chart->SetValue("Border", false);
    QCOMPARE(w.Chart->Value("BorderStyle").toString(), QString("bsNone"));
    // Item sizes are held between 24 and 1024.
    w.Chart->SetValue("DefaultItemWidth", 10);
    QCOMPARE(w.Chart->Value("DefaultItemWidth").toInt(), 24);
    w.Chart->SetValue("DefaultItemWidth", 2000);
    QCOMPARE(w.Chart->Value("DefaultItemWidth").toInt(), 1024);
    QCOMPARE(w.Chart->Value("DefaultItemHeight").toInt(), 48);
    // Tables, trees and vertical tables may be dropped on it.
    TDropSource table{dkComponent, StudioRegistry().Find("TIntTable"), {}};
    TDropSource label{dkComponent, StudioRegistry().Find("TIntLabel"), {}};
    QVERIFY(w.Chart->AcceptsDrop(table));
    QVERIFY(!w.Chart->AcceptsDrop(label));
    w.Frame->SetLocked(true);
    QVERIFY(!w.Chart->AcceptsDrop(table));
  }

  // Values come from the view's last result on every direct refresh; nothing is sent for them.
  void boxesTakeDirectValues() {
    TWorld w;
    flow::TFlowDiagram d;
    d.Boxes = {Bound("Total", w.View->Name(), client::dkSum),
               Bound("North", " " + w.View->Name().toLower() + " ", client::dkValue, {"Region=North"}),
               Bound("Count", w.View->Name(), client::dkCount),
               Bound("Lost", "Missing", client::dkSum),
               Bound("Wrong", "Label", client::dkSum),
               flow::TFlowBox()};
    w.Chart->SetDiagram(d);
    w.Chart->UpdateItems();
    QCOMPARE(w.Values(),
             (QStringList{"#Inactive", "#Inactive", "#Inactive", "#NotFound: Missing", "#Invalid: Label", ""}));
    w.View->Connect();
    QCOMPARE(w.Server.TakeFirstLines(), QStringList{"CONSOLIDATE RECORDS"});
    QCOMPARE(w.Values(), (QStringList{"160", "120", "3", "#NotFound: Missing", "#Invalid: Label", ""}));
    w.View->Disconnect();
    QCOMPARE(w.Values().first(), QString("#Inactive"));
    QVERIFY(w.Server.Take().empty());
    // A chart on no worksheet has no component to ask.
    TIntFlowChart loose(*StudioRegistry().Find("TIntFlowChart"), nullptr);
    loose.SetDiagram(d);
    loose.UpdateItems();
    QCOMPARE(QString::fromStdString(loose.Diagram().Boxes[0].Value.AsString()), QString("#NotFrame"));
  }

  // While the worksheet loads the boxes keep what they had.
  void loadingKeepsValues() {
    TWorld w;
    flow::TFlowDiagram d;
    d.Boxes = {Bound("Total", w.View->Name(), client::dkSum)};
    w.Chart->SetDiagram(d);
    w.View->Connect();
    QCOMPARE(w.Values(), QStringList{"160"});
    w.Frame->SetLoading(true);
    w.View->Disconnect();
    w.Chart->UpdateItems();
    QCOMPARE(w.Values(), QStringList{"160"});
    w.Frame->SetLoading(false);
  }

  // "Items" goes into the worksheet text and comes back the same; a text that is no flow chart
  // shows nothing and stays as it was.
  void worksheetRoundTrip() {
    TWorld w;
    flow::TFlowDiagram d;
    flow::TFlowBox a;
    a.Rect = QRect(24, 24, 120, 48);
    a.Caption = "Line one\r\nline\ttwo";
    d.Boxes = {a};
    w.Chart->SetDiagram(d);
    QVERIFY(w.Frame->Modified());
    const QString text = w.Frame->ToText();
    // Border only shows BorderStyle; IntOptions is the class's.
    QVERIFY(!text.contains("Border =") && !text.contains("IntOptions"));
    QVERIFY(text.contains("Items = {"));
    std::unique_ptr<TFrame> again = NewStudioFrame();
    QVERIFY(again->FromText(text));
    auto* chart = qobject_cast<TIntFlowChart*>(again->FindComponent("FlowChart"));
    QVERIFY(chart);
    QCOMPARE(chart->Diagram().Boxes.at(0).Caption, a.Caption);
    // The frame keeps its own name; all below it is the same text.
    QCOMPARE(again->ToText().section("\r\n", 1), text.section("\r\n", 1));
    QVERIFY(chart->ItemsError().isEmpty());
    chart->SetValue("Items", QByteArray("garbage"));
    QVERIFY(chart->Diagram().Empty());
    QCOMPARE(chart->ItemsError(), QString("Invalid flowchart."));
    QCOMPARE(chart->Value("Items").toByteArray(), QByteArray("garbage"));
    // The view says so where the drawing would be.
    TFlowChartView bad(*chart, nullptr);
    bad.resize(300, 120);
    QCOMPARE(bad.ShownData()["error"].toString(), QString("Invalid flowchart."));
    const QImage shot = bad.grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 100;
    QVERIFY(dark > 20);
    // A view whose chart reads a smaller diagram (as the reader does, without telling it)
    // paints what is left until it is rebuilt.
    {
      flow::TFlowDiagram three;
      three.Boxes = {flow::TFlowBox(), flow::TFlowBox(), flow::TFlowBox()};
      three.Links = {flow::TFlowLink()};
      chart->SetDiagram(three);
      TFlowChartView stale(*chart, nullptr);
      stale.resize(200, 100);
      chart->SetReading(true);
      chart->SetValue("Items", QByteArray("FlowChart=1\r\nItem"));
      chart->SetReading(false);
      QVERIFY(!stale.grab().isNull());
    }
    // The same text again, now readable, shows the drawing.
    chart->SetValue("Items", QByteArray("FlowChart=1\r\nItem\r\nCaption=Back"));
    QVERIFY(chart->ItemsError().isEmpty());
    QCOMPARE(chart->Diagram().Boxes.at(0).Caption, QString("Back"));
  }

  // The PDF holds the drawing as one page: the boxes' fills, never the chart's ground.
  void printsWithoutGround() {
    TWorld w;
    w.Chart->SetValue("Color", qlonglong(client::SwapRGB(0xFFFF00)));  // yellow ground
    flow::TFlowDiagram d;
    flow::TFlowBox b;
    b.Rect = QRect(24, 24, 240, 96);
    b.Color = client::mcBlue;
    b.Caption = "Plan";
    b.Selected = true;
    d.Boxes = {b};
    w.Chart->SetDiagram(d);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    QVERIFY(w.Chart->PDF(pdf, "Title=Plan"));
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished());
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
    QProcess render;
    render.start("pdftoppm", {"-r", "48", "-png", "-singlefile", pdf, dir.filePath("page")});
    QVERIFY(render.waitForFinished());
    const QImage page(dir.filePath("page.png"));
    QVERIFY(!page.isNull());
    page.save(ShotPath("flowchart-pdf"));
    int blue = 0, yellow = 0;
    const QColor want = QColor::fromRgb(client::MainColorToRgb(client::mcBlue));
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        blue += qAbs(c.red() - want.red()) + qAbs(c.green() - want.green()) + qAbs(c.blue() - want.blue()) < 30;
        yellow += c.red() > 200 && c.green() > 200 && c.blue() < 60;
      }
    QVERIFY(blue > 100);
    QCOMPARE(yellow, 0);
    // A file that cannot be written is reported, not taken for printed.
    QVERIFY(!w.Chart->PDF(dir.filePath("missing/chart.pdf"), {}));
    QVERIFY(!w.Server.Prompt.Messages.isEmpty());
  }

  // The bound box dialog: the worksheet's data components, the fields the function allows
  // (a field no longer offered gives the first), the filter grid by dimension, and OK storing
  // the binding; Cancel nothing.
  void boundBoxDialog() {
    TWorld w;
    w.View->AddColumn(client::fkString, client::fcSum, "Note", QString());
    flow::TFlowBox box = Bound("North", " " + w.View->Name().toUpper() + " ", client::dkValue, {"Region=North"});
    box.Field = "Gone";
    box.UseName = false;
    box.GreaterColor = client::mcGreen;
    box.GreaterValue = 100;
    TEditorFlowItemDirectForm dialog;
    dialog.LoadFlowItem(box, *w.Chart);
    QStringList objects;
    for (int i = 0; i < dialog.EditObject->count(); ++i) objects << dialog.EditObject->itemText(i);
    QCOMPARE(objects, QStringList{w.View->Name()});
    QCOMPARE(dialog.EditObject->currentText(), w.View->Name());
    QCOMPARE(dialog.EditFunction->currentData().toString(), QString("ValueFormat"));
    QStringList fields;
    for (int i = 0; i < dialog.EditField->count(); ++i) fields << dialog.EditField->itemText(i);
    QCOMPARE(fields, (QStringList{"Amount", "Note"}));
    QCOMPARE(dialog.EditField->currentText(), QString("Amount"));
    QCOMPARE(dialog.GridFiltersView->rowCount(), 1);
    QCOMPARE(dialog.GridFiltersView->item(0, 0)->text(), QString("Region"));
    QCOMPARE(dialog.GridFiltersView->item(0, 1)->text(), QString("North"));
    QVERIFY(!(dialog.GridFiltersView->item(0, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(dialog.EditGreaterColor->currentData().toString(), QString("Green"));
    // A sum offers number fields only.
    dialog.EditFunction->setCurrentIndex(dialog.EditFunction->findData("Sum"));
    QCOMPARE(dialog.EditField->count(), 1);
    dialog.GridFiltersView->item(0, 1)->setText("  South ");
    dialog.EditLowerColor->setCurrentIndex(dialog.EditLowerColor->findData("Red"));
    dialog.EditLowerValue->setValue(-5.5);
    dialog.show();
    dialog.PageControl->setCurrentIndex(1);
    dialog.grab().save(ShotPath("flowchart-item-direct"));
    dialog.ButtonOK->click();
    QCOMPARE(box.Kind, client::dkSum);
    QVERIFY(box.UseName);
    QCOMPARE(box.Name, w.View->Name());
    QCOMPARE(box.Field, QString("Amount"));
    QCOMPARE(box.Filters, QStringList{"Region=South"});
    QCOMPARE(box.LowerColor, client::mcRed);
    QCOMPARE(box.LowerValue, -5.5);
    QCOMPARE(box.GreaterValue, 100.0);
    flow::TFlowBox kept = box;
    TEditorFlowItemDirectForm cancelled;
    cancelled.LoadFlowItem(box, *w.Chart);
    cancelled.EditCaption->setText("Lost");
    cancelled.ButtonCancel->click();
    QCOMPARE(box.Caption, kept.Caption);
  }

  // Fills by threshold, white text on colour, the frame, the expand mark; a click on a linked
  // box opens its worksheet once and sends nothing, one on another box nothing.
  // The chart's Zoom scales what the worksheet shows; boxes are still found, clicked and
  // reported where they are drawn. A zoom out of range shows at the nearest bound.
  void zoomScalesTheDrawing_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("scale");
    QTest::newRow("as designed") << 100 << 1.0;
    QTest::newRow("twice") << 200 << 2.0;
    QTest::newRow("half") << 50 << 0.5;
    QTest::newRow("below the least") << 0 << 0.1;
    QTest::newRow("above the most") << 900 << 5.0;
  }
  void zoomScalesTheDrawing() {
    QFETCH(int, zoom);
    QFETCH(double, scale);
    TWorld w;
    flow::TFlowDiagram d;
    flow::TFlowBox plain;
    plain.Caption = "Plan";
    plain.Color = client::mcBlue;
    plain.Rect = QRect(24, 24, 120, 48);
    flow::TFlowBox link;
    link.Caption = "Sales";
    link.FileName = "Studio\\Sales";
    link.Rect = QRect(216, 72, 120, 48);
    d.Boxes = {plain, link};
    w.Chart->SetDiagram(d);
    w.Chart->SetValue("Zoom", 100);

    QWidget window;
    window.resize(700, 500);
    new THost(widgets::prStudio, &window);
    auto* view = new widgets::TWorksheetView(*w.Frame, StudioGui(), &window);
    view->resize(window.size());
    view->Flush();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* chartView = window.findChild<TFlowChartView*>("FlowChart");
    QVERIFY(chartView);
    // Set while shown, as the inspector does.
    w.Chart->SetValue("Zoom", zoom);
    QCOMPARE(chartView->Zoom(), qRound(scale * 100));
    const QRect shown = chartView->BoxRect(0);
    QCOMPARE(shown.size(), QSize(qRound(120 * scale), qRound(48 * scale)));
    const QJsonObject box = chartView->ShownData()["boxes"].toArray()[0].toObject();
    const QJsonArray rect = box["rect"].toArray();
    QCOMPARE(rect[2].toInt(), shown.width());
    QCOMPARE(rect[3].toInt(), shown.height());
    // The box keeps its place in diagram pixels.
    QCOMPARE(box["left"].toInt(), 24);
    if (scale >= 0.5) {
      const QImage shot = window.grab().toImage();
      if (zoom == 200) shot.save(ShotPath("flowchart-zoom-200"));
      const QPoint inside = shown.center() + QPoint(0, shown.height() / 2 - 3);
      QCOMPARE(shot.pixelColor(inside).rgb() & 0xFFFFFF, client::MainColorToRgb(client::mcBlue));
    }
    // A click where the linked box is drawn opens its worksheet; where it would be unscaled, not.
    THost* h = window.findChild<THost*>();
    if (scale != 1.0) {
      QTest::mouseClick(chartView->viewport(), Qt::LeftButton, {}, QPoint(276, 96));
      QVERIFY(h->Opened.isEmpty());
    }
    chartView->centerOn(QPointF(276, 96));
    const QPoint linked = chartView->mapFromScene(QPointF(276, 96));
    QTest::mouseClick(chartView->viewport(), Qt::LeftButton, {}, linked);
    QCOMPARE(h->Opened, QStringList{"Studio\\Sales"});
    QVERIFY(w.Server.Take().empty());
  }

  void paintsAndOpensLinks() {
    TWorld w;
    flow::TFlowDiagram d;
    flow::TFlowBox high = Bound("High", w.View->Name(), client::dkSum);
    high.Rect = QRect(24, 24, 120, 48);
    high.GreaterColor = client::mcGreen;
    high.GreaterValue = 100;
    high.LowerColor = client::mcRed;
    high.LowerValue = 0;
    flow::TFlowBox low = Bound("Low", w.View->Name(), client::dkValue, {"Region=South"});
    low.Rect = QRect(24, 120, 120, 48);
    low.GreaterColor = client::mcGreen;
    low.GreaterValue = 100;
    low.LowerColor = client::mcRed;
    low.LowerValue = 0;
    flow::TFlowBox link;
    link.Caption = "Sales";
    link.FileName = "Studio\\Sales";
    link.Rect = QRect(216, 72, 120, 48);
    link.Selected = true;
    flow::TFlowLink arrow;
    arrow.Source.Box = 0;
    arrow.Source.Point = 1;
    arrow.Destination.Box = 2;
    arrow.Destination.Point = 3;
    arrow.Destination.Arrow = flow::atArrow;
    d.Boxes = {high, low, link};
    d.Links = {arrow};
    w.Chart->SetDiagram(d);
    w.View->Connect();
    w.Server.Take();

    QWidget window;
    window.resize(420, 260);
    auto* host = new THost(widgets::prStudio, &window);
    Q_UNUSED(host);
    auto* view = new widgets::TWorksheetView(*w.Frame, StudioGui(), &window);
    view->resize(window.size());
    view->Flush();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* chartView = window.findChild<TFlowChartView*>("FlowChart");
    QVERIFY(chartView);
    const QImage shot = window.grab().toImage();
    shot.save(ShotPath("flowchart-worksheet"));
    auto at = [&](int iBox, QPoint iOffset) {
      return shot.pixelColor(chartView->BoxRect(iBox).topLeft() + iOffset).rgb() & 0xFFFFFF;
    };
    QCOMPARE(at(0, {10, 10}), client::MainColorToRgb(client::mcGreen));
    QCOMPARE(at(1, {10, 10}), client::MainColorToRgb(client::mcRed));
    QCOMPARE(at(2, {20, 30}), FlowPanelColor().rgb() & 0xFFFFFF);
    // The frame: 3 pixels on the selected box, 1 on the others.
    const QRgb text = FlowTextColor().rgb() & 0xFFFFFF;
    QCOMPARE(at(2, {2, 30}), text);
    QCOMPARE(at(0, {0, 30}), text);
    QCOMPARE(at(0, {2, 30}), client::MainColorToRgb(client::mcGreen));
    // The expand mark 12 to 4 pixels left of the right edge (the box is painted one pixel wider
    // than its bounds), 4 to 12 below the top.
    QCOMPARE(at(2, {121 - 12, 4}), text);
    QCOMPARE(at(2, {121 - 14, 4}), FlowPanelColor().rgb() & 0xFFFFFF);
    QCOMPARE(at(0, {121 - 12, 4}), client::MainColorToRgb(client::mcGreen));

    // What the test driver reads of the drawing.
    const QJsonObject shown = chartView->ShownData();
    const QJsonArray boxes = shown["boxes"].toArray();
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[0]["text"].toString(), QString("High\n160"));
    QCOMPARE(boxes[0]["color"].toString(), QColor::fromRgb(client::MainColorToRgb(client::mcGreen)).name().toUpper());
    QCOMPARE(boxes[2]["fileName"].toString(), QString("Studio\\Sales"));
    QVERIFY(boxes[2]["selected"].toBool());
    QCOMPARE(boxes[1]["top"].toInt(), 120);
    const QJsonArray links = shown["links"].toArray();
    QCOMPARE(links[0]["source"].toInt(), 0);
    QCOMPARE(links[0]["destination"].toInt(), 2);
    QCOMPARE(links[0]["destinationArrow"].toString(), QString("Arrow"));
    QCOMPARE(links[0]["points"].toArray()[0].toArray(), (QJsonArray{144, 48}));

    THost* h = window.findChild<THost*>();
    QTest::mouseClick(chartView->viewport(), Qt::LeftButton, {}, chartView->mapFromScene(QPointF(60, 40)));
    QVERIFY(h->Opened.isEmpty());
    QTest::mouseClick(chartView->viewport(), Qt::LeftButton, {}, chartView->mapFromScene(QPointF(250, 90)));
    QCOMPARE(h->Opened, QStringList{"Studio\\Sales"});
    QTest::mouseClick(chartView->viewport(), Qt::LeftButton, {}, chartView->mapFromScene(QPointF(400, 250)));
    QCOMPARE(h->Opened, QStringList{"Studio\\Sales"});
    QVERIFY(w.Server.Take().empty());
  }
};

QTEST_MAIN(FlowChartTest)
#include "FlowChartTest.moc"
