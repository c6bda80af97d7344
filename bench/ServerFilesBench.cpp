// Listing a folder of 10,000 worksheet files in the open dialogs of both programs, offscreen,
// each beside a floor of the same run: from a reply held in memory (floor: reading the reply's
// bytes into the result table) and against a real server (floor: the SHOW FILES request alone,
// sent and read). "Listed" means the model filled and the tree painted.
// Run on the release build:  zelq_bench_server_files [files]
#include <QApplication>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchWire.h"
#include "E2E.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/client/Requests.h"
#include "zelq/files/FileDialogs.h"

using namespace zelq;
using bench::Best;

namespace {

using bench::TWire;

// The reply of SHOW FILES for a folder of iFiles files and 20 folders.
std::vector<std::uint8_t> Reply(int iFiles) {
  TWire w;
  w.Str("Fields");
  w.Int(6);
  for (const char* f : {"Level", "Integer", "Kind", "String", "Name", "String", "File", "String", "Size", "Int64",
                        "Permissions", "Integer"})
    w.Str(f);
  w.Str("Records");
  w.Int(iFiles + 20);
  char name[64];
  for (int r = 0; r < iFiles + 20; ++r) {
    const bool folder = r < 20;
    std::snprintf(name, sizeof name, folder ? "Folder %02d" : "Worksheet %05d", folder ? r : (r * 7919) % iFiles);
    w.Int(1);
    w.Str(folder ? "Directory" : "File");
    w.Str(name);
    w.Str(name);
    w.Int64(folder ? 0 : 1000 + r);
    w.Int(0);
  }
  w.Str("Output");
  w.Int(1);
  w.Str("OK");
  w.Str("End");
  return w.Bytes;
}

client::TCommandTable Read(const std::vector<std::uint8_t>& iBytes) {
  client::TConnectionStream s(iBytes);
  std::vector<std::string> out, stat;
  client::TCommandTable t;
  std::string error;
  if (!s.Load(out, stat, t, error)) std::fprintf(stderr, "load failed: %s\n", error.c_str());
  return t;
}

// Answers every request with the same table, as a server would.
class TTableRunner : public client::IRequestRunner {
public:
  const std::vector<std::uint8_t>* Bytes = nullptr;
  bool Run(client::TCommand& ioCommand, bool) override {
    ioCommand.Table() = Read(*Bytes);
    return true;
  }
};

files::TFilesRules Rules(bool iStudio) {
  files::TFilesRules r;
  r.Look = iStudio ? files::flStudio : files::flPresenter;
  r.Top = iStudio ? "Studio" : "App";
  r.PathsWithTop = iStudio;
  r.FormSubKeys = iStudio;
  return r;
}

// Lists the dialog's folder and paints its tree; ms.
double ListAndPaint(files::TOpenFileDialog& ioDialog) {
  return Best(5, [&] {
    ioDialog.ListFolder();
    ioDialog.Tree->viewport()->repaint();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::vector<std::uint8_t> bytes = Reply(count);
  client::TConnection connection;
  connection.UID = "U";

  const double readMs = Best(5, [&] { (void)Read(bytes); });
  std::printf("%-52s %10.2f ms\n", "floor: reply bytes into the result table", readMs);
  for (const bool studio : {true, false}) {
    const files::TFilesRules rules = Rules(studio);
    TTableRunner runner;
    runner.Bytes = &bytes;
    files::TOpenFileDialog dialog(rules, {&connection, &runner, nullptr, {}, {}});
    dialog.resize(560, 420);
    dialog.show();
    const double ms = ListAndPaint(dialog);
    std::printf("%-52s %10.2f ms  %5.1fx the floor  (%d rows)\n",
                studio ? "studio: reply read, listed and painted" : "presenter: reply read, sorted, listed, painted",
                ms, ms / readMs, dialog.Model()->rowCount());
  }

  // Against a real server: the files lie in its database folder.
  e2e::TServerOptions options;
  options.Databases = {"Bench"};
  e2e::TServerProcess server(options);
  for (const char* top : {"Studio", "App"}) {
    const std::filesystem::path folder = server.DatabaseFolder("Bench") / "Files" / top / "Big";
    std::filesystem::create_directories(folder);
    for (int f = 0; f < 20; ++f) std::filesystem::create_directories(folder / ("Folder " + std::to_string(f)));
    char name[64];
    for (int f = 0; f < count; ++f) {
      std::snprintf(name, sizeof name, "Worksheet %05d", f);
      std::ofstream(folder / name) << "object Frame_0: TIntFrame\r\nend\r\n";
    }
  }
  client::TConnection session = server.Connection();
  std::string error;
  if (!server.Connect(session, "Sys", e2e::kSysPassword, "Bench", &error)) {
    std::fprintf(stderr, "log-on failed: %s\n", error.c_str());
    return 1;
  }
  client::TPlainRunner plain;
  const double requestMs = Best(5, [&] {
    client::TCommand c(session, true);
    c.Run(client::ShowFilesRequest("Studio\\Big", false));
  });
  std::printf("%-52s %10.2f ms\n", "floor: SHOW FILES sent and read (real server)", requestMs);
  for (const bool studio : {true, false}) {
    const files::TFilesRules rules = Rules(studio);
    files::TOpenFileDialog dialog(rules, {&session, &plain, nullptr, {}, {}});
    dialog.resize(560, 420);
    dialog.show();
    dialog.LoadFile(studio ? "Studio\\Big\\x" : "Big\\x", true, false);
    const double ms = ListAndPaint(dialog);
    std::printf("%-52s %10.2f ms  %5.2fx the floor  (%d rows)\n",
                studio ? "studio: the folder listed from the server" : "presenter: the folder listed from the server",
                ms, ms / requestMs, dialog.Model()->rowCount());
  }
  client::TCommand(session, true).Run("DISCONNECT");
  return 0;
}
