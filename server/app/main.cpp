// ZelqServer: the database server program.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/runtime/ServiceMode.h"
#include "zelq/runtime/User.h"

using namespace zelq;

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread inherits the blocked stop signals.
  runtime::BlockStopSignals();
  try {
    commands::RegisterAllCommands();
    // Roles, users and file permissions in every database; before the first one is made.
    runtime::RegisterUserDatabaseParts();
    dimensions::RegisterDimensionDatabasePart();
    runtime::InitServerGlobals(std::vector<std::string>(argv + 1, argv + argc));
    const runtime::TServerGlobals& globals = *runtime::ServerGlobals();
    if (globals.CommandLine.ServerMode == runtime::smWindow)
      std::cerr << "The window program is not available in this build; running as a process "
                   "(start with /PROCESS or /SERVICE=<name> to say so).\n";
    const int code = runtime::RunServerMode(globals.CommandLine.ServerMode == runtime::smService);
    runtime::FreeServerGlobals();
    return code;
  } catch (const std::exception& e) {
    std::cerr << "ZelqServer: " << e.what() << "\n";
    runtime::FreeServerGlobals();
    return 1;
  }
}
