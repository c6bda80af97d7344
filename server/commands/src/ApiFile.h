#pragma once
// The file repository commands: the plain files below a database's Files folder.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCheckFile);
ZELQ_COMMAND(TApiCreateDirectory);
ZELQ_COMMAND(TApiDeleteFile);
ZELQ_COMMAND(TApiGetFile);
ZELQ_COMMAND(TApiMoveFile);
ZELQ_COMMAND(TApiRenameFile);
ZELQ_COMMAND(TApiSetFile);
ZELQ_COMMAND(TApiSetFilePermission);
ZELQ_COMMAND(TApiShowFile);
ZELQ_COMMAND(TApiShowFiles);
ZELQ_COMMAND(TApiShowFilePermission);

std::vector<TCommandDeclaration> FileCommands();

}  // namespace zelq::commands
