// The built-in functions as a user sees them: a formula over a small sheet and the value it
// shows. Each group runs over the same data:
//   A1 10, A2 20, A3 30, A4 "text", A5 TRUE, A6 empty, A7 -5
//   B1 "apple", B2 "banana", B3 "cherry", B4 "Apple pie"
//   C1 1, C2 2, C3 3   D1 "one", D2 "two", D3 "three"
#include <gtest/gtest.h>

#include "SheetTestSupport.h"

namespace zelq::sheet::test {
namespace {

// Googletest builds a new fixture for each test, so no test sees cells changed by another. A6 is
// left unset on purpose, since many cases need a truly empty cell.
class Functions : public ::testing::Test {
protected:
  void SetUp() override {
    const char* data[][2] = {{"A1", "10"},     {"A2", "20"},        {"A3", "30"},    {"A4", "text"},
                             {"A5", "TRUE"},   {"A7", "-5"},        {"B1", "apple"}, {"B2", "banana"},
                             {"B3", "cherry"}, {"B4", "Apple pie"}, {"C1", "1"},     {"C2", "2"},
                             {"C3", "3"},      {"D1", "one"},       {"D2", "two"},   {"D3", "three"}};
    for (const auto& d : data) F.Set(d[0], d[1]);
    // A fixed clock lets NOW and TODAY be compared with constants: NOW shows the full 45292.75 and
    // TODAY only the whole day, 45292.
    F.Book.NowSerial = 45292.75;  // 1 Jan 2024, 18:00
  }
  // The shown text of a string result starts with an apostrophe, which keeps the text '123 apart
  // from the number 123 and makes an empty string show as a lone apostrophe. A failing case does
  // not stop the ones after it.
  void Check(std::initializer_list<TCase> iCases) {
    for (const auto& c : iCases) EXPECT_EQ(F.Eval(c.Formula), c.Shown) << c.Formula;
  }
  TBook F;
};

// The sign binds tighter than the power, so -2^2 is (-2)^2 = 4, and powers group from the left, so
// 2^3^2 is 8^2 = 64.
TEST_F(Functions, Operators) {
  // Arithmetic converts operands: the text "3" counts as 3, TRUE as 1 and an empty cell as 0,
  // while "x" gives #VALUE!. Comparison does not convert; it ranks numbers below text and text
  // below logical values, and ignores case. An empty cell equals both 0 and the empty text. A
  // range alone shows its first cell, but a range as an operand is an error.
  Check({{"=1+2*3", "7"},
         {"=(1+2)*3", "9"},
         {"=-2^2", "4"},
         {"=2^3^2", "64"},
         {"=10/4", "2.5"},
         {"=1/0", "#DIV/0!"},
         {"=50%", "0.5"},
         {"=\"a\"&1&TRUE", "'a1TRUE"},
         {"=\"3\"+1", "4"},
         {"=\"x\"+1", "#VALUE!"},
         {"=A6+1", "1"},
         {"=A5+1", "2"},
         {"=1=1", "TRUE"},
         {"=\"a\"=\"A\"", "TRUE"},
         {"=\"b\">\"A\"", "TRUE"},
         {"=1<\"a\"", "TRUE"},
         {"=TRUE>\"z\"", "TRUE"},
         {"=A6=0", "TRUE"},
         {"=A6=\"\"", "TRUE"},
         {"=#N/A+1", "#N/A"},
         {"=0^0", "#NUM!"},
         {"=0.1+0.2", "0.3"},
         {"=A1:A3", "10"},
         {"=NOSUCH(1)", "#NAME?"},
         {"=Undefined+1", "#NAME?"},
         {"=A2:A3*2", "#VALUE!"}});
}

// The rounding functions differ on negative numbers: INT goes down, so -2.5 becomes -3, ROUND
// takes halves away from zero, and ROUNDDOWN goes towards zero. MOD follows the sign of the
// divisor: -7 - 3 * INT(-7/3) = -7 + 9 = 2.
TEST_F(Functions, Math) {
  // ROUND(2.675,2) must give 2.68 although the nearest double lies slightly below 2.675, so plain
  // scaling and rounding is not enough to rely on. A wrong number of arguments, as in ABS() and
  // ABS(1,2), is a #VALUE! result and not a parse error.
  Check({{"=ABS(-3)", "3"},
         {"=INT(-2.5)", "-3"},
         {"=MOD(-7,3)", "2"},
         {"=MOD(1,0)", "#DIV/0!"},
         {"=ROUND(2.675,2)", "2.68"},
         {"=ROUND(-2.5,0)", "-3"},
         {"=ROUND(1234,-2)", "1200"},
         {"=ROUNDUP(1.21,1)", "1.3"},
         {"=ROUNDDOWN(-1.29,1)", "-1.2"},
         {"=TRUNC(8.97)", "8"},
         {"=SQRT(16)", "4"},
         {"=SQRT(-1)", "#NUM!"},
         {"=POWER(2,10)", "1024"},
         {"=EXP(0)", "1"},
         {"=LN(1)", "0"},
         {"=LOG(8,2)", "3"},
         {"=LOG10(1000)", "3"},
         {"=LOG(0)", "#NUM!"},
         {"=SIGN(-4)", "-1"},
         {"=CEILING(4.1,2)", "6"},
         {"=FLOOR(4.9,2)", "4"},
         {"=FACT(5)", "120"},
         {"=GCD(12,18)", "6"},
         {"=LCM(4,6)", "12"},
         {"=EVEN(3)", "4"},
         {"=ODD(2)", "3"},
         {"=QUOTIENT(7,2)", "3"},
         {"=ROUND(PI(),4)", "3.1416"},
         {"=DEGREES(PI())", "180"},
         {"=ROUND(SIN(PI()/2),9)", "1"},
         {"=ATAN2(1,1)*4=PI()", "TRUE"},
         {"=MROUND(10,3)", "9"},
         {"=MROUND(-10,3)", "#NUM!"},
         {"=COMBIN(5,2)", "10"},
         {"=PERMUT(5,2)", "20"},
         {"=COMBIN(2,5)", "#NUM!"},
         {"=ABS(\"x\")", "#VALUE!"},
         {"=ABS()", "#VALUE!"},
         {"=ABS(1,2)", "#VALUE!"}});
}

// Values in a range and values typed as arguments are treated differently. Over A1:A7, SUM skips
// the text, the TRUE and the empty cell: 10 + 20 + 30 - 5 = 55. Typed arguments are converted
// instead, so "4" and TRUE add 5 to the 60 of A1:A3, and "x" is an error.
TEST_F(Functions, SumFamily) {
  // Criteria ignore case and match the whole text: "a*" finds apple and Apple pie, "?pple" only
  // apple. "<>10" also counts the empty cell, which gives 6 of 7. SUMIFS needs all conditions on
  // the same row, so rows 2 and 3 give 20 + 30 = 50. SUMPRODUCT wants ranges of equal size.
  Check({{"=SUM(A1:A7)", "55"},
         {"=SUM(A1:A3,\"4\",TRUE)", "65"},
         {"=SUM(A:A)", "55"},
         {"=SUM(\"x\")", "#VALUE!"},
         {"=SUM(A1,#N/A)", "#N/A"},
         {"=PRODUCT(C1:C3)", "6"},
         {"=AVERAGE(A1:A3)", "20"},
         {"=AVERAGE(A6)", "#DIV/0!"},
         {"=MIN(A1:A7)", "-5"},
         {"=MAX(A1:A7)", "30"},
         {"=COUNT(A1:A7)", "4"},
         {"=COUNTA(A1:A7)", "6"},
         {"=COUNTBLANK(A1:A7)", "1"},
         {"=COUNTIF(A1:A7,\">15\")", "2"},
         {"=COUNTIF(B1:B4,\"a*\")", "2"},
         {"=COUNTIF(B1:B4,\"?pple\")", "1"},
         {"=COUNTIF(A1:A7,\"<>10\")", "6"},
         {"=COUNTIF(A1:A7,\"\")", "1"},
         {"=COUNTIF(A1:A7,TRUE)", "1"},
         {"=SUMIF(A1:A7,\">0\")", "60"},
         {"=SUMIF(B1:B3,\"banana\",A1:A3)", "20"},
         {"=AVERAGEIF(A1:A3,\"<25\")", "15"},
         {"=SUMIFS(A1:A3,C1:C3,\">1\",D1:D3,\"t*\")", "50"},
         {"=COUNTIFS(C1:C3,\">=2\",D1:D3,\"two\")", "1"},
         {"=AVERAGEIFS(A1:A3,C1:C3,\"<3\")", "15"},
         {"=SUMPRODUCT(A1:A3,C1:C3)", "140"},
         {"=SUMPRODUCT(A1:A3,C1:C2)", "#VALUE!"},
         {"=SUMSQ(3,4)", "25"},
         {"=SUBTOTAL(9,A1:A3)", "60"},
         {"=SUBTOTAL(101,A1:A3)", "20"}});
}

// An error in the branch that IF does not take must not reach the result, as IF(0,1/0,2) shows. A
// missing third argument gives FALSE, but one left empty between commas counts as 0.
TEST_F(Functions, Logic) {
  // AND skips the text and the empty cell in A1:A7 and finds the rest non-zero. OR(A4) has nothing
  // but text to judge and so fails. XOR is true for an odd number of true arguments. IFNA replaces
  // #N/A alone and lets #REF! through.
  Check({{"=IF(A1>5,\"big\",\"small\")", "'big"},
         {"=IF(FALSE,1)", "FALSE"},
         {"=IF(TRUE,,2)", "0"},
         {"=IF(\"x\",1,2)", "#VALUE!"},
         {"=IF(1/0,1,2)", "#DIV/0!"},
         {"=IF(A1,1/0,2)", "#DIV/0!"},
         {"=IF(0,1/0,2)", "2"},
         {"=AND(TRUE,1,A5)", "TRUE"},
         {"=AND(A1:A7)", "TRUE"},
         {"=OR(FALSE,0)", "FALSE"},
         {"=OR(A4)", "#VALUE!"},
         {"=XOR(TRUE,TRUE,TRUE)", "TRUE"},
         {"=NOT(0)", "TRUE"},
         {"=IFERROR(1/0,\"none\")", "'none"},
         {"=IFERROR(5,0)", "5"},
         {"=IFNA(#N/A,1)", "1"},
         {"=IFNA(#REF!,1)", "#REF!"},
         {"=TRUE()", "TRUE"}});
}

// Lengths and positions count characters, not bytes, so the accented letter, which takes two bytes
// in UTF-8, counts once. Positions start at 1, hence the error for MID from 0, and FIND with a
// start still counts from the beginning of the text. FIND respects case; SEARCH ignores it and
// accepts wildcards.
TEST_F(Functions, Text) {
  // In the TEXTJOIN over A4:A7, TRUE skips the empty A6, and the double dash is the separator
  // followed by the sign of -5. The format [h] lets hours run past a day, so 1.5 days show as
  // 36:00. T gives empty text for a number, not an empty value.
  Check({{"=LEN(\"héllo\")", "5"},
         {"=LEFT(\"héllo\",2)", "'hé"},
         {"=RIGHT(\"abc\")", "'c"},
         {"=RIGHT(\"abc\",5)", "'abc"},
         {"=MID(\"abcdef\",2,3)", "'bcd"},
         {"=MID(\"abc\",0,1)", "#VALUE!"},
         {"=UPPER(\"aBc\")", "'ABC"},
         {"=LOWER(\"AbC\")", "'abc"},
         {"=PROPER(\"hello wORLD\")", "'Hello World"},
         {"=TRIM(\"  a   b  \")", "'a b"},
         {"=CONCATENATE(\"a\",1,B1)", "'a1apple"},
         {"=CONCAT(C1:C3)", "'123"},
         {"=REPT(\"ab\",3)", "'ababab"},
         {"=FIND(\"b\",\"abcb\",3)", "4"},
         {"=FIND(\"B\",\"abc\")", "#VALUE!"},
         {"=SEARCH(\"B\",\"abc\")", "2"},
         {"=SEARCH(\"c*e\",\"abcde\")", "3"},
         {"=SUBSTITUTE(\"aaa\",\"a\",\"b\",2)", "'aba"},
         {"=SUBSTITUTE(\"aaa\",\"a\",\"b\")", "'bbb"},
         {"=REPLACE(\"abcdef\",2,3,\"X\")", "'aXef"},
         {"=EXACT(\"a\",\"A\")", "FALSE"},
         {"=VALUE(\"1.5\")", "1.5"},
         {"=VALUE(\"x\")", "#VALUE!"},
         {"=TEXT(1234.567,\"#,##0.00\")", "'1,234.57"},
         {"=TEXT(0.25,\"0%\")", "'25%"},
         {"=TEXT(45292,\"yyyy-mm-dd\")", "'2024-01-01"},
         {"=TEXT(45292.5,\"hh:mm\")", "'12:00"},
         {"=TEXT(45292,\"dddd d mmmm yy\")", "'Monday 1 January 24"},
         {"=TEXT(60,\"d mmm yyyy\")", "'29 Feb 1900"},
         {"=TEXT(0.75,\"h:mm AM/PM\")", "'6:00 PM"},
         {"=TEXT(1.5,\"[h]:mm\")", "'36:00"},
         {"=TEXT(5,\"0 \"\"days\"\"\")", "'5 days"},
         {"=TEXT(-1,\"yyyy\")", "#VALUE!"},
         {"=TEXT(5,\"000\")", "'005"},
         {"=FIXED(1234.5,1)", "'1,234.5"},
         {"=CHAR(65)", "'A"},
         {"=CODE(\"A\")", "65"},
         {"=TEXTJOIN(\"-\",TRUE,A4:A7,\"z\")", "'text-TRUE--5-z"},
         {"=TEXTJOIN(\",\",FALSE,C1:C3)", "'1,2,3"},
         {"=CLEAN(\"a\"&CHAR(9)&\"b\")", "'ab"},
         {"=NUMBERVALUE(\"1.234,5\",\",\",\".\")", "1234.5"},
         {"=UNICODE(UNICHAR(8364))", "8364"},
         {"=DOLLAR(-1234.5)", "'($1,234.50)"},
         {"=T(A1)", "'"},
         {"=T(B1)", "'apple"},
         {"=\"x\"&A6", "'x"}});
}

// Serial 1 is 1 January 1900, and serial 60 is 29 February 1900, a day the real calendar lacks.
// The system counts it anyway, so 1 March is 61, and correcting it would shift the later dates by
// one.
TEST_F(Functions, DatesOfThe1900System) {
  // Months and days out of range carry over: month 14 of 2023 is February 2024, and day 0 of March
  // is the last day of February. EDATE instead cuts 31 January plus one month back to 29 February.
  // DATEDIF counts completed periods, so 29 February 2020 to 28 February 2024 is 3 years. 7
  // January 2024 is a Sunday, which opens week 2 unless weeks start on Monday.
  Check({{"=DATE(1900,1,1)", "1"},
         {"=DATE(1900,2,28)", "59"},
         {"=DATE(1900,2,29)", "60"},
         {"=DATE(1900,3,1)", "61"},
         {"=DATE(1900,1,60)", "60"},
         {"=DATE(2024,1,1)", "45292"},
         {"=DATE(2023,14,1)", "45323"},
         {"=DATE(2024,3,0)", "45351"},
         {"=DATE(99,1,1)", "36161"},
         {"=DATE(10000,1,1)", "#NUM!"},
         {"=YEAR(60)", "1900"},
         {"=MONTH(60)", "2"},
         {"=DAY(60)", "29"},
         {"=DAY(61)", "1"},
         {"=DAY(0)", "0"},
         {"=YEAR(-1)", "#NUM!"},
         {"=WEEKDAY(1)", "1"},
         {"=WEEKDAY(45292)", "2"},
         {"=WEEKDAY(45292,2)", "1"},
         {"=WEEKDAY(45292,3)", "0"},
         {"=HOUR(0.75)", "18"},
         {"=MINUTE(TIME(1,30,0))", "30"},
         {"=SECOND(TIME(0,0,59))", "59"},
         {"=TIME(12,0,0)", "0.5"},
         {"=DATEVALUE(\"2024-02-29\")", "45351"},
         {"=DATEVALUE(\"29.02.2024\")", "45351"},
         {"=DATEVALUE(\"soon\")", "#VALUE!"},
         {"=EDATE(DATE(2024,1,31),1)", "45351"},
         {"=EOMONTH(DATE(2023,2,10),0)", "44985"},
         {"=DAYS(DATE(2024,3,1),DATE(2024,2,1))", "29"},
         {"=WEEKNUM(DATE(2024,1,6))", "1"},
         {"=WEEKNUM(DATE(2024,1,7))", "2"},
         {"=WEEKNUM(DATE(2024,1,7),2)", "1"},
         {"=DATEDIF(DATE(2020,2,29),DATE(2024,2,28),\"Y\")", "3"},
         {"=DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"M\")", "1"},
         {"=DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"MD\")", "1"},
         {"=DATEDIF(DATE(2024,3,1),DATE(2024,1,1),\"D\")", "#NUM!"},
         {"=TODAY()", "45292"},
         {"=NOW()", "45292.75"}});
}

TEST_F(Functions, Lookup) {
  // A result column past the range is #REF!, but column 0 is #VALUE!. OFFSET(A1,1,0,2) starts one
  // row down and is two rows high, so it sums A2:A3 to 50. ROW() without an argument reports the
  // cell that holds the formula, and the 1000 shows that Eval works well below the data.
  Check({{"=VLOOKUP(2,C1:D3,2,FALSE)", "'two"},
         {"=VLOOKUP(2.5,C1:D3,2)", "'two"},
         {"=VLOOKUP(9,C1:D3,2)", "'three"},
         {"=VLOOKUP(0,C1:D3,2)", "#N/A"},
         {"=VLOOKUP(2,C1:D3,3)", "#REF!"},
         {"=VLOOKUP(2,C1:D3,0)", "#VALUE!"},
         {"=VLOOKUP(\"BAN*\",B1:B3,1,FALSE)", "'banana"},
         {"=HLOOKUP(\"x\",C1:D3,1,FALSE)", "#N/A"},
         {"=MATCH(30,A1:A3,0)", "3"},
         {"=MATCH(25,A1:A3)", "2"},
         {"=MATCH(\"cherry\",B1:B3,0)", "3"},
         {"=MATCH(5,A1:A3,0)", "#N/A"},
         {"=INDEX(C1:D3,3,2)", "'three"},
         {"=INDEX(A1:A3,2)", "20"},
         {"=INDEX(A1:A3,4)", "#REF!"},
         {"=LOOKUP(2,C1:C3,D1:D3)", "'two"},
         {"=CHOOSE(2,\"a\",\"b\")", "'b"},
         {"=CHOOSE(3,\"a\",\"b\")", "#VALUE!"},
         {"=ROW(B7)", "7"},
         {"=COLUMN(D1)", "4"},
         {"=ADDRESS(2,3)", "'$C$2"},
         {"=ADDRESS(2,3,4)", "'C2"},
         {"=ADDRESS(2,3,2,FALSE)", "'R2C[3]"},
         {"=ADDRESS(1,1,1,TRUE,\"My Sheet\")", "''My Sheet'!$A$1"},
         {"=ADDRESS(0,1)", "#VALUE!"},
         {"=HYPERLINK(\"https://x\",\"site\")", "'site"},
         {"=SUM(OFFSET(A1,1,0,2))", "50"},
         {"=OFFSET(C1,2,1)", "'three"},
         {"=OFFSET(A1,-1,0)", "#REF!"},
         {"=INDIRECT(\"B\"&2)", "'banana"},
         {"=SUM(INDIRECT(\"A1:A3\"))", "60"},
         {"=INDIRECT(\"R1C3\",FALSE)", "1"},
         {"=INDIRECT(\"nowhere\")", "#REF!"},
         {"=ROW()", "1000"},
         {"=ROWS(A1:B5)", "5"},
         {"=COLUMNS(A1:B5)", "2"}});
}

// These functions look at an error as a value instead of passing it on, so ISERROR(1/0) is TRUE.
// ISERR leaves out #N/A, ISREF asks about the argument itself and not the value it refers to, and
// ERROR.TYPE answers #N/A when there is no error.
TEST_F(Functions, Information) {
  Check({{"=ISBLANK(A6)", "TRUE"},   {"=ISBLANK(A1)", "FALSE"}, {"=ISERROR(1/0)", "TRUE"},  {"=ISERR(NA())", "FALSE"},
         {"=ISNA(NA())", "TRUE"},    {"=ISNUMBER(A1)", "TRUE"}, {"=ISTEXT(A4)", "TRUE"},    {"=ISNONTEXT(A1)", "TRUE"},
         {"=ISLOGICAL(A5)", "TRUE"}, {"=ISREF(A1)", "TRUE"},    {"=ISREF(1)", "FALSE"},     {"=ISEVEN(4)", "TRUE"},
         {"=ISODD(-3)", "TRUE"},     {"=N(TRUE)", "1"},         {"=N(\"x\")", "0"},         {"=TYPE(\"x\")", "2"},
         {"=TYPE(1/0)", "16"},       {"=ERROR.TYPE(1/0)", "2"}, {"=ERROR.TYPE(1)", "#N/A"}, {"=NA()", "#N/A"}});
}

TEST(OwnFunctions, ArgumentCountsAndTheHook) {
  TFunctionRegistry registry;
  RegisterBuiltins(registry);
  std::vector<std::string> calls;
  // The hook records the function name and its evaluated arguments, then returns 2.5 for every
  // call. A result other than 2.5, or 5 after doubling, therefore did not come straight from the
  // hook.
  RegisterOwnFunctions(registry, [&](const TFunction& f, const std::vector<TValue>& args, TCallContext&) {
    std::string call = f.Name;
    for (const TValue& v : args) call += "|" + v.ToText();
    calls.push_back(call);
    return TValue(2.5);
  });
  TWorkbook book(&registry);
  book.AddSheet("Sheet1");
  book.SetValue(0, 0, 0, TValue(7.0));
  // Argument counts are checked apart from the hook: XRECORD fails with two arguments and works
  // with three. XCOMMENT shows its own text instead of 2.5.
  const TCase cases[] = {
      {"=XVALUE(\"Table\",\"Amount\",\"Region\",A1)*2", "5"},
      {"=XVALUE(\"Table\")", "#VALUE!"},
      {"=XCOUNT(\"Table\")", "2.5"},
      {"=XRECORD(\"Table\",\"Amount\")", "#VALUE!"},
      {"=XRECORD(\"Table\",\"Amount\",1)", "2.5"},
      {"=XRECORDCOUNT(\"Table\",1)", "#VALUE!"},
      {"=XTEXT(\"Filter\")", "2.5"},
      {"=XCOMMENT(\"note\")", "'note"},
      {"=XSUMFORMAT(\"Chart\",\"Value\",\"Year\")", "2.5"},
  };
  for (const auto& c : cases) {
    // The cell F6 is reused for each case and lies away from A1, which the first formula reads. A
    // wrong argument count must still be accepted here, because it only shows later as the value.
    ASSERT_TRUE(book.SetFormula(0, 5, 5, c.Formula)) << c.Formula;
    EXPECT_EQ(Show(book.Value(0, 5, 5)), c.Shown) << c.Formula;
  }
  ASSERT_FALSE(calls.empty());
  // The first case is the first to reach the hook, and A1 arrives there as its value 7, not as a
  // reference.
  EXPECT_EQ(calls.front(), "XVALUE|Table|Amount|Region|7");
  // The own flag tells formulas that call such a function from the others.
  EXPECT_TRUE(book.Formula(0, 5, 5)->CallsFunctionWith(kOwnFunction));
  // Puts a built-in function in the same cell, so the flag must follow the formula now stored and
  // not the one before it.
  book.SetFormula(0, 5, 5, "=SUM(A1)*2");
  EXPECT_FALSE(book.Formula(0, 5, 5)->CallsFunctionWith(kOwnFunction));
}

// Without a hook the name is still known, so the result is an empty value and not #NAME?.
TEST(OwnFunctions, WithoutAHookTheyAreEmpty) {
  TWorkbook book;
  book.AddSheet("Sheet1");
  book.SetFormula(0, 0, 0, "=XVALUE(\"Table\",\"Amount\")");
  EXPECT_EQ(Show(book.Value(0, 0, 0)), "<empty>");
}

}  // namespace
}  // namespace zelq::sheet::test
