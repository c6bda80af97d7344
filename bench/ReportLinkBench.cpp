// The report link's PDF: 20,000 rows with an arrow column and a percent bar column (and every
// 25th row a group row), pages a second, beside the same rows printed as plain text by the same
// pager in the same run.
// Run on the release build, offscreen:  zelq_bench_report_link [rows]
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchTiming.h"
#include "zelq/widgets/print/ReportLinks.h"

using namespace zelq;

namespace {

class TRows : public widgets::IReportGrid {
public:
  TRows(int iRows, bool iFigures) : FRows(iRows), FFigures(iFigures) {}
  int ColumnCount() const override { return 5; }
  QString Header(int c) const override { return QString("Column %1").arg(c + 1); }
  double ColumnWidth(int) const override { return 100; }
  bool IsNumber(int c) const override { return c >= 2; }
  model::TColumnLayout Layout(int c) const override {
    if (!FFigures) return model::clText;
    return c == 2 ? model::clArrow : c == 3 ? model::clPercent : model::clText;
  }
  int RowCount() const override { return FRows; }
  bool IsGroupRow(int r) const override { return r % 25 == 0; }
  QString Text(int r, int c) const override {
    return c < 2 ? QString("Item %1-%2").arg(r).arg(c) : QString::number(Value(r, c), 'f', 2);
  }
  double Value(int r, int c) const override { return double((r * 37 + c * 11) % 200) - 100; }
  QColor FontColor(int, int, double v, const QColor& iDefault) const override {
    return v >= 0 ? QColor(0, 160, 0) : v < -50 ? QColor(200, 0, 0) : iDefault;
  }
  model::TArrow Arrow(int, int, double v) const override { return v >= 0 ? model::arUp : model::arDown; }

private:
  int FRows;
  bool FFigures;
};

double Load1() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
  QTemporaryDir dir;
  std::printf("Report link PDF, %d rows (arrows and percent bars); machine load (1 min) %.1f at start\n\n", n, Load1());
  auto run = [&](bool iFigures, int& oPages) {
    TRows rows(n, iFigures);
    widgets::TIntTableReportLink link(rows);
    return bench::Best(3, [&] {
      QPdfWriter writer(dir.filePath(iFigures ? "figures.pdf" : "plain.pdf"));
      oPages = widgets::RenderPages(link, writer, widgets::TPageSetup{});
    });
  };
  int figurePages = 0, plainPages = 0;
  const double figureMs = run(true, figurePages);
  const double plainMs = run(false, plainPages);
  const double rate = figurePages / (figureMs / 1000), plainRate = plainPages / (plainMs / 1000);
  std::printf("| %-44s | %6s | %9s | %9s | %-8s | %-4s |\n", "work", "pages", "ms", "pages/s", "target", "met");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(8, '-').c_str(),
              std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(10, '-').c_str(),
              std::string(6, '-').c_str());
  std::printf("| %-44s | %6d | %9.1f | %9.1f | >= 30    | %-4s |\n", "PDF with arrows and bars (the report link)",
              figurePages, figureMs, rate, rate >= 30 ? "yes" : "NO");
  std::printf("| %-44s | %6d | %9.1f | %9.1f | %-8s | %-4s |\n", "the same rows as plain text (same pager)", plainPages,
              plainMs, plainRate, "-", "-");
  std::printf("\nfigures cost %.2f x the plain pages; load (1 min) %.1f at end\n", figureMs / plainMs, Load1());
  return 0;
}
