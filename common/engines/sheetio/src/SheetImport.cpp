// Reading a workbook file: orcus fills a workbook of our own through the factory below (every
// sheet, cell, formula with its result, merge and name), freexl gives the values of XLS and XLT.
// The file is read into a workbook apart; only a whole read replaces the caller's.
#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include "zelq/sheet/BookData.h"
#include "zelq/sheetio/SheetIO.h"

namespace zelq::sheetio {

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace {

// The cast through unsigned char matters: std::tolower is undefined for a negative value other
// than EOF, which a plain char above 127 may be.
std::string Lower(std::string iText) {
  std::transform(iText.begin(), iText.end(), iText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return iText;
}

// The days since 1899-12-30 of a civil date, as the 1900 date system counts them.
double DateSerial(int iYear, int iMonth, int iDay) {
  // The year is taken to begin in March, so January and February belong to the year before and a
  // leap day falls at the year's end, where it shifts no later month.
  const int y = iYear - (iMonth <= 2 ? 1 : 0);
  // Rounds down for negative years too, so yoe below stays within 0 to 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Days since 1 March: the 153 / 5 step gives the 31 and 30 day pattern of the months from March
  // on.
  const int doy = (153 * (iMonth + (iMonth > 2 ? -3 : 9)) + 2) / 5 + iDay - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years. Traced for 1970-01-01: y 1969, era 4, yoe 369, doy
  // 306, doe 135080, so days is 584388 + 135080 - 719468 = 0 and the serial is 25569. For
  // 2024-03-01, days is 19783 and the serial 45352.
  const long days = long(era) * 146097 + doe - 719468;  // since 1970-01-01
  return double(days + 25569);
}

// An OpenFormula expression in the A1 form: "of:=" gone, "[.A1:.B2]" → "A1:B2",
// "[$'My sheet'.$A$1]" → "'My sheet'!$A$1", "[Sheet1.A1:Sheet1.B2]" → "Sheet1!A1:B2".
std::string FromOpenFormula(std::string_view iText) {
  // Just the "of:" goes; the "=" after it stays in the output, as do the parts of the formula
  // outside brackets.
  if (iText.substr(0, 3) == "of:") iText.remove_prefix(3);
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    // Inside a string literal a bracket is plain text. A doubled quote within the literal flips
    // the flag twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted || c != '[') {
      out += c;
      continue;
    }
    const std::size_t end = iText.find(']', i);
    // A bracket that is never closed is no reference: the rest of the text is copied as it stands.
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
    // One turn for each part between colons. The "<=" lets an empty reference through once, and
    // the break below ends the loop at the last part.
    while (from <= ref.size()) {
      std::size_t colon = ref.find(':', from);
      if (colon == std::string_view::npos) colon = ref.size();
      std::string_view part = ref.substr(from, colon - from);
      // The last dot outside quotes parts the sheet from the cell, so in "'a.b'.C1" the sheet is
      // "'a.b'" and the cell "C1".
      std::size_t dot = std::string_view::npos;
      bool inQuote = false;
      for (std::size_t k = 0; k < part.size(); ++k) {
        if (part[k] == '\'') inQuote = !inQuote;
        if (part[k] == '.' && !inQuote) dot = k;
      }
      std::string_view partSheet = dot == std::string_view::npos ? std::string_view() : part.substr(0, dot);
      // The dollar before a sheet name has no place in the A1 form; those of the cell are kept, as
      // they mark it absolute.
      if (!partSheet.empty() && partSheet.front() == '$') partSheet.remove_prefix(1);
      // The sheet is taken from the first part alone; one named again after the colon is dropped,
      // because the A1 form writes it once in front of the whole range.
      if (first && !partSheet.empty()) sheet = std::string(partSheet);
      if (!first) rest += ':';
      rest += std::string(dot == std::string_view::npos ? part : part.substr(dot + 1));
      first = false;
      if (colon == ref.size()) break;
      from = colon + 1;
    }
    out += sheet.empty() ? rest : sheet + "!" + rest;
    // Leaves i on the closing bracket, so the loop's own step goes on behind it.
    i = end;
  }
  return out;
}

// The file's string table. Text cells name their string by its position here, so append keeps
// duplicates: leaving one out would shift the position of the strings after it.
class TSharedStrings : public iface::import_shared_strings {
public:
  std::vector<std::string> Strings;
  // Holds just the strings that came through add; one stored by append is not found here, and add
  // then stores it a second time.
  std::unordered_map<std::string, std::size_t> Index;
  // The text of a string given in formatted runs, gathered until commit_segments. The setters for
  // a run's font do nothing, so the runs become one plain string.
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
    // Without this the next formatted string would begin with the text of this one.
    Segments.clear();
    return i;
  }
};

// A defined name as the file gives it. It waits in the factory's list until finalize, since its
// reference may point to a sheet that has not been read yet.
struct TNamed {
  std::string Name, Expression;
  std::int32_t Scope = sheet::kOwnSheet;  // sheet index, or the whole workbook
  bool Range = false;                     // an ODS range text
};

// Collects names for one scope, either the workbook or one sheet. The instances of a read share
// one list, and the scope stored with each name tells them apart.
class TNames : public iface::import_named_expression {
public:
  TNames(std::vector<TNamed>& ioNames, std::int32_t iScope) : FNames(ioNames), FScope(iScope) {}
  void set_base_position(const ss::src_address_t&) override {}
  void set_named_expression(std::string_view name, std::string_view expression) override {
    // Nothing reaches the list before commit, and a second set call before it replaces the first.
    FPending = {std::string(name), std::string(expression), FScope, false};
  }
  void set_named_range(std::string_view name, std::string_view range) override {
    FPending = {std::string(name), std::string(range), FScope, true};
  }
  void commit() override {
    // A commit with no name set adds nothing.
    if (!FPending.Name.empty()) FNames.push_back(FPending);
    FPending = {};
  }

private:
  std::vector<TNamed>& FNames;
  std::int32_t FScope;
  TNamed FPending;
};

// Settings of the whole file, of which the formula grammar alone is kept. The factory consults it
// when it makes a resolver and when it turns names into references at the end.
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
  // iOds says that addresses come in the OpenFormula form and must be rewritten before they are
  // parsed. The workbook is needed to turn a sheet's caption into its index.
  TResolver(const sheet::TWorkbook& iBook, bool iOds) : FBook(iBook), FOds(iOds) {}
  ss::src_address_t resolve_address(std::string_view address) override { return resolve_range(address).first; }
  ss::src_range_t resolve_range(std::string_view range) override {
    // The brackets are put on because FromOpenFormula rewrites bracketed text only:
    // "$Data.$A$1:.$B$2" becomes "Data!$A$1:$B$2".
    std::string text = FOds ? FromOpenFormula("[" + std::string(range) + "]") : std::string(range);
    std::int32_t sheetIndex = 0;
    // The last "!" is the separator, so one inside a quoted caption does no harm. With none in the
    // text the address is on sheet 0.
    if (const std::size_t bang = text.rfind('!'); bang != std::string::npos) {
      std::string caption = text.substr(0, bang);
      if (caption.size() >= 2 && caption.front() == '\'' && caption.back() == '\'')
        caption = caption.substr(1, caption.size() - 2);
      // A caption that is not found gives a negative index, which is raised to sheet 0.
      sheetIndex = std::max(0, FBook.FindSheet(caption));
      text = text.substr(bang + 1);
    }
    const std::optional<sheet::TArea> area = sheet::ParseAreaA1(text);
    // The return type has no value for failure, so text that is no area ends in an exception.
    if (!area) throw std::invalid_argument("unreadable reference " + std::string(range));
    return {{sheetIndex, area->Top, area->Left}, {sheetIndex, area->Bottom, area->Right}};
  }

private:
  const sheet::TWorkbook& FBook;
  bool FOds;
};

// The file's fonts, fills, borders, number formats and cell formats, each kept as orcus commits
// it; a cell format becomes one of the workbook's interned styles when a cell first names it.
class TStyles : public iface::import_styles {
public:
  // iNumberFormatsById is true for all kinds but ODS. It settles two things: whether number
  // formats are found by identifier or by position, and which lists StyleOf goes through.
  TStyles(sheet::TWorkbook& iBook, bool iNumberFormatsById) : FBook(iBook), FById(iNumberFormatsById) {}

  // Underline and strike-out of the file's fonts in their order, read from the package where
  // orcus does not pass them on (XLSX); each adds to what orcus says of the font.
  struct TFontLines {
    bool Underline = false, StrikeOut = false;
  };
  // Must be filled before orcus reads the file, as commit_font looks into it for each font. It
  // stays empty for ODS and CSV, where orcus's word on the font stands alone.
  std::vector<TFontLines> FontLines;

  // Queues a format for Apply. The area is inclusive at both ends, and the format number is looked
  // up then, not now.
  void Later(std::int32_t iSheet, const sheet::TArea& iArea, std::size_t iXf) {
    FLater.push_back({iSheet, iArea, iXf});
  }

  // A format over whole rows or columns would be a million cells: only the cells that hold
  // something take it.
  void Apply() {
    // Taken in the order they came, so where two areas overlap the later one is set last.
    for (const TLater& l : FLater) {
      const std::uint32_t style = StyleOf(l.Xf);
      // Style 0 means none: a format number the file never defined leaves the cells untouched.
      if (!style) continue;
      // A format on a single cell is set even if the cell is empty, so a coloured blank cell keeps
      // its look.
      if (l.Area.Top == l.Area.Bottom && l.Area.Left == l.Area.Right) {
        FBook.SetStyle(l.Sheet, l.Area.Top, l.Area.Left, style);
        continue;
      }
      const std::optional<sheet::TArea> used = FBook.Sheet(l.Sheet).UsedArea();
      if (!used) continue;
      // The loops run over what the area and the used range share: a format on a whole column of a
      // sheet with ten used rows looks at ten cells.
      for (std::int32_t r = std::max(l.Area.Top, used->Top); r <= std::min(l.Area.Bottom, used->Bottom); ++r)
        for (std::int32_t c = std::max(l.Area.Left, used->Left); c <= std::min(l.Area.Right, used->Right); ++c)
          if (FBook.Sheet(l.Sheet).Find(r, c)) FBook.SetStyle(l.Sheet, r, c, style);
    }
    // Emptied so that a second Apply would not go through the same formats again.
    FLater.clear();
  }

