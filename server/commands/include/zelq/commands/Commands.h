#pragma once
// Fills the command table with every command word of the server. Call once at start-up,
// before the first request.
namespace zelq::commands {

void RegisterAllCommands();

}  // namespace zelq::commands
