#pragma once
// One server's state: its databases, the factories of the lists every database owns, the
// services the layers above install (sessions, the log, the request road), the settings the
// model reads, the backup folder and the lock of user rights. Two contexts in one process are two servers that share
// nothing; a command reaches its server through TCommand::Context(), a database through TDatabase::Context().
//
// The core declares what it needs; the access layer extends it (access::TAccessContext) with
// sessions and users, the runtime that (runtime::TRuntimeContext) with the request pool,
// the load caps and the request road, and the higher layers register their database parts
// here. Install services and parts before the first request or
// database; afterwards every accessor may be called from any thread. The context outlives
// every command and every use of the databases it made. What stays process-wide, and why,
// is in server/commands/README.md ("Where state lives").
#include <array>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "zelq/core/CommandDeclaration.h"
#include "zelq/core/CommandServices.h"
#include "zelq/core/DatabasePart.h"
#include "zelq/core/MemoryPool.h"
#include "zelq/core/ModelSettings.h"
#include "zelq/core/Scheduler.h"

namespace zelq::core {

class TCommand;
class TDatabaseList;

class TServerContext {
public:
  TServerContext();
  virtual ~TServerContext();
  TServerContext(const TServerContext&) = delete;
  TServerContext& operator=(const TServerContext&) = delete;

  TDatabaseList& Databases() { return *FDatabases; }

  // Replaces the factory of a kind; an empty factory restores the stand-in. Databases that
  // exist keep their parts.
  void RegisterDatabasePart(TDatabasePartKind iKind, TDatabasePartFactory iFactory);
  std::unique_ptr<TDatabasePart> CreateDatabasePart(TDatabasePartKind iKind, TDatabase& iDatabase);

  // Null until the runtime installs them: no session is found and nothing is logged.
  void SetSessionDirectory(ISessionDirectory* iDirectory) { FSessions = iDirectory; }
  ISessionDirectory* SessionDirectory() const { return FSessions; }
  void SetCommandLog(ICommandLog* iLog) { FLog = iLog; }
  ICommandLog* CommandLog() const { return FLog; }

  // Runs one request in-process as a listener of that format runs it (its check, lock and
  // rights apply) and hands back the command it made. False when no line is left to run, or
  // the server has no request road: a context without the runtime runs nothing.
  virtual bool RunRequest(std::vector<std::string>&& iLines, const std::string& iClientIP, const std::string& iServerIP,
                          int iServerPort, TCommandFormat iFormat, std::unique_ptr<TCommand>& oCommand);

  TModelSettings& ModelSettings() { return FModelSettings; }
  const TModelSettings& ModelSettings() const { return FModelSettings; }
  // The threads of the server's parallel work: the machine's processors until the runtime
  // sizes it from the control file (MaxThreads).
  TScheduler& Scheduler() { return FScheduler; }
  // The working memory of all requests together: by default a share of what the process may
  // use, until the runtime sets the control file's MaxServerMemory.
  TMemoryPool& MemoryPool() { return FMemoryPool; }
  const TMemoryPool& MemoryPool() const { return FMemoryPool; }

  // The backup folder: a database administrator who is not Sys may copy a database directory
  // (COPY DATABASE DIRECTORY) only to a folder inside it. The runtime sets the server folder
  // at start-up and the control-file setting "BackupDirectory" at each start of the server;
  // the folder is the setting (a relative one below the server folder), by default "Backups"
  // in the server folder. Empty while no server folder is set: a context without the runtime
  // (in-process tests) has no backup rule. The server folder is made canonical.
  void SetServerFolder(std::string iFolder);
  void SetBackupDirectorySetting(std::string iSetting);
  std::string BackupDirectory() const;
  // How an answer names a folder or file of the server's disk, never absolutely: inside the
  // server folder by its path relative to it, any other by its last part; "\" separators, as
  // the file commands show the paths of a repository.
  std::string ShownPath(const std::string& iPath) const;

  // The log-on and the session check read users, passwords and rights without a database's
  // lock; they take this lock for reading, and every change of what they read (members,
  // password, domain, options, role, a role's options) is made under it for writing.
  std::shared_mutex& UserRightsLock() { return FUserRights; }

private:
  std::shared_mutex FUserRights;
  TScheduler FScheduler;
  TMemoryPool FMemoryPool;
  mutable std::mutex FMutex;  // the factories and the folders
  std::array<TDatabasePartFactory, DatabasePartCount> FFactories;
  std::string FServerFolder, FBackupSetting;
  ISessionDirectory* FSessions = nullptr;
  ICommandLog* FLog = nullptr;
  TModelSettings FModelSettings;
  // Last, so that the databases go first, while everything they may reach is still there.
  std::unique_ptr<TDatabaseList> FDatabases;
};

}  // namespace zelq::core
