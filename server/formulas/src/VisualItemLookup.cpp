// The Lookup item: an aggregate (count, maximum, minimum or sum) of one field of another
// table over the records that an item filter built for the record being computed selects.
// Its ten ITEMINPUT lines are settings, by position: 1 the id of the item whose value is a
// FILTER value of the other table, 2 and 3 unused, 4 the table, 5 the field, 6 the rule, 7
// a date offset, 8 fields of the own record whose values restrict the lookup, 9 and 10
// fixed FILTER values. The offset moves the calendar items of the own record's fields and
// the fixed values (an offset of -1 reads the month before the record's month), never the
// input's. Results are cached by the filter's texts and items (VisualLookupCache.h).
//
// The records are read on behalf of the command that parsed the visual (the record
// commands, queries, tree outputs and steps parse their visual within the command that
// runs it), whose user's read right on the table is checked when the table is named and
// again on every run.
#include <memory>
#include <string>
#include <vector>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/Item.h"
#include "zelq/formulas/VisualKinds.h"
#include "zelq/formulas/VisualLookupCache.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace zelq::formulas {

namespace {

using core::Fail;

class TVisualItemLookup : public TVisualItem {
public:
  TVisualItemLookup() : TVisualItem(1) {}
  std::string_view GetName() const override { return "Lookup"; }

  bool AddInput(core::TCommand& iCommand, std::string_view iValue) override {
    if (!CheckInput(iCommand, 10)) return false;
    const std::int32_t line = LastInput() + 1;
    if (!AddLine(iCommand, line, iValue)) return false;
    CountInput();
    return true;
  }

  void Run(TVisualInputs& iInputs, TVisualValue& oResult) override {
    oResult.SetNull();
    const TVisualValue& input = iInputs[0];
    if (!FTable || FFieldIndex < 0 || !FCommand) return;
    // Rights may differ between the command that parsed and a later run; never read a
    // table the running user may not read.
    if (!FTable->CheckRead(*FCommand)) return;
    // The input names items as given; the record's own items and texts are moved by the
    // date offset, as the fixed items are.
    TLookupKeys keys;
    std::string text = ValueToString(input);
    if (!text.empty()) keys.Texts.push_back({std::move(text), 0});
    const TVisual& visual = *Visual();
    for (const TSelectField& select : FSelects) {
      switch (select.Kind) {
        case vkDimension: {
          // In a tree output the row stands for one item of the tree dimension, a sum row
          // for none: it adds nothing.
          const IVisualReference* reference = visual.Reference();
          if (!reference || !visual.Items()) break;
          if (const dimensions::TItem* item = reference->RowItem(select.Index, visual.Items()[select.Index]))
            keys.Items.push_back(item);
          break;
        }
        case vkString: keys.Texts.push_back({visual.GetString(select.Index), FDateOffset}); break;
        case vkVariable: keys.Texts.push_back({ValueToString(visual.GetVariables(select.Index)), FDateOffset}); break;
        default: break;
      }
    }
    std::string key = FKey;
    for (const TLookupText& t : keys.Texts) key += "\t[Text].[" + std::to_string(t.DateOffset) + "].[" + t.Text + "]";
    for (const dimensions::TItem* item : keys.Items) {
      const std::int32_t dimension = item->Dimension() ? item->Dimension()->Number() : -1;
      key += "\t[Item].[" + std::to_string(dimension) + "].[" + std::to_string(item->Number()) + "]";
    }
    double number = 0.0;
    std::string string;
    const std::uint64_t changes = FTable->Storage().Changes();
    if (!FCache.Load(key, changes, number, string)) {
      Aggregate(keys, number, string);
      FCache.Save(key, number, string);
    }
    if (FFieldKind == vkDouble)
      oResult.SetDouble(number);
    else
      oResult.SetString(std::move(string));
  }

  std::int32_t ShowVisual(core::TRecordWriter& ioRecords) const override {
    ShowVisualRecord(ioRecords, "ItemInput", Inputs()[0].Name);
    return 1;
  }
  // Nothing of the settings is stored: a Lookup loaded from a file gives Null.
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion) override { (void)iReader, (void)iVersion; }
  void SaveFile(core::TFileWriter& iWriter) const override { (void)iWriter; }

private:
  struct TSelectField {
    TVisualKind Kind = vkNone;
    std::int32_t Index = -1;
  };
  // A FILTER value of the looked-up table and the date offset it is read with.
  struct TLookupText {
    std::string Text;
    std::int32_t DateOffset = 0;
  };
  // What restricts one lookup besides the fixed items.
  struct TLookupKeys {
    std::vector<TLookupText> Texts;
    std::vector<const dimensions::TItem*> Items;  // moved by the date offset
  };

  void AddKey(std::string_view iLabel, std::string_view iText) {
    if (!FKey.empty()) FKey += '\t';
    FKey += "[" + std::string(iLabel) + "].[" + std::string(iText) + "]";
  }

