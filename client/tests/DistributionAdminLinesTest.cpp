// The distribution administration's lines and row work: the export, the items' request with
// its factor texts, what OK refuses, additions of items already there, moves at the edges and
// of blocks, and rescaling.
#include "zelq/client/DistributionAdminLines.h"

#include <gtest/gtest.h>

using namespace zelq::client;

namespace {

// BRACKETS and HEADER are fixed lines, and the path goes into its brackets with the backslash
// untouched.
TEST(DistributionAdminLines, ExportNamesTheFileWithBracketsAndHeader) {
  EXPECT_EQ(DistributionExportRequest("Region", "Mix A", "Out\\mix.txt"),
            (TLines{"EXPORT DISTRIBUTION", "DIMENSION=[Region]", "DISTRIBUTION=[Mix A]", "FILE=[Out\\mix.txt]",
                    "BRACKETS=True", "HEADER=True"}));
}

// A tab parts the item's name from its factor, so tabs and line ends inside a name are removed
// outright: "A\tB\r\nC" becomes "ABC". Brackets, "=" and outer blanks stay, because the name is
// not put in brackets here.
TEST(DistributionAdminLines, ItemLinesCarryTheNameAndTheFactorInTheExchangeFormat) {
  // The number text has a point, at most fifteen significant digits and an exponent without plus
  // sign or padding: 1/3 ends after fifteen threes, 1e15 is 1E15 and 0.0000001 is 1E-7.
  const struct {
    const char* Name;
    const char* Item;
    double Factor;
    const char* Line;
  } cases[] = {
      {"whole", "North", 1, "ITEM=North\t1"},
      {"quarter", "North", 0.25, "ITEM=North\t0.25"},
      {"no trailing zeros", "North", 2.25, "ITEM=North\t2.25"},
      {"small in exponent form", "North", 0.0000001, "ITEM=North\t1E-7"},
      {"the smallest without exponent", "North", 0.0001, "ITEM=North\t0.0001"},
      {"large in exponent form", "North", 1e15, "ITEM=North\t1E15"},
      {"fifteen digits", "North", 1.0 / 3, "ITEM=North\t0.333333333333333"},
      {"negative", "North", -0.5, "ITEM=North\t-0.5"},
      {"blanks and brackets stay", " [a]=b ", 1, "ITEM= [a]=b \t1"},
      {"tabs and line ends go", "A\tB\r\nC", 3, "ITEM=ABC\t3"},
  };
  for (const auto& c : cases) EXPECT_EQ(DistributionItemLine(c.Item, c.Factor), c.Line) << c.Name;
  EXPECT_EQ(DistributionItemsRequest("Region", "Mix", {{"North", 1}, {"South", 0.5}, {"East", 2.25}}),
            (TLines{"SET DISTRIBUTION ITEMS", "DIMENSION=[Region]", "DISTRIBUTION=[Mix]", "ITEM=North\t1",
                    "ITEM=South\t0.5", "ITEM=East\t2.25"}));
}

TEST(DistributionAdminLines, OkRefusesNoItemsAndAZeroSum) {
  EXPECT_EQ(DistributionItemsCheck({}), "No items.");
  EXPECT_EQ(DistributionItemsCheck({0}), "Factor sum is null.");
  // The sum decides, not the single factors: 1 and -1 cancel out and are refused, while 0 with 0.5
  // passes, and so does -2 alone. An empty list gets its own message, though its sum is zero as
  // well.
  EXPECT_EQ(DistributionItemsCheck({1, -1}), "Factor sum is null.");
  EXPECT_EQ(DistributionItemsCheck({0, 0.5}), "");
  EXPECT_EQ(DistributionItemsCheck({-2}), "");
}

TEST(DistributionAdminLines, ItemsAlreadyThereAreToldByTheRowsName) {
  std::vector<int> added;
  std::vector<std::string> present;
  // The result "added" holds positions in the picked list, "present" holds names as the existing
  // rows write them. Picks 0 (east) and 3 (West) are new. NORTH and south meet rows despite case
  // and blanks, East repeats pick 0, and the final north adds nothing because North has been told
  // already.
  AddDistributionItems({"North", " South "}, {"east", "NORTH", "south", "West", "East", "north"}, added, present);
  EXPECT_EQ(added, (std::vector<int>{0, 3}));
  // "East" came with this pick as "east"; every name is told once.
  EXPECT_EQ(present, (std::vector<std::string>{"North", " South ", "east"}));
  // Both results still hold the previous answer at this point, so the call has to clear them and
  // not append.
  AddDistributionItems({}, {}, added, present);
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(present.empty());
}

TEST(DistributionAdminLines, MovesKeepBlocksAtTheEdge) {
  // Order lists the old row numbers in their new sequence. Moving rows 1 and 3 of five up gives
  // {1, 0, 3, 2, 4}: row 1 now comes first and row 0 second.
  const struct {
    const char* Name;
    int Count;
    std::vector<int> Selected;
    bool Up;
    std::vector<int> Order;
  } cases[] = {
      {"first row up", 3, {0}, true, {0, 1, 2}},
      {"last row down", 3, {2}, false, {0, 1, 2}},
      {"second and fourth up", 5, {1, 3}, true, {1, 0, 3, 2, 4}},
      {"second and fourth down", 5, {1, 3}, false, {0, 2, 1, 4, 3}},
      {"a block at the top stays", 4, {0, 1}, true, {0, 1, 2, 3}},
      {"a block below the top moves as one", 4, {2, 1}, true, {1, 2, 0, 3}},
      {"a block at the bottom stays, one above it moves", 5, {1, 3, 4}, false, {0, 2, 1, 3, 4}},
      {"selection out of range", 2, {5, -1}, true, {0, 1}},
      {"nothing", 0, {}, true, {}},
  };
  // The selection may come unsorted, as {2, 1} does, and may hold numbers outside the rows, which
  // are ignored. The result still has Count entries, so a caller can apply it to its rows even
  // when nothing moved.
  for (const auto& c : cases) EXPECT_EQ(MovedDistributionOrder(c.Count, c.Selected, c.Up), c.Order) << c.Name;
}

TEST(DistributionAdminLines, RescalingMakesTheFactorsAddUp) {
  std::vector<double> f{1, 1, 2};
  EXPECT_DOUBLE_EQ(FactorSum(f), 4);
  // 4 is the sum already and 0 would wipe out the proportions. Both return false and must leave
  // the factors exactly as they were.
  for (const double same : {4.0, 0.0}) {
    EXPECT_FALSE(RescaleFactors(f, same));
    EXPECT_EQ(f, (std::vector<double>{1, 1, 2}));
  }
  // Each factor is multiplied by 1/4, the target over the present sum. These quotients are exact
  // in binary, so the vectors can be compared for equality.
  EXPECT_TRUE(RescaleFactors(f, 1));
  EXPECT_EQ(f, (std::vector<double>{0.25, 0.25, 0.5}));
  // A sum of zero would mean dividing by zero, so the call refuses and changes nothing.
  std::vector<double> zero{1, -1};
  EXPECT_FALSE(RescaleFactors(zero, 3));
  EXPECT_EQ(zero, (std::vector<double>{1, -1}));
}

}  // namespace
