/*
 * Turns a text of "Name=Value" lines into the server's settings and back, and starts and stops the
 * TCP and JSON listeners with them. Loading resets the settings, applies the lines in order, adds
 * the machine's addresses for the "all addresses" switches, and rewrites the file if it held a
 * password in an older form. Some values act on the shared context as soon as they are set; others
 * wait in fields until Start hands them over. Start prepares the context, starts the listeners and
 * then loads the databases. Stop ends script runs, then the listeners, and clears the context's
 * lists last.
 */
#include "zelq/runtime/MainServer.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ListenerCore.h"
#include "zelq/access/Connection.h"
#include "zelq/access/PasswordHash.h"
#include "zelq/access/Scramble.h"
#include "zelq/base/Files.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::runtime {

namespace fs = std::filesystem;
using namespace zelq::core;

// The user number is part of the input, so hashes can be compared as text only when they were made
// for the same number. The code here passes kSysUserNumber throughout, which is what lets the
// default password be recognised by comparing hashes.
std::string UserPasswordHash(const std::string& iPassword, int iUserNumber) {
  return access::PasswordHash(iPassword, iUserNumber);
}

// Accepts exactly 128 lower-case hex digits. One upper-case digit or a different length makes
// ApplyControlLine treat the value as a password and hash it.
bool IsPasswordHashText(const std::string& iText) {
  if (iText.size() != 128) return false;
  for (char c : iText)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

namespace {

// Hashed once, on first use, and kept for the life of the process, so the reference stays valid
// for callers.
const std::string& DefaultPasswordHash() {
  static const std::string hash = UserPasswordHash(kDefaultSysPassword, kSysUserNumber);
  return hash;
}

// Gives the lines without their "\n" or "\r\n"; empty lines in between are kept. "A=1\r\nB=2"
// gives "A=1" and "B=2".
std::vector<std::string> SplitControlLines(const std::string& iText) {
  std::string_view text(iText);
  // The byte order mark has to go before the split, or it would stick to the first line's name and
  // that setting would not be recognised.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.remove_prefix(3);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // For a last line without "\n" this is one past the size, which ends the loop. A text that
    // ends in "\n" stops exactly at its size, so no extra empty line is added.
    start = end + 1;
  }
  return lines;
}

// Text that is no integer gives the default and not 0. Ranges are not checked here; the callers
// clamp the result or hand it to a setter that does.
int IntOr(const std::string& iText, int iDefault) {
  std::int32_t v;
  return TryTextToInt(iText, v) ? v : iDefault;
}

// The address text in the form the listeners write it, so that "IPv6:::1" finds the
// machine's "IPv6:0:0:0:0:0:0:0:1". The version text is part of the key: a text without it,
// or with the other version's, names no address of the machine and gives an empty text.
std::string CanonicalIPText(const std::string& iText) {
  const std::string text = Trim(iText);
  // A text shorter than five characters gives a shorter prefix and fails the test below, so the
  // substr(5) further down is reached only when those five characters exist.
  const std::string version = UpperCase(text.substr(0, 5));
  if (version != "IPV4:" && version != "IPV6:") return {};
  boost::system::error_code ec;
  const auto parsed = boost::asio::ip::make_address(text.substr(5), ec);
  // The address must be of the family its prefix names: "IPv4:::1" parses as an IPv6 address and
  // is turned away here.
  if (ec || parsed.is_v6() != (version == "IPV6:")) return {};
  return AddressToIP(parsed).Text;
}

}  // namespace

