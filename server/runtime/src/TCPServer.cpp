#include "zelq/runtime/TCPServer.h"

#include <array>
#include <cstring>
#include <type_traits>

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

constexpr std::size_t kLargeBuffer = 65536;

// Requests up to this size are made and checked on the I/O thread.
constexpr std::uint64_t kQuickRequestBytes = 64 * 1024;

tcp::socket& Socket(tcp::socket& iStream) { return iStream; }
tcp::socket& Socket(TTLSStream& iStream) { return iStream.next_layer(); }

// One request on one connection, plain or TLS. The handler keeps itself alive through the
// completion handlers it has outstanding; the server's core outlives every handler.
template <class TStream>
class TConnectionHandler : public std::enable_shared_from_this<TConnectionHandler<TStream>> {
  static constexpr bool kTLS = std::is_same_v<TStream, TTLSStream>;

public:
  TConnectionHandler(TStream iStream, TListenerCore& iCore, TTCPServer* iOwner)
      : FOpen(iCore),
        FStream(std::move(iStream)),
        FTimer(Socket(FStream).get_executor()),
        FCore(iCore),
        FOwner(iOwner) {}
  ~TConnectionHandler() {
    if (FReader) FCore.RemoveReader(FReader);
    FCore.Context->Load().Release(FReserved);
  }

  void Begin() {
    if (!FPeer.Read(Socket(FStream))) return Close();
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
        self->ReadCount();
      });
    } else {
      ReadCount();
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

  void ReadCount() {
    auto self = this->shared_from_this();
    asio::async_read(FStream, asio::buffer(FCount), [self](boost::system::error_code iError, std::size_t) {
      if (iError) return self->Close();
      const auto count = static_cast<std::int32_t>(ReadBE32(self->FCount));
      if (count <= 0) return self->Close();
      self->FExpected = static_cast<std::uint32_t>(count);
      self->ReadMore();
    });
  }

  void ReadMore() {
    auto self = this->shared_from_this();
    // Most requests fit the small buffer; one that fills it reads on in a large one.
    FReading = FLarge ? FLarge.get() : FSmall;
    const std::size_t size = FLarge ? kLargeBuffer : sizeof FSmall;
    FStream.async_read_some(asio::buffer(FReading, size), [self](boost::system::error_code iError, std::size_t iRead) {
      if (iError) return self->Close();
      if (!self->FLarge && iRead == sizeof self->FSmall) self->FLarge.reset(new char[kLargeBuffer]);
      self->FTotal += iRead;
      if (self->FTotal > self->FCore.Limits.MaxRequestBytes) return self->Close();
      if (!self->TakeLines(iRead)) return self->Close();
      if (self->FTotal > self->FCore.Limits.MaxRequestBytes) return self->Close();
      // What all requests being read hold together is capped too: a few huge unfinished
      // requests must not take the server's memory.
      if (!self->FCore.Context->Load().Reserve(self->FTotal - self->FReserved)) return self->Close();
      self->FReserved = self->FTotal;
      if (self->FLines.size() >= self->FExpected) {
        self->FTimer.cancel();
        return self->RunCommand();
      }
      self->ReadMore();
    });
  }

  // Splits what arrived into lines; false when a line grows past its limit.
  bool TakeLines(std::size_t iRead) {
    const char* p = FReading;
    const char* end = p + iRead;
    while (p < end && FLines.size() < FExpected) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      // The limit is on the line's text: the CR of a CR LF ending is not part of it.
      if (!lf) {
        FPartial.append(p, end);
        return WithinLineLimit(FPartial);
      }
      FPartial.append(p, lf);
      if (!WithinLineLimit(FPartial)) return false;
      if (!FPartial.empty() && FPartial.back() == '\r') FPartial.pop_back();
      FLines.push_back(SanitiseUTF8(FPartial));
      FPartial.clear();
      // Every line costs its string besides its bytes: a flood of empty lines must not
      // grow the request far beyond its limit.
      FTotal += sizeof(std::string);
      p = lf + 1;
    }
    return true;
  }

  bool WithinLineLimit(const std::string& iLine) const {
    const std::uint64_t limit = FCore.Limits.MaxLineBytes;
    return iLine.size() <= limit || (iLine.size() == limit + 1 && iLine.back() == '\r');
  }

  // A small request is made and checked on this thread; when what is left can neither wait
  // nor take long it runs here too, and only the rest goes to the worker pool.
  void RunCommand() {
    FCore.RemoveReader(FReader);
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
    return FRequest.Prepare(*FCore.Context, std::move(FLines), FPeer.ClientIP, FPeer.ServerIP, FPeer.ServerPort, cfTCP,
                            kTCPIDs);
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
    std::array<asio::const_buffer, 2> buffers{asio::buffer(FHeader), asio::buffer(bytes)};
    ArmTimer();
    auto self = this->shared_from_this();
    asio::async_write(FStream, buffers, [self, command](boost::system::error_code iError, std::size_t) {
      self->FTimer.cancel();
      // A session whose reply is lost is ended: its client cannot know it still holds it.
      if (iError && !command->UID().empty() && self->FOwner && self->FOwner->OnReplyLost) {
        try {
          self->FOwner->OnReplyLost(command->UID());
        } catch (...) {
        }
      }
      if (iError) return self->Close();
      self->Finish();
    });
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
    Socket(FStream).shutdown(tcp::socket::shutdown_both, ec);
    Socket(FStream).close(ec);
  }

  TListenerCore::TOpenConnection FOpen;
  TStream FStream;
  asio::steady_timer FTimer;
  asio::steady_timer FDelay{Socket(FStream).get_executor()};
  TListenerCore& FCore;
  TTCPServer* FOwner;
  unsigned char FCount[4]{};
  unsigned char FHeader[8]{};
  char FSmall[4096];  // left uninitialised: only what was read is looked at
  std::unique_ptr<char[]> FLarge;
  char* FReading = FSmall;
  std::uint32_t FExpected = 0;
  std::uint64_t FTotal = 0;
  std::uint64_t FReserved = 0;  // of the server's buffered request bytes
  TRequest FRequest;
  std::string FPartial;
  std::vector<std::string> FLines;
  TPeerAddresses FPeer;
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
      [owner](TListenerCore& iCore, tcp::socket iSocket) {
        if (iCore.TLSContext)
          std::make_shared<TConnectionHandler<TTLSStream>>(TTLSStream(std::move(iSocket), *iCore.TLSContext), iCore,
                                                           owner)
              ->Begin();
        else
          std::make_shared<TConnectionHandler<tcp::socket>>(std::move(iSocket), iCore, owner)->Begin();
      },
      ioLog);
}

bool TTCPServer::Stop(std::vector<std::string>& ioLog) { return StopListener(*this, "  --- TCP/IP ---", FImpl->Core, ioLog); }

}  // namespace zelq::runtime
