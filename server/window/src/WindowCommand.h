#pragma once
// The database commands of the server's windows (CREATE, LOAD, SAVE, RELOAD and UNLOAD
// DATABASE) run through the same command objects as network requests, but without a
// session, rights or parameter checks: the person at the server's window is its operator.
// The command holds the database lock it declares, exactly as on the listeners.
//
// Threads: any thread but the user-interface thread (a command may wait for a database's
// lock as long as a running request holds it).
#include <string>
#include <vector>

namespace zelq::core {
class TServerContext;
}

namespace zelq::window {

struct TWindowCommandResult {
  bool Found = true;     // false when the named database was no longer loaded: nothing ran
  bool Success = false;  // the first output line is "OK"
  std::vector<std::string> Output;
};

// iParameters are NAME=VALUE lines, already in the canonical form the check would make;
// iDatabase selects a database of iServer by its name (none when empty).
TWindowCommandResult RunWindowCommand(core::TServerContext& iServer, const std::string& iCommand,
                                      const std::vector<std::string>& iParameters, const std::string& iDatabase = {});

// One row of "Active Databases", read under the database's own lock.
struct TDatabaseRow {
  std::string Name;
  std::string Directory;
  std::string Saved;  // "YYYY-MM-DD HH:NN:SS", local time
};
std::vector<TDatabaseRow> ReadDatabaseRows(core::TServerContext& iServer);

}  // namespace zelq::window
