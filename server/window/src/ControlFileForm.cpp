/*
 * Carries the settings between the server object, the form the window edits and the text of a
 * control file. FormFromServer and FormToServer copy in opposite directions, while
 * ApplyControlText changes only a form and touches no server. Listener addresses travel as the
 * texts of entries in the server's address list; a text that matches no entry is dropped both when
 * read from a file and when stored in the server. Numbers are clamped to their ranges while text
 * is read, and FormToServer passes them on as they are.
 */
#include "ControlFileForm.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <string_view>

#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::window {

using namespace zelq::core;
using namespace zelq::runtime;

namespace {

// Text that is no number gives iDefault, while a number outside the range becomes the nearest
// bound.
int ClampedInt(const std::string& iText, int iDefault, TFieldRange iRange) {
  std::int32_t v;
  if (!TryTextToInt(iText, v)) return iDefault;
  return std::clamp<int>(v, iRange.Min, iRange.Max);
}

// Expects "IPv4:" or "IPv6:" in any letter case, followed by the address. The prefix test also
// guarantees the five characters that the later substr(5) needs. An IPv6 address behind "IPv4:" is
// refused, and so is the reverse; the outputs may have been written even when the result is false.
bool ParseAddress(const std::string& iText, TIPVersion& oVersion, boost::asio::ip::address& oAddress) {
  const std::string text = Trim(iText);
  const std::string version = UpperCase(text.substr(0, 5));
  if (version != "IPV4:" && version != "IPV6:") return false;
  boost::system::error_code ec;
  oAddress = boost::asio::ip::make_address(text.substr(5), ec);
  oVersion = version == "IPV4:" ? ivIPv4 : ivIPv6;
  return !ec && oAddress.is_v6() == (oVersion == ivIPv6);
}

void Check(TListenerForm& ioListener, const TIPArray& iIPs, const std::string& iText) {
  const int index = FindIPText(iIPs, iText);
  if (index < 0) return;
  // The list's own spelling is stored, not the file's, because ListenerToServer compares texts
  // exactly. It also lets two spellings of one address end as a single entry.
  const std::string& text = iIPs[static_cast<std::size_t>(index)].Text;
  for (const auto& c : ioListener.Checked)
    if (c == text) return;
  ioListener.Checked.push_back(text);
}

// A TCPAllIPv4/IPv6 flag decides every entry: checked exactly when it has that version.
void CheckAll(TListenerForm& ioListener, const TIPArray& iIPs, bool iIPv4, bool iIPv6) {
  // Without either flag the addresses checked one by one stay. With only the IPv4 flag, an IPv6
  // address checked before is removed by the clear.
  if (!iIPv4 && !iIPv6) return;
  ioListener.Checked.clear();
  for (const auto& ip : iIPs)
    if ((iIPv4 && StartsText("IPv4", ip.Text)) || (iIPv6 && StartsText("IPv6", ip.Text)))
      ioListener.Checked.push_back(ip.Text);
}

TListenerForm ListenerForm(const TListener& iListener) {
  TListenerForm r{iListener.Enabled(), iListener.TLS(), iListener.Port(), {}};
  for (const auto& ip : iListener.IPs()) r.Checked.push_back(ip.Text);
  return r;
}

void ListenerToServer(const TListenerForm& iForm, const TIPArray& iIPs, TListener& ioListener) {
  ioListener.SetEnabled(iForm.Enabled);
  ioListener.SetTLS(iForm.TLS);
  ioListener.SetPort(iForm.Port);
  // The listener's addresses are replaced, not added to, and follow the order of iIPs rather than
  // that of Checked.
  ioListener.ClearIPs();
  for (const auto& ip : iIPs)
    if (std::find(iForm.Checked.begin(), iForm.Checked.end(), ip.Text) != iForm.Checked.end()) ioListener.AddIP(ip);
}

}  // namespace

