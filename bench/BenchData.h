/*
 * Load builds the data in an order that later steps rely on: the database and its dimension list,
 * the dimensions, the store that is keyed by them, and last the trees, which look up items of the
 * first dimension. The position of a dimension in Dims is also its position in a record's key.
 * Dims, List and NodeIds hold plain pointers into objects owned elsewhere in the struct.
 */
#pragma once
// The data of ../shared/bench in-process (DATA, default the 10M "wide" folder): the
// dimensions Product, Region, Customer, Version and Month, a store of the records with the
// fields Value and Quantity (sorted once, then appended: the store a load leaves), and the
// product trees of tree.csv and tree_neg.csv with every node's NodeId.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/Storage.h"

namespace zelq::bench {

// A variable that is set but empty counts as unset and gives the default.
inline std::string Env(const char* iName, const char* iDefault) {
  const char* v = std::getenv(iName);
  return v && *v ? v : iDefault;
}

// The order of the fields matters at destruction, which runs from the last to the first: the trees
// go before the database whose dimension they were built on, and the database before the context.
struct TBenchData {
  runtime::TRuntimeContext Server;
  std::shared_ptr<core::TDatabase> Database;
  dimensions::TDimensionList* List = nullptr;
  std::vector<dimensions::TDimension*> Dims;
  tables::TStorage Store;
  std::map<std::string, std::unique_ptr<dimensions::TTree>> Trees;
  std::map<const dimensions::TTreeNode*, std::int64_t> NodeIds;

  // Needs Database and List to be set. The list takes the dimension over, so work goes on through
  // the returned pointer. Items are named from "1000" up: 200 of them end at "1199".
  dimensions::TDimension* AddDimension(const std::string& iName, int iCount) {
    auto d = std::make_unique<dimensions::TDimension>(Database.get(), dimensions::dkDefault, 1 << 16);
    d->SetName(iName);
    dimensions::TDimension* r = &List->Insert(std::move(d));
    for (int i = 0; i < iCount; ++i) r->Items().NewItem(std::to_string(1000 + i));
    return r;
  }

  // iUnsorted: the records stored one by one in the file's order, as SET RECORDS stores them.
  void Load(const std::string& iData, bool iUnsorted = false) {
    const auto start = std::chrono::steady_clock::now();
    dimensions::RegisterDimensionDatabasePart(Server);
    Database = std::make_shared<core::TDatabase>(Server);
    List = dimensions::DimensionListOf(*Database);
    // A braced list is evaluated from left to right, so the dimensions are inserted in this order,
    // the order of the first columns of records.csv.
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
      // The month column has the form 2024-03 and is read as two numbers, which the next line
      // joins into the key 202403.
      std::sscanf(line.c_str(), "%d,%d,%d,%d,%d-%d,%lf,%lf", &r.Key[0], &r.Key[1], &r.Key[2], &r.Key[3], &y, &m,
                  &r.Value, &r.Quantity);
      r.Key[4] = y * 100 + m;
      records.push_back(r);
    }
    if (iUnsorted) {
      for (const TRecord& r : records) {
        // Pairs of field index and value; 0 and 1 follow the order of the AddDouble calls above.
        const tables::TStorageDouble values[2] = {{0, r.Value}, {1, r.Quantity}};
        Store.SetRecord(r.Key, values, {});
      }
    } else {
      // Compares the key from the first dimension on, so a later one counts only where those
      // before it are equal.
      std::sort(records.begin(), records.end(), [](const TRecord& a, const TRecord& b) {
        return std::lexicographical_compare(a.Key, a.Key + 5, b.Key, b.Key + 5);
      });
      for (const TRecord& r : records) {
        const tables::TStorageRecord at = Store.AppendRecord(r.Key);
        Store.SetDoubleValue(at, 0, r.Value);
        Store.SetDoubleValue(at, 1, r.Quantity);
      }
    }
    for (const char* name : {"tree.csv", "tree_neg.csv"}) {
      auto tree = std::make_unique<dimensions::TTree>(Dims[0]);
      std::ifstream t(iData + "/" + name);
      std::getline(t, line);
      // Maps the ids of this tree's sums to their nodes. A sum's row has to come before the rows
      // below it, or sums.at throws; parent 0 means the top.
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
          // For an item the id in the file is its item number. An item used in both trees has a
          // separate node in each, so NodeIds then holds its id twice.
          NodeIds[tree->AddItem(above, Dims[0]->Items().FindItemNumber(static_cast<std::int32_t>(id)), factor)] = id;
        }
      }
      // Moving the pointer leaves the tree itself in place, so the node addresses in NodeIds stay
      // valid.
      Trees[name] = std::move(tree);
    }
    std::printf("loaded %lld records (%d chunks) in %.1f s\n", static_cast<long long>(Store.Count()),
                Store.ChunksCount(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
};

}  // namespace zelq::bench
