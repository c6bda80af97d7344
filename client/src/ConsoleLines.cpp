/*
 * Produces the command texts that a console offers for a node of an object tree. ConsoleTemplate
 * looks up the row for a menu item and a node kind, and Fill puts the names of the node, its owner
 * and its owner's owner into the row's lines. The other functions test node kinds, list the menu
 * items, and write the text for a command's parameters, a SHOW COMMAND request and a decimal
 * number format. The tables are constant once built, and the functions keep no other state.
 */
#include "zelq/client/ConsoleLines.h"

#include <algorithm>
#include <array>

#include "TextRules.h"

namespace zelq::client {

namespace {

// A template line: "{N}" stands for the name, "{O}" for the owner, "{P}" for the owner's owner.
struct TTemplateRow {
  // Compared exactly, case included, with the item and kind that ConsoleTemplate gets. A row
  // serves every kind in its list.
  const char* Item;
  std::vector<const char*> Kinds;
  std::vector<const char*> Lines;
};

// Built on the first call and kept, so the reference stays valid. An item's word need not be the
// command's verb: "Empty" writes CLEAR, "Summary" writes CONSOLIDATE RECORDS. The New rows hold no
// placeholders, so the names passed in have no effect on them. A new item must also go into
// ConsoleTemplateItems, and a new kind into kNodeKinds.
const std::vector<TTemplateRow>& TemplateRows() {
  static const std::vector<TTemplateRow> rows = {
      {"New", {"HeaderCalculations"}, {"CREATE CALCULATION", "CALCULATION=[]"}},
      {"New",
       {"HeaderDimensions", "HeaderDimensionsCustom", "HeaderDimensionsFixed"},
       {"CREATE DIMENSION", "DIMENSION=[]"}},
      {"New", {"HeaderScripts"}, {"CREATE SCRIPT", "SCRIPT=[]", "LANGUAGE=[]"}},
      {"New", {"HeaderTables"}, {"CREATE TABLE", "TABLE=[]", "DIMENSION=[]", "DOUBLE=[]", "STRING=[]"}},
      {"Edit", {"Calculation"}, {"EDIT CALCULATION", "CALCULATION=[{N}]", "NAME=[]"}},
      {"Edit", {"Dimension"}, {"EDIT DIMENSION", "DIMENSION=[{N}]", "NAME=[]"}},
      {"Edit", {"Distribution"}, {"EDIT DISTRIBUTION", "DIMENSION=[{O}]", "DISTRIBUTION=[{N}]", "NAME=[]"}},
      {"Edit", {"Double"}, {"EDIT TABLE DOUBLE", "TABLE=[{O}]", "DOUBLE=[{N}]", "NAME=[]"}},
      {"Edit", {"Script"}, {"EDIT SCRIPT", "SCRIPT=[{N}]", "NAME=[]"}},
      {"Edit", {"String"}, {"EDIT TABLE STRING", "TABLE=[{O}]", "STRING=[{N}]", "NAME=[]"}},
      {"Edit", {"Subtable"}, {"EDIT SUBTABLE", "TABLE=[{O}]", "SUBTABLE=[{N}]", "NAME=[]"}},
      {"Edit", {"Subtree"}, {"EDIT SUBTREE", "DIMENSION=[{P}]", "TREE=[{O}]", "SUBTREE=[{N}]", "NAME=[]"}},
      {"Edit", {"Table"}, {"EDIT TABLE", "TABLE=[{N}]", "NAME=[]"}},
      {"Edit", {"Tree"}, {"EDIT TREE", "DIMENSION=[{O}]", "TREE=[{N}]", "NAME=[]"}},
      {"Clean", {"Dimension"}, {"CLEAN DIMENSION", "DIMENSION=[{N}]"}},
      {"Clean", {"Table"}, {"CLEAN TABLE", "TABLE=[{N}]"}},
      {"Empty", {"Dimension"}, {"CLEAR DIMENSION", "DIMENSION=[{N}]"}},
      {"Empty", {"Table"}, {"CLEAR TABLE", "TABLE=[{N}]"}},
      {"Delete", {"Calculation"}, {"DELETE CALCULATION", "CALCULATION=[{N}]"}},
      {"Delete", {"Dimension"}, {"DELETE DIMENSION", "DIMENSION=[{N}]"}},
      {"Delete", {"Distribution"}, {"DELETE DISTRIBUTION", "DIMENSION=[{O}]", "DISTRIBUTION=[{N}]"}},
      {"Delete", {"Double"}, {"DELETE TABLE DOUBLE", "TABLE=[{O}]", "DOUBLE=[{N}]"}},
      {"Delete", {"Script"}, {"DELETE SCRIPT", "SCRIPT=[{N}]"}},
      {"Delete", {"String"}, {"DELETE TABLE STRING", "TABLE=[{O}]", "STRING=[{N}]"}},
      {"Delete", {"Subtable"}, {"DELETE SUBTABLE", "TABLE=[{O}]", "SUBTABLE=[{N}]"}},
      {"Delete", {"Subtree"}, {"DELETE SUBTREE", "DIMENSION=[{P}]", "TREE=[{O}]", "SUBTREE=[{N}]"}},
      {"Delete", {"Table"}, {"DELETE TABLE", "TABLE=[{N}]"}},
      {"Delete", {"Tree"}, {"DELETE TREE", "DIMENSION=[{O}]", "TREE=[{N}]"}},
      {"Items", {"Dimension"}, {"SHOW ITEMS", "DIMENSION=[{N}]"}},
      {"Items", {"Distribution"}, {"SHOW DISTRIBUTION ITEMS", "DIMENSION=[{O}]", "DISTRIBUTION=[{N}]"}},
      {"Items", {"Subtable"}, {"SHOW SUBTABLE ITEMS", "TABLE=[{O}]", "SUBTABLE=[{N}]"}},
      {"Items", {"Subtree"}, {"SHOW SUBTREE ITEMS", "DIMENSION=[{P}]", "TREE=[{O}]", "SUBTREE=[{N}]"}},
      {"Items", {"Tree"}, {"SHOW TREE ITEMS", "DIMENSION=[{O}]", "TREE=[{N}]"}},
      {"Records", {"Table"}, {"SHOW RECORDS", "TABLE=[{N}]", "MAXRECORDS=10000"}},
      {"Records", {"Subtable"}, {"SHOW RECORDS", "TABLE=[{O}]", "SUBTABLE=[{N}]", "MAXRECORDS=100000"}},
      {"Summary", {"Table"}, {"CONSOLIDATE RECORDS", "TABLE=[{N}]", "MAXRECORDS=10000"}},
      {"Summary", {"Subtable"}, {"CONSOLIDATE RECORDS", "TABLE=[{O}]", "SUBTABLE=[{N}]", "MAXRECORDS=100000"}},
      {"Run", {"Calculation"}, {"RUN CALCULATION", "CALCULATION=[{N}]"}},
      {"Run", {"Script"}, {"RUN SCRIPT", "SCRIPT=[{N}]", "DOUBLEINPUT1=", "STRINGINPUT1="}},
  };
  return rows;
}

// Holds every kind that the template rows use, so IsConsoleNodeKind accepts each node that can
// have a template.
constexpr std::array<std::string_view, 16> kNodeKinds = {"Calculation",
                                                         "Dimension",
                                                         "Distribution",
                                                         "Double",
                                                         "Script",
                                                         "String",
                                                         "Subtable",
                                                         "Subtree",
                                                         "Table",
                                                         "Tree",
                                                         "HeaderCalculations",
                                                         "HeaderDimensions",
                                                         "HeaderDimensionsCustom",
                                                         "HeaderDimensionsFixed",
                                                         "HeaderScripts",
                                                         "HeaderTables"};

// One pass, so a name that itself holds "{O}" is never substituted again.
std::string Fill(std::string_view iLine, std::string_view iName, std::string_view iOwner,
                 std::string_view iOwnerOwner) {
  std::string r;
  for (std::size_t i = 0; i < iLine.size(); ++i) {
    // The bound on i + 2 keeps a brace near the end of the line from reading past it. Braces
    // around another letter are copied like normal text.
    if (iLine[i] == '{' && i + 2 < iLine.size() && iLine[i + 2] == '}') {
      const char c = iLine[i + 1];
      if (c == 'N' || c == 'O' || c == 'P') {
        r += c == 'N' ? iName : c == 'O' ? iOwner : iOwnerOwner;
        // Skips the letter and the closing brace together with the loop's own step.
        i += 2;
        continue;
      }
    }
    r += iLine[i];
  }
  return r;
}

}  // namespace

bool IsConsoleNodeKind(std::string_view iKind) {
  return std::find(kNodeKinds.begin(), kNodeKinds.end(), iKind) != kNodeKinds.end();
}

// Tests the prefix alone, so it also accepts a "Header" name that kNodeKinds does not list. A text
// shorter than six characters is fine, since substr then returns what there is.
bool IsHeaderNodeKind(std::string_view iKind) { return iKind.substr(0, 6) == "Header"; }

// In the order of the template rows, each item once.
const std::vector<std::string>& ConsoleTemplateItems() {
  static const std::vector<std::string> items = {"New",   "Edit",    "Clean",   "Empty", "Delete",
                                                 "Items", "Records", "Summary", "Run"};
  return items;
}

// The first row that matches both item and kind wins, so a pair should appear in one row only.
// Every line ends with CRLF, the last one too. A pair without a row, such as "Run" on a table,
// gives an empty text, which tells the caller that there is nothing to offer.
std::string ConsoleTemplate(std::string_view iItem, std::string_view iKind, std::string_view iName,
                            std::string_view iOwner, std::string_view iOwnerOwner) {
  for (const auto& row : TemplateRows()) {
    if (iItem != row.Item) continue;
    if (std::none_of(row.Kinds.begin(), row.Kinds.end(), [&](const char* k) { return iKind == k; })) continue;
    std::string r;
    for (const char* line : row.Lines) r += Fill(line, iName, iOwner, iOwnerOwner) + "\r\n";
    return r;
  }
  return {};
}

// The command on the first line, then one "NAME=" line for each parameter in the given order. A
// parameter whose properties mention Needed gets "[Needed]" as its value, to be typed over; the
// others stay empty.
std::string CommandParameterText(std::string_view iCommand, const std::vector<TCommandParameter>& iParameters) {
  std::string r = std::string(iCommand) + "\r\n";
  for (const auto& p : iParameters) {
    r += p.Parameter + "=";
    if (PosText("Needed", p.Properties) != std::string::npos) r += "[Needed]";
    r += "\r\n";
  }
  return r;
}

// Unlike the templates, this text has no line break at its end.
std::string ShowCommandText(std::string_view iCommand) {
  return "SHOW COMMAND\r\nCOMMAND=[" + std::string(iCommand) + "]";
}

// "2" gives "#,##0.00", which FormatFloat in DataLines.cpp can apply. An entry that is no number,
// or is zero or negative, gives the format without decimals.
std::string DecimalPlacesFormat(std::string_view iEntry) {
  int places = 0;
  if (!TryTextToInt(iEntry, places) || places <= 0) return "#,##0";
  return "#,##0." + std::string(static_cast<std::size_t>(places), '0');
}

}  // namespace zelq::client
