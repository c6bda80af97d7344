#include "zelq/runtime/ServerGlobals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <locale>

#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::runtime {

using namespace zelq::core;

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

TServerGlobals::TServerGlobals(const std::vector<std::string>& iArguments) {
  ProductWord = kProductWord;
  // The folder depends on the mode (a service keeps its state system-wide), so the command
  // line is read first.
  CommandLine = ParseServerCommandLine(iArguments);
  ServerFolder = DefaultServerFolder(::geteuid() == 0 || CommandLine.ServerMode == smService);
  DefaultControlFile = ServerFolder + "/Control.txt";
  ControlFile = CommandLine.ControlFileGiven ? CommandLine.ControlFile : DefaultControlFile;
  // Only the default control file lives there, so a server given its own file leaves the
  // machine's folders alone. One level only; a failure shows when the file is written.
  if (!CommandLine.ControlFileGiven) ::mkdir(ServerFolder.c_str(), 0700);
  GlobalLog = std::make_unique<TLog>();
  // Nothing the server reads or writes may depend on the machine's locale.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  MainServer = std::make_unique<TMainServer>(ControlFile, GlobalLog.get());
  GlobalLog->SetSettings(MainServer.get());
  // Backups go below the folder of the control file in use (the server folder by default).
  const auto slash = ControlFile.rfind('/');
  MainServer->Context().SetServerFolder(ControlFile.empty()          ? ServerFolder
                                        : slash == std::string::npos ? std::string(".")
                                                                     : ControlFile.substr(0, slash + 1));
}

TServerGlobals::~TServerGlobals() {
  if (MainServer && MainServer->Active()) MainServer->Stop();
  MainServer.reset();
  GlobalLog.reset();
}

}  // namespace zelq::runtime
