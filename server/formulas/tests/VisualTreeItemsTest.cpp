// The tree kinds and tree-sum groups on a row of a tree output, and outside one. The row is
// an axis row without a tree node (the whole), which is enough for the group contract: a
// tree-sum group runs only with iAll and clears the row's Empty by a value it writes.
#include <gtest/gtest.h>

#include "zelq/core/Command.h"
#include "zelq/formulas/Visual.h"
#include "zelq/tables/TreeAxis.h"

namespace zelq::formulas {
namespace {

// One double column D0 and one string column S0; "Region" is the tree dimension.
struct TTreeColumns : IVisualReference {
  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    if (iName != "D0" && iName != "S0") return false;
    oKind = iName[0] == 'D' ? vkDouble : vkString;
    oIndex = 0;
    return true;
  }
  std::string FieldName(TVisualKind iKind, std::int32_t) const override { return iKind == vkDouble ? "D0" : "S0"; }
  std::string ItemText(std::int32_t, std::int32_t, std::string_view) const override { return {}; }
};

class VisualTreeItems : public ::testing::Test {
protected:
  bool Parse(TVisualSource iSource, const std::vector<std::string>& iLines) {
    core::TCommand command(core::cfTCP);
    command.Input().Add("CONSOLIDATE TREE");
    for (const auto& line : iLines) command.Input().Add(line);
    Visual = std::make_unique<TVisual>(iSource, &Columns);
    Visual->SetTreeDimension("Region");
    const bool ok = Visual->Parse(command);
    Errors = command.Output().Lines();
    Visual->LoadTreeSum();
    Visual->BindRow(&Item, &Double, &String);
    return ok;
  }

  TTreeColumns Columns;
  std::int32_t Item = -1;
  double Double = 0;
  std::string String;
  std::unique_ptr<TVisual> Visual;
  std::vector<std::string> Errors;
};

TEST_F(VisualTreeItems, OutsideATreeOutputTheKindsGiveTheirNeutralValues) {
  struct {
    const char* Kind;
    double Written;
  } cases[] = {{"IsSum", 0}, {"Level", 0}};
  for (const auto& c : cases) {
    Double = -1;
    ASSERT_TRUE(Parse(vsSelect, {"GROUP=D0", std::string("ITEM=") + c.Kind, "ITEMID=k"})) << c.Kind;
    Visual->Run(true);
    EXPECT_EQ(Double, c.Written) << c.Kind;
  }
  // The tree dimension's name means nothing outside a tree output.
  EXPECT_FALSE(Parse(vsSelect, {"GROUP=D0", "ITEM=Field", "ITEMID=f", "ITEMINPUT=Region"}));
  EXPECT_TRUE(Parse(vsTreeSelect, {"GROUP=D0", "ITEM=Field", "ITEMID=f", "ITEMINPUT=region"}));
}

TEST_F(VisualTreeItems, ATreeSumGroupRunsOnItemRowsOnlyAndAValueItWritesMakesTheRowNotEmpty) {
  struct {
    const char* Target;
    const char* Constant;  // a Number or a Text item feeding the FillSum
    bool All;
    bool Runs;
    bool Empty;
  } cases[] = {
      {"D0", "ITEM=Number", true, true, false},
      {"D0", "ITEM=Number", false, false, true},
      {"S0", "ITEM=Text", true, true, false},
      {"S0", "ITEM=Text", false, false, true},
  };
  for (const auto& c : cases) {
    for (const char* value : {"3", "0", ""}) {
      const bool isText = std::string_view(c.Target) == "S0";
      if (!isText && std::string_view(value).empty()) continue;
      ASSERT_TRUE(Parse(vsTreeSelect, {std::string("GROUP=") + c.Target, "ITEM=FillSum", "ITEMID=s", "ITEMINPUT=v",
                                       c.Constant, "ITEMID=v", std::string("ITEMINPUT=") + value}));
      ASSERT_TRUE(Visual->TreeSum());
      tables::TTreeAxisValue row;
      Visual->SetTreeRow(&row);
      Double = -1;
      String = "old";
      Visual->Run(c.All);
      const std::string what = std::string(c.Target) + " " + value + (c.All ? " item row" : " sum row");
      if (!c.Runs) {
        EXPECT_EQ(Double, -1) << what;
        EXPECT_EQ(String, "old") << what;
        EXPECT_TRUE(row.Empty) << what;
        continue;
      }
      // A zero or an empty text is written but is no value of the row.
      const bool written = isText ? !std::string_view(value).empty() : std::string_view(value) != "0";
      EXPECT_EQ(row.Empty, !written) << what;
      if (isText)
        EXPECT_EQ(String, value) << what;
      else
        EXPECT_EQ(Double, std::stod(value)) << what;
    }
  }
}

TEST_F(VisualTreeItems, OnATreeRowWithoutNodeLevelCountsFromOne) {
  ASSERT_TRUE(Parse(vsTreeSelect, {"GROUP=D0", "ITEM=Level", "ITEMID=l", "GROUP=S0", "ITEM=IsSum", "ITEMID=s"}));
  EXPECT_FALSE(Visual->TreeSum());
  tables::TTreeAxisValue row;
  row.Level = 2;
  Visual->SetTreeRow(&row);
  Visual->Run(false);
  EXPECT_EQ(Double, 3);
  EXPECT_EQ(String, "False");
  // A plain group writing a value leaves the row's Empty alone.
  EXPECT_TRUE(row.Empty);
}

TEST_F(VisualTreeItems, TheTreeKindsTakeTheirInputLines) {
  for (const char* kind : {"IsSum", "Level"}) {
    EXPECT_FALSE(Parse(vsTreeSelect, {"GROUP=D0", std::string("ITEM=") + kind, "ITEMID=k", "ITEMINPUT=x"}));
    EXPECT_EQ(Errors, (std::vector<std::string>{"Error: Too many inputs.", "Name=", "Id=k"})) << kind;
  }
  EXPECT_FALSE(Parse(vsTreeSelect, {"GROUP=D0", "ITEM=FillSum", "ITEMID=k", "ITEMINPUT=", "ITEMINPUT=x"}));
  EXPECT_EQ(Errors.front(), "Error: Too many inputs.");
}

}  // namespace
}  // namespace zelq::formulas
