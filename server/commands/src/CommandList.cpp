#include "zelq/commands/Commands.h"

#include "ApiCommand.h"
#include "ApiConnection.h"

namespace zelq::commands {

// Every command word in the order SHOW COMMANDS lists them; the unlisted ones come last.
void RegisterAllCommands() {
  RegisterCommands({
      {"SHOW COMMAND", "Command", true, &MakeCommand<TApiShowCommand>},
      {"SHOW COMMANDS", "Command", true, &MakeCommand<TApiShowCommands>},
      {"ALIVE", "Connection", true, &MakeCommand<TApiAlive>},
      {"CONNECT", "Connection", true, &MakeCommand<TApiConnect>},
      {"DISCONNECT", "Connection", true, &MakeCommand<TApiDisconnect>},
      {"PING", "Connection", true, &MakeCommand<TApiPing>},
      {"SHOW CONNECTION", "Connection", true, &MakeCommand<TApiShowConnection>},
      {"SHOW CONNECTIONS", "Connection", true, &MakeCommand<TApiShowConnections>},
  });
}

}  // namespace zelq::commands