// Both listeners are built on *FContext, so it must be constructed before them; the order of the
// members in the class decides that, not this list. LoadIPs has to run before the control file is
// read, because address lines are matched against FIPs. With an empty path ResetSettings does not
// run, and the fields keep the values they were declared with.
TMainServer::TMainServer(const std::string& iControlFile, TLog* iGlobalLog)
    : FContext(std::make_unique<TRuntimeContext>()),
      FPasswordHash(DefaultPasswordHash()),
      FTCPServer(std::make_unique<TTCPServer>(*FContext)),
      FJSONServer(std::make_unique<TJSONServer>(*FContext)) {
  FContext->SetMainServer(this);
  SetParallel(true);
  SetGlobalLog(iGlobalLog);
  LoadIPs();
  if (!iControlFile.empty()) LoadControlFile(iControlFile);
  // The handler holds a pointer to the context's connection list and not to this server, so it is
  // valid for as long as FContext is.
  access::TConnectionList* connections = &FContext->Connections();
  FTCPServer->OnReplyLost = [connections](const std::string& iUID) { connections->DeleteConnection(iUID); };
}

// The context lets go of the old command log before that is destroyed, and gets the new one only
// once it is complete. The log is not owned: the caller keeps it alive until another one, or null,
// is set. Null leaves the server without a command log.
void TMainServer::SetGlobalLog(TLog* iLog) {
  FContext->SetCommandLog(nullptr);
  FCommandLog.reset();
  FGlobalLog = iLog;
  if (!iLog) return;
  FCommandLog = std::make_unique<TServerCommandLog>(*this, *iLog);
  FContext->SetCommandLog(FCommandLog.get());
}

TMainServer::~TMainServer() {
  // Without logging: the global log may already be gone.
  std::vector<std::string> ignored;
  // The listeners stop while the context still points at this server, since a stop waits for
  // commands under way and those may still use it. The pointers are cleared afterwards.
  FTCPServer->Stop(ignored);
  FJSONServer->Stop(ignored);
  FContext->SetCommandLog(nullptr);
  FContext->SetMainServer(nullptr);
}

void TMainServer::SetPassword(const std::string& iPassword) {
  FPasswordHash = UserPasswordHash(iPassword, kSysUserNumber);
  // The default is recognised by its hash, so setting the default password explicitly still counts
  // as having it and brings the warning at a start.
  FDefaultPassword = FPasswordHash == DefaultPasswordHash();
}

bool TMainServer::CheckSysPassword(const std::string& iPassword) const {
  return access::CheckPassword(iPassword, kSysUserNumber, FPasswordHash);
}

// A value outside the bounds gives the default and not the nearest bound.
void TMainServer::SetAutoDisconnect(int iMinutes) {
  FAutoDisconnect = (iMinutes < access::TSessionSettings::kMinAutoDisconnect ||
                     iMinutes > access::TSessionSettings::kMaxAutoDisconnect)
                        ? kDefaultAutoDisconnect
                        : iMinutes;
}

// FStarted holds a bare tick count of system_clock. Start stores it in the clock's own duration,
// so it must be read back in that same unit.
std::chrono::system_clock::time_point TMainServer::Started() const {
  return std::chrono::system_clock::time_point(std::chrono::system_clock::duration(FStarted.load()));
}

// Builds the list of addresses that the control file may name, sorted by text without regard to
// case and free of duplicates. The two loopback addresses go in first, so they are there even when
// the interfaces cannot be read.
void TMainServer::LoadIPs() {
  FIPs.clear();
  const auto add = [this](const TIP& iIP) {
    // The search and the duplicate test must use the same comparison as the order of the list. The
    // loopback addresses, which the interfaces usually report again, are dropped here.
    auto it = std::lower_bound(FIPs.begin(), FIPs.end(), iIP.Text,
                               [](const TIP& a, const std::string& b) { return CompareText(a.Text, b) < 0; });
    if (it == FIPs.end() || CompareText(it->Text, iIP.Text) != 0) FIPs.insert(it, iIP);
  };
  add(MakeIP(ivIPv4, "127.0.0.1"));
  add(MakeIP(ivIPv6, "0:0:0:0:0:0:0:1"));
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface can be listed without an address, and then the pointer is null.
    if (!a->ifa_addr) continue;
    if (a->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      boost::asio::ip::address_v4::bytes_type bytes;
      // The socket structure holds the address in network byte order, the same order bytes_type
      // expects, so the bytes are copied without swapping.
      std::memcpy(bytes.data(), &in->sin_addr, 4);
      add(AddressToIP(boost::asio::ip::address_v4(bytes)));
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* in = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      boost::asio::ip::address_v6::bytes_type bytes;
      std::memcpy(bytes.data(), &in->sin6_addr, 16);
      const boost::asio::ip::address_v6 v6(bytes);
      // A link-local address is only meaningful together with its interface, which the address
      // text does not carry.
      if (v6.is_link_local()) continue;
      add(AddressToIP(v6));
    }
  }
  ::freeifaddrs(list);
}

