// The tree-shaped queries of a table: SHOW TABLE TREE and CONSOLIDATE TREE (TreeOutput.h
// has the walk and the roll-up).
#include <cmath>

#include "RecordsQuery.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"
#include "zelq/tables/TreeAxis.h"
#include "zelq/tables/TreeOutput.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;

namespace {

// Only TRUE counts, in any case and with blanks around it; a blank value, 1 or YES all read as
// false.
bool IsTrue(const std::string& iValue) { return core::UpperTrim(iValue) == "TRUE"; }

// Reads a whole number and gives 0 for whatever is not one. "3" gives 3; "3x" stops after one of
// two characters and gives 0; 3000000000 does not fit into 32 bits and gives 0; a blank text makes
// stoll throw and also ends as 0.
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
  // A blank line succeeds without touching the filter, so it does not undo a subtable set by an
  // earlier line.
  if (core::Trim(iValue).empty()) return true;
  const TSubtable* subtable = iSubtables.Find(iValue);
  if (!subtable) {
    iCommand.Output().Error(errors::kNotFound);
    iCommand.Output().Value("Subtable", iValue);
    return false;
  }
  ioItems.SetSubtable(subtable);
  return true;
}

bool IsFilterLine(const std::string& iName) {
  return iName == "FILTER" || iName == "FILTERATTRIBUTE" || iName == "FILTERRANGE" || iName == "FILTERTREE";
}

// Matches by the beginning of the name, so names that continue after VISUAL count as well.
bool IsVisualLine(const std::string& iName) { return iName.rfind("VISUAL", 0) == 0; }

// The slot of an item number among the ascending numbers of the slots (-1: none), by a direct
// table where the numbers lie close together.
class TSlotOfItem {
public:
  // The numbers must ascend without duplicates, and the vector must outlive this object unchanged,
  // since only a reference is kept.
  explicit TSlotOfItem(const std::vector<std::int32_t>& iSlots) : FSlots(iSlots) {
    if (iSlots.empty()) return;
    const std::int64_t span = static_cast<std::int64_t>(iSlots.back()) - iSlots.front() + 1;
    // Ten slots allow a span of 4136: numbers from 100 to 4000 span 3901 and get the direct table,
    // numbers from 100 to 5000 span 4901 and are searched instead. This bounds the memory for a
    // few widely scattered numbers. The span is computed in 64 bits because the difference of two
    // 32-bit numbers may not fit into 32.
    if (span > 4 * static_cast<std::int64_t>(iSlots.size()) + 4096) return;
    FLow = iSlots.front();
    FDirect.assign(static_cast<std::size_t>(span), -1);
    for (std::size_t s = 0; s < iSlots.size(); ++s)
      FDirect[static_cast<std::size_t>(iSlots[s] - FLow)] = static_cast<std::int32_t>(s);
  }
  // For the slots 10, 12, 15 the direct table is 0, -1, 1, -1, -1, 2. Number 12 is at place 2 and
  // gives slot 1, number 11 gives -1, and 9 falls before the table and gives -1 too.
  std::int32_t operator()(std::int32_t iNumber) const {
    if (!FDirect.empty()) {
      const std::int64_t at = static_cast<std::int64_t>(iNumber) - FLow;
      return at >= 0 && at < static_cast<std::int64_t>(FDirect.size()) ? FDirect[static_cast<std::size_t>(at)] : -1;
    }
    // Reached when the numbers lie too far apart and also when there are no slots, where the
    // search ends at once with -1.
    const auto at = std::lower_bound(FSlots.begin(), FSlots.end(), iNumber);
    return at != FSlots.end() && *at == iNumber ? static_cast<std::int32_t>(at - FSlots.begin()) : -1;
  }

private:
  const std::vector<std::int32_t>& FSlots;
  std::int32_t FLow = 0;
  std::vector<std::int32_t> FDirect;
};

// The column of the consolidation from a column of the selection (fields and counters
// read the table's store).
TTreeColumn TreeColumn(const TSelect& iSelect) {
  TTreeColumn c;
  c.IsString = iSelect.Kind == skString;
  c.Rule = iSelect.Rule;
  c.Caption = iSelect.Caption;
  c.Division = iSelect.Division;
  // StorageIndex is a key level for a counter and a field index for a stored column. A calculated
  // column sets neither and keeps the defaults of the new object.
  if (iSelect.IsCounter()) {
    c.CounterLevel = iSelect.StorageIndex;
    c.CounterConvert = iSelect.Convert;
  } else if (!iSelect.IsCalc()) {
    c.Field = iSelect.StorageIndex;
  }
  // The function refers to the selection's column instead of copying it, so the selection must
  // live as long as the returned column is used.
  if (iSelect.IsGroup) c.Groups = [&iSelect](const std::int32_t* iKey) { return iSelect.MatchGroups(iKey); };
  return c;
}

}  // namespace

