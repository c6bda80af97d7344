#pragma once
// The distribution commands: weighted item lists of a dimension, used to spread values.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiClearDistribution);
ZELQ_COMMAND(TApiCopyDistribution);
ZELQ_COMMAND(TApiCreateDistribution);
ZELQ_COMMAND(TApiDeleteDistribution);
ZELQ_COMMAND(TApiEditDistribution);
ZELQ_COMMAND(TApiExportDistribution);
ZELQ_COMMAND(TApiImportDistribution);
ZELQ_COMMAND(TApiSetDistributionItems);
ZELQ_COMMAND(TApiShowDistribution);
ZELQ_COMMAND(TApiShowDistributionItems);
ZELQ_COMMAND(TApiShowDistributions);

std::vector<TCommandDeclaration> DistributionCommands();

}  // namespace zelq::commands
