#pragma once
// The machinery under both listeners: the I/O threads, the acceptors, the worker pool and
// the count of open connections that a stop waits for. Private to the runtime.
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "zelq/runtime/Listener.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/runtime/WorkerPool.h"

namespace zelq::runtime {

// Addresses as the clients have always seen them: IPv6 as eight groups without compression
// ("0:0:0:0:0:0:0:1"), a v4-mapped address as IPv4.
std::string AddressText(const boost::asio::ip::address& iAddress);
TIP AddressToIP(const boost::asio::ip::address& iAddress);

// The addresses a request is checked against: the peer's and the local socket's.
struct TPeerAddresses {
  std::string ClientIP;
  std::string ServerIP;
  int ServerPort = 0;
};

// A connection just accepted, not yet known to its thread's reactor: its descriptor
// (non-blocking, replies sent without delay), the context of the I/O thread that took it and
// the addresses it is checked against. Whoever takes it closes the descriptor or adopts it.
struct TAccepted {
  TAccepted() = default;
  TAccepted(TAccepted&& iOther) noexcept;
  TAccepted& operator=(TAccepted&&) = delete;
  ~TAccepted();
  int Handle = -1;
  boost::asio::io_context* Context = nullptr;
  boost::asio::ip::tcp Protocol = boost::asio::ip::tcp::v4();
  TPeerAddresses Peer;
  // Hands the descriptor to an unopened asio socket of the connection's thread; false (the
  // descriptor closed) when it cannot take it.
  bool Adopt(boost::asio::ip::tcp::socket& oSocket);
};

// A server TLS context from the settings: TLS 1.2 or later, forward-secret AEAD ciphers,
// the key's pass phrase handed over on request. Null with oError when a file is missing or
// does not fit.
std::shared_ptr<boost::asio::ssl::context> MakeServerTLSContext(const TServerTLS& iTLS, std::string& oError);

// Each I/O thread runs its own context, one per core the process may run on. All threads
// watch the same listening socket per address and take what is waiting whenever they look, so
// a connection goes to whichever thread is free: a thread that is busy or not scheduled holds
// up nobody (with a socket per thread the kernel would queue a fixed share of connections
// behind it). A connection lives on the thread that accepted it; work that may wait goes to
// the server's request pool.
struct TListenerCore {
  struct TAcceptor {
    std::unique_ptr<boost::asio::ip::tcp::acceptor> Socket;
    boost::asio::ip::tcp::endpoint Local;  // the address it is bound to
    bool AnyAddress = false;               // the local address is asked of each connection
  };
  struct TIOThread {
    boost::asio::io_context Context{1};
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> Work;
    std::vector<TAcceptor> Acceptors;
    std::thread Thread;
  };

  // The count of open connections that a stop waits for; shared with the connections, so
  // that the last one may still be in it while the stop that saw it go frees the core.
  struct TDrain {
    std::atomic<int> Open{0};
    std::mutex Mutex;
    std::condition_variable Drained;
  };

  // Declared first so that they outlive the handlers the contexts destroy last.
  TRuntimeContext* Context = nullptr;  // the listener's server, set before Run
  std::shared_ptr<TDrain> Drain = std::make_shared<TDrain>();
  std::atomic<bool> Accepting{false};
  TListenerLimits Limits;
  std::shared_ptr<boost::asio::ssl::context> TLSContext;  // null without TLS
  std::vector<std::unique_ptr<TIOThread>> IO;
  std::vector<TBinding> Bound;
  std::function<void(TAccepted)> OnAccept;

  TListenerCore();

  // Connections still reading their request are closed by a stop; those whose command runs
  // are let finish. A reader registers how to close it and leaves when its command starts.
  std::uint64_t AddReader(std::function<void()> iClose);
  void RemoveReader(std::uint64_t iReader);

  // The first member of a connection, so that it counts the connection closed only when
  // everything else of it (socket, timers) is gone; it keeps the drain it opened on.
  class TOpenConnection {
  public:
    explicit TOpenConnection(TListenerCore& iCore) : FDrain(iCore.Drain), FLoad(iCore.Context->Load()) {
      ++FDrain->Open;
      FLoad.Opened();
    }
    ~TOpenConnection() {
      FLoad.Closed();
      if (--FDrain->Open == 0) {
        std::lock_guard l(FDrain->Mutex);
        FDrain->Drained.notify_all();
      }
    }
    TOpenConnection(const TOpenConnection&) = delete;
    TOpenConnection& operator=(const TOpenConnection&) = delete;

  private:
    std::shared_ptr<TDrain> FDrain;
    TServerLoad& FLoad;  // of the listener's server, which outlives its connections
  };

  // Acceptors per address and thread; logs "  IP=" per address, or the error. Port 0 takes
  // a free port, the same for every thread.
  bool Bind(const TIPArray& iIPs, int iPort, std::vector<std::string>& ioLog);
  // False when no thread could be started.
  bool Run(std::vector<std::string>& ioLog);
  // Stops accepting, waits for the connections under way, then ends the threads.
  void Shutdown();
  std::vector<TBinding> Bindings() const { return Bound; }

private:
  // Readers in shards, so that the I/O threads seldom meet on one lock.
  struct TReaderShard {
    std::mutex Mutex;
    std::unordered_map<std::uint64_t, std::function<void()>> Readers;
  };
  static constexpr std::size_t kReaderShards = 32;
  std::atomic<std::uint64_t> FNextReader{0};
  TReaderShard FReaderShards[kReaderShards];
  void Accept(TIOThread& iThread, TAcceptor& iAcceptor);
  void TakeWaiting(TIOThread& iThread, TAcceptor& iAcceptor);
  void Retry(TIOThread& iThread, TAcceptor& iAcceptor);
};

// Runs a context until it is stopped; a handler that throws costs its connection, never the
// thread or the process.
void RunContext(boost::asio::io_context& iContext);

// The start and stop steps both listeners log alike, under their own heading.
bool StartListener(TListener& iListener, const char* iHeading, std::unique_ptr<TListenerCore>& ioCore,
                   std::function<void(TListenerCore&, TAccepted)> iOnAccept, std::vector<std::string>& ioLog);
bool StopListener(TListener& iListener, const char* iHeading, std::unique_ptr<TListenerCore>& ioCore,
                  std::vector<std::string>& ioLog);

}  // namespace zelq::runtime
