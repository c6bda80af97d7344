// The workbook's XLSX files at 100,000 cells (50,000 numbers, 25,000 texts, 25,000 formulas)
// and the sizes a real sheet has (wider columns, a taller first row, a hidden one): the walk over
// a million rows' sizes is part of the export.
// the import beside orcus reading the same file into a factory that only counts (target at most
// 4 times), the export beside a bare libxlsxwriter loop writing the same cells (at most 1.5 times).
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <string>

#include "BenchTiming.h"
#include "zelq/sheetio/SheetIO.h"

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;
using namespace zelq;

namespace {

// Measures the XLSX export and import against two bare peers and prints the ratios. Fill builds
// the book in memory, ExportFile writes it, and BareLoop writes the same cells straight through
// libxlsxwriter. The import then reads the file the export left, and orcus reads that same file
// into TCounting, so the export has to run first. Fill and BareLoop must change together, sizes
// and hidden row included, or the export ratio compares unlike files.
constexpr int kRows = 25000;

// The peer: every cell counted, nothing kept; the addresses orcus asks about read as A1 only.
struct TCounting : iface::import_factory,
                   iface::import_sheet,
                   iface::import_shared_strings,
                   iface::import_formula,
                   iface::import_reference_resolver {
  long Cells = 0;
  // Letters build the column in base 26 and digits the row, both from 1; the two decrements bring
  // them to a count from 0. AB7 gives column 1 * 26 + 2 = 28, then 27, and row 6. Other
  // characters, such as the $ of an absolute address, are passed over.
  ss::src_address_t resolve_address(std::string_view a) override {
    ss::src_address_t at{0, 0, 0};
    for (const char c : a)
      if (c >= 'A' && c <= 'Z')
        at.column = at.column * 26 + (c - 'A' + 1);
      else if (c >= '0' && c <= '9')
        at.row = at.row * 10 + (c - '0');
    --at.column;
    --at.row;
    return at;
  }
  ss::src_range_t resolve_range(std::string_view r) override {
    // Without a colon find gives npos, so substr(0, npos) takes the whole text and the single
    // address serves as both ends.
    const std::size_t colon = r.find(':');
    const ss::src_address_t first = resolve_address(r.substr(0, colon));
    return {first, colon == std::string_view::npos ? first : resolve_address(r.substr(colon + 1))};
  }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return this; }
  std::size_t Strings = 0;
  // The index handed back is a running number with no look for duplicates, since no text is kept
  // to compare.
  std::size_t append(std::string_view) override { return Strings++; }
  std::size_t add(std::string_view) override { return Strings++; }
  void set_segment_font(std::size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void append_segment(std::string_view) override {}
  std::size_t commit_segments() override { return Strings++; }
  void set_position(ss::row_t, ss::col_t) override {}
  void set_formula(ss::formula_grammar_t, std::string_view) override {}
  void set_shared_formula_index(std::size_t) override {}
  void set_result_string(std::string_view) override {}
  void set_result_value(double) override {}
  void set_result_bool(bool) override {}
  void set_result_empty() override {}
  // A formula counts once, here; the setters for its text and result count nothing.
  void commit() override { ++Cells; }
  iface::import_shared_strings* get_shared_strings() override { return this; }
  iface::import_formula* get_formula() override { return this; }
  iface::import_sheet* append_sheet(ss::sheet_t, std::string_view) override { return this; }
  iface::import_sheet* get_sheet(std::string_view) override { return this; }
  iface::import_sheet* get_sheet(ss::sheet_t) override { return this; }
  void finalize() override {}
  void set_auto(ss::row_t, ss::col_t, std::string_view) override { ++Cells; }
  void set_string(ss::row_t, ss::col_t, ss::string_id_t) override { ++Cells; }
  void set_value(ss::row_t, ss::col_t, double) override { ++Cells; }
  void set_bool(ss::row_t, ss::col_t, bool) override { ++Cells; }
  void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override { ++Cells; }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

void Fill(sheet::TWorkbook& ioBook) {
  // Calculation stays off while the cells go in and runs once over the book afterwards, so the
  // results exist before the export reads them.
  ioBook.AutoCalc = false;
  ioBook.AddSheet("Data");
  for (int r = 0; r < kRows; ++r) {
    ioBook.SetValue(0, r, 0, double(r));
    ioBook.SetValue(0, r, 1, double(r) * 0.5);
    ioBook.SetValue(0, r, 2, sheet::TValue("Item " + std::to_string(r % 1000)));
    ioBook.SetFormula(0, r, 3, "=A" + std::to_string(r + 1) + "*2+B" + std::to_string(r + 1));
  }
  ioBook.AutoCalc = true;
  ioBook.RecalculateAll();
  sheet::TSheet& sheet = ioBook.Sheet(0);
  // These pixels match what BareLoop sets in Excel's units: (96 - 5) / 7 = 13 characters for the
  // columns and 30 * 0.75 = 22.5 points for the first row.
  for (int c = 0; c < 4; ++c) sheet.Columns().SetSize(c, 96);
  sheet.Rows().SetSize(0, 30);
  sheet.Rows().SetHidden(kRows - 1, true);
}

void BareLoop(const std::string& iPath) {
  lxw_workbook* book = workbook_new(iPath.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(book, "Data");
  worksheet_set_column(ws, 0, 3, 13, nullptr);
  worksheet_set_row(ws, 0, 22.5, nullptr);
  lxw_row_col_options hidden{};
  hidden.hidden = 1;
  worksheet_set_row_opt(ws, kRows - 1, LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
  for (int r = 0; r < kRows; ++r) {
    const std::string formula = "=A" + std::to_string(r + 1) + "*2+B" + std::to_string(r + 1);
    worksheet_write_number(ws, lxw_row_t(r), 0, double(r), nullptr);
    worksheet_write_number(ws, lxw_row_t(r), 1, double(r) * 0.5, nullptr);
    worksheet_write_string(ws, lxw_row_t(r), 2, ("Item " + std::to_string(r % 1000)).c_str(), nullptr);
    // libxlsxwriter calculates nothing, so the result is passed in: A * 2 + B = 2r + 0.5r = 2.5r.
    worksheet_write_formula_num(ws, lxw_row_t(r), 3, formula.c_str(), nullptr, r * 2.5);
  }
  // Until here the cells are only held by the library; closing writes the file and frees the book,
  // so it belongs in the timed part.
  workbook_close(book);
}

}  // namespace

int main() {
  const std::string folder = (std::filesystem::temp_directory_path() / "zelq-sheetio-bench").string();
  std::filesystem::create_directories(folder);
  const std::string ours = folder + "/ours.xlsx", bare = folder + "/bare.xlsx";
  sheet::TWorkbook book;
  Fill(book);
  std::string error;
  const double exported = bench::Best(5, [&] { sheetio::ExportFile(book, ours, error); });
  const double peerExport = bench::Best(5, [&] { BareLoop(bare); });
  const double imported = bench::Best(5, [&] {
    sheet::TWorkbook back;
    sheetio::ImportFile(ours, back, error);
  });
  long counted = 0;
  const double peerImport = bench::Best(5, [&] {
    // The counter starts anew in each run, so counted ends as the cells of one reading, not a sum
    // over the runs.
    TCounting counting;
    orcus::orcus_xlsx(&counting).read_file(ours);
    counted = counting.Cells;
  });
  std::printf("load %.2f; cells counted by the peer %ld\n", bench::MachineLoad(), counted);
  std::printf("export %.1f ms, bare libxlsxwriter %.1f ms: %.2f x (target <= 1.5)\n", exported, peerExport,
              exported / peerExport);
  std::printf("import %.1f ms, orcus counting %.1f ms: %.2f x (target <= 4)\n", imported, peerImport,
              imported / peerImport);
  std::filesystem::remove_all(folder);
  // The ratios are only printed; the exit code depends on whether error holds text at the end.
  return error.empty() ? 0 : 1;
}
