#include "zelq/runtime/TCPServer.h"

#include <boost/asio.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/RequestRunner.h"
#include "zelq/runtime/WorkerPool.h"

namespace zelq::runtime {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace zelq::core;

std::string IPVersionText(TIPVersion iVersion) { return iVersion == ivIPv6 ? "IPv6" : "IPv4"; }

std::string RemoveIPVersion(const std::string& iText) {
  if (iText.rfind("IPv4:", 0) == 0 || iText.rfind("IPv6:", 0) == 0) return iText.substr(5);
  return iText;
}

TIP MakeIP(TIPVersion iVersion, const std::string& iAddress) {
  return TIP{iVersion, iAddress, IPVersionText(iVersion) + ":" + iAddress};
}

// Addresses are written as the clients have always seen them: IPv6 as eight groups
// without compression ("0:0:0:0:0:0:0:1").
std::string AddressText(const asio::ip::address& iAddress) {
  if (iAddress.is_v4()) return iAddress.to_string();
  auto v6 = iAddress.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  const auto bytes = v6.to_bytes();
  std::string r;
  for (int i = 0; i < 8; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%X", (bytes[2 * i] << 8) | bytes[2 * i + 1]);
    if (i) r += ':';
    r += buf;
  }
  return r;
}

namespace {

class TConnectionHandler;

}  // namespace

struct TTCPServer::TImpl {
  // Declared first so that they outlive the handlers the context destroys last.
  std::atomic<int> OpenConnections{0};
  std::atomic<bool> Accepting{false};
  std::mutex Mutex;
  std::condition_variable Drained;
  TTCPServer* Owner = nullptr;
  TListenerLimits Limits;
  TWorkerPool Pool{100};
  asio::io_context Context;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> Work;
  std::vector<std::unique_ptr<tcp::acceptor>> Acceptors;
  std::vector<std::thread> Threads;

  void Accept(tcp::acceptor& iAcceptor);
  void ConnectionClosed() {
    if (--OpenConnections == 0) {
      std::lock_guard l(Mutex);
      Drained.notify_all();
    }
  }
};

namespace {

std::uint32_t ReadBE32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

class TConnectionHandler : public std::enable_shared_from_this<TConnectionHandler> {
public:
  TConnectionHandler(tcp::socket iSocket, TTCPServer::TImpl& iServer)
      : FSocket(std::move(iSocket)), FTimer(FSocket.get_executor()), FServer(iServer) {
    ++FServer.OpenConnections;
  }
  ~TConnectionHandler() { FServer.ConnectionClosed(); }

  void Begin() {
    boost::system::error_code ec;
    const auto peer = FSocket.remote_endpoint(ec);
    const auto local = FSocket.local_endpoint(ec);
    if (ec) return Close();
    FClientIP = AddressText(peer.address());
    FServerIP = AddressText(local.address());
    FServerPort = local.port();
    ArmTimer();
    auto self = shared_from_this();
    asio::async_read(FSocket, asio::buffer(FCount), [self](boost::system::error_code iError, std::size_t) {
      if (iError) return self->Close();
      const auto count = static_cast<std::int32_t>(ReadBE32(self->FCount));
      if (count <= 0) return self->Close();
      self->FExpected = static_cast<std::uint32_t>(count);
      self->ArmTimer();
      self->ReadMore();
    });
  }

private:
  void ArmTimer() {
    FTimer.expires_after(FServer.Limits.ReadTimeout);
    std::weak_ptr<TConnectionHandler> weak = shared_from_this();
    FTimer.async_wait([weak](boost::system::error_code iError) {
      if (iError) return;  // re-armed or cancelled
      if (auto self = weak.lock()) self->Close();
    });
  }

  void ReadMore() {
    auto self = shared_from_this();
    FSocket.async_read_some(asio::buffer(FBuffer), [self](boost::system::error_code iError, std::size_t iRead) {
      if (iError) return self->Close();
      self->FTotal += iRead;
      if (self->FTotal > self->FServer.Limits.MaxRequestBytes) return self->Close();
      if (!self->TakeLines(iRead)) return self->Close();
      if (self->FLines.size() >= self->FExpected) {
        self->FTimer.cancel();
        return self->RunCommand();
      }
      self->ArmTimer();
      self->ReadMore();
    });
  }

