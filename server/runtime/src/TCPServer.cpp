#include "zelq/runtime/TCPServer.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include <utility>

#include "ListenerCore.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/RequestRunner.h"

namespace zelq::runtime {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using TTLSStream = asio::ssl::stream<tcp::socket>;
using namespace zelq::core;

struct TTCPServer::TImpl {
  TTCPServer* Owner = nullptr;
  std::unique_ptr<TListenerCore> Core;
};

namespace {

std::uint32_t ReadBE32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// A large request is read in a buffer of 64 KB that doubles, up to 1 MB, while reads fill
// it: a request of megabytes then takes a few reads, and a client that sends little at a
// time never makes the server hold more than 64 KB for it.
constexpr std::size_t kLargeBuffer = 65536;
constexpr std::size_t kLargestBuffer = 1 << 20;

// Requests up to this size are made and checked on the I/O thread.
constexpr std::uint64_t kQuickRequestBytes = 64 * 1024;

tcp::socket& Socket(tcp::socket& iStream) { return iStream; }
tcp::socket& Socket(TTLSStream& iStream) { return iStream.next_layer(); }

tcp::socket MakeStream(asio::io_context& iContext, TListenerCore&, tcp::socket*) { return tcp::socket(iContext); }
TTLSStream MakeStream(asio::io_context& iContext, TListenerCore& iCore, TTLSStream*) {
  return TTLSStream(tcp::socket(iContext), *iCore.TLSContext);
}

// One request on one connection, plain or TLS. The handler keeps itself alive through the
// completion handlers it has outstanding; the server's core outlives every handler.
//
// A plain request that has come in whole by the time its connection is taken is read, run
// and answered at once on the descriptor, without the reactor: no registration, no timer, no
// wake-up. Whatever has to wait (the rest of a request, a reply held back or too large to go
// at once, a command for the pool) hands the descriptor to the reactor and goes on there.
template <class TStream>
class TConnectionHandler : public std::enable_shared_from_this<TConnectionHandler<TStream>> {
  static constexpr bool kTLS = std::is_same_v<TStream, TTLSStream>;

public:
  TConnectionHandler(TAccepted iAccepted, TListenerCore& iCore, TTCPServer* iOwner)
      : FOpen(iCore),
        FAccepted(std::move(iAccepted)),
        FStream(MakeStream(*FAccepted.Context, iCore, static_cast<TStream*>(nullptr))),
        FTimer(*FAccepted.Context),
        FDelay(*FAccepted.Context),
        FCore(iCore),
        FOwner(iOwner) {}
  ~TConnectionHandler() {
    if (FReader) FCore.RemoveReader(FReader);
    FCore.Context->Load().Release(FReserved);
  }

  void Begin() {
    if constexpr (!kTLS) {
      if (ReadAtOnce()) return;
    }
    if (!Adopt()) return;
    std::weak_ptr<TConnectionHandler> weak = this->shared_from_this();
    FReader = FCore.AddReader([weak] {
      if (auto self = weak.lock()) asio::post(Socket(self->FStream).get_executor(), [self] { self->Close(); });
    });
    ArmTimer();
    if constexpr (kTLS) {
      // Implicit TLS: the handshake comes before any byte of the request.
      auto self = this->shared_from_this();
      FStream.async_handshake(asio::ssl::stream_base::server, [self](boost::system::error_code iError) {
        if (iError) return self->Close();
        self->ReadMore();
      });
    } else {
      ReadMore();
    }
  }

private:
  // The read time-out is a deadline for the whole request, from the accept on: a client that
  // drips a byte now and then holds its socket no longer than one that sends nothing.
  void ArmTimer() { ArmTimer(FCore.Limits.ReadTimeout); }
  void ArmTimer(std::chrono::milliseconds iTime) {
    FTimer.expires_after(iTime);
    std::weak_ptr<TConnectionHandler> weak = this->shared_from_this();
    FTimer.async_wait([weak](boost::system::error_code iError) {
      if (iError) return;  // re-armed or cancelled
      if (auto self = weak.lock()) self->Close();
    });
  }

  bool Adopt() {
    if (FAdopted) return true;
    if (!FAccepted.Adopt(Socket(FStream))) return false;
    FAdopted = true;
    return true;
  }

