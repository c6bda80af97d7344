#include "zelq/tables/Table.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "CommandAnswers.h"
#include "ItemTexts.h"
#include "TableWork.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/ValueFile.h"
#include "zelq/core/ValueText.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageFile.h"
#include "zelq/tables/StorageSelect.h"
#include "zelq/tables/TableList.h"

namespace zelq::tables {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using dimensions::TDimension;
using dimensions::TItem;

namespace {

const access::TUser* CommandUser(TCommand& iCommand) {
  return dynamic_cast<const access::TUser*>(iCommand.User().get());
}

// The dimensions of the database as the storage file's reader sees them.
class TStorageDimensions : public IStorageDimensions {
public:
  explicit TStorageDimensions(const dimensions::TDimensionList& iList) : FList(iList) {}
  bool HasDimension(std::int32_t iDimension) const override { return FList.FindNumber(iDimension) != nullptr; }
  std::string DimensionName(std::int32_t iDimension) const override {
    const TDimension* d = FList.FindNumber(iDimension);
    return d ? d->Name() : std::string();
  }
  bool HasItem(std::int32_t iDimension, std::int32_t iItem) const override {
    const TDimension* d = FList.FindNumber(iDimension);
    return d && d->Items().FindItemNumber(iItem) != nullptr;
  }

private:
  const dimensions::TDimensionList& FList;
};

}  // namespace

dimensions::TDimensionList& DimensionListOf(core::TDatabase& iDatabase) {
  return *dimensions::DimensionListOf(iDatabase);
}

TTable::TTable(core::TDatabase& iDatabase)
    : FDatabase(iDatabase),
      FRolePermissions(this, &iDatabase),
      FStorage(),
      FSubtables(*this),
      FUserPermissions(this, &iDatabase) {
  FStorage.SetScheduler(&iDatabase.Context().Scheduler());
}

TTable::~TTable() = default;

dimensions::TDimensionList& TTable::DimensionList() const { return DimensionListOf(FDatabase); }

std::vector<TDimension*> TTable::Dimensions() const {
  std::vector<TDimension*> r;
  const dimensions::TDimensionList& list = DimensionList();
  for (std::int32_t n : FStorage.Dimensions()) r.push_back(list.FindNumber(n));
  return r;
}

bool TTable::HasDateDimension() const {
  for (const TDimension* d : Dimensions())
    if (d && d->IsDate()) return true;
  return false;
}

bool TTable::HasTimeDimension() const {
  for (const TDimension* d : Dimensions())
    if (d && d->IsTime()) return true;
  return false;
}

bool TTable::IsFieldName(std::string_view iName) const {
  const std::string name = core::Trim(iName);
  for (const TDimension* d : Dimensions())
    if (d && core::SameText(core::Trim(d->Name()), name)) return true;
  return FStorage.FindDouble(name) >= 0 || FStorage.FindString(name) >= 0;
}

// ---- permissions ----

std::string TTable::PermissionString(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  return user ? access::UserReadWriteName(FRolePermissions, FUserPermissions, *user) : "None";
}

bool TTable::CheckRead(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (!user || !access::UserCanRead(FRolePermissions, FUserPermissions, *user))
    return Fail(iCommand, errors::kNoReadPermission, "Table", Name());
  for (const TDimension* d : Dimensions())
    if (d && !d->CheckRead(iCommand)) return false;
  return true;
}

bool TTable::MayRead(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (!user || !access::UserCanRead(FRolePermissions, FUserPermissions, *user)) return false;
  return std::ranges::all_of(Dimensions(), [&](const TDimension* d) {
    return !d || access::UserCanRead(d->RolePermissions(), d->UserPermissions(), *user);
  });
}

bool TTable::CheckWrite(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (!user || !access::UserCanWrite(FRolePermissions, FUserPermissions, *user))
    return Fail(iCommand, errors::kNoWritePermission, "Table", Name());
  for (const TDimension* d : Dimensions())
    if (d && !d->CheckRead(iCommand)) return false;
  return true;
}

std::int64_t TTable::Clear() {
  try {
    return FStorage.ClearTable();
  } catch (...) {
    return 0;
  }
}

std::int64_t TTable::Clean() {
  return FStorage.DeleteTableRecords([](const TStorageChunk& iChunk, std::int32_t iOffset) {
    for (const auto& column : iChunk.Doubles)
      if (!(column[static_cast<std::size_t>(iOffset)] == 0.0)) return false;
    for (const auto& column : iChunk.Strings)
      if (!column[static_cast<std::size_t>(iOffset)].empty()) return false;
    return true;
  });
}

bool TTable::CheckDerivation(TCommand& iCommand) const {
  if (!FStorage.Hooks().IsDerived(FStorage)) return false;
  Fail(iCommand, errors::kDerivationIsAktive, "Table", Name());
  return true;
}

bool TTable::CheckDestinationLinks(TCommand& iCommand, std::span<const TStorageDouble> iDoubles) const {
  std::string link;
  for (const TStorageDouble& d : iDoubles)
    if (FStorage.Hooks().IsLinkedDouble(FStorage, d.Index, link)) {
      iCommand.Output().Error(errors::kLinkIsActive);
      iCommand.Output().Value("Double", FStorage.Doubles()[static_cast<std::size_t>(d.Index)].Name);
      iCommand.Output().Value("Link", link);
      return false;
    }
  return true;
}

// ---- records that describe the table ----

namespace {

constexpr auto kTableFields = core::TReplySchema({{"Number", core::fkInteger}, {"Table", core::fkString}}) +
                              core::kCaptionFields +
                              core::TReplySchema({{"Records", core::fkInt64},
                                                  {"Cells", core::fkInt64},
                                                  {"Subtables", core::fkInteger},
                                                  {"Visual", core::fkBoolean},
                                                  {"Derivation", core::fkBoolean},
                                                  {"SourceLinks", core::fkInteger},
                                                  {"DestinationLinks", core::fkInteger},
                                                  {"Permission", core::fkString}});

}  // namespace

core::TRecordWriter TTable::TableRecords(TCommand& iCommand) {
  return iCommand.Records(kTableFields, core::rsNoStatistic);
}

void TTable::WriteTableValues(TCommand& iCommand, core::TRecordWriter& ioRecords) const {
  ioRecords.Put(Number());
  ioRecords.Put(Name());
  for (int c = 0; c < core::CaptionCount; ++c) ioRecords.Put(Caption(c));
  ioRecords.Put(FStorage.Count());
  ioRecords.Put(FStorage.CellsCount());
  ioRecords.Put(FSubtables.Count());
  ioRecords.Put(FStorage.Visual() != nullptr && FStorage.Visual()->HasGroups());
  // Links belong to the layer above, which answers through the store's hooks.
  const TTableStorageHooks& links = FStorage.Hooks();
  ioRecords.Put(links.IsDerived(FStorage));
  ioRecords.Put(links.SourceLinksCount(FStorage));
  ioRecords.Put(links.DestinationLinksCount(FStorage));
  ioRecords.Put(PermissionString(iCommand));
}

void TTable::ShowTable(TCommand& iCommand) const {
  try {
    auto records = TableRecords(iCommand);
    WriteTableValues(iCommand, records);
    records.Finish();
    iCommand.Statistic().Value("Records", 1);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowTable);
  }
}

