#include "Transport.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <chrono>
#include <optional>
#include <thread>

namespace zelq::client::detail {

namespace {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using TClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kDefaultTimeout{300'000};
constexpr milliseconds kMaxTimeout = std::chrono::hours(24);
constexpr std::size_t kChunk = 1 << 20;
// A connect is retried, 250 ms apart and always within the time-out, while the local side
// has no port to spare (address in use or not available: many short connections leave their
// ports waiting) or the attempt timed out (a listener whose backlog is full drops it).
constexpr int kAddressInUseRetries = 480;
constexpr int kTimedOutRetries = 20;
constexpr milliseconds kRetryPause{250};

milliseconds EffectiveTimeout(milliseconds iTimeout) {
  if (iTimeout <= milliseconds::zero()) return kDefaultTimeout;
  return std::min(iTimeout, kMaxTimeout);
}

bool IsClosedByPeer(const error_code& iError) {
  return iError == asio::error::eof || iError == ssl::error::stream_truncated;
}

class TExchange {
public:
  explicit TExchange(const TConnection& iConnection)
      : FConnection(iConnection), FTimeout(EffectiveTimeout(iConnection.Timeout)) {
    std::string_view h = iConnection.Host;
    while (!h.empty() && static_cast<unsigned char>(h.front()) <= ' ') h.remove_prefix(1);
    while (!h.empty() && static_cast<unsigned char>(h.back()) <= ' ') h.remove_suffix(1);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    FHost = h;
    FPeer = (FHost.find(':') != std::string::npos ? "[" + FHost + "]" : FHost) + ":" +
            std::to_string(iConnection.Port);
  }

  ~TExchange() { Close(); }

  bool Run(std::span<const std::uint8_t> iRequest, std::vector<std::uint8_t>& oReply, std::string& oError) {
    oReply.clear();
    const bool ok = Open() && Write(iRequest) && ReadReply(oReply);
    Close();
    if (!ok) {
      oReply.clear();
      oError = FError;
    }
    return ok;
  }

private:
  bool Fail(std::string iText) {
    FError = std::move(iText);
    return false;
  }

  std::string Millis(TClock::duration iTime) const {
    return std::to_string(std::chrono::duration_cast<milliseconds>(iTime).count()) + " ms";
  }

  tcp::socket& Socket() { return FTLSStream ? FTLSStream->next_layer() : *FSocket; }

  void CancelSocket() {
    error_code ignored;
    Socket().close(ignored);
  }

  // Runs the started operation until its handler sets iDone or the time-out passes; then the
  // operation is cancelled and left to finish with operation_aborted.
  template <class TCancel>
  bool Wait(const bool& iDone, TClock::duration iTimeout, TCancel&& iCancel) {
    FIO.restart();
    FIO.run_for(iTimeout);
    if (iDone) return true;
    iCancel();
    FIO.restart();
    FIO.run();
    return false;
  }

