/*
 * Keeps the process-wide database and connection lists in step with the life of the server: set
 * up, reset, cleared and unhooked. ConfigureSessions carries the settings of a TMainServer into
 * the shared session settings, and LoadServerDatabase loads a database through the same path as a
 * typed command.
 */
#include "zelq/runtime/ServerLists.h"

#include "zelq/core/Command.h"
#include "zelq/core/CommandServices.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/runtime/Connection.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/PamLogon.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/runtime/SessionSettings.h"

namespace zelq::runtime {

using namespace zelq::core;

void CreateServerLists() {
  DatabaseList();
  SetSessionDirectory(&ConnectionList());
}

void FreeServerLists() {
  // The session directory is unhooked first, so that it does not lead to the connection list while
  // that is being emptied.
  SetSessionDirectory(nullptr);
  ClearServerLists();
}

void ConfigureSessions(const TMainServer& iServer) {
  TSessionSettings& settings = SessionSettings();
  settings.SetAutoDisconnect(iServer.AutoDisconnect());
  // Through the accessor, so that a log-on after the server object is gone finds no Sys.
  settings.CheckSysPassword = [](const std::string& iPassword) {
    const TMainServer* server = MainServer();
    return server && server->CheckSysPassword(iPassword);
  };
  settings.DomainLogon = std::make_shared<TPamLogon>(iServer.PAMService());
}

void ResetServerLists() {
  DatabaseList().Lock().Reset();
  ConnectionList().Reset();
}

void ClearServerLists() {
  DatabaseList().Clear();
  ConnectionList().Clear();
}

bool LoadServerDatabase(const std::string& iDirectory, std::string& oError) {
  // The load reads its directory from a LOAD DATABASE input, as the command would.
  TCommand command(cfTCP);
  command.Input().Add("LOAD DATABASE");
  command.Input().Add("DIRECTORY=" + iDirectory);
  try {
    // A load that returns true on a command without success still counts as failed and goes on to
    // the output lines.
    if (DatabaseList().LoadDatabase(command) && command.Success()) return true;
  } catch (const std::exception& e) {
    oError = std::string("Error: ") + e.what();
    return false;
  }
  std::string text;
  // Lines are joined without a leading break: "a" and "b" give "a\r\nb".
  for (const auto& l : command.Output().Lines()) text += (text.empty() ? "" : "\r\n") + l;
  oError = text;
  return false;
}

int LoadedDatabaseCount() { return static_cast<int>(DatabaseList().Databases().size()); }

int OpenSessionCount() { return ConnectionList().Count(); }

}  // namespace zelq::runtime
