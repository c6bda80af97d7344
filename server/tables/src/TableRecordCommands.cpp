// The record commands of a table that write over a selection (CREATE, UPDATE, SET TREE,
// DELETE, REFRESH RECORDS) and CHANGE RECORDS, which moves records to other items. Each
// reads the request's lines in order, checks everything, and only then changes records
// through one operation of the table's store (RecordChanges.cpp).
#include <algorithm>
#include <map>

#include "CommandAnswers.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDimension;
using dimensions::TItem;

namespace {

void Answer(TCommand& iCommand, std::int64_t iRecords) {
  iCommand.Statistic().Value("Records", iRecords);
  iCommand.Output().OK();
}

// The value lists of a command (VALUE, FACTOR, DISTRIBUTION, TARGET, COPY): a double field
// is written by one of them only, a text field by one VALUE pair only.
class TChangesReader {
public:
  TChangesReader(TCommand& iCommand, const TTableStorage& iStorage)
      : FCommand(iCommand),
        FStorage(iStorage),
        FDoubleNamed(static_cast<std::size_t>(iStorage.DoublesCount()), 0),
        FStringNamed(static_cast<std::size_t>(iStorage.StringsCount()), 0) {}

  TRecordChanges Changes;

  // iName: VALUE, FACTOR, DISTRIBUTION or TARGET.
  bool ReadList(const std::string& iName, std::string_view iValue) {
    core::TParseValueArray pairs;
    if (!core::ParseFieldValues(FCommand, iValue, pairs)) return false;
    for (const auto& p : pairs) {
      if (const std::int32_t d = FStorage.FindDouble(p.Field); d >= 0) {
        double number = 0.0;
        if (!core::TryTextToFloat(p.Value, number))
          return Fail(FCommand, errors::kValueIsNotANumber, "Number", p.Value);
        if (FDoubleNamed[static_cast<std::size_t>(d)])
          return Fail(FCommand, errors::kFieldAlreadyExists, "Field", p.Field);
        FDoubleNamed[static_cast<std::size_t>(d)] = 1;
        const TStorageDouble pair{d, number};
        if (iName == "VALUE")
          Changes.Doubles.push_back(pair);
        else if (iName == "FACTOR")
          Changes.Factors.push_back(pair);
        else if (iName == "DISTRIBUTION")
          Changes.Distributions.push_back(pair);
        else
          Changes.Targets.push_back(pair);
        continue;
      }
      const std::int32_t s = iName == "VALUE" ? FStorage.FindString(p.Field) : -1;
      if (s < 0) return Fail(FCommand, errors::kFieldNotInTable, "Field", p.Field);
      if (FStringNamed[static_cast<std::size_t>(s)])
        return Fail(FCommand, errors::kFieldAlreadyExists, "Field", p.Field);
      FStringNamed[static_cast<std::size_t>(s)] = 1;
      Changes.Strings.push_back({s, p.Value});
    }
    return true;
  }

  bool ReadCopy(std::string_view iValue) {
    core::TParseCopyArray pairs;
    if (!core::ParseCopyFields(FCommand, iValue, pairs)) return false;
    for (const auto& p : pairs) {
      TStorageCopy copy;
      if (!FindField(p.Field1, copy.String1, copy.Index1) || !FindField(p.Field2, copy.String2, copy.Index2))
        return false;
      auto& named = copy.String1 ? FStringNamed : FDoubleNamed;
      if (named[static_cast<std::size_t>(copy.Index1)])
        return Fail(FCommand, errors::kFieldAlreadyExists, "Field", p.Field1);
      if (copy.String1 == copy.String2 && copy.Index1 == copy.Index2)
        return Fail(FCommand, errors::kSourceDestinationAreEqual, "Field", p.Field1);
      named[static_cast<std::size_t>(copy.Index1)] = 1;
      Changes.Copies.push_back(copy);
    }
    return true;
  }

