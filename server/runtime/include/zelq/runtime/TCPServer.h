#pragma once
// The server's main door: one request per TCP connection (optionally TLS, implicit: the
// handshake comes first), framed as a big-endian line count and LF-ended UTF-8 lines,
// answered with a big-endian 64-bit length and the reply stream. Connections are read and
// written by a few I/O threads; commands run on the worker pool so that a slow command never
// blocks the network. Configure only while stopped; Start and Stop are called by the main
// server's thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelq/runtime/Listener.h"

namespace zelq::runtime {

class TTCPServer : public TListener {
public:
  explicit TTCPServer(TRuntimeContext& iContext);
  ~TTCPServer() override;

  // Both append the lines of the start or stop record; Stop stops accepting first and lets
  // the requests under way finish and be answered.
  bool Start(std::vector<std::string>& ioLog);
  bool Stop(std::vector<std::string>& ioLog);

  // Called when a reply could not be written, with the UID the request carried.
  std::function<void(const std::string&)> OnReplyLost;

  struct TImpl;

private:
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace zelq::runtime