  // An ODS cell style by its name (a column's default cell style), 0 for none.
  std::uint32_t StyleNamed(const std::string& iName) {
    // The name leads to a position among the cell styles, which is the number StyleOf expects for
    // ODS.
    const auto it = FCellStylesByName.find(iName);
    return it == FCellStylesByName.end() ? 0 : StyleOf(it->second);
  }

  // XLSX cells name a cell format; ODS cells name a cell style, which names a style format.
  std::uint32_t StyleOf(std::size_t iXf) {
    // XLSX goes straight to the cell format. ODS takes two steps, each checked against its list:
    // number 2 with FCellStyles[2] = 5 ends at FStyleXfs[5]. A number outside the lists gives
    // style 0.
    const TXf* format = FById ? (iXf < FXfs.size() ? &FXfs[iXf] : nullptr)
                        : iXf < FCellStyles.size() && FCellStyles[iXf] < FStyleXfs.size() ? &FStyleXfs[FCellStyles[iXf]]
                                                                                          : nullptr;
    if (!format) return 0;
    // The result is kept per number, so the fonts, fills and other lists must be complete before
    // the first call; what is committed afterwards would not reach a style already made.
    const auto made = FMade.find(iXf);
    if (made != FMade.end()) return made->second;
    const TXf& xf = *format;
    sheet::TStyle style;
    style.Format = NumberFormat(xf.NumberFormat);
    // "General" and no format at all mean the same; storing both as empty text lets them become
    // one style.
    if (style.Format == "General") style.Format.clear();
    // An index past the list leaves the style's own defaults standing; the fills, borders and
    // protections below are treated alike.
    if (xf.Font < FFonts.size()) {
      const TFont& font = FFonts[xf.Font];
      // What every cell shares with the file's first font is the workbook's own font.
      const TFont* base = FFonts.empty() ? nullptr : &FFonts.front();
      // If the first font is Calibri 11 and this one Calibri 14, the name stays unset and only the
      // size 14 is stored. Bold, italic, the lines and the colour are taken over without such a
      // comparison.
      if (!base || font.Name != base->Name) style.FontName = font.Name;
      // Sizes become whole points here, so 10.5 is stored as 11.
      if (!base || font.Size != base->Size) style.FontSize = std::int32_t(std::lround(font.Size));
      style.Bold = font.Bold;
      style.Italic = font.Italic;
      style.Underline = font.Underline;
      style.StrikeOut = font.StrikeOut;
      style.FontColor = font.Color;
    }
    if (xf.Fill < FFills.size()) style.FillColor = FFills[xf.Fill];
    if (xf.Border < FBorders.size())
      for (int side = 0; side < 4; ++side) {
        style.Borders[side] = FBorders[xf.Border].Sides[side];
        style.BorderColors[side] = FBorders[xf.Border].Colors[side];
      }
    // A format that names no protection holds an index no list can have, so the style keeps its
    // own defaults for locking and hiding.
    if (xf.Protection < FProtections.size()) {
      style.Locked = FProtections[xf.Protection].first;
      style.HideFormula = FProtections[xf.Protection].second;
    }
    style.HorizontalAlign = xf.Horizontal;
    style.VerticalAlign = xf.Vertical;
    // Equal styles share one entry of the workbook, so several of the file's formats may end in
    // the same index.
    const std::uint32_t index = FBook.Styles().Intern(style);
    FMade.emplace(iXf, index);
    return index;
  }

