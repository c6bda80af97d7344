/*
 * Checks how a tree of sums and items becomes a list of rows, how numbers and texts are carried up
 * those rows, and how stored records are gathered into one value per item. An axis gets its sum
 * from SetTreeSum and its rows from Fill; pruning, carrying and choosing rows then work on that
 * list. The values given to CarryTreeValues lie in a separate vector matched to the rows by index,
 * while each row's Empty flag lives in the axis and is read and cleared along the way. The
 * consolidation tests skip the axis: they fill a TStorage, describe it in a TTreeSource and
 * compare the result with a plain loop, worked numbers or a second run.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/ItemPermission.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/TreeAxis.h"
#include "zelq/tables/TreeOutput.h"

namespace zelq::tables {
namespace {

using dimensions::TTreeSum;

// Items A..F (1000..1005) and the tree North (A, B, C) and South (D, E, F) under its top.
class TreeAxisTest : public ::testing::Test {
protected:
  // The order follows the dependencies: the dimension part is registered with the server context
  // before the database is built on it, the list is taken from that database, and the tree needs
  // the finished region dimension. Items are fetched by index from 0, while records and occurrence
  // lists use their numbers from 1000, so Item(3) is D with number 1003.
  void SetUp() override {
    dimensions::RegisterDimensionDatabasePart(FServer);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FList = dimensions::DimensionListOf(*FDatabase);
    FRegion = AddDimension("Region", {"A", "B", "C", "D", "E", "F"});
    FTree = std::make_unique<dimensions::TTree>(FRegion);
    FNorth = FTree->AddSum(FTree->Top(), "North");
    FSouth = FTree->AddSum(FTree->Top(), "South");
    for (int i = 0; i < 3; ++i) FTree->AddItem(*FNorth, FRegion->Items().Item(i));
    for (int i = 3; i < 6; ++i) FTree->AddItem(*FSouth, FRegion->Items().Item(i));
  }
  // Ownership passes to the list, and the returned pointer refers to the dimension held there, so
  // it must not be deleted by the caller. The items are created in the order given, which is what
  // lets tests compute a number as 1000 plus the position.
  dimensions::TDimension* AddDimension(const std::string& iName, const std::vector<std::string>& iItems) {
    auto d = std::make_unique<dimensions::TDimension>(FDatabase.get(), dimensions::dkDefault, 1024);
    d->SetName(iName);
    dimensions::TDimension* result = &FList->Insert(std::move(d));
    for (const auto& item : iItems) result->Items().NewItem(item);
    return result;
  }
  static std::vector<int> Levels(const TTreeAxis& iAxis) {
    std::vector<int> r;
    for (const auto& v : iAxis.Values()) r.push_back(v.Level);
    return r;
  }
  static std::vector<std::string> Names(const TTreeAxis& iAxis) {
    std::vector<std::string> r;
    for (const auto& v : iAxis.Values()) r.push_back(v.Format(""));
    return r;
  }

  // Members are destroyed in reverse order, so the tree goes before the database whose dimension
  // it refers to, and the database before the server context it was built with. Keep this order
  // when adding members.
  access::TAccessContext FServer;
  std::shared_ptr<core::TDatabase> FDatabase;
  dimensions::TDimensionList* FList = nullptr;
  dimensions::TDimension* FRegion = nullptr;
  std::unique_ptr<dimensions::TTree> FTree;
  TTreeSum* FNorth = nullptr;
  TTreeSum* FSouth = nullptr;
  const dimensions::TUserRecords FAll{true, nullptr, nullptr};
};

// Filling from the top starts with its children at level 0, whereas filling from South makes South
// itself row 0 and its items level 1. Fill returns whether invisible rows were met, which is false
// here because no sum is marked.
TEST_F(TreeAxisTest, TheTopIsNoRowAnotherSumIsTheFirst) {
  TTreeAxis axis;
  axis.SetTreeSum(&FTree->Top());
  EXPECT_FALSE(axis.Fill(FAll));
  EXPECT_EQ(Levels(axis), (std::vector<int>{0, 1, 1, 1, 0, 1, 1, 1}));
  EXPECT_EQ(Names(axis), (std::vector<std::string>{"North", "A", "B", "C", "South", "D", "E", "F"}));
  EXPECT_EQ(axis.MaxLevel(), 1);

  // The same axis is used again: the second Fill replaces the eight earlier rows instead of adding
  // to them.
  axis.SetTreeSum(FSouth);
  axis.Fill(FAll);
  EXPECT_EQ(Levels(axis), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(Names(axis), (std::vector<std::string>{"South", "D", "E", "F"}));
}

TEST_F(TreeAxisTest, OccurrenceAndPermissionsKeepItemsAndEmptySumsGo) {
  TTreeAxis axis;
  axis.SetTreeSum(&FTree->Top());
  // Occurrence is given as item numbers, not indexes. Fill leaves out the other items but keeps
  // South without children, since dropping empty sums is a separate step.
  const std::vector<std::int32_t> occurring{1000, 1002};  // A and C
  axis.Fill(FAll, &occurring);
  EXPECT_EQ(Names(axis), (std::vector<std::string>{"North", "A", "C", "South"}));
  axis.DeleteEmptySums();
  EXPECT_EQ(Names(axis), (std::vector<std::string>{"North", "A", "C"}));

  // A role that sees B and E: the sums stay until they are pruned.
  dimensions::TItemPermission role;
  // These are indexes, so 1 is B and 4 is E. The Fill below passes no occurrence list, and the one
  // from the earlier call has no further effect.
  role.List = {FRegion->Items().Item(1), FRegion->Items().Item(4)};
  const dimensions::TUserRecords restricted{false, &role, nullptr};
  axis.Fill(restricted);
  EXPECT_EQ(Names(axis), (std::vector<std::string>{"North", "B", "South", "E"}));

  // A sum whose only child is an emptied sum goes as well.
  TTreeSum* deep = FTree->AddSum(*FSouth, "Deep");
  // F now stands in the tree twice, directly under South and under Deeper. With A as the sole
  // occurring item, Deeper has no child left, then Deep, then South, so pruning has to judge a sum
  // after the sums below it.
  TTreeSum* deeper = FTree->AddSum(*deep, "Deeper");
  FTree->AddItem(*deeper, FRegion->Items().Item(5));
  const std::vector<std::int32_t> onlyA{1000};
  axis.Fill(FAll, &onlyA);
  axis.DeleteEmptySums();
  EXPECT_EQ(Names(axis), (std::vector<std::string>{"North", "A"}));
}

TEST_F(TreeAxisTest, RowChoicesLevelSumsOnlyAndInvisibles) {
  // The mark has to be set before Fill, whose result reports it and is later handed to OutputRows.
  FNorth->SetInvisible(true);
  TTreeAxis axis;
  axis.SetTreeSum(&FTree->Top());
  const bool invisibles = axis.Fill(FAll);
  ASSERT_TRUE(invisibles);
  // Only North is marked, yet A, B and C must vanish with it. This step carries the mark to the
  // rows below, so it has to come before the rows are chosen.
  axis.CarryInvisibles();
  auto written = [&](const TTreeAxisChoice& iChoice) {
    std::vector<std::string> r;
    // Each output row holds an index into the axis values plus its own level, so a written row is
    // looked up in the axis for its name.
    for (const auto& row : axis.OutputRows(iChoice, invisibles))
      r.push_back(axis.Values()[static_cast<std::size_t>(row.Index)].Format("") + ":" + std::to_string(row.Level));
    return r;
  };
  TTreeAxisChoice choice;
  EXPECT_EQ(written(choice), (std::vector<std::string>{"South:0", "D:1", "E:1", "F:1"}));
  choice.Invisibles = true;
  // Level counts from 1 where row levels count from 0, so a choice of 1 keeps just the rows of
  // level 0. A choice of 0 sets no limit, as the last expectation shows by writing a row of level
  // 1.
  choice.Level = 1;
  EXPECT_EQ(written(choice), (std::vector<std::string>{"North:0", "South:0"}));
  choice.Level = 0;
  choice.SumsOnly = true;
  EXPECT_EQ(written(choice), (std::vector<std::string>{"North:0", "South:0"}));
  // Rows left empty are left out without NULLS.
  choice.SumsOnly = false;
  choice.Nulls = false;
  // Row 5 is D, counting North, A, B, C and South before it. No values are carried up here, so
  // South is still empty and is left out while its child is written, with the level unchanged at
  // 1.
  axis.Values()[5].Empty = false;
  EXPECT_EQ(written(choice), (std::vector<std::string>{"D:1"}));
}

// A factor acts on what a row passes to its parent, not on the row's own value. With North
// doubled, North still shows 1 + 2 = 3 and Whole gets 3 * 2 + 4 = 10. With both factors at -1,
// North is 1 - 2 = -1 and Whole is 1 + 4 = 5.
TEST_F(TreeAxisTest, ValuesCarryUpWithTheFactorsBelowEachSum) {
  struct Case {
    const char* Name;
    double FactorB;
    double FactorNorth;
    double North, Top;
  };
  // Top > Whole > (North > A, B), (South > E): records A = 1, B = 2, E = 4.
  for (const Case& c : {Case{"ones", 1, 1, 3, 7}, Case{"B negative", -1, 1, -1, 3}, Case{"North doubled", 1, 2, 3, 10},
                        Case{"both", -1, -1, -1, 5}}) {
    dimensions::TTree tree(FRegion);
    TTreeSum* whole = tree.AddSum(tree.Top(), "Whole");
    TTreeSum* north = tree.AddSum(*whole, "North");
    TTreeSum* south = tree.AddSum(*whole, "South");
    north->SetFactor(c.FactorNorth);
    tree.AddItem(*north, FRegion->Items().Item(0));
    tree.AddItem(*north, FRegion->Items().Item(1), c.FactorB);
    tree.AddItem(*south, FRegion->Items().Item(4));
    TTreeAxis axis;
    // Whole is the axis's own sum and therefore row 0, so the Top figure of a case is checked
    // against values[0].
    axis.SetTreeSum(whole);
    axis.Fill(FAll);
    ASSERT_EQ(Names(axis), (std::vector<std::string>{"Whole", "North", "A", "B", "South", "E"}));
    std::vector<TStorageTreeValue> values(6, TStorageTreeValue{{0.0}, {""}});
    // The keys are row indexes in the order asserted above: 2 is A, 3 is B and 5 is E. The sum
    // rows keep their zeros and empty texts until the carry fills them.
    const std::map<int, std::pair<double, std::string>> leaves{{2, {1, "x"}}, {3, {2, "y"}}, {5, {4, ""}}};
    for (const auto& [row, value] : leaves) {
      values[row] = {{value.first}, {value.second}};
      axis.Values()[row].Empty = false;
    }
    // Row i of the axis belongs to values[i], so both must have the same length and order. The
    // sums are written in place. North's two differing texts x and y become "x...", and Whole
    // loses its Empty flag because rows below it hold values.
    CarryTreeValues(axis, values);
    EXPECT_EQ(values[1].Doubles[0], c.North) << c.Name;
    EXPECT_EQ(values[4].Doubles[0], 4) << c.Name;
    EXPECT_EQ(values[0].Doubles[0], c.Top) << c.Name;
    EXPECT_EQ(values[1].Strings[0], "x...") << c.Name;
    EXPECT_EQ(values[4].Strings[0], "") << c.Name;
    EXPECT_FALSE(axis.Values()[0].Empty);
  }
}

// The roll-up against its definition, on trees of every shape: each non-empty item row adds
// its numbers, times the factors from it up to (not including) the sum, to every sum above
// it, and its texts by the text sum, in the order of the rows. The values are small
// multiples of powers of two, so any order of adding gives the same bits.
TEST_F(TreeAxisTest, TheRollUpEqualsItsDefinitionOnTreesOfEveryShape) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("m" + std::to_string(i));
  dimensions::TDimension* many = AddDimension("Many", names);
  // A fixed seed repeats the same random sequence in each run, so a failing round can be
  // reproduced.
  std::mt19937 random(20270101);
  // Repeating 1 makes plain sums more frequent. A factor of 0 wipes out the numbers passed on, but
  // the sums above still count as non-empty and still take the text.
  const double factors[] = {1, 1, 1, -1, 2, 0.5, 0};
  const char* texts[] = {"", "", "p", "q..", "r..."};
  for (int round = 0; round < 40; ++round) {
    dimensions::TTree tree(many);
    std::vector<TTreeSum*> sums{&tree.Top()};
    // Deep chains in some rounds, wide bushes in others.
    const int chain = round % 4 == 0 ? 60 : 0;
    // While s is below chain, each sum hangs under the one before it, giving a chain 60 deep; the
    // 40 that follow pick any earlier sum, the top included. The first sum lands under the top in
    // either case, as there is no other parent yet.
    for (int s = 0; s < 40 + chain; ++s) {
      TTreeSum* parent = s < chain ? sums.back() : sums[random() % sums.size()];
      sums.push_back(tree.AddSum(*parent, "S" + std::to_string(s)));
      sums.back()->SetFactor(factors[random() % std::size(factors)]);
    }
    // Steps of one to three skip some items, and no item is placed twice. The parent index starts
    // at 1, which keeps items from hanging directly under the top.
    for (std::int32_t i = 0; i < many->Items().Count(); i += 1 + static_cast<std::int32_t>(random() % 3))
      tree.AddItem(*sums[1 + random() % (sums.size() - 1)], many->Items().Item(i),
                   factors[random() % std::size(factors)]);
    TTreeAxis axis;
    // The axis starts at the first sum added, so branches that hang elsewhere under the top are
    // not among its rows.
    axis.SetTreeSum(sums[1]);
    axis.Fill(FAll);
    auto& rows = axis.Values();
    std::vector<TStorageTreeValue> values(rows.size(), TStorageTreeValue{{0.0, 0.0}, {""}});
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // About a quarter of the item rows stay empty on purpose. A row that gets a value is marked
      // non-empty even when its numbers happen to be 0, because emptiness is kept apart from the
      // value.
      if (rows[i].IsSum() || random() % 4 == 0) continue;
      values[i] = {{static_cast<double>(random() % 7) - 3, static_cast<double>(random() % 5)}, {texts[random() % 5]}};
      rows[i].Empty = false;
    }
    // The expectation is copied before CarryTreeValues runs, since that call changes both the
    // values and the Empty flags in place.
    std::vector<TStorageTreeValue> expected = values;
    std::vector<char> expectedEmpty(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) expectedEmpty[i] = rows[i].Empty;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].IsSum() || rows[i].Empty) continue;
      TStorageTreeValue carried = values[i];
      double factor = rows[i].Factor();
      std::int32_t level = rows[i].Level;
      // Walking backwards, the next row with a lower level is the parent. For levels 0, 1, 2, 2
      // the last row skips its sibling, then meets row 1 and row 0, and stops once level reaches
      // 0.
      for (std::size_t at = i; at-- > 0 && level > 0;) {
        if (rows[at].Level >= level) continue;
        level = rows[at].Level;
        for (double& d : carried.Doubles) d *= factor;
        for (std::size_t k = 0; k < carried.Doubles.size(); ++k) expected[at].Doubles[k] += carried.Doubles[k];
        AddTreeText(expected[at].Strings[0], carried.Strings[0]);
        expectedEmpty[at] = false;
        // The factor of the sum just reached is applied on the way to the next sum above, never to
        // that sum itself. So the factor of row 0 is not used at all.
        factor = rows[at].Factor();
      }
    }
    CarryTreeValues(axis, values);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(values[i].Doubles, expected[i].Doubles) << "round " << round << " row " << i;
      ASSERT_EQ(values[i].Strings, expected[i].Strings) << "round " << round << " row " << i;
      ASSERT_EQ(rows[i].Empty, static_cast<bool>(expectedEmpty[i])) << "round " << round << " row " << i;
    }
  }
}

// A tree far deeper than a thread's stack holds frames of a walk (CONSOLIDATE TREE needs
// only the read right): the rows are laid out and the values carried up to the top.
TEST_F(TreeAxisTest, ATreeDeeperThanTheStackIsLaidOutAndRolledUp) {
  // L1 is row 0, so the deepest sum has level 99999 and the item below it level 100000. That makes
  // kDepth + 1 rows and a MaxLevel of kDepth.
  constexpr std::int32_t kDepth = 100000;
  dimensions::TTree tree(FRegion);
  TTreeSum* sum = &tree.Top();
  for (std::int32_t d = 1; d <= kDepth; ++d) sum = tree.AddSum(*sum, "L" + std::to_string(d));
  tree.AddItem(*sum, FRegion->Items().Item(0), 2);
  TTreeAxis axis;
  axis.SetTreeSum(tree.FindSum("L1"));
  axis.Fill(FAll);
  ASSERT_EQ(axis.Count(), kDepth + 1);
  EXPECT_EQ(axis.MaxLevel(), kDepth);
  EXPECT_EQ(axis.Values().back().Format(""), "A");
  std::vector<TStorageTreeValue> values(static_cast<std::size_t>(kDepth + 1), TStorageTreeValue{{0.0}, {""}});
  // The item's factor of 2 is the single one set in the chain, so 1.5 must arrive at the first row
  // as 3.0.
  values.back() = {{1.5}, {""}};
  axis.Values().back().Empty = false;
  CarryTreeValues(axis, values);
  EXPECT_EQ(values.front().Doubles[0], 3.0);
  // F does not stand in this tree, so no item row remains and the whole chain of sums has to be
  // pruned, down to no rows at all.
  std::vector<std::int32_t> none{1005};
  axis.Fill(FAll, &none);
  axis.DeleteEmptySums();
  EXPECT_EQ(axis.Count(), 0);
}

// The walk over the records with filters that skip, against a plain loop over every record;
// one thread against several.
TEST_F(TreeAxisTest, ConsolidationMatchesAPlainLoopOnEveryPath) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("c" + std::to_string(i));
  dimensions::TDimension* customer = AddDimension("Customer", names);
  dimensions::TDimension* month = AddDimension("Period", {"p0", "p1", "p2", "p3", "p4", "p5"});
  TStorage store;
  // The order in which dimensions are added fixes the places in a record's key: region, customer,
  // period. The keys written below and the dims list must follow it.
  store.AddDimension(FRegion->Number());
  store.AddDimension(customer->Number());
  store.AddDimension(month->Number());
  store.AddDouble("Value");
  store.AddString("Note");
  std::mt19937 random(7);
  // There are just 6 * 40 * 6 = 1440 possible keys, so the writes hit the same keys many times.
  // The plain loop therefore reads the records back from the store instead of adding up what was
  // written.
  for (int i = 0; i < 60000; ++i) {
    const std::int32_t key[3] = {1000 + static_cast<std::int32_t>(random() % 6),
                                 1000 + static_cast<std::int32_t>(random() % 40),
                                 1000 + static_cast<std::int32_t>(random() % 6)};
    const TStorageDouble d{0, static_cast<double>(random() % 1000) / 4.0 - 100};
    const TStorageString s{0, random() % 5 == 0 ? std::string("n") : std::string()};
    store.SetRecord(key, std::span(&d, 1), std::span(&s, 1));
  }
  const std::vector<dimensions::TDimension*> dims{FRegion, customer, month};
  // The first three columns read the same number field under different rules, the first by the
  // default sum. Numbers and texts are counted separately in the result, so the fourth column is
  // found at Strings[0], not at index 3.
  std::vector<TTreeColumn> columns(4);
  columns[0].Field = 0;
  columns[1].Field = 0;
  columns[1].Rule = ruMax;
  columns[2].Field = 0;
  columns[2].Rule = ruCount;
  columns[3].IsString = true;
  columns[3].Field = 0;
  core::TCommand command(core::cfTCP);
  struct Filter {
    std::vector<int> Customers, Periods;
  };
  for (const Filter& f : {Filter{{}, {}}, Filter{{3, 17, 39}, {}}, Filter{{}, {1, 4}}, Filter{{0, 5, 6, 7}, {0, 5}}}) {
    for (const bool threads : {false, true}) {
      TStorageItemsFilter items(command, *FList, dims);
      // Items of one dimension widen the choice and the two dimensions narrow each other: a record
      // passes if its customer is any of those listed and its period as well. An empty list leaves
      // its dimension unfiltered. LoadAndOptimize follows once the items are in.
      for (int c : f.Customers) ASSERT_TRUE(items.AddItems({customer->Items().Item(c)}));
      for (int p : f.Periods) ASSERT_TRUE(items.AddItems({month->Items().Item(p)}));
      items.LoadAndOptimize();
      const TTreeSource source{&store, &dims, FList, &items, nullptr, 0, FRegion};
      // The slots leave out 1002 and 1004, so records of those regions must not end up in another
      // slot. The values and found flags come back in slot order.
      const std::vector<std::int32_t> slots{1000, 1001, 1003, 1005};
      std::vector<TStorageTreeValue> values;
      std::vector<char> found;
      ConsolidateTreeItems(source, slots, columns, threads, values, found);
      // The plain loop.
      std::map<int, double> sum, max, count;
      std::map<int, std::string> note;
      for (std::int32_t ch = 0; ch < store.ChunksCount(); ++ch) {
        const TStorageChunk& chunk = store.Chunk(ch);
        for (std::int32_t r = 0; r < chunk.Count; ++r) {
          const std::int32_t* key = chunk.Key(r, 3);
          // The filter lists hold indexes and the keys hold item numbers, hence the 1000 taken off
          // before the search.
          auto in = [](const std::vector<int>& iList, int iNumber) {
            return iList.empty() || std::find(iList.begin(), iList.end(), iNumber - 1000) != iList.end();
          };
          if (!in(f.Customers, key[1]) || !in(f.Periods, key[2])) continue;
          const double v = chunk.Doubles[0][static_cast<std::size_t>(r)];
          // The count is still 0 at a region's first record, which makes that value the starting
          // maximum. Raising the count earlier would let the map's default 0 win over negative
          // values.
          max[key[0]] = count[key[0]] == 0 ? v : std::max(max[key[0]], v);
          sum[key[0]] += v;
          count[key[0]] += 1;
          AddTreeText(note[key[0]], chunk.Strings[0][static_cast<std::size_t>(r)]);
        }
      }
      for (std::size_t s = 0; s < slots.size(); ++s) {
        const int n = slots[s];
        EXPECT_EQ(found[s] != 0, count[n] > 0) << n;
        EXPECT_NEAR(values[s].Doubles[0], sum[n], 1e-9) << n;
        EXPECT_EQ(values[s].Doubles[1], max[n]) << n;
        EXPECT_EQ(values[s].Doubles[2], count[n]) << n;
        EXPECT_EQ(values[s].Strings[0], note[n]) << n;
      }
      const std::vector<std::int32_t> occurring = OccurringTreeItems(source);
      std::vector<std::int32_t> expected;
      // Reading count[n] above adds an entry of 0 for a slot without records, so those are skipped
      // here. The map runs in ascending order, which means the occurring items must come sorted
      // too, and they include regions outside the slots.
      for (const auto& [n, c] : count)
        if (c > 0) expected.push_back(n);
      EXPECT_EQ(occurring, expected);
    }
  }
}

// A grouped column's least, greatest and first values come from the records of its groups
// alone: a record outside them, read first, leaves no 0 behind.
TEST_F(TreeAxisTest, AGroupedColumnStartsAtTheFirstRecordOfItsGroups) {
  dimensions::TDimension* month = AddDimension("Month", {"m0", "m1"});
  TStorage store;
  store.AddDimension(FRegion->Number());
  store.AddDimension(month->Number());
  store.AddDouble("Value");
  auto set = [&store](std::int32_t iRegion, std::int32_t iMonth, double iValue) {
    const std::int32_t key[2] = {iRegion, iMonth};
    const TStorageDouble d{0, iValue};
    store.SetRecord(key, std::span(&d, 1), {});
  };
  // A: 5 outside the group (m0), 10 in it; B: -1 outside, -3 in it; C: only outside.
  set(1000, 1000, 5);
  set(1000, 1001, 10);
  set(1001, 1000, -1);
  set(1001, 1001, -3);
  set(1002, 1000, 7);
  const std::vector<dimensions::TDimension*> dims{FRegion, month};
  std::vector<TTreeColumn> columns(3);
  // The group test sees the whole key; place 1 is the month, and 1001 is m1.
  const auto inGroup = [](const std::int32_t* iKey) { return iKey[1] == 1001; };
  const TRule rules[] = {ruMin, ruMax, ruCount};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    columns[c].Field = 0;
    columns[c].Rule = rules[c];
    columns[c].Groups = inGroup;
  }
  core::TCommand command(core::cfTCP);
  TStorageItemsFilter items(command, *FList, dims);
  items.LoadAndOptimize();
  const TTreeSource source{&store, &dims, FList, &items, nullptr, 0, FRegion};
  std::vector<TStorageTreeValue> values;
  std::vector<char> found;
  ConsolidateTreeItems(source, {1000, 1001, 1002}, columns, false, values, found);
  ASSERT_EQ(values.size(), std::size_t{3});
  // For A, taking in the 5 would give a least value of 5 and a count of 2. For B, a leftover 0
  // would win as greatest over -3, and so would the -1 from outside. C has no record in the group
  // and keeps zeros.
  EXPECT_EQ(values[0].Doubles, (std::vector<double>{10, 10, 1}));
  EXPECT_EQ(values[1].Doubles, (std::vector<double>{-3, -3, 1}));
  EXPECT_EQ(values[2].Doubles, (std::vector<double>{0, 0, 0}));
}

// Several threads give the rows of one thread bit for bit.
TEST_F(TreeAxisTest, ParallelConsolidationEqualsTheSinglePath) {
  TStorage store;
  store.AddDimension(FRegion->Number());
  std::vector<std::string> names;
  for (int i = 0; i < 30000; ++i) names.push_back("k" + std::to_string(i));
  dimensions::TDimension* other = AddDimension("Other", names);
  store.AddDimension(other->Number());
  store.AddDouble("Value");
  std::mt19937 random(11);
  for (int i = 0; i < 150000; ++i) {
    const std::int32_t key[2] = {1000 + static_cast<std::int32_t>(random() % 6),
                                 1000 + static_cast<std::int32_t>(random() % 30000)};
    // Most sevenths have no exact binary form, so adding them in another order can change the last
    // bits. This is what gives the exact comparison at the end its force.
    const TStorageDouble d{0, static_cast<double>(random() % 100000) / 7.0};
    store.SetRecord(key, std::span(&d, 1), {});
  }
  const std::vector<dimensions::TDimension*> dims{FRegion, other};
  core::TCommand command(core::cfTCP);
  TStorageItemsFilter items(command, *FList, dims);
  items.LoadAndOptimize();
  const TTreeSource source{&store, &dims, FList, &items, nullptr, 0, FRegion};
  std::vector<TTreeColumn> columns(1);
  columns[0].Field = 0;
  const std::vector<std::int32_t> slots{1000, 1001, 1002, 1003, 1004, 1005};
  std::vector<TStorageTreeValue> single, parallel;
  std::vector<char> found;
  bool used = false;
  ConsolidateTreeItems(source, slots, columns, false, single, found, &used);
  EXPECT_FALSE(used);
  ConsolidateTreeItems(source, slots, columns, true, parallel, found, &used);
  // With one processor, or 0 when the number is unknown, no use of threads is demanded, but the
  // results must still be equal.
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_TRUE(used);
  }
  for (std::size_t s = 0; s < slots.size(); ++s) EXPECT_EQ(single[s].Doubles[0], parallel[s].Doubles[0]) << s;
}

}  // namespace
}  // namespace zelq::tables