  // What has come already; true when the connection goes on without the reactor (answered,
  // handed to the pool, or closed), false when the rest is to be read through it.
  bool ReadAtOnce() {
    const ssize_t got = ::recv(FAccepted.Handle, FReading, sizeof FSmall, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    bool complete = false;
    if (got <= 0 || !Take(static_cast<std::size_t>(got), complete)) {
      Close();
      return true;
    }
    if (!complete) return false;
    RunCommand();
    return true;
  }

  void ReadMore() {
    auto self = this->shared_from_this();
    // Most requests fit the small buffer; one that fills it reads on in a large one, which
    // grows while reads fill it (what it held is taken by now).
    if (FFilled && FLargeSize < kLargestBuffer) {
      FLargeSize = FLarge ? 2 * FLargeSize : kLargeBuffer;
      FLarge.reset(new char[FLargeSize]);
    }
    FReading = FLarge ? FLarge.get() : FSmall;
    const std::size_t size = FLarge ? FLargeSize : sizeof FSmall;
    FStream.async_read_some(asio::buffer(FReading, size), [self](boost::system::error_code iError, std::size_t iRead) {
      bool complete = false;
      if (iError || !self->Take(iRead, complete)) return self->Close();
      if (!complete) return self->ReadMore();
      self->FTimer.cancel();
      self->RunCommand();
    });
  }

  // Takes what one read brought: the line count first, then the lines. False when the
  // request breaks a limit or announces no line; oComplete when all its lines are in.
  bool Take(std::size_t iRead, bool& oComplete) {
    FFilled = iRead == (FReading == FSmall ? sizeof FSmall : FLargeSize);
    const char* p = FReading;
    std::size_t left = iRead;
    if (FCountRead < sizeof FCount) {
      const std::size_t part = std::min(left, sizeof FCount - FCountRead);
      std::memcpy(FCount + FCountRead, p, part);
      FCountRead += part;
      p += part;
      left -= part;
      if (FCountRead < sizeof FCount) return true;
      const auto count = static_cast<std::int32_t>(ReadBE32(FCount));
      if (count <= 0) return false;
      FExpected = static_cast<std::uint32_t>(count);
    }
    FTotal += left;
    if (FTotal > FCore.Limits.MaxRequestBytes) return false;
    if (!TakeLines(p, left)) return false;
    if (FTotal > FCore.Limits.MaxRequestBytes) return false;
    // What all requests being read hold together is capped too: a few huge unfinished
    // requests must not take the server's memory.
    if (!FCore.Context->Load().Reserve(FTotal - FReserved)) return false;
    FReserved = FTotal;
    oComplete = FLines.size() >= FExpected;
    return true;
  }

  // Splits what arrived into lines; false when a line grows past its limit.
  bool TakeLines(const char* p, std::size_t iSize) {
    const char* end = p + iSize;
    while (p < end && FLines.size() < FExpected) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      // The limit is on the line's text: the CR of a CR LF ending is not part of it.
      if (!lf) {
        FPartial.append(p, end);
        return WithinLineLimit(FPartial);
      }
      // A line that came whole in this read (most do) is taken straight from the buffer.
      std::string_view line(p, static_cast<std::size_t>(lf - p));
      if (!FPartial.empty()) line = FPartial.append(line);
      if (!WithinLineLimit(line)) return false;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      FLines.push_back(SanitiseUTF8(line));
      FPartial.clear();
      // Every line costs its string besides its bytes: a flood of empty lines must not
      // grow the request far beyond its limit.
      FTotal += sizeof(std::string);
      p = lf + 1;
    }
    return true;
  }

  bool WithinLineLimit(std::string_view iLine) const {
    const std::uint64_t limit = FCore.Limits.MaxLineBytes;
    return iLine.size() <= limit || (iLine.size() == limit + 1 && iLine.back() == '\r');
  }

  // A small request is made and checked on this thread; when what is left can neither wait
  // nor take long it runs here too, and only the rest goes to the worker pool.
  void RunCommand() {
    if (FReader) FCore.RemoveReader(FReader);
    FReader = 0;
    auto self = this->shared_from_this();
    if (FTotal <= kQuickRequestBytes) {
      if (!Prepare()) return Close();
      if (FRequest.Quick()) {
        FRequest.Finish();
        return Reply();
      }
      return FinishOnPool();
    }
    FCore.Context->RequestPool().Post([self] {
      if (self->Prepare()) return self->FinishOnWorker();
      asio::post(Socket(self->FStream).get_executor(), [self] { self->Close(); });
    });
  }

  void FinishOnPool() {
    auto self = this->shared_from_this();
    FCore.Context->RequestPool().Post([self] { self->FinishOnWorker(); });
  }

  // A request whose database is locked waits parked on the lock, holding no thread; the
  // lock's release puts it back on the pool.
  void FinishOnWorker() {
    auto self = this->shared_from_this();
    if (!FRequest.FinishOrPark([self] { self->FinishOnPool(); })) return;
    asio::post(Socket(FStream).get_executor(), [self] { self->Reply(); });
  }

  bool Prepare() {
    return FRequest.Prepare(*FCore.Context, std::move(FLines), FAccepted.Peer.ClientIP, FAccepted.Peer.ServerIP,
                            FAccepted.Peer.ServerPort, cfTCP, kTCPIDs);
  }

  // A held-back reply (PING, a refused log-on) waits on a timer, not on a thread.
  void Reply() {
    TCommand& command = *FRequest.Command();
    if (command.ReplyDelay().count() <= 0) return WriteReply();
    auto self = this->shared_from_this();
    FDelay.expires_after(command.ReplyDelay());
    FDelay.async_wait([self](boost::system::error_code) { self->WriteReply(); });
  }

