// The imports' request lines and transfer text, as exact lines: the three requests with their
// mappings (columns by field position, unknown fields left out), ROUND's clamp, the tree split
// and the values that could break a line.
#include "zelq/client/DatasetImportLines.h"

#include <gtest/gtest.h>

using namespace zelq::client;

namespace {

// Positions count from one in the expected lines, so Code is COLUMN1, Name COLUMN2 and Date
// COLUMN3. Reordering this list changes the column numbers in the expectations below.
const std::vector<std::string> kFields{"Code", "Name", "Date"};

TEST(DatasetImportLines, Requests) {
  TDimensionImport dim;
  dim.Dimension = "Products";
  dim.EmptyItem = "Empty";
  // The lowercase "code" still finds Code and gives ITEM=[COLUMN1], so fields are looked up
  // without regard to case. "Missing" is not in kFields, and its mapping leaves no ATTRIBUTE line
  // behind.
  dim.Fields = {{"Item", "code"}, {"Caption1", "Name"}, {"Attribute", "Missing"}};
  TTableImport table;
  table.Table = "Sales";
  table.Round = 12;
  // Region maps to Code and is written as DIMENSION=[REGION].[COLUMN1], with the target name in
  // capitals. "Nope" names no field, so Month gets no line. EmptyItem is left unset on this import
  // and still yields EMPTYITEM=[].
  table.Dimensions = {{"Region", "Code"}, {"Month", "Nope"}};
  table.Fields = {{"Amount", "Date"}};
  TTreeImport tree;
  tree.Tree = "Products=Groups";
  tree.Top = "<Top>";
  tree.Fields = {{"Item", "Name"}, {"Parent", "Code"}};
  TTreeImport noTree;
  noTree.Tree = "Products";
  struct TCase {
    const char* Name;
    TLines Got, Expected;
  };
  // Got is computed while this table is being built, so the loop below just compares. The lines
  // are compared as whole vectors, which makes a missing, extra or reordered line fail as surely
  // as a wrong text.
  const TCase cases[] = {
      {"dimension: Date in the file but unmapped, an unknown field left out",
       ImportDimensionLines(dim, kFields, "Temp\\{G}.txt"),
       {"IMPORT DIMENSION", "ADJUST=True", "CLEAR=False", "CODING=[UTF8]", "DIMENSION=[Products]", "EMPTYITEM=[Empty]",
        "FIELDSEPARATOR=[Tabulator]", "FILE=[Temp\\{G}.txt]", "HEADERS=1", "QUOTED=False", "ITEM=[COLUMN1]",
        "CAPTION1=[COLUMN2]"}},
      {"table: round clamped to 8, dimensions before fields",
       ImportTableLines(table, kFields, "Temp\\{G}.txt"),
       {"IMPORT TABLE", "ADD=False", "ADJUST=True", "CLEAR=False", "CREATEITEMS=True", "CODING=[UTF8]", "TABLE=[Sales]",
        "EMPTYITEM=[]", "FIELDSEPARATOR=[Tabulator]", "FILE=[Temp\\{G}.txt]", "HEADERS=1", "QUOTED=False", "ROUND=8",
        "DIMENSION=[REGION].[COLUMN1]", "FIELD=[AMOUNT].[COLUMN3]"}},
      {"tree: split at the first =, TOP without brackets",
       ImportTreeLines(tree, kFields, "f"),
       {"IMPORT TREE", "ADJUST=True", "CODING=[UTF8]", "CREATEITEMS=True", "DIMENSION=[Products]", "EDITITEMS=False",
        "FIELDSEPARATOR=[Tabulator]", "FILE=[f]", "HEADERS=1", "IGNOREERRORS=False", "QUOTED=False", "TOP=<Top>",
        "TREE=[Groups]", "ITEM=[COLUMN2]", "PARENT=[COLUMN1]"}},
      {"tree without =: all of it the dimension",
       ImportTreeLines(noTree, {}, "f"),
       {"IMPORT TREE", "ADJUST=True", "CODING=[UTF8]", "CREATEITEMS=True", "DIMENSION=[Products]", "EDITITEMS=False",
        "FIELDSEPARATOR=[Tabulator]", "FILE=[f]", "HEADERS=1", "IGNOREERRORS=False", "QUOTED=False",
        "TOP=", "TREE=[]"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;
}

TEST(DatasetImportLines, RoundAndNames) {
  // Values from -1 to 8 pass through and the nearer bound replaces anything outside: 12 becomes 8,
  // -5 becomes -1, while -1 and 8 themselves stay.
  const std::pair<long long, int> rounds[] = {{12, 8}, {-5, -1}, {3, 3}, {-1, -1}, {8, 8}};
  for (auto [in, out] : rounds) EXPECT_EQ(ClampImportRound(in), out) << in;
  EXPECT_EQ(TransferFileName("{AB-CD}"), "Temp\\{AB-CD}.txt");
  // The tab separates target and field. A line without one is dropped, but a tab with nothing
  // after it keeps the mapping with an empty field.
  EXPECT_EQ(ParseImportMapping({"Item\tCode", "no tab", "Caption1\t"}),
            (std::vector<TImportMapping>{{"Item", "Code"}, {"Caption1", ""}}));
}

// A line break in a property value becomes a blank: it cannot add a request line.
TEST(DatasetImportLines, ValuesStayOnTheirLine) {
  TDimensionImport dim;
  // CR and LF together turn into one blank, not two, as the fifth line of the request shows.
  dim.Dimension = "A]\r\nDELETE DIMENSION";
  const TLines lines = ImportDimensionLines(dim, {}, "f");
  EXPECT_EQ(lines[4], "DIMENSION=[A] DELETE DIMENSION]");
  for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
}

TEST(DatasetImportLines, TransferText) {
  TCommandTable t;
  t.AddField({"Code", ftString});
  t.AddField({"Amount", ftDouble});
  t.AddField({"N", ftInteger});
  t.AddField({"B", ftBoolean});
  t.AddRecord({"a\tb", 2.5, std::int32_t(3), true});
  // Both nulls leave their column empty but keep its tab, hence three tabs between "line break"
  // and False. Without them the Boolean would slide into the Amount column. The CR LF inside the
  // text becomes a single blank for the same reason: it would otherwise start a new record.
  t.AddRecord({"line\r\nbreak", TValue(), TValue(), false});
  TCommandTable empty;
  // A field without records still gives the header line, and the file request then carries that
  // header as its single TEXT line.
  empty.AddField({"Only", ftString});
  struct TCase {
    const char* Name;
    TLines Got, Expected;
  };
  const TCase cases[] = {
      {"values, nulls empty, tabs and line breaks one blank",
       TransferLines(t),
       {"Code\tAmount\tN\tB", "a b\t2.5\t3\tTrue", "line break\t\t\tFalse"}},
      {"an empty dataset: the header alone", TransferLines(empty), {"Only"}},
      {"the file request",
       TransferFileRequest("Temp\\{G}.txt", empty),
       {"SET FILE", "FILE=[Temp\\{G}.txt]", "TEXT=Only"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;
}

}  // namespace