// Shows the part of a tree whose items occur in the records that pass the filters. The request is
// read completely first, then the occurring items are collected from the storage, and the axis is
// filled with just those before its rows are written.
void TTable::ShowTableTree(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    TTreeAxisChoice choice;
    // These hold unless the request says otherwise; INVISIBLES may turn the first one off.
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
    // Tree, subtree and the expand flag are needed together, so the axis can be loaded only after
    // the loop.
    if (!axis.Load(iCommand, DimensionList(), dims, tree, subtree, expand)) return;
    items.CheckAttributeDimensions();

    static constexpr auto kSchema = core::TReplySchema({{"Level", core::fkInteger},
                                                        {"Type", core::fkString},
                                                        {"Number", core::fkInteger},
                                                        {"Name", core::fkString}}) +
                                    core::kCaptionFields +
                                    core::TReplySchema({{"Attributes", core::fkString}, {"Factor", core::fkDouble}});
    std::vector<std::int32_t> occurring;
    if (items.Valid()) {
      items.LoadAndOptimize();
      if (!items.SelectsNothing()) {
        // The null pointer stands where ConsolidateTree passes its field filter: this query
        // selects by items alone.
        TTreeSource source{&FStorage, &dims, &DimensionList(), &items, nullptr, axis.StoreLevel(), axis.Dimension()};
        occurring = OccurringTreeItems(source);
      }
    }
    bool hasInvisibles = false;
    // With no occurring item the axis stays empty (an empty list would pass every item).
    if (!occurring.empty()) {
      hasInvisibles = axis.Fill(axis.Dimension()->Items().Visibility(iCommand.User().get()), &occurring);
      // Sums left without any item after the fill are taken out, so the output shows only branches
      // that lead to an occurring item.
      axis.DeleteEmptySums();
    }
    // Done only for a whole tree that has invisible items which the request wants hidden, and
    // before the rows are chosen below.
    if (!axis.Subtree() && hasInvisibles && !choice.Invisibles) axis.CarryInvisibles();
    auto records = iCommand.Records(kSchema);
    for (const TTreeAxisRow& row : axis.OutputRows(choice, hasInvisibles)) {
      const TTreeAxisValue& v = axis.Values()[static_cast<std::size_t>(row.Index)];
      if (const dimensions::TTreeSum* sum = v.Sum()) {
        // Levels count from 0 inside and from 1 in the reply. A sum has no item number or
        // attributes, so it sends -1 and a blank text.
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
    iCommand.UnexpectedError(e.what(), core::ueShowTableItemsAndTree);
  }
}

// Consolidates the table along a tree. The records are first added up per item into slots, the
// slots are copied to the item rows of the axis, and the values are then carried up to the sums.
// Formulas run on the items before the carrying and on the sums after it. Every request line is
// read before the axis is loaded.
void TTable::ConsolidateTree(TCommand& iCommand) {
  try {
    TRecordsQuery query(iCommand, FStorage, DimensionList(), Dimensions());
    const auto& dims = query.Dimensions;
    auto& items = query.Items;
    auto& fields = query.Fields;
    auto& select = query.Select;
    TTreeAxisChoice choice;
    bool threads = true, expand = false;
    std::string tree, subtree, format;
    // Read ahead of the loop because each selection line needs the answer, wherever in the request
    // this option stands.
    const bool groupsToFilters = IsTrue(iCommand.Value("GROUPSTOFILTERS"));
    const std::int32_t offsetMonth = FDatabase.OffsetMonth();
    // The visual's lines stay in the request for the formula layer's parser.
    bool visual = false;
    auto& input = iCommand.Input();
    for (std::size_t i = 1; i < input.Count(); ++i) {
      const std::string name = core::UpperTrim(core::LineName(input[i]));
      const std::string value = core::LineValue(input[i]);
      bool handled = false;
      // The selection has the first claim on a line, and only what it leaves goes on to the
      // filters and options below.
      if (!select.ReadLine(name, value, offsetMonth, groupsToFilters, false, handled)) return;
      if (handled) continue;
      if (IsFilterLine(name)) {
        if (!items.ReadLine(name, value)) return;
      } else if (name == "FILTERFIELD") {
        if (!fields.AddField(value)) return;
      } else if (name == "SUBTABLE") {
        if (!ReadSubtable(iCommand, FSubtables, value, items)) return;
      } else if (name == "FORMAT") {
        format = value;
      } else if (name == "LEVEL") {
        choice.Level = LevelValue(value);
      } else if (name == "INVISIBLES") {
        choice.Invisibles = IsTrue(value);
      } else if (name == "NULLS") {
        choice.Nulls = IsTrue(value);
      } else if (name == "SUMSONLY") {
        choice.SumsOnly = IsTrue(value);
      } else if (name == "THREADS") {
        threads = IsTrue(value);
      } else if (name == "SUBTREEEXPAND") {
        expand = IsTrue(value);
      } else if (name == "SUBTREE") {
        subtree = value;
      } else if (name == "TREE") {
        tree = value;
      } else if (IsVisualLine(name)) {
        visual = true;
      }
    }
    TTreeAxis axis;
    if (!axis.Load(iCommand, DimensionList(), dims, tree, subtree, expand)) return;
    items.CheckAttributeDimensions();
    if (!select.CreateDateGroups()) return;
    TDimension* treeDimension = axis.Dimension();
    // The graph is parsed over the value columns before any work, so that its errors come
    // first; without a formula layer the request is refused, not half answered.
    std::unique_ptr<TTreeVisual> graph;
    if (visual) {
      const TTableList* list = TableListOf(FDatabase);
      if (!list || !list->Formulas()) {
        iCommand.Output().Error(errors::kNotImplemented);
        iCommand.Output().Value("Parameter", "VISUAL");
        return;
      }
      // The graph sees the selection before the tree's dimension is added to it below; the two
      // calls must keep this order so that it works on value columns alone.
      graph = list->Formulas()->NewTreeVisual(select, treeDimension->Name(), iCommand);
      if (!graph) return;
    }
    if (!select.AddDimension(treeDimension, format)) return;

    // The items below the axis's sum are the slots of the consolidation; without a filter
    // of its own the tree's dimension is restricted to them.
    core::TIdentifierArray below;
    axis.TreeSum()->GetItems(below);
    std::vector<std::int32_t> slots;
    slots.reserve(below.size());
    for (const core::TIdentifier* item : below) slots.push_back(item->Number());
    // The slot lookup needs ascending numbers without repeats, while the tree may hold the same
    // item under several sums: 7, 3, 7 becomes 3, 7 with the slots 0 and 1.
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    const std::int32_t level = axis.StoreLevel();
    // A tree that holds every item of the dimension restricts nothing: the filter is left as it is.
    const bool everyItem = static_cast<std::int64_t>(slots.size()) == treeDimension->Items().Count();
    // The restriction applies only if the tree's dimension is itself the one stored at this level.
    // AddItems stands last, so it runs only when all other conditions hold; if it fails, the
    // request ends. For a dimension of 100 items and a tree with 30 of them, the filter receives
    // those 30.
    if (dims[static_cast<std::size_t>(level)] == treeDimension && !items.List(level).FindFilter(treeDimension) &&
        !below.empty() && !everyItem && !items.AddItems(below))
      return;

    std::vector<TTreeColumn> columns;
    std::vector<const TSelect*> shown;
    for (const auto& s : select.List()) {
      // The tree's dimension becomes the row label and not a value, so it gets no column here.
      if (s->Kind == skDimension) continue;
      columns.push_back(TreeColumn(*s));
      shown.push_back(s.get());
    }
    TTreeSlots slotValues;
    // A reference, so it sees what the consolidation fills in later. If no consolidation runs it
    // stays empty, which the size test further down relies on.
    const std::vector<char>& found = slotValues.Found;
    bool parallel = false;
    if (items.Valid()) {
      items.LoadAndOptimize();
      if (!items.SelectsNothing()) {
        const TTreeSource source{&FStorage, &dims, &DimensionList(), &items, &fields, level, treeDimension};
        ConsolidateTreeSlots(source, slots, columns, threads, slotValues, &parallel);
      }
    }

    // The rows: items take their slot's values, then everything rolls up the tree.
    const bool hasInvisibles = axis.Fill(treeDimension->Items().Visibility(iCommand.User().get()));
    std::size_t doubles = 0, strings = 0;
    for (const TTreeColumn& c : columns) ++(c.IsString ? strings : doubles);
    // One entry for each axis value, at the same index. The index of an output row addresses both
    // lists, so they must stay aligned until the last row is written.
    std::vector<TStorageTreeValue> values(
        axis.Values().size(),
        TStorageTreeValue{std::vector<double>(doubles, 0.0), std::vector<std::string>(strings, std::string())});
    const TSlotOfItem slotOf(slots);
    for (std::size_t i = 0; i < axis.Values().size(); ++i) {
      TTreeAxisValue& row = axis.Values()[i];
      const dimensions::TTreeItem* treeItem = row.TreeItem();
      if (!treeItem) continue;
      const std::int32_t at = slotOf(treeItem->Item()->Number());
      // For an item without a slot this cast turns -1 into a huge number; the test of the signed
      // value in front keeps it from being used as an index.
      const auto slot = static_cast<std::size_t>(at);
      if (at >= 0 && slot < found.size() && found[slot]) {
        // An item that stands in the tree several times takes the same slot's values at each
        // place.
        slotValues.CopyTo(slot, values[i]);
        // Doubles and strings are kept apart, so each kind has its own counter. For the columns
        // double, string, double the places are double 0, string 0, double 1.
        for (std::size_t k = 0, d = 0, t = 0; k < columns.size(); ++k) {
          if (columns[k].IsString) {
            // One filled value is enough to make the row count as not empty, but columns with the
            // script rule have no say. A double is filled if it is not zero after rounding to
            // eight decimals.
            if (columns[k].Rule != ruScript && !values[i].Strings[t].empty()) row.Empty = false;
            ++t;
          } else {
            if (columns[k].Rule != ruScript && std::nearbyint(values[i].Doubles[d] * 1e8) != 0.0) row.Empty = false;
            ++d;
          }
        }
      }
      // The item rows are computed wholly; their tree-sum groups' values are carried up.
      if (graph) graph->Run(row, values[i], true);
    }
    // All item rows must be complete by now, since the sums are built from them. The graph's
    // second pass has to follow, as it works on the carried values of the sums.
    CarryTreeValues(axis, values);
    if (graph)
      for (std::size_t i = 0; i < axis.Values().size(); ++i)
        if (axis.Values()[i].IsSum()) graph->Run(axis.Values()[i], values[i], false);
    if (!axis.Subtree() && hasInvisibles && !choice.Invisibles) axis.CarryInvisibles();

    std::vector<core::TFieldSchema> schema{
        {"TreeLevel", core::fkInteger}, {"TreeKind", core::fkString}, {"TreeItem", core::fkString}};
    for (const TTreeColumn& c : columns) schema.push_back({c.Caption, c.IsString ? core::fkString : core::fkDouble});
    if (parallel) iCommand.Statistic().Value("Threads", "True");
    // The same rows are walked twice, once to check the values and once to send them. Only rows
    // that will be shown are checked.
    const auto& rows = axis.OutputRows(choice, hasInvisibles);
    // A sum past the largest double is no number: the answer refuses it as one before any
    // row goes out, never sending a value that a reader of the reply cannot hold.
    for (const TTreeAxisRow& row : rows) {
      const TStorageTreeValue& value = values[static_cast<std::size_t>(row.Index)];
      // Two values of 1e308 add up to infinity and are refused here. The counter moves on only at
      // double columns, because the test for a string column ends the condition before it.
      for (std::size_t k = 0, d = 0; k < columns.size(); ++k)
        if (!columns[k].IsString && !std::isfinite(value.Doubles[d++] / columns[k].Division)) {
          iCommand.Output().Error(errors::kValueIsNotANumber);
          iCommand.Output().Value("Field", columns[k].Caption);
          return;
        }
    }
    // Opened only after the check, so an error reply contains no field list or rows.
    auto records = iCommand.Records(schema);
    for (const TTreeAxisRow& row : rows) {
      const TTreeAxisValue& v = axis.Values()[static_cast<std::size_t>(row.Index)];
      const TStorageTreeValue& value = values[static_cast<std::size_t>(row.Index)];
      records.Put(row.Level + 1);
      records.Put(std::string(v.Kind()));
      records.Put(v.Format(format));
      // The division is applied at the very end, so the sums are formed from undivided values:
      // 1500 and 2500 with a division of 1000 are carried as 4000 and sent as 4. The order of the
      // Put calls must match the schema above, three label fields and then the columns.
      for (std::size_t k = 0, d = 0, t = 0; k < columns.size(); ++k) {
        if (columns[k].IsString)
          records.Put(value.Strings[t++]);
        else
          records.Put(value.Doubles[d++] / columns[k].Division);
      }
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableConsolidateTree);
  }
}

}  // namespace zelq::tables
