/*
 * Tests trees, subtrees and distributions at three levels: directly on the objects, through the
 * commands of the dimension list, and through files saved and read into a second database. One
 * fixture builds a database with a small dimension and puts a recording table list in place of the
 * real one, so that tests can check what the tables are told and when. A derived fixture adds a
 * temporary folder, and Dump turns a dimension into text so that two states can be compared as
 * strings. Depth is a theme throughout: the commands and the loader stop at TTree::MaxDepth, while
 * trees built in code go far beyond it.
 */
#include "zelq/dimensions/Tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/runtime/User.h"

namespace zelq::dimensions {
namespace {

namespace fs = std::filesystem;

// What the table list hears of trees and items, in order. A tree it is told of must still
// be in its dimension's list: the tables drop their references before the tree is freed.
class TRecordingTables : public core::ITableList {
public:
  using ITableList::ITableList;
  // Loading and saving report success without touching a file, as this list keeps nothing but the
  // calls it hears.
  bool LoadFile(core::TCommand&) override { return true; }
  bool SaveFile(core::TCommand&, core::TDatabaseSave&) override { return true; }
  void ChangeTree(const core::TIdentifier& iTree) override { Heard.push_back("ChangeTree " + Listed(iTree)); }
  // One entry is recorded for each tree of the array, so a call with two trees gives two entries.
  void DeleteTree(const core::TIdentifierArray& iTrees) override {
    for (const auto* tree : iTrees) Heard.push_back("DeleteTree " + Listed(*tree));
  }
  // This overload names no items, so its entry ends after the dimension; the one below appends the
  // item names.
  void DeleteItems(const core::TIdentifier& iDimension) override {
    Heard.push_back("DeleteItems " + iDimension.Name());
  }
  void DeleteItems(const core::TIdentifier& iDimension, const core::TIdentifierArray& iItems) override {
    std::string heard = "DeleteItems " + iDimension.Name();
    for (const auto* item : iItems) heard += " " + item->Name();
    Heard.push_back(heard);
  }
  std::vector<std::string> Heard;

private:
  std::string Listed(const core::TIdentifier& iTree) const {
    const auto& tree = static_cast<const TTree&>(iTree);
    // The lookup goes by number but the comparison by address, so another tree under the same
    // number does not count. A tree already out of the list is recorded as "(not listed)", which
    // makes the expected entries differ.
    return tree.Dimension()->Trees().FindTreeNumber(tree.Number()) == &tree ? tree.Name() : "(not listed)";
  }
};

// A user dimension Region of the items North, South and East.
class TreeTest : public ::testing::Test {
protected:
  // The parts are registered before the database is made, so that its dimension list and its table
  // list come from these registrations. Tests reach the items by position: 0 is North, 1 South and
  // 2 East.
  void SetUp() override {
    RegisterDimensionDatabasePart(FServer);
    FServer.RegisterDatabasePart(
        core::dpTables, [](core::TDatabase& iDatabase) { return std::make_unique<TRecordingTables>(iDatabase); });
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    auto region = std::make_unique<TDimension>(FDatabase.get(), dkDefault, 8192);
    region->SetName("Region");
    // Insert takes over the dimension. FRegion merely points to it and is valid as long as the
    // database holds it.
    FRegion = &DimensionListOf(*FDatabase)->Insert(std::move(region));
    for (const char* name : {"North", "South", "East"}) FItems.push_back(FRegion->Items().NewItem(name));
  }
  // Runs one command of the dimension list as the server's own user; the output lines
  // joined by "|".
  std::string Run(void (TDimensionList::*iMethod)(core::TCommand&), std::vector<std::string> iLines) {
    core::TCommand command(core::cfTCP);
    auto* users = runtime::UserListOf(*FDatabase);
    command.SetUser(users->SharedUser(&users->Sys()));
    command.SetDatabase(FDatabase);
    // The first input line stands where a command's name goes; the parameters follow it.
    command.Input().Add("COMMAND");
    for (auto& line : iLines) command.Input().Add(std::move(line));
    (DimensionListOf(*FDatabase)->*iMethod)(command);
    std::string r;
    for (const auto& l : command.Output().Lines()) r += (r.empty() ? "" : "|") + l;
    return r;
  }
  // A SET TREE ITEMS line: kind, parent and name, no captions, the factor 1.
  static std::string Node(const char* iKind, const char* iParent, const char* iName) {
    // Twelve tabs after the name leave eleven empty caption fields, which makes the factor field
    // 14, counted from the parent. A further field after it can mark the node invisible.
    return std::string(iKind) + "=" + iParent + "\t" + iName + std::string(12, '\t') + "1";
  }
  // The cast relies on SetUp having registered TRecordingTables as the tables part.
  TRecordingTables& Tables() { return static_cast<TRecordingTables&>(*FDatabase->Tables()); }
  // SET TREE ITEMS lines of a chain of sums L1 .. Ln below the top, North under the last.
  static std::vector<std::string> Chain(const std::string& iTree, std::int32_t iDepth) {
    // For depth 2 the lines after the first three are SUM with <Top> and L1, SUM with L1 and L2,
    // and ITEM with L2 and North. Parents come before their children, since a line can only name a
    // sum that is already there.
    std::vector<std::string> lines{"DIMENSION=Region", "TREE=" + iTree, "CREATE=TRUE"};
    for (std::int32_t d = 1; d <= iDepth; ++d)
      lines.push_back("SUM=" + (d == 1 ? std::string("<Top>") : "L" + std::to_string(d - 1)) + "\tL" +
                      std::to_string(d) + std::string(12, '\t') + "1");
    lines.push_back("ITEM=L" + std::to_string(iDepth) + "\tNorth" + std::string(12, '\t') + "1");
    return lines;
  }

