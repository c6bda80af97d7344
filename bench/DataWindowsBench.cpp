// The data windows at their sizes against a stand-in server, each beside a floor measured in the
// same run (the same reply only read by a bare request): the preview's 100,000 records × 6 fields
// into the grid with its footer sums (target 0.5 s), grouped by one column (0.3 s) and given other
// decimal places (50 ms); the input window's 100,000 items (0.5 s); the structure explorer's
// CONSOLIDATE TREE of 20,000 nodes into its styled tree (0.3 s); the distribution chart of 5,000
// categories paged by 50 (50 ms a page).
// Run on the release build, offscreen:  zelq_bench_data_windows [records] [nodes] [categories]
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "BenchTiming.h"
#include "FakeServer.h"
#include "zelq/charts/ChartView.h"
#include "zelq/studio/DataDistributionForm.h"
#include "zelq/studio/DataInputForm.h"
#include "zelq/studio/DataPreviewForm.h"
#include "zelq/studio/DataStructureForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/grid/BandedView.h"

using namespace zelq;
using bench::Clock;
using bench::Ms;
using client::test::TBytes;
using client::test::TReplyBuilder;

namespace {

// Builds one reply from cells held as text: field count, name and type pairs, record count, then
// the values row after row in field order. A row needs at least as many cells as there are fields,
// because row[f] is not range-checked.
TBytes Table(const std::vector<std::pair<std::string, std::string>>& iFields,
             const std::vector<std::vector<std::string>>& iRows) {
  TReplyBuilder b;
  b.String("Fields").Integer(std::int32_t(iFields.size()));
  for (const auto& [name, type] : iFields) b.String(name).String(type);
  b.String("Records").Integer(std::int32_t(iRows.size()));
  for (const auto& row : iRows)
    for (std::size_t f = 0; f < iFields.size(); ++f) {
      // The declared type picks how the cell is written, so "12.5" under Double goes out as a
      // number. Every type name other than Double, Integer and Boolean goes out as text.
      const std::string& type = iFields[f].second;
      if (type == "Double")
        b.Double(std::atof(row[f].c_str()));
      else if (type == "Integer")
        b.Integer(std::atoi(row[f].c_str()));
      else if (type == "Boolean")
        b.Boolean(row[f] == "1" ? 1 : 0);
      else
        b.String(row[f]);
    }
  return b.Output({"OK"}).End().Bytes();
}

// Gives 0 to 99999.75 in steps of a quarter: a draw of 7 becomes 1.75 and the text "1.750000".
// Quarters are exact in binary and fit the six decimals of to_string, so Table reads the same
// value back.
std::string Number(std::mt19937& ioRandom) { return std::to_string(double(ioRandom() % 400000) / 4); }

// The replies by the request's first line (a CONSOLIDATE RECORDS with a TREE line is none).
std::map<std::string, TBytes> Replies(int iRecords, int iNodes, int iCategories) {
  // The constant seed gives the same figures on every run with the same arguments. One more draw
  // anywhere below shifts all the values after it.
  std::mt19937 random(20270102);
  std::map<std::string, TBytes> r;
  r["SHOW TABLES"] = Table({{"Table", "String"}}, {{"Sales"}});
  r["SHOW TABLE FIELDS"] = Table({{"Kind", "String"}, {"Name", "String"}, {"Group", "String"}, {"Fixed", "Boolean"}},
                                 {{"Dimension", "Region", "", "0"},
                                  {"Dimension", "Product", "", "0"},
                                  {"Double", "Amount", "", "0"},
                                  {"Double", "Price", "", "0"},
                                  {"Double", "Count", "", "0"},
                                  {"String", "Note", "", "0"}});
  r["SHOW TREES"] = Table({{"Tree", "String"}}, {{"Areas"}});
  // A reply with its field described and zero records.
  r["SHOW SUBTREES"] = Table({{"Subtree", "String"}}, {});
  std::vector<std::vector<std::string>> records, items, nodes, categories;
  char text[48];
  for (int i = 0; i < iRecords; ++i) {
    // Regions repeat every 500 records, so 100,000 records hold 500 regions of 200 records each;
    // records 3 and 503 share R003.
    std::snprintf(text, sizeof text, "R%03u=Region %03u", unsigned(i % 500), unsigned(i % 500));
    // Copied out because the next snprintf overwrites the buffer.
    std::string region = text;
    std::snprintf(text, sizeof text, "P%05d=Product %05d", i, i);
    records.push_back({region, text, Number(random), Number(random), Number(random), "n"});
    std::snprintf(text, sizeof text, "I%06d=Item %06d", i, i);
    // Every third item, starting with item 0, gets "0" in the RecordExists column and the others
    // get "1".
    items.push_back({i % 3 ? "1" : "0", text, Number(random), Number(random), Number(random), "n"});
  }
  // Sums of 20 items each, under sums of 10 sums, under one top sum.
  for (int n = 0; n < iNodes; ++n) {
    // The nodes go out as a flat list, parent before child, with the depth in each row. The tests
    // run in order and the first match wins: node 0 is level 1, node 1 level 2, node 2 level 3,
    // nodes 3 to 22 level 4, and node 23 is level 3 again.
    const int level = n == 0 ? 1 : (n % 211 == 1 ? 2 : (n % 21 == 2 ? 3 : 4));
    std::snprintf(text, sizeof text, "N%05d=Node %05d", n, n);
    nodes.push_back(
        {std::to_string(level), level < 4 ? "Sum" : "Item", text, Number(random), Number(random), Number(random), "n"});
  }
  for (int c = 0; c < iCategories; ++c) {
    std::snprintf(text, sizeof text, "C%04d=Category %04d", c, c);
    categories.push_back({text, Number(random), Number(random), Number(random)});
  }
  r["SHOW RECORDS"] = Table({{"Region", "String"},
                             {"Product", "String"},
                             {"Amount", "Double"},
                             {"Price", "Double"},
                             {"Count", "Double"},
                             {"Note", "String"}},
                            records);
  r["SHOW DIMENSION RECORDS"] = Table({{"RecordExists", "Boolean"},
                                       {"Item", "String"},
                                       {"Amount", "Double"},
                                       {"Price", "Double"},
                                       {"Count", "Double"},
                                       {"Note", "String"}},
                                      items);
  r["CONSOLIDATE TREE"] = Table({{"TreeLevel", "Integer"},
                                 {"TreeKind", "String"},
                                 {"TreeItem", "String"},
                                 {"Amount", "Double"},
                                 {"Price", "Double"},
                                 {"Count", "Double"},
                                 {"Note", "String"}},
                                nodes);
  r["CONSOLIDATE RECORDS"] =
      Table({{"Region", "String"}, {"Amount", "Double"}, {"Price", "Double"}, {"Count", "Double"}}, categories);
  return r;
}

// repaint paints at once instead of queueing a paint, and processEvents then runs what is still
// posted, so both fall inside the caller's timing. A hidden widget is not painted by repaint, so
// the window must be shown first.
void Show(QWidget& iWindow) {
  iWindow.repaint();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // atoi turns text that is not a number into 0, which gives an empty reply and not an error.
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int nodes = argc > 2 ? std::atoi(argv[2]) : 20000;
  const int categories = argc > 3 ? std::atoi(argv[3]) : 5000;
  std::printf("machine load %.2f\n", bench::MachineLoad());

  const std::map<std::string, TBytes> replies = Replies(records, nodes, categories);
  // The handler holds a reference to the replies, so they are declared first and outlive the
  // server. Only the first line of a request is compared: its table, filters and limits do not
  // change the answer, and an unknown first line gets a bare OK.
  client::test::TFakeServer server([&replies](const client::test::TFakeRequest& r) {
    const auto it = r.Lines.empty() ? replies.end() : replies.find(r.Lines.front());
    if (it != replies.end()) return client::test::Reply(it->second);
    return client::test::Reply(TReplyBuilder().Output({"OK"}).End().Bytes());
  });
  client::TConnection connection;
  connection.Host = "127.0.0.1";
  connection.Port = server.Port();
  connection.UID = "BENCH";
  client::TPlainRunner runner;
  model::TRecordingPrompt prompt;
  client::TIniStore settings;
  studio::TToolHost host;
  host.Connection = &connection;
  host.Runner = &runner;
  host.Prompt = &prompt;
  // Settings live in memory for this run: Load hands out a copy and Save replaces the store, so
  // what one window saves the next one can load. The store is captured by reference and has to
  // outlive the windows.
  host.Load = [&settings] { return settings; };
  host.Save = [&settings](const client::TIniStore& iStore) { settings = iStore; };
  // The floor: the same request sent and its reply read, nothing shown.
  const auto floor = [&](const char* iFirst) {
    return bench::Best(3, [&] {
      // A new command each time, sent over the same connection and runner that the windows get
      // from the host. The first line alone is enough, since the server looks at nothing else.
      client::TCommand c(connection, true);
      c.Input() = {iFirst};
      runner.Run(c, false);
    });
  };
  const auto line = [](const char* iWhat, double iMs, double iTarget, double iFloor) {
    // A floor of 0 means that none was measured; the early return also keeps the ratio below from
    // dividing by zero.
    if (iFloor <= 0) return void(std::printf("%-58s %7.1f ms (target %4.0f)\n", iWhat, iMs, iTarget));
    std::printf("%-58s %7.1f ms (target %4.0f)  floor %6.1f ms, ratio %.2f\n", iWhat, iMs, iTarget, iFloor,
                iMs / iFloor);
  };

  {
    auto* preview = new studio::TDataPreviewForm(host);
    preview->resize(1200, 800);
    preview->show();
    preview->LoadTable("Sales");
    const double f = floor("SHOW RECORDS");
    const double load = bench::Best(3, [&] {
      preview->LoadRecords();
      Show(*preview);
    });
    line(("preview: SHOW RECORDS " + std::to_string(preview->RecordCount()) + " x 6 with footer sums").c_str(), load,
         500, f);
    const double group = bench::Best(3, [&] {
      // Undoes the grouping of the run before, so that each run groups anew. Its cost is part of
      // the figure.
      preview->GridRecordsView->Ungroup(0);
      preview->GridRecordsView->GroupBy(0);
      Show(*preview);
    });
    line("preview: grouped by one column", group, 300, 0);
    int places = 0;
    const double decimals = bench::Best(5, [&] {
      // The five runs choose indexes 1 to 5, so no run repeats the choice of the one before it.
      // The handler is then called directly, and the measure does not depend on which signal of
      // the box is wired to it.
      preview->MenuDecimalPlaces->setCurrentIndex(++places % 6);
      preview->MenuDecimalPlacesClick();
      Show(*preview);
    });
    line("preview: other decimal places", decimals, 50, 0);
    preview->close();
  }
  {
    auto* input = new studio::TDataInputForm(host);
    input->resize(1200, 800);
    input->show();
    input->LoadTable("Sales");
    // The item need not exist in the data, as the server answers by the request's first line
    // alone.
    for (studio::TIntItemFilter* f : input->Filters()) f->SetItem("X");
    // Counted from the end, so the last choice is still taken if the list grows.
    input->MenuMaxRecords->setCurrentIndex(input->MenuMaxRecords->count() - 1);
    const double f = floor("SHOW DIMENSION RECORDS");
    const double load = bench::Best(3, [&] {
      input->LoadRecords();
      Show(*input);
    });
    line(("input: SHOW DIMENSION RECORDS " + std::to_string(input->RecordCount()) + " items").c_str(), load, 500, f);
    input->close();
  }
  {
    auto* structure = new studio::TDataStructureForm(host);
    structure->resize(1200, 800);
    structure->show();
    structure->LoadTable("Sales");
    // "Areas" is the one tree named by the SHOW TREES reply. The search is recursive because
    // without that flag findItems looks at top-level items only.
    const auto areas = structure->TreeDimensions->findItems("Areas", Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (!areas.isEmpty()) structure->TreeDimensions->setCurrentItem(areas.front());
    structure->AddLevel(structure->TreeDimensions);
    const double f = floor("CONSOLIDATE TREE");
    const double load = bench::Best(3, [&] {
      structure->UpdateFirst(false);
      Show(*structure);
    });
    int shown = 0;
    // Counts the nodes in the model, whether expanded or not, so the printed number tells how many
    // arrived and not how many were asked for. It is a std::function because the lambda has to
    // call itself by name.
    std::function<void(const QModelIndex&)> count = [&](const QModelIndex& iParent) {
      for (int r = 0; r < structure->Tree->model()->rowCount(iParent); ++r) {
        ++shown;
        count(structure->Tree->model()->index(r, 0, iParent));
      }
    };
    count({});
    line(("structure: CONSOLIDATE TREE of " + std::to_string(shown) + " nodes, styled").c_str(), load, 300, f);
    structure->close();
  }
  {
    auto* distribution = new studio::TDataDistributionForm(host);
    distribution->resize(1200, 800);
    distribution->show();
    distribution->LoadDistribution("Sales", "Region", {});
    // The chart's page has to be the current one, or the repaints below would find the chart
    // hidden and draw nothing.
    distribution->PageControl->setCurrentWidget(distribution->TabChart);
    distribution->MenuChartMaxRecords->setCurrentIndex(4);  // 50
    distribution->MenuChartMaxRecordsClick();
    Show(*distribution);
    // Found by object name; if there is none, pages becomes 0, the loop is skipped and the null
    // pointer is never used.
    auto* bar = distribution->GridChartView->findChild<QScrollBar*>("ScrollBarCategories");
    double worst = 0, all = 0;
    // At most 100 pages are timed: 5,000 categories give 100, 1,200 give 24, and fewer than 50
    // give none.
    const int pages = bar ? std::min(100, categories / 50) : 0;
    // The bar counts categories or pages.
    const int range = bar ? bar->maximum() - bar->minimum() : 0;
    // With 5,000 categories the limit is 4,900. A bar counting categories ends near 4,950 and
    // moves by 50 a page; one counting pages ends near 99 and moves by 1.
    const int step = range >= categories - 100 ? 50 : 1;
    for (int p = 1; p <= pages; ++p) {
      const auto start = Clock::now();
      // The remainder keeps the value within the bar: with a range of 99 and a step of 1, page 99
      // goes to the end and page 100 back to the start. Starting at page 1 makes the first step a
      // real move, since setValue with an unchanged value signals nothing.
      bar->setValue(bar->minimum() + (p * step) % (range + 1));
      distribution->GridChartView->repaint();
      QApplication::processEvents();
      const double ms = Ms(start);
      // The slowest page is held against the target, unlike the repeated measures above; the mean
      // is printed beside it.
      worst = std::max(worst, ms);
      all += ms;
    }
    std::printf("%-58s %7.1f ms (target %4.0f)  mean of %d pages %.1f ms\n",
                ("distribution: chart of " + std::to_string(categories) + " categories, a page of 50").c_str(), worst,
                50.0, pages, pages ? all / pages : 0);
    distribution->close();
  }
  // Runs the events still posted after the windows closed, while the server, runner and settings
  // they were given still exist.
  QApplication::processEvents();
  return 0;
}
