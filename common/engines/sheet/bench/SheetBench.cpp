// The workbook engine's recalculation on 100,000 cells: 50,000 values in column A and 50,000
// formulas in column B, of which the first 25,000 form a chain (each adds its row's value to the
// one above) and the rest stand alone (twice their row's value). Printed beside ixion's
// calculate of the same sheet in the same run, when libixion is at hand, and beside a floor:
// the same arithmetic as a loop over plain arrays, which any engine must at least do. Then one
// changed value: A1, the head of the chain, and a value that reaches one formula; and the row
// position lookups at the foot of a sheet of custom heights.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "zelq/sheet/Workbook.h"

#ifdef ZELQ_BENCH_IXION
#include <ixion/address.hpp>
#include <ixion/document.hpp>
#endif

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

double InitialValue(int iRow) { return iRow % 97; }

// Formulas without the leading '=', as ixion reads them.
std::string FormulaAt(int iRow) {
  if (iRow == 0) return "A1";
  if (iRow < kChain) return "B" + std::to_string(iRow) + "+A" + std::to_string(iRow + 1);
  return "A" + std::to_string(iRow + 1) + "*2";
}

struct TPeer {
  bool Present = false;
  double Full = 0, Head = 0, One = 0, ChainEnd = 0;
};

#ifdef ZELQ_BENCH_IXION
// ixion recalculates what changed since its last calculate, so a whole recalculation is the
// first calculate of a freshly filled document; one thread, like the engine.
std::unique_ptr<ixion::document> IxionSheet() {
  auto doc = std::make_unique<ixion::document>();
  doc->append_sheet("Sheet1");
  for (int r = 0; r < kValues; ++r) doc->set_numeric_cell(ixion::abs_address_t(0, r, 0), InitialValue(r));
  for (int r = 0; r < kChain + kSingles; ++r) doc->set_formula_cell(ixion::abs_address_t(0, r, 1), FormulaAt(r));
  return doc;
}

TPeer MeasureIxion() {
  TPeer peer;
  peer.Present = true;
  std::unique_ptr<ixion::document> doc;
  peer.Full = 1e300;
  for (int i = 0; i < 3; ++i) {
    doc = IxionSheet();
    const auto start = Clock::now();
    doc->calculate(0);
    peer.Full = std::min(peer.Full, Ms(start));
  }
  peer.ChainEnd = doc->get_numeric_value(ixion::abs_address_t(0, kChain - 1, 1));
  int flip = 1000;
  peer.Head = Best(5, [&] {
    doc->set_numeric_cell(ixion::abs_address_t(0, 0, 0), ++flip);
    doc->calculate(0);
  });
  peer.One = Best(20, [&] {
    doc->set_numeric_cell(ixion::abs_address_t(0, kChain + 100, 0), ++flip);
    doc->calculate(0);
  });
  if (doc->get_numeric_value(ixion::abs_address_t(0, kChain + 100, 1)) != flip * 2.0) peer.ChainEnd = -1;
  return peer;
}
#else
TPeer MeasureIxion() { return {}; }
#endif

}  // namespace

int main() {
  TWorkbook book;
  book.AddSheet("Sheet1");
  book.AutoCalc = false;
  const auto build = Clock::now();
  for (int r = 0; r < kValues; ++r) book.SetValue(0, r, 0, TValue(InitialValue(r)));
  for (int r = 0; r < kChain + kSingles; ++r) book.SetFormula(0, r, 1, "=" + FormulaAt(r));
  const double built = Ms(build);

  const double full = Best(5, [&] { book.RecalculateAll(); });
  const double chainEnd = book.Value(0, kChain - 1, 1).Number();

  // The floor: the same sums and products over arrays.
  std::vector<double> a(kValues), b(kChain), c(kSingles);
  for (int r = 0; r < kValues; ++r) a[r] = InitialValue(r);
  volatile double sink = 0;
  const double floor = Best(5, [&] {
    b[0] = a[0];
    for (int r = 1; r < kChain; ++r) b[r] = b[r - 1] + a[r];
    for (int r = 0; r < kSingles; ++r) c[r] = a[kChain + r] * 2;
    sink = sink + b[kChain - 1] + c[kSingles - 1];
  });
  if (b[kChain - 1] != chainEnd) {
    std::fprintf(stderr, "wrong chain end: %g, expected %g\n", chainEnd, b[kChain - 1]);
    return 1;
  }

  book.AutoCalc = true;
  int flip = 0;
  const double head = Best(5, [&] { book.SetValue(0, 0, 0, TValue(static_cast<double>(++flip))); });
  const double one = Best(20, [&] { book.SetValue(0, kChain + 100, 0, TValue(static_cast<double>(++flip))); });
  if (book.Value(0, kChain + 100, 1).Number() != flip * 2.0) {
    std::fprintf(stderr, "the changed value did not reach its formula\n");
    return 1;
  }

  const TPeer ixion = MeasureIxion();
  if (ixion.Present && ixion.ChainEnd != chainEnd) {
    std::fprintf(stderr, "ixion disagrees: chain end %g, the engine's %g\n", ixion.ChainEnd, chainEnd);
    return 1;
  }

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
  const auto peerCell = [&](double iMs) {
    if (!ixion.Present) return std::string("       n/a");
    char text[32];
    std::snprintf(text, sizeof text, "%10.4f", iMs);
    return std::string(text);
  };
  std::printf("%-34s %10s %10s %8s\n", "ms", "engine", "ixion", "ratio");
  std::printf("%-34s %10.3f %s %8.3f\n", "recalculate all (target <= 50)", full, peerCell(ixion.Full).c_str(),
              ixion.Present ? full / ixion.Full : 0.0);
  std::printf("%-34s %10.3f %s %8.3f\n", "change A1 (reaches the 25,000 chain)", head, peerCell(ixion.Head).c_str(),
              ixion.Present ? head / ixion.Head : 0.0);
  std::printf("%-34s %10.5f %s %8.3f\n", "change A25101 (reaches one cell)", one, peerCell(ixion.One).c_str(),
              ixion.Present ? one / ixion.One : 0.0);
  std::printf("one change / full: A1 %.4f, A25101 %.6f (target <= 0.01); floor %.3f ms\n", head / full, one / full,
              floor);
  if (!ixion.Present) std::printf("ixion left out: libixion-0.17 was not found when this bench was configured\n");
  std::printf("10,000 row lookups at row 1,000,000: %.3f ms, at row 0: %.3f ms (ratio %.2f)\n", lookups, lookupsTop,
              lookups / std::max(lookupsTop, 1e-6));
  // Each target on its own line: A1 heads the chain, so its change recomputes half the formulas
  // and cannot come to a hundredth of the whole; the value reaching one formula is the fair case.
  const auto verdict = [](const char* iWhat, bool iMet) { std::printf("%-44s %s\n", iWhat, iMet ? "met" : "MISSED"); };
  verdict("recalculate all <= 50 ms", full <= 50);
  if (ixion.Present) verdict("recalculate all <= ixion's calculate", full <= ixion.Full);
  verdict("one change (A25101) <= 1/100 of the whole", one <= full / 100);
  verdict("one change (A1, the chain's head) <= 1/100", head <= full / 100);
  return 0;
}
