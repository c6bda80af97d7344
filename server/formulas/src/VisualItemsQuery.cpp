// The kinds that read the record or output row being computed (Field, Value, New), the
// running and total values of a consolidating query (FieldMax, FieldMin, FieldSum,
// CumulatedSum, CumulatedIndex, Records) and the query's filter (Filter, InDateFilter).
#include "VisualTreeRow.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ValueFile.h"
#include "zelq/formulas/VisualKinds.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/StorageFile.h"

namespace zelq::formulas {

namespace {

// An item holding a reference to one field of the record or row: the 1st ITEMINPUT line
// names it. It follows the record's structure changes.
class TVisualItemFieldReference : public TVisualItem {
public:
  const TVisualField* FieldReference() const override { return &FField; }
  void MoveField(TVisualKind iKind, std::int32_t iOld, std::int32_t iNew) override {
    MoveVisualField(FField, iKind, iOld, iNew);
  }
  void DeleteField(TVisualKind iKind, std::int32_t iIndex) override { DeleteVisualField(FField, iKind, iIndex); }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (!CheckInput(iCommand, Lines())) return false;
    if (LastInput() == 0) {
      if (!Visual()->FindField(iValue, FField.Kind, FField.Index)) {
        iCommand.Output().Error(errors::kFieldNotFound);
        iCommand.Output().Value("Field", iValue);
        return false;
      }
    } else {
      FField.Format = std::string(iValue);
    }
    CountInput();
    return true;
  }
  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    return ShowVisualField(*Visual(), FField, ioRecords, "ItemInput");
  }
  void SaveFile(core::TFileWriter& iWriter) const override {
    iWriter.WriteString(VisualKindName(FField.Kind));
    iWriter.WriteInteger(FField.Index);
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    (void)iVersion;
    FField.Kind = VisualKindFromName(iReader.ReadString());
    FField.Index = iReader.ReadInteger();
    if (FField.Kind == vkNone) FField.Index = -1;
  }

protected:
  // The ITEMINPUT lines the kind takes (a 2nd one is the display format of a dimension).
  virtual std::int32_t Lines() const { return 1; }

  TVisualField FField;
};

// A field of the record: the 1st line names it, the 2nd is the display format of a
// dimension.
class TVisualItemField : public TVisualItemFieldReference {
public:
  std::string_view GetName() const override { return "Field"; }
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
  void SaveFile(core::TFileWriter& iWriter) const override {
    TVisualItemFieldReference::SaveFile(iWriter);
    iWriter.WriteString(FField.Format);
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    TVisualItemFieldReference::LoadFile(iReader, iVersion);
    if (iVersion > 4) FField.Format = iReader.ReadString();
  }

protected:
  std::int32_t Lines() const override { return 2; }
};

// A double column's entry in one of the arrays that a consolidating query gives the graph
// of its rows (the column's total maximum, minimum or sum over the output rows, or its
// running sum up to and including the row); 0 for any other column and wherever the query
// gives no such values.
template <const double* TVisualTotals::*Values>
class TVisualItemColumnTotal : public TVisualItemFieldReference {
public:
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    const TVisualTotals* totals = Visual()->Totals();
    const double* values = totals ? totals->*Values : nullptr;
    const bool found = values && FField.Kind == vkDouble && FField.Index >= 0 && FField.Index < totals->DoublesCount;
    oResult.SetDouble(found ? values[FField.Index] : 0.0);
  }
};

class TVisualItemFieldMax final : public TVisualItemColumnTotal<&TVisualTotals::TotalMax> {
public:
  std::string_view GetName() const override { return "FieldMax"; }
};
class TVisualItemFieldMin final : public TVisualItemColumnTotal<&TVisualTotals::TotalMin> {
public:
  std::string_view GetName() const override { return "FieldMin"; }
};
class TVisualItemFieldSum final : public TVisualItemColumnTotal<&TVisualTotals::TotalSum> {
public:
  std::string_view GetName() const override { return "FieldSum"; }
};
class TVisualItemCumulatedSum final : public TVisualItemColumnTotal<&TVisualTotals::CumulatedSum> {
public:
  std::string_view GetName() const override { return "CumulatedSum"; }
};

// A count of a consolidating query: the row's position in its output (from 1) or the number
// of its rows; 0 wherever the query gives no such values.
template <std::int64_t TVisualTotals::*Count>
class TVisualItemRowCount : public TVisualItem {
public:
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    const TVisualTotals* totals = Visual()->Totals();
    oResult.SetDouble(totals ? static_cast<double>(totals->*Count) : 0.0);
  }
};

class TVisualItemCumulatedIndex final : public TVisualItemRowCount<&TVisualTotals::CumulatedIndex> {
public:
  std::string_view GetName() const override { return "CumulatedIndex"; }
};
class TVisualItemRecords final : public TVisualItemRowCount<&TVisualTotals::TotalCount> {
public:
  std::string_view GetName() const override { return "Records"; }
};

// The storage file version whose graphs keep the text of a Filter item.
constexpr std::int32_t kFilterTextVersion = 13;
static_assert(kFilterTextVersion <= tables::StorageFileNewestVersion);

// A text of the editors: of its four ITEMINPUT lines the 4th is the text, the others are
// taken and mean nothing.
class TVisualItemFilter : public TVisualItem {
public:
  std::string_view GetName() const override { return "Filter"; }
  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (!CheckInput(iCommand, 4)) return false;
    if (LastInput() == 3) FFilter = std::string(iValue);
    CountInput();
    return true;
  }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    (void)iInputs;
    oResult.SetString(FFilter);
  }
  // Older files kept no text for Filter, so a table's graph answered the empty text after a
  // restart. A graph whose Filter holds a text asks for the version that keeps it; other
  // graphs keep the form older servers read.
  std::int32_t FileVersion() const override {
    return FFilter.empty() ? TVisualItem::FileVersion() : kFilterTextVersion;
  }
  void SaveFile(core::TFileWriter& iWriter) const override {
    if (Visual() ? Visual()->FileVersion() >= kFilterTextVersion : !FFilter.empty()) iWriter.WriteString(FFilter);
  }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override {
    FFilter = iVersion >= kFilterTextVersion ? iReader.ReadString() : std::string();
  }

private:
  std::string FFilter;
};

// Whether the input's text is one of the calendar items that the query's own filter lines
// named (any case); False outside a query.
class TVisualItemInDateFilter : public TVisualItem {
public:
  TVisualItemInDateFilter() : TVisualItem(1) {}
  std::string_view GetName() const override { return "InDateFilter"; }
  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    ValueToString(iInputs[0], FText);
    oResult.SetBoolean(Visual()->InFilterDates(FText));
  }

private:
  std::string FText;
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
  ioKinds.Register("FieldMax", &MakeVisualItem<TVisualItemFieldMax>);
  ioKinds.Register("FieldMin", &MakeVisualItem<TVisualItemFieldMin>);
  ioKinds.Register("FieldSum", &MakeVisualItem<TVisualItemFieldSum>);
  ioKinds.Register("CumulatedSum", &MakeVisualItem<TVisualItemCumulatedSum>);
  ioKinds.Register("CumulatedIndex", &MakeVisualItem<TVisualItemCumulatedIndex>);
  ioKinds.Register("Records", &MakeVisualItem<TVisualItemRecords>);
  ioKinds.Register("Filter", &MakeVisualItem<TVisualItemFilter>);
  ioKinds.Register("InDateFilter", &MakeVisualItem<TVisualItemInDateFilter>);
}

}  // namespace zelq::formulas
