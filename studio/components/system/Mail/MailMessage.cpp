/*
 * Builds an e-mail's header lines and sends it over SMTP with libcurl. Send refuses bad input
 * before it connects: a user name without TLS, then a line break in a header field, which
 * HeaderLines reports. The same address texts feed two places: AddressList writes them for the
 * reader, EnvelopeAddress strips them for the SMTP envelope. Text outside plain ASCII is encoded
 * on the way, by EncodedWords in headers and FileNameParameter for attachments. The lists given to
 * curl stay owned by Send until the transfer has ended.
 */
#include "Mail/MailMessage.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "zelq/client/TextHelpers.h"

namespace zelq::mail {

namespace {

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes at a time as four characters; missing bytes count as zero and show as "=".
// "Ma" is 77, 97, which gives the indexes 19, 22, 4 and so "TWE=".
std::string Base64(std::string_view iBytes) {
  std::string out;
  for (std::size_t i = 0; i < iBytes.size(); i += 3) {
    const unsigned b0 = static_cast<unsigned char>(iBytes[i]);
    const unsigned b1 = i + 1 < iBytes.size() ? static_cast<unsigned char>(iBytes[i + 1]) : 0;
    const unsigned b2 = i + 2 < iBytes.size() ? static_cast<unsigned char>(iBytes[i + 2]) : 0;
    out += kBase64[b0 >> 2];
    out += kBase64[((b0 & 3) << 4) | (b1 >> 4)];
    out += i + 1 < iBytes.size() ? kBase64[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out += i + 2 < iBytes.size() ? kBase64[b2 & 63] : '=';
  }
  return out;
}

// True when the text can stand in a header unencoded. "=?" is ruled out because a mail reader
// could take it for the start of an encoded word. A tab fails as a control character, and empty
// text passes.
bool PlainAscii(std::string_view iText) {
  for (unsigned char c : iText)
    if (c < 32 || c > 126) return false;
  return iText.find("=?") == std::string_view::npos;
}

// A CR or LF inside a value would end its header line and turn the rest into a header of its own.
bool HoldsBreak(std::string_view iText) { return iText.find_first_of("\r\n") != std::string_view::npos; }

std::string Trimmed(std::string_view iText) { return client::Trim(iText); }

std::once_flag gCurlInit;

// One deleter serves three curl types; the pointer type picks the matching free function.
struct TCurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};

}  // namespace

// Exact, case-sensitive match. An unknown or empty name falls to required TLS, so a misspelt
// setting never turns encryption off.
TTlsMode TlsModeOf(std::string_view iName) {
  if (iName == "utNoTLSSupport") return utNoTLSSupport;
  if (iName == "utUseImplicitTLS") return utUseImplicitTLS;
  if (iName == "utUseExplicitTLS") return utUseExplicitTLS;
  return utUseRequireTLS;
}

// Gives the bare address: "Ann <a@b>" becomes "a@b". Searching from the end skips brackets inside
// the display name. Without a proper pair the whole text is trimmed and returned.
std::string EnvelopeAddress(std::string_view iText) {
  const std::size_t open = iText.rfind('<');
  const std::size_t close = iText.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open)
    return Trimmed(iText.substr(open + 1, close - open - 1));
  return Trimmed(iText);
}

std::string EncodedWords(std::string_view iText) {
  if (PlainAscii(iText)) return std::string(iText);
  // 45 bytes give 60 base64 characters: each word stays below 76 with its frame.
  std::string out;
  // With 100 bytes of two-byte characters, byte 45 is a continuation byte, so the cut moves back
  // to 44; the words then hold 44, 44 and 12 bytes. Readers drop the space between neighbouring
  // encoded words, so the text joins up without a gap.
  std::size_t start = 0;
  while (start < iText.size()) {
    std::size_t end = std::min(iText.size(), start + 45);
    // Never cut inside a UTF-8 sequence.
    while (end < iText.size() && end > start && (static_cast<unsigned char>(iText[end]) & 0xC0) == 0x80) --end;
    // A long run of continuation bytes can push the cut back to the start. Cutting at the full
    // length then keeps the loop moving forward.
    if (end == start) end = std::min(iText.size(), start + 45);
    if (!out.empty()) out += ' ';
    out += "=?UTF-8?B?" + Base64(iText.substr(start, end - start)) + "?=";
    start = end;
  }
  return out;
}