  void set_font_count(std::size_t) override {}
  // The setters from here on fill a pending entry, field by field; the matching commit adds it to
  // its list and returns the position by which cell formats refer to it.
  void set_font_bold(bool b) override { FFont.Bold = b; }
  void set_font_italic(bool b) override { FFont.Italic = b; }
  void set_font_name(std::string_view s) override { FFont.Name = std::string(s); }
  void set_font_size(double point) override { FFont.Size = point; }
  void set_font_underline(ss::underline_t e) override { FFont.Underline = e != ss::underline_t::none; }
  void set_font_underline_width(ss::underline_width_t) override {}
  void set_font_underline_mode(ss::underline_mode_t) override {}
  void set_font_underline_type(ss::underline_type_t) override {}
  void set_font_underline_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  // The first colour element, alpha, is dropped: Rgb makes each colour opaque.
  void set_font_color(ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override {
    FFont.Color = Rgb(r, g, b);
  }
  void set_strikethrough_style(ss::strikethrough_style_t s) override {
    FFont.StrikeOut = s != ss::strikethrough_style_t::none;
  }
  void set_strikethrough_type(ss::strikethrough_type_t) override {}
  void set_strikethrough_width(ss::strikethrough_width_t) override {}
  void set_strikethrough_text(ss::strikethrough_text_t) override {}
  std::size_t commit_font() override {
    // FFonts.size() is the place this font is about to take, so the two lists must count fonts
    // alike. Fonts beyond the end of FontLines keep what orcus said.
    if (FFonts.size() < FontLines.size()) {
      // Joined with "or", so the package can add a line to the font but not take away one that
      // orcus reported.
      FFont.Underline = FFont.Underline || FontLines[FFonts.size()].Underline;
      FFont.StrikeOut = FFont.StrikeOut || FontLines[FFonts.size()].StrikeOut;
    }
    return Commit(FFonts, FFont);
  }

  void set_fill_count(std::size_t) override {}
  // Any pattern other than solid counts as no fill, and for a solid one the foreground is the
  // colour that shows.
  void set_fill_pattern_type(ss::fill_pattern_t fp) override { FFillSolid = fp == ss::fill_pattern_t::solid; }
  void set_fill_fg_color(ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) override {
    FFillColor = Rgb(r, g, b);
  }
  void set_fill_bg_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  std::size_t commit_fill() override {
    // The colour takes effect only together with a solid pattern, whichever of the two was set
    // first.
    FFills.push_back(FFillSolid ? FFillColor : kNone);
    // Reset by hand, because these two fields are no struct that Commit could clear; a left-over
    // value would colour the next fill.
    FFillSolid = false;
    FFillColor = kNone;
    return FFills.size() - 1;
  }

  void set_border_count(std::size_t) override {}
  void set_border_style(ss::border_direction_t dir, ss::border_style_t style) override {
    // Directions other than the four sides, such as the diagonals, give -1 and are skipped. Each
    // visible line style becomes 1, so thickness and dashes are not kept.
    if (const int side = Side(dir); side >= 0)
      FBorder.Sides[side] = style != ss::border_style_t::none && style != ss::border_style_t::unknown ? 1 : 0;
  }
  void set_border_color(ss::border_direction_t dir, ss::color_elem_t, ss::color_elem_t r, ss::color_elem_t g,
                        ss::color_elem_t b) override {
    if (const int side = Side(dir); side >= 0) FBorder.Colors[side] = Rgb(r, g, b);
  }
  void set_border_width(ss::border_direction_t dir, double width, orcus::length_unit_t) override {
    // ODS gives a border by its width alone.
    if (const int side = Side(dir); side >= 0 && width > 0 && !FBorder.Sides[side]) FBorder.Sides[side] = 1;
  }
  std::size_t commit_border() override { return Commit(FBorders, FBorder); }

  void set_cell_hidden(bool) override {}
  // FProtection holds locked first and formula hidden second, the order in which StyleOf reads
  // them.
  void set_cell_locked(bool b) override { FProtection.first = b; }
  void set_cell_print_content(bool) override {}
  void set_cell_formula_hidden(bool b) override { FProtection.second = b; }
  std::size_t commit_cell_protection() override {
    FProtections.push_back(FProtection);
    // Back to locked and not hidden, so a protection that sets neither comes out that way.
    FProtection = {true, false};
    return FProtections.size() - 1;
  }

  void set_number_format_count(std::size_t) override {}
  void set_number_format_identifier(std::size_t id) override { FFormatId = long(id); }
  void set_number_format_code(std::string_view s) override { FFormatCode = std::string(s); }
  std::size_t commit_number_format() override {
    // Each code is filed twice: by identifier when the file gave one, for XLSX, and by position,
    // for ODS. NumberFormat picks the list that fits the file.
    if (FFormatId >= 0) FFormatsById[std::size_t(FFormatId)] = FFormatCode;
    FFormats.push_back(FFormatCode);
    // -1 marks that no identifier was given; kept from the last format, the old one would be
    // overwritten by the next code.
    FFormatId = -1;
    FFormatCode.clear();
    return FFormats.size() - 1;
  }

  void set_cell_xf_count(std::size_t) override {}
  void set_cell_style_xf_count(std::size_t) override {}
  void set_dxf_count(std::size_t) override {}
  // The indexes set here are the positions the commit functions returned. They are checked later,
  // in StyleOf, and not here.
  void set_xf_font(std::size_t index) override { FXf.Font = index; }
  void set_xf_fill(std::size_t index) override { FXf.Fill = index; }
  void set_xf_border(std::size_t index) override { FXf.Border = index; }
  void set_xf_protection(std::size_t index) override { FXf.Protection = index; }
  void set_xf_number_format(std::size_t index) override { FXf.NumberFormat = index; }
  void set_xf_style_xf(std::size_t) override {}
  void set_xf_apply_alignment(bool) override {}
  // 1 is left, 2 centre and 3 right. All other kinds, such as justified or filled, fall back to 0,
  // the value a format has when it sets no alignment.
  void set_xf_horizontal_alignment(ss::hor_alignment_t align) override {
    switch (align) {
      case ss::hor_alignment_t::left: FXf.Horizontal = 1; break;
      case ss::hor_alignment_t::center: FXf.Horizontal = 2; break;
      case ss::hor_alignment_t::right: FXf.Horizontal = 3; break;
      default: FXf.Horizontal = 0;
    }
  }
  void set_xf_vertical_alignment(ss::ver_alignment_t align) override {
    // 0 is top, 1 middle and 2 anything else, which matches the 2 a new TXf starts with.
    FXf.Vertical = align == ss::ver_alignment_t::top ? 0 : align == ss::ver_alignment_t::middle ? 1 : 2;
  }
  // The three kinds of format are built in the same pending FXf; it is the commit called that
  // decides the list.
  std::size_t commit_cell_xf() override { return Commit(FXfs, FXf); }
  std::size_t commit_cell_style_xf() override { return Commit(FStyleXfs, FXf); }
  // Committing also clears FXf, so the settings of a conditional format do not run into the next
  // cell format.
  std::size_t commit_dxf() override { return Commit(FDxfs, FXf); }

  void set_cell_style_count(std::size_t) override {}
  void set_cell_style_name(std::string_view s) override { FCellStyleName = std::string(s); }
  void set_cell_style_xf(std::size_t index) override { FCellStyleXf = index; }
  void set_cell_style_builtin(std::size_t) override {}
  void set_cell_style_parent_name(std::string_view) override {}
  std::size_t commit_cell_style() override {
    FCellStyles.push_back(FCellStyleXf);
    // Stores the position just pushed. A name that comes twice leads to the later style.
    if (!FCellStyleName.empty()) FCellStylesByName[FCellStyleName] = FCellStyles.size() - 1;
    FCellStyleName.clear();
    // The next cell style points to style format 0 unless it names another.
    FCellStyleXf = 0;
    return FCellStyles.size() - 1;
  }

private:
  // The colour of a font that names none and of a fill that is not solid.
  static constexpr std::uint32_t kNone = 0xFF000000u;
  struct TFont {
    std::string Name;
    double Size = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    std::uint32_t Color = kNone;
  };
  struct TBorder {
    std::uint8_t Sides[4] = {0, 0, 0, 0};
    std::uint32_t Colors[4] = {0, 0, 0, 0};
  };
  struct TXf {
    // The largest index stands for "no protection named", as no list reaches it. The other members
    // start at 0, the first entry of their lists.
    std::size_t Font = 0, Fill = 0, Border = 0, Protection = std::size_t(-1), NumberFormat = 0;
    std::uint8_t Horizontal = 0, Vertical = 2;
  };

  // Adds the pending entry, puts a fresh one in its place so nothing carries over, and returns the
  // new entry's position.
  template <typename T>
  static std::size_t Commit(std::vector<T>& ioList, T& ioPending) {
    ioList.push_back(ioPending);
    ioPending = T();
    return ioList.size() - 1;
  }
  static std::uint32_t Rgb(ss::color_elem_t r, ss::color_elem_t g, ss::color_elem_t b) {
    // Packs alpha, red, green and blue from the top byte down: 0x12, 0x34 and 0x56 give
    // 0xFF123456.
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
  }
  // Our order: left, top, right, bottom.
  static int Side(ss::border_direction_t iDirection) {
    switch (iDirection) {
      case ss::border_direction_t::left: return 0;
      case ss::border_direction_t::top: return 1;
      case ss::border_direction_t::right: return 2;
      case ss::border_direction_t::bottom: return 3;
      default: return -1;
    }
  }
  // XLSX names a format by its identifier, the built-in ones without a code of their own; ODS by
  // the order it gave them in.
  std::string NumberFormat(std::size_t iIndex) const {
    // For ODS the number is a position, and one past the list gives an empty text.
    if (!FById) return iIndex < FFormats.size() ? FFormats[iIndex] : std::string();
    // A code the file itself gives for an identifier goes before the built-in one of the same
    // number.
    const auto own = FFormatsById.find(iIndex);
    if (own != FFormatsById.end()) return own->second;
    // Identifiers that are not listed, 0 among them, end as empty text, which StyleOf treats like
    // "General". The backslash in format 13 keeps the two question marks and the slash after them
    // from being read as a trigraph.
    static const std::map<std::size_t, std::string> kBuiltIn{{1, "0"},
                                                             {2, "0.00"},
                                                             {3, "#,##0"},
                                                             {4, "#,##0.00"},
                                                             {9, "0%"},
                                                             {10, "0.00%"},
                                                             {11, "0.00E+00"},
                                                             {12, "# ?/?"},
                                                             {13, "# ?\?/??"},
                                                             {14, "m/d/yyyy"},
                                                             {15, "d-mmm-yy"},
                                                             {16, "d-mmm"},
                                                             {17, "mmm-yy"},
                                                             {18, "h:mm AM/PM"},
                                                             {19, "h:mm:ss AM/PM"},
                                                             {20, "h:mm"},
                                                             {21, "h:mm:ss"},
                                                             {22, "m/d/yyyy h:mm"},
                                                             {37, "#,##0 ;(#,##0)"},
                                                             {38, "#,##0 ;[Red](#,##0)"},
                                                             {39, "#,##0.00;(#,##0.00)"},
                                                             {40, "#,##0.00;[Red](#,##0.00)"},
                                                             {45, "mm:ss"},
                                                             {46, "[h]:mm:ss"},
                                                             {47, "mm:ss.0"},
                                                             {48, "##0.0E+0"},
                                                             {49, "@"}};
    const auto builtIn = kBuiltIn.find(iIndex);
    return builtIn == kBuiltIn.end() ? std::string() : builtIn->second;
  }

  sheet::TWorkbook& FBook;
  bool FById;
  TFont FFont;
  std::vector<TFont> FFonts;
  bool FFillSolid = false;
  std::uint32_t FFillColor = kNone;
  std::vector<std::uint32_t> FFills;
  TBorder FBorder;
  std::vector<TBorder> FBorders;
  // Locked, then formula hidden; it starts as commit_cell_protection leaves it.
  std::pair<bool, bool> FProtection{true, false};
  std::vector<std::pair<bool, bool>> FProtections;
  // The identifier of the pending number format, -1 while none is set.
  long FFormatId = -1;
  std::string FFormatCode;
  std::vector<std::string> FFormats;
  std::map<std::size_t, std::string> FFormatsById;
  TXf FXf;
  std::vector<TXf> FXfs, FStyleXfs, FDxfs;
  std::size_t FCellStyleXf = 0;
  std::vector<std::size_t> FCellStyles;  // the style format of each cell style
  std::string FCellStyleName;
  std::map<std::string, std::size_t> FCellStylesByName;
  // Styles already made, by the format number that was passed to StyleOf.
  std::unordered_map<std::size_t, std::uint32_t> FMade;
  // A format waiting for Apply: the sheet's index, the inclusive area and the file's format
  // number.
  struct TLater {
    std::int32_t Sheet;
    sheet::TArea Area;
    std::size_t Xf;
  };
  std::vector<TLater> FLater;
};

// The formula and property importers refer back to their sheet, while the sheet holds them by
// value. Declared here, it lets them keep a reference; their bodies that use it come after its
// definition.
class TSheetImport;

// A formula in the cell it was given, with the result the file kept for it: the result stands
// when the formula cannot be read here.
class TFormulaImport : public iface::import_formula {
public:
  explicit TFormulaImport(TSheetImport& iSheet) : FSheet(iSheet) {}
  // One importer serves all formulas of a sheet, so a new position must wipe the text, shared
  // index and result of the cell before.
  void set_position(ss::row_t row, ss::col_t col) override {
    FRow = row;
    FColumn = col;
    FText.clear();
    FShared = -1;
    FResult = {};
  }
  void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override {
    // OpenFormula is rewritten in the A1 form; text in the other grammars is passed on as it came.
    FText = grammar == ss::formula_grammar_t::ods ? FromOpenFormula(formula) : std::string(formula);
  }
  void set_shared_formula_index(std::size_t index) override { FShared = long(index); }
  // The last result given before commit is the one that counts, whatever its type.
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
  // -1 for a formula that is not shared.
  long FShared = -1;
  sheet::TValue FResult;
};

class TProperties : public iface::import_sheet_properties {
public:
  // iSizes false: the sizes are read apart (ODS).
  TProperties(TSheetImport& iSheet, bool iSizes) : FSheet(iSheet), FSizes(iSizes) {}
  // A hidden column or row may come with no size (libxlsxwriter writes a hidden column of the
  // default width as 0): it keeps the default one.
  void set_column_width(ss::col_t col, double width, orcus::length_unit_t unit) override;
  void set_column_hidden(ss::col_t col, bool hidden) override;
  void set_row_height(ss::row_t row, double height, orcus::length_unit_t unit) override;
  void set_row_hidden(ss::row_t row, bool hidden) override;
  void set_merge_cell_range(const ss::range_t& range) override;

private:
  TSheetImport& FSheet;
  bool FSizes;
};

// Takes one sheet's cells, formulas, sizes, merges and names from orcus. Its formula and property
// members hold a reference to this very object, so it must not be moved; the factory keeps it
// behind a pointer.
class TSheetImport : public iface::import_sheet {
public:
  TSheetImport(sheet::TWorkbook& iBook, std::int32_t iIndex, TSharedStrings& iStrings, TStyles& iStyles,
               std::vector<TNamed>& ioNames, const TExchangeTexts& iTexts, bool iOds)
      : Book(iBook),
        Index(iIndex),
        FTexts(iTexts),
        FStrings(iStrings),
        FStyles(iStyles),
        FFormula(*this),
        FProperties(*this, !iOds),
        FNames(ioNames, iIndex) {}
  sheet::TWorkbook& Book;
  // The sheet's index in the workbook, used for each write.
  std::int32_t Index;
  // Shared formulas by their index: the cell that holds the text.
  std::map<long, sheet::TCell> Shared;
  // The columns the file gives a width of their own; the others take the sheet's default.
  std::vector<bool> WidthGiven;

