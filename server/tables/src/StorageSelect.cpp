/*
 * Turns the lines of a command into the list of columns to read or add up from a stored table.
 * ReadLine passes the lines it knows to AddDimension, AddField, AddGroup or AddCalc; these, like
 * the CreateAll methods, end in AddSelect, which numbers the new select and keeps it in FList. A
 * select may carry groups, sorted item lists per dimension, and MatchGroups then decides whether a
 * row's key belongs to the column. CreateDateGroups works on the finished selects and the filled
 * items filter, so both must be read before it. CopyToNewStorage and AssignAndPack rely on the
 * NewStorageIndex and NewActive values being set beforehand.
 */
#include "zelq/tables/StorageSelect.h"

#include <algorithm>

#include "CommandAnswers.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/ItemsFilter.h"

namespace zelq::tables {

using core::TCommand;
using dimensions::TDateCalc;
using dimensions::TDimension;
using dimensions::TItem;

namespace {

}  // namespace

// ---- TSelectGroup ----

bool TSelectGroup::FindItem(std::int32_t iNumber, std::int32_t& oIndex) const {
  // Items is kept sorted by item number, which this binary search relies on. When the number is
  // absent, oIndex still receives the position where it belongs, and AddItem inserts there.
  const auto at = std::lower_bound(Items.begin(), Items.end(), iNumber,
                                   [](const TItem* i, std::int32_t n) { return i->Number() < n; });
  oIndex = static_cast<std::int32_t>(at - Items.begin());
  return at != Items.end() && (*at)->Number() == iNumber;
}

void TSelectGroup::AddItem(const TItem* iItem) {
  std::int32_t at = 0;
  // An item whose number is already present is skipped, so numbers stay unique. With items 3 and 7
  // held, adding 5 finds index 1 and gives 3, 5, 7.
  if (!FindItem(iItem->Number(), at)) Items.insert(Items.begin() + at, iItem);
}

// ---- TSelect ----

bool TSelect::HasDateGroup() const {
  // CreateDateGroups asks this to leave alone the columns that already have their own dates. An
  // empty date group does not count as one.
  if (!IsGroup) return false;
  return std::any_of(Groups.begin(), Groups.end(),
                     [](const TSelectGroup& g) { return g.Dimension->IsDateMain() && g.Count() > 0; });
}

bool TSelect::FindDimension(const TDimension* iDimension, std::int32_t& oIndex) const {
  // Groups are ordered by dimension number, but a hit needs the very same dimension object. On a
  // miss oIndex is the insertion point for AddDimension.
  const auto at = std::lower_bound(Groups.begin(), Groups.end(), iDimension->Number(),
                                   [](const TSelectGroup& g, std::int32_t n) { return g.Dimension->Number() < n; });
  oIndex = static_cast<std::int32_t>(at - Groups.begin());
  return at != Groups.end() && at->Dimension == iDimension;
}

std::int32_t TSelect::AddDimension(TDimension* iDimension) {
  std::int32_t at = 0;
  if (FindDimension(iDimension, at)) return at;
  TSelectGroup group;
  group.Dimension = iDimension;
  // Index is the key level that serves this dimension and is negative when the table has none.
  // Convert is set when that level holds a different dimension, so a key number must be translated
  // before it can be compared with the group's items.
  group.Index = FindDimensionAndDateTime(StorageSelect->Dimensions(), iDimension);
  group.Convert = group.Index >= 0 && StorageSelect->Dimensions()[static_cast<std::size_t>(group.Index)] != iDimension;
  Groups.insert(Groups.begin() + at, std::move(group));
  return at;
}

void TSelect::AddItem(const TItem* iItem) {
  // The index is used at once, because inserting a dimension with a lower number later would shift
  // it.
  Groups[static_cast<std::size_t>(AddDimension(iItem->Dimension()))].AddItem(iItem);
}

bool TSelect::AddItemWithFilter(const TItem* iItem) {
  // The item joins the column's group and the shared items filter as well, so that the filter also
  // covers the rows this column wants. Without a filter there is nothing to extend and the call
  // succeeds.
  AddItem(iItem);
  TStorageItemsFilter* filter = StorageSelect->ItemsFilter();
  if (!filter) return true;
  core::TIdentifierArray one{const_cast<TItem*>(iItem)};
  return filter->AddItems(one);
}

// iKey holds one item number per storage level. A row has to match each group, but within a group
// one item is enough: with items 3 and 5 of one dimension and item 7 of another, the numbers 5 and
// 7 match while 5 and 8 do not. An ungrouped select without groups matches any key.
bool TSelect::MatchGroups(const std::int32_t* iKey) const {
  // A grouped column whose every named item was dropped matches nothing, never everything.
  if (IsGroup && Groups.empty()) return false;
  const auto& dimensions = StorageSelect->Dimensions();
  for (const TSelectGroup& g : Groups) {
    // A dimension outside the table has no level in the key to test, so the row is rejected.
    if (g.Index < 0) return false;
    std::int32_t number = iKey[g.Index];
    if (g.Convert) {
      // The key number belongs to the level's own dimension, so the item is looked up there and
      // then converted to the group's dimension. A number without an item becomes -1.
      const TItem* item = dimensions[static_cast<std::size_t>(g.Index)]->Items().FindItemNumber(number);
      number = item ? StorageSelect->DimensionList().ConvertItemNumber(item, g.Dimension) : -1;
    }
    if (!g.HasNumber(number)) return false;
  }
  return true;
}

// ---- TStorageSelect ----

TStorageSelect::TStorageSelect(TCommand& iCommand, const TStorage& iStorage, std::vector<TDimension*> iDimensions,
                               dimensions::TDimensionList& iDimensionList, TStorageItemsFilter* iItemsFilter)
    : FCommand(iCommand),
      FStorage(iStorage),
      FDimensions(std::move(iDimensions)),
      FDimensionList(iDimensionList),
      FItemsFilter(iItemsFilter) {}

TStorageSelect::~TStorageSelect() = default;

TSelect& TStorageSelect::AddSelect(TSelectKind iKind, std::int32_t iStorageIndex, std::int32_t iCounterIndex,
                                   std::string iName, std::string iCaption, std::string iFormat, double iDivision,
                                   TRule iRule, TDimension* iConvert, std::int32_t iDateOffset, TDateCalc iDateCalc,
                                   const core::TIdentifierArray& iGroupItems) {
  auto select = std::make_unique<TSelect>();
  TSelect& s = *select;
  // The owner must be set before the group items are added below, since TSelect::AddDimension
  // reads the table's dimensions through it.
  s.StorageSelect = this;
  s.Kind = iKind;
  // Index counts over all kinds, KindIndex within one kind. Starting from an empty list, a
  // dimension, a double and another dimension get Index 0, 1, 2 and KindIndex 0, 0, 1.
  s.Index = Count();
  std::int32_t& kindCount = iKind == skDimension ? FDimensionsCount : iKind == skDouble ? FDoublesCount : FStringsCount;
  s.KindIndex = kindCount++;
  s.StorageIndex = iStorageIndex;
  s.CounterIndex = iCounterIndex;
  s.Name = std::move(iName);
  s.Caption = std::move(iCaption);
  s.Format = std::move(iFormat);
  s.Division = iDivision;
  s.Rule = iRule;
  s.DateOffset = iDateOffset;
  s.DateCalc = iDateCalc;
  // No conversion is needed when the requested dimension is the one the level already stores, so
  // Convert stays null then. The range check comes first because calculated columns pass -1 as
  // their storage index.
  const bool ownLevel = iConvert && iStorageIndex >= 0 &&
                        iStorageIndex < static_cast<std::int32_t>(FDimensions.size()) &&
                        FDimensions[static_cast<std::size_t>(iStorageIndex)] == iConvert;
  s.Convert = ownLevel ? nullptr : iConvert;
  for (core::TIdentifier* i : iGroupItems) s.AddItem(static_cast<TItem*>(i));
  if (!iGroupItems.empty()) s.IsGroup = true;
  // Only the pointer moves into the list, so the reference s still names the same select when it
  // is returned.
  FList.push_back(std::move(select));
  return s;
}

// Returns the storage level, or a negative value once the error is written to the command; callers
// just pass the failure on.
std::int32_t TStorageSelect::ParseDimension(TDimension* iDimension) const {
  const std::int32_t level = FindDimensionAndDateTime(FDimensions, iDimension);
  if (level < 0) Fail(FCommand, errors::kDimensionNotInTable, "Dimension", iDimension->Name());
  return level;
}

bool TStorageSelect::AddDimension(std::string_view iText) {
  core::TIdentifierOutputArray outputs;
  if (!FDimensionList.ParseIdentifiersOutput(FCommand, iText, outputs)) return false;
  return AddDimension(outputs);
}

// Stops at the first dimension the table lacks, with the selects before it already added. The
// dimension is also given as conversion target, which matters when another dimension's level
// serves it.
bool TStorageSelect::AddDimension(const core::TIdentifierOutputArray& iDimensions) {
  for (const core::TIdentifierOutput& o : iDimensions) {
    auto* dimension = static_cast<TDimension*>(o.Identifier);
    const std::int32_t level = ParseDimension(dimension);
    if (level < 0) return false;
    AddSelect(skDimension, level, -1, dimension->Name(), o.Caption, o.Format, 1.0, ruSet, dimension, 0,
              dimensions::dcNone, {});
    FLastDimension = dimension;
  }
  return true;
}

bool TStorageSelect::AddDimension(TDimension* iDimension, std::string_view iFormat) {
  // A single dimension takes the list route too, so the level check and FLastDimension are handled
  // in one place. Its name serves as caption.
  core::TIdentifierOutputArray one{{iDimension, iDimension->Name(), std::string(iFormat)}};
  return AddDimension(one);
}

bool TStorageSelect::AddFieldPath(const core::TStringArray& iPath, TRule iRule, std::int32_t iDateOffset,
                                  TDateCalc iDateCalc, const core::TIdentifierArray& iGroupItems) {
  // A path is a name with an optional caption and an optional division. The parts Amount, Turnover
  // and 1000 select the field Amount, shown as Turnover, with the division read from 1000.
  if (iPath.empty() || iPath.size() > 3) return Fail(FCommand, errors::kInvalidName);
  const std::string& name = iPath[0];
  const std::string caption = iPath.size() > 1 ? iPath[1] : std::string();
  double division = 1.0;
  if (!core::ParseDivision(FCommand, iPath.size() > 2 ? iPath[2] : std::string("1"), division)) return false;
  auto captionOr = [&](const std::string& iStored) { return caption.empty() ? iStored : caption; };
  // Numeric fields are tried first, then string fields. ruCountItems skips the numeric ones and
  // may end at a dimension instead, whose items are to be counted.
  std::int32_t index = iRule == ruCountItems ? -1 : FStorage.FindDouble(name);
  if (index >= 0) {
    const std::string& stored = FStorage.Doubles()[static_cast<std::size_t>(index)].Name;
    AddSelect(skDouble, index, -1, stored, captionOr(stored), {}, division, iRule, nullptr, iDateOffset, iDateCalc,
              iGroupItems);
    return true;
  }
  index = FStorage.FindString(name);
  if (index >= 0) {
    const std::string& stored = FStorage.Strings()[static_cast<std::size_t>(index)].Name;
    // A string column keeps division 1.0 whatever the path says, though a division text that does
    // not parse has already failed above.
    AddSelect(skString, index, -1, stored, captionOr(stored), {}, 1.0, iRule, nullptr, iDateOffset, iDateCalc,
              iGroupItems);
    return true;
  }
  if (iRule == ruCountItems) {
    TDimension* dimension = FDimensionList.FindDimension(core::Trim(name));
    const std::int32_t level = dimension ? FindDimensionAndDateTime(FDimensions, dimension) : -1;
    if (level >= 0) {
      // For a counter the storage index is a dimension level, not a double field, even though the
      // kind is skDouble. CounterIndex numbers these columns separately, starting at 0.
      AddSelect(skDouble, level, FCountersCount++, dimension->Name(), captionOr(dimension->Name()), {}, division, iRule,
                dimension, iDateOffset, iDateCalc, iGroupItems);
      return true;
    }
  }
  // Earlier reply content is cleared so that the error is what the caller gets.
  FCommand.Output().Clear();
  return Fail(FCommand, errors::kFieldNotInTable, "Field", name);
}

bool TStorageSelect::AddField(std::string_view iText, TRule iRule) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  for (const auto& path : paths)
    if (!AddFieldPath(path, iRule, 0, dimensions::dcNone, {})) return false;
  return true;
}

