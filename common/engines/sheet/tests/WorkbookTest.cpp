// The workbook: what a change recalculates and in which order, cycles, cells inserted and
// deleted in a column or row band, clones, names, sizes, styles and merges.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "SheetTestSupport.h"

namespace zelq::sheet::test {
namespace {

// Drives the workbook through edits and checks the values, formula texts, names and layout that
// result. The recalculation tests change cells and read dependents, or the traced evaluation
// order, which this helper turns into A1 texts. The moving tests start from fixtures whose
// formulas look at one strip of numbers from several sides, then insert or delete cells and
// compare every kind of reference. The shared-fill tests keep two workbooks in step, while the
// last tests use size trees, styles and merges directly. Rows and columns passed to the workbook
// count from zero; A1 texts count rows from one.
std::vector<std::string> Refs(const std::vector<TCell>& iCells) {
  std::vector<std::string> refs;
  for (const TCell& c : iCells) refs.push_back(ColumnLetters(c.Column) + std::to_string(c.Row + 1));
  return refs;
}

TEST(Recalculation, EvaluatesOnlyTheDirtyFormulasPrecedentsFirst) {
  TBook f;
  f.Set("A1", "1");
  f.Set("C1", "=B1+1");  // entered before the cell it reads
  f.Set("B1", "=A1*2");
  f.Set("D1", "=5");
  f.Set("E1", "=SUM(A1:A3)");
  f.Set("F1", "=C1&\"!\"");
  // Tracing starts after the cells are set up, so the list below holds just what one later change
  // evaluates. D1 reads nothing and must stay out of it.
  f.Book.Trace = true;
  f.Set("A1", "4");
  // The order follows the references, not the order of entry: C1 was typed before B1 but needs its
  // new value, 8, to reach 9, and F1 needs C1.
  EXPECT_EQ(Refs(f.Book.Evaluated), (std::vector<std::string>{"B1", "C1", "F1", "E1"}));
  EXPECT_EQ(f.Get("C1"), "9");
  EXPECT_EQ(f.Get("F1"), "'9!");
  f.Set("A3", "10");
  EXPECT_EQ(Refs(f.Book.Evaluated), (std::vector<std::string>{"E1"}));
  EXPECT_EQ(f.Get("E1"), "14");
  // A9 lies outside A1:A3, so no formula depends on it. The empty list also shows that each
  // recalculation starts the trace afresh instead of adding to the previous one.
  f.Set("A9", "10");
  EXPECT_TRUE(f.Book.Evaluated.empty());
}

TEST(Recalculation, ManualModeWaitsForRecalculate) {
  TBook f;
  f.Book.AutoCalc = false;
  f.Set("A1", "1");
  f.Set("B1", "=A1+1");
  // With automatic calculation off, the formula is stored and counted as dirty but has no value
  // yet. Recalculate gives it one and empties the dirty set.
  EXPECT_EQ(f.Get("B1"), "<empty>");
  EXPECT_EQ(f.Book.DirtyCount(), 1u);
  f.Book.Recalculate();
  EXPECT_EQ(f.Get("B1"), "2");
  EXPECT_EQ(f.Book.DirtyCount(), 0u);
}

TEST(Recalculation, LongChainsNeedNoDeepStack) {
  TWorkbook book;
  book.AddSheet("S");
  book.AutoCalc = false;
  // The chain must be long enough that one nested call per precedent would be a real strain on the
  // stack. It is run twice, once from all formulas dirty and once from a single changed value that
  // travels up the whole column.
  constexpr int kSteps = 30000;
  // Each formula reads the row below it, so the first formula met waits on all the others.
  for (int r = 0; r < kSteps; ++r) ASSERT_TRUE(book.SetFormula(0, r, 0, "=A" + std::to_string(r + 2) + "+1"));
  // Row index 30000 is A30001, the cell that the last formula, in A30000, reads. With 1 there and
  // 30000 additions above it, A1 must come to 30001.
  book.SetValue(0, kSteps, 0, TValue(1.0));
  book.Recalculate();
  EXPECT_EQ(Show(book.Value(0, 0, 0)), std::to_string(kSteps + 1));
  book.AutoCalc = true;
  book.SetValue(0, kSteps, 0, TValue(10.0));
  EXPECT_EQ(Show(book.Value(0, 0, 0)), std::to_string(kSteps + 10));
}

// A1 and B1 read each other, D1 reads itself, and E1 lies inside the area it sums. C1 is in no
// cycle but reads A1, so the error passes on to it.
TEST(Recalculation, CyclesGiveRefErrorsUntilBroken) {
  TBook f;
  f.Set("A1", "=B1");
  f.Set("B1", "=A1+1");
  f.Set("C1", "=A1*2");
  f.Set("D1", "=D1");
  f.Set("E1", "=SUM(E1:E3)");
  EXPECT_EQ(f.Get("A1"), "#REF!");
  EXPECT_EQ(f.Get("B1"), "#REF!");
  EXPECT_EQ(f.Get("C1"), "#REF!");
  EXPECT_EQ(f.Get("D1"), "#REF!");
  EXPECT_EQ(f.Get("E1"), "#REF!");
  // Replacing one formula of the ring by a constant must bring the rest back: A1 takes 5 and C1
  // becomes 10, without either being entered again.
  f.Set("B1", "5");
  EXPECT_EQ(f.Get("A1"), "5");
  EXPECT_EQ(f.Get("C1"), "10");
}

TEST(Recalculation, AreasWholeColumnsRowsAndOtherSheetsReachDependents) {
  // The formulas come before any data, so each must be found through the area it reads when a cell
  // inside that area is filled later. None of the areas contains its own formula: C5 lies below
  // rows 1:2 and B1 lies beside column A.
  TBook f;
  f.Set("B1", "=SUM(A:A)");
  f.Set("C5", "=SUM(1:2)");
  f.Set("D5", "=COUNT(A2:Z3)");  // wider than one column
  f.Set("E5", "='My Sheet'!B2*2");
  f.Set("A2", "3");
  f.Set("F1", "4");
  f.Set("B2", "7", 1);
  EXPECT_EQ(f.Get("B1"), "3");
  EXPECT_EQ(f.Get("C5"), "10");  // A2 and F1; B1 is its own formula cell reading A:A
  EXPECT_EQ(f.Get("D5"), "1");
  EXPECT_EQ(f.Get("E5"), "14");
  f.Set("A2", "");
  EXPECT_EQ(f.Get("B1"), "0");
  EXPECT_EQ(f.Get("D5"), "0");
}

TEST(Recalculation, CellsReachedOnlyAtRunTimeAreCurrent) {
  TBook f;
  f.Set("A1", "1");
  f.Set("B1", "=A1*10");
  f.Set("C1", "=INDIRECT(\"B\"&1)+1");  // reads B1 by a text the engine cannot follow before
  f.Set("D1", "=SUM(OFFSET(A1,0,1))");
  // Both C1 and D1 end up at B1, which this change makes dirty as well. If either ran before B1
  // was brought up to date, it would see the old 10 instead of 20.
  f.Set("A1", "2");
  EXPECT_EQ(f.Get("C1"), "21");
  EXPECT_EQ(f.Get("D1"), "20");
}

TEST(Recalculation, VolatileFunctionsFollowEveryRecalculation) {
  TBook f;
  f.Book.NowSerial = 100.5;
  f.Set("A1", "=TODAY()");
  EXPECT_EQ(f.Get("A1"), "100");
  f.Book.NowSerial = 101.5;
  // No cell has changed since A1 was entered, so an ordinary dirty check would find nothing to do.
  // TODAY must be evaluated again all the same, and it drops the time of day: 101.5 shows as 101.
  f.Book.Recalculate();
  EXPECT_EQ(f.Get("A1"), "101");
}

TEST(Input, TypedTextBecomesTheValueItReadsAs) {
  // Blanks around a number are dropped and a percent sign divides by 100. A leading apostrophe
  // forces text and is not kept as part of it, or "'123" would show with two. The comma is no
  // decimal sign, so "1,5" stays text, and an empty input clears the cell.
  const TCase cases[] = {
      {"12.5", "12.5"}, {" -3 ", "-3"},   {"10%", "0.1"}, {"true", "TRUE"}, {"#n/a", "#N/A"},
      {"abc", "'abc"},  {"'123", "'123"}, {"=1+1", "2"},  {"1,5", "'1,5"},  {"", "<empty>"},
  };
  TBook f;
  for (const auto& c : cases) {
    f.Set("A1", c.Formula);
    EXPECT_EQ(f.Get("A1"), c.Shown) << c.Formula;
  }
  f.Set("A1", "5");
  // A formula that cannot be parsed is refused as a whole: Set returns false and the cell keeps
  // its earlier 5.
  EXPECT_FALSE(f.Set("A1", "=1+"));
  EXPECT_EQ(f.Get("A1"), "5");
}

class Moving : public ::testing::Test {
protected:
  void SetUp() override {
    // B2 to B6 hold 1 to 5, so each value tells which original row it came from after a move, and
    // the whole column sums to 15.
    for (int r = 2; r <= 6; ++r) F.Set("B" + std::to_string(r), std::to_string(r - 1));
    F.Set("D1", "=SUM(B2:B6)");
    F.Set("D2", "=B4");
    F.Set("E1", "=B6*2");
    F.Set("A10", "=B5");
    F.Set("C5", "=B5+1");
    F.Set("E2", "=SUM(B:B)");
    F.Set("A1", "='Sheet1'!B3", 1);
    ASSERT_EQ(F.Book.AddName("Data", "='Sheet1'!$B$2:$B$6"), TNameResult::Ok);
    F.Set("E3", "=SUM(Data)");
  }
  TBook F;
};

TEST_F(Moving, InsertedCellsPushTheBandAndEveryReferenceFollows) {
  // The arguments are sheet, first row, number of rows, first column and last column. B and C are
  // pushed down by two from row 3 on, while A, D and E keep their cells and just have their
  // references rewritten.
  ASSERT_TRUE(F.Book.InsertCells(0, 2, 2, 1, 2));  // B3:C4
  const TCase formulas[] = {{"D1", "=SUM(B2:B8)"}, {"D2", "=B6"},       {"E1", "=B8*2"},     {"A10", "=B7"},
                            {"C7", "=B7+1"},       {"E2", "=SUM(B:B)"}, {"E3", "=SUM(Data)"}};
  for (const auto& c : formulas) EXPECT_EQ(F.FormulaOf(c.Formula), c.Shown) << c.Formula;
  EXPECT_EQ(F.FormulaOf("A1", 1), "=Sheet1!B5");
  EXPECT_EQ(F.Get("C5"), "<empty>");
  EXPECT_EQ(F.Get("D1"), "15");
  // The formula has moved from C5 to C7 and its target from B5 to B7, which still holds 4, so the
  // result stays 5.
  EXPECT_EQ(F.Get("C7"), "5");
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("data")), "='Sheet1'!$B$2:$B$8");
  // The cells beside the band stay.
  EXPECT_EQ(F.FormulaOf("D2"), "=B6");
}

