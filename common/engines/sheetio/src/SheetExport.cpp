// Writing a workbook: XLSX through libxlsxwriter, XLTX the same bytes with the template's content
// type (libzip), and the active sheet's used range as exchange texts.
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "zelq/sheet/DateFormat.h"
#include "zelq/sheetio/SheetIO.h"

namespace zelq::sheetio {

namespace {

// libxlsxwriter takes its colours as 0xRRGGBB; the workbook keeps 0xAARRGGBB, 0xFF000000 none.
bool ColorOf(std::uint32_t iColor, lxw_color_t& oColor) {
  // 0xFF336699 gives 0x336699. On false oColor is left untouched and the caller sets no colour at
  // all, so the format keeps its default.
  if (iColor == 0xFF000000u) return false;
  oColor = iColor & 0xFFFFFFu;
  return true;
}

// One xlsxwriter format a style of the workbook, made when a cell first asks for it.
class TFormats {
public:
  // Both the book and the style table are only referred to, so they must outlive this object.
  TFormats(lxw_workbook* iBook, const sheet::TStyleTable& iStyles) : FBook(iBook), FStyles(iStyles) {}
  // Style 0 and an index beyond the table give nullptr, which libxlsxwriter takes as the default
  // format. Any other style is translated once and then found in FMade, so cells, rows and columns
  // of one style share one format.
  lxw_format* Of(std::uint32_t iStyle) {
    if (iStyle == 0 || iStyle >= FStyles.Count()) return nullptr;
    const auto it = FMade.find(iStyle);
    if (it != FMade.end()) return it->second;
    const sheet::TStyle& s = FStyles.At(iStyle);
    lxw_format* f = workbook_add_format(FBook);
    if (!s.Format.empty()) format_set_num_format(f, s.Format.c_str());
    if (!s.FontName.empty()) format_set_font_name(f, s.FontName.c_str());
    if (s.FontSize > 0) format_set_font_size(f, s.FontSize);
    if (s.Bold) format_set_bold(f);
    if (s.Italic) format_set_italic(f);
    if (s.Underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.StrikeOut) format_set_font_strikeout(f);
    lxw_color_t color = 0;
    if (ColorOf(s.FontColor, color)) format_set_font_color(f, color);
    // A background colour alone is enough: libxlsxwriter makes the fill solid when no pattern is
    // set.
    if (ColorOf(s.FillColor, color)) format_set_bg_color(f, color);
    static const std::uint8_t kAlign[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
    // The test keeps the index inside kAlign; 0 sets nothing, so Excel aligns by the kind of
    // value.
    if (s.HorizontalAlign > 0 && s.HorizontalAlign < 4) format_set_align(f, kAlign[s.HorizontalAlign]);
    static const std::uint8_t kVertical[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                                             LXW_ALIGN_VERTICAL_BOTTOM};
    // 0 is top and 1 is centre. From 2 up nothing is set, which leaves Excel's own default, the
    // bottom.
    if (s.VerticalAlign < 2) format_set_align(f, kVertical[s.VerticalAlign]);
    if (s.WrapText) format_set_text_wrap(f);
    if (s.Indent) format_set_indent(f, s.Indent);
    // The four flags run left, top, right, bottom; whatever value is set, the line is thin.
    if (s.Borders[0]) format_set_left(f, LXW_BORDER_THIN);
    if (s.Borders[1]) format_set_top(f, LXW_BORDER_THIN);
    if (s.Borders[2]) format_set_right(f, LXW_BORDER_THIN);
    if (s.Borders[3]) format_set_bottom(f, LXW_BORDER_THIN);
    FMade.emplace(iStyle, f);
    return f;
  }

private:
  lxw_workbook* FBook;
  const sheet::TStyleTable& FStyles;
  // The formats belong to the workbook and are freed by workbook_close, so no pointer in here may
  // be used after it.
  std::map<std::uint32_t, lxw_format*> FMade;
};

// The picture's PNG stretched over its area as the sheet lays it out; bytes that are no PNG
// leave the picture out, not the file.
void WritePicture(lxw_worksheet* iSheet, const sheet::TSheet& iSource, const sheet::TPicture& iPicture) {
  const std::string& png = iPicture.Png;
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 24 bytes are the least that hold the fields read here: 8 of signature, 4 of chunk length, 4 of
  // IHDR, then width at 16 and height at 20, 4 bytes each.
  if (png.size() < 24 || png.compare(0, 8, kSignature, 8) != 0 || png.compare(12, 4, "IHDR") != 0) return;
  // PNG stores its numbers with the high byte first: 00 00 01 2C is 300. The cast to uint8_t comes
  // before the widening because char may be signed, and a byte from 0x80 up would otherwise fill
  // the higher bits with ones.
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(png[at])) << 24 | std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint32_t(std::uint8_t(png[at + 3]));
  };
  const std::uint32_t width = be32(16), height = be32(20);
  // Both are divisors below.
  if (width == 0 || height == 0) return;
  const sheet::TArea& a = iPicture.Area;
  // The offset just past the last column less that of the first gives the full width, both ends
  // included. An area 192 wide over an image of 96 gives x_scale 2; an area with no extent keeps
  // the scale at 1.
  const std::int64_t areaWidth = iSource.Columns().Offset(a.Right + 1) - iSource.Columns().Offset(a.Left);
  const std::int64_t areaHeight = iSource.Rows().Offset(a.Bottom + 1) - iSource.Rows().Offset(a.Top);
  lxw_image_options options{};
  options.x_scale = areaWidth > 0 ? double(areaWidth) / width : 1.0;
  options.y_scale = areaHeight > 0 ? double(areaHeight) / height : 1.0;
  options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
  // The options hold only a pointer to this copy, so it has to live until the insert call below.
  std::string title = iPicture.Title;
  if (!title.empty()) options.description = title.data();
  worksheet_insert_image_buffer_opt(iSheet, lxw_row_t(a.Top), lxw_col_t(a.Left),
                                    reinterpret_cast<const unsigned char*>(png.data()), png.size(), &options);
}

// Excel measures a column in characters of its default font's widest digit, 7 pixels for its
// Calibri 11, plus 5 pixels of padding: w = (px - 5) / 7 from 12 pixels on, below that the
// padding shrinks with the column, w = px / 12. A row is measured in points at 96 pixels an
// inch: pt = px * 3 / 4. libxlsxwriter stores the width as Excel does, and reading it back
// (px = trunc((256 w + 18) / 256 * 7)) gives the pixels again.
double ColumnCharacters(std::int32_t iPixels) { return iPixels >= 12 ? (iPixels - 5) / 7.0 : iPixels / 12.0; }
// 20 pixels give 15 points, 30 give 22.5.
double RowPoints(std::int32_t iPixels) { return iPixels * 0.75; }

// What a row or column carries besides its cells; equal neighbours share one entry.
struct TLine {
  std::int32_t Size;  // 0: the default size
  bool Hidden;
  std::uint8_t Level;
  std::uint32_t Style;
  // ForEachLine joins neighbours by this test, so a new field must be compared here, and in Plain
  // as well, or lines that differ in it alone would be written as one run or not at all.
  bool operator==(const TLine& iOther) const {
    return Size == iOther.Size && Hidden == iOther.Hidden && Level == iOther.Level && Style == iOther.Style;
  }
  bool Plain() const { return Size == 0 && !Hidden && Level == 0 && Style == 0; }
};

// Each run of equal lines with something of their own, as iWrite(first, last, line). A sheet
// whose sizes are all the default visits only its styled lines.
template <typename Write>
void ForEachLine(const sheet::TSizeTree& iSizes, const std::map<std::int32_t, std::uint32_t>& iStyles, Write iWrite) {
  const std::int32_t plainSize = iSizes.DefaultSize();
  auto lineAt = [&](std::int32_t i) {
    // With a default of 20, a size of 20 becomes 0, 30 stays 30, and 0 becomes a hidden line with
    // Size 0. Lines at the default thus compare equal and can be skipped as plain.
    const std::int32_t size = iSizes.Size(i);
    // A line of no size shows nothing, as a hidden one does.
    TLine line{size == plainSize || size == 0 ? 0 : size, size == 0 || iSizes.Hidden(i), iSizes.Level(i), 0};
    if (!iStyles.empty()) {
      const auto style = iStyles.find(i);
      if (style != iStyles.end()) line.Style = style->second;
    }
    return line;
  };
  // With no sizes of its own the tree needs no walk, which for rows may be a million steps. The
  // styled lines are then passed one by one, without joining neighbours.
  if (iSizes.Plain()) {
    for (const auto& [index, style] : iStyles)
      if (style) iWrite(index, index, TLine{0, false, 0, style});
    return;
  }
  std::int32_t first = 0;
  TLine run = lineAt(0);
  // The loop goes one step past the last line to close the final run, and the tests on Count keep
  // lineAt from being asked for that index. For sizes 20, 30, 30, 20 with a default of 20, the
  // only call is iWrite(1, 2, line); the runs at 0 and 3 are plain.
  for (std::int32_t i = 1; i <= iSizes.Count(); ++i) {
    const TLine line = i < iSizes.Count() ? lineAt(i) : TLine{};
    if (i < iSizes.Count() && line == run) continue;
    if (!run.Plain()) iWrite(first, i - 1, run);
    first = i;
    run = line;
  }
}

void WriteSizes(lxw_worksheet* iSheet, const sheet::TSheet& iSource, TFormats& ioFormats) {
  if (iSource.Rows().DefaultSize() != LXW_DEF_ROW_HEIGHT_PIXELS)
    worksheet_set_default_row(iSheet, RowPoints(iSource.Rows().DefaultSize()), LXW_FALSE);
  ForEachLine(iSource.Columns(), iSource.Extras.ColumnStyles,
              [&](std::int32_t iFirst, std::int32_t iLast, const TLine& iLine) {
                lxw_row_col_options options{};
                options.hidden = iLine.Hidden;
                options.level = iLine.Level;
                worksheet_set_column_opt(iSheet, lxw_col_t(iFirst), lxw_col_t(iLast),
                                         iLine.Size ? ColumnCharacters(iLine.Size) : LXW_DEF_COL_WIDTH,
                                         ioFormats.Of(iLine.Style), &options);
              });
  ForEachLine(iSource.Rows(), iSource.Extras.RowStyles,
              [&](std::int32_t iFirst, std::int32_t iLast, const TLine& iLine) {
                lxw_row_col_options options{};
                options.hidden = iLine.Hidden;
                options.level = iLine.Level;
                // Setting a row always takes a height, so a row that is only styled, hidden or
                // grouped gets the sheet's default.
                const double height = iLine.Size ? RowPoints(iLine.Size) : RowPoints(iSource.Rows().DefaultSize());
                lxw_format* format = ioFormats.Of(iLine.Style);
                // libxlsxwriter sets a range of columns in one call but rows only one at a time.
                for (std::int32_t r = iFirst; r <= iLast; ++r)
                  worksheet_set_row_opt(iSheet, lxw_row_t(r), height, format, &options);
              });
}

bool WriteXlsx(const sheet::TWorkbook& iBook, const std::string& iPath, std::string& oError) {
  lxw_workbook_options options{};
  // Constant memory mode writes a row out once a later one begins. Here the rows are visited
  // several times, for sizes, merges and then cells, so they must all stay in memory.
  options.constant_memory = LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(iPath.c_str(), &options);
  if (!book) {
    oError = "cannot create the file";
    return false;
  }
  // One cache serves all sheets, as formats belong to the workbook.
  TFormats formats(book, iBook.Styles());
  for (std::int32_t s = 0; s < iBook.SheetCount(); ++s) {
    const sheet::TSheet& sheet = iBook.Sheet(s);
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.Caption().c_str());
    if (!ws) continue;
    if (sheet.Hidden) worksheet_hide(ws);
    WriteSizes(ws, sheet, formats);
    // Merges come before the cells: worksheet_merge_range writes an empty cell and blanks over the
    // whole area, and the cell loop then puts the real content on top. The other way round the
    // content would be wiped.
    for (const sheet::TArea& m : sheet.Merges().Areas())
      worksheet_merge_range(ws, lxw_row_t(m.Top), lxw_col_t(m.Left), lxw_row_t(m.Bottom), lxw_col_t(m.Right), "",
                            nullptr);
    const std::optional<sheet::TArea> used = sheet.UsedArea();
    if (used)
      sheet.ForEach(*used, [&](std::int32_t r, std::int32_t c, const sheet::TCellData& iCell) {
        const auto row = lxw_row_t(r);
        const auto col = lxw_col_t(c);
        lxw_format* f = formats.Of(iCell.Style);
        const sheet::TValue v = iBook.Value(s, r, c);
        // Formulas are tested first, because Value gives their result and the branches below would
        // write it as a constant.
        if (iBook.HasFormula(s, r, c)) {
          // The "," grammar, with its result frozen beside it for readers that calculate nothing.
          const std::string formula = iBook.FormulaText(s, r, c, false, ',');
          if (v.IsNumber())
            worksheet_write_formula_num(ws, row, col, formula.c_str(), f, v.Number());
          else
            worksheet_write_formula_str(ws, row, col, formula.c_str(), f, ShownText(v).c_str());
          return;
        }
        // An error value goes out as a formula made of its own literal, since libxlsxwriter has no
        // call for an error constant. An empty cell is written, as a blank, only when it has a
        // format to carry.
        if (v.IsNumber())
          worksheet_write_number(ws, row, col, v.Number(), f);
        else if (v.IsText())
          worksheet_write_string(ws, row, col, v.Text().c_str(), f);
        else if (v.IsLogical())
          worksheet_write_boolean(ws, row, col, v.Logical(), f);
        else if (v.IsError())
          worksheet_write_formula_str(ws, row, col, ShownText(v).c_str(), f, ShownText(v).c_str());
        else if (f)
          worksheet_write_blank(ws, row, col, f);
      });
    for (const auto& [at, comment] : sheet.Extras.Comments) {
      lxw_comment_options co{};
      co.visible = comment.Visible ? LXW_COMMENT_DISPLAY_VISIBLE : LXW_COMMENT_DISPLAY_HIDDEN;
      worksheet_write_comment_opt(ws, lxw_row_t(at.first), lxw_col_t(at.second), comment.Text.c_str(), &co);
    }
    for (const sheet::TPicture& picture : sheet.Extras.Pictures) WritePicture(ws, sheet, picture);
    // The position is the first cell that scrolls: row 1, column 0 freezes just the top row.
    if (sheet.Extras.Freeze)
      worksheet_freeze_panes(ws, lxw_row_t(sheet.Extras.Freeze->Row), lxw_col_t(sheet.Extras.Freeze->Column));
  }
  // Names wait until the sheets are added, because libxlsxwriter looks up the sheet of a scoped
  // name among those in the book.
  for (const sheet::TName& n : iBook.Names()) {
    if (n.SheetId == sheet::kOwnSheet) continue;  // its target is gone
    std::string name = n.Caption;
    // Here kOwnSheet means the whole workbook, and the name goes out bare. A name scoped to a
    // sheet Data is written as 'Data'!Rate; if that sheet no longer exists, the name is skipped.
    if (n.ScopeSheetId != sheet::kOwnSheet) {
      const std::int32_t scope = iBook.SheetIndexOfId(n.ScopeSheetId);
      if (scope < 0) continue;
      name = "'" + iBook.Sheet(scope).Caption() + "'!" + name;
    }
    // A name this format cannot hold (one with "/") is left out.
    workbook_define_name(book, name.c_str(), iBook.NameReference(n).c_str());
  }
  // This call creates the file, so a bad path or a full disk shows up only here. It also frees the
  // book, and with it the formats.
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) {
    oError = lxw_strerror(error);
    return false;
  }
  return true;
}

