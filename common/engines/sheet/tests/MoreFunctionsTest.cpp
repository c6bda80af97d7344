// Hyperbolic and reciprocal functions, rounding to multiples, number bases, working days,
// 30/360 counts, year fractions, ISO weeks and times from text: formula → shown value.
// H1:H3 hold holidays of 2012 and 2013 for the working-day functions.
#include <gtest/gtest.h>

#include "SheetTestSupport.h"

namespace zelq::sheet::test {
namespace {

// Evaluates formulas one at a time against a small fixed sheet and compares the text each result
// shows as. SetUp fills the first sheet before each test with holidays, two matrices, a text and a
// formula to quote. The tests pass tables of formula and expected text to Check, which enters each
// formula in a scratch cell of that sheet and clears it afterwards, so the order of rows within a
// table does not matter. Text results carry a leading apostrophe and cannot pass for numbers.
class MoreFunctions : public ::testing::Test {
protected:
  void SetUp() override {
    // The three holidays fall on a Thursday, a Tuesday and a Monday, so each takes exactly one day
    // off a Monday-to-Friday count. A date on a weekend would change nothing there.
    F.Set("H1", "=DATE(2012,11,22)");
    F.Set("H2", "=DATE(2012,12,4)");
    F.Set("H3", "=DATE(2013,1,21)");
    F.Set("A1", "x");
    // A 2×3 and a 3×2 matrix: B1:D2 1 2 3 / 4 5 6, F1:G3 7 8 / 9 10 / 11 12.
    const char* cells[][2] = {{"B1", "1"},
                              {"C1", "2"},
                              {"D1", "3"},
                              {"B2", "4"},
                              {"C2", "5"},
                              {"D2", "6"},
                              {"F1", "7"},
                              {"G1", "8"},
                              {"F2", "9"},
                              {"G2", "10"},
                              {"F3", "11"},
                              {"G3", "12"},
                              {"J1", "=SUM(B1:D1)*2"}};
    for (const auto& c : cells) F.Set(c[0], c[1]);
  }
  void Check(std::initializer_list<TCase> iCases) {
    // A failed row does not stop the table, and the formula printed after it tells which row it
    // was. A formula that does not parse shows as "<parse error>".
    for (const auto& c : iCases) EXPECT_EQ(F.Eval(c.Formula), c.Shown) << c.Formula;
  }
  TBook F;
};

// Arguments outside a function's domain and results too large for a double give #NUM!, while a
// reciprocal at a zero of its function gives #DIV/0!. ACOTH(3) is half of ln(4/2), so doubling it
// shows ln 2.
TEST_F(MoreFunctions, HyperbolicAndReciprocal) {
  // FACTDOUBLE drops the fraction and steps by two: 7.9 becomes 7·5·3·1 = 105. COMBINA(4,3) counts
  // C(4+3-1,3) = 20. The huge arguments, 1E15 and 1E300, need an answer without a loop over that
  // many factors.
  Check({{"=SINH(1)", "1.1752011936438"},
         {"=COSH(1)", "1.54308063481524"},
         {"=TANH(0.5)", "0.46211715726001"},
         {"=ASINH(1)", "0.881373587019543"},
         {"=ACOSH(1)", "0"},
         {"=ACOSH(0.5)", "#NUM!"},
         {"=ATANH(0.5)", "0.549306144334055"},
         {"=ATANH(1)", "#NUM!"},
         {"=ACOT(1)", "0.785398163397448"},
         {"=ACOTH(3)*2", "0.693147180559945"},
         {"=ACOTH(1)", "#NUM!"},
         {"=COT(1)", "0.642092615934331"},
         {"=COT(0)", "#DIV/0!"},
         {"=COT(2^27)", "#NUM!"},
         {"=CSC(1)", "1.18839510577812"},
         {"=CSC(0)", "#DIV/0!"},
         {"=SEC(0)", "1"},
         {"=COTH(0)", "#DIV/0!"},
         {"=CSCH(1)", "0.850918128239322"},
         {"=SECH(0)", "1"},
         {"=SINH(1000)", "#NUM!"},
         {"=SINH(\"a\")", "#VALUE!"},
         {"=SQRTPI(2)", "2.506628274631"},
         {"=SQRTPI(-1)", "#NUM!"},
         {"=FACTDOUBLE(6)", "48"},
         {"=FACTDOUBLE(7.9)", "105"},
         {"=FACTDOUBLE(0)", "1"},
         {"=FACTDOUBLE(-1)", "#NUM!"},
         {"=COMBINA(4,3)", "20"},
         {"=COMBINA(10,3)", "220"},
         {"=COMBINA(0,0)", "1"},
         {"=COMBINA(1,1E15)", "1"},
         {"=COMBINA(2,2000)", "2001"},
         {"=FACTDOUBLE(1E300)", "#NUM!"},
         {"=COMBINA(-1,2)", "#NUM!"}});
}

TEST_F(MoreFunctions, MultiplesAndBases) {
  // For negative numbers the third argument turns the direction round: CEILING.MATH(-5.5,2) would
  // go up to -4, with -1 it goes to -6. The PRECISE forms ignore the sign of the multiple. DECIMAL
  // reads "zap" in base 36 as 35·1296 + 10·36 + 25 = 45745, and a digit the base does not have
  // gives #NUM!.
  Check({{"=CEILING.MATH(24.3,5)", "25"},    {"=CEILING.MATH(6.7)", "7"},       {"=CEILING.MATH(-8.1,2)", "-8"},
         {"=CEILING.MATH(-5.5,2,-1)", "-6"}, {"=CEILING.MATH(4.2,0.1)", "4.2"}, {"=FLOOR.MATH(24.3,5)", "20"},
         {"=FLOOR.MATH(6.7)", "6"},          {"=FLOOR.MATH(-8.1,2)", "-10"},    {"=FLOOR.MATH(-5.5,2,-1)", "-4"},
         {"=CEILING.PRECISE(4.3)", "5"},     {"=CEILING.PRECISE(-4.3)", "-4"},  {"=CEILING.PRECISE(4.3,-2)", "6"},
         {"=CEILING.PRECISE(5,0)", "0"},     {"=ISO.CEILING(-4.3,2)", "-4"},    {"=FLOOR.PRECISE(-3.2,-1)", "-4"},
         {"=FLOOR.PRECISE(3.2)", "3"},       {"=FLOOR.MATH(\"a\")", "#VALUE!"}, {"=BASE(7,2)", "'111"},
         {"=BASE(100,16)", "'64"},           {"=BASE(255,16,4)", "'00FF"},      {"=BASE(0,2)", "'0"},
         {"=BASE(-1,2)", "#NUM!"},           {"=BASE(7,1)", "#NUM!"},           {"=BASE(7,37)", "#NUM!"},
         {"=BASE(7,2,256)", "#NUM!"},        {"=DECIMAL(\"FF\",16)", "255"},    {"=DECIMAL(\"ff\",16)", "255"},
         {"=DECIMAL(\"111\",2)", "7"},       {"=DECIMAL(\"zap\",36)", "45745"}, {"=DECIMAL(\"12\",2)", "#NUM!"},
         {"=DECIMAL(\"1-1\",10)", "#NUM!"},  {"=DECIMAL(\"1\",40)", "#NUM!"}});
}

TEST_F(MoreFunctions, WorkingDays) {
  // Both end dates count, and swapped dates negate the result. Weekend strings start on Monday, so
  // "0000110" is Friday and Saturday, the same as code 7: of the 32 days up to 1 February 2006
  // eight drop out, leaving 24. WORKDAY by 0 days stays on its start even on a Saturday.
  Check({{"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1))", "110"},
         {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),H1)", "109"},
         {"=NETWORKDAYS(DATE(2012,10,1),DATE(2013,3,1),H1:H3)", "107"},
         {"=NETWORKDAYS(DATE(2013,3,1),DATE(2012,10,1),H1:H3)", "-107"},
         {"=NETWORKDAYS(DATE(2024,1,6),DATE(2024,1,7))", "0"},
         {"=NETWORKDAYS(\"a\",1)", "#VALUE!"},
         {"=NETWORKDAYS(-1,1)", "#NUM!"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,1,31))", "22"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,2,1),7)", "24"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,2,1),\"0000110\")", "24"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,2,1),11)", "27"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,1,31),8)", "#NUM!"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,1,31),\"000011\")", "#VALUE!"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,1,31),\"1111111\")", "#VALUE!"},
         {"=NETWORKDAYS.INTL(DATE(2006,1,1),DATE(2006,1,31),\"00x0011\")", "#VALUE!"},
         {"=WORKDAY(DATE(2008,10,1),151)", "39933"},
         {"=WORKDAY(DATE(2024,1,6),0)", "45297"},
         {"=WORKDAY(DATE(2024,1,8),-1)", "45296"},
         {"=WORKDAY(DATE(2012,11,21),1,H1:H3)", "41236"},
         {"=WORKDAY(DATE(2008,10,1),10^8)", "#NUM!"},
         {"=WORKDAY.INTL(DATE(2012,1,1),30,0)", "#NUM!"},
         {"=WORKDAY.INTL(DATE(2012,1,1),90,11)", "41013"},
         {"=WORKDAY.INTL(DATE(2012,1,1),30,17)", "40944"},
         {"=WORKDAY.INTL(DATE(2024,1,5),1,\"0000000\")", "45297"}});
}