bool TStorageSelect::AddGroup(std::string_view iText, TRule iRule, std::int32_t iOffsetMonth, bool iGroupsToFilters) {
  (void)iOffsetMonth;  // the dimension list widens by its database's offset month
  // The first path is the field, the second the date infos and the others the items. For example,
  // Amount, then -1, then Region with North describes the field Amount at offset -1 for one item
  // of Region.
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  if (paths.empty()) return Fail(FCommand, errors::kNoFields);
  if (paths.size() == 1) return Fail(FCommand, errors::kNoDateInfos);
  const core::TStringArray& field = paths[0];
  if (field.empty() || field.size() > 3) return Fail(FCommand, errors::kInvalidName);
  double division = 1.0;
  // This parse only checks the division before the items are resolved; AddFieldPath reads it again
  // for the select.
  if (!core::ParseDivision(FCommand, field.size() > 2 ? field[2] : std::string("1"), division)) return false;
  const core::TStringArray& infos = paths[1];
  if (infos.empty() || infos.size() > 2) return Fail(FCommand, errors::kInvalidDateInfos);
  // The offset is required and must be an integer, while the calculation is optional and defaults
  // to dcNone.
  std::int32_t offset = 0;
  if (!core::TryTextToInt(core::Trim(infos[0]), offset))
    return Fail(FCommand, errors::kInvalidDateInfos, "Offset", infos[0]);
  TDateCalc calc = dimensions::dcNone;
  if (infos.size() > 1 && !dimensions::ParseDateCalc(infos[1], calc))
    return Fail(FCommand, errors::kInvalidDateInfos, "Calc", infos[1]);
  core::TIdentifierArray items;
  for (std::size_t p = 2; p < paths.size(); ++p) {
    const core::TStringArray& path = paths[p];
    // Two parts name an item of a dimension, three parts a sum in one of its trees, which
    // contributes its items.
    if (path.size() == 2) {
      if (!FDimensionList.ParseItems(FCommand, path, items)) return false;
    } else if (path.size() == 3) {
      if (!FDimensionList.ParseTreeSumItems(FCommand, path, items)) return false;
    } else {
      return Fail(FCommand, errors::kInvalidItem);
    }
  }
  core::TIdentifierArray widened;
  FDimensionList.ExpandDateItems(items, offset, calc, widened);
  core::TIdentifierArray groupItems;
  for (core::TIdentifier* identifier : widened) {
    auto* item = static_cast<TItem*>(identifier);
    // With iGroupsToFilters the items go to the items filter, and a refusal there ends the call.
    // Otherwise an item hidden from the user is left out quietly, while a visible item of a
    // dimension the table lacks is an error.
    if (iGroupsToFilters) {
      if (FItemsFilter) {
        core::TIdentifierArray one{item};
        if (!FItemsFilter->AddItems(one)) return false;
      }
    } else {
      // A command without a user runs in-process for the server itself and sees every item.
      const core::TUserBase* user = FCommand.User().get();
      if (user && !item->Dimension()->Items().CheckPermission(user, item)) continue;
      if (ParseDimension(item->Dimension()) < 0) return false;
    }
    groupItems.push_back(item);
  }
  const std::int32_t before = Count();
  if (!AddFieldPath(field, iRule, offset, calc, groupItems)) return false;
  // Items were named but the user may see none of them: the column adds up nothing.
  if (Count() > before && !widened.empty()) FList.back()->IsGroup = true;
  return true;
}

