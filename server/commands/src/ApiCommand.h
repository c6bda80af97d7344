#pragma once
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiShowCommand);
ZELQ_COMMAND(TApiShowCommands);

std::vector<TCommandDeclaration> CommandCommands();

}  // namespace zelq::commands
