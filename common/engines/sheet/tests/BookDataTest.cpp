/*
 * Checks the text form of a workbook by reading texts into a model, writing the model out again
 * and comparing the result with an exact expected text. Two tables drive most of this: sound texts
 * that must come back unchanged, and damaged ones paired with what should survive of them. Further
 * tests look into the model directly, shift cells and their attached objects, and try refusal,
 * replacement and upper bounds. BookDataText writes from the model, whereas WriteBookData may hand
 * back the bytes last read, so the choice between them decides what a test proves. The texts are
 * in the writer's own form, so a change to its order of records or its defaults shows up here as a
 * mismatch.
 */
#include "zelq/sheet/BookData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zelq::sheet {
namespace {

// A stored text from its lines, each ended by CR LF.
std::string Text(std::initializer_list<std::string> iLines) {
  std::string text;
  for (const std::string& line : iLines) text += line + "\r\n";
  return text;
}

// What a text reads as, written again from the model.
std::string Reread(const std::string& iText, TBookReadReport* oReport = nullptr) {
  TWorkbook book;
  // No expected text looks like this marker, so a refusal shows up as a failed comparison instead
  // of passing for an empty workbook.
  if (!ReadBookData(iText, book, oReport)) return "<refused>";
  // WriteBookData would not do here: for an unchanged workbook it returns the bytes that were
  // read, and each comparison of a sound text would hold without the model being written at all.
  return BookDataText(book);
}

// Hex digits, two to a byte. The second picture in the table below has just the first sixteen of
// them, so the reader takes a picture by its beginning and does not need a complete image.
constexpr const char* kPng = "89504E470D0A1A0A0000000D49484452";

// One text serves as both input and expected output. It therefore has to be in the writer's form:
// keys in its order, values equal to a default left out, cells row by row.
struct TGolden {
  const char* What;
  std::string Text;
};

// Every record and every key, each text as the writer puts it.
const TGolden kGoldens[] = {
    {"nothing but the header", Text({"ZELQBOOK 1"})},
    {"one empty sheet", Text({"ZELQBOOK 1", "Sheet\tSheet1"})},
    {"book options", Text({"ZELQBOOK 1",
                           "Book\tR1C1=1\tHeaders=0\tGridLines=0\tTabs=0\tZeroValues=0\tFormulas=1"
                           "\tHorizontalScrollBar=0\tVerticalScrollBar=0\tAutoCalc=0\tActive=1",
                           "Sheet\tA", "Sheet\tB"})},
    {"styles with every field",
     Text({"ZELQBOOK 1",
           "Style\t1\t#,##0.00\tFontName=Arial Narrow\tFontSize=14\tBold=1\tItalic=1\tUnderline=1\tStrikeOut=1"
           "\tFontColor=FFFF0000\tFillColor=FF00B050\tHorizontalAlign=3\tVerticalAlign=1\tWrapText=1\tLocked=0"
           "\tHideFormula=1\tIndent=2\tBorderLeft=1\tBorderTop=2\tBorderRight=3\tBorderBottom=4\tBorderLeftColor="
           "FF000001"
           "\tBorderTopColor=FF000002\tBorderRightColor=FF000003\tBorderBottomColor=FF000004",
           "Style\t2\t0%", "Style\t3\t\tBold=1", "Style\t4\t\tBold=1\tIndent=1", "Sheet\tSheet1", "Column\tB\tStyle=2",
           "Row\t3\tStyle=3", "Cell\tA1\tn\t0.5\tStyle=1", "Cell\tC2\t\t\tStyle=3", "Cell\tD2\ts\tindented\tStyle=4"})},
    {"sheet settings, sizes and groups",
     Text({"ZELQBOOK 1", "Sheet\tPlan\tHidden=1\tZoom=150\tFreeze=B3\tProtected=1", "Column\tA\tSize=120",
           "Column\tC\tHidden=1\tLevel=2", "Column\tXFD\tSize=0", "Row\t2\tSize=35\tHidden=1\tLevel=1",
           "Row\t1048576\tLevel=7", "Sheet\tVisible"})},
    {"cells of every kind, row by row",
     Text({"ZELQBOOK 1", "Sheet\tSheet1", "Cell\tA1\tn\t0.1", "Cell\tB1\tn\t-1e+300", "Cell\tAA1\tn\t12345678901234568",
           "Cell\tA2\ts\ttab\\there\\\\back\\nline\\rcr", "Cell\tB2\ts\t=not a formula", "Cell\tC2\ts\t",
           "Cell\tA3\tb\tTRUE", "Cell\tB3\tb\tFALSE", "Cell\tC3\te\t#DIV/0!", "Cell\tD3\te\t#N/A",
           "Cell\tA4\tf\t=SUM(A1:B1)*2", "Cell\tB4\tf\t=\"a\\tb\"&'My Sheet'!A1", "Cell\tC4\tf\t=Total+1",
           "Cell\tXFD1048576\tn\t7", "Sheet\tMy Sheet", "Cell\tA1\tn\t3", "Name\tTotal\t='Sheet1'!$A$1"})},
    {"merges, comments, links and pictures",
     Text({"ZELQBOOK 1", "Sheet\tSheet1", "Cell\tB2\ts\tx", "Merge\tA1:B2", "Merge\tD:E",
           "Comment\tB2\tfirst line\\nsecond", "Comment\tC7\tshown\tVisible=1", "Link\tA1\thttps://example.org/a?b=c",
           "Link\tC3\t#Sheet1!A1", std::string("Picture\tB2:D6\tLogo\t") + kPng, "Picture\tF1\t\t89504E470D0A1A0A"})},
    {"names of the workbook and of a sheet, quoted",
     Text({"ZELQBOOK 1", "Sheet\tIt's mine", "Sheet\tSheet2", "Name\tData\t='It''s mine'!$A$1:$C$10",
           "Name\tRows\t='Sheet2'!$2:$5\tScope=It's mine", "Name\tCols\t='Sheet2'!$A:$C",
           "Name\tLost\t=#REF!$B$2:$C$9"})},
    {"conditional formats of both kinds",
     Text({"ZELQBOOK 1", "Sheet\tSheet1", "Cell\tA1\tn\t5", "Rule\tA1:B4\tvalue\tbetween\t=10\t=$C$1*2\tFill=00FF0000",
           "Rule\tA1:B4\tvalue\tlessOrEqual\t=\"x\"\t\tFont=000000FF\tBold=1",
           "Rule\tD:D\tformula\t\t=AND(D1>0,Sheet2!A1)\t\tFill=0000B050\tFont=00112233\tBold=1", "Sheet\tSheet2",
           "Rule\tB2\tvalue\tnotBetween\t=Total\t=-1", "Name\tTotal\t='Sheet1'!$A$1"})},
};

class BookDataGolden : public testing::TestWithParam<TGolden> {};

// The count of skipped records is checked too, so that a text cannot pass while the reader passes
// over one of its records.
TEST_P(BookDataGolden, WritesBackWhatItRead) {
  TBookReadReport report;
  EXPECT_EQ(Reread(GetParam().Text, &report), GetParam().Text);
  EXPECT_EQ(report.Skipped, 0u);
}

// Test names may hold only letters, digits and underscores, which the descriptions in the table do
// not keep to, so the name is built from the index.
INSTANTIATE_TEST_SUITE_P(Texts, BookDataGolden, testing::ValuesIn(kGoldens),
                         [](const auto& iInfo) { return "Golden" + std::to_string(iInfo.index); });

// A round trip alone would miss a mistake that reader and writer share, so this looks at the model
// itself. The goldens are picked by position, which means new ones belong at the end of the table.
// One workbook serves all the readings, so each must also clear what the one before left behind.
TEST(BookData, ReadsIntoTheModel) {
  TWorkbook book;
  ASSERT_TRUE(ReadBookData(kGoldens[5].Text, book));
  ASSERT_EQ(book.SheetCount(), 2);
  // The arguments are sheet, row and column, all counted from 0: C2 in the text is row 1, column 2
  // here.
  EXPECT_EQ(book.Value(0, 0, 0), TValue(0.1));
  EXPECT_EQ(book.Value(0, 1, 0), TValue("tab\there\\back\nline\rcr"));
  EXPECT_EQ(book.Value(0, 1, 2), TValue(""));
  EXPECT_EQ(book.Value(0, 2, 3), TValue(TError::NA));
  // Formulas carry no results in the text: they are worked out on reading.
  EXPECT_EQ(book.Value(0, 3, 0), TValue(2 * (0.1 - 1e300)));
  // The formula refers to a sheet whose record comes later in the text, and the number 3 found
  // there is joined on as text.
  EXPECT_EQ(book.Value(0, 3, 1), TValue("a\tb3"));
  EXPECT_EQ(book.Value(0, 3, 2), TValue(0.1 + 1));
  // The last cell of the grid, XFD1048576, must be usable; the bad cases cover the row and the
  // column just past it.
  EXPECT_EQ(book.Value(0, kLastRow, kLastColumn), TValue(7));

  ASSERT_TRUE(ReadBookData(kGoldens[3].Text, book));
  ASSERT_EQ(book.SheetCount(), 1);
  // A cell holds only a number into the workbook's style table, so a style is looked up through
  // that table and not by the number in the text.
  const TStyle& style = book.Styles().At(book.Sheet(0).Find(0, 0)->Style);
  EXPECT_EQ(style.Format, "#,##0.00");
  EXPECT_EQ(style.FontName, "Arial Narrow");
  EXPECT_EQ(style.FontSize, 14);
  EXPECT_TRUE(style.Bold && style.Italic && style.Underline && style.StrikeOut && style.WrapText && style.HideFormula);
  EXPECT_FALSE(style.Locked);
  EXPECT_EQ(style.FillColor, 0xFF00B050u);
  EXPECT_EQ(style.HorizontalAlign, 3);
  EXPECT_EQ(style.Indent, 2);
  // Borders run left, top, right, bottom, in the order of the keys, so index 3 is the bottom
  // border and index 2 of the colours is the right one.
  EXPECT_EQ(style.Borders[3], 4);
  EXPECT_EQ(style.BorderColors[2], 0xFF000003u);
  const TSheet& sheet = book.Sheet(0);
  EXPECT_TRUE(book.Styles().At(sheet.Find(1, 2)->Style).Bold);
  // A cell record with an empty kind carries only a style: the cell exists in the model but has no
  // value.
  EXPECT_TRUE(sheet.Find(1, 2)->Value.IsEmpty());
  EXPECT_EQ(book.Styles().At(sheet.Extras.ColumnStyles.at(1)).Format, "0%");

  ASSERT_TRUE(ReadBookData(kGoldens[4].Text, book));
  const TSheet& plan = book.Sheet(0);
  EXPECT_TRUE(plan.Hidden);
  EXPECT_EQ(plan.Extras.Zoom, 150);
  ASSERT_TRUE(plan.Extras.Freeze);
  // Freeze=B3 becomes row 2 and column 1, counted from 0, with the row first.
  EXPECT_EQ(*plan.Extras.Freeze, (TCell{2, 1}));
  EXPECT_TRUE(plan.Extras.Protected);
  EXPECT_EQ(plan.Columns().Size(0), 120);
  EXPECT_TRUE(plan.Columns().Hidden(2));
  EXPECT_EQ(plan.Columns().Level(2), 2);
  // The hidden row keeps its size of 35 for when it is shown again. The offset of 20 below is then
  // the height of the first row alone.
  EXPECT_EQ(plan.Rows().Size(1), 35);
  EXPECT_EQ(plan.Rows().Offset(2), 20);  // the hidden row takes no room
  EXPECT_EQ(plan.Rows().Level(kLastRow), 7);

  ASSERT_TRUE(ReadBookData(kGoldens[2].Text, book));
  EXPECT_TRUE(book.Extras.Options.R1C1);
  EXPECT_FALSE(book.Extras.Options.Headers);
  EXPECT_TRUE(book.Extras.Options.Formulas);
  EXPECT_FALSE(book.Extras.Options.HorizontalScrollBar);
  EXPECT_FALSE(book.Extras.Options.VerticalScrollBar);
  EXPECT_FALSE(book.AutoCalc);
  EXPECT_EQ(book.Extras.Options.Active, 1);
  // A text without the keys shows both scroll bars again.
  ASSERT_TRUE(ReadBookData(kGoldens[1].Text, book));
  EXPECT_TRUE(book.Extras.Options.HorizontalScrollBar && book.Extras.Options.VerticalScrollBar);

  ASSERT_TRUE(ReadBookData(kGoldens[6].Text, book));
  const TSheetExtras& x = book.Sheet(0).Extras;
  // A merge of whole columns, D:E, counts as an area like any other.
  EXPECT_EQ(book.Sheet(0).Merges().Areas().size(), 2u);
  EXPECT_EQ(x.Comments.at({1, 1}).Text, "first line\nsecond");
  EXPECT_FALSE(x.Comments.at({1, 1}).Visible);
  EXPECT_TRUE(x.Comments.at({6, 2}).Visible);
  EXPECT_EQ(x.Links.at({0, 0}), "https://example.org/a?b=c");
  ASSERT_EQ(x.Pictures.size(), 2u);
  EXPECT_EQ(x.Pictures[0].Title, "Logo");
  EXPECT_EQ(x.Pictures[0].Png.substr(0, 4), "\x89PNG");
  // The bottom of an area is included and counted from 0, so the 6 of D6 becomes 5.
  EXPECT_EQ(x.Pictures[0].Area.Bottom, 5);

  ASSERT_TRUE(ReadBookData(kGoldens[7].Text, book));
  std::int32_t sheetIndex = -1;
  TArea area;
  // The name is looked up, its reference written out and parsed again, which also covers the
  // doubled quote in the sheet's name.
  ASSERT_TRUE(book.ParseSheetReference(book.NameReference(*book.FindName("Data")), sheetIndex, area));
  EXPECT_EQ(sheetIndex, 0);
  EXPECT_EQ(area.Bottom, 9);
  // The scope is held as the id of the sheet, while the text gives the sheet's name.
  EXPECT_EQ(book.Names()[1].ScopeSheetId, book.Sheet(0).Id());
}

// Sheets and cells refer to each other in any order: formulas and names find sheets and names
// written after them.
TEST(BookData, FormulasSeeSheetsAndNamesWrittenLater) {
  TWorkbook book;
  ASSERT_TRUE(ReadBookData(Text({"ZELQBOOK 1", "Sheet\tFirst", "Cell\tA1\tf\t=Later!B2*Rate", "Sheet\tLater",
                                 "Cell\tB2\tn\t4", "Cell\tC1\tn\t0.25", "Name\tRate\t='Later'!$C$1"}),
                           book));
  // 4 * 0.25. Neither the sheet Later nor the name Rate has been met when the formula's record
  // comes up, so formulas can be resolved only once all records are in.
  EXPECT_EQ(book.Value(0, 0, 0), TValue(1));
}

// Unknown records and keys of a later version are skipped; the rest reads as if they were not there.
TEST(BookData, SkipsWhatItDoesNotKnow) {
  const std::string known =
      Text({"ZELQBOOK 1", "Style\t1\t0.0", "Sheet\tSheet1\tZoom=80", "Cell\tA1\tn\t1\tStyle=1", "Cell\tA2\ts\tx"});
  const std::string withMore =
      Text({"ZELQBOOK 1", "Theme\tDark", "Style\t1\t0.0\tGlow=3", "Sheet\tSheet1\tTabColor=FF00FF00\tZoom=80",
            "Cell\tA1\tn\t1\tStyle=1\tSpill=1", "Sparkline\tA1:A5", "Cell\tA2\ts\tx\textra field"});
  TBookReadReport report;
  EXPECT_EQ(Reread(withMore, &report), known);
  // Only whole records count as skipped, here Theme and Sparkline. The unknown keys Glow, TabColor
  // and Spill and the extra field are dropped without being counted.
  EXPECT_EQ(report.Skipped, 2u);

  // Until the workbook changes, saving gives back the bytes read, unknown records included.
  TWorkbook book;
  ASSERT_TRUE(ReadBookData(withMore, book));
  EXPECT_EQ(WriteBookData(book), withMore);
  // Recalculating does not count as a change, so the unknown records still survive the save.
  book.RecalculateAll();
  EXPECT_EQ(WriteBookData(book), withMore);
  // The first real change makes the writer work from the model, and everything it did not
  // understand is gone from the text. The cell keeps its style when its value is set.
  book.SetValue(0, 0, 0, TValue(2));
  EXPECT_EQ(WriteBookData(book), Text({"ZELQBOOK 1", "Style\t1\t0.0", "Sheet\tSheet1\tZoom=80",
                                       "Cell\tA1\tn\t2\tStyle=1", "Cell\tA2\ts\tx"}));
}

struct TBadCase {
  const char* What;
  std::string Input;
  std::string Read;  // what it reads as, written again
};

// Takes records of any kind, not only cells, and puts them on the one sheet. With an empty list it
// gives the text expected when nothing at all survives.
std::string Sheet1(std::initializer_list<std::string> iCells) {
  std::string text = Text({"ZELQBOOK 1", "Sheet\tSheet1"});
  for (const std::string& c : iCells) text += c + "\r\n";
  return text;
}

// Damaged texts read as far as they are sound: the bad record goes, the rest stays.
const TBadCase kBadCases[] = {
    {"truncated inside a record", "ZELQBOOK 1\r\nSheet\tSheet1\r\nCell\tA1\tn\t1\r\nCell\tA2\tn",
     Sheet1({"Cell\tA1\tn\t1"})},
    {"truncated inside an escape", Sheet1({"Cell\tA1\tn\t1"}) + "Cell\tA2\ts\tab\\", Sheet1({"Cell\tA1\tn\t1"})},
    {"unknown escape", Sheet1({"Cell\tA1\ts\ta\\qb", "Cell\tA2\tn\t2"}), Sheet1({"Cell\tA2\tn\t2"})},
    {"number too large", Sheet1({"Cell\tA1\tn\t1e999", "Cell\tA2\tn\t-1e-999", "Cell\tA3\tn\t1x"}), Sheet1({})},
    {"not a number", Sheet1({"Cell\tA1\tn\tnan", "Cell\tA2\tn\tinf", "Cell\tA3\tn\t"}), Sheet1({})},
    {"row past the last", Sheet1({"Cell\tA1048577\tn\t1", "Row\t1048577\tSize=30", "Row\t0\tSize=30"}), Sheet1({})},
    {"column past XFD", Sheet1({"Cell\tXFE1\tn\t1", "Column\tXFE\tSize=30", "Merge\tA1:XFE2"}), Sheet1({})},
    {"huge sizes and levels", Sheet1({"Row\t2\tSize=99999999999999999999\tLevel=300\tHidden=1"}),
     Sheet1({"Row\t2\tHidden=1"})},
    {"bad flags and colours keep their defaults",
     Text({"ZELQBOOK 1", "Style\t1\t\tBold=yes\tFontColor=red\tItalic=1", "Sheet\tSheet1\tHidden=2\tZoom=5000",
           "Cell\tA1\tb\tTRUE\tStyle=1"}),
     Text({"ZELQBOOK 1", "Style\t1\t\tItalic=1", "Sheet\tSheet1", "Cell\tA1\tb\tTRUE\tStyle=1"})},
    {"bad values of other kinds",
     Sheet1({"Cell\tA1\tb\ttrue", "Cell\tA2\te\t#WHAT!", "Cell\tA3\tq\t1", "Cell\tA4\t\tx"}), Sheet1({})},
    {"unknown style numbers", Sheet1({"Cell\tA1\tn\t1\tStyle=9", "Cell\tB1\t\t\tStyle=9"}), Sheet1({"Cell\tA1\tn\t1"})},
    {"absolute or area cell addresses", Sheet1({"Cell\t$A$1\tn\t1", "Cell\tA1:B2\tn\t1", "Comment\tA:A\tx"}),
     Sheet1({})},
    {"an unreadable formula stays as its text", Sheet1({"Cell\tA1\tf\t=SUM(1,"}), Sheet1({"Cell\tA1\ts\t=SUM(1,"})},
    {"records before any sheet", Text({"ZELQBOOK 1", "Cell\tA1\tn\t1", "Merge\tA1:B2", "Sheet\tSheet1"}), Sheet1({})},
    {"a refused sheet takes its records along",
     Text({"ZELQBOOK 1", "Sheet\tSheet1", "Cell\tA1\tn\t1", "Sheet\tsheet1", "Cell\tA2\tn\t2", "Sheet\t \t",
           "Cell\tA3\tn\t3"}),
     Sheet1({"Cell\tA1\tn\t1"})},
    {"overlapping and single-cell merges", Sheet1({"Merge\tA1:B2", "Merge\tB2:C3", "Merge\tD4"}),
     Sheet1({"Merge\tA1:B2"})},
    {"pictures that are no PNG", Sheet1({"Picture\tA1:B2\tt\t123", "Picture\tA1:B2\tt\tZZ", "Picture\tA1:B2\tt\t4142"}),
     Sheet1({})},
    {"names: invalid, taken, unknown scope, unknown sheet",
     Text({"ZELQBOOK 1", "Sheet\tSheet1", "Name\t1abc\t='Sheet1'!$A$1", "Name\tN\t='Sheet1'!$A$1",
           "Name\tn\t='Sheet1'!$B$1", "Name\tM\t='Sheet1'!$A$1\tScope=Nowhere", "Name\tK\t='Other'!$A$1"}),
     Text({"ZELQBOOK 1", "Sheet\tSheet1", "Name\tN\t='Sheet1'!$A$1"})},
    {"rules: unknown kind or operator, bad area, unreadable or missing operands, unknown keys",
     Sheet1({"Rule\tA1\tcolour\t\t=1\t", "Rule\tA1\tvalue\tabove\t=1\t", "Rule\t$A$1\tvalue\tequal\t=1\t",
             "Rule\tA1\tvalue\tbetween\t=1\t", "Rule\tA1\tvalue\tequal\t=SUM(\t", "Rule\tA1\tformula\tequal\t=1\t",
             "Rule\tA1\tvalue\tequal\t=1\t=2", "Rule\tA1\tvalue\tequal\t=1",
             "Rule\tA1\tvalue\tequal\t=1\t\tFill=red\tGlow=1\tBold=1"}),
     Sheet1({"Rule\tA1\tvalue\tequal\t=1\t\tBold=1"})},
    {"missing fixed fields", Sheet1({"Cell\tA1\tn", "Comment\tA1", "Picture\tA1:B2\tt", "Style\t1"}), Sheet1({})},
    {"bare line feeds and blank lines", "ZELQBOOK 1\nSheet\tSheet1\n\n\nCell\tA1\tn\t1\n", Sheet1({"Cell\tA1\tn\t1"})},
    {"NUL bytes and stray bytes", Sheet1({std::string("Cell\tA1\ts\ta\0b", 12), "\xff\xfe\tA1"}),
     Sheet1({std::string("Cell\tA1\ts\ta\0b", 12)})},
};

class BookDataBad : public testing::TestWithParam<TBadCase> {};

// How much is lost depends on where the damage sits. A bad fixed field, such as the address or the
// value, drops the whole record, while a bad key drops only itself: the row with an oversized Size
// and Level=300 still keeps Hidden=1. A refused sheet also loses the records after it, which must
// not land on the sheet before. An unreadable formula is the exception and stays as a text cell.
TEST_P(BookDataBad, ReadsAsFarAsSound) {
  EXPECT_EQ(Reread(GetParam().Input), GetParam().Read);
  // What was read is a sound text of its own.
  EXPECT_EQ(Reread(GetParam().Read), GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(Texts, BookDataBad, testing::ValuesIn(kBadCases),
                         [](const auto& iInfo) { return "Bad" + std::to_string(iInfo.index); });

// Names read in any form a reference takes and are written quoted, absolute and in A1.
TEST(BookData, NamesReadAnyReferenceAndWriteOne) {
  struct TNameCase {
    const char* Reference;
    const char* Written;
  };
  // R2C3:R4C5 is rows 2 to 4 and columns 3 to 5, hence $C$2:$E$4. A bare C2 could also mean the
  // whole second column in R1C1 form, but the A1 reading wins. Blanks inside the quotes around a
  // sheet's name are dropped, and the name is written with the capitals of the sheet itself.
  const TNameCase cases[] = {
      {"=Sheet1!B2", "='Sheet1'!$B$2"},
      {"=sheet1!$b$2:c$3", "='Sheet1'!$B$2:$C$3"},
      {"='It''s'!R2C3:R4C5", "='It''s'!$C$2:$E$4"},
      {"=' It''s '!C2", "='It''s'!$C$2"},
      {"=Sheet1!A:C", "='Sheet1'!$A:$C"},
      {"='Sheet1'!$2:$5", "='Sheet1'!$2:$5"},
      {"=Sheet1!R1C1", "='Sheet1'!$A$1"},
  };
  for (const TNameCase& c : cases) {
    const std::string text =
        Text({"ZELQBOOK 1", "Sheet\tSheet1", "Sheet\tIt's", std::string("Name\tN\t") + c.Reference});
    EXPECT_EQ(Reread(text), Text({"ZELQBOOK 1", "Sheet\tSheet1", "Sheet\tIt's", std::string("Name\tN\t") + c.Written}))
        << c.Reference;
  }
}

// The order of the records does not matter for cells: listed upwards or twice, they read the same.
TEST(BookData, CellsInAnyOrderAndTwice) {
  TWorkbook book;
  ASSERT_TRUE(
      ReadBookData(Text({"ZELQBOOK 1", "Sheet\tSheet1", "Cell\tB3\tf\t=A3*2", "Cell\tA3\tn\t3", "Cell\tB1\tf\t=1/0",
                         "Cell\tA1\tf\t=A3+1", "Cell\tA1\tn\t5", "Cell\tB1\ts\tkept", "Cell\tA3\tf\t=A1+1"}),
                   book));
  // The last record for a cell wins, whatever its kind. Were the first formula of A1 still in
  // force, it would form a circle with the later one of A3.
  EXPECT_EQ(BookDataText(book), Text({"ZELQBOOK 1", "Sheet\tSheet1", "Cell\tA1\tn\t5", "Cell\tB1\ts\tkept",
                                      "Cell\tA3\tf\t=A1+1", "Cell\tB3\tf\t=A3*2"}));
  // A1 is 5, so A3 is 6 and B3 is 12.
  EXPECT_EQ(book.Value(0, 2, 1), TValue(12));
}

// A damaged text with endless sheets or names stops taking them at a bound instead of working for hours.
TEST(BookData, SheetsAndNamesAreBounded) {
  std::string sheets = "ZELQBOOK 1\r\n";
  for (int i = 0; i < 4100; ++i) sheets += "Sheet\tS" + std::to_string(i) + "\r\n";
  std::string names = "ZELQBOOK 1\r\nSheet\tS0\r\n";
  for (int i = 0; i < 8200; ++i) names += "Name\tRate_" + std::to_string(i) + "\t=S0!A1\r\n";
  TWorkbook book;
  TBookReadReport report;
  ASSERT_TRUE(ReadBookData(sheets, book, &report));
  // 4100 sheets are offered and 4096 kept. The other four count as skipped, and the reading as a
  // whole still succeeds.
  EXPECT_EQ(book.SheetCount(), 4096);
  EXPECT_EQ(report.Skipped, 4u);
  TWorkbook other;
  ASSERT_TRUE(ReadBookData(names, other, &report));
  EXPECT_EQ(other.Names().size(), 8192u);
  // The same report was used for the sheets above, so a count of 8 also shows that each reading
  // starts it afresh.
  EXPECT_EQ(report.Skipped, 8u);
}

// Comments, links, pictures and row styles follow inserted and deleted cells as the cells do.
TEST(BookData, SheetObjectsFollowInsertedAndDeletedCells) {
  const std::string png = "89504E470D0A1A0A";
  // Sheet1 does not fit here, because the style records have to stand before the record of the
  // sheet.
  const auto sheet = [&](std::initializer_list<std::string> iLines) {
    std::string text = Text({"ZELQBOOK 1"});
    for (const std::string& l : iLines) text += l + "\r\n";
    return text;
  };
  const std::string start = sheet({"Style\t1\t0%", "Sheet\tSheet1", "Row\t5\tStyle=1", "Cell\tB2\ts\ta",
                                   "Comment\tB2\ttwo", "Comment\tB5\tfive", "Comment\tD5\tright", "Link\tB6\thttps://x",
                                   "Picture\tB4:C6\tp\t" + png, "Picture\tE1:F2\tq\t" + png});
  struct TShiftCase {
    const char* What;
    bool Insert;
    const char* Band;  // rows and columns, as "B3:C4" inserts or deletes rows 3..4 in B..C
    std::string After;
  };
  // A band moves only what lies in its columns: B5 goes to B7 while D5 stays, and so does the
  // style of row 5, which moves only when whole rows do. Deleting rows 4 and 5 removes the comment
  // on B5 and shrinks the picture B4:C6 to its one remaining row. A picture whose rows all go is
  // kept one row high, and a style left without a user is not written.
  const TShiftCase cases[] = {
      {"insert in a band", true, "B3:C4",
       sheet({"Style\t1\t0%", "Sheet\tSheet1", "Row\t5\tStyle=1", "Cell\tB2\ts\ta", "Comment\tB2\ttwo",
              "Comment\tD5\tright", "Comment\tB7\tfive", "Link\tB8\thttps://x", "Picture\tB6:C8\tp\t" + png,
              "Picture\tE1:F2\tq\t" + png})},
      {"delete in a band", false, "B4:C5",
       sheet({"Style\t1\t0%", "Sheet\tSheet1", "Row\t5\tStyle=1", "Cell\tB2\ts\ta", "Comment\tB2\ttwo",
              "Comment\tD5\tright", "Link\tB4\thttps://x", "Picture\tB4:C4\tp\t" + png, "Picture\tE1:F2\tq\t" + png})},
      {"insert across the width", true, "1:1",
       sheet({"Style\t1\t0%", "Sheet\tSheet1", "Row\t6\tStyle=1", "Cell\tB3\ts\ta", "Comment\tB3\ttwo",
              "Comment\tB6\tfive", "Comment\tD6\tright", "Link\tB7\thttps://x", "Picture\tB5:C7\tp\t" + png,
              "Picture\tE2:F3\tq\t" + png})},
      {"delete across the width", false, "1:10",
       sheet({"Sheet\tSheet1", "Picture\tB1:C1\tp\t" + png, "Picture\tE1:F1\tq\t" + png})},
  };
  for (const TShiftCase& c : cases) {
    // Each case reads the start text afresh, so that no shift builds on the one before.
    TWorkbook book;
    ASSERT_TRUE(ReadBookData(start, book));
    const TArea band = *ParseAreaA1(c.Band);
    // Both ends of the band belong to it, so B3:C4 gives 4 - 3 + 1 = 2 rows.
    const std::int32_t count = band.Bottom - band.Top + 1;
    if (c.Insert)
      ASSERT_TRUE(book.InsertCells(0, band.Top, count, band.Left, band.Right)) << c.What;
    else
      book.DeleteCells(0, band.Top, count, band.Left, band.Right);
    EXPECT_EQ(BookDataText(book), c.After) << c.What;
  }
}

// The same objects follow cells moved sideways; column widths and styles with whole columns.
TEST(BookData, SheetObjectsFollowCellsMovedSideways) {
  const std::string png = "89504E470D0A1A0A";
  const auto sheet = [&](std::initializer_list<std::string> iLines) {
    std::string text = Text({"ZELQBOOK 1"});
    for (const std::string& l : iLines) text += l + "\r\n";
    return text;
  };
  const std::string start =
      sheet({"Style\t1\t0%", "Sheet\tSheet1", "Column\tC\tSize=90\tStyle=1", "Cell\tB2\ts\ta", "Cell\tD2\ts\td",
             "Merge\tD3:E3", "Comment\tB2\ttwo", "Comment\tD2\tfour", "Comment\tD9\tbelow", "Link\tE3\thttps://x",
             "Picture\tC2:D3\tp\t" + png, "Picture\tB8:B9\tq\t" + png});
  struct TShiftCase {
    const char* What;
    bool Insert;
    const char* Band;  // "C2:D3" inserts or deletes columns C..D in rows 2..3
    std::string After;
  };
  // Rows outside the band stay, as the comment on D9 shows, and the settings of column C move only
  // with whole columns. Deleting C2:D3 leaves a single cell of the merge D3:E3, so the merge
  // disappears, while the link on E3 moves to C3. The picture C2:D3 loses all its columns and is
  // kept one column wide. Deleting B:C takes the settings of column C along, and the style is then
  // no longer written.
  const TShiftCase cases[] = {
      {"insert in a band", true, "C2:D3",
       sheet({"Style\t1\t0%", "Sheet\tSheet1", "Column\tC\tSize=90\tStyle=1", "Cell\tB2\ts\ta", "Cell\tF2\ts\td",
              "Merge\tF3:G3", "Comment\tB2\ttwo", "Comment\tF2\tfour", "Comment\tD9\tbelow", "Link\tG3\thttps://x",
              "Picture\tE2:F3\tp\t" + png, "Picture\tB8:B9\tq\t" + png})},
      {"delete in a band", false, "C2:D3",
       sheet({"Style\t1\t0%", "Sheet\tSheet1", "Column\tC\tSize=90\tStyle=1", "Cell\tB2\ts\ta", "Comment\tB2\ttwo",
              "Comment\tD9\tbelow", "Link\tC3\thttps://x", "Picture\tC2:C3\tp\t" + png, "Picture\tB8:B9\tq\t" + png})},
      {"insert whole columns", true, "A:A",
       sheet({"Style\t1\t0%", "Sheet\tSheet1", "Column\tD\tSize=90\tStyle=1", "Cell\tC2\ts\ta", "Cell\tE2\ts\td",
              "Merge\tE3:F3", "Comment\tC2\ttwo", "Comment\tE2\tfour", "Comment\tE9\tbelow", "Link\tF3\thttps://x",
              "Picture\tD2:E3\tp\t" + png, "Picture\tC8:C9\tq\t" + png})},
      {"delete whole columns", false, "B:C",
       sheet({"Sheet\tSheet1", "Cell\tB2\ts\td", "Merge\tB3:C3", "Comment\tB2\tfour", "Comment\tB9\tbelow",
              "Link\tC3\thttps://x", "Picture\tB2:B3\tp\t" + png, "Picture\tB8:B9\tq\t" + png})},
  };
  for (const TShiftCase& c : cases) {
    TWorkbook book;
    ASSERT_TRUE(ReadBookData(start, book));
    const TArea band = *ParseAreaA1(c.Band);
    // Here the count is of columns, and the rows of the band go in as the limits.
    const std::int32_t count = band.Right - band.Left + 1;
    if (c.Insert)
      ASSERT_TRUE(book.InsertCellsRight(0, band.Left, count, band.Top, band.Bottom)) << c.What;
    else
      book.DeleteCellsLeft(0, band.Left, count, band.Top, band.Bottom);
    EXPECT_EQ(BookDataText(book), c.After) << c.What;
  }
}

TEST(BookData, RefusesTextsOfAnotherKindAndKeepsTheWorkbook) {
  TWorkbook book;
  book.AddSheet("Kept");
  book.SetValue(0, 0, 0, TValue(5));
  // The header must match exactly: another version, lower case, a longer number that merely begins
  // with 1 and a byte order mark in front are all refused.
  for (const char* text :
       {"", "ZELQBOOK 2\r\nSheet\tA\r\n", "zelqbook 1\r\n", "ZELQBOOK 10\r\n", "\xEF\xBB\xBFZELQBOOK 1\r\n"}) {
    EXPECT_FALSE(ReadBookData(text, book)) << text;
    // The header has to be judged before anything is cleared, otherwise a refused text would cost
    // the user the open workbook.
    ASSERT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(book.Value(0, 0, 0), TValue(5));
  }
}

// Reading into a workbook that holds something replaces all of it.
TEST(BookData, ReadingReplacesTheWorkbook) {
  TWorkbook book;
  book.AddSheet("Old");
  book.AddSheet("Other");
  book.SetValue(1, 3, 3, TValue(1));
  ASSERT_EQ(book.AddName("Old", "=Old!A1"), TNameResult::Ok);
  // The new text has no Book record, so this option must return to its default; if it stayed, a
  // Book record would appear in the written text and the comparison would fail. The comment set
  // next would show up in the same way.
  book.Extras.Options.Tabs = false;
  book.Sheet(0).Extras.Comments[{0, 0}] = TComment{"old", true};
  const std::string text = Text({"ZELQBOOK 1", "Sheet\tNew", "Cell\tB2\tn\t2"});
  ASSERT_TRUE(ReadBookData(text, book));
  EXPECT_EQ(BookDataText(book), text);
  // Asked for directly as well, since the name pointed at a sheet that no longer exists.
  EXPECT_EQ(book.FindName("Old"), nullptr);
}

// A workbook made through the model writes a text that reads back to the same model.
TEST(BookData, ModelMadeByHandRoundTrips) {
  TWorkbook book;
  book.AddSheet("Q1 'draft'");
  book.AddSheet("Sheet2");
  TStyle money;
  money.Format = "#,##0.00 \"EUR\"";
  money.FillColor = 0xFFFFFF00u;
  // The number returned is the style's place in the table of this workbook. The text numbers its
  // styles for itself, and the only one in use comes out as 1.
  const std::uint32_t style = book.Styles().Intern(money);
  TStyle unused;
  unused.Italic = true;
  book.Styles().Intern(unused);  // interned but on no cell: not written
  book.SetValue(0, 0, 0, TValue(1234.5));
  book.SetStyle(0, 0, 0, style);
  book.SetFormula(1, 4, 1, "='Q1 ''draft'''!A1/3");
  book.Sheet(1).Rows().SetSize(4, 44);
  book.Sheet(1).Columns().SetHidden(1, true);
  book.Sheet(1).Extras.ColumnStyles[1] = style;
  book.Sheet(0).Merges().Add(*ParseAreaA1("C3:D4"));
  book.Sheet(0).Extras.Links[{0, 0}] = "mailto:a@b.c";
  // Given in R1C1 form and written in A1: rows 1 to 2 and columns 1 to 2 become $A$1:$B$2.
  ASSERT_EQ(book.AddName("Base", "='Q1 ''draft'''!R1C1:R2C2"), TNameResult::Ok);
  book.Extras.Options.Active = 1;

  const std::string text = BookDataText(book);
  // Only what differs from the defaults is written: the Book record holds just Active, and the
  // style just its format and fill colour.
  EXPECT_EQ(text, Text({"ZELQBOOK 1", "Book\tActive=1", "Style\t1\t#,##0.00 \"EUR\"\tFillColor=FFFFFF00",
                        "Sheet\tQ1 'draft'", "Cell\tA1\tn\t1234.5\tStyle=1", "Merge\tC3:D4", "Link\tA1\tmailto:a@b.c",
                        "Sheet\tSheet2", "Column\tB\tHidden=1\tStyle=1", "Row\t5\tSize=44",
                        "Cell\tB5\tf\t='Q1 ''draft'''!A1/3", "Name\tBase\t='Q1 ''draft'''!$A$1:$B$2"}));
  TWorkbook again;
  ASSERT_TRUE(ReadBookData(text, again));
  // 1234.5 / 3. The text holds only the formula, so the result shows that reading also calculates.
  EXPECT_EQ(again.Value(1, 4, 1), TValue(411.5));
  EXPECT_EQ(BookDataText(again), text);
  // Nothing has changed since the reading, so the saved bytes must be exactly those that were
  // read.
  EXPECT_EQ(WriteBookData(again), text);
}

}  // namespace
}  // namespace zelq::sheet