TEST_F(Moving, DeletedTargetsBecomeRefErrors) {
  // Column B loses the 3 from B4, so D1 shrinks by a row and sums to 12. A reference to exactly
  // the deleted cell has nothing left to point at, while those to cells below it move up by one.
  F.Book.DeleteCells(0, 3, 1, 1, 3);  // B4:D4
  const TCase formulas[] = {{"D1", "=SUM(B2:B5)"}, {"D2", "=#REF!"}, {"E1", "=B5*2"}, {"A10", "=B4"}, {"C4", "=B4+1"}};
  for (const auto& c : formulas) EXPECT_EQ(F.FormulaOf(c.Formula), c.Shown) << c.Formula;
  EXPECT_EQ(F.Get("D1"), "12");
  EXPECT_EQ(F.Get("D2"), "#REF!");
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("Data")), "='Sheet1'!$B$2:$B$5");
  // A name whose cells are all gone keeps no target.
  F.Book.DeleteCells(0, 1, 4, 1, 1);
  // rfind with position 0 matches at the very start of the text alone, so this checks the
  // beginning of the reference and leaves whatever follows open.
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("Data")).rfind("=#REF!", 0), 0u);
  EXPECT_EQ(F.Get("E3"), "#REF!");
}

TEST_F(Moving, InsertingThenDeletingRestoresTheFormulas) {
  std::vector<std::string> before;
  for (const char* ref : {"D1", "D2", "E1", "A10", "C5", "E3"}) before.push_back(F.FormulaOf(ref));
  // The new rows go in right above B2, so B2:B6 moves down whole, to B5:B9, and does not grow. The
  // formulas in A10 and C5 travel with the rows and must be back in place before their texts are
  // read again.
  ASSERT_TRUE(F.Book.InsertCells(0, 1, 3, 0, kLastColumn));
  F.Book.DeleteCells(0, 1, 3, 0, kLastColumn);
  std::vector<std::string> after;
  for (const char* ref : {"D1", "D2", "E1", "A10", "C5", "E3"}) after.push_back(F.FormulaOf(ref));
  EXPECT_EQ(after, before);
}