  // Every double field the command writes must not be one that a link writes.
  bool GuardLinks() const {
    for (std::size_t d = 0; d < FDoubleNamed.size(); ++d) {
      std::string link;
      if (FDoubleNamed[d] && FStorage.Hooks().IsLinkedDouble(FStorage, static_cast<std::int32_t>(d), link)) {
        FCommand.Output().Error(errors::kLinkIsActive);
        FCommand.Output().Value("Double", FStorage.Doubles()[d].Name);
        FCommand.Output().Value("Link", link);
        return false;
      }
    }
    return true;
  }

private:
  bool FindField(const std::string& iName, bool& oString, std::int32_t& oIndex) {
    oIndex = FStorage.FindDouble(iName);
    oString = oIndex < 0;
    if (oString) oIndex = FStorage.FindString(iName);
    return oIndex >= 0 || Fail(FCommand, errors::kFieldNotInTable, "Field", iName);
  }

  TCommand& FCommand;
  const TTableStorage& FStorage;
  std::vector<char> FDoubleNamed;
  std::vector<char> FStringNamed;
};

// The VISUAL lines of a command: its own formula graph. The formula engine (the table
// list's record visual factory) parses them into the TRecordVisual that runs on every
// record the command writes; a server without one refuses them.
class TCommandVisual {
public:
  bool ReadLine(const std::string& iName) {
    if (iName.rfind("VISUAL", 0) != 0) return false;
    if (FFirst.empty()) FFirst = iName;
    return true;
  }
  // Null when the command brings no visual; false after the error.
  bool Make(TCommand& iCommand, TTable& iTable, std::unique_ptr<TRecordVisual>& oVisual) const {
    oVisual.reset();
    if (FFirst.empty()) return true;
    const TTableList* list = TableListOf(iTable.Database());
    if (!list || !list->Formulas()) return Fail(iCommand, errors::kNotImplemented, "Parameter", FFirst);
    oVisual = list->Formulas()->NewRecordVisual(iTable, iCommand);
    return oVisual != nullptr;
  }

private:
  std::string FFirst;
};

std::int64_t MaxCreateRecords(TCommand& iCommand) {
  return iCommand.HasContext() ? iCommand.Context().ModelSettings().MaxCreateRecords() : core::kDefaultMaxCreateRecords;
}

// The item numbers each level of a prepared items filter creates: the items of the level's
// dimension that the filter passes (every item where it names none), ascending. Filters
// that contradict each other leave a level empty, and then nothing is created. False
// after the error when the combinations are more than one command may create.
bool CreationLevels(TCommand& iCommand, const std::vector<TDimension*>& iDimensions, const TStorageItemsFilter& iItems,
                    std::vector<std::vector<std::int32_t>>& oLevels, std::int64_t& oCombinations) {
  oLevels.assign(iDimensions.size(), {});
  oCombinations = iDimensions.empty() ? 0 : 1;
  for (std::size_t l = 0; l < iDimensions.size(); ++l) {
    if (!iDimensions[l]) {
      oCombinations = 0;
      return true;
    }
    const TFilterList& list = iItems.List(static_cast<std::int32_t>(l));
    const auto& items = iDimensions[l]->Items();
    for (std::int32_t i = 0; i < items.Count(); ++i) {
      const std::int32_t n = items.Item(i)->Number();
      if (list.CheckNumber(n)) oLevels[l].push_back(n);
    }
    std::sort(oLevels[l].begin(), oLevels[l].end());
  }
  const std::int64_t limit = MaxCreateRecords(iCommand);
  for (const auto& level : oLevels) {
    if (level.empty()) {
      oCombinations = 0;
      return true;
    }
  }
  for (const auto& level : oLevels) {
    if (__builtin_mul_overflow(oCombinations, static_cast<std::int64_t>(level.size()), &oCombinations) ||
        oCombinations > limit) {
      iCommand.Output().Error(errors::kTooManyRecords);
      iCommand.Output().Value("Maximum", limit);
      return false;
    }
  }
  return true;
}

// Creates every combination a filter selects (after the checks): "Records", "NewRecords".
void CreateFromFilter(TCommand& iCommand, TTable& iTable, const std::vector<TDimension*>& iDimensions,
                      TStorageItemsFilter& ioItems, const TRecordChanges& iChanges, TRecordVisual* iVisual) {
  std::int64_t records = 0, created = 0;
  ioItems.CheckAttributeDimensions();
  if (ioItems.Valid()) {
    ioItems.LoadAndOptimize();
    if (!ioItems.SelectsNothing()) {
      std::vector<std::vector<std::int32_t>> levels;
      std::int64_t combinations = 0;
      if (!CreationLevels(iCommand, iDimensions, ioItems, levels, combinations)) return;
      TRecordSelection selection{ioItems, nullptr, {}, true};
      if (combinations > 0) records = iTable.Storage().CreateRecords(levels, selection, iChanges, iVisual, created);
    }
  }
  iCommand.Statistic().Value("Records", records);
  iCommand.Statistic().Value("NewRecords", created);
  iCommand.Output().OK();
}

// Each line in the request's order until iLine answers false.
template <typename F>
void EachLine(TCommand& iCommand, F&& iLine) {
  for (const core::TArgument& argument : core::TArguments(iCommand))
    if (!iLine(std::string(argument.Name), std::string(argument.Value))) return;
}

}  // namespace

