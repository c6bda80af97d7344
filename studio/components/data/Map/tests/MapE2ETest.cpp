// The studio's map against a real server: a City dimension whose second caption says where each
// city lies ("47,37;8,54"), a table of their revenue; the map's markers stand at those places
// (the zero meridian's city too, the one without a place left out), each marker's value is the
// server's sum for its city, and a selection drills into an items filter whose next request the
// server answers with those cities only.
#include <QtTest>
#include <cmath>

#include "Map/Map.h"
#include "PropertyServer.h"
#include "TreeServerSetup.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// One row of test data: the location text sent to the server beside the coordinates expected from
// it. Placed is false where the text names no place, and Lat and Lon then carry no expectation.
struct TCity {
  const char *Name, *Location;
  double Lat, Lon;
  bool Placed;
};
// In the location text the comma is the decimal mark and the semicolon parts latitude from
// longitude, so "-0,18;-78,47" must give -0.18 and -78.47. The order of the rows counts: the
// captions expected below follow it.
const TCity kCities[] = {{"Zurich", "47,37;8,54", 47.37, 8.54, true},
                         {"Geneva", "46,20;6,14", 46.20, 6.14, true},
                         {"Quito", "-0,18;-78,47", -0.18, -78.47, true},
                         {"Greenwich", "51,48;0", 51.48, 0, true},
                         {"Atlantis", "somewhere", 0, 0, false}};

}  // namespace

class MapE2ETest : public QObject {
  Q_OBJECT
  inspector::testing::TInspectorServer FWorld;
  // Declared before FRunner, which is given its address; members are built in this order and
  // destroyed in reverse, so the prompt outlives the runner.
  model::TRecordingPrompt FPrompt;
  data::TUiRunner FRunner{&FPrompt};

  // Asks the server directly, past the map, and adds up Revenue over the records that come back
  // for one city. A failed command gives 0, which no city's stored revenue sums to, so the
  // comparison with the marker then fails.
  double ServerSum(const std::string& iCity) {
    client::TCommand read(FWorld.Connection, true);
    read.Input() = {"SHOW RECORDS", "TABLE=[CitySales]", "FILTER=[City].[" + iCity + "]", "FIELD=[Revenue]"};
    double sum = 0;
    if (read.Run())
      for (int r = 0; r < read.Table().RecordCount(); ++r) sum += read.Table().Value(r, "Revenue").AsDouble();
    return sum;
  }

private slots:
  void initTestCase() {
    std::string error;
    QVERIFY2(FWorld.Start(error), error.c_str());
    using testing::Send;
    QVERIFY(Send(FWorld.Connection, {"CREATE DIMENSION", "DIMENSION=City", "CAPTION1=City", "CAPTION2=Location"}));
    for (const TCity& c : kCities)
      QVERIFY(Send(FWorld.Connection, {"CREATE ITEM", "DIMENSION=City", std::string("ITEM=") + c.Name,
                                       std::string("CAPTION1=") + c.Name, std::string("CAPTION2=") + c.Location}));
    QVERIFY(Send(FWorld.Connection, {"CREATE DIMENSION", "DIMENSION=Channel"}));
    QVERIFY(Send(FWorld.Connection, {"CREATE ITEMS", "DIMENSION=Channel", "ITEM=Shop,Web"}));
    QVERIFY(Send(FWorld.Connection, {"CREATE TABLE", "TABLE=CitySales", "DIMENSION=City,Channel", "DOUBLE=Revenue"}));
    int n = 0;
    // n is raised before use and runs on across cities: Zurich gets 137 and 174 (sum 311), Geneva
    // 211 and 248 (sum 459). No two cities share a sum, so a marker tied to the wrong record shows
    // up.
    for (const TCity& c : kCities)
      for (const char* channel : {"Shop", "Web"})
        QVERIFY(Send(FWorld.Connection, {"SET RECORD", "TABLE=CitySales",
                                         std::string("ITEM=[City].[") + c.Name + "],[Channel].[" + channel + "]",
                                         "VALUE=[Revenue].[" + std::to_string(100 + 37 * ++n) + "]"}));
    // Comes before any map is created, since Connect in the test below sends its request through
    // these services.
    model::InstallDataServices(FWorld.Connection, FRunner, &FPrompt);
  }
  // Empties the data host first, as its services were installed on the connection to the server
  // that goes next.
  void cleanupTestCase() {
    model::DataHost() = {};
    FWorld.Server.reset();
  }

