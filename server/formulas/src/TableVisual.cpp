/*
 * Connects the formula engine, TVisual, to the places that run formulas: stored records, record
 * commands, query rows and tree rows. Each graph class pairs a TVisual with a reference object
 * that turns names into field kinds and indexes and finds the items of the current row. A graph is
 * filled by Parse from request lines or, for stored tables, by LoadFile; after that each Run binds
 * the value arrays of one record or row and lets the groups write into them. The graphs keep the
 * bound row as state, so one graph serves one row at a time. TTableFormulas at the end hands the
 * graphs out behind the interfaces of the tables module.
 */
#include "zelq/formulas/TableVisual.h"

#include <sstream>

#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/ItemList.h"
#include "zelq/formulas/Visual.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TreeAxis.h"

namespace zelq::formulas {

namespace {

// Kinds other than dimension and double count as strings, so a kind added to the table side would
// land on string columns until it gets a case here.
TVisualKind KindOf(tables::TTableFieldKind iKind) {
  switch (iKind) {
    case tables::tfDimension: return vkDimension;
    case tables::tfDouble: return vkDouble;
    default: return vkString;
  }
}

// The names of a table's fields and the texts of its items.
class TTableReference : public IVisualReference {
public:
  explicit TTableReference(tables::TTable& iTable) : FTable(iTable) {}

  // Searches dimensions, then doubles, then strings, so a name used in two kinds resolves to the
  // earlier kind. The name is trimmed and case is ignored. The outputs are written only on
  // success, which lets TVisual::FindField go on to its own names with them untouched.
  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    const std::string name = core::Trim(iName);
    const auto dimensions = FTable.Dimensions();
    // Empty dimension slots are skipped but still counted, because the index found here is later
    // used as the level in RowItem.
    for (std::size_t d = 0; d < dimensions.size(); ++d)
      if (dimensions[d] && core::SameText(core::Trim(dimensions[d]->Name()), name)) {
        oKind = vkDimension;
        oIndex = static_cast<std::int32_t>(d);
        return true;
      }
    if (const std::int32_t f = FTable.Storage().FindDouble(name); f >= 0) {
      oKind = vkDouble;
      oIndex = f;
      return true;
    }
    if (const std::int32_t f = FTable.Storage().FindString(name); f >= 0) {
      oKind = vkString;
      oIndex = f;
      return true;
    }
    return false;
  }

  // An index outside the kind's columns gives an empty name instead of a read past the end. That
  // covers a cleared reference too, whose index is -1.
  std::string FieldName(TVisualKind iKind, std::int32_t iIndex) const override {
    const tables::TTableStorage& storage = FTable.Storage();
    if (iIndex < 0) return std::string();
    const auto at = static_cast<std::size_t>(iIndex);
    switch (iKind) {
      case vkDimension: {
        const auto dimensions = FTable.Dimensions();
        return at < dimensions.size() && dimensions[at] ? dimensions[at]->Name() : std::string();
      }
      case vkDouble: return at < storage.Doubles().size() ? storage.Doubles()[at].Name : std::string();
      case vkString: return at < storage.Strings().size() ? storage.Strings()[at].Name : std::string();
      default: return std::string();
    }
  }

  std::string ItemText(std::int32_t iLevel, std::int32_t iItem, std::string_view iFormat) const override {
    const dimensions::TItem* item = RowItem(iLevel, iItem);
    return item ? item->Format(iFormat, false) : std::string();
  }

  // Goes from column to item in two steps: the level selects the dimension number kept in the
  // storage, and the dimension list then finds the dimension by that number. A level out of range,
  // an unknown dimension or an unknown item gives null, which ItemText turns into an empty text.
  const dimensions::TItem* RowItem(std::int32_t iLevel, std::int32_t iItem) const override {
    const auto& numbers = FTable.Storage().Dimensions();
    if (iLevel < 0 || static_cast<std::size_t>(iLevel) >= numbers.size()) return nullptr;
    const dimensions::TDimension* dimension = FTable.DimensionList().FindNumber(numbers[iLevel]);
    return dimension ? dimension->Items().FindItemNumber(iItem) : nullptr;
  }