void TTable::ShowTableFields(TCommand& iCommand) const {
  try {
    static constexpr core::TReplySchema kFields({{"Kind", core::fkString},
                                                 {"Name", core::fkString},
                                                 {"OriginalName", core::fkString},
                                                 {"Group", core::fkString},
                                                 {"Fixed", core::fkBoolean}});
    auto records = iCommand.Records(kFields, core::rsNoStatistic);
    std::int32_t written = 0;
    for (const TDimension* d : Dimensions()) {
      records.Put("Dimension");
      records.Put(d ? d->Name() : std::string());
      records.Put(d ? d->OriginalName() : std::string());
      records.Put(d ? d->Group() : std::string());
      records.Put(d && d->IsFixed());
      ++written;
    }
    auto fields = [&](const std::vector<TField>& iFields, const char* iKind) {
      for (const TField& f : iFields) {
        records.Put(iKind);
        records.Put(f.Name);
        records.Put("");
        records.Put("");
        records.Put(false);
        ++written;
      }
    };
    fields(FStorage.Doubles(), "Double");
    fields(FStorage.Strings(), "String");
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowTableFields);
  }
}

void TTable::ShowTableStructure(TCommand& iCommand) const {
  const std::vector<std::int64_t> nodes = FStorage.LevelCounts();
  const std::vector<TDimension*> dims = Dimensions();
  static constexpr core::TReplySchema kFields(
      {{"Dimension", core::fkString}, {"Nodes", core::fkInt64}, {"Average", core::fkDouble}});
  auto records = iCommand.Records(kFields, core::rsNoStatistic);
  std::int64_t sum = 0;
  double weighted = 0.0;
  for (std::size_t d = 0; d < dims.size(); ++d) {
    const std::int64_t n = d < nodes.size() ? nodes[d] : 0;
    const std::int64_t above = d == 0 ? 0 : (d - 1 < nodes.size() ? nodes[d - 1] : 0);
    const double average = d == 0 ? static_cast<double>(n) : (above == 0 ? 0.0 : static_cast<double>(n) / above);
    records.Put(dims[d] ? dims[d]->Name() : std::string());
    records.Put(n);
    records.Put(average);
    sum += n;
    weighted += static_cast<double>(n) * average;
  }
  records.Put("[Sum]");
  records.Put(sum);
  records.Put(sum == 0 ? 0.0 : weighted / static_cast<double>(sum));
  const auto rows = static_cast<std::int32_t>(dims.size() + 1);
  records.Finish();
  iCommand.Statistic().Value("Records", rows);
  iCommand.Output().OK();
}

// ---- structure ----

void TTable::CreateDimensions(TCommand& iCommand) {
  if (FStorage.Count() > 0) {
    Fail(iCommand, errors::kTableNotEmpty);
    return;
  }
  if (HasLinks()) {
    Fail(iCommand, errors::kLinkIsActive);
    return;
  }
  TIdentifierArray named;
  if (!DimensionList().ParseIdentifiers(iCommand, false, named)) return;
  bool date = HasDateDimension(), time = HasTimeDimension();
  for (TIdentifier* i : named) {
    auto* d = static_cast<TDimension*>(i);
    if (FStorage.FindDimension(d->Number()) >= 0) {
      Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", d->Name());
      return;
    }
    if (d->IsDate() && date) {
      Fail(iCommand, errors::kMoreThanOneDateDimension, "Dimension", d->Name());
      return;
    }
    if (d->IsTime() && time) {
      Fail(iCommand, errors::kMoreThanOneTimeDimension, "Dimension", d->Name());
      return;
    }
    date = date || d->IsDate();
    time = time || d->IsTime();
  }
  for (TIdentifier* i : named) FStorage.AddDimension(i->Number());
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(named.size()));
  iCommand.Output().OK();
}

void TTable::CreateFields(TCommand& iCommand, bool iStrings) {
  const char* key = iStrings ? "String" : "Double";
  std::vector<std::string> names;
  for (const std::string_view line : core::TArguments(iCommand).All(iStrings ? "STRING" : "DOUBLE")) {
    core::TStringArray parts;
    core::ParseCommaList(line, parts);
    for (const std::string& part : parts) {
      if (core::IsInvalidName(iCommand, key, part)) return;
      if (IsFieldName(part)) {
        Fail(iCommand, errors::kFieldAlreadyExists, key, part);
        return;
      }
      const bool twice = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return core::SameText(core::Trim(n), core::Trim(part));
      });
      if (!twice) names.push_back(core::Trim(part));
    }
  }
  if (iStrings)
    FStorage.CreateStrings(names);
  else
    FStorage.CreateDoubles(names);
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(names.size()));
  iCommand.Output().OK();
}

void TTable::DeleteDimensions(TCommand& iCommand) {
  if (FStorage.Count() > 0) {
    Fail(iCommand, errors::kTableNotEmpty);
    return;
  }
  if (HasLinks()) {
    Fail(iCommand, errors::kLinkIsActive);
    return;
  }
  TIdentifierArray named;
  if (!DimensionList().ParseIdentifiers(iCommand, false, named)) return;
  std::vector<std::int32_t> numbers;
  for (TIdentifier* d : named) {
    if (FStorage.FindDimension(d->Number()) < 0) {
      Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
      return;
    }
    numbers.push_back(d->Number());
  }
  if (static_cast<std::int32_t>(numbers.size()) == FStorage.DimensionsCount()) {
    Fail(iCommand, errors::kOneDimensionMustExists);
    return;
  }
  FStorage.DeleteTableDimensions(numbers);
  for (TIdentifier* d : named) FSubtables.DeleteDimension(static_cast<TDimension*>(d));
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(named.size()));
  iCommand.Output().OK();
}

void TTable::DeleteFields(TCommand& iCommand, bool iStrings) {
  std::vector<std::int32_t> indexes;
  for (const std::string_view line : core::TArguments(iCommand).All(iStrings ? "STRING" : "DOUBLE")) {
    core::TStringArray parts;
    core::ParseCommaList(line, parts);
    for (const std::string& part : parts) {
      const std::int32_t index = iStrings ? FStorage.FindString(part) : FStorage.FindDouble(part);
      if (index < 0) {
        Fail(iCommand, errors::kFieldNotFound, iStrings ? "Stringx" : "Double", part);
        return;
      }
      indexes.push_back(index);
    }
  }
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  if (iStrings)
    FStorage.DeleteTableStrings(indexes);
  else
    FStorage.DeleteTableDoubles(indexes);
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(indexes.size()));
  iCommand.Output().OK();
}

