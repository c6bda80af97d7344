// The tree a tree items editor builds: from levels, by its rules of adding and moving, into the
// exact lines of SET TREE ITEMS; the name checks; and the subtable members' order and lines.
#include "zelq/client/TreeItemsLines.h"

#include <gtest/gtest.h>

#include "zelq/client/AdminLines.h"

using namespace zelq::client;

namespace {

TTreeItemNode Sum(const std::string& iName, double iFactor = 1) { return {"Sum", iName, {}, iFactor, false}; }
TTreeItemNode Item(const std::string& iName, double iFactor = 1) { return {"Item", iName, {}, iFactor, false}; }

// The names of the tree, a child written "parent/child".
std::vector<std::string> Paths(const TTreeItems& iTree) {
  std::vector<std::string> paths;
  // A parent comes before its children here, so the list shows both nesting and sibling order. The
  // path grows leftwards while climbing: for C under B under A it goes from C to B/C to A/B/C, and
  // the climb ends at kTop, which is no node itself.
  for (int id : iTree.DepthFirst()) {
    std::string p = iTree.Node(id).Name;
    for (int up = iTree.Parent(id); up != TTreeItems::kTop; up = iTree.Parent(up)) p = iTree.Node(up).Name + "/" + p;
    paths.push_back(p);
  }
  return paths;
}

// Europe(France, Spain, Italy, Greece), Asia(Japan), Lone.
TTreeItems World() {
  TTreeItems t;
  // Ids follow the order of the records: Europe 0, France 1, Spain 2, Italy 3, Greece 4, Asia 5,
  // Japan 6, Lone 7. The tests below pick nodes by these numbers, so a record inserted here
  // renumbers those after it.
  t.Build({1, 2, 2, 2, 2, 1, 2, 1}, {Sum("Europe"), Item("France"), Item("Spain"), Item("Italy"), Item("Greece"),
                                     Sum("Asia"), Item("Japan"), Item("Lone")});
  return t;
}

TEST(TreeItemsLines, LevelsGiveParentsAndAnOrphanBecomesATopNode) {
  struct TCase {
    const char* Name;
    std::vector<int> Levels, Parents;
  } cases[] = {
      {"1 2 3 2 1", {1, 2, 3, 2, 1}, {-1, 0, 1, 0, -1}},
      {"a level too deep starts at the top", {1, 3, 4, 2}, {-1, -1, 1, 0}},
      {"the first record deeper than 1", {2, 2, 3}, {-1, -1, 1}},
      {"levels below 1", {0, -3, 2}, {-1, -1, 1}},
      {"none", {}, {}},
  };
  // In 1 3 4 2 the record of level 3 finds no level 2 before it and goes to the top, yet it still
  // counts as level 3: the 4 becomes its child, and the final 2 hangs under record 0. Levels below
  // 1 act as level 1, so in 0 -3 2 the last record is a child of the second.
  for (const TCase& c : cases) EXPECT_EQ(LevelParents(c.Levels), c.Parents) << c.Name;
  TTreeItems t;
  t.Build({1, 2, 3, 2, 1}, {Sum("A"), Sum("B"), Item("C"), Item("D"), Item("E")});
  EXPECT_EQ(Paths(t), (std::vector<std::string>{"A", "A/B", "A/B/C", "A/D", "E"}));
  EXPECT_EQ(t.Count(), 5);
  // Depth counts from 0 at the top level, so C, given at level 3, has depth 2.
  EXPECT_EQ(t.Depth(2), 2);
}

TEST(TreeItemsLines, SetTreeItemsLinesAreExact) {
  TTreeItems t;
  TTreeItemNode top = Sum("All");
  top.Captions[0] = "Everyone";
  top.Captions[9] = "Ten";
  TTreeItemNode half = Item("North", 0.5);
  half.Invisible = true;
  TTreeItemNode minus = Item("South", -2.25);
  // An item holding a child (a listing can give one): the child is not written.
  t.Build({1, 2, 2, 3, 2, 1}, {top, half, minus, Item("Hidden"), Sum("Inner", 2), Item("Alone", 1e-7)});
  // Holds nine tabs. With the three that follow in the expected lines they make the twelve between
  // name and factor: ten empty captions and one more empty field. The line of All has the same
  // twelve, with captions 0 and 9 filled in.
  const std::string tenTabs(9, '\t');
  EXPECT_EQ(
      t.Request("Region", "Areas"),
      (TLines{"SET TREE ITEMS", "DIMENSION=[Region]", "TREE=[Areas]",
              "SUM=<Top>\tAll\tEveryone" + std::string(8, '\t') + "\tTen\t\t1\tFalse",
              "ITEM=All\tNorth" + tenTabs + "\t\t\t0.5\tTrue", "ITEM=All\tSouth" + tenTabs + "\t\t\t-2.25\tFalse",
              "SUM=All\tInner" + tenTabs + "\t\t\t2\tFalse", "ITEM=<Top>\tAlone" + tenTabs + "\t\t\t1E-7\tFalse"}));
  // Fifteen fields in every node line.
  const TLines lines = t.Request("d", "t");
  for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 14);
  EXPECT_EQ(TTreeItems().Request("d", "t"), (TLines{"SET TREE ITEMS", "DIMENSION=[d]", "TREE=[t]"}));
  // Names go as they are, brackets and all.
  EXPECT_EQ(TreeItemLine(Item("a b"), "S [x]").substr(0, 14), "ITEM=S [x]\ta b");
}

