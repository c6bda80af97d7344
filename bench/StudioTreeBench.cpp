// The studio's data tree on a reply of about 100,000 nodes (a total, 10 categories, 100 groups,
// 99,900 items; two numbers each), each beside reading the same reply into the result table, in
// the same run: building the nodes (the node model hanging every record under its sum), and
// keeping the expanded, focused and selected nodes across a reconnect (recording them before the
// nodes go, finding them again in the new nodes), against building, and one character typed
// into the find panel (every node's shown texts searched, the matches shown with the nodes
// above them), against reading.
// Run on the release build, offscreen:  zelq_bench_studio_tree [items per group]
#include <QApplication>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "BenchWire.h"
#include "zelq/data/TreeNodeModel.h"
#include "zelq/files/TreeSettings.h"

using namespace zelq;
using bench::Best;

namespace {

// A reply row: level, kind, item and two numbers.
void Row(bench::TWire& w, int iLevel, const char* iKind, const char* iItem, double iAmount) {
  w.Int(iLevel);
  w.Str(iKind);
  w.Str(iItem);
  w.Dbl(iAmount);
  w.Dbl(iAmount / 4);
}

// The reply in the server's order: every sum before the rows below it.
std::vector<std::uint8_t> Reply(int iItems, int& oRecords) {
  bench::TWire w;
  w.Str("Fields");
  w.Int(5);
  for (const char* f :
       {"TreeLevel", "Integer", "TreeKind", "String", "TreeItem", "String", "Amount", "Double", "Quantity", "Double"})
    w.Str(f);
  w.Str("Records");
  oRecords = 1 + 10 + 100 + 100 * iItems;
  w.Int(oRecords);
  char text[64];
  Row(w, 1, "Sum", "Total=All", 1e9);
  for (int c = 0; c < 10; ++c) {
    std::snprintf(text, sizeof text, "C%02d=Category %d", c, c);
    Row(w, 2, "Sum", text, 1e8);
    for (int g = 0; g < 10; ++g) {
      std::snprintf(text, sizeof text, "G%02d%02d=Group %d.%d", c, g, c, g);
      Row(w, 3, "Sum", text, 1e7);
      for (int i = 0; i < iItems; ++i) {
        std::snprintf(text, sizeof text, "P%02d%02d%04d=Product %d", c, g, i, i);
        Row(w, 4, "Item", text, double(i % 977) * 2.5);
      }
    }
  }
  w.Str("Output");
  w.Int(1);
  w.Str("OK");
  w.Str("End");
  return w.Bytes;
}

std::vector<data::TTreeNodeModel::TColumn> Columns() {
  data::TTreeNodeModel::TColumn node, amount, quantity;
  node.Field = 2;
  node.Kind = data::TTreeNodeModel::ckNode;
  amount.Field = 3;
  amount.Kind = data::TTreeNodeModel::ckNumber;
  quantity.Field = 4;
  quantity.Kind = data::TTreeNodeModel::ckNumber;
  return {node, amount, quantity};
}

void Line(const char* iWhat, double iMs, double iFloorMs, const char* iFloor, const char* iTarget) {
  std::printf("| %-52s | %9.2f | %9.2f | %-22s | %6.2f | %-8s |\n", iWhat, iMs, iFloorMs, iFloor, iMs / iFloorMs,
              iTarget);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 999;
  int records = 0;
  const std::vector<std::uint8_t> bytes = Reply(items, records);
  const int runs = 7;

  std::shared_ptr<client::TCommandTable> table;
  const double read = Best(runs, [&] { table = bench::LoadReply(bytes); });

  data::TTreeNodeModel model;
  const double build = Best(runs, [&] { model.SetTable(table, true, false, Columns()); });

  // The view as the user left it: everything expanded (as after the first connect), one
  // category collapsed, a deep item focused and three items selected.
  QTreeView view;
  view.setUniformRowHeights(true);
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setModel(&model);
  view.resize(800, 600);
  view.show();
  app.processEvents();
  const int focused = records - 5;
  auto prepare = [&] {
    view.expandAll();
    view.collapse(model.IndexOfRecord(1 + 3 * (1 + 10 * (1 + items))));
    view.setCurrentIndex(model.IndexOfRecord(focused));
    for (int r : {records - 4, records - 3})
      view.selectionModel()->select(model.IndexOfRecord(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  double keep = 1e300, layout = 1e300;
  bool restored = true;
  for (int run = 0; run < runs; ++run) {
    model.SetTable(table, true, false, Columns());
    prepare();
    app.processEvents();
    const auto start = bench::Clock::now();
    files::TTreeSettings states(view, true, true, true, true, 0);
    states.SetParents([&model] { return model.ParentNodes(); });
    states.Save();
    const double saved = bench::Ms(start);
    model.SetTable(table, true, false, Columns());
    const auto again = bench::Clock::now();
    states.Load();
    keep = std::min(keep, saved + bench::Ms(again));
    const auto shown = bench::Clock::now();
    app.processEvents();
    layout = std::min(layout, bench::Ms(shown));
    restored = restored && model.RecordOf(view.currentIndex()) == focused && view.isExpanded(model.IndexOfRecord(0)) &&
               !view.isExpanded(model.IndexOfRecord(1 + 3 * (1 + 10 * (1 + items)))) &&
               view.selectionModel()->selectedRows().size() == 3;
  }

  // Finding as the tree finds: a node whose text in any column holds the text (with the nodes
  // above it).
  const double find = Best(runs, [&] {
    auto finder = std::make_shared<data::TTreeNodeModel::TFinder>(model, "7");
    model.SetFilter([finder](int iRecord) { return finder->Finds(iRecord); });
  });
  model.SetFilter({});
  // The first character after new nodes writes their texts out for the finds to come.
  double first = 1e300;
  for (int run = 0; run < runs; ++run) {
    model.SetFilter({});
    model.SetTable(table, true, false, Columns());
    const auto start = bench::Clock::now();
    auto finder = std::make_shared<data::TTreeNodeModel::TFinder>(model, "7");
    model.SetFilter([finder](int iRecord) { return finder->Finds(iRecord); });
    first = std::min(first, bench::Ms(start));
  }
  model.SetFilter({});

  std::printf("Studio tree of %d nodes (%d items a group), best of %d, load %.1f\n\n", model.NodeCount(), items, runs,
              bench::LoadAverage());
  std::printf("| %-52s | %9s | %9s | %-22s | %6s | %-8s |\n", "what", "ms", "floor ms", "floor", "ratio", "target");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(11, '-').c_str(),
              std::string(11, '-').c_str(), std::string(24, '-').c_str(), std::string(8, '-').c_str(),
              std::string(10, '-').c_str());
  Line("building the nodes", build, read, "reading the reply", "<= 1");
  Line("keeping expanded, focused, selected across reconnect", keep, build, "building the nodes", "<= 0.5");
  Line("one more character typed into the find panel", find, read, "reading the reply", "<= 0.5");
  // Not a target: the first character after new nodes writes every node's texts out once
  // (numbers by their digits) for the characters that follow.
  Line("(the first character after new nodes)", first, read, "reading the reply", "-");
  // Not a target: what the view then takes to lay out and scroll to the restored rows once the
  // turn's events are done, which a first connect (everything expanded) takes too.
  Line("(the view laying out the expanded rows after it)", layout, build, "building the nodes", "-");
  std::printf("\nstates restored: %s\n", restored ? "yes" : "NO");
  return restored ? 0 : 1;
}
