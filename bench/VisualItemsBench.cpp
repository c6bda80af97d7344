// The math and text kinds of the formula engine against a hand-written floor, in one run:
// a visual of eight math items over 1,000,000 output rows beside the same arithmetic written
// out in C++ (checked the same way), and a visual of text items beside the same text work.
// The counter "allocs" is the heap allocations per row of the timed loop: the math visual
// must allocate nothing per item per record. BM_ParseAndLink reads and links groups of 1,000
// to 8,000 items (a balanced tree of Additions): the time per item stays the same as groups
// grow (the fitted complexity is linear), where searching the ids item by item made it grow
// with the group.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/formulas/Visual.h"

namespace {

// Measures how fast the formula engine evaluates, row by row, against loops that do the same work
// directly. ParseVisual turns request lines into a linked TVisual, and RunVisual binds it to each
// row of one shared table and runs it. The floor benchmarks go over that same table, so both sides
// read identical inputs. The replaced operator new feeds a process-wide counter, which RunVisual
// reads before and after each pass. BM_ParseAndLink leaves the table alone and times parsing only.
std::atomic<std::int64_t> gAllocations{0};

}  // namespace

// Replaces the global operator new for the whole program, so allocations inside the engine and the
// standard library are counted too. A size of 0 becomes 1 because malloc(0) may return null, which
// would wrongly end in bad_alloc. Relaxed order is enough, as the counter guards no other data.
void* operator new(std::size_t iSize) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(iSize ? iSize : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc, so both the plain and the sized delete must hand
// it to free.
void operator delete(void* iPointer) noexcept { std::free(iPointer); }
void operator delete(void* iPointer, std::size_t) noexcept { std::free(iPointer); }

namespace {

using namespace zelq::formulas;

constexpr int kRows = 1000000;

// Four doubles (Price, Cost, Quantity, Result) and two strings (Name, Label) a row.
struct TBenchReference : IVisualReference {
  // The index counts within its kind and must match the column order in TRows: "Quantity" gives
  // vkDouble and 2, "Label" gives vkString and 1. Names compare exactly, and an unknown name
  // leaves both outputs untouched.
  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    static const char* const doubles[] = {"Price", "Cost", "Quantity", "Result"};
    static const char* const strings[] = {"Name", "Label"};
    for (std::int32_t i = 0; i < 4; ++i)
      if (iName == doubles[i]) return oKind = vkDouble, oIndex = i, true;
    for (std::int32_t i = 0; i < 2; ++i)
      if (iName == strings[i]) return oKind = vkString, oIndex = i, true;
    return false;
  }
  std::string FieldName(TVisualKind, std::int32_t) const override { return {}; }
  std::string ItemText(std::int32_t, std::int32_t, std::string_view) const override { return {}; }
};

// Rows lie one after another, so row r starts at Doubles[r * 4] and Strings[r * 2]. Row 100 gets
// Price 13, Cost 12 and Quantity 3. Result and Label start as zero and empty, since they are only
// outputs.
struct TRows {
  std::vector<double> Doubles = std::vector<double>(kRows * 4);
  std::vector<std::string> Strings = std::vector<std::string>(kRows * 2);
  TRows() {
    for (int r = 0; r < kRows; ++r) {
      Doubles[r * 4] = 10 + r % 97;
      Doubles[r * 4 + 1] = 3 + r % 13;
      Doubles[r * 4 + 2] = 1 + r % 7;
      Strings[r * 2] = "product " + std::to_string(r % 1000);
    }
  }
};

// The table is built on the first call and then shared. Callers fetch it before their timed loop,
// which keeps the building out of the measurements.
TRows& Rows() {
  static TRows rows;
  return rows;
}

// The visual is given the reference's address, so callers declare the reference first and it is
// destroyed last. A failed parse aborts, so no benchmark can time a broken visual.
std::unique_ptr<TVisual> ParseVisual(const TBenchReference& iReference, std::vector<std::string> iLines) {
  zelq::core::TCommand command(zelq::core::cfTCP);
  command.Input().Add("SHOW RECORDS");
  for (auto& line : iLines) command.Input().Add(std::move(line));
  auto visual = std::make_unique<TVisual>(vsSelect, &iReference);
  if (!visual->Parse(command)) std::abort();
  return visual;
}

// Result = RoundTo(Percent((Price - Cost) * Quantity, Price * Quantity), 2) + Abs(Cost) ...
// eight items: Sum(RoundTo(Percent(Multiplication(Subtraction(p, c), q), Multiplication(p2, q2), ""), 2), Abs(c2), 0)
std::vector<std::string> MathLines() {
  // Inputs name other items by id, also ids that are defined further down, as "rt" is here. Price,
  // Quantity and Cost each have two Field items, so every id feeds exactly one input.
  return {"GROUP=Result",    "ITEM=Sum",           "ITEMID=s",       "ITEMINPUT=rt",
          "ITEMINPUT=ab",    "ITEMINPUT=",         "ITEM=RoundTo",   "ITEMID=rt",
          "ITEMINPUT=pc",    "ITEMINPUT=two",      "ITEM=Percent",   "ITEMID=pc",
          "ITEMINPUT=m1",    "ITEMINPUT=m2",       "ITEMINPUT=",     "ITEM=Multiplication",
          "ITEMID=m1",       "ITEMINPUT=d",        "ITEMINPUT=q",    "ITEM=Subtraction",
          "ITEMID=d",        "ITEMINPUT=p",        "ITEMINPUT=c",    "ITEM=Multiplication",
          "ITEMID=m2",       "ITEMINPUT=p2",       "ITEMINPUT=q2",   "ITEM=Abs",
          "ITEMID=ab",       "ITEMINPUT=c2",       "ITEM=Number",    "ITEMID=two",
          "ITEMINPUT=2",     "ITEM=Field",         "ITEMID=p",       "ITEMINPUT=Price",
          "ITEM=Field",      "ITEMID=c",           "ITEMINPUT=Cost", "ITEM=Field",
          "ITEMID=q",        "ITEMINPUT=Quantity", "ITEM=Field",     "ITEMID=p2",
          "ITEMINPUT=Price", "ITEM=Field",         "ITEMID=q2",      "ITEMINPUT=Quantity",
          "ITEM=Field",      "ITEMID=c2",          "ITEMINPUT=Cost"};
}

// Label = UpperCase(Concat(Copy(Name, 1, 7), "-", Name))
std::vector<std::string> TextLines() {
  // For the name "product 0" the label becomes "PRODUCT-PRODUCT 0".
  return {"GROUP=Label",   "ITEM=UpperCase", "ITEMID=u",     "ITEMINPUT=k", "ITEM=Concat",    "ITEMID=k",
          "ITEMINPUT=cp",  "ITEMINPUT=dash", "ITEMINPUT=n2", "ITEM=Copy",   "ITEMID=cp",      "ITEMINPUT=n",
          "ITEMINPUT=one", "ITEMINPUT=len",  "ITEM=Field",   "ITEMID=n",    "ITEMINPUT=Name", "ITEM=Field",
          "ITEMID=n2",     "ITEMINPUT=Name", "ITEM=Number",  "ITEMID=one",  "ITEMINPUT=1",    "ITEM=Number",
          "ITEMID=len",    "ITEMINPUT=7",    "ITEM=Text",    "ITEMID=dash", "ITEMINPUT=-"};
}

void RunVisual(benchmark::State& ioState, std::vector<std::string> iLines) {
  TBenchReference reference;
  auto visual = ParseVisual(reference, std::move(iLines));
  TRows& rows = Rows();
  const std::int32_t items[1] = {0};
  std::int64_t allocations = 0;
  for (auto _ : ioState) {
    // Reading the counter around the row loop leaves out the allocations of parsing and of
    // building the table.
    const std::int64_t before = gAllocations.load();
    for (int r = 0; r < kRows; ++r) {
      visual->BindRow(items, &rows.Doubles[r * 4], &rows.Strings[r * 2]);
      visual->Run();
    }
    allocations += gAllocations.load() - before;
    benchmark::DoNotOptimize(rows.Doubles.data());
  }
  ioState.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations) / (static_cast<double>(kRows) * ioState.iterations()));
  // A rate divides by the elapsed time and kInvert turns it over, giving seconds per row: 20 ms
  // for 1,000,000 rows is 2e-8, printed as 20n.
  ioState.counters["ns/row"] = benchmark::Counter(static_cast<double>(kRows) * ioState.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MathVisual(benchmark::State& ioState) { RunVisual(ioState, MathLines()); }

// The same arithmetic written out, with the same checks of every operation's result.
void BM_MathFloor(benchmark::State& ioState) {
  TRows& rows = Rows();
  for (auto _ : ioState) {
    for (int r = 0; r < kRows; ++r) {
      double* d = &rows.Doubles[r * 4];
      const double base = CheckedMultiply(d[0], d[2]);
      // Row 1 has Price 11, Cost 4 and Quantity 2: 7 * 2 * 100 / 22 is 63.636..., rounded below to
      // 63.64, and adding the cost gives 67.64. A zero base yields 0 instead of a division.
      double v =
          base == 0 ? 0 : CheckedDivide(CheckedMultiply(CheckedMultiply(CheckedSubtract(d[0], d[1]), d[2]), 100), base);
      // nearbyint follows the current rounding mode, by default halves to even.
      v = CheckedMultiply(std::nearbyint(CheckedMultiply(v, 100)), 0.01);
      d[3] = CheckedAdd(CheckedAdd(v, std::fabs(d[1])), 0);
    }
    benchmark::DoNotOptimize(rows.Doubles.data());
  }
  ioState.counters["ns/row"] = benchmark::Counter(static_cast<double>(kRows) * ioState.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TextVisual(benchmark::State& ioState) { RunVisual(ioState, TextLines()); }

void BM_TextFloor(benchmark::State& ioState) {
  TRows& rows = Rows();
  for (auto _ : ioState) {
    for (int r = 0; r < kRows; ++r) {
      const std::string& name = rows.Strings[r * 2];
      std::string& label = rows.Strings[r * 2 + 1];
      // Assigning into the existing string reuses its capacity, so later passes need not allocate
      // for the label again.
      label.assign(name, 0, 7);
      label += '-';
      label += name;
      for (char& c : label)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    benchmark::DoNotOptimize(rows.Strings.data());
  }
  ioState.counters["ns/row"] = benchmark::Counter(static_cast<double>(kRows) * ioState.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Nodes are numbered like a binary heap: node n has the inputs 2n and 2n + 1, and is a leaf once
// 2n reaches count. With count 8, nodes 1 to 3 are Additions and 4 to 7 are Numbers.
void BM_ParseAndLink(benchmark::State& ioState) {
  const TBenchReference reference;
  const auto count = static_cast<int>(ioState.range(0));
  std::vector<std::string> lines = {"GROUP=Result"};
  for (int node = 1; node < count; ++node) {
    const bool leaf = 2 * node >= count;
    lines.push_back(leaf ? "ITEM=Number" : "ITEM=Addition");
    lines.push_back("ITEMID=n" + std::to_string(node));
    if (leaf) {
      lines.push_back("ITEMINPUT=1");
    } else {
      lines.push_back("ITEMINPUT=n" + std::to_string(2 * node));
      // An odd count can leave the last Addition with one input: with 9, node 4 has node 8 but no
      // node 9.
      if (2 * node + 1 < count) lines.push_back("ITEMINPUT=n" + std::to_string(2 * node + 1));
    }
  }
  // ParseVisual takes its lines by value and moves them away, so each iteration needs a fresh
  // copy. That copy and the destruction of the visual are part of the measured time.
  for (auto _ : ioState) benchmark::DoNotOptimize(ParseVisual(reference, lines));
  ioState.counters["ns/item"] = benchmark::Counter(static_cast<double>(count) * ioState.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Complexity() fits the times of the different sizes against this number.
  ioState.SetComplexityN(count);
}

BENCHMARK(BM_MathVisual)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ParseAndLink)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_MathFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_TextVisual)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_TextFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
