// The kinds that read the record being computed: Field, Value and New. The other kinds of
// the query and tree groups read a query's output and wait for its engine: they are known
// and answer "Not implemented.".
#include "VisualTreeRow.h"
#include "zelq/core/Command.h"
#include "zelq/core/ValueFile.h"
#include "zelq/formulas/VisualKinds.h"

namespace zelq::formulas {

namespace {

// A field of the record: the 1st line names it, the 2nd is the display format of a
// dimension.
class TVisualItemField : public TVisualItem {
public:
  std::string_view GetName() const override { return "Field"; }
  const TVisualField* FieldReference() const override { return &FField; }
  void MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew) override {
    MoveVisualField(FField, iKind, iOld, iNew);
  }
  void DeleteField(TVisualKind iKind, std::int32_t iIndex) override { DeleteVisualField(FField, iKind, iIndex); }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (!CheckInput(iCommand, 2)) return false;
    if (LastInput() == 0) {
      if (!Visual()->FindField(iValue, FField.Kind, FField.Index)) {
        iCommand.Output().Error("Field not found.");
        iCommand.Output().Value("Field", iValue);
        return false;
      }
    } else {
      FField.Format = std::string(iValue);
    }
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    const TVisual& visual = *Visual();
    switch (FField.Kind) {
      case vkDouble: oResult.SetDouble(visual.GetDouble(FField.Index)); break;
      case vkString: oResult.SetString(visual.GetString(FField.Index)); break;
      case vkDimension:
        // A tree row stands for a sum or an item of the tree dimension, not a record's items.
        if (visual.Source() == vsTreeSelect) {
          oResult.SetString(TreeRowText(visual, FField.Format));
          break;
        }
        oResult.SetString(visual.Reference()
                              ? visual.Reference()->ItemText(FField.Index, visual.Items()[FField.Index], FField.Format)
                              : std::string());
        break;
      case vkVariable: oResult.Assign(visual.GetVariables(FField.Index)); break;
      default: oResult.SetNull();
    }
  }
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    return ShowVisualField(*Visual(), FField, ioRecords, "ItemInput");
  }
  void SaveFile(core::TFileWriter& iWriter) const override {
    iWriter.WriteString(VisualKindName(FField.Kind));
    iWriter.WriteInteger(FField.Index);
    iWriter.WriteString(FField.Format);
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    FField.Kind = VisualKindFromName(iReader.ReadString());
    FField.Index = iReader.ReadInteger();
    if (FField.Kind == vkNone) FField.Index = -1;
    if (iVersion > 4) FField.Format = iReader.ReadString();
  }

private:
  TVisualField FField;
};

// The value the group's own target holds before the group writes it.
class TVisualItemValue : public TVisualItem {
public:
  std::string_view GetName() const override { return "Value"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    const TVisual& visual = *Visual();
    const TVisualField& target = Group()->Field();
    switch (target.Kind) {
      case vkDouble: oResult.SetDouble(visual.GetDouble(target.Index)); break;
      case vkString: oResult.SetString(visual.GetString(target.Index)); break;
      case vkVariable: oResult.Assign(visual.GetVariables(target.Index)); break;
      default: oResult.SetNull();
    }
  }
};

// Whether the store operation has just created the record; one input line is taken and
// means nothing.
class TVisualItemNew : public TVisualItem {
public:
  std::string_view GetName() const override { return "New"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    (void)iValue;
    if (!CheckInput(iCommand, 1)) return false;
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    oResult.SetBoolean(Visual()->New());
  }
};

}  // namespace

void RegisterQueryItems(TVisualKindTable& ioKinds) {
  ioKinds.Register("Field", &MakeVisualItem<TVisualItemField>);
  ioKinds.Register("Value", &MakeVisualItem<TVisualItemValue>);
  ioKinds.Register("New", &MakeVisualItem<TVisualItemNew>);
}

}  // namespace zelq::formulas
