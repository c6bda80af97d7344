// The workbook's files read back as they were written: XLSX and XLTX through orcus after
// libxlsxwriter, an ODS package made here with OpenFormula references, CSV in, the exchange
// texts out, and files that cannot be read leaving the workbook as it was.
#include "zelq/sheetio/SheetIO.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "zelq/sheet/BookData.h"

namespace zelq::sheetio {
namespace {

namespace fs = std::filesystem;

// Each test makes one of these as a local, so its files last until the test ends and then go with
// the folder. The process id keeps test runs side by side apart. Two objects alive at once in one
// process would share the folder, and the first destroyed would take the other's files with it.
struct TFolder {
  fs::path Path = fs::temp_directory_path() / ("zelq-sheetio-" + std::to_string(::getpid()));
  // A folder left over under the same process id is no error here: it is taken as it is, with
  // whatever files it holds.
  TFolder() { fs::create_directories(Path); }
  ~TFolder() { fs::remove_all(Path); }
  // Gives a path and creates nothing, so a test can also name files that do not exist or lie in a
  // folder that does not.
  std::string File(const std::string& iName) const { return (Path / iName).string(); }
};

// Binary mode keeps every CR LF as stored, which the comparisons with whole expected texts rely
// on. A file that cannot be opened gives "".
std::string Read(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes when the function returns, so the file is complete before a test imports it.
// An empty text still creates the file, with no bytes in it.
void Write(const std::string& iPath, const std::string& iText) {
  std::ofstream out(iPath, std::ios::binary);
  out << iText;
}

// Quotes for a comma alone, which is enough for the texts the tests pass: 1,234,567 becomes
// "1,234,567" in quotes and 25% stays bare. Quotes or line breaks inside a field would need more
// than this.
std::string CsvField(const std::string& iText) {
  return iText.find(',') == std::string::npos ? iText : "\"" + iText + "\"";
}

// Addresses are written as a user sees them, while the workbook counts from zero: "B4" is row 3,
// column 1. The text is that of the value and not of the cell's format, so 12.5 under "0.00" still
// gives "12.5". ShownText is the one that applies the format.
std::string Shown(const sheet::TWorkbook& iBook, std::int32_t iSheet, const char* iCell) {
  const std::optional<sheet::TArea> cell = sheet::ParseAreaA1(iCell);
  EXPECT_TRUE(cell) << iCell;
  // EXPECT_TRUE above does not stop the function, so an address that fails to parse must be kept
  // from being dereferenced here.
  return cell ? iBook.Value(iSheet, cell->Top, cell->Left).ToText() : std::string();
}

// Two sheets, every kind of value, formulas within and across sheets, a merge, names of the
// workbook and of a sheet, a comment and a style.
void FillSample(sheet::TWorkbook& ioBook) {
  // The sheets come first because the inputs below address them by index, 0 and 1. The space in
  // the second caption makes references to it need quotes.
  ioBook.AddSheet("Sales");
  ioBook.AddSheet("Costs 2024");
  ioBook.SetInput(0, 0, 0, "Region");
  ioBook.SetInput(0, 0, 1, "Amount");
  ioBook.SetInput(0, 1, 0, "North");
  ioBook.SetInput(0, 1, 1, "12.5");
  ioBook.SetInput(0, 2, 0, "South");
  ioBook.SetInput(0, 2, 1, "7");
  ioBook.SetInput(0, 3, 0, "TRUE");
  // The results follow from the inputs: 12.5 + 7 = 19.5, doubled is 39, and 39 > 30 makes the cell
  // below "big". On the other sheet 12.5 + 1 gives 13.5. Tests compare with these numbers, so a
  // changed input changes them too.
  ioBook.SetInput(0, 3, 1, "=SUM(B2:B3)*2");
  ioBook.SetInput(0, 4, 1, "=IF(B4>30,\"big\",\"small\")");
  ioBook.SetInput(1, 0, 0, "=Sales!B2+1");
  // An error is a result like the others and has to come back as #DIV/0!.
  ioBook.SetInput(1, 0, 1, "=1/0");
  sheet::TArea merge;
  // Bounds count from zero and include both ends, so this is A6:C6, one row of three columns.
  merge.Top = 5, merge.Left = 0, merge.Bottom = 5, merge.Right = 2;
  ioBook.Sheet(0).Merges().Add(merge);
  ioBook.SetInput(0, 5, 0, "Total");
  // A fatal assertion returns from this function only, which is why it must return void. The
  // calling test goes on with a half filled workbook.
  ASSERT_EQ(ioBook.AddName("Amounts", "=Sales!$B$2:$B$3"), sheet::TNameResult::Ok);
  // The scope is given by the sheet's id and not by its index. The third argument is what makes
  // this name local to the second sheet.
  ASSERT_EQ(ioBook.AddName("Local", "='Costs 2024'!$A$1", ioBook.Sheet(1).Id()), sheet::TNameResult::Ok);
  sheet::TStyle bold;
  bold.Bold = true;
  bold.Format = "0.00";
  // Interning turns the style into a number in this workbook's own table, and the cell keeps that
  // number.
  ioBook.SetStyle(0, 1, 1, ioBook.Styles().Intern(bold));
  // The key is row, then column, from zero, so this comment sits on A2. The second value tells
  // whether the comment is shown all the time.
  ioBook.Sheet(0).Extras.Comments[{1, 0}] = {"Checked", false};
}

TEST(SheetIO, KindsByExtension) {
  // Upper and mixed case count as the same extension. In "dir.x/j" the dot belongs to the folder,
  // so the file has no extension and its kind is unknown.
  const std::pair<const char*, TFileKind> cases[] = {{"a.XLSX", fkXlsx},     {"b.xltx", fkXltx},   {"c.ods", fkOds},
                                                     {"d.csv", fkCsv},       {"e.Xls", fkXls},     {"f.xlt", fkXlt},
                                                     {"g.txt", fkTxt},       {"h.htm", fkHtml},    {"i.xml", fkXml},
                                                     {"dir.x/j", fkUnknown}, {"k.docx", fkUnknown}};
  for (const auto& [path, kind] : cases) EXPECT_EQ(FileKindOf(path), kind) << path;
  // Reading and writing are separate abilities: XLS is read but not written, and HTML, which
  // another test exports, is not read.
  EXPECT_TRUE(CanImport(fkXls));
  EXPECT_FALSE(CanExport(fkXls));
  EXPECT_FALSE(CanImport(fkHtml));
}

TEST(SheetIO, XlsxAndXltxReadBackWhatWasWritten) {
  TFolder folder;
  sheet::TWorkbook book;
  FillSample(book);
  // One workbook goes through both formats with nothing but the file name changed, so the
  // extension alone selects the format.
  for (const char* name : {"book.xlsx", "book.xltx"}) {
    const std::string file = folder.File(name);
    std::string error;
    ASSERT_TRUE(ExportFile(book, file, error)) << error;
    sheet::TWorkbook back;
    // Content from before the import, a sheet and the cell J10, shows that the import replaces the
    // workbook and does not add to it. Left uncleared, the old sheet would make the count 3.
    back.AddSheet("Old");
    back.SetInput(0, 9, 9, "gone after the import");
    ASSERT_TRUE(ImportFile(file, back, error)) << name << ": " << error;
    ASSERT_EQ(back.SheetCount(), 2) << name;
    EXPECT_EQ(back.Sheet(0).Caption(), "Sales");
    EXPECT_EQ(back.Sheet(1).Caption(), "Costs 2024");
    EXPECT_TRUE(back.Value(0, 9, 9).IsEmpty()) << "an import clears first";
    const std::pair<const char*, const char*> values[] = {{"A1", "Region"}, {"B2", "12.5"}, {"A4", "TRUE"},
                                                          {"B4", "39"},     {"B5", "big"},  {"A6", "Total"}};
    for (const auto& [cell, text] : values) EXPECT_EQ(Shown(back, 0, cell), text) << name << " " << cell;
    // The formula itself must survive and not just its result, otherwise 39 would come back as a
    // plain number and the checks of values above would still pass.
    EXPECT_EQ(back.FormulaText(0, 3, 1), "=SUM(B2:B3)*2") << name;
    EXPECT_EQ(back.FormulaText(1, 0, 0), "=Sales!B2+1") << name;
    EXPECT_EQ(Shown(back, 1, "A1"), "13.5");
    EXPECT_EQ(Shown(back, 1, "B1"), "#DIV/0!");
    ASSERT_EQ(back.Sheet(0).Merges().Areas().size(), 1u);
    EXPECT_EQ(back.Sheet(0).Merges().Areas()[0].Right, 2);
    const sheet::TName* amounts = back.FindName("Amounts");
    ASSERT_TRUE(amounts) << name;
    // The name was given as =Sales!$B$2:$B$3. NameReference puts the caption in quotes even where
    // it needs none, so the texts differ though the area is the same.
    EXPECT_EQ(back.NameReference(*amounts), "='Sales'!$B$2:$B$3");
    const sheet::TName* local = back.FindName("Local");
    ASSERT_TRUE(local) << name;
    // The id is taken from the workbook read back, because ids belong to the workbook that holds
    // the sheet.
    EXPECT_EQ(local->ScopeSheetId, back.Sheet(1).Id());
  }
  // The template differs from the workbook by its main part's content type only.
  int code = 0;
  // The package is opened directly because a successful import would not tell a template from a
  // workbook.
  zip_t* zip = zip_open(folder.File("book.xltx").c_str(), ZIP_RDONLY, &code);
  ASSERT_TRUE(zip);
  zip_stat_t stat;
  ASSERT_EQ(zip_stat(zip, "[Content_Types].xml", 0, &stat), 0);
  // The size reported is that of the uncompressed part, so the string holds all of it and one read
  // fills it.
  std::string types(stat.size, '\0');
  zip_file_t* f = zip_fopen(zip, "[Content_Types].xml", 0);
  zip_fread(f, types.data(), stat.size);
  zip_fclose(f);
  zip_close(zip);
  // Both checks are needed: the first finds the template's type, and the second makes sure the
  // workbook's type is not declared beside it.
  EXPECT_NE(types.find("spreadsheetml.template.main+xml"), std::string::npos);
  EXPECT_EQ(types.find("spreadsheetml.sheet.main+xml"), std::string::npos);
}

TEST(SheetIO, FrozenResultsStandInTheFile) {
  // A reader that calculates nothing sees the results written beside the formulas.
  TFolder folder;
  sheet::TWorkbook book;
  FillSample(book);
  std::string error;
  ASSERT_TRUE(ExportFile(book, folder.File("frozen.xlsx"), error)) << error;
  int code = 0;
  zip_t* zip = zip_open(folder.File("frozen.xlsx").c_str(), ZIP_RDONLY, &code);
  ASSERT_TRUE(zip);
  zip_stat_t stat;
  // The first sheet of the workbook is the part sheet1.xml, so this is "Sales".
  ASSERT_EQ(zip_stat(zip, "xl/worksheets/sheet1.xml", 0, &stat), 0);
  std::string xml(stat.size, '\0');
  zip_file_t* f = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
  zip_fread(f, xml.data(), stat.size);
  zip_fclose(f);
  zip_close(zip);
  // The number is matched together with its formula, in the order the format wants, formula before
  // value. For the text result below just the end of the element is matched, since its opening tag
  // carries a type and its formula is escaped.
  EXPECT_NE(xml.find("<f>SUM(B2:B3)*2</f><v>39</v>"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">big</v>"), std::string::npos);
}

TEST(SheetIO, StylesAndCommentsReadBack) {
  // Each style on a cell of its own: what the export writes the import gives back as the same
  // interned style, comments with their visibility.
  auto with = [](auto iChange) {
    // Starts from the default style and changes the named fields alone. The comparison after the
    // import therefore also checks that no other field has moved away from its default.
    sheet::TStyle s;
    iChange(s);
    return s;
  };
  const sheet::TStyle styles[] = {
      with([](sheet::TStyle& s) { s.Bold = true, s.Format = "0.00"; }),
      with([](sheet::TStyle& s) { s.Italic = true; }),
      with([](sheet::TStyle& s) { s.Underline = true; }),
      with([](sheet::TStyle& s) { s.StrikeOut = true; }),
      with([](sheet::TStyle& s) { s.Underline = s.StrikeOut = s.Bold = true, s.FontColor = 0xFF0070C0u; }),
      with([](sheet::TStyle& s) { s.FontColor = 0xFFC00000u, s.FontName = "Arial", s.FontSize = 14; }),
      with([](sheet::TStyle& s) { s.FillColor = 0xFF00B050u, s.Format = "#,##0.00"; }),
      with([](sheet::TStyle& s) { s.Format = "dd.mm.yyyy hh:mm"; }),
      with([](sheet::TStyle& s) { s.Borders[0] = s.Borders[3] = 1; }),
      with([](sheet::TStyle& s) { s.HorizontalAlign = 3, s.VerticalAlign = 0; }),
      with([](sheet::TStyle& s) { s.HorizontalAlign = 2, s.VerticalAlign = 1; }),
  };
  TFolder folder;
  sheet::TWorkbook book;
  book.AddSheet("Styled");
  book.AddSheet("Notes");
  // Row i carries style i, and the loop after the import depends on that pairing.
  for (std::int32_t i = 0; i < std::int32_t(std::size(styles)); ++i) {
    book.SetInput(0, i, 0, "1234.5");
    book.SetStyle(0, i, 0, book.Styles().Intern(styles[i]));
  }
  // This cell gets no style, to check below that the styles beside it do not spread to it.
  book.SetInput(0, 0, 1, "plain");
  // Angle brackets, an ampersand and quotes have a meaning in XML, so the text comes back whole
  // only if the writer escapes it and the reader undoes that. The second sheet holds the comments,
  // which also checks that they return to the right sheet.
  book.Sheet(1).Extras.Comments[{2, 3}] = {"Seen <always> & \"quoted\"", true};
  book.Sheet(1).Extras.Comments[{0, 0}] = {"Hidden one", false};
  const std::string file = folder.File("styled.xlsx");
  std::string error;
  ASSERT_TRUE(ExportFile(book, file, error)) << error;
  sheet::TWorkbook back;
  ASSERT_TRUE(ImportFile(file, back, error)) << error;
  ASSERT_EQ(back.SheetCount(), 2);
  for (std::int32_t i = 0; i < std::int32_t(std::size(styles)); ++i) {
    const sheet::TCellData* cell = back.Sheet(0).Find(i, 0);
    ASSERT_TRUE(cell) << i;
    // Style numbers belong to one workbook's table and may differ between the two, so styles are
    // compared by their content through At and not by number.
    const sheet::TStyle& got = back.Styles().At(cell->Style);
    // EXPECT_TRUE on the comparison cannot say which field differs, so the message lists the
    // fields one by one.
    EXPECT_TRUE(got == styles[i]) << "row " << i << ": format '" << got.Format << "' font '" << got.FontName << "' "
                                  << got.FontSize << " colour " << std::hex << got.FontColor << " fill "
                                  << got.FillColor << std::dec << " align " << int(got.HorizontalAlign) << "/"
                                  << int(got.VerticalAlign) << " bold " << got.Bold << " italic " << got.Italic
                                  << " underline " << got.Underline << " strike " << got.StrikeOut;
  }
  const sheet::TCellData* plain = back.Sheet(0).Find(0, 1);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Style, 0u) << "an unstyled cell stays on the workbook's own style";
  const auto& comments = back.Sheet(1).Extras.Comments;
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments.at({2, 3}).Text, "Seen <always> & \"quoted\"");
  EXPECT_TRUE(comments.at({2, 3}).Visible);
  EXPECT_EQ(comments.at({0, 0}).Text, "Hidden one");
  EXPECT_FALSE(comments.at({0, 0}).Visible);
  EXPECT_TRUE(back.Sheet(0).Extras.Comments.empty());
}

// A part of a written package, "" when it is not there.
std::string PackagePart(const std::string& iPath, const char* iPart) {
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), ZIP_RDONLY, &code);
  // Nothing has been opened at this point, so there is nothing to close.
  if (!zip) return {};
  zip_stat_t stat;
  std::string text;
  // A part that is missing and one that is empty both give "". Tests that expect absence check for
  // an empty text or for a piece of text that is not found.
  if (zip_stat(zip, iPart, 0, &stat) == 0) {
    text.assign(stat.size, '\0');
    zip_file_t* f = zip_fopen(zip, iPart, 0);
    zip_fread(f, text.data(), stat.size);
    zip_fclose(f);
  }
  zip_close(zip);
  return text;
}

