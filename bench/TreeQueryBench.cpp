// The tree consolidation in-process, on the data of ../shared/bench (DATA, default the 10M
// "wide" folder): the product tree over a store of Product, Region, Customer, Version and
// Month, queries a (every node), a_neg (tree_neg.csv) and c (Region 1000, the months of
// 2026), each at one thread and at all, best of RUNS warm runs, with the checksums of the
// bench's README (rows, Value and Quantity summed over the rows, wsum). The time covers the
// filter, the walk, the roll-up and building the rows; not the request or the reply.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/TreeAxis.h"
#include "zelq/tables/TreeOutput.h"

using namespace zelq;
using namespace zelq::tables;

namespace {

std::string Env(const char* iName, const char* iDefault) {
  const char* v = std::getenv(iName);
  return v && *v ? v : iDefault;
}

struct TBench {
  runtime::TRuntimeContext Server;
  std::shared_ptr<core::TDatabase> Database;
  dimensions::TDimensionList* List = nullptr;
  std::vector<dimensions::TDimension*> Dims;
  TStorage Store;
  std::map<std::string, std::unique_ptr<dimensions::TTree>> Trees;
  std::map<const dimensions::TTreeNode*, std::int64_t> NodeIds;

  dimensions::TDimension* AddDimension(const std::string& iName, int iCount) {
    auto d = std::make_unique<dimensions::TDimension>(Database.get(), dimensions::dkDefault, 1 << 16);
    d->SetName(iName);
    dimensions::TDimension* r = &List->Insert(std::move(d));
    for (int i = 0; i < iCount; ++i) r->Items().NewItem(std::to_string(1000 + i));
    return r;
  }

  void Load(const std::string& iData) {
    dimensions::RegisterDimensionDatabasePart(Server);
    Database = std::make_shared<core::TDatabase>(Server);
    List = dimensions::DimensionListOf(*Database);
    Dims = {AddDimension("Product", 10000), AddDimension("Region", 200), AddDimension("Customer", 5000),
            AddDimension("Version", 4), List->FixedDimension(dimensions::dkMonth)};
    for (auto* d : Dims) Store.AddDimension(d->Number());
    Store.AddDouble("Value");
    Store.AddDouble("Quantity");
    std::ifstream f(iData + "/records.csv");
    std::string line;
    std::getline(f, line);
    struct TRecord {
      std::int32_t Key[5];
      double Value, Quantity;
    };
    std::vector<TRecord> records;
    while (std::getline(f, line)) {
      TRecord r{};
      int y = 0, m = 0;
      std::sscanf(line.c_str(), "%d,%d,%d,%d,%d-%d,%lf,%lf", &r.Key[0], &r.Key[1], &r.Key[2], &r.Key[3], &y, &m,
                  &r.Value, &r.Quantity);
      r.Key[4] = y * 100 + m;
      records.push_back(r);
    }
    // ZELQ_BENCH_UNSORTED: stored one by one in the file's order, as SET RECORDS stores them.
    if (std::getenv("ZELQ_BENCH_UNSORTED")) {
      for (const TRecord& r : records) {
        const TStorageDouble values[2] = {{0, r.Value}, {1, r.Quantity}};
        Store.SetRecord(r.Key, values, {});
      }
    } else {
      std::sort(records.begin(), records.end(), [](const TRecord& a, const TRecord& b) {
        return std::lexicographical_compare(a.Key, a.Key + 5, b.Key, b.Key + 5);
      });
      for (const TRecord& r : records) {
        const TStorageRecord at = Store.AppendRecord(r.Key);
        Store.SetDoubleValue(at, 0, r.Value);
        Store.SetDoubleValue(at, 1, r.Quantity);
      }
    }
    std::printf("%d chunks\n", Store.ChunksCount());
    for (const char* name : {"tree.csv", "tree_neg.csv"}) {
      auto tree = std::make_unique<dimensions::TTree>(Dims[0]);
      std::ifstream t(iData + "/" + name);
      std::getline(t, line);
      std::map<std::int64_t, dimensions::TTreeSum*> sums;
      while (std::getline(t, line)) {
        std::vector<std::string> c;
        std::stringstream ss(line);
        std::string x;
        while (std::getline(ss, x, ',')) c.push_back(x);
        const std::int64_t id = std::atoll(c[4].c_str()), parent = std::atoll(c[5].c_str());
        dimensions::TTreeSum& above = parent == 0 ? tree->Top() : *sums.at(parent);
        const double factor = std::atof(c[3].c_str());
        if (c[0] == "SUM") {
          dimensions::TTreeSum* sum = tree->AddSum(above, c[2]);
          sum->SetFactor(factor);
          sums[id] = sum;
          NodeIds[sum] = id;
        } else {
          NodeIds[tree->AddItem(above, Dims[0]->Items().FindItemNumber(static_cast<std::int32_t>(id)), factor)] = id;
        }
      }
      Trees[name] = std::move(tree);
    }
  }
};

struct TResult {
  double Best = 1e300, Prepare = 0, Walk = 0;
  std::int64_t Rows = 0;
  double Value = 0, Quantity = 0, WSum = 0;
};

}  // namespace

