#include "WindowCommand.h"

#include <exception>

#include "zelq/core/Command.h"
#include "zelq/core/CommandTable.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/Lock.h"
#include "zelq/core/ServerContext.h"

namespace zelq::window {

using namespace zelq::core;

namespace {
// The unexpected-error id of a window's command run.
constexpr core::TUnexpectedID kWindowCommandID = core::ueWindowCommand;
}  // namespace

TWindowCommandResult RunWindowCommand(TServerContext& iServer, const std::string& iCommand,
                                      const std::vector<std::string>& iParameters, const std::string& iDatabase) {
  TWindowCommandResult result;
  std::unique_ptr<TCommand> command = CreateCommand(iCommand, cfTCP);
  if (!command) {
    result.Output = {"Error: Unknown command.", "Command=" + iCommand};
    return result;
  }
  command->SetContext(&iServer);
  command->Input().Add(iCommand);
  for (const auto& line : iParameters) command->Input().Add(line);
  if (!iDatabase.empty()) {
    std::shared_ptr<TDatabase> database = iServer.Databases().FindDatabase(iDatabase);
    if (!database) {
      result.Found = false;
      return result;
    }
    command->SetDatabase(std::move(database));
  }
  try {
    if (command->LockDatabase()) {
      try {
        command->Run();
      } catch (const std::exception& e) {
        command->UnexpectedError(e.what(), kWindowCommandID);
      } catch (...) {
        command->UnexpectedError("Unknown exception.", kWindowCommandID);
      }
      command->UnlockDatabase();
    } else {
      // The database is being unloaded or the server stops: as silent as on the wire, but
      // a window has to say something.
      command->Output().Error("Database not available.");
    }
  } catch (const std::exception& e) {
    command->UnexpectedError(e.what(), kWindowCommandID);
  }
  result.Success = command->Success();
  result.Output = command->Output().Lines();
  return result;
}

std::vector<TDatabaseRow> ReadDatabaseRows(TServerContext& iServer) {
  std::vector<TDatabaseRow> rows;
  for (const auto& database : iServer.Databases().Databases()) {
    TReadGuard lock(database->Lock());
    if (!lock.Entered()) continue;  // unloaded meanwhile
    rows.push_back({database->Name(), database->Directory(), DateTimeToText(database->Saved())});
  }
  return rows;
}

}  // namespace zelq::window
