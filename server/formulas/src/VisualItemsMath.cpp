// The math kinds of the formula items: numbers of their inputs in, a number out ("Between" a
// boolean). Every rule is a function of MathFunctions.h; the classes only read the inputs.
#include "MathFunctions.h"
#include "VisualItemTemplates.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/formulas/VisualKinds.h"
#include "zelq/tables/StorageFile.h"

namespace zelq::formulas {

namespace {

// Computes numbers from numbers, with a boolean for the range test and a stored constant as the
// one kind without input slots. Kinds that apply a plain function to one or two numbers are
// aliases of shared templates, given a name and a function; the rest have their own Run because
// they take three inputs, skip some or choose a fallback. The percent kinds and the constant also
// define how they are saved and loaded, and there the write and the read must agree on the layout.
// The registration function at the end lists both sorts.
constexpr char kAbs[] = "Abs", kCeil[] = "Ceil", kFloor[] = "Floor", kFrac[] = "Frac", kInt[] = "Int",
               kInvert[] = "Invert", kRound[] = "Round", kTrunc[] = "Trunc";
// The names are arrays because a string literal cannot be a template argument, and the aliases
// below pass them as such.
constexpr char kAddition[] = "Addition", kSubtraction[] = "Subtraction", kMultiplication[] = "Multiplication",
               kDivision[] = "Division", kMax[] = "Max", kMin[] = "Min", kMod[] = "Mod", kRoundTo[] = "RoundTo";

// These three wrappers give the checked operations the form of plain functions of two doubles, to
// be named as template arguments below.
double Add(double iLeft, double iRight) { return CheckedAdd(iLeft, iRight); }
double Subtract(double iLeft, double iRight) { return CheckedSubtract(iLeft, iRight); }
double Multiply(double iLeft, double iRight) { return CheckedMultiply(iLeft, iRight); }

// The storage file version whose visuals hold three inputs of "Percent" and
// "PercentDeviation".
constexpr std::int32_t kThreeInputPercentVersion = 12;
// Stops the build if an item could ask for a version above the newest one the storage file knows.
static_assert(kThreeInputPercentVersion <= tables::StorageFileNewestVersion);

}  // namespace

using TVisualItemAbs = TVisualItemOfNumber<kAbs, MathAbs>;
using TVisualItemCeil = TVisualItemOfNumber<kCeil, MathCeil>;
using TVisualItemFloor = TVisualItemOfNumber<kFloor, MathFloor>;
using TVisualItemFrac = TVisualItemOfNumber<kFrac, MathFrac>;
using TVisualItemInt = TVisualItemOfNumber<kInt, MathInt>;
using TVisualItemInvert = TVisualItemOfNumber<kInvert, MathInvert>;
using TVisualItemRound = TVisualItemOfNumber<kRound, MathRound>;
using TVisualItemTrunc = TVisualItemOfNumber<kTrunc, MathTrunc>;
using TVisualItemAddition = TVisualItemOfNumbers<kAddition, Add>;
using TVisualItemSubtraction = TVisualItemOfNumbers<kSubtraction, Subtract>;
using TVisualItemMultiplication = TVisualItemOfNumbers<kMultiplication, Multiply>;
using TVisualItemDivision = TVisualItemOfNumbers<kDivision, MathDivision>;
using TVisualItemMax = TVisualItemOfNumbers<kMax, MathMax>;
using TVisualItemMin = TVisualItemOfNumbers<kMin, MathMin>;
using TVisualItemMod = TVisualItemOfNumbers<kMod, MathMod>;
using TVisualItemRoundTo = TVisualItemOfNumbers<kRoundTo, MathRoundTo>;

class TVisualItemSum final : public TVisualItem {
public:
  TVisualItemSum() : TVisualItem(3) {}
  std::string_view GetName() const override { return "Sum"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const double a = NumberOf(iInputs[0]), b = NumberOf(iInputs[1]), c = NumberOf(iInputs[2]);
    // The sum runs from left to right and the partial sum is checked too: with 1e308, 1e308 and
    // -1e308 the first step already leaves the range of a double, although the total would fit.
    oResult.SetDouble(CheckedAdd(CheckedAdd(a, b), c));
  }
};

class TVisualItemBetween final : public TVisualItem {
public:
  TVisualItemBetween() : TVisualItem(3) {}
  std::string_view GetName() const override { return "Between"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    // The slots are the value, the lower and the upper bound, in that order; how the bounds
    // themselves count is left to MathBetween.
    const double value = NumberOf(iInputs[0]), lower = NumberOf(iInputs[1]), upper = NumberOf(iInputs[2]);
    oResult.SetBoolean(MathBetween(value, lower, upper));
  }
};

// The divisor first; the dividend is not computed when the fallback is taken.
class TVisualItemNullDiv final : public TVisualItem {
public:
  TVisualItemNullDiv() : TVisualItem(3) {}
  std::string_view GetName() const override { return "NullDiv"; }
  // Lets Run decide which slots are read; the choice below between dividend and fallback relies on
  // it.
  bool LazyInputs() const override { return true; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const double divisor = NumberOf(iInputs[1]);
    // Inputs 10, 4, 7 give 2.5, while 10, 0, 7 give the fallback 7. A negative zero also counts as
    // zero, but a NaN divisor does not and goes on to the division.
    oResult.SetDouble(divisor == 0 ? NumberOf(iInputs[2]) : CheckedDivide(NumberOf(iInputs[0]), divisor));
  }
};

// "Percent" and "PercentDeviation": with slot 2 linked a zero base gives the fallback of slot
// 3; with slot 2 unlinked slot 3 holds the operand and a zero base gives the integer 0.
// Files before kThreeInputPercentVersion held only the first two slots, so a third input was
// lost on every save. A visual whose Percent items name a third input now asks for that
// version, and then every Percent item in it writes three slots; other visuals keep the old
// form that older servers read.
class TVisualItemPercentBase : public TVisualItem {
public:
  // Three slots exist in memory whichever form the file has; only saving and loading narrow them
  // to two.
  TVisualItemPercentBase() : TVisualItem(3) {}
  std::int32_t FileVersion() const override {
    // Index 2 is slot 3. Its name alone decides: once it is set the item asks for version 12,
    // otherwise for whatever the base class asks.
    return Inputs()[2].Name.empty() ? TVisualItem::FileVersion() : kThreeInputPercentVersion;
  }
  void SaveFile(core::TFileWriter& iWriter) const override {
    // The version of the whole visual decides, not this item's own third input, because loading
    // knows only the version. If one Percent item raises the visual to 12, its neighbour with two
    // inputs must write three slots as well. Only an item without a visual goes by its own name.
    const bool three = Visual() ? Visual()->FileVersion() >= kThreeInputPercentVersion : !Inputs()[2].Name.empty();
    SaveInputs(iWriter, three ? 3 : 2);
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    // Must mirror SaveFile: reading another number of slots than was written would shift
    // everything that follows in the file.
    LoadInputs(iReader, iVersion >= kThreeInputPercentVersion ? 3 : 2);
  }

protected:
  // Looks at the item pointer, whereas FileVersion and SaveFile look at the name, so a name with
  // no item behind it counts as unlinked here.
  bool SecondLinked() const { return Inputs()[1].Item != nullptr; }
  static void SetIntegerZero(TVisualValue& oResult) {
    // The kind is set by hand to make this an integer; the other outcomes of the percent kinds are
    // doubles.
    oResult.Kind = vvInteger;
    oResult.Integer = 0;
  }
};

class TVisualItemPercent final : public TVisualItemPercentBase {
public:
  std::string_view GetName() const override { return "Percent"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const double value = NumberOf(iInputs[0]);
    // With slot 2 linked the base is index 1 and index 2 is left for the fallback; otherwise index
    // 2 is the base itself.
    const double base = NumberOf(iInputs[SecondLinked() ? 1 : 2]);
    // Inputs 5, 0, 9 with slot 2 linked give 9. With slot 2 unlinked and 0 in slot 3 the result is
    // the integer 0.
    if (base != 0)
      oResult.SetDouble(MathPercentOf(value, base));
    else if (SecondLinked())
      oResult.SetDouble(NumberOf(iInputs[2]));
    else
      SetIntegerZero(oResult);
  }
};

class TVisualItemPercentDeviation final : public TVisualItemPercentBase {
public:
  std::string_view GetName() const override { return "PercentDeviation"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    // Here the base is the first slot, unlike in Percent, where the first slot is the value
    // measured against it.
    const double base = NumberOf(iInputs[0]);
    // Both are read whatever is linked; the branches below then pick the operand or the fallback.
    const double second = NumberOf(iInputs[1]), third = NumberOf(iInputs[2]);
    if (base != 0)
      oResult.SetDouble(MathPercentDeviation(base, SecondLinked() ? second : third));
    else if (SecondLinked())
      oResult.SetDouble(third);
    else
      SetIntegerZero(oResult);
  }
};

// A constant, given as a decimal number in the fixed format.
class TVisualItemNumber final : public TVisualItem {
public:
  // No input slots: the one input line is the constant itself and is kept in FDouble.
  TVisualItemNumber() : TVisualItem(0) {}
  std::string_view GetName() const override { return "Number"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (!CheckInput(iCommand, 1)) return false;
    // A text that is no number is reported and returned before anything is stored or counted, so
    // the earlier constant stays.
    if (!core::IsFloatText(iValue)) {
      iCommand.Output().Error(errors::kInvalidNumber);
      iCommand.Output().Value("Number", iValue);
      return false;
    }
    // Cleared first, so that a conversion that stores nothing leaves 0 and not the previous
    // constant.
    FDouble = 0;
    core::TryTextToFloat(iValue, FDouble);
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    oResult.SetDouble(FDouble);
  }
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    // The text is made from the stored number, so the spelling that was entered is not kept. The 1
    // returned is the count of records written.
    ShowVisualRecord(ioRecords, "ItemInput", core::FloatToText(FDouble));
    return 1;
  }
  void SaveFile(core::TFileWriter& iWriter) const override { iWriter.WriteDouble(FDouble); }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    (void)iVersion;
    // The constant is a single double in every file version, just as SaveFile writes it.
    FDouble = iReader.ReadDouble();
  }
  double Value() const { return FDouble; }

