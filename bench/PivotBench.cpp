// The pivot's cross totals at their size: 500,000 records of three dimensions (1,000, 50 and 10
// items) and two numbers, summed by region and product against the channels, beside a floor of
// the same run that sums the same records into a std::unordered_map keyed by the row's and the
// column's items; then a field moved between the areas, and the engine's memory beside the
// reply's; last the view painted at 1280 × 800 over that many records and over 5,000. Every
// figure is printed with its target and whether it is met.
// Run on the release build, offscreen:  zelq_bench_pivot [records]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_map>

#include "BenchTiming.h"
#include "zelq/pivot/PivotEngine.h"
#include "zelq/pivot/PivotView.h"

using namespace zelq;
using bench::Best;

namespace {

std::shared_ptr<client::TCommandTable> Records(int iRecords) {
  auto t = std::make_shared<client::TCommandTable>();
  for (const char* f : {"Region", "Product", "Channel"}) t->AddField({f, client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddField({"Units", client::ftDouble});
  std::vector<std::string> regions, products, channels;
  for (int i = 0; i < 1000; ++i) regions.push_back("R" + std::to_string(i) + "=Region " + std::to_string(i));
  for (int i = 0; i < 50; ++i) products.push_back("P" + std::to_string(i) + "=Product " + std::to_string(i));
  for (int i = 0; i < 10; ++i) channels.push_back("C" + std::to_string(i) + "=Channel " + std::to_string(i));
  std::mt19937 random(20270102);
  t->Reserve(std::size_t(iRecords), std::size_t(iRecords) * 48);
  for (int r = 0; r < iRecords; ++r)
    t->AddRecord({client::TValue(regions[random() % 1000]), client::TValue(products[random() % 50]),
                  client::TValue(channels[random() % 10]), client::TValue(double(random() % 100000) / 100),
                  client::TValue(double(random() % 20))});
  return t;
}

pivot::TPivotField Field(int iField, pivot::TPivotArea iArea, int iIndex) {
  pivot::TPivotField f;
  f.Field = iField;
  f.Area = iArea;
  f.AreaIndex = iIndex;
  f.Kind = iArea == pivot::paData ? data::vkNumber : data::vkDimension;
  return f;
}

struct TSums {
  double Amount = 0, Units = 0;
};

void Line(const char* iFigure, double iValue, const char* iUnit, const char* iTarget, bool iMet) {
  std::printf("| %-46s | %10.2f %-2s | %-24s | %-3s |\n", iFigure, iValue, iUnit, iTarget, iMet ? "yes" : "NO");
}

}  // namespace

// One paint of the view, rows by region and product against the channels, in ms.
double Paint(const std::shared_ptr<client::TCommandTable>& iTable) {
  pivot::TPivotView view;
  view.resize(1280, 800);
  std::vector<pivot::TPivotViewField> fields;
  const char* const names[] = {"Region", "Product", "Channel", "Amount", "Units"};
  const pivot::TPivotArea areas[] = {pivot::paRow, pivot::paRow, pivot::paColumn, pivot::paData, pivot::paData};
  for (int f = 0; f < 5; ++f) {
    pivot::TPivotViewField v;
    v.Name = v.Caption = names[f];
    v.Engine = Field(f, areas[f], f == 1 || f == 4 ? 1 : 0);
    v.Format = "#,##0";
    fields.push_back(v);
  }
  view.SetFields(fields);
  view.SetTable(iTable);
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  return Best(5, [&] {
    QPainter p(&image);
    view.render(&p);
  });
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int records = argc > 1 ? std::atoi(argv[1]) : 500000;
  const auto table = Records(records);
  const std::vector<pivot::TPivotField> byRegion{Field(0, pivot::paRow, 0), Field(1, pivot::paRow, 1),
                                                 Field(2, pivot::paColumn, 0), Field(3, pivot::paData, 0),
                                                 Field(4, pivot::paData, 1)};
  std::vector<pivot::TPivotField> moved = byRegion;
  moved[1].Area = pivot::paColumn;  // the product goes over to the columns
  moved[1].AreaIndex = 1;

  // The floor: the records summed by their row and column items, nothing more.
  std::size_t pairs = 0;
  double check = 0;
  const double floor = Best(3, [&] {
    std::unordered_map<std::string, TSums> sums;
    std::string key, scratch;
    for (int r = 0; r < table->RecordCount(); ++r) {
      key.assign(table->Text(r, 0));
      key += '\x1f';
      key += table->Text(r, 1);
      key += '\x1f';
      key += table->Text(r, 2);
      TSums& s = sums[key];
      s.Amount += table->Number(r, 3);
      s.Units += table->Number(r, 4);
    }
    pairs = sums.size();
    check = 0;
    for (const auto& [k, s] : sums) check += s.Amount;
  });
  double engineTotal = 0;
  std::size_t heap = 0;
  const double load = Best(3, [&] {
    pivot::TPivotEngine e;
    e.Load(table, byRegion);
    engineTotal = e.Value(0, 0, 0);
    heap = e.HeapBytes();
  });
  pivot::TPivotEngine e;
  e.Load(table, byRegion);
  const double move = Best(3,
                           [&] {
                             e.Load(table, moved);
                             e.Load(table, byRegion);
                           }) /
                      2;

  std::printf("zelq_bench_pivot: %d records, %zu pairs of items, load %.2f\n", records, pairs, bench::MachineLoad());
  std::printf("| figure | value | target | met |\n|---|---|---|---|\n");
  Line("load and cross totals", load, "ms", "<= 1500 ms", load <= 1500);
  Line("floor: unordered_map by row and column item", floor, "ms", "(yardstick)", true);
  Line("load ÷ floor", load / floor, "x", "<= 4", load / floor <= 4);
  Line("an area move (product to the columns)", move, "ms", "<= 500 ms", move <= 500);
  const double ratio = double(heap) / double(table->HeapBytes());
  Line("engine memory ÷ reply", ratio, "x", "<= 1.5", ratio <= 1.5);
  const double large = Paint(table), small = Paint(Records(5000));
  Line("a paint of the view", large, "ms", "<= 16 ms", large <= 16);
  Line("paint(records) ÷ paint(5,000)", large / small, "x", "<= 1.5", large / small <= 1.5);
  const bool same = std::abs(engineTotal - check) < 1e-6 * std::max(1.0, std::abs(check));
  std::printf("grand total %s the floor's (%.2f)\n", same ? "equals" : "DIFFERS FROM", check);
  return same ? 0 : 1;
}