// The package of an XLSX file made a template: its main part's content type.
bool MakeTemplate(const std::string& iPath, std::string& oError) {
  // Works on a finished file: WriteXlsx must have closed it. The entry is read whole, changed in
  // memory and put back under the same name; until zip_close nothing on disk changes, so the early
  // exits discard and leave the package as it was.
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), 0, &code);
  if (!zip) {
    oError = "cannot open the package";
    return false;
  }
  const char* kTypes = "[Content_Types].xml";
  zip_stat_t stat;
  // The stat comes first because its size sets the length of the buffer below.
  zip_file_t* in = zip_stat(zip, kTypes, 0, &stat) == 0 ? zip_fopen(zip, kTypes, 0) : nullptr;
  if (!in) {
    zip_discard(zip);
    oError = "no content types";
    return false;
  }
  std::string text(stat.size, '\0');
  const zip_int64_t got = zip_fread(in, text.data(), stat.size);
  zip_fclose(in);
  const std::string sheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
  const std::string tmpl = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
  const std::size_t at = text.find(sheet);
  // A short read counts as a failure too, as the tail of the text would be zero bytes.
  if (got != zip_int64_t(stat.size) || at == std::string::npos) {
    zip_discard(zip);
    oError = "no workbook part";
    return false;
  }
  text.replace(at, sheet.size(), tmpl);
  // The source holds its own copy: libzip reads it when the archive is closed.
  char* bytes = static_cast<char*>(malloc(text.size()));
  std::copy(text.begin(), text.end(), bytes);
  // The last argument hands the buffer to libzip, which releases it with free; that is why it
  // comes from malloc and not from new.
  zip_source_t* source = zip_source_buffer(zip, bytes, text.size(), 1);
  if (!source || zip_file_add(zip, kTypes, source, ZIP_FL_OVERWRITE) < 0) {
    // Only a successful zip_file_add takes over the source; after a failure it is still ours to
    // free.
    if (source) zip_source_free(source);
    zip_discard(zip);
    oError = "cannot write the package";
    return false;
  }
  if (zip_close(zip) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(zip);
    oError = "cannot write the package";
    return false;
  }
  return true;
}

