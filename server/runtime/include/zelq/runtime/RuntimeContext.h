#pragma once
// A server's runtime state beside what the access context holds (AccessContext.h: its
// sessions and the settings log-on takes): the load caps both listeners share, the pool of
// request threads and the main server whose settings fill the rest. The main server owns
// its context; two main servers in one process are two servers that see neither the
// other's databases nor its sessions. The lists' accessors may be used from any thread; Reset, Clear and
// LoadDatabase run on the main server's thread while no request is served.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <vector>

#include "zelq/access/AccessContext.h"
#include "zelq/runtime/Listener.h"
#include "zelq/runtime/WorkerPool.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::runtime {

class TMainServer;

// Long runs inside requests (script runs) that a stop of the server must end, since the
// listeners wait for the requests under way. Each run adds the function that asks it to end
// and removes it when it ends; a run added while the server stops is asked at once.
class TRunStops {
public:
  std::uint64_t Add(std::function<void()> iStop);
  void Remove(std::uint64_t iRun);
  // Asks every run to end, and every run added later until Reset.
  void StopAll();
  void Reset();
  bool Stopping() const;

private:
  mutable std::mutex FMutex;
  std::map<std::uint64_t, std::function<void()>> FRuns;
  std::uint64_t FNext = 0;
  bool FStopping = false;
};

class TRuntimeContext : public access::TAccessContext {
public:
  TRuntimeContext();
  ~TRuntimeContext() override;

  TServerLoad& Load() { return FLoad; }
  TRunStops& Runs() { return FRuns; }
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

  // The request road of the listeners, for the model's in-process requests.
  bool RunRequest(std::vector<std::string>&& iLines, const std::string& iClientIP, const std::string& iServerIP,
                  int iServerPort, core::TCommandFormat iFormat, std::unique_ptr<core::TCommand>& oCommand) override;

private:
  TServerLoad FLoad;
  TRunStops FRuns;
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
