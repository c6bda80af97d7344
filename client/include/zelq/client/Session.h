#pragma once
// The log-on session of a client and its remembered connections, on top of TConnection.
//
// Requests go through an IRequestRunner so that the programs decide how a request waits (wait
// cursor, a worker thread later) and where its failure is shown (message window, log); the
// session itself never shows anything. Notices of log-on and log-off go to a callback.
// Passwords never go into the settings file: a password to remember goes to an ISecretStore
// (the desktop's secret service), keyed by user, host, port and database.
//
// Owned by the program's globals; used on the user-interface thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/Connection.h"
#include "zelq/client/IniStore.h"

namespace zelq::client {

// Who asked for a request (a data view, a filter, a dialog) and whether it is still there. A
// runner that waits in a nested event loop drops the reply (srDropped) when the same asker sent
// a later request meanwhile or is gone by the time the reply comes.
struct TRequestSource {
  const void* Asker = nullptr;  // null: nobody in particular, never dropped
  std::function<bool()> Gone;   // null: the asker outlives the request
};

class IRequestRunner {
public:
  virtual ~IRequestRunner() = default;
  // Runs the command once. With iMessage a failure is reported to the user by the runner.
  virtual bool Run(TCommand& ioCommand, bool iMessage) = 0;
  // A request of iSource. Runners that never wait in a nested loop run it as Run.
  virtual bool RunFor(TCommand& ioCommand, bool iMessage, const TRequestSource& iSource) {
    (void)iSource;
    return Run(ioCommand, iMessage);
  }
};

// Runs without waiting indication and reports nothing (tests, batch work).
class TPlainRunner : public IRequestRunner {
public:
  bool Run(TCommand& ioCommand, bool) override { return ioCommand.Run(); }
};

// The text a user is shown for a failed command: the server's whole output, or the connect
// error, or "Empty command.", "Not connected.", "No "OK"". Untranslated.
std::string FailureText(const TCommand& iCommand);

class ISecretStore {
public:
  virtual ~ISecretStore() = default;
  virtual bool Available() = 0;
  virtual bool Read(const std::string& iKey, std::string& oSecret) = 0;
  virtual bool Write(const std::string& iKey, const std::string& iSecret) = 0;
  virtual void Remove(const std::string& iKey) = 0;
};

// The key of a remembered password.
std::string SecretKey(std::string_view iUser, std::string_view iHost, int iPort, std::string_view iDatabase);

enum TClientKind { ckStudio, ckPresenter };

// One remembered connection.
struct TRecent {
  std::string User;
  std::string Password;  // only in memory, and only when SavePassword
  bool SavePassword = false;
  std::string Database;
  std::string Worksheet;
  bool Phone = false;  // presenter only
  std::string Host;
  int Port = 8700;
  int Timeout = 300;  // seconds
  bool IPv6 = false;
  bool TLS = false;
  // user@host:port/database
  std::string Caption() const;
};

// The settings that the programs keep beside the connection.
struct TConnectionSettings {
  bool SavePassword = false;
  bool Phone = false;
  std::vector<TRecent> Recent;  // newest first, at most 10
};

// The demonstration account used while the settings hold no connection. The host is the local
// machine: no client contacts a remote host that nobody configured.
struct TDemoAccount {
  std::string User = "Demo";
  std::string Password = "vuro";
  std::string Database = "Demo";
  std::string Worksheet = "Start";
  std::string Host = "localhost";
  int Port = 8700;
  int Timeout = 300;
};

class TSession {
public:
  enum TNotice { snLogon, snLogoff };
  using TNotify = std::function<void(TNotice)>;

  TSession(TClientKind iKind, TConnection& iConnection, IRequestRunner& iRunner);

  TClientKind Kind() const { return FKind; }
  TConnection& Connection() { return FConnection; }
  TConnectionSettings& Settings() { return FSettings; }
  void SetRunner(IRequestRunner& iRunner) { FRunner = &iRunner; }
  IRequestRunner& Runner() { return *FRunner; }
  void SetNotify(TNotify iNotify) { FNotify = std::move(iNotify); }
  void SetSecretStore(ISecretStore* iStore) { FSecrets = iStore; }
  TDemoAccount Demo;

  // CONNECT with the connection's user, password and database under a 15 s time-out; an open
  // session is closed (and announced) first. On success keeps Domain, the start worksheet when
  // none is set, the rights (only when all three fields came) and, for the studio, the years.
  bool Logon(bool iNotify);
  // DISCONNECT when logged on (silently, its result ignored), then forgets the session.
  void Logoff(bool iNotify);
  // ALIVE; a failure forgets the session and announces the log-off. False without a request
  // while logged off.
  bool CheckAlive();
  // EDIT PASSWORD; the remembered password stays as it was.
  bool EditPassword(const std::string& iOld, const std::string& iNew, bool iMessage, TCommand* oCommand = nullptr);

  // The section "Connection" (the demonstration account when it holds no value) and the recent
  // list. The studio's recent sections are "Recent\0" ... "Recent\9", the presenter's
  // "Recent0" ... "Recent9".
  void LoadSettings(const TIniStore& iStore);
  void SaveSettings(TIniStore& ioStore);
  void LoadRecent(const TIniStore& iStore);
  void SaveRecent(TIniStore& ioStore);
  // The current settings at the head of the list; equal user, database and host (any case)
  // and port replace the older entry; at most 10.
  void AddRecent();
  void ClearRecent() { FSettings.Recent.clear(); }
  // The current settings from an entry (the password when it was saved).
  void TakeRecent(const TRecent& iRecent);
  TRecent CurrentAsRecent() const;

private:
  std::string RecentSection(int iIndex) const;
  void ReadEntry(const TIniStore& iStore, const std::string& iSection, TRecent& ioEntry, bool iKeepDefaults);
  void WriteEntry(TIniStore& ioStore, const std::string& iSection, const TRecent& iEntry);
  void Notify(TNotice iNotice);

  TClientKind FKind;
  TConnection& FConnection;
  IRequestRunner* FRunner;
  ISecretStore* FSecrets = nullptr;
  TConnectionSettings FSettings;
  TNotify FNotify;
};

}  // namespace zelq::client