TEST_F(Moving, AGrowthPastTheLastRowIsRefused) {
  // With the last row of column B filled, pushing B down would drop that value off the sheet. The
  // insertion must be refused before anything moves, hence the checks that D1 and B3 are as they
  // were.
  F.Book.SetValue(0, kLastRow, 1, TValue(1.0));
  EXPECT_FALSE(F.Book.InsertCells(0, 2, 1, 1, 1));
  EXPECT_EQ(F.FormulaOf("D1"), "=SUM(B2:B6)");
  EXPECT_EQ(F.Get("B3"), "2");
  EXPECT_TRUE(F.Book.InsertCells(0, 2, 1, 2, 2));  // column C has room
}

// Row 2 holds 1..5 in B..F; formulas read it from above, beside and from another sheet.
class MovingSideways : public ::testing::Test {
protected:
  void SetUp() override {
    // The letter gives the number: 'B' - 'A' is 1, up to 5 in F2. The column a value came from can
    // be read off it after a shift.
    for (char c = 'B'; c <= 'F'; ++c) F.Set(std::string(1, c) + "2", std::to_string(c - 'A'));
    F.Set("A1", "=SUM(B2:F2)");
    F.Set("A3", "=D2");
    F.Set("A4", "=$F$2*2");
    F.Set("H5", "=E2+1");
    F.Set("A5", "=SUM(2:2)");
    F.Set("A6", "=SUM(C:D)");
    F.Set("A1", "='Sheet1'!C2", 1);
    ASSERT_EQ(F.Book.AddName("Data", "='Sheet1'!$B$2:$F$2"), TNameResult::Ok);
    F.Set("A7", "=SUM(Data)");
  }
  void ExpectFormulas(std::initializer_list<TCase> iCases) {
    for (const auto& c : iCases) EXPECT_EQ(F.FormulaOf(c.Formula), c.Shown) << c.Formula;
  }
  TBook F;
};

TEST_F(MovingSideways, CellsInsertedInARowBandPushTheCellsRight) {
  // For the sideways calls the arguments are sheet, first column, number of columns, first row and
  // last row. The band covers rows 2 to 5, so H5 moves to J5 while the formulas in column A stay
  // and follow their targets.
  ASSERT_TRUE(F.Book.InsertCellsRight(0, 2, 2, 1, 4));  // C2:D5
  ExpectFormulas({{"A1", "=SUM(B2:H2)"},
                  {"A3", "=F2"},
                  {"A4", "=$H$2*2"},
                  {"J5", "=G2+1"},
                  {"A5", "=SUM(2:2)"},
                  {"A6", "=SUM(C:D)"},
                  {"A7", "=SUM(Data)"}});
  EXPECT_EQ(F.FormulaOf("H5"), "");
  EXPECT_EQ(F.FormulaOf("A1", 1), "=Sheet1!E2");
  EXPECT_EQ(F.Get("C2"), "<empty>");
  EXPECT_EQ(F.Get("H2"), "5");
  EXPECT_EQ(F.Get("A1"), "15");
  EXPECT_EQ(F.Get("J5"), "5");
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("Data")), "='Sheet1'!$B$2:$H$2");
}

