#pragma once
// Conditional formatting: rules over areas of a sheet that give a cell a fill, a font colour
// or bold while its value, or a formula seen from it, says so. Operands and formulas are held
// as seen from the area's top-left cell; every other cell reads them moved by its own offset,
// as a formula filled over the area would.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zelq/sheet/Formula.h"

namespace zelq::sheet {

// Colours are 0x00RRGGBB as the styles hold them; this one leaves the cell's own colour.
inline constexpr std::uint32_t kNoColor = 0xFF000000u;

enum class TRuleKind : std::uint8_t { Value, Formula };

enum class TRuleOperator : std::uint8_t {
  Between,
  NotBetween,
  Equal,
  NotEqual,
  Greater,
  Less,
  GreaterEqual,
  LessEqual
};
inline constexpr int kRuleOperatorCount = 8;

struct TConditionalRule {
  TArea Area;
  TRuleKind Kind = TRuleKind::Value;
  TRuleOperator Operator = TRuleOperator::Between;
  // A value rule: its operands (two for the between operators, else one); a formula rule: the
  // formula, true when it gives TRUE or a number other than zero.
  std::vector<TFormula> Operands;
  std::uint32_t FillColor = kNoColor;
  std::uint32_t FontColor = kNoColor;
  bool Bold = false;
};

// What the first matching rule of a cell lays over its style.
struct TConditionalStyle {
  bool Matched = false;
  std::uint32_t FillColor = kNoColor;
  std::uint32_t FontColor = kNoColor;
  bool Bold = false;
};

// How many operands a rule needs.
int OperandCount(TRuleKind iKind, TRuleOperator iOperator);

// The stored words: "value"/"formula" and "between", "notBetween", "equal", "notEqual",
// "greater", "less", "greaterOrEqual", "lessOrEqual"; false for any other word.
std::string_view RuleKindKey(TRuleKind iKind);
std::string_view RuleOperatorKey(TRuleOperator iOperator);
bool RuleKindOfKey(std::string_view iKey, TRuleKind& oKind);
bool RuleOperatorOfKey(std::string_view iKey, TRuleOperator& oOperator);

// Whether a value rule's operator holds between a cell value and its operands, both already
// compared: iFirst and iSecond are the signs of value <=> operand (-1, 0, 1).
bool OperatorHolds(TRuleOperator iOperator, int iFirst, int iSecond);

// Rules over moved, copied and cleared cells (the editor's paste, fill and clear formats). Each
// keeps every cell reading what it read: a part of a rule sees its operands from its own
// top-left cell, shifted from the whole rule's.

// The cells two areas share, nothing when none.
std::optional<TArea> CommonCells(const TArea& iFirst, const TArea& iSecond);
// The rule over iPart of its area only (iPart lies inside it).
TConditionalRule RulePart(const TConditionalRule& iRule, const TArea& iPart);
// The rule moved by iRows and iColumns with its relative references, as a pasted formula; the
// area is cut at the sheet's last row and column. False when none of it stays on the sheet.
bool MoveRule(TConditionalRule& ioRule, std::int32_t iRows, std::int32_t iColumns);
// Takes the rules off the cells of iArea: a rule inside it goes, one across its edge keeps the
// rest of its area as up to four rules in its place (the order, which decides, stays).
void RemoveRules(std::vector<TConditionalRule>& ioRules, const TArea& iArea);
// Fill: the rules over iSource (the filled row or column, as wide as iTarget) cover iTarget,
// which lies beside it, as the filled formulas read: a rule that ends at iSource where iTarget
// begins grows over it, any other gets a copy there, after itself. What covered iTarget goes.
void FillRules(std::vector<TConditionalRule>& ioRules, const TArea& iSource, const TArea& iTarget);

}  // namespace zelq::sheet
