#pragma once
// The tree commands: trees of sums over the items of a dimension.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiClearTree);
ZELQ_COMMAND(TApiConsolidateTree);
ZELQ_COMMAND(TApiCopyTree);
ZELQ_COMMAND(TApiCreateTree);
ZELQ_COMMAND(TApiDeleteTree);
ZELQ_COMMAND(TApiEditTree);
ZELQ_COMMAND(TApiExportTree);
ZELQ_COMMAND(TApiImportTree);
ZELQ_COMMAND(TApiSetTreeItems);
ZELQ_COMMAND(TApiShowTree);
ZELQ_COMMAND(TApiShowTreeItems);
ZELQ_COMMAND(TApiShowTreeSumItems);
ZELQ_COMMAND(TApiShowTrees);

std::vector<TCommandDeclaration> TreeCommands();

}  // namespace zelq::commands