private:
  // Stays 0 until an input line or a file sets it, so an item without input computes 0.
  double FDouble = 0;
};

void RegisterMathItems(TVisualKindTable& ioKinds) {
  // The names are spelt out again here, although the same texts stand in the arrays above or in
  // the GetName overrides; keep both in step.
  ioKinds.Register("Abs", &MakeVisualItem<TVisualItemAbs>);
  ioKinds.Register("Addition", &MakeVisualItem<TVisualItemAddition>);
  ioKinds.Register("Between", &MakeVisualItem<TVisualItemBetween>);
  ioKinds.Register("Ceil", &MakeVisualItem<TVisualItemCeil>);
  ioKinds.Register("Division", &MakeVisualItem<TVisualItemDivision>);
  ioKinds.Register("Floor", &MakeVisualItem<TVisualItemFloor>);
  ioKinds.Register("Frac", &MakeVisualItem<TVisualItemFrac>);
  ioKinds.Register("Int", &MakeVisualItem<TVisualItemInt>);
  ioKinds.Register("Invert", &MakeVisualItem<TVisualItemInvert>);
  ioKinds.Register("Max", &MakeVisualItem<TVisualItemMax>);
  ioKinds.Register("Min", &MakeVisualItem<TVisualItemMin>);
  ioKinds.Register("Mod", &MakeVisualItem<TVisualItemMod>);
  ioKinds.Register("Multiplication", &MakeVisualItem<TVisualItemMultiplication>);
  ioKinds.Register("NullDiv", &MakeVisualItem<TVisualItemNullDiv>);
  ioKinds.Register("Number", &MakeVisualItem<TVisualItemNumber>);
  ioKinds.Register("Percent", &MakeVisualItem<TVisualItemPercent>);
  ioKinds.Register("PercentDeviation", &MakeVisualItem<TVisualItemPercentDeviation>);
  ioKinds.Register("Round", &MakeVisualItem<TVisualItemRound>);
  ioKinds.Register("RoundTo", &MakeVisualItem<TVisualItemRoundTo>);
  ioKinds.Register("Subtraction", &MakeVisualItem<TVisualItemSubtraction>);
  ioKinds.Register("Sum", &MakeVisualItem<TVisualItemSum>);
  ioKinds.Register("Trunc", &MakeVisualItem<TVisualItemTrunc>);
}

}  // namespace zelq::formulas
