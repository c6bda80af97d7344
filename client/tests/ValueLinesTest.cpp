/*
 * Checks how a single value with a header is requested, shown and remembered. A head and a list of
 * bindings become request lines plus one field position per binding; ValueDisplay then takes the
 * reply, the same bindings and those positions and yields text, arrow and colours. Bindings and
 * positions run in parallel, so both lists must keep the same order. The last test writes and
 * reads the chosen field through an in-memory settings store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "zelq/client/ValueLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TBinding Item(TFieldKind iKind, const std::string& iField, const std::string& iCaption = {}, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption.empty() ? iField : iCaption;
  b.Calc = iCalc;
  b.Format = "#,##0";
  return b;
}

TEST(ClientValueLines, OneRecordWithoutDimensionNullsOrLimit) {
  TBinding revenue = Item(fkDouble, "Revenue");
  revenue.Division = dvThousand;
  TBinding ytd = revenue;
  ytd.Caption = "YTD";
  ytd.DateCalc = dcYearToDate;
  TBinding count = Item(fkDouble, "Customer", "Customers", fcCountItems);
  count.GroupCount = 1;
  count.GroupTexts = {",[ITEMS].[Region].[North]"};
  const TBinding calc = Item(fkCalcDouble, "Calculated", "Margin");
  // A date calculation or a group turns the keyword into its GROUP form and adds offset and date
  // calculation: YTD gets [0].[YearToDate], the count gets [0].[None] and then its group text.
  // Revenue and Margin have neither and stay plain.
  const TValueRequest r = ValueRequestLines({"Sales", "Plan", true, false}, {revenue, ytd, count, calc});
  EXPECT_THAT(
      r.Lines,
      ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "GROUPSTOFILTERS=True", "THREADS=False",
                  "SUM=[Revenue].[Revenue].[1000]", "GROUPSUM=[Revenue].[YTD].[1000],[0].[YearToDate]",
                  "GROUPCOUNTITEMS=[Customer].[Customers].[Default],[0].[None],[ITEMS].[Region].[North]",
                  "CALCDOUBLE=[Calculated].[Margin].[Default]"));
  // Positions count from 0 here, as this request has no dimension column in front of the values.
  EXPECT_THAT(r.Fields, ElementsAre(0, 1, 2, 3));

  const TValueRequest plain = ValueRequestLines({"Sales", "", false, true}, {Item(fkDouble, "Amount")});
  EXPECT_THAT(plain.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "GROUPSTOFILTERS=False", "THREADS=True",
                                       "SUM=[Amount].[Amount].[Default]"));
}

TEST(ClientValueLines, AnItemOfAnotherKindTakesNoFieldAndShiftsNone) {
  const TValueRequest r = ValueRequestLines({"Sales", "", false, true},
                                            {Item(fkDouble, "A"), Item(fkString, "Region"), Item(fkDouble, "B")});
  EXPECT_EQ(r.Lines.size(), 6u);
  EXPECT_EQ(r.Lines.back(), "SUM=[B].[B].[Default]");
  // The string item sends no line and gets -1, and B takes position 1 rather than 2. Counting it
  // would make B read a field the reply does not have.
  EXPECT_THAT(r.Fields, ElementsAre(0, -1, 1));
}

// One record of number fields, each item's value at its place.
TCommandTable Reply(const std::vector<TValue>& iValues, int iRecords = 1) {
  TCommandTable t;
  for (std::size_t i = 0; i < iValues.size(); ++i) t.AddField({"F" + std::to_string(i), ftDouble});
  // The records are copies of the same values. With iRecords 0 the table still has its fields,
  // which is how the case without a record is built.
  for (int r = 0; r < iRecords; ++r) t.AddRecord(iValues);
  return t;
}

constexpr std::uint32_t kDefault = 0x20000000;

TValueLook Look(std::string iHeader, std::string iValue, double iGreater = 0, double iLess = 0) {
  TValueLook l;
  l.Header = std::move(iHeader);
  l.Value = std::move(iValue);
  l.GreaterValue = iGreater;
  l.LessValue = iLess;
  // The three arrow colours differ, so a result tells which branch was taken. LessTextColor stays
  // unset on purpose: that branch then has to fall back to TextColor.
  l.ArrowColor = 0x00C1FF;
  l.GreaterArrowColor = 0x50B000;
  l.LessArrowColor = 0x0000C0;
  l.TextColor = kDefault;
  l.GreaterTextColor = 0x123456;
  l.LessTextColor = kDefault;
  return l;
}

TEST(ClientValueLines, ShownTextArrowAndColours) {
  TBinding amount = Item(fkDouble, "Amount");
  TBinding thousands = Item(fkDouble, "Amount", "Amount T");
  thousands.Division = dvThousand;
  thousands.Format = "#,##0.0";
  // The third caption equals the first apart from case. A look for AMOUNT has to take the first,
  // giving 3 and not 4.
  const std::vector<TBinding> items{amount, thousands, Item(fkDouble, "Amount", "amount")};
  const std::vector<int> fields{0, 1, 2};
  struct TCase {
    const char* Name;
    TValueLook Look;
    std::vector<TValue> Values;
    int Records;
    std::string Text;
    int Arrow;
    std::uint32_t ArrowColor, TextColor;
  };
  TValueLook colorMissing = Look("Sales", "Amount", 1, -1);
  colorMissing.ColorValue = "Nothing";
  // The threshold is divided like the item it is compared with: 5000 / 1000 = 5, so a reply value
  // of 5.0 reaches it and 4.9 does not.
  TValueLook byThousands = Look("", "Amount T", 5000, 0);
  TValueLook compareOther = Look("", "Amount", 5000, 4000);
  // The text comes from Amount, the colours from Amount T. The value 4.0 meets the lower threshold
  // 4000 / 1000 = 4, so the lower look is used although 9,000 is shown.
  compareOther.ColorValue = "amount t";
  const std::vector<TCase> cases = {
      {"defaults and 0 give the greater look",
       Look("Sales", "Amount"),
       {0.0, 0.0, 0.0},
       1,
       "Sales\r\n0",
       1,
       0x50B000,
       0x123456},
      {"below the less threshold",
       Look("Sales", "Amount", 100, 50),
       {12345.6, 12.3, 7.0},
       1,
       "Sales\r\n12,346",
       1,
       0x50B000,
       0x123456},
      {"at the less threshold, text colour unset keeps TextColor",
       Look("", "Amount", 100, 50),
       {50.0, 0.0, 0.0},
       1,
       "50",
       2,
       0x0000C0,
       kDefault},
      {"between the thresholds", Look("", "Amount", 100, 50), {70.0, 0.0, 0.0}, 1, "70", 0, 0x00C1FF, kDefault},
      {"the threshold is divided as the reply is", byThousands, {0.0, 5.0, 0.0}, 1, "5.0", 1, 0x50B000, 0x123456},
      {"just under the divided threshold", byThousands, {0.0, 4.9, 0.0}, 1, "4.9", 0, 0x00C1FF, kDefault},
      {"another item decides the colours", compareOther, {9000.0, 4.0, 0.0}, 1, "9,000", 2, 0x0000C0, kDefault},
      {"a missing colour item compares 0", colorMissing, {99.0, 0.0, 0.0}, 1, "Sales\r\n99", 0, 0x00C1FF, kDefault},
      {"the first of equal captions, any case", Look("", "AMOUNT"), {3.0, 0.0, 4.0}, 1, "3", 1, 0x50B000, 0x123456},
      {"a caption with a blank finds none", Look("Head", "Amount "), {3.0, 0.0, 0.0}, 1, "Head", 1, 0x50B000, 0x123456},
      {"two records show the header, compare 0",
       Look("Head", "Amount", 1, -1),
       {3.0, 3.0, 3.0},
       2,
       "Head",
       0,
       0x00C1FF,
       kDefault},
      {"no record", Look("Head", "Amount", -1, -5), {}, 0, "Head", 1, 0x50B000, 0x123456},
      {"null reads 0", Look("", "Amount", 1, 0), {TValue(), 0.0, 0.0}, 1, "0", 2, 0x0000C0, kDefault},
      {"no header, no line break", Look("", "Amount"), {-2.5, 0.0, 0.0}, 1, "-3", 2, 0x0000C0, kDefault},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // No values stand for three zeros, so that the table still gets a field for each item. With no
    // record, or with more than one, only the header is shown and 0 is compared: with thresholds
    // -1 and -5 that gives the upper arrow.
    const TCommandTable t = Reply(c.Values.empty() ? std::vector<TValue>{0.0, 0.0, 0.0} : c.Values, c.Records);
    const TValueShown s = ValueDisplay(c.Look, &t, items, fields);
    EXPECT_EQ(s.Text, c.Text);
    EXPECT_EQ(s.Arrow, c.Arrow);
    EXPECT_EQ(s.ArrowColor, c.ArrowColor);
    EXPECT_EQ(s.TextColor, c.TextColor);
  }
}

TEST(ClientValueLines, InactiveShowsTheHeaderInItsBaseColours) {
  // No table at all differs from a table without records. Nothing is compared, so the base colours
  // stay, although 0 would reach the upper threshold of 0 and switch to the greater look.
  const TValueShown s = ValueDisplay(Look("Sales", "Amount"), nullptr, {Item(fkDouble, "Amount")}, {0});
  EXPECT_EQ(s.Text, "Sales");
  EXPECT_EQ(s.Arrow, 0);
  EXPECT_EQ(s.ArrowColor, 0x00C1FFu);
  EXPECT_EQ(s.TextColor, kDefault);
}

TEST(ClientValueLines, TheUsersSeparatorsFormatTheValue) {
  const TCommandTable t = Reply({1234567.891});
  TBinding b = Item(fkDouble, "Amount");
  b.Format = "#,##0.00";
  // The first character separates decimals, the second groups thousands. Left out, they are the
  // point and the comma.
  EXPECT_EQ(ValueDisplay(Look("", "Amount"), &t, {b}, {0}, U',', U'.').Text, "1.234.567,89");
  EXPECT_EQ(ValueDisplay(Look("", "Amount"), &t, {b}, {0}).Text, "1,234,567.89");
}

TEST(ClientValueLines, SettingsSectionsRoundTrip) {
  TIniStore store;
  const std::string section = ValueItemSection("Value1", "Sales", "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(section, "Value_Value1_Sales_Value_0123456789ABCDEF0123456789ABCDEF");
  SaveValueItem(store, section, {"Revenue", "Turnover"});
  EXPECT_EQ(store.Text(), "[" + section + "]\nField=Revenue\nFieldCaption=Turnover\n");
  TValueItemSettings s{"Amount", "Amount"};
  EXPECT_TRUE(LoadValueItem(store, section, s));
  EXPECT_EQ(s.Field, "Revenue");
  EXPECT_EQ(s.FieldCaption, "Turnover");
  TValueItemSettings kept{"Amount", "Amount"};
  // A section that is not in the store gives false and leaves the settings untouched, so the
  // values set beforehand act as defaults.
  EXPECT_FALSE(LoadValueItem(store, "Value_Value1_Sales_Value_X", kept));
  EXPECT_EQ(kept.Field, "Amount");
}

}  // namespace
}  // namespace zelq::client
