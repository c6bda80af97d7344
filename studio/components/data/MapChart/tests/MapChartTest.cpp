// The studio's map chart against a scripted server on a loopback port: the lines its actions
// send, the reply painted into the regions of a template drawn here, the areas and templates as
// edits of the worksheet, the file form and its round trip, a template file that cannot be
// read, the direct values and the driver's data.
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "Image/Image.h"
#include "MapChart/MapChart.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/WorksheetView.h"

using namespace zelq;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// The lines of one request joined by |, as TWorld sets the chart up: no subtable, the default
// record limit and nulls included.
const QString kHead =
    "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True|"
    "DIMENSION=[Region].[Region].[]";
// One line per value item, in their order. Revenue has no caption of its own, so the field name is
// sent twice; Customer goes out with its caption Customers.
const QString kItems = "SUM=[Revenue].[Revenue].[Default]|COUNTITEMS=[Customer].[Customers].[Default]";

// Four regions side by side, 10 pixels each, with a white gap column between the second and the
// third: North (red 10 -> 9), South, East, West.
QImage Template() {
  // x / 11 picks the colour: columns 0 to 10 are North, 11 to 21 South, 22 to 32 East and 33 to 42
  // West. The white column 20 falls inside South's span, so column 21 has South's colour again.
  // Pixels used for areas and checks must keep to these spans.
  QImage image(43, 10, QImage::Format_RGB888);
  const QColor colors[] = {QColor(10, 0, 0), QColor(20, 100, 0), QColor(30, 0, 100), QColor(40, 40, 40)};
  for (int x = 0; x < 43; ++x)
    for (int y = 0; y < 10; ++y) image.setPixelColor(x, y, x == 20 ? Qt::white : colors[std::min(3, x / 11)]);
  return image;
}

TScriptedTable Reply(const std::vector<std::vector<std::string>>& iRows) {
  TScriptedTable t;
  // Field 0 is the reference, and the numbers follow in the order of the value items; rows passed
  // in must have the same order.
  t.Fields = {"Region:String", "Revenue:Double", "Customers:Double"};
  t.Records = iRows;
  return t;
}

struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  model::TRecordingDesignHost Host;
  TIntMapChart* Chart = nullptr;
  QTemporaryDir Dir;

  TWorld() {
    Frame->SetName("Frame_1");
    Chart = static_cast<TIntMapChart*>(Frame->CreateComponent("TIntMapChart", *Frame));
    Chart->SetName("MapChart1");
    Chart->Init(Host);
    Chart->SetValue("Table", "Sales");
    Chart->SetValue("Reference", "Region");
    Chart->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    Chart->AddValue(client::fkDouble, client::fcCountItems, "Customer", "Customers");
    // The first record carries the item together with its name, yet areas find it by the plain
    // North. West has no record, which makes it the item without a value.
    Server.Answer("CONSOLIDATE RECORDS",
                  Reply({{"North=The North", "150", "3"}, {"South", "50", "-1"}, {"East", "-20", "4"}}));
    Template().save(Dir.filePath("map.bmp"));
  }
  // Taking also empties the list, so each call gives what was sent since the one before.
  QStringList Sent() { return Server.TakeJoined(); }
  QColor At(int iX, int iY) const { return Chart->Picture().pixelColor(iX, iY); }
};

}  // namespace

