/*
 * Checks the texts behind the filters, from a selection in a list to the lines of a request and
 * back to what is shown. Selected lines have the form "name=caption", with a prefix for sums and
 * items in trees, and the query functions turn them into request lines or into one comma-joined
 * query line. Further tests cover display formats and caps, operators, days and runs of days, the
 * list requests, numbers and the stored form of a selection. The functions work on plain values,
 * so the tests are independent of each other.
 */
#include <gtest/gtest.h>

#include "zelq/client/FilterLines.h"
#include "zelq/client/GridHelpers.h"

namespace zelq::client {
namespace {

TEST(FilterLines, SelectionsGiveTheirExactRequestLines) {
  // One table drives both forms of a filter: Expected is the list of request lines, QueryLine the
  // same filters joined by commas in a single text. Keeping them in one case shows that the two
  // agree.
  struct TCase {
    const char* What;
    TLines Lines, Expected;
    std::string QueryLine;
  };
  // The name ends at the first "=", so "a, b=x=y" gives "a, b", and its comma needs no escaping
  // inside the brackets. The blanks of " c " belong to the name and stay.
  const std::vector<TCase> items{
      {"three items, in the order of the selection",
       {"East=Osten", "North=Norden", "West=Westen"},
       {"FILTER=[Region].[East]", "FILTER=[Region].[North]", "FILTER=[Region].[West]"},
       "[Region].[East],[Region].[North],[Region].[West]"},
      {"names go in brackets as they stand",
       {"a, b=x=y", " c "},
       {"FILTER=[Region].[a, b]", "FILTER=[Region].[ c ]"},
       "[Region].[a, b],[Region].[ c ]"},
      {"nothing selected adds nothing", {}, {}, ""},
  };
  for (const TCase& c : items) {
    EXPECT_EQ(ItemsFilterQuery("Region", c.Lines), c.Expected) << c.What;
    EXPECT_EQ(ItemsFilterQueryLine("Region", c.Lines), c.QueryLine) << c.What;
  }
  // The first argument "Region=Areas" names dimension and tree. A Sum line becomes FILTERTREE with
  // both names, while an Item line becomes a plain FILTER on the dimension and drops the tree.
  const std::vector<TCase> tree{
      {"a sum and an item in list order",
       {"Sum:Europe=Europa", "Item:Spain=Spanien"},
       {"FILTERTREE=[Region].[Areas].[Europe]", "FILTER=[Region].[Spain]"},
       "[Region].[Areas].[Europe],[Region].[Spain]"},
      {"prefixes in any case",
       {"sUm:World", "iTeM:Chile="},
       {"FILTERTREE=[Region].[Areas].[World]", "FILTER=[Region].[Chile]"},
       "[Region].[Areas].[World],[Region].[Chile]"},
      {"a line of neither kind adds nothing", {"Europe=Europa"}, {}, ""},
  };
  for (const TCase& c : tree) {
    EXPECT_EQ(TreeFilterQuery("Region=Areas", c.Lines), c.Expected) << c.What;
    EXPECT_EQ(TreeFilterQueryLine("Region=Areas", c.Lines), c.QueryLine) << c.What;
  }
  // Commas separate values except inside brackets: "[S,M],L" is two values, "S,M" and "L". A line
  // needs both an attribute and a value, so "Colour=", "=Red" and "Size" give nothing.
  const std::vector<TCase> attributes{
      {"two values give two lines",
       {"Colour=Red,Blue"},
       {"FILTERATTRIBUTE=[Product].[Colour].[Red]", "FILTERATTRIBUTE=[Product].[Colour].[Blue]"},
       "[Product].[Colour].[Red],[Product].[Colour].[Blue]"},
      {"a bracketed value keeps its comma",
       {"Size=[S,M],L"},
       {"FILTERATTRIBUTE=[Product].[Size].[S,M]", "FILTERATTRIBUTE=[Product].[Size].[L]"},
       "[Product].[Size].[S,M],[Product].[Size].[L]"},
      {"an empty value list or attribute adds nothing", {"Colour=", "=Red", "Size"}, {}, ""},
  };
  for (const TCase& c : attributes) {
    EXPECT_EQ(AttributesFilterQuery("Product", c.Lines), c.Expected) << c.What;
    EXPECT_EQ(AttributesFilterQueryLine("Product", c.Lines), c.QueryLine) << c.What;
  }
  EXPECT_EQ(FieldFilterQuery("Amount", "GreaterEqual=1000.5"),
            (TLines{"FILTERFIELD=[Amount].[GreaterEqual].[1000.5]"}));
  // The comma in "Web, shop" stays within one value. Field filters, unlike attribute filters, do
  // not split their value at commas.
  EXPECT_EQ(FieldFilterQueryLine("Channel", "Starts=Web, shop"), "[Channel].[Starts].[Web, shop]");
  EXPECT_TRUE(FieldFilterQuery("Amount", "").empty());
}

TEST(FilterLines, ValueInputTakesExactlyOneItem) {
  EXPECT_EQ(ItemsFilterInput("City", {"Berlin=Capital"}), (TLines{"ITEM=[City].[Berlin]"}));
  // An input needs one definite item, so two selected lines give no line at all rather than the
  // first of them.
  EXPECT_TRUE(ItemsFilterInput("City", {"Berlin=Capital", "Bonn="}).empty());
  EXPECT_EQ(TreeFilterInput("City=Tree", {"Item:Berlin="}), (TLines{"ITEM=[City].[Berlin]"}));
  // A sum is not an item and cannot be entered as a value, even when it is the whole selection.
  EXPECT_TRUE(TreeFilterInput("City=Tree", {"Sum:Germany="}).empty());
  EXPECT_TRUE(TreeFilterInput("City=Tree", {"Item:Berlin=", "Item:Bonn="}).empty());
  EXPECT_EQ(ItemsFilterNames({"A=x", "B", "C=y"}), "A,B,C");
  // For trees the prefix stays with the name, so a sum and an item of the same name can be told
  // apart.
  EXPECT_EQ(TreeFilterNames({"Sum:A=x", "Item:B"}), "Sum:A,Item:B");
}

TEST(FilterLines, EntriesShowByTheirFormat) {
  struct TCase {
    TFilterFormat Format;
    const char *Name, *Caption, *Shown;
  };
  // Name and caption are shown together unless one repeats the other, ignoring case: "de Germany"
  // already contains DE, and "Germany East" contains "germany", so the caption stands alone. A
  // blank caption falls back to the name, trimmed, so that an entry is never shown empty here.
  const TCase cases[] = {
      {ffNameCaption, "DE", "Germany", "DE (Germany)"},
      {ffCaptionName, "DE", "Germany", "Germany (DE)"},
      {ffNameCaption, "DE", "de Germany", "de Germany"},
      {ffCaptionName, "Germany East", "germany", "germany"},
      {ffCaption, "DE", "Germany", "Germany"},
      {ffName, "DE", "Germany", "DE"},
      {ffCaption, " DE ", "  ", "DE"},
      {ffNameCaption, "DE", "", "DE"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ItemDisplayText(c.Format, c.Name, c.Caption), c.Shown) << c.Name << "/" << c.Caption;
  TCaptions captions{" One ", "", "Three"};
  EXPECT_EQ(SelectCaption(2, captions), "Three");
  // Index 12 lies beyond the captions and falls back to the first one. The text comes back with
  // its blanks, so trimming is left to the caller.
  EXPECT_EQ(SelectCaption(12, captions), " One ");
  // Bit 0 stands for the name and bits 1 to 3 for the captions in order. The empty second caption
  // is skipped together with its separator, and " One " is trimmed.
  EXPECT_EQ(ItemDetailText(DetailBit(0) | DetailBit(1) | DetailBit(2) | DetailBit(3), "N", captions), "N, One, Three");
  EXPECT_EQ(ItemDetailText(0, "N", captions), "");
}

TEST(FilterLines, ShownTextsAreCapped) {
  std::vector<std::string> sixty;
  for (int i = 0; i < 60; ++i) sixty.push_back(std::to_string(i));
  const std::string shown = JoinShown(sixty, ", ", kShownEntries);
  // Entries 0 to 49 are shown, fifty of the sixty, and the dots follow the last one directly. The
  // seven characters compared are exactly ", 49...".
  EXPECT_EQ(shown.substr(shown.size() - 7), ", 49...");
  EXPECT_EQ(JoinShown(sixty, ", ", kInfoEntries).substr(0, 6), "0, 1, ");
  // A list that just reaches the limit gets no dots; they appear from the first entry left out, as
  // the next line shows with three.
  EXPECT_EQ(JoinShown({"a", "b"}, "\r\n", 2), "a\r\nb");
  EXPECT_EQ(JoinShown({"a", "b", "c"}, ", ", 2), "a, b...");
}

TEST(FilterLines, OperatorsAndTheirCaptions) {
  // Numbers get the six comparisons, texts also the four that look inside the text. The order
  // matters, because FindOperator returns a position in this list.
  EXPECT_EQ(OperatorWords(fkNumber),
            (std::vector<std::string>{"Equal", "Unequal", "Greater", "GreaterEqual", "Less", "LessEqual"}));
  // Ten for texts, Equal once.
  EXPECT_EQ(OperatorWords(fkText), (std::vector<std::string>{"Equal", "Unequal", "Contains", "NotContains", "Starts",
                                                             "Ends", "Greater", "GreaterEqual", "Less", "LessEqual"}));
  // Operators are recognised without regard to case and outer blanks. An unknown word gives an
  // empty caption, and FindOperator answers -1 for a word missing from the list.
  EXPECT_EQ(OperatorCaptionText("  greaterequal "), "Greater or equal");
  EXPECT_EQ(OperatorCaptionText("Ends"), "Ends with");
  EXPECT_EQ(OperatorCaptionText("Between"), "");
  EXPECT_EQ(FindOperator(OperatorWords(fkText), " equal"), 0);
  EXPECT_EQ(FindOperator(OperatorWords(fkNumber), "Contains"), -1);
}

TEST(FilterLines, DaysAndRunsOfDays) {
  TDate d;
  EXPECT_TRUE(TextToDate("2024-02-29", d));
  EXPECT_EQ(d, (TDate{2024, 2, 29}));
  // The format is strict: four, two and two digits with hyphens and no blanks, and the day must
  // exist. 2023 has no 29 February, there is no month 13, and year 0 is refused.
  for (const char* bad : {"2023-02-29", "2024-2-29", "2024/02/29", "2024-13-01", " 2024-01-01", "0000-01-01"})
    EXPECT_FALSE(TextToDate(bad, d)) << bad;
  EXPECT_EQ(DateToText({2024, 3, 5}), "2024-03-05");
  // The year is padded, so that every text written reads back.
  EXPECT_EQ(DateToText({812, 1, 9}), "0812-01-09");
  EXPECT_TRUE(TextToDate(DateToText({812, 1, 9}), d));
  // Converting a number to a date and back must return the same number, so the two functions are
  // checked against each other, not against fixed dates.
  for (long n : {0L, 1L, 59L, 60L, 738000L, 3652058L}) EXPECT_EQ(DayNumber(DateOfDayNumber(n)), n);
  // In the leap year 2024 the 29th lies between these two days, hence a difference of 2 and not 1.
  EXPECT_EQ(DayNumber({2024, 3, 1}) - DayNumber({2024, 2, 28}), 2);

  std::string text;
  // At least three days, each following the one before, are shortened to first and last. The line
  // in between needs no caption, and the next case runs across the end of a year.
  EXPECT_TRUE(DateRangeText({"2024-01-01=1.1.", "2024-01-02", "2024-01-03=3.1."}, ffName, text));
  EXPECT_EQ(text, "2024-01-01 .. 2024-01-03");
  EXPECT_TRUE(DateRangeText({"2023-12-31=Silvester", "2024-01-01", "2024-01-02=Zwei"}, ffCaption, text));
  EXPECT_EQ(text, "Silvester .. Zwei");
  EXPECT_FALSE(DateRangeText({"2024-01-01", "2024-01-02"}, ffName, text)) << "two days are listed";
  EXPECT_FALSE(DateRangeText({"2024-01-01", "2024-01-02", "2024-01-04"}, ffName, text)) << "a gap";
  EXPECT_FALSE(DateRangeText({"2024-01-03", "2024-01-02", "2024-01-01"}, ffName, text)) << "reversed";
  EXPECT_FALSE(DateRangeText({"2024-01-01", "X", "2024-01-03"}, ffName, text)) << "no day";
  // The text still held "Silvester .. Zwei" before the refused calls, so a refusal must empty it.
  EXPECT_TRUE(text.empty());
}

TEST(FilterLines, ListRequests) {
  EXPECT_EQ(ShowItemsRequest("Region", "", "1000"),
            (TLines{"SHOW ITEMS", "DIMENSION=[Region]", "FIND=", "MAXRECORDS=1000"}));
  TLines table = ShowTableItemsRequest("Sales", "Web", "Region", {"FILTER=[Product].[Apple]"}, "ca", "500");
  // Seventeen lines: the heading, TABLE, SUBTABLE, eleven DIMENSION lines for the name and ten
  // captions, one FILTER, FIND and MAXRECORDS. The size is asserted first, because the checks
  // below index up to 16.
  ASSERT_EQ(table.size(), 17u);
  EXPECT_EQ(table[0], "SHOW TABLE ITEMS");
  EXPECT_EQ(table[1], "TABLE=[Sales]");
  EXPECT_EQ(table[2], "SUBTABLE=[Web]");
  EXPECT_EQ(table[3], "DIMENSION=[Region].[Item].[Name]");
  EXPECT_EQ(table[4], "DIMENSION=[Region].[Caption1].[Caption1]");
  EXPECT_EQ(table[13], "DIMENSION=[Region].[Caption10].[Caption10]");
  EXPECT_EQ(table[14], "FILTER=[Product].[Apple]");
  EXPECT_EQ(table[15], "FIND=ca");
  EXPECT_EQ(table[16], "MAXRECORDS=500");
  // Without a subtable and a filter two lines fall away, giving 15. The empty FIND line remains.
  EXPECT_EQ(ShowTableItemsRequest("Sales", "", "Region", {}, "", "1000").size(), 15u) << "no SUBTABLE line";
  EXPECT_EQ(ShowTreeItemsRequest("Region", "Areas", "", 2, false, true),
            (TLines{"SHOW TREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]", "LEVEL=2", "SUMSONLY=False",
                    "INVISIBLES=True"}));
  // The filter lines stand between SUBTREE and LEVEL, and the numbers and switches are written
  // without brackets.
  EXPECT_EQ(ShowTableTreeRequest("Sales", "", "Region", "Areas", "Pick", {"FILTER=[Product].[Pear]"}, 0, true, false),
            (TLines{"SHOW TABLE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "SUBTREE=[Pick]",
                    "FILTER=[Product].[Pear]", "LEVEL=0", "SUMSONLY=True", "INVISIBLES=False"}));
  EXPECT_EQ(ShowDimensionRequest("Region"), (TLines{"SHOW DIMENSION", "DIMENSION=[Region]"}));
  EXPECT_EQ(ShowActualItemRequest("Month", -2), (TLines{"SHOW ACTUAL ITEM", "DIMENSION=[Month]", "OFFSET=-2"}));
  TCaptions captions;
  captions[0] = "Norden";
  const TLines create = CreateItemRequest("Region", "North", captions);
  // Three lines and then the ten captions, where empty ones are written as well: CAPTION10=[] is
  // the thirteenth line.
  ASSERT_EQ(create.size(), 13u);
  EXPECT_EQ(create[2], "ITEM=[North]");
  EXPECT_EQ(create[3], "CAPTION1=[Norden]");
  EXPECT_EQ(create[12], "CAPTION10=[]");
}

TEST(FilterLines, ValuesAndNumbers) {
  EXPECT_EQ(WithoutRefused("a=[b]c"), "abc");
  double v = 0;
  // Outer blanks, a leading plus and an exponent in either case are accepted. 3000000000 exceeds a
  // signed 32-bit integer and must still be read in full.
  for (const auto& [text, value] : std::vector<std::pair<const char*, double>>{
           {"1000.5", 1000.5}, {" -3 ", -3}, {"+2e3", 2000}, {"1E-7", 1e-7}, {"3000000000", 3e9}}) {
    EXPECT_TRUE(ParseExchangeNumber(text, v)) << text;
    EXPECT_DOUBLE_EQ(v, value) << text;
  }
  // The whole text has to be one finite number. "1,5" must not be read as 1, and "1e999" is too
  // large for a double.
  for (const char* bad : {"", "1,5", "abc", "1e999", "++1", "nan", "inf"})
    EXPECT_FALSE(ParseExchangeNumber(bad, v)) << bad;
  // Any finite double, in the fixed format whatever the machine's.
  EXPECT_EQ(ExchangeNumber(1000.5), "1000.5");
  EXPECT_EQ(ExchangeNumber(3e9), "3000000000");
  // The largest finite double is the hard case: if its text were rounded upward, reading it back
  // would overflow and fail.
  EXPECT_TRUE(ParseExchangeNumber(ExchangeNumber(1.7976931348623157e308), v));
}

TEST(FilterLines, SelectionsRoundTripThroughTheirSetting) {
  const std::vector<std::string> three{"A=Alpha", "B=Beta", "C="};
  EXPECT_EQ(SelectionToSetting(three), "A=Alpha\tB=Beta\tC=");
  EXPECT_EQ(SettingToSelection(SelectionToSetting(three)), three);
  EXPECT_TRUE(SettingToSelection("").empty());
  // An empty entry between two tabs is kept, so positions survive storing. An empty setting, by
  // contrast, means no selection and not one empty line.
  EXPECT_EQ(SettingToSelection("x\t\ty"), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_EQ(StudioFilterSection("ItemsFilterRegion", "Region"), "Filter_ItemsFilterRegion_Region");
  EXPECT_EQ(PresenterFilterSection("TreeFilter", "TreeFilter1", "Region=Areas"), "TreeFilter_TreeFilter1_Region=Areas");
  // Sorting also removes repeats that differ just in case. "b=2" comes first in the input, yet
  // "B=2" is what remains, so the spelling kept does not depend on which was selected first.
  std::vector<std::string> lines{"b=2", "A=1", "a=1", "C=3", "B=2"};
  SortSelection(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"A=1", "B=2", "C=3"}));
}

}  // namespace
}  // namespace zelq::client
