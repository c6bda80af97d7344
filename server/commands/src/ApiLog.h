#pragma once
// The log commands: the server's global log switch and its settings.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiEnableLog);
ZELQ_COMMAND(TApiDisableLog);
ZELQ_COMMAND(TApiShowLog);
ZELQ_COMMAND(TApiShowLogDirectory);

std::vector<TCommandDeclaration> LogCommands();

}  // namespace zelq::commands
