#pragma once
// The user commands: the users of a database and their passwords.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCreateUser);
ZELQ_COMMAND(TApiDeleteUser);
ZELQ_COMMAND(TApiEditPassword);
ZELQ_COMMAND(TApiEditUser);
ZELQ_COMMAND(TApiEditUserPassword);
ZELQ_COMMAND(TApiShowUser);
ZELQ_COMMAND(TApiShowUsers);
ZELQ_COMMAND(TApiShowUserHistrory);
ZELQ_COMMAND(TApiCopyUser);

std::vector<TCommandDeclaration> UserCommands();

}  // namespace zelq::commands