  // TVisual::Parse asks this before it opens a group, and refuses one that targets a double for
  // which the storage's hooks report a link. The link text the hook hands back is not used here.
  bool IsDestinationLinkField(std::string_view iName) const override {
    const tables::TTableStorage& storage = FTable.Storage();
    const std::int32_t d = storage.FindDouble(core::Trim(iName));
    std::string link;
    return d >= 0 && storage.Hooks().IsLinkedDouble(storage, d, link);
  }

private:
  tables::TTable& FTable;
};

// The formula graph kept with a table. It can be saved, loaded and cloned, and it follows the
// table's fields when they are moved or deleted.
class TTableVisualGraph : public tables::TTableVisual {
public:
  explicit TTableVisualGraph(tables::TTable& iTable)
      : FTable(iTable), FReference(iTable), FVisual(vsTable, &FReference) {
    // Must be set before Parse, which checks the flag as it meets each item line.
    FVisual.SetRefusesLookup(true);
  }

  bool HasGroups() const override { return FVisual.GroupsCount() > 0; }
  bool Parse(core::TCommand& iCommand) override { return FVisual.Parse(iCommand); }

  void Run(tables::TTableStorage& iStorage, std::span<const std::int32_t> iItems, tables::TStorageRecord iRecord,
           bool iNew) override {
    // A graph without groups returns before the chunk is looked up, so such a table pays almost
    // nothing per record.
    if (FVisual.GroupsCount() == 0) return;
    // The store is the caller's and not const; its chunks are written in place.
    auto& chunk = const_cast<tables::TStorageChunk&>(iStorage.Chunk(iRecord.Chunk));
    // The chunk's column arrays are bound together with the record's offset in them, so the
    // formulas read and write the stored values directly and no copy back follows.
    FVisual.BindColumns(iItems.data(), chunk.Doubles.data(), chunk.Strings.data(), iRecord.Offset, iNew);
    FVisual.Run(true);
  }

  // Nothing may pass from one record to the next: no variable is written or read, and no
  // item keeps a cache.
  bool RunsInParallel() const override {
    // Parse refuses a Lookup for this graph, but TVisual::LoadFile does not test that flag, so a
    // loaded graph can still hold one and the question has to be asked here.
    if (FVisual.HasLookup()) return false;
    for (std::int32_t g = 0; g < FVisual.GroupsCount(); ++g) {
      const TVisualGroup& group = FVisual.Group(g);
      // Variables live in the TVisual and its Run does not reset them. If one group sets Var1 and
      // an earlier group reads it, record 2 sees what record 1 left, which holds only when records
      // run in order in one graph.
      if (group.Field().Kind == vkVariable) return false;
      for (std::int32_t i = 0; i < group.ItemsCount(); ++i) {
        const TVisualField* f = group.Item(i).FieldReference();
        if (f && f->Kind == vkVariable) return false;
      }
    }
    return true;
  }

  // Copies the graph by saving it to memory and loading it again. The load links and compiles the
  // groups anew, so the clone has its own steps, value slots and variables and shares none of them
  // with this graph; only the table is common to both. Changes made to this graph later do not
  // reach a clone.
  std::unique_ptr<tables::TTableVisual> CloneForThread() const override {
    std::stringstream stream;
    {
      // The writer is flushed and gone before the reader starts on the same stream, so no bytes
      // are left in its buffer.
      core::TFileWriter writer(stream);
      FVisual.SaveFile(writer);
      writer.Flush();
    }
    auto copy = std::make_unique<TTableVisualGraph>(FTable);
    core::TFileReader reader(stream);
    // The version passed must be the one SaveFile wrote for, since it decides which values the
    // reader expects. The bounds check of this class's own LoadFile is not run: the indexes come
    // from a graph already in use.
    copy->FVisual.LoadFile(FVisual.FileVersion(), reader);
    return copy;
  }

  void MoveField(tables::TTableFieldKind iKind, std::int32_t iOld, std::int32_t iNew) override {
    FVisual.MoveField(KindOf(iKind), iOld, iNew);
  }
  // The indexes must be in ascending order, because TVisual::DeleteFields takes them from the last
  // to the first.
  void DeleteFields(tables::TTableFieldKind iKind, std::span<const std::int32_t> iIndexes) override {
    FVisual.DeleteFields(KindOf(iKind), iIndexes);
  }
  bool ComputesField(std::string_view iName) const override { return FVisual.FindGroup(iName) != nullptr; }

