#include "ApiVisual.h"

#include "zelq/formulas/VisualKinds.h"

namespace zelq::commands {

void TApiShowVisualCommands::Body() { formulas::ShowVisualCommands(*this); }

// The visual words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> VisualCommands() {
  return {
      {"SHOW VISUAL COMMANDS", "Visual", kListed, dlNone, ckRead, {cnUID},
       {{"FILTER", pkString, {ppBrackets, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowVisualCommands>},
  };
}

}  // namespace zelq::commands
