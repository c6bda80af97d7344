// The banded table view at the table's default MaxRecords: a reply of 500,000 records (two
// dimensions, a text, two numbers) read into the result table is the yardstick; then the view
// attached with two grouping levels, footer and group sums, every group expanded, to its first
// paint; collapse all and expand all; one character typed into the find panel and into the
// filter row, applied (the typing delay left out), to the next paint; the find also as the first
// one after a connect (the table's numbers not yet written out by a find), and a second
// character typed into each. Ratios to the reading, in the same run.
// Run on the release build, offscreen:  zelq_bench_banded_view [records]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "BenchTiming.h"
#include "ReplyBuilder.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/widgets/grid/BandedView.h"

using namespace zelq;
using bench::Best;

namespace {

// Region (20 items), Product (500 items), Customer (text), Amount and Quantity.
client::test::TBytes Reply(int iRecords) {
  client::test::TReplyBuilder b;
  b.String("Fields").Integer(5);
  for (const char* f :
       {"Region", "String", "Product", "String", "Customer", "String", "Amount", "Double", "Quantity", "Double"})
    b.String(f);
  b.String("Records").Integer(iRecords);
  std::mt19937 random(20270101);
  char text[48];
  for (int r = 0; r < iRecords; ++r) {
    const unsigned region = random() % 20, product = random() % 500;
    std::snprintf(text, sizeof text, "R%02u=Region %02u", region, region);
    b.String(text);
    std::snprintf(text, sizeof text, "P%03u=Product %03u", product, product);
    b.String(text);
    std::snprintf(text, sizeof text, "Customer %06u", unsigned(random() % 100000));
    b.String(text);
    b.Double(double(random() % 400000) / 4 - 20000);
    b.Double(double(random() % 1000));
  }
  return b.Output({"OK"}).End().Bytes();
}

std::shared_ptr<client::TCommandTable> Read(const client::test::TBytes& iBytes) {
  auto t = std::make_shared<client::TCommandTable>();
  client::TConnectionStream s(iBytes);
  std::vector<std::string> out, stat;
  std::string error;
  if (!s.Load(out, stat, *t, error)) std::fprintf(stderr, "reading failed: %s\n", error.c_str());
  return t;
}

std::vector<widgets::TBandedColumn> Columns() {
  std::vector<widgets::TBandedColumn> c(5);
  const char* captions[] = {"Region", "Product", "Customer", "Amount", "Quantity"};
  const data::TViewKind kinds[] = {data::vkDimension, data::vkDimension, data::vkText, data::vkNumber, data::vkNumber};
  for (int i = 0; i < 5; ++i) {
    c[std::size_t(i)].Caption = captions[i];
    c[std::size_t(i)].Field = i;
    c[std::size_t(i)].Kind = kinds[i];
    c[std::size_t(i)].ColIndex = i;
    if (kinds[i] == data::vkNumber)
      c[std::size_t(i)].Format = [](double v) { return widgets::FormatPattern("#,##0.00", v); };
  }
  return c;
}

void Paint(widgets::TBandedView& iView) {
  QApplication::processEvents();
  iView.repaint();
}

double Load1() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

void Row(const char* iWhat, double iMs, double iReadMs, double iTarget) {
  std::printf("| %-58s | %9.2f | %9.2f | %6.3f | <= %-5.2f | %-4s |\n", iWhat, iMs, iReadMs, iMs / iReadMs, iTarget,
              iMs / iReadMs <= iTarget ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 500000;
  std::printf("Banded table view, %d records (2 dimensions, a text, 2 numbers); machine load (1 min) %.1f at start\n\n",
              n, Load1());
  std::printf("| %-58s | %9s | %9s | %6s | %-8s | %-4s |\n", "work", "ms", "read ms", "ratio", "target", "met");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(11, '-').c_str(),
              std::string(11, '-').c_str(), std::string(8, '-').c_str(), std::string(10, '-').c_str(),
              std::string(6, '-').c_str());

  const client::test::TBytes bytes = Reply(n);
  std::shared_ptr<client::TCommandTable> table;
  const double readMs = Best(5, [&] { table = Read(bytes); });

  widgets::TBandedView view;
  view.resize(1400, 900);
  view.show();
  widgets::TBandedOptions o = view.Options();
  o.Footer = true;
  o.GroupFooters = true;
  o.FilterRow = true;
  o.FindPanel = true;
  view.SetOptions(o);
  view.SetColumns(Columns());
  widgets::TBandedSummary sum;
  sum.Kind = data::skSum;
  sum.Column = 3;
  sum.Format = "#,##0.00";
  widgets::TBandedSummary count = sum;
  count.Kind = data::skCount;
  count.Column = 4;
  count.Format = "#,##0";
  view.SetFooterSummaries({sum, count});
  view.SetGroupSummaries({sum, count});
  view.GroupBy(0);
  view.GroupBy(1);
  Paint(view);

  // Connect to the first paint: the table attached, groups built, summed and expanded.
  // Each connect brings a result table of its own (a new reply), as a reconnect does.
  double attachOnly = 1e300;
  for (int i = 0; i < 3; ++i) {
    view.SetTable(nullptr);
    Paint(view);
    table = Read(bytes);
    const auto start = bench::Clock::now();
    view.SetTable(table);
    Paint(view);
    attachOnly = std::min(attachOnly, bench::Ms(start));
  }
  // The first character typed into the find panel after a connect: no number written out yet.
  double firstFindMs = 1e300;
  for (int i = 0; i < 3; ++i) {
    view.SetTable(Read(bytes));
    Paint(view);
    const auto start = bench::Clock::now();
    view.SetFindText("7");
    Paint(view);
    firstFindMs = std::min(firstFindMs, bench::Ms(start));
    view.SetFindText({});
  }
  const std::size_t shown = view.ShownRows().size();
  const double toggleMs = Best(3, [&] {
    view.CollapseAll();
    Paint(view);
    view.ExpandAll();
    Paint(view);
  });
  double findMs = 1e300, filterMs = 1e300, secondFindMs = 1e300, secondFilterMs = 1e300;
  int found = 0, filtered = 0;
  for (int i = 0; i < 3; ++i) {
    view.SetFindText({});
    Paint(view);
    auto start = bench::Clock::now();
    view.SetFindText("7");
    Paint(view);
    findMs = std::min(findMs, bench::Ms(start));
    found = view.RowCount();
    start = bench::Clock::now();
    view.SetFindText("77");
    Paint(view);
    secondFindMs = std::min(secondFindMs, bench::Ms(start));
    view.SetFindText({});
    view.ClearFilter();
    Paint(view);
    start = bench::Clock::now();
    view.SetFilterRowText(2, "5");
    view.ApplyPending();
    Paint(view);
    filterMs = std::min(filterMs, bench::Ms(start));
    filtered = view.RowCount();
    start = bench::Clock::now();
    view.SetFilterRowText(2, "55");
    view.ApplyPending();
    Paint(view);
    secondFilterMs = std::min(secondFilterMs, bench::Ms(start));
    view.ClearFilter();
  }
  Row("read the reply into the result table (the yardstick)", readMs, readMs, 1);
  Row("attach: 2 grouping levels, footer and group sums, expanded", attachOnly, readMs, 1.5);
  Row("collapse all + expand all", toggleMs, readMs, 0.3);
  Row("one character in the find panel, applied", findMs, readMs, 0.5);
  Row("the same, the first find after a connect", firstFindMs, readMs, 0.5);
  Row("one character in the filter row, applied", filterMs, readMs, 0.5);
  Row("a second character in the find panel, applied", secondFindMs, readMs, 0.5);
  Row("a second character in the filter row, applied", secondFilterMs, readMs, 0.5);
  std::printf("\n%zu rows shown expanded (%d groups), find kept %d records, filter row %d; load (1 min) %.1f at end\n",
              shown, view.GroupTree().NodeCount() - 1, found, filtered, Load1());
  return 0;
}