  std::int32_t FileVersion() const override { return FVisual.FileVersion(); }
  void SaveFile(core::TFileWriter& iWriter) const override { FVisual.SaveFile(iWriter); }
  void LoadFile(core::TFileReader& iReader, std::int32_t iVersion, const tables::TStorage& iLoaded) override {
    // TVisual::LoadFile appends its groups, so without this the old ones would stay in front of
    // the loaded ones.
    FVisual.Clear();
    FVisual.LoadFile(iVersion, iReader);
    // A reference outside the store's fields would read or write outside the record.
    auto fits = [&](const TVisualField& f) {
      switch (f.Kind) {
        case vkDimension: return f.Index >= 0 && f.Index < iLoaded.DimensionsCount();
        case vkDouble: return f.Index >= 0 && f.Index < iLoaded.DoublesCount();
        case vkString: return f.Index >= 0 && f.Index < iLoaded.StringsCount();
        case vkVariable: return f.Index >= 0 && f.Index < VisualVariablesCount;
        // A cleared reference has no index to check and is accepted; a field deleted before the
        // save leaves one behind.
        default: return true;
      }
    };
    for (std::int32_t g = 0; g < FVisual.GroupsCount(); ++g) {
      const TVisualGroup& group = FVisual.Group(g);
      // The group's target is checked first, then the field references of its items until one does
      // not fit. Items without a reference are passed over. The message counts groups from 1.
      bool ok = fits(group.Field());
      for (std::int32_t i = 0; ok && i < group.ItemsCount(); ++i)
        if (const TVisualField* f = group.Item(i).FieldReference()) ok = fits(*f);
      if (!ok) iReader.Fail("Formula group " + std::to_string(g + 1) + " names a field the table does not have");
    }
  }

  void ShowVisual(core::TCommand& iCommand) const override { FVisual.ShowVisual(iCommand); }

private:
  tables::TTable& FTable;
  // FVisual keeps a pointer to this member, so the graph must stay where it was built: a
  // memberwise copy would point back into the source object.
  TTableReference FReference;
  TVisual FVisual;
};

// The formula graph of a record command: parsed from its request's visual lines, it
// recomputes each record the command writes (as stored, never as new).
class TRecordVisualGraph : public tables::TRecordVisual {
public:
  explicit TRecordVisualGraph(tables::TTable& iTable) : FReference(iTable), FVisual(vsTable, &FReference) {}

  bool Parse(core::TCommand& iCommand) { return FVisual.Parse(iCommand); }

  void Run(tables::TTableStorage& iStorage, std::span<const std::int32_t> iItems,
           tables::TStorageRecord iRecord) override {
    if (FVisual.GroupsCount() == 0) return;
    auto& chunk = const_cast<tables::TStorageChunk&>(iStorage.Chunk(iRecord.Chunk));
    FVisual.BindColumns(iItems.data(), chunk.Doubles.data(), chunk.Strings.data(), iRecord.Offset, false);
    FVisual.Run(true);
  }

private:
  TTableReference FReference;
  TVisual FVisual;
};

// The output columns of a query, named by caption, and the texts of the current row's items.
class TSelectReference : public IVisualReference {
public:
  explicit TSelectReference(const tables::TStorageSelect& iSelect) : FSelect(iSelect) {}

  // The index handed out is the column's position among the columns of its kind, not among all
  // output columns. With the output columns Region (dimension), Sales (double) and Cost (double),
  // Cost would give double 1.
  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    tables::TSelect* select = nullptr;
    if (!FSelect.FindCaption(iName, select) || !select) return false;
    oKind = KindOf(select->Kind);
    oIndex = select->KindIndex;
    return true;
  }

  // The way back from kind and index to the caption, by a scan of the output columns. An index no
  // column has, such as the -1 of a cleared reference, gives an empty text.
  std::string FieldName(TVisualKind iKind, std::int32_t iIndex) const override {
    for (const auto& s : FSelect.List())
      if (KindOf(s->Kind) == iKind && s->KindIndex == iIndex) return s->Caption;
    return std::string();
  }

  // iLevel is the dimension column's KindIndex; the item comes from the row being run.
  std::string ItemText(std::int32_t iLevel, std::int32_t iItem, std::string_view iFormat) const override {
    const dimensions::TItem* item = RowItem(iLevel, iItem);
    return item ? item->Format(iFormat, false) : std::string();
  }

  const dimensions::TItem* RowItem(std::int32_t iLevel, std::int32_t iItem) const override {
    // Between runs no row is set, so a question asked then gets null. SetRow also supplies the
    // count that bounds the level.
    if (!FRowItems || iLevel < 0 || iLevel >= FDimensionsCount) return nullptr;
    const dimensions::TItem* item = FRowItems[iLevel];
    // The row's own item is the quick answer. When another number is asked for, the row's item
    // only serves to reach its dimension, where that number is looked up; an empty cell has no
    // dimension to search and stays null.
    if (item && item->Number() != iItem)
      item = item->Dimension() ? item->Dimension()->Items().FindItemNumber(iItem) : nullptr;
    return item;
  }

