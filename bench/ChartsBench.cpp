// The chart kit at large replies: a reply of 100,000 records of three number fields read into
// the result table is the yardstick; the same bytes read, turned into chart points (one category
// a record, one series a field, each point knowing its record) and laid out at 1600 × 900 are
// measured against it. Then one paint of each kind into an image of that size, at 100,000 and at
// 1,000 points, a click resolved to its record, and the chart's SVG picture. Every figure is
// printed with its target and whether it is met.
// Run on the release build:  zelq_bench_charts [records]
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "BenchTiming.h"
#include "ReplyBuilder.h"
#include "zelq/charts/ChartView.h"
#include "zelq/client/CommandTable.h"
#include "zelq/client/ConnectionStream.h"

using namespace zelq;
using bench::Best;
using bench::Clock;
using bench::Ms;

namespace {

const QSize kSize(1600, 900);

// Three number fields; a few nulls, as a chart of sparse data meets them.
client::test::TBytes Reply(int iRecords) {
  client::test::TReplyBuilder b;
  b.String("Fields").Integer(3);
  for (const char* f : {"Amount", "Double", "Cost", "Double", "Count", "Double"}) b.String(f);
  b.String("Records").Integer(iRecords);
  std::mt19937 random(20270102);
  for (int r = 0; r < iRecords; ++r)
    for (int f = 0; f < 3; ++f) b.Double(double(random() % 400000) / 4 - 20000);
  return b.Output({"OK"}).End().Bytes();
}

bool Read(const client::test::TBytes& iBytes, client::TCommandTable& oTable) {
  client::TConnectionStream s(iBytes);
  std::vector<std::string> out, stat;
  std::string error;
  return s.Load(out, stat, oTable, error);
}

// One category a record, one series a number field, of the kind asked.
charts::TChartModel Points(const client::TCommandTable& iTable, charts::TSeriesKind iKind, bool iStacked) {
  charts::TChartModel m;
  m.Diagram = charts::SeriesKindName(iKind);
  const int records = iTable.RecordCount();
  m.Categories.reserve(records);
  for (int r = 0; r < records; ++r) m.Categories << QString::number(r + 1);
  // A pie shows one series.
  const int fields = iKind == charts::skPie ? 1 : iTable.FieldCount();
  for (int f = 0; f < fields; ++f) {
    charts::TChartSeries s;
    s.Caption = QString::fromStdString(iTable.Fields()[std::size_t(f)].Name);
    s.Kind = iKind;
    s.Values.resize(std::size_t(records));
    s.Records.resize(std::size_t(records));
    for (int r = 0; r < records; ++r) {
      s.Values[std::size_t(r)] = iTable.IsNull(r, f) ? charts::NullValue() : iTable.Number(r, f);
      s.Records[std::size_t(r)] = r;
    }
    m.Series.push_back(std::move(s));
  }
  m.Stacked = iStacked;
  return m;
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

struct TKind {
  const char* Name;
  charts::TSeriesKind Kind;
  bool Stacked;
  double Limit;  // ms for one paint at the large size
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int small = 1000;
  std::printf("Charts, %d records x 3 number fields at %dx%d; machine load (1 min) %.1f at start\n\n", n, kSize.width(),
              kSize.height(), bench::MachineLoad());
  const client::test::TBytes bytes = Reply(n), smallBytes = Reply(small);
  client::TCommandTable table, smallTable;
  if (!Read(bytes, table) || !Read(smallBytes, smallTable) || table.RecordCount() != n) {
    std::printf("the reply could not be read\n");
    return 1;
  }
  std::vector<TRow> rows;

  const double readMs = Best(5, [&] {
    client::TCommandTable t;
    Read(bytes, t);
  });
  charts::TChartView view;
  view.resize(kSize);
  // The parts of the best run, to show where the time goes.
  double chartMs = 1e300, pointsPart = 0, layoutPart = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    client::TCommandTable t;
    Read(bytes, t);
    const auto read = Clock::now();
    charts::TChartModel m = Points(t, charts::skLine, false);
    const auto points = Clock::now();
    view.SetModel(std::move(m));
    // Whatever the view leaves for later is asked for here: where the points are.
    (void)view.PointRects(0);
    const double total = Ms(start);
    if (total < chartMs) {
      chartMs = total;
      pointsPart = std::chrono::duration<double, std::milli>(points - read).count();
      layoutPart = Ms(points);
    }
  }
  std::printf("reply to laid-out chart: reading %.1f ms, points %.1f ms, layout %.1f ms\n", readMs, pointsPart,
              layoutPart);
  rows.push_back({"reply read, points, layout (line, 3 series)", "<= 400 ms", chartMs, 400, "ms"});
  rows.push_back({QString("the same beside reading the reply (%1 ms)").arg(readMs, 0, 'f', 1), "<= 2 x reading",
                  chartMs / readMs, 2, "x"});

  const TKind kinds[] = {{"Line", charts::skLine, false, 50},
                         {"Area", charts::skArea, false, 50},
                         {"Stacked area", charts::skArea, true, 50},
                         {"Bar", charts::skBar, false, 100},
                         {"Stacked bar", charts::skBar, true, 100},
                         {"HorizBar", charts::skHorizBar, false, 100},
                         {"Pie (one series)", charts::skPie, false, 100}};
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  for (const TKind& k : kinds) {
    const auto paint = [&](const client::TCommandTable& iTable) {
      charts::TChartView v;
      v.resize(kSize);
      v.SetModel(Points(iTable, k.Kind, k.Stacked));
      return Best(5, [&] {
        QPainter p(&image);
        v.Render(p, QRect(QPoint(0, 0), kSize));
      });
    };
    const double large = paint(table), few = paint(smallTable);
    // Only lines, areas and bars have a time of their own to meet; every kind has the ratio.
    if (k.Kind != charts::skPie && k.Kind != charts::skHorizBar)
      rows.push_back(
          {QString("paint %1, %2 points").arg(k.Name).arg(n), QString("<= %1 ms").arg(k.Limit), large, k.Limit, "ms"});
    else
      std::printf("paint %s, %d points: %.2f ms\n", k.Name, n, large);
    rows.push_back({QString("paint %1: %2 points beside %3 (%4 ms)").arg(k.Name).arg(n).arg(small).arg(few, 0, 'f', 2),
                    "<= 5 x", large / few, 5, "x"});
  }

  // A click on points spread over the line chart: the record it gives back is the point's.
  view.SetModel(Points(table, charts::skLine, false));
  const std::vector<QRectF> rects = view.PointRects(1);
  std::vector<int> probes;
  for (int i = 0; i < 1000; ++i) {
    const int point = int((long long)i * (n - 1) / 999);
    if (std::size_t(point) < rects.size() && !rects[std::size_t(point)].isEmpty()) probes.push_back(point);
  }
  // Many points share a pixel column at this size: a click is right when it gives a point drawn
  // under it with that point's record.
  std::vector<std::vector<QRectF>> drawn;
  for (int si = 0; si < int(view.Model().Series.size()); ++si) drawn.push_back(view.PointRects(si));
  std::vector<charts::THit> hits;
  hits.reserve(probes.size());
  const auto clickStart = Clock::now();
  for (int point : probes) hits.push_back(view.HitTest(rects[std::size_t(point)].center().toPoint()));
  const double clickTotal = Ms(clickStart);
  int right = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const charts::THit& h = hits[i];
    const QPoint at = rects[std::size_t(probes[i])].center().toPoint();
    right += h.Valid() && h.Record == h.Point &&
             drawn[std::size_t(h.Series)][std::size_t(h.Point)].adjusted(-1, -1, 1, 1).contains(at);
  }
  const double clickMs = probes.empty() ? 1e9 : clickTotal / double(probes.size());
  rows.push_back({QString("a click to its record, %1 points (%2 of %3 probes gave their record)")
                      .arg(n)
                      .arg(right)
                      .arg(probes.size()),
                  "<= 1 ms", clickMs, 1, "ms"});

  QTemporaryDir dir;
  const QString svg = dir.filePath("chart.svg");
  QString error;
  bool saved = false;
  const double svgMs = Best(2, [&] { saved = view.SavePicture(svg, kSize, error); });
  const double svgMb = double(QFileInfo(svg).size()) / 1e6;
  if (!saved) std::printf("the SVG picture was not written: %s\n", qPrintable(error));
  rows.push_back({QString("SVG picture of the line chart, %1 points").arg(n), "<= 2000 ms", svgMs, 2000, "ms"});
  rows.push_back({"its size", "<= 5 MB", svgMb, 5, "MB"});

  std::printf("\n");
  Print(rows);
  std::printf("\nmachine load (1 min) %.1f at the end\n", bench::MachineLoad());
  return 0;
}