void TTable::CreateRecords(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    TChangesReader reader(iCommand, FStorage);
    TCommandVisual visual;
    bool ok = true;
    EachLine(iCommand, [&](const std::string& iName, const std::string& iValue) {
      bool handled = false;
      if (iName == "ADD")
        reader.Changes.Add = core::UpperTrim(iValue) == "TRUE";
      else if (iName == "VALUE" || iName == "FACTOR" || iName == "DISTRIBUTION" || iName == "TARGET")
        ok = reader.ReadList(iName, iValue);
      else if (!visual.ReadLine(iName))
        ok = ReadSelectionLine(iCommand, items, nullptr, iName, iValue, handled);
      return ok;
    });
    if (!ok) return;
    std::unique_ptr<TRecordVisual> run;
    if (!visual.Make(iCommand, *this, run)) return;
    // Every field a created record receives is guarded, the spread ones as well.
    if (!reader.GuardLinks()) return;
    CreateFromFilter(iCommand, *this, dims, items, reader.Changes, run.get());
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableCreateRecords);
  }
}

void TTable::UpdateRecords(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    TStorageFieldsFilter fields(iCommand, FStorage, dims);
    TChangesReader reader(iCommand, FStorage);
    TCommandVisual visual;
    bool ok = true;
    EachLine(iCommand, [&](const std::string& iName, const std::string& iValue) {
      bool handled = false;
      if (iName == "ADD")
        reader.Changes.Add = core::UpperTrim(iValue) == "TRUE";
      else if (iName == "COPY")
        ok = reader.ReadCopy(iValue);
      else if (iName == "VALUE" || iName == "FACTOR" || iName == "DISTRIBUTION" || iName == "TARGET")
        ok = reader.ReadList(iName, iValue);
      else if (!visual.ReadLine(iName))
        ok = ReadSelectionLine(iCommand, items, &fields, iName, iValue, handled);
      return ok;
    });
    if (!ok) return;
    items.CheckAttributeDimensions();
    std::unique_ptr<TRecordVisual> run;
    if (!visual.Make(iCommand, *this, run)) return;
    if (!reader.GuardLinks()) return;
    TRecordSelection selection{items, &fields, {}, false};
    Answer(iCommand, FStorage.UpdateRecords(selection, reader.Changes, run.get()));
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableUpdateRecords);
  }
}