TEST_F(MovingSideways, DeletedCellsPullTheRowLeftAndLostTargetsBecomeRefErrors) {
  // Removing D2 takes 3 off the sum, leaving 12. H5 lies inside the ten rows and moves to G5; its
  // target moves from E2 to D2, still 4. SUM(C:D) stays as it is because the deletion covers part
  // of column D, not the whole of it.
  F.Book.DeleteCellsLeft(0, 3, 1, 0, 9);  // D1:D10
  ExpectFormulas({{"A1", "=SUM(B2:E2)"}, {"A3", "=#REF!"}, {"A4", "=$E$2*2"}, {"G5", "=D2+1"}, {"A6", "=SUM(C:D)"}});
  EXPECT_EQ(F.Get("A1"), "12");
  EXPECT_EQ(F.Get("A3"), "#REF!");
  EXPECT_EQ(F.Get("E2"), "5");
  EXPECT_EQ(F.Get("G5"), "5");
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("Data")), "='Sheet1'!$B$2:$E$2");
  F.Book.DeleteCellsLeft(0, 1, 4, 1, 1);  // B2:E2: every cell of the name
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("Data")).rfind("=#REF!", 0), 0u);
  EXPECT_EQ(F.Get("A7"), "#REF!");
}

TEST_F(MovingSideways, WholeColumnsCarryWidthsStylesAndWholeColumnReferences) {
  TSheet& sheet = F.Book.Sheet(0);
  sheet.Columns().SetSize(3, 120);     // D
  sheet.Columns().SetHidden(4, true);  // E
  sheet.Extras.ColumnStyles[3] = 1;
  sheet.Extras.RowStyles[1] = 1;
  // The band runs to the last row, which makes this an insertion of whole columns. That is what
  // lets widths, hidden flags, column styles and references such as C:D move along: D goes to F
  // and E to G. Row styles belong to rows and must not move.
  ASSERT_TRUE(F.Book.InsertCellsRight(0, 1, 2, 0, kLastRow));  // B:C
  ExpectFormulas({{"A1", "=SUM(D2:H2)"}, {"A3", "=F2"}, {"A5", "=SUM(2:2)"}, {"A6", "=SUM(E:F)"}, {"J5", "=G2+1"}});
  EXPECT_EQ(F.Get("A6"), "5");
  EXPECT_EQ(sheet.Columns().Size(5), 120);
  EXPECT_EQ(sheet.Columns().Size(3), sheet.Columns().DefaultSize());
  EXPECT_TRUE(sheet.Columns().Hidden(6));
  EXPECT_EQ(sheet.Extras.ColumnStyles, (std::map<std::int32_t, std::uint32_t>{{5, 1}}));
  EXPECT_EQ(sheet.Extras.RowStyles, (std::map<std::int32_t, std::uint32_t>{{1, 1}}));
  // Deleting a whole column a whole-column reference spans shrinks it; one that held only it is lost.
  F.Set("A8", "=SUM($F:$F)");
  // A6 reads E:F at this point and A8 reads F. Taking out E leaves A6 one column, and the old F,
  // which carries the style and width set above, becomes E. The second deletion then removes that
  // one too.
  F.Book.DeleteCellsLeft(0, 4, 1, 0, kLastRow);  // E
  ExpectFormulas({{"A6", "=SUM(E:E)"}, {"A8", "=SUM($E:$E)"}, {"A3", "=E2"}});
  F.Book.DeleteCellsLeft(0, 4, 1, 0, kLastRow);
  ExpectFormulas({{"A6", "=SUM(#REF!)"}, {"A8", "=SUM(#REF!)"}});
  EXPECT_TRUE(sheet.Extras.ColumnStyles.empty());  // the styled column went with them
  EXPECT_EQ(sheet.Columns().Size(3), sheet.Columns().DefaultSize());
}

TEST_F(MovingSideways, InsertingThenDeletingRestoresTheFormulas) {
  std::vector<std::string> before;
  for (const char* ref : {"A1", "A3", "A4", "H5", "A5", "A6", "A7"}) before.push_back(F.FormulaOf(ref));
  // The columns go in at C, inside B2:F2, so the span has to grow to B2:I2 and shrink back to the
  // same ends. H5 moves to K5 and returns.
  ASSERT_TRUE(F.Book.InsertCellsRight(0, 2, 3, 0, kLastRow));
  F.Book.DeleteCellsLeft(0, 2, 3, 0, kLastRow);
  std::vector<std::string> after;
  for (const char* ref : {"A1", "A3", "A4", "H5", "A5", "A6", "A7"}) after.push_back(F.FormulaOf(ref));
  EXPECT_EQ(after, before);
}

TEST_F(MovingSideways, AGrowthPastTheLastColumnIsRefusedAndChangesNothing) {
  F.Book.SetValue(0, 3, kLastColumn, TValue(1.0));  // XFD4
  // A filled XFD4 blocks each band that includes row 4, whether it covers the whole sheet or that
  // row alone. The band of rows 2 and 3 further down does not touch it and goes through.
  EXPECT_FALSE(F.Book.InsertCellsRight(0, 1, 1, 0, kLastRow));
  EXPECT_FALSE(F.Book.InsertCellsRight(0, 1, 1, 3, 3));
  EXPECT_EQ(F.FormulaOf("A1"), "=SUM(B2:F2)");
  EXPECT_EQ(F.Get("C2"), "2");
  EXPECT_EQ(F.Book.NameReference(*F.Book.FindName("Data")), "='Sheet1'!$B$2:$F$2");
  EXPECT_TRUE(F.Book.InsertCellsRight(0, 1, 1, 1, 2));  // rows 2..3 have room
  EXPECT_EQ(F.Get("G2"), "5");
}

