// The text kinds of the formula items: texts of their inputs in, a text, a number or a
// boolean out. Lengths and positions count UTF-16 code units (TextFunctions.h).
#include <array>

#include "MathFunctions.h"
#include "TextFunctions.h"
#include "VisualItemTemplates.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/formulas/VisualKinds.h"

namespace zelq::formulas {

namespace {

constexpr char kLowerCase[] = "LowerCase", kUpperCase[] = "UpperCase";

void LowerRule(std::string_view iText, std::string& oText) {
  oText.assign(iText);
  for (char& c : oText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void UpperRule(std::string_view iText, std::string& oText) {
  oText.assign(iText);
  for (char& c : oText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// A slot's text appended to oText.
void AppendText(const TVisualValue& iValue, std::string& ioScratch, std::string& oText) {
  if (iValue.Kind == vvString) {
    oText += iValue.String;
  } else {
    ValueToString(iValue, ioScratch);
    oText += ioScratch;
  }
}

// Files up to this version hold two inputs of "Concat" and "ConcatWithSpace".
constexpr std::int32_t kTwoInputConcatVersion = 6;

}  // namespace

using TVisualItemLowerCase = TVisualItemOfText<kLowerCase, LowerRule>;
using TVisualItemUpperCase = TVisualItemOfText<kUpperCase, UpperRule>;

// The three texts joined, with or without blanks between.
template <bool Spaced>
class TVisualItemConcatOf final : public TVisualItem {
public:
  TVisualItemConcatOf() : TVisualItem(3) {}
  std::string_view GetName() const override { return Spaced ? "ConcatWithSpace" : "Concat"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    oResult.Kind = vvString;
    std::string& out = oResult.String;
    out.clear();
    for (std::size_t i = 0; i < 3; ++i) {
      if (Spaced && i > 0) out += ' ';
      AppendText(iInputs[i], FScratch, out);
    }
    if (Spaced) {
      std::size_t b = 0, e = out.size();
      while (b < e && static_cast<unsigned char>(out[b]) <= 32) ++b;
      while (e > b && static_cast<unsigned char>(out[e - 1]) <= 32) --e;
      out.erase(e);
      out.erase(0, b);
    }
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    LoadInputs(iReader, iVersion > kTwoInputConcatVersion ? 3 : 2);
  }

private:
  std::string FScratch;
};

using TVisualItemConcat = TVisualItemConcatOf<false>;
using TVisualItemConcatWithSpace = TVisualItemConcatOf<true>;

// "Copy" and "Delete": the text of slot 1 cut by a start and a count, each rounded to the
// nearest integer (an infinity raises) and taken in full 64 bits.
template <bool Deleting>
class TVisualItemCutOf final : public TVisualItem {
public:
  TVisualItemCutOf() : TVisualItem(3) {}
  std::string_view GetName() const override { return Deleting ? "Delete" : "Copy"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FText);
    const std::int64_t start = CheckedRound(ValueToFloat(iInputs[1]));
    const std::int64_t count = CheckedRound(ValueToFloat(iInputs[2]));
    oResult.Kind = vvString;
    if (Deleting)
      TextDelete(FText, start, count, oResult.String);
    else
      TextCopy(FText, start, count, oResult.String);
  }

private:
  std::string FText;
};

using TVisualItemCopy = TVisualItemCutOf<false>;
using TVisualItemDelete = TVisualItemCutOf<true>;

class TVisualItemLength final : public TVisualItem {
public:
  TVisualItemLength() : TVisualItem(1) {}
  std::string_view GetName() const override { return "Length"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    const TVisualValue& v = iInputs[0];
    if (v.Kind != vvString) {
      ValueToString(v, FText);
      oResult.SetDouble(static_cast<double>(TextLength(FText)));
    } else {
      oResult.SetDouble(static_cast<double>(TextLength(v.String)));
    }
  }

private:
  std::string FText;
};

// "Pos" and "CompareText": a number of two texts.
template <bool Comparing>
class TVisualItemOfTwoTexts final : public TVisualItem {
public:
  TVisualItemOfTwoTexts() : TVisualItem(2) {}
  std::string_view GetName() const override { return Comparing ? "CompareText" : "Pos"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FFirst);
    ValueToString(iInputs[1], FSecond);
    oResult.SetDouble(static_cast<double>(Comparing ? CompareTextUnits(FFirst, FSecond) : TextPos(FFirst, FSecond)));
  }

private:
  std::string FFirst, FSecond;
};

using TVisualItemPos = TVisualItemOfTwoTexts<false>;
using TVisualItemCompareText = TVisualItemOfTwoTexts<true>;

// Case labels and In entries are kept in the file as one text of lines: one holding a
// line break would come back as two after a save and load, so it is refused.
namespace {
bool RefuseLineBreak(core::TCommand& iCommand, std::string_view iValue) {
  if (iValue.find_first_of("\r\n") == std::string_view::npos) return false;
  iCommand.Output().Error(errors::kInvalidInput);
  return true;
}
}  // namespace

// A table of labels: the first ITEMINPUT line names the key's item, the second the
// default's, every later non-empty one is a label line "label=text".
class TVisualItemCase final : public TVisualItem {
public:
  TVisualItemCase() : TVisualItem(2) {}
  std::string_view GetName() const override { return "Case"; }
  bool LazyInputs() const override { return true; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (LastInput() < 2)
      Inputs()[static_cast<std::size_t>(LastInput())].Name = std::string(iValue);
    else if (RefuseLineBreak(iCommand, iValue))
      return false;
    else if (!iValue.empty())
      FList.Add(iValue);
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FKey);
    std::string_view text;
    if (FList.Find(FKey, text))
      oResult.SetString(text);
    else
      oResult = iInputs[1];
  }
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    const std::int32_t n = TVisualItem::ShowVisual(ioRecords);
    for (const std::string& line : FList.Lines()) ShowVisualRecord(ioRecords, "ItemInput", line);
    return n + static_cast<std::int32_t>(FList.Lines().size());
  }
  void SaveFile(core::TFileWriter& iWriter) const override {
    SaveInputs(iWriter, 2);
    iWriter.WriteString(JoinLines(FList.Lines()));
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    (void)iVersion;
    LoadInputs(iReader, 2);
    FList.Clear();
    for (const std::string& line : SplitLines(iReader.ReadString())) FList.Add(line);
  }
  const TLabelList& List() const { return FList; }

private:
  TLabelList FList;
  std::string FKey;
};

// A membership test: the first ITEMINPUT line names the value's item, every later non-empty
// one is an entry of the list.
class TVisualItemIn final : public TVisualItem {
public:
  TVisualItemIn() : TVisualItem(1) {}
  std::string_view GetName() const override { return "In"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (LastInput() < 1)
      Inputs()[0].Name = std::string(iValue);
    else if (RefuseLineBreak(iCommand, iValue))
      return false;
    else if (!iValue.empty())
      FList.emplace_back(iValue);
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FValue);
    oResult.SetBoolean(TextInList(FValue, FList));
  }
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    const std::int32_t n = TVisualItem::ShowVisual(ioRecords);
    for (const std::string& entry : FList) ShowVisualRecord(ioRecords, "ItemInput", entry);
    return n + static_cast<std::int32_t>(FList.size());
  }
  void SaveFile(core::TFileWriter& iWriter) const override {
    SaveInputs(iWriter, 1);
    iWriter.WriteString(JoinLines(FList));
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    (void)iVersion;
    LoadInputs(iReader, 1);
    FList = SplitLines(iReader.ReadString());
  }

