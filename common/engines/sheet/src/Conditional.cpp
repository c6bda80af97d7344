#include "zelq/sheet/Conditional.h"

namespace zelq::sheet {
namespace {

constexpr std::string_view kOperatorKeys[kRuleOperatorCount] = {
    "between", "notBetween", "equal", "notEqual", "greater", "less", "greaterOrEqual", "lessOrEqual"};

}  // namespace

int OperandCount(TRuleKind iKind, TRuleOperator iOperator) {
  if (iKind == TRuleKind::Formula) return 1;
  return iOperator == TRuleOperator::Between || iOperator == TRuleOperator::NotBetween ? 2 : 1;
}

std::string_view RuleKindKey(TRuleKind iKind) { return iKind == TRuleKind::Formula ? "formula" : "value"; }

std::string_view RuleOperatorKey(TRuleOperator iOperator) { return kOperatorKeys[static_cast<int>(iOperator)]; }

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

}  // namespace zelq::sheet
