#include "ApiSystem.h"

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

ZELQ_PENDING_RUN(TApiShowIPs)

TApiShowSystem::TApiShowSystem(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnUID});
}

ZELQ_PENDING_RUN(TApiShowSystem)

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
