#pragma once
// The catalogue of the formula language's function items.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiShowVisualCommands);

std::vector<TCommandDeclaration> VisualCommands();

}  // namespace zelq::commands
