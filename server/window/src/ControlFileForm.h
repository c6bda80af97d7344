#pragma once
// What the main window's tabs hold, apart from the two secrets, and how a control file
// reaches them. The window reads a control file by its own rules: only the lines of the
// file change a field (the directory list and the address checks are emptied first), and a
// number outside a field's range is brought to the nearer bound, so the fields never hold a
// value the server would replace. Writing goes through the main server's own writer.
// Plain values; no thread of their own.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/runtime/Listener.h"

namespace zelq::runtime {
class TMainServer;
}

namespace zelq::window {

struct TListenerForm {
  bool Enabled = false;
  bool TLS = false;
  int Port = 0;
  std::vector<std::string> Checked;  // texts of the checked addresses, in the list's order
};

struct TControlFileForm {
  bool Parallel = true;
  std::vector<std::string> Directories;
  TListenerForm TCP;
  TListenerForm JSON;
  int AutoDisconnect = 240;
  std::string TLSKeyFile;
  std::string TLSCertFile;
  std::string TLSRootCertFile;
  int ReadTimeout = 60;      // seconds
  int MaxRequestSize = 256;  // MiB
  int MaxThreads = 64;
  int MaxConnections = 10000;
  int MaxBufferedRequests = 1024;  // MiB
  int MaxScriptMemory = 256;       // MiB
  std::string PAMService;
  std::string BackupDirectory;
  std::string LogDirectory;
  bool LogConnect = false;
  bool LogFile = false;
  bool LogRead = false;
  bool LogSystem = false;
  bool LogWrite = false;
};

// The ranges of the number fields.
struct TFieldRange {
  int Min;
  int Max;
};
inline constexpr TFieldRange kPortRange{0, 65535};
inline constexpr TFieldRange kAutoDisconnectRange{5, 10080};
inline constexpr TFieldRange kReadTimeoutRange{1, 86400};
inline constexpr TFieldRange kMaxRequestSizeRange{1, 1048576};
inline constexpr TFieldRange kMaxThreadsRange{1, 10000};
inline constexpr TFieldRange kMaxConnectionsRange{1, 1000000};
inline constexpr TFieldRange kMaxBufferedRequestsRange{1, 1048576};
inline constexpr TFieldRange kMaxScriptMemoryRange{1, 1048576};

// A directory as the window compares it: trimmed, without regard to case, "\\" and "/" alike,
// no trailing separator.
std::string DirectoryKey(std::string_view iDirectory);
// The index of the directory equal to iDirectory, or -1.
int FindDirectory(const std::vector<std::string>& iDirectories, const std::string& iDirectory);
// The index of the machine's address that a control-file address text names ("IPv6:::1"
// names "IPv6:0:0:0:0:0:0:0:1"), or -1.
int FindIPText(const runtime::TIPArray& iIPs, const std::string& iText);

TControlFileForm FormFromServer(const runtime::TMainServer& iServer);
// Every setting of the form; the secrets stay as they are in iServer.
void FormToServer(const TControlFileForm& iForm, runtime::TMainServer& ioServer);
// A control file's text (UTF-8, optional byte-order mark) applied by the window's rules;
// iIPs are the entries of the address lists.
void ApplyControlText(const std::string& iText, const runtime::TIPArray& iIPs, TControlFileForm& ioForm);

}  // namespace zelq::window
