#pragma once
// The object that is one server: it owns the server's context (its databases, sessions and
// request pool, RuntimeContext.h), holds the server's settings and starts and stops serving: the
// database directories to load, both listeners, the TLS files, the Sys password (kept only
// as its hash), the session idle limit, the log directory and the logged kinds. It reads and
// writes them as the control file "Control.txt".
//
// Threads: LoadControlFile, SaveControlFile, the setters, Start and Stop run on the main
// thread while no request is served (Start and Stop never at the same time). The getters
// are read by request threads while serving; nothing changes them then.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "zelq/access/SessionSettings.h"
#include "zelq/core/CommandServices.h"
#include "zelq/core/ModelSettings.h"
#include "zelq/runtime/JSONServer.h"
#include "zelq/runtime/Log.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/runtime/TCPServer.h"
#include "zelq/runtime/WorkerPool.h"

namespace zelq::core {
class TCommand;
}

namespace zelq::runtime {

// The password of Sys while the control file sets none; the start record warns while it
// is in force.
inline constexpr const char* kDefaultSysPassword = "mork";
// The number of the built-in user Sys, to which its password hash is bound.
inline constexpr int kSysUserNumber = 100;
inline constexpr int kDefaultAutoDisconnect = access::TSessionSettings::kDefaultAutoDisconnect;
inline constexpr const char* kDefaultPAMService = "login";
inline constexpr int kDefaultScriptShellTimeout = 60;
inline constexpr int kDefaultMaxCreateRecords = core::kDefaultMaxCreateRecords;
inline constexpr int kDefaultMaxQueryMemoryMiB = core::kDefaultMaxQueryMemoryMiB;
inline constexpr int kDefaultMaxScriptMemoryMiB = 256;
inline constexpr int kDefaultMaxScriptNesting = 16;

// Lower-case hex SHA-512 of the UTF-8 text: number, password, number.
std::string UserPasswordHash(const std::string& iPassword, int iUserNumber);
bool IsPasswordHashText(const std::string& iText);

class TMainServer : public ILogSettings {
public:
  // Reads the control file (none when the name is empty); the global log, when given, gets
  // the start and stop records.
  explicit TMainServer(const std::string& iControlFile = {}, TLog* iGlobalLog = nullptr);
  ~TMainServer() override;
  TMainServer(const TMainServer&) = delete;
  TMainServer& operator=(const TMainServer&) = delete;

