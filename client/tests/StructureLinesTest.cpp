/*
 * Checks exact request lines and the local bookkeeping for a structure of levels and nodes: the
 * consolidation request of one level, the filter lines for a path of nodes, the parents of tree
 * records, the captions, and the field check of a reply. The inputs are literal values and no
 * server takes part, so a failure points at the text or index logic itself. Lists of lines are
 * compared as a whole, which makes their order part of the contract. Path lines are tested alone
 * first and then as the tail of a full request built from the same nodes.
 */
#include <gtest/gtest.h>

#include "zelq/client/StructureLines.h"

namespace zelq::client {
namespace {

// The second value of the level decides the form: empty gives CONSOLIDATE RECORDS with a DIMENSION
// line, filled gives CONSOLIDATE TREE with TREE and LEVEL=0. A third value adds SUBTREE between
// those two lines.
TEST(StructureLines, ALevelIsConsolidatedByItsDimensionOrThroughItsTree) {
  struct TCase {
    const char* Name;
    TStructureLevel Level;
    bool Nulls;
    TLines Expected;
  };
  const std::vector<std::string> fields{"Amount", "Note"};
  // The tree case passes true for Nulls and the other two pass false, so the NULLS line is seen
  // with both values. The sums keep the order of the value fields, and the given filter line comes
  // after them.
  const std::vector<TCase> cases{
      {"items",
       {"Region", "", ""},
       false,
       {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[Caption1]", "GROUPSTOFILTERS=False",
        "NULLS=False", "THREADS=True", "SUM=[Amount].[Amount].[Default]", "SUM=[Note].[Note].[Default]",
        "FILTER=[Product].[Apple]"}},
      {"tree",
       {"Region", "Areas", ""},
       true,
       {"CONSOLIDATE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "LEVEL=0", "NULLS=True", "SUMSONLY=False",
        "GROUPSTOFILTERS=False", "THREADS=True", "FORMAT=Caption1", "SUM=[Amount].[Amount].[Default]",
        "SUM=[Note].[Note].[Default]", "FILTER=[Product].[Apple]"}},
      {"subtree",
       {"Region", "Areas", "Pick"},
       false,
       {"CONSOLIDATE TREE", "TABLE=[Sales]", "TREE=[Region].[Areas]", "SUBTREE=[Pick]", "LEVEL=0", "NULLS=False",
        "SUMSONLY=False", "GROUPSTOFILTERS=False", "THREADS=True", "FORMAT=Caption1", "SUM=[Amount].[Amount].[Default]",
        "SUM=[Note].[Note].[Default]", "FILTER=[Product].[Apple]"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(StructureRequest("Sales", c.Level, c.Nulls, fields, {"FILTER=[Product].[Apple]"}, {}), c.Expected)
        << c.Name;
}

TEST(StructureLines, OnlyTheDeepestNodeOfADimensionRestricts) {
  // The row shown is an item under two sums of Region's tree, under a Product row.
  const std::vector<TStructureNode> path{{"Region", "Areas", "North", "Item"},
                                         {"Region", "Areas", "Cold", "Sum"},
                                         {"Region", "Areas", "All", "Sum"},
                                         {"Product", "", "Apple", "Item"}};
  // The path runs from the shown row outwards. North is taken first, and Cold and All add nothing
  // because they belong to the same dimension right behind it. An Item restricts by FILTER without
  // naming its tree.
  EXPECT_EQ(StructurePathLines(path), (TLines{"FILTER=[Region].[North]", "FILTER=[Product].[Apple]"}));
  const std::vector<TStructureNode> sum{{"Region", "Areas", "Cold", "Sum"}, {"Region", "Areas", "All", "Sum"}};
  // A Sum needs the tree name as well, so it gives FILTERTREE with three parts; All, the sum above
  // Cold, is skipped again.
  EXPECT_EQ(StructurePathLines(sum), (TLines{"FILTERTREE=[Region].[Areas].[Cold]"}));
  // A dimension seen again after another one restricts again.
  const std::vector<TStructureNode> back{
      {"Region", "", "North", "Item"}, {"Product", "", "Apple", "Item"}, {"Region", "Areas", "Cold", "Sum"}};
  // What counts is a change of dimension from one node to the next, not whether a dimension was
  // seen at all: Region, Product, Region gives three lines, not two.
  EXPECT_EQ(StructurePathLines(back),
            (TLines{"FILTER=[Region].[North]", "FILTER=[Product].[Apple]", "FILTERTREE=[Region].[Areas].[Cold]"}));
  EXPECT_TRUE(StructurePathLines({}).empty());
  // The path lines close the request, after the filter buttons' lines.
  const TLines request = StructureRequest("Sales", {"Product", "", ""}, true, {"Amount"}, {"FILTER=[Day].[X]"}, sum);
  // Comparing just the last two lines keeps this check independent of the head and the sums, which
  // the first test pins.
  EXPECT_EQ(TLines(request.end() - 2, request.end()),
            (TLines{"FILTER=[Day].[X]", "FILTERTREE=[Region].[Areas].[Cold]"}));
}

TEST(StructureLines, TreeRecordsGoUnderTheMostRecentSumOfTheLevelAbove) {
  //                 0      1      2       3      4      5      6       7
  const std::vector<int> levels{1, 2, 3, 3, 2, 3, 1, 3};
  // The result holds one parent index per record: -1 is a top record and -2 a record without a
  // place. Record 3 (level 3) goes under 1 and not under 2, since 2 is an item; record 5 goes
  // under 4, the newer level-2 sum.
  const std::vector<std::string> kinds{"Sum", "Sum", "Item", "Item", "Sum", "Item", "Item", "Item"};
  // Record 7 (level 3) follows a level-1 item: the most recent level-2 sum is still record 4.
  EXPECT_EQ(StructureTreeParents(levels, kinds), (std::vector<int>{-1, 0, 1, 1, 0, 4, -1, 4}));
  // A level-2 record before any sum of level 1 has no place.
  EXPECT_EQ(StructureTreeParents({2, 1, 2}, {"Item", "Sum", "Item"}), (std::vector<int>{-2, -1, 1}));
  // An item is no parent.
  EXPECT_EQ(StructureTreeParents({1, 2}, {"Item", "Item"}), (std::vector<int>{-1, -2}));
  // Levels count from 1, so level 0 has no place even for a sum.
  EXPECT_EQ(StructureTreeParents({0}, {"Sum"}), (std::vector<int>{-2}));
}

TEST(StructureLines, CaptionsAndItemTexts) {
  EXPECT_EQ(StructureLevelCaption({"Region", "", ""}), "Region");
  EXPECT_EQ(StructureLevelCaption({"Region", "Areas", "Pick"}), "Region (Areas)");
  EXPECT_EQ(StructureItemText("01=January", 1, false), "01 (January)");
  // The indent is two blanks for each level below the first: level 3 gives (3 - 1) * 2 = 4. A last
  // argument of true leaves the indent out.
  EXPECT_EQ(StructureItemText("Cold=Kalt", 3, false), "    Cold (Kalt)");
  EXPECT_EQ(StructureItemText("Cold=Kalt", 3, true), "Cold (Kalt)");
  EXPECT_EQ(StructureItemText("North", 2, false), "  North");
}

TEST(StructureLines, AReplyFitsWithItsHeadFieldsAndEveryValueField) {
  TCommandTable tree;
  // Note stands before Amount here, while the call below asks for Amount first. The indexes must
  // follow the order asked for, hence 4 and then 3.
  for (const char* f : {"TreeLevel", "TreeKind", "TreeItem", "Note", "Amount"}) tree.AddField({f, ftString});
  std::vector<int> indexes;
  EXPECT_TRUE(StructureReplyFits(tree, {"Region", "Areas", ""}, {"Amount", "Note"}, indexes));
  EXPECT_EQ(indexes, (std::vector<int>{4, 3}));
  // With no tree name the reply needs a field named after the dimension instead of the three Tree
  // fields. The list still holds 4 and 3 from the call above, so the next check shows that a
  // refusal clears it.
  EXPECT_FALSE(StructureReplyFits(tree, {"Region", "", ""}, {"Amount"}, indexes));  // no Region field
  EXPECT_TRUE(indexes.empty());
  // One value field that the reply lacks, here Price, is enough to refuse it, although Amount is
  // there.
  EXPECT_FALSE(StructureReplyFits(tree, {"Region", "Areas", ""}, {"Amount", "Price"}, indexes));
  TCommandTable items;
  for (const char* f : {"Region", "Amount"}) items.AddField({f, ftString});
  EXPECT_TRUE(StructureReplyFits(items, {"Region", "", ""}, {"Amount"}, indexes));
  EXPECT_EQ(indexes, (std::vector<int>{1}));
}

}  // namespace
}  // namespace zelq::client
