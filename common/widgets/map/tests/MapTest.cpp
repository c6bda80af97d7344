/*
 * Checks the map widget from its projection arithmetic up to real mouse and wheel events. The
 * first two tests call the free functions that turn places into world pixels, tiles and zoom
 * levels; the later ones build tile sources and a TMapView of their own, drive them, and read back
 * pixels, signals or JSON. No test hands state to the next, so each can run alone. Pictures are
 * compared with the flat tile colours of MapTiles.h, and the network test talks to a small HTTP
 * server in the same process.
 */
#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "MapTiles.h"
#include "zelq/map/MapView.h"

using namespace zelq::map;
using namespace zelq::map::testing;

namespace {

// Saves what the widget shows now as a PNG for a person to look at. The folder comes from
// ZELQ_SCREENSHOTS, or else lies under the temporary directory, and is made when missing. Nothing
// is verified here, so a picture never decides a test.
void Shot(QWidget& iWidget, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/map");
  QDir().mkpath(folder);
  iWidget.grab().save(folder + "/" + iName + ".png");
}

QImage Picture(int iSize, QColor iColor) {
  QImage image(iSize, iSize, QImage::Format_ARGB32);
  image.fill(iColor);
  return image;
}

// The viewport pixel a click on the marker hits: a pin's head, a picture's middle.
QPoint HitPoint(const TMapView& iMap, const TMapMarker& iMarker) {
  const QPointF at = iMap.ViewportPoint(iMarker.Place());
  return (iMarker.Picture().isNull() ? at + QPointF(0, -21) : at).toPoint();
}

}  // namespace