  bool Open() {
    if (FHost.empty()) return Fail("No server host given.");
    if (FConnection.Port < 1 || FConnection.Port > 65535)
      return Fail("Invalid server port " + std::to_string(FConnection.Port) + ".");
    const TClock::time_point deadline = TClock::now() + FTimeout;

    if (FConnection.TLS) {
      if (!MakeTLSContext()) return false;
      FTLSStream.emplace(FIO, *FContext);
    } else {
      FSocket.emplace(FIO);
    }

    tcp::resolver resolver(FIO);
    tcp::resolver::results_type endpoints;
    error_code ec;
    bool done = false;
    resolver.async_resolve(FConnection.IPv6 ? tcp::v6() : tcp::v4(), FHost, std::to_string(FConnection.Port),
                           tcp::resolver::numeric_service,
                           [&](const error_code& iError, tcp::resolver::results_type iResults) {
                             ec = iError;
                             endpoints = std::move(iResults);
                             done = true;
                           });
    if (!Wait(done, FTimeout, [&] { resolver.cancel(); }))
      return Fail("Time-out after " + Millis(FTimeout) + " resolving \"" + FHost + "\".");
    if (ec || endpoints.empty())
      return Fail("Cannot resolve \"" + FHost + "\" as an " + (FConnection.IPv6 ? "IPv6" : "IPv4") +
                  " address (" + (ec ? ec.message() : std::string("no address")) + ").");

    int attempt = 0;
    for (;;) {
      const TClock::duration left = deadline - TClock::now();
      if (left <= TClock::duration::zero())
        return Fail("Time-out after " + Millis(FTimeout) + " connecting to " + FPeer + ".");
      done = false;
      asio::async_connect(Socket(), endpoints, [&](const error_code& iError, const tcp::endpoint&) {
        ec = iError;
        done = true;
      });
      if (!Wait(done, left, [&] { CancelSocket(); }))
        return Fail("Time-out after " + Millis(FTimeout) + " connecting to " + FPeer + ".");
      if (!ec) break;
      const bool noPort = ec == asio::error::address_in_use || ec == boost::system::errc::address_not_available;
      const bool timedOut = ec == asio::error::timed_out;
      if (!((noPort && attempt < kAddressInUseRetries) || (timedOut && attempt < kTimedOutRetries)))
        return Fail("Cannot connect to " + FPeer + " (" + ec.message() + ").");
      ++attempt;
      std::this_thread::sleep_for(std::min<TClock::duration>(kRetryPause, std::max(deadline - TClock::now(), TClock::duration::zero())));
    }
    // The request goes out as one block, so Nagle would only add a round trip of delay.
    Socket().set_option(tcp::no_delay(true), ec);

    return !FTLSStream || Handshake();
  }

  bool MakeTLSContext() {
    try {
      FContext.emplace(ssl::context::tls_client);
    } catch (const std::exception& e) {
      return Fail(std::string("Cannot set up TLS (") + e.what() + ").");
    }
    SSL_CTX* ctx = FContext->native_handle();
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1) return Fail("Cannot set up TLS 1.2.");
    FContext->set_options(ssl::context::default_workarounds | ssl::context::no_compression);
    error_code ec;
    if (!FConnection.TLSCAFile.empty()) {
      FContext->load_verify_file(FConnection.TLSCAFile, ec);
      if (ec) return Fail("Cannot read the CA file \"" + FConnection.TLSCAFile + "\" (" + ec.message() + ").");
    } else {
      FContext->set_default_verify_paths(ec);
      if (ec) return Fail("Cannot load the platform's trusted certificates (" + ec.message() + ").");
    }
    FContext->set_verify_mode(ssl::verify_peer);
    return true;
  }

  bool Handshake() {
    SSL* s = FTLSStream->native_handle();
    error_code ec;
    const bool isAddress = (asio::ip::make_address(FHost, ec), !ec);
    // The certificate must name the host we meant: its IP address, or its DNS name (no partial
    // wildcards). SNI carries names only; an address literal is not sent.
    if (isAddress) {
      if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(s), FHost.c_str()) != 1)
        return Fail("Cannot check the server certificate against \"" + FHost + "\".");
    } else {
      SSL_set_hostflags(s, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      if (SSL_set1_host(s, FHost.c_str()) != 1 || SSL_set_tlsext_host_name(s, FHost.c_str()) != 1)
        return Fail("Cannot check the server certificate against \"" + FHost + "\".");
    }
    bool done = false;
    FTLSStream->async_handshake(ssl::stream_base::client, [&](const error_code& iError) {
      ec = iError;
      done = true;
    });
    if (!Wait(done, FTimeout, [&] { CancelSocket(); }))
      return Fail("Time-out after " + Millis(FTimeout) + " in the TLS handshake with " + FPeer + ".");
    if (ec) {
      const long verify = SSL_get_verify_result(s);
      const std::string why = verify != X509_V_OK ? std::string("certificate: ") + X509_verify_cert_error_string(verify)
                                                  : ec.message();
      return Fail("TLS handshake with " + FPeer + " failed (" + why + ").");
    }
    return true;
  }

  // One wait for data either way; iRead picks the direction.
  bool Some(bool iRead, void* iData, std::size_t iSize, std::size_t& oDone, error_code& oError) {
    bool done = false;
    auto handler = [&](const error_code& iError, std::size_t iCount) {
      oError = iError;
      oDone = iCount;
      done = true;
    };
    if (iRead) {
      if (FTLSStream)
        FTLSStream->async_read_some(asio::buffer(iData, iSize), handler);
      else
        FSocket->async_read_some(asio::buffer(iData, iSize), handler);
    } else {
      if (FTLSStream)
        FTLSStream->async_write_some(asio::buffer(iData, iSize), handler);
      else
        FSocket->async_write_some(asio::buffer(iData, iSize), handler);
    }
    return Wait(done, FTimeout, [&] { CancelSocket(); });
  }