void TTable::EditField(TCommand& iCommand, bool iStrings) {
  try {
    const char* key = iStrings ? "String" : "Double";
    const std::string value = iCommand.Value(iStrings ? "STRING" : "DOUBLE");
    const std::int32_t index = iStrings ? FStorage.FindString(value) : FStorage.FindDouble(value);
    if (index < 0) {
      Fail(iCommand, errors::kFieldNotFound, key, value);
      return;
    }
    const std::string name = iCommand.Value("NAME");
    if (core::IsInvalidName(iCommand, key, name)) return;
    const std::int32_t same = iStrings ? FStorage.FindString(name) : FStorage.FindDouble(name);
    if (IsFieldName(name) && same != index) {
      Fail(iCommand, errors::kFieldAlreadyExists, key, name);
      return;
    }
    if (iStrings)
      FStorage.EditString(index, core::Trim(name));
    else
      FStorage.EditDouble(index, core::Trim(name));
    iCommand.Statistic().Value("Records", 1);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iStrings ? core::ueTableEditString : core::ueTableEditDouble);
  }
}

namespace {

// DIRECTION: UP (also when absent) or DOWN.
bool ReadDirection(TCommand& iCommand, bool& oUp) {
  const int at = iCommand.Input().IndexOfName("DIRECTION", 1);
  const std::string direction = at < 0 ? "UP" : core::UpperTrim(core::LineValue(iCommand.Input()[at]));
  if (direction != "UP" && direction != "DOWN")
    return Fail(iCommand, errors::kInvalidDirection, "Direction", direction);
  oUp = direction == "UP";
  return true;
}

}  // namespace

void TTable::MoveDimension(TCommand& iCommand) {
  if (FStorage.Count() > 0) {
    Fail(iCommand, errors::kTableNotEmpty);
    return;
  }
  if (HasLinks()) {
    Fail(iCommand, errors::kLinkIsActive);
    return;
  }
  bool up = true;
  if (!ReadDirection(iCommand, up)) return;
  const std::string value = iCommand.Value("DIMENSION");
  const TDimension* d = DimensionList().FindDimension(value);
  if (!d) {
    Fail(iCommand, errors::kNotFound, "Dimension", value);
    return;
  }
  const std::int32_t index = FStorage.FindDimension(d->Number());
  if (index < 0) {
    Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
    return;
  }
  FStorage.MoveTableDimension(up, index);
  iCommand.Output().OK();
}

void TTable::MoveField(TCommand& iCommand, bool iStrings) {
  bool up = true;
  if (!ReadDirection(iCommand, up)) return;
  const std::string value = iCommand.Value(iStrings ? "STRING" : "DOUBLE");
  const std::int32_t index = iStrings ? FStorage.FindString(value) : FStorage.FindDouble(value);
  if (index < 0) {
    Fail(iCommand, errors::kFieldNotFound, iStrings ? "String" : "Double", value);
    return;
  }
  if (iStrings)
    FStorage.MoveTableString(up, index);
  else
    FStorage.MoveTableDouble(up, index);
  iCommand.Output().OK();
}

// ---- storing records ----

namespace {

// The items of one record being assembled, one slot per table dimension.
struct TRecordSlots {
  const TTable& Table;
  std::vector<TDimension*> Dimensions;
  std::vector<TItem*> Items;
  explicit TRecordSlots(const TTable& iTable) : Table(iTable), Dimensions(iTable.Dimensions()) {
    Items.assign(Dimensions.size(), nullptr);
  }
  std::int32_t Level(const TDimension* iDimension) const {
    for (std::size_t i = 0; i < Dimensions.size(); ++i)
      if (Dimensions[i] == iDimension) return static_cast<std::int32_t>(i);
    return -1;
  }
  // SET RECORD's placing: a calendar or clock item the table does not take is passed over.
  bool Place(TCommand& iCommand, TItem* iItem) {
    const std::int32_t level = Level(iItem->Dimension());
    if (level < 0) {
      if (iItem->Dimension()->IsDateTime()) return true;
      return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", iItem->Dimension()->Name());
    }
    TItem*& slot = Items[static_cast<std::size_t>(level)];
    if (slot && slot != iItem)
      return Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", iItem->Dimension()->Name());
    slot = iItem;
    return true;
  }
  // The first empty slot, or -1. A table that lost its dimensions (its storage file was
  // missing) takes no record: its one key would be empty.
  std::int32_t Missing() const {
    if (Items.empty()) return 0;
    for (std::size_t i = 0; i < Items.size(); ++i)
      if (!Items[i]) return static_cast<std::int32_t>(i);
    return -1;
  }
  bool CheckPermissions(TCommand& iCommand) const {
    for (const TItem* item : Items)
      if (!item->Dimension()->Items().CheckPermission(iCommand.User().get(), item))
        return Fail(iCommand, errors::kNoPermission, "Item", item->Name());
    return true;
  }
  void Key(std::vector<std::int32_t>& oKey) const {
    oKey.resize(Items.size());
    for (std::size_t i = 0; i < Items.size(); ++i) oKey[i] = Items[i]->Number();
  }
};

// The items of every filter of a subtable.
std::vector<TItem*> SubtableItems(const TSubtable& iSubtable) {
  std::vector<TItem*> r;
  for (const auto& f : iSubtable.Filters().Filters())
    for (std::int32_t n : f->Numbers)
      if (TItem* item = f->Dimension->Items().FindItemNumber(n)) r.push_back(item);
  return r;
}

std::string_view TrimView(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= 32) iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= 32) iText.remove_suffix(1);
  return iText;
}