  iface::import_formula* get_formula() override { return &FFormula; }
  iface::import_sheet_properties* get_sheet_properties() override { return &FProperties; }
  iface::import_named_expression* get_named_expression() override { return &FNames; }
  // Text whose type the file does not tell, as in CSV.
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
    // The caller's number reader, if one is set, goes first. What it does not accept goes to
    // SetInput, which takes the text as typed input.
    const std::optional<double> number = FTexts.Number ? FTexts.Number(s) : std::nullopt;
    if (number)
      Book.SetValue(Index, row, col, *number);
    else
      Book.SetInput(Index, row, col, s);
  }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
    // An index past the string table leaves the cell as it is. The string is set as a value and
    // not through SetInput, so a text cell is not read as typed input.
    if (sindex < FStrings.Strings.size()) Book.SetValue(Index, row, col, sheet::TValue(FStrings.Strings[sindex]));
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override { Book.SetValue(Index, row, col, value); }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override { Book.SetValue(Index, row, col, value); }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                     double second) override {
    // Whole days with the time as a fraction of a day: 1970-01-01 18:00 is 25569 + 64800 / 86400 =
    // 25569.75.
    Book.SetValue(Index, row, col, DateSerial(year, month, day) + (hour * 3600 + minute * 60 + second) / 86400.0);
  }
  // XLSX gives its styles after the sheets: the formats are taken once the whole file is read.
  void set_format(ss::row_t row, ss::col_t col, std::size_t xf_index) override {
    FStyles.Later(Index, {row, col, row, col}, xf_index);
  }
  void set_format(ss::row_t row_start, ss::col_t col_start, ss::row_t row_end, ss::col_t col_end,
                  std::size_t xf_index) override {
    FStyles.Later(Index, {row_start, col_start, row_end, col_end}, xf_index);
  }
  // range_size counts the cells below the source and not the source itself: from row 4 with size
  // 3, rows 5, 6 and 7 are filled.
  void fill_down_cells(ss::row_t src_row, ss::col_t src_col, ss::row_t range_size) override {
    for (ss::row_t r = 1; r <= range_size; ++r) Book.CopyCell(Index, {src_row, src_col}, Index, {src_row + r, src_col});
  }
  ss::range_size_t get_sheet_size() const override { return {sheet::kRowCount, sheet::kColumnCount}; }

private:
  const TExchangeTexts& FTexts;
  TSharedStrings& FStrings;
  TStyles& FStyles;
  TFormulaImport FFormula;
  TProperties FProperties;
  TNames FNames;
};

// Tries in turn the shared formula, the cell's own text and the stored result. The first that
// works fills the cell.
void TFormulaImport::commit() {
  sheet::TWorkbook& book = FSheet.Book;
  if (FText.empty() && FShared >= 0) {
    // A cell of a shared formula: the master's formula moved to this cell.
    const auto master = FSheet.Shared.find(FShared);
    // With no master on record the code goes on to the end, and the cell gets the result from the
    // file.
    if (master != FSheet.Shared.end()) {
      book.CopyCell(FSheet.Index, master->second, FSheet.Index, {FRow, FColumn});
      return;
    }
  }
  // SetFormula's false means the text could not be taken.
  if (!FText.empty() && book.SetFormula(FSheet.Index, FRow, FColumn, FText)) {
    // Recorded only after the formula was accepted. If the master's text is refused, the cells
    // that share it find no entry and keep their own stored results.
    if (FShared >= 0) FSheet.Shared[FShared] = {FRow, FColumn};
    return;
  }
  // Reached also with no result set; FResult is then the empty value.
  book.SetValue(FSheet.Index, FRow, FColumn, FResult);
}

// A length in the sheet's pixels at 96 an inch; -1 for a unit that is none of these. XLSX gives
// a column's width in Excel's characters (the export's ColumnCharacters), which Excel shows as
// trunc((256 w + trunc(128 / 7)) / 256 * 7) pixels of its Calibri 11.
std::int32_t Pixels(double iLength, orcus::length_unit_t iUnit) {
  // The limit keeps the largest product below, 1e6 inches at 96 pixels, at 96 million and so
  // within 32 bits. Infinity and NaN are refused as well, since they cannot be converted to an
  // integer.
  if (!std::isfinite(iLength) || iLength < 0 || iLength > 1e6) return -1;
  switch (iUnit) {
    // The 18 is trunc(128 / 7). A width of 9.140625 gives (2340 + 18) / 256 * 7 = 64.48, cut to 64
    // pixels.
    case orcus::length_unit_t::xlsx_column_digit: return std::int32_t(std::trunc((256 * iLength + 18) / 256 * 7));
    case orcus::length_unit_t::inch: return std::int32_t(std::lround(iLength * 96));
    case orcus::length_unit_t::centimeter: return std::int32_t(std::lround(iLength * 96 / 2.54));
    case orcus::length_unit_t::millimeter: return std::int32_t(std::lround(iLength * 96 / 25.4));
    // 72 points to the inch: a row of 15 points is 20 pixels high.
    case orcus::length_unit_t::point: return std::int32_t(std::lround(iLength * 96 / 72));
    case orcus::length_unit_t::twip: return std::int32_t(std::lround(iLength * 96 / 1440));
    case orcus::length_unit_t::pixel: return std::int32_t(std::lround(iLength));
    default: return -1;
  }
}

void TProperties::set_column_width(ss::col_t col, double width, orcus::length_unit_t unit) {
  // For ODS the size counts as unknown here, because ReadOdsExtras sets the lines' sizes after the
  // read.
  const std::int32_t pixels = FSizes ? Pixels(width, unit) : -1;
  // A zero or unreadable width is not set, so the column keeps the default size and has one to
  // show when it is unhidden.
  if (pixels > 0) FSheet.Book.Sheet(FSheet.Index).Columns().SetSize(col, pixels);
  // A hidden column written with no width takes the sheet's default like the others.
  if (width > 0 && col >= 0 && col < sheet::kColumnCount) {
    // Sized in full at the first width; on later calls the resize changes nothing. ReadXlsxExtras
    // asks for these marks so as not to put the sheet's default over a column's own width.
    FSheet.WidthGiven.resize(sheet::kColumnCount);
    FSheet.WidthGiven[std::size_t(col)] = true;
  }
}

void TProperties::set_column_hidden(ss::col_t col, bool hidden) {
  // Only hiding is passed on; false does not make a hidden column visible again.
  if (hidden) FSheet.Book.Sheet(FSheet.Index).Columns().SetHidden(col, true);
}

void TProperties::set_row_height(ss::row_t row, double height, orcus::length_unit_t unit) {
  const std::int32_t pixels = FSizes ? Pixels(height, unit) : -1;
  if (pixels > 0) FSheet.Book.Sheet(FSheet.Index).Rows().SetSize(row, pixels);
}

void TProperties::set_row_hidden(ss::row_t row, bool hidden) {
  if (hidden) FSheet.Book.Sheet(FSheet.Index).Rows().SetHidden(row, true);
}

// Both corners are taken over as they are, since the area counts its last row and column as part
// of it.
void TProperties::set_merge_cell_range(const ss::range_t& range) {
  sheet::TArea area;
  area.Top = range.first.row;
  area.Left = range.first.column;
  area.Bottom = range.last.row;
  area.Right = range.last.column;
  FSheet.Book.Sheet(FSheet.Index).Merges().Add(area);
}

