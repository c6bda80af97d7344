// The formula language: what reads, how it is written back, R1C1, separators and the
// reference rewrites of clones and moved cells.
#include <gtest/gtest.h>

#include "SheetTestSupport.h"

namespace zelq::sheet::test {
namespace {

struct TRoundTrip {
  const char* Input;
  const char* Written;  // nullptr: the input itself
};

// Parsing and writing share one context, so what changes is only the writer's spelling: spaces go,
// function names and cell letters become upper case, a sheet takes the name it has in the book,
// and a number is written by its value, so 1.5E+3 comes back as 1500. Brackets, the empty argument
// in IF(A1,,2) and an unknown function such as NOSUCH stay as typed; an unknown function is no
// parse error.
TEST(FormulaText, ReadsAndWritesBack) {
  const TRoundTrip cases[] = {
      {"=1+2*3", nullptr},
      {"=(1+2)*3", nullptr},
      {"=-2^2", nullptr},
      {"=2^-1", nullptr},
      {"=A1%", nullptr},
      {"= A1 + $B$2 ", "=A1+$B$2"},
      {"=a1:b2", "=A1:B2"},
      {"=$A:$C", nullptr},
      {"=A:A", nullptr},
      {"=$2:$5", nullptr},
      {"=2:5", nullptr},
      {"=SUM(A1:A3,4;5)", "=SUM(A1:A3,4,5)"},
      {"=sum(A1)", "=SUM(A1)"},
      {"=IF(A1,,2)", nullptr},
      {"=PI()", nullptr},
      {"=\"a\"\"b\"&\"c\"", nullptr},
      {"=#N/A", nullptr},
      {"=#div/0!+1", "=#DIV/0!+1"},
      {"=TRUE<>false", "=TRUE<>FALSE"},
      {"=1.5E+3", "=1500"},
      {"=.5", "=0.5"},
      {"=0.1", nullptr},
      {"='My Sheet'!A1", nullptr},
      {"='my sheet'!$B$2:C3", "='My Sheet'!$B$2:C3"},
      {"=Sheet1!A1", nullptr},
      {"=Rate*2", nullptr},
      {"=A1<=B1", nullptr},
      {"=1-(2-3)", nullptr},
      {"=1-2-3", nullptr},
      {"=NOSUCH(1)", nullptr},
      {"=XFD1048576", nullptr},
  };
  TBook book;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    TFormula formula;
    ASSERT_TRUE(TFormula::Parse(c.Input, book.Book.Context(0, TCell{}), formula));
    EXPECT_EQ(formula.Text(book.Book.Context(0, TCell{})), c.Written ? c.Written : c.Input);
  }
}

// Among the refused texts are a missing operand or closing bracket, an open quote, two values side
// by side and a comma outside a call. A lone $A is refused too, while $A:$C reads as whole
// columns.
TEST(FormulaText, RefusesWhatIsNoFormula) {
  const char* cases[] = {"=1+",    "=(1",  "=SUM(1", "=\"open", "=A1:", "='x",
                         "=#BAD!", "=1 2", "=)",     "=$A",     "=A1$", "=1,2"};
  TBook book;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TFormula formula;
    TParseError error;
    EXPECT_FALSE(TFormula::Parse(text, book.Book.Context(0, TCell{}), formula, &error));
    // A refusal also has to leave a message in the error that the caller passed in.
    EXPECT_FALSE(error.Message.empty());
  }
}

// Brackets, signs and a plain chain of additions are each tried with 5000 repeats, and each must
// come back as a failed parse instead of exhausting the stack. The chain is limited as well,
// although it contains no brackets.
TEST(FormulaText, DeepNestingIsRefusedNotOverflowed) {
  TBook book;
  TFormula formula;
  const std::string deep = "=" + std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_FALSE(TFormula::Parse(deep, book.Book.Context(0, TCell{}), formula));
  const std::string minus = "=" + std::string(5000, '-') + "1";
  EXPECT_FALSE(TFormula::Parse(minus, book.Book.Context(0, TCell{}), formula));
  std::string sum = "=1";
  for (int i = 0; i < 5000; ++i) sum += "+1";
  EXPECT_FALSE(TFormula::Parse(sum, book.Book.Context(0, TCell{}), formula));
  // Keeps the two characters of "=1" and 300 times the two of "+1", so the limit must still let
  // this chain through: 1 + 300 = 301.
  sum.resize(2 + 2 * 300);
  EXPECT_EQ(book.Eval(sum), "301");
}

