#include "zelq/runtime/ServiceMode.h"

#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "zelq/core/MemoryPool.h"
#include "zelq/runtime/Log.h"
#include "zelq/runtime/ServerGlobals.h"

#ifdef ZELQ_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

namespace zelq::runtime {

namespace {

sigset_t StopSignals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGINT);
  return s;
}

void Notify(bool iService, const char* iState) {
#ifdef ZELQ_HAVE_SYSTEMD
  if (iService) sd_notify(0, iState);
#else
  (void)iService;
  (void)iState;
#endif
}

// While a long start or stop runs (loading large databases), systemd is told now and then
// that the service is still busy, so that it is not taken for hung.
class TStatusTicker {
public:
  TStatusTicker(bool iService, const char* iStatus) : FService(iService) {
    if (!FService) return;
    Notify(true, iStatus);
    FThread = std::thread([this] {
      std::unique_lock l(FMutex);
      while (!FChanged.wait_for(l, std::chrono::seconds(2), [this] { return FDone; }))
        Notify(true, "EXTEND_TIMEOUT_USEC=10000000");
    });
  }
  ~TStatusTicker() {
    if (!FThread.joinable()) return;
    {
      std::lock_guard l(FMutex);
      FDone = true;
    }
    FChanged.notify_all();
    FThread.join();
  }

private:
  bool FService;
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FDone = false;
  std::thread FThread;
};

// Under systemd this is the journal: escaped as the log files are, so that no text of a
// record can begin a line of its own.
void PrintRecord(const std::vector<std::string>& iLog) {
  for (const auto& l : iLog) std::cout << EscapeLogText(l) << "\n";
  std::cout.flush();
}

}  // namespace

void KeepFreedHeap() {
  // Blocks up to 32 MB come from the heap, not from a mapping of their own, and up to
  // 256 MB of free room at a heap's top stay with the process.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // A worker thread's heap is made writable whole when it is made (64 MB of address room,
  // no memory until touched), not a few pages at a time as it grows: every growth takes the
  // process's address-space lock for writing and stalls the page faults of all other threads,
  // which left the first bulk request of a process (the store built on every thread while its
  // records are faulted in) twice as long as the ones after it.
  ::mallopt(M_TOP_PAD, 64 << 20);
  // Requests that held much give it back as they end, these settings aside for the while.
  core::KeepFreedHeapSettings(64 << 20, 256 << 20);
}

void BlockStopSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  const sigset_t s = StopSignals();
  pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

int RunServerMode(TMainServer& iServer, bool iService) {
  TMainServer* server = &iServer;
  std::vector<std::string> log;
  {
    TStatusTicker ticker(iService, "STATUS=Starting");
    server->Start(log);
  }
  PrintRecord(log);
  if (server->DefaultPasswordInForce())
    std::cerr << "Warning: user Sys has the default password. Set Password in the control file.\n";
  // A configured database that did not load is named in the record and fails the start, but
  // the databases that did load go on serving: one broken directory must not take the others
  // down (nor have systemd restart the whole server every few seconds). A start that left
  // nothing listening ends the process.
  if (!server->Active()) {
    Notify(iService, "STATUS=Not started");
    return 1;
  }
  for (const auto& b : server->TCPServer().Bindings())
    std::cout << "Listening on " << b.IP.Text << " port " << b.Port << (server->TCPServer().TLS() ? " (TLS)" : "")
              << "\n";
  for (const auto& b : server->JSONServer().Bindings())
    std::cout << "HTTP listening on " << b.IP.Text << " port " << b.Port
              << (server->JSONServer().TLS() ? " (TLS)" : "") << "\n";
  std::cout.flush();
  Notify(iService, "READY=1\nSTATUS=Serving");

  const sigset_t signals = StopSignals();
  int received = 0;
  while (sigwait(&signals, &received) != 0) {
  }
  Notify(iService, "STOPPING=1\nSTATUS=Stopping");
  log.clear();
  bool stopped;
  {
    TStatusTicker ticker(iService, "STATUS=Stopping");
    stopped = server->Stop(log);
  }
  PrintRecord(log);
  return stopped ? 0 : 1;
}

}  // namespace zelq::runtime