TEST_F(Moving, RemovingASheetLeavesRefErrors) {
  F.Set("F1", "='My Sheet'!A1+1");
  // Removing the first sheet makes "My Sheet" sheet 0, so its A1, which pointed at the lost sheet,
  // is now read with index 0. The name keeps its area and loses just the sheet in front of it.
  F.Book.RemoveSheet(0);
  EXPECT_EQ(F.Book.SheetCount(), 1);
  EXPECT_EQ(F.FormulaOf("A1", 0), "=#REF!");
  EXPECT_EQ(F.Get("A1", 0), "#REF!");
  EXPECT_EQ(F.Book.NameReference(F.Book.Names()[0]), "=#REF!$B$2:$B$6");
}

TEST(Sheets, RenamedAndMovedSheetsKeepTheirReferences) {
  TBook f;
  f.Set("A1", "3", 1);
  f.Set("B1", "='My Sheet'!A1*2");
  // Captions are compared without case and without blanks at the ends, so " sheet1 " clashes with
  // Sheet1.
  EXPECT_FALSE(f.Book.RenameSheet(1, " sheet1 "));
  ASSERT_TRUE(f.Book.RenameSheet(1, "Costs 2024"));
  // Moving changes the indexes but not what formulas mean: the renamed sheet is now 0 and the one
  // with B1 is 1. The later edit of A1 on sheet 0 must still reach B1. AddSheet answers -1 for a
  // caption that is taken or blank.
  ASSERT_TRUE(f.Book.MoveSheet(1, 0));
  EXPECT_EQ(f.Book.Sheet(0).Caption(), "Costs 2024");
  EXPECT_EQ(f.FormulaOf("B1", 1), "='Costs 2024'!A1*2");
  f.Set("A1", "4", 0);
  EXPECT_EQ(f.Get("B1", 1), "8");
  EXPECT_EQ(f.Book.AddSheet("costs 2024"), -1);
  EXPECT_EQ(f.Book.AddSheet("  "), -1);
}

TEST(Cloning, CopiesShiftRelativeReferences) {
  TBook f;
  f.Set("A5", "2");
  f.Set("C1", "10");
  f.Set("B1", "=A1*$C$1");
  // Four rows down turns A1 into A5 and leaves $C$1 alone, giving 2·10 = 20. The second copy goes
  // one column left, where A would fall off the sheet.
  f.Book.CopyCell(0, TCell{0, 1}, 0, TCell{4, 1});
  EXPECT_EQ(f.FormulaOf("B5"), "=A5*$C$1");
  EXPECT_EQ(f.Get("B5"), "20");
  f.Book.CopyCell(0, TCell{0, 1}, 0, TCell{0, 0});  // A1 would read a column left of A
  EXPECT_EQ(f.FormulaOf("A1"), "=#REF!*$C$1");
}

// A block filled from one cell reads as the same block copied cell by cell, through every
// change that follows: the two books are built and changed alike and compared cell by cell.
class SharedFill : public ::testing::Test {
protected:
  static constexpr std::int32_t kRows = 20;
  // Template formulas in row 1 (filled down) and one in row 20 (filled up, so that the top
  // copies read above the sheet).
  static constexpr const char* kDown[] = {"B1=A1*$C$1",  "D1=SUM(A$1:A1)",    "E1=B1+'My Sheet'!A1",
                                          "F1=A1+Total", "G1=OFFSET(A1,1,0)", "I1=IF(A1>5,\"big\",A1:A2)"};
  void SetUp() override {
    for (TBook* b : {&Shared, &Copied}) {
      for (std::int32_t r = 0; r < kRows + 2; ++r) b->Book.SetValue(0, r, 0, TValue(double(r + 1)));
      b->Set("C1", "10");
      b->Set("A1", "7", 1);
      b->Book.AddName("Total", "=Sheet1!$C$1");
      for (const char* t : kDown) {
        const std::string text(t);
        // The first two characters of a template are its cell and the rest, from the equals sign
        // on, is the formula. A longer address such as B10 would be cut in the wrong place.
        b->Set(text.substr(0, 2), text.substr(2));
      }
      b->Set("H20", "=A19*2");
    }
    for (const char* t : kDown) {
      const TCell from = TBook::At(std::string(t).substr(0, 2));
      // The area gives top, left, bottom and right, so rows 2 to 20 are filled and the template in
      // row 1 is left out. The loop below it copies to exactly the same cells.
      Shared.Book.FillCells(0, from, TArea{1, from.Column, kRows - 1, from.Column});
      for (std::int32_t r = 1; r < kRows; ++r) Copied.Book.CopyCell(0, from, 0, TCell{r, from.Column});
    }
    Shared.Book.FillCells(0, TCell{19, 7}, TArea{0, 7, 18, 7});
    for (std::int32_t r = 0; r < 19; ++r) Copied.Book.CopyCell(0, TCell{19, 7}, 0, TCell{r, 7});
  }
  void Same(const char* iStep) {
    SCOPED_TRACE(iStep);
    ASSERT_EQ(Shared.Book.SheetCount(), Copied.Book.SheetCount());
    for (std::int32_t s = 0; s < Shared.Book.SheetCount(); ++s) {
      // The cell loop visits the cells of Copied, so a surplus cell in Shared would go unseen
      // without this count. The R1C1 texts are compared too, since they show relative distances
      // that A1 texts hide.
      ASSERT_EQ(Shared.Book.Sheet(s).CellCount(), Copied.Book.Sheet(s).CellCount());
      Copied.Book.Sheet(s).ForEach(TArea{0, 0, kLastRow, 20}, [&](std::int32_t r, std::int32_t c, const TCellData&) {
        const std::string cell = ColumnLetters(c) + std::to_string(r + 1);
        EXPECT_EQ(Shared.FormulaOf(cell, s), Copied.FormulaOf(cell, s)) << cell;
        EXPECT_EQ(Shared.FormulaOf(cell, s, true), Copied.FormulaOf(cell, s, true)) << cell;
        EXPECT_EQ(Shared.Get(cell, s), Copied.Get(cell, s)) << cell;
      });
    }
  }
  TBook Shared, Copied;
};