// The form in which directories are compared, never the one stored: "/srv/db/" and "/SRV/DB" both
// give "/SRV/DB", so names differing only in case count as one. A lone "/" keeps its slash.
std::string DirectoryKey(std::string_view iDirectory) {
  std::string d = UpperTrim(iDirectory);
  for (char& c : d)
    if (c == '\\') c = '/';
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

int FindDirectory(const std::vector<std::string>& iDirectories, const std::string& iDirectory) {
  const std::string key = DirectoryKey(iDirectory);
  for (std::size_t i = 0; i < iDirectories.size(); ++i)
    if (DirectoryKey(iDirectories[i]) == key) return static_cast<int>(i);
  return -1;
}

int FindIPText(const TIPArray& iIPs, const std::string& iText) {
  TIPVersion version;
  boost::asio::ip::address address;
  if (!ParseAddress(iText, version, address)) return -1;
  // Parsed addresses are compared, so a shortened and a full spelling of one IPv6 address match. A
  // list entry that does not parse is skipped through the error code instead of throwing.
  for (std::size_t i = 0; i < iIPs.size(); ++i) {
    boost::system::error_code ec;
    const auto entry = boost::asio::ip::make_address(iIPs[i].Address, ec);
    if (!ec && iIPs[i].Version == version && entry == address) return static_cast<int>(i);
  }
  return -1;
}

TControlFileForm FormFromServer(const TMainServer& iServer) {
  TControlFileForm f;
  f.Parallel = iServer.Parallel();
  f.Directories = iServer.Directories();
  f.TCP = ListenerForm(iServer.TCPServer());
  f.JSON = ListenerForm(iServer.JSONServer());
  f.AutoDisconnect = iServer.AutoDisconnect();
  f.TLSKeyFile = iServer.TLSKeyFile();
  f.TLSCertFile = iServer.TLSCertFile();
  f.TLSRootCertFile = iServer.TLSRootCertFile();
  // One pair of limits stands for both listeners: it is read from the TCP one, and FormToServer
  // writes it to both.
  const TListenerLimits& limits = iServer.TCPServer().Limits();
  f.ReadTimeout = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(limits.ReadTimeout).count());
  // Bytes to whole MiB, rounded down: 1572864 bytes show as 1 and would be stored back as 1048576.
  f.MaxRequestSize = static_cast<int>(limits.MaxRequestBytes >> 20);
  f.MaxThreads = iServer.MaxThreads();
  f.MaxConnections = iServer.MaxConnections();
  f.MaxBufferedRequests = iServer.MaxBufferedRequests();
  f.MaxScriptMemory = iServer.MaxScriptMemory();
  f.PAMService = iServer.PAMService();
  f.BackupDirectory = iServer.BackupDirectory();
  f.LogDirectory = iServer.LogDirectory();
  const TCommandKinds log = iServer.Log();
  f.LogConnect = log.Has(ckConnect);
  f.LogFile = log.Has(ckFile);
  f.LogRead = log.Has(ckRead);
  f.LogSystem = log.Has(ckSystem);
  f.LogWrite = log.Has(ckWrite);
  return f;
}

