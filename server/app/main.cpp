// ZelqServer: the database server program.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/runtime/ServiceMode.h"

using namespace zelq;

namespace {

// Whether a window can be shown at all: a desktop session, or a Qt platform chosen by hand.
bool WindowPossible() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The window mode is a program of its own beside this one, so that this program, which
// serves windowless and as a service, never loads Qt. Returns only when it cannot be run.
void RunWindowProgram(char** argv) {
  if (!WindowPossible()) return;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const std::string program = (self.parent_path() / "ZelqServerWindow").string();
  if (::access(program.c_str(), X_OK) != 0) return;
  argv[0] = const_cast<char*>(program.c_str());
  ::execv(program.c_str(), argv);
  std::cerr << "ZelqServer: cannot run " << program << ": " << std::strerror(errno) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (runtime::ParseServerCommandLine(std::vector<std::string>(argv + 1, argv + argc)).ServerMode == runtime::smWindow)
    RunWindowProgram(argv);
  // Before any thread exists, so that every thread inherits the blocked stop signals.
  runtime::BlockStopSignals();
  runtime::KeepFreedHeap();
  try {
    commands::RegisterAllCommands();
    // The server's context makes roles, users and file permissions part of every database;
    // dimensions, tables and scripts join them before the first database is made.
    runtime::TServerGlobals globals(std::vector<std::string>(argv + 1, argv + argc));
    commands::RegisterDatabaseParts(globals.MainServer->Context());
    if (globals.CommandLine.ServerMode == runtime::smWindow)
      std::cerr << "No window can be shown (no desktop session, or ZelqServerWindow is not installed beside "
                   "ZelqServer); running as a process (start with /PROCESS or /SERVICE=<name> to say so).\n";
    return runtime::RunServerMode(*globals.MainServer, globals.CommandLine.ServerMode == runtime::smService);
  } catch (const std::exception& e) {
    std::cerr << "ZelqServer: " << e.what() << "\n";
    return 1;
  }
}
