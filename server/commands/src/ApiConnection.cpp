#include "ApiConnection.h"

#include <chrono>
#include <thread>

namespace zelq::commands {

TApiAlive::TApiAlive(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
}

void TApiAlive::Run() {
  // The session check has already marked the session as used now.
  Output().OK();
  TCommand::Run();
}

TApiConnect::TApiConnect(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckConnect);
  SetNeeded({});
  AddParameter("DATABASE", pkString, {ppNeeded, ppUnique, ppUpper});
  AddParameter("PASSWORD", pkString, {ppNeeded, ppUnique});
  AddParameter("USER", pkString, {ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiConnect)

TApiDisconnect::TApiDisconnect(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckConnect);
  SetNeeded({cnUID});
}

ZELQ_PENDING_RUN(TApiDisconnect)

TApiPing::TApiPing(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({});
}

void TApiPing::Run() {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Output().OK();
  TCommand::Run();
}

TApiShowConnection::TApiShowConnection(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
}

ZELQ_PENDING_RUN(TApiShowConnection)

TApiShowConnections::TApiShowConnections(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DATABASE", pkString, {ppUnique, ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowConnections)

}  // namespace zelq::commands