// Numbers in square brackets count from the host cell and plain numbers are absolute. Seen from
// C3, R[1]C[-2] is row 3+1 and column 3-2, which gives A4, while R5C3 gives $C$5. C2 alone means
// the whole second column here, not the cell C2.
TEST(FormulaText, ReadsR1C1SeenFromTheCell) {
  struct TCase {
    const char* R1C1;
    const char* A1;
  };
  const TCase cases[] = {
      {"=R[-1]C", "=C2"},
      {"=RC[1]", "=D3"},
      {"=R1C1", "=$A$1"},
      {"=R[1]C[-2]:R5C3", "=A4:$C$5"},
      {"=C2", "=$B:$B"},
      {"=R2:R4", "=$2:$4"},
      {"=SUM(R1C1:R[-1]C;2)", "=SUM($A$1:C2,2)"},
  };
  TBook book;
  const TCell host{2, 2};  // C3
  for (const auto& c : cases) {
    SCOPED_TRACE(c.R1C1);
    TFormulaContext context = book.Book.Context(0, host);
    context.R1C1 = true;
    TFormula formula;
    ASSERT_TRUE(TFormula::Parse(c.R1C1, context, formula));
    EXPECT_EQ(formula.Text(book.Book.Context(0, host)), c.A1);
    // And written back in R1C1 (with "," between arguments).
    TFormula again;
    // The second reading is compared through its A1 text, because the R1C1 text may differ from
    // the input in spelling alone, as with the semicolon in the last case.
    ASSERT_TRUE(TFormula::Parse(formula.Text(context), context, again));
    EXPECT_EQ(again.Text(book.Book.Context(0, host)), c.A1);
  }
}

// A word shaped like a cell of the notation not in use is refused rather than taken for a name, so
// A1 and et3 fail under R1C1, and R1C1 fails under A1. Words that are a cell in neither, such as
// Rate and Per.Cent, remain names.
TEST(FormulaText, WordsThatReadAsCellsInTheOtherNotationAreNoNames) {
  TBook book;
  TFormulaContext context = book.Book.Context(0, TCell{});
  context.R1C1 = true;
  TFormula formula;
  EXPECT_FALSE(TFormula::Parse("=A1+1", context, formula));
  EXPECT_FALSE(TFormula::Parse("=Sh+et3", context, formula));
  context.R1C1 = false;
  EXPECT_FALSE(TFormula::Parse("=R1C1+1", context, formula));
  EXPECT_TRUE(TFormula::Parse("=Rate+Per.Cent", context, formula));
}

TEST(FormulaText, WritesTheChosenSeparator) {
  TBook book;
  TFormulaContext context = book.Book.Context(0, TCell{});
  TFormula formula;
  ASSERT_TRUE(TFormula::Parse("=IF(A1,1.5,2)", context, formula));
  // Set only after parsing, so the separator is a matter of writing and not stored with the
  // formula. The decimal point in 1.5 does not change with it.
  context.Separator = ';';
  EXPECT_EQ(formula.Text(context), "=IF(A1;1.5;2)");
}

// Such a formula still parses. The missing sheet shows up only as a value, and that error passes
// through the addition in the second case.
TEST(FormulaText, ReferencesToUnknownSheetsReadAsRefErrors) {
  TBook book;
  EXPECT_EQ(book.Eval("='[other.xlsx]Sheet1'!A1"), "#REF!");
  EXPECT_EQ(book.Eval("=Nowhere!A1+1"), "#REF!");
}

// Moving by 2 rows and 1 column turns A1 into B3, A$1 into B$1 and $A1 into $A3. Whole columns
// ignore the row part, and whole rows the column part. A reference pushed off the sheet becomes
// #REF! on its own, and the rest of the formula stays.
TEST(FormulaClone, RelativePartsMoveAbsolutePartsStay) {
  struct TCase {
    const char* Formula;
    int Rows, Columns;
    const char* Clone;
  };
  const TCase cases[] = {
      {"=A1+$A$1+A$1+$A1", 2, 1, "=B3+$A$1+B$1+$A3"},
      {"=SUM(A1:B2)", 3, 0, "=SUM(A4:B5)"},
      {"=A:A", 5, 2, "=C:C"},
      {"=$A:$A", 5, 2, "=$A:$A"},
      {"=2:3", 1, 4, "=3:4"},
      {"=A2", -1, 0, "=A1"},
      {"=A1", -1, 0, "=#REF!"},
      {"=A1+1", 0, -1, "=#REF!+1"},
      {"='My Sheet'!B2", 1, 1, "='My Sheet'!C3"},
  };
  TBook book;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TFormula formula;
    ASSERT_TRUE(TFormula::Parse(c.Formula, book.Book.Context(0, TCell{}), formula));
    EXPECT_EQ(formula.Shifted(c.Rows, c.Columns).Text(book.Book.Context(0, TCell{})), c.Clone);
  }
}