  void markersAtTheCitiesWithTheServersSums() {
    auto frame = NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* map = qobject_cast<TIntMap*>(frame->CreateComponent("TIntMap", *frame));
    QVERIFY(map);
    map->Init(host);
    map->SetValue("Table", "CitySales");
    map->SetValue("Reference", "City");
    // The two formats choose which caption fills which column of the reply: CAPTION1 the marker's
    // caption, CAPTION2 the text read as its place.
    map->SetValue("ReferenceFormat", "CAPTION1");
    map->SetValue("LocationFormat", "CAPTION2");
    map->SetValue("ItemStyle", "isBar");
    map->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    map->Connect();
    QVERIFY2(map->IsActive(), qPrintable(FPrompt.Messages.join("; ")));
    const auto& markers = map->MarkerData();
    QStringList captions;
    for (const TMapMarkerData& m : markers) captions << m.Caption;
    QCOMPARE(captions, (QStringList{"Zurich", "Geneva", "Quito", "Greenwich"}));
    // Each marker is matched to its city by caption, not by position, so these checks hold
    // whatever the order.
    for (const TMapMarkerData& m : markers) {
      const TCity* city = nullptr;
      for (const TCity& c : kCities)
        if (m.Caption == c.Name) city = &c;
      QVERIFY(city && city->Placed);
      QVERIFY2(std::fabs(m.Place.Latitude - city->Lat) < 1e-9 && std::fabs(m.Place.Longitude - city->Lon) < 1e-9,
               city->Name);
      QCOMPARE(m.Picture.size(), QSize(32, 32));
      // Record is the row in the reply, not the marker's index, because records without a place
      // get no marker. Column 2 is the first value item, after caption and location.
      QCOMPARE(map->Result()->Number(m.Record, 2), ServerSum(city->Name));
    }
    // Two markers selected: the filter takes both, and the map filtered by it sees only them.
    model::TComponent* filter = frame->CreateComponent("TIntItemsFilter", *frame, "Cities");
    filter->SetValue("Reference", "City");
    map->SetValue("DrilldownFilter", "Cities");
    auto* second = qobject_cast<TIntMap*>(frame->CreateComponent("TIntMap", *frame));
    second->SetValue("Table", "CitySales");
    second->SetValue("Reference", "City");
    second->SetValue("ReferenceFormat", "CAPTION1");
    second->SetValue("LocationFormat", "CAPTION2");
    second->AddFilter("Cities");
    second->Connect();
    // The filter has no items yet, so all four placed cities appear; this is the baseline for the
    // two expected after the drill-down.
    QCOMPARE(second->MarkerData().size(), std::size_t(4));
    // Quito is passed before Zurich on purpose: the filter keeps the order of the selection, while
    // the second map's markers come back with Zurich first.
    map->DrilldownRecords({markers[2].Record, markers[0].Record});
    QCOMPARE(filter->Value("Items").toStringList(), (QStringList{"Quito=Quito", "Zurich=Zurich"}));
    // The second map may take up the changed filter only once events are processed, so the check
    // is repeated until it holds or times out.
    QTRY_COMPARE(second->MarkerData().size(), std::size_t(2));
    QCOMPARE(second->MarkerData()[0].Caption, QString("Zurich"));
    QCOMPARE(second->MarkerData()[1].Caption, QString("Quito"));
  }
};

// Supplies main with the application object that the components need; the moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MapE2ETest)
#include "MapE2ETest.moc"
