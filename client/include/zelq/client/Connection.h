#pragma once
// One server and the session of its log-on. Every exchange (Send, SendLines, SendBytes) opens a
// fresh TCP connection, optionally TLS, writes one request, reads the reply behind its length
// and closes the connection. A TConnection is a plain value: copy it to use the same server
// from another thread. Non-const members need exclusive use of the object; const members may
// run on several threads at once while nobody changes the settings.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::client {

// Why an exchange gave false; srOK when it gave true.
enum TSendResult {
  srOK,
  srEmptyCommand,  // no request lines; nothing sent
  srNotConnected,  // the session is needed but there is no log-on; nothing sent
  srTransport,     // connect, write, read, time-out or malformed reply
  srEmptyOutput,   // the reply holds no output line
  srNotOK,         // the server's first output line is not "OK"
  srCancelled,     // the reply was dropped: the wait was abandoned
  srDropped,       // the reply was dropped: its asker sent a later request meanwhile, or is gone;
                   // nobody waits for it, so its caller leaves everything as it is
};

class TConnection {
public:
  // Settings, read at the start of every exchange.
  std::string Host = "localhost";
  int Port = 8700;                                  // 1..65535
  std::chrono::milliseconds Timeout{300'000};       // connect, and every wait for data either way;
                                                    // 0 or less means the default
  bool IPv6 = false;                                // resolve and connect with IPv6 only
  bool TLS = false;                                 // TLS 1.2 or later, server chain and name verified
  std::string TLSCAFile;                            // PEM file of trusted CAs; empty: the platform's
  std::uint64_t MaxReplySize = 2ull << 30;          // larger announced replies are refused

  // The log-on and what its reply answered. The password is kept in memory only, as typed.
  std::string UID;
  std::string User;
  std::string Password;
  std::string Domain;
  std::string Database;
  std::string Worksheet;
  bool Sys = false;
  bool Admin = false;
  bool Designer = false;
  int MinYear = 2000;
  int MaxYear = 2100;

  bool Active() const { return !UID.empty(); }
  // Host is "localhost" or "127.0.0.1", trimmed and without regard to case.
  bool Localhost() const;
  // Copies the session, the log-on and the settings; not the rights nor the years.
  void AssignConnection(const TConnection& iOther);

  // One request/reply exchange. The output, statistic and table are cleared first and hold the
  // reply's parts afterwards (as far as they could be read). With iNeedUID the line "UID=" and
  // the session is sent after the caller's lines, which stay unchanged; without a log-on the
  // request is refused. A successful request whose first line begins with CONNECT takes the
  // session from the field "UID" of the reply's current record. oError says why the result is
  // false (for srNotOK: the server's output); it never holds the password or the session.
  bool Send(const std::vector<std::string>& iInput, std::vector<std::string>& oOutput,
            std::vector<std::string>& oStatistic, TCommandTable& oTable, bool iNeedUID, std::string& oError,
            TSendResult* oResult = nullptr);

  // The framed request (lines as given, nothing appended) and the raw reply stream behind the
  // length. A server that closes without sending a single byte gives true and an empty reply.
  bool SendLines(const std::vector<std::string>& iLines, std::vector<std::uint8_t>& oReply,
                 std::string& oError) const;
  // Any request bytes, for tests of the server's framing; the reply is read as by SendLines.
  bool SendBytes(std::span<const std::uint8_t> iRequest, std::vector<std::uint8_t>& oReply,
                 std::string& oError) const;

  // The request framing: a 32-bit big-endian line count, then each line and CR LF. A line that
  // holds CR or LF would end early on the server and shift every line after it, so it is refused
  // (the command language writes line breaks as <CRLF> or <NewLine>).
  static bool FrameRequest(const std::vector<std::string>& iLines, std::vector<std::uint8_t>& oBytes,
                           std::string& oError);

  // The text a user sees for a failed exchange: "Unable to connect to server." (and, for a
  // log-on, " Please check connection parameters."), an empty line and the failure's own text.
  static std::string ConnectErrorText(bool iLogOn, std::string_view iFailure);
  // The first line begins with CONNECT, the first seven characters without regard to case.
  static bool IsLogOn(const std::vector<std::string>& iInput);
};

}  // namespace zelq::client
