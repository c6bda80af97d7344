#include "ApiCommand.h"

namespace zelq::commands {

void TApiShowCommand::Body() {
  ShowCommandParameters(*this);
}

void TApiShowCommands::Body() {
  ShowCommandList(*this);
}

// The command words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> CommandCommands() {
  return {
      {"SHOW COMMAND", "Command", kListed, dlNone, ckRead, {cnUID},
       {{"COMMAND", pkString, {ppBrackets, ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowCommand>, ueShowCommand},
      {"SHOW COMMANDS", "Command", kListed, dlNone, ckRead, {cnUID}, {}, &MakeCommand<TApiShowCommands>, ueShowCommands},
  };
}

}  // namespace zelq::commands