// The parts of a RECORD value as ParseDotCommaList makes them (commas, then dots, split
// outside brackets; a segment of nothing but blanks, dots and brackets dropped; each part
// trimmed and freed of one enclosing pair of brackets), as views into the line: a batch of
// records allocates nothing per part. One pass: a segment starts outside brackets, so the
// dots of a segment see the brackets as the commas of the line do. oParts holds every
// part, oCounts each segment's size.
void SplitRecordParts(std::string_view iText, std::vector<std::string_view>& oParts,
                      std::vector<std::int32_t>& oCounts) {
  oParts.clear();
  oCounts.clear();
  if (iText.empty()) return;
  bool inside = false, meaningful = false;
  std::size_t partStart = 0, segmentParts = 0;
  auto closePart = [&](std::size_t iEnd) {
    std::string_view part = TrimView(iText.substr(partStart, iEnd - partStart));
    if (part.size() >= 2 && part.front() == '[' && part.back() == ']') part = TrimView(part.substr(1, part.size() - 2));
    oParts.push_back(part);
    partStart = iEnd + 1;
  };
  auto closeSegment = [&] {
    if (meaningful)
      oCounts.push_back(static_cast<std::int32_t>(oParts.size() - segmentParts));
    else
      oParts.resize(segmentParts);
    segmentParts = oParts.size();
    meaningful = false;
  };
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c == '[') {
      // A bracket ends at the next "]", whatever it holds (a "[" inside changes nothing): most
      // of a line is bracketed names, passed over at once.
      const void* close = std::memchr(iText.data() + i + 1, ']', iText.size() - i - 1);
      const std::size_t end =
          close ? static_cast<std::size_t>(static_cast<const char*>(close) - iText.data()) : iText.size();
      for (std::size_t k = i + 1; !meaningful && k < end; ++k)
        meaningful = !(static_cast<unsigned char>(iText[k]) <= 32 || iText[k] == '.' || iText[k] == '[');
      inside = !close;
      i = close ? end : iText.size() - 1;
    } else if (c == ']') {
      inside = false;
    } else if (!inside && c == ',') {
      closePart(i);
      closeSegment();
    } else if (!inside && c == '.') {
      closePart(i);
    } else if (!(static_cast<unsigned char>(c) <= 32 || c == '.')) {
      meaningful = true;
    }
  }
  closePart(iText.size());
  closeSegment();
}

// The form nearly every RECORD value takes, each segment KIND.[NAME].[TEXT] (the kind in
// letters, each bracket holding neither bracket nor blanks at its ends, segments joined by
// bare commas), split without the general pass: SplitRecordParts gives these same parts.
// False, with nothing to use, on any other form.
bool SplitPlainRecordParts(std::string_view iText, std::vector<std::string_view>& oParts,
                           std::vector<std::int32_t>& oCounts) {
  oParts.clear();
  oCounts.clear();
  const char* p = iText.data();
  const char* const end = p + iText.size();
  auto bracket = [&] {
    if (p == end || *p != '[') return false;
    const char* open = ++p;
    while (p != end && *p != ']' && *p != '[') ++p;
    if (p == end || *p != ']' || p == open || static_cast<unsigned char>(*open) <= 32 ||
        static_cast<unsigned char>(p[-1]) <= 32)
      return false;
    oParts.emplace_back(open, static_cast<std::size_t>(p - open));
    ++p;
    return true;
  };
  for (;;) {
    const char* kind = p;
    while (p != end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) ++p;
    if (p == kind || p == end || *p != '.') return false;
    oParts.emplace_back(kind, static_cast<std::size_t>(p - kind));
    ++p;
    if (!bracket() || p == end || *p++ != '.' || !bracket()) return false;
    oCounts.push_back(3);
    if (p == end) return true;
    if (*p++ != ',') return false;
  }
}

// One field.value pair of VALUE (SET RECORD) or of a RECORD part (SET RECORDS, with the
// record's number on its errors).
bool AddValue(TCommand& iCommand, const TStorage& iStorage, std::string_view iField, std::string_view iValue,
              std::vector<TStorageDouble>& ioDoubles, std::vector<TStorageString>& ioStrings, std::int32_t iRecord) {
  if (const std::int32_t d = iStorage.FindDouble(iField); d >= 0) {
    double value = 0.0;
    if (!core::TryTextToFloat(iValue, value)) {
      iCommand.Output().Error(errors::kValueIsNotANumber);
      iCommand.Output().Value("Number", iValue);
      if (iRecord > 0) iCommand.Output().Value("Record", iRecord);
      return false;
    }
    ioDoubles.push_back({d, value});
    return true;
  }
  if (const std::int32_t s = iStorage.FindString(iField); s >= 0) {
    ioStrings.push_back({s, std::string(iValue)});
    return true;
  }
  iCommand.Output().Error(errors::kFieldNotInTable);
  iCommand.Output().Value("Field", iField);
  if (iRecord > 0) iCommand.Output().Value("Record", iRecord);
  return false;
}

}  // namespace

void TTable::SetRecord(TCommand& iCommand) {
  try {
    TRecordSlots slots(*this);
    std::vector<TStorageDouble> doubles;
    std::vector<std::string> texts;  // each double as given
    std::vector<TStorageString> strings;
    const core::TArguments arguments(iCommand);
    const bool add = arguments.Bool("ADD", false);
    const std::int32_t offset = arguments.Int("DATEOFFSET", 0);
    for (const core::TArgument& argument : arguments) {
      const std::string_view name = argument.Name, value = argument.Value;
      if (name == "ITEM") {
        TIdentifierArray items;
        if (!DimensionList().ParseItems(iCommand, value, items)) return;
        for (TIdentifier* item : items)
          if (!slots.Place(iCommand, static_cast<TItem*>(item))) return;
      } else if (name == "SUBTABLE") {
        if (core::Trim(value).empty()) continue;
        const TSubtable* subtable = FSubtables.Find(value);
        if (!subtable) {
          Fail(iCommand, errors::kNotFound, "Subtable", value);
          return;
        }
        for (TItem* item : SubtableItems(*subtable))
          if (!slots.Place(iCommand, item)) return;
      } else if (name == "VALUE") {
        core::TParseValueArray pairs;
        if (!core::ParseFieldValues(iCommand, value, pairs)) return;
        for (const auto& p : pairs) {
          if (!AddValue(iCommand, FStorage, p.Field, p.Value, doubles, strings, 0)) return;
          if (texts.size() < doubles.size()) texts.push_back(p.Value);
        }
      }
    }
    if (const std::int32_t missing = slots.Missing(); missing >= 0) {
      const TDimension* d = slots.Dimensions.empty() ? nullptr : slots.Dimensions[static_cast<std::size_t>(missing)];
      Fail(iCommand, errors::kDimensionIsMissing, "Dimension", d ? d->Name() : std::string());
      return;
    }
    if (!slots.CheckPermissions(iCommand)) return;
    if (!CheckDestinationLinks(iCommand, doubles)) return;
    if (offset != 0)
      for (TItem*& item : slots.Items)
        if (item->Dimension()->IsDateMain()) item = DimensionList().OffsetItem(item, offset);
    std::vector<std::int32_t> key;
    slots.Key(key);
    // A value that would make the stored one infinite is refused as a number that is none.
    if (const std::int32_t refused = FStorage.RefusedDouble(key, doubles, add); refused >= 0) {
      Fail(iCommand, errors::kValueIsNotANumber, "Number", texts[static_cast<std::size_t>(refused)]);
      return;
    }
    const bool isNew = FStorage.SetTableRecord(key, doubles, strings, add);
    iCommand.Statistic().Value("New", isNew);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableSetRecord);
  }
}

