/*
 * Tests visuals: groups of linked items that compute a value and write it to a field of a bound
 * row. Request lines or a saved file become groups and items, linking matches input names to item
 * ids and finds the item whose result the group writes, and running that item pulls values from
 * its inputs. Most tests build a visual through the fixture, run it and read the result from the
 * fixture's own row arrays. The rest check value conversion, checked arithmetic, text order and
 * the table of kinds that items are created from.
 */
#include "zelq/formulas/Visual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "zelq/core/Command.h"
#include "zelq/core/ValueFile.h"
#include "zelq/formulas/VisualKinds.h"

namespace zelq::formulas {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TVisualValue Text(const char* iText) { return TVisualValue::MakeString(iText); }
TVisualValue Number(double iValue) { return TVisualValue::MakeDouble(iValue); }

// Conversions never fail here; they fall back to a value. A double is true only at exactly 1, so 2
// is false, while Null and the integer 0 both count as true and both print as the empty text.
TEST(VisualValue, Conversions) {
  EXPECT_TRUE(ValueToBoolean(TVisualValue()));
  EXPECT_TRUE(ValueToBoolean(TVisualValue::MakeInteger(0)));
  EXPECT_TRUE(ValueToBoolean(Number(1)));
  EXPECT_FALSE(ValueToBoolean(Number(2)));
  EXPECT_TRUE(ValueToBoolean(Text("  yes ")));
  EXPECT_FALSE(ValueToBoolean(Text("no")));
  EXPECT_EQ(ValueToFloat(Text("1.5")), 1.5);
  // The decimal sign is the point whatever the locale. A text that is no number as a whole gives
  // 0, not the 1 before the comma.
  EXPECT_EQ(ValueToFloat(Text("1,5")), 0.0);
  EXPECT_EQ(ValueToFloat(Text(" 2e3 ")), 2000.0);
  EXPECT_EQ(ValueToFloat(TVisualValue::MakeBoolean(true)), 1.0);
  EXPECT_EQ(ValueToFloat(TVisualValue()), 0.0);
  EXPECT_EQ(ValueToString(TVisualValue::MakeBoolean(false)), "False");
  EXPECT_EQ(ValueToString(Number(-kInf)), "-INF");
  EXPECT_EQ(ValueToString(Number(0.1)), "0.1");
  // Large and small numbers switch to an exponent written with a capital E, without a plus sign or
  // leading zeros.
  EXPECT_EQ(ValueToString(Number(1e15)), "1E15");
  EXPECT_EQ(ValueToString(Number(0.00000015)), "1.5E-7");
  EXPECT_EQ(ValueToString(TVisualValue::MakeInteger(0)), "");
  EXPECT_EQ(ValueToString(TVisualValue()), "");
}

// An infinite operand may pass through to an infinite or zero result. The run ends when the result
// is undefined, such as infinity minus infinity, when finite operands overflow, or on division by
// zero.
TEST(VisualValue, CheckedArithmeticEndsTheRunOnlyWhereATrapWould) {
  EXPECT_EQ(CheckedAdd(-kInf, 1), -kInf);
  EXPECT_EQ(CheckedAdd(-kInf, -kInf), -kInf);
  EXPECT_EQ(CheckedDivide(1, -kInf), 0.0);
  EXPECT_EQ(CheckedMultiply(1e-300, 1e-300), 0.0);  // underflow passes
  EXPECT_THROW(CheckedSubtract(-kInf, -kInf), TVisualArithmeticError);
  EXPECT_THROW(CheckedMultiply(0, kInf), TVisualArithmeticError);
  // Both operands are finite, but 1e309 is beyond the largest double, about 1.8e308, so this is an
  // overflow and not an infinity passed on.
  EXPECT_THROW(CheckedMultiply(1e308, 10), TVisualArithmeticError);
  EXPECT_THROW(CheckedDivide(1, 0), TVisualArithmeticError);
  EXPECT_THROW(CheckedDivide(0, 0), TVisualArithmeticError);
  EXPECT_THROW(CheckedDivide(kInf, kInf), TVisualArithmeticError);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding away from zero
  // would give 3 and 4.
  EXPECT_EQ(CheckedRound(2.5), 2);
  EXPECT_EQ(CheckedRound(3.5), 4);
  EXPECT_EQ(CheckedRound(-2.5), -2);
  EXPECT_EQ(CheckedTrunc(-1.9), -1);
  EXPECT_THROW(CheckedTrunc(-kInf), TVisualArithmeticError);
  // 1e19 is finite but above the largest 64-bit integer, about 9.22e18, so it has no integer
  // result.
  EXPECT_THROW(CheckedRound(1e19), TVisualArithmeticError);
  // The lowest 64-bit integer, -2^63, is exact as a double, so the range check must include this
  // bound.
  EXPECT_EQ(CheckedTrunc(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}

TEST(VisualValue, TextsCountAndOrderInUTF16CodeUnits) {
  EXPECT_EQ(VisualTextLength("abc"), 3);
  // Two bytes in UTF-8 but one UTF-16 code unit, so the byte length would be wrong here.
  EXPECT_EQ(VisualTextLength("\xC3\xA4"), 1);          // ä
  EXPECT_EQ(VisualTextLength("\xF0\x9F\x98\x80"), 2);  // one emoji, a surrogate pair
  // U+FFFF sorts after U+10000 in UTF-16 (0xFFFF > 0xD83D), before it by code point.
  EXPECT_GT(VisualTextCompare("\xEF\xBF\xBF", "\xF0\x90\x80\x80"), 0);
  EXPECT_LT(VisualTextCompare("a", "b"), 0);
  EXPECT_LT(VisualTextCompare("a", "ab"), 0);
  EXPECT_EQ(VisualTextCompare("x", "x"), 0);
}

// Adding or removing a kind, or changing the settings it serves, means updating the counts below.
// The set of names must be as large as the table, which rules out a name listed twice.
TEST(VisualKinds, TheTableHoldsEveryKindOnceAndServesEachSetting) {
  const auto rows = VisualKinds().Rows();
  ASSERT_EQ(rows.size(), 67u);
  std::set<std::string> names;
  int select = 0, step = 0, table = 0;
  for (const auto& row : rows) {
    names.insert(std::string(row.Name));
    // A row marked ALL counts for each of the three settings; the others are searched for the
    // setting's word, so one row can add to several counts.
    const bool all = row.Contexts == "ALL";
    select += all || row.Contexts.find("SELECT") != std::string_view::npos;
    step += all || row.Contexts.find("STEP") != std::string_view::npos;
    table += all || row.Contexts.find("TABLE") != std::string_view::npos;
  }
  EXPECT_EQ(names.size(), 67u);
  EXPECT_EQ(select, 66);
  EXPECT_EQ(step, 55);
  EXPECT_EQ(table, 55);
  // The normalised search ignores case, spaces and hyphens. FindValid below ignores case only, so
  // it finds "value" but not a name with spaces in it.
  ASSERT_NE(VisualKinds().FindNormalised("if then-else"), nullptr);
  EXPECT_EQ(VisualKinds().FindNormalised("if then-else")->Name, "IfThenElse");
  // ListName keeps its trailing blanks, so it is not the same text as Name.
  EXPECT_EQ(VisualKinds().FindValid("value")->ListName, "Value   ");
  EXPECT_EQ(VisualKinds().FindValid("If Then Else"), nullptr);
  EXPECT_NE(TVisual::CreateItem("IFTHENELSE"), nullptr);
  EXPECT_EQ(TVisual::CreateItem("Nope"), nullptr);
  EXPECT_THROW(TVisualKindTable().Register("Nope", nullptr), std::logic_error);
}

// A record of two doubles (A, B) and one text (T) with one dimension (D).
class TRowReference : public IVisualReference {
public:
  // The outputs are written on a match only; after false the caller still holds its old values.
  // Names compare with case.
  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    static const std::pair<const char*, std::pair<TVisualKind, int>> fields[] = {
        {"D", {vkDimension, 0}}, {"A", {vkDouble, 0}}, {"B", {vkDouble, 1}}, {"T", {vkString, 0}}};
    for (const auto& [name, field] : fields)
      if (iName == name) {
        oKind = field.first;
        oIndex = field.second;
        return true;
      }
    return false;
  }
  // The way back from FindField: a kind and index give the name again, and an unknown kind gives
  // the empty text.
  std::string FieldName(TVisualKind iKind, std::int32_t iIndex) const override {
    if (iKind == vkDouble) return iIndex == 0 ? "A" : "B";
    if (iKind == vkString) return "T";
    return iKind == vkDimension ? "D" : "";
  }
  // The dimension is ignored, so item 7 with the format ":x" reads "item7:x" and a test can see
  // both parts.
  std::string ItemText(std::int32_t, std::int32_t iItem, std::string_view iFormat) const override {
    return "item" + std::to_string(iItem) + std::string(iFormat);
  }
};

// An item for the tests: a constant, or a failure when it runs.
class TConstant : public TVisualItem {
public:
  explicit TConstant(TVisualValue iValue, bool iFails = false) : FValue(std::move(iValue)), FFails(iFails) {}
  std::string_view GetName() const override { return "Number"; }
  void Run(TVisualInputs&, TVisualValue& oResult) override {
    // Counted before the failure, so a failing run shows up in Runs too. The division throws, and
    // oResult then stays as the caller passed it.
    ++Runs;
    if (FFails) CheckedDivide(1, 0);
    oResult = FValue;
  }
  int Runs = 0;

private:
  TVisualValue FValue;
  bool FFails;
};

// Holds one visual bound to one row. Members are destroyed in reverse order, so the groups built
// on FVisual go before it, and FVisual goes before the reference it was given.
class VisualTest : public ::testing::Test {
protected:
  VisualTest() : FVisual(vsTable, &FReference) { FVisual.BindRow(FItems, FDoubles, FStrings); }

  // Parses request lines; the output lines joined by "|" ("" on success).
  std::string Parse(std::vector<std::string> iLines) {
    core::TCommand command(core::cfTCP);
    // The command line comes first, so the tests pass only the settings that follow it.
    iLines.insert(iLines.begin(), "SET TABLE VISUAL");
    command.Input().Assign(std::move(iLines));
    if (FVisual.Parse(command)) return "";
    std::string r;
    for (const auto& l : command.Output().Lines()) r += (r.empty() ? "" : "|") + l;
    return r;
  }
  // Takes ownership of the raw item pointers. A test may go on reading them, since the group stays
  // in FGroups until the fixture ends.
  TVisualGroup& AddGroup(TVisualKind iKind, std::int32_t iIndex, std::vector<TConstant*> iItems) {
    auto group = std::make_unique<TVisualGroup>(FVisual);
    group->Field().Kind = iKind;
    group->Field().Index = iIndex;
    for (TConstant* item : iItems) group->AddItem(std::unique_ptr<TVisualItem>(item));
    // LinkItems comes first, and LinkRunItem is skipped if it fails. EXPECT is needed because
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(group->LinkItems(nullptr) && group->LinkRunItem(nullptr));
    return *FGroups.emplace_back(std::move(group));
  }
  // The try stands around the whole loop, so the first arithmetic error also skips the groups
  // after it.
  void RunGroups() {
    try {
      for (auto& g : FGroups) g->Run();
    } catch (const TVisualArithmeticError&) {
    }
  }

  TRowReference FReference;
  TVisual FVisual;
  // The starting row is D = 7, A = 3, B = 4 and T = "t". Runs write back into these arrays.
  std::int32_t FItems[1] = {7};
  double FDoubles[2] = {3, 4};
  std::string FStrings[1] = {"t"};
  std::vector<std::unique_ptr<TVisualGroup>> FGroups;
};

// Names count from 1 and indexes from 0, so Var1 is index 0 and Var20, the last, is index 19. Case
// and outer blanks do not matter, but a sign before the number does.
TEST_F(VisualTest, FieldNamesAndVariables) {
  TVisualKind kind = vkNone;
  std::int32_t index = -1;
  ASSERT_TRUE(FVisual.FindField("Var1", kind, index));
  EXPECT_EQ(kind, vkVariable);
  EXPECT_EQ(index, 0);
  ASSERT_TRUE(FVisual.FindField("  var20 ", kind, index));
  EXPECT_EQ(index, 19);
  EXPECT_FALSE(FVisual.FindField("Var21", kind, index));
  EXPECT_FALSE(FVisual.FindField("Var0", kind, index));
  EXPECT_FALSE(FVisual.FindField("Var+1", kind, index));
  // Index 20 is one past the last variable and reads as Null. The write to -1 must simply return,
  // without a failure.
  EXPECT_TRUE(FVisual.GetVariables(20).IsNull());
  FVisual.SetVariables(-1, Number(1));
  FVisual.SetVariables(3, Number(5));
  EXPECT_EQ(FVisual.GetVariables(3).Double, 5);
  EXPECT_EQ(Parse({"GROUP=Var21"}), "Error: Field not found.|Field=Var21");
}

TEST_F(VisualTest, AnItemMayNameAnItemThatFollowsAndUnlinkedInputsAreNull) {
  // Value alone rewrites the field unchanged; a Null result writes 0 and the empty text.
  ASSERT_EQ(Parse({"GROUP=A", "ITEM=Not", "ITEMID=n", "ITEMINPUT=v", "ITEM=Value", "ITEMID=v", "GROUP=B",
                   "ITEM=IfThenElse", "ITEMID=i", "GROUP=T", "ITEM=Field", "ITEMINPUT=D", "ITEMINPUT=:x"}),
            "");
  // The visual gives back as many lines as the request held: 13, without the command line.
  EXPECT_EQ(FVisual.Text().size(), 13u);
  FVisual.Run();
  EXPECT_EQ(FDoubles[0], 1.0);  // Not(3 is not 1) is True
  EXPECT_EQ(FDoubles[1], 0.0);  // IfThenElse of nothing: Null
  EXPECT_EQ(FStrings[0], "item7:x");
}

// The groups run in the order they were added. The first has already written 10 when the second
// fails, so B keeps its 4, and the third never starts.
TEST_F(VisualTest, AFailingGroupEndsTheRunAndKeepsWhatRanBefore) {
  auto* first = new TConstant(Number(10));
  auto* failing = new TConstant(Number(0), true);
  auto* later = new TConstant(Text("later"));
  AddGroup(vkDouble, 0, {first});
  AddGroup(vkDouble, 1, {failing});
  AddGroup(vkString, 0, {later});
  RunGroups();
  EXPECT_EQ(FDoubles[0], 10.0);
  EXPECT_EQ(FDoubles[1], 4.0);
  EXPECT_EQ(FStrings[0], "t");
  EXPECT_EQ(later->Runs, 0);
}

TEST_F(VisualTest, IfThenElseComputesOnlyTheChosenBranch) {
  ASSERT_EQ(Parse({"GROUP=A", "ITEM=IfThenElse", "ITEMID=i", "ITEMINPUT=c", "ITEMINPUT=t", "ITEMINPUT=e", "ITEM=Not",
                   "ITEMID=c", "ITEMINPUT=x", "ITEM=Not", "ITEMID=x", "ITEM=Field", "ITEMID=t", "ITEMINPUT=B",
                   "ITEM=Field", "ITEMID=e", "ITEMINPUT=T"}),
            "");
  // With B at 9 the branches can be told apart: "then" reads B, while "else" reads the text "t",
  // which would be written as 0.
  FDoubles[1] = 9;
  FVisual.Run();
  EXPECT_EQ(FDoubles[0], 9.0);  // Not(Not(Null)) is True: then
  // The same shape with a failing item in the branch not taken.
  auto* condition = new TConstant(TVisualValue::MakeBoolean(false));
  // This item throws when it runs. Computing both branches first would let the error out of Run
  // and fail the test, besides raising its count.
  auto* then = new TConstant(Number(0), true);
  auto* otherwise = new TConstant(Number(5));
  auto group = std::make_unique<TVisualGroup>(FVisual);
  group->Field() = {vkDouble, 1, {}};
  auto choose = TVisual::CreateItem("IfThenElse");
  // The inputs are, in order, the condition, the value if true and the value if false.
  choose->Inputs()[0].Name = "c";
  choose->Inputs()[1].Name = "t";
  choose->Inputs()[2].Name = "e";
  group->AddItem(std::move(choose));
  for (auto [item, id] : {std::pair{condition, "c"}, {then, "t"}, {otherwise, "e"}}) {
    // The ids must be set before LinkItems, which matches them to the input names given above.
    item->SetId(id);
    group->AddItem(std::unique_ptr<TVisualItem>(item));
  }
  ASSERT_TRUE(group->LinkItems(nullptr) && group->LinkRunItem(nullptr));
  group->Run();
  EXPECT_EQ(FDoubles[1], 5.0);
  EXPECT_EQ(then->Runs, 0);
  EXPECT_EQ(condition->Runs, 1);
}

TEST_F(VisualTest, LogicKindsByTheComparisonRules) {
  struct Case {
    const char* Kind;
    TVisualValue A, B;
    bool Expected;
  };
  const TVisualValue null;
  // The rows fix how mixed types compare. Equal on a number and a text goes by the text, so 1.5
  // and "1.50" differ. Against a boolean, Null counts as True, so it does not equal False. Greater
  // and its relatives go by number: "10" is above "9", and "abc" and "xyz" are both 0, which makes
  // GreaterEqual true and Greater false. And and Or use the boolean conversion, where 2 is false.
  const Case cases[] = {
      {"Equal", Number(1), Text("1"), true},
      {"Equal", Number(1.5), Text("1.50"), false},
      {"Equal", TVisualValue::MakeBoolean(true), Text("True"), true},
      {"Equal", TVisualValue::MakeBoolean(true), Text("TRUE"), false},
      {"Equal", TVisualValue::MakeBoolean(true), Number(1), true},
      {"Equal", null, Number(0), true},
      {"Equal", null, Text(""), true},
      {"Equal", null, TVisualValue::MakeBoolean(false), false},
      {"Equal", null, null, true},
      {"Equal", Number(-kInf), Number(-kInf), true},
      {"Equal", Number(0.0), Number(-0.0), true},
      {"Equal", TVisualValue::MakeInteger(0), null, false},
      {"Unequal", null, null, false},
      {"Unequal", Number(1), Text("1"), false},
      {"Unequal", TVisualValue::MakeInteger(0), null, true},
      {"Greater", Text("10"), Text("9"), true},
      {"Greater", Text("abc"), Text("xyz"), false},
      {"GreaterEqual", Text("abc"), Text("xyz"), true},
      {"Lower", Number(-kInf), Number(-1e308), true},
      {"LowerEqual", Number(2), Number(2), true},
      {"And", Number(1), Text(" yes"), true},
      {"And", Number(2), TVisualValue::MakeBoolean(true), false},
      {"And", null, Number(1), true},
      {"Or", Number(0), null, true},
      {"Or", Number(0), Text("no"), false},
  };
  for (const auto& c : cases) {
    auto item = TVisual::CreateItem(c.Kind);
    ASSERT_NE(item, nullptr) << c.Kind;
    auto* a = new TConstant(c.A);
    auto* b = new TConstant(c.B);
    a->SetId("a");
    b->SetId("b");
    item->Inputs()[0].Name = "a";
    item->Inputs()[1].Name = "b";
    // A new group for each case, with the operator added first and its two operands after it; all
    // write to A.
    TVisualGroup group(FVisual);
    group.Field() = {vkDouble, 0, {}};
    group.AddItem(std::move(item));
    group.AddItem(std::unique_ptr<TVisualItem>(a));
    group.AddItem(std::unique_ptr<TVisualItem>(b));
    ASSERT_TRUE(group.LinkItems(nullptr) && group.LinkRunItem(nullptr));
    group.Run();
    EXPECT_EQ(FDoubles[0], c.Expected ? 1.0 : 0.0)
        << c.Kind << " " << ValueToString(c.A) << " / " << ValueToString(c.B);
  }
}

// Groups and Field items hold fields by index, so both must be adjusted when the record's fields
// move or go.
TEST_F(VisualTest, StructureChangesFollowTheFields) {
  ASSERT_EQ(Parse({"GROUP=A", "ITEM=Field", "ITEMINPUT=B", "GROUP=B", "ITEM=Field", "ITEMINPUT=A", "GROUP=T",
                   "ITEM=Field", "ITEMINPUT=B"}),
            "");
  FVisual.MoveField(vkDouble, 0, 1);  // A and B swap places
  EXPECT_EQ(FVisual.Group(0).Field().Index, 1);
  EXPECT_EQ(FVisual.Group(1).Field().Index, 0);
  // Group 0 read B at index 1; after the swap B is at 0, and the reference has followed it.
  EXPECT_EQ(FVisual.Group(0).Item(0).FieldReference()->Index, 0);
  const std::int32_t deleted[] = {0};
  FVisual.DeleteFields(vkDouble, deleted);  // the field at 0 (formerly B) goes
  // The group that wrote the deleted field goes with it, leaving two of three, and the text group
  // moves up to position 1.
  ASSERT_EQ(FVisual.GroupsCount(), 2);
  EXPECT_EQ(FVisual.Group(0).Field().Index, 0);                        // A moved down
  EXPECT_EQ(FVisual.Group(0).Item(0).FieldReference()->Kind, vkNone);  // its Field of B cleared
  EXPECT_EQ(FVisual.Group(1).Field().Kind, vkString);
}

// Gives the file form as bytes, so two visuals can be compared whole. Flush comes before the
// stream is read, so that nothing is left in the writer.
std::string Saved(const TVisual& iVisual) {
  std::ostringstream out;
  core::TFileWriter writer(out);
  iVisual.SaveFile(writer);
  writer.Flush();
  return out.str();
}

TEST_F(VisualTest, TheFileFormRoundTripsAndRefusesWhatItCannotRead) {
  ASSERT_EQ(Parse({"GROUP=A", "GROUPINFOS=info", "ITEM=And", "ITEMID=x", "ITEMINPUT=f", "ITEMCOLOR=Blue", "ITEMX=3",
                   "ITEMY=-4", "ITEM=Field", "ITEMID=f", "ITEMINPUT=D", "ITEMINPUT=NAME", "GROUP=Var2", "ITEM=New"}),
            "");
  const std::string bytes = Saved(FVisual);
  TVisual loaded(vsTable, &FReference);
  {
    std::istringstream in(bytes);
    core::TFileReader reader(in);
    loaded.LoadFile(core::ValueFileVersion, reader);
  }
  // Saving the loaded visual must give the same bytes, which covers the fields that are not
  // checked one by one below.
  EXPECT_EQ(Saved(loaded), bytes);
  EXPECT_EQ(loaded.Group(0).Item(0).Color(), "Blue");
  EXPECT_EQ(loaded.Group(0).Item(0).Y(), -4);
  // Loading links the items as well: the And that takes the Field as input is the one to run.
  EXPECT_EQ(loaded.Group(0).RunItem(), &loaded.Group(0).Item(0));

  // Writes a file value by value, so a test can make forms that SaveFile would not produce.
  auto file = [](auto&& iWrite) {
    std::ostringstream out;
    core::TFileWriter w(out);
    iWrite(w);
    w.Flush();
    return out.str();
  };
  // Loads into a fresh visual and returns its number of groups; a load error passes through to the
  // caller.
  auto load = [&](const std::string& iBytes, std::int32_t iVersion) {
    TVisual v(vsTable, &FReference);
    std::istringstream in(iBytes);
    core::TFileReader reader(in);
    v.LoadFile(iVersion, reader);
    return v.GroupsCount();
  };
  // Version 5 holds no colour.
  const std::string old = file([](core::TFileWriter& w) {
    // The order is the number of groups; for each group a text, the field's kind and index and the
    // number of items; then for each item its kind, its id, two integers and a text.
    w.WriteInteger(std::int32_t{1});
    w.WriteString("");
    w.WriteString("Double");
    w.WriteInteger(std::int32_t{0});
    w.WriteInteger(std::int32_t{1});
    w.WriteString("Not");
    w.WriteString("n");
    w.WriteInteger(std::int32_t{1});
    w.WriteInteger(std::int32_t{2});
    w.WriteString("");
  });
  EXPECT_EQ(load(old, 5), 1);
  // Two unlinked items, or a kind nobody knows, fail the load instead of vanishing.
  const std::string twoResults = file([](core::TFileWriter& w) {
    w.WriteInteger(std::int32_t{1});
    w.WriteString("");
    w.WriteString("Double");
    w.WriteInteger(std::int32_t{0});
    w.WriteInteger(std::int32_t{2});
    for (const char* id : {"a", "b"}) {
      w.WriteString("Not");
      w.WriteString(id);
      // The colour, which stands between the id and the two integers in this version.
      w.WriteString("Default");
      w.WriteInteger(std::int32_t{0});
      w.WriteInteger(std::int32_t{0});
      w.WriteString("");
    }
  });
  EXPECT_THROW(load(twoResults, 11), core::TValueFileError);
  const std::string unknown = file([](core::TFileWriter& w) {
    w.WriteInteger(std::int32_t{1});
    w.WriteString("");
    w.WriteString("Double");
    w.WriteInteger(std::int32_t{0});
    w.WriteInteger(std::int32_t{1});
    w.WriteString("Teleport");
  });
  EXPECT_THROW(load(unknown, 11), core::TValueFileError);
  // A file with no groups is valid and loads as an empty visual.
  EXPECT_EQ(load(file([](core::TFileWriter& w) { w.WriteInteger(std::int32_t{0}); }), 11), 0);
}

TEST_F(VisualTest, AChainTooDeepToRunIsRefused) {
  // Each Not names the next one as its input, so running the first would nest 1,201 calls deep.
  // That is far below the limit of 10,000 items, so it is the depth that gets refused.
  std::vector<std::string> lines = {"GROUP=A"};
  for (int i = 0; i < 1200; ++i) {
    lines.push_back("ITEM=Not");
    lines.push_back("ITEMID=n" + std::to_string(i));
    lines.push_back("ITEMINPUT=n" + std::to_string(i + 1));
  }
  lines.push_back("ITEM=Not");
  lines.push_back("ITEMID=n1200");
  EXPECT_EQ(Parse(lines), "Error: Too many items.");
}

TEST_F(VisualTest, ItemsAreFoundByTheirIdsAndTooManyAreRefusedBeforeAnyIsLinked) {
  // A balanced tree of 4095 Additions over 4096 Numbers of 1, each input naming its item's
  // id in the other case: it sums to 4096.
  std::vector<std::string> lines = {"GROUP=A"};
  auto id = [](int iNode, bool iUpper) { return std::string(iUpper ? "N" : "n") + std::to_string(iNode); };
  // Nodes are numbered as in a heap: node n adds nodes 2n and 2n + 1, so 1 to 4095 are Additions
  // and 4096 to 8191 are Numbers. These 8,191 items are only 13 levels deep, so they pass where
  // the chain above fails.
  for (int node = 1; node < 8192; ++node) {
    lines.push_back(node < 4096 ? "ITEM=Addition" : "ITEM=Number");
    // Even nodes get an upper-case id and odd ones a lower-case id, while the inputs always use
    // upper case. The odd ones are found only if ids compare without case.
    lines.push_back("ITEMID=" + id(node, node % 2 == 0));
    if (node < 4096) {
      lines.push_back("ITEMINPUT=" + id(2 * node, true));
      lines.push_back("ITEMINPUT=" + id(2 * node + 1, true));
    } else {
      lines.push_back("ITEMINPUT=1");
    }
  }
  ASSERT_EQ(Parse(lines), "");
  FVisual.Run();
  EXPECT_EQ(FDoubles[0], 4096.0);
  // An item whose id is given twice is found by the second only.
  FVisual.Clear();
  EXPECT_EQ(Parse({"GROUP=A", "ITEM=Not", "ITEMID=n", "ITEMINPUT=v", "ITEM=Value", "ITEMID=w", "ITEMID=v"}), "");
  FVisual.Clear();
  // The second ITEMID replaced "w", so the input finds nothing, and the error names the missing
  // item.
  EXPECT_EQ(Parse({"GROUP=A", "ITEM=Not", "ITEMID=n", "ITEMINPUT=w", "ITEM=Value", "ITEMID=w", "ITEMID=v"}),
            "Error: Invalid name.|Item=w");
  // 50,000 chained items: the 10,001st is refused as it comes, before any item is linked.
  FVisual.Clear();
  lines = {"GROUP=A"};
  for (int i = 0; i < 50000; ++i) {
    lines.push_back("ITEM=Not");
    lines.push_back("ITEMID=n" + std::to_string(i));
    if (i + 1 < 50000) lines.push_back("ITEMINPUT=n" + std::to_string(i + 1));
  }
  EXPECT_EQ(Parse(lines), "Error: Too many items.");
  ASSERT_NE(FVisual.LastGroup(), nullptr);
  // The refused request leaves its group behind with the items taken so far. A null RunItem shows
  // that linking had not begun.
  EXPECT_EQ(FVisual.LastGroup()->ItemsCount(), 10000);
  EXPECT_EQ(FVisual.LastGroup()->RunItem(), nullptr);
}

}  // namespace
}  // namespace zelq::formulas
