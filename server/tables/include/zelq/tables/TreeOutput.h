#pragma once
// The tree-shaped outputs of a table: CONSOLIDATE TREE (values per tree row: the records of
// every item consolidated, then carried up to the sums above with the factors on the way)
// and SHOW TABLE TREE (the rows of a tree whose items occur in the table's records).
//
// A sum's value is the sum over the items below it of the item's value times the factors
// from that item up to, not including, the sum: a sum's own factor applies only above it.
//
// The records are read once: each record that passes the filters adds its values into the
// slot of its item in a dense array (one slot per distinct item of the tree below the
// axis's sum); the rows then take their item's slot and roll up along the axis. Large
// stores whose first level is the tree's dimension are read by several threads, each over
// whole runs of items, so that every slot sees its records in the same order and the rows
// equal those of one thread bit for bit.
//
// Owner and threads: made and run by one command under the database's read lock.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "zelq/tables/Storage.h"
#include "zelq/tables/TreeAxis.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
class TDimensionList;
}  // namespace zelq::dimensions

namespace zelq::tables {

class TStorageItemsFilter;
class TStorageFieldsFilter;
class TStorageSelect;

// One value column of a tree output.
struct TTreeColumn {
  bool IsString = false;
  std::int32_t Field = -1;  // the store's field; -1 for a calculated column (0 or empty)
  TRule Rule = ruSum;
  // An item counter (ruCountItems on a dimension): the store level whose distinct items are
  // counted, and the dimension they are converted into first (null: as stored).
  std::int32_t CounterLevel = -1;
  const dimensions::TDimension* CounterConvert = nullptr;
  std::string Caption;
  double Division = 1.0;
  // A grouped column: whether a record (its key) contributes; empty: every record does.
  std::function<bool(const std::int32_t*)> Groups;
};

// The values of one axis row, by column kind.
struct TStorageTreeValue {
  std::vector<double> Doubles;
  std::vector<std::string> Strings;
};

// The formula graph of a tree output, made by the formula layer from the request's visual
// lines: its field names are the output columns' captions and the tree dimension's name.
class TTreeVisual {
public:
  virtual ~TTreeVisual() = default;
  // Computes one axis row in place: an item row with iAll, a sum row without (its tree-sum
  // groups are passed over, so the sum keeps what its items carried up). A tree-sum group
  // that writes a value clears the row's Empty.
  virtual void Run(TTreeAxisValue& ioRow, TStorageTreeValue& ioValue, bool iAll) = 0;
};

// Where the walk of the records may look and what it adds up.
struct TTreeSource {
  const TStorage* Storage = nullptr;
  const std::vector<dimensions::TDimension*>* Dimensions = nullptr;  // the store's, in store order
  const dimensions::TDimensionList* DimensionList = nullptr;
  TStorageItemsFilter* ItemsFilter = nullptr;          // prepared (LoadAndOptimize done)
  const TStorageFieldsFilter* FieldsFilter = nullptr;  // may be null
  std::int32_t Level = 0;                              // the store level of the tree's dimension
  const dimensions::TDimension* TreeDimension = nullptr;
};

// The distinct items (numbers in the tree's dimension, ascending) of the passing records.
std::vector<std::int32_t> OccurringTreeItems(const TTreeSource& iSource);

// The values of the slots side by side: slot s's doubles from Numbers[s x Doubles] on, its
// texts from Texts[s x Strings] on, and whether some record reached it.
struct TTreeSlots {
  std::size_t Doubles = 0, Strings = 0;
  std::vector<double> Numbers;
  std::vector<std::string> Texts;
  std::vector<char> Found;
  // Copies slot s's values into a row's (sized alike).
  void CopyTo(std::size_t iSlot, TStorageTreeValue& ioValue) const {
    std::copy_n(Numbers.begin() + static_cast<std::ptrdiff_t>(iSlot * Doubles), Doubles, ioValue.Doubles.begin());
    std::copy_n(Texts.begin() + static_cast<std::ptrdiff_t>(iSlot * Strings), Strings, ioValue.Strings.begin());
  }
  // Moves slot s's values into a value of its own.
  void Take(std::size_t iSlot, TStorageTreeValue& oValue) {
    oValue.Doubles.assign(Numbers.begin() + static_cast<std::ptrdiff_t>(iSlot * Doubles),
                          Numbers.begin() + static_cast<std::ptrdiff_t>((iSlot + 1) * Doubles));
    oValue.Strings.assign(std::make_move_iterator(Texts.begin() + static_cast<std::ptrdiff_t>(iSlot * Strings)),
                          std::make_move_iterator(Texts.begin() + static_cast<std::ptrdiff_t>((iSlot + 1) * Strings)));
  }
};

// Consolidates the passing records per item of iItems (ascending numbers of the tree's
// dimension) into one slot per item, in that order. iThreads allows several threads (used
// for large stores only).
void ConsolidateTreeSlots(const TTreeSource& iSource, const std::vector<std::int32_t>& iItems,
                          const std::vector<TTreeColumn>& iColumns, bool iThreads, TTreeSlots& oSlots,
                          bool* oParallel = nullptr);
// The same, one value per item in oValues and in oFound whether some record reached it.
void ConsolidateTreeItems(const TTreeSource& iSource, const std::vector<std::int32_t>& iItems,
                          const std::vector<TTreeColumn>& iColumns, bool iThreads,
                          std::vector<TStorageTreeValue>& oValues, std::vector<char>& oFound,
                          bool* oParallel = nullptr);

// Carries the values of the rows up the axis (the rows' Empty flags included): every
// non-empty item row adds its numbers, times the factors on the way, to each sum above it,
// and its texts by the text sum ("..." once). Each row hands its total one level up, so the
// cost is linear in the rows whatever the depth (a sum adds its rows' totals, not every item
// below it one by one: with factors other than powers of two, or values that are not exact
// binary fractions, the last bit of a sum may differ from adding item by item).
void CarryTreeValues(TTreeAxis& ioAxis, std::vector<TStorageTreeValue>& ioValues);

// The text sum of the consolidation: the first non-empty text, then "..." once.
void AddTreeText(std::string& ioText, const std::string& iValue);

}  // namespace zelq::tables
