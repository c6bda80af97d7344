#pragma once
// The subtable commands: named filters over the items of a table.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiClearSubtable);
ZELQ_COMMAND(TApiCopySubtable);
ZELQ_COMMAND(TApiCreateSubtable);
ZELQ_COMMAND(TApiDeleteSubtable);
ZELQ_COMMAND(TApiEditSubtable);
ZELQ_COMMAND(TApiSetSubtableItems);
ZELQ_COMMAND(TApiShowSubtable);
ZELQ_COMMAND(TApiShowSubtableItems);
ZELQ_COMMAND(TApiShowSubtables);

std::vector<TCommandDeclaration> SubtableCommands();

}  // namespace zelq::commands
