// The geographic map at 5,000 picture markers: a reply of 5,000 cities (caption, location, three
// numbers) read into the result table is the yardstick; the map's markers rebuilt from the held
// reply (locations read, a mini-bar picture drawn for each, the marker layer filled anew) are
// measured against it. Then a pan step and a zoom step over a local folder of 256-pixel tiles
// (about 30 in view) with every marker in view, each one repaint of the map, against the floor
// of copying the same tiles alone. Every figure is printed with its target and whether it is met.
// Run on the release build:  zelq_bench_map [markers]
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "BenchTiming.h"
#include "Map/Map.h"
#include "ReplyBuilder.h"
#include "ScriptedServer.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using bench::Best;
using bench::Clock;
using bench::Ms;

namespace {

const QSize kView(1400, 1100);

struct TRow {
  QString Figure, Target;
  double Value, Limit;
  QString Unit;
};

void Print(const std::vector<TRow>& iRows) {
  std::printf("| figure | value | target | ratio to target | |\n|---|---|---|---|---|\n");
  for (const TRow& r : iRows)
    std::printf("| %s | %.3f %s | %s | %.3f | %s |\n", qPrintable(r.Figure), r.Value, qPrintable(r.Unit),
                qPrintable(r.Target), r.Value / r.Limit, r.Value <= r.Limit ? "pass" : "MISS");
}

// Cities spread over Europe, "lat;lon" with decimal commas as the items' captions give them.
filters::test::TScriptedTable Cities(int iCount) {
  filters::test::TScriptedTable t;
  t.Fields = {"City:String", "Location:String", "Revenue:Double", "Cost:Double", "Units:Double"};
  std::mt19937 random(20270102);
  const auto in = [&random](double a, double b) { return a + (b - a) * double(random() % 100000) / 100000; };
  for (int i = 0; i < iCount; ++i) {
    QString place = QString("%1;%2").arg(in(37, 60), 0, 'f', 4).arg(in(-8, 25), 0, 'f', 4);
    place.replace('.', ',');
    t.Records.push_back({"C" + std::to_string(i) + "=City " + std::to_string(i),
                         "C" + std::to_string(i) + "=" + place.toStdString(), std::to_string(random() % 9000 + 1000),
                         std::to_string(random() % 5000), std::to_string(random() % 300)});
  }
  return t;
}

client::test::TBytes Bytes(const filters::test::TScriptedTable& iTable) { return filters::test::TableReply(iTable); }

bool Read(const client::test::TBytes& iBytes, client::TCommandTable& oTable) {
  client::TConnectionStream s(iBytes);
  std::vector<std::string> out, stat;
  std::string error;
  return s.Load(out, stat, oTable, error);
}

// Every tile of two levels around Europe, flat colours.
void WriteTiles(const QString& iFolder) {
  for (int z : {5, 6})
    for (int x = (14 << (z - 5)) - 2; x <= (19 << (z - 5)) + 2; ++x)
      for (int y = (8 << (z - 5)) - 2; y <= (12 << (z - 5)) + 2; ++y) {
        const QString file = QString("%1/%2/%3/%4.png").arg(iFolder).arg(z).arg(x).arg(y);
        QDir().mkpath(QFileInfo(file).path());
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(200 + x % 40, 210 + y % 30, 190));
        tile.save(file);
      }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
  std::printf("Map, %d picture markers (mini bars of three values, 32 px), view %dx%d; machine load (1 min) %.1f\n\n",
              n, kView.width(), kView.height(), bench::MachineLoad());
  QTemporaryDir tiles;
  WriteTiles(tiles.path());
  model::DataHost().LoadStore = [&tiles] {
    client::TIniStore s;
    s.WriteString("Map", "TileSource", "Folder");
    s.WriteString("Map", "TileFolder", tiles.path().toStdString());
    return s;
  };
  const filters::test::TScriptedTable cities = Cities(n);
  filters::test::TScriptedServer server;
  server.Answer("CONSOLIDATE RECORDS", cities);
  std::vector<TRow> rows;

  const client::test::TBytes bytes = Bytes(cities);
  const double readMs = Best(5, [&] {
    client::TCommandTable t;
    Read(bytes, t);
  });