TEST(TreeItemsLines, ItemsGoBehindTheirTarget) {
  struct TCase {
    const char* Name;
    int Target;  // an id of World()
    std::vector<std::string> Paths;
  } cases[] = {
      {"no target: the end of the top level",
       -1,
       {"Europe", "Europe/France", "Europe/Spain", "Europe/Italy", "Europe/Greece", "Asia", "Asia/Japan", "Lone", "X",
        "Y"}},
      {"a sum: its last children",
       5,
       {"Europe", "Europe/France", "Europe/Spain", "Europe/Italy", "Europe/Greece", "Asia", "Asia/Japan", "Asia/X",
        "Asia/Y"}},
      {"the third of four children: between the third and the fourth",
       3,
       {"Europe", "Europe/France", "Europe/Spain", "Europe/Italy", "Europe/X", "Europe/Y", "Europe/Greece", "Asia",
        "Asia/Japan"}},
      {"the last child: at its end",
       4,
       {"Europe", "Europe/France", "Europe/Spain", "Europe/Italy", "Europe/Greece", "Europe/X", "Europe/Y", "Asia",
        "Asia/Japan"}},
  };
  for (const TCase& c : cases) {
    TTreeItems t = World();
    // The ids come back in the order of the items given, so the last is Y. Behind an item the new
    // nodes share its parent: after Italy they take rows 3 and 4, and Greece moves from 3 to 5.
    const std::vector<int> ids = t.AddItems(c.Target, {Item("X"), Item("Y")});
    ASSERT_EQ(ids.size(), 2u) << c.Name;
    std::vector<std::string> paths = Paths(t);
    // Only the first case lists Lone, so it is taken out of both sides and its place is not
    // compared.
    paths.erase(std::remove(paths.begin(), paths.end(), "Lone"), paths.end());
    std::vector<std::string> want = c.Paths;
    want.erase(std::remove(want.begin(), want.end(), "Lone"), want.end());
    EXPECT_EQ(paths, want) << c.Name;
    EXPECT_EQ(t.Node(ids.back()).Name, "Y");
  }
}