// A setting that ApplyControlLine can change must be reset here too; otherwise a line missing from
// a newly loaded file would leave the value of the previous one in force. FIPs and the logs are
// not settings and stay.
void TMainServer::ResetSettings() {
  FDirectories.clear();
  SetParallel(true);
  FPasswordHash = DefaultPasswordHash();
  FDefaultPassword = true;
  FLegacyPassword = false;
  FPlainTLSPassword = false;
  FAutoDisconnect = kDefaultAutoDisconnect;
  FTLSKeyFile.clear();
  FTLSCertFile.clear();
  FTLSRootCertFile.clear();
  FTLSPassword.clear();
  FLogDirectory.clear();
  FBackupDirectory.clear();
  FLog = 0;
  FPAMService = kDefaultPAMService;
  FScriptShell = false;
  FScriptShellTimeout = kDefaultScriptShellTimeout;
  FTCPServer->SetEnabled(true);
  FTCPServer->SetTLS(false);
  FTCPServer->SetPort(8700);
  FTCPServer->ClearIPs();
  FJSONServer->SetEnabled(false);
  FJSONServer->SetTLS(false);
  FJSONServer->SetPort(8701);
  FJSONServer->ClearIPs();
  FTCPServer->Limits() = TListenerLimits{};
  FJSONServer->Limits() = TListenerLimits{};
  FMaxThreads = kDefaultMaxThreads;
  FMaxConnections = kDefaultMaxConnections;
  FMaxBufferedRequests = kDefaultMaxBufferedRequestsMiB;
  SetMaxCreateRecords(kDefaultMaxCreateRecords);
  SetMaxQueryMemory(kDefaultMaxQueryMemoryMiB);
  SetMaxServerMemory(0);
  FMaxScriptMemory = kDefaultMaxScriptMemoryMiB;
  FMaxScriptNesting = kDefaultMaxScriptNesting;
}

// A negative value becomes 0. The limit reaches the memory pool at once, without waiting for
// Start. The value is widened before the shift because 4096 MiB is already 4294967296 bytes, more
// than 32 bits hold.
void TMainServer::SetMaxServerMemory(int iMiB) {
  FMaxServerMemory = std::max(0, iMiB);
  FContext->MemoryPool().SetLimit(static_cast<std::int64_t>(FMaxServerMemory) << 20);
}

// Seconds from 1 to 86400; anything else gives the default and is not clamped.
void TMainServer::SetScriptShellTimeout(int iSeconds) {
  FScriptShellTimeout = iSeconds >= 1 && iSeconds <= 86400 ? iSeconds : kDefaultScriptShellTimeout;
}

// Takes over the machine's own entry for the address, not the text from the file. A text that is
// malformed or names no address in FIPs is passed over without a message.
void TMainServer::AddKnownIP(TListener& iListener, const std::string& iText) {
  const std::string text = CanonicalIPText(iText);
  if (text.empty()) return;
  for (const auto& ip : FIPs)
    if (SameText(ip.Text, text)) return iListener.AddIP(ip);
}