namespace {

// Reads the RECORD lines of SET RECORDS into keys and value pairs, remembering from line to
// line what each place named: lines of a batch name their dimensions and fields alike, so a
// text compare replaces most of the name lookups. Only reads the table and the dimensions,
// so several readers may take parts of one request at once.
//
// An item lookup waits on memory twice (the slot of the name index, then the item whose name
// it compares), so the reader splits the lines a few records ahead and hashes their item
// names, fetching their slots, then, half as far ahead, their items: the lookup of the record
// being read then finds both in cache.
class TRecordLineReader {
public:
  TRecordLineReader(const TTable& iTable, dimensions::TDimensionList& iList, const std::vector<TItem*>& iFixed,
                    const std::vector<dimensions::TUserRecords>& iVisibility,
                    std::span<const std::string_view> iRecords)
      : FTable(iTable),
        FStorage(iTable.Storage()),
        FList(iList),
        FFixed(iFixed),
        FVisibility(iVisibility),
        FRecords(iRecords),
        FSlots(iTable),
        FLinkFree(static_cast<std::size_t>(FStorage.DoublesCount()), 0) {}

  // Record iIndex of the records given (read in ascending order, each once), number iRecord
  // of the request. False with the error in the command's output; oSkip for a line that
  // names nothing.
  bool Read(TCommand& iCommand, std::size_t iIndex, std::int32_t iRecord, bool& oSkip) {
    const std::string_view value = FRecords[iIndex];
    // The lines ahead: split and hashed kAhead on, their items fetched kAhead / 2 on.
    if (FAhead <= iIndex) FAhead = iIndex;
    for (; FAhead < FRecords.size() && FAhead <= iIndex + kAhead; ++FAhead) Split(FAhead);
    if (iIndex + kAhead / 2 < FRecords.size()) PrefetchItems(FLines[(iIndex + kAhead / 2) % kRing]);
    const TSplitLine& line = FLines[iIndex % kRing];
    oSkip = line.Counts.empty();
    if (oSkip) {
      // An empty line names nothing; brackets, dots and commas alone are no record either.
      if (TrimView(value).empty()) return true;
      iCommand.Output().Error(errors::kInvalidRecord);
      iCommand.Output().Value("Record", iRecord);
      return false;
    }
    Doubles.clear();
    DoubleTexts.clear();
    Strings.clear();
    for (std::size_t p = 0; p < line.Counts.size(); ++p) {
      if (line.Counts[p] != 3) {
        iCommand.Output().Error(errors::kInvalidRecord);
        iCommand.Output().Value("Record", iRecord);
        return false;
      }
      const std::string_view kind = line.Parts[3 * p], name = line.Parts[3 * p + 1], part = line.Parts[3 * p + 2];
      if (IsItemKind(kind)) {
        TNamedDimension& cached = Named(p, name);
        TDimension* d = cached.Dimension;
        if (!d) return Fail(iCommand, errors::kNotFound, "Dimension", name);
        TItem* item = cached.FindItem(part, line.Hashes[p]);
        if (!item) return Fail(iCommand, errors::kNotFound, "Item", part);
        if (cached.Level < 0) return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
        FSlots.Items[static_cast<std::size_t>(cached.Level)] = item;
      } else if (core::SameText(kind, "VALUE") || core::SameText(kind, "V")) {
        if (FFieldNames.size() <= p) FFieldNames.resize(p + 1);
        TNamedField& field = FFieldNames[p];
        if (!field.Known || field.Text != name) {
          field.Text = name;
          field.Known = true;
          field.Double = FStorage.FindDouble(name);
          field.String = field.Double >= 0 ? -1 : FStorage.FindString(name);
        }
        double number = 0.0;
        if (field.Double >= 0 && core::TryTextToFloat(part, number)) {
          Doubles.push_back({field.Double, number});
        } else if (field.String >= 0) {
          Strings.push_back({field.String, std::string(part)});
        } else if (!AddValue(iCommand, FStorage, name, part, Doubles, Strings, iRecord)) {
          return false;
        }
        if (DoubleTexts.size() < Doubles.size()) DoubleTexts.push_back(part);
      } else {
        iCommand.Output().Error(errors::kInvalidKind);
        iCommand.Output().Value("Kind", kind);
        iCommand.Output().Value("Record", iRecord);
        return false;
      }
    }
    for (TItem* item : FFixed) {
      const std::int32_t level = FSlots.Level(item->Dimension());
      if (level < 0) return Fail(iCommand, errors::kDimensionNotInTable, "Dimension", item->Dimension()->Name());
      FSlots.Items[static_cast<std::size_t>(level)] = item;
    }
    if (FSlots.Missing() >= 0) {
      iCommand.Output().Error(errors::kDimensionIsMissing);
      iCommand.Output().Value("Record", iRecord);
      return false;
    }
    for (std::size_t level = 0; level < FSlots.Items.size(); ++level)
      if (!FVisibility[level].Sees(FSlots.Items[level]))
        return Fail(iCommand, errors::kNoPermission, "Item", FSlots.Items[level]->Name());
    // Whether a link owns a double field is the same for every record of the request.
    for (const TStorageDouble& d : Doubles) {
      signed char& free = FLinkFree[static_cast<std::size_t>(d.Index)];
      if (free == 0) free = FTable.CheckDestinationLinks(iCommand, std::span<const TStorageDouble>(&d, 1)) ? 1 : -1;
      if (free < 0) return false;
    }
    FSlots.Key(Key);
    return true;
  }

  std::vector<TStorageDouble> Doubles;
  std::vector<std::string_view> DoubleTexts;  // as the line gives them
  std::vector<TStorageString> Strings;
  std::vector<std::int32_t> Key;

private:
  static constexpr std::size_t kAhead = 8;
  static constexpr std::size_t kRing = 16;  // a power of two above kAhead
  static bool IsItemKind(std::string_view iKind) { return core::SameText(iKind, "ITEM") || core::SameText(iKind, "I"); }