TEST_F(SharedFill, ReadsAsCellByCellCopiesThroughEveryChange) {
  EXPECT_TRUE(Shared.Book.HasSharedFormula(0, 5, 1));
  EXPECT_EQ(Shared.FormulaOf("H1"), "=#REF!*2");
  Same("filled");
  struct TStep {
    const char* What;
    std::function<void(TWorkbook&)> Change;
  };
  // The steps build on one another, so a row or column number in a later step refers to the sheet
  // as the earlier ones left it. The new column C, for example, pushes the old H1 with its #REF!
  // to I1, from where the fill near the end takes it.
  const std::vector<TStep> steps = {
      {"a precedent changed", [](TWorkbook& b) { b.SetValue(0, 4, 0, TValue(100.0)); }},
      {"cells inserted in the targets' column", [](TWorkbook& b) { b.InsertCells(0, 3, 2, 0, 0); }},
      {"cells inserted in the block's column only", [](TWorkbook& b) { b.InsertCells(0, 10, 1, 1, 1); }},
      {"rows deleted across the block", [](TWorkbook& b) { b.DeleteCells(0, 6, 3, 0, 9); }},
      {"cells deleted sideways in a few rows", [](TWorkbook& b) { b.DeleteCellsLeft(0, 0, 1, 2, 4); }},
      {"one copy edited", [](TWorkbook& b) { b.SetInput(0, 8, 1, "=A2-1"); }},
      {"one copy turned into its value", [](TWorkbook& b) { b.SetValue(0, 9, 3, b.Value(0, 9, 3)); }},
      {"a whole column inserted", [](TWorkbook& b) { b.InsertCellsRight(0, 2, 1, 0, kLastRow); }},
      {"the name moved", [](TWorkbook& b) { b.SetNameReference("Total", "=Sheet1!$A$3"); }},
      {"a copy copied and filled further",
       [](TWorkbook& b) {
         b.CopyCell(0, TCell{5, 1}, 0, TCell{30, 12});
         b.FillCells(0, TCell{4, 4}, TArea{40, 12, 44, 13});
         b.FillCells(0, TCell{0, 8}, TArea{50, 12, 52, 12});  // a copy whose target left the sheet
       }},
      {"the other sheet removed", [](TWorkbook& b) { b.RemoveSheet(1); }},
  };
  for (const TStep& step : steps) {
    // Both workbooks get the same change before they are compared; Same would otherwise report the
    // step itself as a difference.
    step.Change(Shared.Book);
    step.Change(Copied.Book);
    Same(step.What);
    // Changes that pass a copy's targets by leave it in its block (until the column of $C$1
    // moves); an edited copy has its own.
    if (Shared.Book.Value(0, 0, 2) == TValue(10.0)) {
      EXPECT_TRUE(Shared.Book.HasSharedFormula(0, 1, 1)) << step.What;
    }
  }
  EXPECT_FALSE(Shared.Book.HasSharedFormula(0, 8, 1));
  EXPECT_EQ(Shared.FormulaOf("M52"), "=#REF!*2");
}

TEST_F(SharedFill, TheTreeOfACopyIsItsOwnOnceAsked) {
  // Asking whether there is a formula, or for its text, leaves the copy in its block.
  EXPECT_TRUE(Shared.Book.HasFormula(0, 6, 1));
  EXPECT_EQ(Shared.FormulaOf("B7"), "=A7*$C$1");
  EXPECT_TRUE(Shared.Book.HasSharedFormula(0, 6, 1));
  // StoredFormula hands out the tree the block shares and leaves the copy in it, so positions in
  // the tree are not those of B7: the first operand has top row 0, not 6. It has to be asked
  // before Formula, which ends the sharing for this cell.
  const TFormula* stored = Shared.Book.StoredFormula(0, 6, 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Root().Children[0].Area.Top, 0);  // seen from the block's first cell
  EXPECT_TRUE(Shared.Book.HasSharedFormula(0, 6, 1));
  // Formula gives B7 a tree with its own positions, top row 6 for A7, and takes it out of the
  // block. Its neighbour B8 stays shared, and the edit of A7 must then reach B7 and leave B8 at
  // 80.
  const TFormula* own = Shared.Book.Formula(0, 6, 1);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Root().Children[0].Area.Top, 6);
  EXPECT_FALSE(Shared.Book.HasSharedFormula(0, 6, 1));
  EXPECT_TRUE(Shared.Book.HasSharedFormula(0, 7, 1));
  Shared.Set("A7", "3");
  EXPECT_EQ(Shared.Get("B7"), "30");
  EXPECT_EQ(Shared.Get("B8"), "80");
}

