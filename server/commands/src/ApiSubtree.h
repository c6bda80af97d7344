#pragma once
// The subtree commands: parts cut out of a tree.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiClearSubtree);
ZELQ_COMMAND(TApiCopySubtree);
ZELQ_COMMAND(TApiCreateSubtree);
ZELQ_COMMAND(TApiDeleteSubtree);
ZELQ_COMMAND(TApiEditSubtree);
ZELQ_COMMAND(TApiSetSubtreeItems);
ZELQ_COMMAND(TApiShowSubtree);
ZELQ_COMMAND(TApiShowSubtreeItems);
ZELQ_COMMAND(TApiShowSubtrees);

std::vector<TCommandDeclaration> SubtreeCommands();

}  // namespace zelq::commands