void TTable::SetTreeRecords(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    TChangesReader reader(iCommand, FStorage);
    std::vector<TItem*> slots(dims.size(), nullptr);
    std::vector<char> marked(dims.size(), 0);
    bool create = false;
    std::int32_t offset = 0;
    if (const int at = iCommand.Input().IndexOfName("DATEOFFSET", 1); at >= 0)
      if (!core::TryTextToInt(core::Trim(core::LineValue(iCommand.Input()[at])), offset)) offset = 0;
    auto level = [&](const TDimension* iDimension) {
      const auto it = std::find(dims.begin(), dims.end(), iDimension);
      return it == dims.end() ? -1 : static_cast<std::int32_t>(it - dims.begin());
    };
    auto placeItem = [&](TItem* iItem) {
      const std::int32_t l = level(iItem->Dimension());
      if (l < 0)
        return iItem->Dimension()->IsDateTime() ||
               Fail(iCommand, errors::kDimensionNotInTable, "Dimension", iItem->Dimension()->Name());
      if (!iItem->Dimension()->Items().CheckPermission(iCommand.User().get(), iItem))
        return Fail(iCommand, errors::kNoPermission, "Item", iItem->Name());
      TItem*& slot = slots[static_cast<std::size_t>(l)];
      if (marked[static_cast<std::size_t>(l)] || (slot && slot != iItem))
        return Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", iItem->Dimension()->Name());
      slot = iItem;
      TItem* placed = iItem->Dimension()->IsDateMain() ? DimensionList().OffsetItem(iItem, offset) : iItem;
      return items.AddItems(core::TIdentifierArray{placed});
    };
    auto placeSum = [&](dimensions::TTreeSum* iSum) {
      TDimension* dimension = iSum->Tree()->Dimension();
      const std::int32_t l = level(dimension);
      if (l < 0)
        return dimension->IsDateTime() || Fail(iCommand, errors::kDimensionNotInTable, "Dimension", dimension->Name());
      if (slots[static_cast<std::size_t>(l)])
        return Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", dimension->Name());
      marked[static_cast<std::size_t>(l)] = 1;
      core::TIdentifierArray under;
      iSum->GetItems(under);
      return items.AddItems(under);
    };
    bool ok = true;
    EachLine(iCommand, [&](const std::string& iName, const std::string& iValue) {
      if (iName == "ADD") {
        reader.Changes.Add = core::UpperTrim(iValue) == "TRUE";
      } else if (iName == "CREATE") {
        create = core::UpperTrim(iValue) == "TRUE";
      } else if (iName == "VALUE" || iName == "FACTOR" || iName == "DISTRIBUTION" || iName == "TARGET") {
        ok = reader.ReadList(iName, iValue);
      } else if (iName == "ITEM") {
        core::TParseArray paths;
        core::ParseDotCommaList(iValue, paths);
        for (const auto& path : paths) {
          if (!ok) break;
          if (path.size() == 2) {
            TItem* item = nullptr;
            ok = DimensionList().ParseItem(iCommand, path, item) && placeItem(item);
          } else if (path.size() == 3) {
            dimensions::TTreeSum* sum = nullptr;
            ok = DimensionList().ParseTreeSum(iCommand, path, sum) && placeSum(sum);
          } else {
            iCommand.Output().Error(errors::kInvalidItem);
            ok = false;
          }
        }
      } else if (iName == "SUBTABLE" && !core::Trim(iValue).empty()) {
        const TSubtable* subtable = FSubtables.Find(iValue);
        if (!subtable) return ok = Fail(iCommand, errors::kNotFound, "Subtable", iValue);
        for (const auto& f : subtable->Filters().Filters())
          for (std::int32_t n : f->Numbers)
            if (TItem* item = f->Dimension->Items().FindItemNumber(n); item && ok) ok = placeItem(item);
      }
      return ok;
    });
    if (!ok) return;
    for (std::size_t l = 0; l < dims.size(); ++l)
      if (!slots[l] && !marked[l]) {
        Fail(iCommand, errors::kDimensionIsMissing, "Dimension", dims[l] ? dims[l]->Name() : std::string());
        return;
      }
    if (!reader.GuardLinks()) return;
    if (create) {
      CreateFromFilter(iCommand, *this, dims, items, reader.Changes, nullptr);
      return;
    }
    TStorageFieldsFilter fields(iCommand, FStorage, dims);
    TRecordSelection selection{items, &fields, {}, false};
    Answer(iCommand, FStorage.UpdateRecords(selection, reader.Changes, nullptr));
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableSetTreeRecords);
  }
}