  // The items met at a place, by their text: a dimension of few items (versions, months) is
  // asked for each of them once, not once a record.
  struct TNamedDimension {
    std::string_view Text;
    TDimension* Dimension = nullptr;
    std::int32_t Level = -1;
    std::vector<std::pair<std::string_view, TItem*>> Recent;
    // iHash: the name's KeyHash, 0 when not made yet.
    TItem* FindItem(std::string_view iText, std::uint32_t iHash) {
      if (iHash == 0) iHash = core::TNameHashList<core::TIdentifier>::KeyHash(iText);
      auto& [text, item] = Recent[iHash & 255u];
      if (item && text == iText) return item;
      TItem* found = Dimension->Items().FindItem(iText, iHash);
      if (found) {
        text = iText;
        item = found;
      }
      return found;
    }
  };
  struct TNamedField {
    std::string_view Text;
    bool Known = false;
    std::int32_t Double = -1;
    std::int32_t String = -1;
  };
  // A line split ahead of its reading; Hashes[p] is the KeyHash of segment p's item, 0 where
  // it is no item of a known place.
  struct TSplitLine {
    std::vector<std::string_view> Parts;
    std::vector<std::int32_t> Counts;
    std::vector<std::uint32_t> Hashes;
  };

  TNamedDimension& Named(std::size_t iPlace, std::string_view iName) {
    if (FNamed.size() <= iPlace) FNamed.resize(iPlace + 1);
    TNamedDimension& cached = FNamed[iPlace];
    if (!cached.Dimension || cached.Text != iName) {
      cached.Text = iName;
      cached.Dimension = FList.FindDimension(iName);
      cached.Level = cached.Dimension ? FSlots.Level(cached.Dimension) : -1;
      cached.Recent.assign(256, {});
    }
    return cached;
  }

  void Split(std::size_t iIndex) {
    TSplitLine& line = FLines[iIndex % kRing];
    if (!SplitPlainRecordParts(FRecords[iIndex], line.Parts, line.Counts))
      SplitRecordParts(FRecords[iIndex], line.Parts, line.Counts);
    line.Hashes.assign(line.Counts.size(), 0);
    // Only the places whose dimension an earlier line named already: the others are looked
    // up when read.
    for (std::size_t p = 0; p < line.Counts.size() && p < FNamed.size(); ++p) {
      const TNamedDimension& cached = FNamed[p];
      if (line.Counts[p] != 3 || !cached.Dimension || cached.Text != line.Parts[3 * p + 1] ||
          !IsItemKind(line.Parts[3 * p]))
        continue;
      const std::uint32_t hash = core::TNameHashList<core::TIdentifier>::KeyHash(line.Parts[3 * p + 2]);
      line.Hashes[p] = hash;
      const auto& [text, item] = cached.Recent[hash & 255u];
      if (!item || text != line.Parts[3 * p + 2]) cached.Dimension->Items().NameHash().PrefetchSlot(hash);
    }
  }

  void PrefetchItems(const TSplitLine& iLine) const {
    for (std::size_t p = 0; p < iLine.Hashes.size() && p < FNamed.size(); ++p)
      if (iLine.Hashes[p] && FNamed[p].Dimension)
        FNamed[p].Dimension->Items().NameHash().PrefetchObject(iLine.Hashes[p]);
  }

  const TTable& FTable;
  const TStorage& FStorage;
  dimensions::TDimensionList& FList;
  const std::vector<TItem*>& FFixed;
  const std::vector<dimensions::TUserRecords>& FVisibility;
  std::span<const std::string_view> FRecords;
  TRecordSlots FSlots;
  std::vector<signed char> FLinkFree;
  TSplitLine FLines[kRing];
  std::size_t FAhead = 0;  // the first record not split yet
  std::vector<TNamedDimension> FNamed;
  std::vector<TNamedField> FFieldNames;
};

// A thread is given to at least this many records of a request: waking one costs more than
// reading fewer. The threads take the lines in blocks of kRecordsPerBlock.
constexpr std::size_t kRecordsPerThread = 512;
constexpr std::size_t kRecordsPerBlock = 128;

}  // namespace

