#pragma once
// A loaded database: a named identifier held by the database list, with the directory it
// is saved to, its offset month, the times it was loaded and saved, the saving switch,
// its two locks and the lists of everything it contains (its parts, DatabasePart.h).
//
// The database list and sessions share it (std::shared_ptr): a command that holds it keeps
// it alive across an unload and finds its Lock() stopped. Everything but the locks is read
// and changed under Lock(); SaveFile also takes SaveLock() so that two saves never overlap.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "zelq/core/DatabasePart.h"
#include "zelq/core/Identifier.h"
#include "zelq/core/Lock.h"

namespace zelq::core {

class TCommand;
class TRecordWriter;
class TDatabaseSave;
class TServerContext;

using TDateTime = std::chrono::system_clock::time_point;
// The empty date-time (shown as 1899-12-30).
inline constexpr TDateTime NoDateTime{};
// "YYYY-MM-DD HH:NN:SS" in local time, the time left out at midnight; "1899-12-30" for none.
std::string DateTimeToText(TDateTime iValue);
bool TryTextToDateTime(std::string_view iText, TDateTime& oValue);

inline constexpr std::int32_t DatabaseVersion = 11;

class TDatabase : public TIdentifier {
public:
  // Saved now, offset month 1. The parts come from the context's factories.
  explicit TDatabase(TServerContext& iContext);
  TDatabase(TServerContext& iContext, TDateTime iSaved, std::int32_t iOffsetMonth);
  ~TDatabase() override;

  // The server the database belongs to.
  TServerContext& Context() const { return FContext; }

  // Held by commands for their run; stopped when the database is unloaded.
  TLock& Lock() { return FLock; }
  // Held while the database is written to its directory.
  TLock& SaveLock() { return FSaveLock; }

  // Stored with "/" as separator.
  const std::string& Directory() const { return FDirectory; }
  void SetDirectory(std::string iDirectory);
  std::int32_t OffsetMonth() const { return FOffsetMonth; }
  // Takes 1 to 12 when it differs; anything else is ignored.
  void SetOffsetMonth(std::int32_t iMonth);
  // Whether the name goes into the control file (not when taken from the directory).
  bool HasName() const { return FHasName; }
  void SetHasName(bool iHasName) { FHasName = iHasName; }
  TDateTime Loaded() const { return FLoaded; }
  void SetLoaded(TDateTime iLoaded) { FLoaded = iLoaded; }
  TDateTime Saved() const { return FSaved; }
  void SetSaved(TDateTime iSaved) { FSaved = iSaved; }
  bool SaveEnabled() const { return FSaveEnabled; }
  void SetSaveEnabled(bool iEnabled) { FSaveEnabled = iEnabled; }

  TDatabasePart* Part(TDatabasePartKind iKind) const { return FParts[static_cast<std::size_t>(iKind)].get(); }
  ITableList* Tables() const;
  ILinkList* Links() const;
  ICalculationList* Calculations() const;
  IScriptList* Scripts() const;
  // Null when the layer that keeps file permissions is not there (all files open).
  IFilePermissions* FilePermissions() const;

  // Reaches every part: called by COPY USER, COPY ROLE, DELETE USER, DELETE ROLE.
  void CopyUser(const TIdentifier& iUser, const TIdentifier& iCopy);
  void CopyRole(const TIdentifier& iRole, const TIdentifier& iCopy);
  void DeleteUser(const TIdentifierArray& iUsers);
  void DeleteRole(const TIdentifierArray& iRoles);

  // SET OFFSET, SHOW DATABASE, SHOW DATABASE TREE.
  void SetOffset(TCommand& iCommand);
  void ShowDatabase(TCommand& iCommand);
  void ShowDatabaseTree(TCommand& iCommand);
  // The table of SHOW DATABASE(S) and one record's values.
  static TRecordWriter DatabaseRecords(TCommand& iCommand);
  void WriteDatabaseValues(TRecordWriter& ioRecords);
  // The control file's text.
  std::string ControlFileText() const;
  bool SaveControlFile(TCommand& iCommand, TDatabaseSave& iSave);
  // Loads every part from Directory(); false with the first failing part's message, which
  // names its file as ShownPath does, never absolutely.
  bool LoadFile(TCommand& iCommand);
  // Saves the whole database to Directory(); false with a message on failure.
  bool SaveFile(TCommand& iCommand);

private:
  void CreateParts();
  void ShowLoadedFiles(TCommand& iCommand, std::size_t iFrom, const std::string& iShown) const;
  TServerContext& FContext;
  TLock FLock;
  TLock FSaveLock;
  std::string FDirectory;
  std::int32_t FOffsetMonth = 1;
  bool FHasName = true;
  TDateTime FLoaded = NoDateTime;
  TDateTime FSaved = NoDateTime;
  bool FSaveEnabled = true;
  std::array<std::unique_ptr<TDatabasePart>, DatabasePartCount> FParts;
};

}  // namespace zelq::core