  runtime::TRuntimeContext FServer;  // before the database, which it outlives
  std::shared_ptr<core::TDatabase> FDatabase;
  // Neither this pointer nor those in FItems own anything; the database does.
  TDimension* FRegion = nullptr;
  std::vector<TItem*> FItems;
};

TEST_F(TreeTest, EveryPlacementStaysFoundWhenAnotherGoes) {
  TTree tree(FRegion);
  TTreeSum* a = tree.AddSum(tree.Top(), "A");
  TTreeSum* b = tree.AddSum(tree.Top(), "B");
  // Names are compared without case and outer blanks, so " a " is the A above. A taken name yields
  // nullptr and adds nothing.
  ASSERT_EQ(tree.AddSum(tree.Top(), " a "), nullptr);
  tree.AddItem(*a, FItems[0]);
  tree.AddItem(*b, FItems[0], -1);
  tree.AddItem(*b, FItems[1]);
  EXPECT_EQ(tree.FindItems(FItems[0]->Number()).size(), 2u);
  // North stands under both sums and South under one: placements are counted, not distinct items.
  EXPECT_EQ(tree.PlacementCount(), 3);
  // The first placement goes with South's deletion untouched; then North's both go.
  tree.DeleteItems({FItems[1]});
  EXPECT_EQ(tree.FindItems(FItems[0]->Number()).size(), 2u);
  EXPECT_EQ(tree.FindItem(FItems[1]->Number()), nullptr);
  tree.DeleteItems({FItems[0]});
  EXPECT_EQ(tree.PlacementCount(), 0);
  // The indexes are not enough: the nodes must have left the child lists of both sums as well.
  EXPECT_EQ(a->Count() + b->Count(), 0);
  // Freed slots are used again and found again.
  tree.AddItem(*a, FItems[2]);
  ASSERT_NE(tree.FindItem(FItems[2]->Number()), nullptr);
  EXPECT_EQ(tree.FindItem(FItems[2]->Number())->Item(), FItems[2]);
}

TEST_F(TreeTest, ADeletedChildLeavesTheIndexesWithEverythingBelowIt) {
  TTree tree(FRegion);
  TTreeSum* a = tree.AddSum(tree.Top(), "A");
  TTreeSum* inner = tree.AddSum(*a, "Inner");
  tree.AddItem(*inner, FItems[0]);
  tree.AddItem(*a, FItems[1]);
  TTreeSum* b = tree.AddSum(tree.Top(), "B");
  tree.AddItem(*b, FItems[0]);
  // Children are numbered from 0 in the order they were added, so under A, Inner is 0 and South is
  // 1.
  tree.DeleteChild(*a, 1);  // South under A
  EXPECT_EQ(tree.FindItem(FItems[1]->Number()), nullptr);
  EXPECT_EQ(a->Count(), 1);
  tree.DeleteChild(tree.Top(), 0);  // A with Inner and its North
  EXPECT_EQ(tree.FindSum("A"), nullptr);
  EXPECT_EQ(tree.FindSum("Inner"), nullptr);
  // Only B is left. Inner went with A although it was not named in the call.
  EXPECT_EQ(tree.SumCount(), 1);
  EXPECT_EQ(tree.PlacementCount(), 1) << "North under B stays";
  EXPECT_EQ(tree.FindItem(FItems[0]->Number())->Item(), FItems[0]);
  // The names are free again; an index out of range changes nothing.
  EXPECT_NE(tree.AddSum(tree.Top(), "a"), nullptr);
  tree.DeleteChild(tree.Top(), 5);
  // B and the new "a" are the two children; index 5 removed neither.
  EXPECT_EQ(tree.Top().Count(), 2);
}

TEST_F(TreeTest, TakenHierarchyKeepsItsIndexesAndCopiesAreDeep) {
  TTree built(FRegion), tree(FRegion);
  TTreeSum* s = built.AddSum(built.Top(), "S");
  built.AddItem(*s, FItems[0], 0.5, true);
  tree.AddSum(tree.Top(), "Old");
  // The nodes themselves move: the pointer s stays valid, is found in the new tree and reports
  // that tree as its own. What the target held before, here Old, is gone, and the source is left
  // without placements.
  tree.TakeHierarchy(built);
  EXPECT_EQ(tree.FindSum("old"), nullptr);
  ASSERT_EQ(tree.FindSum("s"), s);
  EXPECT_EQ(s->Tree(), &tree);
  EXPECT_EQ(built.PlacementCount(), 0);
  TTree copy(FRegion);
  copy.Assign(tree);
  // Clearing the source before the copy is looked at shows that the copy shares no node with it.
  tree.Clear();
  ASSERT_NE(copy.FindSum("S"), nullptr);
  const TTreeItem* t = copy.FindItem(FItems[0]->Number());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Factor(), 0.5);
  EXPECT_TRUE(t->Invisible());
  core::TIdentifierArray items;
  copy.FindSum("S")->GetItems(items);
  EXPECT_EQ(items.size(), 1u);
}

TEST_F(TreeTest, CancellingFactorsGiveASumOfZero) {
  TDistribution d(FRegion);
  EXPECT_TRUE(d.AddItem(FItems[0], 0.1));
  EXPECT_TRUE(d.AddItem(FItems[1], 0.2));
  // An item can stand in a distribution once. The second South is refused and its factor 5 must
  // not reach the sum.
  EXPECT_FALSE(d.AddItem(FItems[1], 5));
  EXPECT_TRUE(d.AddItem(FItems[2], -0.3));
  // Added as doubles, 0.1 + 0.2 - 0.3 leaves about 5.6e-17. EXPECT_EQ allows no tolerance, so the
  // sum has to come out as exactly zero.
  EXPECT_EQ(d.Sum(), 0.0);
  d.DeleteItems({FItems[2]});
  // With East gone the sum must follow the two factors that are left, not stay at zero.
  EXPECT_DOUBLE_EQ(d.Sum(), 0.1 + 0.2);
  TDistribution copy(FRegion);
  copy.Assign(d, 5);  // no calendar dimension: the offset is ignored
  EXPECT_EQ(copy.Count(), 2);
  d.DeleteItems();
  EXPECT_EQ(d.Sum(), 0.0);
}

TEST_F(TreeTest, TablesHearOfEveryTreeChangeBeforeTheTreeGoes) {
  const std::vector<std::string> build = {"DIMENSION=Region",
                                          "TREE=Standard",
                                          "CREATE=TRUE",
                                          Node("SUM", "<Top>", "All"),
                                          Node("ITEM", "All", "North"),
                                          Node("ITEM", "<Top>", "North")};
  ASSERT_EQ(Run(&TDimensionList::SetTreeItems, build), "OK");
  // Searching backwards from position 0 can only match at the start, so a result of 0 means that
  // the answer begins with this text.
  EXPECT_EQ(Run(&TDimensionList::ImportTree, {"DIMENSION=Region", "TREE=Standard", "FILE=none.txt", "KIND=COLUMN1",
                                              "PARENT=COLUMN2", "ITEM=COLUMN3"})
                .rfind("Error: File not found.", 0),
            0u);
  // The failed import kept the tree, and both placements of North stay found.
  TTree* tree = FRegion->Trees().FindTree("Standard");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->FindItems(FItems[0]->Number()).size(), 2u);
  ASSERT_EQ(Run(&TDimensionList::DeleteItem, {"DIMENSION=Region", "ITEM=North"}), "OK");
  // The command named only the item, yet both of its placements in the tree have to go with it.
  EXPECT_EQ(tree->PlacementCount(), 0);
  ASSERT_EQ(Run(&TDimensionList::ClearTree, {"DIMENSION=Region", "TREE=Standard"}), "OK");
  EXPECT_EQ(tree->SumCount(), 0);
  ASSERT_EQ(Run(&TDimensionList::DeleteTree, {"DIMENSION=Region", "TREE=Standard"}), "OK");
  EXPECT_EQ(FRegion->Trees().FindTree("Standard"), nullptr);
  const std::vector<std::string> heard = {"ChangeTree Standard", "ChangeTree Standard", "DeleteItems Region North",
                                          "ChangeTree Standard", "DeleteTree Standard"};
  // The whole sequence is compared, order included: two changes, then the deletion of North, one
  // more change, and the deletion of the tree last. A tree reported after it had left its list
  // would show as "(not listed)".
  EXPECT_EQ(Tables().Heard, heard);
}

