#include "ApiSystem.h"

#include "zelq/base/ErrorTexts.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::commands {

void TApiComment::Body() {
  // The request itself is the point: being a read command it is logged when LogRead is on.
  Output().OK();
}

void TApiShowIPs::Body() {
  if (auto* server = runtime::MainServerOf(*this))
    server->ShowIPs(*this);
  else
    Output().Error(errors::kServerNotAvailable);
}

void TApiShowSystem::Body() {
  if (auto* server = runtime::MainServerOf(*this))
    server->ShowSystem(*this);
  else
    Output().Error(errors::kServerNotAvailable);
}

void TApiTest::Body() {
  // Answers whatever DO holds; it only proves that a write lock on the database can be had.
  Output().OK();
}

// The system words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> SystemCommands() {
  return {
      {"COMMENT", "System", kListed, dlNone, ckRead, {cnUID}, {}, &MakeCommand<TApiComment>},
      {"SHOW IPS", "System", kListed, dlNone, ckRead, {cnAdmin, cnUID}, {}, &MakeCommand<TApiShowIPs>},
      {"SHOW SYSTEM", "System", kListed, dlNone, ckRead, {cnAdmin, cnUID}, {}, &MakeCommand<TApiShowSystem>},
      {"TEST", "", kUnlisted, dlWrite, ckSystem, {cnDatabase, cnUID}, {{"DO", pkString, {ppNeeded, ppUnique}}},
       &MakeCommand<TApiTest>},
  };
}

}  // namespace zelq::commands
