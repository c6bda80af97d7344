// The join design: the SQL of every sample design against its golden file, the lenient reading
// of the stored blocks, and the editor's row operations with their invariants.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "JoinCases.h"

using namespace zelq::sqljoin;

namespace {

std::string Text(const TLines& iLines) {
  std::string text;
  for (const std::string& line : iLines) text += line + "\n";
  return text;
}

TJoinField F(const std::string& iTable, const std::string& iField) {
  TJoinField f;
  f.Table = iTable;
  f.Field = iField;
  return f;
}

}  // namespace

class JoinGoldenTest : public testing::TestWithParam<cases::TJoinCase> {};

TEST_P(JoinGoldenTest, BuildsTheGoldenSQL) {
  const cases::TJoinCase& c = GetParam();
  const TLines sql = c.Design.BuildSQL();
  // ZELQ_WRITE_GOLDEN=1 writes the files anew, to be read over before they are committed.
  if (std::getenv("ZELQ_WRITE_GOLDEN")) std::ofstream(cases::GoldenPath(c.Name), std::ios::binary) << Text(sql);
  EXPECT_EQ(Text(cases::GoldenLines(c.Name)), Text(sql));
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinGoldenTest, testing::ValuesIn(cases::JoinCases()),
                         [](const auto& iInfo) { return iInfo.param.Name; });

TEST(JoinSQL, EmptyWithoutTablesOrFields) {
  TJoinDesign d;
  d.AddField(F("Orders", "Id"));
  EXPECT_TRUE(d.BuildSQL().empty());
  d.Fields.clear();
  d.AddTable({"Orders"});
  EXPECT_TRUE(d.BuildSQL().empty());
  // A field of a table not on the canvas has no alias letter.
  d.AddField(F("Elsewhere", "Id"));
  EXPECT_EQ(Text(d.BuildSQL()), "SELECT\n  Id\nFROM Orders A\n");
}

TEST(JoinSQL, AliasLettersCountLikeColumns) {
  const std::pair<int, const char*> letters[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {28, "AB"}, {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
  for (const auto& [position, text] : letters) EXPECT_EQ(AliasLetters(position), text) << position;
}

struct TReadCase {
  const char* Name;
  TLines Lines;
  std::vector<TJoinTable> Tables;
};

class JoinReadTablesTest : public testing::TestWithParam<TReadCase> {};

TEST_P(JoinReadTablesTest, ReadsLeniently) { EXPECT_EQ(ReadTables(GetParam().Lines), GetParam().Tables); }

INSTANTIATE_TEST_SUITE_P(
    Blocks, JoinReadTablesTest,
    testing::Values(TReadCase{"TopNoInteger",
                              {"begin", "  Table=Orders", "  Top=ten", "  Left=30", "end"},
                              {{"Orders", "None", 10, 30}}},
                    TReadCase{"KeysAnyCaseValuesUntrimmed",
                              {" BEGIN ", " outerjoin = Left", "TABLE= Orders ", "  height=40", "  Width=x", " End"},
                              {{" Orders ", " Left", 10, 10, 40, -1}}},
                    TReadCase{"EmptyValueAndUnknownKeyIgnored",
                              {"begin", "  Table=A", "  OuterJoin=", "  Colour=Red", "no equals sign", "=Right", "end"},
                              {{"A"}}},
                    TReadCase{"WithoutEndDropped", {"begin", "  Table=A", "end", "begin", "  Table=B"}, {{"A"}}},
                    // Without "begin" the values of the last block stay and are applied again.
                    TReadCase{"ValuesCarryOver",
                              {"begin", "  Table=A", "  Top=50", "end", "  Table=B", "end"},
                              {{"A", "None", 50}, {"B", "None", 50}}},
                    TReadCase{"BeginResets", {"begin", "  Table=A", "  Top=50", "begin", "end"}, {{""}}}),
    [](const auto& iInfo) { return std::string(iInfo.param.Name); });

TEST(JoinRead, FieldsAndJoinsRoundTrip) {
  std::vector<TJoinField> fields = {{"Orders", "Id", "", "Field", "Asc", true, false, ""},
                                    {"Customers", "Name", "Customer Name", "Max", "Desc", false, true, "> 4"}};
  std::vector<TJoinLink> joins = {{"Customers", "Id", "Orders", "CustomerId"}};
  std::vector<TJoinTable> tables = {{"Orders", "None", 16, 32, 200, 150}, {"dbo.Customers", "Full", 40, 60}};
  EXPECT_EQ(ReadFields(WriteFields(fields)), fields);
  EXPECT_EQ(ReadJoins(WriteJoins(joins)), joins);
  EXPECT_EQ(ReadTables(WriteTables(tables)), tables);
  EXPECT_EQ(Text(WriteJoins(joins)),
            "begin\n  TableA=Customers\n  FieldA=Id\n  TableB=Orders\n  FieldB=CustomerId\nend\n");
  EXPECT_EQ(WriteFields(fields)[6], "  Visible=True");
  // An empty Visible value is ignored, so the field stays visible; only TextToBool's texts are true.
  const auto read = ReadFields(
      {"begin", "  Field=A", "  Visible=", "  Invert=yes", "end", "begin", "  Field=B", "  Visible=maybe", "end"});
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].Visible);
  EXPECT_TRUE(read[0].Invert);
  EXPECT_FALSE(read[1].Visible);
}

