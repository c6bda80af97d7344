#pragma once
// The script commands: stored scripts of a database and the catalogue of script functions.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCheckScript);
ZELQ_COMMAND(TApiCopyScript);
ZELQ_COMMAND(TApiCreateScript);
ZELQ_COMMAND(TApiDeleteScript);
ZELQ_COMMAND(TApiEditScript);
ZELQ_COMMAND(TApiEditScriptFields);
ZELQ_COMMAND(TApiGetScript);
ZELQ_COMMAND(TApiRunScript);
ZELQ_COMMAND(TApiSetScript);
ZELQ_COMMAND(TApiSetScriptRolePermission);
ZELQ_COMMAND(TApiSetScriptUserPermission);
ZELQ_COMMAND(TApiShowScript);
ZELQ_COMMAND(TApiShowScriptCommands);
ZELQ_COMMAND(TApiShowScriptFields);
ZELQ_COMMAND(TApiShowScriptRolePermissions);
ZELQ_COMMAND(TApiShowScriptUserPermissions);
ZELQ_COMMAND(TApiShowScripts);

std::vector<TCommandDeclaration> ScriptCommands();

}  // namespace zelq::commands
