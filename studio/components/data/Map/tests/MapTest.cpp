// The studio's geographic map against a scripted server on a loopback port: the request lines
// of what designers and users do, the location rules, the markers over a folder of tiles, the
// drill-down of a selection into an items filter and the next request it filters, every marker
// in view after loading, the file form and its round trip, the settings and the failures.
#include <QJsonArray>
#include <QJsonObject>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "Map/Map.h"
#include "MapTiles.h"
#include "ScriptedServer.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

// The request a TWorld map sends before its value lines. Only table, reference and the two formats
// are set by TWorld; the rest are the map's defaults. The caption dimension comes before the
// location dimension, which fixes columns 0 and 1 of the reply.
const QString kHead =
    "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True|"
    "DIMENSION=[City].[City].[Caption]|DIMENSION=[City].[City].[Location]";

// Each text cell is key=caption. The locations cover three spellings: decimal commas with a
// semicolon, decimal points with a comma, and an equals sign between the numbers. Nowhere has no
// place and Far has latitude 95, beyond the pole. Tests address records and markers by position,
// so new rows belong at the end.
TScriptedTable Cities() {
  return {{"City:String", "Location:String", "Revenue:Double", "Units:Double"},
          {{"ZRH=Zurich", "ZRH=47,37;8,54", "300", "3"},
           {"BSL=Basel", "BSL=47.56,7.59", "100", "1"},
           {"GVA=Geneva", "GVA=46.20=6.14", "200", "2"},
           {"XXX=Nowhere", "XXX=", "5", "5"},
           {"FAR=Far", "FAR=95;8", "5", "5"},
           {"KMP=Kampala", "KMP=0,35;32,58", "50", "4"}}};
}

// Members are destroyed in reverse order, so the frame and its map go while the server still
// exists. Map only points at a component of Frame and must not be used after it.
struct TWorld {
  TScriptedServer Server;
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TRecordingDesignHost Host;
  TIntMap* Map = nullptr;
  TWorld() {
    Frame->SetName("Frame_1");
    Map = qobject_cast<TIntMap*>(Frame->CreateComponent("TIntMap", *Frame, "Map1"));
    Map->SetName("Map1");
    Map->Init(Host);
    Map->SetValue("Table", "Sales");
    Map->SetValue("Reference", "City");
    Map->SetValue("ReferenceFormat", "Caption");
    Map->SetValue("LocationFormat", "Location");
    // The answer is scripted for the command, not for the columns asked, so every request gets the
    // same six records.
    Server.Answer("CONSOLIDATE RECORDS", Cities());
  }
  // Taking the lines empties the log, so each call gives only the requests since the call before.
  QStringList Sent() { return Server.TakeJoined(); }
  // Values() hands out a list of maps, so a changed copy is written back whole through SetValue,
  // the path an edit takes. iIndex must be an existing item.
  void SetItem(int iIndex, const QString& iName, const QVariant& iValue) {
    QVariantList items = Map->Values();
    QVariantMap item = items[iIndex].toMap();
    item[iName] = iValue;
    items[iIndex] = item;
    Map->SetValue("Values", items);
  }
  QStringList Captions() const {
    QStringList l;
    for (const TMapMarkerData& m : Map->MarkerData()) l << m.Caption;
    return l;
  }
};

// The program's settings as the data store gives them, for one test.
struct TTileSettings {
  // The loader captures kind and folder by value and builds a fresh store on each call, so it
  // works after the constructor's arguments are gone. It is global, so it applies to every map
  // view made while this object lives.
  explicit TTileSettings(const QString& iKind, const QString& iFolder = {}) {
    DataHost().LoadStore = [iKind, iFolder] {
      client::TIniStore s;
      s.WriteString("Map", "TileSource", iKind.toStdString());
      s.WriteString("Map", "TileFolder", iFolder.toStdString());
      return s;
    };
  }
  // Clears the loader instead of putting an earlier one back, so only one of these may live at a
  // time.
  ~TTileSettings() { DataHost().LoadStore = nullptr; }
};

QString ShotDir() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/smap");
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