// Qt Test runs each private slot as one test, so a new test needs no more than a new slot. The
// helpers stay outside the class for that reason.
class MapTest : public QObject {
  Q_OBJECT
private slots:
  void ProjectionTable() {
    // X and Y are world pixels at the row's zoom, except in the row at zoom 10, where they count
    // tiles: (8.54 + 180) / 360 * 1024 is about 536.291. The row at zoom 19 gives just the place;
    // its expected tile stands in the loop.
    struct Case {
      double Lat, Lon;
      int Zoom;
      double X, Y;
      int TileX, TileY;
    };
    // The edge rows matter most. Longitude 180 at zoom 1 gives x = 512, and 512 / 256 would be
    // tile 2, but the level has tiles 0 and 1, so tile 1 is expected. In the same way latitude -90
    // at zoom 2 lands on y = 1024 and must give row 3, not 4.
    const Case cases[] = {
        {0, 0, 1, 256, 256, 1, 1},
        {0, -180, 1, 0, 256, 0, 1},
        {0, 180, 1, 512, 256, 1, 1},
        {85.0511, 0, 3, 1024, 0.0, 4, 0},
        {-85.0511, 0, 3, 1024, 2048, 4, 7},
        // Beyond the square world's edge: held at it.
        {89.9, 10, 2, 540.444444, 0.0, 2, 0},
        {-90, 10, 2, 540.444444, 1024, 2, 3},
        {47.37, 8.54, 10, 536.291, 358.0, 536, 358},
        {-33.86, 151.21, 19, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
      const QPointF w = ToWorld({c.Lat, c.Lon}, c.Zoom);
      const QString what = QString("%1,%2 at %3").arg(c.Lat).arg(c.Lon).arg(c.Zoom);
      if (c.Zoom == 19) {
        // Sydney at the deepest level: the tile numbers of the common tile scheme.
        QCOMPARE(TileOf(w, 19), QPoint(482359, 314605));
        continue;
      }
      if (c.Zoom == 10) {
        QCOMPARE(TileOf(w, 10), QPoint(c.TileX, c.TileY));
        QVERIFY2(std::fabs(w.x() / 256 - c.X) < 0.01, qPrintable(what));
        continue;
      }
      // The tolerance for y is wider because 85.0511 is a rounded form of the latitude where the
      // square world ends. At zoom 3 the rounding moves y by about 0.002 pixels, which a limit of
      // 1e-3 would reject.
      QVERIFY2(std::fabs(w.x() - c.X) < 1e-3 && std::fabs(w.y() - c.Y) < 0.05, qPrintable(what));
      QCOMPARE(TileOf(w, c.Zoom), QPoint(c.TileX, c.TileY));
    }
    // Zoom levels outside 1 … 19 are held at the nearest.
    QCOMPARE(WorldSize(0), 512.0);
    // The nearest valid level decides the size: level 0 counts as 1, so 256 * 2 = 512, and level
    // 25 counts as 19.
    QCOMPARE(WorldSize(25), 256.0 * (1 << 19));
    // Back and forth at every level.
    for (int z = kMinZoom; z <= kMaxZoom; ++z)
      for (const TGeoPoint p :
           {TGeoPoint{47.37, 8.54}, TGeoPoint{-33.86, 151.21}, TGeoPoint{0, 0}, TGeoPoint{-85, -179}}) {
        // The sample places lie inside the projection's latitude limit. A place beyond it is held
        // at the edge and could not come back unchanged.
        const TGeoPoint b = ToGeo(ToWorld(p, z), z);
        QVERIFY(std::fabs(b.Latitude - p.Latitude) < 1e-9 && std::fabs(b.Longitude - p.Longitude) < 1e-9);
      }
    // The tiles a rectangle touches: the right edge on a tile boundary takes no next tile.
    QCOMPARE(TilesOf(QRectF(0, 0, 512, 256), 2), QRect(QPoint(0, 0), QPoint(1, 0)));
    // A rectangle that sticks out of the world is cut to its tiles. At zoom 2 the world is 1024
    // pixels wide, so x from -100 to 4900 becomes columns 0 to 3; y starts at 900, in row 3, which
    // is also the last row. Both corners of the expected QRect are included.
    QCOMPARE(TilesOf(QRectF(-100, 900, 5000, 500), 2), QRect(QPoint(0, 3), QPoint(3, 3)));
  }

  void FitZoomTable() {
    // With the margin of 20 on every side that is passed to FitZoom, 760 x 560 pixels remain for
    // the rectangle. The 340 degrees of the first row take about 484 pixels at level 1 and 967 at
    // level 2, so level 1 is the answer.
    const QSize view(800, 600);
    struct Case {
      TGeoRect Rect;
      int Zoom;
    };
    const Case cases[] = {
        // The whole world fits only the first level.
        {{{80, -170}, {-80, 170}}, 1},
        // Switzerland: about 4.8° × 2.0°.
        {{{47.8, 5.9}, {45.8, 10.5}}, 7},
        // One city block.
        {{{47.380, 8.530}, {47.370, 8.550}}, 15},
        // One point: the level for a single place.
        {{{47.37, 8.54}, {47.37, 8.54}}, 12},
    };
    for (const Case& c : cases) {
      const int z = FitZoom(c.Rect, view, 20);
      QCOMPARE(z, c.Zoom);
      // A single place has no extent and would fit at any level, so the check that the next level
      // is too large cannot hold for it.
      if (c.Zoom == 12) continue;
      // It fits at z and no longer at z + 1.
      const auto extent = [&](int iZoom) {
        return ToWorld(c.Rect.SouthEast, iZoom) - ToWorld(c.Rect.NorthWest, iZoom);
      };
      QVERIFY(extent(z).x() <= 760 && extent(z).y() <= 560);
      // At the deepest level z + 1 would be held at z and measure the same, so there is nothing to
      // compare. The row of the whole world ends at the lowest level and skips this check too.
      if (z < kMaxZoom && z > kMinZoom) QVERIFY(extent(z + 1).x() > 760 || extent(z + 1).y() > 560);
    }
    // Widening moves just the sides that the new place lies beyond. {46, 10} pushes the south-east
    // corner out and leaves the north-west one at {47, 8}; {48, 7} then does the opposite.
    TGeoRect r = TGeoRect::Of({47, 8});
    r.Widen({46, 10});
    r.Widen({48, 7});
    QCOMPARE(r.NorthWest, (TGeoPoint{48, 7}));
    QCOMPARE(r.SouthEast, (TGeoPoint{46, 10}));
  }

  // Over a folder of flat tiles: each tile is painted where it belongs, a missing one shows the
  // plain ground, and neither the folder nor the plain ground opens a socket.
  void FolderTilesAndNoSockets() {
    // Counted before the map exists, because the process may already hold sockets of its own, such
    // as the one to the display. The test compares the count at the end with this one instead of
    // with zero.
    const int sockets = OpenSockets();
    TTileFolder folder(1, 3);
    // Two ways for a tile to fail: 3/4/2 has no file, and 3/5/2 has a file that cannot be decoded.
    // Both must show the plain ground's colour. The centre chosen below brings the middles of both
    // tiles into the viewport.
    QFile::remove(folder.Dir.filePath("3/4/2.png"));
    QFile bad(folder.Dir.filePath("3/5/2.png"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    TMapView map;
    map.resize(640, 480);
    map.SetTileSource(MakeTileSource("Folder", folder.Path(), {}, {}));
    QCOMPARE(map.TileSource().KindName(), QString("Folder"));
    map.show();
    map.SetZoomLevel(3);
    map.SetCenterPoint({40, 20});
    const QImage shown = map.Picture();
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) {
        // Scene coordinates are the world pixels of the current level, so this is the middle of
        // tile x, y as the viewport shows it. Middles outside the picture are skipped.
        const QPointF at = map.mapFromScene(QPointF(x * 256 + 128, y * 256 + 128));
        if (!shown.rect().contains(at.toPoint())) continue;
        // For example, tile 3/3/2 is expected in the colour (100, 111, 118): 40 + 20 * 3, 3 * 37
        // and 2 * 59.
        const QColor want = (x == 4 || x == 5) && y == 2 ? QColor(236, 232, 220) : TileColor(3, x, y);
        QCOMPARE(shown.pixelColor(at.toPoint()), want);
      }
    // The plain ground: land with graticule lines.
    map.SetTileSource(MakeTileSource("Url", {}, "no template", {}));
    // A template without the {z}, {x} and {y} places cannot name a tile, so the factory falls back
    // to the source without tiles.
    QCOMPARE(map.TileSource().KindName(), QString("None"));
    const QImage plain = map.Picture();
    QSet<QRgb> colours;
    // A horizontal row of samples crosses the meridians, so it meets the colour of the lines as
    // well as that of the land.
    for (int x = 0; x < plain.width(); x += 3) colours.insert(plain.pixel(x, plain.height() / 2));
    QVERIFY(colours.contains(QColor(236, 232, 220).rgb()));
    QVERIFY(colours.contains(QColor(190, 184, 168).rgb()));
    Shot(map, "plain");
    QCOMPARE(OpenSockets(), sockets);
  }

  void SettingsChooseTheSource() {
    // The kind is matched without regard to case. A blank folder, a template that lacks one of its
    // three places and an unknown kind all end in "None", whatever the other settings hold.
    const struct {
      const char *Kind, *Folder, *Url, *Is;
    } cases[] = {{"", "", "", "None"},
                 {"None", "/tmp", "https://t/{z}/{x}/{y}.png", "None"},
                 {"folder", "/tmp/tiles", "", "Folder"},
                 {"Folder", " ", "", "None"},
                 {"URL", "", "https://t/{z}/{x}/{y}.png", "Url"},
                 {"Url", "", "https://t/{z}/{x}.png", "None"},
                 {"Satellite", "/tmp", "https://t/{z}/{x}/{y}.png", "None"}};
    for (const auto& c : cases) QCOMPARE(MakeTileSource(c.Kind, c.Folder, c.Url, {})->KindName(), QString(c.Is));
  }

  // A URL source fetches at most four tiles at once with its own User-Agent and keeps them in
  // its disk cache.
  void UrlSourceFetchesFourAtOnce() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QStringList agents;
    // The number of connections open now, and the highest it has been.
    int open = 0, most = 0;
    QByteArray png;
    {
      QBuffer b(&png);
      b.open(QIODevice::WriteOnly);
      Picture(256, Qt::green).save(&b, "PNG");
    }
    connect(&server, &QTcpServer::newConnection, this, [&] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        most = std::max(most, ++open);
        connect(s, &QTcpSocket::disconnected, this, [&open] { --open; });
        connect(s, &QTcpSocket::readyRead, this, [&, s] {
          const QByteArray request = s->readAll();
          // Header names may come in any case, so the line is lowered for the comparison, while
          // the value is cut from the line as it was sent, after the 11 characters of
          // "user-agent:".
          for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("user-agent:")) agents << QString(line.mid(11).trimmed());
          // Answered later, so the fetches pile up.
          QTimer::singleShot(30, s, [s, &png] {
            // Closing after each answer gives every fetch a connection of its own, which is what
            // makes the count of open connections equal to the fetches under way. The max-age
            // allows the client to keep the tile in its disk cache.
            s->write(
                "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\nConnection: close\r\n"
                "Content-Length: " +
                QByteArray::number(png.size()) + "\r\n\r\n" + png);
            s->disconnectFromHost();
          });
        });
      }
    });
    QTemporaryDir cache;
    TUrlTileSource source(QString("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server.serverPort()), cache.path());
    QCOMPARE(source.TileUrl(5, 17, 9), QString("http://127.0.0.1:%1/5/17/9.png").arg(server.serverPort()));
    QSignalSpy ready(&source, &ITileSource::TileReady);
    // A tile that is not at hand gives a null image and starts or queues its fetch. The event loop
    // does not run between these calls, so no answer can arrive before the two counts below: 4
    // under way and 6 waiting.
    for (int x = 0; x < 10; ++x) QVERIFY(source.Tile(4, x, 3).isNull());
    QCOMPARE(source.Fetching(), 4);
    QCOMPARE(source.Queued(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 10, 10000);
    QVERIFY(most <= 4);
    // Ten tiles, ten requests: none was asked twice.
    QCOMPARE(agents.size(), 10);
    QCOMPARE(agents.front(), QString(TUrlTileSource::UserAgent()));
    QCOMPARE(source.Tile(4, 7, 3).pixelColor(10, 10), QColor(Qt::green));
    QVERIFY(!QDir(cache.path()).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).isEmpty());
    // Outside the world: never asked.
    QVERIFY(source.Tile(4, 16, 0).isNull());
    // Level 4 has columns 0 to 15, so column 16 must leave nothing under way or waiting.
    QCOMPARE(source.Fetching() + source.Queued(), 0);
  }

  // Clicks, Ctrl+clicks and a rubber band select markers; each user change signals once; a drag
  // pans and keeps the selection; a click on the ground clears it.
  void SelectionByClickCtrlClickAndBand() {
    TMapView map;
    map.resize(800, 600);
    map.show();
    // The clicks below go to the viewport, so the window has to be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    TMapMarker* zurich = map.AddMarker({47.37, 8.54}, "Zurich", {}, 0);
    // Bern gets a picture while the other two are pins, so both kinds of marker are clicked.
    TMapMarker* bern = map.AddMarker({46.95, 7.45}, "Bern", Picture(32, Qt::blue), 1);
    TMapMarker* geneva = map.AddMarker({46.20, 6.14}, "Geneva", {}, 2);
    TGeoRect all = TGeoRect::Of(zurich->Place());
    for (const TMapMarker* m : map.Markers()) all.Widen(m->Place());
    map.ZoomToGeoRect(all);
    for (const TMapMarker* m : map.Markers()) QVERIFY(map.viewport()->rect().contains(HitPoint(map, *m)));
    // Created after the markers and the zoom are set up, so the counts below begin at the first
    // click.
    QSignalSpy changed(&map, &TMapView::SelectionChanged);
    QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, HitPoint(map, *zurich));
    QCOMPARE(map.SelectedMarkers(), (std::vector<TMapMarker*>{zurich}));
    QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::ControlModifier, HitPoint(map, *bern));
    QCOMPARE(map.SelectedMarkers(), (std::vector<TMapMarker*>{zurich, bern}));
    QCOMPARE(changed.size(), 2);
    Shot(map, "selected");
    // Ctrl+click again: out.
    QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::ControlModifier, HitPoint(map, *zurich));
    QCOMPARE(map.SelectedMarkers(), (std::vector<TMapMarker*>{bern}));
    QCOMPARE(changed.size(), 3);
    // A plain drag pans and leaves the selection.
    const QPoint ground(20, 580);
    const QPointF before = map.ViewportPoint(bern->Place());
    QTest::mousePress(map.viewport(), Qt::LeftButton, {}, ground);
    // The last move ends at (50, -40) from the start, where the button is also released, so the
    // release adds no movement of its own and the pan must be exactly that.
    for (int i = 1; i <= 5; ++i) QTest::mouseMove(map.viewport(), ground + QPoint(10 * i, -8 * i));
    QTest::mouseRelease(map.viewport(), Qt::LeftButton, {}, ground + QPoint(50, -40));
    QCOMPARE(map.ViewportPoint(bern->Place()) - before, QPointF(50, -40));
    QCOMPARE(map.SelectedMarkers(), (std::vector<TMapMarker*>{bern}));
    QCOMPARE(changed.size(), 3);
    // A band with Shift around Geneva and Bern only: one change, both selected.
    const QPointF g = map.ViewportPoint(geneva->Place()), b = map.ViewportPoint(bern->Place());
    // The band reaches 40 pixels above the upper place because a pin stands above its place, and
    // 30 pixels on the other sides.
    const QPoint from(int(std::min(g.x(), b.x())) - 30, int(std::min(g.y(), b.y())) - 40);
    const QPoint to(int(std::max(g.x(), b.x())) + 30, int(std::max(g.y(), b.y())) + 30);
    // Guards the set-up: if Zurich fell inside the band, the expected selection would be wrong for
    // a reason that has nothing to do with the map.
    QVERIFY(!QRect(from, to).contains(map.ViewportPoint(zurich->Place()).toPoint()));
    QTest::mousePress(map.viewport(), Qt::LeftButton, Qt::ShiftModifier, from);
    // Six moves, the last one exactly at the far corner. Although the band grows over the markers
    // step by step, the whole gesture counts as one change.
    for (int i = 1; i <= 6; ++i) QTest::mouseMove(map.viewport(), from + (to - from) * i / 6);
    QTest::mouseRelease(map.viewport(), Qt::LeftButton, Qt::ShiftModifier, to);
    QCOMPARE(map.SelectedMarkers(), (std::vector<TMapMarker*>{bern, geneva}));
    QCOMPARE(changed.size(), 4);
    // A click on the ground clears.
    QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, ground);
    QVERIFY(map.SelectedMarkers().empty());
    QCOMPARE(changed.size(), 5);
    // What the program selects or rebuilds: one change for the selection, none for clearing.
    map.SelectMarkers({zurich});
    QCOMPARE(changed.size(), 6);
    // Zurich is still selected here, so this drops a selected marker and must stay silent all the
    // same.
    map.ClearMarkers();
    QCOMPARE(changed.size(), 6);
  }

  // The wheel zooms around the pointer; the panel zooms around the middle and pans; zoom
  // stays within 1 … 19.
  void WheelAndPanel() {
    TMapView map;
    map.resize(800, 600);
    map.show();
    map.SetZoomLevel(5);
    map.SetCenterPoint({47, 8});
    const QPoint pointer(600, 150);
    const TGeoPoint under = map.PlaceAt(pointer);
    // An angle of 120 is one notch of a common wheel, and one notch is one level. The pixel delta
    // stays empty, so the angle alone drives the zoom.
    QWheelEvent wheel(QPointF(pointer), map.viewport()->mapToGlobal(QPointF(pointer)), {}, QPoint(0, 120), Qt::NoButton,
                      {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map.viewport(), &wheel);
    QCOMPARE(map.ZoomLevel(), 6);
    // The place that was under the pointer must still be there; the 1.5 pixels leave room for
    // rounding.
    QVERIFY((map.ViewportPoint(under) - QPointF(pointer)).manhattanLength() < 1.5);
    auto* in = map.NavigationPanel().findChild<QToolButton*>("ButtonZoomIn");
    auto* out = map.NavigationPanel().findChild<QToolButton*>("ButtonZoomOut");
    auto* right = map.NavigationPanel().findChild<QToolButton*>("ButtonPanRight");
    // The buttons are found by their object names, and a renamed one gives null. Checking here
    // makes that a failed test and not a crash at the first click.
    QVERIFY(in && out && right && map.NavigationPanel().findChild<QToolButton*>("ButtonPanUp"));
    const TGeoPoint center = map.CenterPoint();
    in->click();
    QCOMPARE(map.ZoomLevel(), 7);
    QVERIFY(std::fabs(map.CenterPoint().Latitude - center.Latitude) < 0.01);
    right->click();
    QVERIFY(map.CenterPoint().Longitude > center.Longitude);
    // Thirty clicks are more than the 18 steps between the lowest and the deepest level, so the
    // extra ones press against the limit.
    for (int i = 0; i < 30; ++i) in->click();
    QCOMPARE(map.ZoomLevel(), kMaxZoom);
    for (int i = 0; i < 30; ++i) out->click();
    QCOMPARE(map.ZoomLevel(), kMinZoom);
    map.NavigationPanel().SetShowCoordinates(false);
    // Asks for visibility relative to the map, so the answer depends on the label and the panel
    // and not on whether the window itself is on the screen.
    QVERIFY(!map.NavigationPanel().findChild<QLabel*>("LabelCoordinates")->isVisibleTo(&map));
  }

  // Zoomed to the markers' rectangle, every marker shows whole; the driver's data says where.
  void ZoomToMarkersAndShownData() {
    TMapView map;
    map.resize(640, 480);
    map.show();
    const TGeoPoint places[] = {{59.91, 10.75}, {38.72, -9.14}, {37.98, 23.73}, {64.15, -21.94}, {0.0, 32.58}};
    TGeoRect rect = TGeoRect::Of(places[0]);
    int tag = 0;
    for (const TGeoPoint& p : places) {
      // Odd tags get a picture and even tags a null image, which makes a pin, so both shapes are
      // tried at the edges of the view.
      map.AddMarker(p, QString("City %1").arg(tag), tag % 2 ? Picture(48, Qt::darkGreen) : QImage(), tag);
      rect.Widen(p);
      ++tag;
    }
    map.ZoomToGeoRect(rect);
    const QRect view = map.viewport()->rect();
    for (const TMapMarker* m : map.Markers()) {
      // A marker reaches beyond its place, so its whole outline is checked. The aligned rectangle
      // is rounded outwards: a marker cut by a fraction of a pixel already fails.
      const QRectF shown = map.mapFromScene(m->sceneBoundingRect()).boundingRect();
      QVERIFY2(view.contains(shown.toAlignedRect()), qPrintable(m->Caption()));
    }
    const QJsonObject data = map.ShownData();
    QCOMPARE(data.value("tileSource").toString(), QString("None"));
    QCOMPARE(data.value("zoom").toInt(), map.ZoomLevel());
    const QJsonArray markers = data.value("markers").toArray();
    QCOMPARE(markers.size(), 5);
    // The markers are listed in the order they were added, so index 4 is the city with tag 4, on
    // the equator.
    const QJsonObject last = markers.at(4).toObject();
    QCOMPARE(last.value("caption").toString(), QString("City 4"));
    QCOMPARE(last.value("lat").toDouble(), 0.0);
    QCOMPARE(last.value("selected").toBool(), false);
    // The driver gets viewport pixels, rounded to whole ones, and can click there without knowing
    // the projection.
    QCOMPARE(QPoint(last.value("x").toInt(), last.value("y").toInt()), map.ViewportPoint(places[4]).toPoint());
    Shot(map, "markers");
  }

  void ExportPngAndBmp() {
    TMapView map;
    map.resize(320, 240);
    map.show();
    map.AddMarker({0, 0}, "Null Island", Picture(32, Qt::red), 0);
    map.SetCenterPoint({0, 0});
    QTemporaryDir dir;
    // The suffix chooses the format and its case does not matter: "map.BMP" must read back as
    // "bmp".
    for (const char* name : {"map.png", "map.BMP"}) {
      const QString file = dir.filePath(name);
      QString error;
      QVERIFY2(map.ExportPicture(file, &error), qPrintable(error));
      QImageReader reader(file);
      QCOMPARE(reader.format(), QByteArray(QFileInfo(file).suffix().toLower().toLatin1()));
      const QImage image = reader.read();
      QCOMPARE(image.size(), map.viewport()->size());
      // The picture marker's middle is the viewport's.
      QCOMPARE(image.pixelColor(map.viewport()->rect().center()), QColor(Qt::red));
    }
    QString error;
    // Another suffix is refused with a message and before a file is created.
    QVERIFY(!map.ExportPicture(dir.filePath("map.jpg"), &error));
    QCOMPARE(error, QString("The map is written as PNG or BMP."));
    QVERIFY(!QFile::exists(dir.filePath("map.jpg")));
    QVERIFY(!map.ExportPicture("/nonexistent-folder/map.png", &error));
    QVERIFY(!error.isEmpty());
  }
};

// Supplies main with a QApplication, which the widgets need. The .moc file has to be included
// after the class, because a class with Q_OBJECT that is defined in a .cpp file gets its
// meta-object code that way.
QTEST_MAIN(MapTest)
#include "MapTest.moc"