TEST(Names, CaptionsReferencesAndTheirErrors) {
  TBook f;
  f.Set("B2", "4");
  f.Set("B3", "6");
  f.Book.AddSheet("Bob's");
  struct TNameCase {
    const char* Caption;
    const char* Reference;
    TNameResult Result;
  };
  // The names pile up in one book, so "data" clashes with the "Data" accepted before it. A caption
  // that reads as a cell, in A1 or R1C1 form, or as a logical is refused, and so is a reference
  // without an equals sign or sheet. A lost sheet written as #REF! is accepted.
  const TNameCase cases[] = {
      {"Data", "=Sheet1!$B$2:$B$3", TNameResult::Ok},
      {"data", "=Sheet1!A1", TNameResult::Exists},
      {"Rows", "='sheet1'!R2C2:R3C2", TNameResult::Ok},
      {"Quoted", "='Bob''s'!A1", TNameResult::Ok},
      {"Per/Cent", "=Sheet1!C1", TNameResult::Ok},
      {"1abc", "=Sheet1!A1", TNameResult::InvalidName},
      {"A1", "=Sheet1!A1", TNameResult::InvalidName},
      {"R1C1", "=Sheet1!A1", TNameResult::InvalidName},
      {"TRUE", "=Sheet1!A1", TNameResult::InvalidName},
      {"Bad Name", "=Sheet1!A1", TNameResult::InvalidName},
      {"Gone", "=Nowhere!A1", TNameResult::InvalidReference},
      {"NoBang", "=Sheet1", TNameResult::InvalidReference},
      {"NoEquals", "Sheet1!A1", TNameResult::InvalidReference},
      {"Lost", "=#REF!$A$1", TNameResult::Ok},
  };
  for (const auto& c : cases) EXPECT_EQ(f.Book.AddName(c.Caption, c.Reference), c.Result) << c.Caption;
  EXPECT_EQ(f.Book.NameReference(*f.Book.FindName("Rows")), "='Sheet1'!$B$2:$B$3");
  EXPECT_EQ(f.Book.NameReference(*f.Book.FindName("Quoted")), "='Bob''s'!$A$1");
  EXPECT_EQ(f.Book.NameReference(*f.Book.FindName("Rows"), true), "='Sheet1'!R2C2:R3C2");
  f.Set("C5", "=SUM(Data)+SUM(rows)");
  // Both names cover B2:B3, so the sum is 10 + 10. Setting B3 to 1 gives 5 + 5, and pointing Data
  // at B2 alone gives 4 + 5 = 9. Each change to a cell or name must reach C5 by itself.
  EXPECT_EQ(f.Get("C5"), "20");
  f.Set("B3", "1");
  EXPECT_EQ(f.Get("C5"), "10");
  EXPECT_EQ(f.Book.SetNameReference("Data", "=Sheet1!B2"), TNameResult::Ok);
  EXPECT_EQ(f.Get("C5"), "9");
  EXPECT_TRUE(f.Book.RemoveName("DATA"));
  EXPECT_EQ(f.Get("C5"), "#NAME?");
  f.Set("C6", "=Lost");
  EXPECT_EQ(f.Get("C6"), "#REF!");
  std::int32_t sheet;
  TArea area;
  EXPECT_FALSE(f.Book.ParseSheetReference("=#REF!$A$1", sheet, area));
  ASSERT_TRUE(f.Book.ParseSheetReference(" ='Bob''s'!C3 ", sheet, area));
  EXPECT_EQ(sheet, 2);
  EXPECT_EQ(AreaTextA1(area), "$C$3");
}

TEST(Names, SheetScopedNamesComeFirstOnTheirSheet) {
  TBook f;
  f.Set("A1", "1");
  f.Set("A2", "2");
  ASSERT_EQ(f.Book.AddName("Pick", "=Sheet1!A1"), TNameResult::Ok);
  // The scope is given by the sheet's Id, not its index. The same caption is accepted twice
  // because the scopes differ, and the same text "=Pick" then reads A1 from one sheet and A2 from
  // the other.
  ASSERT_EQ(f.Book.AddName("Pick", "=Sheet1!A2", f.Book.Sheet(1).Id()), TNameResult::Ok);
  f.Set("B1", "=Pick");
  f.Set("B1", "=Pick", 1);
  EXPECT_EQ(f.Get("B1"), "1");
  EXPECT_EQ(f.Get("B1", 1), "2");
}

