// The bodies of the commands that tell about the running server and switch its log.
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <thread>

#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/MainServer.h"

namespace zelq::runtime {

using namespace zelq::core;

namespace {

std::string SystemText() {
  utsname u{};
  if (::uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

// The resident set of this process in bytes; 0 when the platform does not say.
std::uint64_t ResidentBytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) {
      std::int64_t kib = 0;
      if (TryTextToInt64(Trim(ReplaceText(line.substr(6), "kB", "")), kib) && kib > 0)
        return static_cast<std::uint64_t>(kib) * 1024;
    }
  return 0;
}

std::string DateTimeText(std::chrono::system_clock::time_point iTime) {
  if (iTime.time_since_epoch().count() == 0) return "";
  const std::time_t t = std::chrono::system_clock::to_time_t(iTime);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace

void TMainServer::EnableLog(TCommand& iCommand, bool iEnable) {
  try {
    if (FGlobalLog) FGlobalLog->SetActive(iEnable);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iEnable ? core::ueEnableLog : core::ueDisableLog);
  }
}

void TMainServer::ShowLog(TCommand& iCommand) {
  try {
    static const std::pair<const char*, TCommandKind> kKinds[] = {
        {"Connect", ckConnect}, {"File", ckFile}, {"Read", ckRead}, {"System", ckSystem}, {"Write", ckWrite}};
    const TCommandKinds kinds = Log();
    static constexpr TReplySchema kSchema({{"Kind", fkString}, {"Log", fkBoolean}});
    auto records = iCommand.Records(kSchema);
    for (const auto& [text, kind] : kKinds) records.Add(text, kinds.Has(kind));
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowLog);
  }
}

void TMainServer::ShowLogDirectory(TCommand& iCommand) {
  try {
    static constexpr TReplySchema kSchema({{"Directory", fkString}});
    auto records = iCommand.Records(kSchema);
    records.Add(FLogDirectory);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowLogDirectory);
  }
}

void TMainServer::ShowIPs(TCommand& iCommand) {
  static constexpr TReplySchema kSchema(
      {{"Protocol", fkString}, {"Version", fkString}, {"IP", fkString}, {"Port", fkInteger}});
  auto records = iCommand.Records(kSchema);
  const auto write = [&](const char* iProtocol, const std::vector<TBinding>& iBindings) {
    for (const auto& b : iBindings) records.Add(iProtocol, IPVersionText(b.IP.Version), b.IP.Address, b.Port);
  };
  if (FTCPServer->Active()) write("TCP/IP", FTCPServer->Bindings());
  if (FJSONServer->Active()) write("JSON", FJSONServer->Bindings());
  records.Finish();
  iCommand.Output().OK();
}

void TMainServer::ShowSystem(TCommand& iCommand) {
  const std::uint64_t bytes = ResidentBytes();
  const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  static constexpr TReplySchema kSchema({{"Server", fkString},
                                         {"Version", fkString},
                                         {"Databases", fkInteger},
                                         {"DatabaseVersion", fkInteger},
                                         {"LogEnabled", fkBoolean},
                                         {"Connections", fkInteger},
                                         {"AutoDisconnect", fkInteger},
                                         {"TCP/IP", fkBoolean},
                                         {"JSON", fkBoolean},
                                         {"Started", fkString},
                                         {"System", fkString},
                                         {"CPUs", fkInteger},
                                         {"UsedMemory", fkString}});
  auto records = iCommand.Records(kSchema);
  records.Add("Calverin", "3.9.1", FContext->LoadedDatabaseCount(), 11, FGlobalLog && FGlobalLog->Active(),
              FContext->OpenSessionCount(), FAutoDisconnect, FTCPServer->Active(), FJSONServer->Active(),
              DateTimeText(Started()), SystemText(),
              static_cast<std::int32_t>(cpus > 0 ? cpus : std::thread::hardware_concurrency()),
              std::to_string(static_cast<std::uint64_t>(std::llround(static_cast<double>(bytes) / 1000.0))) + " KB");
  records.Finish();
  iCommand.Output().OK();
}

}  // namespace zelq::runtime