  void WriteReply() {
    TCommand* command = FRequest.Command().get();
    const auto& bytes = command->Stream().Bytes();
    const std::uint64_t size = bytes.size();
    for (int i = 0; i < 8; ++i) FHeader[i] = static_cast<unsigned char>(size >> (56 - 8 * i));
    std::size_t sent = 0;
    if (!FAdopted) {
      // Most replies fit the socket's buffer and leave in one call.
      iovec parts[2] = {{FHeader, sizeof FHeader}, {const_cast<unsigned char*>(bytes.data()), bytes.size()}};
      msghdr message{};
      message.msg_iov = parts;
      message.msg_iovlen = 2;
      const ssize_t result = ::sendmsg(FAccepted.Handle, &message, MSG_NOSIGNAL);
      if (result < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        ReplyLost(*command);
        return Close();
      }
      sent = result > 0 ? static_cast<std::size_t>(result) : 0;
      if (sent == sizeof FHeader + bytes.size()) return Finish();
      if (!Adopt()) return ReplyLost(*command);
    }
    const std::size_t headerSent = std::min(sent, sizeof FHeader);
    std::array<asio::const_buffer, 2> buffers{asio::buffer(FHeader + headerSent, sizeof FHeader - headerSent),
                                              asio::buffer(bytes) + (sent - headerSent)};
    ArmTimer();
    auto self = this->shared_from_this();
    asio::async_write(FStream, buffers, [self, command](boost::system::error_code iError, std::size_t) {
      self->FTimer.cancel();
      if (iError) {
        self->ReplyLost(*command);
        return self->Close();
      }
      self->Finish();
    });
  }

  // A session whose reply is lost is ended: its client cannot know it still holds it.
  void ReplyLost(TCommand& iCommand) {
    if (iCommand.UID().empty() || !FOwner || !FOwner->OnReplyLost) return;
    try {
      FOwner->OnReplyLost(iCommand.UID());
    } catch (...) {
    }
  }

  // The reply is out; a TLS connection says goodbye properly, but never waits long for it.
  void Finish() {
    if constexpr (kTLS) {
      ArmTimer(std::min(FCore.Limits.ReadTimeout, std::chrono::milliseconds(5000)));
      auto self = this->shared_from_this();
      FStream.async_shutdown([self](boost::system::error_code) { self->Close(); });
    } else {
      Close();
    }
  }

  void Close() {
    boost::system::error_code ec;
    FTimer.cancel();
    if (!FAdopted) {
      // Closing sends what is left and the end; the descriptor was never the reactor's.
      if (FAccepted.Handle >= 0) ::close(std::exchange(FAccepted.Handle, -1));
      return;
    }
    Socket(FStream).shutdown(tcp::socket::shutdown_both, ec);
    Socket(FStream).close(ec);
  }

  TListenerCore::TOpenConnection FOpen;
  TAccepted FAccepted;  // holds the descriptor until the reactor takes it
  TStream FStream;
  asio::steady_timer FTimer;
  asio::steady_timer FDelay;
  TListenerCore& FCore;
  TTCPServer* FOwner;
  bool FAdopted = false;
  unsigned char FCount[4]{};
  std::size_t FCountRead = 0;
  unsigned char FHeader[8]{};
  char FSmall[4096];  // left uninitialised: only what was read is looked at
  std::unique_ptr<char[]> FLarge;
  std::size_t FLargeSize = 0;
  bool FFilled = false;  // the last read filled its buffer
  char* FReading = FSmall;
  std::uint32_t FExpected = 0;
  std::uint64_t FTotal = 0;
  std::uint64_t FReserved = 0;  // of the server's buffered request bytes
  TRequest FRequest;
  std::string FPartial;
  std::vector<std::string> FLines;
  std::uint64_t FReader = 0;
};

}  // namespace

TTCPServer::TTCPServer(TRuntimeContext& iContext) : TListener(iContext, 8700, true), FImpl(std::make_unique<TImpl>()) {
  FImpl->Owner = this;
}

TTCPServer::~TTCPServer() {
  std::vector<std::string> log;
  if (Active()) StopListener(*this, "  --- TCP/IP ---", FImpl->Core, log);
}

bool TTCPServer::Start(std::vector<std::string>& ioLog) {
  TTCPServer* owner = this;
  return StartListener(
      *this, "  --- TCP/IP ---", FImpl->Core,
      [owner](TListenerCore& iCore, TAccepted iAccepted) {
        if (iCore.TLSContext)
          std::make_shared<TConnectionHandler<TTLSStream>>(std::move(iAccepted), iCore, owner)->Begin();
        else
          std::make_shared<TConnectionHandler<tcp::socket>>(std::move(iAccepted), iCore, owner)->Begin();
      },
      ioLog);
}

bool TTCPServer::Stop(std::vector<std::string>& ioLog) { return StopListener(*this, "  --- TCP/IP ---", FImpl->Core, ioLog); }

}  // namespace zelq::runtime