TEST(JoinDesignRows, LoadNormalisesAndTogglesJoins) {
  const TLines join = {"begin", "  TableA=Orders", "  FieldA=CustomerId", "  TableB=customers", "  FieldB=Id", "end"};
  TLines twice = join;
  twice.insert(twice.end(), join.begin(), join.end());
  TJoinDesign d;
  d.Load({}, {}, join, {});
  ASSERT_EQ(d.Joins.size(), 1u);
  EXPECT_EQ(d.Joins[0], (TJoinLink{"customers", "Id", "Orders", "CustomerId"}));
  d.Load({}, {}, twice, {});
  EXPECT_TRUE(d.Joins.empty());
  // Loaded tables: the first is never outer-joined, and one at the place of another moves on.
  d.Load(WriteTables({{"A", "Left"}, {"B", "Right"}, {"a", "Full"}}), {}, {}, {});
  ASSERT_EQ(d.Tables.size(), 2u);
  EXPECT_EQ(d.Tables[0].OuterJoin, "None");
  EXPECT_EQ(d.Tables[1].OuterJoin, "Right");
  EXPECT_EQ(d.Tables[1].Top, 26);
  EXPECT_EQ(d.Tables[1].Left, 26);
}

TEST(JoinDesignRows, TablesKeepTheFirstInnerAndTakeTheirRowsAlong) {
  TJoinDesign d;
  EXPECT_TRUE(d.AddTable({"Orders"}));
  EXPECT_TRUE(d.AddTable({"Customers", "Left"}));
  EXPECT_TRUE(d.AddTable({"Refunds", "Full"}));
  EXPECT_FALSE(d.AddTable({" orders "}));
  d.ExchangeTables(1, 0);
  EXPECT_EQ(d.Tables[0].Table, "Customers");
  EXPECT_EQ(d.Tables[0].OuterJoin, "None");
  d.ExchangeTables(0, 7);
  EXPECT_EQ(d.Tables[0].Table, "Customers");

  EXPECT_EQ(d.AddFields("Orders", {"Id", "Amount"}), 1);
  EXPECT_EQ(d.AddFields("ORDERS", {"id", "Date"}), 2);
  EXPECT_EQ(d.AddFields("Orders", {"Date"}), -1);
  d.AddField(F("Customers", "Name"));
  EXPECT_EQ(d.FindField(" customers", "NAME "), 3);
  EXPECT_EQ(d.AddJoin({"Orders", "CustomerId", "Customers", "Id"}), 0);
  EXPECT_EQ(d.AddJoin({"Refunds", "OrderId", "Orders", "Id"}), 1);
  EXPECT_EQ(d.Joins[1].TableA, "Orders");
  EXPECT_TRUE(d.FindJoin("refunds"));
  EXPECT_TRUE(d.FindJoin("Orders", "customerid"));
  EXPECT_FALSE(d.FindJoin("Orders", "Amount"));
  EXPECT_EQ(d.FindJoin("Orders", "Id", "Refunds", "OrderId"), 1);
  EXPECT_EQ(d.FindJoin("Refunds", "OrderId", "Orders", "Id"), -1);
  EXPECT_FALSE(d.SomeTableNotJoined());

  d.DeleteTable(" customers ");
  EXPECT_EQ(d.Tables.size(), 2u);
  EXPECT_EQ(d.Tables[0].Table, "Orders");
  EXPECT_EQ(d.Tables[0].OuterJoin, "None");
  EXPECT_EQ(d.Fields.size(), 3u);
  ASSERT_EQ(d.Joins.size(), 1u);
  d.DeleteTable("Refunds");
  EXPECT_TRUE(d.Joins.empty());
  EXPECT_FALSE(d.SomeTableNotJoined());
  d.AddTable({"Refunds"});
  EXPECT_TRUE(d.SomeTableNotJoined());
}

TEST(JoinDesignRows, AddJoinExchangesEqualNamesOnce) {
  TJoinDesign d;
  d.AddJoin({"Staff", "Boss", "staff", "Id"});
  ASSERT_EQ(d.Joins.size(), 1u);
  EXPECT_EQ(d.Joins[0], (TJoinLink{"staff", "Id", "Staff", "Boss"}));
  // Equal names are always exchanged, so the other direction is a join of its own and the same
  // drag again removes the first.
  d.AddJoin({"staff", "Id", "Staff", "Boss"});
  ASSERT_EQ(d.Joins.size(), 2u);
  EXPECT_EQ(d.Joins[1], (TJoinLink{"Staff", "Boss", "staff", "Id"}));
  d.AddJoin({"Staff", "Boss", "staff", "Id"});
  ASSERT_EQ(d.Joins.size(), 1u);
  EXPECT_EQ(d.Joins[0].TableA, "Staff");
}

TEST(JoinDesignRows, JoinLinesEndEachLineWithCrLf) {
  EXPECT_EQ(JoinLines({"SELECT", "  A.Id"}), "SELECT\r\n  A.Id\r\n");
  EXPECT_EQ(JoinLines({}), "");
}
