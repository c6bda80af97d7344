// The map chart's pictures at a large template: 4000 × 3000 pixels, 500 regions of their own
// colour in a grid with white gaps, an area on each. The yardstick is one plain pass of scanLine()
// writing every pixel of the same picture; the preparation of a template drawn in even colours
// and the recolouring from a reply of 500 records (the copy of the template included) are
// measured against it, for the studio's 24-bit and the presenter's 32-bit pictures. Every figure
// is printed with its target and whether it is met.
// Run on the release build:  zelq_bench_mapchart
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "MapChart/MapChartDrawing.h"

using namespace zelq;
using namespace zelq::components;
using bench::Best;

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kColumns = 25, kRows = 20;

// Region i's colour: even red, so that the preparation has every pixel to change.
QColor RegionColor(int i) { return QColor((i * 2) % 256, (i * 7) % 256, (i / 2) % 256); }

QImage Drawn(QImage::Format iFormat) {
  QImage image(kWidth, kHeight, iFormat);
  image.fill(Qt::white);
  const int w = kWidth / kColumns, h = kHeight / kRows;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const QColor color = RegionColor(r * kColumns + c);
      // A white gap of four pixels around each region.
      for (int y = r * h + 2; y < (r + 1) * h - 2; ++y)
        for (int x = c * w + 2; x < (c + 1) * w - 2; ++x) image.setPixelColor(x, y, color);
    }
  return image;
}

std::vector<TMapChartArea> Areas() {
  std::vector<TMapChartArea> areas;
  const int w = kWidth / kColumns, h = kHeight / kRows;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      areas.push_back({QString("Item%1").arg(r * kColumns + c), c * w + w / 2, r * h + h / 2});
  return areas;
}

TMapChartRecords Records() {
  TMapChartRecords records;
  for (int i = 0; i < kRows * kColumns; ++i) {
    records.References.push_back(QString("Item%1=Caption %1").arg(i));
    records.Values.push_back(double(i % 37) - 10);
  }
  return records;
}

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

// One pass writing every pixel through scanLine().
double Floor(QImage& ioImage) {
  return Best(5, [&] {
    const int bytes = ioImage.width() * ioImage.depth() / 8;
    for (int y = 0; y < ioImage.height(); ++y) {
      uchar* p = ioImage.scanLine(y);
      for (int x = 0; x < bytes; ++x) p[x] = uchar(p[x] ^ 1);
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::printf("Map chart, a %dx%d template with %d areas; machine load (1 min) %.1f at start\n\n", kWidth, kHeight,
              kRows * kColumns, bench::MachineLoad());
  const std::vector<TMapChartArea> areas = Areas();
  const TMapChartRecords records = Records();
  std::vector<TRow> rows;
  const struct {
    const char* Name;
    TMapChartProgram Program;
    QImage::Format Format;
  } programs[] = {{"studio, 24 bits", mpStudio, QImage::Format_RGB888},
                  {"presenter, 32 bits", mpPresenter, QImage::Format_ARGB32}};
  for (const auto& p : programs) {
    const QImage drawn = Drawn(p.Format);
    QImage scratch = drawn;
    const double floor = Floor(scratch);
    QImage prepared;
    const double prepare = Best(5, [&] {
      prepared = drawn;
      PrepareTemplate(prepared, p.Program);
    });
    TMapChartLook look;
    look.Colors = DefaultMapChartColors(p.Program);
    look.Colors.GreaterValue = 10;
    look.Colors.LessValue = 0;
    look.Colors.Ranges = {{20, 22, p.Program == mpStudio ? 0x00FF00u : 0xFF00FF00u}};
    QImage picture;
    const double recolour = Best(5, [&] { picture = DrawMapChart(prepared, areas, records, look, p.Program); });
    // Every region took a fill: the centre of each is even now.
    int painted = 0;
    for (const TMapChartArea& a : areas)
      painted += (TemplateKey(picture, a.X, a.Y, p.Program) & 1) == 0 &&
                 TemplateKey(picture, a.X, a.Y, p.Program) != TemplateKey(prepared, a.X, a.Y, p.Program);
    std::printf("%s: floor (one scanLine pass) %.1f ms, %d of %zu regions painted\n", p.Name, floor, painted,
                areas.size());
    rows.push_back({QString("prepare, %1").arg(p.Name), "<= 80 ms", prepare, 80, "ms"});
    rows.push_back({QString("recolour from 500 records, %1").arg(p.Name), "<= 120 ms", recolour, 120, "ms"});
    rows.push_back(
        {QString("prepare beside the floor (%1 ms)").arg(floor, 0, 'f', 1), "<= 4 x", prepare / floor, 4, "x"});
    rows.push_back(
        {QString("recolour beside the floor (%1 ms)").arg(floor, 0, 'f', 1), "<= 4 x", recolour / floor, 4, "x"});
  }
  std::printf("\n");
  Print(rows);
  return 0;
}