// Rewrites a part of a package: iFrom replaced by iTo, as another program would have written it.
void ReplaceInPart(const std::string& iPath, const char* iPart, const std::string& iFrom, const std::string& iTo) {
  // PackagePart closes the archive before it is opened again below for writing, so the two handles
  // never overlap.
  std::string text = PackagePart(iPath, iPart);
  const std::size_t at = text.find(iFrom);
  // Text that is not found fails here. Otherwise the file would stay as exported and the test
  // would pass or fail for some other reason. Only the first occurrence is replaced.
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, iFrom.size(), iTo);
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), 0, &code);
  ASSERT_TRUE(zip);
  // The zero tells libzip not to free the buffer. It keeps pointing at text until the archive is
  // closed, so text must live, unchanged, until then.
  zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
  ASSERT_GE(zip_file_add(zip, iPart, source, ZIP_FL_OVERWRITE), 0);
  // The archive is written on closing, so this is where a failure to write shows, and the result
  // has to be checked.
  ASSERT_EQ(zip_close(zip), 0);
}

TEST(SheetIO, SheetDefaultWidthsReachTheColumnsWithoutTheirOwn) {
  // A sheet's defaultColWidth, or else its baseColWidth in digits (padded, rounded up to 8
  // pixels), is the width of every column the file gives no width of its own.
  const struct {
    const char* Format;
    // With digits 7 pixels wide and 5 pixels of padding, 10 digits are 75 pixels, rounded up to
    // 80, and 8 digits are 61, rounded up to 64. The first case is 20.7109375 × 7 = 144.98, taken
    // as 145. With neither attribute the result is the same as for 8 digits.
    std::int32_t Width;
  } cases[] = {{"<sheetFormatPr defaultColWidth=\"20.7109375\" defaultRowHeight=\"15\"/>", 145},
               {"<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"15\"/>", 80},
               {"<sheetFormatPr baseColWidth=\"8\" defaultRowHeight=\"15\"/>", 64},
               {"<sheetFormatPr defaultRowHeight=\"15\"/>", 64}};
  TFolder folder;
  sheet::TWorkbook book;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::int32_t s = book.AddSheet("S" + std::to_string(i + 1));
    book.SetInput(s, 0, 0, "x");
    // Column B gets a width of its own, which must win over whatever default the sheet declares.
    book.Sheet(s).Columns().SetSize(1, 100);
  }
  const std::string file = folder.File("defaults.xlsx");
  std::string error;
  ASSERT_TRUE(ExportFile(book, file, error)) << error;
  // The element searched for is exactly what the export writes, so a change in the exporter's
  // wording stops the test in ReplaceInPart. Parts count from 1 and cases from 0.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    ReplaceInPart(file, ("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml").c_str(),
                  "<sheetFormatPr defaultRowHeight=\"15\"/>", cases[i].Format);
  sheet::TWorkbook back;
  ASSERT_TRUE(ImportFile(file, back, error)) << error;
  ASSERT_EQ(back.SheetCount(), std::int32_t(std::size(cases)));
  // Sheets were added in the order of the cases, so the sheet's index also picks its case.
  for (std::int32_t s = 0; s < back.SheetCount(); ++s) {
    const sheet::TSizeTree& columns = back.Sheet(s).Columns();
    EXPECT_EQ(columns.Size(1), 100) << cases[s].Format;
    // The columns tried are the one with the cell, one next to the column with its own width, one
    // far from all content and the last of the sheet.
    for (const std::int32_t c : {0, 2, 700, sheet::kColumnCount - 1})
      EXPECT_EQ(columns.Size(c), cases[s].Width) << cases[s].Format << " column " << c;
  }
}

