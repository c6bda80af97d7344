// The conversion, date and system kinds of the formula items. Numbers and dates are read and
// written in the server's fixed formats ("." and YYYY-MM-DD), never with the machine's locale.
#include "ConversionFunctions.h"
#include "TextFunctions.h"
#include "VisualItemTemplates.h"
#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/formulas/VisualKinds.h"

namespace zelq::formulas {

namespace {

// Each kind turns its input slots into one value in Run: the slots are read as texts or numbers, a
// helper function computes, and the outcome goes into oResult. The two plain text kinds are the
// shared template filled with a name and a rule, while the others are classes of their own.
// RegisterConvertItems makes them all known to the kind table by name. The names are arrays
// because a string literal cannot be a template argument.
constexpr char kNumberChars[] = "NumberChars", kVarToStr[] = "VarToStr";

void NumberCharsRule(std::string_view iText, std::string& oText) { oText = NumberChars(iText); }
// The conversion is already done when this runs: the template has read the input with
// ValueToString, so copying the text is all that is left.
void TextRule(std::string_view iText, std::string& oText) { oText.assign(iText); }

}  // namespace

using TVisualItemNumberChars = TVisualItemOfText<kNumberChars, NumberCharsRule>;
using TVisualItemVarToStr = TVisualItemOfText<kVarToStr, TextRule>;

class TVisualItemVarToFloat final : public TVisualItem {
public:
  TVisualItemVarToFloat() : TVisualItem(1) {}
  std::string_view GetName() const override { return "VarToFloat"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override { oResult.SetDouble(ValueToFloat(iInputs[0])); }
};

// Slot 1 the picture, slot 2 the number.
class TVisualItemFormatFloat final : public TVisualItem {
public:
  TVisualItemFormatFloat() : TVisualItem(2) {}
  std::string_view GetName() const override { return "FormatFloat"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    // The picture is read into a member so that its buffer can be reused from run to run. One item
    // object must therefore not run on two threads at once.
    ValueToString(iInputs[0], FPicture);
    const double value = ValueToFloat(iInputs[1]);
    oResult.Kind = vvString;
    oResult.String = FormatFloat(FPicture, value);
  }

private:
  std::string FPicture;
};

// Slot 1 the text, slot 2 its format, slot 3 its separator.
class TVisualItemVarToDate final : public TVisualItem {
public:
  TVisualItemVarToDate() : TVisualItem(3) {}
  std::string_view GetName() const override { return "VarToDate"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FText);
    ValueToString(iInputs[1], FFormat);
    ValueToString(iInputs[2], FSeparator);
    oResult.Kind = vvString;
    // The year is asked for on every run, so an item that lives past New Year passes on the new
    // one. The result is a text, not a date type.
    oResult.String = ReadDateText(FText, FFormat, FSeparator, CurrentYear());
  }

private:
  std::string FText, FFormat, FSeparator;
};

class TVisualItemDaysBetween final : public TVisualItem {
public:
  TVisualItemDaysBetween() : TVisualItem(2) {}
  std::string_view GetName() const override { return "DaysBetween"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FFirst);
    ValueToString(iInputs[1], FSecond);
    oResult.SetDouble(DaysBetweenTexts(FFirst, FSecond));
  }

private:
  std::string FFirst, FSecond;
};

// Today's date; takes no input at all.
class TVisualItemDate final : public TVisualItem {
public:
  TVisualItemDate() : TVisualItem(0) {}
  std::string_view GetName() const override { return "Date"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    (void)iValue;
    return CheckInput(iCommand, 0);
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    oResult.SetString(TodayText());
  }
};

// A new GUID on every run; one ITEMINPUT line is taken and ignored.
class TVisualItemGUID final : public TVisualItem {
public:
  TVisualItemGUID() : TVisualItem(0) {}
  std::string_view GetName() const override { return "GUID"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    (void)iValue;
    // One line is allowed although the item has no slots, so the value has nowhere to go. Counting
    // the line after the check is what uses up the allowance.
    if (!CheckInput(iCommand, 1)) return false;
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    oResult.SetString(core::NewGUIDText());
  }
};

// Each text here equals what GetName of its class returns, so a renamed kind has to be changed in
// both places.
void RegisterConvertItems(TVisualKindTable& ioKinds) {
  ioKinds.Register("Date", &MakeVisualItem<TVisualItemDate>);
  ioKinds.Register("DaysBetween", &MakeVisualItem<TVisualItemDaysBetween>);
  ioKinds.Register("FormatFloat", &MakeVisualItem<TVisualItemFormatFloat>);
  ioKinds.Register("GUID", &MakeVisualItem<TVisualItemGUID>);
  ioKinds.Register("NumberChars", &MakeVisualItem<TVisualItemNumberChars>);
  ioKinds.Register("VarToDate", &MakeVisualItem<TVisualItemVarToDate>);
  ioKinds.Register("VarToFloat", &MakeVisualItem<TVisualItemVarToFloat>);
  ioKinds.Register("VarToStr", &MakeVisualItem<TVisualItemVarToStr>);
}

}  // namespace zelq::formulas
