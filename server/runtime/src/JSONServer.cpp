/*
 * Turns HTTP requests, plain or over TLS, into command lines and sends the command's result back
 * as JSON text, one request per connection. A session object is made for each accepted connection
 * that can be set up, and it lives as long as some pending handler, timer or pool job holds a
 * reference to it. Reading and writing stay on the connection's own I/O thread, while large
 * requests and commands that are not quick move to the worker pool and post back when done. Until
 * a request is complete, a stop of the server may cut it off; after that, the stop waits a limited
 * time for the reply.
 */
#include "zelq/runtime/JSONServer.h"

#include <algorithm>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/json.hpp>

#include <optional>
#include <type_traits>

#include "ListenerCore.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/RequestRunner.h"

namespace zelq::runtime {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using TPlainStream = beast::tcp_stream;
using TTLSStream = beast::ssl_stream<beast::tcp_stream>;
using namespace zelq::core;

namespace {

// Returns -1 for anything but a hex digit, which DecodeParameter uses as its test for a valid
// escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one form or query parameter: "+" becomes a blank and "%41" becomes 4 * 16 + 1 = 65, "A".
// The UTF-8 check runs on the whole decoded text, since one character may be spread over several
// escapes, as in "%C3%A9".
std::string DecodeParameter(std::string_view iText) {
  std::string r;
  r.reserve(iText.size());
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (c == '+') {
      r += ' ';
    } else if (c == '%' && i + 2 < iText.size() && HexValue(iText[i + 1]) >= 0 &&
               HexValue(iText[i + 2]) >= 0) {
      r += static_cast<char>(HexValue(iText[i + 1]) * 16 + HexValue(iText[i + 2]));
      i += 2;
    } else {
      r += c;  // a stray "%" stays as it came
    }
  }
  return SanitiseUTF8(r);
}

// A member that lists lines: its opening, one JSON string a line, and "  ]".
void AppendLineMember(std::string& ioText, std::string_view iName, const std::vector<std::string>& iLines,
                      std::string_view iIndent) {
  ioText += iIndent;
  AppendJSONString(ioText, iName);
  ioText += ":[\r\n";
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    ioText += iIndent;
    ioText += "  ";
    AppendJSONString(ioText, iLines[i]);
    ioText += i + 1 < iLines.size() ? ",\r\n" : "\r\n";
  }
  ioText += iIndent;
  ioText += "  ]";
}

}  // namespace

// Empty parts are dropped, so "a&&b" gives two parameters and an empty query none. Splitting comes
// before decoding, so an escaped "&" (%26) stays inside its parameter.
std::vector<std::string> DecodeHTTPParameters(std::string_view iQuery) {
  std::vector<std::string> r;
  std::size_t start = 0;
  while (start <= iQuery.size()) {
    std::size_t end = iQuery.find('&', start);
    if (end == std::string_view::npos) end = iQuery.size();
    if (end > start) r.push_back(DecodeParameter(iQuery.substr(start, end - start)));
    start = end + 1;
  }
  return r;
}