  // Splits what arrived into lines; false when a line grows past its limit.
  bool TakeLines(std::size_t iRead) {
    const char* p = FBuffer.data();
    const char* end = p + iRead;
    while (p < end && FLines.size() < FExpected) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!lf) {
        FPartial.append(p, end);
        return FPartial.size() <= FServer.Limits.MaxLineBytes;
      }
      FPartial.append(p, lf);
      if (FPartial.size() > FServer.Limits.MaxLineBytes) return false;
      if (!FPartial.empty() && FPartial.back() == '\r') FPartial.pop_back();
      FLines.push_back(SanitiseUTF8(FPartial));
      FPartial.clear();
      p = lf + 1;
    }
    return true;
  }

  void RunCommand() {
    auto self = shared_from_this();
    FServer.Pool.Post([self] {
      std::unique_ptr<TCommand> command;
      const bool answered = ExecuteRequest(std::move(self->FLines), self->FClientIP, self->FServerIP,
                                           self->FServerPort, cfTCP, kTCPIDs, command);
      std::shared_ptr<TCommand> shared(std::move(command));
      asio::post(self->FSocket.get_executor(), [self, answered, shared] {
        if (!answered) return self->Close();
        self->WriteReply(shared);
      });
    });
  }

  void WriteReply(const std::shared_ptr<TCommand>& iCommand) {
    const auto& bytes = iCommand->Stream().Bytes();
    const std::uint64_t size = bytes.size();
    for (int i = 0; i < 8; ++i) FHeader[i] = static_cast<unsigned char>(size >> (56 - 8 * i));
    std::array<asio::const_buffer, 2> buffers{asio::buffer(FHeader), asio::buffer(bytes)};
    ArmTimer();
    auto self = shared_from_this();
    asio::async_write(FSocket, buffers, [self, iCommand](boost::system::error_code iError, std::size_t) {
      self->FTimer.cancel();
      if (iError && !iCommand->UID().empty() && self->FServer.Owner && self->FServer.Owner->OnReplyLost)
        self->FServer.Owner->OnReplyLost(iCommand->UID());
      self->Close();
    });
  }

  void Close() {
    boost::system::error_code ec;
    FTimer.cancel();
    FSocket.shutdown(tcp::socket::shutdown_both, ec);
    FSocket.close(ec);
  }

  tcp::socket FSocket;
  asio::steady_timer FTimer;
  TTCPServer::TImpl& FServer;
  unsigned char FCount[4]{};
  unsigned char FHeader[8]{};
  std::array<char, 65536> FBuffer{};
  std::uint32_t FExpected = 0;
  std::uint64_t FTotal = 0;
  std::string FPartial;
  std::vector<std::string> FLines;
  std::string FClientIP, FServerIP;
  int FServerPort = 0;
};

}  // namespace

void TTCPServer::TImpl::Accept(tcp::acceptor& iAcceptor) {
  iAcceptor.async_accept([this, &iAcceptor](boost::system::error_code iError, tcp::socket iSocket) {
    if (!Accepting) return;
    if (!iError) std::make_shared<TConnectionHandler>(std::move(iSocket), *this)->Begin();
    if (iAcceptor.is_open()) Accept(iAcceptor);
  });
}

TTCPServer::TTCPServer() = default;

TTCPServer::~TTCPServer() {
  std::vector<std::string> log;
  Stop(log);
}

void TTCPServer::SetPort(int iPort) { FPort = (iPort < 0 || iPort > 65535) ? 8700 : iPort; }

bool TTCPServer::FindIP(const std::string& iText) const {
  std::size_t index;
  return FindIP(iText, index);
}

bool TTCPServer::FindIP(const std::string& iText, std::size_t& oIndex) const {
  auto it = std::lower_bound(FIPs.begin(), FIPs.end(), iText,
                             [](const TIP& a, const std::string& b) { return CompareText(a.Text, b) < 0; });
  oIndex = static_cast<std::size_t>(it - FIPs.begin());
  return it != FIPs.end() && CompareText(it->Text, iText) == 0;
}