// Expects the name in upper case and the value trimmed, as ApplyControlText passes them; an
// unknown name is ignored. Names without a prefix, such as "PORT", mean the TCP listener. The
// flags in ioAll stand for TCP IPv4, TCP IPv6, JSON IPv4 and JSON IPv6, in that order, and are
// only noted here; ApplyControlText acts on them after the last line.
void TMainServer::ApplyControlLine(const std::string& iName, const std::string& iValue, bool (&ioAll)[4]) {
  // Changes one kind in a copy of the current set and stores it back, so that the separate Log
  // lines add up instead of replacing one another.
  const auto setKind = [this, &iValue](TCommandKind iKind) {
    TCommandKinds kinds = Log();
    if (TextToBool(iValue))
      kinds.Include(iKind);
    else
      kinds.Exclude(iKind);
    SetLog(kinds);
  };
  const std::string& n = iName;
  if (n == "PARALLEL") {
    SetParallel(TextToBool(iValue));
  } else if (n == "DIRECTORY") {
    // May occur many times; the order of the lines is the order in which Start loads the
    // databases.
    if (!iValue.empty()) FDirectories.push_back(iValue);
  } else if (n == "TCPENABLED" || n == "ENABLED") {
    FTCPServer->SetEnabled(TextToBool(iValue));
  } else if (n == "TCPTLS" || n == "TLS") {
    FTCPServer->SetTLS(TextToBool(iValue));
  } else if (n == "TCPPORT" || n == "PORT") {
    FTCPServer->SetPort(IntOr(iValue, 8700));
  } else if (n == "TCPIP" || n == "IP") {
    AddKnownIP(*FTCPServer, iValue);
  } else if (n == "JSONENABLED") {
    FJSONServer->SetEnabled(TextToBool(iValue));
  } else if (n == "JSONTLS") {
    FJSONServer->SetTLS(TextToBool(iValue));
  } else if (n == "JSONPORT") {
    FJSONServer->SetPort(IntOr(iValue, 8701));
  } else if (n == "JSONIP") {
    AddKnownIP(*FJSONServer, iValue);
  } else if (n == "PASSWORD") {
    // Kept as its hash; files of older servers held it scrambled or in clear. An empty
    // value sets nothing: Sys keeps the default and the start record says so.
    std::string plain;
    if (iValue.empty()) {
      FPasswordHash = DefaultPasswordHash();
      FLegacyPassword = false;
    } else if (IsPasswordHashText(iValue)) {
      FPasswordHash = iValue;
      FLegacyPassword = false;
    } else {
      // A value that does not unscramble, or unscrambles to nothing, is taken as the password
      // itself.
      if (!access::TryUnscrambleText(iValue, plain) || plain.empty()) plain = iValue;
      FPasswordHash = UserPasswordHash(plain, kSysUserNumber);
      // Makes LoadControlFile rewrite the file with the hash.
      FLegacyPassword = true;
    }
    // Worked out after all three branches, so that it is also right when the file holds the
    // default password's hash.
    FDefaultPassword = FPasswordHash == DefaultPasswordHash();
  } else if (n == "AUTODISCONNECT") {
    SetAutoDisconnect(IntOr(iValue, kDefaultAutoDisconnect));
  } else if (n == "READTIMEOUT") {
    // Seconds without progress before a half-sent request is dropped; both listeners.
    const auto timeout = std::chrono::seconds(std::max(1, IntOr(iValue, kDefaultReadTimeoutSeconds)));
    FTCPServer->Limits().ReadTimeout = FJSONServer->Limits().ReadTimeout = timeout;
  } else if (n == "MAXREQUESTSIZE") {
    // MiB of one whole request; both listeners.
    const auto bytes = static_cast<std::uint64_t>(std::max(1, IntOr(iValue, kDefaultMaxRequestMiB))) << 20;
    FTCPServer->Limits().MaxRequestBytes = FJSONServer->Limits().MaxRequestBytes = bytes;
  } else if (n == "MAXTHREADS") {
    FMaxThreads = std::max(1, IntOr(iValue, kDefaultMaxThreads));
  } else if (n == "MAXCONNECTIONS") {
    FMaxConnections = std::max(1, IntOr(iValue, kDefaultMaxConnections));
  } else if (n == "MAXBUFFEREDREQUESTS") {
    // MiB that all requests still being read may hold together.
    FMaxBufferedRequests = std::max(1, IntOr(iValue, kDefaultMaxBufferedRequestsMiB));
  } else if (n == "MAXCREATERECORDS") {
    SetMaxCreateRecords(std::max(1, IntOr(iValue, kDefaultMaxCreateRecords)));
  } else if (n == "MAXQUERYMEMORY") {
    // MiB of working memory one consolidating query may hold.
    SetMaxQueryMemory(std::max(1, IntOr(iValue, kDefaultMaxQueryMemoryMiB)));
  } else if (n == "MAXSERVERMEMORY") {
    // MiB of working memory all requests may hold together; 0 or none: a share of the
    // machine's.
    SetMaxServerMemory(IntOr(iValue, 0));
  } else if (n == "MAXSCRIPTMEMORY") {
    FMaxScriptMemory = std::max(1, IntOr(iValue, kDefaultMaxScriptMemoryMiB));
  } else if (n == "MAXSCRIPTNESTING") {
    FMaxScriptNesting = std::max(1, IntOr(iValue, kDefaultMaxScriptNesting));
  } else if (n == "TLSKEYFILE") {
    FTLSKeyFile = iValue;
  } else if (n == "TLSCERTFILE") {
    FTLSCertFile = iValue;
  } else if (n == "TLSROOTCERTFILE") {
    FTLSRootCertFile = iValue;
  } else if (n == "TLSPASSWORD") {
    // Text that does not unscramble is used as it stands and marked as plain. An empty value may
    // end up marked too, which is why LoadControlFile also asks whether the pass phrase is empty.
    FPlainTLSPassword = !access::TryUnscrambleText(iValue, FTLSPassword);
    if (FPlainTLSPassword) FTLSPassword = iValue;
  } else if (n == "SCRIPTSHELL") {
    FScriptShell = TextToBool(iValue);
  } else if (n == "SCRIPTSHELLTIMEOUT") {
    SetScriptShellTimeout(IntOr(iValue, kDefaultScriptShellTimeout));
  } else if (n == "PAMSERVICE") {
    FPAMService = iValue.empty() ? std::string(kDefaultPAMService) : iValue;
  } else if (n == "LOGDIRECTORY") {
    FLogDirectory = iValue;
  } else if (n == "BACKUPDIRECTORY") {
    FBackupDirectory = iValue;
  } else if (n == "LOGCONNECT") {
    setKind(ckConnect);
  } else if (n == "LOGFILE") {
    setKind(ckFile);
  } else if (n == "LOGREAD") {
    setKind(ckRead);
  } else if (n == "LOGSYSTEM") {
    setKind(ckSystem);
  } else if (n == "LOGWRITE") {
    setKind(ckWrite);
  } else if (n == "TCPALLIPV4" || n == "ALLIPV4") {
    ioAll[0] = TextToBool(iValue);
  } else if (n == "TCPALLIPV6" || n == "ALLIPV6") {
    ioAll[1] = TextToBool(iValue);
  } else if (n == "JSONALLIPV4") {
    ioAll[2] = TextToBool(iValue);
  } else if (n == "JSONALLIPV6") {
    ioAll[3] = TextToBool(iValue);
  }
}

