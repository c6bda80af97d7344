#pragma once
// The link commands: links that carry values from one table into another.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCreateLink);
ZELQ_COMMAND(TApiDeleteLink);
ZELQ_COMMAND(TApiEditLink);
ZELQ_COMMAND(TApiShowLink);
ZELQ_COMMAND(TApiShowLinkFields);
ZELQ_COMMAND(TApiShowLinks);

std::vector<TCommandDeclaration> LinkCommands();

}  // namespace zelq::commands
