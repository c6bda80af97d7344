#include "zelq/runtime/RuntimeContext.h"

#include <stdexcept>

#include "zelq/access/PamLogon.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/RequestRunner.h"

namespace zelq::runtime {

using namespace zelq::core;

TRuntimeContext::TRuntimeContext() = default;

TRuntimeContext::~TRuntimeContext() {
  FPool.WaitIdle();
  SetSessionDirectory(nullptr);
  SetCommandLog(nullptr);
  ClearLists();
}

void TRuntimeContext::ConfigureSessions(const TMainServer& iServer) {
  access::TSessionSettings& settings = SessionSettings();
  settings.SetAutoDisconnect(iServer.AutoDisconnect());
  // Through the context, so that a log-on after the server object is gone finds no Sys.
  settings.CheckSysPassword = [this](const std::string& iPassword) {
    const TMainServer* server = FMainServer;
    return server && server->CheckSysPassword(iPassword);
  };
  settings.DomainLogon = std::make_shared<access::TPamLogon>(iServer.PAMService());
}

std::uint64_t TRunStops::Add(std::function<void()> iStop) {
  std::lock_guard guard(FMutex);
  if (FStopping) iStop();
  FRuns.emplace(++FNext, std::move(iStop));
  return FNext;
}

void TRunStops::Remove(std::uint64_t iRun) {
  std::lock_guard guard(FMutex);
  FRuns.erase(iRun);
}

void TRunStops::StopAll() {
  std::lock_guard guard(FMutex);
  FStopping = true;
  for (auto& [run, stop] : FRuns) stop();
}

void TRunStops::Reset() {
  std::lock_guard guard(FMutex);
  FStopping = false;
}

bool TRunStops::Stopping() const {
  std::lock_guard guard(FMutex);
  return FStopping;
}

void TRuntimeContext::ResetLists() {
  FRuns.Reset();
  Databases().Lock().Reset();
  Connections().Reset();
}

void TRuntimeContext::ClearLists() {
  Databases().Clear();
  Connections().Clear();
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
    oError = errors::ErrorLine(e.what());
    return false;
  }
  std::string text;
  for (const auto& l : command.Output().Lines()) text += (text.empty() ? "" : "\r\n") + l;
  oError = text;
  return false;
}

int TRuntimeContext::LoadedDatabaseCount() { return static_cast<int>(Databases().Databases().size()); }

bool TRuntimeContext::RunRequest(std::vector<std::string>&& iLines, const std::string& iClientIP,
                                 const std::string& iServerIP, int iServerPort, TCommandFormat iFormat,
                                 std::unique_ptr<TCommand>& oCommand) {
  return ExecuteRequest(*this, std::move(iLines), iClientIP, iServerIP, iServerPort, iFormat,
                        iFormat == cfJSON ? kHTTPIDs : kTCPIDs, oCommand);
}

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
