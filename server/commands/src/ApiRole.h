#pragma once
// The role commands: the roles of a database.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCreateRole);
ZELQ_COMMAND(TApiDeleteRole);
ZELQ_COMMAND(TApiEditRole);
ZELQ_COMMAND(TApiShowRole);
ZELQ_COMMAND(TApiShowRoles);
ZELQ_COMMAND(TApiCopyRole);

std::vector<TCommandDeclaration> RoleCommands();

}  // namespace zelq::commands