class MapTest : public QObject {
  Q_OBJECT
private slots:
  void actionsSendTheseLines() {
    TWorld w;
    w.Map->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    w.Map->AddValue(client::fkDouble, client::fcCountItems, "Customer", "Customers");
    // Empties the log so that the comparison after Connect sees that request alone.
    w.Sent();
    w.Map->Connect();
    QVERIFY(w.Map->IsActive());
    // The second bracket is the caption: Customer is named Customers, while Revenue was added with
    // an empty caption and falls back to its field name.
    const QString items = "SUM=[Revenue].[Revenue].[Default]|COUNTITEMS=[Customer].[Customers].[Default]";
    QCOMPARE(w.Sent(), QStringList{kHead + "|" + items});
    // The cases share one world and run in order, so each starts from the state the one before
    // left. That is why the expected lines after the first case carry Geo.
    struct TCase {
      const char* Name;
      std::function<void(TWorld&)> Act;
      QStringList Sent;
    };
    const QString head2 =
        "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=5000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True|"
        "DIMENSION=[City].[City].[Caption]|DIMENSION=[City].[City].[Geo]";
    const std::vector<TCase> cases = {
        {"a location format reruns",
         [](TWorld& w) { w.Map->SetValue("LocationFormat", "Geo"); },
         {head2 + "|" + items}},
        {"nulls, a negative record limit, a subtable",
         [](TWorld& w) {
           // Three changes on an active map give three requests, each keeping the changes before
           // it. The limit of -5 is sent as 0 and " Plan " without its blanks.
           w.Map->SetValue("Nulls", false);
           w.Map->SetValue("MaxRecords", -5);
           w.Map->SetValue("Subtable", " Plan ");
         },
         {QString(head2).replace("NULLS=True", "NULLS=False") + "|" + items,
          QString(head2).replace("NULLS=True", "NULLS=False").replace("MAXRECORDS=5000", "MAXRECORDS=0") + "|" + items,
          QString(head2)
                  .replace("NULLS=True", "NULLS=False")
                  .replace("MAXRECORDS=5000", "MAXRECORDS=0")
                  .replace("TABLE=[Sales]", "TABLE=[Sales]|SUBTABLE=[Plan]") +
              "|" + items}},
        {"marker looks and colours send nothing",
         [](TWorld& w) {
           w.Map->SetValue("ItemStyle", "isBar");
           w.Map->SetValue("ItemSize", "is112");
           w.Map->SetValue("ItemBorder", false);
           w.SetItem(0, "Color", 255);
           w.Map->SetValue("DrilldownFilter", " Cities ");
         },
         {}},
        {"a new table leaves it inactive without a request", [](TWorld& w) { w.Map->SetValue("Table", "Costs"); }, {}},
    };
    for (const TCase& c : cases) {
      // Sent() inside the loop clears the log per case; without it a request would be counted
      // against the next case too.
      c.Act(w);
      const QStringList sent = w.Sent();
      // QVERIFY2 prints only the name of the case, so the lines really sent are logged first.
      if (sent != c.Sent) qWarning() << sent;
      QVERIFY2(sent == c.Sent, c.Name);
    }
    // Holds because the last case changed the table; a case added after it would have to connect
    // again.
    QVERIFY(!w.Map->IsActive());
    QCOMPARE(w.Map->Value("DrilldownFilter").toString(), QString("Cities"));
    QCOMPARE(w.Map->Values()[0].toMap().value("Color").toLongLong(), 255);
  }