// Passes on neither the Sys password nor the TLS pass phrase; a caller has to set those
// separately.
void FormToServer(const TControlFileForm& iForm, TMainServer& ioServer) {
  ioServer.SetParallel(iForm.Parallel);
  ioServer.Directories() = iForm.Directories;
  ListenerToServer(iForm.TCP, ioServer.IPs(), ioServer.TCPServer());
  ListenerToServer(iForm.JSON, ioServer.IPs(), ioServer.JSONServer());
  ioServer.SetAutoDisconnect(iForm.AutoDisconnect);
  ioServer.SetTLSKeyFile(iForm.TLSKeyFile);
  ioServer.SetTLSCertFile(iForm.TLSCertFile);
  ioServer.SetTLSRootCertFile(iForm.TLSRootCertFile);
  for (TListener* listener :
       {static_cast<TListener*>(&ioServer.TCPServer()), static_cast<TListener*>(&ioServer.JSONServer())}) {
    listener->Limits().ReadTimeout = std::chrono::seconds(iForm.ReadTimeout);
    // Widened before the shift, since 2048 MiB is already 2^31 bytes and would overflow an int.
    listener->Limits().MaxRequestBytes = static_cast<std::uint64_t>(iForm.MaxRequestSize) << 20;
  }
  ioServer.SetMaxThreads(iForm.MaxThreads);
  ioServer.SetMaxConnections(iForm.MaxConnections);
  ioServer.SetMaxBufferedRequests(iForm.MaxBufferedRequests);
  ioServer.SetMaxScriptMemory(iForm.MaxScriptMemory);
  ioServer.SetBackupDirectory(iForm.BackupDirectory);
  // A name of blanks only counts as empty and gives the default service.
  ioServer.SetPAMService(Trim(iForm.PAMService).empty() ? std::string(kDefaultPAMService) : Trim(iForm.PAMService));
  ioServer.SetLogDirectory(iForm.LogDirectory);
  TCommandKinds log;
  if (iForm.LogConnect) log.Include(ckConnect);
  if (iForm.LogFile) log.Include(ckFile);
  if (iForm.LogRead) log.Include(ckRead);
  if (iForm.LogSystem) log.Include(ckSystem);
  if (iForm.LogWrite) log.Include(ckWrite);
  ioServer.SetLog(log);
}

namespace {

// The fields as the control file's lines set them, with the names the server reads (short
// forms included). The address lines and the all-address flags need the address list and
// are applied by ApplyControlText itself.
struct TFieldRow {
  // Must be in capitals, because ApplyControlText compares it with the upper-cased name of the
  // line.
  const char* Name;
  void (*Apply)(TControlFileForm&, const std::string&);
};

using F = TControlFileForm;
using V = const std::string;

// Where two names set one field, such as "PORT" and "TCPPORT", the later line in the file wins,
// whatever the order of the rows.
const TFieldRow kFieldRows[] = {
    {"PARALLEL", [](F& f, V& v) { f.Parallel = TextToBool(v); }},
    {"DIRECTORY",
     [](F& f, V& v) {
       // Duplicates are found by DirectoryKey, and the spelling that came first is kept.
       if (!v.empty() && FindDirectory(f.Directories, v) < 0) f.Directories.push_back(v);
     }},
    {"TCPENABLED", [](F& f, V& v) { f.TCP.Enabled = TextToBool(v); }},
    {"ENABLED", [](F& f, V& v) { f.TCP.Enabled = TextToBool(v); }},
    {"TCPTLS", [](F& f, V& v) { f.TCP.TLS = TextToBool(v); }},
    {"TLS", [](F& f, V& v) { f.TCP.TLS = TextToBool(v); }},
    {"TCPPORT", [](F& f, V& v) { f.TCP.Port = ClampedInt(v, 8700, kPortRange); }},
    {"PORT", [](F& f, V& v) { f.TCP.Port = ClampedInt(v, 8700, kPortRange); }},
    {"JSONENABLED", [](F& f, V& v) { f.JSON.Enabled = TextToBool(v); }},
    {"JSONTLS", [](F& f, V& v) { f.JSON.TLS = TextToBool(v); }},
    {"JSONPORT", [](F& f, V& v) { f.JSON.Port = ClampedInt(v, 8701, kPortRange); }},
    {"AUTODISCONNECT",
     [](F& f, V& v) { f.AutoDisconnect = ClampedInt(v, kDefaultAutoDisconnect, kAutoDisconnectRange); }},
    {"READTIMEOUT", [](F& f, V& v) { f.ReadTimeout = ClampedInt(v, kDefaultReadTimeoutSeconds, kReadTimeoutRange); }},
    {"MAXREQUESTSIZE",
     [](F& f, V& v) { f.MaxRequestSize = ClampedInt(v, kDefaultMaxRequestMiB, kMaxRequestSizeRange); }},
    {"MAXTHREADS", [](F& f, V& v) { f.MaxThreads = ClampedInt(v, kDefaultMaxThreads, kMaxThreadsRange); }},
    {"MAXCONNECTIONS",
     [](F& f, V& v) { f.MaxConnections = ClampedInt(v, kDefaultMaxConnections, kMaxConnectionsRange); }},
    {"MAXBUFFEREDREQUESTS",
     [](F& f, V& v) {
       f.MaxBufferedRequests = ClampedInt(v, kDefaultMaxBufferedRequestsMiB, kMaxBufferedRequestsRange);
     }},
    {"MAXSCRIPTMEMORY",
     [](F& f, V& v) { f.MaxScriptMemory = ClampedInt(v, kDefaultMaxScriptMemoryMiB, kMaxScriptMemoryRange); }},
    {"BACKUPDIRECTORY", [](F& f, V& v) { f.BackupDirectory = v; }},
    {"TLSKEYFILE", [](F& f, V& v) { f.TLSKeyFile = v; }},
    {"TLSCERTFILE", [](F& f, V& v) { f.TLSCertFile = v; }},
    {"TLSROOTCERTFILE", [](F& f, V& v) { f.TLSRootCertFile = v; }},
    {"PAMSERVICE", [](F& f, V& v) { f.PAMService = v.empty() ? std::string(kDefaultPAMService) : v; }},
    {"LOGDIRECTORY", [](F& f, V& v) { f.LogDirectory = v; }},
    {"LOGCONNECT", [](F& f, V& v) { f.LogConnect = TextToBool(v); }},
    {"LOGFILE", [](F& f, V& v) { f.LogFile = TextToBool(v); }},
    {"LOGREAD", [](F& f, V& v) { f.LogRead = TextToBool(v); }},
    {"LOGSYSTEM", [](F& f, V& v) { f.LogSystem = TextToBool(v); }},
    {"LOGWRITE", [](F& f, V& v) { f.LogWrite = TextToBool(v); }},
};

}  // namespace

