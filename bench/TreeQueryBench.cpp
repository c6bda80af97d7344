// The tree consolidation in-process, on the data of ../shared/bench (DATA, default the 10M
// "wide" folder): the product tree over a store of Product, Region, Customer, Version and
// Month, queries a (every node), a_neg (tree_neg.csv) and c (Region 1000, the months of
// 2026), each at one thread and at all, best of RUNS warm runs, with the checksums of the
// bench's README (rows, Value and Quantity summed over the rows, wsum). The time covers the
// filter, the walk, the roll-up and building the rows; not the request or the reply.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchData.h"
#include "zelq/core/Command.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/TreeAxis.h"
#include "zelq/tables/TreeOutput.h"

using namespace zelq;
using namespace zelq::tables;

namespace {

// Best, Prepare and Walk come from one and the same run, the fastest, so the parts fit the total.
// Rows and the sums are overwritten on each run and end as those of the last.
struct TResult {
  double Best = 1e300, Prepare = 0, Walk = 0;
  std::int64_t Rows = 0;
  double Value = 0, Quantity = 0, WSum = 0;
};

}  // namespace

int main() {
  const std::string data = zelq::bench::Env("DATA", "/tmp/zelq-bench-data-wide-10000000-20261231");
  const int runs = std::atoi(zelq::bench::Env("RUNS", "5").c_str());
  zelq::bench::TBenchData bench;
  bench.Load(data, std::getenv("ZELQ_BENCH_UNSORTED") != nullptr);
  core::TCommand command(core::cfTCP);
  // The order of the columns fixes the order of Doubles further down: index 0 is summed as Value,
  // index 1 as Quantity.
  std::vector<TTreeColumn> columns(2);
  columns[0].Field = 0;
  columns[1].Field = 1;
  const dimensions::TUserRecords all{true, nullptr, nullptr};
  std::printf("%-6s %7s %10s %8s %8s %8s %16s %16s\n", "query", "threads", "best ms", "filter", "walk", "rows",
              "sum_value", "wsum");
  for (const std::string query : {"a", "a_neg", "c"}) {
    const auto& tree = *bench.Trees[query == "a_neg" ? "tree_neg.csv" : "tree.csv"];
    for (const bool threads : {false, true}) {
      TResult result;
      // Runs one time more than RUNS asks: run 0 only warms up and is left out of the best time,
      // so RUNS=5 makes six passes.
      for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Built anew in each run, because making the filter is part of the measured time.
        TStorageItemsFilter items(command, *bench.List, bench.Dims);
        if (query == "c") {
          items.AddItems({bench.Dims[1]->Items().FindItemNumber(1000)});
          core::TIdentifierArray months;
          // The month items are looked up by number: m = 1 gives 202601 and m = 12 gives 202612.
          for (int m = 1; m <= 12; ++m) months.push_back(bench.Dims[4]->Items().FindItemNumber(202600 + m));
          items.AddItems(months);
        }
        // The items below the top restrict the Product dimension too. They have to be added before
        // LoadAndOptimize, which closes the filter's preparation.
        core::TIdentifierArray below;
        tree.Top().GetItems(below);
        items.AddItems(below);
        items.LoadAndOptimize();
        std::vector<std::int32_t> slots;
        for (auto* i : below) slots.push_back(i->Number());
        // An item may stand at several places in a tree, yet it needs consolidating only once: the
        // numbers 7, 3, 7 become the slots 3, 7. The sorted order is also what the binary search
        // below depends on.
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        const auto prepared = std::chrono::steady_clock::now();
        const TTreeSource source{&bench.Store, &bench.Dims, bench.List, &items, nullptr, 0, bench.Dims[0]};
        std::vector<TStorageTreeValue> slotValues;
        std::vector<char> found;
        // slotValues and found run parallel to slots: entry s belongs to the item number slots[s].
        ConsolidateTreeItems(source, slots, columns, threads, slotValues, found);
        const auto walked = std::chrono::steady_clock::now();
        TTreeAxis axis;
        axis.SetTreeSum(const_cast<dimensions::TTreeSum*>(&tree.Top()));
        axis.Fill(all);
        // Each axis row starts at zero, so sums begin empty and items without a record add
        // nothing.
        std::vector<TStorageTreeValue> values(axis.Values().size(), TStorageTreeValue{{0, 0}, {}});
        for (std::size_t i = 0; i < values.size(); ++i) {
          const auto* item = axis.Values()[i].TreeItem();
          // A row without a tree item gets no value here; the sums receive theirs from
          // CarryTreeValues.
          if (!item) continue;
          // No test for a miss is needed: slots was gathered from the same top that filled the
          // axis, so the number is present. An item placed twice finds the same slot from both
          // rows.
          const auto at = std::lower_bound(slots.begin(), slots.end(), item->Item()->Number());
          const std::size_t s = static_cast<std::size_t>(at - slots.begin());
          if (found[s]) {
            values[i] = slotValues[s];
            // A row whose two values are both 0 counts as empty even though records were found,
            // for example when 5 and -5 cancel out.
            axis.Values()[i].Empty = values[i].Doubles[0] == 0 && values[i].Doubles[1] == 0;
          }
        }
        // Must follow the loop above, since it carries the item values and their Empty marks up
        // into the sums.
        CarryTreeValues(axis, values);
        TTreeAxisChoice choice;
        choice.Nulls = false;
        const auto rows = axis.OutputRows(choice, false);
        // The clock stops here, so the checksums below cost nothing in the result.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (run > 0 && ms < result.Best) {
          result.Best = ms;
          result.Prepare = std::chrono::duration<double, std::milli>(prepared - start).count();
          result.Walk = std::chrono::duration<double, std::milli>(walked - prepared).count();
        }
        result.Rows = static_cast<std::int64_t>(rows.size());
        result.Value = result.Quantity = result.WSum = 0;
        for (const auto& row : rows) {
          // row.Index points into both the axis and values, which have the same length and order.
          const auto& v = values[static_cast<std::size_t>(row.Index)];
          result.Value += v.Doubles[0];
          result.Quantity += v.Doubles[1];
          const std::int64_t id = bench.NodeIds[axis.Values()[static_cast<std::size_t>(row.Index)].AxisObject];
          // The weight, 1 to 7, depends on the node, so values that land on the wrong node usually
          // change wsum while the plain sums stay equal. A node with id 9 weighs 9 % 7 + 1 = 3;
          // with values 10 and 2 it adds 36.
          result.WSum += (v.Doubles[0] + v.Doubles[1]) * static_cast<double>(id % 7 + 1);
        }
      }
      std::printf("%-6s %7u %10.2f %8.2f %8.2f %8lld %16.2f %16.2f\n", query.c_str(),
                  threads ? std::thread::hardware_concurrency() : 1u, result.Best, result.Prepare, result.Walk,
                  static_cast<long long>(result.Rows), result.Value, result.WSum);
    }
  }
  return 0;
}