// Body lines come first and query parameters after them, whatever the method. A body is read only
// for POST: as parameters when it is a form, else as plain lines.
std::vector<std::string> HTTPRequestLines(std::string_view iMethod, std::string_view iTarget,
                                          std::string_view iContentType, std::string_view iBody) {
  std::vector<std::string> lines;
  const bool post = iMethod == "POST";
  const bool form = StartsText("application/x-www-form-urlencoded", Trim(iContentType));
  if (post && form) {
    lines = DecodeHTTPParameters(iBody);
  } else if (post && !iBody.empty()) {
    std::size_t start = 0;
    // The loop runs one step past the end, so that the last line is taken without a line end. CR,
    // LF and CR LF each end one line; "a" followed by CR LF gives two lines, "a" and an empty one.
    for (std::size_t i = 0; i <= iBody.size(); ++i) {
      if (i < iBody.size() && iBody[i] != '\r' && iBody[i] != '\n') continue;
      lines.push_back(SanitiseUTF8(iBody.substr(start, i - start)));
      if (i + 1 < iBody.size() && iBody[i] == '\r' && iBody[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  const std::size_t question = iTarget.find('?');
  if (question != std::string_view::npos) {
    std::string_view query = iTarget.substr(question + 1);
    // A fragment is not part of the query and is cut off before decoding; an escaped "#" (%23) is
    // kept.
    if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    for (auto& p : DecodeHTTPParameters(query)) lines.push_back(std::move(p));
  }
  return lines;
}

// Builds the reply from the parts that hold something, in the order Output, Statistic, Fields,
// Data. It takes the records' text out of the command, so it is meant to run once for a command.
std::string JSONReplyText(TCommand& iCommand) {
  // The records are most of a large reply: their text is taken over, and the members
  // before them are put in front of it in place, so the reply is never copied whole.
  std::string data = iCommand.JSONRecords().TakeText();
  std::string head = "{\r\n";
  bool first = true;
  // Puts the comma before a member instead of after it, so the last member never has one to
  // remove.
  const auto next = [&] {
    if (!first) head += ",\r\n";
    first = false;
  };
  if (!iCommand.Output().Empty()) {
    next();
    AppendLineMember(head, "Output", iCommand.Output().Lines(), "");
  }
  if (!iCommand.Statistic().Empty()) {
    next();
    AppendLineMember(head, "Statistic", iCommand.Statistic().Lines(), "");
  }
  // Names and types are sent only together, as an array of two objects, the names first.
  if (!iCommand.Fields().empty() && !iCommand.Kinds().empty()) {
    next();
    head += "\"Fields\":[\r\n  {\r\n";
    AppendLineMember(head, "Names", iCommand.Fields(), "  ");
    head += "\r\n  },\r\n  {\r\n";
    AppendLineMember(head, "Types", iCommand.Kinds(), "  ");
    head += "\r\n  }\r\n  ]";
  }
  if (data.empty()) {
    // Without any member the reply is just the two braces on lines of their own; otherwise the
    // last member still needs its line end.
    head += first ? "}\r\n" : "\r\n}\r\n";
    return head;
  }
  // Relies on non-empty record text ending in a comma, CR and LF: the comma is then at size - 3,
  // and removing that one character keeps the line end.
  next();
  head += "\"Data\":[\r\n";
  // The last record closes without its comma.
  data.erase(data.size() - 3, 1);
  data.insert(0, head);
  data += "  ]\r\n}\r\n";
  return data;
}

// Core is null until a start succeeds and again after a stop. The sessions hold a plain reference
// to it, so it may go only after its threads have been joined.
struct TJSONServer::TImpl {
  std::unique_ptr<TListenerCore> Core;
};

namespace {

// Requests up to this size are made and checked on the I/O thread.
constexpr std::uint64_t kQuickRequestBytes = 64 * 1024;

// Both overloads reach the TCP socket at the bottom, so the session code can close it and find its
// executor the same way with and without TLS.
tcp::socket& Socket(TPlainStream& iStream) { return iStream.socket(); }
tcp::socket& Socket(TTLSStream& iStream) { return beast::get_lowest_layer(iStream).socket(); }

// One connection from handshake to close. The path is Begin, ReadHeader, ReadBody, Handle, then
// the command's run, Reply, Write and Finish; Fail and Answer leave it early. Each asynchronous
// step captures a shared pointer to the session, so the session ends when a step starts no other.
template <class TStream>
class THTTPSession : public std::enable_shared_from_this<THTTPSession<TStream>> {
  static constexpr bool kTLS = std::is_same_v<TStream, TTLSStream>;

public:
  THTTPSession(TStream iStream, TPeerAddresses iPeer, TListenerCore& iCore)
      : FOpen(iCore), FStream(std::move(iStream)), FCore(iCore), FPeer(std::move(iPeer)) {}
  ~THTTPSession() {
    if (FReader) FCore.RemoveReader(FReader);
    FCore.Context->Load().Release(FReserved);
  }

  // Separate from the constructor because shared_from_this works only once a shared pointer owns
  // the session.
  void Begin() {
    // The list of readers holds only a weak pointer, so it does not keep a finished session alive.
    // The stopping thread calls the function, hence the post: the socket is closed on its own I/O
    // thread.
    std::weak_ptr<THTTPSession> weak = this->shared_from_this();
    FReader = FCore.AddReader([weak] {
      if (auto self = weak.lock()) asio::post(Socket(self->FStream).get_executor(), [self] { self->Close(); });
    });
    // The read time-out is a deadline for the whole request, handshake included.
    Expire();
    if constexpr (kTLS) {
      auto self = this->shared_from_this();
      FStream.async_handshake(asio::ssl::stream_base::server, [self](boost::system::error_code iError) {
        if (iError) return self->Close();
        self->ReadHeader();
      });
    } else {
      ReadHeader();
    }
  }

private:
  void Expire() { Expire(FCore.Limits.ReadTimeout); }
  void Expire(std::chrono::milliseconds iTime) { beast::get_lowest_layer(FStream).expires_after(iTime); }

  void ReadHeader() {
    FParser.emplace();
    // The parser takes a 32-bit limit. A larger setting is capped, since a plain cast would wrap:
    // 4,294,967,296 would become 0.
    FParser->header_limit(static_cast<std::uint32_t>(std::min<std::uint64_t>(FCore.Limits.MaxHeaderBytes, UINT32_MAX)));
    FParser->body_limit(FCore.Limits.MaxRequestBytes);
    auto self = this->shared_from_this();
    http::async_read_header(FStream, FBuffer, *FParser, [self](boost::system::error_code iError, std::size_t) {
      if (iError) return self->Fail(iError);
      if (!self->Account()) return self->Close();
      const auto& request = self->FParser->get();
      // Such a client holds its body back until it is told to go on, so the interim reply must be
      // written before the body is read. The handler keeps the response alive because async_write
      // only refers to it.
      if (beast::iequals(request[http::field::expect], "100-continue") && !self->FParser->is_done()) {
        auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
        return http::async_write(self->FStream, *cont, [self, cont](boost::system::error_code iWriteError, std::size_t) {
          if (iWriteError) return self->Close();
          self->ReadBody();
        });
      }
      self->ReadBody();
    });
  }

  // Read piece by piece so that what the request holds is counted as it grows.
  void ReadBody() {
    if (FParser->is_done()) return Handle();
    auto self = this->shared_from_this();
    http::async_read_some(FStream, FBuffer, *FParser, [self](boost::system::error_code iError, std::size_t) {
      if (iError) return self->Fail(iError);
      if (!self->Account()) return self->Close();
      self->ReadBody();
    });
  }

  // Counts what the request holds against the server's cap on requests being read.
  bool Account() {
    // Capacity is counted, not size, because that is the memory really held. Only growth is
    // reserved: from 4,096 to 10,000 bytes asks for 5,904 more. A failed Reserve takes back its
    // own addition, so FReserved stays exact and the destructor returns the right sum.
    const std::uint64_t held = FBuffer.capacity() + FParser->get().body().capacity();
    if (held <= FReserved) return true;
    if (!FCore.Context->Load().Reserve(held - FReserved)) return false;
    FReserved = held;
    return true;
  }

  void Fail(boost::system::error_code iError) {
    if (iError == http::error::body_limit)
      return Answer(http::status::payload_too_large, errors::ErrorLine(errors::kRequestTooLarge));
    if (iError == http::error::header_limit)
      return Answer(http::status::request_header_fields_too_large, errors::ErrorLine(errors::kRequestHeaderTooLarge));
    // All parse errors share one category, which is what is compared here. The two limits are in
    // it as well and so must be tested first; the two excluded errors mean that the peer ended the
    // connection, not that it sent bad text.
    if (iError.category() == http::make_error_code(http::error::bad_target).category() && iError != http::error::end_of_stream &&
        iError != http::error::partial_message)
      return Answer(http::status::bad_request, errors::ErrorLine(errors::kBadRequest));
    Close();  // the peer went, timed out, or the TLS layer failed: nobody to answer
  }

  // Replies to a request refused before any command is made for it. The version is fixed at 1.1,
  // as the request's own may not have been read.
  void Answer(http::status iStatus, std::string iText) {
    // Off the list of readers first, so that a stop does not close the connection while the answer
    // is being written. Handle may have done this already.
    if (FReader) {
      FCore.RemoveReader(FReader);
      FReader = 0;
    }
    FResponse = {};
    FResponse.result(iStatus);
    FResponse.version(11);
    FResponse.set(http::field::server, "ZelqServer");
    FResponse.set(http::field::content_type, "text/plain; charset=utf-8");
    if (iStatus == http::status::method_not_allowed) FResponse.set(http::field::allow, "GET, HEAD, POST");
    FResponse.body() = iText.empty() ? std::string() : iText + "\r\n";
    Write(false);
  }

  void Handle() {
    // The request is complete: from here a stop no longer closes the connection but waits for its
    // reply.
    FCore.RemoveReader(FReader);
    FReader = 0;
    auto& request = FParser->get();
    const auto method = request.method();
    if (method != http::verb::get && method != http::verb::head && method != http::verb::post)
      return Answer(http::status::method_not_allowed, errors::ErrorLine(errors::kMethodNotAllowed));
    auto self = this->shared_from_this();
    const std::string_view target(request.target().data(), request.target().size());
    if (request.body().size() + target.size() > kQuickRequestBytes)
      return FCore.Context->RequestPool().Post([self] {
        self->Prepare();
        self->RunOnWorker();
      });
    Prepare();
    // An unprepared request already has its answer in FBody, and RunCommand returns at once for
    // it. Anything that may take long must not run here, as it would hold up the other connections
    // of this I/O thread.
    if (!FPrepared || FRequest.Quick()) {
      RunCommand(false);
      return Reply();
    }
    RunOnPool();
  }

  // Serves both the first run and the return of a parked request, which then tries again from
  // RunOnWorker.
  void RunOnPool() {
    auto self = this->shared_from_this();
    FCore.Context->RequestPool().Post([self] { self->RunOnWorker(); });
  }

  // A request whose database is locked waits parked on the lock, holding no thread; the
  // lock's release puts it back on the pool.
  void RunOnWorker() {
    // After a false the request may already be running on another pool thread, so nothing of the
    // session may be touched here.
    if (!RunCommand(true)) return;
    auto self = this->shared_from_this();
    // The stream and the timer belong to the I/O thread, so the reply is started there.
    asio::post(Socket(FStream).get_executor(), [self] { self->Reply(); });
  }

  // The command's run and the reply's text, on the thread that ran the command: the text of a
  // long reply is not made on an I/O thread. False when the request was parked (iMayPark).
  bool RunCommand(bool iMayPark) {
    if (!FPrepared) return true;
    try {
      if (iMayPark) {
        auto self = this->shared_from_this();
        if (!FRequest.FinishOrPark([self] { self->RunOnPool(); })) return false;
      } else {
        FRequest.Finish();
      }
      TCommand& command = *FRequest.Command();
      FWait = command.ReplyDelay();
      FBody = JSONReplyText(command);
    } catch (...) {
      FBody = "Unexpcted error";
    }
    return true;
  }

  // The request's lines and its command, made and checked; or the answer to a request too
  // large to be made into lines.
  void Prepare() {
    FPrepared = false;
    try {
      auto& request = FParser->get();
      // Each line costs its string besides its bytes, as on the TCP listener: a body of
      // nothing but separators must not turn into hundreds of millions of strings.
      const auto separators = [](std::string_view iText) {
        return static_cast<std::uint64_t>(
            std::count_if(iText.begin(), iText.end(), [](char c) { return c == '\n' || c == '\r' || c == '&'; }));
      };
      const std::string_view target(request.target().data(), request.target().size());
      // An upper estimate, made before any line exists; CR LF counts twice. With 32-byte strings,
      // a body of 1,000,000 LFs and a target "/" costs 1,000,000 + 1 + 32 * 1,000,001 = 33,000,033
      // bytes.
      const std::uint64_t cost = request.body().size() + target.size() +
                                 sizeof(std::string) * (separators(request.body()) + separators(target) + 1);
      if (cost > FCore.Limits.MaxRequestBytes) {
        FStatus = http::status::payload_too_large;
        FBody = errors::ErrorLine(errors::kRequestTooLarge) + "\r\n";
        return;
      }
      std::vector<std::string> lines =
          HTTPRequestLines(std::string_view(request.method_string().data(), request.method_string().size()), target,
                           std::string_view(request[http::field::content_type].data(),
                                            request[http::field::content_type].size()),
                           request.body());
      // Checked on the decoded lines, so an escape counts as the one byte it stands for.
      for (const auto& l : lines)
        if (l.size() > FCore.Limits.MaxLineBytes) {
          FStatus = http::status::payload_too_large;
          FBody = errors::ErrorLine(errors::kRequestLineTooLong) + "\r\n";
          return;
        }
      FPrepared = FRequest.Prepare(*FCore.Context, std::move(lines), FPeer.ClientIP, FPeer.ServerIP, FPeer.ServerPort,
                                   cfJSON, kHTTPIDs);
    } catch (...) {
      FBody = "Unexpcted error";
    }
  }

  // On this connection's thread; a held-back reply (PING, a refused log-on) waits on a timer.
  void Reply() {
    if (FWait.count() > 0) {
      auto self = this->shared_from_this();
      FDelay.expires_after(FWait);
      FDelay.async_wait([self](boost::system::error_code) { self->Respond(std::move(self->FBody), self->FStatus); });
      return;
    }
    Respond(std::move(FBody), FStatus);
  }

  void Respond(std::string iBody, http::status iStatus) {
    FResponse = {};
    FResponse.result(iStatus);
    FResponse.version(FParser->get().version());
    FResponse.set(http::field::server, "ZelqServer");
    FResponse.set(http::field::content_type, "text/plain; charset=utf-8");
    FResponse.body() = std::move(iBody);
    Write(FParser->get().method() == http::verb::head);
  }

  // The content length is set from the full body, so prepare_payload must come before the body is
  // cleared for HEAD. The response is a member because it must outlive the asynchronous write.
  void Write(bool iHead) {
    FResponse.keep_alive(false);
    FResponse.prepare_payload();
    if (iHead) FResponse.body().clear();  // the length stays that of the body a GET would get
    // Writing gets a time of its own; the request's deadline may have passed while the command
    // ran.
    Expire();
    auto self = this->shared_from_this();
    http::async_write(FStream, FResponse, [self](boost::system::error_code iError, std::size_t) {
      if (iError) return self->Close();
      self->Finish();
    });
  }

  void Finish() {
    if constexpr (kTLS) {
      // The reply is out, so the peer gets at most 5 seconds to answer the TLS close: a read
      // time-out of 30 seconds gives 5, one of 2 seconds gives 2. The result no longer matters.
      Expire(std::min(FCore.Limits.ReadTimeout, std::chrono::milliseconds(5000)));
      auto self = this->shared_from_this();
      FStream.async_shutdown([self](boost::system::error_code) { self->Close(); });
    } else {
      Close();
    }
  }

  // May run more than once, from a stop and from a failing handler; errors are therefore ignored.
  // Closing ends the pending operations, whose handlers then let go of the session.
  void Close() {
    boost::system::error_code ec;
    Socket(FStream).shutdown(tcp::socket::shutdown_both, ec);
    Socket(FStream).close(ec);
  }

  // Declared first and so destroyed last, after the reserved bytes are returned and the stream is
  // gone.
  TListenerCore::TOpenConnection FOpen;
  TStream FStream;
  TListenerCore& FCore;
  TPeerAddresses FPeer;
  beast::flat_buffer FBuffer;
  std::optional<http::request_parser<http::string_body>> FParser;
  http::response<http::string_body> FResponse;
  // Must stay below FStream, whose executor it is built from.
  asio::steady_timer FDelay{Socket(FStream).get_executor()};
  std::uint64_t FReader = 0;
  std::uint64_t FReserved = 0;  // of the server's buffered request bytes
  // This and the members below pass between the I/O thread and the pool. They need no lock because
  // one thread at a time works on them and the posts order the hand-over.
  TRequest FRequest;
  bool FPrepared = false;
  std::string FBody;
  std::chrono::milliseconds FWait{0};  // how long the reply is held back
  // Stays ok unless Prepare refuses the request as too large.
  http::status FStatus = http::status::ok;
};

}  // namespace

TJSONServer::TJSONServer(TRuntimeContext& iContext)
    : TListener(iContext, 8701, false), FImpl(std::make_unique<TImpl>()) {}

// The I/O threads use the core, so a listener still active is stopped and its threads joined
// before the core is freed. The lines of that stop are discarded.
TJSONServer::~TJSONServer() {
  std::vector<std::string> log;
  if (Active()) StopListener(*this, "  --- JSON ---", FImpl->Core, log);
}

// Also returns true when the listener is disabled or already started; false means that binding,
// the TLS files or the threads failed.
bool TJSONServer::Start(std::vector<std::string>& ioLog) {
  return StartListener(
      *this, "  --- JSON ---", FImpl->Core,
      [](TListenerCore& iCore, TAccepted iAccepted) {
        // Made on the context of the thread that accepted the connection, which ties the session
        // to that thread. When Adopt fails, it has already closed the descriptor.
        tcp::socket socket(*iAccepted.Context);
        if (!iAccepted.Adopt(socket)) return;
        if (iCore.TLSContext)
          std::make_shared<THTTPSession<TTLSStream>>(TTLSStream(TPlainStream(std::move(socket)), *iCore.TLSContext),
                                                     std::move(iAccepted.Peer), iCore)
              ->Begin();
        else
          std::make_shared<THTTPSession<TPlainStream>>(TPlainStream(std::move(socket)), std::move(iAccepted.Peer),
                                                       iCore)
              ->Begin();
      },
      ioLog);
}

// Blocks the caller until the open connections are gone, for at most 30 seconds, and then joins
// the I/O threads.
bool TJSONServer::Stop(std::vector<std::string>& ioLog) { return StopListener(*this, "  --- JSON ---", FImpl->Core, ioLog); }

}  // namespace zelq::runtime
