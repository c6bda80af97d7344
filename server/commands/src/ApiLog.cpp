/*
 * Passes the log commands to the main server, which is looked up for each command, and declares
 * their rows. Without a server the caller gets the kServerNotAvailable error.
 */
#include "ApiLog.h"

#include "zelq/base/ErrorTexts.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::commands {

void TApiEnableLog::Body() {
  if (auto* server = runtime::MainServerOf(*this))
    server->EnableLog(*this, true);
  else
    Output().Error(errors::kServerNotAvailable);
}

// Uses the same EnableLog method as TApiEnableLog; only the flag differs, false here.
void TApiDisableLog::Body() {
  if (auto* server = runtime::MainServerOf(*this))
    server->EnableLog(*this, false);
  else
    Output().Error(errors::kServerNotAvailable);
}

void TApiShowLog::Body() {
  if (auto* server = runtime::MainServerOf(*this))
    server->ShowLog(*this);
  else
    Output().Error(errors::kServerNotAvailable);
}

void TApiShowLogDirectory::Body() {
  if (auto* server = runtime::MainServerOf(*this))
    server->ShowLogDirectory(*this);
  else
    Output().Error(errors::kServerNotAvailable);
}

// The log words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> LogCommands() {
  // The rows list cnSys but not cnDatabase, so they are not tied to a database. The empty braces
  // stand for no parameters and must stay, or the later positional fields would shift.
  return {
      {"ENABLE LOG", "Log", kListed, dlWrite, ckSystem, {cnSys, cnUID}, {}, &MakeCommand<TApiEnableLog>, ueEnableLog},
      {"DISABLE LOG", "Log", kListed, dlWrite, ckSystem, {cnSys, cnUID}, {}, &MakeCommand<TApiDisableLog>, ueDisableLog},
      {"SHOW LOG", "Log", kListed, dlNone, ckSystem, {cnSys, cnUID}, {}, &MakeCommand<TApiShowLog>, ueShowLog},
      {"SHOW LOG DIRECTORY", "Log", kListed, dlNone, ckSystem, {cnSys, cnUID}, {}, &MakeCommand<TApiShowLogDirectory>, ueShowLogDirectory},
  };
}

}  // namespace zelq::commands
