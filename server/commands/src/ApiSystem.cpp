#include "ApiSystem.h"

#include "zelq/runtime/ServerGlobals.h"

namespace zelq::commands {

TApiComment::TApiComment(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
}

void TApiComment::Run() {
  // The request itself is the point: being a read command it is logged when LogRead is on.
  Output().OK();
  TCommand::Run();
}

TApiShowIPs::TApiShowIPs(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnUID});
}

void TApiShowIPs::Run() {
  if (auto* server = runtime::MainServer())
    server->ShowIPs(*this);
  else
    Output().Error("Server not available.");
  TCommand::Run();
}

TApiShowSystem::TApiShowSystem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnUID});
}

void TApiShowSystem::Run() {
  if (auto* server = runtime::MainServer())
    server->ShowSystem(*this);
  else
    Output().Error("Server not available.");
  TCommand::Run();
}

TApiTest::TApiTest(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DO", pkString, {ppNeeded, ppUnique});
}

void TApiTest::Run() {
  // Answers whatever DO holds; it only proves that a write lock on the database can be had.
  Output().OK();
  TCommand::Run();
}

}  // namespace zelq::commands