class MapChartTest : public QObject {
  Q_OBJECT
private slots:
  void requestsAndTheirLines() {
    TWorld w;
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + kItems});
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Act;
      QStringList Sent;
    };
    // The cases run in order on one connected chart and their settings add up: the last request
    // still carries the subtable, the nulls setting and the record limit of the second case.
    const std::vector<TCase> cases = {
        {"a text item is refused: nothing changes, nothing is sent",
         [](TWorld& w) { QCOMPARE(w.Chart->AddValue(client::fkString, client::fcSum, "Name", ""), -1); },
         {}},
        {"format, subtable, nulls and a negative record limit",
         [](TWorld& w) {
           // Each of these four settings sends a request at once, so four are expected, and each
           // keeps the settings made before it. The limit -5 is sent as 0.
           w.Chart->SetValue("ReferenceFormat", "Name");
           w.Chart->SetValue("Subtable", "Plan");
           w.Chart->SetValue("Nulls", false);
           w.Chart->SetValue("MaxRecords", -5);
         },
         {"CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True|"
          "DIMENSION=[Region].[Region].[Name]|" +
              kItems,
          "CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|"
          "THREADS=True|DIMENSION=[Region].[Region].[Name]|" +
              kItems,
          "CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=5000|NULLS=False|GROUPSTOFILTERS=False|"
          "THREADS=True|DIMENSION=[Region].[Region].[Name]|" +
              kItems,
          "CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=0|NULLS=False|GROUPSTOFILTERS=False|"
          "THREADS=True|DIMENSION=[Region].[Region].[Name]|" +
              kItems}},
        {"colours, thresholds, labels and areas only redraw",
         [](TWorld& w) {
           // These touch only how the reply already held is painted. That is true of Value as
           // well: both items came in one reply, and Customers merely picks its other number
           // column.
           w.Chart->SetValue("GreaterValue", 10.0);
           w.Chart->SetValue("EmptyColor", 255);
           w.Chart->SetValue("Labels", "mlCaption");
           w.Chart->SetValue("Value", "Customers");
           w.Chart->AddEditItem("North", 1, 1);
           w.Chart->DeleteItem("North");
         },
         {}},
        {"a colour range asks again",
         [](TWorld& w) { w.Chart->AddRange(); },
         {"CONSOLIDATE RECORDS|TABLE=[Sales]|SUBTABLE=[Plan]|MAXRECORDS=0|NULLS=False|GROUPSTOFILTERS=False|"
          "THREADS=True|DIMENSION=[Region].[Region].[Name]|" +
          kItems}},
    };
    for (const TCase& c : cases) {
      c.Act(w);
      QVERIFY2(w.Chart->IsActive(), c.Name);
      // The lists are compared exactly, so one request too many fails just as a missing one does.
      QCOMPARE(w.Sent(), c.Sent);
    }
    // A new table disconnects; a new reference disconnects and drops the areas.
    w.Chart->AddEditItem("North", 1, 1);
    // The areas name items of the old dimension, so they cannot be carried over to another. The
    // chart does not connect again by itself either.
    w.Chart->SetValue("Reference", "Product");
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Chart->AreaList().empty());
    QVERIFY(w.Sent().isEmpty());
  }

  void whatStopsAConnect() {
    struct TCase {
      const char* Name;
      std::function<void(TIntMapChart&)> Prepare;
      QStringList Messages;
    } cases[] = {
        {"no table", [](TIntMapChart& c) { c.SetValue("Table", ""); }, {"No table."}},
        {"no dimension", [](TIntMapChart& c) { c.SetValue("Reference", " "); }, {"No dimension."}},
        {"no value items",
         [](TIntMapChart& c) {
           // The last item goes first; deleting index 0 first would move the other item down to
           // index 0.
           c.DeleteValue(1);
           c.DeleteValue(0);
         },
         {}},
    };
    for (const TCase& c : cases) {
      TWorld w;
      c.Prepare(*w.Chart);
      // Drops what preparing the chart may have shown, so that only messages of the attempt to
      // connect are compared.
      w.Server.Prompt.Messages.clear();
      // Asks for the connection through the property. A blank reference counts as none, and a
      // chart without value items stops without any message; in all three cases nothing reaches
      // the server.
      w.Chart->SetValue("Active", true);
      QVERIFY2(!w.Chart->IsActive(), c.Name);
      QCOMPARE(w.Server.Prompt.Messages, c.Messages);
      QVERIFY2(w.Sent().isEmpty(), c.Name);
    }
    // A refused request leaves the chart inactive on the placeholder.
    TWorld w;
    // Unlike the cases above, which stop before sending, this request reaches the server and is
    // refused there.
    w.Server.Fail("CONSOLIDATE RECORDS");
    w.Chart->Connect();
    QVERIFY(!w.Chart->IsActive());
    QCOMPARE(w.Chart->Picture(), components::MissingImagePicture());
  }

  void replyPaintsTheRegions() {
    TWorld w;
    QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp")));
    w.Chart->SetValue("GreaterValue", 100.0);
    w.Chart->SetValue("LessValue", 0.0);
    // North on its region, east twice (the second on South's region: South decides there, as
    // the first area placed on it), West without a record, one on the white gap.
    w.Chart->AddEditItem("South", 12, 2);
    w.Chart->AddEditItem("North", 3, 3);
    // Column 15 lies in South's span. East's -20 alone would paint it (192, 0, 0), so the default
    // colour found at 11, 9 shows that the earlier area decides.
    w.Chart->AddEditItem("East", 15, 5);
    w.Chart->AddEditItem("West", 38, 1);
    // The gap is background and not a region, so an area on it gets no fill and the column stays
    // white.
    w.Chart->AddEditItem("Gap", 20, 5);
    w.Chart->Connect();
    QVERIFY(w.Chart->IsActive());
    struct TPixel {
      int X, Y;
      QColor Color;
    } table[] = {
        {0, 0, QColor(0, 176, 80)},      // North 150 >= 100
        {11, 9, QColor(254, 193, 0)},    // South 50 between the thresholds: DefaultColor made even
        {20, 0, QColor(255, 255, 255)},  // the gap stays white
        {25, 5, QColor(29, 0, 100)},     // East's own region has no area: the prepared template
        {40, 9, QColor(128, 128, 128)},  // West has no record
    };
    for (const TPixel& p : table) QCOMPARE(w.At(p.X, p.Y), p.Color);
    // The colouring item by caption, a range holding the default colour, a division.
    w.Chart->SetValue("Value", "Customers");  // North 3, South -1
    // North's 3 lies between the thresholds 0 and 100 and takes the default colour; South's -1 is
    // under 0 and turns red.
    QCOMPARE(w.At(0, 0), QColor(254, 193, 0));
    QCOMPARE(w.At(11, 0), QColor(192, 0, 0));
    w.Chart->AddRange();  // 0..0 left at the default colour
    // Lists and maps taken out of a QVariant are copies. The changed range must go back into the
    // list, and the list back through SetValue, before the chart sees it.
    QVariantList ranges = w.Chart->Value("ColorRanges").toList();
    QVariantMap range = ranges[0].toMap();
    range["Min"] = -1.0;
    range["Max"] = 3.0;
    ranges[0] = range;
    // South's -1 sits exactly on the lower bound of -1 to 3 and still belongs to the range. It
    // takes the range's colour and not the red of LessValue, because ranges are tried before the
    // thresholds.
    w.Chart->SetValue("ColorRanges", ranges);
    QCOMPARE(w.At(0, 0), QColor(254, 193, 0));
    QCOMPARE(w.At(11, 0), QColor(254, 193, 0));
    w.Chart->DeleteRange(0);
    // With Value empty the first item, Revenue, colours the areas again; the check below needs its
    // 150, as the 3 of Customers would not reach the threshold.
    w.Chart->SetValue("Value", "");
    QVariantList items = w.Chart->Values();
    QVariantMap first = items[0].toMap();
    first["Division"] = "dvThousand";
    items[0] = first;
    w.Chart->SetValue("Values", items);
    // The item's division is applied to the threshold: 100000 / 1000 = 100. The number in the
    // reply is compared as it came, so 150 is enough for the greater colour.
    w.Chart->SetValue("GreaterValue", 100000.0);  // North's 150 >= 100
    QCOMPARE(w.At(0, 0), QColor(0, 176, 80));
    // A caption no item carries paints every area empty.
    w.Chart->SetValue("Value", "Nothing");
    // An unknown caption does not fall back to the first item: North has a record and is painted
    // as empty all the same.
    QCOMPARE(w.At(0, 0), QColor(128, 128, 128));
    QCOMPARE(w.At(11, 0), QColor(128, 128, 128));
    // Inactive: the placeholder.
    w.Chart->Disconnect();
    QCOMPARE(w.Chart->Picture(), components::MissingImagePicture());
  }

  void areasAndTemplatesAreEdits() {
    TWorld w;
    w.Frame->SetModified(false);
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Act;
      QString Areas;
    } cases[] = {
        {"placing", [](TWorld& w) { w.Chart->AddEditItem("North", 3, 4); }, "North 3 4"},
        {"moving keeps one area", [](TWorld& w) { w.Chart->AddEditItem("NORTH", 5, 6); }, "North 5 6"},
        {"a second item", [](TWorld& w) { w.Chart->AddEditItem("South", 12, 2); }, "North 5 6,South 12 2"},
        {"deleting", [](TWorld& w) { w.Chart->DeleteItem("north"); }, "South 12 2"},
        {"items no longer there",
         [](TWorld& w) {
           // South has the only area left at this point and is not in the list, so it goes. Listed
           // items that have no area do no harm.
           w.Chart->CheckItems({"north", "east"});
         },
         ""},
        {"a template", [](TWorld& w) { QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp"))); }, ""},
    };
    // The cases run on one chart, each from the areas the last one left. NORTH finds North's area
    // without regard to case, and the area keeps the spelling it was placed with.
    for (const TCase& c : cases) {
      c.Act(w);
      QStringList areas;
      for (const auto& a : w.Chart->AreaList()) areas << QString("%1 %2 %3").arg(a.Item).arg(a.X).arg(a.Y);
      QCOMPARE(areas.join(','), c.Areas);
      QVERIFY2(w.Frame->Modified(), c.Name);
      w.Frame->SetModified(false);
    }
    // Deleting an item without an area changes nothing.
    w.Chart->DeleteItem("West");
    // An empty list would delete every area, but none is left, so there is no edit and no modified
    // mark.
    w.Chart->CheckItems({});
    QVERIFY(!w.Frame->Modified());
    // Each was one step: the template goes back first.
    QVERIFY(!w.Chart->TemplateImage().isNull());
    // Loading the template was the last edit, since the two calls after it changed nothing, so a
    // single Undo must remove exactly that. The chart is then looked up by name, so the check does
    // not depend on Undo keeping the same object.
    QVERIFY(w.Frame->Undo());
    QVERIFY(static_cast<TIntMapChart*>(w.Frame->FindComponent("MapChart1"))->TemplateImage().isNull());
  }

  void templateFiles() {
    TWorld w;
    QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp")));
    const QImage loaded = w.Chart->TemplateImage();
    QCOMPARE(loaded.format(), QImage::Format_RGB888);
    // Preparing lowers an even red by one, 10 to 9 and 20 to 19, and leaves green and blue alone.
    QCOMPARE(loaded.pixelColor(0, 0), QColor(9, 0, 0));
    QCOMPARE(loaded.pixelColor(12, 0), QColor(19, 100, 0));
    const QByteArray bytes = w.Chart->Value("Template").toByteArray();
    // The file was a BMP, yet the worksheet holds PNG: the bytes are written anew from the
    // prepared picture and not copied from the file.
    QVERIFY(bytes.startsWith("\x89PNG"));
    // Files that cannot be read keep the old template and say so.
    QFile junk(w.Dir.filePath("junk.bmp"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // Starts with BM as a bitmap does, so the first two bytes alone do not give the file away.
    junk.write("BM this is no bitmap");
    junk.close();
    // A well-formed PNG that is one pixel wider than a worksheet picture may be: it is refused for
    // its size, not for its content.
    QImage huge(components::kMaxPictureSide + 1, 1, QImage::Format_RGB888);
    huge.fill(Qt::red);
    QVERIFY(huge.save(w.Dir.filePath("huge.png")));
    for (const QString& file :
         {w.Dir.filePath("junk.bmp"), w.Dir.filePath("missing.bmp"), w.Dir.filePath("huge.png")}) {
      w.Server.Prompt.Messages.clear();
      w.Frame->SetModified(false);
      QVERIFY(!w.Chart->LoadTemplate(file));
      QCOMPARE(w.Server.Prompt.Messages, QStringList{"Error loading file."});
      QCOMPARE(w.Chart->Value("Template").toByteArray(), bytes);
      // A failed load must not count as an edit, or the user would be asked to save an unchanged
      // worksheet.
      QVERIFY(!w.Frame->Modified());
    }
  }

  void fileFormRoundTrip() {
    TWorld w;
    QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp")));
    w.Chart->AddEditItem("North", 3, 3);
    // 0, 0 is a real place in the template, so both zeros have to appear in the text; settings at
    // their default, such as the record limit, are left out.
    w.Chart->AddEditItem("South", 0, 0);
    w.Chart->AddRange();
    w.Chart->SetValue("Labels", "mlValueCaption");
    w.Chart->SetValue("DefaultColor", 255);
    const QString text = w.Frame->ToText();
    for (const char* part : {"object MapChart1: TIntMapChart", "Reference = 'Region'", "Labels = mlValueCaption",
                             "Areas = <", "Item = 'North'", "X = 0", "Y = 0", "ColorRanges = <", "Template = {",
                             "DefaultColor = 255", "Style.BorderStyle = ebsSingle"})
      QVERIFY2(text.contains(part), part);
    QVERIFY(!text.contains("MaxRecords"));  // the default 5000
    QVERIFY(!text.contains("EmptyColor"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    // Writing the chart that was read must give the same text again, which also covers the
    // properties not named in the list above.
    QCOMPARE(back->ToText(), text);
    auto* read = static_cast<TIntMapChart*>(back->FindComponent("MapChart1"));
    QVERIFY(read);
    // PNG is lossless, so the template comes back with the very same pixels.
    QCOMPARE(read->TemplateImage(), w.Chart->TemplateImage());
    QCOMPARE(int(read->AreaList().size()), 2);
    QVERIFY(!read->IsActive());  // reading does not connect
  }

  void userSettings() {
    TWorld w;
    w.Chart->Connect();
    const QString uid = w.Chart->Values()[1].toMap().value("UID").toString();
    // The section is made of the chart's name, its table and the item's UID, so each value item
    // has a section of its own.
    const std::string section = ("MapChart_MapChart1_Sales_Value_" + uid).toStdString();
    client::TIniStore store;
    w.Chart->SaveSettings(store);
    QCOMPARE(store.ReadString(section, "Field", ""), std::string("Customer"));
    QCOMPARE(store.ReadString(section, "FieldCaption", ""), std::string("Customers"));
    // Read back: the item takes the stored field and caption, the chart waits for its refresh.
    store.WriteString(section, "Field", " Units ");
    store.WriteString(section, "FieldCaption", "Units sold");
    // Drops the request that Connect sent, so that the check below sees only what LoadSettings
    // sends.
    w.Sent();
    w.Chart->LoadSettings(store);
    // The reply held belongs to the old field, so the chart goes inactive and asks for nothing
    // until it is connected again.
    QVERIFY(!w.Chart->IsActive());
    QVERIFY(w.Sent().isEmpty());
    QCOMPARE(w.Chart->Values()[1].toMap().value("Field").toString(), QString("Units"));
    QCOMPARE(w.Chart->Values()[1].toMap().value("FieldCaption").toString(), QString("Units sold"));
    // Off: nothing is written or read.
    w.Chart->SetValue("LoadSaveSettings", false);
    // The first store already has sections in it; a fresh one shows that this call writes none.
    client::TIniStore none;
    w.Chart->SaveSettings(none);
    QVERIFY(none.Sections().empty());
  }

  void pdfOfThePicture() {
    TWorld w;
    QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp")));
    w.Chart->AddEditItem("North", 3, 3);
    w.Chart->SetValue("PrinterCaption", "Regions");
    w.Chart->Connect();
    const QString file = w.Dir.filePath("regions.pdf");
    // PDF shows a failure through the prompt, so the messages collected there explain a failed
    // check.
    QVERIFY2(w.Chart->PDF(file, {}), qPrintable(w.Server.Prompt.Messages.join('|')));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF file begins with these bytes. The check shows that a document was written, not
    // what is on its pages.
    QVERIFY(pdf.read(5) == "%PDF-");
    // The cast finds an interface only if the class names it in Q_INTERFACES; without that entry
    // callers that ask this way would get null.
    QVERIFY(qobject_cast<widgets::IPrintPages*>(w.Chart));
  }

  void directValuesAndDriverData() {
    TWorld w;
    // An inactive chart answers with a text and not with 0, so that a missing reply cannot pass
    // for a sum.
    QCOMPARE(QString::fromStdString(w.Chart->DirectValue(client::dkSum, "Revenue", {}, false).AsString()),
             QString("#Inactive"));
    QVERIFY(w.Chart->LoadTemplate(w.Dir.filePath("map.bmp")));
    w.Chart->AddEditItem("North", 3, 3);
    w.Chart->AddEditItem("West", 38, 1);
    w.Chart->Connect();
    // 150 + 50 - 20 = 180: the sum runs over the records of the reply, East's included, though
    // East has no area.
    QCOMPARE(w.Chart->DirectValue(client::dkSum, "Revenue", {}, false).AsDouble(), 180.0);
    // The filter leaves South's record alone. The item is named by its caption Customers, not by
    // its field Customer.
    QCOMPARE(w.Chart->DirectValue(client::dkValue, "Customers", {"Region=South"}, true).AsDouble(), -1.0);
    // Counts the three records of the reply, not the two areas.
    QCOMPARE(w.Chart->DirectValue(client::dkCount, "", {}, false).AsDouble(), 3.0);
    // Without kinds all fields come, the reference first and then the items by caption. Asking for
    // fkDouble leaves out the reference, which is text.
    QCOMPARE(w.Chart->DirectFields({}), (QStringList{"Region", "Revenue", "Customers"}));
    QCOMPARE(w.Chart->DirectFields({"fkDouble"}), (QStringList{"Revenue", "Customers"}));

    // Labels cover the areas' own pixels: the driver still reads the colour of each region.
    w.Chart->SetValue("Labels", "mlCaption");
    // The caption is drawn over North's own pixel, so the picture no longer gives the fill there.
    // AreaColor has to answer from the fills kept at the last drawing.
    QVERIFY(w.Chart->Picture().pixelColor(3, 3) != QColor(0, 176, 80));
    widgets::TWorksheetView view(*w.Frame, StudioGui());
    view.resize(200, 100);
    view.show();
    // Showing the view only queues its painting, so the events have to run before the widget is
    // used.
    QCoreApplication::processEvents();
    auto* widget = view.findChild<TMapChartWidget*>("MapChart1");
    QVERIFY(widget);
    const QJsonArray areas = widget->ShownData().value("areas").toArray();
    QCOMPARE(areas.size(), 2);
    // The colour is (0, 176, 80) in hexadecimal, b0 being 176 and 50 being 80. West, without a
    // record, gives 128 three times, which is 80 in hexadecimal.
    QCOMPARE(areas[0].toObject(), (QJsonObject{{"item", "North"}, {"x", 3}, {"y", 3}, {"color", "#00b050"}}));
    QCOMPARE(areas[1].toObject().value("color").toString(), QString("#808080"));
    const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
    QDir().mkpath(dir);
    widget->grab().save(dir + "/mapchart.png");
  }
};

QTEST_MAIN(MapChartTest)
#include "MapChartTest.moc"
