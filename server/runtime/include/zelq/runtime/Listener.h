#pragma once
// What the TCP and the HTTP listener share: their addresses, port, TLS settings, limits and
// the switch that makes Start and Stop act at all. Configure only while stopped; Start and
// Stop are called by the main server's thread, Active and Bindings from any thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "zelq/runtime/ServerTLS.h"

namespace zelq::runtime {

enum TIPVersion { ivIPv4, ivIPv6 };

struct TIP {
  TIPVersion Version = ivIPv4;
  std::string Address;
  std::string Text;  // "IPv4:127.0.0.1"
};
using TIPArray = std::vector<TIP>;

std::string IPVersionText(TIPVersion iVersion);
std::string RemoveIPVersion(const std::string& iText);
TIP MakeIP(TIPVersion iVersion, const std::string& iAddress);

inline constexpr int kDefaultReadTimeoutSeconds = 60;
inline constexpr int kDefaultMaxRequestMiB = 256;
inline constexpr int kDefaultMaxConnections = 10000;
inline constexpr int kDefaultMaxBufferedRequestsMiB = 1024;

struct TListenerLimits {
  std::chrono::milliseconds ReadTimeout{std::chrono::seconds(kDefaultReadTimeoutSeconds)};  // whole request
  std::uint64_t MaxRequestBytes = std::uint64_t{kDefaultMaxRequestMiB} << 20;              // whole request
  std::uint64_t MaxLineBytes = 64ull << 20;         // one line
  std::uint64_t MaxHeaderBytes = 1ull << 20;        // HTTP request line and header fields
};

// What both listeners share: open connections (a new one past the cap is closed at once;
// the descriptor limit lowers the cap) and the bytes of requests still being read (a request
// that would go past the cap is dropped). Any thread.
class TServerLoad {
public:
  void SetMaxConnections(std::int64_t iMax) { FMaxConnections = iMax; }
  std::int64_t MaxConnections() const { return FMaxConnections; }
  void SetMaxBufferedBytes(std::uint64_t iMax) { FMaxBuffered = iMax; }
  std::uint64_t MaxBufferedBytes() const { return FMaxBuffered; }
  bool MayOpen() const;
  void Opened() { ++FConnections; }
  void Closed() { --FConnections; }
  std::int64_t Connections() const { return FConnections; }
  bool Reserve(std::uint64_t iBytes);
  void Release(std::uint64_t iBytes) { FBuffered -= iBytes; }
  std::uint64_t BufferedBytes() const { return FBuffered; }

private:
  std::atomic<std::int64_t> FMaxConnections{kDefaultMaxConnections};
  std::atomic<std::uint64_t> FMaxBuffered{std::uint64_t{kDefaultMaxBufferedRequestsMiB} << 20};
  std::atomic<std::int64_t> FConnections{0};
  std::atomic<std::uint64_t> FBuffered{0};
};

class TRuntimeContext;

struct TBinding {
  TIP IP;
  int Port = 0;
};

class TListener {
public:
  // The server whose load caps, request pool and commands the listener uses.
  TListener(TRuntimeContext& iContext, int iDefaultPort, bool iEnabled)
      : FContext(iContext), FEnabled(iEnabled), FPort(iDefaultPort), FDefaultPort(iDefaultPort) {}
  virtual ~TListener() = default;
  TListener(const TListener&) = delete;
  TListener& operator=(const TListener&) = delete;

  TRuntimeContext& Context() const { return FContext; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool iEnabled) { FEnabled = iEnabled; }
  bool TLS() const { return FTLS; }
  void SetTLS(bool iTLS) { FTLS = iTLS; }
  int Port() const { return FPort; }
  // A port outside 0 to 65535 gives the listener's default port.
  void SetPort(int iPort);
  int DefaultPort() const { return FDefaultPort; }
  const TIPArray& IPs() const { return FIPs; }
  void ClearIPs() { FIPs.clear(); }
  bool FindIP(const std::string& iText) const;
  bool FindIP(const std::string& iText, std::size_t& oIndex) const;
  void AddIP(const TIP& iIP);
  void DeleteIP(const TIP& iIP);
  void ChangeIP(const TIP& iIP);
  TListenerLimits& Limits() { return FLimits; }
  const TListenerLimits& Limits() const { return FLimits; }
  TServerTLS& ServerTLS() { return FServerTLS; }
  const TServerTLS& ServerTLS() const { return FServerTLS; }

  // Whether the listener accepts, and the sockets it is bound to: read by commands on worker
  // threads while the main thread starts and stops it, so kept apart from the listener's
  // machinery, which Stop frees.
  bool Active() const { return FActive.load(); }
  std::vector<TBinding> Bindings() const {
    std::lock_guard lock(FStateMutex);
    return FBindings;
  }
  void PublishState(bool iActive, std::vector<TBinding> iBindings) {
    std::lock_guard lock(FStateMutex);
    FBindings = std::move(iBindings);
    FActive = iActive;
  }

private:
  TRuntimeContext& FContext;
  bool FEnabled;
  bool FTLS = false;
  int FPort;
  int FDefaultPort;
  TIPArray FIPs;
  TListenerLimits FLimits;
  TServerTLS FServerTLS;
  std::atomic<bool> FActive{false};
  mutable std::mutex FStateMutex;
  std::vector<TBinding> FBindings;
};

}  // namespace zelq::runtime
