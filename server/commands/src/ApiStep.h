#pragma once
// The step commands: the ordered steps of a calculation, their filters and formula graphs.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCopyStep);
ZELQ_COMMAND(TApiCreateStep);
ZELQ_COMMAND(TApiDeleteStep);
ZELQ_COMMAND(TApiEditStep);
ZELQ_COMMAND(TApiMoveStep);
ZELQ_COMMAND(TApiSetStepFilters);
ZELQ_COMMAND(TApiSetStepVisual);
ZELQ_COMMAND(TApiShowStep);
ZELQ_COMMAND(TApiShowStepFilters);
ZELQ_COMMAND(TApiShowStepVisual);
ZELQ_COMMAND(TApiShowSteps);

std::vector<TCommandDeclaration> StepCommands();

}  // namespace zelq::commands