TEST_F(TreeTest, TreeSumPathsFindTheirSumsAndTheItemsBelow) {
  ASSERT_EQ(Run(&TDimensionList::SetTreeItems,
                {"DIMENSION=Region", "TREE=Standard", "CREATE=TRUE", Node("SUM", "<Top>", "All"),
                 Node("ITEM", "All", "South"), Node("SUM", "All", "Inner"), Node("ITEM", "Inner", "North"),
                 Node("ITEM", "<Top>", "South")}),
            "OK");
  TDimensionList& list = *DimensionListOf(*FDatabase);
  const TTree& tree = *FRegion->Trees().FindTree("Standard");
  struct Row {
    const char* Text;
    const char* Error;
    std::vector<const TTreeSum*> Sums;
  };
  // A path is dimension, tree and sum. Brackets are optional, case and outer blanks do not matter,
  // and a path of two parts means the top. Sums come in the order first named and once each:
  // inner, Inner and All give two.
  const Row rows[] = {
      {"[Region].[Standard]", "", {&tree.Top()}},
      {"Region.standard.[ top ]", "", {&tree.Top()}},
      {"[Region].[Standard].[inner],[Region].[Standard].[Inner],[Region].[Standard].[All]",
       "",
       {tree.FindSum("Inner"), tree.FindSum("All")}},
      {"[Region].[Standard].[Nothing]", "Error: Sum not found.|Dimension=Region|Tree=Standard|Sum=Nothing", {}},
      {"[Region].[Nowhere].[All]", "Error: Not found.|Tree=Nowhere", {}},
      {"[Region]", "Error: Invalid tree.", {}},
  };
  for (const auto& r : rows) {
    core::TCommand command(core::cfTCP);
    TTreeSumArray sums;
    // An empty error text marks a row that must succeed, and its output must then be empty as
    // well.
    EXPECT_EQ(list.ParseTreeSums(command, r.Text, sums), *r.Error == 0) << r.Text;
    std::string lines;
    for (const auto& l : command.Output().Lines()) lines += (lines.empty() ? "" : "|") + l;
    EXPECT_EQ(lines, r.Error) << r.Text;
    EXPECT_EQ(std::vector<const TTreeSum*>(sums.begin(), sums.end()), r.Sums) << r.Text;
  }
  // The items below a sum, depth first through the sums under it; every placement counts.
  core::TCommand command(core::cfTCP);
  core::TParseArray paths;
  core::ParseDotCommaList("[Region].[Standard]", paths);
  TItemArray items;
  ASSERT_TRUE(list.ParseTreeSumItems(command, paths.at(0), items));
  // The walk enters All first, giving South and then North from Inner, and ends with the South
  // placed at the top. South is therefore listed twice.
  EXPECT_EQ(items, (TItemArray{FItems[1], FItems[0], FItems[1]}));
}