  bool AddLine(core::TCommand& iCommand, std::int32_t iLine, std::string_view iValue) {
    switch (iLine) {
      case 1: Inputs()[0].Name = std::string(iValue); return true;
      case 2:
      case 3: return true;
      case 4: {
        tables::TTableList* list = iCommand.Database() ? tables::TableListOf(*iCommand.Database()) : nullptr;
        tables::TTable* table = list ? list->Find(std::string(iValue)) : nullptr;
        if (!table) return Fail(iCommand, errors::kTableNotFound, "Table", iValue);
        if (!table->CheckRead(iCommand)) return false;
        FTable = table;
        FCommand = &iCommand;
        AddKey("Table", std::to_string(table->Number()));
        return true;
      }
      case 5: {
        if (!FTable) return Fail(iCommand, errors::kFieldNotFound, "Field", iValue);
        const tables::TTableStorage& storage = FTable->Storage();
        if (const std::int32_t d = storage.FindDouble(iValue); d >= 0) {
          FFieldKind = vkDouble;
          FFieldIndex = d;
        } else if (const std::int32_t s = storage.FindString(iValue); s >= 0) {
          FFieldKind = vkString;
          FFieldIndex = s;
        } else {
          return Fail(iCommand, errors::kFieldNotFound, "Field", iValue);
        }
        AddKey("Field", std::to_string(FFieldIndex));
        return true;
      }
      case 6: {
        static constexpr struct {
          std::string_view Text;
          tables::TRule Rule;
        } rules[] = {
            {"Count", tables::ruCount}, {"Max", tables::ruMax}, {"Min", tables::ruMin}, {"Sum", tables::ruSum}};
        for (const auto& r : rules)
          if (core::SameText(r.Text, iValue)) {
            FRule = r.Rule;
            AddKey("Rule", r.Text);
            return true;
          }
        return Fail(iCommand, errors::kInvalidRule, "Rule", iValue);
      }
      case 7: {
        if (iValue.empty()) {
          AddKey("DateOffset", "None");
          return true;
        }
        if (!core::TryTextToInt(iValue, FDateOffset))
          return Fail(iCommand, errors::kInvalidDateOffset, "DateOffset", iValue);
        AddKey("DateOffset", iValue);
        return true;
      }
      case 8: {
        core::TStringArray names;
        core::ParseCommaList(iValue, names);
        for (const std::string& name : names) {
          TSelectField select;
          if (!Visual()->FindField(name, select.Kind, select.Index))
            return Fail(iCommand, errors::kFieldNotFound, "Field", name);
          // A double restricts nothing, nor does a name that holds no value here (a tree
          // row's column of another dimension).
          if (select.Kind == vkDouble || select.Kind == vkNone)
            return Fail(iCommand, errors::kInvalidField, "Field", name);
          FSelects.push_back(select);
        }
        return true;
      }
      default: {
        // A fixed FILTER value: checked now against the table, placed on every lookup.
        if (!FTable) return true;
        tables::TStorageItemsFilter filter(iCommand, FTable->DimensionList(), FTable->Dimensions());
        if (!filter.AddItem(iValue, FDateOffset)) return false;
        FItems.emplace_back(iValue);
        return true;
      }
    }
  }

  // The aggregate of the field over the records that the keys and the fixed items select.
  void Aggregate(const TLookupKeys& iKeys, double& oDouble, std::string& oString) {
    oDouble = 0.0;
    oString.clear();
    tables::TStorageItemsFilter filter(*FCommand, FTable->DimensionList(), FTable->Dimensions());
    // A text or item that names nothing of the table writes its error and is left out.
    for (const TLookupText& t : iKeys.Texts) filter.AddItem(t.Text, t.DateOffset);
    for (const dimensions::TItem* item : iKeys.Items) filter.AddItem(item, FDateOffset);
    for (const std::string& t : FItems) filter.AddItem(t, FDateOffset);
    filter.LoadAndOptimize();
    if (!filter.Valid() || filter.SelectsNothing()) return;
    const tables::TTableStorage& storage = FTable->Storage();
    const std::size_t width = static_cast<std::size_t>(storage.DimensionsCount());
    std::int64_t count = 0, texts = 0;
    for (std::int32_t c = 0; c < storage.ChunksCount(); ++c) {
      const tables::TStorageChunk& chunk = storage.Chunk(c);
      for (std::int32_t i = 0; i < chunk.Count; ++i) {
        const std::int32_t* k = chunk.Key(i, width);
        bool passes = true;
        for (std::size_t d = 0; d < width && passes; ++d) {
          const tables::TFilterList& list = filter.List(static_cast<std::int32_t>(d));
          passes = list.Empty() || list.CheckNumber(k[d]);
        }
        if (!passes) continue;
        ++count;
        if (FFieldKind == vkDouble) {
          const double v = chunk.Doubles[static_cast<std::size_t>(FFieldIndex)][static_cast<std::size_t>(i)];
          if (FRule == tables::ruMax)
            oDouble = count == 1 ? v : std::max(oDouble, v);
          else if (FRule == tables::ruMin)
            oDouble = count == 1 ? v : std::min(oDouble, v);
          else if (FRule == tables::ruSum)
            oDouble += v;
        } else {
          const std::string& v = chunk.Strings[static_cast<std::size_t>(FFieldIndex)][static_cast<std::size_t>(i)];
          if (v.empty()) continue;
          ++texts;
          if (texts == 1)
            oString = v;
          else if (FRule == tables::ruMax && core::CompareText(v, oString) > 0)
            oString = v;
          else if (FRule == tables::ruMin && core::CompareText(v, oString) < 0)
            oString = v;
        }
      }
    }
    if (FRule == tables::ruCount) {
      oDouble = static_cast<double>(count);
      if (FFieldKind == vkString) oString = std::to_string(count);
    } else if (FFieldKind == vkString && FRule == tables::ruSum && texts > 1) {
      oString += "...";
    }
  }

  core::TCommand* FCommand = nullptr;
  std::string FKey;
  tables::TTable* FTable = nullptr;
  TVisualKind FFieldKind = vkNone;
  std::int32_t FFieldIndex = -1;
  tables::TRule FRule = tables::ruSum;
  std::int32_t FDateOffset = 0;
  std::vector<std::string> FItems;
  std::vector<TSelectField> FSelects;
  TVisualLookupCache FCache;
};

}  // namespace

void RegisterLookupItem(TVisualKindTable& ioKinds) { ioKinds.Register("Lookup", &MakeVisualItem<TVisualItemLookup>); }

}  // namespace zelq::formulas