TEST(TreeItemsLines, SelectedSiblingsMoveAmongTheirOwnSiblings) {
  struct TCase {
    const char* Name;
    std::vector<int> Selected;
    bool Up;
    std::vector<std::string> Europe;  // the children of Europe after the move
  } cases[] = {
      {"first and third up: only the third moves", {1, 3}, true, {"France", "Italy", "Spain", "Greece"}},
      {"a block at the start up: the two change places", {1, 2}, true, {"Spain", "France", "Italy", "Greece"}},
      {"a block in the middle up moves together", {2, 3}, true, {"Spain", "Italy", "France", "Greece"}},
      {"a block at the end down: the two change places", {3, 4}, false, {"France", "Spain", "Greece", "Italy"}},
      {"the last one down stays", {4}, false, {"France", "Spain", "Italy", "Greece"}},
  };
  for (const TCase& c : cases) {
    TTreeItems t = World();
    std::vector<int> selected = c.Selected;
    selected.push_back(6);  // Japan, the only child of Asia, stays where it is
    // The results match single swaps with the neighbour, from the top row down when moving up and
    // from the bottom row up when moving down; a node at the edge stays. With France and Spain
    // moving up, France stays at row 0 and Spain then swaps with it. With Spain and Italy, Spain
    // passes France first and Italy follows, which keeps the block together.
    t.MoveSiblings(selected, c.Up);
    std::vector<std::string> europe;
    for (int id : t.Children(0)) europe.push_back(t.Node(id).Name);
    EXPECT_EQ(europe, c.Europe) << c.Name;
    EXPECT_EQ(t.Children(5), std::vector<int>{6}) << c.Name;
    for (int id : t.Children(0)) EXPECT_EQ(t.Children(0)[std::size_t(t.Row(id))], id) << c.Name;
  }
  // Top-level nodes move among the top level.
  TTreeItems t = World();
  t.MoveSiblings({7}, true);
  EXPECT_EQ(t.Node(t.Children(TTreeItems::kTop)[1]).Name, "Lone");
}

// Every selection of six siblings moves as the flat lists' rule moves it.
TEST(TreeItemsLines, SiblingsMoveAsTheFlatListsRuleSays) {
  // The six bits of mask run through all 64 selections, the empty and the full one included. S
  // takes id 0, so row i has id i + 1. Mask 5 selects rows 0 and 2; moved up they give 0 2 1 3 4
  // 5.
  for (int mask = 0; mask < 64; ++mask)
    for (bool up : {true, false}) {
      TTreeItems t;
      t.Build({1, 2, 2, 2, 2, 2, 2}, {Sum("S"), Item("0"), Item("1"), Item("2"), Item("3"), Item("4"), Item("5")});
      std::vector<int> ids, rows;
      for (int i = 0; i < 6; ++i)
        if (mask & (1 << i)) {
          ids.push_back(i + 1);
          rows.push_back(i);
        }
      t.MoveSiblings(ids, up);
      std::vector<int> moved;
      for (int id : t.Children(0)) moved.push_back(id - 1);
      EXPECT_EQ(moved, MoveSelected(6, rows, up)) << mask << (up ? " up" : " down");
      for (int id : t.Children(0)) EXPECT_EQ(t.Children(0)[std::size_t(t.Row(id))], id);
    }
}

TEST(TreeItemsLines, NodesGoToTheTopLevelOrIntoASumButNeverIntoThemselves) {
  TTreeItems t = World();
  // Spain and Europe selected: Europe holds Spain, so Europe goes alone (it is top already).
  t.ToTopLevel({2, 0, 6});
  EXPECT_EQ(Paths(t), (std::vector<std::string>{"Europe", "Europe/France", "Europe/Spain", "Europe/Italy",
                                                "Europe/Greece", "Asia", "Lone", "Japan"}));
  // A sum onto another sum: it goes with all it holds; onto an item, or into itself, nothing.
  TTreeItems u = World();
  EXPECT_TRUE(u.AttachToSum({0}, 5));
  EXPECT_EQ(Paths(u),
            (std::vector<std::string>{"Asia", "Asia/Japan", "Asia/Europe", "Asia/Europe/France", "Asia/Europe/Spain",
                                      "Asia/Europe/Italy", "Asia/Europe/Greece", "Lone"}));
  const std::vector<std::string> before = Paths(u);
  // Allowing this would close a circle: Asia would be its own ancestor, and climbing from it would
  // never reach kTop. A refused call has to leave the tree as it was.
  EXPECT_FALSE(u.AttachToSum({5}, 0));  // Europe lies within Asia now
  EXPECT_FALSE(u.AttachToSum({7}, 1));  // France is an item
  EXPECT_EQ(Paths(u), before);
  // Several dragged keep their order; a removed sum takes its children along.
  TTreeItems v = World();
  // The order kept is that of the tree, not of the selection: 4, 7, 2 arrive as Spain, Greece,
  // Lone, behind Japan.
  EXPECT_TRUE(v.AttachToSum({4, 7, 2}, 5));
  EXPECT_EQ(Paths(v), (std::vector<std::string>{"Europe", "Europe/France", "Europe/Italy", "Asia", "Asia/Japan",
                                                "Asia/Spain", "Asia/Greece", "Asia/Lone"}));
  v.Remove(5);
  EXPECT_EQ(Paths(v), (std::vector<std::string>{"Europe", "Europe/France", "Europe/Italy"}));
  EXPECT_EQ(v.Count(), 3);
  EXPECT_FALSE(v.Alive(6));
  // Several at once, one of them within another.
  TTreeItems w = World();
  // Japan goes along with Asia and is also listed itself, but may count only once: 8 nodes less
  // Spain, Italy, Asia and Japan leave 4. The rows close up too: Greece falls from 3 to 1, Lone
  // from 2 to 1.
  w.RemoveAll({2, 5, 6, 3});
  EXPECT_EQ(Paths(w), (std::vector<std::string>{"Europe", "Europe/France", "Europe/Greece", "Lone"}));
  EXPECT_EQ(w.Count(), 4);
  EXPECT_EQ(w.Row(4), 1);
  EXPECT_EQ(w.Row(7), 1);
}

