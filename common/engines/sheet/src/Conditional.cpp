/*
 * Names, tests and moves conditional rules, each a rectangle of cells with operand formulas read
 * relative to its top left corner. Whatever gives a rule a new corner therefore shifts its
 * operands by the same distance, as RulePart, MoveRule and FillRules do. RemoveRules cuts rules
 * around cleared cells with CommonCells and RulePart, and FillRules runs it on the target first,
 * so a filled rule does not lie over an old one. Area bounds are inclusive, and rules keep their
 * order in the list.
 */
#include "zelq/sheet/Conditional.h"

#include <algorithm>

namespace zelq::sheet {
namespace {

// Indexed by the operator's integer value in both directions, so the order has to match the
// enum's; a change in one alone would pair keys with the wrong operators.
constexpr std::string_view kOperatorKeys[kRuleOperatorCount] = {
    "between", "notBetween", "equal", "notEqual", "greater", "less", "greaterOrEqual", "lessOrEqual"};

}  // namespace

int OperandCount(TRuleKind iKind, TRuleOperator iOperator) {
  if (iKind == TRuleKind::Formula) return 1;
  return iOperator == TRuleOperator::Between || iOperator == TRuleOperator::NotBetween ? 2 : 1;
}

std::string_view RuleKindKey(TRuleKind iKind) { return iKind == TRuleKind::Formula ? "formula" : "value"; }

std::string_view RuleOperatorKey(TRuleOperator iOperator) { return kOperatorKeys[static_cast<int>(iOperator)]; }

// An unknown key returns false and leaves oKind as it was. Case counts, so "Value" is not found.
bool RuleKindOfKey(std::string_view iKey, TRuleKind& oKind) {
  if (iKey == "value") {
    oKind = TRuleKind::Value;
    return true;
  }
  if (iKey == "formula") {
    oKind = TRuleKind::Formula;
    return true;
  }
  return false;
}

bool RuleOperatorOfKey(std::string_view iKey, TRuleOperator& oOperator) {
  for (int i = 0; i < kRuleOperatorCount; ++i)
    if (kOperatorKeys[i] == iKey) {
      oOperator = static_cast<TRuleOperator>(i);
      return true;
    }
  return false;
}

// iFirst and iSecond are the signs from comparing the tested value with the first and second
// operand; only the two range operators look at iSecond. For 5 between 10 and 1 they are -1 and 1,
// and the second half of the test holds.
bool OperatorHolds(TRuleOperator iOperator, int iFirst, int iSecond) {
  switch (iOperator) {
    // The bounds may come in either order.
    case TRuleOperator::Between: return (iFirst >= 0 && iSecond <= 0) || (iFirst <= 0 && iSecond >= 0);
    case TRuleOperator::NotBetween: return !OperatorHolds(TRuleOperator::Between, iFirst, iSecond);
    case TRuleOperator::Equal: return iFirst == 0;
    case TRuleOperator::NotEqual: return iFirst != 0;
    case TRuleOperator::Greater: return iFirst > 0;
    case TRuleOperator::Less: return iFirst < 0;
    case TRuleOperator::GreaterEqual: return iFirst >= 0;
    case TRuleOperator::LessEqual: return iFirst <= 0;
  }
  return false;
}

std::optional<TArea> CommonCells(const TArea& iFirst, const TArea& iSecond) {
  TArea a;
  a.Top = std::max(iFirst.Top, iSecond.Top);
  a.Left = std::max(iFirst.Left, iSecond.Left);
  a.Bottom = std::min(iFirst.Bottom, iSecond.Bottom);
  a.Right = std::min(iFirst.Right, iSecond.Right);
  // Equal bounds still make one row or column. Rows 2 to 5 and 4 to 9 share 4 to 5, but 2 to 3 and
  // 4 to 9 give Top 4 and Bottom 3: nothing in common.
  if (a.Top > a.Bottom || a.Left > a.Right) return std::nullopt;
  return a;
}

TConditionalRule RulePart(const TConditionalRule& iRule, const TArea& iPart) {
  TConditionalRule part = iRule;
  part.Area = TArea{iPart.Top, iPart.Left, iPart.Bottom, iPart.Right};
  const std::int32_t down = iPart.Top - iRule.Area.Top, right = iPart.Left - iRule.Area.Left;
  if (down != 0 || right != 0)
    for (TFormula& operand : part.Operands) operand = operand.Shifted(down, right);
  return part;
}

bool MoveRule(TConditionalRule& ioRule, std::int32_t iRows, std::int32_t iColumns) {
  TArea& a = ioRule.Area;
  // Widened to 64 bits before adding, since a large shift could overflow 32-bit coordinates.
  const std::int64_t top = std::int64_t(a.Top) + iRows, left = std::int64_t(a.Left) + iColumns;
  const std::int64_t bottom = std::int64_t(a.Bottom) + iRows, right = std::int64_t(a.Right) + iColumns;
  // Tested before anything is written, so a rule that would leave the sheet completely stays
  // unchanged.
  if (top > kLastRow || left > kLastColumn || bottom < 0 || right < 0) return false;
  // A part before the first row or column is cut off: the rest is seen from its new corner.
  const std::int32_t cutTop = top < 0 ? std::int32_t(-top) : 0, cutLeft = left < 0 ? std::int32_t(-left) : 0;
  // Rows 2 to 6 moved by -4 would be -2 to 2: cutTop is 2, the operands shift by -2 and the rule
  // ends up on rows 0 to 2.
  for (TFormula& operand : ioRule.Operands) operand = operand.Shifted(iRows + cutTop, iColumns + cutLeft);
  a.Top = std::int32_t(top + cutTop);
  a.Left = std::int32_t(left + cutLeft);
  a.Bottom = std::int32_t(std::min<std::int64_t>(bottom, kLastRow));
  a.Right = std::int32_t(std::min<std::int64_t>(right, kLastColumn));
  return true;
}

void RemoveRules(std::vector<TConditionalRule>& ioRules, const TArea& iArea) {
  std::vector<TConditionalRule> kept;
  kept.reserve(ioRules.size());
  for (TConditionalRule& rule : ioRules) {
    const TArea a = rule.Area;
    const std::optional<TArea> gone = CommonCells(a, iArea);
    if (!gone) {
      kept.push_back(std::move(rule));
      continue;
    }
    // The bands above and below the cleared cells run the rule's whole width, those beside
    // them only its height.
    const TArea parts[4] = {{a.Top, a.Left, gone->Top - 1, a.Right},
                            {gone->Top, a.Left, gone->Bottom, gone->Left - 1},
                            {gone->Top, gone->Right + 1, gone->Bottom, a.Right},
                            {gone->Bottom + 1, a.Left, a.Bottom, a.Right}};
    // Empty bands drop out here, so a rule cleared completely leaves no part; otherwise the parts
    // take the rule's place in the list.
    for (const TArea& p : parts)
      if (p.Top <= p.Bottom && p.Left <= p.Right) kept.push_back(RulePart(rule, p));
  }
  ioRules = std::move(kept);
}

void FillRules(std::vector<TConditionalRule>& ioRules, const TArea& iSource, const TArea& iTarget) {
  RemoveRules(ioRules, iTarget);
  const bool down = iSource.Left == iTarget.Left && iSource.Right == iTarget.Right;
  const bool after = down ? iTarget.Top > iSource.Bottom : iTarget.Left > iSource.Right;
  std::vector<TConditionalRule> filled;
  filled.reserve(ioRules.size());
  for (TConditionalRule& rule : ioRules) {
    const std::optional<TArea> from = CommonCells(rule.Area, iSource);
    if (!from) {
      filled.push_back(std::move(rule));
      continue;
    }
    // Growing keeps the rule's corner, so only a fill down or right can grow it.
    const bool grows =
        after &&
        (down ? rule.Area.Left == from->Left && rule.Area.Right == from->Right && rule.Area.Bottom + 1 == iTarget.Top
              : rule.Area.Top == from->Top && rule.Area.Bottom == from->Bottom && rule.Area.Right + 1 == iTarget.Left);
    if (grows) {
      (down ? rule.Area.Bottom : rule.Area.Right) = down ? iTarget.Bottom : iTarget.Right;
      filled.push_back(std::move(rule));
      continue;
    }
    // Has to be taken before rule is moved from. RulePart brings the operands to the corner of the
    // shared cells, so only the step from there to the target is added below.
    TConditionalRule copy = RulePart(rule, *from);
    filled.push_back(std::move(rule));
    TArea to = *from;
    if (down)
      to.Top = iTarget.Top, to.Bottom = iTarget.Bottom;
    else
      to.Left = iTarget.Left, to.Right = iTarget.Right;
    // A fill up from row 2 into rows 0 to 1 shifts by -2.
    for (TFormula& operand : copy.Operands) operand = operand.Shifted(to.Top - from->Top, to.Left - from->Left);
    copy.Area = to;
    filled.push_back(std::move(copy));
  }
  ioRules = std::move(filled);
}

}  // namespace zelq::sheet
