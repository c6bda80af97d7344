// The pivot chart's fill at its size: a pivot of 1,000 rows by 20 columns (20,000 records of a
// region and a product with an amount), its shown cells turned into the chart's categories and
// series, rows as categories and columns as categories. Printed with its target and whether it
// is met.
// Run on the release build, offscreen:  zelq_bench_pivot_chart
#include <QApplication>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "Pivot/PivotChart.h"
#include "zelq/pivot/PivotView.h"

using namespace zelq;
using bench::Best;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto table = std::make_shared<client::TCommandTable>();
  table->AddField({"Region", client::ftString});
  table->AddField({"Product", client::ftString});
  table->AddField({"Amount", client::ftDouble});
  for (int r = 0; r < 1000; ++r)
    for (int p = 0; p < 20; ++p)
      table->AddRecord({client::TValue("R" + std::to_string(r)), client::TValue("P" + std::to_string(p)),
                        client::TValue(double((r * 31 + p * 7) % 1000))});
  pivot::TPivotView view;
  std::vector<pivot::TPivotViewField> fields(3);
  const char* const names[] = {"Region", "Product", "Amount"};
  const pivot::TPivotArea areas[] = {pivot::paRow, pivot::paColumn, pivot::paData};
  for (int f = 0; f < 3; ++f) {
    fields[std::size_t(f)].Name = fields[std::size_t(f)].Caption = names[f];
    fields[std::size_t(f)].Engine.Field = f;
    fields[std::size_t(f)].Engine.Area = areas[f];
    fields[std::size_t(f)].Engine.Kind = f == 2 ? data::vkNumber : data::vkDimension;
  }
  view.SetFields(fields);
  view.SetTable(table);
  std::size_t points = 0;
  const double rows = Best(5, [&] {
    const charts::TChartModel m = studio::PivotChartCells(view, true, false);
    points = m.Categories.size() * m.Series.size();
  });
  const double columns = Best(5, [&] { (void)studio::PivotChartCells(view, false, false); });
  std::printf("zelq_bench_pivot_chart: %zu points, load %.2f\n", points, bench::MachineLoad());
  std::printf("| figure | value | target | met |\n|---|---|---|---|\n");
  std::printf("| %-40s | %8.2f ms | <= 50 ms | %-3s |\n", "1,000 rows x 20 columns, rows as categories", rows,
              rows <= 50 ? "yes" : "NO");
  std::printf("| %-40s | %8.2f ms | <= 50 ms | %-3s |\n", "the same, columns as categories", columns,
              columns <= 50 ? "yes" : "NO");
  return 0;
}