// Each source character is looked at once, so the ampersand of an entity just added is not escaped
// again. Attribute values need iQuotes true; in text between tags a quote may stand as it is.
std::string Escaped(const std::string& iText, bool iQuotes) {
  std::string out;
  for (const char c : iText) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += iQuotes ? "&quot;" : "\""; break;
      default: out += c;
    }
  }
  return out;
}

// A comma, quote or line break makes the field quoted, with inner quotes doubled: 5" pipe becomes
// "5"" pipe". Other texts go out unchanged.
std::string CsvField(const std::string& iText) {
  if (iText.find_first_of(",\"\r\n") == std::string::npos) return iText;
  std::string out = "\"";
  for (const char c : iText) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The active sheet's used range, row by row, as the exchange texts show it.
std::string RangeText(const sheet::TWorkbook& iBook, TFileKind iKind, const TExchangeTexts& iTexts) {
  // Needs at least one sheet, which ExportFile checks: with none the upper bound would be -1,
  // below the lower one, and std::clamp has no defined result.
  const std::int32_t s = std::clamp<std::int32_t>(iBook.Extras.Options.Active, 0, iBook.SheetCount() - 1);
  const sheet::TSheet& sheet = iBook.Sheet(s);
  const std::optional<sheet::TArea> used = sheet.UsedArea();
  std::ostringstream out;
  if (iKind == fkHtml)
    out << "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>" << Escaped(sheet.Caption(), true)
        << "</title></head><body>\r\n<table>\r\n";
  if (iKind == fkXml)
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Sheet Caption=\"" << Escaped(sheet.Caption(), true)
        << "\">\r\n";
  if (used)
    for (std::int32_t r = used->Top; r <= used->Bottom; ++r) {
      if (iKind == fkHtml) out << "<tr>";
      if (iKind == fkXml) out << "  <Row>";
      // Rows and columns start at the used area, not at A1: if the first used cell is B2, it
      // becomes the first field. Empty cells inside the area still give a field, so the columns
      // stay aligned.
      for (std::int32_t c = used->Left; c <= used->Right; ++c) {
        const std::string text = iTexts.Shown ? iTexts.Shown(iBook, s, r, c) : ShownText(iBook, s, r, c);
        switch (iKind) {
          case fkTxt: out << (c > used->Left ? "\t" : "") << text; break;
          case fkCsv: out << (c > used->Left ? "," : "") << CsvField(text); break;
          case fkHtml: out << "<td>" << Escaped(text, false) << "</td>"; break;
          default: out << "<Cell>" << Escaped(text, false) << "</Cell>"; break;
        }
      }
      if (iKind == fkHtml) out << "</tr>";
      if (iKind == fkXml) out << "</Row>";
      out << "\r\n";
    }
  if (iKind == fkHtml) out << "</table>\r\n</body></html>\r\n";
  if (iKind == fkXml) out << "</Sheet>\r\n";
  return out.str();
}

}  // namespace

