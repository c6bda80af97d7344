// The memory table at its size: 1,000,000 records of five fields appended (target 0.5 s), the
// transfer text an import sends written from them (target 150 MB/s), beside a bare loop that
// fills the same column store without the table. Every figure is printed with its target and
// whether it is met. Run on the release build:  zelq_bench_memory_table [records]
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchTiming.h"
#include "Local/LocalTable.h"
#include "zelq/client/DatasetImportLines.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using bench::Best;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
  auto frame = studio::NewStudioFrame();
  auto* table = static_cast<studio::TIntLocalTable*>(frame->CreateComponent("TIntLocalTable", *frame, "Sales"));
  for (auto [cls, name] : {std::pair{"TStringField", "Region"},
                           {"TStringField", "Product"},
                           {"TDateField", "Day"},
                           {"TIntegerField", "Quantity"},
                           {"TFloatField", "Price"}})
    frame->SetProperty(*frame->CreateComponent(cls, *table, QString("Sales") + name), "FieldName", QString(name));
  std::vector<client::TValueArray> rows;
  rows.reserve(std::size_t(records));
  for (int i = 0; i < records; ++i)
    rows.push_back({"Region" + std::to_string(i % 50), "Product" + std::to_string(i % 997), "2024-05-01",
                    std::int32_t(i % 100), 1.25 * (i % 400)});

  const double append = Best(3, [&] {
    table->CloseDataset();
    table->Run();
    for (const client::TValueArray& r : rows) table->AppendRecord(r);
  });
  const double bare = Best(3, [&] {
    client::TCommandTable t;
    t.AddField({"Region", client::ftString});
    t.AddField({"Product", client::ftString});
    t.AddField({"Day", client::ftString});
    t.AddField({"Quantity", client::ftInteger});
    t.AddField({"Price", client::ftDouble});
    for (const client::TValueArray& r : rows) t.AddRecord(r);
  });
  std::size_t bytes = 0;
  const double transfer = Best(3, [&] {
    bytes = 0;
    for (const std::string& l : client::TransferLines(table->DatasetTable())) bytes += l.size() + 2;
  });
  const double rate = double(bytes) / 1e6 / (transfer / 1000);
  std::printf("load %.2f\n", bench::MachineLoad());
  std::printf("append %d x 5: %.0f ms (bare column store %.0f ms), target 500 ms: %s\n", records, append, bare,
              append <= 500 ? "met" : "NOT met");
  std::printf("transfer text %.1f MB: %.0f ms, %.0f MB/s, target 150 MB/s: %s\n", double(bytes) / 1e6, transfer, rate,
              rate >= 150 ? "met" : "NOT met");
  return 0;
}