void TTable::SetRecords(TCommand& iCommand) {
  try {
    // One pass over the lines, thousands in a request: the records, and the SUBTABLE and ADD
    // lines (the later line wins, as the typed reader has it).
    const core::TArguments arguments(iCommand);
    std::vector<std::string_view> records;
    records.reserve(iCommand.Input().Count());
    std::optional<std::string_view> subtableValue;
    bool add = false;
    for (const core::TArgument& argument : arguments) {
      if (argument.Name == "RECORD")
        records.push_back(argument.Value);
      else if (argument.Name == "SUBTABLE")
        subtableValue = argument.Value;
      else if (argument.Name == "ADD")
        add = argument.Bool();
    }
    std::vector<TItem*> fixed;
    if (subtableValue) {
      const std::string_view value = *subtableValue;
      if (!core::Trim(value).empty()) {
        const TSubtable* subtable = FSubtables.Find(value);
        if (!subtable) {
          Fail(iCommand, errors::kNotFound, "Subtable", value);
          return;
        }
        fixed = SubtableItems(*subtable);
      }
    }
    // Who may see which items, asked once per level and not once per record. A dimension the
    // table lost has no place any record could fill (the record is missing it before any
    // permission is asked).
    std::vector<dimensions::TUserRecords> visibility;
    const std::vector<TDimension*> dimensions = Dimensions();
    visibility.reserve(dimensions.size());
    for (const TDimension* d : dimensions)
      visibility.push_back(d ? d->Items().Visibility(iCommand.User().get()) : dimensions::TUserRecords{});
    // Without links and formula graph the storing sequence is the store's alone: the records
    // are collected and stored at once, in key order (what is stored before an error stays,
    // as it would one by one). Then the lines can be read in parts on several threads; each
    // part stops at its first error, and only the first error counts. A loaded table keeps
    // an empty graph, which takes no part in storing.
    bool batch = !FStorage.HasHooks() && (!FStorage.Visual() || !FStorage.Visual()->HasGroups());
    // The lines are read in blocks that the threads take in turn, each thread with one reader
    // (whose memory of names stays warm) for all the blocks it takes: a thread the machine
    // holds back leaves its share to the others. Each block keeps its records and its error.
    struct TPart {
      bool Failed = false;
      bool MayRefuse = false;            // holds a value whose sum may not be finite
      std::unique_ptr<TCommand> Errors;  // a block's own output when the request is read in blocks
      std::int64_t Created = 0;
    };
    std::vector<TPart> read;
    std::vector<TStorageBatch> batches;
    std::int32_t blocks = 1;
    std::atomic<std::int32_t> nextBlock{0};
    // Blocks past one that failed are not read: only the first error counts.
    std::atomic<std::int32_t> firstFailed{std::numeric_limits<std::int32_t>::max()};
    auto readBlocks = [&](std::int32_t) {
      std::optional<TRecordLineReader> made;  // not made by a thread that comes too late
      // A batch may be read again (below): its errors wait in the block until it counts.
      std::unique_ptr<TCommand> own;
      for (std::int32_t b; (b = nextBlock.fetch_add(1)) < blocks && b < firstFailed.load();) {
        if (!made) made.emplace(*this, DimensionList(), fixed, visibility, records);
        TRecordLineReader& reader = *made;
        TPart& part = read[static_cast<std::size_t>(b)];
        const std::size_t from = records.size() * static_cast<std::size_t>(b) / static_cast<std::size_t>(blocks);
        const std::size_t to = records.size() * static_cast<std::size_t>(b + 1) / static_cast<std::size_t>(blocks);
        if ((batch || blocks > 1) && !own) own = std::make_unique<TCommand>(iCommand.Format());
        TCommand& errors = own ? *own : iCommand;
        auto fail = [&] {
          part.Failed = true;
          part.Errors = std::move(own);
          for (std::int32_t seen = firstFailed.load(); b < seen && !firstFailed.compare_exchange_weak(seen, b);) {
          }
        };
        for (std::size_t r = from; r < to; ++r) {
          bool skip = false;
          if (!reader.Read(errors, r, static_cast<std::int32_t>(r + 1), skip)) {
            fail();
            break;
          }
          if (skip) continue;
          if (batch) {
            batches[static_cast<std::size_t>(b)].Add(reader.Key, reader.Doubles, reader.Strings);
            if (FStorage.MayRefuse(reader.Doubles, add)) part.MayRefuse = true;
            continue;
          }
          // A value that would make the stored one infinite ends the request as SET RECORD's.
          if (const std::int32_t refused = FStorage.RefusedDouble(reader.Key, reader.Doubles, add); refused >= 0) {
            errors.Output().Error(errors::kValueIsNotANumber);
            errors.Output().Value("Number", reader.DoubleTexts[static_cast<std::size_t>(refused)]);
            errors.Output().Value("Record", static_cast<std::int32_t>(r + 1));
            fail();
            break;
          }
          if (FStorage.SetTableRecord(reader.Key, reader.Doubles, reader.Strings, add)) ++part.Created;
        }
      }
    };
    for (;;) {
      const auto threads = static_cast<std::int32_t>(
          batch ? std::clamp<std::size_t>(records.size() / kRecordsPerThread, 1,
                                          static_cast<std::size_t>(FStorage.Scheduler().Threads()))
                : 1);
      blocks = threads == 1 ? 1 : static_cast<std::int32_t>((records.size() + kRecordsPerBlock - 1) / kRecordsPerBlock);
      nextBlock = 0;
      firstFailed = std::numeric_limits<std::int32_t>::max();
      read = std::vector<TPart>(static_cast<std::size_t>(blocks));
      batches = std::vector<TStorageBatch>(static_cast<std::size_t>(blocks));
      FStorage.Scheduler().Run(threads, readBlocks);
      // A batch is merged without a look at the stored values; one whose sums may leave the
      // finite range (never with values below 2^970) is read again and stored record by record,
      // each checked. Nothing was stored yet.
      if (batch && std::any_of(read.begin(), read.end(), [](const TPart& p) { return p.MayRefuse; })) {
        batch = false;
        continue;
      }
      break;
    }
    // What is stored is what reading one by one up to the first error would have stored.
    std::int64_t created = 0;
    std::size_t stored = read.size();
    bool failed = false;
    for (std::size_t p = 0; p < read.size(); ++p) {
      created += read[p].Created;
      if (read[p].Failed) {
        failed = true;
        stored = p + 1;
        if (read[p].Errors)
          for (auto& line : read[p].Errors->Output().Lines()) iCommand.Output().Add(std::move(line));
        break;
      }
    }
    TStorageBatch& pending = batches.front();
    pending.Append(std::span<TStorageBatch>(batches).subspan(1, stored - 1));
    if (batch && pending.Count() > 0) created += FStorage.SetRecords(pending, add);
    if (failed) return;
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(records.size()));
    iCommand.Statistic().Value("New", created);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableSetRecords);
  }
}

// ---- reading records ----

void TTable::ShowRecords(TCommand& iCommand) {
  try {
    const std::vector<TDimension*> dims = Dimensions();
    TStorageItemsFilter items(iCommand, DimensionList(), dims);
    items.SetFromFilter(true);
    TStorageFieldsFilter fields(iCommand, FStorage, dims);
    TStorageSelect select(iCommand, FStorage, dims, DimensionList(), &items);
    TQueryVisual visual;
    const core::TArguments arguments(iCommand);
    const std::int64_t maxRecords = arguments.Int64("MAXRECORDS", 500000),
                       startRecord = arguments.Int64("STARTRECORD", 0);
    const bool nulls = arguments.Bool("NULLS", true);
    for (const core::TArgument& argument : arguments) {
      const std::string name(argument.Name), value(argument.Value);
      bool handled = false;
      if (!ReadSelectionLine(iCommand, items, &fields, name, value, handled)) return;
      if (handled) continue;
      if (!select.ReadLine(name, value, FDatabase.OffsetMonth(), false, true, handled)) return;
      if (handled) continue;
      if (name.rfind("VISUAL", 0) == 0) visual.Lines.emplace_back(argument.Line);
    }
    items.CheckAttributeDimensions();
    if (!ParseQueryVisual(iCommand, select, visual)) return;
    select.CreateAll(false);
    std::vector<core::TFieldSchema> schema;
    schema.reserve(select.List().size());
    for (const auto& s : select.List())
      schema.push_back({s->Caption, s->Kind == skDouble ? core::fkDouble : core::fkString});
    auto records = iCommand.Records(schema, core::rsNoStatistic);
    std::int64_t written = 0;
    if (items.Valid()) {
      items.LoadAndOptimize();
      if (!items.SelectsNothing()) {
        // One output row serves every record: the columns' values, then what the formula
        // graph computes on them.
        TConsolidationRows row;
        row.DimensionsCount = select.DimensionsCount();
        row.DoublesCount = select.DoublesCount();
        row.StringsCount = select.StringsCount();
        row.Resize(1);
        std::vector<TItemTexts> texts;
        for (const auto& s : select.List()) texts.emplace_back(s->Kind == skDimension ? s->Format : std::string());
        const std::size_t width = dims.size();
        // The level results of the previous record: a record repeating a prefix repeats
        // its checks, so a level is tested once per distinct entry as in a trie walk.
        std::vector<std::int32_t> lastItem(width, -1);
        std::vector<char> lastPass(width, 0);
        std::vector<const TItem*> rowItems(width, nullptr);
        std::vector<const std::string*> names(width, nullptr);
        std::int64_t taking = 0;
        bool stop = false;
        for (std::int32_t c = 0; c < FStorage.ChunksCount() && !stop; ++c) {
          const TStorageChunk& chunk = FStorage.Chunk(c);
          for (std::int32_t r = 0; r < chunk.Count && !stop; ++r) {
            const std::int32_t* key = chunk.Key(r, width);
            bool pass = true;
            for (std::size_t l = 0; l < width && pass; ++l) {
              if (key[l] != lastItem[l]) {
                lastItem[l] = key[l];
                lastPass[l] = items.List(static_cast<std::int32_t>(l)).CheckNumber(key[l]);
                rowItems[l] = dims[l]->Items().FindItemNumber(key[l]);
                for (std::size_t k = l + 1; k < width; ++k) lastItem[k] = -1;
              }
              pass = lastPass[l] != 0;
            }
            if (!pass) continue;
            if (fields.Count() > 0) {
              for (std::size_t l = 0; l < width; ++l) {
                static const std::string kEmpty;
                names[l] = rowItems[l] ? &rowItems[l]->Name() : &kEmpty;
              }
              if (!fields.CheckFields(names, chunk, r)) continue;
            }
            const auto at = static_cast<std::size_t>(r);
            if (!nulls) {
              // Only the stored values count, before their division.
              bool empty = true;
              for (const auto& s : select.List()) {
                if (s->IsCalc() || !empty) continue;
                if (s->Kind == skDouble)
                  empty = std::nearbyint(chunk.Doubles[static_cast<std::size_t>(s->StorageIndex)][at] * 1e8) == 0.0;
                else if (s->Kind == skString)
                  empty = chunk.Strings[static_cast<std::size_t>(s->StorageIndex)][at].empty();
              }
              if (empty) continue;
            }
            if (++taking < startRecord) continue;
            for (const auto& s : select.List()) {
              const bool calc = s->IsCalc();
              switch (s->Kind) {
                case skDimension: {
                  const TItem* item = calc ? nullptr : rowItems[static_cast<std::size_t>(s->StorageIndex)];
                  if (item && s->Convert) item = DimensionList().ConvertItem(item, s->Convert);
                  row.Item(0, s->KindIndex) = item;
                  break;
                }
                case skDouble:
                  row.Double(0, s->KindIndex) =
                      calc ? 0.0 : chunk.Doubles[static_cast<std::size_t>(s->StorageIndex)][at] / s->Division;
                  break;
                case skString:
                  if (calc)
                    row.String(0, s->KindIndex).clear();
                  else
                    row.String(0, s->KindIndex) = chunk.Strings[static_cast<std::size_t>(s->StorageIndex)][at];
                  break;
              }
            }
            if (visual.Graph) visual.Graph->Run(row, 0);
            for (const auto& s : select.List()) {
              switch (s->Kind) {
                case skDimension:
                  records.Put(texts[static_cast<std::size_t>(s->Index)].Text(row.Item(0, s->KindIndex)));
                  break;
                case skDouble: records.Put(row.Double(0, s->KindIndex)); break;
                case skString: records.Put(row.String(0, s->KindIndex)); break;
              }
            }
            ++written;
            if (maxRecords > 0 && written >= maxRecords) stop = true;
          }
        }
      }
    }
    records.Finish();
    iCommand.Statistic().Value("Records", written);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueTableShowRecords);
  }
}

