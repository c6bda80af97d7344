#pragma once
// Fills the command table with every command word of the server. Call once at start-up,
// before the first request.
namespace zelq::core {
class TServerContext;
}

namespace zelq::commands {

void RegisterAllCommands();

// Makes dimensions, tables and scripts part of every database of iContext's server (roles,
// users and file permissions are so from the start). Call before the first database is made.
void RegisterDatabaseParts(core::TServerContext& iContext);

}  // namespace zelq::commands