// Replaces the settings as a whole: what the text does not mention returns to its default. Where a
// single-valued setting occurs twice, the later line wins.
void TMainServer::ApplyControlText(const std::string& iText) {
  ResetSettings();
  bool all[4] = {false, false, false, false};
  try {
    for (const auto& line : SplitControlLines(iText)) {
      // A line without "=" names no setting: a bare "TCPEnabled" must not switch TCP off.
      if (line.find('=') == std::string::npos) continue;
      ApplyControlLine(UpperTrim(LineName(line)), Trim(LineValue(line)), all);
    }
  } catch (...) {
    // What was applied so far stays.
  }
  // Done after the lines are read, so that it does not matter where in the file the switches
  // stand.
  for (const auto& ip : FIPs) {
    if ((ip.Version == ivIPv4 && all[0]) || (ip.Version == ivIPv6 && all[1])) FTCPServer->AddIP(ip);
  }
  for (const auto& ip : FIPs) {
    if ((ip.Version == ivIPv4 && all[2]) || (ip.Version == ivIPv6 && all[3])) FJSONServer->AddIP(ip);
  }
}

// A missing file counts as success and leaves the current settings untouched. A file that cannot
// be read resets them to the defaults and gives false.
bool TMainServer::LoadControlFile(const std::string& iFile) {
  std::error_code ec;
  if (!fs::exists(iFile, ec)) return true;
  std::string text, message;
  if (!base::ReadWholeFile(iFile, text, message)) {
    ResetSettings();
    return false;
  }
  ApplyControlText(text);
  // The settings are already in force here; whether the rewrite succeeds does not change the
  // result.
  if (FLegacyPassword || (FPlainTLSPassword && !FTLSPassword.empty())) MigrateLegacySecrets(iFile, text);
  return true;
}

