// The flow chart with 2,000 boxes and 2,000 arrows between them on a 40-column grid: reading and
// writing its Items text, painting a 1600 × 900 view at 100 % and showing all of it, the paint of
// 2,000 against 200 boxes in the same view, moving 200 selected boxes, and pasting 1,000 boxes
// (their corners hashed). Every figure is printed with its target and whether it is met.
// Run on the release build:  zelq_bench_flowchart [runs]
#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "FlowChart/FlowChart.h"

using namespace zelq;
using namespace zelq::studio;
using bench::Best;

namespace {

const QSize kSize(1600, 900);

// iColumns boxes a row; 20 or more fill the 1600 × 900 view.
flow::TFlowDiagram Diagram(int iBoxes, int iColumns = 40) {
  flow::TFlowDiagram d;
  for (int i = 0; i < iBoxes; ++i) {
    flow::TFlowBox b;
    b.Rect = QRect(24 + (i % iColumns) * 168, 24 + (i / iColumns) * 96, 120, 48);
    b.Caption = QString("Step %1\r\nplan\tcheck").arg(i + 1);
    b.Color = client::TMainColor(i % 9);
    if (i % 3 == 0) b.FileName = "Studio\\Sales";
    d.Boxes.push_back(b);
  }
  for (int i = 0; i + 1 < iBoxes; ++i) {
    flow::TFlowLink l;
    l.Source.Box = i;
    l.Source.Point = 1;
    l.Destination.Box = i + 1;
    l.Destination.Point = 3;
    l.Destination.Arrow = flow::atArrow;
    d.Links.push_back(l);
  }
  if (iBoxes > 0) d.Links.push_back(d.Links.back());
  return d;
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

double PaintView(TIntFlowChart& iChart, int iRuns, bool iAll) {
  TFlowChartView view(iChart, nullptr);
  view.resize(kSize);
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  return Best(iRuns, [&] {
    QPainter p(&image);
    if (iAll)
      view.scene()->render(&p, QRectF(QPointF(0, 0), QSizeF(kSize)), view.scene()->itemsBoundingRect());
    else
      view.render(&p);
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::printf("Flow chart, 2,000 boxes and 2,000 arrows; machine load (1 min) %.1f at start\n\n", bench::MachineLoad());
  const flow::TFlowDiagram big = Diagram(2000);
  const QByteArray text = big.ItemsText();
  const double writeMs = Best(runs, [&] { (void)big.ItemsText(); });
  const double readMs = Best(runs, [&] {
    flow::TFlowDiagram d;
    QString error;
    d.ReadItems(text, error);
  });

  TIntFlowChart chart(FlowChartClass(), nullptr), small(FlowChartClass(), nullptr);
  chart.SetDiagram(big);
  // The same boxes in view: 200 on 20 columns cover the view as 2,000 on 40 do.
  small.SetDiagram(Diagram(200, 20));
  const double paintMs = PaintView(chart, runs, false);
  const double allMs = PaintView(chart, runs, true);
  const double smallMs = PaintView(small, runs, false);

  flow::TFlowDiagram moving = big;
  for (int i = 0; i < 200; ++i) moving.Boxes[std::size_t(i * 10)].Selected = true;
  const double moveMs = Best(runs, [&] { moving.DoPosition(1, 1); });

  flow::TFlowDiagram source = Diagram(1000);
  source.SelectAll();
  const QStringList clip = source.CopySelection();
  const double pasteMs = Best(runs, [&] {
    flow::TFlowDiagram target = big;
    target.Paste(clip);
  });
  const double copyMs = Best(runs, [&] { flow::TFlowDiagram target = big; });

  Print({{"Items read", "≤ 100 ms", readMs, 100, "ms"},
         {"Items written", "≤ 50 ms", writeMs, 50, "ms"},
         {"1600×900 paint at 100 %", "≤ 16 ms", paintMs, 16, "ms"},
         {"1600×900 paint showing all", "≤ 50 ms", allMs, 50, "ms"},
         {"paint(2,000) ÷ paint(200)", "≤ 1.5", paintMs / std::max(1e-6, smallMs), 1.5, ""},
         {"moving 200 boxes", "≤ 8 ms", moveMs, 8, "ms"},
         {"pasting 1,000 boxes (less the diagram's copy)", "≤ 100 ms", std::max(0.0, pasteMs - copyMs), 100, "ms"}});
  std::printf("\nItems text: %lld bytes\n", static_cast<long long>(text.size()));
  return 0;
}
