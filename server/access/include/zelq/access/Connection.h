#pragma once
// Sessions. CONNECT opens a session on one database for one user; its id (the UID) comes
// with every later request and is checked by the command framework through the
// connection list, which implements core::ISessionDirectory. Sessions live in memory only.
//
// Ownership and threads: the list of a server (TAccessContext::Connections()) owns its sessions
// through shared pointers; a command that passed the session check shares its session,
// database and user for its run, so closing a session never frees what a running command
// uses. Every operation may be called from any thread; the list's lock guards the list,
// the time of last use of a session is atomic and renewed under the read lock.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zelq/core/CommandServices.h"
#include "zelq/core/Lock.h"

namespace zelq::core {
class TCommand;
class TDatabase;
class TServerContext;
}  // namespace zelq::core

namespace zelq::access {

using TClock = std::chrono::system_clock;
using TTime = TClock::time_point;

class TConnection : public core::TSession {
public:
  TConnection(std::string iClientIP, std::string iServerIP, int iServerPort, std::shared_ptr<core::TDatabase> iDatabase,
              std::shared_ptr<core::TUserBase> iUser, TTime iNow);

  const std::string& UID() const { return FUID; }
  const std::string& ClientIP() const { return FClientIP; }
  const std::string& ServerIP() const { return FServerIP; }
  int ServerPort() const { return FServerPort; }
  const std::shared_ptr<core::TDatabase>& Database() const { return FDatabase; }
  const std::shared_ptr<core::TUserBase>& User() const { return FUser; }
  TTime Last() const;
  void SetLast(TTime iTime);

  // The FIND filter of SHOW CONNECTIONS. It looks only at what the listing shows: of the
  // UID only its first 8 characters, so that nobody can find the rest of a UID by trying.
  bool CheckFind(const std::string& iFind) const;

  // The UID as listings show it: the first 8 characters and "...".
  std::string ShortUID() const;

  std::shared_ptr<core::TDatabase> SessionDatabase() const override { return FDatabase; }
  std::shared_ptr<core::TUserBase> SessionUser() const override { return FUser; }
  std::string SessionClientIP() const override { return FClientIP; }
  std::string SessionServerIP() const override { return FServerIP; }
  int SessionServerPort() const override { return FServerPort; }

private:
  std::string FUID;
  std::string FClientIP;
  std::string FServerIP;
  int FServerPort;
  std::shared_ptr<core::TDatabase> FDatabase;
  std::shared_ptr<core::TUserBase> FUser;
  std::atomic<std::int64_t> FLast;  // microseconds of TClock since its epoch
};

// 96 upper-case hexadecimal digits: three random GUIDs without braces and dashes.
std::string NewConnectionUID();

class TLogonFailures;
struct TSessionSettings;

using TConnectionArray = std::vector<std::shared_ptr<TConnection>>;

class TConnectionList : public core::ISessionDirectory {
public:
  // The server whose databases CONNECT looks in, and the settings log-on takes.
  TConnectionList(core::TServerContext& iServer, TSessionSettings& iSettings);
  ~TConnectionList() override;
  TConnectionList(const TConnectionList&) = delete;
  TConnectionList& operator=(const TConnectionList&) = delete;

  core::TLock& Lock() { return FLock; }
  // Number of sessions (under the read lock; 0 when the lock refuses).
  int Count();

  // Stops the lock and drops every session (the server stops); Reset opens it again.
  void Clear();
  void Reset();

  // The caller holds the lock.
  int FindIndex(const std::string& iUID) const;
  std::shared_ptr<TConnection> FindConnection(const std::string& iUID) const;
  std::shared_ptr<TConnection> FindConnection(const std::string& iUID, int& oIndex) const;
  std::shared_ptr<TConnection> FindHashConnection(const std::string& iUID) const;
  const TConnectionArray& List() const { return FList; }
  void InsertConnection(std::shared_ptr<TConnection> iConnection);
  void DeleteIndex(int iIndex);

  // Take the lock themselves.
  int CountDatabase(const core::TDatabase* iDatabase);
  void DeleteConnection(const std::string& iUID);
  void DeleteDatabase(const core::TDatabase* iDatabase);
  void DeleteUser(const core::TDatabase* iDatabase, const std::vector<const core::TUserBase*>& iUsers);
  void DeleteInactive();
  // Empty when the list is stopping (the session is then not kept).
  std::string CreateConnection(const std::string& iClientIP, const std::string& iServerIP, int iServerPort,
                               std::shared_ptr<core::TDatabase> iDatabase, std::shared_ptr<core::TUserBase> iUser);

  // Command bodies.
  void Connect(core::TCommand& iCommand);
  void ShowConnection(core::TCommand& iCommand);
  void ShowConnections(core::TCommand& iCommand);

  // The session check of every request. A session unused for longer than AutoDisconnect
  // is refused like an unknown one, also before the next log-on removes it.
  core::TSessionLookup FindSession(const std::string& iUID, const std::string& iClientIP, const std::string& iServerIP,
                                   int iServerPort, std::shared_ptr<core::TSession>& oSession) override;
  std::int32_t DatabaseSessionCount(const core::TDatabase& iDatabase) override { return CountDatabase(&iDatabase); }
  void EndDatabaseSessions(const core::TDatabase& iDatabase) override { DeleteDatabase(&iDatabase); }
  void EndUserSessions(const core::TDatabase& iDatabase, const std::vector<const core::TUserBase*>& iUsers) override {
    DeleteUser(&iDatabase, iUsers);
  }

  // The time source; tests replace it before use.
  void SetClock(std::function<TTime()> iNow) { FNow = std::move(iNow); }
  TTime Now() const { return FNow ? FNow() : TClock::now(); }

private:
  bool IsExpired(const TConnection& iConnection, TTime iNow) const;

  core::TServerContext& FServer;
  TSessionSettings& FSettings;
  std::unique_ptr<TLogonFailures> FLogonFailures;  // refused log-ons of this server
  core::TLock FLock;
  TConnectionArray FList;                                                   // by UID, ascending
  std::unordered_map<std::string, std::shared_ptr<TConnection>> FNameHash;  // upper-cased UID
  std::function<TTime()> FNow;
};

}  // namespace zelq::access