int main() {
  const std::string data = Env("DATA", "/tmp/zelq-bench-data-wide-10000000-20261231");
  const int runs = std::atoi(Env("RUNS", "5").c_str());
  TBench bench;
  auto t0 = std::chrono::steady_clock::now();
  bench.Load(data);
  std::printf("loaded %lld records in %.1f s\n", static_cast<long long>(bench.Store.Count()),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  core::TCommand command(core::cfTCP);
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
      for (int run = 0; run <= runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        TStorageItemsFilter items(command, *bench.List, bench.Dims);
        if (query == "c") {
          items.AddItems({bench.Dims[1]->Items().FindItemNumber(1000)});
          core::TIdentifierArray months;
          for (int m = 1; m <= 12; ++m) months.push_back(bench.Dims[4]->Items().FindItemNumber(202600 + m));
          items.AddItems(months);
        }
        core::TIdentifierArray below;
        tree.Top().GetItems(below);
        items.AddItems(below);
        items.LoadAndOptimize();
        std::vector<std::int32_t> slots;
        for (auto* i : below) slots.push_back(i->Number());
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        const auto prepared = std::chrono::steady_clock::now();
        const TTreeSource source{&bench.Store, &bench.Dims, bench.List, &items, nullptr, 0, bench.Dims[0]};
        std::vector<TStorageTreeValue> slotValues;
        std::vector<char> found;
        ConsolidateTreeItems(source, slots, columns, threads, slotValues, found);
        const auto walked = std::chrono::steady_clock::now();
        TTreeAxis axis;
        axis.SetTreeSum(const_cast<dimensions::TTreeSum*>(&tree.Top()));
        axis.Fill(all);
        std::vector<TStorageTreeValue> values(axis.Values().size(), TStorageTreeValue{{0, 0}, {}});
        for (std::size_t i = 0; i < values.size(); ++i) {
          const auto* item = axis.Values()[i].TreeItem();
          if (!item) continue;
          const auto at = std::lower_bound(slots.begin(), slots.end(), item->Item()->Number());
          const std::size_t s = static_cast<std::size_t>(at - slots.begin());
          if (found[s]) {
            values[i] = slotValues[s];
            axis.Values()[i].Empty = values[i].Doubles[0] == 0 && values[i].Doubles[1] == 0;
          }
        }
        CarryTreeValues(axis, values);
        TTreeAxisChoice choice;
        choice.Nulls = false;
        const auto rows = axis.OutputRows(choice, false);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (run > 0 && ms < result.Best) {
          result.Best = ms;
          result.Prepare = std::chrono::duration<double, std::milli>(prepared - start).count();
          result.Walk = std::chrono::duration<double, std::milli>(walked - prepared).count();
        }
        result.Rows = static_cast<std::int64_t>(rows.size());
        result.Value = result.Quantity = result.WSum = 0;
        for (const auto& row : rows) {
          const auto& v = values[static_cast<std::size_t>(row.Index)];
          result.Value += v.Doubles[0];
          result.Quantity += v.Doubles[1];
          const std::int64_t id = bench.NodeIds[axis.Values()[static_cast<std::size_t>(row.Index)].AxisObject];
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
