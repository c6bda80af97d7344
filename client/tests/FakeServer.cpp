/*
 * Runs a scripted server on the loopback address for client tests. The constructor binds a free
 * port and starts one thread, which accepts a connection, reads the request, passes it to the
 * test's handler and writes back the answer, over plain TCP or TLS. Connections are handled
 * strictly one after another, so one that is held open keeps the next waiting. The recorded
 * requests are shared between that thread and the test under a mutex. The destructor sets the stop
 * flag, wakes the thread with a connection of its own and joins it.
 */
#include "FakeServer.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

namespace zelq::client::test {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Local keeps the bound address, because the destructor must connect to it later. Stop is atomic
// since the test's thread sets it while the serving thread reads it.
struct TFakeServer::TImpl {
  asio::io_context IO;
  tcp::acceptor Acceptor{IO};
  tcp::endpoint Local;
  std::atomic<bool> Stop{false};
};

namespace {

// Reads the framing: the big-endian count, then that many LF-ended lines (CR LF stripped).
template <class TStream>
bool ReadRequest(TStream& ioStream, TFakeRequest& oRequest) {
  std::uint8_t head[4];
  error_code ec;
  asio::read(ioStream, asio::buffer(head), ec);
  if (ec) return false;
  oRequest.Raw.assign(head, head + 4);
  // The bytes 0, 0, 1, 2 give 258. A count of zero or below skips the loop, and the request is
  // complete with no lines.
  const std::int32_t count = static_cast<std::int32_t>(std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 |
                                                       std::uint32_t(head[2]) << 8 | head[3]);
  std::string line;
  std::size_t pos = 4;
  while (static_cast<std::int32_t>(oRequest.Lines.size()) < count) {
    // A chunk may end anywhere, even between CR and LF. The text so far stays in line and pos goes
    // on counting over Raw, so the next chunk continues where this one stopped.
    while (pos < oRequest.Raw.size() && static_cast<std::int32_t>(oRequest.Lines.size()) < count) {
      const char c = static_cast<char>(oRequest.Raw[pos++]);
      if (c == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        oRequest.Lines.push_back(std::move(line));
        // A moved-from string has an unspecified value, so it is cleared before the next line is
        // gathered.
        line.clear();
      } else {
        line += c;
      }
    }
    // Checked before reading again: with its last line sent, the client waits for the reply, and
    // another read would block both sides.
    if (static_cast<std::int32_t>(oRequest.Lines.size()) >= count) break;
    std::uint8_t chunk[4096];
    const std::size_t n = ioStream.read_some(asio::buffer(chunk), ec);
    if (ec) return false;
    oRequest.Raw.insert(oRequest.Raw.end(), chunk, chunk + n);
  }
  return true;
}

template <class TStream>
void Answer(TStream& ioStream, const TFakeAnswer& iAnswer) {
  error_code ec;
  if (!iAnswer.Bytes.empty()) asio::write(ioStream, asio::buffer(iAnswer.Bytes), ec);
  // Reading until an error is how the server notices that the client has closed. What arrives
  // meanwhile is thrown away.
  if (iAnswer.Hold && !ec) {
    std::uint8_t sink[256];
    while (!ec) ioStream.read_some(asio::buffer(sink), ec);
  }
}

}  // namespace

TFakeServer::TFakeServer(THandler iHandler, bool iIPv6, ssl::context* iTLS)
    : FHandler(std::move(iHandler)), FIPv6(iIPv6), FTLS(iTLS), FImpl(std::make_unique<TImpl>()) {
  error_code ec;
  // Port 0 lets the system choose a free port, which is read back after listening.
  const tcp::endpoint at(iIPv6 ? asio::ip::address(asio::ip::address_v6::loopback())
                               : asio::ip::address(asio::ip::address_v4::loopback()),
                         0);
  FImpl->Acceptor.open(at.protocol(), ec);
  if (!ec) FImpl->Acceptor.bind(at, ec);
  if (!ec) FImpl->Acceptor.listen(asio::socket_base::max_listen_connections, ec);
  // On failure FPort stays 0, so Listening() is false and no thread is started.
  if (ec) return;
  FImpl->Local = FImpl->Acceptor.local_endpoint();
  FPort = FImpl->Local.port();
  // Started last, when the acceptor, Local and FPort are set, because Serve begins using the
  // acceptor at once.
  FThread = std::thread([this] { Serve(); });
}

TFakeServer::~TFakeServer() {
  if (!FThread.joinable()) return;
  // Set before the wake-up connection: otherwise Serve could take that connection for a client or
  // go back to a blocking accept. A connection still held open delays the join until its client
  // closes.
  FImpl->Stop = true;
  // Wake the blocking accept with a connection of our own.
  error_code ec;
  tcp::socket wake(FImpl->IO);
  wake.connect(FImpl->Local, ec);
  wake.close(ec);
  FThread.join();
}

std::vector<TFakeRequest> TFakeServer::Requests() const {
  std::lock_guard lock(FMutex);
  return FRequests;
}

// Recorded before answering: the client may look at the requests as soon as it has the reply.
TFakeAnswer TFakeServer::Take(const TFakeRequest& iRequest) {
  // The handler runs outside the lock, so it may call Requests() itself; the current request is
  // not in that list yet.
  TFakeAnswer answer = FHandler(iRequest);
  std::lock_guard lock(FMutex);
  FRequests.push_back(iRequest);
  return answer;
}

void TFakeServer::Serve() {
  while (!FImpl->Stop) {
    tcp::socket socket(FImpl->IO);
    error_code ec;
    FImpl->Acceptor.accept(socket, ec);
    // Stop is tested again after accept, since the connection just taken may be the destructor's.
    if (ec || FImpl->Stop) break;
    TFakeRequest request;
    bool read = false;
    TFakeAnswer answer;
    if (FTLS) {
      ssl::stream<tcp::socket&> tls(socket, *FTLS);
      tls.handshake(ssl::stream_base::server, ec);
      // A failed handshake ends this connection alone. Nothing is recorded, and the server goes on
      // to the next client.
      if (ec) continue;
      if (const char* name = SSL_get_servername(tls.native_handle(), TLSEXT_NAMETYPE_host_name))
        request.ServerName = name;
      read = ReadRequest(tls, request);
      // A request that broke off is neither recorded nor answered; its connection is just closed.
      if (read) answer = Take(request);
      if (read) Answer(tls, answer);
    } else {
      read = ReadRequest(socket, request);
      if (read) answer = Take(request);
      if (read) Answer(socket, answer);
    }
    socket.shutdown(tcp::socket::shutdown_both, ec);
    socket.close(ec);
  }
}

}  // namespace zelq::client::test
