// Reading a workbook file: orcus fills a workbook of our own through the factory below (every
// sheet, cell, formula with its result, merge and name), freexl gives the values of XLS and XLT.
// The file is read into a workbook apart; only a whole read replaces the caller's.
#include <freexl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <stdexcept>
#include <unordered_map>

#include "zelq/sheet/BookData.h"
#include "zelq/sheetio/SheetIO.h"

namespace zelq::sheetio {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace {

std::string Lower(std::string iText) {
  std::transform(iText.begin(), iText.end(), iText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return iText;
}

// The days since 1899-12-30 of a civil date, as the 1900 date system counts them.
double DateSerial(int iYear, int iMonth, int iDay) {
  const int y = iYear - (iMonth <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (iMonth + (iMonth > 2 ? -3 : 9)) + 2) / 5 + iDay - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = long(era) * 146097 + doe - 719468;  // since 1970-01-01
  return double(days + 25569);
}

// An OpenFormula expression in the A1 form: "of:=" gone, "[.A1:.B2]" → "A1:B2",
// "[$'My sheet'.$A$1]" → "'My sheet'!$A$1", "[Sheet1.A1:Sheet1.B2]" → "Sheet1!A1:B2".
std::string FromOpenFormula(std::string_view iText) {
  if (iText.substr(0, 3) == "of:") iText.remove_prefix(3);
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c == '"') quoted = !quoted;
    if (quoted || c != '[') {
      out += c;
      continue;
    }
    const std::size_t end = iText.find(']', i);
    if (end == std::string_view::npos) {
      out += iText.substr(i);
      break;
    }
    std::string_view ref = iText.substr(i + 1, end - i - 1);
    std::string sheet;
    std::string rest;
    // Each part: [$]sheet.cell or .cell.
    std::size_t from = 0;
    bool first = true;
    while (from <= ref.size()) {
      std::size_t colon = ref.find(':', from);
      if (colon == std::string_view::npos) colon = ref.size();
      std::string_view part = ref.substr(from, colon - from);
      std::size_t dot = std::string_view::npos;
      bool inQuote = false;
      for (std::size_t k = 0; k < part.size(); ++k) {
        if (part[k] == '\'') inQuote = !inQuote;
        if (part[k] == '.' && !inQuote) dot = k;
      }
      std::string_view partSheet = dot == std::string_view::npos ? std::string_view() : part.substr(0, dot);
      if (!partSheet.empty() && partSheet.front() == '$') partSheet.remove_prefix(1);
      if (first && !partSheet.empty()) sheet = std::string(partSheet);
      if (!first) rest += ':';
      rest += std::string(dot == std::string_view::npos ? part : part.substr(dot + 1));
      first = false;
      if (colon == ref.size()) break;
      from = colon + 1;
    }
    out += sheet.empty() ? rest : sheet + "!" + rest;
    i = end;
  }
  return out;
}

class TSharedStrings : public iface::import_shared_strings {
public:
  std::vector<std::string> Strings;
  std::unordered_map<std::string, std::size_t> Index;
  std::string Segments;
  std::size_t append(std::string_view s) override {
    Strings.emplace_back(s);
    return Strings.size() - 1;
  }
  std::size_t add(std::string_view s) override {
    const auto it = Index.find(std::string(s));
    if (it != Index.end()) return it->second;
    const std::size_t i = append(s);
    Index.emplace(std::string(s), i);
    return i;
  }
  void set_segment_font(std::size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { Segments += s; }
  std::size_t commit_segments() override {
    const std::size_t i = append(Segments);
    Segments.clear();
    return i;
  }
};

struct TNamed {
  std::string Name, Expression;
  std::int32_t Scope = sheet::kOwnSheet;  // sheet index, or the whole workbook
  bool Range = false;                     // an ODS range text
};

class TNames : public iface::import_named_expression {
public:
  TNames(std::vector<TNamed>& ioNames, std::int32_t iScope) : FNames(ioNames), FScope(iScope) {}
  void set_base_position(const ss::src_address_t&) override {}
  void set_named_expression(std::string_view name, std::string_view expression) override {
    FPending = {std::string(name), std::string(expression), FScope, false};
  }
  void set_named_range(std::string_view name, std::string_view range) override {
    FPending = {std::string(name), std::string(range), FScope, true};
  }
  void commit() override {
    if (!FPending.Name.empty()) FNames.push_back(FPending);
    FPending = {};
  }

private:
  std::vector<TNamed>& FNames;
  std::int32_t FScope;
  TNamed FPending;
};

class TGlobal : public iface::import_global_settings {
public:
  ss::formula_grammar_t Grammar = ss::formula_grammar_t::xlsx;
  void set_origin_date(int, int, int) override {}
  void set_default_formula_grammar(ss::formula_grammar_t iGrammar) override { Grammar = iGrammar; }
  ss::formula_grammar_t get_default_formula_grammar() const override { return Grammar; }
  void set_character_set(orcus::character_set_t) override {}
};

// Addresses orcus asks to have read: "B2", "$A$1:$C$3", and in ODS "$Data.$A$1:.$B$2".
class TResolver : public iface::import_reference_resolver {
public:
  TResolver(const sheet::TWorkbook& iBook, bool iOds) : FBook(iBook), FOds(iOds) {}
  ss::src_address_t resolve_address(std::string_view address) override { return resolve_range(address).first; }
  ss::src_range_t resolve_range(std::string_view range) override {
    std::string text = FOds ? FromOpenFormula("[" + std::string(range) + "]") : std::string(range);
    std::int32_t sheetIndex = 0;
    if (const std::size_t bang = text.rfind('!'); bang != std::string::npos) {
      std::string caption = text.substr(0, bang);
      if (caption.size() >= 2 && caption.front() == '\'' && caption.back() == '\'')
        caption = caption.substr(1, caption.size() - 2);
      sheetIndex = std::max(0, FBook.FindSheet(caption));
      text = text.substr(bang + 1);
    }
    const std::optional<sheet::TArea> area = sheet::ParseAreaA1(text);
    if (!area) throw std::invalid_argument("unreadable reference " + std::string(range));
    return {{sheetIndex, area->Top, area->Left}, {sheetIndex, area->Bottom, area->Right}};
  }

private:
  const sheet::TWorkbook& FBook;
  bool FOds;
};

class TSheetImport;

// A formula in the cell it was given, with the result the file kept for it: the result stands
// when the formula cannot be read here.
class TFormulaImport : public iface::import_formula {
public:
  explicit TFormulaImport(TSheetImport& iSheet) : FSheet(iSheet) {}
  void set_position(ss::row_t row, ss::col_t col) override {
    FRow = row;
    FColumn = col;
    FText.clear();
    FShared = -1;
    FResult = {};
  }
  void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override {
    FText = grammar == ss::formula_grammar_t::ods ? FromOpenFormula(formula) : std::string(formula);
  }
  void set_shared_formula_index(std::size_t index) override { FShared = long(index); }
  void set_result_string(std::string_view value) override { FResult = sheet::TValue(std::string(value)); }
  void set_result_value(double value) override { FResult = sheet::TValue(value); }
  void set_result_bool(bool value) override { FResult = sheet::TValue(value); }
  void set_result_empty() override { FResult = {}; }
  void commit() override;

private:
  TSheetImport& FSheet;
  ss::row_t FRow = 0;
  ss::col_t FColumn = 0;
  std::string FText;
  long FShared = -1;
  sheet::TValue FResult;
};

class TProperties : public iface::import_sheet_properties {
public:
  explicit TProperties(TSheetImport& iSheet) : FSheet(iSheet) {}
  void set_column_width(ss::col_t, double, orcus::length_unit_t) override {}
  void set_column_hidden(ss::col_t, bool) override {}
  void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
  void set_row_hidden(ss::row_t, bool) override {}
  void set_merge_cell_range(const ss::range_t& range) override;

private:
  TSheetImport& FSheet;
};

class TSheetImport : public iface::import_sheet {
public:
  TSheetImport(sheet::TWorkbook& iBook, std::int32_t iIndex, TSharedStrings& iStrings, std::vector<TNamed>& ioNames)
      : Book(iBook), Index(iIndex), FStrings(iStrings), FFormula(*this), FProperties(*this), FNames(ioNames, iIndex) {}
  sheet::TWorkbook& Book;
  std::int32_t Index;
  // Shared formulas by their index: the cell that holds the text.
  std::map<long, sheet::TCell> Shared;

