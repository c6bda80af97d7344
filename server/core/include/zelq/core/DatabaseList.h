#pragma once
// A server's list of loaded databases (its context owns it) (key Database, numbers from 1000) and the
// bodies of CREATE, LOAD, SAVE, COPY DIRECTORY, RELOAD, UNLOAD and SHOW DATABASE(S).
//
// Locks: the list's Lock() guards membership. A command that holds a database's lock
// takes the list's lock inside it (database first, then list), never the other way round;
// operations over all databases copy the members under the list's lock, let go of it, and
// then take each database's own lock for its save or unload.
// Directories are compared canonically (absolute, "/" and "\" alike, no trailing
// separator, symbolic links resolved), so one directory cannot be loaded twice.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/base/Files.h"
#include "zelq/core/Database.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/Lock.h"

namespace zelq::core {

class TServerContext;

class TDatabaseList : public TSharedList<TDatabase> {
public:
  explicit TDatabaseList(TServerContext& iContext);
  ~TDatabaseList() override;

  TServerContext& Context() const { return FContext; }

  TLock& Lock() { return FLock; }

  // Server stop: stops the list's lock, then stops and removes every database (unsaved).
  void Clear();
  std::shared_ptr<TDatabase> FindDatabase(std::string_view iName);
  // Whether a loaded database has that directory, or one inside or around it (canonical
  // comparison).
  bool DirectoryLoaded(const std::string& iDirectory);
  // A snapshot of the members in number order.
  std::vector<std::shared_ptr<TDatabase>> Databases();

  void CopyDatabaseDirectory(TCommand& iCommand);
  std::shared_ptr<TDatabase> CreateDatabase(TCommand& iCommand);
  void SaveDatabase(TCommand& iCommand);
  void SaveDatabases(TCommand& iCommand);
  // A directory that cannot be loaded is named as the request gave it, or as iShown when
  // the request did not give it (a reload names its database's folder as the server shows it).
  std::shared_ptr<TDatabase> LoadDatabase(TCommand& iCommand, const std::string& iShown = {});
  void UnloadDatabase(TCommand& iCommand);
  void ReloadDatabase(TCommand& iCommand);
  void UnloadDatabases(TCommand& iCommand);
  void ShowDatabases(TCommand& iCommand);

private:
  bool DirectoryLoadedLocked(const std::string& iDirectory);
  void RemoveDatabase(const std::shared_ptr<TDatabase>& iDatabase);
  std::shared_ptr<TDatabase> LoadDatabaseLocked(TCommand& iCommand, const std::string& iShown);
  void UnloadDatabaseLocked(TCommand& iCommand);
  TServerContext& FContext;
  TLock FLock;
};

// The canonical form of a directory for comparisons (the file module's).
using base::CanonicalDirectory;

}  // namespace zelq::core