  // Settings. Those the model reads are the context's (ModelSettings.h), so that it finds
  // them there.
  bool Parallel() const { return FContext->ModelSettings().Parallel(); }
  void SetParallel(bool iParallel) { FContext->ModelSettings().SetParallel(iParallel); }
  // Sys's password: only the hash is kept; a plain password is hashed on setting.
  void SetPassword(const std::string& iPassword);
  const std::string& PasswordHash() const { return FPasswordHash; }
  bool DefaultPasswordInForce() const { return FDefaultPassword; }
  // Constant-time comparison of the hash of iPassword with Sys's hash.
  bool CheckSysPassword(const std::string& iPassword) const;
  int AutoDisconnect() const { return FAutoDisconnect; }
  // A value below 5 or above 10080 minutes gives 240.
  void SetAutoDisconnect(int iMinutes);
  const std::string& TLSKeyFile() const { return FTLSKeyFile; }
  void SetTLSKeyFile(std::string iFile) { FTLSKeyFile = std::move(iFile); }
  const std::string& TLSCertFile() const { return FTLSCertFile; }
  void SetTLSCertFile(std::string iFile) { FTLSCertFile = std::move(iFile); }
  const std::string& TLSRootCertFile() const { return FTLSRootCertFile; }
  void SetTLSRootCertFile(std::string iFile) { FTLSRootCertFile = std::move(iFile); }
  const std::string& TLSPassword() const { return FTLSPassword; }
  void SetTLSPassword(std::string iPassword) { FTLSPassword = std::move(iPassword); }
  std::string LogDirectory() const override { return FLogDirectory; }
  void SetLogDirectory(std::string iDirectory) { FLogDirectory = std::move(iDirectory); }
  // The setting "BackupDirectory" (empty: "Backups" in the server folder); in force from the
  // next start.
  const std::string& BackupDirectory() const { return FBackupDirectory; }
  void SetBackupDirectory(std::string iDirectory) { FBackupDirectory = std::move(iDirectory); }
  core::TCommandKinds Log() const { return core::TCommandKinds::FromBits(FLog.load()); }
  void SetLog(core::TCommandKinds iKinds) { FLog = iKinds.Bits(); }
  bool IsLogged(core::TCommandKind iKind) const override { return iKind != core::ckNone && Log().Has(iKind); }
  // The PAM service through which users with a domain log on.
  const std::string& PAMService() const { return FPAMService; }
  void SetPAMService(std::string iService) { FPAMService = std::move(iService); }
  // Whether scripts may start programs (Shell, ShellWait); off unless the control file says
  // "ScriptShell=True". A program started so is ended after the time-out in seconds (1 to
  // 86400, else 60).
  bool ScriptShell() const { return FScriptShell; }
  void SetScriptShell(bool iOn) { FScriptShell = iOn; }
  int ScriptShellTimeout() const { return FScriptShellTimeout; }
  void SetScriptShellTimeout(int iSeconds);
  // Bounds of the whole server, applied at the start: worker threads for requests that may
  // wait, open connections of both listeners, MiB of requests being read.
  int MaxThreads() const { return FMaxThreads; }
  void SetMaxThreads(int iThreads) { FMaxThreads = iThreads; }
  int MaxConnections() const { return FMaxConnections; }
  void SetMaxConnections(int iConnections) { FMaxConnections = iConnections; }
  int MaxBufferedRequests() const { return FMaxBufferedRequests; }
  void SetMaxBufferedRequests(int iMiB) { FMaxBufferedRequests = iMiB; }
  // The most item combinations one CREATE RECORDS may write; a request over it is refused
  // before it creates anything.
  int MaxCreateRecords() const { return FContext->ModelSettings().MaxCreateRecords(); }
  void SetMaxCreateRecords(int iRecords) { FContext->ModelSettings().SetMaxCreateRecords(iRecords); }
  int MaxQueryMemory() const { return FContext->ModelSettings().MaxQueryMemory(); }  // MiB
  void SetMaxQueryMemory(int iMiB) { FContext->ModelSettings().SetMaxQueryMemory(iMiB); }
  // MiB of working memory all requests together may hold (the context's memory pool); 0, the
  // default, is three quarters of the memory the process may use (the machine's, or its
  // control group's when lower).
  int MaxServerMemory() const { return FMaxServerMemory; }
  void SetMaxServerMemory(int iMiB);
  // MiB that the texts, lists, arrays and objects of one stored script's run may hold; a run
  // that needs more ends with a script error.
  int MaxScriptMemory() const { return FMaxScriptMemory; }
  void SetMaxScriptMemory(int iMiB) { FMaxScriptMemory = iMiB; }
  // How deep requests that stored scripts send (TCommand.Run) may nest, one inside the run
  // that another such request started; a deeper one ends its script with a script error.
  int MaxScriptNesting() const { return FMaxScriptNesting; }
  void SetMaxScriptNesting(int iDepth) { FMaxScriptNesting = iDepth; }
  const std::vector<std::string>& Directories() const { return FDirectories; }
  std::vector<std::string>& Directories() { return FDirectories; }
  const TIPArray& IPs() const { return FIPs; }
  // Zero until the first successful start.
  std::chrono::system_clock::time_point Started() const;
  TTCPServer& TCPServer() { return *FTCPServer; }
  const TTCPServer& TCPServer() const { return *FTCPServer; }
  TJSONServer& JSONServer() { return *FJSONServer; }
  const TJSONServer& JSONServer() const { return *FJSONServer; }
  bool Active() const { return FTCPServer->Active() || FJSONServer->Active(); }
  TLog* GlobalLog() const { return FGlobalLog; }
  // The log gets the start and stop records and, through the context, the commands' records.
  void SetGlobalLog(TLog* iLog);
  TRuntimeContext& Context() { return *FContext; }
  const TRuntimeContext& Context() const { return *FContext; }