  // Column 0 gives the caption, column 1 the place; records without one are left out, the
  // equator keeps its marker; the pictures are of the ItemSize edge.
  void repliesBecomeMarkers() {
    TWorld w;
    w.Map->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    w.Map->AddValue(client::fkDouble, client::fcSum, "Units", "");
    w.Map->Connect();
    // Six records give four markers, in the order of the reply: the empty location and the
    // latitude of 95 are left out.
    QCOMPARE(w.Captions(), (QStringList{"Zurich", "Basel", "Geneva", "Kampala"}));
    const auto& m = w.Map->MarkerData();
    QCOMPARE(m[0].Place, (map::TGeoPoint{47.37, 8.54}));
    QCOMPARE(m[1].Place, (map::TGeoPoint{47.56, 7.59}));
    QCOMPARE(m[2].Place, (map::TGeoPoint{46.20, 6.14}));
    QCOMPARE(m[3].Place, (map::TGeoPoint{0.35, 32.58}));
    // Record is the row in the reply, not the place among the markers: Kampala is marker 3 but row
    // 5, as two rows before it were skipped.
    QCOMPARE(m[3].Record, 5);
    QVERIFY(m[0].Picture.isNull());
    // The corners are made from extremes of several places: the north of Basel (47.56) with the
    // west of Geneva (6.14). Kampala is both the southernmost and the easternmost.
    QCOMPARE(w.Map->PlacesRect().NorthWest, (map::TGeoPoint{47.56, 6.14}));
    QCOMPARE(w.Map->PlacesRect().SouthEast, (map::TGeoPoint{0.35, 32.58}));
    struct TLook {
      const char *Style, *Size;
      int Edge;
    };
    for (const TLook& l : {TLook{"isBar", "is112", 112}, TLook{"isBarScale", "is16", 16}, TLook{"isPie", "is48", 48}}) {
      w.Map->SetValue("ItemStyle", l.Style);
      w.Map->SetValue("ItemSize", l.Size);
      QCOMPARE(w.Map->MarkerData().size(), std::size_t(4));
      const QImage& p = w.Map->MarkerData()[0].Picture;
      QCOMPARE(p.size(), QSize(l.Edge, l.Edge));
      // The drawing's fuchsia ground is transparent on the map.
      int clear = 0, fuchsia = 0;
      for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
          // Each comparison counts as 0 or 1, so the sums are numbers of pixels. Some must be
          // clear, which shows a ground was removed, and none may still be fuchsia.
          clear += qAlpha(p.pixel(x, y)) == 0;
          fuchsia += p.pixel(x, y) == qRgb(255, 0, 255);
        }
      QVERIFY2(clear > 0 && fuchsia == 0, l.Style);
    }
    // An item that is not active is still asked for but not drawn; a text item cannot be active.
    w.SetItem(1, "Active", false);
    // One request from Connect and one from switching the item off; the style and size changes in
    // the loop sent none.
    QCOMPARE(w.Sent().size(), 2);
    w.Map->AddValue(client::fkString, client::fcSum, "Note", "");
    // The first item was a number and is turned into a dimension, so the loop below checks both a
    // changed item and a newly added text item.
    w.SetItem(0, "Kind", "fkDimension");
    for (const QVariant& v : w.Map->Values())
      if (v.toMap().value("Kind").toString() != "fkDouble") QVERIFY(!v.toMap().value("Active").toBool());
    w.Map->Disconnect();
    QVERIFY(w.Map->MarkerData().empty());
  }

  // Over 256-pixel tiles in a folder: the markers shown, every one in view after loading, two
  // selected give the items filter both, sorted, once, and the next request carries both FILTER
  // lines; no socket opens but the scripted server's.
  void selectionDrillsDownOverFolderTiles() {
    map::testing::TTileFolder tiles(1, 5);
    TWorld w;
    // Must stand before the view is created, which is then expected to have the folder as its tile
    // source.
    TTileSettings settings("Folder", tiles.Path());
    TComponent* filter = w.Frame->CreateComponent("TIntItemsFilter", *w.Frame, "Cities");
    filter->SetValue("Reference", "City");
    w.Map->SetValue("DrilldownFilter", "Cities");
    // The second map lists Cities among its filters and is already active, so a change of the
    // filter's items makes it ask again. That is the request checked at the end.
    auto* other = qobject_cast<TIntMap*>(w.Frame->CreateComponent("TIntMap", *w.Frame, "Map2"));
    other->SetValue("Table", "Sales");
    other->SetValue("Reference", "City");
    other->AddFilter("Cities");
    other->Connect();
    // Counted after the second map has connected, so the connection to the scripted server is
    // already in the number.
    const int sockets = map::testing::OpenSockets();
    TIntMapView view(*w.Map, nullptr);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.TileSource().KindName(), QString("Folder"));
    // Sends the message of a loaded frame by hand. The map has to connect by itself on it, as no
    // Connect is called here.
    TMessenger loaded;
    loaded.Sender = w.Frame.get();
    loaded.Kind = mkFrameLoaded;
    w.Map->Messenger(loaded);
    QVERIFY(w.Map->IsActive());
    // Fitting the markers may need the event loop, so this polls until the zoom has moved beyond
    // 1.
    QTRY_VERIFY(view.ZoomLevel() > 1);
    const QJsonObject data = view.ShownData();
    QCOMPARE(data.value("tileSource").toString(), QString("Folder"));
    const QJsonArray markers = data.value("markers").toArray();
    QCOMPARE(markers.size(), 4);
    for (const QJsonValue& v : markers) {
      const QJsonObject m = v.toObject();
      QVERIFY2(view.viewport()->rect().contains(m.value("x").toInt(), m.value("y").toInt()),
               qPrintable(m.value("caption").toString()));
    }
    // A tile under the map is the folder's.
    const QImage shown = view.Picture();
    const QPointF kampala = view.ViewportPoint({0.35, 32.58});
    // Markers stand above their place, so 30 pixels below Kampala only the tile shows. Its colour
    // follows from zoom level and tile numbers, which proves the right tile lies there.
    const QPoint below = (kampala + QPointF(0, 30)).toPoint();
    const QPoint tile = map::TileOf(view.mapToScene(below), view.ZoomLevel());
    QCOMPARE(shown.pixelColor(below), map::testing::TileColor(view.ZoomLevel(), tile.x(), tile.y()));
    w.Sent();
    // Close enough to tell the two Swiss cities apart.
    map::TGeoRect swiss = map::TGeoRect::Of(w.Map->MarkerData()[0].Place);
    swiss.Widen(w.Map->MarkerData()[1].Place);
    view.ZoomToGeoRect(swiss);
    // Zurich, then Basel with Ctrl: the filter holds both, sorted, once.
    const auto hit = [&](int i) {
      // Aims 21 pixels above the place, into the marker's body. The point is worked out anew at
      // each call, so it still fits if the view moved after the first click.
      return (view.ViewportPoint(w.Map->MarkerData()[i].Place) + QPointF(0, -21)).toPoint();
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, hit(0));
    QCOMPARE(filter->Value("Items").toStringList(), QStringList{"ZRH=Zurich"});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, hit(1));
    // Zurich was clicked first, yet BSL stands before ZRH: the filter sorts its items and does not
    // keep the order of the clicks.
    QCOMPARE(filter->Value("Items").toStringList(), (QStringList{"BSL=Basel", "ZRH=Zurich"}));
    // The first click may have caused a request of its own with one filter line, so only the last
    // one must hold both.
    const QStringList sent = w.Sent();
    QVERIFY(!sent.isEmpty());
    QVERIFY(sent.last().contains("FILTER=[City].[BSL]") && sent.last().contains("FILTER=[City].[ZRH]"));
    QVERIFY(sent.last().contains("TABLE=[Sales]"));
    view.grab().save(ShotDir() + "/drilldown.png");
    QCOMPARE(map::testing::OpenSockets(), sockets);
  }

  void failuresLeaveItInactive() {
    TWorld w;
    w.Map->SetValue("Reference", " ");
    w.Map->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No dimension."));
    // The reference is still blank here, yet the message is about the table, so this also fixes
    // the order of the two checks.
    w.Map->SetValue("Table", "");
    w.Map->Connect();
    QCOMPARE(w.Server.Prompt.Messages.last(), QString("No table."));
    QVERIFY(w.Sent().isEmpty());
    w.Map->SetValue("Table", "Sales");
    w.Map->SetValue("Reference", "City");
    // No value items were added: caption and location alone are enough to connect and give
    // markers.
    w.Map->Connect();
    QCOMPARE(w.Map->MarkerData().size(), std::size_t(4));
    // The map is active with four markers when the failure comes, so the checks show that old
    // markers and values do not outlive it.
    w.Server.Fail("CONSOLIDATE RECORDS", "Error: Table not found.");
    w.Map->Connect();
    QVERIFY(!w.Map->IsActive());
    QVERIFY(w.Map->MarkerData().empty());
    QCOMPARE(w.Map->DirectValue(client::dkValue, "Revenue", {}, false).AsString(), std::string("#Inactive"));
    // DoZoom without markers does nothing.
    QSignalSpy zoom(w.Map, &TIntMap::ZoomRequested);
    w.Map->DoZoom();
    QCOMPARE(zoom.size(), 0);
  }

  // The file form: the map's rows, its value items with colours, the view it was left at; read
  // back it writes itself unchanged.
  void fileFormRoundTrip() {
    TWorld w;
    w.Map->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    w.SetItem(0, "Color", 255);
    w.Map->SetValue("ItemStyle", "isPie");
    w.Map->SetValue("ItemSize", "is64");
    w.Map->SetValue("ZoomLevel", 7);
    w.Map->SetValue("CenterPoint.Latitude", 46.8);
    w.Map->SetValue("CenterPoint.Longitude", 8.2);
    w.Map->SetValue("NavigationPanel.Visible", false);
    w.Map->SetValue("Border", false);
    const QString text = w.Frame->ToText();
    for (const char* line :
         {"object Map1: TIntMap", "ItemStyle = isPie", "ItemSize = is64", "ZoomLevel = 7.000000000000000000",
          "CenterPoint.Latitude = 46.800000000000000000", "NavigationPanel.Visible = False",
          "NavigationPanel.ShowCoordinates = False", "BorderStyle = bsNone", "Reference = 'City'", "Color = 255",
          "LocationFormat = 'Location'", "Kind = fkDouble"})
      QVERIFY2(text.contains(line), line);
    // Border was set to False above but is stored as BorderStyle = bsNone, so its own name must
    // not appear. The two checks after it show that values left at their defaults are not written.
    QVERIFY(!text.contains("Border = "));
    QVERIFY(!text.contains("MaxRecords"));
    QVERIFY(!text.contains("Format = '#,##0'"));
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    // Comparing text with text catches a property lost in reading as well as one added by it.
    QCOMPARE(back->ToText(), text);
    auto* read = back->findChild<TIntMap*>("Map1");
    QVERIFY(read);
    QCOMPARE(read->Value("ZoomLevel").toDouble(), 7.0);
    TIntMapView view(*read, nullptr);
    QCOMPARE(view.ZoomLevel(), 7);
    QVERIFY(view.NavigationPanel().isHidden());
    // Where a user leaves the map is what the worksheet keeps; looking around is no edit.
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The tolerance leaves room for rounding to the view's pixels. The comparison after it shows
    // that merely showing the map writes nothing back.
    QVERIFY(std::fabs(view.CenterPoint().Latitude - 46.8) < 0.05);
    QCOMPARE(back->ToText(), text);
    // Clears the flag so that the last check sees only what the zoom and the pan do.
    back->SetModified(false);
    // The zoom goes from 7 to 8 around a point right of and above the middle, and the pan then
    // moves south, so the stored latitude has to end below 46.8.
    view.ZoomStep(1, QPoint(300, 100));
    view.NavigationPanel().findChild<QToolButton*>("ButtonPanDown")->click();
    QCOMPARE(read->Value("ZoomLevel").toDouble(), 8.0);
    QVERIFY(std::fabs(read->Value("CenterPoint.Latitude").toDouble() - view.CenterPoint().Latitude) < 1e-9);
    QVERIFY(read->Value("CenterPoint.Latitude").toDouble() < 46.8);
    QVERIFY(!back->Modified());
  }

  // The shown map written as PNG or BMP; another kind writes nothing; direct fields name the
  // dimension before the values.
  void exportAndDirectFields() {
    TWorld w;
    w.Map->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    QTemporaryDir dir;
    // No view shows the map yet, so there is no picture to write.
    QVERIFY(!w.Map->Export(false, dir.filePath("none.png")));
    {
      // The block ends the view's life before the test does. Picture must be empty after it, or
      // the map would go on using a view that is gone.
      TIntMapView view(*w.Map, nullptr);
      view.resize(300, 200);
      w.Map->Connect();
      for (const char* name : {"map.png", "map.bmp"}) {
        QVERIFY2(w.Map->Export(false, dir.filePath(name)), name);
        QCOMPARE(QImage(dir.filePath(name)).size(), QSize(300, 200));
      }
      QVERIFY(!w.Map->Export(false, dir.filePath("map.svg")));
      QVERIFY(!QFile::exists(dir.filePath("map.svg")));
    }
    QVERIFY(!w.Map->Picture);
    // No kinds means all, with the dimension first; naming fkDouble leaves the dimension out.
    QCOMPARE(w.Map->DirectFields({}), (QStringList{"City", "Revenue"}));
    QCOMPARE(w.Map->DirectFields({"fkDouble"}), QStringList{"Revenue"});
  }

  void settingsSections() {
    TWorld w;
    w.Map->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    const QString uid = w.Map->Values()[0].toMap().value("UID").toString();
    client::TIniStore store;
    w.Map->SaveSettings(store);
    const std::string section = "Map_Map1_Sales_Value_" + uid.toStdString();
    QCOMPARE(store.ReadString(section, "Field", ""), std::string("Revenue"));
    // Changes the stored item as another session might have left it; loading must find it by the
    // same UID and take the new field over.
    store.WriteString(section, "Field", "Units");
    store.WriteString(section, "FieldCaption", "Units");
    w.Map->LoadSettings(store);
    QCOMPARE(w.Map->Values()[0].toMap().value("Field").toString(), QString("Units"));
  }
};

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included after it, or the test
// would not link.
QTEST_MAIN(MapTest)
#include "MapTest.moc"
