#include "ApiVisual.h"

namespace zelq::commands {

ZELQ_PENDING_BODY(TApiShowVisualCommands)

// The visual words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> VisualCommands() {
  return {
      {"SHOW VISUAL COMMANDS", "Visual", kListed, dlNone, ckRead, {cnUID},
       {{"FILTER", pkString, {ppBrackets, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowVisualCommands>},
  };
}

}  // namespace zelq::commands
