#include "ListenerCore.h"

#include <openssl/ssl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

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

bool TPeerAddresses::Read(const boost::asio::ip::tcp::socket& iSocket) {
  boost::system::error_code ec;
  const auto peer = iSocket.remote_endpoint(ec);
  if (ec) return false;
  const auto local = iSocket.local_endpoint(ec);
  if (ec) return false;
  ClientIP = AddressText(peer.address());
  ServerIP = AddressText(local.address());
  ServerPort = local.port();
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

unsigned IOThreadCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 16u); }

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

using TReusePort = asio::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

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
      const auto open = [&](asio::io_context& iContext, unsigned short iPortNumber, bool iShared) {
        tcp::endpoint endpoint(address, iPortNumber);
        auto acceptor = std::make_unique<tcp::acceptor>(iContext);
        acceptor->open(endpoint.protocol());
        acceptor->set_option(asio::socket_base::reuse_address(true));
        if (iShared) acceptor->set_option(TReusePort(true));
        if (address.is_v6()) acceptor->set_option(asio::ip::v6_only(true));
        acceptor->bind(endpoint);
        return acceptor;
      };
      // A first socket without port sharing: it fails while anybody listens on the port (a
      // second server too), and it finds the free port when port 0 is asked for.
      {
        auto probe = open(IO.front()->Context, port, false);
        port = probe->local_endpoint().port();
      }
      for (auto& thread : IO) {
        auto acceptor = open(thread->Context, port, true);
        acceptor->listen(asio::socket_base::max_listen_connections);
        thread->Acceptors.push_back(std::move(acceptor));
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

void TListenerCore::Accept(TIOThread& iThread, tcp::acceptor& iAcceptor) {
  try {
    iAcceptor.async_accept([this, &iThread, &iAcceptor](boost::system::error_code iError, tcp::socket iSocket) {
      if (!Accepting || !iAcceptor.is_open()) return;
      if (iError) return Retry(iThread, iAcceptor);
      if (!Context->Load().MayOpen()) {
        // Past the cap: closed at once, so that the server keeps its descriptors and its memory.
        boost::system::error_code ec;
        iSocket.close(ec);
      } else {
        try {
          // Replies leave at once: a TLS reply goes out as several records, and Nagle's wait
          // for the peer's delayed acknowledgement would add tens of milliseconds.
          boost::system::error_code ec;
          iSocket.set_option(tcp::no_delay(true), ec);
          OnAccept(std::move(iSocket));
        } catch (...) {
          // The connection could not be set up; it is closed with its socket.
        }
      }
      Accept(iThread, iAcceptor);
    });
  } catch (...) {
    Retry(iThread, iAcceptor);
  }
}

void TListenerCore::Retry(TIOThread& iThread, tcp::acceptor& iAcceptor) {
  // Out of descriptors or memory, or a similar passing trouble: try again shortly instead of
  // spinning.
  try {
    auto timer = std::make_shared<asio::steady_timer>(iThread.Context, std::chrono::milliseconds(100));
    timer->async_wait([this, &iThread, &iAcceptor, timer](boost::system::error_code) {
      if (Accepting && iAcceptor.is_open()) Accept(iThread, iAcceptor);
    });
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
    for (auto& a : thread->Acceptors) Accept(*thread, *a);
    try {
      TIOThread* t = thread.get();
      thread->Thread = std::thread([t] { RunContext(t->Context); });
      ++started;
    } catch (...) {
      // Fewer threads serve; the connections the kernel gives this thread's acceptors are
      // taken by none, so its acceptors close.
      for (auto& a : thread->Acceptors) {
        boost::system::error_code ec;
        a->close(ec);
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
        a->close(ec);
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
                   std::function<void(TListenerCore&, tcp::socket)> iOnAccept, std::vector<std::string>& ioLog) {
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
  core->OnAccept = [raw, iOnAccept](tcp::socket iSocket) { iOnAccept(*raw, std::move(iSocket)); };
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