// Takes two digits at a time, so a single digit left at the end is dropped. std::stoi throws when
// a pair does not start with a hexadecimal digit.
std::string FromHex(std::string_view iHex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < iHex.size(); i += 2)
    out += char(std::stoi(std::string(iHex.substr(i, 2)), nullptr, 16));
  return out;
}

TEST(SheetIO, SizesAndHiddenLinesReadBack) {
  // Column widths across Excel's narrow range (below 12 pixels the padding shrinks) and wide
  // ones, row heights, hidden lines with and without a size of their own, and a line of no size,
  // which Excel can only hide. Every other line keeps the default.
  const struct {
    // Index counts from zero: column 16383 and row 1048575 are the last ones of an XLSX sheet.
    // Some sizes equal the default on purpose of the count further down, 64 for a column and 20
    // for a row.
    std::int32_t Index, Size;
    bool Hidden;
  } columns[] = {{0, 1, false},  {1, 6, false}, {2, 11, false},  {3, 12, false}, {4, 13, false},    {5, 100, false},
                 {6, 145, true}, {7, 64, true}, {9, 300, false}, {10, 0, false}, {16383, 90, false}},
    rows[] = {{0, 1, false},   {1, 7, false},   {2, 21, false}, {3, 33, true},       {4, 20, true},
              {6, 100, false}, {7, 545, false}, {8, 0, false},  {1048575, 40, false}};
  TFolder folder;
  sheet::TWorkbook book;
  book.AddSheet("Sizes");
  book.AddSheet("Plain");
  book.SetInput(0, 0, 0, "x");
  book.SetInput(1, 0, 0, "y");
  sheet::TSheet& sized = book.Sheet(0);
  for (const auto& c : columns) {
    // Size and hidden state are set apart, and a hidden line keeps its size: column 6 must come
    // back both hidden and 145 wide.
    sized.Columns().SetSize(c.Index, c.Size);
    sized.Columns().SetHidden(c.Index, c.Hidden);
  }
  for (const auto& r : rows) {
    sized.Rows().SetSize(r.Index, r.Size);
    sized.Rows().SetHidden(r.Index, r.Hidden);
  }
  // This row has no cell and no size, so the level alone must be reason enough for the export to
  // write it.
  sized.Rows().SetLevel(5, 2);
  // Formats of whole lines, on a sheet with sizes and on one without.
  sheet::TStyle bold;
  bold.Bold = true;
  const std::uint32_t boldStyle = book.Styles().Intern(bold);
  // A style of the whole row, on a row without cells. It has to reach the file although no cell
  // carries it.
  sized.Extras.RowStyles[9] = boldStyle;
  book.AddSheet("Lines");
  book.Sheet(2).Extras.ColumnStyles[2] = boldStyle;
  const std::string file = folder.File("sizes.xlsx");
  std::string error;
  ASSERT_TRUE(ExportFile(book, file, error)) << error;
  sheet::TWorkbook back;
  ASSERT_TRUE(ImportFile(file, back, error)) << error;
  ASSERT_EQ(back.SheetCount(), 3);
  // Compares the listed lines one by one and then counts over the whole sheet, which catches a
  // line that changed without being listed. Lists and defaults differ for rows and columns, so
  // both are passed in.
  auto check = [](const sheet::TSizeTree& iGot, const auto& iLines, std::int32_t iDefault, const char* iWhat) {
    for (const auto& l : iLines) {
      // A size of zero does not come back as such: the line is read as hidden, with the default
      // size behind it.
      const bool none = l.Size == 0;
      EXPECT_EQ(iGot.Hidden(l.Index), l.Hidden || none) << iWhat << " " << l.Index;
      EXPECT_EQ(iGot.Size(l.Index), none ? iDefault : l.Size) << iWhat << " " << l.Index;
    }
    std::int32_t custom = 0, hidden = 0;
    for (std::int32_t i = 0; i < iGot.Count(); ++i) {
      custom += iGot.Custom(i);
      hidden += iGot.Hidden(i);
    }
    std::int32_t customWanted = 0, hiddenWanted = 0;
    for (const auto& l : iLines) {
      // A size equal to the default is no custom size. Of the 11 columns listed, the one of 64 and
      // the one of 0 drop out, leaving 9. Hidden are the two marked so and the one of size 0,
      // which makes 3.
      customWanted += l.Size != 0 && l.Size != iDefault;
      hiddenWanted += l.Hidden || l.Size == 0;
    }
    EXPECT_EQ(custom, customWanted) << iWhat << ": the other lines keep the default size";
    EXPECT_EQ(hidden, hiddenWanted) << iWhat;
  };
  check(back.Sheet(0).Columns(), columns, 64, "column");
  check(back.Sheet(0).Rows(), rows, 20, "row");
  // The second sheet shares the package with the sized one, so sizes that leak from sheet to sheet
  // would show here.
  EXPECT_TRUE(back.Sheet(1).Columns().Plain());
  EXPECT_TRUE(back.Sheet(1).Rows().Plain());
  // Outline levels go out with their rows; a sheet of default sizes writes no column list.
  const std::string xml = PackagePart(file, "xl/worksheets/sheet1.xml");
  // Rows in the file count from 1, so index 5 is written as 6.
  const std::size_t grouped = xml.find("<row r=\"6\"");
  ASSERT_NE(grouped, std::string::npos) << xml;
  // The search is cut off at the end of this row's opening tag, otherwise a level on some other
  // row would satisfy it.
  EXPECT_NE(xml.substr(grouped, xml.find('>', grouped) - grouped).find("outlineLevel=\"2\""), std::string::npos) << xml;
  EXPECT_EQ(PackagePart(file, "xl/worksheets/sheet2.xml").find("<cols>"), std::string::npos);
  // Row 9 from above is row 10 in the file. With no cells in it the element closes itself, and
  // customFormat is what makes the row's style count.
  EXPECT_NE(xml.find("<row r=\"10\" s=\"1\" customFormat=\"1\"/>"), std::string::npos) << xml;
  const std::string lines = PackagePart(file, "xl/worksheets/sheet3.xml");
  // A column with a style is written with its width even when that is the default. 64 pixels at 7
  // a digit are 9.1428 digits, cut down to 2340/256 = 9.140625. Column 2 becomes 3 because the
  // file counts from 1.
  EXPECT_NE(lines.find("<cols><col min=\"3\" max=\"3\" width=\"9.140625\" style=\"1\"/></cols>"), std::string::npos)
      << lines;
}

