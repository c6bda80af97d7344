// The gauge kit at its working size: eight scales, one of each kind, with ticks, labels, three
// colour ranges and a caption each, painted into an 800 × 600 image, beside the floor of filling
// the same image with one colour (the 4 ms target is 250 fills on the machine it was set on);
// and one step of a running value animation (every scale's
// needle moved and painted again). Every figure is printed with its target and whether it is met.
// Run on the release build:  zelq_bench_gauge [runs]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "zelq/gauge/Gauge.h"

using namespace zelq;
using bench::Best;

namespace {

const QSize kSize(800, 600);

// Four columns, two rows: the round kinds in squares, the wide ones in the same cells.
std::vector<gauge::TGaugeScale> EightScales() {
  std::vector<gauge::TGaugeScale> scales;
  for (int k = 0; k <= gauge::skLinear; ++k) {
    gauge::TGaugeScale s = gauge::NewScale(gauge::TScaleKind(k), QString("Scale%1").arg(k + 1));
    s.Style = gauge::TGaugeStyle(1 + k * 2);
    s.CenterPositionFactorX = (k % 4) * 0.25 + 0.125;
    s.CenterPositionFactorY = k < 4 ? 0.25 : 0.75;
    s.RadiusFactor = 0.16;
    s.WidthFactor = 0.24;
    s.HeightFactor = 0.45;
    s.MaxValue = 2000;
    s.Value = s.Shown = 1234.5;
    s.Text = "1234,5";
    s.DigitCount = 8;
    s.Ranges = {{0, 1200, 0.08, 0.9, 0.3, QColor(0, 176, 80)},
                {1200, 1700, 0.08, 0.9, 0.3, QColor(255, 192, 0)},
                {1700, 2000, 0.08, 0.9, 0.3, QColor(220, 40, 40)}};
    s.Captions = {{"Revenue", 0.5, 0.8, {}, 10, {}, 0}};
    scales.push_back(s);
  }
  return scales;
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::printf("Gauge, eight scales (one of each kind) at %dx%d; machine load (1 min) %.1f at start\n\n", kSize.width(),
              kSize.height(), bench::MachineLoad());
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  const QColor ground(0xF0, 0xF0, 0xF0);
  const double floorMs = Best(runs, [&] {
    QPainter p(&image);
    p.fillRect(image.rect(), ground);
  });
  std::vector<gauge::TGaugeScale> scales = EightScales();
  const double paintMs = Best(runs, [&] {
    QPainter p(&image);
    gauge::PaintGauge(p, kSize, scales, ground);
  });
  // One frame of an animation: every needle a little further, the whole control again.
  double step = 0;
  const double frameMs = Best(runs, [&] {
    step += 1;
    for (gauge::TGaugeScale& s : scales) s.Shown = 1000 + step;
    QPainter p(&image);
    gauge::PaintGauge(p, kSize, scales, ground);
  });
  std::vector<TRow> rows;
  rows.push_back({"paint eight scales", "<= 4 ms", paintMs, 4, "ms"});
  rows.push_back({QString("the same beside filling the image (%1 ms)").arg(floorMs, 0, 'f', 3), "<= 250 x fill",
                  paintMs / std::max(floorMs, 1e-6), 250, "x"});
  rows.push_back({"one animation frame of eight scales", "<= 4 ms", frameMs, 4, "ms"});
  Print(rows);
  if (argc > 2) image.save(argv[2]);
  return 0;
}