// What orcus writes into for one read. It owns the string table, the styles, the list of names and
// the sheet importers, and hands out pointers to them, so it must outlive the read.
class TFactory : public iface::import_factory {
public:
  // The exchange texts' numbers are read only in what orcus hands over as typed (CSV).
  TFactory(sheet::TWorkbook& iBook, bool iOds, const TExchangeTexts& iTexts)
      : FBook(iBook), FStyles(iBook, !iOds), FTexts(iTexts), FOds(iOds) {}
  // For ODS the grammar is set here before the read starts, as the resolver and finalize depend on
  // it.
  TGlobal Global;
  TStyles& Styles() { return FStyles; }
  iface::import_global_settings* get_global_settings() override { return &Global; }
  iface::import_shared_strings* get_shared_strings() override { return &FStrings; }
  iface::import_styles* get_styles() override { return &FStyles; }
  iface::import_named_expression* get_named_expression() override { return &FBookNames; }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override {
    // Made anew at each request so that it follows the grammar in force at that time. The factory
    // owns it, and the next request replaces it.
    FResolver = std::make_unique<TResolver>(FBook, Global.Grammar == ss::formula_grammar_t::ods);
    return FResolver.get();
  }
  iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    std::string caption(name);
    // A sheet with no name, or with one already taken, is called by its place: the third sheet
    // becomes "Sheet3".
    if (caption.empty() || FBook.FindSheet(caption) >= 0) caption = "Sheet" + std::to_string(FSheets.size() + 1);
    // A negative index means the workbook did not take the sheet; orcus then gets a null pointer.
    const std::int32_t index = FBook.AddSheet(caption);
    if (index < 0) return nullptr;
    // The position in FSheets must equal the sheet's index in the workbook, as both get_sheet
    // functions and WidthGiven rely on it. This holds because ImportFile removes all sheets before
    // the read.
    FSheets.push_back(std::make_unique<TSheetImport>(FBook, index, FStrings, FStyles, FNames, FTexts, FOds));
    return FSheets.back().get();
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    const std::int32_t i = FBook.FindSheet(name);
    return i >= 0 && std::size_t(i) < FSheets.size() ? FSheets[std::size_t(i)].get() : nullptr;
  }
  bool WidthGiven(std::int32_t iSheet, std::int32_t iColumn) const {
    if (iSheet < 0 || std::size_t(iSheet) >= FSheets.size()) return false;
    const std::vector<bool>& given = FSheets[std::size_t(iSheet)]->WidthGiven;
    // The marks are empty for a sheet whose file gave no width at all, so the size is checked
    // first; a negative column turns into a huge number here and also gives false.
    return std::size_t(iColumn) < given.size() && given[std::size_t(iColumn)];
  }
  iface::import_sheet* get_sheet(ss::sheet_t sheet_index) override {
    return sheet_index >= 0 && std::size_t(sheet_index) < FSheets.size() ? FSheets[std::size_t(sheet_index)].get()
                                                                         : nullptr;
  }
  void finalize() override {
    // The queued formats can be resolved now: the lists of styles are complete, and the used range
    // that limits wide formats is final.
    FStyles.Apply();
    // Names once every sheet is there; a name this workbook cannot take is left out.
    for (const TNamed& n : FNames) {
      // The brackets make FromOpenFormula treat a range text as a reference: "$Data.$A$1:.$B$2"
      // becomes "Data!$A$1:$B$2".
      std::string reference = n.Range || Global.Grammar == ss::formula_grammar_t::ods
                                  ? FromOpenFormula("[" + n.Expression + "]")
                                  : n.Expression;
      // AddName is given each reference in the form of a formula, so the "=" is put in front where
      // the file has none.
      if (reference.empty() || reference[0] != '=') reference = "=" + reference;
      // The list keeps a sheet's index, while the workbook scopes a name by the sheet's Id. The
      // value for the whole workbook passes through unchanged.
      const std::int32_t scope = n.Scope == sheet::kOwnSheet ? sheet::kOwnSheet : FBook.Sheet(n.Scope).Id();
      FBook.AddName(n.Name, reference, scope);
    }
  }

private:
  sheet::TWorkbook& FBook;
  TSharedStrings FStrings;
  TStyles FStyles;
  std::vector<TNamed> FNames;
  // Writes workbook-wide names into the same list that the sheets' importers fill with theirs.
  TNames FBookNames{FNames, sheet::kOwnSheet};
  // Held by pointer so that a sheet stays at its address when the vector grows; orcus and the
  // sheet's own members keep pointing to it.
  std::vector<std::unique_ptr<TSheetImport>> FSheets;
  std::unique_ptr<TResolver> FResolver;
  const TExchangeTexts& FTexts;
  bool FOds;
};

// orcus gives no comments: an XLSX package keeps them in a part of each sheet's own, found
// through the package's relations, and their visibility in the sheet's VML drawing.
std::string PartText(zip_t* iZip, const std::string& iName) {
  zip_stat_t stat;
  // A part that is missing or larger than 64 MiB counts as empty. The size is checked before
  // memory is taken for it, and callers find no elements in an empty text.
  if (zip_stat(iZip, iName.c_str(), 0, &stat) != 0 || stat.size > (64u << 20)) return {};
  zip_file_t* in = zip_fopen(iZip, iName.c_str(), 0);
  if (!in) return {};
  std::string text(stat.size, '\0');
  const zip_int64_t got = zip_fread(in, text.data(), stat.size);
  zip_fclose(in);
  // A short or failed read gives nothing at all, so half a part is never parsed.
  return got == zip_int64_t(stat.size) ? text : std::string();
}

std::string XmlUnescaped(std::string_view iText) {
  // The five entities XML itself defines. Others, numeric references included, are copied as they
  // stand.
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string out;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    bool done = false;
    if (iText[i] == '&')
      for (const auto& [entity, c] : kEntities)
        if (iText.substr(i, entity.size()) == entity) {
          out += c;
          // Moves past the entity, so its result is not read again: "&amp;lt;" becomes "&lt;" and
          // not "<".
          i += entity.size() - 1;
          done = true;
          break;
        }
    if (!done) out += iText[i];
  }
  return out;
}

std::string Attribute(std::string_view iTag, std::string_view iName) {
  // The space in front makes the name match whole: asking for "ht" does not stop at a longer name
  // that ends in it. Just values in double quotes are found.
  const std::string key = " " + std::string(iName) + "=\"";
  const std::size_t at = iTag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + key.size(), to = iTag.find('"', from);
  // A missing attribute and an empty one both give an empty text; callers cannot tell them apart.
  return to == std::string_view::npos ? std::string() : XmlUnescaped(iTag.substr(from, to - from));
}

// Each element's opening tag and its content up to the closing tag.
template <typename Each>
void ForEachElement(std::string_view iText, std::string_view iName, Each iEach) {
  const std::string open = "<" + std::string(iName), close = "</" + std::string(iName) + ">";
  // The search goes on right behind the tag's start and not behind its content, so elements of the
  // same name nested inside are visited as well.
  for (std::size_t at = iText.find(open); at != std::string_view::npos; at = iText.find(open, at + 1)) {
    const char next = at + open.size() < iText.size() ? iText[at + open.size()] : '\0';
    // The name must end here: "<sheet" would otherwise also match "<sheets" and "<sheetData".
    if (next != ' ' && next != '>' && next != '/') continue;
    const std::size_t tagEnd = iText.find('>', at);
    if (tagEnd == std::string_view::npos) return;
    // The tag is passed without its ">", so a self-closing one ends in "/". Both views point into
    // iText and must not be kept longer than it.
    const std::string_view tag = iText.substr(at, tagEnd - at);
    std::string_view content;
    if (tag.empty() || tag.back() != '/') {
      // Content ends at the first closing tag of the name, and runs to the end of the text when
      // there is none.
      const std::size_t end = iText.find(close, tagEnd);
      content = iText.substr(tagEnd + 1, end == std::string_view::npos ? std::string_view::npos : end - tagEnd - 1);
    }
    iEach(tag, content);
  }
}

// Targets of a part's relations by their type's last word ("worksheet", "comments", "vmlDrawing").
std::map<std::string, std::string> Relations(zip_t* iZip, const std::string& iPart) {
  // For "xl/workbook.xml" the folder is "xl/", and the relations are read from
  // "xl/_rels/workbook.xml.rels".
  const std::size_t slash = iPart.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : iPart.substr(0, slash + 1);
  std::map<std::string, std::string> out;
  ForEachElement(PartText(iZip, folder + "_rels/" + iPart.substr(folder.size()) + ".rels"), "Relationship",
                 [&](std::string_view iTag, std::string_view) {
                   std::string target = Attribute(iTag, "Target");
                   const std::string type = Attribute(iTag, "Type");
                   if (target.empty()) return;
                   // Targets are relative to the part's folder unless rooted.
                   target = target.front() == '/' ? target.substr(1) : folder + target;
                   while (true) {
                     // Takes out one folder with its "/../" at each turn:
                     // "xl/worksheets/../comments1.xml" has it at 13 and the slash before at 2, so
                     // 14 characters go from 3 on and "xl/comments1.xml" is left.
                     const std::size_t up = target.find("/../");
                     if (up == std::string::npos) break;
                     const std::size_t before = target.rfind('/', up - 1);
                     target.erase(before == std::string::npos ? 0 : before + 1,
                                  up + 4 - (before == std::string::npos ? 0 : before + 1));
                   }
                   // Filed under the Id and under the type's last word in one map. Several sheets
                   // share a type, and the last one wins there, so a sheet must be looked up by
                   // its Id.
                   out[Attribute(iTag, "Id")] = target;
                   out[type.substr(type.rfind('/') + 1)] = target;
                 });
  return out;
}

// An XLSX font's "<u/>" and "<strike/>", by the font's place in the styles part; an element
// whose val says none ("none", "0", "false") leaves the line off.
std::vector<TStyles::TFontLines> ReadXlsxFontLines(const std::string& iPath) {
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), ZIP_RDONLY, &code);
  if (!zip) return {};
  const std::map<std::string, std::string> bookParts = Relations(zip, "xl/workbook.xml");
  const auto part = bookParts.find("styles");
  // Without a relation of type "styles" the usual name of the part is tried.
  const std::string styles = PartText(zip, part == bookParts.end() ? std::string("xl/styles.xml") : part->second);
  // Closes the archive without writing to it. The text read from it is a copy and stays usable.
  zip_discard(zip);
  std::vector<TStyles::TFontLines> out;
  auto on = [](std::string_view iTag) {
    const std::string value = Attribute(iTag, "val");
    // With no val attribute the text is empty, which counts as on: that is the plain "<u/>".
    return value != "none" && value != "0" && value != "false";
  };
  // Only fonts inside the "fonts" element are counted. Conditional formats have font elements of
  // their own elsewhere in the part, and these would put the positions out of step with
  // commit_font.
  ForEachElement(styles, "fonts", [&](std::string_view, std::string_view iFonts) {
    ForEachElement(iFonts, "font", [&](std::string_view, std::string_view iFont) {
      TStyles::TFontLines lines;
      ForEachElement(iFont, "u", [&](std::string_view iTag, std::string_view) { lines.Underline = on(iTag); });
      ForEachElement(iFont, "strike", [&](std::string_view iTag, std::string_view) { lines.StrikeOut = on(iTag); });
      // Pushed for plain fonts too, since the place in the list is what ties an entry to its font.
      out.push_back(lines);
    });
  });
  return out;
}

