#pragma once
// A server's runtime state beside what the core's context holds (ServerContext.h): its
// sessions, the settings log-on takes from the main server, the load caps both listeners
// share and the pool of request threads. The main server owns its context; two main
// servers in one process are two servers that see neither the other's databases nor its
// sessions. The lists' accessors may be used from any thread; Reset, Clear and
// LoadDatabase run on the main server's thread while no request is served.
#include <memory>
#include <string>

#include "zelq/core/ServerContext.h"
#include "zelq/runtime/Connection.h"
#include "zelq/runtime/Listener.h"
#include "zelq/runtime/SessionSettings.h"
#include "zelq/runtime/WorkerPool.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::runtime {

class TMainServer;

class TRuntimeContext : public core::TServerContext {
public:
  // Installs the session list as the core's session directory and the roles, users and
  // file permissions as parts of every database.
  TRuntimeContext();
  ~TRuntimeContext() override;

  TConnectionList& Connections() { return FConnections; }
  TSessionSettings& SessionSettings() { return FSettings; }
  TServerLoad& Load() { return FLoad; }
  // Its threads use OpenSSL (session ids, TLS), so OpenSSL is set up before it and cleaned
  // up after it.
  TWorkerPool& RequestPool() { return FPool; }
  // The main server that owns the context; null for a context of its own (tests).
  TMainServer* MainServer() const { return FMainServer; }
  void SetMainServer(TMainServer* iServer) { FMainServer = iServer; }

  // Hands log-on what it takes from the settings (Sys password check, idle limit, domain
  // log-on); before every start.
  void ConfigureSessions(const TMainServer& iServer);
  // Makes the lists' locks admit again after an earlier stop.
  void ResetLists();
  // Frees every database without saving it and ends every session.
  void ClearLists();
  // Loads one configured database directory; false with the reason in oError.
  bool LoadDatabase(const std::string& iDirectory, std::string& oError);
  int LoadedDatabaseCount();
  int OpenSessionCount();

private:
  TSessionSettings FSettings;
  TServerLoad FLoad;
  TConnectionList FConnections{*this, FSettings};
  TMainServer* FMainServer = nullptr;
  // Last, so that work still running ends before the lists it reaches go.
  TWorkerPool FPool;
};

// The runtime context of the command's server; throws when the command has none or its
// server is a bare core one.
TRuntimeContext& RuntimeContext(const core::TCommand& iCommand);
// The main server of the command's server, or null when there is none.
TMainServer* MainServerOf(const core::TCommand& iCommand);
TMainServer* MainServerOf(const core::TServerContext& iContext);

}  // namespace zelq::runtime
