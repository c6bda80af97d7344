// ZelqServerWindow: the server's window program. ZelqServer executes it when started without
// /PROCESS or /SERVICE, with the same arguments.
#include <pthread.h>
#include <signal.h>

#include <QApplication>
#include <QMetaObject>
#include <atomic>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/runtime/ServerGlobals.h"
#include "zelq/runtime/ServiceMode.h"
#include "zelq/window/WinStartForm.h"

using namespace zelq;

namespace {

// SIGTERM and SIGINT (the desktop logging out, a kill, Ctrl+C in a terminal) close the
// window as the end of a session does: without the question, stopping the server cleanly.
class TStopSignalWatcher {
public:
  explicit TStopSignalWatcher(window::TWinStartForm& iWindow) {
    FThread = std::thread([this, &iWindow] {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGTERM);
      sigaddset(&set, SIGINT);
      int signal = 0;
      while (sigwait(&set, &signal) == 0 && !FDone) {
        QMetaObject::invokeMethod(&iWindow, "EndSession", Qt::QueuedConnection);
      }
    });
  }
  ~TStopSignalWatcher() {
    FDone = true;
    pthread_kill(FThread.native_handle(), SIGTERM);
    FThread.join();
  }

private:
  std::atomic<bool> FDone{false};
  std::thread FThread;
};

}  // namespace

int main(int argc, char** argv) {
  // Before any thread exists, so that only the watcher receives the stop signals.
  runtime::BlockStopSignals();
  runtime::KeepFreedHeap();
  // Qt first: it sets the C locale from the environment, which the server globals then fix.
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZelqServer"));
  try {
    commands::RegisterAllCommands();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    // The server's context makes roles, users and file permissions part of every database;
    // dimensions, tables and scripts join them before the first database is made.
    runtime::TServerGlobals globals(arguments);
    commands::RegisterDatabaseParts(globals.MainServer->Context());
    window::TWinStartForm window(*globals.MainServer, QString::fromStdString(globals.DefaultControlFile),
                                 globals.CommandLine.StartServer);
    window.show();
    TStopSignalWatcher watcher(window);
    return application.exec();
  } catch (const std::exception& e) {
    std::cerr << "ZelqServer: " << e.what() << "\n";
    return 1;
  }
}
