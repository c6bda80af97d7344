#pragma once
// The road of one request shared by the listeners and by scripts that run server
// commands in-process: escapes, cleaning, the command table, check, lock, run, and the
// closing parts of the reply. Re-entrant; may be called from any thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zelq/core/Command.h"
#include "zelq/core/ServerContext.h"

namespace zelq::runtime {

struct TExecuteIDs {
  core::TUnexpectedID Unknown;  // id of an exception escaping the unknown command
  core::TUnexpectedID Known;    // id of an exception escaping a command's run
};
inline constexpr TExecuteIDs kTCPIDs{core::ueTCPUnknownCommand, core::ueTCPCommand};
inline constexpr TExecuteIDs kHTTPIDs{core::ueHTTPUnknownCommand, core::ueHTTPCommand};

// Replaces the line-break escapes and drops empty and comment lines.
void CleanRequestLines(std::vector<std::string>& ioLines);

// One request in two steps, so that a listener can run a request that cannot wait on the
// thread that read it and hand only the rest to the worker pool. Prepare never waits for a
// lock of a database; Finish takes the command's lock, runs it and closes its reply. One
// thread at a time; the object may move between threads between the steps.
class TRequest {
public:
  // False when no line is left after cleaning (no command is made, nothing is answered).
  // The command belongs to iContext's server.
  bool Prepare(core::TServerContext& iContext, std::vector<std::string> iLines, const std::string& iClientIP,
               const std::string& iServerIP, int iServerPort, core::TCommandFormat iFormat, TExecuteIDs iIDs);
  // Whether Finish can neither wait nor take long: the check refused the request, the command
  // is unknown, or it is one of the few that take no lock and do next to nothing.
  bool Quick() const;
  void Finish();
  // Finish unless the command's database lock is taken: then the request is parked on the
  // lock, false is returned, and iWhenFree is called (from the thread that frees the lock)
  // so that the caller tries FinishOrPark again on a thread of its choice.
  bool FinishOrPark(const std::function<void()>& iWhenFree);
  std::unique_ptr<core::TCommand>& Command() { return FCommand; }

private:
  void RunLocked(bool iLocked);

  std::unique_ptr<core::TCommand> FCommand;
  TExecuteIDs FIDs{core::ueNone, core::ueNone};
  bool FKnown = false;
  bool FChecked = false;
};

// Prepare and Finish at once.
// False when no line is left after cleaning (no command is made, nothing is answered).
// A command's reply delay is waited here unless iCallerDelays says the caller waits for it.
bool ExecuteRequest(core::TServerContext& iContext, std::vector<std::string> iLines, const std::string& iClientIP,
                    const std::string& iServerIP, int iServerPort, core::TCommandFormat iFormat, TExecuteIDs iIDs,
                    std::unique_ptr<core::TCommand>& oCommand, bool iCallerDelays = false);

}  // namespace zelq::runtime
