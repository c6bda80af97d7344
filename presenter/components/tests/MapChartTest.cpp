// Calverin's map chart against a scripted server on a loopback port: the lines a designer's and a
// user's actions send, the regions of a template the test draws painted by the reply, the areas
// placed and removed, templates loaded, the file form and its round trip, the driver's data.
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "MapChart/MapChart.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/presenter/MapChartEditor.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/properties/WorkPropertyView.h"

using namespace zelq;
using namespace zelq::presenter;
using filters::test::TScriptedTable;

namespace {

// Three regions: A (left), B (right top), C (right bottom), a white column at x 20 and a
// transparent corner at (39, 19).
constexpr QRgb kA = 0xFF102031u, kB = 0xFF304051u, kC = 0xFF506071u;

QImage Plate() {
  QImage image(40, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) image.setPixel(x, y, x < 20 ? kA : x == 20 ? 0xFFFFFFFFu : y < 10 ? kB : kC);
  image.setPixel(39, 19, 0u);
  return image;
}

qlonglong Argb(QRgb iColor) { return qlonglong(std::int32_t(iColor)); }

struct TWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewPresenterFrame();
  model::TRecordingDesignHost Host;
  TIntMapChart* Chart = nullptr;

  TWorld() {
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntMapChart*>(Frame->CreateComponent("TIntMapChart", *Frame));
    Chart->Init(Host);
    Chart->SetValue("Table", "Sales");
    Chart->SetValue("Reference", "Region");
    Chart->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    Chart->SetTemplate(Plate());
    Chart->AddEditItem("North", 5, 5);
    Chart->AddEditItem("South", 30, 5);
    Answer({{"North=Nord", "10"}, {"South=Süd", "-5"}});
  }
  void Answer(const std::vector<std::vector<std::string>>& iRecords) {
    TScriptedTable t;
    t.Fields = {"Region:String", "Revenue:Double"};
    t.Records = iRecords;
    Server.Answer("CONSOLIDATE RECORDS", t);
  }
  QStringList Sent() { return Server.TakeJoined(); }
  QRgb At(int iX, int iY) const { return Chart->Picture().pixel(iX, iY); }
};

const QString kHead =
    "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=2000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True|"
    "DIMENSION=[Region].[Region].[]";

}  // namespace

