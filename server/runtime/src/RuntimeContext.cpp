#include "zelq/runtime/RuntimeContext.h"

#include <stdexcept>

#include "zelq/core/Command.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/PamLogon.h"
#include "zelq/runtime/User.h"

namespace zelq::runtime {

using namespace zelq::core;

TRuntimeContext::TRuntimeContext() {
  SetSessionDirectory(&FConnections);
  RegisterUserDatabaseParts(*this);
}

TRuntimeContext::~TRuntimeContext() {
  FPool.WaitIdle();
  SetSessionDirectory(nullptr);
  SetCommandLog(nullptr);
  ClearLists();
}

void TRuntimeContext::ConfigureSessions(const TMainServer& iServer) {
  FSettings.SetAutoDisconnect(iServer.AutoDisconnect());
  // Through the context, so that a log-on after the server object is gone finds no Sys.
  FSettings.CheckSysPassword = [this](const std::string& iPassword) {
    const TMainServer* server = FMainServer;
    return server && server->CheckSysPassword(iPassword);
  };
  FSettings.DomainLogon = std::make_shared<TPamLogon>(iServer.PAMService());
}

void TRuntimeContext::ResetLists() {
  Databases().Lock().Reset();
  FConnections.Reset();
}

void TRuntimeContext::ClearLists() {
  Databases().Clear();
  FConnections.Clear();
}

bool TRuntimeContext::LoadDatabase(const std::string& iDirectory, std::string& oError) {
  // The load reads its directory from a LOAD DATABASE input, as the command would.
  TCommand command(cfTCP);
  command.SetContext(this);
  command.Input().Add("LOAD DATABASE");
  command.Input().Add("DIRECTORY=" + iDirectory);
  try {
    if (Databases().LoadDatabase(command) && command.Success()) return true;
  } catch (const std::exception& e) {
    oError = std::string("Error: ") + e.what();
    return false;
  }
  std::string text;
  for (const auto& l : command.Output().Lines()) text += (text.empty() ? "" : "\r\n") + l;
  oError = text;
  return false;
}

int TRuntimeContext::LoadedDatabaseCount() { return static_cast<int>(Databases().Databases().size()); }

int TRuntimeContext::OpenSessionCount() { return FConnections.Count(); }

TRuntimeContext& RuntimeContext(const TCommand& iCommand) {
  auto* context = dynamic_cast<TRuntimeContext*>(&iCommand.Context());
  if (!context) throw std::logic_error("The command's server has no runtime.");
  return *context;
}

TMainServer* MainServerOf(const TCommand& iCommand) {
  return iCommand.HasContext() ? MainServerOf(iCommand.Context()) : nullptr;
}

TMainServer* MainServerOf(const TServerContext& iContext) {
  const auto* context = dynamic_cast<const TRuntimeContext*>(&iContext);
  return context ? context->MainServer() : nullptr;
}

}  // namespace zelq::runtime