  iface::import_formula* get_formula() override { return &FFormula; }
  iface::import_sheet_properties* get_sheet_properties() override { return &FProperties; }
  iface::import_named_expression* get_named_expression() override { return &FNames; }
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    // A CSV line ended by CR LF leaves its CR on the last field.
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    Book.SetInput(Index, row, col, s);
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
    if (sindex < FStrings.Strings.size()) Book.SetValue(Index, row, col, sheet::TValue(FStrings.Strings[sindex]));
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override { Book.SetValue(Index, row, col, value); }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override { Book.SetValue(Index, row, col, value); }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                     double second) override {
    Book.SetValue(Index, row, col, DateSerial(year, month, day) + (hour * 3600 + minute * 60 + second) / 86400.0);
  }
  void set_format(ss::row_t, ss::col_t, std::size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
  void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override {
    for (ss::row_t r = 1; r <= range_size; ++r) Book.CopyCell(Index, {src_row, src_col}, Index, {src_row + r, src_col});
  }
  ss::range_size_t get_sheet_size() const override { return {sheet::kRowCount, sheet::kColumnCount}; }

private:
  TSharedStrings& FStrings;
  TFormulaImport FFormula;
  TProperties FProperties;
  TNames FNames;
};

void TFormulaImport::commit() {
  sheet::TWorkbook& book = FSheet.Book;
  if (FText.empty() && FShared >= 0) {
    // A cell of a shared formula: the master's formula moved to this cell.
    const auto master = FSheet.Shared.find(FShared);
    if (master != FSheet.Shared.end()) {
      book.CopyCell(FSheet.Index, master->second, FSheet.Index, {FRow, FColumn});
      return;
    }
  }
  if (!FText.empty() && book.SetFormula(FSheet.Index, FRow, FColumn, FText)) {
    if (FShared >= 0) FSheet.Shared[FShared] = {FRow, FColumn};
    return;
  }
  book.SetValue(FSheet.Index, FRow, FColumn, FResult);
}

void TProperties::set_merge_cell_range(const ss::range_t& range) {
  sheet::TArea area;
  area.Top = range.first.row;
  area.Left = range.first.column;
  area.Bottom = range.last.row;
  area.Right = range.last.column;
  FSheet.Book.Sheet(FSheet.Index).Merges().Add(area);
}

class TFactory : public iface::import_factory {
public:
  explicit TFactory(sheet::TWorkbook& iBook) : FBook(iBook) {}
  TGlobal Global;
  iface::import_global_settings* get_global_settings() override { return &Global; }
  iface::import_shared_strings* get_shared_strings() override { return &FStrings; }
  iface::import_named_expression* get_named_expression() override { return &FBookNames; }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
    FResolver = std::make_unique<TResolver>(FBook, Global.Grammar == ss::formula_grammar_t::ods);
    return FResolver.get();
  }
  iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    std::string caption(name);
    if (caption.empty() || FBook.FindSheet(caption) >= 0) caption = "Sheet" + std::to_string(FSheets.size() + 1);
    const std::int32_t index = FBook.AddSheet(caption);
    if (index < 0) return nullptr;
    FSheets.push_back(std::make_unique<TSheetImport>(FBook, index, FStrings, FNames));
    return FSheets.back().get();
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    const std::int32_t i = FBook.FindSheet(name);
    return i >= 0 && std::size_t(i) < FSheets.size() ? FSheets[std::size_t(i)].get() : nullptr;
  }
  iface::import_sheet* get_sheet(ss::sheet_t sheet_index) override {
    return sheet_index >= 0 && std::size_t(sheet_index) < FSheets.size() ? FSheets[std::size_t(sheet_index)].get()
                                                                         : nullptr;
  }
  void finalize() override {
    // Names once every sheet is there; a name this workbook cannot take is left out.
    for (const TNamed& n : FNames) {
      std::string reference = n.Range || Global.Grammar == ss::formula_grammar_t::ods
                                  ? FromOpenFormula("[" + n.Expression + "]")
                                  : n.Expression;
      if (reference.empty() || reference[0] != '=') reference = "=" + reference;
      const std::int32_t scope = n.Scope == sheet::kOwnSheet ? sheet::kOwnSheet : FBook.Sheet(n.Scope).Id();
      FBook.AddName(n.Name, reference, scope);
    }
  }

private:
  sheet::TWorkbook& FBook;
  TSharedStrings FStrings;
  std::vector<TNamed> FNames;
  TNames FBookNames{FNames, sheet::kOwnSheet};
  std::vector<std::unique_ptr<TSheetImport>> FSheets;
  std::unique_ptr<TResolver> FResolver;
};