  bool Write(std::span<const std::uint8_t> iRequest) {
    std::size_t sent = 0;
    while (sent < iRequest.size()) {
      std::size_t n = 0;
      error_code ec;
      const std::size_t want = std::min(iRequest.size() - sent, kChunk);
      if (!Some(false, const_cast<std::uint8_t*>(iRequest.data() + sent), want, n, ec))
        return Fail("Time-out after " + Millis(FTimeout) + " writing the request to " + FPeer + ".");
      if (ec) return Fail("Cannot write the request to " + FPeer + " (" + ec.message() + ").");
      sent += n;
    }
    return true;
  }

  bool ReadReply(std::vector<std::uint8_t>& oReply) {
    std::uint8_t head[8];
    std::size_t have = 0;
    while (have < sizeof head) {
      std::size_t n = 0;
      error_code ec;
      if (!Some(true, head + have, sizeof head - have, n, ec))
        return Fail("Time-out after " + Millis(FTimeout) + " waiting for the reply of " + FPeer + ".");
      have += n;
      if (ec && have < sizeof head) {
        if (IsClosedByPeer(ec) && have == 0) return true;  // the server had nothing to answer
        if (IsClosedByPeer(ec))
          return Fail("The server " + FPeer + " closed the connection inside the reply length (" +
                      std::to_string(have) + " of 8 bytes).");
        return Fail("Cannot read the reply of " + FPeer + " (" + ec.message() + ").");
      }
    }
    std::uint64_t length = 0;
    for (std::uint8_t b : head) length = (length << 8) | b;
    if (length > FConnection.MaxReplySize)
      return Fail("The reply of " + FPeer + " announces " + std::to_string(length) +
                  " bytes, more than the limit of " + std::to_string(FConnection.MaxReplySize) + " bytes.");

    // Grow with what arrives, so a length that the server never delivers costs nothing.
    const std::size_t total = static_cast<std::size_t>(length);
    oReply.reserve(std::min<std::size_t>(total, 16 * kChunk));
    while (oReply.size() < total) {
      const std::size_t old = oReply.size();
      const std::size_t want = std::min(total - old, kChunk);
      oReply.resize(old + want);
      std::size_t n = 0;
      error_code ec;
      if (!Some(true, oReply.data() + old, want, n, ec))
        return Fail("Time-out after " + Millis(FTimeout) + " reading the reply of " + FPeer + " (" +
                    std::to_string(old) + " of " + std::to_string(total) + " bytes read).");
      oReply.resize(old + n);
      if (ec && oReply.size() < total) {
        if (IsClosedByPeer(ec))
          return Fail("The server " + FPeer + " closed the connection after " + std::to_string(oReply.size()) +
                      " of " + std::to_string(total) + " reply bytes.");
        return Fail("Cannot read the reply of " + FPeer + " (" + ec.message() + ").");
      }
    }
    return true;
  }

  void Close() {
    if (!FSocket && !FTLSStream) return;
    error_code ignored;
    Socket().shutdown(tcp::socket::shutdown_both, ignored);
    Socket().close(ignored);
  }

  const TConnection& FConnection;
  const milliseconds FTimeout;
  std::string FHost;
  std::string FPeer;
  std::string FError;
  asio::io_context FIO{1};
  std::optional<ssl::context> FContext;
  std::optional<ssl::stream<tcp::socket>> FTLSStream;
  std::optional<tcp::socket> FSocket;
};

}  // namespace

bool Exchange(const TConnection& iConnection, std::span<const std::uint8_t> iRequest,
              std::vector<std::uint8_t>& oReply, std::string& oError) {
  try {
    TExchange exchange(iConnection);
    return exchange.Run(iRequest, oReply, oError);
  } catch (const std::exception& e) {
    oReply.clear();
    oError = std::string("Unexpected failure of the exchange (") + e.what() + ").";
    return false;
  }
}

}  // namespace zelq::client::detail
