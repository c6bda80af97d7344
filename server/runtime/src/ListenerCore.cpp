#include "ListenerCore.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "zelq/core/TextHelpers.h"

namespace zelq::runtime {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using zelq::core::CompareText;

std::string IPVersionText(TIPVersion iVersion) { return iVersion == ivIPv6 ? "IPv6" : "IPv4"; }

std::string RemoveIPVersion(const std::string& iText) {
  if (iText.rfind("IPv4:", 0) == 0 || iText.rfind("IPv6:", 0) == 0) return iText.substr(5);
  return iText;
}

TIP MakeIP(TIPVersion iVersion, const std::string& iAddress) {
  return TIP{iVersion, iAddress, IPVersionText(iVersion) + ":" + iAddress};
}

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

TAccepted::TAccepted(TAccepted&& iOther) noexcept
    : Handle(std::exchange(iOther.Handle, -1)),
      Context(iOther.Context),
      Protocol(iOther.Protocol),
      Peer(std::move(iOther.Peer)) {}

TAccepted::~TAccepted() {
  if (Handle >= 0) ::close(Handle);
}

bool TAccepted::Adopt(tcp::socket& oSocket) {
  boost::system::error_code ec;
  oSocket.assign(Protocol, Handle, ec);
  if (ec) {
    ::close(std::exchange(Handle, -1));
    return false;
  }
  Handle = -1;
  return true;
}

TIP AddressToIP(const asio::ip::address& iAddress) {
  const bool v6 = iAddress.is_v6() && !iAddress.to_v6().is_v4_mapped();
  return MakeIP(v6 ? ivIPv6 : ivIPv4, AddressText(iAddress));
}

void TListener::SetPort(int iPort) { FPort = (iPort < 0 || iPort > 65535) ? FDefaultPort : iPort; }

bool TListener::FindIP(const std::string& iText) const {
  std::size_t index;
  return FindIP(iText, index);
}

bool TListener::FindIP(const std::string& iText, std::size_t& oIndex) const {
  auto it = std::lower_bound(FIPs.begin(), FIPs.end(), iText,
                             [](const TIP& a, const std::string& b) { return CompareText(a.Text, b) < 0; });
  oIndex = static_cast<std::size_t>(it - FIPs.begin());
  return it != FIPs.end() && CompareText(it->Text, iText) == 0;
}

void TListener::AddIP(const TIP& iIP) {
  std::size_t index;
  if (!FindIP(iIP.Text, index)) FIPs.insert(FIPs.begin() + static_cast<std::ptrdiff_t>(index), iIP);
}

void TListener::DeleteIP(const TIP& iIP) {
  std::size_t index;
  if (FindIP(iIP.Text, index)) FIPs.erase(FIPs.begin() + static_cast<std::ptrdiff_t>(index));
}

void TListener::ChangeIP(const TIP& iIP) {
  std::size_t index;
  if (FindIP(iIP.Text, index))
    FIPs.erase(FIPs.begin() + static_cast<std::ptrdiff_t>(index));
  else
    FIPs.insert(FIPs.begin() + static_cast<std::ptrdiff_t>(index), iIP);
}

namespace {

// Mozilla's "intermediate" list for TLS 1.2: ECDHE key exchange and AEAD only. TLS 1.3 keeps
// OpenSSL's own (all AEAD) suites.
constexpr const char* kTLS12Ciphers =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

}  // namespace

std::shared_ptr<asio::ssl::context> MakeServerTLSContext(const TServerTLS& iTLS, std::string& oError) {
  using ssl = asio::ssl::context;
  if (core::Trim(iTLS.CertFile).empty()) {
    oError = "No TLS certificate file.";
    return nullptr;
  }
  if (core::Trim(iTLS.KeyFile).empty()) {
    oError = "No TLS key file.";
    return nullptr;
  }
  auto context = std::make_shared<ssl>(ssl::tls_server);
  SSL_CTX* native = context->native_handle();
  context->set_options(ssl::default_workarounds | ssl::no_sslv2 | ssl::no_sslv3 | ssl::no_tlsv1 |
                       ssl::no_tlsv1_1 | ssl::single_dh_use | ssl::no_compression);
  SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
  SSL_CTX_set_options(native, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
  if (SSL_CTX_set_cipher_list(native, kTLS12Ciphers) != 1) {
    oError = "TLS ciphers not available.";
    return nullptr;
  }
  const std::string password = iTLS.Password;
  context->set_password_callback([password](std::size_t, ssl::password_purpose) { return password; });
  const auto step = [&](const char* iWhat, const std::string& iFile, auto&& iLoad) {
    boost::system::error_code ec;
    iLoad(ec);
    if (!ec) return true;
    oError = std::string(iWhat) + " not loaded (" + ec.message() + "): " + iFile;
    return false;
  };
  if (!step("TLS certificate file", iTLS.CertFile,
            [&](boost::system::error_code& ec) { context->use_certificate_chain_file(iTLS.CertFile, ec); }))
    return nullptr;
  if (!step("TLS key file", iTLS.KeyFile,
            [&](boost::system::error_code& ec) { context->use_private_key_file(iTLS.KeyFile, ssl::pem, ec); }))
    return nullptr;
  if (SSL_CTX_check_private_key(native) != 1) {
    oError = "TLS key does not fit the certificate: " + iTLS.KeyFile;
    return nullptr;
  }
  // The root file only completes the chain the server sends; clients are not asked for
  // certificates.
  if (!core::Trim(iTLS.RootCertFile).empty() &&
      !step("TLS root certificate file", iTLS.RootCertFile,
            [&](boost::system::error_code& ec) { context->load_verify_file(iTLS.RootCertFile, ec); }))
    return nullptr;
  return context;
}

bool TServerLoad::MayOpen() const {
  // The descriptors left when the connections have taken theirs: log files, databases, and
  // the sockets of the listeners themselves.
  static const std::int64_t descriptors = [] {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::int64_t{1} << 40;
    return static_cast<std::int64_t>(limit.rlim_cur) - 128;
  }();
  return FConnections.load(std::memory_order_relaxed) < std::min(FMaxConnections.load(std::memory_order_relaxed), descriptors);
}

bool TServerLoad::Reserve(std::uint64_t iBytes) {
  const std::uint64_t before = FBuffered.fetch_add(iBytes);
  if (before + iBytes <= FMaxBuffered.load(std::memory_order_relaxed)) return true;
  FBuffered -= iBytes;
  return false;
}

void RunContext(asio::io_context& iContext) {
  for (;;) {
    try {
      iContext.run();
      return;
    } catch (...) {
      // The handler's connection is gone with its last owner; the thread serves on.
    }
  }
}

namespace {

// One thread per core the process may run on (a server started on a share of the machine
// gets as many threads as its share has cores), within bounds.
unsigned IOThreadCount() {
  unsigned cores = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
  if (cores == 0) cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 2u, 16u);
}

// How many connections a thread takes in one go before it serves those it has.
constexpr int kAcceptBatch = 16;

// Raised once to what the system allows, so that the connection cap, not the soft default of
// 1,024 descriptors, is what limits a busy server.
void RaiseDescriptorLimit() {
  static const bool raised = [] {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
      limit.rlim_cur = limit.rlim_max;
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return true;
  }();
  (void)raised;
}

tcp::endpoint ToEndpoint(const sockaddr_storage& iAddress, socklen_t iLength) {
  tcp::endpoint endpoint;
  const std::size_t length = std::min<std::size_t>(iLength, endpoint.capacity());
  std::memcpy(static_cast<void*>(endpoint.data()), &iAddress, length);
  endpoint.resize(length);
  return endpoint;
}

}  // namespace

TListenerCore::TListenerCore() {
  RaiseDescriptorLimit();
  const unsigned threads = IOThreadCount();
  for (unsigned i = 0; i < threads; ++i) IO.push_back(std::make_unique<TIOThread>());
}

bool TListenerCore::Bind(const TIPArray& iIPs, int iPort, std::vector<std::string>& ioLog) {
  // Port 0 takes the port the first address gets for every address.
  unsigned short port = static_cast<unsigned short>(iPort);
  try {
    for (const auto& ip : iIPs) {
      ioLog.push_back("  IP=" + ip.Text);
      const auto address = asio::ip::make_address(ip.Address);
      // One listening socket, without port sharing: it fails while anybody listens on the
      // port (a second server too), and it finds the free port when port 0 is asked for.
      // The other threads watch it through duplicates of its descriptor.
      const tcp::endpoint endpoint(address, port);
      auto listening = std::make_unique<tcp::acceptor>(IO.front()->Context);
      listening->open(endpoint.protocol());
      listening->set_option(asio::socket_base::reuse_address(true));
      if (address.is_v6()) listening->set_option(asio::ip::v6_only(true));
      listening->bind(endpoint);
      listening->listen(asio::socket_base::max_listen_connections);
      listening->non_blocking(true);
      const tcp::endpoint local = listening->local_endpoint();
      port = local.port();
      const int handle = listening->native_handle();
      IO.front()->Acceptors.push_back({std::move(listening), local, address.is_unspecified()});
      for (std::size_t i = 1; i < IO.size(); ++i) {
        auto acceptor = std::make_unique<tcp::acceptor>(IO[i]->Context);
        const int copy = ::dup(handle);
        if (copy < 0) throw std::runtime_error(std::string("Socket not shared: ") + std::strerror(errno));
        boost::system::error_code ec;
        acceptor->assign(local.protocol(), copy, ec);
        if (ec) {
          ::close(copy);
          throw boost::system::system_error(ec);
        }
        IO[i]->Acceptors.push_back({std::move(acceptor), local, address.is_unspecified()});
      }
      Bound.push_back({AddressToIP(address), port});
    }
  } catch (const std::exception& e) {
    ioLog.push_back("[Output]");
    ioLog.push_back(std::string("  Error: ") + e.what());
    for (auto& thread : IO) thread->Acceptors.clear();
    Bound.clear();
    return false;
  }
  if (Bound.empty()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: No IPs.");
    return false;
  }
  return true;
}

void TListenerCore::Accept(TIOThread& iThread, TAcceptor& iAcceptor) {
  try {
    iAcceptor.Socket->async_wait(tcp::acceptor::wait_read,
                                 [this, &iThread, &iAcceptor](boost::system::error_code iError) {
                                   if (!Accepting || !iAcceptor.Socket->is_open()) return;
                                   if (iError) return Retry(iThread, iAcceptor);
                                   TakeWaiting(iThread, iAcceptor);
                                 });
  } catch (...) {
    Retry(iThread, iAcceptor);
  }
}

void TListenerCore::TakeWaiting(TIOThread& iThread, TAcceptor& iAcceptor) {
  if (!Accepting || !iAcceptor.Socket->is_open()) return;
  for (int taken = 0; taken < kAcceptBatch; ++taken) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    TAccepted accepted;
    accepted.Handle = ::accept4(iAcceptor.Socket->native_handle(), reinterpret_cast<sockaddr*>(&peer), &length,
                                SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (accepted.Handle < 0) {
      const int error = errno;
      // Nothing left (another thread may have taken it): wait for the next.
      if (error == EAGAIN || error == EWOULDBLOCK) return Accept(iThread, iAcceptor);
      // That connection failed on its own (gone before it was taken, refused by a filter).
      if (error == EINTR || error == ECONNABORTED || error == EPROTO || error == EPERM || error == ENETDOWN ||
          error == ENETUNREACH || error == EHOSTDOWN || error == EHOSTUNREACH || error == ENONET ||
          error == ENOPROTOOPT || error == EOPNOTSUPP)
        continue;
      // Out of descriptors or memory, or a similar passing trouble: try again shortly
      // instead of spinning.
      return Retry(iThread, iAcceptor);
    }
    // Past the cap: closed at once, so that the server keeps its descriptors and its memory.
    if (!Context->Load().MayOpen()) continue;
    try {
      // Replies leave at once: a TLS reply goes out as several records, and Nagle's wait for
      // the peer's delayed acknowledgement would add tens of milliseconds.
      const int one = 1;
      ::setsockopt(accepted.Handle, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      const tcp::endpoint client = ToEndpoint(peer, length);
      tcp::endpoint local = iAcceptor.Local;
      if (iAcceptor.AnyAddress) {
        sockaddr_storage own{};
        socklen_t ownLength = sizeof own;
        if (::getsockname(accepted.Handle, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0) continue;
        local = ToEndpoint(own, ownLength);
      }
      accepted.Context = &iThread.Context;
      accepted.Protocol = iAcceptor.Local.protocol();
      accepted.Peer.ClientIP = AddressText(client.address());
      accepted.Peer.ServerIP = AddressText(local.address());
      accepted.Peer.ServerPort = local.port();
      OnAccept(std::move(accepted));
    } catch (...) {
      // The connection could not be set up; it is closed with its descriptor.
    }
  }
  // More may be waiting: taken after what else this thread has to do.
  try {
    asio::post(iThread.Context, [this, &iThread, &iAcceptor] { TakeWaiting(iThread, iAcceptor); });
  } catch (...) {
    Retry(iThread, iAcceptor);
  }
}

void TListenerCore::Retry(TIOThread& iThread, TAcceptor& iAcceptor) {
  // The connections still wait in the queue; the next look takes them.
  try {
    auto timer = std::make_shared<asio::steady_timer>(iThread.Context, std::chrono::milliseconds(100));
    timer->async_wait(
        [this, &iThread, &iAcceptor, timer](boost::system::error_code) { TakeWaiting(iThread, iAcceptor); });
  } catch (...) {
  }
}

std::uint64_t TListenerCore::AddReader(std::function<void()> iClose) {
  const std::uint64_t reader = ++FNextReader;
  TReaderShard& shard = FReaderShards[reader % kReaderShards];
  std::lock_guard l(shard.Mutex);
  shard.Readers.emplace(reader, std::move(iClose));
  return reader;
}

void TListenerCore::RemoveReader(std::uint64_t iReader) {
  TReaderShard& shard = FReaderShards[iReader % kReaderShards];
  std::lock_guard l(shard.Mutex);
  shard.Readers.erase(iReader);
}

bool TListenerCore::Run(std::vector<std::string>& ioLog) {
  Accepting = true;
  std::size_t started = 0;
  for (auto& thread : IO) {
    thread->Work.emplace(thread->Context.get_executor());
    // A first look takes what came before this thread's reactor knew of the socket.
    for (auto& a : thread->Acceptors) {
      TIOThread* t = thread.get();
      TAcceptor* acceptor = &a;
      asio::post(t->Context, [this, t, acceptor] { TakeWaiting(*t, *acceptor); });
    }
    try {
      TIOThread* t = thread.get();
      thread->Thread = std::thread([t] { RunContext(t->Context); });
      ++started;
    } catch (...) {
      // Fewer threads serve; the connections the kernel gives this thread's acceptors are
      // taken by none, so its acceptors close.
      for (auto& a : thread->Acceptors) {
        boost::system::error_code ec;
        a.Socket->close(ec);
      }
    }
  }
  if (started > 0) return true;
  ioLog.push_back("[Output]");
  ioLog.push_back("  Error: No thread could be started.");
  Accepting = false;
  return false;
}

void TListenerCore::Shutdown() {
  // Stop accepting first, then let the requests under way finish and be answered.
  Accepting = false;
  for (auto& thread : IO) {
    TIOThread* t = thread.get();
    asio::post(t->Context, [t] {
      for (auto& a : t->Acceptors) {
        boost::system::error_code ec;
        a.Socket->close(ec);
      }
    });
  }
  for (auto& shard : FReaderShards) {
    std::unordered_map<std::uint64_t, std::function<void()>> readers;
    {
      std::lock_guard l(shard.Mutex);
      readers.swap(shard.Readers);
    }
    for (auto& [id, close] : readers) close();
  }
  {
    std::unique_lock l(Drain->Mutex);
    Drain->Drained.wait_for(l, std::chrono::seconds(30), [&] { return Drain->Open.load() == 0; });
  }
  for (auto& thread : IO) {
    thread->Work.reset();
    thread->Context.stop();
  }
  for (auto& thread : IO)
    if (thread->Thread.joinable()) thread->Thread.join();
}

bool StartListener(TListener& iListener, const char* iHeading, std::unique_ptr<TListenerCore>& ioCore,
                   std::function<void(TListenerCore&, TAccepted)> iOnAccept, std::vector<std::string>& ioLog) {
  if (!iListener.Enabled()) return true;
  ioLog.push_back(iHeading);
  if (ioCore && ioCore->Accepting) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: Server already started.");
    return true;
  }
  ioCore.reset();
  ioLog.push_back("  TLS=" + core::BoolToText(iListener.TLS()));
  ioLog.push_back("  Port=" + std::to_string(iListener.Port()));
  const std::size_t portLine = ioLog.size() - 1;
  auto core = std::make_unique<TListenerCore>();
  core->Context = &iListener.Context();
  core->Limits = iListener.Limits();
  if (!core->Bind(iListener.IPs(), iListener.Port(), ioLog)) return false;
  // Port 0 asked the system for one: the record names the port it gave.
  if (iListener.Port() == 0 && !core->Bound.empty()) ioLog[portLine] = "  Port=" + std::to_string(core->Bound.front().Port);
  if (iListener.TLS()) {
    std::string error;
    core->TLSContext = MakeServerTLSContext(iListener.ServerTLS(), error);
    if (!core->TLSContext) {
      ioLog.push_back("[Output]");
      ioLog.push_back("  Error: " + error);
      return false;
    }
  }
  TListenerCore* raw = core.get();
  core->OnAccept = [raw, iOnAccept](TAccepted iAccepted) { iOnAccept(*raw, std::move(iAccepted)); };
  if (!core->Run(ioLog)) return false;
  ioCore = std::move(core);
  iListener.PublishState(true, ioCore->Bindings());
  return true;
}

bool StopListener(TListener& iListener, const char* iHeading, std::unique_ptr<TListenerCore>& ioCore,
                  std::vector<std::string>& ioLog) {
  if (!iListener.Enabled() && !(ioCore && ioCore->Accepting)) return true;
  ioLog.push_back(iHeading);
  if (!ioCore || !ioCore->Accepting) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: Server already stopped.");
    ioCore.reset();
    return true;
  }
  iListener.PublishState(false, {});
  ioCore->Shutdown();
  ioCore.reset();
  return true;
}

}  // namespace zelq::runtime