TEST(TreeItemsLines, UnusedRowsAndSumNames) {
  // The result holds the rows whose names are not in the second list. Letter case is ignored but
  // blanks are not, so West with a leading blank counts as unused.
  EXPECT_EQ(UnusedRows({"North", "south", "East", " West", "Sum"}, {"NORTH", "South", "West"}),
            (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(UnusedRows({"a"}, {"A"}).empty());
  struct TCase {
    const char* Name;
    const char* Typed;
    const char* Message;
  } cases[] = {
      {"empty", "   ", "Sum is empty."},
      {"another sum's name in other letters", " europe ", "Sum already exists."},
      {"a new name", "Africa", ""},
      {"an item's name is free", "France", ""},
  };
  // Unlike UnusedRows, this check trims both sides, so the typed europe meets the stored name with
  // its trailing blank. An empty message means the name is accepted.
  for (const TCase& c : cases) EXPECT_EQ(SumNameCheck({"Europe ", "Asia"}, c.Typed), c.Message) << c.Name;
}

TEST(TreeItemsLines, SubtableMembersSortAndGoAsOneLineEach) {
  std::vector<TSubtableMember> members{{"Region", "", "West", {}},
                                       {"Month", "", "2024-01", {}},
                                       {"Region", "Areas", "Europe", {}},
                                       {"region", "", "east", {}}};
  // Dimensions are compared first and captions second, both without regard to case. A tree
  // member's caption starts with its tree, so Areas: Europe comes before east.
  std::stable_sort(members.begin(), members.end(), MemberBefore);
  std::vector<std::string> shown;
  shown.reserve(members.size());
  for (const TSubtableMember& m : members) shown.push_back(m.Dimension + "|" + m.Caption());
  EXPECT_EQ(shown, (std::vector<std::string>{"Month|2024-01", "Region|Areas: Europe", "region|east", "Region|West"}));
  EXPECT_TRUE(SameMember({" REGION", "", "West ", {}}, {"Region", "", "west", {}}));
  EXPECT_FALSE(SameMember({"Region", "Areas", "West", {}}, {"Region", "", "West", {}}));
  // A member with a tree becomes a TREE line of three parts, one without becomes an ITEM line of
  // two. The lines keep the order of the vector, so any sorting has to be done before the call.
  EXPECT_EQ(SubtableItemsRequest("Sales", "Coast", members),
            (TLines{"SET SUBTABLE ITEMS", "TABLE=[Sales]", "SUBTABLE=[Coast]", "ITEM=[Month].[2024-01]",
                    "TREE=[Region].[Areas].[Europe]", "ITEM=[region].[east]", "ITEM=[Region].[West]"}));
  EXPECT_EQ(SubtableItemsRequest("T", "S", {}), (TLines{"SET SUBTABLE ITEMS", "TABLE=[T]", "SUBTABLE=[S]"}));
}

}  // namespace
