// The general function library: each row evaluates one Pascal expression and compares its text.
#include <gtest/gtest.h>

#include <clocale>
#include <set>

#include "ScriptTestHost.h"

namespace zelq::script::test {
namespace {

// Runs small scripts through TTestHost and compares the text they print, or the error text that
// follows a failed run, with fixed strings. One table drives a parameterised test that builds a
// fresh host for each row. The tests after it use whole scripts or the engine alone for what a
// single expression cannot show: the catalogue, the text limit, by-reference functions, the
// process locale and the constants. A function listed in the catalogue must also be registered,
// apart from the two that the host supplies.
struct TLibraryCase {
  const char* Expression;
  const char* Expected;  // printed text, or "ERROR <message>" for a run-time error
};

// GoogleTest finds this operator through the argument's namespace and uses it to print the
// parameter, so a failing row is reported by its expression.
std::ostream& operator<<(std::ostream& oStream, const TLibraryCase& iCase) { return oStream << iCase.Expression; }

class ScriptLibrary : public testing::TestWithParam<TLibraryCase> {};

TEST_P(ScriptLibrary, Evaluates) {
  TTestHost host(TScriptLanguage::slPascal);
  // The row's text becomes the whole argument list of Print, so a row may hold several expressions
  // separated by commas. Print joins them without a separator: "High('äöü'), Low('äöü')" prints 3
  // and 1, hence "31".
  std::string output = host.Run(std::string("begin Print(") + GetParam().Expression + "); end.");
  std::string expected = GetParam().Expected;
  // rfind with position 0 is a "starts with" test. The host reports "ERROR row:column message", so
  // a row leaves the position out and only its text after the 6 characters of "ERROR " is searched
  // for in the output.
  if (expected.rfind("ERROR ", 0) == 0) {
    ASSERT_EQ(output.rfind("ERROR ", 0), 0u) << output;
    EXPECT_NE(output.find(expected.substr(6)), std::string::npos) << output;
  } else {
    // Print ends its output with a line feed, which the rows leave out.
    EXPECT_EQ(output, expected + "\n");
  }
}

// Some rows pin rules that are easy to break. Ties round to the even neighbour: Round(2.5) is 2
// and Round(3.5) is 4, and RoundTo(2500, -3) is 2000 because 2.5 thousands go to 2. IncMonth cuts
// the day to the length of the new month, so January 31 plus one month is February 28 in 2023.
// Before day zero the time is the size of the fraction: a whole negative day minus 0.25 reads
// 06:00:00. From December 9999 back to January of year 1 is 9998 * 12 + 11 = 119987 months.
const TLibraryCase kCases[] = {
    // Math
    {"Between(5, 1, 10)", "True"},
    {"Between(0, 1, 10)", "False"},
    {"Between(10, 5, 10)", "True"},
    {"Between(10.5, 5, 10)", "False"},
    {"NullDiv(1, 0)", "0"},
    {"NullDiv(1, 0, -1)", "-1"},
    {"NullDiv(5, 2)", "2.5"},
    {"Percent(5, 0)", "0"},
    {"Percent(1, 4)", "25"},
    {"PercentDeviation(50, 75)", "50"},
    {"PercentDeviation(0, 5)", "0"},
    {"PercentDeviation(100, 0)", "-100"},
    {"Round(2.5)", "2"},
    {"Round(3.5)", "4"},
    {"Round(-3.5)", "-4"},
    {"Round(2.4999)", "2"},
    {"RoundTo(1.25, 1)", "1.2"},
    {"RoundTo(1.35, 1)", "1.4"},
    {"RoundTo(2500, -3)", "2000"},
    {"RoundTo(3500, -3)", "4000"},
    {"RoundTo(1.5, 21)", "ERROR RoundTo digits"},
    {"RoundTo(1.5, -21)", "ERROR RoundTo digits"},
    {"Trunc(-2.7)", "-2"},
    {"Floor(-2.5)", "-3"},
    {"Ceil(-2.5)", "-2"},
    {"Trunc(1e12)", "ERROR Integer overflow"},
    {"Frac(-2.25)", "-0.25"},
    {"Int(2.9)", "2"},
    {"Sqr(1.5)", "2.25"},
    {"Sqrt(-1)", "ERROR Invalid floating point operation"},
    {"Ln(0)", "ERROR Invalid floating point operation"},
    {"FloatToStr(Exp(0) + Cos(0) + Sin(0) + ArcTan(0))", "2"},
    {"(Random >= 0) and (Random < 1)", "True"},
    // Chars
    {"CompareText('a', 'A') <> 0", "True"},
    {"CompareStr('A', 'A')", "0"},
    {"StrIn(' abc ', 'x', 'ABC')", "True"},
    {"StrIn(' a ', 'B', 'A')", "True"},
    {"StrIn('a', 'b', 'c')", "False"},
    {"UpperCase('äb')", "äB"},
    {"Copy('abc', 5, 2) + '|'", "|"},
    {"Copy('abc', 2, 100)", "bc"},
    {"Pos('', 'abc')", "0"},
    {"Pos('C', 'abc')", "0"},
    {"StrReplace('a.b.c', '.', '')", "abc"},
    {"StrReplace('aAa', 'A', 'b')", "bbb"},
    {"ExtractName('plain')", "plain"},
    {"ExtractItem('k=v')", "v"},
    {"Chr(252)", "ü"},
    {"Chr(-1)", "ERROR Invalid character code"},
    {"Length(Trim(#9' x '#10))", "1"},
    {"Length(12345)", "5"},
    {"High('äöü'), Low('äöü')", "31"},
    {"Copy('äöü', 2, 5)", "öü"},
    {"Copy('abc', 0, 2)", "ab"},
    {"Copy('abc', 2, 0) + '|'", "|"},
    {"Copy(12345, 2, 2)", "23"},
    {"Pos('ü', 'aüb'), Pos(3, 12345)", "23"},
    {"Chr(55296)", "ERROR Invalid character code"},
    {"Concat('', '') + '|'", "|"},
    // Convert
    {"FloatToStr(1.5)", "1.5"},
    {"FloatToStr(-0.000123)", "-0.000123"},
    {"FloatToStr(123456789012345678)", "1.23456789012346E17"},
    {"FloatToStr(1/3)", "0.333333333333333"},
    {"IntToStr(-9223372036854775807)", "-9223372036854775807"},
    {"IntToHex(48879, 2)", "BEEF"},
    {"StrToInt(' 12 ')", "12"},
    {"StrToInt('3000000000')", "ERROR is not a valid integer value"},
    {"StrToInt('1.5')", "ERROR is not a valid integer value"},
    {"StrToIntDef('12', 0)", "12"},
    {"StrToFloat('1e3')", "1000"},
    {"StrToFloat('abc')", "ERROR 'abc' is not a valid floating point value"},
    {"FormatFloat('0.000', 2)", "2.000"},
    {"FormatFloat('#.##', 0.5)", ".5"},
    {"FormatFloat('0.00;(0.00)', -1.5)", "(1.50)"},
    {"FormatFloat('0.00', -1.5)", "-1.50"},
    {"FormatFloat('0.00E+00', 12345)", "1.23E+04"},
    {"FormatFloat('', 2.5)", "2.5"},
    {"FormatFloat('\"EUR \"#,##0', 1234567)", "EUR 1,234,567"},
    {"VarToStr(Null) + '|'", "|"},
    {"VarIsNull(Null)", "True"},
    // Date and time
    {"DateToStr(EncodeDate(2024, 2, 29))", "2024-02-29"},
    {"EncodeDate(2023, 2, 29)", "ERROR Invalid argument to date encode"},
    {"EncodeDate(2019, 2, 29)", "ERROR Invalid argument to date encode"},
    {"EncodeTime(24, 0, 0, 0)", "ERROR Invalid argument to time encode"},
    {"DayOfWeek(EncodeDate(2024, 6, 2))", "1"},
    {"DayOfWeek(EncodeDate(2024, 6, 8))", "7"},
    {"DayOfWeek(EncodeDate(1899, 12, 29))", "6"},
    {"DateToStr(IncMonth(EncodeDate(2023, 1, 31), 1))", "2023-02-28"},
    {"DateToStr(IncMonth(EncodeDate(2024, 3, 31), -1))", "2024-02-29"},
    {"FormatDateTime('hh:nn:ss.zzz', EncodeTime(1, 2, 3, 4))", "01:02:03.004"},
    {"FormatDateTime('ddd mmm', EncodeDate(2024, 1, 1))", "Mon Jan"},
    {"StrToDate('2024-13-01')", "ERROR is not a valid date"},
    {"StrToTime('25:00')", "ERROR is not a valid time"},
    {"DateTimeToStr(StrToDateTime('2024-01-02 03:04:05'))", "2024-01-02 03:04:05"},
    {"DateToStr(EncodeDate(1800, 1, 1))", "1800-01-01"},
    {"TimeToStr(EncodeDate(1800, 1, 1) - 0.25)", "06:00:00"},
    {"Date = Trunc(Now)", "True"},
    {"FormatDateTime('h AM/PM a/p am/pm', EncodeTime(13, 5, 0, 0))", "1 PM p pm"},
    {"FormatDateTime('hh:nn ampm', EncodeTime(9, 5, 0, 0))", "09:05 AM"},
    // values beyond the years 1 to 9999 are no dates
    {"DateToStr(-693593), ' ', DateToStr(2958465.5)", "0001-01-01 9999-12-31"},
    {"DateToStr(-693594)", "ERROR '-693594' is not a valid date and time"},
    {"DayOfWeek(1e300)", "ERROR '1E300' is not a valid date and time"},
    {"FormatDateTime('dddd', 1e300)", "ERROR is not a valid date and time"},
    {"IncMonth(EncodeDate(9999, 12, 1), 1)", "ERROR Invalid argument to date encode"},
    {"DateToStr(IncMonth(EncodeDate(9999, 12, 1), -119987))", "0001-01-01"},
    // System
    {"RaiseError('custom text')", "ERROR custom text"},
};

// Without a name generator the tests are numbered by row, so inserting a row renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(ScriptLibraryCases, ScriptLibrary, testing::ValuesIn(kCases));

TEST(ScriptLibraryCatalogue, ListsTheGeneralFunctionsInOrder) {
  const auto& catalogue = TScriptLibrary::GeneralCatalogue();
  // A fatal check, because front() and back() below need a catalogue that is not empty. The number
  // has to change whenever a function is added or removed.
  ASSERT_EQ(catalogue.size(), 70u);
  EXPECT_EQ(catalogue.front().Name, "Abs");
  EXPECT_EQ(catalogue.back().Name, "VarToStr");
  std::set<std::string_view> names;
  for (const auto& entry : catalogue) {
    // insert reports false in second when the name is already in the set, so a duplicate entry
    // fails here under its own name.
    EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
    EXPECT_EQ(entry.Syntax.substr(0, entry.Name.size()), entry.Name);
  }
  EXPECT_FALSE(names.count("Interpret"));
  // Returns a copy, or a value-initialised entry for a name that is not listed, so a missing
  // function fails as a text mismatch.
  auto find = [&](std::string_view iName) {
    for (const auto& entry : catalogue)
      if (entry.Name == iName) return entry;
    return TScriptCatalogueEntry{};
  };
  // Texts as the clients show them, odd ones included.
  EXPECT_EQ(find("StrToIntDef").Syntax, "StrToIntDef(Float)");
  EXPECT_EQ(find("StrToTime").Syntax, "StrToTime(String,Integer)");
  EXPECT_EQ(find("NullDiv").Syntax, "NullDiv(Float,Float,[NullResult])");
  EXPECT_EQ(find("StrIn").Syntax, "StrIn(String,Check...)");
  EXPECT_EQ(find("DecodeTime").Group, "Date and Time");
  EXPECT_EQ(find("RaiseError").Group, "System");
  EXPECT_EQ(find("FormatFloat").Group, "Convert");
}

TEST(ScriptLibraryCatalogue, EveryListedFunctionIsRegistered) {
  // Builds 301 arguments, one "0" and 300 times ",0". That has to be more than even the functions
  // with a variable number of arguments accept, since the test expects each call to be refused.
  std::string kTooMany = "0";
  for (int i = 0; i < 300; ++i) kTooMany += ",0";
  // A bare engine instead of TTestHost: only what RegisterGeneralFunctions adds is under test.
  TScriptEngine engine;
  TScriptLibrary::RegisterGeneralFunctions(engine);
  for (const auto& entry : TScriptLibrary::GeneralCatalogue()) {
    if (entry.Name == "Shell" || entry.Name == "ShellWait") continue;  // the host's
    // A call with too many arguments names the function in the compile error when it exists.
    engine.SetSource("begin " + std::string(entry.Name) + "(" + kTooMany + "); end.");
    ASSERT_FALSE(engine.Compile()) << entry.Name;
    // The quotes around the name belong to the match: without the closing one, a message about
    // 'IntToStr' would also satisfy the search for Int.
    EXPECT_NE(engine.LastError().Message.find("Wrong number of arguments for '" + std::string(entry.Name) + "'"),
              std::string::npos)
        << engine.LastError().Message;
  }
}

// Results beyond the text limit end the run before they are built.
TEST(ScriptLibraryLimits, TextsBeyondTheLimitAreRunTimeErrors) {
  TTestHost host(TScriptLanguage::slPascal);
  // Doubling makes s 2^20 = 1,048,576 characters and t 2^10 = 1024. The prefix is four lines long,
  // so the statement appended to it stands in row 5.
  const std::string prefix = "var s, t: string; i: Integer;\nbegin\n  s := 'a'; for i := 1 to 20 do s := s + s;\n"
                             "  t := 'b'; for i := 1 to 10 do t := t + t;\n";
  // Replacing every character would give 2^20 * 2^10 = 2^30 bytes, 1 GB and so over the limit. The
  // pattern 'A' matches the lower-case text because StrReplace ignores case. Column 8 is where the
  // call starts, after "  s := ".
  EXPECT_EQ(host.Run(prefix + "  s := StrReplace(s, 'A', t);\nend."), "ERROR 5:8 Text too long (more than 512 MB)\n");
  // The same host runs again after the error. Here the result only doubles, to 2^21 = 2,097,152
  // characters, and is allowed.
  EXPECT_EQ(host.Run(prefix + "  Print(Length(StrReplace(s, 'a', 'bc')));\nend."), "2097152\n");
}

// The by-reference functions at the ends of their ranges.
TEST(ScriptLibraryVariables, IncDecDeleteAtTheEndsOfTheirRanges) {
  TTestHost host(TScriptLanguage::slPascal);
  // Inc and Dec past the 64-bit range go on as floating point instead of wrapping round, and
  // passing 2147483647 stays an integer. The smallest integer is written as a subtraction because
  // its digits alone exceed the largest one. Delete gets a count that would overflow if added to
  // the start position 3, and must simply remove the rest. On 'äöü' it counts characters, not
  // bytes, and leaves 'äü'.
  EXPECT_EQ(host.Run("var i, j, s;\nbegin\n  i := 9223372036854775807; Inc(i); j := -9223372036854775807 - 1; Dec(j);\n"
                     "  s := 'abcdef'; Delete(s, 3, 9223372036854775807); Print(i, ' ', j, ' ', s);\n"
                     "  i := 2147483647; Inc(i); s := 'äöü'; Delete(s, 2, 1); Print(i, ' ', s);\nend."),
            "9.22337203685478E18 -9.22337203685478E18 ab\n2147483648 äü\n");
}

// A host may set the user's locale for the whole process (Qt programs do): numbers in source
// text, in conversions and in formats keep the "." all the same.
TEST(ScriptLibraryLocale, NumbersIgnoreTheLocaleOfTheProcess) {
  // Systems spell and install locales differently, so several names are tried and the first one
  // that really has a decimal comma is taken.
  const char* const kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"};
  const char* chosen = nullptr;
  for (const char* name : kCommaLocales)
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      chosen = name;
      break;
    }
  if (!chosen) {
    // A name may have been accepted without having a comma, which leaves that locale set, so it is
    // reset before skipping.
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  TTestHost host(TScriptLanguage::slPascal);
  // Covers literals, conversions both ways, formats and the implicit conversion of '0.25' to a
  // number. Number reading that followed the locale would stop at the "." and take 1.5 as 1.
  std::string output = host.Run(
      "begin Print(1.5, ' ', FloatToStr(2.25), ' ', StrToFloat('1.5') * 2, ' ', FormatFloat('0.00', 3.5), ' ', 1e20, "
      "' ', FormatFloat('0.0E+00', 12345), ' ', 1.5 + '0.25'); end.");
  // The locale belongs to the whole process, so it is put back before the comparison and before
  // other tests run.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(output, "1.5 2.25 3 3.50 1E20 1.2E+04 1.75\n") << chosen;
}

TEST(ScriptLibraryConstants, AreTheFixedTexts) {
  TTestHost host(TScriptLanguage::slBasic);
  // The control characters are compared inside the script, so the expected text holds only two
  // True and the quote character.
  EXPECT_EQ(host.Run("Print (NewLine = Chr(13) & Chr(10)), (Tab = Chr(9)), Quote"), "TrueTrue'\n");
}

}  // namespace
}  // namespace zelq::script::test