TEST(SheetIO, PicturesCoverTheirAreas) {
  // A 4×2 PNG over B3:C5, stretched to the area's 128×60 pixels; bytes that are no picture are
  // left out and the rest is written.
  const std::string png = FromHex(
      "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea340000001049444154789c63f8cfc000470cc81c006f"
      "aa07f980dc00280000000049454e44ae426082");
  TFolder folder;
  sheet::TWorkbook book;
  book.AddSheet("Pictures");
  book.SetInput(0, 0, 0, "x");
  sheet::TArea area;
  // Two columns of the default 64 pixels make 128, and three rows of 20 make 60. A change of the
  // default sizes would change the expected extent below.
  area.Top = 2, area.Left = 1, area.Bottom = 4, area.Right = 2;
  book.Sheet(0).Extras.Pictures.push_back({area, "Red bar", png});
  sheet::TArea other;
  other.Top = 8, other.Left = 0, other.Bottom = 9, other.Right = 0;
  // Comes after the good picture, so the export has to pass over it without failing and without
  // writing a second image.
  book.Sheet(0).Extras.Pictures.push_back({other, "Broken", "not a png"});
  const std::string file = folder.File("pictures.xlsx");
  std::string error;
  ASSERT_TRUE(ExportFile(book, file, error)) << error;
  // The bytes must be those handed in: the picture is stored as it is and not encoded again.
  EXPECT_EQ(PackagePart(file, "xl/media/image1.png"), png);
  EXPECT_TRUE(PackagePart(file, "xl/media/image2.png").empty());
  const std::string drawing = PackagePart(file, "xl/drawings/drawing1.xml");
  // The anchor counts from zero, unlike the cells and rows of the sheet's part: column 1 and row 2
  // are B3.
  EXPECT_NE(drawing.find("<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>"),
            std::string::npos)
      << drawing;
  // 128 × 60 pixels at 9525 EMU each.
  EXPECT_NE(drawing.find("cx=\"1219200\" cy=\"571500\""), std::string::npos) << drawing;
  EXPECT_NE(drawing.find("descr=\"Red bar\""), std::string::npos);
}

// iStyles: the package's styles.xml, none when empty.
void WriteOdsPackage(const std::string& iPath, const std::string& iContent, const std::string& iStyles = {});

// An ODS package with what matters here: OpenFormula references and a named range.
void WriteOds(const std::string& iPath) {
  // The file says 10 for A3, while its formula gives 4 + 6 + 1 = 11, so the test can tell a
  // recalculated value from a copied one. After three rows with content come two repeated empty
  // ones, and the next row skips two cells, which puts the second annotation on C6.
  const std::string content =
      R"x(<?xml version="1.0" encoding="UTF-8"?>)x"
      R"x(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )x"
      R"x(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )x"
      R"x(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" )x"
      R"x(office:version="1.2"><office:body>)x"
      R"x(<office:spreadsheet><table:table table:name="Data"><table:table-row>)x"
      R"x(<table:table-cell office:value-type="float" office:value="4"><text:p>4</text:p></table:table-cell>)x"
      R"x(<table:table-cell office:value-type="string"><office:annotation office:display="true">)x"
      R"x(<dc:creator>Ann</dc:creator><text:p>Shown note</text:p></office:annotation><text:p>four</text:p>)x"
      R"x(</table:table-cell></table:table-row>)x"
      R"x(<table:table-row><table:table-cell office:value-type="float" office:value="6"><text:p>6</text:p>)x"
      R"x(</table:table-cell></table:table-row><table:table-row>)x"
      R"x(<table:table-cell table:formula="of:=SUM([.A1:.A2])+IF([.A1]&gt;3;1;2)" office:value-type="float" )x"
      R"x(office:value="10"><text:p>10</text:p></table:table-cell>)x"
      R"x(<table:table-cell table:formula="of:=[$Data.A1]*2" office:value-type="float" office:value="8">)x"
      R"x(<text:p>8</text:p></table:table-cell></table:table-row>)x"
      R"x(<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="3"/>)x"
      R"x(</table:table-row><table:table-row><table:table-cell table:number-columns-repeated="2"/><table:table-cell>)x"
      R"x(<office:annotation><text:p>Line one</text:p><text:p>two &amp; <text:span>more</text:span></text:p>)x"
      R"x(</office:annotation></table:table-cell></table:table-row></table:table>)x"
      R"x(<table:named-expressions><table:named-range table:name="Both" table:base-cell-address="$Data.$A$1" )x"
      R"x(table:cell-range-address="$Data.$A$1:.$A$2"/></table:named-expressions>)x"
      R"x(</office:spreadsheet></office:body></office:document-content>)x";
  WriteOdsPackage(iPath, content);
}

