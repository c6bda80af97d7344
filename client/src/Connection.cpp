#include "zelq/client/Connection.h"

#include <cstring>
#include <limits>

#include "TextRules.h"
#include "Transport.h"
#include "zelq/client/ConnectionStream.h"

namespace zelq::client {

bool TConnection::Localhost() const {
  const std::string_view h = detail::TrimView(Host);
  return detail::SameTextAscii(h, "LOCALHOST") || h == "127.0.0.1";
}

void TConnection::AssignConnection(const TConnection& iOther) {
  UID = iOther.UID;
  User = iOther.User;
  Password = iOther.Password;
  Domain = iOther.Domain;
  Database = iOther.Database;
  Worksheet = iOther.Worksheet;
  Host = iOther.Host;
  Port = iOther.Port;
  IPv6 = iOther.IPv6;
  Timeout = iOther.Timeout;
  TLS = iOther.TLS;
  TLSCAFile = iOther.TLSCAFile;
  MaxReplySize = iOther.MaxReplySize;
}

bool TConnection::IsLogOn(const std::vector<std::string>& iInput) {
  return !iInput.empty() && iInput.front().size() >= 7 &&
         detail::SameTextAscii(std::string_view(iInput.front()).substr(0, 7), "CONNECT");
}

std::string TConnection::ConnectErrorText(bool iLogOn, std::string_view iFailure) {
  std::string s = "Unable to connect to server.";
  if (iLogOn) s += " Please check connection parameters.";
  s += "\r\n\r\n";
  s += iFailure;
  return s;
}

bool TConnection::FrameRequest(const std::vector<std::string>& iLines, std::vector<std::uint8_t>& oBytes,
                               std::string& oError) {
  oBytes.clear();
  if (iLines.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    oError = "The request has too many lines.";
    return false;
  }
  std::size_t size = 4;
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    // The line's text is not quoted: it may hold a password.
    // Two memchr passes: find_first_of tests each character against the set one call at a time.
    const std::string& line = iLines[i];
    if (std::memchr(line.data(), '\r', line.size()) || std::memchr(line.data(), '\n', line.size())) {
      oError = "Line " + std::to_string(i + 1) +
               " of the request holds a line break; write line breaks in a value as <CRLF>.";
      return false;
    }
    size += iLines[i].size() + 2;
  }
  oBytes.reserve(size);
  const auto count = static_cast<std::uint32_t>(iLines.size());
  for (int shift = 24; shift >= 0; shift -= 8) oBytes.push_back(static_cast<std::uint8_t>(count >> shift));
  for (const std::string& line : iLines) {
    oBytes.insert(oBytes.end(), line.begin(), line.end());
    oBytes.push_back('\r');
    oBytes.push_back('\n');
  }
  return true;
}

bool TConnection::SendBytes(std::span<const std::uint8_t> iRequest, std::vector<std::uint8_t>& oReply,
                            std::string& oError) const {
  oError.clear();
  return detail::Exchange(*this, iRequest, oReply, oError);
}

bool TConnection::SendLines(const std::vector<std::string>& iLines, std::vector<std::uint8_t>& oReply,
                            std::string& oError) const {
  oReply.clear();
  std::vector<std::uint8_t> request;
  if (!FrameRequest(iLines, request, oError)) return false;
  return SendBytes(request, oReply, oError);
}

bool TConnection::Send(const std::vector<std::string>& iInput, std::vector<std::string>& oOutput,
                       std::vector<std::string>& oStatistic, TCommandTable& oTable, bool iNeedUID,
                       std::string& oError, TSendResult* oResult) {
  auto finish = [&](TSendResult iResult, std::string iError) {
    if (oResult) *oResult = iResult;
    oError = std::move(iError);
    return iResult == srOK;
  };
  oOutput.clear();
  oStatistic.clear();
  oTable.Clear();
  oError.clear();
  if (iInput.empty()) return finish(srEmptyCommand, "Empty command.");
  if (iNeedUID && !Active()) return finish(srNotConnected, "Not connected.");
  const bool logOn = IsLogOn(iInput);

  // The caller's lines stay as they are; the session line goes only into the sent copy.
  std::vector<std::string> withUID;
  if (iNeedUID) {
    withUID.reserve(iInput.size() + 1);
    withUID = iInput;
    withUID.push_back("UID=" + UID);
  }
  std::vector<std::uint8_t> reply;
  std::string failure;
  if (!SendLines(iNeedUID ? withUID : iInput, reply, failure)) return finish(srTransport, std::move(failure));
  if (reply.empty()) return finish(srTransport, "The server closed the connection without a reply.");

  TConnectionStream stream(std::move(reply));
  if (!stream.Load(oOutput, oStatistic, oTable, failure)) return finish(srTransport, std::move(failure));
  if (oOutput.empty()) return finish(srEmptyOutput, "No \"OK\"");
  if (oOutput.front() != "OK") {
    std::string text;
    for (const std::string& line : oOutput) {
      if (!text.empty()) text += '\n';
      text += line;
    }
    return finish(srNotOK, std::move(text));
  }
  if (logOn) UID = oTable.FieldValue("UID").AsString();
  return finish(srOK, {});
}

}  // namespace zelq::client