// Every tree, subtree and distribution command with hostile values answers OK or an
// error, never a crash.
TEST_F(TreeTest, ASumDeeperThanAFileHoldsIsRefusedAndTheTreeStays) {
  // A depth of exactly MaxDepth is still accepted. A sum directly under the top has depth 1, so
  // the last one of the chain has depth MaxDepth.
  ASSERT_EQ(Run(&TDimensionList::SetTreeItems, Chain("Deep", TTree::MaxDepth)), "OK");
  TTree* tree = FRegion->Trees().FindTree("Deep");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->FindSum("L" + std::to_string(TTree::MaxDepth))->Depth(), TTree::MaxDepth);
  const std::string deeper = "L" + std::to_string(TTree::MaxDepth + 1);
  EXPECT_EQ(
      Run(&TDimensionList::SetTreeItems, Chain("Deep", TTree::MaxDepth + 1))
          .rfind("Error: Tree is too deep.|Sum=" + deeper + "|Maximum=10000|Line=10001||SUM->L10000->" + deeper, 0),
      0u);
  EXPECT_EQ(tree->FindSum(deeper), nullptr);
  // The refused command named the same first 10000 sums again, and the tree still has just those
  // it had before.
  EXPECT_EQ(tree->SumCount(), TTree::MaxDepth);
  // Passed over with IGNOREERRORS, the sum stays out and so does what would stand below it.
  auto lines = Chain("Deep", TTree::MaxDepth + 1);
  lines.push_back("IGNOREERRORS=TRUE");
  // L10001 is passed over as too deep, so the ITEM line that names it as parent fails too. This
  // gives two messages after the OK.
  EXPECT_EQ(Run(&TDimensionList::SetTreeItems, lines).rfind("OK|Error: Invalid parent.|Error: Tree is too deep.", 0),
            0u);
  EXPECT_EQ(tree->FindSum(deeper), nullptr);
  // The first run had placed North under L10000. That it is gone shows that the command sets the
  // hierarchy anew and does not add to the old one.
  EXPECT_EQ(tree->FindItem(FItems[0]->Number()), nullptr);
}