  // Makes TVisual::FindGroup answer null for a query, whose captions are not stored fields.
  bool IsTableStorage() const override { return false; }

  // Keeps the pointer without taking ownership, so the array must live until the row is replaced
  // or cleared.
  void SetRow(const dimensions::TItem* const* iItems, std::int32_t iCount) {
    FRowItems = iItems;
    FDimensionsCount = iCount;
  }

private:
  static TVisualKind KindOf(tables::TSelectKind iKind) {
    switch (iKind) {
      case tables::skDimension: return vkDimension;
      case tables::skDouble: return vkDouble;
      default: return vkString;
    }
  }

  // Held by reference: the query must outlive the graph built on it.
  const tables::TStorageSelect& FSelect;
  const dimensions::TItem* const* FRowItems = nullptr;
  std::int32_t FDimensionsCount = 0;
};

// The formula graph of a query: run on each output row, it fills the calculated columns.
class TRowVisualGraph : public tables::TRowVisual {
public:
  explicit TRowVisualGraph(const tables::TStorageSelect& iSelect)
      : FReference(iSelect), FVisual(vsSelect, &FReference) {
    // The names of the filter's dates are handed over once at construction, before any row runs. A
    // query without an items filter leaves the list empty.
    if (const tables::TStorageItemsFilter* filter = iSelect.ItemsFilter())
      FVisual.AddFilterDates(filter->FilterDates());
  }

  bool Parse(core::TCommand& iCommand) { return FVisual.Parse(iCommand); }

  void SetTotals(const tables::TRowTotals* iTotals) override { FVisual.SetTotals(iTotals); }

  void Run(tables::TConsolidationRows& ioRows, std::int64_t iRow) override {
    if (FVisual.GroupsCount() == 0) return;
    // The rows lie one after another in flat arrays. With 3 dimensions and 2 doubles, row 2 has
    // its items at 6 to 8 and its doubles at 4 and 5.
    const auto items = static_cast<std::size_t>(iRow * ioRows.DimensionsCount);
    FNumbers.resize(static_cast<std::size_t>(ioRows.DimensionsCount));
    for (std::int32_t d = 0; d < ioRows.DimensionsCount; ++d) {
      const dimensions::TItem* item = ioRows.Items[items + static_cast<std::size_t>(d)];
      // An empty cell is passed on as -1. FNumbers is a member so that its memory is reused from
      // row to row and stays valid while the visual holds the pointer.
      FNumbers[static_cast<std::size_t>(d)] = item ? item->Number() : -1;
    }
    FReference.SetRow(ioRows.Items.data() + items, ioRows.DimensionsCount);
    FVisual.BindRow(FNumbers.data(), ioRows.Doubles.data() + iRow * ioRows.DoublesCount,
                    ioRows.Strings.data() + iRow * ioRows.StringsCount);
    FVisual.Run(true);
    // Reached after a failing item too, as TVisual::Run catches what its groups throw. Without it
    // the reference would keep pointing into rows that the caller may free or grow.
    FReference.SetRow(nullptr, 0);
  }

private:
  TSelectReference FReference;
  TVisual FVisual;
  std::vector<std::int32_t> FNumbers;
};

// The columns of a tree output: a tree row holds no item of another dimension, so the
// caption of such a column names nothing (a cleared reference: a group targeting it drops
// its value, a Field of it gives Null). The tree dimension itself is named by the visual.
class TTreeSelectReference : public TSelectReference {
public:
  using TSelectReference::TSelectReference;

  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    if (!TSelectReference::FindField(iName, oKind, oIndex)) return false;
    if (oKind == vkDimension) {
      // The answer stays true although the field is cleared: false would send TVisual::FindField
      // on to its variable names and then make Parse refuse the whole request.
      oKind = vkNone;
      oIndex = -1;
    }
    return true;
  }

  // The one item of a tree row is the item that an item row stands for.
  const dimensions::TItem* RowItem(std::int32_t iLevel, std::int32_t iItem) const override {
    (void)iItem;
    // TVisual::FindField gives the tree dimension index 0, so 0 is the one level that has an item.
    return iLevel == 0 ? FItem : nullptr;
  }

  void SetItem(const dimensions::TItem* iItem) { FItem = iItem; }