// Builds the smallest package the tests need. The parts go in by the order of the list, with
// mimetype first, as the OpenDocument format expects.
void WriteOdsPackage(const std::string& iPath, const std::string& iContent, const std::string& iStyles) {
  const std::string manifest =
      R"x(<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)x"
      R"x(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)x"
      R"x(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>)x";
  int code = 0;
  zip_t* zip = zip_open(iPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_TRUE(zip);
  // The null pointer stands for the media type text, which the loop puts in its place.
  const std::pair<const char*, const std::string*> parts[] = {
      {"mimetype", nullptr}, {"content.xml", &iContent}, {"META-INF/manifest.xml", &manifest}};
  static const std::string mime = "application/vnd.oasis.opendocument.spreadsheet";
  for (const auto& [name, text] : parts) {
    const std::string& bytes = text ? *text : mime;
    // The archive refers to these bytes without copying them, so whatever they come from must
    // outlive the zip_close at the end. The parameters, the local manifest and the static text all
    // do.
    zip_source_t* s = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(zip, name, s, ZIP_FL_OVERWRITE), 0);
  }
  if (!iStyles.empty()) {
    zip_source_t* s = zip_source_buffer(zip, iStyles.data(), iStyles.size(), 0);
    ASSERT_GE(zip_file_add(zip, "styles.xml", s, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

TEST(SheetIO, OdsReferencesBecomeA1) {
  TFolder folder;
  const std::string file = folder.File("book.ods");
  WriteOds(file);
  sheet::TWorkbook book;
  std::string error;
  ASSERT_TRUE(ImportFile(file, book, error)) << error;
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(book.Sheet(0).Caption(), "Data");
  EXPECT_EQ(Shown(book, 0, "B1"), "four");
  // Three things change on the way in: [.A1:.A2] loses its brackets and dots, the semicolons
  // between arguments become commas, and &gt; is read as a plain greater-than sign.
  EXPECT_EQ(book.FormulaText(0, 2, 0), "=SUM(A1:A2)+IF(A1>3,1,2)");
  // Recalculated here, not taken from the file.
  EXPECT_EQ(Shown(book, 0, "A3"), "11");
  // A reference that names its sheet keeps the name, [$Data.A1] becoming Data!A1, even though the
  // formula stands on that same sheet.
  EXPECT_EQ(book.FormulaText(0, 2, 1), "=Data!A1*2");
  EXPECT_EQ(Shown(book, 0, "B3"), "8");
  const sheet::TName* both = book.FindName("Both");
  ASSERT_TRUE(both);
  // The second corner, .$A$2, names no sheet in the file and takes that of the first.
  EXPECT_EQ(book.NameReference(*both), "='Data'!$A$1:$A$2");
  // Annotations where their cells are, repeated rows and cells counted, paragraphs as lines.
  const auto& comments = book.Sheet(0).Extras.Comments;
  ASSERT_EQ(comments.size(), 2u);
  ASSERT_TRUE(comments.count({0, 1}));
  EXPECT_EQ(comments.at({0, 1}).Text, "Shown note");
  EXPECT_TRUE(comments.at({0, 1}).Visible);
  ASSERT_TRUE(comments.count({5, 2}));
  // The two paragraphs are joined by a line break, the text inside the span runs on in its
  // paragraph, and the escaped ampersand is decoded.
  EXPECT_EQ(comments.at({5, 2}).Text, "Line one\ntwo & more");
  // This annotation has no display attribute, which counts as not shown.
  EXPECT_FALSE(comments.at({5, 2}).Visible);
}

TEST(SheetIO, OdsSizesAndFontLines) {
  // Lengths in inches and centimetres become pixels at 96 an inch, every repeated line takes its
  // style's size but the rows filling the sheet to its end; collapsed lines are hidden; bold,
  // underline and strike-out come with the cells' automatic styles.
  TFolder folder;
  const std::string file = folder.File("sizes.ods");
  // On sheet S the rows add up to the whole sheet: 1 + 1 + 2 + 1048572 = 1048576. The last group
  // is thus filler up to the end and keeps the default height, although it names the same style as
  // the two rows before it.
  WriteOdsPackage(
      file,
      R"x(<?xml version="1.0" encoding="UTF-8"?>)x"
      R"x(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )x"
      R"x(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )x"
      R"x(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )x"
      R"x(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )x"
      R"x(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:automatic-styles>)x"
      R"x(<style:style style:name="co1" style:family="table-column">)x"
      R"x(<style:table-column-properties style:column-width="1.5in"/></style:style>)x"
      R"x(<style:style style:name="co2" style:family="table-column">)x"
      R"x(<style:table-column-properties style:column-width="2.54cm"/></style:style>)x"
      R"x(<style:style style:name="ro1" style:family="table-row">)x"
      R"x(<style:table-row-properties style:row-height="0.5in"/></style:style>)x"
      R"x(<style:style style:name="ce1" style:family="table-cell"><style:text-properties )x"
      R"x(style:text-underline-style="solid" style:text-underline-width="auto" )x"
      R"x(style:text-underline-color="font-color"/></style:style>)x"
      R"x(<style:style style:name="ce2" style:family="table-cell"><style:text-properties )x"
      R"x(fo:font-weight="bold" style:text-line-through-style="solid"/></style:style>)x"
      R"x(</office:automatic-styles><office:body><office:spreadsheet><table:table table:name="S">)x"
      R"x(<table:table-column table:style-name="co1"/>)x"
      R"x(<table:table-column table:style-name="co2" table:visibility="collapse"/>)x"
      R"x(<table:table-column table:style-name="co2" table:number-columns-repeated="2"/>)x"
      R"x(<table:table-row table:style-name="ro1">)x"
      R"x(<table:table-cell table:style-name="ce1" office:value-type="string"><text:p>u</text:p></table:table-cell>)x"
      R"x(<table:table-cell table:style-name="ce2" office:value-type="string"><text:p>s</text:p></table:table-cell>)x"
      R"x(<table:table-cell office:value-type="string"><text:p>plain</text:p></table:table-cell>)x"
      R"x(</table:table-row><table:table-row table:visibility="collapse"><table:table-cell )x"
      R"x(office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell></table:table-row>)x"
      R"x(<table:table-row table:style-name="ro1" table:number-rows-repeated="2"><table:table-cell/></table:table-row>)x"
      R"x(<table:table-row table:style-name="ro1" table:number-rows-repeated="1048572"><table:table-cell/>)x"
      R"x(</table:table-row></table:table>)x"
      // Repeats past the sheet's end, as a broken or hostile file may give them.
      R"x(<table:table table:name="Endless"><table:table-column table:number-columns-repeated="16384" )x"
      R"x(table:visibility="collapse"/><table:table-column table:number-columns-repeated="16384"/>)x"
      R"x(<table:table-row table:number-rows-repeated="1048576"><table:table-cell/></table:table-row>)x"
      R"x(<table:table-row table:number-rows-repeated="1048576" table:visibility="collapse"><table:table-cell )x"
      R"x(table:number-columns-repeated="16384"/><table:table-cell><office:annotation><text:p>lost</text:p>)x"
      R"x(</office:annotation></table:table-cell></table:table-row></table:table>)x"
      R"x(</office:spreadsheet></office:body></office:document-content>)x");
  sheet::TWorkbook book;
  std::string error;
  ASSERT_TRUE(ImportFile(file, book, error)) << error;
  ASSERT_EQ(book.SheetCount(), 2);
  // The first 16384 collapsed columns already use up the sheet. The second run of visible ones
  // falls past the end, and had it wrapped or been clamped onto the last column, that one would
  // not be hidden.
  EXPECT_TRUE(book.Sheet(1).Columns().Hidden(sheet::kColumnCount - 1));
  // The annotation lies one cell past the last column and in rows past the last row, so it has no
  // cell to go to and is dropped.
  EXPECT_TRUE(book.Sheet(1).Extras.Comments.empty());
  const sheet::TSheet& sheet = book.Sheet(0);
  // 1.5 inches × 96 = 144, and 2.54 cm are one inch, 96. The collapsed column keeps its 96, the
  // next two come from one repeated element, and the fifth has no element and stays at 64.
  const std::int32_t widths[] = {144, 96, 96, 96, 64};
  for (std::int32_t c = 0; c < std::int32_t(std::size(widths)); ++c)
    EXPECT_EQ(sheet.Columns().Size(c), widths[c]) << "column " << c;
  EXPECT_TRUE(sheet.Columns().Hidden(1));
  EXPECT_FALSE(sheet.Columns().Hidden(2));
  // Half an inch is 48 pixels. Row 1 names no style, while row 4 and the last row belong to the
  // filler, so these three stay at 20.
  const std::pair<std::int32_t, std::int32_t> heights[] = {{0, 48}, {1, 20}, {2, 48}, {3, 48}, {4, 20}, {1048575, 20}};
  for (const auto& [row, height] : heights) EXPECT_EQ(sheet.Rows().Size(row), height) << "row " << row;
  EXPECT_TRUE(sheet.Rows().Hidden(1));
  EXPECT_FALSE(sheet.Rows().Hidden(2));
  // Each entry is a column, then bold, underline and strike-out. The last cell has no style and
  // must show none of the three.
  const std::tuple<std::int32_t, bool, bool, bool> fonts[] = {
      {0, false, true, false}, {1, true, false, true}, {2, false, false, false}};
  for (const auto& [column, bold, underline, strike] : fonts) {
    const sheet::TCellData* cell = sheet.Find(0, column);
    ASSERT_TRUE(cell) << column;
    const sheet::TStyle& style = book.Styles().At(cell->Style);
    EXPECT_EQ(style.Bold, bold) << column;
    EXPECT_EQ(style.Underline, underline) << column;
    EXPECT_EQ(style.StrikeOut, strike) << column;
  }
}

TEST(SheetIO, XlsxOutlineLevelsAndDefaultRowHeights) {
  // Levels of rows and columns go out and come back, hidden ones with them; a file's levels past
  // 7 are taken as 7 and rows past the sheet's end are left out. A sheet's default row height
  // reaches the used rows without a height of their own.
  const struct {
    bool Rows;
    // Levels lie next to each other with different values and hidden states, so neighbours run
    // together by the export into one range would show. Column 16383 is the last one.
    std::int32_t Index;
    std::uint8_t Level;
    bool Hidden;
  } lines[] = {{true, 1, 1, false},  {true, 2, 2, true},  {true, 3, 7, false},     {true, 4, 1, false},
               {false, 0, 1, false}, {false, 1, 3, true}, {false, 16383, 2, false}};
  TFolder folder;
  sheet::TWorkbook book;
  book.AddSheet("Outline");
  book.AddSheet("Tall");
  book.SetInput(0, 0, 0, "x");
  book.SetInput(0, 4, 0, "y");
  for (const auto& l : lines) {
    sheet::TSizeTree& sizes = l.Rows ? book.Sheet(0).Rows() : book.Sheet(0).Columns();
    sizes.SetLevel(l.Index, l.Level);
    sizes.SetHidden(l.Index, l.Hidden);
  }
  for (std::int32_t r = 0; r < 4; ++r) book.SetInput(1, r, 0, std::to_string(r));
  // The one row of this sheet with a height of its own, which the default put into the file below
  // must not replace.
  book.Sheet(1).Rows().SetSize(2, 33);
  const std::string file = folder.File("outline.xlsx");
  std::string error;
  ASSERT_TRUE(ExportFile(book, file, error)) << error;
  const std::string tall = PackagePart(file, "xl/worksheets/sheet2.xml");
  // The element is cut out of the exported text up to and including its closing bracket, so this
  // replacement does not depend on the attributes the export wrote.
  const std::size_t format = tall.find("<sheetFormatPr");
  ASSERT_NE(format, std::string::npos) << tall;
  ReplaceInPart(file, "xl/worksheets/sheet2.xml", tall.substr(format, tall.find('>', format) + 1 - format),
                "<sheetFormatPr defaultRowHeight=\"30\" customHeight=\"1\"/>");
  const std::string outline = PackagePart(file, "xl/worksheets/sheet1.xml");
  ASSERT_NE(outline.find("<sheetData>"), std::string::npos) << outline;
  // Three rows are slipped in before the exported ones: one with a level past the limit, one far
  // beyond the sheet's end and one with a negative number.
  ReplaceInPart(file, "xl/worksheets/sheet1.xml", "<sheetData>",
                "<sheetData><row r=\"9\" outlineLevel=\"12\"/><row r=\"2000000\" outlineLevel=\"3\"/>"
                "<row r=\"-4\" outlineLevel=\"3\"/>");
  // The range starts at column 30 and runs beyond the last column. It stands before the exported
  // elements, and the last column, which has an element of its own, is still expected at level 2
  // by the loop over lines.
  ReplaceInPart(file, "xl/worksheets/sheet1.xml", "<cols>", "<cols><col min=\"30\" max=\"99999\" outlineLevel=\"9\"/>");
  sheet::TWorkbook back;
  ASSERT_TRUE(ImportFile(file, back, error)) << error;
  ASSERT_EQ(back.SheetCount(), 2);
  const sheet::TSheet& sheet = back.Sheet(0);
  for (const auto& l : lines) {
    const sheet::TSizeTree& sizes = l.Rows ? sheet.Rows() : sheet.Columns();
    EXPECT_EQ(int(sizes.Level(l.Index)), int(l.Level)) << (l.Rows ? "row " : "column ") << l.Index;
    EXPECT_EQ(sizes.Hidden(l.Index), l.Hidden) << (l.Rows ? "row " : "column ") << l.Index;
  }
  // Row 9 of the file, whose level 12 is lowered to 7.
  EXPECT_EQ(int(sheet.Rows().Level(8)), 7);
  // The rows numbered -4 and 2000000 must not be moved onto the first or the last row, so both of
  // these keep level 0.
  EXPECT_EQ(int(sheet.Rows().Level(0)), 0);
  EXPECT_EQ(int(sheet.Rows().Level(sheet::kRowCount - 1)), 0);
  EXPECT_EQ(int(sheet.Columns().Level(2)), 0);
  // The range with level 9 holds from its first column, 30 in the file and 29 here, with the level
  // lowered to 7. The column checked before it lies outside and has none.
  EXPECT_EQ(int(sheet.Columns().Level(29)), 7);
  EXPECT_EQ(int(sheet.Columns().Level(9000)), 7);
  EXPECT_EQ(sheet.Rows().Size(1), 20) << "the exported default height stays the engine's";
  const sheet::TSizeTree& rows = back.Sheet(1).Rows();
  // 30 points are 40 pixels at 96 an inch. Rows 0, 1 and 3 hold values and take that height, row 2
  // keeps its own 33, and rows 4 and 1000 are unused and stay at 20.
  const std::pair<std::int32_t, std::int32_t> heights[] = {{0, 40}, {1, 40}, {2, 33}, {3, 40}, {4, 20}, {1000, 20}};
  for (const auto& [row, height] : heights) EXPECT_EQ(rows.Size(row), height) << "row " << row;
  // Levels and the heights are the workbook's own: they reach its saved text and come back.
  sheet::TWorkbook again;
  ASSERT_TRUE(sheet::ReadBookData(sheet::WriteBookData(back), again));
  // Writing what was read must give the same text again. A property lost on the way would make the
  // two differ, as long as the writer puts it out at all.
  EXPECT_EQ(sheet::WriteBookData(again), sheet::WriteBookData(back));
  EXPECT_EQ(int(again.Sheet(0).Columns().Level(1)), 3);
}

TEST(SheetIO, OdsGroupsDefaultRowsAndColumnStyles) {
  // Nested row and column groups give their lines levels (at most 7), a group shown collapsed
  // hides its lines, the default row style's height reaches the used rows with no height of
  // their own, and a column's default cell style becomes the column's style.
  TFolder folder;
  const std::string file = folder.File("groups.ods");
  const std::string ns = R"x(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )x"
                         R"x(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )x"
                         R"x(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )x"
                         R"x(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )x"
                         R"x(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2")x";
  // The default height lives in styles.xml and not in the content, so this test passes a third
  // part. A quarter of an inch is 24 pixels.
  const std::string styles = R"x(<?xml version="1.0" encoding="UTF-8"?><office:document-styles )x" + ns +
                             R"x(><office:styles><style:default-style style:family="table-row">)x"
                             R"x(<style:table-row-properties style:row-height="0.25in"/></style:default-style>)x"
                             R"x(</office:styles></office:document-styles>)x";
  // Nine nested groups, two more than the highest level, with the closing tags collected beside
  // them so that both always match in number.
  std::string deep, deepEnd;
  for (int i = 0; i < 9; ++i) {
    deep += "<table:table-row-group>";
    deepEnd += "</table:table-row-group>";
  }
  auto cell = [](const char* iText) {
    return std::string(R"x(<table:table-cell office:value-type="string"><text:p>)x") + iText +
           "</text:p></table:table-cell>";
  };
  // Sheet S holds "top" in row 0, "a" in row 1 one group deep, "b" twice in rows 2 and 3 two
  // groups deep, "deep" in row 4 and "end" in row 5. The group with no rows adds nothing. The
  // filler of 1048570 rows completes the sheet: 6 + 1048570 = 1048576.
  const std::string content =
      R"x(<?xml version="1.0" encoding="UTF-8"?><office:document-content )x" + ns +
      R"x(><office:automatic-styles><style:style style:name="ro1" style:family="table-row">)x"
      R"x(<style:table-row-properties style:row-height="0.5in"/></style:style>)x"
      R"x(<style:style style:name="ce1" style:family="table-cell"><style:text-properties )x"
      R"x(fo:font-weight="bold"/></style:style></office:automatic-styles><office:body><office:spreadsheet>)x"
      R"x(<table:table table:name="S"><table:table-column table:default-cell-style-name="ce1"/>)x"
      R"x(<table:table-column-group table:display="false"><table:table-column )x"
      R"x(table:number-columns-repeated="2"/><table:table-column-group><table:table-column/>)x"
      R"x(</table:table-column-group></table:table-column-group>)x"
      R"x(<table:table-column table:default-cell-style-name="nowhere" table:number-columns-repeated="16384"/>)x"
      "<table:table-row>" +
      cell("top") + "</table:table-row><table:table-row-group><table:table-row table:style-name=\"ro1\">" + cell("a") +
      "</table:table-row><table:table-row-group table:display=\"false\"><table:table-row "
      "table:number-rows-repeated=\"2\">" +
      cell("b") + "</table:table-row><table:table-row-group/></table:table-row-group></table:table-row-group>" + deep +
      "<table:table-row>" + cell("deep") + "</table:table-row>" + deepEnd + "<table:table-row>" + cell("end") +
      R"x(</table:table-row><table:table-row table:number-rows-repeated="1048570"><table:table-cell/>)x"
      R"x(</table:table-row></table:table>)x"
      // Groups repeated past the sheet's end, as a broken or hostile file may give them.
      R"x(<table:table table:name="Endless"><table:table-column-group table:display="false">)x"
      R"x(<table:table-column table:number-columns-repeated="99999" table:default-cell-style-name="ce1"/>)x"
      R"x(</table:table-column-group><table:table-row-group table:display="false"><table:table-row )x"
      R"x(table:number-rows-repeated="1048575"><table:table-cell/></table:table-row><table:table-row )x"
      R"x(table:number-rows-repeated="9999999"><table:table-cell/></table:table-row></table:table-row-group>)x"
      R"x(</table:table></office:spreadsheet></office:body></office:document-content>)x";
  WriteOdsPackage(file, content, styles);
  sheet::TWorkbook book;
  std::string error;
  ASSERT_TRUE(ImportFile(file, book, error)) << error;
  ASSERT_EQ(book.SheetCount(), 2);
  const sheet::TSheet& endless = book.Sheet(1);
  EXPECT_EQ(int(endless.Columns().Level(sheet::kColumnCount - 1)), 1);
  EXPECT_TRUE(endless.Columns().Hidden(sheet::kColumnCount - 1));
  // 99999 styled columns are cut to the sheet's 16384, with one entry for each column.
  EXPECT_EQ(endless.Extras.ColumnStyles.size(), std::size_t(sheet::kColumnCount));
  EXPECT_EQ(int(endless.Rows().Level(sheet::kRowCount - 2)), 1);
  EXPECT_TRUE(endless.Rows().Hidden(0));
  const sheet::TSheet& sheet = book.Sheet(0);
  // Fixes the row count before the table below is checked: "end" stands in A6 if the repeated row
  // counted twice and the empty group not at all.
  ASSERT_EQ(Shown(book, 0, "A6"), "end");
  // Row 1 has its own half inch, 48. The other used rows take the default 24, and the filler from
  // row 6 on stays at 20. Rows 2 and 3 are hidden by their inner group, while row 1 in the outer
  // one stays visible.
  const struct {
    std::int32_t Row, Level, Height;
    bool Hidden;
  } rows[] = {{0, 0, 24, false}, {1, 1, 48, false}, {2, 2, 24, true},  {3, 2, 24, true},
              {4, 7, 24, false}, {5, 0, 24, false}, {6, 0, 20, false}, {sheet::kRowCount - 1, 0, 20, false}};
  for (const auto& r : rows) {
    EXPECT_EQ(int(sheet.Rows().Level(r.Row)), r.Level) << "row " << r.Row;
    EXPECT_EQ(sheet.Rows().Size(r.Row), r.Height) << "row " << r.Row;
    EXPECT_EQ(sheet.Rows().Hidden(r.Row), r.Hidden) << "row " << r.Row;
  }
  // Column 3 is in an inner group that is not collapsed itself, yet it is hidden because the group
  // around it is.
  const std::tuple<std::int32_t, int, bool> columnLines[] = {
      {0, 0, false}, {1, 1, true}, {2, 1, true}, {3, 2, true}, {4, 0, false}};
  for (const auto& [column, level, hidden] : columnLines) {
    EXPECT_EQ(int(sheet.Columns().Level(column)), level) << "column " << column;
    EXPECT_EQ(sheet.Columns().Hidden(column), hidden) << "column " << column;
  }
  const auto& styled = sheet.Extras.ColumnStyles;
  ASSERT_EQ(styled.size(), 1u) << "an unknown style name gives the columns none";
  ASSERT_EQ(styled.begin()->first, 0);
  // The style that remains must be the bold one from the file, looked up through the workbook's
  // own table.
  EXPECT_TRUE(book.Styles().At(styled.begin()->second).Bold);
}

TEST(SheetIO, CsvInTextsOut) {
  TFolder folder;
  const std::string csv = folder.File("in.csv");
  // Covers a comma inside quotes and a quoted number. "3.5" has to arrive as a number, because the
  // formula added below sums it.
  Write(csv, "Name,Amount\r\n\"Smith, J.\",12\r\nLee,\"3.5\"\r\n");
  sheet::TWorkbook book;
  std::string error;
  ASSERT_TRUE(ImportFile(csv, book, error)) << error;
  EXPECT_EQ(Shown(book, 0, "A2"), "Smith, J.");
  EXPECT_EQ(Shown(book, 0, "B3"), "3.5");
  // Characters that HTML and XML must escape, while the tab and comma texts write them as they
  // are.
  book.SetInput(0, 3, 0, "<b>&");
  book.SetInput(0, 3, 1, "=B2+B3");
  {
    // A quoted field before CR LF ends its line, not the read.
    Write(folder.File("quoted.csv"), "\"a\",\"b, c\"\r\n\"d\"\r\n\"e\"\"f\"\r\ng\r\n");
    sheet::TWorkbook quoted;
    ASSERT_TRUE(ImportFile(folder.File("quoted.csv"), quoted, error)) << error;
    // The line with "d" has a single field, so the next line must start again in column A, and the
    // doubled quote in the third line stands for one.
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "a"}, {"B1", "b, c"}, {"A2", "d"}, {"A3", "e\"f"}, {"A4", "g"}};
    for (const auto& [cell, text] : cells) EXPECT_EQ(Shown(quoted, 0, cell), text) << cell;
  }
  // The same four rows by two columns in each format: the formula goes out as its result, 12 + 3.5
  // = 15.5, and the last line ends with CR LF like the others. The caption in the XML is read from
  // the workbook because the import gave the sheet its name.
  const std::pair<const char*, std::string> outs[] = {
      {"out.txt", "Name\tAmount\r\nSmith, J.\t12\r\nLee\t3.5\r\n<b>&\t15.5\r\n"},
      {"out.csv", "Name,Amount\r\n\"Smith, J.\",12\r\nLee,3.5\r\n<b>&,15.5\r\n"},
      {"out.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Sheet Caption=\"") +
                      book.Sheet(0).Caption() +
                      "\">\r\n  <Row><Cell>Name</Cell><Cell>Amount</Cell></Row>\r\n"
                      "  <Row><Cell>Smith, J.</Cell><Cell>12</Cell></Row>\r\n"
                      "  <Row><Cell>Lee</Cell><Cell>3.5</Cell></Row>\r\n"
                      "  <Row><Cell>&lt;b&gt;&amp;</Cell><Cell>15.5</Cell></Row>\r\n</Sheet>\r\n"},
  };
  for (const auto& [name, expected] : outs) {
    ASSERT_TRUE(ExportFile(book, folder.File(name), error)) << error;
    EXPECT_EQ(Read(folder.File(name)), expected) << name;
  }
  ASSERT_TRUE(ExportFile(book, folder.File("out.html"), error));
  // A single row is searched for, so the rest of the page may change without breaking the test.
  EXPECT_NE(Read(folder.File("out.html")).find("<tr><td>&lt;b&gt;&amp;</td><td>15.5</td></tr>"), std::string::npos);
}

