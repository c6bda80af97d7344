// The cost of identifiers: their size, and building 1,000,000 named ones against floors
// measured in the same run (a vector of plain structs, and the same structs one heap block
// each, as the polymorphic objects are). Compare the ratios, not the absolute times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "zelq/core/IdentifierList.h"

namespace {

using namespace zelq::core;

// Every benchmark builds this many items per iteration and also multiplies its iteration count by
// it, so the reported rates are per item and can be compared with each other.
constexpr std::int32_t kCount = 1000000;

struct TPlain {
  std::int32_t Number = 0;
  std::string Name;
};

// Built on the first call and kept for the whole run: "Item1000" up to "Item1000999". Each
// benchmark fetches the list before its timing loop, so making the strings is not timed, only
// copying them. At 11 characters at most, a name fits the inline buffer of the common std::string
// implementations, so the copy needs no heap block there.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> r;
    r.reserve(kCount);
    for (std::int32_t i = 0; i < kCount; ++i) r.push_back("Item" + std::to_string(1000 + i));
    return r;
  }();
  return names;
}

// The lower floor: one block reserved up front, so no regrowth is timed. The vector dies inside
// the loop body, so destroying the items counts too, as it does in the other benchmarks.
void FloorPlainStructs(benchmark::State& ioState) {
  const auto& names = Names();
  for (auto _ : ioState) {
    std::vector<TPlain> items;
    items.reserve(kCount);
    for (std::int32_t i = 0; i < kCount; ++i) items.push_back({1000 + i, names[static_cast<std::size_t>(i)]});
    benchmark::DoNotOptimize(items.data());
  }
  ioState.SetItemsProcessed(ioState.iterations() * kCount);
}

// The same data with one allocation and one release more per item; the difference from
// FloorPlainStructs is the price of separate heap blocks.
void FloorHeapStructs(benchmark::State& ioState) {
  const auto& names = Names();
  for (auto _ : ioState) {
    std::vector<std::unique_ptr<TPlain>> items;
    items.reserve(kCount);
    for (std::int32_t i = 0; i < kCount; ++i)
      items.push_back(std::make_unique<TPlain>(TPlain{1000 + i, names[static_cast<std::size_t>(i)]}));
    benchmark::DoNotOptimize(items.data());
  }
  ioState.SetItemsProcessed(ioState.iterations() * kCount);
}

void Identifiers(benchmark::State& ioState) {
  const auto& names = Names();
  for (auto _ : ioState) {
    std::vector<std::unique_ptr<TIdentifier>> items;
    items.reserve(kCount);
    for (std::int32_t i = 0; i < kCount; ++i) {
      // The number is set in a second step, so that each object ends up with the same number and
      // name as its TPlain counterpart.
      auto item = std::make_unique<TIdentifier>(names[static_cast<std::size_t>(i)]);
      item->SetNumber(1000 + i);
      items.push_back(std::move(item));
    }
    benchmark::DoNotOptimize(items.data());
  }
  ioState.SetItemsProcessed(ioState.iterations() * kCount);
}

// Into an owning list: numbers handed out and the name index kept as well.
void OwnedListInsert(benchmark::State& ioState) {
  const auto& names = Names();
  for (auto _ : ioState) {
    TOwnedList<TIdentifier> items(nullptr, "Item", kCount);
    for (std::int32_t i = 0; i < kCount; ++i) items.Insert(std::make_unique<TIdentifier>(names[static_cast<std::size_t>(i)]));
    benchmark::DoNotOptimize(items.Count());
  }
  ioState.SetItemsProcessed(ioState.iterations() * kCount);
}

BENCHMARK(FloorPlainStructs)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorHeapStructs)->Unit(benchmark::kMillisecond);
BENCHMARK(Identifiers)->Unit(benchmark::kMillisecond);
BENCHMARK(OwnedListInsert)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // sizeof counts the object itself, not the heap memory its members may own. Both sizes are
  // printed before the arguments are parsed, so they appear even when an unknown argument ends the
  // run with 1.
  std::printf("sizeof(TIdentifier) = %zu bytes (target: at most 96 with a name and no captions)\n", sizeof(TIdentifier));
  std::printf("sizeof(TPlain) = %zu bytes (the floor: a number and a name)\n", sizeof(TPlain));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
