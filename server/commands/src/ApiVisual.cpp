#include "ApiVisual.h"

namespace zelq::commands {

TApiShowVisualCommands::TApiShowVisualCommands(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
  AddParameter("FILTER", pkString, {ppBrackets, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowVisualCommands)

}  // namespace zelq::commands
