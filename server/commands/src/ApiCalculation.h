#pragma once
// The calculation commands: calculations of a database, their filter dimensions and run permissions.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCopyCalculation);
ZELQ_COMMAND(TApiCreateCalculation);
ZELQ_COMMAND(TApiDeleteCalculation);
ZELQ_COMMAND(TApiEditCalculation);
ZELQ_COMMAND(TApiRunCalculation);
ZELQ_COMMAND(TApiSetCalculationDimensions);
ZELQ_COMMAND(TApiSetCalculationRolePermission);
ZELQ_COMMAND(TApiSetCalculationUserPermission);
ZELQ_COMMAND(TApiShowCalculation);
ZELQ_COMMAND(TApiShowCalculationDimensions);
ZELQ_COMMAND(TApiShowCalculationRolePermissions);
ZELQ_COMMAND(TApiShowCalculationUserPermissions);
ZELQ_COMMAND(TApiShowCalculations);

std::vector<TCommandDeclaration> CalculationCommands();

}  // namespace zelq::commands
