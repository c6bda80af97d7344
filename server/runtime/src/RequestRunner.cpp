#include "zelq/runtime/RequestRunner.h"

#include <algorithm>
#include <thread>

#include "zelq/core/CommandTable.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::runtime {

using namespace zelq::core;

void CleanRequestLines(std::vector<std::string>& ioLines) {
  for (auto& line : ioLines) {
    // Both marks start with "<": most lines have none and are left as they are.
    if (line.find('<') == std::string::npos || UpperCase(LineName(line)) == "TEXT") continue;
    line = ReplaceText(line, "<CRLF>", "\r\n");
    line = ReplaceText(line, "<NewLine>", "\r\n");
  }
  // One pass: erasing line by line is quadratic in a request of many blank lines. The test
  // looks at the first character that is not blank; the line is never copied.
  ioLines.erase(std::remove_if(ioLines.begin(), ioLines.end(),
                               [](const std::string& iLine) {
                                 std::size_t b = 0;
                                 while (b < iLine.size() && static_cast<unsigned char>(iLine[b]) <= 32) ++b;
                                 return b == iLine.size() || iLine.compare(b, 2, "//") == 0;
                               }),
                ioLines.end());
}

namespace {

// Commands that take no lock and whose run does next to nothing (PING's pause is a timer of
// the listener): they run on the thread that read them.
bool IsQuickCommand(const std::string& iFirstLine) {
  std::string words;
  for (char c : iFirstLine) {
    if (c == ' ' || c == '\t') {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += c;
    }
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words == "ALIVE" || words == "PING" || words == "DISCONNECT" || words == "SHOW CONNECTION";
}


}  // namespace

bool TRequest::Prepare(TServerContext& iContext, std::vector<std::string> iLines, const std::string& iClientIP,
                       const std::string& iServerIP, int iServerPort, TCommandFormat iFormat, TExecuteIDs iIDs) {
  FIDs = iIDs;
  CleanRequestLines(iLines);
  if (iLines.empty()) return false;
  FCommand = CreateCommand(iLines[0], iFormat);
  FKnown = FCommand != nullptr;
  if (!FKnown) FCommand = CreateUnknownCommand(iFormat);
  FCommand->SetContext(&iContext);
  FCommand->SetClientIP(iClientIP);
  FCommand->SetServerIP(iServerIP);
  FCommand->SetServerPort(iServerPort);
  FCommand->Input().Assign(std::move(iLines));
  FChecked = false;
  if (FKnown) GuardedRun(*FCommand, iIDs.Known, [&] { FChecked = FCommand->Check(); });
  return true;
}

bool TRequest::Quick() const {
  if (!FCommand) return true;
  if (!FKnown || !FChecked) return true;
  return FCommand->DatabaseLock() == dlNone && FCommand->Input().Count() > 0 && IsQuickCommand(FCommand->Input()[0]);
}

void TRequest::Finish() {
  bool locked = false;
  if (FKnown && FChecked) GuardedRun(*FCommand, FIDs.Known, [&] { locked = FCommand->LockDatabase(); });
  RunLocked(locked);
}

bool TRequest::FinishOrPark(const std::function<void()>& iWhenFree) {
  TLockTry result = TLockTry::Refused;
  if (FKnown && FChecked) GuardedRun(*FCommand, FIDs.Known, [&] { result = FCommand->TryLockDatabase(iWhenFree); });
  if (result == TLockTry::Parked) return false;
  RunLocked(result == TLockTry::Entered);
  return true;
}

void TRequest::RunLocked(bool iLocked) {
  TCommand& command = *FCommand;
  if (!FKnown) {
    command.Run(FIDs.Unknown);
  } else if (iLocked) {
    command.Run(FIDs.Known);
    command.UnlockDatabase();
  } else {
    command.SetStatistic();
    GuardedRun(command, FIDs.Known, [&] { command.SetLog(); });
  }
  auto& stream = command.Stream();
  stream.AddPart("Output", command.Output().Lines());
  stream.AddPart("Statistic", command.Statistic().Lines());
  stream.AddEnd();
}

bool ExecuteRequest(TServerContext& iContext, std::vector<std::string> iLines, const std::string& iClientIP,
                    const std::string& iServerIP, int iServerPort, TCommandFormat iFormat, TExecuteIDs iIDs,
                    std::unique_ptr<TCommand>& oCommand, bool iCallerDelays) {
  TRequest request;
  if (!request.Prepare(iContext, std::move(iLines), iClientIP, iServerIP, iServerPort, iFormat, iIDs)) return false;
  request.Finish();
  auto& command = request.Command();
  if (!iCallerDelays && command->ReplyDelay().count() > 0) std::this_thread::sleep_for(command->ReplyDelay());
  oCommand = std::move(command);
  return true;
}

}  // namespace zelq::runtime
