#include "zelq/client/Connection.h"

#include <cstring>
#include <limits>

#include "TextRules.h"
#include "Transport.h"
#include "zelq/base/ErrorTexts.h"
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

namespace {

// The framing of FrameRequest, with an optional last line (the session's) taken apart from the
// caller's lines so that they need not be copied to gain it.
bool FrameLines(const std::vector<std::string>& iLines, std::string_view iLast, std::vector<std::uint8_t>& oBytes,
                std::string& oError) {
  oBytes.clear();
  const std::size_t count = iLines.size() + (iLast.empty() ? 0 : 1);
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    oError = "The request has too many lines.";
    return false;
  }
  std::size_t size = 4 + iLast.size() + 2;
  for (std::size_t i = 0; i < iLines.size(); ++i) {
    // The line's text is not quoted: it may hold a password.
    // Two memchr passes: find_first_of tests each character against the set one call at a time.
    const std::string& line = iLines[i];
    if (std::memchr(line.data(), '\r', line.size()) || std::memchr(line.data(), '\n', line.size())) {
      oError = "Line " + std::to_string(i + 1) +
               " of the request holds a line break; write line breaks in a value as <CRLF>.";
      return false;
    }
    size += line.size() + 2;
  }
  // Written through a pointer: inserting line by line costs a capacity check per byte range
  // and is the larger part of framing a request of many short lines.
  oBytes.resize(size);
  std::uint8_t* out = oBytes.data();
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<std::uint8_t>(count >> shift);
  auto put = [&](std::string_view iLine) {
    std::memcpy(out, iLine.data(), iLine.size());
    out += iLine.size();
    *out++ = '\r';
    *out++ = '\n';
  };
  for (const std::string& line : iLines) put(line);
  if (!iLast.empty()) put(iLast);
  oBytes.resize(static_cast<std::size_t>(out - oBytes.data()));
  return true;
}

}  // namespace

bool TConnection::FrameRequest(const std::vector<std::string>& iLines, std::vector<std::uint8_t>& oBytes,
                               std::string& oError) {
  return FrameLines(iLines, {}, oBytes, oError);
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
  if (iInput.empty()) return finish(srEmptyCommand, std::string(errors::kEmptyCommand));
  if (iNeedUID && !Active()) return finish(srNotConnected, std::string(errors::kNotConnected));
  const bool logOn = IsLogOn(iInput);

  // The caller's lines stay as they are; the session line goes only into the framed bytes.
  std::vector<std::uint8_t> request, reply;
  std::string failure;
  if (!FrameLines(iInput, iNeedUID ? "UID=" + UID : std::string(), request, failure) ||
      !SendBytes(request, reply, failure))
    return finish(srTransport, std::move(failure));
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