// The first bytes of a part: what stands before a sheet's cells.
std::string PartHead(zip_t* iZip, const std::string& iName, std::size_t iBytes) {
  zip_file_t* in = zip_fopen(iZip, iName.c_str(), 0);
  if (!in) return {};
  std::string text(iBytes, '\0');
  const zip_int64_t got = zip_fread(in, text.data(), iBytes);
  zip_fclose(in);
  // A part shorter than iBytes is the normal case here, so what was read is kept; an error, -1,
  // gives an empty text.
  text.resize(got > 0 ? std::size_t(got) : 0);
  return text;
}

// A sheet's default column width in pixels, 0 when the sheet gives none: its defaultColWidth
// (characters with the padding, read as a column's width), else its baseColWidth (characters
// of the widest digit), which Excel pads by 5 pixels and rounds up to a multiple of 8.
std::int32_t DefaultColumnPixels(std::string_view iSheetHead) {
  // The format element stands before the cells, so the search stops at them. If no cells begin
  // within the text, the whole of it is searched.
  const std::size_t cells = iSheetHead.find("<sheetData");
  const std::size_t at = iSheetHead.substr(0, cells).find("<sheetFormatPr");
  if (at == std::string_view::npos) return 0;
  const std::string_view tag = iSheetHead.substr(at, iSheetHead.find('>', at) - at);
  auto number = [&](const char* iName) {
    const std::string text = Attribute(tag, iName);
    // from_chars leaves the value alone when it finds no number, so a missing attribute stays at
    // -1 and fails the tests below.
    double value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  if (const double width = number("defaultColWidth"); width > 0)
    return std::max(0, Pixels(width, orcus::length_unit_t::xlsx_column_digit));
  // Whole-number division does the rounding: a base of 8 gives 56 + 5 + 7 = 68, then 68 / 8 = 8
  // and 8 * 8 = 64 pixels.
  if (const double base = number("baseColWidth"); base > 0 && base < 256)
    return (std::int32_t(std::lround(base * 7)) + 5 + 7) / 8 * 8;
  return 0;
}

// The outline levels of a sheet's rows and columns, which orcus does not pass on, and its
// default row height (points), given to the used rows without a height of their own: the
// engine keeps one default height for every sheet, and a million rows of their own would make
// the saved workbook a million lines. Levels beyond 7 are taken as 7; rows and columns past
// the sheet's end are left out.
void ReadXlsxLines(std::string_view iSheet, sheet::TSheet& ioSheet) {
  auto number = [](std::string_view iTag, const char* iName, std::int64_t iDefault) {
    const std::string text = Attribute(iTag, iName);
    // Stays at the default when the attribute is missing or holds no number.
    std::int64_t value = iDefault;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  auto level = [&](std::string_view iTag) {
    return std::uint8_t(std::clamp<std::int64_t>(number(iTag, "outlineLevel", 0), 0, 7));
  };
  // Empty until the first row with a height of its own, which spares the memory for sheets that
  // have none.
  std::vector<bool> heightGiven;
  std::int64_t row = 0;
  // One pass over all tags in file order, because a row without a number takes its place from the
  // row before it.
  for (std::size_t at = iSheet.find("<"); at != std::string_view::npos; at = iSheet.find('<', at + 1)) {
    const std::size_t end = iSheet.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = iSheet.substr(at, end - at);
    auto named = [&](std::string_view iName) {
      // The name must be followed by the tag's end, a space or a slash, so "<cols>" is not taken
      // for "<col>". A closing tag has its slash where the name should begin and does not match.
      return tag.substr(1, iName.size()) == iName &&
             (tag.size() == iName.size() + 1 || tag[iName.size() + 1] == ' ' || tag[iName.size() + 1] == '/');
    };
    if (named("col")) {
      // Columns are counted from 1 and both ends belong to the range: min 2 and max 4 are the
      // indexes 1 to 3. The limits keep a range from running past the sheet.
      const std::int64_t first = std::max<std::int64_t>(number(tag, "min", 0), 1);
      const std::int64_t last = std::min<std::int64_t>(number(tag, "max", first), sheet::kColumnCount);
      if (const std::uint8_t l = level(tag))
        for (std::int64_t c = first; c <= last; ++c) ioSheet.Columns().SetLevel(std::int32_t(c - 1), l);
    } else if (named("row")) {
      // Set before the range check, so the count goes on from the number the file gave even when
      // that row is skipped.
      row = number(tag, "r", row + 1);
      if (row < 1 || row > sheet::kRowCount) continue;
      ioSheet.Rows().SetLevel(std::int32_t(row - 1), level(tag));
      // An "ht" attribute marks the row as having its own height, which the default below must not
      // replace. The height itself came through orcus.
      if (!Attribute(tag, "ht").empty()) {
        heightGiven.resize(sheet::kRowCount);
        heightGiven[std::size_t(row - 1)] = true;
      }
    }
  }
  const std::size_t format = iSheet.find("<sheetFormatPr");
  if (format == std::string_view::npos) return;
  const std::string height = Attribute(iSheet.substr(format, iSheet.find('>', format) - format), "defaultRowHeight");
  double points = -1;
  std::from_chars(height.data(), height.data() + height.size(), points);
  const std::int32_t pixels = Pixels(points, orcus::length_unit_t::point);
  const std::optional<sheet::TArea> used = ioSheet.UsedArea();
  // An unreadable or missing height stays at -1 point, for which Pixels returns -1. Nothing is
  // done either when the engine's default is already this height or the sheet holds nothing.
  if (pixels <= 0 || pixels > 65535 || pixels == ioSheet.Rows().DefaultSize() || !used) return;
  // heightGiven may still be empty, so its size is checked before the row is looked up.
  for (std::int32_t r = used->Top; r <= used->Bottom; ++r)
    if (std::size_t(r) >= heightGiven.size() || !heightGiven[std::size_t(r)]) ioSheet.Rows().SetSize(r, pixels);
}

// Where orcus leaves the package's parts unread: the sheets' default column widths (given to
// the columns without a width of their own), outline levels, default row heights and the
// comments.
void ReadXlsxExtras(const std::string& iPath, sheet::TWorkbook& ioBook,
                    const std::function<bool(std::int32_t, std::int32_t)>& iWidthGiven) {
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), ZIP_RDONLY, &code);
  // These extras are no condition for the import: if the package cannot be opened a second time,
  // the workbook stays as orcus filled it.
  if (!zip) return;
  const std::map<std::string, std::string> bookParts = Relations(zip, "xl/workbook.xml");
  std::int32_t index = 0;
  // The sheets are matched to the workbook's by their order in this part. The text is a temporary
  // that lasts until the whole call has ended, so the views into it hold.
  ForEachElement(PartText(zip, "xl/workbook.xml"), "sheet", [&](std::string_view iTag, std::string_view) {
    // Counted before any return, so a sheet that is skipped still takes its number.
    const std::int32_t s = index++;
    const auto part = bookParts.find(Attribute(iTag, "r:id"));
    if (part == bookParts.end() || s >= ioBook.SheetCount()) return;
    sheet::TSizeTree& columns = ioBook.Sheet(s).Columns();
    // The first 64 KiB are enough for what stands before the cells, and reading them alone spares
    // unpacking the whole sheet for it.
    const std::int32_t width = DefaultColumnPixels(PartHead(zip, part->second, 1 << 16));
    // Nothing is to be set when the sheet's width is the engine's default anyway.
    if (width > 0 && width != columns.DefaultSize())
      for (std::int32_t c = 0; c < columns.Count(); ++c)
        if (!iWidthGiven(s, c)) columns.SetSize(c, width);
    // Comes after the orcus read because it needs the sheet's used range.
    ReadXlsxLines(PartText(zip, part->second), ioBook.Sheet(s));
    const std::map<std::string, std::string> sheetParts = Relations(zip, part->second);
    const auto comments = sheetParts.find("comments");
    if (comments == sheetParts.end()) return;
    auto& target = ioBook.Sheet(s).Extras.Comments;
    ForEachElement(PartText(zip, comments->second), "comment", [&](std::string_view iComment, std::string_view iBody) {
      const std::optional<sheet::TArea> at = sheet::ParseAreaA1(Attribute(iComment, "ref"));
      if (!at) return;
      std::string text;
      // A comment's text may be split into formatted runs, each with its own "t"; they are joined
      // without a break.
      ForEachElement(iBody, "t", [&](std::string_view, std::string_view iRun) { text += XmlUnescaped(iRun); });
      // Comments start hidden; the drawing read below turns on those it shows.
      target[{at->Top, at->Left}] = {text, false};
    });
    const auto drawing = sheetParts.find("vmlDrawing");
    if (drawing == sheetParts.end()) return;
    ForEachElement(PartText(zip, drawing->second), "x:ClientData", [&](std::string_view, std::string_view iData) {
      // A note without this element is hidden and keeps the false set above.
      if (iData.find("<x:Visible") == std::string_view::npos) return;
      // The drawing counts rows and columns from 0, like the keys of the comments, so no shift is
      // needed. A note that lacks either stays at -1 and matches no comment.
      std::int32_t row = -1, column = -1;
      ForEachElement(iData, "x:Row",
                     [&](std::string_view, std::string_view v) { row = std::atoi(std::string(v).c_str()); });
      ForEachElement(iData, "x:Column",
                     [&](std::string_view, std::string_view v) { column = std::atoi(std::string(v).c_str()); });
      const auto it = target.find({row, column});
      if (it != target.end()) it->second.Visible = true;
    });
  });
  zip_discard(zip);
}

