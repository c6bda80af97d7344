#pragma once
// The server's main door: one request per TCP connection, framed as a big-endian line
// count and LF-ended UTF-8 lines, answered with a big-endian 64-bit length and the reply
// stream. Connections are read and written by a few I/O threads; commands run on the
// worker pool so that a slow command never blocks the network. Configure only while
// stopped; Start and Stop are called by the main server's thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

struct TListenerLimits {
  std::chrono::milliseconds ReadTimeout{60000};     // without progress
  std::uint64_t MaxRequestBytes = 256ull << 20;     // whole request
  std::uint64_t MaxLineBytes = 64ull << 20;         // one line
};

struct TBinding {
  TIP IP;
  int Port = 0;
};

class TTCPServer {
public:
  TTCPServer();
  ~TTCPServer();
  TTCPServer(const TTCPServer&) = delete;
  TTCPServer& operator=(const TTCPServer&) = delete;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool iEnabled) { FEnabled = iEnabled; }
  bool TLS() const { return FTLS; }
  void SetTLS(bool iTLS) { FTLS = iTLS; }
  int Port() const { return FPort; }
  void SetPort(int iPort);
  const TIPArray& IPs() const { return FIPs; }
  void ClearIPs() { FIPs.clear(); }
  bool FindIP(const std::string& iText) const;
  bool FindIP(const std::string& iText, std::size_t& oIndex) const;
  void AddIP(const TIP& iIP);
  void DeleteIP(const TIP& iIP);
  void ChangeIP(const TIP& iIP);
  TListenerLimits& Limits() { return FLimits; }

  bool Start(std::vector<std::string>& ioLog);
  bool Stop(std::vector<std::string>& ioLog);
  bool Active() const;
  // The sockets actually bound (the port is the real one when 0 was asked for).
  std::vector<TBinding> Bindings() const;

  // Called when a reply could not be written, with the UID the request carried.
  std::function<void(const std::string&)> OnReplyLost;

  struct TImpl;

private:
  bool FEnabled = true;
  bool FTLS = false;
  int FPort = 8700;
  TIPArray FIPs;
  TListenerLimits FLimits;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace zelq::runtime
