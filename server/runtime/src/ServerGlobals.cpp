#include "zelq/runtime/ServerGlobals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <locale>

#include "zelq/core/CommandServices.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/ServerLists.h"

namespace zelq::runtime {

using namespace zelq::core;

namespace {
std::unique_ptr<TServerGlobals> GGlobals;
}  // namespace

TServerCommandLine ParseServerCommandLine(const std::vector<std::string>& iArguments) {
  TServerCommandLine r;
  for (const auto& argument : iArguments) {
    std::string a;
    for (char c : argument)
      if (c != '"') a += c;
    a = Trim(a);
    if (a.empty()) continue;
    if (a[0] == '/') a.erase(0, 1);
    if (!a.empty() && a[0] == '-') a.erase(0, 1);
    std::string name, value;
    SplitNameValue(a, name, value);
    name = UpperTrim(name);
    value = Trim(value);
    if (name == "CONTROLFILE") {
      r.ControlFileGiven = true;
      r.ControlFile = value;
    } else if (name == "START") {
      r.StartServer = true;
    } else if (name == "PROCESS" || name == "SERVICE") {
      r.ServiceName = value;
      r.ServerMode = value.empty() ? smProcess : smService;
    }
  }
  return r;
}

std::string DefaultServerFolder(bool iSystemWide) {
  const std::string folder = std::string(kProductWord) + "Server";
  if (iSystemWide) return "/var/lib/" + folder;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/" + folder;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/" + folder;
}

void InitServerGlobals(const std::vector<std::string>& iArguments) {
  auto g = std::make_unique<TServerGlobals>();
  g->ProductWord = kProductWord;
  // The folder depends on the mode (a service keeps its state system-wide), so the command
  // line is read first.
  g->CommandLine = ParseServerCommandLine(iArguments);
  g->ServerFolder = DefaultServerFolder(::geteuid() == 0 || g->CommandLine.ServerMode == smService);
  g->DefaultControlFile = g->ServerFolder + "/Control.txt";
  g->ControlFile = g->CommandLine.ControlFileGiven ? g->CommandLine.ControlFile : g->DefaultControlFile;
  // Only the default control file lives there, so a server given its own file leaves the
  // machine's folders alone. One level only; a failure shows when the file is written.
  if (!g->CommandLine.ControlFileGiven) ::mkdir(g->ServerFolder.c_str(), 0700);
  // Backups go below the folder of the control file in use (the server folder by default).
  const auto slash = g->ControlFile.rfind('/');
  SetServerFolder(g->ControlFile.empty() ? g->ServerFolder
                  : slash == std::string::npos ? std::string(".") : g->ControlFile.substr(0, slash + 1));
  g->GlobalLog = std::make_unique<TLog>();
  // Nothing the server reads or writes may depend on the machine's locale.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  g->MainServer = std::make_unique<TMainServer>(g->ControlFile, g->GlobalLog.get());
  g->GlobalLog->SetSettings(g->MainServer.get());
  g->CommandLog = std::make_unique<TServerCommandLog>(*g->MainServer, *g->GlobalLog);
  SetCommandLog(g->CommandLog.get());
  GGlobals = std::move(g);
  CreateServerLists();
}

void FreeServerGlobals() {
  if (!GGlobals) return;
  if (GGlobals->MainServer && GGlobals->MainServer->Active()) GGlobals->MainServer->Stop();
  FreeServerLists();
  SetCommandLog(nullptr);
  GGlobals->CommandLog.reset();
  GGlobals->MainServer.reset();
  GGlobals->GlobalLog.reset();
  GGlobals.reset();
}

TServerGlobals* ServerGlobals() { return GGlobals.get(); }
TMainServer* MainServer() { return GGlobals ? GGlobals->MainServer.get() : nullptr; }
TLog* GlobalLog() { return GGlobals ? GGlobals->GlobalLog.get() : nullptr; }

}  // namespace zelq::runtime