TEST(FormulaShift, AreasFollowInsertedAndDeletedCells) {
  struct TCase {
    const char* Area;
    int Count;  // cells inserted (+) or deleted (-) at row 5 (index 4), columns B..D
    // Null means the area is lost: all its cells were deleted, or it was pushed past the last row.
    const char* After;
  };
  const TCase cases[] = {
      {"B2", 3, "B2"},        {"B5", 3, "B8"},        {"B2:C9", 3, "B2:C12"},    {"B6:D7", 2, "B8:D9"},
      {"A5", 3, "A5"},        {"A2:C9", 3, "A2:C9"},  {"B:B", 3, "B:B"},         {"B5", -1, nullptr},
      {"B6", -1, "B5"},       {"B3:B8", -2, "B3:B6"}, {"B5:B6", -2, nullptr},    {"B5:B9", -2, "B5:B7"},
      {"B2:B4", -2, "B2:B4"}, {"B4:B5", -1, "B4"},    {"B1048570", 10, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Area) + " " + std::to_string(c.Count));
    TArea area = *ParseAreaA1(c.Area);
    // The last two arguments are the first and last column of the band, counted from 0. An area
    // follows only if the band covers its full width, so A2:C9 stays put because column A lies
    // outside. Deleting two cells from B3:B8 takes rows 5 and 6 and leaves four rows, B3:B6.
    const bool kept = AdjustForRowShift(area, 4, c.Count, 1, 3);
    if (!c.After) {
      EXPECT_FALSE(kept);
    } else {
      EXPECT_TRUE(kept);
      EXPECT_EQ(AreaTextA1(area), c.After);
    }
  }
}

// The same rules sideways: cells inserted or deleted at column E in rows 2..4, and whole
// columns coming or going when the band is every row.
TEST(FormulaShift, AreasFollowCellsMovedSideways) {
  struct TCase {
    const char* Area;
    int Count;  // cells inserted (+) or deleted (-) at column E (index 4)
    bool WholeColumns;
    // Null means the area is lost. An area whose first column leaves the sheet is lost, but one
    // that only sticks out is cut at the edge: XFA2:XFB3 moved by 3 starts at XFD, the last
    // column, and ends there too.
    const char* After;
  };
  const TCase cases[] = {
      {"B3", 3, false, "B3"},           {"E3", 3, false, "H3"},
      {"$E$3", 3, false, "$H$3"},       {"B2:F4", 3, false, "B2:I4"},
      {"E1", 3, false, "E1"},        // above the band
      {"B2:F5", 3, false, "B2:F5"},  // the band cuts through it
      {"2:3", 3, false, "2:3"},         {"XFB3", 3, false, nullptr},
      {"XFB2:XFC3", 3, false, nullptr}, {"XFA2:XFB3", 3, false, "XFD2:XFD3"},
      {"B3:XFA3", 3, false, "B3:XFD3"}, {"E3", -1, false, nullptr},
      {"F3", -1, false, "E3"},          {"C3:H3", -2, false, "C3:F3"},
      {"E3:F4", -2, false, nullptr},    {"E2:I4", -2, false, "E2:G4"},
      {"B3:D3", -2, false, "B3:D3"},    {"C:G", 2, true, "C:I"},
      {"$E:$E", 2, true, "$G:$G"},      {"F:F", -2, true, nullptr},
      {"A:G", -2, true, "A:E"},         {"3:5", 2, true, "3:5"},
      {"A1:D9", 2, true, "A1:D9"},      {"E1:E1048576", -1, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Area) + " " + std::to_string(c.Count));
    TArea area = *ParseAreaA1(c.Area);
    // The last two values bound the band in rows: 1 to 3 is rows 2 to 4, and 0 to kLastRow covers
    // the full height. Only the full band may move whole columns such as C:G.
    const bool kept = AdjustForShift(
        area, TBandShift{TAxis::Columns, 4, c.Count, c.WholeColumns ? 0 : 1, c.WholeColumns ? kLastRow : 3});
    if (!c.After) {
      EXPECT_FALSE(kept);
    } else {
      EXPECT_TRUE(kept);
      EXPECT_EQ(AreaTextA1(area), c.After);
    }
  }
}

// Column numbers start at 0 and the letters have no zero digit, so 25 is Z and 26 is AA. Reading
// letters ignores case and gives -1 for XFE, one past the last column.
TEST(References, ColumnLettersAndQuotedSheets) {
  EXPECT_EQ(ColumnLetters(0), "A");
  EXPECT_EQ(ColumnLetters(25), "Z");
  EXPECT_EQ(ColumnLetters(26), "AA");
  EXPECT_EQ(ColumnLetters(kLastColumn), "XFD");
  EXPECT_EQ(ColumnOfLetters("xfd"), kLastColumn);
  EXPECT_EQ(ColumnOfLetters("XFE"), -1);
  EXPECT_EQ(QuotedSheet("Sheet1"), "Sheet1");
  EXPECT_EQ(QuotedSheet("My Sheet"), "'My Sheet'");
  EXPECT_EQ(QuotedSheet("Bob's"), "'Bob''s'");
  // A sheet named like a cell in either notation needs quotes, or a reference to it would read as
  // that cell.
  EXPECT_EQ(QuotedSheet("A1"), "'A1'");
  EXPECT_EQ(QuotedSheet("R1C1"), "'R1C1'");
}

}  // namespace
}  // namespace zelq::sheet::test
