#include "ApiCommand.h"

namespace zelq::commands {

TApiShowCommand::TApiShowCommand(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
  AddParameter("COMMAND", pkString, {ppBrackets, ppNeeded, ppUpper});
}

void TApiShowCommand::Run() {
  ShowCommandParameters(*this);
  TCommand::Run();
}

TApiShowCommands::TApiShowCommands(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
}

void TApiShowCommands::Run() {
  ShowCommandList(*this);
  TCommand::Run();
}

}  // namespace zelq::commands
