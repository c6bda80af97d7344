// Conditional formats: which rule a cell matches, and how rules follow moved cells.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "SheetTestSupport.h"

namespace zelq::sheet::test {
namespace {

constexpr std::uint32_t kRed = 0xFF0000u, kGreen = 0x00B050u, kBlue = 0x0000FFu;

class TRules : public TBook {
public:
  // Adds a rule over iArea on the first sheet; the operands are typed as in the editor.
  void Add(const std::string& iArea, TRuleKind iKind, TRuleOperator iOperator, std::vector<std::string> iOperands,
           std::uint32_t iFill, std::uint32_t iFont = kNoColor, bool iBold = false) {
    TConditionalRule rule;
    rule.Area = *ParseAreaA1(iArea);
    rule.Kind = iKind;
    rule.Operator = iOperator;
    for (const std::string& text : iOperands) {
      TFormula f;
      ASSERT_TRUE(Book.ParseRuleOperand(0, rule.Area, text, f)) << text;
      rule.Operands.push_back(std::move(f));
    }
    rule.FillColor = iFill;
    rule.FontColor = iFont;
    rule.Bold = iBold;
    Book.Sheet(0).Rules.push_back(std::move(rule));
  }
  TConditionalStyle At(const std::string& iRef) const {
    const TCell c = TBook::At(iRef);
    return Book.ConditionalStyle(0, c.Row, c.Column);
  }
  std::uint32_t FillAt(const std::string& iRef) const { return At(iRef).FillColor; }
  std::vector<std::string> Areas() const {
    std::vector<std::string> out;
    for (const auto& r : Book.Sheet(0).Rules) out.push_back(AreaTextA1(r.Area));
    return out;
  }
};

struct TValueCase {
  TRuleOperator Operator;
  std::vector<std::string> Operands;
  const char* Input;
  bool Matches;
};

TEST(ConditionalFormats, ValueRulesCompareTheCellWithTheirOperands) {
  using O = TRuleOperator;
  const TValueCase cases[] = {
      {O::Between, {"10", "20"}, "10", true},
      {O::Between, {"10", "20"}, "20", true},
      {O::Between, {"20", "10"}, "15", true},
      {O::Between, {"10", "20"}, "9.5", false},
      {O::NotBetween, {"10", "20"}, "21", true},
      {O::NotBetween, {"10", "20"}, "15", false},
      {O::Equal, {"5"}, "5", true},
      {O::Equal, {"\"abc\""}, "ABC", true},
      {O::NotEqual, {"5"}, "5", false},
      {O::NotEqual, {"5"}, "x", true},
      {O::Greater, {"5"}, "5", false},
      {O::Greater, {"5"}, "5.01", true},
      {O::Less, {"5"}, "-1", true},
      {O::GreaterEqual, {"5"}, "5", true},
      {O::LessEqual, {"5"}, "6", false},
      {O::Greater, {"=C1*2"}, "7", true},  // C1 holds 3
      {O::Greater, {"=C1*2"}, "6", false},
      {O::Equal, {"TRUE"}, "TRUE", true},
      {O::Greater, {"5"}, "#N/A", false},
      {O::Less, {"5"}, "", false},         // empty cells never match
      {O::Greater, {"=1/0"}, "7", false},  // an error operand never
  };
  for (const TValueCase& c : cases) {
    TRules book;
    book.Set("C1", "3");
    book.Set("A1", c.Input);
    book.Add("A1:A5", TRuleKind::Value, c.Operator, c.Operands, kRed);
    EXPECT_EQ(book.At("A1").Matched, c.Matches)
        << RuleOperatorKey(c.Operator) << " " << c.Operands[0] << " on '" << c.Input << "'";
  }
}

TEST(ConditionalFormats, FormulasAndOperandsAreSeenFromEachCellOfTheArea) {
  TRules book;
  for (int r = 1; r <= 4; ++r) {
    book.Set("A" + std::to_string(r), std::to_string(r * 10));
    book.Set("B" + std::to_string(r), std::to_string(r % 2));
  }
  // Relative B1 moves with the cell, $D$1 stays.
  book.Set("D1", "25");
  book.Add("A1:A4", TRuleKind::Formula, TRuleOperator::Between, {"=B1"}, kGreen, kBlue, true);
  book.Add("C1:C4", TRuleKind::Formula, TRuleOperator::Between, {"=$D$1>20"}, kRed);
  book.Set("C2", "1");
  const std::vector<std::pair<std::string, bool>> expected = {{"A1", true},  {"A2", false}, {"A3", true},
                                                              {"A4", false}, {"C1", true},  {"C4", true}};
  for (const auto& [ref, matched] : expected) EXPECT_EQ(book.At(ref).Matched, matched) << ref;
  const TConditionalStyle s = book.At("A3");
  EXPECT_EQ(s.FillColor, kGreen);
  EXPECT_EQ(s.FontColor, kBlue);
  EXPECT_TRUE(s.Bold);
  // Results come from the last recalculation: changing a precedent changes the match.
  book.Set("B2", "5");
  EXPECT_TRUE(book.At("A2").Matched);
  book.Set("D1", "2");
  EXPECT_FALSE(book.At("C1").Matched);
  // A text result or outside the area: no match.
  book.Set("B4", "yes");
  EXPECT_FALSE(book.At("A4").Matched);
  EXPECT_FALSE(book.At("A5").Matched);
}

TEST(ConditionalFormats, TheFirstMatchingRuleWinsWhole) {
  TRules book;
  book.Set("A1", "50");
  book.Set("A2", "5");
  book.Add("A1:A2", TRuleKind::Value, TRuleOperator::Greater, {"10"}, kRed, kNoColor, false);
  book.Add("A1:A2", TRuleKind::Value, TRuleOperator::Greater, {"0"}, kGreen, kBlue, true);
  const TConditionalStyle first = book.At("A1");
  EXPECT_EQ(first.FillColor, kRed);
  EXPECT_EQ(first.FontColor, kNoColor);
  EXPECT_FALSE(first.Bold);  // not taken from the later rule
  EXPECT_EQ(book.FillAt("A2"), kGreen);
  EXPECT_FALSE(book.At("B1").Matched);
}

TEST(ConditionalFormats, RulesFollowInsertedAndDeletedCells) {
  TRules book;
  book.Set("A3", "1");
  book.Set("A4", "0");
  book.Set("E1", "0");
  book.Add("A3:A4", TRuleKind::Formula, TRuleOperator::Between, {"=A3=1"}, kRed);
  book.Add("C5:C6", TRuleKind::Value, TRuleOperator::Greater, {"=$E$1"}, kGreen);
  book.Add("A10:B10", TRuleKind::Value, TRuleOperator::Greater, {"0"}, kBlue);
  book.Add("G1", TRuleKind::Value, TRuleOperator::Greater, {"=E1"}, kBlue);  // lost with E1

  ASSERT_TRUE(book.Book.InsertCells(0, 1, 2, 0, 0));  // two cells at A2 in column A
  EXPECT_EQ(book.Areas(), (std::vector<std::string>{"A5:A6", "C5:C6", "A10:B10", "G1"}));
  EXPECT_EQ(book.Book.RuleOperandText(0, book.Book.Sheet(0).Rules[0], 0), "=A5=1");
  EXPECT_TRUE(book.At("A5").Matched);
  EXPECT_FALSE(book.At("A6").Matched);
  EXPECT_FALSE(book.At("A3").Matched);

  // Deleting every cell of an area drops its rule; so does losing an operand's target ($E$1 and
  // E1 both go with the deleted cell).
  book.Book.DeleteCells(0, 9, 1, 0, kLastColumn);  // row 10
  book.Book.DeleteCells(0, 0, 1, 4, 4);            // E1
  EXPECT_EQ(book.Areas(), (std::vector<std::string>{"A5:A6"}));
  EXPECT_EQ(book.Book.RuleOperandText(0, book.Book.Sheet(0).Rules[0], 0), "=A5=1");
  book.Book.DeleteCells(0, 4, 1, 0, 0);  // A5: the rule's own target is gone
  EXPECT_TRUE(book.Areas().empty());
}

TEST(ConditionalFormats, RemovingASheetDropsTheRulesThatReadIt) {
  TRules book;
  book.Set("A1", "5");
  book.Add("A1", TRuleKind::Value, TRuleOperator::Greater, {"='My Sheet'!A1"}, kRed);
  book.Add("A1", TRuleKind::Value, TRuleOperator::Greater, {"1"}, kGreen);
  EXPECT_EQ(book.FillAt("A1"), kRed);
  book.Book.RemoveSheet(1);
  EXPECT_EQ(book.Book.Sheet(0).Rules.size(), 1u);
  EXPECT_EQ(book.FillAt("A1"), kGreen);
}

// Every cell of a rule's area, filled or not: formula rules colour empty cells too, value rules
// never (an empty cell is no value to compare, so a blank area stays blank).
TEST(ConditionalFormats, EmptyCellsMatchFormulaRulesOnly) {
  struct TCellCase {
    const char* Ref;
    std::uint32_t Fill;
  };
  TRules book;
  book.Set("A1", "5");
  book.Set("B2", "1");
  book.Set("E1", "1");
  book.Add("A1:C3", TRuleKind::Formula, TRuleOperator::Between, {"=ISBLANK(A1)"}, kRed);
  book.Add("D1:D4", TRuleKind::Formula, TRuleOperator::Between, {"=$E$1=1"}, kGreen);
  book.Add("F1:F4", TRuleKind::Value, TRuleOperator::LessEqual, {"0"}, kBlue);        // 0 would hold for a blank
  book.Add("G1:G4", TRuleKind::Value, TRuleOperator::NotBetween, {"1", "2"}, kBlue);  // so would this
  book.Add("H1:H4", TRuleKind::Formula, TRuleOperator::Between, {"=H1=\"\""}, kGreen);
  book.Set("H2", "x");
  const TCellCase cases[] = {
      {"A1", kNoColor}, {"B1", kRed},     {"C3", kRed},     {"B2", kNoColor}, {"D1", kGreen},
      {"D4", kGreen},   {"D5", kNoColor}, {"F1", kNoColor}, {"G2", kNoColor}, {"H1", kGreen},
      {"H2", kNoColor}, {"H4", kGreen},   {"I1", kNoColor},
  };
  for (const TCellCase& c : cases) EXPECT_EQ(book.FillAt(c.Ref), c.Fill) << c.Ref;
  // The shown style of an empty cell without an entry: the default style with the fill laid over.
  TStyle scratch;
  const TCell b1 = TBook::At("B1");
  EXPECT_EQ(book.Book.ShownStyle(0, b1.Row, b1.Column, 0, scratch).FillColor, kRed);
  book.Set("E1", "0");
  EXPECT_EQ(book.FillAt("D2"), kNoColor);
}

// Parts, moves and fills of rules: the areas that result, and what the first operand reads
// from each area's top-left cell (the cells in between follow from it).
struct TRuleEditCase {
  const char* What;
  const char* Area;     // the rule's area before
  const char* Operand;  // its formula, seen from that area's top-left cell
  std::function<void(std::vector<TConditionalRule>&)> Edit;
  std::vector<std::pair<std::string, std::string>> After;  // area, formula
};

TEST(ConditionalFormats, EditedRulesKeepWhatEachCellReads) {
  auto area = [](const char* iText) { return *ParseAreaA1(iText); };
  auto removing = [&](const char* iArea) {
    return [a = area(iArea)](std::vector<TConditionalRule>& r) { RemoveRules(r, a); };
  };
  auto filling = [&](const char* iSource, const char* iTarget) {
    return [s = area(iSource), t = area(iTarget)](std::vector<TConditionalRule>& r) { FillRules(r, s, t); };
  };
  auto moving = [](std::int32_t iRows, std::int32_t iColumns) {
    return [=](std::vector<TConditionalRule>& r) {
      if (!MoveRule(r.front(), iRows, iColumns)) r.clear();
    };
  };
  const TRuleEditCase cases[] = {
      {"clear outside", "B2:C3", "=B2>$A$1", removing("E5"), {{"B2:C3", "=B2>$A$1"}}},
      {"clear all of it", "B2:C3", "=B2>$A$1", removing("A1:D4"), {}},
      {"clear the middle",
       "A1:C3",
       "=A1>0",
       removing("B2"),
       {{"A1:C1", "=A1>0"}, {"A2", "=A2>0"}, {"C2", "=C2>0"}, {"A3:C3", "=A3>0"}}},
      {"clear the top rows", "A1:A10", "=$B1=A$1", removing("A1:C4"), {{"A5:A10", "=$B5=A$1"}}},
      {"clear a whole column", "A1:C2", "=C1", removing("B:B"), {{"A1:A2", "=C1"}, {"C1:C2", "=E1"}}},
      {"fill down grows", "A1:B1", "=A1>B$1", filling("A1:B1", "A2:B5"), {{"A1:B5", "=A1>B$1"}}},
      {"fill right grows", "A1:A3", "=A1", filling("A1:A3", "B1:D3"), {{"A1:D3", "=A1"}}},
      {"fill down over part of the width copies",
       "A1:C1",
       "=C1>0",
       filling("B1:D1", "B2:D3"),
       {{"A1:C1", "=C1>0"}, {"B2:C3", "=D2>0"}}},
      {"fill down from a rule's middle row", "A1:A5", "=A1", filling("A2", "A3:A4"), {{"A1:A4", "=A1"}, {"A5", "=A5"}}},
      {"fill up copies", "A5", "=B5>0", filling("A5", "A2:A4"), {{"A5", "=B5>0"}, {"A2:A4", "=B2>0"}}},
      {"fill up past the first row", "A2", "=A1", filling("A2", "A1"), {{"A2", "=A1"}, {"A1", "=#REF!"}}},
      {"fill over another rule replaces it", "A2:A4", "=B2", filling("A1", "A2:A4"), {}},
      {"move", "A1:B2", "=C1+$D$1", moving(3, 1), {{"B4:C5", "=D4+$D$1"}}},
      {"move past the last row", "A1:A4", "=B1", moving(kLastRow - 1, 0), {{"A1048575:A1048576", "=B1048575"}}},
      {"move off the sheet", "A1:A4", "=B1", moving(kRowCount, 0), {}},
  };
  for (const TRuleEditCase& c : cases) {
    TRules book;
    book.Add(c.Area, TRuleKind::Formula, TRuleOperator::Between, {c.Operand}, kRed, kBlue, true);
    c.Edit(book.Book.Sheet(0).Rules);
    std::vector<std::pair<std::string, std::string>> after;
    for (const TConditionalRule& r : book.Book.Sheet(0).Rules) {
      after.push_back({AreaTextA1(r.Area), book.Book.RuleOperandText(0, r, 0)});
      EXPECT_TRUE(r.FillColor == kRed && r.FontColor == kBlue && r.Bold) << c.What;
    }
    EXPECT_EQ(after, c.After) << c.What;
  }
}

TEST(ConditionalFormats, ClearingKeepsTheOrderThatDecides) {
  TRules book;
  book.Set("A1", "50");
  book.Set("A3", "50");
  book.Add("A1:A3", TRuleKind::Value, TRuleOperator::Greater, {"10"}, kRed);
  book.Add("A1:A3", TRuleKind::Value, TRuleOperator::Greater, {"0"}, kGreen);
  RemoveRules(book.Book.Sheet(0).Rules, *ParseAreaA1("A2"));
  // Both rules split; the parts of the first still come before those of the second.
  EXPECT_EQ(book.Areas(), (std::vector<std::string>{"A1", "A3", "A1", "A3"}));
  EXPECT_EQ(book.FillAt("A1"), kRed);
  EXPECT_EQ(book.FillAt("A3"), kRed);
  book.Set("A2", "50");
  EXPECT_EQ(book.FillAt("A2"), kNoColor);
}

// Rules that read as one become one; any difference, or a rule between them over the later
// one's cells, keeps them apart.
TEST(ConditionalFormats, NeighbouringRulesThatReadAsOneJoin) {
  struct TJoinCase {
    const char* What;
    std::vector<std::tuple<const char*, const char*, std::uint32_t>> Rules;  // area, formula, fill
    std::vector<std::string> After;
  };
  const TJoinCase cases[] = {
      {"stacked", {{"A1:B2", "=A1>$C$1", kRed}, {"A3:B5", "=A3>$C$1", kRed}}, {"A1:B5"}},
      {"the later above", {{"A3:B5", "=A3>0", kRed}, {"A1:B2", "=A1>0", kRed}}, {"A1:B5"}},
      {"beside", {{"C1:C4", "=ISBLANK(C1)", kRed}, {"D1:E4", "=ISBLANK(D1)", kRed}}, {"C1:E4"}},
      {"three in a row", {{"A1", "=A1", kRed}, {"A3", "=A3", kRed}, {"A2", "=A2", kRed}}, {"A1:A3"}},
      {"another fill", {{"A1:A2", "=A1", kRed}, {"A3", "=A3", kGreen}}, {"A1:A2", "A3"}},
      {"other references", {{"A1:A2", "=A1", kRed}, {"A3", "=A1", kRed}}, {"A1:A2", "A3"}},
      {"a gap", {{"A1:A2", "=A1", kRed}, {"A4", "=A4", kRed}}, {"A1:A2", "A4"}},
      {"not a rectangle", {{"A1:B2", "=A1", kRed}, {"A3:A4", "=A3", kRed}}, {"A1:B2", "A3:A4"}},
      {"a rule between over the later cells",
       {{"A1:A2", "=A1", kRed}, {"A3", "=TRUE", kGreen}, {"A3", "=A3", kRed}},
       {"A1:A2", "A3", "A3"}},
      {"a rule between elsewhere",
       {{"A1:A2", "=A1", kRed}, {"F9", "=TRUE", kGreen}, {"A3", "=A3", kRed}},
       {"A1:A3", "F9"}},
  };
  for (const TJoinCase& c : cases) {
    TRules book;
    for (const auto& [area, formula, fill] : c.Rules)
      book.Add(area, TRuleKind::Formula, TRuleOperator::Between, {formula}, fill);
    book.Book.JoinRules(0);
    EXPECT_EQ(book.Areas(), c.After) << c.What;
  }
  // Value rules join only under the same operator and operands.
  TRules book;
  book.Add("A1", TRuleKind::Value, TRuleOperator::Greater, {"5"}, kRed);
  book.Add("A2", TRuleKind::Value, TRuleOperator::Less, {"5"}, kRed);
  book.Add("B1", TRuleKind::Value, TRuleOperator::Between, {"1", "$C$1"}, kRed);
  book.Add("B2", TRuleKind::Value, TRuleOperator::Between, {"1", "$C$1"}, kRed);
  book.Book.JoinRules(0);
  EXPECT_EQ(book.Areas(), (std::vector<std::string>{"A1", "A2", "B1:B2"}));
  EXPECT_EQ(book.Book.RuleOperandText(0, book.Book.Sheet(0).Rules[2], 1), "=$C$1");
}

TEST(ConditionalFormats, StoredWordsReadBack) {
  for (int i = 0; i < kRuleOperatorCount; ++i) {
    TRuleOperator o = TRuleOperator::Equal;
    ASSERT_TRUE(RuleOperatorOfKey(RuleOperatorKey(static_cast<TRuleOperator>(i)), o));
    EXPECT_EQ(static_cast<int>(o), i);
  }
  TRuleOperator o;
  EXPECT_FALSE(RuleOperatorOfKey("Between", o));
  TRuleKind k;
  EXPECT_TRUE(RuleKindOfKey("formula", k));
  EXPECT_FALSE(RuleKindOfKey("", k));
}

}  // namespace
}  // namespace zelq::sheet::test