TEST(Sizes, OffsetsAndIndexesMatchASimpleSum) {
  TSizeTree rows(kRowCount, 20);
  EXPECT_EQ(rows.Offset(1000000), 20000000);
  EXPECT_EQ(rows.IndexAt(20000005), 1000000);
  // A fixed seed gives the same indexes and sizes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::int32_t> touched;
  for (int i = 0; i < 300; ++i) {
    const std::int32_t index = static_cast<std::int32_t>(random() % kRowCount);
    touched.push_back(index);
    if (i % 3 == 0)
      rows.SetHidden(index, true);
    else
      rows.SetSize(index, static_cast<std::int32_t>(random() % 80));
  }
  std::sort(touched.begin(), touched.end());
  // An index drawn twice must appear once here, as the slow sum below adds a correction for each
  // entry. unique drops neighbours only, hence the sort before it.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  // The sum of the shown sizes before an index, counted the slow way.
  const auto slowOffset = [&](std::int32_t index) {
    // Starts as if all rows had the default 20 and then corrects each touched row before the
    // index: one of size 50 adds 30, a hidden one takes off 20.
    std::int64_t sum = static_cast<std::int64_t>(index) * 20;
    for (std::int32_t t : touched)
      if (t < index) sum += rows.ShownSize(t) - 20;
    return sum;
  };
  for (std::int32_t probe : {0, 1, 5000, 524288, 999999, kLastRow, kRowCount})
    EXPECT_EQ(rows.Offset(probe), slowOffset(probe));
  for (std::int32_t t : touched) {
    EXPECT_EQ(rows.Offset(t), slowOffset(t));
    // A hidden row, or one given size 0, starts at the same offset as the row after it, so looking
    // up that offset cannot lead back to it.
    if (rows.ShownSize(t) > 0) {
      EXPECT_EQ(rows.IndexAt(rows.Offset(t)), t);
    }
  }
  rows.SetHidden(3, true);
  EXPECT_EQ(rows.IndexAt(rows.Offset(3)), rows.ShownSize(4) > 0 ? 4 : rows.IndexAt(rows.Offset(4)));
  // An offset beyond the end gives the last row, not an index outside the sheet.
  EXPECT_EQ(rows.IndexAt(rows.Total() + 100), kLastRow);
}

TEST(Sizes, WholeRowInsertionMovesRowSizes) {
  TWorkbook book;
  book.AddSheet("S");
  book.Sheet(0).Rows().SetSize(5, 50);
  // Three rows inserted at index 2 carry the size 50 from row 5 to row 8. Row 5 then shows the
  // default again, and the offset of row 9 is eight default rows plus the tall one, 210.
  ASSERT_TRUE(book.InsertCells(0, 2, 3, 0, kLastColumn));
  EXPECT_EQ(book.Sheet(0).Rows().Size(8), 50);
  EXPECT_EQ(book.Sheet(0).Rows().Size(5), 20);
  EXPECT_EQ(book.Sheet(0).Rows().Offset(9), 8 * 20 + 50);
}

TEST(Sizes, GroupLevelsFollowWholeRowInsertions) {
  TWorkbook book;
  book.AddSheet("S");
  TSizeTree& rows = book.Sheet(0).Rows();
  for (std::int32_t r = 3; r <= 5; ++r) rows.SetLevel(r, 1);
  rows.SetLevel(4, 2);
  EXPECT_EQ(rows.MaxLevel(), 2);
  // Two rows at the top move the levels from rows 3 to 5 to rows 5 to 7, with the inner level 2 at
  // row 6. Deleting them again must bring it back to row 4.
  ASSERT_TRUE(book.InsertCells(0, 0, 2, 0, kLastColumn));
  EXPECT_EQ(rows.Level(3), 0);
  EXPECT_EQ(rows.Level(5), 1);
  EXPECT_EQ(rows.Level(6), 2);
  book.DeleteCells(0, 0, 2, 0, kLastColumn);
  EXPECT_EQ(rows.Level(4), 2);
}

TEST(Styles, EqualStylesShareOneIndex) {
  TStyleTable styles;
  TStyle bold;
  bold.Bold = true;
  TStyle money;
  money.Format = "#,##0.00";
  // Index 0 belongs to the default style, and asking for it adds nothing. With bold and money the
  // table therefore counts three, although bold was interned twice.
  EXPECT_EQ(styles.Intern(TStyle()), 0u);
  const std::uint32_t b = styles.Intern(bold);
  EXPECT_NE(b, 0u);
  EXPECT_EQ(styles.Intern(bold), b);
  EXPECT_NE(styles.Intern(money), b);
  EXPECT_EQ(styles.Count(), 3u);
  TWorkbook book;
  book.AddSheet("S");
  book.SetStyle(0, 3, 3, b);
  EXPECT_EQ(book.Sheet(0).Find(3, 3)->Style, b);
  book.SetValue(0, 3, 3, TValue());  // a styled empty cell stays
  EXPECT_NE(book.Sheet(0).Find(3, 3), nullptr);
}

TEST(Merges, NoOverlapAndTheyFollowTheBand) {
  TMerges merges;
  EXPECT_TRUE(merges.Add(*ParseAreaA1("B2:C3")));
  EXPECT_FALSE(merges.Add(*ParseAreaA1("C3:D4")));
  // A single cell is no merge and is refused, just as an area that overlaps an existing one in a
  // single cell, here C3.
  EXPECT_FALSE(merges.Add(*ParseAreaA1("E5")));
  EXPECT_TRUE(merges.Add(*ParseAreaA1("E5:F5")));
  ASSERT_NE(merges.At(2, 2), nullptr);
  EXPECT_EQ(AreaTextA1(*merges.At(2, 2)), "B2:C3");
  // Rows from index 0 on move down by two within columns 0 to 10, which takes E5:F5 to E7:F7 as
  // well.
  merges.Shift(0, 2, 0, 10);
  EXPECT_EQ(AreaTextA1(*merges.At(4, 2)), "B4:C5");
  // The first merge loses its top row and is dropped whole, not shrunk to the row that is left.
  // The second moves up to E6:F6, so RemoveAt finds it through F6, a cell that is not its first.
  merges.Shift(3, -1, 0, 10);  // deletes row 4, which the first merge holds
  EXPECT_EQ(merges.At(3, 1), nullptr);
  EXPECT_EQ(merges.Areas().size(), 1u);
  EXPECT_TRUE(merges.RemoveAt(5, 5));
  EXPECT_TRUE(merges.Areas().empty());
}

}  // namespace
}  // namespace zelq::sheet::test