// Calculated columns have no storage behind them, hence the -1 index and the ruScript rule, and
// their names are not looked up in the table. An omitted caption stays empty here, unlike in
// AddFieldPath.
bool TStorageSelect::AddCalc(std::string_view iText, bool iDouble) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  for (const auto& path : paths) {
    if (path.empty() || path.size() > 3) return Fail(FCommand, errors::kInvalidName);
    if (core::Trim(path[0]).empty()) return Fail(FCommand, errors::kNameIsEmpty);
    double division = 1.0;
    if (!core::ParseDivision(FCommand, path.size() > 2 ? path[2] : std::string("1"), division)) return false;
    AddSelect(iDouble ? skDouble : skString, -1, -1, path[0], path.size() > 1 ? path[1] : std::string(), {},
              iDouble ? division : 1.0, ruScript, nullptr, 0, dimensions::dcNone, {});
  }
  return true;
}

bool TStorageSelect::ReadLine(const std::string& iName, const std::string& iValue, std::int32_t iOffsetMonth,
                              bool iGroupsToFilters, bool iRecords, bool& oHandled) {
  struct TRuleWord {
    const char* Name;
    TRule Rule;
  };
  static constexpr TRuleWord kFields[] = {
      {"COUNT", ruCount}, {"COUNTITEMS", ruCountItems}, {"MAX", ruMax}, {"MIN", ruMin}, {"SUM", ruSum}};
  static constexpr TRuleWord kGroups[] = {{"GROUPCOUNT", ruCount},
                                          {"GROUPCOUNTITEMS", ruCountItems},
                                          {"GROUPMAX", ruMax},
                                          {"GROUPMIN", ruMin},
                                          {"GROUPSUM", ruSum}};
  // The result and oHandled answer different questions: false means a known line failed, while
  // true with oHandled false means the line is not meant for this class. GROUPSUM, for instance,
  // is handled as ruSum when iRecords is false and is left unhandled when it is true.
  oHandled = true;
  if (iName == "DIMENSION") return AddDimension(iValue);
  if (iName == "CALCDOUBLE") return AddCalc(iValue, true);
  if (iName == "CALCSTRING") return AddCalc(iValue, false);
  if (iRecords && iName == "FIELD") return AddField(iValue, ruSet);
  if (!iRecords) {
    for (const TRuleWord& w : kFields)
      if (iName == w.Name) return AddField(iValue, w.Rule);
    for (const TRuleWord& w : kGroups)
      if (iName == w.Name) return AddGroup(iValue, w.Rule, iOffsetMonth, iGroupsToFilters);
  }
  oHandled = false;
  return true;
}