// Walks the raw text instead of using SplitControlLines, because each line's own ending has to be
// kept. "password = abc\r\n" becomes "Password=", the hash and "\r\n". Should there be several
// filled password lines, each gets the value now in force.
void TMainServer::MigrateLegacySecrets(const std::string& iFile, const std::string& iText) {
  // Only the secret lines change; every other line stays as it was written.
  std::string out;
  std::size_t start = 0;
  while (start < iText.size()) {
    std::size_t end = iText.find('\n', start);
    // The start of the following line, or the end of the text. A last line without "\n" keeps an
    // empty ending, so none is added to the file.
    const std::size_t next = end == std::string::npos ? iText.size() : end + 1;
    std::string_view line(iText.data() + start, (end == std::string::npos ? iText.size() : end) - start);
    std::string ending = end == std::string::npos ? "" : "\n";
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      ending = "\r" + ending;
    }
    std::string_view bare = line;
    // The mark can only stand before the first line. It is taken off so that the name can be
    // compared, and put back if that line is rewritten.
    const bool bom = start == 0 && bare.rfind("\xEF\xBB\xBF", 0) == 0;
    if (bom) bare.remove_prefix(3);
    const std::string name = UpperTrim(LineName(bare));
    const bool hasValue = bare.find('=') != std::string_view::npos;
    if (hasValue && name == "PASSWORD" && !Trim(LineValue(bare)).empty())
      out += std::string(bom ? "\xEF\xBB\xBF" : "") + "Password=" + FPasswordHash + ending;
    else if (hasValue && name == "TLSPASSWORD" && !Trim(LineValue(bare)).empty())
      out += std::string(bom ? "\xEF\xBB\xBF" : "") + "TLSPassword=" + access::ScrambleText(FTLSPassword) + ending;
    else
      out.append(iText, start, next - start);
    start = next;
  }
  std::string message;
  // The flags are cleared only once the file is written. Mode 0600 keeps the file to its owner, as
  // it holds the password hash and the TLS pass phrase.
  if (base::TryWriteFileAtomic(iFile, out, message, 0600)) {
    FLegacyPassword = false;
    FPlainTLSPassword = false;
  }
}