// An ODF length ("1.5in", "2.54cm", "12pt") in pixels, -1 when unreadable. from_chars, as the
// C library's readers follow the program's locale.
std::int32_t LengthPixels(std::string_view iText) {
  double value = 0;
  const auto [end, error] = std::from_chars(iText.data(), iText.data() + iText.size(), value);
  if (error != std::errc()) return -1;
  static const std::pair<std::string_view, std::pair<double, orcus::length_unit_t>> kUnits[] = {
      {"in", {1, orcus::length_unit_t::inch}},       {"cm", {1, orcus::length_unit_t::centimeter}},
      {"mm", {1, orcus::length_unit_t::millimeter}}, {"pt", {1, orcus::length_unit_t::point}},
      {"pc", {12, orcus::length_unit_t::point}},     {"px", {1, orcus::length_unit_t::pixel}}};
  // What follows the number must be exactly a unit: a bare number or "12 pt" with a space gives
  // -1.
  const std::string_view unit(end, std::size_t(iText.data() + iText.size() - end));
  // The factor covers the unit Pixels does not know: "1pc" is taken as 12 points, which is 16
  // pixels.
  for (const auto& [name, scale] : kUnits)
    if (unit == name) return Pixels(value * scale.first, scale.second);
  return -1;
}

// Sizes and visibility of ODS lines as ODS keeps them: orcus passes on the size of the first of
// repeated lines only and no collapsed line. The rows that fill a sheet to its end keep the
// default: a file gives them the default of the program that wrote it.
class TOdsLines {
public:
  // The index after iRepeat lines from iIndex, at most iCount: a file may repeat without end.
  static std::int32_t Past(std::int32_t iIndex, std::int32_t iRepeat, std::int32_t iCount) {
    // Added in 64 bits, since a repeat near the 32-bit limit would overflow before the cap could
    // act.
    return std::int32_t(std::min<std::int64_t>(std::int64_t(iIndex) + iRepeat, iCount));
  }
  // Each line's cell style: the workbook's interned style of a style's name, 0 for none.
  using TStyleOf = std::function<std::uint32_t(const std::string&)>;
  TOdsLines(sheet::TWorkbook& ioBook, TStyleOf iStyleOf) : FBook(ioBook), FStyleOf(std::move(iStyleOf)) {}
  // Only remembers the name. The properties element inside the style comes later in the text and
  // files its size under it, so the order of the calls must follow the file.
  void Style(std::string_view iTag) { FStyle = Attribute(iTag, "style:name"); }
  // The default row style has no name of its own: it is kept under one no style can have.
  void DefaultStyle(std::string_view iTag) {
    // Default styles of other families leave the remembered name as it is.
    if (Attribute(iTag, "style:family") == "table-row") FStyle = kDefaultRow;
  }
  // Groups nest: a line's level is the number of groups around it, at most 7; a group shown
  // collapsed hides every line in it.
  void Group(bool iRows, std::string_view iTag) {
    std::vector<bool>& groups = iRows ? FRowGroups : FColumnGroups;
    // A group inside a hidden one is stored as hidden too, so looking at the innermost group is
    // enough to tell whether a line shows.
    const bool hidden = Attribute(iTag, "table:display") == "false" || (!groups.empty() && groups.back());
    // A self-closing group has no end tag; pushed, it would stay open around all lines after it.
    if (iTag.empty() || iTag.back() != '/') groups.push_back(hidden);
  }
  void GroupEnd(bool iRows) {
    std::vector<bool>& groups = iRows ? FRowGroups : FColumnGroups;
    // An end tag with no open group is ignored.
    if (!groups.empty()) groups.pop_back();
  }
  void Table() {
    // Groups left open by one table must not reach into the next.
    FRowGroups.clear();
    FColumnGroups.clear();
  }
  // The rows of the used range the file gives no height take the default row style's.
  void Finish() {
    const auto height = FHeights.find(kDefaultRow);
    // Without a usable default height the rows noted in FUnsized keep the engine's.
    if (height == FHeights.end() || height->second <= 0 || height->second > 65535) return;
    for (const auto& [sheetIndex, first, last] : FUnsized) {
      sheet::TSheet& sheet = FBook.Sheet(sheetIndex);
      const std::optional<sheet::TArea> used = sheet.UsedArea();
      if (!used || height->second == sheet.Rows().DefaultSize()) continue;
      // Here last is the index past the noted rows, while the used range includes its bottom row;
      // hence the two kinds of comparison.
      for (std::int32_t r = std::max(first, used->Top); r < last && r <= used->Bottom; ++r)
        sheet.Rows().SetSize(r, height->second);
    }
  }
  void ColumnProperties(std::string_view iTag) {
    // A style without a readable width is stored as -1, which Apply treats as no size.
    FWidths[FStyle] = LengthPixels(Attribute(iTag, "style:column-width"));
  }
  void RowProperties(std::string_view iTag) { FHeights[FStyle] = LengthPixels(Attribute(iTag, "style:row-height")); }
  void Column(std::int32_t iSheet, std::int32_t& ioColumn, std::int32_t iRepeat, std::string_view iTag) {
    Apply(iSheet, false, ioColumn, iRepeat, iTag, FWidths);
    // Moves on by the repeat even when nothing was applied, so the next column element lands in
    // its place.
    ioColumn = Past(ioColumn, iRepeat, sheet::kColumnCount);
  }
  void Row(std::int32_t iSheet, std::int32_t iRow, std::int32_t iRepeat, std::string_view iTag) {
    // A run of rows that reaches the sheet's end is skipped as a whole, its visibility and level
    // included.
    if (std::int64_t(iRow) + iRepeat < sheet::kRowCount) Apply(iSheet, true, iRow, iRepeat, iTag, FHeights);
  }

private:
  void Apply(std::int32_t iSheet, bool iRows, std::int32_t iFirst, std::int32_t iRepeat, std::string_view iTag,
             const std::map<std::string, std::int32_t>& iSizes) {
    if (iSheet < 0 || iSheet >= FBook.SheetCount()) return;
    sheet::TSizeTree& lines = iRows ? FBook.Sheet(iSheet).Rows() : FBook.Sheet(iSheet).Columns();
    const auto size = iSizes.find(Attribute(iTag, "table:style-name"));
    // -1 for a line that names no style or one without a size.
    const std::int32_t pixels = size == iSizes.end() ? -1 : size->second;
    const std::string visibility = Attribute(iTag, "table:visibility");
    const std::vector<bool>& groups = iRows ? FRowGroups : FColumnGroups;
    // Rows hidden by a filter are hidden like collapsed ones, and so is a line within a hidden
    // group.
    const bool hidden = visibility == "collapse" || visibility == "filter" || (!groups.empty() && groups.back());
    const auto level = std::uint8_t(std::min<std::size_t>(groups.size(), 7));
    // Only columns carry a default cell style here; for rows it stays 0.
    const std::uint32_t style = iRows ? 0 : FStyleOf(Attribute(iTag, "table:default-cell-style-name"));
    const std::int32_t first = std::max(0, iFirst);
    const std::int32_t last = std::min<std::int64_t>(std::int64_t(iFirst) + iRepeat, lines.Count());
    // Noted for Finish: the default height is applied once the whole file has been gone through,
    // and then just within the used range.
    if (iRows && pixels <= 0 && first < last) FUnsized.emplace_back(iSheet, first, last);
    for (std::int32_t i = first; i < last; ++i) {
      if (pixels > 0) lines.SetSize(i, pixels);
      if (hidden) lines.SetHidden(i, true);
      lines.SetLevel(i, level);
      // Kept as the column's style and not set on its cells, which would fill an otherwise empty
      // column.
      if (style) FBook.Sheet(iSheet).Extras.ColumnStyles[i] = style;
    }
  }

  static constexpr const char* kDefaultRow = "<default>";
  sheet::TWorkbook& FBook;
  TStyleOf FStyleOf;
  std::vector<bool> FRowGroups, FColumnGroups;
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> FUnsized;  // sheet, first, past
  std::string FStyle;
  std::map<std::string, std::int32_t> FWidths, FHeights;
};