std::string AddressList(const std::vector<std::string>& iAddresses) {
  std::string out;
  for (const std::string& a : iAddresses) {
    const std::string address = EnvelopeAddress(a);
    const std::size_t open = a.rfind('<');
    std::string name = open == std::string::npos ? std::string() : Trimmed(std::string_view(a).substr(0, open));
    // Quotes around the name are removed here, since a plain name gets its own below and an
    // encoded one must stand outside quotes to be decoded.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (!out.empty()) out += ", ";
    if (name.empty()) {
      out += address;
      continue;
    }
    if (!PlainAscii(name)) {
      out += EncodedWords(name);
    } else {
      // Quoting keeps a comma in a name from splitting the list: Doe, Ann <a@b> becomes "Doe, Ann"
      // <a@b>.
      std::string quoted = "\"";
      for (char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
      }
      out += quoted + "\"";
    }
    out += " <" + address + ">";
  }
  return out;
}

// A plain name goes between quotes. One with a quote, a backslash or non-ASCII bytes takes the
// percent-encoded UTF-8 form: "é.txt" becomes %C3%A9.txt.
std::string FileNameParameter(std::string_view iName) {
  bool plain = PlainAscii(iName);
  for (char c : iName)
    if (c == '"' || c == '\\') plain = false;
  if (plain) return "filename=\"" + std::string(iName) + "\"";
  std::string out = "filename*=UTF-8''";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : iName) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// On refusal oRefused names the field and the result is empty, so the caller must test oRefused.
// Time and id come in as arguments. BCC is checked for line breaks but gets no header line, which
// keeps those recipients hidden from the others.
std::vector<std::string> HeaderLines(const TMail& iMail, std::time_t iNow, const std::string& iMessageId,
                                     std::string& oRefused) {
  const std::pair<const char*, const std::string*> single[] = {
      {"Subject", &iMail.Subject}, {"From", &iMail.From}, {"ReplyTo", &iMail.ReplyTo}};
  for (const auto& [name, value] : single)
    if (HoldsBreak(*value)) {
      oRefused = name;
      return {};
    }
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"Recipients", &iMail.To}, {"CC", &iMail.Cc}, {"BCC", &iMail.Bcc}};
  for (const auto& [name, list] : lists)
    for (const std::string& a : *list)
      if (HoldsBreak(a)) {
        oRefused = name;
        return {};
      }
  char date[64];
  std::tm utc{};
  gmtime_r(&iNow, &utc);
  std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  std::vector<std::string> lines{"Date: " + std::string(date), "From: " + AddressList({iMail.From})};
  if (!iMail.ReplyTo.empty()) {
    // Reply-To is one text that may hold several addresses, so it is split at commas first; From
    // is passed on as a single entry.
    std::vector<std::string> replies;
    for (const std::string& r : client::SplitText(iMail.ReplyTo, ",", true, true)) replies.push_back(r);
    lines.push_back("Reply-To: " + AddressList(replies));
  }
  lines.push_back("To: " + AddressList(iMail.To));
  if (!iMail.Cc.empty()) lines.push_back("Cc: " + AddressList(iMail.Cc));
  lines.push_back("Subject: " + EncodedWords(iMail.Subject));
  lines.push_back("Message-ID: " + iMessageId);
  return lines;
}

