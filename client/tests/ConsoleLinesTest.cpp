/*
 * Compares the command texts that the console offers for a tree node with their exact wording,
 * line breaks included. ConsoleTemplate picks a text by menu entry and node kind and puts in the
 * names of the node, its owner and the owner's owner; an unknown pair gives an empty text. Further
 * functions sort kinds into headers and objects, lay out a command's parameters and turn a number
 * of decimals into a format.
 */
#include <gtest/gtest.h>

#include "zelq/client/ConsoleLines.h"

namespace zelq::client {
namespace {

// Node "N" owned by "O", itself owned by "P"; each row: entry, kind, the template's lines.
TEST(ConsoleLines, TemplatesByEntryAndKind) {
  struct TCase {
    const char* Item;
    const char* Kind;
    const char* Text;
  };
  // How far up the names reach depends on the kind. A Subtree needs all three, P as dimension, O
  // as tree and N as itself; a String needs its table O; a Table needs N alone. Empty brackets are
  // left for the user to fill. The record limit differs as well: 10000 for a table, 100000 for a
  // subtable.
  const TCase cases[] = {
      {"New", "HeaderCalculations", "CREATE CALCULATION\r\nCALCULATION=[]\r\n"},
      {"New", "HeaderDimensionsFixed", "CREATE DIMENSION\r\nDIMENSION=[]\r\n"},
      {"New", "HeaderScripts", "CREATE SCRIPT\r\nSCRIPT=[]\r\nLANGUAGE=[]\r\n"},
      {"New", "HeaderTables", "CREATE TABLE\r\nTABLE=[]\r\nDIMENSION=[]\r\nDOUBLE=[]\r\nSTRING=[]\r\n"},
      {"Edit", "Distribution", "EDIT DISTRIBUTION\r\nDIMENSION=[O]\r\nDISTRIBUTION=[N]\r\nNAME=[]\r\n"},
      {"Edit", "String", "EDIT TABLE STRING\r\nTABLE=[O]\r\nSTRING=[N]\r\nNAME=[]\r\n"},
      {"Edit", "Subtree", "EDIT SUBTREE\r\nDIMENSION=[P]\r\nTREE=[O]\r\nSUBTREE=[N]\r\nNAME=[]\r\n"},
      {"Clean", "Table", "CLEAN TABLE\r\nTABLE=[N]\r\n"},
      {"Empty", "Dimension", "CLEAR DIMENSION\r\nDIMENSION=[N]\r\n"},
      {"Delete", "String", "DELETE TABLE STRING\r\nTABLE=[O]\r\nSTRING=[N]\r\n"},
      {"Delete", "Double", "DELETE TABLE DOUBLE\r\nTABLE=[O]\r\nDOUBLE=[N]\r\n"},
      {"Items", "Subtree", "SHOW SUBTREE ITEMS\r\nDIMENSION=[P]\r\nTREE=[O]\r\nSUBTREE=[N]\r\n"},
      {"Records", "Table", "SHOW RECORDS\r\nTABLE=[N]\r\nMAXRECORDS=10000\r\n"},
      {"Records", "Subtable", "SHOW RECORDS\r\nTABLE=[O]\r\nSUBTABLE=[N]\r\nMAXRECORDS=100000\r\n"},
      {"Summary", "Subtable", "CONSOLIDATE RECORDS\r\nTABLE=[O]\r\nSUBTABLE=[N]\r\nMAXRECORDS=100000\r\n"},
      {"Run", "Script", "RUN SCRIPT\r\nSCRIPT=[N]\r\nDOUBLEINPUT1=\r\nSTRINGINPUT1=\r\n"},
      // Entries a kind does not offer, and kinds the console does not know, give nothing.
      {"New", "Table", ""},
      {"Clean", "Tree", ""},
      {"Records", "Dimension", ""},
      {"Run", "Table", ""},
      {"Edit", "HeaderTables", ""},
      {"Edit", "table", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConsoleTemplate(c.Item, c.Kind, "N", "O", "P"), c.Text) << c.Item << " " << c.Kind;
}

TEST(ConsoleLines, EveryObjectKindHasEditAndDeleteAndHeadersOnlyNew) {
  for (const char* kind : {"Calculation", "Dimension", "Distribution", "Double", "Script", "String", "Subtable",
                           "Subtree", "Table", "Tree"}) {
    // Header kinds are console kinds too, so IsConsoleNodeKind alone does not tell the groups
    // apart; both functions are checked for each kind.
    EXPECT_TRUE(IsConsoleNodeKind(kind));
    EXPECT_FALSE(IsHeaderNodeKind(kind));
    EXPECT_NE(ConsoleTemplate("Edit", kind, "N", "O", "P"), "") << kind;
    EXPECT_NE(ConsoleTemplate("Delete", kind, "N", "O", "P"), "") << kind;
    EXPECT_EQ(ConsoleTemplate("New", kind, "N", "O", "P"), "") << kind;
  }
  for (const char* kind : {"HeaderCalculations", "HeaderDimensions", "HeaderDimensionsCustom", "HeaderDimensionsFixed",
                           "HeaderScripts", "HeaderTables"}) {
    EXPECT_TRUE(IsConsoleNodeKind(kind));
    EXPECT_TRUE(IsHeaderNodeKind(kind));
    for (const auto& item : ConsoleTemplateItems())
      EXPECT_EQ(ConsoleTemplate(item, kind, "N", "O", "P").empty(), item != "New") << item << " " << kind;
  }
  EXPECT_FALSE(IsConsoleNodeKind("Item"));
  EXPECT_FALSE(IsConsoleNodeKind(""));
}

TEST(ConsoleLines, NamesAreWrittenAsTheyAreEvenWhenTheyLookLikePlaceholders) {
  // Names are put in without a second pass over the result. If the owner's name Time {N} were
  // searched again, its {N} would turn into the node's name.
  EXPECT_EQ(ConsoleTemplate("Edit", "Tree", "{O} tree", "Time {N}", "x"),
            "EDIT TREE\r\nDIMENSION=[Time {N}]\r\nTREE=[{O} tree]\r\nNAME=[]\r\n");
  // Empty owner names do no harm here, because the text for a table uses the node's name alone.
  EXPECT_EQ(ConsoleTemplate("Delete", "Table", "Umsätze", "", ""), "DELETE TABLE\r\nTABLE=[Umsätze]\r\n");
}

TEST(ConsoleLines, ParameterListMarksNeededParameters) {
  // Needed, Name and needed both mark a parameter, so the word counts in any case and with more
  // text behind it. Other descriptions leave the value empty after the equals sign.
  EXPECT_EQ(
      CommandParameterText("CREATE DIMENSION",
                           {{"DIMENSION", "Needed, Name"}, {"DESCRIPTION", "Text"}, {"KIND", "needed"}, {"X", ""}}),
      "CREATE DIMENSION\r\nDIMENSION=[Needed]\r\nDESCRIPTION=\r\nKIND=[Needed]\r\nX=\r\n");
  EXPECT_EQ(CommandParameterText("ALIVE", {}), "ALIVE\r\n");
  // Unlike the other texts, this one has no line break at its end.
  EXPECT_EQ(ShowCommandText("SHOW ITEMS"), "SHOW COMMAND\r\nCOMMAND=[SHOW ITEMS]");
}

TEST(ConsoleLines, DecimalPlacesFormats) {
  // The entry is the number of places after the point: 2 gives two zeros. An empty entry and one
  // that is no number fall back to whole numbers.
  const std::pair<const char*, const char*> cases[] = {{"", "#,##0"},     {"0", "#,##0"},          {"1", "#,##0.0"},
                                                       {"2", "#,##0.00"}, {"8", "#,##0.00000000"}, {"x", "#,##0"}};
  for (const auto& [entry, format] : cases) EXPECT_EQ(DecimalPlacesFormat(entry), format) << entry;
}

}  // namespace
}  // namespace zelq::client
