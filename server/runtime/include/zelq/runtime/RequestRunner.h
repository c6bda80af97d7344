#pragma once
// The road of one request shared by the listeners and by scripts that run server
// commands in-process: escapes, cleaning, the command table, check, lock, run, and the
// closing parts of the reply. Re-entrant; may be called from any thread.
#include <memory>
#include <string>
#include <vector>

#include "zelq/core/Command.h"

namespace zelq::runtime {

struct TExecuteIDs {
  int Unknown;  // id of an exception escaping the unknown command
  int Known;    // id of an exception escaping a command's run
};
inline constexpr TExecuteIDs kTCPIDs{core::ueTCPUnknownCommand, core::ueTCPCommand};
inline constexpr TExecuteIDs kHTTPIDs{core::ueHTTPUnknownCommand, core::ueHTTPCommand};

// Replaces the line-break escapes and drops empty and comment lines.
void CleanRequestLines(std::vector<std::string>& ioLines);

// False when no line is left after cleaning (no command is made, nothing is answered).
// A command's reply delay is waited here unless iCallerDelays says the caller waits for it.
bool ExecuteRequest(std::vector<std::string> iLines, const std::string& iClientIP, const std::string& iServerIP,
                    int iServerPort, core::TCommandFormat iFormat, TExecuteIDs iIDs,
                    std::unique_ptr<core::TCommand>& oCommand, bool iCallerDelays = false);

}  // namespace zelq::runtime
