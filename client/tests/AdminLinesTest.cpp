// The administration windows' texts: list texts to lines and back, the name keys, and the
// requests of the copy dialogs, the list windows, the manager and the database pane, each as
// exact lines.
#include "zelq/client/AdminLines.h"

#include <gtest/gtest.h>

using namespace zelq::client;

namespace {

// Convert is a plain function pointer, so the conversions of both directions share one table. In
// belongs to the case and outlives the view that is passed to the function.
struct TTextCase {
  const char* Name;
  std::string (*Convert)(std::string_view);
  std::string In, Out;
};

TEST(AdminLines, ListTextsBecomeLinesAndBack) {
  // Going there and back tidies a list: blank parts vanish, names lose their outer blanks, and no
  // line break follows the last line. Attributes need exactly two names, so "[a].[b].[c]" and
  // "[f]" are dropped and only "[d].[e]" survives as "d=e". In the other direction a line needs
  // text on both sides of its first =, so "Empty=", "alone" and "=x" yield nothing.
  const TTextCase cases[] = {
      {"brackets to lines", BracketListToLines, "[a],[b c], ,[d]", "a\r\nb c\r\nd"},
      {"a comma inside brackets stays", BracketListToLines, "[a,b],[c]", "a,b\r\nc"},
      {"blank list", BracketListToLines, "  ", ""},
      {"bare names", BracketListToLines, " x , y ", "x\r\ny"},
      {"lines to brackets", LinesToBracketList, "a\r\n  b  \r\n\r\n", "[a],[b]"},
      {"lines with a comma", LinesToBracketList, "a,b\r\nc", "[a,b],[c]"},
      {"lone LF and CR end lines", LinesToBracketList, "a\nb\rc", "[a],[b],[c]"},
      {"no line left", LinesToBracketList, " \r\n ", ""},
      {"attributes to lines", AttributesToLines, "[Color].[Red],[Size].[10]", "Color=Red\r\nSize=10"},
      {"three names or one are dropped", AttributesToLines, "[a].[b].[c],[d].[e],[f]", "d=e"},
      {"lines to attributes", LinesToAttributes, "Color = Red\r\nSize=10\r\nEmpty=", "[Color].[Red],[Size].[10]"},
      {"the split is at the first =", LinesToAttributes, "a=b=c", "[a].[b=c]"},
      {"a line without = has no value", LinesToAttributes, "alone\r\n=x", ""},
  };
  for (const TTextCase& c : cases) EXPECT_EQ(c.Convert(c.In), c.Out) << c.Name;
}

TEST(AdminLines, NameKeysNeverReachAName) {
  // The keys are the characters with a meaning in a request line or a pasted list. The code point
  // is printed as a number, since control characters would be unreadable in a failure message.
  for (const char32_t c : {U'=', U'[', U']', U'\t', U'\r', U'\n'}) EXPECT_TRUE(IsNameKey(c)) << int(c);
  // Dot, comma and blank are allowed in names. So are characters that only look like a key, such
  // as U+2260 (not equal) and U+FF3B (full-width bracket).
  for (const char32_t c : {U'a', U' ', U'.', U',', U'(', U'\u00C4', U'\u2260', U'\uFF3B'})
    EXPECT_FALSE(IsNameKey(c)) << int(c);
  // Keys are removed, not replaced by blanks, so the words on both sides of the tab join into
  // "Sales2024". In the next check the literal is split after \x9F because the following e is a
  // hex digit and would otherwise become part of the escape.
  EXPECT_EQ(WithoutNameKeys("[Sales]=\t2024\r\n"), "Sales2024");
  // Bytes of longer characters are never taken for the keys.
  EXPECT_EQ(WithoutNameKeys("Gr\xC3\xBC\xC3\x9F"
                            "e=\xE2\x89\xA0"),
            "Gr\xC3\xBC\xC3\x9F"
            "e\xE2\x89\xA0");
}

struct TLinesCase {
  const char* Name;
  TLines Built, Expected;
};

// Passing the initializer_list by value copies no cases. The array behind it lives until the end
// of the calling statement, which is long enough for this loop.
void ExpectLines(std::initializer_list<TLinesCase> iCases) {
  for (const TLinesCase& c : iCases) EXPECT_EQ(c.Built, c.Expected) << c.Name;
}

TEST(AdminLines, CopyRequests) {
  // The second argument holds the owners, outermost first, and may be empty. The offset and the
  // password have defaults, but a line for them appears only where the kind has one: DATEOFFSET
  // for a distribution, ahead of the names, and PASSWORD for a user, even when it is empty. The
  // other kinds send neither.
  ExpectLines({
      {"tree",
       CopyRequest(ckTree, {"Region"}, "Areas", "Areas 2"),
       {"COPY TREE", "DIMENSION=[Region]", "TREE=[Areas]", "COPY=[Areas 2]"}},
      {"subtree",
       CopyRequest(ckSubtree, {"Region", "Areas"}, "Europe", "Europe B"),
       {"COPY SUBTREE", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Europe]", "COPY=[Europe B]"}},
      {"subtable",
       CopyRequest(ckSubtable, {"Sales"}, "Top", "Top 2"),
       {"COPY SUBTABLE", "TABLE=[Sales]", "SUBTABLE=[Top]", "COPY=[Top 2]"}},
      {"distribution, its offset first",
       CopyRequest(ckDistribution, {"Day"}, "Season", "Season -1", -365),
       {"COPY DISTRIBUTION", "DATEOFFSET=-365", "DIMENSION=[Day]", "DISTRIBUTION=[Season]", "COPY=[Season -1]"}},
      {"calculation",
       CopyRequest(ckCalculation, {}, "Plan", "Plan B"),
       {"COPY CALCULATION", "CALCULATION=[Plan]", "COPY=[Plan B]"}},
      {"step",
       CopyRequest(ckStep, {"Plan"}, "Load", "Load 2"),
       {"COPY STEP", "CALCULATION=[Plan]", "STEP=[Load]", "COPY=[Load 2]"}},
      {"script",
       CopyRequest(ckScript, {}, "Nightly", "Nightly 2"),
       {"COPY SCRIPT", "SCRIPT=[Nightly]", "COPY=[Nightly 2]"}},
      {"role", CopyRequest(ckRole, {}, "Sales", "Sales 2"), {"COPY ROLE", "ROLE=[Sales]", "COPY=[Sales 2]"}},
      {"user, the password last",
       CopyRequest(ckUser, {}, "Anna", "Ben", 0, "s3cret"),
       {"COPY USER", "USER=[Anna]", "COPY=[Ben]", "PASSWORD=s3cret"}},
      {"user without a password",
       CopyRequest(ckUser, {}, "Anna", "Ben"),
       {"COPY USER", "USER=[Anna]", "COPY=[Ben]", "PASSWORD="}},
      {"the new name goes untrimmed",
       CopyRequest(ckScript, {}, "A", " B "),
       {"COPY SCRIPT", "SCRIPT=[A]", "COPY=[ B ]"}},
  });
  // A copy row carries the window and its caption, and its Kind leads on to the AdminKind entry
  // that supplies the field name. The two tables therefore have to stay in step.
  EXPECT_EQ(CopyRow(ckSubtree).Window, "DatabaseCopySubtreeForm");
  EXPECT_EQ(CopyRow(ckUser).Caption, "Copy User");
  EXPECT_EQ(AdminKind(CopyRow(ckDistribution).Kind).Field, "Distribution");
}

TEST(AdminLines, ListWindowRequests) {
  const TAdminKind& trees = AdminKind(akTree);
  const TAdminKind& subtrees = AdminKind(akSubtree);
  // The kind supplies the command word and the field names, the owners fill the leading lines. A
  // missing owner leaves TREE=[] in place, so the line count stays the same. CellLine builds the
  // final line: it puts the column in capitals and trims a text, "  Zones " to NAME=[Zones]. Its
  // last argument marks a flag, which goes without brackets as True for "1" and False for "no".
  ExpectLines({
      {"listing", ListRequest(trees, {"Region"}), {"SHOW TREES", "DIMENSION=[Region]"}},
      {"listing of two owners",
       ListRequest(subtrees, {"Region", "Areas"}),
       {"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[Areas]"}},
      {"a missing owner is empty",
       ListRequest(subtrees, {"Region"}),
       {"SHOW SUBTREES", "DIMENSION=[Region]", "TREE=[]"}},
      {"one record", RecordRequest(trees, {"Region"}, "Areas"), {"SHOW TREE", "DIMENSION=[Region]", "TREE=[Areas]"}},
      {"three deleted in selection order",
       DeleteRequest(trees, {"Region"}, {"C", "A", "B"}),
       {"DELETE TREE", "DIMENSION=[Region]", "TREE=[C]", "TREE=[A]", "TREE=[B]"}},
      {"renamed in its cell",
       EditCellRequest(trees, {"Region"}, "Areas", CellLine("Name", "  Zones ", false)),
       {"EDIT TREE", "DIMENSION=[Region]", "TREE=[Areas]", "NAME=[Zones]"}},
      {"a caption",
       EditCellRequest(trees, {"Region"}, "Areas", CellLine("Caption10", "Gebiete", false)),
       {"EDIT TREE", "DIMENSION=[Region]", "TREE=[Areas]", "CAPTION10=[Gebiete]"}},
      {"a flag",
       EditCellRequest(AdminKind(akDimension), {}, "Region", CellLine("AddNewItems", "1", true)),
       {"EDIT DIMENSION", "DIMENSION=[Region]", "ADDNEWITEMS=True"}},
      {"a flag off",
       EditCellRequest(AdminKind(akDimension), {}, "Region", CellLine("AddNewItems", "no", true)),
       {"EDIT DIMENSION", "DIMENSION=[Region]", "ADDNEWITEMS=False"}},
  });
}

TEST(AdminLines, ManagerPages) {
  // Page counts only where Found is true. In the other rows mpDimensions is a filler.
  struct TCase {
    const char* Kind;
    bool Found;
    TManagerPage Page;
  };
  // Node kinds and header kinds lead to the same page, and two dimension headers share one. The
  // words are matched exactly, so "dimension" finds nothing, and "Users" is unknown although
  // "Roles" is not.
  const TCase cases[] = {
      {"Calculation", true, mpCalculations},
      {"HeaderCalculations", true, mpCalculations},
      {"Dimension", true, mpDimensions},
      {"HeaderDimensionsFixed", true, mpDimensions},
      {"HeaderDimensionsCustom", true, mpDimensions},
      {"File", true, mpFiles},
      {"Script", true, mpScripts},
      {"HeaderTables", true, mpTables},
      {"Link", true, mpLinks},
      {"Roles", true, mpRoles},
      {"Role", true, mpRoles},
      {"User", true, mpUsers},
      {"", false, mpDimensions},
      {"dimension", false, mpDimensions},
      {"Subtree", false, mpDimensions},
      {"Users", false, mpDimensions},
  };
  for (const TCase& c : cases) {
    TManagerPage page = mpDimensions;
    EXPECT_EQ(ManagerPageOfKind(c.Kind, page), c.Found) << c.Kind;
    // The page is compared only after a hit, so this test leaves open what the function does with
    // its output when it finds nothing.
    if (c.Found) {
      EXPECT_EQ(page, c.Page) << c.Kind;
    }
  }
  // The files page can be listed but has no request for a single record. An empty TLines says so,
  // and a caller has to check for it before sending.
  ExpectLines({
      {"dimensions", ManagerListRequest(mpDimensions), {"SHOW DIMENSIONS"}},
      {"roles", ManagerListRequest(mpRoles), {"SHOW ROLES"}},
      {"files", ManagerListRequest(mpFiles), {"SHOW FILES"}},
      {"a link", ManagerRecordRequest(mpLinks, "Plan"), {"SHOW LINK", "LINK=[Plan]"}},
      {"a user", ManagerRecordRequest(mpUsers, "Anna"), {"SHOW USER", "USER=[Anna]"}},
      {"no file record", ManagerRecordRequest(mpFiles, "x"), {}},
  });
  // SelectedRequest repeats its field once per name and does not sort. ManagerCellLine turns the
  // column StandardAttributes into the key STANDARDATTRIBUTE, without the S, and its lines into a
  // bracket list: "Colour", an empty line and " Size " give [Colour],[Size]. A caption is simply
  // trimmed.
  ExpectLines({
      {"three cleaned in selection order",
       SelectedRequest("CLEAN DIMENSION", "DIMENSION", {"C", "A", "B"}),
       {"CLEAN DIMENSION", "DIMENSION=[C]", "DIMENSION=[A]", "DIMENSION=[B]"}},
      {"attributes typed with an empty line",
       EditCellRequest(AdminKind(akDimension), {}, "Region",
                       ManagerCellLine("StandardAttributes", "Colour\r\n\r\n Size ", false)),
       {"EDIT DIMENSION", "DIMENSION=[Region]", "STANDARDATTRIBUTE=[Colour],[Size]"}},
      {"a link's caption",
       EditCellRequest(AdminKind(akLink), {}, "Actuals", ManagerCellLine("Caption2", " Ist ", false)),
       {"EDIT LINK", "LINK=[Actuals]", "CAPTION2=[Ist]"}},
  });
  EXPECT_EQ(RoleKindToText(true, true), "Admin");
  EXPECT_EQ(RoleKindToText(false, true), "Designer");
  EXPECT_EQ(RoleKindToText(false, false), "Default");
  // A kilobyte is 1000 bytes here: 2501 / 1000 is 2.501 and must give 3, whereas 2501 / 1024 would
  // round to 2. Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. A small file
  // can show as 0.
  EXPECT_EQ(FileKilobytes(1500), 2);  // halves to even
  EXPECT_EQ(FileKilobytes(2500), 2);
  EXPECT_EQ(FileKilobytes(2501), 3);
  EXPECT_EQ(FileKilobytes(499), 0);
}

TEST(AdminLines, PaneMenuByNodeKind) {
  // A node is its kind, its name, its direct owner and the owner's owner. The third text separates
  // the two dimension nodes: empty for one listed under its header, "Sales" for one that belongs
  // to a table. The kind is "Dimension" in both.
  const TDatabaseNode dimension{"Dimension", "Region", "", ""};
  const TDatabaseNode tableDimension{"Dimension", "Region", "Sales", ""};
  const TDatabaseNode field{"Double", "Revenue", "Sales", ""};
  const TDatabaseNode header{"HeaderTables", "Tables", "", ""};
  struct TCase {
    const char* Item;
    TDatabaseNode Node;
    bool Shown;
  };
  // Visibility depends on the kind and, for "Up", also on the owner: the same kind is refused
  // without a table and accepted with one. An unknown item such as "Nothing" is not shown.
  const TCase cases[] = {
      {"New", header, true},
      {"New", dimension, false},
      {"Edit", header, false},
      {"Delete", field, true},
      {"Up", dimension, false},
      {"Up", tableDimension, true},
      {"Down", field, true},
      {"Clean", {"Table", "Sales", "", ""}, true},
      {"Clean", field, false},
      {"Items", {"Subtree", "S", "T", "D"}, true},
      {"Items", {"Table", "Sales", "", ""}, false},
      {"Subtrees", {"Tree", "T", "D", ""}, true},
      {"Run", {"Script", "S", "", ""}, true},
      {"Run", {"Table", "S", "", ""}, false},
      {"Preview", {"Table", "S", "", ""}, true},
      {"Import", {"Distribution", "X", "Day", ""}, true},
      {"Nothing", dimension, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(PaneItemShown(c.Item, c.Node), c.Shown) << c.Item << " " << c.Node.Kind;

  // Question is the text to confirm before Lines are sent. It is empty for the moves, which ask
  // nothing.
  struct TRequestCase {
    const char* Item;
    TDatabaseNode Node;
    std::string Question;
    TLines Lines;
  };
  // The lines name the owners from the outside in, the reverse of the node: {"Subtree", "Europe",
  // "Areas", "Region"} gives DIMENSION, TREE, SUBTREE. A node owned by a table gets TABLE into the
  // command, so deleting a table's dimension differs from deleting the dimension itself. The
  // direction goes as Up or Down without brackets, unlike the [UP] and [DOWN] of
  // TableFieldRequest.
  const TRequestCase requests[] = {
      {"Clean", dimension, "Delete unused items?", {"CLEAN DIMENSION", "DIMENSION=[Region]"}},
      {"Empty", {"Table", "Sales", "", ""}, "Delete all records?", {"CLEAR TABLE", "TABLE=[Sales]"}},
      {"Delete", dimension, "Delete dimension?", {"DELETE DIMENSION", "DIMENSION=[Region]"}},
      {"Delete",
       tableDimension,
       "Delete table dimension?",
       {"DELETE TABLE DIMENSION", "TABLE=[Sales]", "DIMENSION=[Region]"}},
      {"Delete", field, "Delete field?", {"DELETE TABLE DOUBLE", "TABLE=[Sales]", "DOUBLE=[Revenue]"}},
      {"Delete",
       {"String", "Note", "Sales", ""},
       "Delete field?",
       {"DELETE TABLE STRING", "TABLE=[Sales]", "STRING=[Note]"}},
      {"Delete",
       {"Subtree", "Europe", "Areas", "Region"},
       "Delete subtree?",
       {"DELETE SUBTREE", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Europe]"}},
      {"Delete",
       {"Tree", "Areas", "Region", ""},
       "Delete tree?",
       {"DELETE TREE", "DIMENSION=[Region]", "TREE=[Areas]"}},
      {"Delete",
       {"Distribution", "Season", "Day", ""},
       "Delete distribution?",
       {"DELETE DISTRIBUTION", "DIMENSION=[Day]", "DISTRIBUTION=[Season]"}},
      {"Delete",
       {"Subtable", "Top", "Sales", ""},
       "Delete subtable?",
       {"DELETE SUBTABLE", "TABLE=[Sales]", "SUBTABLE=[Top]"}},
      {"Delete", {"Calculation", "Plan", "", ""}, "Delete calculation?", {"DELETE CALCULATION", "CALCULATION=[Plan]"}},
      {"Delete", {"Script", "Nightly", "", ""}, "Delete script?", {"DELETE SCRIPT", "SCRIPT=[Nightly]"}},
      {"Delete", {"Table", "Sales", "", ""}, "Delete table?", {"DELETE TABLE", "TABLE=[Sales]"}},
      {"Up", tableDimension, "", {"MOVE TABLE DIMENSION", "TABLE=[Sales]", "DIMENSION=[Region]", "DIRECTION=Up"}},
      {"Down", field, "", {"MOVE TABLE DOUBLE", "TABLE=[Sales]", "DOUBLE=[Revenue]", "DIRECTION=Down"}},
  };
  for (const TRequestCase& c : requests) {
    // A new request per round keeps texts of the previous case from hiding a field that was not
    // filled.
    TPaneRequest request;
    ASSERT_TRUE(PaneRequest(c.Item, c.Node, request)) << c.Item << " " << c.Node.Kind;
    EXPECT_EQ(request.Question, c.Question) << c.Item << " " << c.Node.Kind;
    EXPECT_EQ(request.Lines, c.Lines) << c.Item << " " << c.Node.Kind;
  }
  TPaneRequest none;
  EXPECT_FALSE(PaneRequest("Up", dimension, none));  // a dimension under its header does not move
  EXPECT_FALSE(PaneRequest("Delete", header, none));
  EXPECT_FALSE(PaneRequest("Items", dimension, none));  // a window, no request

  // The field's kind, here Double, serves both as the last word of the command and as the key of
  // the old name.
  EXPECT_EQ(FieldRenameRequest(field, "Turnover"),
            (TLines{"EDIT TABLE DOUBLE", "TABLE=[Sales]", "DOUBLE=[Revenue]", "NAME=[Turnover]"}));
  // The result is the menu item that a double click stands for, so it has to be a word the item
  // functions know. An empty text means that the kind, like a header, has no such action.
  EXPECT_EQ(PaneDoubleClickItem("Subtable"), "Items");
  EXPECT_EQ(PaneDoubleClickItem("String"), "Edit");
  EXPECT_EQ(PaneDoubleClickItem("Script"), "Text");
  EXPECT_EQ(PaneDoubleClickItem("Table"), "Preview");
  EXPECT_EQ(PaneDoubleClickItem("HeaderTables"), "");
}

TEST(AdminLines, PaneWindowsTakeTheirNamesInOrder) {
  // Window joins the form and the method that loads it with a dot. Names are the arguments of that
  // method, so their order is part of the contract. Always and OnOK are the expected reload flags.
  struct TCase {
    const char* Item;
    TDatabaseNode Node;
    std::string Window;
    std::vector<std::string> Names;
    bool Always, OnOK;
  };
  // Names run from the outermost owner to the node itself: a node of Europe, Areas, Region opens
  // its window with Region, Areas, Europe. "New" on a header passes no names, not even the
  // header's own. No row sets both reload flags, and "Items", "Run" and "Import" set neither.
  const TCase cases[] = {
      {"New", {"HeaderDimensionsFixed", "Fixed", "", ""}, "DatabaseDimensionForm.LoadNewDimension", {}, false, true},
      {"Edit",
       {"Subtree", "Europe", "Areas", "Region"},
       "DatabaseSubtreeForm.LoadEditSubtree",
       {"Region", "Areas", "Europe"},
       false,
       true},
      {"Items", {"Tree", "Areas", "Region", ""}, "DatabaseTreeItemsForm.LoadTree", {"Region", "Areas"}, false, false},
      {"Trees", {"Dimension", "Region", "", ""}, "DatabaseTreesForm.LoadDimension", {"Region"}, true, false},
      {"Visual Script", {"Table", "Sales", "", ""}, "EditorVisualScriptForm.LoadTable", {"Sales"}, true, false},
      {"Run", {"Script", "Nightly", "", ""}, "DatabaseScriptRunForm.LoadScript", {"Nightly"}, false, false},
      {"Import",
       {"Distribution", "Season", "Day", ""},
       "DatabaseImportDistributionForm.LoadDistribution",
       {"Day", "Season"},
       false,
       false},
  };
  for (const TCase& c : cases) {
    TPaneWindow window;
    // The assertion ends the test when no window is found, because the checks below would then
    // read an unfilled result.
    ASSERT_TRUE(PaneWindow(c.Item, c.Node, window)) << c.Item << " " << c.Node.Kind;
    EXPECT_EQ(window.Window, c.Window);
    EXPECT_EQ(window.Names, c.Names) << c.Window;
    EXPECT_EQ(window.ReloadAlways, c.Always) << c.Window;
    EXPECT_EQ(window.ReloadOnOK, c.OnOK) << c.Window;
  }
  TPaneWindow none;
  EXPECT_FALSE(PaneWindow("Edit", {"Double", "Revenue", "Sales", ""}, none));  // renamed by the pane itself
  EXPECT_FALSE(PaneWindow("Subtrees", {"Dimension", "Region", "", ""}, none));
}

}  // namespace

namespace {

// Builds the ten numbered lines that a request carries however few texts are given. Captions({"",
// "B"}) yields CAPTION1=[], CAPTION2=[B] and eight more empty ones up to CAPTION10=[]. Texts
// beyond the tenth would be left out without notice.
TLines Captions(std::initializer_list<const char*> iTexts, const char* iWord = "CAPTION") {
  TLines lines;
  auto it = iTexts.begin();
  for (int i = 1; i <= 10; ++i)
    lines.push_back(std::string(iWord) + std::to_string(i) + "=[" + (it != iTexts.end() ? *it++ : "") + "]");
  return lines;
}

// Puts the parts together in the order given. The requests are compared line by line, so the parts
// must stand here in sending order.
TLines Joined(std::initializer_list<TLines> iParts) {
  TLines lines;
  for (const TLines& p : iParts) lines.insert(lines.end(), p.begin(), p.end());
  return lines;
}

TEST(AdminLines, DimensionRequests) {
  // The third member makes the difference: ten empty texts are loaded but blank and send ten empty
  // CAPTIONTEXT lines, while an empty vector sends none. The two must not be mixed up, as an empty
  // line and a missing one are different requests.
  TDimensionTexts bare{"Region", {}, std::vector<std::string>(10), ""};
  TDimensionTexts full{
      "Regions", {"Regionen", "", "R"}, {"Land", "", "", "", "", "", "", "", "", "Code"}, "Colour\r\n\r\n  Size  \r\n"};
  // A new dimension has only its name line, an edit names the old one first and then NAME with the
  // new one, even when both are equal. The ten captions go in either case. Without attributes the
  // last line ends at the = and has no brackets.
  ExpectLines({
      {"a new dimension with nothing but a name", DimensionRequest(true, "", bare),
       Joined({{"CREATE DIMENSION", "DIMENSION=[Region]"},
               Captions({}),
               Captions({}, "CAPTIONTEXT"),
               {"STANDARDATTRIBUTE="}})},
      {"an edited one, captions, texts and two attributes", DimensionRequest(false, "Region", full),
       Joined({{"EDIT DIMENSION", "DIMENSION=[Region]", "NAME=[Regions]"},
               Captions({"Regionen", "", "R"}),
               {"CAPTIONTEXT1=[Land]", "CAPTIONTEXT2=[]", "CAPTIONTEXT3=[]", "CAPTIONTEXT4=[]", "CAPTIONTEXT5=[]",
                "CAPTIONTEXT6=[]", "CAPTIONTEXT7=[]", "CAPTIONTEXT8=[]", "CAPTIONTEXT9=[]", "CAPTIONTEXT10=[Code]"},
               {"STANDARDATTRIBUTE=[Colour],[Size]"}})},
      {"texts that were never loaded send no caption text lines",
       DimensionRequest(false, "Region", {"Region", {}, {}, ""}),
       Joined({{"EDIT DIMENSION", "DIMENSION=[Region]", "NAME=[Region]"}, Captions({}), {"STANDARDATTRIBUTE="}})},
  });
}

TEST(AdminLines, TreeRequests) {
  // An empty name is sent as TREE=[], so TreeRequest itself refuses nothing. A cleared caption
  // goes as an empty line like the ones never filled, and the edit sends NAME although it is
  // unchanged.
  ExpectLines({
      {"a new tree with an empty name", TreeRequest(true, "Region", "", "", {}, false),
       Joined({{"CREATE TREE", "DIMENSION=[Region]", "TREE=[]"}, Captions({}), {"ADDNEWITEMS=False"}})},
      {"an edited tree, its name unchanged, caption 3 cleared",
       TreeRequest(false, "Region", "Areas", "Areas", {"Gebiete", "Zones", ""}, true),
       Joined({{"EDIT TREE", "DIMENSION=[Region]", "TREE=[Areas]", "NAME=[Areas]"},
               Captions({"Gebiete", "Zones"}),
               {"ADDNEWITEMS=True"}})},
  });
}

TEST(AdminLines, CreateSeveral) {
  // Each line that is not blank becomes one entry, its parts trimmed. An empty part in the middle
  // keeps its place: "Region; Regionen ;;R" gives [Region].[Regionen].[].[R], so R stays in the
  // fourth position. An entry holds at most eleven parts, the name and ten more, and the rest is
  // cut. With no entries the bare command remains.
  ExpectLines({
      {"semicolons, blanks around a part, an empty part",
       CreateDimensionsRequest("Region; Regionen ;;R\r\n\r\nProduct", ';'),
       {"CREATE DIMENSIONS", "DIMENSION=[Region].[Regionen].[].[R]", "DIMENSION=[Product]"}},
      {"cells of a spreadsheet",
       CreateItemsRequest("Region", "North\tNorden\nSouth\tSueden\n", '\t'),
       {"CREATE ITEMS", "DIMENSION=[Region]", "ITEM=[North].[Norden]", "ITEM=[South].[Sueden]"}},
      {"twelve parts send eleven",
       CreateItemsRequest("D", "a|1|2|3|4|5|6|7|8|9|10|11", '|'),
       {"CREATE ITEMS", "DIMENSION=[D]", "ITEM=[a].[1].[2].[3].[4].[5].[6].[7].[8].[9].[10]"}},
      {"brackets and control characters never reach a part",
       CreateItemsRequest("D", "a[1]^b=c\x01", '^'),
       {"CREATE ITEMS", "DIMENSION=[D]", "ITEM=[a1].[bc]"}},
      {"nothing but blank lines", CreateDimensionsRequest(" \r\n\t\r\n", ','), {"CREATE DIMENSIONS"}},
  });
  // The result is an index into SeparatorRows, not the character itself. An unknown word gives 0,
  // which is a valid row too, so a caller cannot tell a miss from the first separator.
  EXPECT_EQ(SeparatorOfWord("VerticalLine"), 3);
  EXPECT_EQ(SeparatorRows()[std::size_t(SeparatorOfWord("Cirkumflex"))].Char, '^');
  EXPECT_EQ(SeparatorOfWord("verticalline"), 0);  // words are compared exactly
  EXPECT_EQ(SeparatorOfWord(""), 0);
}

}  // namespace

namespace {

TEST(AdminLines, FieldNames) {
  // The number in front is the kind of the row: 1 a dimension, 2 a number, 3 a text. The cases
  // below refer to rows by their index, counted from 0.
  const std::vector<TFieldRow> rows = {{1, "Region"}, {2, "Revenue"}, {3, "Channel"}, {2, "Price"}};
  struct TCase {
    int Record;
    const char* Name;
    std::string Check;
  };
  // Record is the row being renamed, or -1 for a new field, and it is left out of the comparison:
  // row 3 may keep "Price" but may not take "revenue" from row 1. Names are compared trimmed and
  // without case. An empty answer means the name is accepted.
  const TCase cases[] = {
      {3, "revenue", "Field already exists."},  // another number field, any case
      {3, "  CHANNEL ", "Field already exists."},
      {3, "Price", ""},   // its own name
      {3, "Region", ""},  // a dimension's row is no field
      {-1, "   ", "Name is empty."},
      {-1, " Cost ", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(FieldNameCheck(rows, c.Record, c.Name), c.Check) << c.Name;
}

}  // namespace

namespace {

TEST(AdminLines, ItemCellsAndTableRequests) {
  // The kinds are mixed on purpose, since rows already sorted by kind could not show that
  // TableRequest groups them.
  const std::vector<TFieldRow> fields = {{1, "Region"}, {2, "Revenue"}, {3, "Note"}, {1, "Month"}, {2, "Cost"}};
  // Names typed in a cell are trimmed by ManagerCellLine, but TableRequest sends " Sales" with its
  // blank. The mixed rows become Region, Month, then Revenue, Cost, then Note. On an edit the rows
  // are ignored, since fields change through TableFieldRequest, whose number picks the kind and
  // whose last text is used for a rename.
  ExpectLines({
      {"an item renamed in its cell sends the old name and the new",
       EditCellRequest(AdminKind(akItem), {"Region"}, "North", ManagerCellLine("Name", " Nord ", false)),
       {"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[North]", "NAME=[Nord]"}},
      {"attribute lines without a value or without \"=\" are dropped",
       EditCellRequest(AdminKind(akItem), {"Region"}, "North",
                       ManagerCellLine("Attributes", " Colour = Red \r\nSize=\r\nShape\r\n=x\r\nCode=A=1", false)),
       {"EDIT ITEM", "DIMENSION=[Region]", "ITEM=[North]", "ATTRIBUTE=[Colour].[Red],[Code].[A=1]"}},
      {"no attribute left",
       EditCellRequest(AdminKind(akItem), {"D"}, "I", ManagerCellLine("Attributes", "", false)),
       {"EDIT ITEM", "DIMENSION=[D]", "ITEM=[I]", "ATTRIBUTE="}},
      {"a new table without fields", TableRequest(true, "", "Sales", {"Umsatz"}, {}),
       Joined({{"CREATE TABLE", "TABLE=[Sales]"}, Captions({"Umsatz"})})},
      {"a new table's fields go by kind, each kind in row order", TableRequest(true, "", " Sales", {}, fields),
       Joined({{"CREATE TABLE", "TABLE=[ Sales]"},
               Captions({}),
               {"DIMENSION=[Region]", "DIMENSION=[Month]", "DOUBLE=[Revenue]", "DOUBLE=[Cost]", "STRING=[Note]"}})},
      {"an edited table sends no fields", TableRequest(false, "Sales", "Sales 2", {"", "B"}, fields),
       Joined({{"EDIT TABLE", "TABLE=[Sales]", "NAME=[Sales 2]"}, Captions({"", "B"})})},
      {"a dimension added",
       TableFieldRequest(faAdd, "Sales", 1, {"Region"}),
       {"CREATE TABLE DIMENSION", "TABLE=[Sales]", "DIMENSION=[Region]"}},
      {"two numbers added at once",
       TableFieldRequest(faAdd, "Sales", 2, {"a", "b"}),
       {"CREATE TABLE DOUBLE", "TABLE=[Sales]", "DOUBLE=[a]", "DOUBLE=[b]"}},
      {"a text renamed",
       TableFieldRequest(faRename, "Sales", 3, {"Note"}, "Remark"),
       {"EDIT TABLE STRING", "TABLE=[Sales]", "STRING=[Note]", "NAME=[Remark]"}},
      {"a number deleted",
       TableFieldRequest(faDelete, "Sales", 2, {"Cost"}),
       {"DELETE TABLE DOUBLE", "TABLE=[Sales]", "DOUBLE=[Cost]"}},
      {"a dimension moved up",
       TableFieldRequest(faUp, "Sales", 1, {"Month"}),
       {"MOVE TABLE DIMENSION", "TABLE=[Sales]", "DIMENSION=[Month]", "DIRECTION=[UP]"}},
      {"a text moved down",
       TableFieldRequest(faDown, "Sales", 3, {"Note"}),
       {"MOVE TABLE STRING", "TABLE=[Sales]", "STRING=[Note]", "DIRECTION=[DOWN]"}},
  });
  // These codes are the numbers in TFieldRow and TableFieldRequest. The words must match exactly,
  // and 0 stands for no kind.
  EXPECT_EQ(FieldKindCode("Dimension"), 1);
  EXPECT_EQ(FieldKindCode("Double"), 2);
  EXPECT_EQ(FieldKindCode("String"), 3);
  EXPECT_EQ(FieldKindCode("string"), 0);
}

TEST(AdminLines, TableFieldRowsKeepTheirKindsApart) {
  // Dimensions, numbers, texts: the grid's order.
  const std::vector<TFieldRow> rows = {{1, "Region"}, {1, "Month"}, {2, "Revenue"}, {2, "Cost"}, {3, "B"}};
  struct TInsert {
    int Code, At;
  };
  // A new row goes behind the last one of its kind: a dimension at 2, a number at 4, a text at 5,
  // the end of the list. Code 0 and an empty grid both give 0.
  for (const TInsert& c : {TInsert{1, 2}, TInsert{2, 4}, TInsert{3, 5}, TInsert{0, 0}})
    EXPECT_EQ(FieldInsertPosition(rows, c.Code), c.At) << c.Code;
  EXPECT_EQ(FieldInsertPosition({}, 2), 0);
  struct TMove {
    int Row;
    bool Up, Can;
  };
  // A row may only change places with a neighbour of its own kind. Row 1 can go up past Region but
  // not down past the number in row 2, and row 4 is a lone text that cannot move either way. The
  // ends of the list block as well, and -1, no row, is refused.
  const TMove moves[] = {{1, true, true},  {0, true, false},  {2, true, false}, {1, false, false},
                         {2, false, true}, {4, false, false}, {4, true, false}, {-1, false, false}};
  for (const TMove& m : moves) EXPECT_EQ(FieldCanMove(rows, m.Row, m.Up), m.Can) << m.Row << (m.Up ? " up" : " down");
  // Names already in the grid (a number or a text) or earlier in the input are skipped; a
  // dimension's name is no field name.
  EXPECT_EQ(NewFieldNames(rows, {"a", "A", "b", "cost", "Region"}), (std::vector<std::string>{"a", "Region"}));
}

TEST(AdminLines, LinkMapping) {
  // A field is its kind, its name and its group, and only the dimensions have a group here.
  const std::vector<TLinkField> source = {{"Dimension", "Region", "Geo"},  {"String", "Note", ""},
                                          {"Dimension", "Month", "Time"},  {"Double", "Revenue", ""},
                                          {"Dimension", "Shop", "Custom"}, {"Double", "Cost", ""}};
  // The text "Note" gets no row, so the rows are Region, Month, Revenue, Shop, Cost, and their
  // indexes differ from those of source after the first. A dimension starts as a sum, a number
  // unmapped.
  std::vector<TLinkRow> rows = LinkSourceRows(source);
  ASSERT_EQ(rows.size(), 5u);  // the text field is not mapped
  EXPECT_EQ(rows[0].Destination, kLinkSum);
  EXPECT_EQ(rows[2].Destination, kLinkNone);
  // This choice is made before the matching to show that MatchLinkDestination starts afresh and
  // overwrites what was set by hand.
  rows[1].Destination = kLinkFixed;
  rows[1].Fixed = "Jan";
  // By name, then by group; a "Custom" group matches by name only; numbers by name.
  const std::vector<TLinkField> destination = {{"Dimension", " region ", "Other"}, {"Dimension", "Period", "TIME"},
                                               {"Dimension", "Outlet", "Custom"},  {"Double", "Cost", ""},
                                               {"Double", "Margin", ""},           {"String", "Revenue", ""}};
  // Returned are the names of the destination's number fields, matched or not. The text field
  // called "Revenue" is not among them, and the number Revenue does not map to it.
  EXPECT_EQ(MatchLinkDestination(rows, destination), (std::vector<std::string>{"Cost", "Margin"}));
  // Region is adopted by its name despite another group, and Month through the group it shares
  // with Period, without regard to case. Shop and Outlet share only "Custom", so Shop falls back
  // to a sum. Revenue finds no number of its name, while Cost finds one.
  const std::vector<std::string> expected = {kLinkAdopt, kLinkAdopt, kLinkNone, kLinkSum, "Cost"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Destination, expected[i]) << rows[i].Source;
  EXPECT_TRUE(rows[1].Fixed.empty());  // the reset empties the fixed items
  rows[3].Destination = kLinkFixed;
  rows[3].Fixed = "Main";
  // Each row's Destination picks its line: FIXED with the dimension and the item, SUM with the
  // dimension, FIELD for a mapped number. Adopted and unmapped rows send nothing. Fixed is read
  // only for a fixed row, so the leftover "stale" beside a sum goes nowhere.
  ExpectLines({
      {"a fixed item, a sum and a number mapped; adopted dimensions send nothing",
       CreateLinkRequest("L", {"Verbindung"}, "Sales", "Plan", true, rows),
       Joined({{"CREATE LINK", "LINK=[L]"},
               Captions({"Verbindung"}),
               {"SOURCE=[Sales]", "DESTINATION=[Plan]", "DERIVATION=True", "FIXED=[Shop].[Main]",
                "FIELD=[Cost].[Cost]"}})},
      {"all adopted or none: no mapping lines",
       CreateLinkRequest("L", {}, "A", "B", false,
                         {{true, "Region", "", kLinkAdopt, ""}, {false, "Revenue", "", kLinkNone, ""}}),
       Joined({{"CREATE LINK", "LINK=[L]"}, Captions({}), {"SOURCE=[A]", "DESTINATION=[B]", "DERIVATION=False"}})},
      {"a sum", CreateLinkRequest("L", {}, "A", "B", false, {{true, "Region", "", kLinkSum, "stale"}}),
       Joined({{"CREATE LINK", "LINK=[L]"},
               Captions({}),
               {"SOURCE=[A]", "DESTINATION=[B]", "DERIVATION=False", "SUM=[Region]"}})},
  });
}

}  // namespace

namespace {

TEST(AdminLines, SubtreeMembers) {
  // The type words are matched exactly, so "sum" is dropped while "Sum" is sent. With no members
  // the request still goes out with its three names and is not an empty TLines.
  ExpectLines({
      {"a sum and its own item, an unknown type left out",
       SubtreeItemsRequest("Region", "Areas", "Top", {{"Sum", "Europe"}, {"Item", "France"}, {"sum", "x"}}),
       {"SET SUBTREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]", "SUBTREE=[Top]", "SUM=[Europe]", "ITEM=[France]"}},
      {"no members",
       SubtreeItemsRequest("R", "T", "S", {}),
       {"SET SUBTREE ITEMS", "DIMENSION=[R]", "TREE=[T]", "SUBTREE=[S]"}},
  });
  // Order lists old indexes by new position: {0, 2, 1, 3} means that the third member now stands
  // second. Selected holds positions and need not be sorted.
  struct TCase {
    const char* Name;
    int Count;
    std::vector<int> Selected;
    bool Up;
    std::vector<int> Order;
  };
  // Each selected member moves one place, and one at the edge stays there. It does not hold back
  // its selected neighbour, so with 0 and 1 moved up the result is {1, 0, 2, 3}. For {4, 2} the
  // moves do not touch: 2 passes 1, 4 passes 3, giving {0, 2, 1, 4, 3}.
  const TCase cases[] = {
      {"the first two up: the second passes the first", 4, {1, 0}, true, {1, 0, 2, 3}},
      {"the middle one up", 4, {2}, true, {0, 2, 1, 3}},
      {"the middle one down", 4, {1}, false, {0, 2, 1, 3}},
      {"the last two down: the third passes the last", 4, {2, 3}, false, {0, 1, 3, 2}},
      {"two apart up", 5, {4, 2}, true, {0, 2, 1, 4, 3}},
      {"nothing selected", 3, {}, false, {0, 1, 2}},
  };
  for (const TCase& c : cases) EXPECT_EQ(MoveSelected(c.Count, c.Selected, c.Up), c.Order) << c.Name;
  // Up, then Down of the same member restores the order.
  std::vector<int> order = MoveSelected(4, {2}, true);
  // The member moved up from position 2 now stands at 1, so 1 is the position to move down.
  const std::vector<int> back = MoveSelected(4, {1}, false);
  std::vector<int> twice;
  // Back holds positions in the already changed order, so it has to be looked up through order to
  // reach the original indexes: position 1 gives back 2, and order[2] is 1.
  for (int i : back) twice.push_back(order[std::size_t(i)]);
  EXPECT_EQ(twice, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
