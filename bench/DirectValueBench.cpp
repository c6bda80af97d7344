// The direct values of a data view's last result and the spreadsheet's direct value cache.
// DirectValue over 500,000 records (a sum, and a sum filtered by a text field) beside a plain
// loop over the same values in the same run; the cache's Load and Save with 10,000 keys in
// 1,024 buckets, as operations a second. Prints a table; release build.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "zelq/client/CommandTable.h"
#include "zelq/client/DirectValue.h"
#include "zelq/model/DirectCache.h"

using namespace zelq;
using zelq::bench::Best;

namespace {

constexpr int kRecords = 500000, kRegions = 100, kKeys = 10000, kBuckets = 1024, kRuns = 7;

client::TCommandTable MakeTable() {
  client::TCommandTable t;
  t.AddField({"Region", client::ftString});
  t.AddField({"Amount", client::ftDouble});
  for (int r = 0; r < kRecords; ++r)
    t.AddRecord({client::TValue("R" + std::to_string(r % kRegions) + "=Region " + std::to_string(r % kRegions)),
                 client::TValue(double(r % 1000) * 0.5)});
  return t;
}

// Against the same values read the plainest way: the doubles of the column summed, and the text
// compared after its "=" without regard to case.
double PlainSum(const client::TCommandTable& iTable) {
  double s = 0;
  for (int r = 0; r < iTable.RecordCount(); ++r) s += iTable.Number(r, 1);
  return s;
}

double PlainFilteredSum(const client::TCommandTable& iTable, std::string_view iCaption) {
  double s = 0;
  for (int r = 0; r < iTable.RecordCount(); ++r) {
    std::string_view text = iTable.Text(r, 0);
    const std::size_t eq = text.find('=');
    if (eq != std::string_view::npos) text.remove_prefix(eq + 1);
    bool same = text.size() == iCaption.size();
    for (std::size_t i = 0; same && i < text.size(); ++i)
      same = std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(iCaption[i]));
    if (same) s += iTable.Number(r, 1);
  }
  return s;
}

volatile double gSink = 0;

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const client::TCommandTable table = MakeTable();
  std::printf("| measure | direct | floor | ratio |\n|---|---|---|---|\n");
  {
    const double direct =
        Best(kRuns, [&] { gSink = client::DirectTableValue(&table, client::dkSum, "Amount", {}, false).AsDouble(); });
    const double floor = Best(kRuns, [&] { gSink = PlainSum(table); });
    std::printf("| sum of 500,000 records | %.2f ms | %.2f ms (plain loop) | %.2f |\n", direct, floor, direct / floor);
  }
  {
    const std::vector<std::string> filters{"Region=Region 7"};
    const double direct = Best(
        kRuns, [&] { gSink = client::DirectTableValue(&table, client::dkSum, "Amount", filters, false).AsDouble(); });
    const double floor = Best(kRuns, [&] { gSink = PlainFilteredSum(table, "Region 7"); });
    std::printf("| filtered sum of 500,000 records | %.2f ms | %.2f ms (plain loop) | %.2f |\n", direct, floor,
                direct / floor);
  }
  {
    std::vector<QString> keys;
    for (int k = 0; k < kKeys; ++k) keys.push_back("Table1.Amount.Region=R" + QString::number(k));
    model::TIntDirectCache cache(kBuckets);
    // One round: every key saved, then every key loaded twice.
    const double ms = Best(kRuns, [&] {
      cache.Clear();
      for (const QString& k : keys) cache.Save("Table1", k, true, 1.5);
      QVariant v;
      for (int pass = 0; pass < 2; ++pass)
        for (const QString& k : keys) gSink = cache.Load(k, v) ? v.toDouble() : 0;
    });
    const double perSecond = 3.0 * kKeys / (ms / 1000);
    std::printf("| cache Load/Save, 10,000 keys, 1,024 buckets | %.2f ms a round | %.1f million a second | |\n", ms,
                perSecond / 1e6);
  }
  return 0;
}
