// The studio's vertical table of 5,000 records × 40 rows (a dimension row and 39 number rows in
// every layout, the summary record last): painting its grid with record 4,990 first against
// painting it with record 0 first, in the same run. A virtual grid reads only the cells it
// draws, so the two must cost the same (the target: within 1.2 ×). The reply comes from a
// stand-in server on a loopback port; reading it is timed beside as the yardstick of the run.
// Run on the release build, offscreen:  zelq_bench_vertical_table [records]
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "FakeServer.h"
#include "Vertical/VerticalTable.h"
#include "Vertical/VerticalTableView.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using bench::Best;

namespace {

constexpr int kNumberRows = 39;

client::test::TBytes Reply(int iRecords) {
  client::test::TReplyBuilder b;
  b.String("Fields").Integer(kNumberRows + 1);
  b.String("Region").String("String");
  for (int f = 0; f < kNumberRows; ++f) b.String("Value" + std::to_string(f)).String("Double");
  b.String("Records").Integer(iRecords);
  for (int r = 0; r < iRecords; ++r) {
    b.String("R" + std::to_string(r) + "=Region " + std::to_string(r));
    for (int f = 0; f < kNumberRows; ++f) b.Double(double((r * 37 + f * 101) % 2000) - 500);
  }
  return b.Output({"OK"}).End().Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int records = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
  const client::test::TBytes reply = Reply(records);
  client::test::TFakeServer server([&](const client::test::TFakeRequest&) { return client::test::Reply(reply); });
  client::TConnection connection;
  connection.Host = "127.0.0.1";
  connection.Port = server.Port();
  connection.UID = "0123456789ABCDEF0123456789ABCDEF";
  client::TPlainRunner runner;
  model::TRecordingPrompt prompt;
  model::InstallDataServices(connection, runner, &prompt);

  auto frame = studio::NewStudioFrame();
  auto* table = static_cast<studio::TIntVerticalTable*>(frame->CreateComponent("TIntVerticalTable", *frame));
  table->SetValue("Table", "Sales");
  table->AddRow(client::fkDimension, client::fcSum, "Region", {});
  const char* layouts[] = {"clText", "clArrow", "clCircle", "clPercent", "clPercentPoint", "clPercentPositive"};
  for (int f = 0; f < kNumberRows; ++f) {
    studio::TIntVerticalTableRow* row =
        table->AddRow(client::fkDouble, client::fcSum, "Value" + QString::number(f), {});
    row->SetValue("Layout", layouts[f % 6]);
    row->SetValue("GreaterValue", 500.0);
    row->SetValue("GreaterColor", 0x00A000);
    row->SetValue("LessColor", 0x0000FF);
    row->SetValue("Summary", f % 2 == 0);
  }
  // The yardstick: the request and the reading of its reply alone.
  const double read = Best(5, [&] {
    client::TCommand c(connection, true);
    c.Input() = {"CONSOLIDATE RECORDS", "TABLE=[Sales]"};
    c.Run();
  });
  const double connect = Best(5, [&] { table->Connect(); });
  if (!table->IsActive() || table->RecordCount() != records) {
    std::fprintf(stderr, "the table did not connect: %s\n", qPrintable(prompt.Messages.join('|')));
    return 1;
  }

  studio::TVerticalGrid grid(*table, nullptr);
  grid.resize(1600, 1000);
  grid.show();
  QApplication::processEvents();
  QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  auto paintAt = [&](int iRecord) {
    grid.horizontalScrollBar()->setValue(grid.horizontalHeader()->sectionPosition(iRecord));
    QApplication::processEvents();
    return Best(15, [&] {
      QPainter p(&image);
      grid.viewport()->render(&p);
    });
  };
  const int last = std::min(records - 1, records - 10);
  const double first = paintAt(0), later = paintAt(last);
  const double firstAgain = paintAt(0);
  const double base = std::min(first, firstAgain);
  const int shown = grid.horizontalHeader()->visualIndexAt(grid.viewport()->width() - 1) -
                    grid.horizontalHeader()->visualIndexAt(0) + 1;
  std::printf("Vertical table, %d records x %d rows, grid %dx%d (about %d records shown)\n", records, kNumberRows + 1,
              grid.viewport()->width(), grid.viewport()->height(), shown);
  std::printf("| step | ms | ratio |\n|---|---:|---:|\n");
  std::printf("| reading the reply (yardstick) | %.2f | 1.00 |\n", read);
  std::printf("| connect: request, reply, records and summary | %.2f | %.2f x reading |\n", connect, connect / read);
  std::printf("| painting at record 0 | %.2f | 1.00 |\n", base);
  std::printf("| painting at record %d | %.2f | %.2f x record 0 (target <= 1.2) |\n", last, later, later / base);
  model::DataHost() = {};
  return later / base <= 1.2 ? 0 : 2;
}
