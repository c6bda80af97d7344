/*
 * Holds the core of a table: who may read or write it, which records are removed, how its formula
 * graph is attached, and how it goes to and from disk. The records live in FStorage, which knows
 * dimensions only by number; Dimensions() turns these numbers into objects of the database's list,
 * and the field and permission checks build on that. SaveFile and LoadFile work in the same order:
 * the value file with captions and permissions, then the storage file with the graph, then the
 * subtables.
 */
#include "zelq/tables/Table.h"

#include "TableWork.h"

#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/StorageFile.h"
#include "zelq/tables/TableList.h"

namespace zelq::tables {

using core::TCommand;
using core::TIdentifier;
using core::TIdentifierArray;
using dimensions::TDimension;
using dimensions::TItem;

namespace {

// Stores of fewer records free too little to be worth a walk over the heap.
constexpr std::int64_t kRecordsToReturnHeapAfter = 1 << 20;

// The cast gives null both when the command has no user and when its user is of another type.
// Callers treat null as having no permission.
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
  // Held by reference, not owned: the list must outlive this adapter. LoadFile keeps one on its
  // stack for a single read.
  const dimensions::TDimensionList& FList;
};

}  // namespace

// Dereferences the result at once, so a database must already have its dimension list before a
// table method asks for it.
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

// Gives one entry for each storage dimension, in storage order, and null where the list does not
// know the number. The gaps are kept so that an index here is also the position of the dimension
// in a record's key; callers must therefore test for null.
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

// Dimension names are compared trimmed on both sides; for the value fields only the searched name
// is trimmed. A negative index from the storage means that there is no such field.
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

// Needs read permission on the table and on each known dimension. The first refusal ends the
// check, so later dimensions are not asked.
bool TTable::CheckRead(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (!user || !access::UserCanRead(FRolePermissions, FUserPermissions, *user))
    return Fail(iCommand, errors::kNoReadPermission, "Table", Name());
  for (const TDimension* d : Dimensions())
    if (d && !d->CheckRead(iCommand)) return false;
  return true;
}

// Asks for the same table right as CheckRead but never calls Fail, for callers that want only the
// answer. Here the rights of the dimensions are read directly from their permission lists.
bool TTable::MayRead(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (!user || !access::UserCanRead(FRolePermissions, FUserPermissions, *user)) return false;
  return std::ranges::all_of(Dimensions(), [&](const TDimension* d) {
    return !d || access::UserCanRead(d->RolePermissions(), d->UserPermissions(), *user);
  });
}

// Writing needs the write right on the table but only the read right on its dimensions, since
// their items are not changed by it.
bool TTable::CheckWrite(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (!user || !access::UserCanWrite(FRolePermissions, FUserPermissions, *user))
    return Fail(iCommand, errors::kNoWritePermission, "Table", Name());
  for (const TDimension* d : Dimensions())
    if (d && !d->CheckRead(iCommand)) return false;
  return true;
}

// An exception does not leave this method; the caller gets 0 in that case.
std::int64_t TTable::Clear() {
  try {
    return FStorage.ClearTable();
  } catch (...) {
    return 0;
  }
}

// The predicate picks the records to delete: those whose doubles are all zero and whose strings
// are all empty. With values 0, 0 and an empty text a record goes; with 0, 0.5 and an empty text
// it stays. A NaN is not equal to zero, so it keeps its record.
std::int64_t TTable::Clean() {
  return FStorage.DeleteTableRecords([](const TStorageChunk& iChunk, std::int32_t iOffset) {
    // A chunk stores its values by column, so the offset selects the same record in each of them.
    for (const auto& column : iChunk.Doubles)
      if (!(column[static_cast<std::size_t>(iOffset)] == 0.0)) return false;
    for (const auto& column : iChunk.Strings)
      if (!column[static_cast<std::size_t>(iOffset)].empty()) return false;
    return true;
  });
}

// The result is the reverse of the other checks: true means that the table is derived and the
// error has been reported, so the caller has to stop.
bool TTable::CheckDerivation(TCommand& iCommand) const {
  if (!FStorage.Hooks().IsDerived(FStorage)) return false;
  Fail(iCommand, errors::kDerivationIsAktive, "Table", Name());
  return true;
}

// True means that none of the doubles is linked. The first linked one is reported with the link's
// name, which the hook puts into the string. Each Index must be a valid position in the storage's
// doubles.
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

// ---- formula graph ----

std::unique_ptr<TTableVisual> TTable::NewVisual() {
  const TTableList* list = TableListOf(FDatabase);
  return list && list->Formulas() ? list->Formulas()->NewTableVisual(*this) : nullptr;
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
  // The functions below capture the raw pointer, so the graph must live until the storage file is
  // written or read. SaveFile passes the graph the storage holds, LoadFile one in a local
  // unique_ptr.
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
  // The file is named by the table's number, such as 12.qdat for table 12, so its path does not
  // depend on the name.
  const bool saved =
      iSave.WriteValueFile(iCommand, "Tables", std::to_string(Number()) + ".qdat", [this](core::TFileWriter& w) {
        w.WriteCaptions(Captions());
        FRolePermissions.WriteSection(w);
        FUserPermissions.WriteSection(w);
      });
  if (!saved) return false;
  if (!SaveStorageFile(iCommand, iSave, FStorage, Number(), VisualFile(FStorage.Visual()))) return false;
  // A large store is encoded in parts on the scheduler's threads, into texts of their heaps:
  // that room goes back to the system once written, as an import's does.
  if (FStorage.Count() >= kRecordsToReturnHeapAfter) ReturnFreedHeap();
  return FSubtables.SaveFile(iCommand, iSave);
}

bool TTable::LoadFile(TCommand& iCommand) {
  const std::string path = core::DatabaseFilePath(FDatabase.Directory(), "Tables", std::to_string(Number()) + ".qdat");
  // The value file is read into locals first, so a failed read leaves the table's captions and
  // permissions as they were. Captions start from the current ones and survive a file without that
  // section.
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
          // Clearing first makes a repeated section replace the earlier one instead of adding to
          // it. The same holds for users, where two section names fill one list.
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
  // A table without a value file counts as loaded and stays as it is; its storage and subtables
  // are not read then.
  if (!found) return true;
  SetCaptions(captions);
  FRolePermissions.Clear();
  for (const auto& e : roles.List()) FRolePermissions.SetEntry(e.Member, e.Permission);
  FUserPermissions.Clear();
  for (const auto& e : users.List()) FUserPermissions.SetEntry(e.Member, e.Permission);
  TStorageDimensions known(DimensionList());
  // Records are read into a separate store, so a failure here leaves the present ones in place.
  TStorage loadedStorage;
  std::unique_ptr<TTableVisual> visual = NewVisual();
  if (!LoadStorageFile(iCommand, FDatabase.Directory(), Number(), known, loadedStorage, VisualFile(visual.get())))
    return false;
  // Only the TStorage part is replaced; what TTableStorage adds to it is not assigned. The graph
  // was read against the loaded store, so it is handed over only after the records are.
  static_cast<TStorage&>(FStorage) = std::move(loadedStorage);
  FStorage.SetVisual(std::move(visual));
  return FSubtables.LoadFile(iCommand);
}

}  // namespace zelq::tables
