// The import dialogs' texts: the IMPORT requests of trees, dimensions, tables and distributions
// line by line, the header names of a file's first line, the two automatic mappings, and the
// definition files against golden files (byte order mark, CR LF, keys in order).
#include "zelq/client/ImportLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "zelq/client/CommandTable.h"

using namespace zelq::client;

namespace {

// Binary mode keeps the CR LF pairs and the byte order mark as stored. A file that can't be opened
// gives an empty string instead of an error, so a caller that compares whole texts has to check
// for that first.
std::string Golden(const std::string& iName) {
  std::ifstream in(std::string(ZELQ_SOURCE_DIR) + "/client/tests/data/imports/" + iName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds settings with one row per field key; an empty iFields takes the kind's own keys. Shown
// equals the key, so a test of matching by shown text has to change it first. The "Empty" passed
// on becomes the EmptyItem text in the kinds that have that option.
TImportSettings WithRows(TImportKind iKind, const std::vector<std::string>& iFields = {}) {
  TImportSettings s = NewImportSettings(iKind, "Empty");
  for (const std::string& key : iFields.empty() ? ImportFieldKeys(iKind) : iFields) {
    TImportRow row;
    row.Field = key;
    row.Shown = key;
    s.Rows.push_back(row);
  }
  return s;
}

// Sets column and fixed text together, so leaving out iFixed also clears an earlier fixed text. A
// field name that no row has changes nothing and raises no error.
void Map(TImportSettings& ioSettings, const std::string& iField, const std::string& iColumn,
         const std::string& iFixed = {}) {
  for (TImportRow& r : ioSettings.Rows)
    if (r.Field == iField) {
      r.Column = iColumn;
      r.Fixed = iFixed;
    }
}

// The values are field, shown text, kind, column and fixed text. Tests address these rows by
// index, so the order Region 0, Year 1, Id 2, Amount 3 has to stay.
std::vector<TImportRow> TableRows() {
  return {{"Region", "", "Dimension", "<None>", ""},
          {"Year", "", "Dimension", "<None>", ""},
          {"Id", "", "String", "<None>", ""},
          {"Amount", "", "Double", "<None>", ""}};
}

TEST(ImportLines, TreeRequestLineByLine) {
  TImportSettings s = WithRows(ikTree);
  s.SetValue("File", "Import\\areas.txt");
  Map(s, "Kind", "Column1");
  Map(s, "Parent", "Column3");
  Map(s, "Invisible", "Column9");
  // The names in braces fill DIMENSION and TREE, which are sorted in among the option lines. The
  // mapped rows follow in row order, and rows left at "<None>" write no line.
  EXPECT_EQ(ImportRequest(s, {"Region", "Areas"}),
            (TLines{"IMPORT TREE", "ADJUST=True", "CODING=[AUTOMATIC]", "CREATEITEMS=True", "DECIMALSEPARATOR=[Point]",
                    "DIMENSION=[Region]", "EDITITEMS=False", "FIELDSEPARATOR=[Tabulator]", "FILE=[Import\\areas.txt]",
                    "HEADERS=1", "QUOTED=False", "THOUSANDSEPARATOR=[None]", "TOP=<Top>", "TREE=[Areas]",
                    "KIND=[Column1]", "PARENT=[Column3]", "INVISIBLE=[Column9]"}));
  // An empty Top Level goes without brackets and without anything after the "=".
  s.SetValue("Top", "");
  s.SetValue("Quoted", "True");
  // New values don't move the lines, so the indexes can be counted in the full list above: QUOTED
  // is at 10 and TOP at 12.
  const TLines lines = ImportRequest(s, {"Region", "Areas"});
  EXPECT_EQ(lines[10], "QUOTED=True");
  EXPECT_EQ(lines[12], "TOP=");
}

TEST(ImportLines, DimensionTableAndDistributionRequests) {
  TImportSettings dimension = WithRows(ikDimension);
  dimension.SetValue("File", "Import\\*.txt");
  // Unlike an empty Top in a tree, an empty EmptyItem keeps its brackets and is sent as
  // "EMPTYITEM=[]".
  dimension.SetValue("EmptyItem", "");
  Map(dimension, "Item", "Column2");
  Map(dimension, "Attribute", "Column7");
  EXPECT_EQ(ImportRequest(dimension, {"Product"}),
            (TLines{"IMPORT DIMENSION", "ADJUST=True", "CLEAR=False", "CODING=[AUTOMATIC]", "DIMENSION=[Product]",
                    "EMPTYITEM=[]", "FIELDSEPARATOR=[Tabulator]", "FILE=[Import\\*.txt]", "HEADERS=1", "QUOTED=False",
                    "ITEM=[Column2]", "ATTRIBUTE=[Column7]"}));

  TImportSettings table = NewImportSettings(ikTable, "Leer");
  table.Rows = TableRows();
  Map(table, "Region", "Column2");
  Map(table, "Year", "<Fixed>", "[2024]");
  Map(table, "Id", "<UID>");
  Map(table, "Amount", "Column5");
  // Has to run before the request is built: it turns the fixed text "[2024]" into "2024", which
  // the request then puts in brackets of its own.
  CleanImportFixed(table);
  // The row's kind chooses the keyword: dimensions write DIMENSION, the string and double rows
  // write FIELD. The angle brackets of "<Fixed>" and "<UID>" are dropped, and only the fixed row
  // has a third part, as in "[Year].[Fixed].[2024]".
  EXPECT_EQ(ImportRequest(table, {"Sales"}), (TLines{"IMPORT TABLE",
                                                     "ADJUST=True",
                                                     "CLEAR=False",
                                                     "CODING=[AUTOMATIC]",
                                                     "CREATEITEMS=True",
                                                     "DATEFORMAT=[YYYY-MM-DD]",
                                                     "DATESEPARATOR=[Minus]",
                                                     "DECIMALSEPARATOR=[Point]",
                                                     "EMPTYITEM=[Leer]",
                                                     "FIELDSEPARATOR=[Tabulator]",
                                                     "FILE=[]",
                                                     "HEADERS=1",
                                                     "QUOTED=False",
                                                     "TABLE=[Sales]",
                                                     "THOUSANDSEPARATOR=[None]",
                                                     "TIMEFORMAT=[HH:MM:SS]",
                                                     "TIMESEPARATOR=[Colon]",
                                                     "DIMENSION=[Region].[Column2]",
                                                     "DIMENSION=[Year].[Fixed].[2024]",
                                                     "FIELD=[Id].[UID]",
                                                     "FIELD=[Amount].[Column5]"}));

  TImportSettings distribution = WithRows(ikDistribution);
  Map(distribution, "Factor", "Column13");
  // No file was set, and the request still carries "FILE=[]": building the lines doesn't refuse
  // incomplete settings.
  EXPECT_EQ(ImportRequest(distribution, {"Product", "Shares"}),
            (TLines{"IMPORT DISTRIBUTION", "ADJUST=True", "CODING=[AUTOMATIC]", "CREATEITEMS=True",
                    "DECIMALSEPARATOR=[Point]", "DIMENSION=[Product]", "DISTRIBUTION=[Shares]", "EDITITEMS=False",
                    "FIELDSEPARATOR=[Tabulator]", "FILE=[]", "HEADERS=1", "QUOTED=False", "THOUSANDSEPARATOR=[None]",
                    "FACTOR=[Column13]"}));
}

TEST(ImportLines, KindsHoldTheirOptionsInPanelOrder) {
  // Joins the option keys with commas, so one string comparison covers both which options a kind
  // has and their order.
  auto keys = [](TImportKind k) {
    std::string r;
    for (const TImportOption& o : ImportKindRow(k).Options) r += (r.empty() ? "" : ",") + o.Key;
    return r;
  };
  EXPECT_EQ(keys(ikTree),
            "File,Coding,Quoted,Adjust,CreateItems,EditItems,FieldSeparator,DecimalSeparator,"
            "ThousandSeparator,Headers,Top");
  EXPECT_EQ(keys(ikDimension), "File,Coding,Clear,Quoted,Adjust,FieldSeparator,EmptyItem,Headers");
  EXPECT_EQ(keys(ikTable),
            "File,Coding,Clear,Quoted,Adjust,CreateItems,FieldSeparator,DecimalSeparator,"
            "ThousandSeparator,DateFormat,DateSeparator,TimeFormat,TimeSeparator,EmptyItem,Headers");
  EXPECT_EQ(keys(ikDistribution),
            "File,Coding,Quoted,Adjust,CreateItems,EditItems,FieldSeparator,DecimalSeparator,"
            "ThousandSeparator,Headers");
  // The table lists its thousand separators in an order of its own.
  EXPECT_EQ(NewImportSettings(ikTable, "").Option("ThousandSeparator")->Values,
            (std::vector<std::string>{"None", "Point", "Comma"}));
  EXPECT_EQ(NewImportSettings(ikTree, "").Option("ThousandSeparator")->Values,
            (std::vector<std::string>{"Comma", "None", "Point"}));
  // ShownOf finds the value without regard to case and returns the spelling used in the list.
  EXPECT_EQ(NewImportSettings(ikTree, "").Option("Coding")->ShownOf("BIGENDIANUNICODE"), "BigEndianUnicode");
  EXPECT_EQ(ImportFieldKeys(ikTree).size(), 16u);
  EXPECT_EQ(ImportFieldKeys(ikDistribution).back(), "Factor");
  // 253 fits 250 numbered columns plus "<None>", "<UID>" and "<Fixed>". In the tree's list Column1
  // stands at index 1, behind one entry that is no column.
  EXPECT_EQ(ImportColumnValues(ikTable).size(), 253u);
  EXPECT_EQ(ImportColumnValues(ikTree)[1], "Column1");
}

TEST(ImportLines, HeaderNamesOfTheFirstLine) {
  struct TCase {
    const char* Name;
    std::string Line, Separator;
    bool Quoted;
    std::vector<std::string> Names;
  } cases[] = {
      {"an empty middle name keeps its place", "Kind; ;Parent", "Semicolon", false, {"Kind", "", "Parent"}},
      {"quoted: the separator inside quotes stays", "\"a,b\",c", "Comma", true, {"a,b", "c"}},
      {"not quoted: it cuts", "\"a,b\",c", "Comma", false, {"\"a", "b\"", "c"}},
      {"a doubled quote is one", "\"say \"\"hi\"\"\"|x", "VerticalLine", true, {"say \"hi\"", "x"}},
      {"tabs, control characters and blanks go", " Item \tCap\x01tion\t", "Tabulator", false, {"Item", "Caption", ""}},
      {"the word in any case", "a^b", " cirkumflex ", false, {"a", "b"}},
      {"an unknown separator gives nothing", "a;b", "Space", false, {}},
  };
  // An empty name at the end counts as well: the tab after "Caption" yields a third, empty name.
  // An unknown separator gives an empty list, not the whole line as one name.
  for (const TCase& c : cases) EXPECT_EQ(ImportHeaderNames(c.Line, c.Separator, c.Quoted), c.Names) << c.Name;
}

TEST(ImportLines, FirstLineByTheFilesEncoding) {
  // A hex escape takes in every hex digit that follows, so "\x9F" and the letter "e" must stand in
  // separate literals. The UTF-16 samples contain zero bytes and therefore pass their length, for
  // example 2 bytes of mark plus 6 characters of 2 bytes make 14.
  struct TCase {
    const char* Name;
    std::string Bytes, Line, Encoding;
  } cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBFKind\tItem\r\nS\tA\r\n", "Kind\tItem", "UTF8"},
      {"UTF-8 without one",
       "Gr\xC3\xB6\xC3\x9F"
       "e;x\nrest",
       "Gr\xC3\xB6\xC3\x9F"
       "e;x",
       "ANSI"},
      {"Windows-1252",
       "Gr\xF6\xDF"
       "e\r\n",
       "Gr\xC3\xB6\xC3\x9F"
       "e",
       "ANSI"},
      {"UTF-16 little-endian",
       std::string("\xFF\xFE"
                   "a\0;\0b\0\r\0\n\0c\0",
                   14),
       "a;b", "Unicode"},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0x\0\n\0y", 8), "x", "BigEndianUnicode"},
      {"one line without a break", "only", "only", "ANSI"},
  };
  // The line comes back as UTF-8 whatever the file holds, while the encoding name follows the byte
  // order mark alone. Without a mark it is "ANSI", both for bytes that are already UTF-8 and for
  // F6 DF, which are converted from Windows-1252.
  for (const TCase& c : cases) {
    std::string encoding;
    EXPECT_EQ(ImportFirstLine(c.Bytes, encoding), c.Line) << c.Name;
    EXPECT_EQ(encoding, c.Encoding) << c.Name;
  }
}

TEST(ImportLines, AssignMatchesHeaderNamesToKeysOrShownTexts) {
  TImportSettings s = WithRows(ikTree);
  s.Rows[2].Shown = "Elternknoten";  // Parent in the user's language
  // Set beforehand because no header below matches Attribute; the check on row 13 shows that the
  // choice survives.
  Map(s, "Attribute", "Column9");
  // Case and blanks are ignored, the leftmost of equal headers wins, a row without a match keeps
  // its choice, and "Item" does not match the header "Item Code".
  const std::vector<std::string> headers = {"Item Code", "kind", "i t e m", "ELTERN-KNOTEN", "Kind", "Caption 1"};
  // A header at index i maps to column i + 1: "kind" at index 1 gives Column2 and beats the later
  // "Kind" at index 4. The hyphen in "ELTERN-KNOTEN" is ignored just like case and blanks.
  AssignImportColumns(s, "Column", headers);
  EXPECT_EQ(s.Rows[0].Column, "Column2");  // Kind
  EXPECT_EQ(s.Rows[1].Column, "Column3");  // Item
  EXPECT_EQ(s.Rows[2].Column, "Column4");  // Parent by its shown text
  EXPECT_EQ(s.Rows[3].Column, "Column6");  // Caption1
  EXPECT_EQ(s.Rows[13].Column, "Column9");
  EXPECT_EQ(s.Rows[14].Column, "<None>");

  // A table matches its field names only; "<UID>" and "<Fixed>" are never chosen.
  TImportSettings table = NewImportSettings(ikTable, "");
  table.Rows = TableRows();
  Map(table, "Year", "<Fixed>", "2024");
  // The stored value is "Column3" although the word passed in is "Spalte". Year matches the third
  // header, so it leaves "<Fixed>" and loses its text "2024", while Id stays unmapped because
  // "UID" is a different name.
  AssignImportColumns(table, "Spalte", {"UID", "Amount", "year"});
  EXPECT_EQ(table.Rows[1].Column, "Column3");
  EXPECT_EQ(table.Rows[1].Fixed, "");
  EXPECT_EQ(table.Rows[3].Column, "Column2");
  EXPECT_EQ(table.Rows[2].Column, "<None>");
  // The column number counts from 1, so 3 picks the third header. A number beyond the headers,
  // such as 4 with one header, gives the text without a name in parentheses.
  EXPECT_EQ(ImportColumnText("Spalte", 3, {"UID", "Amount", "year"}), "Spalte 3 (year)");
  EXPECT_EQ(ImportColumnText("Column", 4, {"UID"}), "Column 4");
}

TEST(ImportLines, AscendingMapsInFileOrder) {
  TImportSettings s = WithRows(ikDistribution);
  Map(s, "Caption5", "Column1");
  // Row i takes column i + 1 if the header line has a name at that place. Rows facing an empty
  // name, or lying beyond the last one, end at "<None>".
  AscendingImportColumns(s, {"Item", "", "Caption 2"});
  EXPECT_EQ(s.Rows[0].Column, "Column1");
  EXPECT_EQ(s.Rows[1].Column, "<None>");  // the empty name
  EXPECT_EQ(s.Rows[2].Column, "Column3");
  EXPECT_EQ(s.Rows[5].Column, "<None>");  // beyond the header line

  // Past the 250th row nothing changes.
  std::vector<std::string> fields, headers;
  for (int i = 1; i <= 260; ++i) {
    fields.push_back("F" + std::to_string(i));
    headers.push_back("F" + std::to_string(i));
  }
  TImportSettings wide = WithRows(ikTable, fields);
  // F251 is the row at index 250, the first one past the limit. Its "<UID>" has to survive, while
  // the row at index 249 still gets Column250.
  Map(wide, "F251", "<UID>");
  AscendingImportColumns(wide, headers);
  EXPECT_EQ(wide.Rows[249].Column, "Column250");
  EXPECT_EQ(wide.Rows[250].Column, "<UID>");
  EXPECT_EQ(wide.Rows[259].Column, "<None>");
}

TEST(ImportLines, FixedTextsGoWithTheirColumnAndLoseNameKeys) {
  TImportRow row{"Year", "", "Dimension", "<Fixed>", "2024"};
  // Moving to another column drops the fixed text, and going back to "<Fixed>" below starts empty
  // instead of bringing "2024" back.
  ImportColumnChosen(row, "Column2");
  EXPECT_EQ(row.Fixed, "");
  ImportColumnChosen(row, "<Fixed>");
  EXPECT_EQ(row.Fixed, "");
  // Cleaning removes the brackets and also the equals sign inside the text, so "[20=24]" becomes
  // "2024".
  row.Fixed = "[20=24]";
  TImportSettings s = NewImportSettings(ikTable, "");
  s.Rows = {row};
  CleanImportFixed(s);
  EXPECT_EQ(s.Rows[0].Fixed, "2024");
}

// The four definition files, each written as its golden file and read back into a new dialog.
TEST(ImportLines, DefinitionFilesMatchTheGoldenFiles) {
  TImportSettings tree = WithRows(ikTree);
  tree.SetValue("File", "Import\\areas.txt");
  Map(tree, "Kind", "Column1");
  Map(tree, "Item", "Column2");
  Map(tree, "Parent", "Column3");
  Map(tree, "Caption1", "Column4");

  TImportSettings dimension = WithRows(ikDimension);
  // The first element names std::pair so that the list's element type can be deduced; the other
  // braces then convert to that type. The same holds for the lists below.
  for (auto [k, v] : {std::pair{"Clear", "True"},
                      {"Coding", "UTF8"},
                      {"FieldSeparator", "Semicolon"},
                      {"File", "Import\\products*.txt"},
                      {"Quoted", "True"}})
    dimension.SetValue(k, v);
  Map(dimension, "Item", "Column1");
  Map(dimension, "Caption1", "Column2");
  Map(dimension, "Attribute", "Column3");

  TImportSettings table = NewImportSettings(ikTable, "Empty");
  table.Rows = TableRows();
  for (auto [k, v] : {std::pair{"DateFormat", "DD.MM.YYYY"},
                      {"DateSeparator", "Point"},
                      {"DecimalSeparator", "Comma"},
                      {"FieldSeparator", "Semicolon"},
                      {"File", "Import\\sales.csv"},
                      {"ThousandSeparator", "Point"}})
    table.SetValue(k, v);
  Map(table, "Region", "Column1");
  Map(table, "Year", "<Fixed>", "2024");
  Map(table, "Id", "<UID>");
  Map(table, "Amount", "Column5");

  TImportSettings distribution = WithRows(ikDistribution);
  for (auto [k, v] : {std::pair{"Adjust", "False"},
                      {"EditItems", "True"},
                      {"FieldSeparator", "Comma"},
                      {"File", "Import\\shares.csv"},
                      {"Headers", "0"},
                      {"ThousandSeparator", "Comma"}})
    distribution.SetValue(k, v);
  Map(distribution, "Item", "Column1");
  Map(distribution, "Factor", "Column2");

  // The list holds pointers, so the settings prepared above are compared in place and not copied.
  for (const auto& [settings, file] : {std::pair{&tree, "Areas.tree"},
                                       {&dimension, "Products.dimension"},
                                       {&table, "Sales.table"},
                                       {&distribution, "Shares.distribution"}}) {
    const std::string golden = Golden(file);
    // Separates a golden file that could not be read from a real difference in the text.
    ASSERT_FALSE(golden.empty()) << file;
    EXPECT_EQ(DefinitionFileText(*settings), golden) << file;
    // Starts with "other" as the EmptyItem text where the original has "Empty" or a value of its
    // own, so equal values afterwards show that they came from the file.
    TImportSettings read = NewImportSettings(settings->Kind, "other");
    read.Rows = settings->Rows;
    // The rows are copied for their field names only. Column and fixed text are cleared, so
    // whatever matches later was restored from the file.
    for (TImportRow& r : read.Rows) r.Column = "<None>", r.Fixed.clear();
    ApplyDefinitionFile(golden, read);
    EXPECT_EQ(read.Values, settings->Values) << file;
    for (std::size_t i = 0; i < read.Rows.size(); ++i) {
      EXPECT_EQ(read.Rows[i].Column, settings->Rows[i].Column) << file << " " << read.Rows[i].Field;
      EXPECT_EQ(read.Rows[i].Fixed, settings->Rows[i].Fixed) << file << " " << read.Rows[i].Field;
    }
  }
}

TEST(ImportLines, OpeningADefinitionFile) {
  // A table's file in the tree dialog: the shared options come, the missing keys empty Edit
  // Items and Top Level, and no row changes (the table's values carry a tab).
  TImportSettings tree = WithRows(ikTree, {"Region", "Kind"});
  Map(tree, "Kind", "Column7");
  // Region is both a row here and a key in the file, which makes it the row that shows a table's
  // mapping being passed over. Kind, set to Column7 before, shows that an existing choice isn't
  // reset.
  ApplyDefinitionFile(Golden("Sales.table"), tree);
  EXPECT_EQ(tree.Value("DecimalSeparator"), "Comma");
  EXPECT_EQ(tree.Value("ThousandSeparator"), "Point");
  EXPECT_EQ(tree.Value("File"), "Import\\sales.csv");
  EXPECT_EQ(tree.Value("EditItems"), "False");
  EXPECT_EQ(tree.Value("Top"), "");
  EXPECT_EQ(tree.Rows[0].Column, "<None>");
  EXPECT_EQ(tree.Rows[1].Column, "Column7");

  // A tree's file in the distribution dialog maps what both have; Kind and Parent are ignored.
  TImportSettings distribution = WithRows(ikDistribution);
  // The file maps Item to Column2 and Caption1 to Column4; its other two mappings have no row in a
  // distribution.
  ApplyDefinitionFile(Golden("Areas.tree"), distribution);
  EXPECT_EQ(distribution.Rows[0].Column, "Column2");  // Item
  EXPECT_EQ(distribution.Rows[1].Column, "Column4");  // Caption1

  // Keys in any case, the first line of a key counting, a number that is none, an unknown list
  // value kept, a mapping that names no column ignored, lines without "=" passed over.
  TImportSettings dimension = WithRows(ikDimension);
  // Mapped in advance so that the rejected "Column251" can be told from a reset: the row must
  // still say Column4 afterwards.
  Map(dimension, "Attribute", "Column4");
  ApplyDefinitionFile(
      "headers=abc\r\nFILE=a.txt\nFile=b.txt\r\ncoding=EBCDIC\r\nnothing\r\nItem=column3\r\n"
      "Attribute=Column251\r\nCaption2=<None>\r\n",
      dimension);
  // "abc" is no number and becomes "0". Of the two file lines the first one wins although their
  // keys differ in case.
  EXPECT_EQ(dimension.Value("Headers"), "0");
  EXPECT_EQ(dimension.Value("File"), "a.txt");
  EXPECT_EQ(dimension.Value("Coding"), "EBCDIC");
  // Adjust is "True" in new settings, but the text doesn't mention it, so opening sets it to
  // "False". In the same way the missing EmptyItem key replaces "Empty" with an empty text.
  EXPECT_EQ(dimension.Value("Adjust"), "False");
  EXPECT_EQ(dimension.Value("EmptyItem"), "");
  EXPECT_EQ(dimension.Rows[0].Column, "Column3");
  EXPECT_EQ(dimension.Rows.back().Column, "Column4");

  // Saved with every row at "<None>", only the options are written; opening it keeps the rows.
  TImportSettings none = WithRows(ikDimension);
  const std::string text = DefinitionFileText(none);
  // Eight line ends match the eight options of a dimension, so neither a heading nor an unmapped
  // row is written.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
  Map(dimension, "Item", "Column1");
  // Missing keys act differently for options and rows: an absent option is emptied or set to
  // "False", while an absent row keeps its mapping, here Column1.
  ApplyDefinitionFile(text, dimension);
  EXPECT_EQ(dimension.Rows[0].Column, "Column1");

  // A "<UID>" row is stored with its tab; a "<Fixed>" line restores column and fixed text.
  TImportSettings table = NewImportSettings(ikTable, "");
  table.Rows = TableRows();
  Map(table, "Id", "<UID>");
  // The search text includes the line breaks on both sides, so it matches the whole line, with the
  // tab present even though the fixed text is empty.
  EXPECT_NE(DefinitionFileText(table).find("\r\nId=<UID>\t\r\n"), std::string::npos);
  // "<fixed>" is stored in its usual spelling "<Fixed>", and the part after the tab becomes the
  // fixed text. A table also accepts a plain "Column2" without a tab.
  ApplyDefinitionFile("Year=<fixed>\t2025\r\nRegion=Column2\r\n", table);
  EXPECT_EQ(table.Rows[1].Column, "<Fixed>");
  EXPECT_EQ(table.Rows[1].Fixed, "2025");
  EXPECT_EQ(table.Rows[0].Column, "Column2");
}

TEST(ImportLines, TableRowsByKindThenReplyOrder) {
  TCommandTable reply;
  reply.AddField({"Name", ftString});
  reply.AddField({"Kind", ftString});
  // The records are mixed on purpose: the result groups them as dimensions, doubles, then the
  // string field. Within a group the reply's order stays, so Region comes before Day and nothing
  // is sorted by name.
  for (auto [n, k] : {std::pair{"Note", "String"},
                      {"Amount", "Double"},
                      {"Region", "Dimension"},
                      {"Day", "Dimension"},
                      {"Price", "Double"}})
    reply.AddRecord({TValue(n), TValue(k)});
  std::vector<TImportRow> rows;
  ASSERT_TRUE(TableImportRows(reply, rows));
  std::string order;
  for (const TImportRow& r : rows) order += r.Field + ":" + r.Kind + " ";
  EXPECT_EQ(order, "Region:Dimension Day:Dimension Amount:Double Price:Double Note:String ");
  // A reply without the expected fields is reported by false, which differs from a table that
  // simply has no rows.
  TCommandTable bare;
  EXPECT_FALSE(TableImportRows(bare, rows));
}

TEST(ImportLines, WildcardsAndPaths) {
  struct TCase {
    const char* Name;
    const char* Pattern;
    bool Match;
  } cases[] = {{"a.txt", "*.txt", true},         {"A.TXT", "*.txt", true},           {"a.txt.bak", "*.txt", false},
               {"part1.txt", "part?.txt", true}, {"part12.txt", "part?.txt", false}, {"x", "*", true},
               {"abcabd", "*abd", true},         {"sales.csv", "s*l*s.c?v", true},   {"", "*", true}};
  // The pattern must cover the whole name, so "*.txt" refuses "a.txt.bak", and "?" stands for
  // exactly one character. "abcabd" against "*abd" needs a second try: the first "ab" is followed
  // by "c", so the star has to take in "abc".
  for (const TCase& c : cases) EXPECT_EQ(MatchesWildcard(c.Name, c.Pattern), c.Match) << c.Name << " " << c.Pattern;
  EXPECT_TRUE(HasWildcard("Import/*.txt"));
  EXPECT_FALSE(HasWildcard("Import/a.txt"));
  std::string folder, name;
  // The cut is at the last separator, and slashes in the folder become backslashes. Without a
  // separator the folder is empty, so the second call has to overwrite what the first one left
  // there.
  SplitRepositoryPath("Import/2024/part*.txt", folder, name);
  EXPECT_EQ(folder, "Import\\2024");
  EXPECT_EQ(name, "part*.txt");
  SplitRepositoryPath("all.txt", folder, name);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(name, "all.txt");
  // Returns the usual spelling, or an empty string for text that is no column of that kind.
  // "<UID>" counts for tables but not for trees, and numbers with a leading zero or equal to zero
  // are refused.
  EXPECT_EQ(ImportColumnOf(ikTree, "COLUMN12"), "Column12");
  EXPECT_EQ(ImportColumnOf(ikTree, "<UID>"), "");
  EXPECT_EQ(ImportColumnOf(ikTable, "<uid>"), "<UID>");
  EXPECT_EQ(ImportColumnOf(ikTree, "Column012"), "");
  EXPECT_EQ(ImportColumnOf(ikTree, "Column0"), "");
}

}  // namespace
