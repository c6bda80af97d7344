/*
 * Checks the request lines, cell texts and reply test used for data input. The request builders
 * fill a line list passed by reference and return whether the request can be sent; the tests
 * compare that list line by line, so order counts as much as content. The remaining functions
 * depend on their arguments alone and are run over small sets of cases.
 */
#include <gtest/gtest.h>

#include <limits>

#include "zelq/client/InputLines.h"

namespace zelq::client {
namespace {

// Shared by the tests that need complete filters. The expected lines name Product before Month, so
// reordering these entries changes the expected requests too.
const std::vector<TInputFilter> kFilters{{"Product", "Apple"}, {"Month", "01"}};

TEST(InputLines, EveryRequestNamesTheChosenItemsInFilterOrder) {
  struct TCase {
    const char* Name;
    bool Ok;
    TLines Lines;
    TLines Expected;
  };
  TLines rows, cell, selected, all, text;
  // The same filters are written as FILTER lines when records are read or deleted, but as ITEM
  // lines when a record is set, since there they are coordinates of one cell.
  const bool rowsOk = InputRecordsRequest("Sales", "Region", "no", "1000", kFilters, rows);
  const bool cellOk = InputSetRecord("Sales", "Region", "North", kFilters, "Amount", "12.5", cell);
  const bool selectedOk = InputDeleteRecords("Sales", kFilters, "Region", {"North", "East"}, selected);
  // With no rows chosen, the request carries the filters alone and so covers everything under
  // them. With "North" and "East" chosen, two more FILTER lines narrow it.
  const bool allOk = InputDeleteRecords("Sales", kFilters, "Region", {}, all);
  const bool textOk = InputSetRecord("Sales", "Region", "North", {}, "Note", "a b", text);
  const std::vector<TCase> cases{
      {"records",
       rowsOk,
       rows,
       {"SHOW DIMENSION RECORDS", "TABLE=[Sales]", "DIMENSION=[Region]", "FIND=no", "MAXRECORDS=1000",
        "FILTER=[Product].[Apple]", "FILTER=[Month].[01]"}},
      {"cell",
       cellOk,
       cell,
       {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North]", "ITEM=[Product].[Apple]", "ITEM=[Month].[01]",
        "VALUE=[Amount].[12.5]"}},
      {"selected rows",
       selectedOk,
       selected,
       {"DELETE RECORDS", "TABLE=[Sales]", "FILTER=[Product].[Apple]", "FILTER=[Month].[01]", "FILTER=[Region].[North]",
        "FILTER=[Region].[East]"}},
      {"under the filters",
       allOk,
       all,
       {"DELETE RECORDS", "TABLE=[Sales]", "FILTER=[Product].[Apple]", "FILTER=[Month].[01]"}},
      {"text cell, no filters",
       textOk,
       text,
       {"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North]", "VALUE=[Note].[a b]"}},
  };
  for (const TCase& c : cases) {
    EXPECT_TRUE(c.Ok) << c.Name;
    EXPECT_EQ(c.Lines, c.Expected) << c.Name;
  }
  // An empty find text is still sent.
  ASSERT_TRUE(InputRecordsRequest("T", "D", "", "100", {}, rows));
  EXPECT_EQ(rows, (TLines{"SHOW DIMENSION RECORDS", "TABLE=[T]", "DIMENSION=[D]", "FIND=", "MAXRECORDS=100"}));
}

TEST(InputLines, AFilterWithoutItemSendsNothing) {
  const std::vector<TInputFilter> open{{"Product", "Apple"}, {"Month", ""}};
  // Month has no item yet. The list starts with "left" to show that a refused request also clears
  // old content, so no stale lines remain for a caller to send.
  TLines lines{"left"};
  EXPECT_FALSE(InputRecordsRequest("Sales", "Region", "", "1000", open, lines));
  EXPECT_TRUE(lines.empty());
  lines = {"left"};
  EXPECT_FALSE(InputSetRecord("Sales", "Region", "North", open, "Amount", "1", lines));
  EXPECT_TRUE(lines.empty());
  lines = {"left"};
  EXPECT_FALSE(InputDeleteRecords("Sales", open, "Region", {"North"}, lines));
  EXPECT_TRUE(lines.empty());
}

TEST(InputLines, NumbersAreWrittenInTheExchangeFormat) {
  struct TCase {
    bool Empty, Parsed;
    double Value;
    bool Ok;
    const char* Text;
  };
  // An empty cell counts as 0 even though nothing was parsed, while text that fails to parse is
  // refused. Infinity is refused although it parsed, as it has no digits to write. 100000 guards
  // against the shorter form 1e+05.
  const std::vector<TCase> cases{
      {false, true, 1.5, true, "1.5"},       {false, true, -1234567.25, true, "-1234567.25"},
      {false, true, 0.1, true, "0.1"},       {true, false, 0, true, "0"},  // an emptied cell
      {false, false, 0, false, ""},          {false, true, std::numeric_limits<double>::infinity(), false, ""},
      {false, true, 100000, true, "100000"},
  };
  for (const TCase& c : cases) {
    std::string text;
    EXPECT_EQ(InputNumberText(c.Empty, c.Parsed, c.Value, text), c.Ok) << c.Value;
    // On refusal just the return value is checked, not what is left in the text.
    if (c.Ok) {
      EXPECT_EQ(text, c.Text) << c.Value;
    }
  }
}

TEST(InputLines, ItemTextsShowNameAndCaptionOnce) {
  // The value splits at its first "=", so "a=b=c" has the name "a" and the caption "b=c". When one
  // part already contains the other, ignoring case, the caption stands alone: "Nord=Nordregion"
  // gives "Nordregion" and "NORTHERN=north" gives "north". An empty caption leaves the name.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"01=January", "01 (January)"}, {"North", "North"},    {"North=", "North"},  {"Nord=Nordregion", "Nordregion"},
      {"NORTHERN=north", "north"},    {"Same=Same", "Same"}, {"a=b=c", "a (b=c)"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(InputItemText(value), shown) << value;
}

TEST(InputLines, AReplyFitsOnlyWithItsFieldsInPlaceAndOfTheirTypes) {
  const auto reply = [](std::initializer_list<std::pair<const char*, TFieldType>> iFields) {
    TCommandTable t;
    for (const auto& [name, type] : iFields) t.AddField({name, type});
    return t;
  };
  // Two fixed fields come first, then the numbers, then the texts. The two counts passed to
  // InputReplyFits are numbers and texts in that order, so (1, 1) asks for four fields and (1, 2)
  // for five.
  const auto good = reply({{"RecordExists", ftBoolean}, {"Item", ftString}, {"Amount", ftDouble}, {"Note", ftString}});
  EXPECT_TRUE(InputReplyFits(good, 1, 1));
  EXPECT_FALSE(InputReplyFits(good, 2, 0));  // a text where a number belongs
  EXPECT_FALSE(InputReplyFits(good, 1, 2));  // a field short
  // The next three replies each break one rule for the fixed fields: the name of the first, its
  // type, and their order.
  EXPECT_FALSE(InputReplyFits(reply({{"Exists", ftBoolean}, {"Item", ftString}}), 0, 0));
  EXPECT_FALSE(InputReplyFits(reply({{"RecordExists", ftString}, {"Item", ftString}}), 0, 0));
  EXPECT_FALSE(InputReplyFits(reply({{"Item", ftString}, {"RecordExists", ftBoolean}}), 0, 0));
  EXPECT_TRUE(InputReplyFits(reply({{"RecordExists", ftBoolean}, {"Item", ftString}}), 0, 0));
}

}  // namespace
}  // namespace zelq::client
