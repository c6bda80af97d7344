#pragma once
// A server's context with who may use it (ServerContext.h holds the rest): its sessions and
// the settings log-on takes, and on every database its users, roles and file permissions.
// The model's layers need nothing more of a server, so their tests make one of these; the
// runtime's context derives from it and adds the listeners' side. The lists' accessors may
// be used from any thread.
#include "zelq/access/Connection.h"
#include "zelq/access/SessionSettings.h"
#include "zelq/core/ServerContext.h"

namespace zelq::access {

class TAccessContext : public core::TServerContext {
public:
  // Installs the session list as the core's session directory and the roles, users and
  // file permissions as parts of every database.
  TAccessContext();
  // Frees every database and ends every session, before the lists they reach go.
  ~TAccessContext() override;

  TConnectionList& Connections() { return FConnections; }
  TSessionSettings& SessionSettings() { return FSettings; }
  int OpenSessionCount() { return FConnections.Count(); }

private:
  TSessionSettings FSettings;
  TConnectionList FConnections{*this, FSettings};
};

}  // namespace zelq::access
