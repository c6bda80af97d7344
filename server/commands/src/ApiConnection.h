#pragma once
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiAlive);
ZELQ_COMMAND(TApiConnect);
ZELQ_COMMAND(TApiDisconnect);
ZELQ_COMMAND(TApiPing);
ZELQ_COMMAND(TApiShowConnection);
ZELQ_COMMAND(TApiShowConnections);

std::vector<TCommandDeclaration> ConnectionCommands();

}  // namespace zelq::commands