bool CanExport(TFileKind iKind) {
  // ExportFile asks this before it touches the path, so a kind refused here leaves an existing
  // file alone.
  return iKind == fkXlsx || iKind == fkXltx || iKind == fkTxt || iKind == fkCsv || iKind == fkHtml || iKind == fkXml;
}

std::string ShownText(const sheet::TValue& iValue) { return iValue.ToText(); }

std::string ShownText(const sheet::TWorkbook& iBook, std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) {
  const sheet::TValue value = iBook.Value(iSheet, iRow, iColumn);
  if (!value.IsNumber()) return value.ToText();
  // This comes before the format, so a hidden zero stays empty even under 0.00. Only an exact zero
  // counts: 0.004 is still shown, as its format rounds it.
  if (!iBook.Extras.Options.ZeroValues && value.Number() == 0) return {};
  const sheet::TCellData* cell = iBook.Sheet(iSheet).Find(iRow, iColumn);
  // The two branches differ in kind, so the result is a temporary string, and binding it to the
  // reference keeps it alive to the end of the function.
  const std::string& format = cell ? iBook.Styles().At(cell->Style).Format : std::string();
  return format.empty() ? value.ToText() : sheet::FormatNumber(value.Number(), format, sheet::EnglishDateWords());
}

bool ExportFile(const sheet::TWorkbook& iBook, const std::string& iPath, std::string& oError,
                const TExchangeTexts& iTexts) {
  oError.clear();
  const TFileKind kind = FileKindOf(iPath);
  if (!CanExport(kind)) {
    oError = "unknown file kind";
    return false;
  }
  if (iBook.SheetCount() == 0) {
    oError = "no sheet";
    return false;
  }
  if (kind == fkXlsx || kind == fkXltx) {
    // The result is ignored, as there may be no earlier file to remove.
    std::remove(iPath.c_str());
    if (!WriteXlsx(iBook, iPath, oError)) return false;
    // A template is first written as a plain XLSX at the same path and then changed in place.
    return kind == fkXlsx || MakeTemplate(iPath, oError);
  }
  // Binary mode keeps the line ends as RangeText wrote them; in text mode Windows would turn each
  // \r\n into \r\r\n.
  std::ofstream out(iPath, std::ios::binary | std::ios::trunc);
  const std::string text = RangeText(iBook, kind, iTexts);
  out.write(text.data(), std::streamsize(text.size()));
  // Closing flushes the buffer, so the test after it covers a failed open, write or flush at once.
  out.close();
  if (!out) {
    oError = "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace zelq::sheetio
