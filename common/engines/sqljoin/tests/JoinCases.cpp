#include "JoinCases.h"

#include <fstream>

namespace zelq::sqljoin::cases {

namespace {

TJoinField Field(const std::string& iTable, const std::string& iField, const std::string& iKind = "Field",
                 const std::string& iOrder = "None", const std::string& iAlias = "") {
  TJoinField f;
  f.Table = iTable;
  f.Field = iField;
  f.Kind = iKind;
  f.Order = iOrder;
  f.Alias = iAlias;
  return f;
}

TJoinDesign Design(std::initializer_list<std::pair<const char*, const char*>> iTables, const std::string& iEscape) {
  TJoinDesign d;
  for (const auto& [table, outer] : iTables) {
    TJoinTable t;
    t.Table = table;
    d.AddTable(t);
    d.Tables.back().OuterJoin = outer;
  }
  d.Options.EscapeChars = iEscape;
  return d;
}

// Orders with Customers left-joined, the order id ascending, the customer's name and the sum.
TJoinDesign Worked(const std::string& iEscape) {
  TJoinDesign d = Design({{"Orders", "None"}, {"Customers", "Left"}}, iEscape);
  d.AddField(Field("Orders", "Id", "Field", "Asc"));
  d.AddField(Field("Customers", "Name", "Field", "None", "Customer Name"));
  d.AddField(Field("Orders", "Amount", "Sum"));
  d.AddJoin({"Orders", "CustomerId", "Customers", "Id"});
  return d;
}

}  // namespace

std::vector<std::string> SampleStatements() {
  return {"CREATE TABLE \"Customers\" (\"Id\" INTEGER, \"Name\" VARCHAR(40))",
          "CREATE TABLE \"Orders\" (\"Id\" INTEGER, \"CustomerId\" INTEGER, \"Amount\" INTEGER)",
          "INSERT INTO \"Customers\" VALUES (1, 'Anna'), (2, 'Bert'), (3, 'Cleo')",
          "INSERT INTO \"Orders\" VALUES (10, 1, 5), (11, 1, 7), (12, 2, 4), (13, 9, 6), (14, 3, 8)"};
}

std::vector<TJoinCase> JoinCases() {
  std::vector<TJoinCase> cases;
  const std::vector<std::string> workedRows = {"10|Anna|5", "11|Anna|7", "12|Bert|4", "13|<null>|6", "14|Cleo|8"};
  cases.push_back({"worked", Worked("SquareBrackets"), kSQLite, workedRows});
  cases.push_back({"worked_quotes", Worked("Quotes"), kSQLite | kPostgres, workedRows});
  {
    TJoinDesign d = Worked("Quotes");
    for (TJoinField& f : d.Fields) f.Visible = false;
    cases.push_back({"no_visible_field", d, 0, {}});
  }
  {
    // Only plain fields: the group items are collected, yet no GROUP BY is written.
    TJoinDesign d = Design({{"Orders", "None"}, {"Customers", "None"}}, "Quotes");
    d.AddField(Field("Customers", "Name", "Field", "Asc"));
    d.AddField(Field("Orders", "Amount", "Field", "Desc"));
    d.AddJoin({"Customers", "Id", "Orders", "CustomerId"});
    cases.push_back({"fields_only", d, kSQLite | kPostgres, {"Anna|7", "Anna|5", "Bert|4", "Cleo|8"}});
  }
  {
    // A name holding a double quote is taken as it stands; without escaping the blanks of an
    // alias go.
    TJoinDesign d = Design({{"Orders", "None"}}, "None");
    d.AddField(Field("Orders", "\"Id\"", "Field", "Asc"));
    d.AddField(Field("Orders", "Amount", "Field", "None", "Net Sales"));
    d.Fields.back().Invert = true;
    d.Fields.back().Filter = "> 5\r\n\r\n  < 8  ";
    cases.push_back({"no_escaping", d, kSQLite, {"11|-7", "13|-6"}});
  }
  {
    // The filter of the left-joined table belongs to its ON clause: orders keep their rows.
    TJoinDesign d = Worked("Quotes");
    d.Fields[1].Filter = "<> 'Anna'";
    cases.push_back({"filter_outer",
                     d,
                     kSQLite | kPostgres,
                     {"10|<null>|5", "11|<null>|7", "12|Bert|4", "13|<null>|6", "14|Cleo|8"}});
  }
  {
    TJoinDesign d = Design({{"Orders", "None"}, {"Customers", "Right"}}, "SquareBrackets");
    d.AddField(Field("Orders", "Id"));
    d.AddField(Field("Customers", "Id", "Avg"));
    cases.push_back({"outer_without_condition", d, 0, {}});
  }
  {
    // Aggregates with conditions, a hidden grouped field, distinct and bracketed tables.
    TJoinDesign d = Design({{"Customers", "None"}, {"Orders", "None"}}, "Quotes");
    d.Options.Distinct = true;
    d.AddField(Field("Customers", "Name", "Field", "Asc"));
    d.AddField(Field("Orders", "Amount", "Sum", "None", "Total"));
    d.Fields.back().Filter = "> 4";
    d.AddField(Field("Orders", "Id", "CountDistinct", "Desc"));
    d.AddField(Field("Orders", "Amount", "Max"));
    d.Fields.back().Invert = true;
    d.Fields.back().Filter = "< -1";
    d.AddField(Field("Orders", "Id", "Field"));
    d.Fields.back().Visible = false;
    d.Fields.back().Filter = ">= 11";
    d.AddField(Field("Orders", "Amount", "Min"));
    d.AddField(Field("Orders", "Amount", "Count"));
    d.AddJoin({"Orders", "CustomerId", "Customers", "Id"});
    cases.push_back({"aggregates", d, kSQLite | kPostgres, {"Anna|7|1|-7|7|1", "Cleo|8|1|-8|8|1"}});
  }
  {
    // Two outer-joined tables: the condition between them goes to the later one's clause.
    TJoinDesign d = Design({{"Orders", "None"}, {"Customers", "Left"}, {"Refunds", "Full"}}, "SquareBrackets");
    d.Options.FromBrackets = true;
    d.AddField(Field("Orders", "Id"));
    d.AddJoin({"Orders", "CustomerId", "Customers", "Id"});
    d.AddJoin({"Refunds", "CustomerId", "Customers", "Id"});
    d.AddJoin({"Orders", "Id", "Refunds", "OrderId"});
    cases.push_back({"two_outer", d, 0, {}});
  }
  {
    // The 27th table is AA, which sorts before B when the sides of a join are put in order.
    TJoinDesign d;
    d.Options.EscapeChars = "None";
    for (int i = 1; i <= 27; ++i) d.AddTable({"T" + std::to_string(i), "None"});
    d.AddField(Field("T2", "X"));
    d.AddJoin({"T2", "X", "T27", "Y"});
    cases.push_back({"alias_aa", d, 0, {}});
  }
  {
    // Schema and table are quoted apart; a field with a dot is one name; a closing bracket
    // inside a name is doubled.
    TJoinDesign d = Design({{"dbo.Orders", "None"}, {"Odd]Name", "Left"}}, "SquareBrackets");
    d.AddField(Field("dbo.Orders", "x.y"));
    d.AddField(Field("Odd]Name", "a]b", "Field", "None", "c]d"));
    d.AddJoin({"dbo.Orders", "Id", "Odd]Name", "Id"});
    cases.push_back({"schema_and_escapes", d, 0, {}});
  }
  return cases;
}

std::string GoldenPath(const std::string& iName) { return std::string(ZELQ_SQLJOIN_GOLDEN) + "/" + iName + ".sql"; }

TLines GoldenLines(const std::string& iName) {
  TLines lines;
  std::ifstream file(GoldenPath(iName), std::ios::binary);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zelq::sqljoin::cases