namespace {

// The selection lines of DELETE and REFRESH RECORDS (others are not theirs and pass).
bool ReadFullSelection(TCommand& iCommand, TTable& iTable, TStorageItemsFilter& ioItems,
                       TStorageFieldsFilter& ioFields) {
  bool ok = true;
  EachLine(iCommand, [&](const std::string& iName, const std::string& iValue) {
    bool handled = false;
    ok = iTable.ReadSelectionLine(iCommand, ioItems, &ioFields, iName, iValue, handled);
    return ok;
  });
  if (ok) ioItems.CheckAttributeDimensions();
  return ok;
}

// DELETE and REFRESH RECORDS: the full selection, one operation of the store over it.
template <typename F>
void OnFullSelection(TCommand& iCommand, TTable& iTable, core::TUnexpectedID iID, F&& iWork) {
  try {
    const std::vector<TDimension*> dims = iTable.Dimensions();
    TStorageItemsFilter items(iCommand, iTable.DimensionList(), dims);
    TStorageFieldsFilter fields(iCommand, iTable.Storage(), dims);
    if (!ReadFullSelection(iCommand, iTable, items, fields)) return;
    TRecordSelection selection{items, &fields, {}, false};
    Answer(iCommand, iWork(selection));
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

}  // namespace

void TTable::DeleteRecords(TCommand& iCommand) {
  // A table that a derivation feeds is refused before: no record here is a derived one.
  OnFullSelection(iCommand, *this, core::ueTableDeleteRecords,
                  [&](TRecordSelection& iSelection) { return FStorage.DeleteRecords(iSelection, false, nullptr); });
}

void TTable::RefreshRecords(TCommand& iCommand) {
  OnFullSelection(iCommand, *this, core::ueTableRefreshRecords,
                  [&](TRecordSelection& iSelection) { return FStorage.RefreshRecords(iSelection); });
}

namespace {

// Whether a subtable lets an item of a table dimension through (it names none of that
// dimension's family, or the item's own, or the one the item falls into).
bool SubtablePasses(const TSubtable* iSubtable, dimensions::TDimensionList& iList,
                    const std::vector<TDimension*>& iDimensions, std::size_t iLevel, const TItem* iItem) {
  if (!iSubtable) return true;
  for (const auto& f : iSubtable->Filters().Filters()) {
    if (f->Numbers.empty() || FindDimensionAndDateTime(iDimensions, f->Dimension) != static_cast<std::int32_t>(iLevel))
      continue;
    const std::int32_t n =
        f->Dimension == iItem->Dimension() ? iItem->Number() : iList.ConvertItemNumber(iItem, f->Dimension);
    if (n < 0 || !f->Has(n)) return false;
  }
  return true;
}

}  // namespace

void TTable::ChangeRecords(TCommand& iCommand) {
  std::vector<TTakenRecord> taken;
  std::vector<TStorageDouble> doubles;
  std::vector<TStorageString> strings;
  std::vector<std::int32_t> key;
  TStorageValues old;
  try {
    const std::vector<TDimension*> dims = Dimensions();
    dimensions::TDimensionList& list = DimensionList();
    TStorageItemsFilter items(iCommand, list, dims);
    TStorageFieldsFilter fields(iCommand, FStorage, dims);
    TChangesReader reader(iCommand, FStorage);
    dimensions::TChangeArray changes;
    const TSubtable* subtable = nullptr;
    std::int32_t offset = 0;
    bool ok = true;
    EachLine(iCommand, [&](const std::string& iName, const std::string& iValue) {
      bool handled = false;
      if (iName == "ADD") {
        reader.Changes.Add = core::UpperTrim(iValue) == "TRUE";
      } else if (iName == "CHANGE") {
        const std::size_t before = changes.size();
        ok = list.ParseChanges(iCommand, iValue, changes);
        for (std::size_t c = before; c < changes.size() && ok; ++c) {
          const auto at = std::find(dims.begin(), dims.end(), changes[c].Dimension);
          if (at == dims.end())
            ok = Fail(iCommand, errors::kDimensionNotInTable, "Dimension", changes[c].Dimension->Name());
          changes[c].Index = static_cast<std::int32_t>(at - dims.begin());
        }
      } else if (iName == "DATEOFFSET") {
        if (!core::TryTextToInt(core::Trim(iValue), offset)) offset = 0;
      } else if (iName == "VALUE" || iName == "FACTOR") {
        ok = reader.ReadList(iName, iValue);
      } else {
        ok = ReadSelectionLine(iCommand, items, &fields, iName, iValue, handled, &subtable);
      }
      return ok;
    });
    if (!ok) return;
    items.CheckAttributeDimensions();
    if (!reader.GuardLinks()) return;
    std::int32_t dateLevel = -1;
    for (std::size_t l = 0; l < dims.size() && dateLevel < 0 && offset != 0; ++l)
      if (dims[l] && dims[l]->IsDateMain()) dateLevel = static_cast<std::int32_t>(l);
    if (changes.empty() && dateLevel < 0) {
      Answer(iCommand, 0);
      return;
    }
    // A dimension whose records move from one named item takes its records from that item
    // alone, whatever else the request's filter named for it.
    TRecordSelection selection{items, &fields, std::vector<std::int32_t>(dims.size(), -1), false};
    for (std::size_t l = 0; l < dims.size(); ++l) {
      const TItem* only = nullptr;
      int named = 0;
      for (const auto& c : changes)
        if (c.Index == static_cast<std::int32_t>(l) && c.Old) {
          only = c.Old;
          ++named;
        }
      if (named == 1)
        selection.Fixed[l] = SubtablePasses(subtable, list, dims, l, only) ? only->Number() : kFixedNothing;
    }
    for (const auto& c : changes)
      for (const TItem* item : {c.Old, c.New})
        if (item && !c.Dimension->Items().CheckPermission(iCommand.User().get(), item)) {
          Fail(iCommand, errors::kNoPermission, "Item", item->Name());
          return;
        }
    // What the records carry to their new items: every field but those a link writes (a
    // moved record takes those from its links as any new record does).
    std::vector<char> linked(static_cast<std::size_t>(FStorage.DoublesCount()), 0);
    for (std::int32_t d = 0; d < FStorage.DoublesCount(); ++d) {
      std::string link;
      linked[static_cast<std::size_t>(d)] = FStorage.Hooks().IsLinkedDouble(FStorage, d, link);
    }
    std::map<std::int32_t, std::int32_t> shifted;  // date item number -> the one offset away
    auto shift = [&](std::int32_t iNumber) {
      auto [at, fresh] = shifted.try_emplace(iNumber, iNumber);
      if (fresh)
        if (TItem* item = dims[static_cast<std::size_t>(dateLevel)]->Items().FindItemNumber(iNumber))
          at->second = list.OffsetItem(item, offset)->Number();
      return at->second;
    };
    const std::int64_t moved = FStorage.DeleteRecords(selection, false, &taken);
    // Last to first, each dropped from the list once stored: the list only shrinks.
    while (!taken.empty()) {
      TTakenRecord& record = taken.back();
      doubles.clear();
      strings.clear();
      for (std::size_t d = 0; d < record.Values.Doubles.size(); ++d)
        if (!linked[d]) doubles.push_back({static_cast<std::int32_t>(d), record.Values.Doubles[d]});
      for (const auto& f : reader.Changes.Factors)
        for (auto& p : doubles)
          if (p.Index == f.Index) p.Value *= f.Value;
      for (const auto& v : reader.Changes.Doubles)
        for (auto& p : doubles)
          if (p.Index == v.Index) p.Value = v.Value;
      for (std::size_t s = 0; s < record.Values.Strings.size(); ++s)
        strings.push_back({static_cast<std::int32_t>(s), record.Values.Strings[s]});
      for (const auto& v : reader.Changes.Strings) strings[static_cast<std::size_t>(v.Index)].Value = v.Value;
      key = record.Items;
      for (const auto& c : changes)
        if (!c.Old || key[static_cast<std::size_t>(c.Index)] == c.Old->Number())
          key[static_cast<std::size_t>(c.Index)] = c.New->Number();
      if (dateLevel >= 0) key[static_cast<std::size_t>(dateLevel)] = shift(key[static_cast<std::size_t>(dateLevel)]);
      TStorageRecord place;
      // The links learn what changed where the record landed (a record met there included).
      const bool isNew = FStorage.SetRecord(key, doubles, strings, reader.Changes.Add, &old, &place);
      // Stored: from here on a failure keeps the record where it went.
      taken.pop_back();
      FStorage.AfterSetTableRecord(nullptr, key, &old, place, isNew);
    }
    Answer(iCommand, moved);
  } catch (const std::exception& e) {
    // What was taken out and not yet stored again goes back under its own items, added to
    // whatever a moved record left there, so that no value is lost.
    try {
      while (!taken.empty()) {
        TTakenRecord& record = taken.back();
        doubles.clear();
        strings.clear();
        for (std::size_t d = 0; d < record.Values.Doubles.size(); ++d)
          doubles.push_back({static_cast<std::int32_t>(d), record.Values.Doubles[d]});
        for (std::size_t s = 0; s < record.Values.Strings.size(); ++s)
          strings.push_back({static_cast<std::int32_t>(s), record.Values.Strings[s]});
        key = record.Items;
        taken.pop_back();
        FStorage.SetTableRecord(key, doubles, strings, true);
      }
    } catch (...) {
    }
    iCommand.UnexpectedError(e.what(), core::ueTableChangeRecords);
  }
}

}  // namespace zelq::tables
