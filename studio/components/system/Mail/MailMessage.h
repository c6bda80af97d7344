#pragma once
// One e-mail as the mail component sends it, and its sending over SMTP through libcurl. Qt-free;
// any thread, one message per call.
//
// The message: a plain-text UTF-8 body and base64 attachments (curl's MIME parts), headers of
// our own: RFC 2047 encoded words for a subject or display name that is not plain ASCII, RFC 2231
// file names, Date and Message-ID. The envelope takes the address out of "Name <address>".
//
// Safety: a header field holding CR or LF is refused before anything is sent (it would add
// header lines); a user name is never sent without TLS in effect ("TLS is required for the
// password."); TLS means 1.2 or later with the peer's certificate and host name verified (the
// system's authorities, or the file SSL_CERT_FILE names).
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::mail {

// The TLS modes of the component's TLS property.
enum TTlsMode { utNoTLSSupport, utUseImplicitTLS, utUseRequireTLS, utUseExplicitTLS };
TTlsMode TlsModeOf(std::string_view iName);  // utUseRequireTLS for an unknown name

struct TMail {
  std::string From, ReplyTo, Subject, Body;
  std::vector<std::string> To, Cc, Bcc;
  std::vector<std::string> Attachments;  // paths of regular files
};

struct TServer {
  std::string Host;
  int Port = 587;
  TTlsMode Tls = utUseRequireTLS;
  std::string User, Password;
  int TimeoutSeconds = 5;
};

// "Name <a@b>" gives "a@b"; a bare address itself; both trimmed.
std::string EnvelopeAddress(std::string_view iText);
// The text as it stands when it is printable ASCII, else UTF-8 encoded words ("=?UTF-8?B?…?="),
// each of whole characters, separated by blanks.
std::string EncodedWords(std::string_view iText);
// An address list header's value: display names quoted or encoded, the addresses kept.
std::string AddressList(const std::vector<std::string>& iAddresses);
// The file name parameter of an attachment: filename="…" for plain ASCII, else RFC 2231's
// filename*=UTF-8''percent-encoded.
std::string FileNameParameter(std::string_view iName);
// The header lines of the message (without its MIME ones), or the name of the first field that
// holds a line break in oRefused and no lines.
std::vector<std::string> HeaderLines(const TMail& iMail, std::time_t iNow, const std::string& iMessageId,
                                     std::string& oRefused);

// Sends the message; false with the reason in oError (nothing sent when the message is refused).
bool Send(const TMail& iMail, const TServer& iServer, std::string& oError);

}  // namespace zelq::mail