  // The machine's addresses: the two loopback addresses and every address the network
  // stack lists (IPv6 link-local ones left out: they cannot be bound without a scope).
  void LoadIPs();
  // Resets every setting, then applies the file; a missing file changes nothing. False when
  // the file exists and cannot be read. A legacy Sys password (scrambled or plain) and a
  // plain TLS pass phrase are rewritten in place (as hash, scrambled) when the file allows.
  bool LoadControlFile(const std::string& iFile);
  // The same for a text that is already read (UTF-8, optional byte-order mark).
  void ApplyControlText(const std::string& iText);
  void ResetSettings();
  // The control file's text as SaveControlFile writes it.
  std::string ControlFileText() const;
  // Written atomically (temp file, flush, rename) with mode 0600; false when that failed.
  bool SaveControlFile(const std::string& iFile) const;
  // True when no kind is logged, or the log directory names an existing folder.
  bool CheckLog() const;

  bool Start();
  bool Start(std::vector<std::string>& ioLog);
  bool Stop();
  bool Stop(std::vector<std::string>& ioLog);

  // Bodies of the log and system commands.
  void EnableLog(core::TCommand& iCommand, bool iEnable);
  void ShowLog(core::TCommand& iCommand);
  void ShowLogDirectory(core::TCommand& iCommand);
  void ShowIPs(core::TCommand& iCommand);
  void ShowSystem(core::TCommand& iCommand);

private:
  void ApplyControlLine(const std::string& iName, const std::string& iValue, bool (&ioAll)[4]);
  void AddKnownIP(TListener& iListener, const std::string& iText);
  void MigrateLegacySecrets(const std::string& iFile, const std::string& iText);

  // Before the context, which points to it, and the context before the listeners.
  std::unique_ptr<TServerCommandLog> FCommandLog;
  std::unique_ptr<TRuntimeContext> FContext;
  std::string FPasswordHash;
  bool FDefaultPassword = true;
  bool FLegacyPassword = false;     // the file held the password scrambled or in clear
  bool FPlainTLSPassword = false;   // the file held the pass phrase in clear
  int FAutoDisconnect = kDefaultAutoDisconnect;
  std::atomic<bool> FScriptShell{false};
  std::atomic<int> FScriptShellTimeout{kDefaultScriptShellTimeout};
  int FMaxThreads = kDefaultMaxThreads;
  int FMaxConnections = kDefaultMaxConnections;
  int FMaxBufferedRequests = kDefaultMaxBufferedRequestsMiB;
  int FMaxScriptMemory = kDefaultMaxScriptMemoryMiB;
  int FMaxScriptNesting = kDefaultMaxScriptNesting;
  int FMaxServerMemory = 0;
  std::string FTLSKeyFile;
  std::string FTLSCertFile;
  std::string FTLSRootCertFile;
  std::string FTLSPassword;
  std::string FLogDirectory;
  std::string FBackupDirectory;
  std::atomic<std::uint32_t> FLog{0};
  std::string FPAMService = kDefaultPAMService;
  TIPArray FIPs;
  std::atomic<std::int64_t> FStarted{0};  // system_clock ticks
  std::unique_ptr<TTCPServer> FTCPServer;
  std::unique_ptr<TJSONServer> FJSONServer;
  std::vector<std::string> FDirectories;
  TLog* FGlobalLog = nullptr;
};

}  // namespace zelq::runtime