TEST(SheetIO, ExportedTextsAreTheShownTexts) {
  // Each row: a number under a format, and the text the cell shows; every exchange text writes
  // the shown one, not the value's own digits.
  const struct {
    // The cases take in rounding, grouping, percent, dates with and without a time, and the
    // sections for negative and zero numbers. Day 45000 is 15 March 2023 and the fraction .75 is
    // 18:00. A colour such as [Red] leaves no trace in the text.
    const char* Input;
    const char* Format;
    const char* Shown;
  } cases[] = {
      {"3.14159", "0.00", "3.14"},
      {"1234567", "#,##0", "1,234,567"},
      {"0.25", "0%", "25%"},
      {"45000", "dd.mm.yyyy", "15.03.2023"},
      {"45000.75", "d mmmm yyyy h:mm", "15 March 2023 18:00"},
      {"-5", "#,##0.00;(#,##0.00)", "(5.00)"},
      {"0", "0.0;-0.0;\"none\"", "none"},
      {"2", "[Red]0.0", "2.0"},
      {"12.5", "", "12.5"},
      {"=1/3", "0.000", "0.333"},
  };
  TFolder folder;
  sheet::TWorkbook book;
  book.AddSheet("Shown");
  std::string csv, txt;
  for (std::int32_t i = 0; i < std::int32_t(std::size(cases)); ++i) {
    book.SetInput(0, i, 0, cases[i].Input);
    sheet::TStyle style;
    style.Format = cases[i].Format;
    book.SetStyle(0, i, 0, book.Styles().Intern(style));
    // A second field in each row makes a missing separator or a wrongly quoted first field show in
    // the comparison.
    book.SetInput(0, i, 1, "x");
    EXPECT_EQ(ShownText(book, 0, i, 0), cases[i].Shown) << cases[i].Format;
    // The expected file is put together from the shown texts, so 1,234,567 is quoted for its
    // commas, though the value itself contains none.
    csv += CsvField(cases[i].Shown) + ",x\r\n";
  }
  std::string error;
  ASSERT_TRUE(ExportFile(book, folder.File("shown.csv"), error)) << error;
  EXPECT_EQ(Read(folder.File("shown.csv")), csv);
  ASSERT_TRUE(ExportFile(book, folder.File("shown.html"), error)) << error;
  EXPECT_NE(Read(folder.File("shown.html")).find("<tr><td>15.03.2023</td><td>x</td></tr>"), std::string::npos);
  // A workbook hiding zeros shows none in its texts.
  book.Extras.Options.ZeroValues = false;
  // Replaces the first input, whose format 0.00 would otherwise show 0.00. The field must be empty
  // but still there: a tab, the x, and the CR of the line's end are the three characters compared.
  book.SetInput(0, 0, 0, "0");
  ASSERT_TRUE(ExportFile(book, folder.File("zero.txt"), error)) << error;
  EXPECT_EQ(Read(folder.File("zero.txt")).substr(0, 3), "\tx\r");
}

