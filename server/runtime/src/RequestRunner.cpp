#include "zelq/runtime/RequestRunner.h"

#include <algorithm>
#include <thread>

#include "zelq/core/CommandTable.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::runtime {

using namespace zelq::core;

void CleanRequestLines(std::vector<std::string>& ioLines) {
  for (auto& line : ioLines) {
    if (UpperCase(LineName(line)) == "TEXT") continue;
    line = ReplaceText(line, "<CRLF>", "\r\n");
    line = ReplaceText(line, "<NewLine>", "\r\n");
  }
  // One pass: erasing line by line is quadratic in a request of many blank lines.
  ioLines.erase(std::remove_if(ioLines.begin(), ioLines.end(),
                               [](const std::string& iLine) {
                                 const std::string t = Trim(iLine);
                                 return t.empty() || t.rfind("//", 0) == 0;
                               }),
                ioLines.end());
}

bool ExecuteRequest(std::vector<std::string> iLines, const std::string& iClientIP, const std::string& iServerIP,
                    int iServerPort, TCommandFormat iFormat, TExecuteIDs iIDs, std::unique_ptr<TCommand>& oCommand, bool iCallerDelays) {
  CleanRequestLines(iLines);
  if (iLines.empty()) return false;
  std::unique_ptr<TCommand> command = CreateCommand(iLines[0], iFormat);
  if (command) {
    command->SetClientIP(iClientIP);
    command->SetServerIP(iServerIP);
    command->SetServerPort(iServerPort);
    command->Input().Assign(std::move(iLines));
    bool checked = false;
    GuardedRun(*command, iIDs.Known, [&] { checked = command->Check() && command->LockDatabase(); });
    if (checked) {
      command->Run(iIDs.Known);
      command->UnlockDatabase();
    } else {
      command->SetStatistic();
      GuardedRun(*command, iIDs.Known, [&] { command->SetLog(); });
    }
  } else {
    command = CreateUnknownCommand(iFormat);
    command->SetClientIP(iClientIP);
    command->SetServerIP(iServerIP);
    command->SetServerPort(iServerPort);
    command->Input().Assign(std::move(iLines));
    command->Run(iIDs.Unknown);
  }
  auto& stream = command->Stream();
  stream.AddPart("Output", command->Output().Lines());
  stream.AddPart("Statistic", command->Statistic().Lines());
  stream.AddEnd();
  if (!iCallerDelays && command->ReplyDelay().count() > 0) std::this_thread::sleep_for(command->ReplyDelay());
  oCommand = std::move(command);
  return true;
}

}  // namespace zelq::runtime
