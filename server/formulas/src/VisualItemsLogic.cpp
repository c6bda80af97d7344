// The logic kinds: And, Or, Not, the comparisons and IfThenElse.
#include "zelq/formulas/VisualKinds.h"

namespace zelq::formulas {

namespace {

// Turns input values into truth values, or, for the conditional kind, passes one of two inputs on.
// Each class fixes its number of input slots in its constructor, and Run reads those slots by
// index and writes the answer to oResult. The equality kinds share one comparison function, while
// the orderings convert both sides to numbers first. The items hold no fields of their own, so a
// result depends only on the inputs. The registration function at the end ties each name to its
// class.
class TVisualItemAnd : public TVisualItem {
public:
  TVisualItemAnd() : TVisualItem(2) {}
  std::string_view GetName() const override { return "And"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    // Both slots are converted before they are combined, so a False in the first does not spare
    // the read of the second.
    const bool a = ValueToBoolean(iInputs[0]);
    const bool b = ValueToBoolean(iInputs[1]);
    oResult.SetBoolean(a && b);
  }
};

class TVisualItemOr : public TVisualItem {
public:
  TVisualItemOr() : TVisualItem(2) {}
  std::string_view GetName() const override { return "Or"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const bool a = ValueToBoolean(iInputs[0]);
    const bool b = ValueToBoolean(iInputs[1]);
    oResult.SetBoolean(a || b);
  }
};

class TVisualItemNot : public TVisualItem {
public:
  TVisualItemNot() : TVisualItem(1) {}
  std::string_view GetName() const override { return "Not"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override { oResult.SetBoolean(!ValueToBoolean(iInputs[0])); }
};

// Texts compare as texts, else numbers as numbers, else booleans; two values of neither
// kind are equal only when both are Null. Unequal negates each case.
bool ValuesEqual(const TVisualValue& iA, const TVisualValue& iB) {
  // The text test comes first, so one text is enough to compare both as texts: the text "1.0"
  // against a number is matched with that number's text form.
  if (iA.Kind == vvString || iB.Kind == vvString) {
    if (iA.Kind == vvString && iB.Kind == vvString) return iA.String == iB.String;
    return ValueToString(iA) == ValueToString(iB);
  }
  // The comparison is exact: 0.1 + 0.2 does not equal 0.3, and a NaN equals nothing, not even
  // itself.
  if (iA.Kind == vvDouble || iB.Kind == vvDouble) return ValueToFloat(iA) == ValueToFloat(iB);
  if (iA.Kind == vvBoolean || iB.Kind == vvBoolean) return ValueToBoolean(iA) == ValueToBoolean(iB);
  return iA.Kind == vvNull && iB.Kind == vvNull;
}

template <bool Equal>
class TVisualItemEquality : public TVisualItem {
public:
  TVisualItemEquality() : TVisualItem(2) {}
  std::string_view GetName() const override { return Equal ? "Equal" : "Unequal"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const TVisualValue& a = iInputs[0];
    const TVisualValue& b = iInputs[1];
    // For Unequal the parameter is false, so two differing values give false == false, which is
    // True.
    oResult.SetBoolean(ValuesEqual(a, b) == Equal);
  }
};

// The orderings compare numbers, also of two texts.
enum TOrder { orGreater, orGreaterEqual, orLower, orLowerEqual };

template <TOrder Order>
class TVisualItemOrder : public TVisualItem {
public:
  TVisualItemOrder() : TVisualItem(2) {}
  std::string_view GetName() const override {
    switch (Order) {
      case orGreater: return "Greater";
      case orGreaterEqual: return "GreaterEqual";
      case orLower: return "Lower";
      default: return "LowerEqual";
    }
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    // The texts "10" and "9" compare as 10 > 9. With a NaN on either side all four orderings give
    // False.
    const double a = ValueToFloat(iInputs[0]);
    const double b = ValueToFloat(iInputs[1]);
    switch (Order) {
      case orGreater: oResult.SetBoolean(a > b); break;
      case orGreaterEqual: oResult.SetBoolean(a >= b); break;
      case orLower: oResult.SetBoolean(a < b); break;
      default: oResult.SetBoolean(a <= b);
    }
  }
};

// Only the chosen branch is computed, and its value passes on as it is.
class TVisualItemIfThenElse : public TVisualItem {
public:
  TVisualItemIfThenElse() : TVisualItem(3) {}
  std::string_view GetName() const override { return "IfThenElse"; }
  bool LazyInputs() const override { return true; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    // Slot 0 is the condition: True picks slot 1, False slot 2.
    oResult.Assign(iInputs[ValueToBoolean(iInputs[0]) ? 1 : 2]);
  }
};

}  // namespace

void RegisterLogicItems(TVisualKindTable& ioKinds) {
  // These names repeat what GetName returns, so a rename touches both places.
  ioKinds.Register("And", &MakeVisualItem<TVisualItemAnd>);
  ioKinds.Register("Or", &MakeVisualItem<TVisualItemOr>);
  ioKinds.Register("Not", &MakeVisualItem<TVisualItemNot>);
  ioKinds.Register("Equal", &MakeVisualItem<TVisualItemEquality<true>>);
  ioKinds.Register("Unequal", &MakeVisualItem<TVisualItemEquality<false>>);
  ioKinds.Register("Greater", &MakeVisualItem<TVisualItemOrder<orGreater>>);
  ioKinds.Register("GreaterEqual", &MakeVisualItem<TVisualItemOrder<orGreaterEqual>>);
  ioKinds.Register("Lower", &MakeVisualItem<TVisualItemOrder<orLower>>);
  ioKinds.Register("LowerEqual", &MakeVisualItem<TVisualItemOrder<orLowerEqual>>);
  ioKinds.Register("IfThenElse", &MakeVisualItem<TVisualItemIfThenElse>);
}

}  // namespace zelq::formulas