class MapChartTest : public QObject {
  Q_OBJECT
private slots:
  void actionsSendTheseLines() {
    TWorld w;
    w.Chart->SetValue("Active", true);
    QVERIFY(w.Chart->IsActive());
    QCOMPARE(w.Sent(), QStringList{kHead + "|SUM=[Revenue].[Revenue].[Default]"});
    w.Chart->SetValue("MaxRecords", -3);
    w.Chart->SetValue("ReferenceFormat", "Caption");
    QCOMPARE(w.Sent(), (QStringList{"CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=0|NULLS=True|GROUPSTOFILTERS=False|"
                                    "THREADS=True|DIMENSION=[Region].[Region].[]|SUM=[Revenue].[Revenue].[Default]",
                                    "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=0|NULLS=True|GROUPSTOFILTERS=False|"
                                    "THREADS=True|DIMENSION=[Region].[Region].[Caption]|"
                                    "SUM=[Revenue].[Revenue].[Default]"}));
    // Nulls, Subtable and the number item's own lines.
    w.Chart->SetValue("Nulls", false);
    w.Chart->SetValue("Subtable", " Plan ");
    QCOMPARE(w.Sent().last(), QString("CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=0|NULLS=False|"
                                      "GROUPSTOFILTERS=False|THREADS=True|DIMENSION=[Region].[Region].[Caption]|"
                                      "SUM=[Revenue].[Revenue].[Default]"));
    // Colours, thresholds, labels, the shown value and areas redraw without a request; ranges
    // reconnect.
    w.Chart->SetValue("GreaterColor", Argb(0xFF0000FFu));
    w.Chart->SetValue("GreaterValue", 5.0);
    w.Chart->SetValue("Labels", "mlValue");
    w.Chart->SetValue("Value", "Revenue");
    w.Chart->AddEditItem("North", 6, 6);
    QVERIFY(w.Sent().isEmpty());
    w.Chart->AddRange();
    QCOMPARE(w.Sent().size(), 1);
    // A new reference or table leaves it inactive, showing the placeholder.
    w.Chart->SetValue("Reference", "Product");
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Chart->Picture().size(), QSize(64, 64));
  }

  void failures() {
    TWorld w;
    w.Chart->SetValue("Table", "");
    w.Chart->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    w.Chart->SetValue("Table", "Sales");
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table not found.");
    w.Chart->Connect();
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Chart->Picture().size(), QSize(64, 64));
    QCOMPARE(w.Chart->DirectValue(client::dkValue, "Revenue", {}, false).AsString(), std::string("#Inactive"));
    // A filter that is not on the worksheet refuses the lines: nothing sent, inactive.
    w.Server.Answer("CONSOLIDATE RECORDS", TScriptedTable{{"Region:String", "Revenue:Double"}, {{"North", "1"}}});
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    w.Chart->AddFilter("Missing");
    w.Sent();
    w.Chart->Connect();
    QVERIFY(w.Sent().isEmpty());
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Chart->Picture().size(), QSize(64, 64));
    // Without value items nothing is sent.
    w.Chart->DeleteValue(0);
    w.Sent();
    w.Chart->Connect();
    QVERIFY(w.Sent().isEmpty());
  }

  // North has 10, South -5; the colour North's region A and South's region B are painted in.
  void regionsPaintedByTheirValues() {
    struct TCase {
      const char* Name;
      double Greater, Less;
      std::vector<std::array<double, 3>> Ranges;  // min, max, colour
      QRgb North, South;
    };
    const QRgb green = 0xFF00B050u, red = 0xFFC00000u, yellow = 0xFFFFC100u;
    const std::vector<TCase> cases = {
        {"thresholds 0 and 0", 0, 0, {}, green, red},
        {"between the thresholds", 100, -100, {}, yellow, yellow},
        {"at the bounds", 10, -5, {}, green, red},
        {"a range wins", 0, 0, {{5, 15, double(0xFF0000FFu)}}, 0xFF0000FEu, red},
        {"the first of two ranges",
         0,
         0,
         {{0, 20, double(0xFF112233u)}, {5, 15, double(0xFF0000FFu)}},
         0xFF112232u,
         red},
        {"range bounds hold",
         0,
         0,
         {{10, 10, double(0xFFFFFFFFu)}, {-5, -5, double(0xFF222222u)}},
         0xFFFEFEFEu,
         0xFF222222u},
    };
    TWorld w;
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    for (const TCase& c : cases) {
      w.Chart->SetValue("GreaterValue", c.Greater);
      w.Chart->SetValue("LessValue", c.Less);
      QVariantList ranges;
      for (const auto& r : c.Ranges) ranges << QVariantMap{{"Min", r[0]}, {"Max", r[1]}, {"Color", Argb(QRgb(r[2]))}};
      w.Chart->SetValue("ColorRanges", ranges);
      QVERIFY2(w.At(0, 0) == c.North && w.At(19, 19) == c.North, c.Name);
      QVERIFY2(w.At(21, 0) == c.South && w.At(39, 9) == c.South, c.Name);
      // Region C has no area; white and transparent pixels stay.
      QVERIFY2(w.At(30, 15) == kC && w.At(20, 5) == 0xFFFFFFFFu && w.At(39, 19) == 0u, c.Name);
    }
    // The default colour as painted.
    w.Chart->SetValue("ColorRanges", QVariantList{});
    w.Chart->SetValue("GreaterValue", 100.0);
    w.Chart->SetValue("LessValue", -100.0);
    QCOMPARE(QColor::fromRgba(w.At(3, 3)), QColor(255, 193, 0));
  }

  void areasAndRecords() {
    TWorld w;
    // A dvThousand item: a million in the table's units is the 1000 the server sends.
    QVariantList items = w.Chart->Values();
    QVariantMap item = items[0].toMap();
    item["Division"] = "dvThousand";
    items[0] = item;
    w.Chart->SetValue("Values", items);
    // Only the item Value names is read with its division.
    w.Chart->SetValue("Value", "Revenue");
    w.Answer({{"North=Nord", "1000"}, {"South=Süd", "2.5"}, {"West", "3"}});
    w.Chart->SetValue("GreaterValue", 1000000.0);
    w.Chart->SetValue("LessValue", 3000.0);
    w.Chart->Connect();
    QCOMPARE(w.At(0, 0), 0xFF00B050u);
    QCOMPARE(w.At(30, 0), 0xFFC00000u);  // 2.5 is at or below 3000 / 1000
    // Two areas on one region: the first area's item decides. An area on white paints nothing,
    // one outside the template is passed over, an item without a record gets EmptyColor.
    w.Chart->AddEditItem("west", 10, 10);
    w.Chart->AddEditItem("East", 20, 3);
    w.Chart->AddEditItem("Nowhere", 400, 3);
    w.Chart->AddEditItem("Lost", 30, 15);
    QCOMPARE(w.At(10, 10), 0xFF00B050u);
    QCOMPARE(w.At(20, 3), 0xFFFFFFFFu);
    QCOMPARE(w.At(30, 15), 0xFF808080u);
    QCOMPARE(w.Chart->Value("Areas").toList().size(), 6);
    // AddEditItem of an item with an area only moves its pixel (letters without case).
    w.Chart->AddEditItem("WEST", 12, 12);
    QCOMPARE(w.Chart->Value("Areas").toList().size(), 6);
    QCOMPARE(w.Chart->Value("Areas").toList()[2].toMap().value("X").toInt(), 12);
    QCOMPARE(w.Chart->FindItem("west"), 2);
    // Value naming no item: every area gets EmptyColor.
    w.Chart->SetValue("Value", "Nothing");
    QCOMPARE(w.At(0, 0), 0xFF808080u);
    w.Chart->SetValue("Value", "Revenue");
    // The driver's data: each area with the colour under its pixel.
    TMapChartView view(*w.Chart, nullptr);
    const QJsonArray areas = view.ShownData().value("areas").toArray();
    QCOMPARE(areas.size(), 6);
    QCOMPARE(areas[0].toObject().value("item").toString(), QString("North"));
    QCOMPARE(areas[0].toObject().value("color").toString(), QString("#FF00B050"));
    QCOMPARE(areas[4].toObject().value("color").toString(), QString("#00000000"));
    // CheckItems keeps the items of the list in any case, DeleteItem removes one, each marked.
    w.Frame->SetModified(false);
    w.Chart->CheckItems({"NORTH", "south", "West"});
    QCOMPARE(w.Chart->Value("Areas").toList().size(), 3);
    QVERIFY(w.Frame->Modified());
    w.Chart->DeleteItem("south");
    w.Chart->DeleteItem("Nobody");
    QCOMPARE(w.Chart->Value("Areas").toList().size(), 2);
    QCOMPARE(w.At(30, 0), kB);
  }

  void labels() {
    TWorld w;
    w.Chart->Connect();
    const QRect around(0, 0, 12, 12);
    auto inked = [&] {
      int n = 0;
      for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) n += qGray(w.At(x, y)) < 60 ? 1 : 0;
      return n;
    };
    QCOMPARE(inked(), 0);
    w.Chart->SetValue("Labels", "mlCaptionValue");
    QVERIFY(inked() > 0);
    // The label's white box lies around the area's pixel.
    QCOMPARE(w.At(5, 5) == 0xFFFFFFFFu || qGray(w.At(5, 5)) < 60, true);
  }

  void templates() {
    TWorld w;
    QTemporaryDir dir;
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(0xFFFFFFFFu);
    picture.setPixel(1, 0, 0xFF000000u);
    picture.setPixel(2, 0, 0xFF102030u);
    const QString file = dir.filePath("map.png");
    QVERIFY(picture.save(file));
    const QString broken = dir.filePath("broken.png");
    {
      QFile f(broken);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("no picture");
    }
    w.Frame->SetModified(false);
    QVERIFY(!w.Chart->LoadTemplate(broken, true));
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Error loading file."));
    QCOMPARE(w.Chart->Template().size(), QSize(40, 20));
    QVERIFY(!w.Frame->Modified());
    // A picture wider than a template may be is refused the same way.
    QImage wide(8193, 1, QImage::Format_ARGB32);
    wide.fill(0xFF102030u);
    const QString large = dir.filePath("wide.png");
    QVERIFY(wide.save(large));
    QVERIFY(!w.Chart->LoadTemplate(large, false));
    QCOMPARE(w.Chart->Template().size(), QSize(40, 20));
    QVERIFY(!w.Frame->Modified());
    QVERIFY(w.Chart->LoadTemplate(file, true));
    QVERIFY(w.Frame->Modified());
    const QImage plate = w.Chart->Template();
    QCOMPARE(plate.pixel(0, 0), 0u);
    QCOMPARE(plate.pixel(1, 0), 0xFF000001u);
    QCOMPARE(plate.pixel(2, 0), 0xFF102031u);
    QVERIFY(w.Chart->LoadTemplate(file, false));
    QCOMPARE(w.Chart->Template().pixel(0, 0), 0xFFFFFFFFu);
  }

  void editor() {
    TWorld w;
    TScriptedTable items;
    items.Fields = {"Item:String"};
    items.Records = {{"South"}, {"north"}, {"East"}};
    w.Server.Answer("SHOW ITEMS", items);
    w.Chart->AddEditItem("Gone", 1, 1);
    w.Chart->Connect();
    w.Sent();
    model::TRecordingPrompt prompt;
    inspector::TInspectorHost host(inspector::TInspectorHost::hpPresenter, prompt);
    inspector::TWorkInspector inspector(PresenterGui(), host);
    TEditorMapChartForm editor(inspector);
    QCOMPARE(editor.windowTitle(), QString("Collection"));
    editor.LoadMapChartImage(w.Chart);
    QCOMPARE(editor.TabControl->currentWidget()->objectName(), QString("TabImage"));
    QStringList tabs;
    for (int i = 0; i < editor.TabControl->count(); ++i) tabs << editor.TabControl->widget(i)->objectName();
    QCOMPARE(tabs, (QStringList{"TabProperties", "TabValues", "TabImage", "TabRanges", "TabFilters"}));
    QVERIFY(w.Sent().contains("SHOW ITEMS|DIMENSION=[Region]|MAXRECORDS=10000"));
    // The items sorted, those with an area marked, areas of items that are gone deleted.
    QStringList rows;
    for (int i = 0; i < editor.ListViewItems->count(); ++i) rows << editor.ListViewItems->item(i)->text();
    QCOMPARE(rows, (QStringList{"East", "north (Active)", "South (Active)"}));
    QCOMPARE(w.Chart->FindItem("Gone"), -1);
    QCOMPARE(editor.ListViewItems->currentRow(), 0);
    // A click on the last column places East's area; one right of the picture removes it.
    editor.ClickImage(QPoint(39, 0));
    QCOMPARE(w.Chart->FindItem("East"), 2);
    QCOMPARE(editor.ListViewItems->item(0)->text(), QString("East (Active)"));
    editor.ClickImage(QPoint(40, 0));
    QCOMPARE(w.Chart->FindItem("East"), -1);
    QCOMPARE(editor.ListViewItems->item(0)->text(), QString("East"));
    // The selected item's marker on a copy of the template.
    editor.ListViewItems->setCurrentRow(1);
    QCOMPARE(editor.ShownImage().pixel(1, 5), 0xFFFFFFFFu);
    QCOMPARE(editor.ShownImage().pixel(5, 5), kA);
    QCOMPARE(editor.ShownImage().pixel(14, 5), kA);
    QCOMPARE(w.Chart->Template().pixel(1, 5), kA);
    editor.resize(496, 314);
    editor.show();
    const QString shots = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(shots);
    QVERIFY(editor.grab().save(QDir(shots).filePath("editor-image.png")));
    // The inspector's rows of the map chart.
    inspector.Load(w.Chart);
    QStringList paths;
    for (const QModelIndex& i : inspector.Model().AllRows())
      paths << i.data(inspector::TInspectorModel::PathRole).toString();
    for (const char* row : {"DefaultColor", "EmptyColor", "GreaterColor", "Labels", "MaxRecords", "Reference", "Value"})
      QVERIFY2(paths.contains(row), row);
    inspector.resize(300, 600);
    inspector.show();
    QVERIFY(inspector.grab().save(QDir(shots).filePath("inspector.png")));
    TMapChartView view(*w.Chart, nullptr);
    view.resize(400, 200);
    QVERIFY(view.grab().save(QDir(shots).filePath("map-chart.png")));
    // Delete removes the selected item's area; with no row selected a click does nothing.
    editor.DeleteArea();
    QCOMPARE(w.Chart->FindItem("north"), -1);
    editor.ListViewItems->setCurrentRow(-1);
    editor.ClickImage(QPoint(3, 3));
    QCOMPARE(w.Chart->Value("Areas").toList().size(), 1);
    // Refresh after South went on the server; a failed list keeps every area.
    w.Server.Fail("SHOW ITEMS");
    editor.RefreshItems();
    QCOMPARE(w.Chart->FindItem("South"), 0);
    items.Records = {{"East"}};
    w.Server.Answer("SHOW ITEMS", items);
    editor.RefreshItems();
    QCOMPARE(w.Chart->FindItem("South"), -1);
    // A dimension dropped on the values counts its items, as "Dimension (Count)" does.
    designer::TDragData node;
    node.Kind = designer::dgDatabase;
    node.NodeKind = "Dimension";
    node.Name = "Customer";
    QVERIFY(!editor.TakesDrag(TEditorMapChartForm::tlRanges, node));
    QVERIFY(editor.Drop(TEditorMapChartForm::tlValues, node));
    const QVariantMap counted = w.Chart->Values().last().toMap();
    QCOMPARE(counted.value("FieldCalc").toString(), QString("fcCountItems"));
    QCOMPARE(counted.value("Field").toString(), QString("Customer"));
    w.Chart->DeleteValue(1);
    // Ranges: New reconnects and shows "0.00 - 0.00"; Activate sets the colouring value.
    w.Sent();
    editor.NewRange();
    QCOMPARE(editor.List(TEditorMapChartForm::tlRanges).List->item(0)->text(), QString("0.00 - 0.00"));
    QCOMPARE(w.Sent().size(), 1);
    editor.List(TEditorMapChartForm::tlValues).List->setCurrentRow(0);
    w.Frame->SetModified(false);
    editor.ActivateValue();
    QCOMPARE(w.Chart->Value("Value").toString(), QString("Revenue"));
    QVERIFY(w.Frame->Modified());
    // A template that cannot be read asks nothing and keeps the old one.
    w.Server.Prompt.Answer = 0;
    editor.LoadTemplateFile("/nonexistent/map.bmp");
    QVERIFY(w.Server.Prompt.Questions.isEmpty());
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("Error loading file."));
    QCOMPARE(w.Chart->Template().size(), QSize(40, 20));
    // Activate was one step of the worksheet's undo.
    const QString name = w.Chart->Name();
    QVERIFY(w.Frame->Undo());
    QCOMPARE(w.Frame->FindComponent(name)->Value("Value").toString(), QString());
  }

  // The shared picture: 1100 wide, the map centred and as large as fits below the caption.
  void sharedPicture() {
    TWorld w;
    QImage picture;
    QVERIFY(!w.Chart->PrintPages());
    w.Chart->Connect();
    w.Chart->SetValue("PrinterCaption", "Regions");
    QVERIFY(w.Chart->PrintPages());
    QVERIFY(w.Chart->SharePicture(picture));
    QCOMPARE(picture.width(), 1100);
    // The map is 40 by 20: A on the left half is North's green, B at the top right South's red.
    const int top = picture.height() - 1;
    QVERIFY(top > 500);
    QCOMPARE(QColor(picture.pixel(550 - 200, top - 100)), QColor(0x00, 0xB0, 0x50));
    QCOMPARE(QColor(picture.pixel(550 + 200, top - 400)), QColor(0xC0, 0x00, 0x00));
    w.Chart->SetValue("Printable", false);
    QVERIFY(!w.Chart->PrintPages());
  }

  // The tiles' direct values: the first filter line's value part filters the reference field,
  // whatever field it names.
  void directValues() {
    TWorld w;
    QCOMPARE(w.Chart->DirectFields({}), (QStringList{"Region", "Revenue"}));
    QCOMPARE(w.Chart->DirectFields({"fkDouble"}), QStringList{"Revenue"});
    w.Chart->Connect();
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Revenue", {}, false).AsDouble(), 5.0);
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Revenue", {"Product=North", "Region=South"}, true).AsDouble(), 10.0);
    QCOMPARE(w.Chart->DirectValue(client::dkValue, "Nothing", {}, false).AsString(),
             std::string("#FieldNotFound: Nothing"));
  }

  // After a drop: the table, the dimension and the fields are asked, then the editor opens on
  // its picture; a cancelled chooser ends it there. A dimension node dropped becomes the
  // reference, a number is summed.
  void afterDropAndDrops() {
    struct THost : model::TRecordingDesignHost {
      QString Refuse;
      bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
        model::TRecordingDesignHost::OpenEditorWindow(iEditor, iComponent);
        return iEditor != Refuse;
      }
    };
    TWorld w;
    const QString name = w.Chart->Name();
    THost host;
    w.Chart->AfterDrop(host, false);
    QCOMPARE(host.Editors,
             (QStringList{"TEditorTableReferenceForm:" + name, "TEditorTableDimensionReferenceForm:" + name,
                          "TEditorFieldReferenceForm:" + name, "TEditorMapChartForm.Image:" + name}));
    host.Editors.clear();
    host.Refuse = "TEditorTableDimensionReferenceForm";
    w.Chart->AfterDrop(host, false);
    QCOMPARE(host.Editors.size(), 2);
    host.Editors.clear();
    host.Design = false;
    QVERIFY(!w.Chart->OpenEditor(host));
    QVERIFY(host.Editors.isEmpty());
    // Drops.
    w.Chart->Connect();
    w.Sent();
    QVERIFY(w.Chart->DropNode("Dimension", "region", {}, {}));
    QVERIFY(w.Sent().isEmpty());  // the same reference, letters aside
    QVERIFY(w.Chart->DropNode("Dimension", "Product", {}, {}));
    QCOMPARE(w.Chart->Value("Reference").toString(), QString("Product"));
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Chart->DropNode("Double", "Quantity", {}, {}));
    QCOMPARE(w.Chart->Values().last().toMap().value("FieldCalc").toString(), QString("fcSum"));
  }

  void fileForm() {
    TWorld w;
    w.Chart->SetValue("Labels", "mlValueCaption");
    w.Chart->AddRange();
    const QString text = w.Frame->ToText();
    QVERIFY(text.contains("MaxRecords") == false);
    QVERIFY(text.contains("Labels = mlValueCaption"));
    QVERIFY(text.contains("Template = {"));
    QVERIFY(text.contains("Areas = <"));
    auto back = NewPresenterFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    QCOMPARE(back->ToText(), text);
    auto* chart = qobject_cast<TIntMapChart*>(back->FindComponent(w.Chart->Name()));
    QVERIFY(chart);
    QCOMPARE(chart->Template(), w.Chart->Template());
    QCOMPARE(chart->Value("Areas").toList().size(), 2);
    QVERIFY(!chart->IsActive());
    // The worksheet of the end-to-end test reads and writes itself unchanged.
    QFile golden(ZELQ_SOURCE_DIR "/tests/data/mapchart/AppMapChart.txt");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString goldenText = QString::fromUtf8(golden.readAll());
    auto again = NewPresenterFrame();
    again->SetName("Frame_5A1B2C3D4E5F60718293A4B5C6D7E8F9");
    QVERIFY(again->FromText(goldenText));
    QCOMPARE(again->ToText(), goldenText);
  }
};

QTEST_MAIN(MapChartTest)
#include "MapChartTest.moc"
