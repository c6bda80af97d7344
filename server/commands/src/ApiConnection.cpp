#include "ApiConnection.h"

#include "zelq/access/Connection.h"
#include "zelq/runtime/RuntimeContext.h"

#include <chrono>

namespace zelq::commands {

void TApiAlive::Body() {
  // The session check has already marked the session as used now.
  Output().OK();
}

void TApiConnect::Body() { runtime::RuntimeContext(*this).Connections().Connect(*this); }

void TApiDisconnect::Body() {
  runtime::RuntimeContext(*this).Connections().DeleteConnection(UID());
  Output().OK();
  // The session is gone; its log record has no connection block.
  SetConnection(nullptr);
}

void TApiPing::Body() {
  // The pause is the listener's timer: a flood of PING holds no thread.
  SetReplyDelay(std::chrono::milliseconds(100));
  Output().OK();
}

void TApiShowConnection::Body() { runtime::RuntimeContext(*this).Connections().ShowConnection(*this); }

void TApiShowConnections::Body() { runtime::RuntimeContext(*this).Connections().ShowConnections(*this); }

// The connection words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> ConnectionCommands() {
  return {
      {"ALIVE", "Connection", kListed, dlNone, ckRead, {cnUID}, {}, &MakeCommand<TApiAlive>},
      {"CONNECT", "Connection", kListed, dlNone, ckConnect, {},
       {{"DATABASE", pkString, {ppNeeded, ppUnique, ppUpper}}, {"PASSWORD", pkString, {ppNeeded, ppUnique}},
        {"USER", pkString, {ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiConnect>},
      {"DISCONNECT", "Connection", kListed, dlNone, ckConnect, {cnUID}, {}, &MakeCommand<TApiDisconnect>},
      {"PING", "Connection", kListed, dlNone, ckRead, {}, {}, &MakeCommand<TApiPing>},
      {"SHOW CONNECTION", "Connection", kListed, dlNone, ckRead, {cnUID}, {}, &MakeCommand<TApiShowConnection>, ueShowConnection},
      {"SHOW CONNECTIONS", "Connection", kListed, dlNone, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"DATABASE", pkString, {ppUnique, ppUpper}}, {"FIND", pkString, {ppUnique, ppUpper}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowConnections>, ueShowConnections},
  };
}

}  // namespace zelq::commands