// ---- formula graph ----

std::unique_ptr<TTableVisual> TTable::NewVisual() {
  const TTableList* list = TableListOf(FDatabase);
  return list && list->VisualFactory() ? list->VisualFactory()(*this) : nullptr;
}

void TTable::SetVisual(TCommand& iCommand) {
  std::unique_ptr<TTableVisual> fresh = NewVisual();
  if (!fresh) {
    iCommand.Output().Error(errors::kNotImplemented);
    return;
  }
  (void)FStorage.LoadVisual(iCommand, std::move(fresh));
}

// The "Visual" section: a table without a graph keeps an empty one (no groups) and reads
// back only an empty one.
TStorageVisualFile TTable::VisualFile(TTableVisual* iVisual) {
  TStorageVisualFile file;
  if (iVisual) {
    file.Version = iVisual->FileVersion();
    file.Write = [iVisual](core::TFileWriter& w) { iVisual->SaveFile(w); };
    file.Read = [iVisual](core::TFileReader& r, std::int32_t iVersion, const TStorage& iLoaded) {
      iVisual->LoadFile(r, iVersion, iLoaded);
    };
  } else {
    file.Write = [](core::TFileWriter& w) { w.WriteInteger(std::int32_t{0}); };
    file.Read = [](core::TFileReader& r, std::int32_t, const TStorage&) {
      if (r.ReadInteger() != 0) r.Fail("Formula graph without the formula layer");
    };
  }
  return file;
}

// ---- files ----

bool TTable::SaveFile(TCommand& iCommand, core::TDatabaseSave& iSave) const {
  const bool saved =
      iSave.WriteValueFile(iCommand, "Tables", std::to_string(Number()) + ".qdat", [this](core::TFileWriter& w) {
        w.WriteCaptions(Captions());
        FRolePermissions.WriteSection(w);
        FUserPermissions.WriteSection(w);
      });
  if (!saved) return false;
  if (!SaveStorageFile(iCommand, iSave, FStorage, Number(), VisualFile(FStorage.Visual()))) return false;
  return FSubtables.SaveFile(iCommand, iSave);
}

bool TTable::LoadFile(TCommand& iCommand) {
  const std::string path = core::DatabaseFilePath(FDatabase.Directory(), "Tables", std::to_string(Number()) + ".qdat");
  core::TCaptionArray captions = Captions();
  access::TRolePermissionList roles(this, &FDatabase);
  access::TUserPermissionList users(this, &FDatabase);
  bool found = false;
  const bool loaded = core::LoadValueFile(
      iCommand, path,
      [&](core::TFileReader& r, const std::string& iSection) {
        if (iSection == "Captions") {
          r.ReadCaptions(captions);
        } else if (iSection == "RolePermissions") {
          roles.Clear();
          roles.ReadSection(r, false);
        } else if (iSection == "UserPermissions" || iSection == "Permissions") {
          users.Clear();
          users.ReadSection(r, false);
        }
        return true;
      },
      &found);
  if (!loaded) return false;
  if (!found) return true;
  SetCaptions(captions);
  FRolePermissions.Clear();
  for (const auto& e : roles.List()) FRolePermissions.SetEntry(e.Member, e.Permission);
  FUserPermissions.Clear();
  for (const auto& e : users.List()) FUserPermissions.SetEntry(e.Member, e.Permission);
  TStorageDimensions known(DimensionList());
  TStorage loadedStorage;
  std::unique_ptr<TTableVisual> visual = NewVisual();
  if (!LoadStorageFile(iCommand, FDatabase.Directory(), Number(), known, loadedStorage, VisualFile(visual.get())))
    return false;
  static_cast<TStorage&>(FStorage) = std::move(loadedStorage);
  FStorage.SetVisual(std::move(visual));
  return FSubtables.LoadFile(iCommand);
}

}  // namespace zelq::tables