TEST_F(MoreFunctions, DayCountsWeeksAndTimes) {
  // YEARFRAC divides 209 days by 360 under the default basis, but 211 real days by 366, 360 and
  // 365 under bases 1 to 3. Over several years basis 1 takes the mean year length: 1096 / 365.25
  // for 2010 to 2013. ISO weeks may belong to the neighbouring year, as on 1 January 2021, and
  // TIMEVALUE drops a date before the time.
  Check({{"=DAYS360(DATE(2011,1,30),DATE(2011,12,31))", "330"},
         {"=DAYS360(DATE(2011,1,1),DATE(2011,1,31))", "30"},
         {"=DAYS360(DATE(2011,2,28),DATE(2011,3,31))", "30"},
         {"=DAYS360(DATE(2011,2,28),DATE(2011,3,31),TRUE)", "32"},
         {"=DAYS360(DATE(2011,3,31),DATE(2011,2,28))", "-32"},
         {"=DAYS360(\"a\",1)", "#VALUE!"},
         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30))", "0.580555555555556"},
         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30),1)", "0.576502732240437"},
         {"=YEARFRAC(DATE(2012,7,30),DATE(2012,1,1),2)", "0.586111111111111"},
         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30),3)", "0.578082191780822"},
         {"=YEARFRAC(DATE(2012,1,31),DATE(2012,3,31),4)", "0.166666666666667"},
         {"=YEARFRAC(DATE(2010,1,1),DATE(2013,1,1),1)", "3.00068446269678"},
         {"=YEARFRAC(DATE(2011,3,1),DATE(2012,3,1),1)", "1"},
         {"=YEARFRAC(DATE(2012,1,1),DATE(2012,7,30),5)", "#NUM!"},
         {"=ISOWEEKNUM(DATE(2012,3,9))", "10"},
         {"=ISOWEEKNUM(DATE(2021,1,1))", "53"},
         {"=ISOWEEKNUM(DATE(2024,12,30))", "1"},
         {"=ISOWEEKNUM(A1)", "#VALUE!"},
         {"=TIMEVALUE(\"2:24 AM\")", "0.1"},
         {"=TIMEVALUE(\"13:30\")", "0.5625"},
         {"=TIMEVALUE(\"12:00 AM\")", "0"},
         {"=TIMEVALUE(\"6:35:00 PM\")", "0.774305555555556"},
         {"=TIMEVALUE(\"2011-08-22 6:35 AM\")", "0.274305555555556"},
         {"=TIMEVALUE(\"1:61\")", "#VALUE!"},
         {"=TIMEVALUE(\"13:00 PM\")", "#VALUE!"},
         {"=TIMEVALUE(\"noon\")", "#VALUE!"},
         {"=TIMEVALUE(\"1:30 x\")", "#VALUE!"}});
}

TEST_F(MoreFunctions, WholeAreas) {
  // A result that is an area shows its top left value here: 1·7 + 2·9 + 3·11 = 58. The inner sizes
  // must agree, so a 2×3 matrix times itself is refused. FORMULATEXT likewise looks at the first
  // cell of its area and gives #N/A where that cell holds a constant.
  Check({{"=MMULT(B1:D2,F1:G3)", "58"},
         {"=MMULT(F1:G3,B1:D2)", "39"},
         {"=MMULT(2,3)", "6"},
         {"=MMULT(B1:D2,B1:D2)", "#VALUE!"},
         {"=MMULT(A1,B1)", "#VALUE!"},
         {"=MMULT(B1:D2,F1:G4)", "#VALUE!"},
         {"=TRANSPOSE(F1:G3)", "7"},
         {"=TRANSPOSE(\"a\")", "'a"},
         {"=FORMULATEXT(J1)", "'=SUM(B1:D1)*2"},
         {"=FORMULATEXT(J1:K2)", "'=SUM(B1:D1)*2"},
         {"=FORMULATEXT(B1)", "#N/A"},
         {"=FORMULATEXT(1)", "#N/A"}});
}

}  // namespace
}  // namespace zelq::sheet::test
