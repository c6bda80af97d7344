/*
 * Checks the steps of working on a distribution: the request that consolidates a table by a
 * dimension, the rows made from a result table, moving and scaling those rows, and the request
 * that saves them. A row carries an item, its caption and a factor, and moving and scaling change
 * the rows in place. Scaling reports through its return value whether it changed anything. Two
 * small helpers build rows from letters and read their order back as one string.
 */
#include <gtest/gtest.h>

#include "zelq/client/DistributionLines.h"

namespace zelq::client {
namespace {

using TRows = std::vector<TDistributionRow>;

// The factors count up from 1 in list order and the captions stay empty, so one-letter items are
// enough to follow a move.
TRows Rows(std::initializer_list<const char*> iItems) {
  TRows rows;
  double factor = 1;
  for (const char* item : iItems) rows.push_back({item, "", factor++});
  return rows;
}

// Joins the items without a separator, which stays unambiguous as long as the items are single
// letters.
std::string Order(const TRows& iRows) {
  std::string order;
  for (const TDistributionRow& row : iRows) order += row.Item;
  return order;
}

// The dimension is requested by its own name and Caption1 together. The filter lines are passed
// through complete, and one SUM line follows for each number field.
TEST(DistributionLines, ConsolidationCarriesFiltersInOrderAndEveryNumberField) {
  EXPECT_EQ(DistributionRequest("Sales", "Region", {"FILTER=[Product].[Apple]", "FILTER=[Product].[Pear]"},
                                {"Amount", "Units"}),
            (TLines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[Caption1]",
                    "FILTER=[Product].[Apple]", "FILTER=[Product].[Pear]", "SUM=[Amount]", "SUM=[Units]"}));
}

TEST(DistributionLines, RowsNeedTheDimensionAsTextAndTheFieldAsNumber) {
  TCommandTable t;
  t.AddField({"Region", ftString});
  t.AddField({"Amount", ftDouble});
  t.AddField({"Channel", ftString});
  // The text is split at its first "=", so "a=b=c" below gives item "a" and caption "b=c", and
  // "South" without one gets an empty caption. A null amount, as in South's record, counts as
  // factor 0 and does not drop the row.
  t.AddRecord({TValue("North=Norden"), TValue(10.0), TValue("Web")});
  t.AddRecord({TValue("South"), TValue(), TValue("Shop")});
  t.AddRecord({TValue("a=b=c"), TValue(2.5), TValue("")});
  EXPECT_EQ(DistributionRows(t, "Region", "Amount"),
            (TRows{{"North", "Norden", 10}, {"South", "", 0}, {"a", "b=c", 2.5}}));
  // A missing field, or one of another type, gives no rows.
  EXPECT_TRUE(DistributionRows(t, "Region", "Units").empty());
  EXPECT_TRUE(DistributionRows(t, "Region", "Channel").empty());
  EXPECT_TRUE(DistributionRows(t, "Amount", "Amount").empty());
}

TEST(DistributionLines, MovesGoOnePlaceAndStopAtTheEdges) {
  struct TCase {
    // Selection holds row positions from zero. With {0, 2} going up, row 0 is held by the edge
    // while C passes B, giving ACBDE.
    std::vector<int> Selection;
    bool Up;
    const char* Order;
  };
  const TCase cases[] = {
      {{0}, true, "ABCDE"},      // the first row cannot go up
      {{4}, false, "ABCDE"},     // the last cannot go down
      {{2}, true, "ACBDE"},      //
      {{1, 2}, true, "BCADE"},   // a block moves as one
      {{2, 1}, true, "BCADE"},   // whatever order the rows were selected in
      {{1, 2}, false, "ADBCE"},  //
      {{0, 1}, true, "ABCDE"},   // a block at the edge stays as it is
      {{3, 4}, false, "ABCDE"},  //
      {{0, 2}, true, "ACBDE"},   // only the row that can move moves
      {{0, 4}, true, "ABCED"},   //
  };
  for (const TCase& c : cases) {
    // Every case starts from fresh rows and its own copy of the selection, so no move carries over
    // into the next case.
    TRows rows = Rows({"A", "B", "C", "D", "E"});
    std::vector<int> selection = c.Selection;
    MoveDistributionRows(rows, selection, c.Up);
    SCOPED_TRACE(c.Order);
    EXPECT_EQ(Order(rows), c.Order);
  }
}

TEST(DistributionLines, ScalingMakesTheFactorsAddUpToTheNumber) {
  TRows rows{{"A", "", 1}, {"B", "", 3}};
  EXPECT_FALSE(ScaleDistribution(rows, 4));  // the sum already
  EXPECT_FALSE(ScaleDistribution(rows, 0));
  // The rows add up to 4, so a target of 1 turns 1 and 3 into 0.25 and 0.75. The two refused calls
  // before must have left them alone for that to come out.
  EXPECT_TRUE(ScaleDistribution(rows, 1));
  EXPECT_DOUBLE_EQ(rows[0].Factor, 0.25);
  EXPECT_DOUBLE_EQ(rows[1].Factor, 0.75);
  // Factors that cancel out cannot be scaled to 5 by any multiplier, so the rows stay as they are.
  TRows zero{{"A", "", 1}, {"B", "", -1}};
  EXPECT_FALSE(ScaleDistribution(zero, 5));
  EXPECT_DOUBLE_EQ(zero[0].Factor, 1);
}

TEST(DistributionLines, SaveWritesFactorsInTheExchangeFormat) {
  // The captions are not sent: "January" appears nowhere in the result, just the item and its
  // factor. 1234567.5 goes out without digit grouping and with a point.
  EXPECT_EQ(DistributionSaveRequest("Month", "Season plan", 3, {{"01", "January", 0.1}, {"02", "", 1234567.5}}),
            (TLines{"SET DISTRIBUTION ITEMS", "CREATE=True", "DATEOFFSET=3", "DIMENSION=[Month]",
                    "DISTRIBUTION=[Season plan]", "ITEM=01\t0.1", "ITEM=02\t1234567.5"}));
}

}  // namespace
}  // namespace zelq::client