private:
  std::vector<std::string> FList;
  std::string FValue;
};

// A constant text: the one ITEMINPUT line is the text itself.
class TVisualItemText final : public TVisualItem {
public:
  TVisualItemText() : TVisualItem(0) {}
  std::string_view GetName() const override { return "Text"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (!CheckInput(iCommand, 1)) return false;
    FString = std::string(iValue);
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    oResult.SetString(FString);
  }
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    ShowVisualRecord(ioRecords, "ItemInput", FString);
    return 1;
  }
  void SaveFile(core::TFileWriter& iWriter) const override { iWriter.WriteString(FString); }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    (void)iVersion;
    FString = iReader.ReadString();
  }

private:
  std::string FString;
};

void RegisterTextItems(TVisualKindTable& ioKinds) {
  ioKinds.Register("Case", &MakeVisualItem<TVisualItemCase>);
  ioKinds.Register("CompareText", &MakeVisualItem<TVisualItemCompareText>);
  ioKinds.Register("Concat", &MakeVisualItem<TVisualItemConcat>);
  ioKinds.Register("ConcatWithSpace", &MakeVisualItem<TVisualItemConcatWithSpace>);
  ioKinds.Register("Copy", &MakeVisualItem<TVisualItemCopy>);
  ioKinds.Register("Delete", &MakeVisualItem<TVisualItemDelete>);
  ioKinds.Register("In", &MakeVisualItem<TVisualItemIn>);
  ioKinds.Register("Length", &MakeVisualItem<TVisualItemLength>);
  ioKinds.Register("LowerCase", &MakeVisualItem<TVisualItemLowerCase>);
  ioKinds.Register("Pos", &MakeVisualItem<TVisualItemPos>);
  ioKinds.Register("Text", &MakeVisualItem<TVisualItemText>);
  ioKinds.Register("UpperCase", &MakeVisualItem<TVisualItemUpperCase>);
}

}  // namespace zelq::formulas
