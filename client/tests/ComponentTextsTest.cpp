/*
 * Pins the fixed words that component settings are stored under, and the editing of visual
 * definitions kept as NAME=value lines. Conversions run both ways, and an unknown word or an enum
 * value out of range falls back to a default instead of failing. Group functions work on blocks: a
 * GROUP line and what follows it up to the next group. VisualRequestLines turns such lines into
 * request lines and asks a callback for the text of certain inputs.
 */
#include <gtest/gtest.h>

#include "zelq/client/ComponentTexts.h"

namespace zelq::client {
namespace {

TEST(ComponentTexts, NamesOfDivisionsDateCalculationsAndSortOrders) {
  const struct {
    TDivision Division;
    const char* Name;
    double Divisor;
  } divisions[] = {{dvDefault, "Default", 1},          {dvThousand, "1000", 1e3},   {dvTenThousand, "10000", 1e4},
                   {dvHundredThousand, "100000", 1e5}, {dvMillion, "1000000", 1e6}, {dvBillion, "1000000000", 1e9}};
  for (const auto& d : divisions) {
    EXPECT_EQ(DivisionToText(d.Division), d.Name);
    EXPECT_EQ(TextToDivision(d.Name), d.Division);
    EXPECT_EQ(DivisionDivisor(d.Division), d.Divisor);
  }
  // Read exactly: blanks and letter case count.
  for (const char* other : {" 1000", "default", "1,000", "", "2000"})
    EXPECT_EQ(TextToDivision(other), dvDefault) << other;
  // A cast number outside the enumerators stands for a damaged setting; it must give the default
  // word and not read past a name table.
  EXPECT_EQ(DivisionToText(TDivision(17)), "Default");
  // Applying a division divides by its divisor: 2500 / 1000 = 2.5, while Default divides by 1.
  EXPECT_EQ(ApplyDivision(dvThousand, 2500), 2.5);
  EXPECT_EQ(ApplyDivision(dvDefault, 2500), 2500);
  EXPECT_EQ(ApplyDivision(dvBillion, 3e9), 3);

  // Going to text and back must return the same value, so no two calculations may share a word.
  for (TDateCalc c : {dcNone, dcYear, dcYearToDate, dcRolling, dcOffsetYear, dcOffsetYearToDate})
    EXPECT_EQ(TextToDateCalc(DateCalcToText(c)), c);
  EXPECT_EQ(DateCalcToText(dcOffsetYearToDate), "OffsetYearToDate");
  EXPECT_EQ(TextToDateCalc("year"), dcNone);
  EXPECT_EQ(DateCalcToText(TDateCalc(-1)), "None");

  EXPECT_EQ(SortOrderToText(soAsc), "Ascending");
  EXPECT_EQ(SortOrderToText(soDesc), "Descending");
  EXPECT_EQ(SortOrderToText(TSortOrder(9)), "None");
  // Sort orders are read trimmed and in any case, unlike divisions and date calculations, but the
  // word must be complete: Asc gives soNone.
  EXPECT_EQ(TextToSortOrder("  descending "), soDesc);
  EXPECT_EQ(TextToSortOrder("ASCENDING"), soAsc);
  EXPECT_EQ(TextToSortOrder("Asc"), soNone);
}

TEST(ComponentTexts, ColorThemesByNameAndRow) {
  const struct {
    TColorTheme Theme;
    const char* Name;
    int Row;
  } themes[] = {{ctDefault, "Default", 0}, {ctTheme1, "Theme1", 1}, {ctTheme2, "Theme2", 2},
                {ctTheme3, "Theme3", 3},   {ctTheme4, "Theme4", 4}, {ctTheme5, "Theme5", 5}};
  for (const auto& t : themes) {
    EXPECT_EQ(ColorThemeToText(t.Theme), t.Name);
    EXPECT_EQ(TextToColorTheme(t.Name), t.Theme);
    EXPECT_EQ(ColorThemeIndex(t.Theme), t.Row);
    EXPECT_EQ(IndexToColorTheme(t.Row), t.Theme);
  }
  // A stored value is input: anything but the exact words is Default, so is a row out of range.
  for (const char* other : {"theme1", "Theme 1", " Theme2", "Theme6", "Theme0", ""})
    EXPECT_EQ(TextToColorTheme(other), ctDefault) << other;
  // Valid rows are 0 to 5, so -1 and 6 are the nearest values on either side.
  for (int row : {-1, 6, 1000}) EXPECT_EQ(IndexToColorTheme(row), ctDefault) << row;
  EXPECT_EQ(ColorThemeToText(TColorTheme(9)), "Default");
  EXPECT_EQ(ColorThemeIndex(TColorTheme(-3)), 0);
}

TEST(ComponentTexts, VisualGroupsAreRenamedCopiedAndDeletedAsBlocks) {
  const TVisualLines lines{"GROUP=Sales", "ITEM=Sum", "ITEMID=1", "GROUP=Cost", "ITEM=Field", "group=Sales", "ITEMX=4"};
  TVisualLines l = lines;
  // The group's name is matched without regard to case, so sales finds Sales, but the line must
  // start with GROUP in capitals.
  RenameVisualGroup(l, "sales", "SALES");
  EXPECT_EQ(l[0], "GROUP=SALES");
  EXPECT_EQ(l[5], "group=Sales");  // the name part is GROUP exactly
  l = lines;
  // An empty old name matches no group and leaves the lines as they were.
  RenameVisualGroup(l, "", "X");
  EXPECT_EQ(l, lines);

  l = lines;
  CopyVisualGroup(l, "SALES", "Copy");
  // The first block has three lines, so 7 become 10. The copy goes to the end with the new name in
  // its GROUP line, and the block headed group=Sales is not copied along.
  ASSERT_EQ(l.size(), lines.size() + 3);
  EXPECT_EQ((TVisualLines{l.end() - 3, l.end()}), (TVisualLines{"GROUP=Copy", "ITEM=Sum", "ITEMID=1"}));
  l = lines;
  CopyVisualGroup(l, "Missing", "Copy");
  EXPECT_EQ(l, lines);

  // The block of Cost ends at the next line named GROUP in any case.
  l = lines;
  DeleteVisualGroup(l, "cost");
  EXPECT_EQ(l, (TVisualLines{"GROUP=Sales", "ITEM=Sum", "ITEMID=1", "group=Sales", "ITEMX=4"}));
  l = lines;
  // Just the block under GROUP=Sales goes. The later group=Sales ends blocks but is not itself
  // found as a group, so it stays with its ITEMX line.
  DeleteVisualGroup(l, "Sales");
  EXPECT_EQ(l, (TVisualLines{"GROUP=Cost", "ITEM=Field", "group=Sales", "ITEMX=4"}));
}

TEST(ComponentTexts, VisualLinesBecomeRequestLines) {
  std::vector<std::string> asked;
  // The callback logs every question with its kind, so the test can check which inputs were asked
  // about and in which order, not just what came out.
  const TVisualInputText input = [&](TVisualInput iKind, std::string_view iValue) -> std::optional<std::string> {
    asked.push_back((iKind == viFilter ? "F:" : "L:") + std::string(iValue));
    // No value means the input cannot be resolved; its line is then left out of the request.
    if (iValue == "Nowhere") return std::nullopt;
    return iKind == viFilter ? "Germany,France" : "[Region].[DE],[Month].[2024-01]";
  };
  const TVisualLines lines{
      "GROUP=Sales",       "GROUPINFOS=1", "ITEM=Sum",    "ITEMX=10",    "ITEMY=20",    "ITEMCOLOR=Red",
      "no name",           "=empty",       "ITEM=Filter", "ITEMINPUT=a", "ITEMINPUT=b", "ITEMINPUT=c",
      "ITEMINPUT=FilterA", "ITEMINPUT=e",  "ITEM=Lookup", "ITEMINPUT=1", "ITEMINPUT=2", "ITEMINPUT=3",
      "ITEMINPUT=4",       "ITEMINPUT=5",  "ITEMINPUT=6", "ITEMINPUT=7", "ITEMINPUT=8", "ITEMINPUT=9",
      "ITEMINPUT=F1,[F2]", "GROUP=Other",  "ITEM=Filter", "ITEMINPUT=x", "ITEMINPUT=x", "ITEMINPUT=x",
      "ITEMINPUT=Nowhere"};
  // Which input is asked about depends on the item and on the position within it. The fourth input
  // of a Filter item goes out as a filter question (FilterA becomes Germany,France), the tenth of
  // a Lookup item as the other kind. The fourth input of Lookup is therefore copied unasked.
  // GROUPINFOS, ITEMX and ITEMCOLOR show that names must match whole, not by their beginning;
  // lines without a name are dropped too.
  const TVisualLines out = VisualRequestLines(lines, input);
  const TVisualLines expected{"VISUALGROUP=Sales",
                              "VISUALITEM=Sum",
                              "VISUALITEM=Filter",
                              "VISUALITEMINPUT=a",
                              "VISUALITEMINPUT=b",
                              "VISUALITEMINPUT=c",
                              "VISUALITEMINPUT=Germany,France",
                              "VISUALITEMINPUT=e",
                              "VISUALITEM=Lookup",
                              "VISUALITEMINPUT=1",
                              "VISUALITEMINPUT=2",
                              "VISUALITEMINPUT=3",
                              "VISUALITEMINPUT=4",
                              "VISUALITEMINPUT=5",
                              "VISUALITEMINPUT=6",
                              "VISUALITEMINPUT=7",
                              "VISUALITEMINPUT=8",
                              "VISUALITEMINPUT=9",
                              "VISUALITEMINPUT=[Region].[DE],[Month].[2024-01]",
                              "VISUALGROUP=Other",
                              "VISUALITEM=Filter",
                              "VISUALITEMINPUT=x",
                              "VISUALITEMINPUT=x",
                              "VISUALITEMINPUT=x"};
  EXPECT_EQ(out, expected);
  // Three questions for all the inputs: the count starts again with each item, so the second
  // Filter asks about its own fourth input, Nowhere.
  EXPECT_EQ(asked, (std::vector<std::string>{"F:FilterA", "L:F1,[F2]", "F:Nowhere"}));
  EXPECT_TRUE(VisualRequestLines({}, input).empty());
}

}  // namespace
}  // namespace zelq::client
