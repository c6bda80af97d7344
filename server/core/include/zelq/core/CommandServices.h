#pragma once
// What the command framework needs of the layers above it: sessions and their users
// (runtime), and the log. The runtime installs its implementations into its server
// context (ServerContext.h) before any request is served.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zelq/core/Set.h"

namespace zelq::core {

class TDatabase;
class TCommand;

enum TCommandKind { ckNone, ckConnect, ckFile, ckRead, ckSystem, ckWrite };
using TCommandKinds = TSet<TCommandKind>;

// The rights of a logged-on user as the check of a command sees them.
class TUserBase {
public:
  virtual ~TUserBase() = default;
  virtual std::string UserName() const = 0;
  virtual bool IsSys() const = 0;
  virtual bool IsAdmin() const = 0;
  virtual bool IsDesigner() const = 0;
};

// An open session; the connection list owns it, commands share it for their run.
class TSession {
public:
  virtual ~TSession() = default;
  virtual std::shared_ptr<TDatabase> SessionDatabase() const = 0;
  virtual std::shared_ptr<TUserBase> SessionUser() const = 0;
  virtual std::string SessionClientIP() const = 0;
  virtual std::string SessionServerIP() const = 0;
  virtual int SessionServerPort() const = 0;
};

enum TSessionLookup { slFound, slNotFound, slRefused };

class ISessionDirectory {
public:
  virtual ~ISessionDirectory() = default;
  // Finds the session of a UID opened from the same client address, server address and
  // port, and marks it used now. slRefused when the list is stopping.
  virtual TSessionLookup FindSession(const std::string& iUID, const std::string& iClientIP,
                                     const std::string& iServerIP, int iServerPort,
                                     std::shared_ptr<TSession>& oSession) = 0;
  // The number of sessions that have the database selected (SHOW DATABASE's Connections).
  virtual std::int32_t DatabaseSessionCount(const TDatabase& iDatabase) { (void)iDatabase; return 0; }
  // Ends every session that has the database selected (the database is being unloaded).
  // Called with the database's lock stopped and the database list's lock held for writing.
  virtual void EndDatabaseSessions(const TDatabase& iDatabase) { (void)iDatabase; }
  // Ends the sessions of the users of the database (they are being deleted).
  virtual void EndUserSessions(const TDatabase& iDatabase, const std::vector<const TUserBase*>& iUsers) {
    (void)iDatabase;
    (void)iUsers;
  }
};

class ICommandLog {
public:
  virtual ~ICommandLog() = default;
  virtual bool IsLogged(TCommandKind iKind) const = 0;
  // One finished record; iDatabase null means the server's global log.
  virtual void Add(const TDatabase* iDatabase, TCommandKind iKind, const std::vector<std::string>& iLines) = 0;
};

}  // namespace zelq::core