  auto frame = studio::NewStudioFrame();
  auto* map = qobject_cast<studio::TIntMap*>(frame->CreateComponent("TIntMap", *frame));
  map->SetValue("Table", "Sales");
  map->SetValue("Reference", "City");
  for (const char* f : {"Revenue", "Cost", "Units"}) map->AddValue(client::fkDouble, client::fcSum, f, "");
  map->SetValue("ItemStyle", "isBar");
  studio::TIntMapView view(*map, nullptr);
  view.resize(kView);
  view.show();
  map->Connect();
  if (!map->IsActive() || int(map->MarkerData().size()) != n) {
    std::printf("the reply gave %d markers\n", int(map->MarkerData().size()));
    return 1;
  }
  // Rebuilt from the held reply, as a new marker look or an item's colour does it.
  bool big = true;  // as the map starts: each run changes it
  // Until shown: the markers' pictures with their captions are made at the first paint.
  const double rebuildMs = Best(5, [&] {
    big = !big;
    map->SetValue("ItemBorder", big);
    view.viewport()->repaint();
  });
  // The floor: the same mini-bar pictures drawn alone.
  const client::TCommandTable* reply = map->Result().get();
  const double drawMs = Best(3, [&] {
    for (int r = 0; r < reply->RecordCount(); ++r)
      (void)model::DrawMiniBars(QSize(32, 32), true, {reply->Number(r, 2), reply->Number(r, 3), reply->Number(r, 4)},
                                {536870912u, 536870912u, 536870912u});
  });
  if (int(view.Markers().size()) != n) std::printf("the view holds %d markers\n", int(view.Markers().size()));
  rows.push_back({QString("%1 picture markers rebuilt from a reply").arg(n), "<= 300 ms", rebuildMs, 300, "ms"});
  std::printf("reading the reply: %.2f ms\n", readMs);
  rows.push_back(
      {QString("the same beside drawing the pictures alone (%1 ms), captions besides").arg(drawMs, 0, 'f', 1),
       "<= 10 x", rebuildMs / drawMs, 10, "x"});

  view.SetZoomLevel(5);
  view.ZoomToGeoRect(map->PlacesRect());
  view.SetZoomLevel(5);
  int shown = 0;
  for (const map::TMapMarker* m : view.Markers())
    shown += view.viewport()->rect().contains(view.ViewportPoint(m->Place()).toPoint());
  const QRect tilesInView = map::TilesOf(view.mapToScene(view.viewport()->rect()).boundingRect(), view.ZoomLevel());
  const int tileCount = tilesInView.width() * tilesInView.height();
  // Once to fill the markers' pixmaps and the tile cache, as a shown map has them.
  view.viewport()->repaint();
  int step = 0;
  const double panMs = Best(20, [&] {
    view.Pan(++step % 2 ? 40 : -40, 0);
    view.viewport()->repaint();
  });
  const double zoomMs = Best(10, [&] {
    view.ZoomStep(++step % 2 ? 1 : -1, view.viewport()->rect().center());
    view.viewport()->repaint();
  });
  // The floor: the same tiles and the markers' kept pictures copied into a picture of the view's
  // size, nothing else.
  QImage canvas(kView, QImage::Format_ARGB32_Premultiplied);
  std::vector<std::pair<QPointF, QImage>> pictures;
  for (int i = 0; i < tileCount; ++i) {
    const QPoint t(tilesInView.left() + i % tilesInView.width(), tilesInView.top() + i / tilesInView.width());
    pictures.emplace_back(view.mapFromScene(QPointF(t * 256)), view.TileSource().Tile(view.ZoomLevel(), t.x(), t.y()));
  }
  for (map::TMapMarker* m : view.Markers())
    pictures.emplace_back(view.mapFromScene(m->pos() + m->boundingRect().topLeft()), m->Look());
  const double floorMs = Best(20, [&] {
    QPainter p(&canvas);
    for (const auto& [at, image] : pictures)
      if (!image.isNull()) p.drawImage(at, image);
  });
  std::printf("in view: %d markers, %d tiles at zoom 5\n", shown, tileCount);
  rows.push_back(
      {QString("a pan step, %1 markers and %2 folder tiles").arg(shown).arg(tileCount), "<= 16 ms", panMs, 16, "ms"});
  rows.push_back({"a zoom step, the same", "<= 16 ms", zoomMs, 16, "ms"});
  rows.push_back({QString("the pan step beside copying its tiles and marker pictures (%1 ms)").arg(floorMs, 0, 'f', 2),
                  "<= 2 x", panMs / floorMs, 2, "x"});

  std::printf("\n");
  Print(rows);
  std::printf("\nmachine load (1 min) %.1f at the end\n", bench::MachineLoad());
  model::DataHost().LoadStore = nullptr;
  return 0;
}