bool Send(const TMail& iMail, const TServer& iServer, std::string& oError) {
  // Checked before anything connects, so a password cannot leave over an unencrypted session.
  if (!iServer.User.empty() && iServer.Tls == utNoTLSSupport) {
    oError = "TLS is required for the password.";
    return false;
  }
  const std::string from = EnvelopeAddress(iMail.From);
  const std::size_t at = from.find('@');
  // The id takes the sender's domain, or "localhost" when From has no "@".
  const std::string id =
      "<" + client::NewUID() + "@" + (at == std::string::npos ? "localhost" : from.substr(at + 1)) + ">";
  std::string refused;
  const std::vector<std::string> header = HeaderLines(iMail, std::time(nullptr), id, refused);
  if (!refused.empty()) {
    oError = "Mail field \"" + refused + "\" holds a line break.";
    return false;
  }
  // Global set-up has to come before the first handle and runs once per process, however many
  // mails are sent.
  std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, TCurlDeleter> curl(curl_easy_init());
  if (!curl) {
    oError = "The mail transfer could not be started.";
    return false;
  }
  CURL* c = curl.get();
  const std::string url = std::string(iServer.Tls == utUseImplicitTLS ? "smtps://" : "smtp://") + iServer.Host + ":" +
                          std::to_string(iServer.Port);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Keeps curl from using signals for its time-outs, as these act on the whole process.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // At least 1, because curl reads 0 as its own much longer default.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(std::max(1, iServer.TimeoutSeconds)));
  // A server that stops answering ends the transfer rather than the studio's patience.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Aborts after this many seconds below one byte per second. A time-out of 5 gives 30 here, one
  // of 60 stays 60.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(30, iServer.TimeoutSeconds)));
  // Explicit TLS alone is optional and goes on in plain text if the server offers none. With a
  // user name it becomes mandatory, as the password would follow.
  const bool explicitWithUser = iServer.Tls == utUseExplicitTLS && !iServer.User.empty();
  long useSsl = CURLUSESSL_NONE;
  if (iServer.Tls == utUseRequireTLS || iServer.Tls == utUseImplicitTLS || explicitWithUser)
    useSsl = CURLUSESSL_ALL;
  else if (iServer.Tls == utUseExplicitTLS)
    useSsl = CURLUSESSL_TRY;
  curl_easy_setopt(c, CURLOPT_USE_SSL, useSsl);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 makes the certificate's name match the host, on top of the check of its chain.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* ca = std::getenv("SSL_CERT_FILE"); ca && *ca) curl_easy_setopt(c, CURLOPT_CAINFO, ca);
  if (!iServer.User.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, iServer.User.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, iServer.Password.c_str());
  }
  const std::string mailFrom = "<" + from + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
  // The envelope decides who receives the mail, so BCC belongs here with To and CC. release()
  // hands the list to the append call, which returns its head; otherwise reset() would free the
  // list just extended.
  std::unique_ptr<curl_slist, TCurlDeleter> recipients;
  for (const std::vector<std::string>* list : {&iMail.To, &iMail.Cc, &iMail.Bcc})
    for (const std::string& a : *list)
      recipients.reset(curl_slist_append(recipients.release(), ("<" + EnvelopeAddress(a) + ">").c_str()));
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
  std::unique_ptr<curl_slist, TCurlDeleter> headers;
  for (const std::string& line : header) headers.reset(curl_slist_append(headers.release(), line.c_str()));
  // curl keeps only the pointer, so the list must outlive the transfer; the same holds for the
  // recipients.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  // Declared after the handle, so it is freed before it.
  std::unique_ptr<curl_mime, TCurlDeleter> mime(curl_mime_init(c));
  curl_mimepart* text = curl_mime_addpart(mime.get());
  curl_mime_data(text, iMail.Body.data(), iMail.Body.size());
  curl_mime_type(text, "text/plain; charset=UTF-8");
  // Keeps long lines and non-ASCII bytes of the body within what SMTP servers accept.
  curl_mime_encoder(text, "quoted-printable");
  std::vector<std::unique_ptr<curl_slist, TCurlDeleter>> partHeaders;
  for (const std::string& path : iMail.Attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    if (curl_mime_filedata(part, path.c_str()) != CURLE_OK) continue;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Our own disposition carries a file name that needs no quoting rules of curl's.
    curl_mime_filename(part, nullptr);
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
    // The 0 below leaves ownership of the list here, so each one is stored until the transfer is
    // over.
    partHeaders.emplace_back(
        curl_slist_append(nullptr, ("Content-Disposition: attachment; " + FileNameParameter(name)).c_str()));
    curl_mime_headers(part, partHeaders.back().get(), 0);
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) {
    // The buffer holds the detailed reason if curl wrote one; otherwise the general text for the
    // code is used.
    oError = *error ? error : curl_easy_strerror(result);
    return false;
  }
  return true;
}

}  // namespace zelq::mail
