// The tree-shaped queries of a table: SHOW TABLE TREE and CONSOLIDATE TREE (TreeOutput.h
// has the walk and the roll-up).
#include <cmath>

#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TreeAxis.h"
#include "zelq/tables/TreeOutput.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;

namespace {

bool IsTrue(const std::string& iValue) { return core::UpperTrim(iValue) == "TRUE"; }

std::int32_t LevelValue(const std::string& iValue) {
  try {
    std::size_t used = 0;
    const long long n = std::stoll(core::Trim(iValue), &used);
    if (used != core::Trim(iValue).size() || n < INT32_MIN || n > INT32_MAX) return 0;
    return static_cast<std::int32_t>(n);
  } catch (const std::exception&) {
    return 0;
  }
}

// The SUBTABLE line of a query: blank means none; otherwise the table's subtable.
bool ReadSubtable(TCommand& iCommand, const TSubtableList& iSubtables, const std::string& iValue,
                  TStorageItemsFilter& ioItems) {
  if (core::Trim(iValue).empty()) return true;
  const TSubtable* subtable = iSubtables.Find(iValue);
  if (!subtable) {
    iCommand.Output().Error("Not found.");
    iCommand.Output().Value("Subtable", iValue);
    return false;
  }
  ioItems.SetSubtable(subtable);
  return true;
}

bool IsFilterLine(const std::string& iName) {
  return iName == "FILTER" || iName == "FILTERATTRIBUTE" || iName == "FILTERRANGE" || iName == "FILTERTREE";
}

}  // namespace

void TTable::ShowTableTree(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    TTreeAxisChoice choice;
    choice.Invisibles = true;
    choice.ExpandTestsInvisible = true;
    bool expand = false;
    std::string tree, subtree;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = core::UpperTrim(core::LineName(input[i]));
      const std::string value = core::LineValue(input[i]);
      if (IsFilterLine(name)) {
        if (!items.ReadLine(name, value)) return;
      } else if (name == "SUBTABLE") {
        if (!ReadSubtable(iCommand, FSubtables, value, items)) return;
      } else if (name == "INVISIBLES") {
        choice.Invisibles = IsTrue(value);
      } else if (name == "SUBTREEEXPAND") {
        expand = IsTrue(value);
      } else if (name == "SUMSONLY") {
        choice.SumsOnly = IsTrue(value);
      } else if (name == "LEVEL") {
        choice.Level = LevelValue(value);
      } else if (name == "SUBTREE") {
        subtree = value;
      } else if (name == "TREE") {
        tree = value;
      }
    }
    TTreeAxis axis;
    if (!axis.Load(iCommand, DimensionList(), dims, tree, subtree, expand)) return;
    items.CheckAttributeDimensions();

    static constexpr auto kSchema =
        core::TReplySchema({{"Level", core::fkInteger},
                            {"Type", core::fkString},
                            {"Number", core::fkInteger},
                            {"Name", core::fkString}}) +
        core::kCaptionFields + core::TReplySchema({{"Attributes", core::fkString}, {"Factor", core::fkDouble}});
    std::vector<std::int32_t> occurring;
    if (items.Valid()) {
      items.LoadAndOptimize();
      if (!items.SelectsNothing()) {
        TTreeSource source{&FStorage, &dims, &DimensionList(), &items, nullptr, axis.StoreLevel(), axis.Dimension()};
        occurring = OccurringTreeItems(source);
      }
    }
    bool hasInvisibles = false;
    // With no occurring item the axis stays empty (an empty list would pass every item).
    if (!occurring.empty()) {
      hasInvisibles = axis.Fill(axis.Dimension()->Items().Visibility(iCommand.User().get()), &occurring);
      axis.DeleteEmptySums();
    }
    if (!axis.Subtree() && hasInvisibles && !choice.Invisibles) axis.CarryInvisibles();
    auto records = iCommand.Records(kSchema);
    for (const TTreeAxisRow& row : axis.OutputRows(choice, hasInvisibles)) {
      const TTreeAxisValue& v = axis.Values()[static_cast<std::size_t>(row.Index)];
      if (const dimensions::TTreeSum* sum = v.Sum()) {
        records.Add(row.Level + 1, "Sum", -1, sum->Name(), core::TCaptionValues{*sum}, "", sum->Factor());
      } else {
        const dimensions::TItem& item = *v.TreeItem()->Item();
        records.Add(row.Level + 1, "Item", item.Number(), item.Name(), core::TCaptionValues{item},
                    core::AttributesToText(dimensions::AttributesOf(item)), v.Factor());
      }
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), 1201);
  }
}

}  // namespace zelq::tables
