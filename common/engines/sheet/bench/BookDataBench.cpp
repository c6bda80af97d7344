// The workbook's stored text of 100,000 cells: 40,000 numbers, 20,000 texts, 10,000 logicals
// and 30,000 formulas over four columns, a few styles. Read (which works out the formulas and
// writes once to know later whether anything changed) and written, each the best of five runs.
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "zelq/sheet/BookData.h"

using namespace zelq::sheet;
using zelq::bench::Best;

namespace {

constexpr int kRows = 25000;

}  // namespace

int main() {
  TWorkbook source;
  source.AddSheet("Data");
  source.AutoCalc = false;
  TStyle bold;
  bold.Bold = true;
  TStyle money;
  money.Format = "#,##0.00";
  const std::uint32_t styles[] = {0, source.Styles().Intern(bold), source.Styles().Intern(money)};
  for (int r = 0; r < kRows; ++r) {
    const std::string row = std::to_string(r + 1);
    source.SetValue(0, r, 0, TValue(r * 1.25 + 0.1));
    source.SetValue(0, r, 1, r % 5 < 2 ? TValue("item " + row) : TValue(r * 3.0));
    if (r % 5 == 2)
      source.SetValue(0, r, 2, TValue(r % 2 == 0));
    else if (r % 5 < 2)
      source.SetValue(0, r, 2, TValue(static_cast<double>(r)));
    else
      source.SetFormula(0, r, 2, "=A" + row + "*2");
    source.SetFormula(0, r, 3, r == 0 ? "=A1" : "=D" + std::to_string(r) + "+A" + row);
    source.SetStyle(0, r, 0, styles[r % 3]);
  }
  source.RecalculateAll();
  const std::string text = BookDataText(source);

  TWorkbook book;
  const double read = Best(5, [&] { ReadBookData(text, book); });
  book.SetValue(0, 0, 0, TValue(1));  // a change, so that writing makes the text afresh
  std::string written;
  const double write = Best(5, [&] { written = WriteBookData(book); });
  if (book.Sheet(0).CellCount() != static_cast<std::size_t>(kRows) * 4 || written.size() < text.size() / 2) {
    std::fprintf(stderr, "the text did not read back: %zu cells\n", book.Sheet(0).CellCount());
    return 1;
  }
  std::printf("stored text of %d cells: %zu bytes\n", kRows * 4, text.size());
  std::printf("read:              %8.2f ms\n", read);
  std::printf("write:             %8.2f ms\n", write);
  std::printf("read and write:    %8.2f ms  (target <= 300 ms)\n", read + write);
  std::printf("machine load %.1f\n", zelq::bench::MachineLoad());
  std::printf("%s\n", read + write <= 300 ? "targets met" : "TARGETS MISSED");
  return 0;
}
