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
    iCommand.WriteFields(2);
    iCommand.WriteField("Kind", fkString);
    iCommand.WriteField("Log", fkBoolean);
    iCommand.InitRecords();
    for (const auto& [text, kind] : kKinds) {
      iCommand.WriteString(text);
      iCommand.WriteBoolean(kinds.Has(kind));
    }
    iCommand.WriteRecords(5);
    iCommand.Statistic().Value("Records", std::int32_t{5});
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowLog);
  }
}

void TMainServer::ShowLogDirectory(TCommand& iCommand) {
  try {
    iCommand.WriteFields(1);
    iCommand.WriteField("Directory", fkString);
    iCommand.InitRecords();
    iCommand.WriteString(FLogDirectory);
    iCommand.WriteRecords(1);
    iCommand.Statistic().Value("Records", std::int32_t{1});
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowLogDirectory);
  }
}

void TMainServer::ShowIPs(TCommand& iCommand) {
  iCommand.WriteFields(4);
  iCommand.WriteField("Protocol", fkString);
  iCommand.WriteField("Version", fkString);
  iCommand.WriteField("IP", fkString);
  iCommand.WriteField("Port", fkInteger);
  iCommand.InitRecords();
  std::int32_t count = 0;
  const auto write = [&](const char* iProtocol, const std::vector<TBinding>& iBindings) {
    for (const auto& b : iBindings) {
      iCommand.WriteString(iProtocol);
      iCommand.WriteString(IPVersionText(b.IP.Version));
      iCommand.WriteString(b.IP.Address);
      iCommand.WriteInteger(b.Port);
      ++count;
    }
  };
  if (FTCPServer->Active()) write("TCP/IP", FTCPServer->Bindings());
  if (FJSONServer->Active()) write("JSON", FJSONServer->Bindings());
  iCommand.WriteRecords(count);
  iCommand.Statistic().Value("Records", count);
  iCommand.Output().OK();
}

void TMainServer::ShowSystem(TCommand& iCommand) {
  const std::uint64_t bytes = ResidentBytes();
  const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  iCommand.WriteFields(13);
  iCommand.WriteField("Server", fkString);
  iCommand.WriteField("Version", fkString);
  iCommand.WriteField("Databases", fkInteger);
  iCommand.WriteField("DatabaseVersion", fkInteger);
  iCommand.WriteField("LogEnabled", fkBoolean);
  iCommand.WriteField("Connections", fkInteger);
  iCommand.WriteField("AutoDisconnect", fkInteger);
  iCommand.WriteField("TCP/IP", fkBoolean);
  iCommand.WriteField("JSON", fkBoolean);
  iCommand.WriteField("Started", fkString);
  iCommand.WriteField("System", fkString);
  iCommand.WriteField("CPUs", fkInteger);
  iCommand.WriteField("UsedMemory", fkString);
  iCommand.InitRecords();
  iCommand.WriteString("Calverin");
  iCommand.WriteString("3.9.1");
  iCommand.WriteInteger(FContext->LoadedDatabaseCount());
  iCommand.WriteInteger(11);
  iCommand.WriteBoolean(FGlobalLog && FGlobalLog->Active());
  iCommand.WriteInteger(FContext->OpenSessionCount());
  iCommand.WriteInteger(FAutoDisconnect);
  iCommand.WriteBoolean(FTCPServer->Active());
  iCommand.WriteBoolean(FJSONServer->Active());
  iCommand.WriteString(DateTimeText(Started()));
  iCommand.WriteString(SystemText());
  iCommand.WriteInteger(static_cast<std::int32_t>(cpus > 0 ? cpus : std::thread::hardware_concurrency()));
  iCommand.WriteString(std::to_string(static_cast<std::uint64_t>(std::llround(static_cast<double>(bytes) / 1000.0))) +
                       " KB");
  iCommand.WriteRecords(1);
  iCommand.Statistic().Value("Records", std::int32_t{1});
  iCommand.Output().OK();
}

}  // namespace zelq::runtime
