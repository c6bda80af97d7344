#pragma once
// The database commands: load, create, save, copy, show and unload databases, their offset and saving switch.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCopyDatabaseDirectory);
ZELQ_COMMAND(TApiCreateDatabase);
ZELQ_COMMAND(TApiDisableSaveDatabase);
ZELQ_COMMAND(TApiEnableSaveDatabase);
ZELQ_COMMAND(TApiLoadDatabase);
ZELQ_COMMAND(TApiReloadDatabase);
ZELQ_COMMAND(TApiSaveDatabase);
ZELQ_COMMAND(TApiSaveDatabases);
ZELQ_COMMAND(TApiSetOffset);
ZELQ_COMMAND(TApiShowDatabase);
ZELQ_COMMAND(TApiShowDatabaseTree);
ZELQ_COMMAND(TApiShowDatabases);
ZELQ_COMMAND(TApiUnloadDatabase);
ZELQ_COMMAND(TApiUnloadDatabases);

std::vector<TCommandDeclaration> DatabaseCommands();

}  // namespace zelq::commands