// The counterpart of ApplyControlText: each name written here must be one that ApplyControlLine
// knows once it is in upper case. The "all addresses" switches are not written; the addresses they
// stood for are listed one by one, so a reload keeps to those.
std::string TMainServer::ControlFileText() const {
  std::vector<std::string> lines;
  lines.push_back("Parallel=" + BoolToText(Parallel()));
  for (const auto& d : FDirectories) lines.push_back("Directory=" + d);
  lines.push_back("TCPEnabled=" + BoolToText(FTCPServer->Enabled()));
  lines.push_back("TCPTLS=" + BoolToText(FTCPServer->TLS()));
  lines.push_back("TCPPort=" + std::to_string(FTCPServer->Port()));
  for (const auto& ip : FTCPServer->IPs()) lines.push_back("TCPIP=" + ip.Text);
  lines.push_back("JSONEnabled=" + BoolToText(FJSONServer->Enabled()));
  lines.push_back("JSONTLS=" + BoolToText(FJSONServer->TLS()));
  lines.push_back("JSONPort=" + std::to_string(FJSONServer->Port()));
  for (const auto& ip : FJSONServer->IPs()) lines.push_back("JSONIP=" + ip.Text);
  lines.push_back("Password=" + FPasswordHash);
  lines.push_back("AutoDisconnect=" + std::to_string(FAutoDisconnect));
  // One listener's limits are enough, since ReadTimeout and MaxRequestSize set both listeners to
  // the same value.
  const TListenerLimits& limits = FTCPServer->Limits();
  lines.push_back("ReadTimeout=" +
                  std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limits.ReadTimeout).count()));
  // Undoes the shift made on reading: 4294967296 bytes are written as 4096.
  lines.push_back("MaxRequestSize=" + std::to_string(limits.MaxRequestBytes >> 20));
  lines.push_back("MaxThreads=" + std::to_string(FMaxThreads));
  lines.push_back("MaxConnections=" + std::to_string(FMaxConnections));
  lines.push_back("MaxBufferedRequests=" + std::to_string(FMaxBufferedRequests));
  lines.push_back("MaxCreateRecords=" + std::to_string(MaxCreateRecords()));
  lines.push_back("MaxQueryMemory=" + std::to_string(MaxQueryMemory()));
  lines.push_back("MaxServerMemory=" + std::to_string(FMaxServerMemory));
  lines.push_back("MaxScriptMemory=" + std::to_string(FMaxScriptMemory));
  lines.push_back("MaxScriptNesting=" + std::to_string(FMaxScriptNesting));
  lines.push_back("TLSKeyFile=" + FTLSKeyFile);
  lines.push_back("TLSCertFile=" + FTLSCertFile);
  lines.push_back("TLSRootCertFile=" + FTLSRootCertFile);
  // Scrambled whatever form it was read in, so a pass phrase that stood in the file as plain text
  // no longer does after a save.
  lines.push_back("TLSPassword=" + access::ScrambleText(FTLSPassword));
  lines.push_back("LogDirectory=" + FLogDirectory);
  const TCommandKinds kinds = Log();
  lines.push_back("LogConnect=" + BoolToText(kinds.Has(ckConnect)));
  lines.push_back("LogFile=" + BoolToText(kinds.Has(ckFile)));
  lines.push_back("LogRead=" + BoolToText(kinds.Has(ckRead)));
  lines.push_back("LogSystem=" + BoolToText(kinds.Has(ckSystem)));
  lines.push_back("LogWrite=" + BoolToText(kinds.Has(ckWrite)));
  lines.push_back("PAMService=" + FPAMService);
  lines.push_back("BackupDirectory=" + FBackupDirectory);
  lines.push_back("ScriptShell=" + BoolToText(FScriptShell));
  lines.push_back("ScriptShellTimeout=" + std::to_string(FScriptShellTimeout));
  std::string text = "\xEF\xBB\xBF";
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Gives false for a failed write and for an exception alike; the reason is not passed on.
bool TMainServer::SaveControlFile(const std::string& iFile) const {
  try {
    std::string message;
    return base::TryWriteFileAtomic(iFile, ControlFileText(), message, 0600);
  } catch (...) {
    return false;
  }
}

// When no kind is logged, no directory is needed. Otherwise it must exist already; it is not
// created. The name is trimmed as TLog::Add trims it, so that both mean the same directory.
bool TMainServer::CheckLog() const {
  if (Log().Empty()) return true;
  const std::string directory = Trim(FLogDirectory);
  std::error_code ec;
  return !directory.empty() && fs::is_directory(directory, ec);
}

// The caller does without the record, but the global log still receives it.
bool TMainServer::Start() {
  std::vector<std::string> log;
  return Start(log);
}

bool TMainServer::Stop() {
  std::vector<std::string> log;
  return Stop(log);
}