bool ReadWithOrcus(TFileKind iKind, const std::string& iPath, sheet::TWorkbook& oBook, std::string& oError) {
  TFactory factory(oBook);
  try {
    if (iKind == fkOds) {
      factory.Global.Grammar = ss::formula_grammar_t::ods;
      orcus::orcus_ods(&factory).read_file(iPath);
    } else if (iKind == fkCsv) {
      orcus::orcus_csv(&factory).read_file(iPath);
    } else {
      orcus::orcus_xlsx(&factory).read_file(iPath);
    }
  } catch (const std::exception& e) {
    oError = e.what();
    return false;
  }
  if (oBook.SheetCount() == 0) {
    oError = "no sheet";
    return false;
  }
  return true;
}

bool ReadWithFreexl(const std::string& iPath, sheet::TWorkbook& oBook, std::string& oError) {
  const void* handle = nullptr;
  if (freexl_open(iPath.c_str(), &handle) != FREEXL_OK) {
    oError = "not an XLS file";
    return false;
  }
  unsigned int sheets = 0;
  freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  bool ok = true;
  for (unsigned short s = 0; s < sheets && ok; ++s) {
    const char* name = nullptr;
    freexl_get_worksheet_name(handle, s, &name);
    std::string caption = name ? name : "";
    if (caption.empty() || oBook.FindSheet(caption) >= 0) caption = "Sheet" + std::to_string(s + 1);
    const std::int32_t index = oBook.AddSheet(caption);
    if (index < 0 || freexl_select_active_worksheet(handle, s) != FREEXL_OK) {
      ok = false;
      break;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    for (unsigned int r = 0; r < rows && r < unsigned(sheet::kRowCount); ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) continue;
        const auto row = std::int32_t(r), col = std::int32_t(c);
        switch (cell.type) {
          case FREEXL_CELL_INT: oBook.SetValue(index, row, col, double(cell.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: oBook.SetValue(index, row, col, cell.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: oBook.SetValue(index, row, col, sheet::TValue(cell.value.text_value)); break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: oBook.SetInput(index, row, col, cell.value.text_value); break;
          default: break;
        }
      }
  }
  freexl_close(handle);
  if (!ok || oBook.SheetCount() == 0) oError = "unreadable sheet";
  return ok && oBook.SheetCount() > 0;
}

}  // namespace

TFileKind FileKindOf(const std::string& iPath) {
  const std::size_t dot = iPath.find_last_of('.');
  const std::size_t slash = iPath.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fkUnknown;
  static const std::map<std::string, TFileKind> kinds{
      {"xlsx", fkXlsx}, {"xltx", fkXltx}, {"ods", fkOds},   {"csv", fkCsv},  {"xls", fkXls},
      {"xlt", fkXlt},   {"txt", fkTxt},   {"html", fkHtml}, {"htm", fkHtml}, {"xml", fkXml}};
  const auto it = kinds.find(Lower(iPath.substr(dot + 1)));
  return it == kinds.end() ? fkUnknown : it->second;
}

bool CanImport(TFileKind iKind) {
  return iKind == fkXlsx || iKind == fkXltx || iKind == fkOds || iKind == fkCsv || iKind == fkXls || iKind == fkXlt;
}

bool ImportFile(const std::string& iPath, sheet::TWorkbook& ioBook, std::string& oError) {
  oError.clear();
  const TFileKind kind = FileKindOf(iPath);
  if (!CanImport(kind)) {
    oError = "Unable to import file: unknown file kind";
    return false;
  }
  // The workbook is emptied and read into; a read that fails gives it back its own text.
  const std::string before = sheet::WriteBookData(ioBook);
  const bool autoCalc = ioBook.AutoCalc;
  ioBook.AutoCalc = false;
  {
    const sheet::TWorkbook empty(&ioBook.Functions());
    sheet::ReadBookData(sheet::WriteBookData(empty), ioBook);
  }
  while (ioBook.SheetCount() > 0) ioBook.RemoveSheet(ioBook.SheetCount() - 1);
  std::string why;
  const bool ok =
      kind == fkXls || kind == fkXlt ? ReadWithFreexl(iPath, ioBook, why) : ReadWithOrcus(kind, iPath, ioBook, why);
  if (!ok) {
    sheet::ReadBookData(before, ioBook);
    ioBook.AutoCalc = autoCalc;
    if (autoCalc) ioBook.RecalculateAll();
    oError = "Unable to import file" + (why.empty() ? std::string() : ": " + why);
    return false;
  }
  ioBook.AutoCalc = autoCalc;
  ioBook.RecalculateAll();
  return true;
}

}  // namespace zelq::sheetio
