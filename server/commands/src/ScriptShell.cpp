// Shell and ShellWait: programs started by a script. They are off unless the control file
// says "ScriptShell=True"; then a program is started without a shell, from an argument
// vector, in a folder inside the database's Files folder, with its standard streams on
// /dev/null, ended after the time-out, and every call leaves a log record.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ScriptRun.h"
#include "zelq/core/Command.h"
#include "zelq/core/CommandServices.h"
#include "zelq/core/FilePaths.h"
#include "zelq/core/ServerContext.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/script/ScriptError.h"

extern char** environ;

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptCall;
using script::TScriptError;
using script::TVariant;

std::vector<std::string> SplitShellArguments(std::string_view iText) {
  std::vector<std::string> arguments;
  std::string current;
  bool inQuotes = false, started = false;
  for (const char c : iText) {
    if (c == '"') {
      inQuotes = !inQuotes;
      started = true;
    } else if (!inQuotes && (c == ' ' || c == '\t')) {
      if (started) arguments.push_back(std::move(current));
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  if (started) arguments.push_back(std::move(current));
  return arguments;
}

namespace {

// The end of one started program: its exit, its time-out, or the run being stopped.
enum class TShellEnd { Exited, TimedOut, Stopped };

TShellEnd WaitForProgram(pid_t iPid, std::chrono::steady_clock::time_point iDeadline,
                         const script::TScriptEngine* iEngine, int& oExitCode) {
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(iPid, &status, WNOHANG);
    // Whatever the exit code: only the end of the process ends the wait.
    if (done == iPid || (done < 0 && errno != EINTR)) {
      oExitCode = done == iPid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return TShellEnd::Exited;
    }
    const bool stopped = iEngine && iEngine->StopRequested();
    if (stopped || std::chrono::steady_clock::now() >= iDeadline) {
      ::kill(iPid, SIGKILL);
      while (::waitpid(iPid, &status, 0) < 0 && errno == EINTR) {
      }
      oExitCode = -1;
      return stopped ? TShellEnd::Stopped : TShellEnd::TimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool StartProgram(const std::string& iProgram, const std::vector<std::string>& iArguments,
                  const std::string& iDirectory, pid_t& oPid) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  bool ok = true;
  for (int fd = 0; fd <= 2 && ok; ++fd)
    ok = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
  if (ok) ok = posix_spawn_file_actions_addchdir_np(&actions, iDirectory.c_str()) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The server's sockets and files stay with the server.
  if (ok) ok = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#endif
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(iProgram.c_str()));
  for (const auto& a : iArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (ok) ok = ::posix_spawnp(&oPid, iProgram.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}

void LogShellCall(TCommand& iCommand, bool iWait, const std::string& iProgram, const std::string& iParameter,
                  const std::string& iDirectory, const std::string& iResult) {
  if (!iCommand.HasContext() || !iCommand.Context().CommandLog()) return;
  iCommand.Context().CommandLog()->Add(
      iCommand.Database().get(), ckSystem,
      {"[Script]", std::string("  ") + (iWait ? "ShellWait" : "Shell"),
       "  User=" + (iCommand.User() ? iCommand.User()->UserName() : std::string()), "  Program=" + iProgram,
       "  Parameter=" + iParameter, "  Directory=" + iDirectory, "[Output]", "  " + iResult});
}

}  // namespace

void RegisterShellFunctions(TScripter& iScripter) {
  for (const bool wait : {false, true}) {
    const char* name = wait ? "ShellWait" : "Shell";
    iScripter.Engine().AddFunction(
        {name, 1, 3, [&iScripter, wait, name](TScriptCall& c) -> TVariant {
           TCommand& command = iScripter.ScriptCommand();
           runtime::TMainServer* server = nullptr;
           if (command.HasContext()) server = runtime::MainServerOf(command);
           if (!server || !server->ScriptShell())
             throw TScriptError(std::string(name) + " is switched off (control file setting ScriptShell).");
           const std::string program = c.String(0);
           const std::string parameter = c.String(1, "");
           const std::string folder = c.String(2, "");
           std::string directory;
           pid_t pid = 0;
           const bool started = !program.empty() && FilesPath(command, folder, directory) &&
                                StartProgram(program, SplitShellArguments(parameter), directory, pid);
           if (!started) {
             LogShellCall(command, wait, program, parameter, folder, "Not started");
             return wait ? TVariant(false) : TVariant();
           }
           const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(server->ScriptShellTimeout());
           if (!wait) {
             // Someone has to collect the program's end; it is ended at the
             // time-out all the same.
             LogShellCall(command, wait, program, parameter, folder, "Started");
             std::thread([pid, deadline] {
               int code = 0;
               WaitForProgram(pid, deadline, nullptr, code);
             }).detach();
             return TVariant();
           }
           int code = 0;
           const TShellEnd end = WaitForProgram(pid, deadline, &c.Engine(), code);
           LogShellCall(command, wait, program, parameter, folder,
                        end == TShellEnd::Exited     ? "Exit code " + std::to_string(code)
                        : end == TShellEnd::TimedOut ? "Ended at the time-out"
                                                     : "Ended by a stop");
           return TVariant(end == TShellEnd::Exited);
         }});
  }
}

}  // namespace zelq::commands
