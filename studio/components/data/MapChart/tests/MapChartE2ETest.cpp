// The studio's map chart against a real server: every region takes the colour of its item's sum
// as the server computes it, the editor's item list is the dimension's, and the worksheet goes
// to the server and back (SET FILE, GET FILE) unchanged, painting the same regions once read.
#include <QTemporaryDir>
#include <QtTest>

#include "../../tests/SalesServer.h"
#include "MapChart/MapChart.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/MapChartEditor.h"
#include "zelq/studio/StudioEditors.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Three regions of 20 x 20 in a row: North, South, East.
QImage Template() {
  QImage image(60, 20, QImage::Format_RGB888);
  // A region is known by its colour, so the three must differ. The reds are odd already and stay
  // as drawn; an even red would be stored one lower.
  const QColor colors[] = {QColor(11, 60, 60), QColor(21, 60, 60), QColor(31, 60, 60)};
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < 20; ++y) image.setPixelColor(x, y, colors[x / 20]);
  return image;
}

class THost : public model::TRecordingDesignHost {
public:
  // Must be filled before the chart's double click: OpenStudioEditor gets it to open the real
  // editor instead of a recorded request.
  TEditorContext Context;
  bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
    return OpenStudioEditor(iEditor, iComponent, Context);
  }
};

}  // namespace

class MapChartE2ETest : public QObject {
  Q_OBJECT
  testing::TSalesServer FSales;
  QTemporaryDir FDir;

  // The server's own sums of Amount by region.
  std::map<QString, double> Sums() {
    // Reads the sums without the chart, so the colours expected below do not rest on the chart's
    // own reading of its reply.
    client::TCommand read(FSales.World.Connection, true);
    read.Input() = {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                    "SUM=[Amount].[Amount].[Default]"};
    std::map<QString, double> sums;
    // A failed request gives an empty map, which the test's check for three sums then reports.
    if (!read.Run()) return sums;
    for (int r = 0; r < read.Table().RecordCount(); ++r)
      sums[QString::fromStdString(read.Table().Value(r, 0).AsString())] = read.Table().Value(r, 1).AsDouble();
    return sums;
  }

private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    std::string error;
    QVERIFY2(FSales.Start("Amount", error), error.c_str());
    QVERIFY(FSales.World.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=East"}));
    // The sums these records give are North 7 + 4 = 11, South 5 and East -2. Against the
    // thresholds 10 and 0 each region therefore takes a different colour.
    for (const auto& [region, product, amount] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"North", "Apple", "7"}, {"North", "Pear", "4"}, {"South", "Pear", "5"}, {"East", "Apple", "-2"}})
      QVERIFY(FSales.World.Send({"SET RECORD", "TABLE=[Sales]",
                                 std::string("ITEM=[Region].[") + region + "],[Product].[" + product + "]",
                                 std::string("VALUE=[Amount].[") + amount + "]"}));
    // BMP keeps the pixels without loss, so the regions are read back in their exact colours.
    QVERIFY(Template().save(FDir.filePath("regions.bmp")));
  }

  void regionsFollowTheServersSums() {
    std::unique_ptr<model::TFrame> frame = NewStudioFrame();
    frame->SetName("Frame_1");
    THost host;
    host.Context.Prompt = &FSales.Prompt;
    host.Context.Host = &host;
    host.Context.Runner = &FSales.World.Runner;
    host.Context.Connection = &FSales.World.Connection;
    auto* chart = qobject_cast<TIntMapChart*>(frame->CreateComponent("TIntMapChart", *frame, "Regions"));
    chart->Init(host);
    chart->SetValue("Table", "Sales");
    chart->SetValue("Reference", "Region");
    chart->AddValue(client::fkDouble, client::fcSum, "Amount", "");
    QVERIFY(chart->LoadTemplate(FDir.filePath("regions.bmp")));
    chart->SetValue("GreaterValue", 10.0);
    chart->SetValue("LessValue", 0.0);

    // The editor lists the dimension's items as the server has them; a press places each area.
    TEditorMapChartForm* editor = nullptr;
    QVERIFY(chart->DoubleClick(host));
    // DoubleClick tells only whether it worked, so the form is looked up by its name and its
    // chart.
    editor = qobject_cast<TEditorMapChartForm*>(TEditorForm::FindEditor("EditorMapChartForm", chart));
    QVERIFY(editor);
    QCOMPARE(editor->Items(), (QStringList{"East", "North", "South"}));
    const std::pair<QString, QPoint> places[] = {{"North", {5, 5}}, {"South", {25, 5}}, {"East", {45, 5}}};
    for (const auto& [item, pixel] : places) {
      // A press places the area of the focused item, so the row must be focused first. The row is
      // looked up because the list is sorted: North comes first in places but is row 1 here.
      editor->GridItemsView->FocusRow(int(editor->Items().indexOf(item)));
      editor->Image->Press(pixel);
    }
    editor->close();
    QCOMPARE(int(chart->AreaList().size()), 3);

    chart->Connect();
    QVERIFY2(chart->IsActive(), qPrintable(FSales.Prompt.Messages.join('|')));
    const std::map<QString, double> sums = Sums();
    QCOMPARE(int(sums.size()), 3);
    const auto expected = [](double iSum) {
      // A sum equal to a threshold already takes that threshold's colour. The fills have even
      // reds, so they differ from the odd reds of the template.
      return iSum >= 10 ? QColor(0, 176, 80) : iSum <= 0 ? QColor(192, 0, 0) : QColor(254, 193, 0);
    };
    for (const auto& [item, pixel] : places) {
      QVERIFY2(sums.count(item), qPrintable(item));
      // Looks 10 pixels right of and below the area's own pixel, at 15, 15 for North. That is
      // still inside the region, so the whole region must be filled and not just the pressed
      // pixel.
      QCOMPARE(chart->Picture().pixelColor(pixel + QPoint(10, 10)), expected(sums.at(item)));
    }
    // 11 + 5 - 2 = 14, taken over the items of the reply.
    QCOMPARE(chart->DirectValue(client::dkSum, "Amount", {}, false).AsDouble(), 14.0);

    // To the server and back: the same text, the same regions once connected.
    const QString text = frame->ToText();
    client::TCommand set(FSales.World.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\MapChart", text.toStdString())));
    client::TCommand get(FSales.World.Connection, true);
    QVERIFY(get.Run(client::GetFileRequest("Studio\\MapChart")));
    QStringList lines;
    // GET FILE answers with one record per line of the file, so the line ends, the last one
    // included, are put back before the text is read.
    for (int r = 0; r < get.Table().RecordCount(); ++r)
      lines << QString::fromStdString(get.Table().Value(r, 0).AsString());
    std::unique_ptr<model::TFrame> back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(lines.join("\r\n") + "\r\n"));
    QCOMPARE(back->ToText(), text);
    auto* read = qobject_cast<TIntMapChart*>(back->FindComponent("Regions"));
    QVERIFY(read);
    // Reading the text leaves the chart inactive and on its placeholder; it has to connect before
    // there are regions to compare.
    read->Connect();
    QVERIFY(read->IsActive());
    QCOMPARE(read->Picture(), chart->Picture());
  }
};

QTEST_MAIN(MapChartE2ETest)
#include "MapChartE2ETest.moc"
