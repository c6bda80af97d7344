#pragma once
// The lists that a database owns: roles, users, dimensions, tables, links, calculations,
// scripts and file permissions. Most of them are built by layers above the core, so the
// core knows them only through TDatabasePart: load from the database directory, save
// through a TDatabaseSave, and the hooks by which copying or deleting a user or a role
// reaches every list that keeps permissions of users and roles.
//
// How a higher layer adds its list to every database:
//
//   class TDimensionList : public zelq::core::TOwnedList<TDimension>, public zelq::core::TDatabasePart { ... };
//   (users, whom sessions share, derive from zelq::core::TIdentifierList instead)
//
//   // once per server context, before any database is created (e.g. from the layer's
//   // Register(TServerContext&) function that the server's main calls):
//   iContext.RegisterDatabasePart(zelq::core::dpDimensions, [](zelq::core::TDatabase& iDatabase) {
//     return std::make_unique<TDimensionList>(iDatabase);
//   });
//
// Every TDatabase of that context constructed afterwards calls the factory once (in the order of
// TDatabasePartKind) and owns the part; parts are destroyed in reverse order. Reach a
// part with TDatabase::Part(dpUsers) and static_cast it to the type you registered.
// Kinds nobody registered get a stand-in: for tables, links and calculations an empty list
// that reads and writes its "List.qdat"; for the others (scripts are the command layer's
// TScriptList) a part that reads nothing and keeps its subdirectories' files untouched
// when the database is saved.
//
// Threads: parts are read and changed under the database's lock (TDatabase::Lock());
// LoadFile runs before the database is shared; SaveFile runs under the save lock with the
// database's lock held at least for reading.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zelq/core/Identifier.h"

namespace zelq::core {

class TCommand;
class TDatabase;
class TDatabaseSave;
class TIdentifierListBase;
class TUserBase;

// In the order in which a database creates, loads and saves them.
enum TDatabasePartKind { dpRoles, dpUsers, dpDimensions, dpTables, dpLinks, dpCalculations, dpScripts, dpFilePermissions };
inline constexpr int DatabasePartCount = 8;

// One record of SHOW DATABASE TREE.
struct TDatabaseTreeRecord {
  std::int32_t Level = 0;
  std::string Kind;
  std::int32_t Number = -1;
  std::string Name;
  bool Fixed = false;
};

class TDatabasePart {
public:
  explicit TDatabasePart(TDatabase& iDatabase) : FDatabase(iDatabase) {}
  virtual ~TDatabasePart() = default;
  TDatabasePart(const TDatabasePart&) = delete;
  TDatabasePart& operator=(const TDatabasePart&) = delete;

  TDatabase& Database() const { return FDatabase; }

  // Reads the part from Database().Directory() (LoadValueFile of DatabaseSave.h: a
  // missing file is an empty list). On failure the message is in the output ("Reading
  // file." with File= and Message=) and the caller drops the whole database.
  virtual bool LoadFile(TCommand& iCommand) = 0;
  // Writes every file of the part through iSave (WriteValueFile / KeepFile). False at the
  // first failure with its message in the output; nothing is in place until the whole
  // database save commits.
  virtual bool SaveFile(TCommand& iCommand, TDatabaseSave& iSave) = 0;

  // The members when the part is an identifier list (counts of SHOW DATABASE).
  virtual TIdentifierListBase* Identifiers() { return nullptr; }

  // A user or role was copied: give iCopy the permission entries that iUser / iRole has.
  virtual void CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy) { (void)iUser; (void)iCopy; }
  virtual void CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy) { (void)iRole; (void)iCopy; }
  // Users or roles are being deleted: drop their permission entries.
  virtual void DeleteUser(const TIdentifierArray& iUsers) { (void)iUsers; }
  virtual void DeleteRole(const TIdentifierArray& iRoles) { (void)iRoles; }

  // This part's records of SHOW DATABASE TREE (headers included), called only when the
  // request's switch for the part is on (TABLES, DIMENSIONS, CALCULATIONS, SCRIPTS).
  virtual void DatabaseTree(std::vector<TDatabaseTreeRecord>& ioRecords) const { (void)ioRecords; }
  // The database's offset month changed (the fixed calendar dimensions relink).
  virtual void OffsetMonthChanged() {}

private:
  TDatabase& FDatabase;
};

