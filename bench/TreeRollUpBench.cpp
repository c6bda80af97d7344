// The roll-up of CONSOLIDATE TREE in-process: the values of the item rows carried up to every
// sum above them, on trees of 100,000 items from flat to 10,000 levels deep (a chain of sums,
// the items spread evenly over its levels). Each time is printed beside a floor measured in
// the same run: one pass over the rows copying every row's values, which any roll-up must at
// least touch. The ratio stays flat with the depth when the roll-up is linear in the tree.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/TreeAxis.h"
#include "zelq/tables/TreeOutput.h"

using namespace zelq;

int main() {
  runtime::TRuntimeContext context;
  dimensions::RegisterDimensionDatabasePart(context);
  auto database = std::make_shared<core::TDatabase>(context);
  dimensions::TDimensionList* list = dimensions::DimensionListOf(*database);
  auto made = std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 1 << 17);
  made->SetName("Product");
  dimensions::TDimension& products = list->Insert(std::move(made));
  constexpr std::int32_t kItems = 100000;
  for (std::int32_t i = 0; i < kItems; ++i) products.Items().NewItem("P" + std::to_string(i));
  const dimensions::TUserRecords all{true, nullptr, nullptr};

  std::printf("| depth | items | roll-up | floor (one pass copying the rows) | ratio |\n|---|---|---|---|---|\n");
  for (const std::int32_t depth : {1, 10, 100, 1000, 10000}) {
    dimensions::TTree tree(&products);
    std::vector<dimensions::TTreeSum*> chain{tree.AddSum(tree.Top(), "L0")};
    for (std::int32_t d = 1; d < depth; ++d) chain.push_back(tree.AddSum(*chain.back(), "L" + std::to_string(d)));
    for (std::int32_t i = 0; i < kItems; ++i)
      tree.AddItem(*chain[static_cast<std::size_t>(i % depth)], products.Items().Item(i), i % 3 == 0 ? -1.0 : 1.0);
    tables::TTreeAxis axis;
    axis.SetTreeSum(chain.front());
    axis.Fill(all);
    const std::vector<tables::TStorageTreeValue> start(
        axis.Values().size(), tables::TStorageTreeValue{std::vector<double>{1.0, 2.0}, std::vector<std::string>{""}});
    for (auto& row : axis.Values()) row.Empty = row.IsSum();
    std::vector<tables::TStorageTreeValue> values;
    const double floor = bench::Best(5, [&] { values = start; });
    const double rollUp = bench::Best(5, [&] {
      values = start;
      for (auto& row : axis.Values()) row.Empty = row.IsSum();
      tables::CarryTreeValues(axis, values);
    });
    std::printf("| %d | %d | %.2f ms | %.2f ms | %.2f |\n", depth, kItems, rollUp, floor, rollUp / floor);
  }
  return 0;
}