void TStorageSelect::CreateAllDimensions() {
  // Dimensions the command named itself take precedence, so the full set is added only when there
  // are none.
  if (FDimensionsCount > 0) return;
  for (std::size_t d = 0; d < FDimensions.size(); ++d)
    AddSelect(skDimension, static_cast<std::int32_t>(d), -1, FDimensions[d]->Name(), FDimensions[d]->Name(), {}, 1.0,
              ruSet, FDimensions[d], 0, dimensions::dcNone, {});
}

void TStorageSelect::CreateAllDoubles() {
  if (FDoublesCount > 0) return;
  for (std::int32_t f = 0; f < FStorage.DoublesCount(); ++f) {
    const std::string& name = FStorage.Doubles()[static_cast<std::size_t>(f)].Name;
    AddSelect(skDouble, f, -1, name, name, {}, 1.0, ruSum, nullptr, 0, dimensions::dcNone, {});
  }
}

void TStorageSelect::CreateAll(bool iConsolidation) {
  // Does nothing once any column was requested. Consolidation adds up numbers and keeps the
  // smallest string, as several rows may fall together; without it the values are taken with
  // ruSet.
  if (!FList.empty()) return;
  CreateAllDimensions();
  for (std::int32_t f = 0; f < FStorage.DoublesCount(); ++f) {
    const std::string& name = FStorage.Doubles()[static_cast<std::size_t>(f)].Name;
    AddSelect(skDouble, f, -1, name, name, {}, 1.0, iConsolidation ? ruSum : ruSet, nullptr, 0, dimensions::dcNone, {});
  }
  for (std::int32_t f = 0; f < FStorage.StringsCount(); ++f) {
    const std::string& name = FStorage.Strings()[static_cast<std::size_t>(f)].Name;
    AddSelect(skString, f, -1, name, name, {}, 1.0, iConsolidation ? ruMin : ruSet, nullptr, 0, dimensions::dcNone, {});
  }
}

