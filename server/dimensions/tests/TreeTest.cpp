#include "zelq/dimensions/Tree.h"

#include <gtest/gtest.h>

#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"

namespace zelq::dimensions {
namespace {

// A user dimension Region of the items North, South and East.
class TreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterDimensionDatabasePart(FServer);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    auto region = std::make_unique<TDimension>(FDatabase.get(), dkDefault, 8192);
    region->SetName("Region");
    FRegion = &DimensionListOf(*FDatabase)->Insert(std::move(region));
    for (const char* name : {"North", "South", "East"}) FItems.push_back(FRegion->Items().NewItem(name));
  }
  runtime::TRuntimeContext FServer;  // before the database, which it outlives
  std::shared_ptr<core::TDatabase> FDatabase;
  TDimension* FRegion = nullptr;
  std::vector<TItem*> FItems;
};

TEST_F(TreeTest, EveryPlacementStaysFoundWhenAnotherGoes) {
  TTree tree(FRegion);
  TTreeSum* a = tree.AddSum(tree.Top(), "A");
  TTreeSum* b = tree.AddSum(tree.Top(), "B");
  ASSERT_EQ(tree.AddSum(tree.Top(), " a "), nullptr);
  tree.AddItem(*a, FItems[0]);
  tree.AddItem(*b, FItems[0], -1);
  tree.AddItem(*b, FItems[1]);
  EXPECT_EQ(tree.FindItems(FItems[0]->Number()).size(), 2u);
  EXPECT_EQ(tree.PlacementCount(), 3);
  // The first placement goes with South's deletion untouched; then North's both go.
  tree.DeleteItems({FItems[1]});
  EXPECT_EQ(tree.FindItems(FItems[0]->Number()).size(), 2u);
  EXPECT_EQ(tree.FindItem(FItems[1]->Number()), nullptr);
  tree.DeleteItems({FItems[0]});
  EXPECT_EQ(tree.PlacementCount(), 0);
  EXPECT_EQ(a->Count() + b->Count(), 0);
  // Freed slots are used again and found again.
  tree.AddItem(*a, FItems[2]);
  ASSERT_NE(tree.FindItem(FItems[2]->Number()), nullptr);
  EXPECT_EQ(tree.FindItem(FItems[2]->Number())->Item(), FItems[2]);
}

TEST_F(TreeTest, TakenHierarchyKeepsItsIndexesAndCopiesAreDeep) {
  TTree built(FRegion), tree(FRegion);
  TTreeSum* s = built.AddSum(built.Top(), "S");
  built.AddItem(*s, FItems[0], 0.5, true);
  tree.AddSum(tree.Top(), "Old");
  tree.TakeHierarchy(built);
  EXPECT_EQ(tree.FindSum("old"), nullptr);
  ASSERT_EQ(tree.FindSum("s"), s);
  EXPECT_EQ(s->Tree(), &tree);
  EXPECT_EQ(built.PlacementCount(), 0);
  TTree copy(FRegion);
  copy.Assign(tree);
  tree.Clear();
  ASSERT_NE(copy.FindSum("S"), nullptr);
  const TTreeItem* t = copy.FindItem(FItems[0]->Number());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Factor(), 0.5);
  EXPECT_TRUE(t->Invisible());
  core::TIdentifierArray items;
  copy.FindSum("S")->GetItems(items);
  EXPECT_EQ(items.size(), 1u);
}

TEST_F(TreeTest, CancellingFactorsGiveASumOfZero) {
  TDistribution d(FRegion);
  EXPECT_TRUE(d.AddItem(FItems[0], 0.1));
  EXPECT_TRUE(d.AddItem(FItems[1], 0.2));
  EXPECT_FALSE(d.AddItem(FItems[1], 5));
  EXPECT_TRUE(d.AddItem(FItems[2], -0.3));
  EXPECT_EQ(d.Sum(), 0.0);
  d.DeleteItems({FItems[2]});
  EXPECT_DOUBLE_EQ(d.Sum(), 0.1 + 0.2);
  TDistribution copy(FRegion);
  copy.Assign(d, 5);  // no calendar dimension: the offset is ignored
  EXPECT_EQ(copy.Count(), 2);
  d.DeleteItems();
  EXPECT_EQ(d.Sum(), 0.0);
}

}  // namespace
}  // namespace zelq::dimensions
