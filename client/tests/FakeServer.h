#pragma once
// A stand-in server for exchange tests: one thread, a loopback acceptor on a free port, one
// connection at a time. It reads the request framing, records it and answers what the test
// scripted: some bytes, then close, or hold the connection open until the client gives up.
#include <boost/asio/ssl/context.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ReplyBuilder.h"

namespace zelq::client::test {

struct TFakeRequest {
  TBytes Raw;                      // every byte the client sent before its last line ended
  std::vector<std::string> Lines;  // the lines without their CR LF
  std::string ServerName;          // SNI of a TLS client; empty without
};

struct TFakeAnswer {
  TBytes Bytes;       // written as they stand (use Framed for a well-formed reply)
  bool Hold = false;  // after writing, wait until the client closes
};

class TFakeServer {
public:
  using THandler = std::function<TFakeAnswer(const TFakeRequest&)>;

  // iTLS: serve TLS with this context (owned by the caller). iIPv6: listen on ::1.
  explicit TFakeServer(THandler iHandler, bool iIPv6 = false, boost::asio::ssl::context* iTLS = nullptr);
  ~TFakeServer();
  TFakeServer(const TFakeServer&) = delete;
  TFakeServer& operator=(const TFakeServer&) = delete;

  bool Listening() const { return FPort != 0; }
  int Port() const { return FPort; }
  std::vector<TFakeRequest> Requests() const;

private:
  struct TImpl;
  void Serve();
  TFakeAnswer Take(const TFakeRequest& iRequest);

  THandler FHandler;
  bool FIPv6;
  boost::asio::ssl::context* FTLS;
  std::unique_ptr<TImpl> FImpl;
  int FPort = 0;
  mutable std::mutex FMutex;
  std::vector<TFakeRequest> FRequests;
  std::thread FThread;
};

// An answer that is the framed reply stream.
inline TFakeAnswer Reply(const TBytes& iStream) { return TFakeAnswer{Framed(iStream), false}; }

}  // namespace zelq::client::test