bool TStorageSelect::CreateDateGroups() {
  if (!FItemsFilter) return true;
  const bool asked = std::any_of(FList.begin(), FList.end(), [](const std::unique_ptr<TSelect>& s) {
    return s->DateOffset != 0 || s->DateCalc != dimensions::dcNone;
  });
  if (!asked) return true;
  // The calendar items that the filter lines named for the table's calendar level.
  core::TIdentifierArray dates;
  // The dates are collected before any select is extended, because AddSelectDateItems adds items
  // to this same filter and would otherwise feed its own results back in.
  for (std::int32_t level = 0; level < FItemsFilter->Count(); ++level) {
    for (const auto& filter : FItemsFilter->List(level).Filters()) {
      if (!filter->Dimension->IsDateMain()) continue;
      for (std::int32_t n : filter->Numbers)
        if (TItem* item = filter->Dimension->Items().FindItemNumber(n)) dates.push_back(item);
    }
  }
  if (dates.empty()) return true;
  // Columns without offset or calculation get a date group too. The filter grows by the shifted
  // dates of other columns, and an ungrouped column would then take in those rows as well.
  for (const auto& select : FList) {
    if (select->Kind == skDimension || select->HasDateGroup()) continue;
    if (!AddSelectDateItems(*select, dates)) {
      // The detail left by the failed call is replaced by one general date group error.
      FCommand.Output().Clear();
      return Fail(FCommand, errors::kInvalidDateGroup);
    }
  }
  return true;
}