// Every way out goes through finish, so a failed start is recorded as well. A server already
// running gives true, though the record calls it an error.
bool TMainServer::Start(std::vector<std::string>& ioLog) {
  ioLog.push_back("[Input]");
  ioLog.push_back("  Start Server");
  bool result = false;
  // Reads result by reference, so result must be set before the call. The whole of ioLog is
  // written, including lines the caller put there beforehand.
  const auto finish = [&] {
    if (FDefaultPassword) {
      ioLog.push_back("[Warning]");
      ioLog.push_back("  User Sys has the default password. Set Password in the control file.");
    }
    if (FGlobalLog) FGlobalLog->Add(ioLog, ckSystem);
    return result;
  };
  if (Active()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: Server already started.");
    result = true;
    return finish();
  }
  // The lists, sessions and limits are set before the listeners start, because requests can arrive
  // as soon as those do.
  FContext->ResetLists();
  FContext->ConfigureSessions(*this);
  // Settings reach the commands only at a start: a control file read meanwhile (the window
  // reads and writes them) changes nothing while the server serves.
  FContext->SetBackupDirectorySetting(FBackupDirectory);
  if (!FTCPServer->Enabled() && !FJSONServer->Enabled()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: No server enabled");
    return finish();
  }
  if (!CheckLog()) {
    ioLog.push_back("[Output]");
    ioLog.push_back("  Error: Invalid or empty log directory");
    return finish();
  }
  // The casts give both entries the common base type, without which the list could not be deduced.
  for (TListener* listener : {static_cast<TListener*>(FTCPServer.get()), static_cast<TListener*>(FJSONServer.get())}) {
    listener->ServerTLS().KeyFile = FTLSKeyFile;
    listener->ServerTLS().CertFile = FTLSCertFile;
    listener->ServerTLS().RootCertFile = FTLSRootCertFile;
    listener->ServerTLS().Password = FTLSPassword;
  }
  FContext->RequestPool().SetMaxThreads(static_cast<std::size_t>(std::max(1, FMaxThreads)));
  // Parallel work never runs on more threads than the requests may, nor than there are
  // processors.
  FContext->Scheduler().SetThreads(std::min(std::max(1, FMaxThreads), core::TScheduler::MachineThreads()));
  FContext->Load().SetMaxConnections(std::max(1, FMaxConnections));
  FContext->Load().SetMaxBufferedBytes(static_cast<std::uint64_t>(std::max(1, FMaxBufferedRequests)) << 20);
  if (!FTCPServer->Start(ioLog)) return finish();
  if (!FJSONServer->Start(ioLog)) return finish();
  // Set once both listeners have started and before the databases load, so loading time counts as
  // running time.
  FStarted = std::chrono::system_clock::now().time_since_epoch().count();
  ioLog.push_back("  --- Directories ---");
  bool loaded = true;
  for (const auto& directory : FDirectories) {
    std::string error;
    // A database that does not load leaves the others and the listeners serving.
    if (FContext->LoadDatabase(directory, error)) {
      ioLog.push_back("  " + directory);
    } else {
      loaded = false;
      // Line breaks in the error become blanks, so that each directory keeps to one line of the
      // record.
      ioLog.push_back("  " + directory + " (" + ReplaceText(Trim(error), "\r\n", " ") + ")");
    }
  }
  ioLog.push_back("[Output]");
  ioLog.push_back(loaded ? "  OK" : "  Error: Invalid directory.");
  // False here means that some directory did not load; the listeners are running all the same, so
  // a caller must not take it to mean that the server is down.
  result = loaded;
  return finish();
}

bool TMainServer::Stop(std::vector<std::string>& ioLog) {
  ioLog.push_back("[Input]");
  ioLog.push_back("  Stop Server");
  // The listeners stop accepting and let the commands under way finish; only then do the
  // databases and sessions go. Script runs are asked to end first, so that the wait is short.
  FContext->Runs().StopAll();
  // Both results are taken before they are combined. Joining the two calls with && would leave the
  // JSON listener running whenever the TCP stop gave false.
  const bool tcp = FTCPServer->Stop(ioLog);
  const bool json = FJSONServer->Stop(ioLog);
  FContext->ClearLists();
  ioLog.push_back("[Output]");
  ioLog.push_back("  OK");
  if (FGlobalLog) FGlobalLog->Add(ioLog, ckSystem);
  return tcp && json;
}

}  // namespace zelq::runtime
