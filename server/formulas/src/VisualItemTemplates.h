#pragma once
// Plain item kinds made from one rule: the kinds of the math, text and conversion families
// that read their inputs as numbers or texts and give one value. Each is a plain kind of the
// item contract (one ITEMINPUT line a slot, shown and stored as slot names).
#include <string>
#include <string_view>

#include "zelq/formulas/Visual.h"

namespace zelq::formulas {

// ValueToFloat with the common case, a Double, inline: math items read numbers per record.
inline double NumberOf(const TVisualValue& iValue) {
  return iValue.Kind == vvDouble ? iValue.Double : ValueToFloat(iValue);
}

// A number of one input's number.
template <const char* KindName, double (*Rule)(double)>
class TVisualItemOfNumber final : public TVisualItem {
public:
  TVisualItemOfNumber() : TVisualItem(1) {}
  std::string_view GetName() const override { return KindName; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override { oResult.SetDouble(Rule(NumberOf(iInputs[0]))); }
};

// A number of two inputs' numbers.
template <const char* KindName, double (*Rule)(double, double)>
class TVisualItemOfNumbers final : public TVisualItem {
public:
  TVisualItemOfNumbers() : TVisualItem(2) {}
  std::string_view GetName() const override { return KindName; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const double left = NumberOf(iInputs[0]);
    const double right = NumberOf(iInputs[1]);
    oResult.SetDouble(Rule(left, right));
  }
};

// A text of one input's text; the input's text is read into a buffer the item keeps, so a
// run allocates only what the rule's result needs.
template <const char* KindName, void (*Rule)(std::string_view, std::string&)>
class TVisualItemOfText final : public TVisualItem {
public:
  TVisualItemOfText() : TVisualItem(1) {}
  std::string_view GetName() const override { return KindName; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FText);
    oResult.Kind = vvString;
    Rule(FText, oResult.String);
  }

private:
  std::string FText;
};

}  // namespace zelq::formulas
