// The studio's table at its default MaxRecords: a reply of 500,000 records (two dimensions, a
// number) read into the result table is the yardstick; then the table's Connect (the reply read
// through a runner that answers the same bytes), its rows and its widget, the banded view with
// two grouping levels, footer and group sums, groups expanded, to the first paint. Ratios to
// the reading, in the same run.
// Run on the release build:  zelq_bench_table_view [records]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "BenchTiming.h"
#include "ReplyBuilder.h"
#include "Table/Table.h"
#include "Table/TableGrid.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/FilterHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using bench::Best;

namespace {

client::test::TBytes Reply(int iRecords) {
  client::test::TReplyBuilder b;
  b.String("Fields").Integer(3);
  for (const char* f : {"Region", "String", "Product", "String", "Amount", "Double"}) b.String(f);
  b.String("Records").Integer(iRecords);
  std::mt19937 random(20270101);
  char text[48];
  for (int r = 0; r < iRecords; ++r) {
    const unsigned region = random() % 20, product = random() % 500;
    std::snprintf(text, sizeof text, "R%02u=Region %02u", region, region);
    b.String(text);
    std::snprintf(text, sizeof text, "P%03u=Product %03u", product, product);
    b.String(text);
    b.Double(double(random() % 400000) / 4 - 20000);
  }
  return b.Output({"OK"}).End().Bytes();
}

// Answers every request with the same reply bytes, read as a connection reads them.
class TReplyRunner : public client::IRequestRunner {
public:
  explicit TReplyRunner(const client::test::TBytes& iBytes) : FBytes(iBytes) {}
  bool Run(client::TCommand& ioCommand, bool) override {
    client::TConnectionStream s(FBytes);
    std::vector<std::string> out, stat;
    std::string error;
    return s.Load(out, stat, ioCommand.Table(), error);
  }

private:
  const client::test::TBytes& FBytes;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 500000;
  std::printf("Studio table, %d records; machine load (1 min) %.1f at start\n\n", n, bench::MachineLoad());
  const client::test::TBytes bytes = Reply(n);
  const double readMs = Best(5, [&] {
    client::TCommandTable t;
    client::TConnectionStream s(bytes);
    std::vector<std::string> out, stat;
    std::string error;
    s.Load(out, stat, t, error);
  });

  TReplyRunner runner(bytes);
  client::TConnection connection;
  model::TRecordingPrompt prompt;
  model::InstallDataServices(connection, runner, &prompt);
  auto frame = studio::NewStudioFrame();
  model::TRecordingDesignHost host;
  auto* table = qobject_cast<studio::TIntTable*>(frame->CreateComponent("TIntTable", *frame, "Table"));
  table->Init(host);
  studio::TIntTableView* view = table->GetView();
  view->SetValue("Table", "Sales");
  auto* region = view->AddColumn(client::fkDimension, client::fcSum, "Region", "");
  auto* product = view->AddColumn(client::fkDimension, client::fcSum, "Product", "");
  auto* amount = view->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
  region->SetValue("GroupIndex", 0);
  product->SetValue("GroupIndex", 1);
  const QVariantList sums{QVariantMap{{"Kind", "skSum"}, {"Column", amount->Name()}}};
  view->SetValue("Summary.FooterSummaryItems", sums);
  view->SetValue("Summary.DefaultGroupSummaryItems", sums);
  view->SetValue("OptionsView.Footer", true);
  view->SetValue("OptionsView.GroupFooters", "gfAlwaysVisible");
  studio::TTableGrid grid(*view, nullptr);
  grid.resize(1400, 900);
  grid.show();
  QApplication::processEvents();
  const double connectMs = Best(3, [&] {
    view->Connect();
    QApplication::processEvents();
    grid.repaint();
  });
  const double collapseMs = Best(3, [&] {
    grid.Banded->CollapseAll();
    grid.repaint();
    grid.Banded->ExpandAll();
    grid.repaint();
  });
  std::printf("| work | ms | read ms | ratio | target |\n|---|---|---|---|---|\n");
  std::printf("| connect (reply read, rows, widget) to first paint | %.1f | %.1f | %.2f | <= 1.5 |\n", connectMs,
              readMs, connectMs / readMs);
  std::printf("| collapse all and expand all, painted | %.1f | %.1f | %.2f | <= 0.3 each |\n", collapseMs, readMs,
              collapseMs / readMs);
  std::printf("\nrows shown %d; machine load (1 min) %.1f at the end\n", grid.Banded->RowCount(), bench::MachineLoad());
  model::DataHost() = {};
  return 0;
}
