// The calculation windows' requests as exact lines: the dimension list, the run, the steps and
// their filters; which rows a reply and an add give; the filter buttons' grid; and the
// ".filter" file against its golden copy.
#include "zelq/client/CalculationLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zelq/client/IniStore.h"

using namespace zelq::client;

namespace {

// Gives the ten caption lines of a step request, whatever is passed: a caption without a text
// becomes an empty pair of brackets, and texts after the tenth are dropped. Captions({"Eins"})
// gives CAPTION1=[Eins], then CAPTION2=[] to CAPTION10=[].
TLines Captions(const std::vector<std::string>& iTexts = {}) {
  TLines lines;
  for (std::size_t i = 0; i < 10; ++i)
    lines.push_back("CAPTION" + std::to_string(i + 1) + "=[" + (i < iTexts.size() ? iTexts[i] : "") + "]");
  return lines;
}

// The first list is taken by value, so the caller's lines stay as they are. Nested calls put head,
// captions and tail together in the order a step request needs.
TLines Join(TLines iA, const TLines& iB) {
  iA.insert(iA.end(), iB.begin(), iB.end());
  return iA;
}

}  // namespace

// Whole lists are compared, so a missing, extra or misplaced line fails a case. All requests are
// built while the table is initialised, before the first comparison.
TEST(CalculationLines, RequestsAreExactLines) {
  const struct {
    const char* Name;
    TLines Lines, Expected;
  } cases[] = {
      {"the list asked",
       CalculationDimensionsRequest("Budget"),
       {"SHOW CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}},
      {"an empty list sets only the head",
       SetCalculationDimensionsRequest("Budget", {}),
       {"SET CALCULATION DIMENSIONS", "CALCULATION=[Budget]"}},
      {"flags as Booleans in row order",
       SetCalculationDimensionsRequest("Budget", {{"Month", true, false}, {"Region", false, true}}),
       {"SET CALCULATION DIMENSIONS", "CALCULATION=[Budget]", "DIMENSION=[Month].[True].[False]",
        "DIMENSION=[Region].[False].[True]"}},
      {"a run without filters", RunCalculationRequest("Budget", {}), {"RUN CALCULATION", "CALCULATION=[Budget]"}},
      {"a run's items by button, an empty button adds nothing",
       RunCalculationRequest("Budget", {{"Region", {"North", "South"}}, {"Product", {}}, {"Month", {"2024-01"}}}),
       {"RUN CALCULATION", "CALCULATION=[Budget]", "FILTER=[Region].[North]", "FILTER=[Region].[South]",
        "FILTER=[Month].[2024-01]"}},
      {"a new step keeps the blanks typed", StepRequest(true, "Budget", "", {" Plan ", {"Eins"}, "Plan", true}),
       Join({"CREATE STEP", "CALCULATION=[Budget]", "STEP=[ Plan ]"},
            Join(Captions({"Eins"}), {"TABLE=[Plan]", "CREATERECORDS=True"}))},
      {"an edited step names the old and the new", StepRequest(false, "Budget", "Plan", {"Plan", {}, "", false}),
       Join({"EDIT STEP", "CALCULATION=[Budget]", "STEP=[Plan]", "NAME=[Plan]"},
            Join(Captions(), {"TABLE=[]", "CREATERECORDS=False"}))},
      {"up",
       MoveStepRequest("Budget", "Plan", true),
       {"MOVE STEP", "CALCULATION=[Budget]", "STEP=[Plan]", "DIRECTION=[UP]"}},
      {"down",
       MoveStepRequest("Budget", "Plan", false),
       {"MOVE STEP", "CALCULATION=[Budget]", "STEP=[Plan]", "DIRECTION=[DOWN]"}},
      {"the step's filters asked",
       StepFiltersRequest("Budget", "Plan"),
       {"SHOW STEP FILTERS", "CALCULATION=[Budget]", "STEP=[Plan]"}},
      {"a reset step's filters",
       SetStepFiltersRequest("Budget", "Plan", {{"Region", {}}}, {}),
       {"SET STEP FILTERS", "CALCULATION=[Budget]", "STEP=[Plan]"}},
      {"items, conversions after them, then the run dialog's dimensions",
       SetStepFiltersRequest("Budget", "Plan", {{"Region", {"North"}}, {"Year", {"2024"}}}, {"Product", "Month"}),
       {"SET STEP FILTERS", "CALCULATION=[Budget]", "STEP=[Plan]", "FILTER=[Region].[North]", "FILTER=[Year].[2024]",
        "DIMENSION=[Product]", "DIMENSION=[Month]"}},
  };
  // EXPECT goes on after a failure, so one run reports every failing case by its name.
  for (const auto& c : cases) EXPECT_EQ(c.Lines, c.Expected) << c.Name;
  // The text form puts a line feed between the lines and none after the last.
  EXPECT_EQ(CommandText(RunCalculationRequest("B", {{"R", {"N"}}})),
            "RUN CALCULATION\nCALCULATION=[B]\nFILTER=[R].[N]");
  // A UID line is left out of the text, while the lines around it keep their order.
  EXPECT_EQ(CommandText({"RUN CALCULATION", "UID=0123", "CALCULATION=[B]"}), "RUN CALCULATION\nCALCULATION=[B]");
}

// The kept rows follow the order of the listed dimensions, not that of the database: Region stays
// before Month. Their two flags are kept as well.
TEST(CalculationLines, ListedDimensionsAreTheDatabasesAndAddedOnce) {
  const std::vector<std::string> database{"Month", "Product", "Region"};
  // A dimension the database no longer has is left out; the database's spelling wins.
  EXPECT_EQ(KnownDimensions({{"region", true, false}, {"Colour", true, true}, {"MONTH", false, true}}, database),
            (std::vector<TCalculationDimension>{{"Region", true, false}, {"Month", false, true}}));
  int last = 0;
  // Traced: Month goes to row 1, "region" is already row 0, the second Month matches the one just
  // added, and Product goes to row 2. So last becomes 2, the row of the last dimension added.
  const auto rows = AddDimensions({{"Region", true, true}}, {"Month", "region", "Month", "Product"}, last);
  EXPECT_EQ(rows, (std::vector<TCalculationDimension>{{"Region", true, true}, {"Month"}, {"Product"}}));
  EXPECT_EQ(last, 2);
  // Nothing is added here, since MONTH matches Month in any case. last must then be set to -1 and
  // not keep the 2 of the call before.
  EXPECT_EQ(AddDimensions(rows, {"MONTH"}, last).size(), 3u);
  EXPECT_EQ(last, -1);
}

// Columns are the count up to six, rows the count divided by six and rounded up: 7 buttons need 6
// columns and 2 rows, 13 need 3 rows. No buttons give a grid of 0 by 0.
TEST(CalculationLines, ButtonsFillSixColumnsARow) {
  const struct { int Count, Columns, Rows; } cases[] = {{0, 0, 0}, {1, 1, 1}, {6, 6, 1}, {7, 6, 2}, {13, 6, 3}};
  for (const auto& c : cases) {
    const TButtonGrid g = FilterButtonGrid(c.Count);
    EXPECT_EQ(g.Columns, c.Columns) << c.Count;
    EXPECT_EQ(g.Rows, c.Rows) << c.Count;
  }
}

TEST(CalculationLines, StepFilterRecordsGoToTheirButtonsAndRows) {
  const std::vector<TStepFilterRecord> records{{"Item", "Region", "North", "Norden"},
                                               {"Item", "region", "South", "Sueden"},
                                               {"Item", "Region", "East", ""},
                                               {"Dimension", " month ", "", ""},
                                               {"item", "Region", "West", "x"}};
  // The dimension of an item compares exactly, the kind too.
  EXPECT_EQ(StepFilterItems(records, "Region"), (std::vector<std::string>{"North=Norden", "East="}));
  EXPECT_TRUE(StepFilterItems(records, "Product").empty());
  // A run dialog dimension compares trimmed and without regard to case.
  EXPECT_TRUE(StepAddsDimension(records, "Month"));
  // Region occurs in item records only, and those don't make it a dimension of the run dialog.
  EXPECT_FALSE(StepAddsDimension(records, "Region"));
}

TEST(CalculationLines, TheFilterFileMatchesItsGoldenCopy) {
  TIniStore file;
  WriteFilterFile(file, "Region", {"North=Norden", "South=Sueden"});
  WriteFilterFile(file, "Month", {"2024-01=January 2024"});
  // Opened as binary so that line ends reach the comparison unchanged; a text mode that translates
  // them would hide a difference.
  std::ifstream in(std::string(ZELQ_SOURCE_DIR) + "/client/tests/data/calculations/run.filter", std::ios::binary);
  // Stops the test here, as an unreadable golden file would otherwise be compared as empty text.
  ASSERT_TRUE(in.good());
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(file.Text(), golden.str());
  // A second store is filled from the golden text, so reading is checked apart from the store that
  // did the writing.
  TIniStore read;
  read.LoadText(golden.str());
  std::vector<std::string> lines;
  ASSERT_TRUE(read.SectionExists(FilterFileSection("Region")));
  EXPECT_EQ(FilterFileSection("Region"), "Filter__Region");
  ASSERT_TRUE(ReadFilterFile(read, "Region", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"North=Norden", "South=Sueden"}));
  // Another calculation's button without a section stays empty.
  EXPECT_FALSE(ReadFilterFile(read, "Product", lines));
  EXPECT_TRUE(lines.empty());
}
