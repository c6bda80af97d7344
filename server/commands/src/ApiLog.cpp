#include "ApiLog.h"

#include "zelq/runtime/ServerGlobals.h"

namespace zelq::commands {

TApiEnableLog::TApiEnableLog(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

void TApiEnableLog::Run() {
  if (auto* server = runtime::MainServer())
    server->EnableLog(*this, true);
  else
    Output().Error("Server not available.");
  TCommand::Run();
}

TApiDisableLog::TApiDisableLog(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

void TApiDisableLog::Run() {
  if (auto* server = runtime::MainServer())
    server->EnableLog(*this, false);
  else
    Output().Error("Server not available.");
  TCommand::Run();
}

TApiShowLog::TApiShowLog(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

void TApiShowLog::Run() {
  if (auto* server = runtime::MainServer())
    server->ShowLog(*this);
  else
    Output().Error("Server not available.");
  TCommand::Run();
}

TApiShowLogDirectory::TApiShowLogDirectory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

void TApiShowLogDirectory::Run() {
  if (auto* server = runtime::MainServer())
    server->ShowLogDirectory(*this);
  else
    Output().Error("Server not available.");
  TCommand::Run();
}

}  // namespace zelq::commands