bool TStorageSelect::HasDimension(std::int32_t iLevel) const {
  // Converted selects count here as well, in contrast to FindNoConvertDimension, which wants the
  // level in its stored form.
  return std::any_of(FList.begin(), FList.end(), [iLevel](const std::unique_ptr<TSelect>& s) {
    return s->Kind == skDimension && s->StorageIndex == iLevel;
  });
}

TSelect* TStorageSelect::FindNoConvertDimension(std::int32_t iLevel) const {
  for (const auto& s : FList)
    if (s->Kind == skDimension && s->StorageIndex == iLevel && !s->Convert) return s.get();
  return nullptr;
}

bool TStorageSelect::HasCalc() const {
  return std::any_of(FList.begin(), FList.end(), [](const std::unique_ptr<TSelect>& s) { return s->IsCalc(); });
}

bool TStorageSelect::FindField(std::string_view iName, TSelect*& oSelect) const {
  const std::string name = core::Trim(iName);
  for (const auto& s : FList) {
    // Dimensions are passed over, so a field may share a name with one. The first match wins, and
    // oSelect is null when nothing fits.
    if (s->Kind != skDimension && core::SameText(core::Trim(s->Name), name)) {
      oSelect = s.get();
      return true;
    }
  }
  oSelect = nullptr;
  return false;
}

bool TStorageSelect::FindCaption(std::string_view iCaption, TSelect*& oSelect) const {
  const std::string caption = core::Trim(iCaption);
  for (const auto& s : FList) {
    // Captions are compared across all kinds, dimensions included, and the first match wins.
    if (core::SameText(core::Trim(s->Caption), caption)) {
      oSelect = s.get();
      return true;
    }
  }
  oSelect = nullptr;
  return false;
}

void TStorageSelect::CopyToNewStorage() {
  for (const auto& s : FList) {
    // From here on the selects address the new storage. Convert is cleared so that no further
    // conversion is applied when reading from it.
    s->StorageIndex = s->NewStorageIndex;
    s->Convert = nullptr;
  }
}

void TStorageSelect::AssignAndPack(const TStorageSelect& iSelect) {
  // The own list is emptied first, so iSelect must be a different object.
  FList.clear();
  FDimensionsCount = FDoublesCount = FStringsCount = 0;
  for (const auto& s : iSelect.List()) {
    if (!s->NewActive || s->IsCalc()) continue;
    auto copy = std::make_unique<TSelect>(*s);
    // The copied select still points to its former owner and carries its old positions, so owner,
    // Index and KindIndex are set anew. If the second of three selects is inactive, the others
    // become 0 and 1.
    copy->StorageSelect = this;
    copy->Index = Count();
    std::int32_t& kindCount = copy->Kind == skDimension ? FDimensionsCount
                              : copy->Kind == skDouble  ? FDoublesCount
                                                        : FStringsCount;
    copy->KindIndex = kindCount++;
    FList.push_back(std::move(copy));
  }
  // CounterIndex is copied unchanged, so the full counter range of the source is kept even when
  // some counters were dropped.
  FCountersCount = iSelect.CountersCount();
}

bool AddSelectDateItems(TSelect& ioSelect, const core::TIdentifierArray& iItems) {
  core::TIdentifierArray widened;
  // The select's own offset and calculation shape the dates. If nothing results, the select is not
  // marked as grouped here; if the filter refuses an item, the call ends with false.
  ioSelect.StorageSelect->DimensionList().ExpandDateItems(iItems, ioSelect.DateOffset, ioSelect.DateCalc, widened);
  for (core::TIdentifier* i : widened)
    if (!ioSelect.AddItemWithFilter(static_cast<TItem*>(i))) return false;
  if (!widened.empty()) ioSelect.IsGroup = true;
  return true;
}

}  // namespace zelq::tables