void TTCPServer::AddIP(const TIP& iIP) {
  std::size_t index;
  if (!FindIP(iIP.Text, index)) FIPs.insert(FIPs.begin() + static_cast<std::ptrdiff_t>(index), iIP);
}

void TTCPServer::DeleteIP(const TIP& iIP) {
  std::size_t index;
  if (FindIP(iIP.Text, index)) FIPs.erase(FIPs.begin() + static_cast<std::ptrdiff_t>(index));
}

void TTCPServer::ChangeIP(const TIP& iIP) {
  std::size_t index;
  if (FindIP(iIP.Text, index))
    FIPs.erase(FIPs.begin() + static_cast<std::ptrdiff_t>(index));
  else
    FIPs.insert(FIPs.begin() + static_cast<std::ptrdiff_t>(index), iIP);
}

bool TTCPServer::Active() const { return FImpl && FImpl->Accepting; }

std::vector<TBinding> TTCPServer::Bindings() const {
  std::vector<TBinding> r;
  if (!FImpl) return r;
  for (const auto& a : FImpl->Acceptors) {
    boost::system::error_code ec;
    const auto ep = a->local_endpoint(ec);
    if (ec) continue;
    r.push_back({MakeIP(ep.address().is_v6() ? ivIPv6 : ivIPv4, AddressText(ep.address())), ep.port()});
  }
  return r;
}

bool TTCPServer::Start(std::vector<std::string>& ioLog) {
  if (!FEnabled) return true;
  ioLog.push_back("  --- TCP/IP ---");
  if (Active()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: Server already started.");
    return true;
  }
  ioLog.push_back(std::string("  TLS=") + (FTLS ? "True" : "False"));
  ioLog.push_back("  Port=" + std::to_string(FPort));
  auto impl = std::make_unique<TImpl>();
  impl->Owner = this;
  impl->Limits = FLimits;
  try {
    for (const auto& ip : FIPs) {
      const auto address = asio::ip::make_address(ip.Address);
      tcp::endpoint endpoint(address, static_cast<unsigned short>(FPort));
      auto acceptor = std::make_unique<tcp::acceptor>(impl->Context);
      acceptor->open(endpoint.protocol());
      acceptor->set_option(asio::socket_base::reuse_address(true));
      if (address.is_v6()) acceptor->set_option(asio::ip::v6_only(true));
      acceptor->bind(endpoint);
      acceptor->listen(asio::socket_base::max_listen_connections);
      ioLog.push_back("  IP=" + ip.Text);
      impl->Acceptors.push_back(std::move(acceptor));
    }
  } catch (const std::exception& e) {
    ioLog.push_back("[Output]");
    ioLog.push_back(std::string("  Error: ") + e.what());
    return false;
  }
  if (impl->Acceptors.empty()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: No IPs.");
    return false;
  }
  impl->Accepting = true;
  impl->Work.emplace(impl->Context.get_executor());
  for (auto& a : impl->Acceptors) impl->Accept(*a);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
  for (unsigned i = 0; i < threads; ++i) impl->Threads.emplace_back([ctx = &impl->Context] { ctx->run(); });
  FImpl = std::move(impl);
  return true;
}

bool TTCPServer::Stop(std::vector<std::string>& ioLog) {
  if (!FEnabled) return true;
  ioLog.push_back("  --- TCP/IP ---");
  if (!Active()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: Server already stopped.");
    if (FImpl) FImpl.reset();
    return true;
  }
  TImpl& impl = *FImpl;
  // Stop accepting first, then let the requests under way finish and be answered.
  impl.Accepting = false;
  asio::post(impl.Context, [&impl] {
    for (auto& a : impl.Acceptors) {
      boost::system::error_code ec;
      a->close(ec);
    }
  });
  {
    std::unique_lock l(impl.Mutex);
    impl.Drained.wait_for(l, std::chrono::seconds(30), [&] { return impl.OpenConnections.load() == 0; });
  }
  impl.Work.reset();
  impl.Context.stop();
  for (auto& t : impl.Threads) t.join();
  impl.Pool.WaitIdle();
  FImpl.reset();
  return true;
}

}  // namespace zelq::runtime
