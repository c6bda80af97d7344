#include "ApiConnection.h"

#include "zelq/runtime/Connection.h"

#include <chrono>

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

void TApiConnect::Run() {
  runtime::ConnectionList().Connect(*this);
  TCommand::Run();
}

TApiDisconnect::TApiDisconnect(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckConnect);
  SetNeeded({cnUID});
}

void TApiDisconnect::Run() {
  runtime::ConnectionList().DeleteConnection(UID());
  Output().OK();
  // The session is gone; its log record has no connection block.
  SetConnection(nullptr);
  TCommand::Run();
}

TApiPing::TApiPing(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({});
}

void TApiPing::Run() {
  // The pause is the listener's timer: a flood of PING holds no thread.
  SetReplyDelay(std::chrono::milliseconds(100));
  Output().OK();
  TCommand::Run();
}

TApiShowConnection::TApiShowConnection(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
}

void TApiShowConnection::Run() {
  runtime::ConnectionList().ShowConnection(*this);
  TCommand::Run();
}

TApiShowConnections::TApiShowConnections(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DATABASE", pkString, {ppUnique, ppUpper});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

void TApiShowConnections::Run() {
  runtime::ConnectionList().ShowConnections(*this);
  TCommand::Run();
}

}  // namespace zelq::commands
