#pragma once
// The life of the ZelqServer program: the objects of its one server, made in a fixed order
// on the main thread before anything serves and freed in the reverse order after serving
// has stopped (the program's main owns them; nothing reaches them through a global); the
// command line; and the modes in which the server runs.
#include <memory>
#include <string>
#include <vector>

#include "zelq/runtime/Log.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::runtime {

inline constexpr const char* kProductWord = "Calverin";
inline constexpr const char* kServerVersion = "3.9.1";

enum TServerMode { smWindow = 0, smProcess = 1, smService = 2 };

struct TServerCommandLine {
  bool ControlFileGiven = false;  // CONTROLFILE= was given (an empty value means no file)
  std::string ControlFile;
  bool StartServer = false;       // read by the window program only
  TServerMode ServerMode = smWindow;
  std::string ServiceName;
};

// Arguments without the program name. Double quotes are removed, then blanks at both ends;
// one leading "/" and then one leading "-" are dropped; names in any case; the last wins;
// unknown names are ignored.
TServerCommandLine ParseServerCommandLine(const std::vector<std::string>& iArguments);

// "/var/lib/CalverinServer" for root and services, else "$XDG_DATA_HOME/CalverinServer"
// (default "~/.local/share/CalverinServer").
std::string DefaultServerFolder(bool iSystemWide);

struct TServerGlobals {
  // Reads the command line (arguments without the program name), sets the process to the
  // classic locale, and makes the global log and the main server.
  explicit TServerGlobals(const std::vector<std::string>& iArguments);
  // Stops the server when it still serves.
  ~TServerGlobals();
  TServerGlobals(const TServerGlobals&) = delete;
  TServerGlobals& operator=(const TServerGlobals&) = delete;

  std::string ProductWord;
  std::string ServerFolder;
  std::string DefaultControlFile;
  std::string ControlFile;
  TServerCommandLine CommandLine;
  std::unique_ptr<TLog> GlobalLog;
  std::unique_ptr<TMainServer> MainServer;
};

}  // namespace zelq::runtime