private:
  const dimensions::TItem* FItem = nullptr;
};

// The formula graph of a tree output: run on each axis row, items first, then the sums.
class TTreeVisualGraph : public tables::TTreeVisual {
public:
  TTreeVisualGraph(const tables::TStorageSelect& iSelect, const std::string& iTreeDimension)
      : FReference(iSelect), FVisual(vsTreeSelect, &FReference) {
    // Must come before Parse, where group targets are resolved and the tree dimension's name has
    // to be known.
    FVisual.SetTreeDimension(iTreeDimension);
    if (const tables::TStorageItemsFilter* filter = iSelect.ItemsFilter())
      FVisual.AddFilterDates(filter->FilterDates());
  }

  bool Parse(core::TCommand& iCommand) {
    if (!FVisual.Parse(iCommand)) return false;
    // TVisual::Parse does not mark the groups that sum over the tree. Without this call a run with
    // iAll false would leave none of them out, and their values would not clear a row's Empty
    // flag.
    FVisual.LoadTreeSum();
    return true;
  }

  // With iAll false the groups marked as tree sums are left out, so the caller can fill the item
  // values first and run the sums afterwards.
  void Run(tables::TTreeAxisValue& ioRow, tables::TStorageTreeValue& ioValue, bool iAll) override {
    if (FVisual.GroupsCount() == 0) return;
    const dimensions::TTreeItem* treeItem = ioRow.TreeItem();
    const dimensions::TItem* item = treeItem ? treeItem->Item() : nullptr;
    // A row without an item runs with number -1. The number sits in a member because the visual is
    // given its address, not its value.
    FNumber = item ? item->Number() : -1;
    FReference.SetItem(item);
    FVisual.BindRow(&FNumber, ioValue.Doubles.data(), ioValue.Strings.data());
    // Gives the tree-sum groups the row whose Empty flag they clear, and is taken back below so
    // that no pointer to the row outlives this call.
    FVisual.SetTreeRow(&ioRow);
    FVisual.Run(iAll);
    FVisual.SetTreeRow(nullptr);
    FReference.SetItem(nullptr);
  }

private:
  TTreeSelectReference FReference;
  TVisual FVisual;
  std::int32_t FNumber = -1;
};

}  // namespace

namespace {

// A graph parsed from the request's visual lines; null after the parser's error.
template <typename TGraph, typename... TArgs>
std::unique_ptr<TGraph> Parsed(core::TCommand& iCommand, TArgs&&... iArgs) {
  auto visual = std::make_unique<TGraph>(std::forward<TArgs>(iArgs)...);
  if (!visual->Parse(iCommand)) return nullptr;
  return visual;
}

// A factory without state. A table visual is handed out empty, to be filled by Parse or LoadFile;
// the other three kinds are parsed on creation and can therefore come back null.
class TTableFormulas final : public tables::ITableFormulas {
public:
  std::unique_ptr<tables::TTableVisual> NewTableVisual(tables::TTable& iTable) const override {
    return std::make_unique<TTableVisualGraph>(iTable);
  }
  std::unique_ptr<tables::TRecordVisual> NewRecordVisual(tables::TTable& iTable,
                                                         core::TCommand& iCommand) const override {
    return Parsed<TRecordVisualGraph>(iCommand, iTable);
  }
  std::unique_ptr<tables::TRowVisual> NewRowVisual(const tables::TStorageSelect& iSelect,
                                                   core::TCommand& iCommand) const override {
    return Parsed<TRowVisualGraph>(iCommand, iSelect);
  }
  std::unique_ptr<tables::TTreeVisual> NewTreeVisual(const tables::TStorageSelect& iSelect,
                                                     const std::string& iTreeDimension,
                                                     core::TCommand& iCommand) const override {
    return Parsed<TTreeVisualGraph>(iCommand, iSelect, iTreeDimension);
  }
};

}  // namespace

std::shared_ptr<const tables::ITableFormulas> TableFormulas() { return std::make_shared<const TTableFormulas>(); }

// Parses the lines against the table's fields with a temporary visual and returns only the lines
// it accepted, in their order. The table's own graph is not touched, and oText keeps its content
// when parsing fails.
bool ParseTableVisualText(core::TCommand& iCommand, tables::TTable& iTable, std::vector<std::string>& oText) {
  TTableReference reference(iTable);
  TVisual visual(vsTable, &reference);
  if (!visual.Parse(iCommand)) return false;
  oText = visual.Text();
  return true;
}

}  // namespace zelq::formulas
