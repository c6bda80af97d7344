// The console and the log viewer at their sizes: a reply of 1,000,000 rows × 5 fields run from
// the console's input against a stand-in server until the grid shows it (target 2 s, memory at
// most twice the reply's bytes), and log files parsed by the viewer's reader (target 100 MB/s,
// memory at most twice the file) and two such files shown together, sorted by time (target 1 s).
// Run on the release build, offscreen:  zelq_bench_console [rows] [log MB]
#include <sys/resource.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchTiming.h"
#include "FakeServer.h"
#include "zelq/client/LogParser.h"
#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/studio/ToolLogForm.h"

using namespace zelq;
using bench::Clock;
using bench::Ms;

namespace {

// The resident set now, in MB (the peak only grows, so the change of the current one is taken).
double ResidentMB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024;
    }
    std::getline(status, key);
  }
  return 0;
}

client::test::TBytes Reply(int iRows) {
  client::test::TReplyBuilder b;
  b.String("Fields").Integer(5);
  for (const char* f : {"Region", "String", "Item", "String", "Amount", "Double", "Count", "Integer", "Big", "Int64"})
    b.String(f);
  b.String("Records").Integer(iRows);
  std::mt19937 random(20270102);
  char text[32];
  for (int r = 0; r < iRows; ++r) {
    std::snprintf(text, sizeof text, "Region %02u", unsigned(random() % 20));
    b.String(text);
    std::snprintf(text, sizeof text, "Item %06u", unsigned(random() % 100000));
    b.String(text);
    b.Double(double(random() % 400000) / 4).Integer(int(random() % 1000)).Int64(std::int64_t(random()));
  }
  return b.Output({"OK"}).End().Bytes();
}

// A log of about iMB megabytes, its records a second apart starting at iFirst seconds.
void WriteLog(const std::filesystem::path& iFile, int iMB, int iFirst) {
  std::ofstream out(iFile, std::ios::binary);
  out << "\xEF\xBB\xBF";
  std::size_t written = 0;
  char head[96];
  for (int n = 0; written < std::size_t(iMB) * 1000000; ++n) {
    const int s = iFirst + 2 * n;
    std::snprintf(head, sizeof head, "*** Read: 2027-01-%02d %02d:%02d:%02d ***\r\n", 1 + s / 86400 % 28, s / 3600 % 24,
                  s / 60 % 60, s % 60);
    std::string record = head;
    record += "[Connection]\r\n  ClientIP=10.0.0.7\r\n  ServerIP=10.0.0.1\r\n  ServerPort=8700\r\n  User=Anna\r\n";
    record += "[Input]\r\n  SHOW RECORDS\r\n  TABLE=[Sales]\r\n  COMMENT=bench " + std::to_string(n) + "\r\n";
    record += "[Output]\r\n  OK\r\n[Statistic]\r\n  Records=100\r\n  Server Milliseconds=2\r\n\r\n";
    out << record;
    written += record.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int mb = argc > 2 ? std::atoi(argv[2]) : 200;
  std::printf("machine load %.2f\n", bench::MachineLoad());

  {
    const client::test::TBytes reply = Reply(rows);
    client::test::TFakeServer server([&reply](const client::test::TFakeRequest& r) {
      if (!r.Lines.empty() && r.Lines.front() == "SHOW RECORDS") return client::test::Reply(reply);
      return client::test::Reply(client::test::TReplyBuilder().Output({"Error: Not here."}).End().Bytes());
    });
    client::TConnection connection;
    connection.Host = "127.0.0.1";
    connection.Port = server.Port();
    connection.UID = "BENCH";
    client::TPlainRunner runner;
    model::TRecordingPrompt prompt;
    studio::TToolHost host;
    host.Connection = &connection;
    host.Runner = &runner;
    host.Prompt = &prompt;
    studio::TToolConsoleForm console(host);
    console.resize(1200, 800);
    console.show();
    QApplication::processEvents();
    const double before = ResidentMB();
    console.MemoInput->setPlainText("SHOW RECORDS\nTABLE=[Sales]");
    const auto start = Clock::now();
    console.MenuInputRunClick();
    console.repaint();
    QApplication::processEvents();
    const double ms = Ms(start);
    std::printf(
        "console: %d rows x 5 fields shown in %.0f ms (target 2000); memory +%.0f MB for a reply of %.0f MB "
        "(target at most twice)\n",
        rows, ms, ResidentMB() - before, double(reply.size()) / 1e6);
  }

  const auto folder = std::filesystem::temp_directory_path() / "zelq_console_bench";
  std::filesystem::create_directories(folder);
  WriteLog(folder / "a.txt", mb, 0);
  WriteLog(folder / "b.txt", mb, 1);
  const double size = double(std::filesystem::file_size(folder / "a.txt")) / 1e6;
  {
    const double before = ResidentMB();
    std::vector<client::TLogRecord> records;
    std::string error;
    const auto start = Clock::now();
    client::ReadLogFile(folder / "a.txt", records, error);
    const double ms = Ms(start);
    std::printf(
        "log: %.0f MB parsed in %.0f ms = %.0f MB/s (target 100); %zu records, memory +%.0f MB (target at "
        "most %.0f)\n",
        size, ms, size / ms * 1000, records.size(), ResidentMB() - before, 2 * size);
  }
  {
    studio::TToolHost host;
    studio::TToolLogForm viewer(host);
    viewer.show();
    const double before = ResidentMB();
    const auto start = Clock::now();
    viewer.LoadLogFile(QString::fromStdString((folder / "a.txt").string()), false);
    const double first = Ms(start);
    const auto second = Clock::now();
    viewer.LoadLogFile(QString::fromStdString((folder / "b.txt").string()), false);
    viewer.repaint();
    QApplication::processEvents();
    std::printf(
        "log viewer: first file shown in %.0f ms, the second merged by time in %.0f ms (target 1000 for the "
        "merge), %d records, memory +%.0f MB for %.0f MB of files\n",
        first, Ms(second), viewer.RecordCount(), ResidentMB() - before, 2 * size);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