TEST_F(TreeTest, HostileValuesAnswerCleanly) {
  // A tree, a subtree and a distribution with valid contents exist beforehand, so that the
  // commands below have real objects to work on.
  ASSERT_EQ(Run(&TDimensionList::SetTreeItems,
                {"DIMENSION=Region", "TREE=T", "CREATE=TRUE", Node("SUM", "<Top>", "S"), Node("ITEM", "S", "North")}),
            "OK");
  ASSERT_EQ(Run(&TDimensionList::SetSubtreeItems,
                {"DIMENSION=Region", "TREE=T", "SUBTREE=U", "CREATE=TRUE", "SUM=S", "ITEM=North"}),
            "OK");
  ASSERT_EQ(Run(&TDimensionList::SetDistributionItems,
                {"DIMENSION=Region", "DISTRIBUTION=D", "CREATE=TRUE", "ITEM=North\t1"}),
            "OK");
  const std::vector<std::string> values = {"",
                                           "[",
                                           "]]",
                                           "[a].[b].[c]",
                                           ",,,",
                                           "=",
                                           "\t",
                                           "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t",
                                           "COLUMN0",
                                           "COLUMN99999",
                                           "-2147483648",
                                           "99999999999",
                                           "<Files>/../..",
                                           "/etc/passwd",
                                           std::string(3000, 'x'),
                                           "T",
                                           "S",
                                           "<Top>",
                                           "1e308"};
  const std::vector<std::string> names = {"TREE",    "SUBTREE",    "DISTRIBUTION", "NAME",    "COPY",   "SUM",
                                          "ITEM",    "LEVEL",      "FILE",         "KIND",    "PARENT", "FACTOR",
                                          "HEADERS", "MAXRECORDS", "DATEOFFSET",   "REPLACE", "CODING", "CREATE"};
  using TMethod = void (TDimensionList::*)(core::TCommand&);
  // The two deleting commands come last, because all runs share one database and the others need
  // the tree T. In all there are 25 methods, 18 names and 19 values, which makes 8550 runs.
  const std::vector<TMethod> methods = {&TDimensionList::CreateTree,
                                        &TDimensionList::EditTree,
                                        &TDimensionList::CopyTree,
                                        &TDimensionList::ClearTree,
                                        &TDimensionList::SetTreeItems,
                                        &TDimensionList::ShowTree,
                                        &TDimensionList::ShowTrees,
                                        &TDimensionList::ShowTreeItems,
                                        &TDimensionList::ShowTreeSumItems,
                                        &TDimensionList::ExportTree,
                                        &TDimensionList::ImportTree,
                                        &TDimensionList::CreateSubtree,
                                        &TDimensionList::EditSubtree,
                                        &TDimensionList::CopySubtree,
                                        &TDimensionList::SetSubtreeItems,
                                        &TDimensionList::ShowSubtreeItems,
                                        &TDimensionList::ShowSubtrees,
                                        &TDimensionList::CreateDistribution,
                                        &TDimensionList::CopyDistribution,
                                        &TDimensionList::SetDistributionItems,
                                        &TDimensionList::ShowDistributionItems,
                                        &TDimensionList::ExportDistribution,
                                        &TDimensionList::ImportDistribution,
                                        &TDimensionList::DeleteSubtree,
                                        &TDimensionList::DeleteTree};
  for (std::size_t m = 0; m < methods.size(); ++m)
    for (const auto& name : names)
      for (const auto& value : values) {
        // When the name is TREE the command gets that parameter twice, first as T and then with
        // the hostile value.
        const std::string answer = Run(methods[m], {"DIMENSION=Region", "TREE=T", name + "=" + value});
        EXPECT_TRUE(answer.rfind("OK", 0) == 0 || answer.rfind("Error: ", 0) == 0)
            << m << " " << name << "=" << value << ": " << answer;
      }
}