TEST(SheetIO, FailedImportLeavesTheWorkbook) {
  TFolder folder;
  // The first four bytes are those of a real ZIP archive, so a check of the signature alone would
  // let this file through. The failure has to come from reading the package.
  Write(folder.File("broken.xlsx"), "PK\x03\x04 not really a package");
  Write(folder.File("broken.xls"), "no compound document");
  Write(folder.File("broken.ods"), "");
  // The two missing files and the picture are never created, and the picture's extension is also
  // none of the kinds that can be read.
  const std::string files[] = {folder.File("missing.xlsx"), folder.File("broken.xlsx"), folder.File("broken.xls"),
                               folder.File("broken.ods"),   folder.File("picture.png"), folder.File("missing.csv")};
  sheet::TWorkbook book;
  FillSample(book);
  // The workbook's whole saved text serves as the snapshot, so a change to any part of what is
  // saved would be noticed, not just one in the cells.
  const std::string before = sheet::BookDataText(book);
  for (const std::string& file : files) {
    std::string error;
    EXPECT_FALSE(ImportFile(file, book, error)) << file;
    // rfind from position 0 can match at the start alone, so this checks that the message begins
    // with these words and leaves the rest free.
    EXPECT_EQ(error.rfind("Unable to import file", 0), 0u) << error;
    EXPECT_EQ(sheet::BookDataText(book), before) << file;
  }
  std::string error;
  EXPECT_FALSE(ExportFile(book, folder.File("no/such/folder/out.xlsx"), error));
  // XLS can be read but not written, so the export refuses it even though the folder exists and
  // the workbook is whole.
  EXPECT_FALSE(ExportFile(book, folder.File("out.xls"), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zelq::sheetio