// The same for ODS: annotations inside the cells of content.xml, the cells counted with their
// repeats, and the lines' sizes and visibility.
void ReadOdsExtras(const std::string& iPath, sheet::TWorkbook& ioBook, TOdsLines::TStyleOf iStyleOf) {
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), ZIP_RDONLY, &code);
  if (!zip) return;
  // The common styles (the default row style among them) before the content's own.
  const std::string text = PartText(zip, "styles.xml") + PartText(zip, "content.xml");
  zip_discard(zip);
  // row starts at -1 with rows at 1, so the first row element moves to row 0. nextColumn counts
  // cells within a row, and nextLine counts the table's column elements.
  std::int32_t sheetIndex = -1, row = -1, rows = 1, column = -1, nextColumn = 0, nextLine = 0;
  auto repeat = [](std::string_view iTag, const char* iName) {
    // A missing attribute, or one that is no positive number, counts as one.
    const int n = std::atoi(Attribute(iTag, iName).c_str());
    return n > 0 ? n : 1;
  };
  TOdsLines lines(ioBook, std::move(iStyleOf));
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    const std::string_view tag(text.data() + at, end - at);
    // The full name is compared, so "table:table" does not match "table:table-row" or
    // "table:table-cell".
    auto named = [&](std::string_view iName) {
      return tag.substr(1, iName.size()) == iName &&
             (tag.size() == iName.size() + 1 || tag[iName.size() + 1] == ' ' || tag[iName.size() + 1] == '/');
    };
    if (named("style:style")) {
      lines.Style(tag);
    } else if (named("style:default-style")) {
      lines.DefaultStyle(tag);
    } else if (named("table:table-row-group") || named("table:table-column-group")) {
      lines.Group(named("table:table-row-group"), tag);
    } else if (named("/table:table-row-group") || named("/table:table-column-group")) {
      lines.GroupEnd(named("/table:table-row-group"));
    } else if (named("style:table-column-properties")) {
      lines.ColumnProperties(tag);
    } else if (named("style:table-row-properties")) {
      lines.RowProperties(tag);
    } else if (named("table:table")) {
      // Counts the tables in file order to find the workbook's sheet; the positions within the
      // table start afresh.
      ++sheetIndex;
      lines.Table();
      row = -1;
      rows = 1;
      nextLine = 0;
    } else if (named("table:table-column")) {
      lines.Column(sheetIndex, nextLine, repeat(tag, "table:number-columns-repeated"), tag);
    } else if (named("table:table-row")) {
      // A repeated row counts all its copies; a note in it belongs to the first.
      row = TOdsLines::Past(row, rows, sheet::kRowCount);
      // Used when the next row element comes: after a row at index 0 repeated 3 times, the next is
      // row 3.
      rows = repeat(tag, "table:number-rows-repeated");
      nextColumn = 0;
      lines.Row(sheetIndex, row, rows, tag);
    } else if (named("table:table-cell") || named("table:covered-table-cell")) {
      // column stays on this cell for a note inside it, while nextColumn is already past its
      // repeats. Covered cells under a merge count as well, since they take up places in the row.
      column = nextColumn;
      nextColumn = TOdsLines::Past(nextColumn, repeat(tag, "table:number-columns-repeated"), sheet::kColumnCount);
    } else if (named("office:annotation") && sheetIndex >= 0 && sheetIndex < ioBook.SheetCount() && row >= 0 &&
               row < sheet::kRowCount && column >= 0 && column < sheet::kColumnCount) {
      const std::size_t close = text.find("</office:annotation>", end);
      if (close == std::string::npos) break;
      const std::string_view body(text.data() + end + 1, close - end - 1);
      std::string note;
      ForEachElement(body, "text:p", [&](std::string_view, std::string_view iParagraph) {
        // A line break between paragraphs; none is added while the note is still empty.
        if (!note.empty()) note += '\n';
        // Spans and the like inside a paragraph give their text.
        for (std::size_t i = 0; i < iParagraph.size(); ++i) {
          if (iParagraph[i] == '<') {
            const std::size_t skip = iParagraph.find('>', i);
            if (skip == std::string_view::npos) break;
            i = skip;
            continue;
          }
          const std::size_t next = iParagraph.find('<', i);
          // Copies the text up to the next tag in one piece, or to the end of the paragraph.
          note += XmlUnescaped(iParagraph.substr(i, next == std::string_view::npos ? next : next - i));
          if (next == std::string_view::npos) break;
          // One before the tag, so the loop's step lands on its "<". As the current character is
          // no "<", next is at least i + 1 and cannot fall behind.
          i = next - 1;
        }
      });
      ioBook.Sheet(sheetIndex).Extras.Comments[{row, column}] = {note, Attribute(tag, "office:display") == "true"};
      // Goes on behind the note, so elements inside it are not taken for part of the table.
      at = close;
    }
  }
  // Needs the default row style and the complete list of unsized rows, hence after the loop.
  lines.Finish();
}

bool ReadWithOrcus(TFileKind iKind, const std::string& iPath, sheet::TWorkbook& oBook, const TExchangeTexts& iTexts,
                   std::string& oError) {
  // The factory keeps a reference to the texts, so this must be declared before it and live as
  // long.
  const TExchangeTexts invariant;
  TFactory factory(oBook, iKind == fkOds, iKind == fkCsv ? iTexts : invariant);
  try {
    if (iKind == fkOds) {
      // Has to be set before the read, while references and names can still be taken in the right
      // form.
      factory.Global.Grammar = ss::formula_grammar_t::ods;
      orcus::orcus_ods(&factory).read_file(iPath);
    } else if (iKind == fkCsv) {
      // orcus takes no CR after a closing quote: at '"a,b" CR LF' it stops reading and says
      // nothing. It is given the lines with LF ends.
      std::ifstream in(iPath, std::ios::binary);
      if (!in.is_open()) throw std::runtime_error("cannot read the file");
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Moves the text together in place, dropping just a CR that has an LF behind it: "a", CR,
      // LF, "b" becomes three characters, and a lone CR stays.
      std::size_t kept = 0;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') text[kept++] = text[i];
      text.resize(kept);
      orcus::orcus_csv(&factory).read_stream(text);
    } else {
      // Before read_file, because commit_font looks up each font's lines as it comes.
      factory.Styles().FontLines = ReadXlsxFontLines(iPath);
      orcus::orcus_xlsx(&factory).read_file(iPath);
    }
  } catch (const std::exception& e) {
    oError = e.what();
    return false;
  }
  // A read that ends without an exception but brings no sheet counts as failed, so the caller's
  // workbook is put back.
  if (oBook.SheetCount() == 0) {
    oError = "no sheet";
    return false;
  }
  if (iKind == fkXlsx || iKind == fkXltx)
    ReadXlsxExtras(iPath, oBook,
                   [&](std::int32_t iSheet, std::int32_t iColumn) { return factory.WidthGiven(iSheet, iColumn); });
  // Runs after the read, as the column styles are looked up by name in what the factory collected.
  if (iKind == fkOds)
    ReadOdsExtras(iPath, oBook, [&](const std::string& iName) { return factory.Styles().StyleNamed(iName); });
  return true;
}

bool ReadWithFreexl(const std::string& iPath, sheet::TWorkbook& oBook, std::string& oError) {
  const void* handle = nullptr;
  if (freexl_open(iPath.c_str(), &handle) != FREEXL_OK) {
    oError = "not an XLS file";
    return false;
  }
  unsigned int sheets = 0;
  // Stays 0 when the count cannot be had; the workbook is then left without a sheet, which ends
  // below as an error.
  freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
  bool ok = true;
  for (unsigned short s = 0; s < sheets && ok; ++s) {
    const char* name = nullptr;
    freexl_get_worksheet_name(handle, s, &name);
    std::string caption = name ? name : "";
    if (caption.empty() || oBook.FindSheet(caption) >= 0) caption = "Sheet" + std::to_string(s + 1);
    const std::int32_t index = oBook.AddSheet(caption);
    // Leaves the loop rather than the function, so the handle is closed on this path too.
    if (index < 0 || freexl_select_active_worksheet(handle, s) != FREEXL_OK) {
      ok = false;
      break;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(handle, &rows, &columns);
    // Rows past the end of our sheet are dropped.
    for (unsigned int r = 0; r < rows && r < unsigned(sheet::kRowCount); ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue cell;
        // One cell that cannot be read is skipped and does not end the import.
        if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) continue;
        const auto row = std::int32_t(r), col = std::int32_t(c);
        switch (cell.type) {
          case FREEXL_CELL_INT: oBook.SetValue(index, row, col, double(cell.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: oBook.SetValue(index, row, col, cell.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT: oBook.SetValue(index, row, col, sheet::TValue(cell.value.text_value)); break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          // freexl hands over dates and times as text, so they go through SetInput to be read as
          // if typed; the text cells above are set as they are.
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
  // A dot before the last slash belongs to a folder: "a.b/file" has no extension. Both kinds of
  // slash are looked for.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fkUnknown;
  static const std::map<std::string, TFileKind> kinds{
      {"xlsx", fkXlsx}, {"xltx", fkXltx}, {"ods", fkOds},   {"csv", fkCsv},  {"xls", fkXls},
      {"xlt", fkXlt},   {"txt", fkTxt},   {"html", fkHtml}, {"htm", fkHtml}, {"xml", fkXml}};
  // The extension is compared in lower case, so "Book.XLSX" is found as well. The contents of the
  // file are not looked at.
  const auto it = kinds.find(Lower(iPath.substr(dot + 1)));
  return it == kinds.end() ? fkUnknown : it->second;
}

// FileKindOf also knows text, HTML and XML files; they are refused here, as no reader above takes
// them.
bool CanImport(TFileKind iKind) {
  return iKind == fkXlsx || iKind == fkXltx || iKind == fkOds || iKind == fkCsv || iKind == fkXls || iKind == fkXlt;
}

bool ImportFile(const std::string& iPath, sheet::TWorkbook& ioBook, std::string& oError, const TExchangeTexts& iTexts) {
  oError.clear();
  const TFileKind kind = FileKindOf(iPath);
  // Refused before the workbook is touched, so it needs no restoring on this path.
  if (!CanImport(kind)) {
    oError = "Unable to import file: unknown file kind";
    return false;
  }
  // The workbook is emptied and read into; a read that fails gives it back its own text.
  const std::string before = sheet::WriteBookData(ioBook);
  // Automatic calculation is off while cells come in one by one and goes back to the caller's
  // setting on either way out.
  const bool autoCalc = ioBook.AutoCalc;
  ioBook.AutoCalc = false;
  {
    // Built with the caller's own function table, so the reset changes the contents and not the
    // functions at hand.
    const sheet::TWorkbook empty(&ioBook.Functions());
    sheet::ReadBookData(sheet::WriteBookData(empty), ioBook);
  }
  while (ioBook.SheetCount() > 0) ioBook.RemoveSheet(ioBook.SheetCount() - 1);
  std::string why;
  // The workbook must have no sheet left at this point: the factory matches its sheets to the
  // workbook's by index, and a caption still in use would give the file's sheet another name.
  const bool ok = kind == fkXls || kind == fkXlt ? ReadWithFreexl(iPath, ioBook, why)
                                                 : ReadWithOrcus(kind, iPath, ioBook, iTexts, why);
  if (!ok) {
    sheet::ReadBookData(before, ioBook);
    ioBook.AutoCalc = autoCalc;
    // Restoring from the text also happens with calculation off, so the results are worked out
    // afresh, if the caller had it on.
    if (autoCalc) ioBook.RecalculateAll();
    oError = "Unable to import file" + (why.empty() ? std::string() : ": " + why);
    return false;
  }
  ioBook.AutoCalc = autoCalc;
  // Done whatever AutoCalc says: a formula that was accepted does not take over the result stored
  // in the file, so its value has to come from here.
  ioBook.RecalculateAll();
  return true;
}

}  // namespace zelq::sheetio