// Trees, subtrees and distributions written by a save and read into a new database.
class TreeFileTest : public TreeTest {
protected:
  // The base fixture goes first, as the last step needs its database.
  void SetUp() override {
    TreeTest::SetUp();
    // mkdtemp writes the real name over the X characters in place, so FFolder and Path are usable
    // only after this call.
    ASSERT_NE(::mkdtemp(FFolder.data()), nullptr);
    for (const auto& s : core::DatabaseSubdirectories) fs::create_directories(Path(s));
    FDatabase->SetDirectory(FFolder);
  }
  void TearDown() override {
    // The error code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(FFolder, ec);
  }
  fs::path Path(const std::string& iFile) const { return fs::path(FFolder) / iFile; }
  bool Save() {
    core::TCommand command(core::cfTCP);
    core::TDatabaseSave save(FFolder);
    // Commit runs only if the list could be written, so a failed SaveFile ends the save there and
    // is reported as false.
    return DimensionListOf(*FDatabase)->SaveFile(command, save) && save.Commit(command);
  }
  std::string Bytes(const std::string& iFile) const {
    // Binary mode keeps the bytes as they are on every platform, which matters because the cuts
    // are made by byte.
    std::ifstream in(Path(iFile), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string FFolder = (fs::temp_directory_path() / "zelq-trees-XXXXXX").string();  // made by SetUp
};

// Everything a client can see of the trees, subtrees and distributions of a dimension.
std::string Dump(const TDimension& iDimension) {
  std::string r;
  auto captions = [](const core::TIdentifier& iIdentifier) {
    std::string c;
    for (int i = 0; i < core::CaptionCount; ++i) c += "," + CaptionOf(iIdentifier, i);
    return c;
  };
  // The tree's own walk, so that trees as deep as a file may hold are dumped too.
  auto walk = [&](const TTreeSum& iTop, int iLevel) {
    WalkBelow(iTop, [&](const TTreeSum&, const TTreeNode& iNode, std::int32_t iDepth) {
      // A sum is an identifier itself, whereas an item node only points to its item. The casts
      // bring both branches to one type for the conditional expression.
      const core::TIdentifier& id = iNode.IsSum()
                                        ? static_cast<const core::TIdentifier&>(static_cast<const TTreeSum&>(iNode))
                                        : *static_cast<const TTreeItem&>(iNode).Item();
      // The depth is 1 for a direct child, so with a start level of 1 the printed level equals the
      // depth.
      r += std::to_string(iLevel + iDepth - 1) + (iNode.IsSum() ? " Sum " : " Item ") + id.Name() + captions(id) + " " +
           std::to_string(iNode.Factor()) + (iNode.Invisible() ? " invisible" : "") + "\n";
      return tsBelow;
    });
  };
  const TTreeList& trees = iDimension.Trees();
  for (std::int32_t t = 0; t < trees.Count(); ++t) {
    const TTree& tree = *trees.Tree(t);
    r += "Tree " + std::to_string(tree.Number()) + " " + tree.Name() + captions(tree) +
         (tree.AddNewItems() ? " AddNewItems" : "") + "\n";
    walk(tree.Top(), 1);
    for (const TSubtree* subtree : tree.Subtrees()) {
      r += " Subtree " + std::to_string(subtree->Number()) + " " + subtree->Name() + captions(*subtree);
      // Entries of a subtree show a sum by its name in brackets and an item by its number.
      for (const auto& e : subtree->Items()) r += e.Kind == skSum ? " [" + e.Sum + "]" : " " + std::to_string(e.Item);
      r += "\n";
    }
  }
  for (const TDistribution* d : iDimension.Distributions()) {
    // std::to_string prints six decimals, so smaller differences between two states do not show in
    // a dump.
    r += "Distribution " + std::to_string(d->Number()) + " " + d->Name() + captions(*d) + " Sum " +
         std::to_string(d->Sum());
    for (const auto& e : d->List()) r += " " + e.Item->Name() + "*" + std::to_string(e.Factor);
    r += "\n";
  }
  return r;
}

TEST_F(TreeFileTest, ARoundTripKeepsEverythingAndACutFileChangesNothing) {
  ASSERT_EQ(Run(&TDimensionList::CreateTree, {"DIMENSION=Region", "TREE=Standard", "CAPTION1=Main", "ADDNEWITEMS=TRUE"})
                .rfind("OK", 0),
            0u);
  ASSERT_EQ(
      Run(&TDimensionList::SetTreeItems,
          {"DIMENSION=Region", "TREE=Standard", "SUM=<Top>\tAll\tEvery region" + std::string(11, '\t') + "-1\tTRUE",
           Node("ITEM", "All", "North"), "ITEM=All\tSouth" + std::string(12, '\t') + "0.25\tyes",
           Node("SUM", "All", "Empty"), Node("ITEM", "<Top>", "North")}),
      "OK");
  ASSERT_EQ(Run(&TDimensionList::CreateSubtree, {"DIMENSION=Region", "TREE=Standard", "SUBTREE=Pick", "CAPTION2=Two"})
                .rfind("OK", 0),
            0u);
  ASSERT_EQ(Run(&TDimensionList::SetSubtreeItems,
                {"DIMENSION=Region", "TREE=Standard", "SUBTREE=Pick", "SUM=[All],[Empty]", "ITEM=South,North"}),
            "OK");
  ASSERT_EQ(Run(&TDimensionList::SetDistributionItems, {"DIMENSION=Region", "DISTRIBUTION=Mix", "CREATE=TRUE",
                                                        "ITEM=North\t0.1", "ITEM=South\t0.2", "ITEM=East\t-0.3"}),
            "OK");
  const std::string before = Dump(*FRegion);
  // This guards the comparison itself: the distribution, whose factors cancel, must really be part
  // of the dump.
  ASSERT_NE(before.find("Sum 0.000000"), std::string::npos) << before;
  ASSERT_TRUE(Save());

  // The second database shares only the server and the folder with the first, so whatever matches
  // afterwards has come through the files.
  auto database = std::make_shared<core::TDatabase>(FServer);
  database->SetDirectory(FFolder);
  core::TCommand command(core::cfTCP);
  ASSERT_TRUE(DimensionListOf(*database)->LoadFile(command));
  TDimension* region = DimensionListOf(*database)->FindDimension("Region");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(Dump(*region), before);
  // What was read is indexed again: placements by number, sums by name.
  TTree* tree = region->Trees().FindTree("Standard");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->FindItems(region->Items().FindItem("North")->Number()).size(), 2u);
  EXPECT_NE(tree->FindSum("empty"), nullptr);

  // Every file cut short is refused with its message, and the objects keep what they had.
  const std::string treeFile = "Trees/" + tree->FileName();
  const std::string subtreeFile = "Subtrees/" + (*tree->Subtrees().begin())->FileName();
  const std::string distributionFile = "Distributions/" + (*region->Distributions().begin())->FileName();
  const std::vector<std::pair<std::string, std::function<bool(core::TCommand&)>>> files = {
      {treeFile, [&](core::TCommand& iCommand) { return tree->LoadFile(iCommand); }},
      {subtreeFile, [&](core::TCommand& iCommand) { return (*tree->Subtrees().begin())->LoadFile(iCommand); }},
      {distributionFile,
       [&](core::TCommand& iCommand) { return (*region->Distributions().begin())->LoadFile(iCommand); }}};
  for (const auto& [file, load] : files) {
    const std::string good = Bytes(file);
    // Without some length the loop over the cuts would prove little, and with an empty file it
    // would not run at all.
    ASSERT_GT(good.size(), 20u) << file;
    // Every proper prefix is tried, from the empty file to one that lacks just its last byte.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
      std::ofstream(Path(file), std::ios::binary | std::ios::trunc) << good.substr(0, cut);
      core::TCommand cutCommand(core::cfTCP);
      EXPECT_FALSE(load(cutCommand)) << file << " cut at " << cut;
      EXPECT_EQ(cutCommand.Output()[0], "Error: Reading file.") << file << " cut at " << cut;
      // ASSERT stops at the first change, since every later cut would be compared with an object
      // that is already altered.
      ASSERT_EQ(Dump(*region), before) << file << " cut at " << cut;
    }
    // The full contents go back once the cuts are done, so that the folder holds a whole file
    // again.
    std::ofstream(Path(file), std::ios::binary | std::ios::trunc) << good;
  }
}

