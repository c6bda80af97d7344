// The tree items editor at its sizes, against a stand-in server: a tree of 50,000 nodes built
// from SHOW TREE ITEMS (target 0.5 s), its SET TREE ITEMS lines (target 50 ms), and "Unused" over
// 100,000 item rows and those 50,000 nodes (target 100 ms). Each beside a floor of the same run:
// the same reply fetched and read without building anything; the same number of lines of the
// same length joined by hand; the 100,000 names hashed once.
// Run on the release build, offscreen:  zelq_bench_admin_trees [nodes] [items]
#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "BenchTiming.h"
#include "ScriptedServer.h"
#include "zelq/studio/DatabaseTreeItemsForm.h"

using namespace zelq;
using bench::Best;
using bench::Clock;
using bench::Ms;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;

namespace {

std::string Name(const char* iKind, int iNumber) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %06d", iKind, iNumber);
  return text;
}

// Sums of 49 items each, every tenth sum a level deeper in the one before.
TScriptedTable Nodes(int iCount) {
  TScriptedTable t;
  t.Fields = {"Level:Integer", "Type:String", "Number:Integer", "Name:String"};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  t.Fields.insert(t.Fields.end(), {"Attributes:String", "Factor:Double", "Invisible:Boolean"});
  int item = 0;
  for (int n = 0, sum = 0; n < iCount; ++sum) {
    const int level = sum % 10 == 0 ? 1 : 2;
    std::vector<std::string> record{std::to_string(level), "Sum", "-1", Name("Sum", sum), "Caption of the sum"};
    record.resize(15);
    record.insert(record.end(), {"1", "0"});
    t.Records.push_back(record);
    ++n;
    for (int i = 0; i < 49 && n < iCount; ++i, ++n) {
      std::vector<std::string> leaf{std::to_string(level + 1), "Item", std::to_string(item), Name("Item", item * 2),
                                    "Caption"};
      ++item;
      leaf.resize(15);
      leaf.insert(leaf.end(), {"0.5", "0"});
      t.Records.push_back(leaf);
    }
  }
  return t;
}

TScriptedTable Items(int iCount) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(std::size_t(iCount));
  for (int i = 0; i < iCount; ++i) rows.push_back({Name("Item", i), "Caption"});
  return filters::test::ItemsTable(rows, false);
}

TScriptedTable Dimension() {
  return {{"Dimension:String", "Fixed:Boolean", "Permission:String"}, {{"Region", "0", "Write"}}};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int nodes = argc > 1 ? std::atoi(argv[1]) : 50000;
  const int items = argc > 2 ? std::atoi(argv[2]) : 100000;
  std::printf("machine load %.2f\n", bench::MachineLoad());

  TScriptedServer server;
  server.Answer("SHOW DIMENSION", Dimension());
  server.Answer("SHOW ITEMS", Items(0));
  server.Answer("SHOW TREE ITEMS", Nodes(nodes));

  // The floor: the reply fetched and read, nothing built.
  const double fetched = Best(3, [] {
    client::TCommand command = model::DataCommand();
    command.Input() = {"SHOW TREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]"};
    model::RunDataRequest(command, true);
  });

  auto* form = new studio::TDatabaseTreeItemsForm;
  form->resize(1200, 800);
  form->show();
  QApplication::processEvents();
  // Opened with an empty item list: the time is the tree's (and two small requests).
  const auto start = Clock::now();
  form->LoadTree("Region", "Areas");
  form->repaint();
  QApplication::processEvents();
  const double built = Ms(start);
  std::printf(
      "tree: %d nodes built and shown in %.0f ms (target 500), beside %.0f ms to fetch and read the reply "
      "alone\n",
      form->Model().Tree().Count(), built, fetched);
  server.Answer("SHOW ITEMS", Items(items));
  form->EditMaxRecords->setCurrentIndex(form->EditMaxRecords->count() - 1);

  client::TLines lines;
  const double set = Best(5, [&] { lines = form->Model().Tree().Request("Region", "Areas"); });
  std::size_t length = 0;
  for (const std::string& l : lines) length += l.size();
  const double joined = Best(5, [&] {
    client::TLines plain;
    plain.reserve(lines.size());
    for (const std::string& l : lines) plain.push_back(std::string(l.data(), l.size()));
  });
  std::printf("lines: %zu lines (%.1f MB) of SET TREE ITEMS in %.1f ms (target 50), beside %.1f ms to copy them\n",
              lines.size(), double(length) / 1e6, set, joined);

  const double unused = Best(3, [&] { form->MenuItemsUnusedClick(); });
  const double hashed = Best(3, [&] {
    std::unordered_set<std::string> names;
    names.reserve(std::size_t(items));
    for (int i = 0; i < items; ++i) names.insert(Name("Item", i));
  });
  std::printf(
      "unused: %d rows against %d nodes in %.1f ms (target 100), %zu selected, beside %.1f ms to hash the "
      "names once\n",
      form->Grid().RecordCount(), form->Model().Tree().Count(), unused,
      form->Grid().View()->Records()->selectionModel()->selectedRows().size(), hashed);
  delete form;
  return 0;
}
