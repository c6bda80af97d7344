/*
 * Follows a gauge from its bindings to the text on screen: request lines are built from the bound
 * fields, a number is read from the single record of the reply, and that number is formatted with
 * the user's decimal separator. GaugeRequestLines also returns the reply column of each binding,
 * which ties the request to the reply. The tests need no server, since the replies are tables
 * filled by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/client/GaugeLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

// Sum is the default calculation, so a test passes iCalc only for a field that counts.
TBinding Field(TFieldKind iKind, const std::string& iField, const std::string& iCaption, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption;
  b.Calc = iCalc;
  return b;
}

TEST(ClientGaugeLines, OneRecordWithoutDimensionLimitOrNulls) {
  const TValueRequest r = GaugeRequestLines(
      {"Sales", "", false, true}, {Field(fkDouble, "Revenue", "Revenue"), Field(fkDimension, "Region", "Region"),
                                   Field(fkDouble, "Customer", "Customers", fcCountItems),
                                   Field(fkString, "Name", "Name"), Field(fkCalcDouble, "Calculated", "Margin")});
  // Each line's keyword comes from the calculation or the kind: fcCountItems gives COUNTITEMS,
  // while fkCalcDouble gives CALCDOUBLE even though its Calc is fcSum.
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "GROUPSTOFILTERS=False", "THREADS=True",
                                   "SUM=[Revenue].[Revenue].[Default]", "COUNTITEMS=[Customer].[Customers].[Default]",
                                   "CALCDOUBLE=[Calculated].[Margin].[Default]"));
  // The dimension and the text field take no column: the later fields keep theirs.
  EXPECT_THAT(r.Fields, ElementsAre(0, -1, 1, -1, 2));
  const TValueRequest sub = GaugeRequestLines({"Sales", "Plan", true, false}, {});
  EXPECT_THAT(sub.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "GROUPSTOFILTERS=True",
                                     "THREADS=False"));
}

TEST(ClientGaugeLines, ScaleNumberFromTheOneRecord) {
  TCommandTable one;
  one.AddField({"Revenue", ftDouble});
  one.AddField({"Customers", ftDouble});
  one.AddField({"Name", ftString});
  // The null under "Customers" is expected to read as 0.0 below.
  one.AddRecord({TValue(1234.5), TValue(), TValue("x")});
  TCommandTable two = one;
  two.AddRecord({TValue(1.0), TValue(2.0), TValue("y")});
  TCommandTable none;
  none.AddField({"Revenue", ftDouble});
  // An empty Number differs from 0.0: no table, no record or two records give no number, while one
  // record with a missing, null or text field gives zero.
  const struct {
    const TCommandTable* Table;
    const char* Caption;
    std::optional<double> Number;
  } cases[] = {{&one, "Revenue", 1234.5}, {&one, "revenue", 1234.5}, {&one, "Customers", 0.0},
               {&one, "Missing", 0.0},    {&one, "", 0.0},           {&one, "Name", 0.0},
               {&two, "Revenue", {}},     {&none, "Revenue", {}},    {nullptr, "Revenue", {}}};
  for (const auto& c : cases) EXPECT_EQ(GaugeScaleNumber(c.Table, c.Caption), c.Number) << c.Caption;
}

TEST(ClientGaugeLines, DigitalTextInTheUsersSeparator) {
  // The cases fix 15 significant digits, an exponent without plus sign or padding, and "0" for
  // NaN. The separator is a code point, so it may lie outside ASCII.
  const struct {
    double Value;
    char32_t Decimal;
    const char* Text;
  } cases[] = {{1234.5, U',', "1234,5"},
               {1234.5, U'.', "1234.5"},
               {0, U',', "0"},
               {-0.25, U',', "-0,25"},
               {1e20, U'.', "1E20"},
               {1.5e-7, U',', "1,5E-7"},
               {1.0 / 3, U'.', "0.333333333333333"},
               {123456789012, U',', "123456789012"},
               {NAN, U'.', "0"},
               {2.5, U'\u066B', "2\u066B5"}};
  for (const auto& c : cases) EXPECT_EQ(GaugeDigitalText(c.Value, c.Decimal), c.Text) << c.Value;
  EXPECT_EQ(GaugeFieldSection("Gauge1", "Sales", "ABC"), "Gauge_Gauge1_Sales_Field_ABC");
}

}  // namespace
}  // namespace zelq::client
