// The workbook engine's recalculation on 100,000 cells: 50,000 values in column A, a chain of
// 25,000 formulas in column B (each adds its row's value to the one above) and 25,000
// independent formulas in column C. Printed beside the targets and beside a floor measured in
// the same run: the same arithmetic as a loop over plain arrays, which any engine must at
// least do. Then one changed value, which reaches one formula, and the head of the chain,
// which reaches 25,000; and the row position lookups at the foot of a sheet of custom heights.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "zelq/sheet/Workbook.h"

using namespace zelq::sheet;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point iStart) { return std::chrono::duration<double, std::milli>(Clock::now() - iStart).count(); }

template <typename F>
double Best(int iRuns, F&& iWork) {
  double best = 1e300;
  for (int i = 0; i < iRuns; ++i) {
    const auto start = Clock::now();
    iWork();
    best = std::min(best, Ms(start));
  }
  return best;
}

constexpr int kValues = 50000;
constexpr int kChain = 25000;
constexpr int kSingles = 25000;

}  // namespace

int main() {
  TWorkbook book;
  book.AddSheet("Sheet1");
  book.AutoCalc = false;
  const auto build = Clock::now();
  for (int r = 0; r < kValues; ++r) book.SetValue(0, r, 0, TValue(static_cast<double>(r % 97)));
  book.SetFormula(0, 0, 1, "=A1");
  for (int r = 1; r < kChain; ++r) book.SetFormula(0, r, 1, "=B" + std::to_string(r) + "+A" + std::to_string(r + 1));
  for (int r = 0; r < kSingles; ++r) book.SetFormula(0, r, 2, "=A" + std::to_string(kChain + r + 1) + "*2+1");
  const double built = Ms(build);

  const double full = Best(5, [&] { book.RecalculateAll(); });
  const double chainEnd = book.Value(0, kChain - 1, 1).Number();

  // The floor: the same sums and products over arrays.
  std::vector<double> a(kValues), b(kChain), c(kSingles);
  for (int r = 0; r < kValues; ++r) a[r] = r % 97;
  volatile double sink = 0;
  const double floor = Best(5, [&] {
    b[0] = a[0];
    for (int r = 1; r < kChain; ++r) b[r] = b[r - 1] + a[r];
    for (int r = 0; r < kSingles; ++r) c[r] = a[kChain + r] * 2 + 1;
    sink = sink + b[kChain - 1] + c[kSingles - 1];
  });
  if (b[kChain - 1] != chainEnd) {
    std::fprintf(stderr, "wrong chain end: %g, expected %g\n", chainEnd, b[kChain - 1]);
    return 1;
  }

  book.AutoCalc = true;
  int flip = 0;
  const double one = Best(20, [&] { book.SetValue(0, kChain + 100, 0, TValue(static_cast<double>(++flip))); });
  if (book.Value(0, 100, 2).Number() != flip * 2 + 1) {
    std::fprintf(stderr, "the changed value did not reach its formula\n");
    return 1;
  }
  const double head = Best(5, [&] { book.SetValue(0, 0, 0, TValue(static_cast<double>(++flip))); });

  // Row positions at the foot of a sheet whose heights vary and where some rows are hidden.
  TSizeTree rows(kRowCount, 20);
  for (std::int32_t r = 0; r < kRowCount; r += 7) rows.SetSize(r, 20 + r % 30);
  for (std::int32_t r = 3; r < kRowCount; r += 11) rows.SetHidden(r, true);
  volatile std::int64_t positions = 0;
  const double lookups = Best(5, [&] {
    for (std::int32_t i = 0; i < 10000; ++i) positions = positions + rows.IndexAt(rows.Offset(1000000 + i % 48));
  });
  const double lookupsTop = Best(5, [&] {
    for (std::int32_t i = 0; i < 10000; ++i) positions = positions + rows.IndexAt(rows.Offset(i % 48));
  });

  std::printf("workbook of %d values and %d formulas built in %.1f ms\n", kValues, kChain + kSingles, built);
  std::printf("recalculate all:             %8.2f ms  (target <= 50 ms)  floor %.3f ms  ratio %.0fx\n", full, floor,
              full / std::max(floor, 1e-6));
  std::printf("one changed value:           %8.2f us  (target <= %.1f us, 1/100 of the whole)\n", one * 1000,
              full * 10);
  std::printf("head of the 25,000 chain:    %8.2f ms  (reaches a quarter of the cells)\n", head);
  std::printf("10,000 row lookups at row 1,000,000: %.3f ms, at row 0: %.3f ms (ratio %.2f)\n", lookups, lookupsTop,
              lookups / std::max(lookupsTop, 1e-6));
  const bool ok = full <= 50 && one <= full / 100;
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return 0;
}
