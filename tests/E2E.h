#pragma once
// End-to-end test support: a real ZelqServer process on a free loopback port with a
// temporary server folder, and the client library to talk to it.
#include <filesystem>
#include <string>
#include <vector>

#include "zelq/client/Client.h"

namespace zelq::e2e {

struct TServerOptions {
  // Lines added to the control file after the port and address lines.
  std::vector<std::string> ControlLines;
  // Addresses to listen on (written as TCPIP lines).
  std::vector<std::string> Addresses{"IPv4:127.0.0.1"};
  // Extra command-line arguments.
  std::vector<std::string> Arguments;
  bool WritePortLines = true;
  // Empty databases made in the server's folder and loaded at start (Directory lines).
  std::vector<std::string> Databases;
};

class TServerProcess {
public:
  explicit TServerProcess(TServerOptions iOptions = {});
  ~TServerProcess();
  TServerProcess(const TServerProcess&) = delete;
  TServerProcess& operator=(const TServerProcess&) = delete;

  int Port() const { return FPort; }
  int Pid() const { return FPid; }
  const std::filesystem::path& Folder() const { return FFolder; }
  const std::filesystem::path& ControlFile() const { return FControlFile; }
  // Reaps the process when it has ended, keeping its exit code for Stop.
  bool Running();
  // SIGTERM and wait; the exit code (or 128 + signal). Idempotent.
  int Stop();
  // SIGKILL at once (the server can neither finish nor clean up anything) and wait; then
  // as Stop. Restart starts it again.
  int Kill();
  // Stops the server (unsaved changes of its databases are lost) and starts it again on the
  // same folder and control file; the exit code of the stop. Throws when it does not come up.
  int Restart();
  // What the server wrote to stdout and stderr so far.
  std::string Console() const;
  // A connection to this server (not logged on).
  client::TConnection Connection(const std::string& iHost = "127.0.0.1") const;

  // The folder of a database made through TServerOptions::Databases.
  std::filesystem::path DatabaseFolder(const std::string& iName) const { return FFolder / "databases" / iName; }

  // Logs on; false with the output in oError when the server refused.
  bool Connect(client::TConnection& ioConnection, const std::string& iUser, const std::string& iPassword,
               const std::string& iDatabase, std::string* oError = nullptr) const;

  static int FreePort();
  // Writes the folder of an empty database that the server can load.
  static void MakeEmptyDatabase(const std::filesystem::path& iFolder, const std::string& iName);

private:
  void Launch();
  bool WaitReady();
  std::vector<std::string> FArguments;
  std::filesystem::path FFolder;
  std::filesystem::path FControlFile;
  std::filesystem::path FConsole;
  int FPort = 0;
  int FPid = -1;
  int FExit = -1;
};

// The default password of the built-in user Sys.
inline constexpr const char* kSysPassword = "mork";

}  // namespace zelq::e2e
