// ZelqServer: the database server program.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/runtime/ServiceMode.h"
#include "zelq/tables/TableList.h"

using namespace zelq;

int main(int argc, char** argv) {
  // Before any thread exists, so that every thread inherits the blocked stop signals.
  runtime::BlockStopSignals();
  try {
    commands::RegisterAllCommands();
    // The server's context makes roles, users and file permissions part of every database;
    // the dimensions and tables join them before the first database is made.
    runtime::TServerGlobals globals(std::vector<std::string>(argv + 1, argv + argc));
    dimensions::RegisterDimensionDatabasePart(globals.MainServer->Context());
    tables::RegisterTableDatabasePart(globals.MainServer->Context());
    if (globals.CommandLine.ServerMode == runtime::smWindow)
      std::cerr << "The window program is not available in this build; running as a process "
                   "(start with /PROCESS or /SERVICE=<name> to say so).\n";
    return runtime::RunServerMode(*globals.MainServer, globals.CommandLine.ServerMode == runtime::smService);
  } catch (const std::exception& e) {
    std::cerr << "ZelqServer: " << e.what() << "\n";
    return 1;
  }
}