using TDatabasePartFactory = std::function<std::unique_ptr<TDatabasePart>(TDatabase&)>;
// The factories live in the server context (TServerContext::RegisterDatabasePart). The
// part that stands in for a kind nobody registered:
std::unique_ptr<TDatabasePart> CreateStandInPart(TDatabasePartKind iKind, TDatabase& iDatabase);
// The subdirectories whose files belong to a kind ("Dimensions", "Items", ...).
const std::vector<std::string>& DatabasePartSubdirectories(TDatabasePartKind iKind);

// What the file commands need of the file permission list (registered as
// dpFilePermissions by the layer that owns users and roles). Paths are relative to the
// Files folder, written with "/". Called under the database's lock.
class IFilePermissions {
public:
  virtual ~IFilePermissions() = default;
  // Whether a user that is neither administrator nor designer may read the file (a file
  // without an entry, or with an empty one, is open to all).
  virtual bool HasFilePermission(const TUserBase& iUser, const std::string& iPath) const = 0;
  // Users and roles in the file's entry, 0 without one.
  virtual std::int32_t FilePermissionCount(const std::string& iPath) const = 0;
  virtual void DeleteFilePermission(const std::string& iPath) = 0;
  virtual void MoveFilePermission(const std::string& iOldPath, const std::string& iNewPath) = 0;
  // SET FILE PERMISSION for an existing file: reads the ROLE and USER lines (comma lists;
  // "Not found." with Role= / User=), makes them the whole entry (none: no entry) and
  // gives the number of users and roles.
  virtual bool SetFilePermission(TCommand& iCommand, const std::string& iPath, std::int32_t& oCount) = 0;
  // The entry: its users, then its roles, as ("User" or "Role", name).
  virtual std::vector<std::pair<std::string, std::string>> FilePermissionEntries(const std::string& iPath) const = 0;
};

// What the dimension layer needs of the table list (registered as dpTables).
class ITableList : public TDatabasePart {
public:
  using TDatabasePart::TDatabasePart;
  // Removes every table that uses the dimension (and its links).
  virtual void DeleteDimension(const TIdentifier& iDimension) { (void)iDimension; }
  // Whether some table uses the dimension.
  virtual bool HasDimension(const TIdentifier& iDimension) const { (void)iDimension; return false; }
  // Whether the table (a member of Identifiers()) has the dimension among its own.
  virtual bool TableHasDimension(const TIdentifier& iTable, const TIdentifier& iDimension) const {
    (void)iTable;
    (void)iDimension;
    return false;
  }
  // Marks in oOccurs[i] whether item number iNumbers[i] of the dimension occurs in a record of
  // the table; oOccurs is as long as iNumbers, false where the table lacks the dimension.
  virtual void ItemsInTable(const TIdentifier& iTable, const TIdentifier& iDimension,
                            const std::vector<std::int32_t>& iNumbers, std::vector<char>& oOccurs) const {
    (void)iTable;
    (void)iDimension;
    oOccurs.assign(iNumbers.size(), 0);
  }
  // Clears the tables that use the dimension / removes records of the items.
  virtual void DeleteItems(const TIdentifier& iDimension) { (void)iDimension; }
  virtual void DeleteItems(const TIdentifier& iDimension, const TIdentifierArray& iItems) { (void)iDimension; (void)iItems; }
  virtual void ChangeTree(const TIdentifier& iTree) { (void)iTree; }
  virtual void DeleteTree(const TIdentifierArray& iTrees) { (void)iTrees; }
};

// What the dimension and table layers need of the link list (registered as dpLinks).
class ILinkList : public TDatabasePart {
public:
  using TDatabasePart::TDatabasePart;
  virtual void DeleteTable(const TIdentifier& iTable) { (void)iTable; }
  virtual void DeleteItems(const TIdentifier& iDimension) { (void)iDimension; }
  virtual void DeleteItems(const TIdentifier& iDimension, const TIdentifierArray& iItems) { (void)iDimension; (void)iItems; }
};

// Calculations (dpCalculations) and stored scripts (dpScripts) need nothing beyond the
// part's own hooks of the core; the types name them for the layers that implement them.
class ICalculationList : public TDatabasePart {
public:
  using TDatabasePart::TDatabasePart;
};
class IScriptList : public TDatabasePart {
public:
  using TDatabasePart::TDatabasePart;
};

}  // namespace zelq::core