void ApplyControlText(const std::string& iText, const TIPArray& iIPs, TControlFileForm& ioForm) {
  std::string_view text(iText);
  // A UTF-8 byte order mark would otherwise become part of the first line's name, and that setting
  // would be missed.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.remove_prefix(3);
  // Lines add to these three lists, so they start empty. Every other field keeps the value it had
  // in ioForm when the text does not name it.
  ioForm.Directories.clear();
  ioForm.TCP.Checked.clear();
  ioForm.JSON.Checked.clear();
  // TCPAllIPv4, TCPAllIPv6, JSONAllIPv4, JSONAllIPv6 (and the short forms of the first two).
  const char* const allNames[] = {"TCPALLIPV4", "TCPALLIPV6", "JSONALLIPV4", "JSONALLIPV6", "ALLIPV4", "ALLIPV6"};
  // The flags are only collected in the loop and applied after it, so they overrule single address
  // lines wherever they stand in the file.
  bool all[4] = {false, false, false, false};
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break runs to the end of the text; start then passes the size and
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // As the server reads it: a line without "=" names no setting.
    if (line.find('=') == std::string_view::npos) continue;
    const std::string n = UpperTrim(LineName(line));
    const std::string v = Trim(LineValue(line));
    if (n == "TCPIP" || n == "IP") Check(ioForm.TCP, iIPs, v);
    if (n == "JSONIP") Check(ioForm.JSON, iIPs, v);
    // Six names share four flags: "ALLIPV4" at index 4 falls on 0 and "ALLIPV6" at 5 on 1, the TCP
    // pair.
    for (int i = 0; i < 6; ++i)
      if (n == allNames[i]) all[i % 4] = TextToBool(v);
    // A name without a row is passed over silently.
    for (const auto& row : kFieldRows)
      if (n == row.Name) row.Apply(ioForm, v);
  }
  CheckAll(ioForm.TCP, iIPs, all[0], all[1]);
  CheckAll(ioForm.JSON, iIPs, all[2], all[3]);
}

}  // namespace zelq::window