// The deepest tree the commands take is saved and read back whole; walks over a tree far
// deeper than that (only code can build one) and than a thread's stack holds frames end,
// and a file of it is refused whole.
TEST_F(TreeFileTest, TheDeepestTreeRoundTripsAndDeeperTreesAreWalkedWithoutTheStack) {
  ASSERT_EQ(Run(&TDimensionList::SetTreeItems, Chain("Deepest", TTree::MaxDepth)), "OK");
  const std::string before = Dump(*FRegion);
  ASSERT_TRUE(Save());
  {
    // This database lives in a block of its own and is gone before the far larger tree is built.
    auto database = std::make_shared<core::TDatabase>(FServer);
    database->SetDirectory(FFolder);
    core::TCommand command(core::cfTCP);
    ASSERT_TRUE(DimensionListOf(*database)->LoadFile(command));
    EXPECT_EQ(Dump(*DimensionListOf(*database)->FindDimension("Region")), before);
  }

  // This is ten times the depth the commands accept, so the tree is built with AddSum, which sets
  // no such limit.
  constexpr std::int32_t kDepth = 100000;
  ASSERT_EQ(Run(&TDimensionList::CreateTree, {"DIMENSION=Region", "TREE=Deep"}).rfind("OK", 0), 0u);
  TTree& tree = *FRegion->Trees().FindTree("Deep");
  TTreeSum* sum = &tree.Top();
  for (std::int32_t d = 1; d <= kDepth; ++d) {
    sum = tree.AddSum(*sum, "D" + std::to_string(d));
    // South is placed at depths 10000, 20000 and so on up to 100000, ten times in all. With North
    // under the last sum, a walk must find 11 items.
    if (d % 10000 == 0) tree.AddItem(*sum, FItems[1]);
  }
  tree.AddItem(*sum, FItems[0]);
  EXPECT_EQ(sum->Depth(), kDepth);
  core::TIdentifierArray items;
  tree.Top().GetItems(items);
  ASSERT_EQ(items.size(), 11u);
  // D100000 holds South and then North, so North is the last item a depth-first walk meets.
  EXPECT_EQ(items.back(), FItems[0]);

  EXPECT_EQ(Run(&TDimensionList::ShowTreeItems, {"DIMENSION=Region", "TREE=Deep"}), "OK");
  EXPECT_EQ(Run(&TDimensionList::ShowTreeItems, {"DIMENSION=Region", "TREE=Deep", "LEVEL=3"}), "OK");
  EXPECT_EQ(Run(&TDimensionList::ExportTree, {"DIMENSION=Region", "TREE=Deep", "FILE=deep.txt"}), "OK");
  std::ifstream exported(Path("Files/deep.txt"));
  std::string line, last;
  std::int32_t lines = 0;
  while (std::getline(exported, line)) ++lines, last = line;
  // One heading line, 100000 sums and 11 items make 100012 lines.
  EXPECT_EQ(lines, 1 + kDepth + 11);
  // The last line holds the item and then its parent, which shows that the export reached the
  // bottom.
  EXPECT_EQ(last.rfind("[ITEM]\t[North]\t[D100000]", 0), 0u);
  ASSERT_EQ(Run(&TDimensionList::CopyTree, {"DIMENSION=Region", "TREE=Deep", "COPY=Copy"}).rfind("OK", 0), 0u);
  TTree& copy = *FRegion->Trees().FindTree("Copy");
  EXPECT_EQ(copy.SumCount(), kDepth);
  // The name index of the copy must find the deepest sum, and its parents must lead all the way up
  // again.
  EXPECT_EQ(copy.FindSum("D" + std::to_string(kDepth))->Depth(), kDepth);

  // Saved, it is more than a loader reads: the load is refused, not half done.
  ASSERT_TRUE(Save());
  {
    auto database = std::make_shared<core::TDatabase>(FServer);
    database->SetDirectory(FFolder);
    core::TCommand command(core::cfTCP);
    EXPECT_FALSE(DimensionListOf(*database)->LoadFile(command));
    EXPECT_EQ(command.Output()[0], "Error: Reading file.");
  }

  // The item is deleted from the dimension, not from the tree. Its placement has to vanish from
  // the tree, which leaves the ten of South.
  FRegion->Items().DeleteItems(core::TIdentifierArray{FItems[0]});
  // The array still holds a pointer to the deleted North, so it is emptied before it is filled
  // again.
  items.clear();
  tree.Top().GetItems(items);
  EXPECT_EQ(items.size(), 10u);
  // Child 0 of the top is D1, so this one call has to take down the whole chain of 100000 sums.
  tree.DeleteChild(tree.Top(), 0);
  EXPECT_EQ(tree.SumCount(), 0);
  EXPECT_EQ(tree.PlacementCount(), 0);
  FRegion->Items().DeleteItems();
  EXPECT_EQ(copy.PlacementCount(), 0);
  // Deleting all items empties the copy of placements but leaves its sums, since a sum does not
  // depend on the items below it.
  EXPECT_EQ(copy.SumCount(), kDepth);
}

}  // namespace
}  // namespace zelq::dimensions
