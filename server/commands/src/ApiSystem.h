#pragma once
// The system commands: what the running server tells about itself, and the two commands that only answer.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiComment);
ZELQ_COMMAND(TApiShowIPs);
ZELQ_COMMAND(TApiShowSystem);
ZELQ_COMMAND(TApiTest);

std::vector<TCommandDeclaration> SystemCommands();

}  // namespace zelq::commands
