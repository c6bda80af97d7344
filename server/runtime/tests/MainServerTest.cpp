/*
 * Starts and stops real servers inside the test process and checks what each Start reports. The
 * settings go in as control file text before Start, which hands its record back as a list of
 * lines. Listeners use the loopback address and port 0, so no fixed port has to be free. The
 * fixture gives each test its own folder for log files and for paths that must not exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "zelq/runtime/MainServer.h"
#include "zelq/runtime/RuntimeContext.h"

namespace zelq::runtime {
namespace {

namespace fs = std::filesystem;

// Ends each line with LF, so that one search can span several neighbouring lines of a record.
std::string Joined(const std::vector<std::string>& iLines) {
  std::string r;
  for (const auto& l : iLines) r += l + "\n";
  return r;
}

class MainServerStart : public testing::Test {
protected:
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("zelq-start-" + std::to_string(std::random_device{}()));
    fs::create_directories(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  fs::path FFolder;
};

TEST_F(MainServerStart, RefusesALoggedKindWithoutLogDirectory) {
  TMainServer server;
  // The listener settings are valid, which leaves the empty log directory as the reason for the
  // refusal.
  server.ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nLogRead=True\nLogDirectory=");
  std::vector<std::string> log;
  EXPECT_FALSE(server.Start(log));
  EXPECT_FALSE(server.Active());
  // No Password is set, so the warning follows the error even though the server did not start.
  EXPECT_EQ(log, (std::vector<std::string>{"[Input]", "  Start Server", "[Output]",
                                           "  Error: Invalid or empty log directory", "[Warning]",
                                           "  User Sys has the default password. Set Password in the control file."}));
  // A directory that is named but does not exist is refused as well.
  server.ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nLogRead=True\nLogDirectory=" + (FFolder / "no").string());
  EXPECT_FALSE(server.Start());
}

TEST_F(MainServerStart, ReportsWhatKeepsAListenerFromStarting) {
  const struct {
    const char* Control;
    // Null marks the case in which only the beginning of the error is compared, because further
    // text follows it.
    const char* Error;
  } cases[] = {
      {"TCPEnabled=False", "  Error: No server enabled"},
      {"TCPPort=0", "  Error: No IPs."},
      {"TCPPort=0\nTCPIP=IPv4:192.0.2.1", "  Error: No IPs."},  // not an address of this machine
      {"TCPPort=0\nTCPIP=IPv4:127.0.0.1\nTCPTLS=True", "  Error: No TLS certificate file."},
      {"TCPEnabled=False\nJSONEnabled=True\nJSONPort=0\nJSONIP=IPv4:127.0.0.1\nJSONTLS=True\nTLSKeyFile=/none.pem\n"
       "TLSCertFile=/none.pem",
       nullptr},
  };
  for (const auto& c : cases) {
    TMainServer server;
    // Setting a password keeps the default-password warning out of the record, so its last line is
    // the error.
    server.ApplyControlText(std::string(c.Control) + "\nPassword=set");
    std::vector<std::string> log;
    EXPECT_FALSE(server.Start(log)) << c.Control;
    EXPECT_FALSE(server.Active()) << c.Control;
    ASSERT_GE(log.size(), 2u);
    if (c.Error)
      EXPECT_EQ(log.back(), c.Error) << Joined(log);
    else
      EXPECT_EQ(log.back().rfind("  Error: TLS certificate file not loaded", 0), 0u) << Joined(log);
  }
}

TEST_F(MainServerStart, ServesDespiteADirectoryThatDoesNotLoadAndLogsBothRecords) {
  TMainServer server;
  server.ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nJSONEnabled=True\nJSONPort=0\nJSONIP=IPv4:127.0.0.1\n"
                          "Password=x\nLogSystem=True\nLogDirectory=" + FFolder.string() +
                          "\nDirectory=" + (FFolder / "missing").string());
  // The server itself supplies the log's settings, so the log follows the LogKind switches and the
  // directory applied above.
  TLog global(&server);
  server.SetGlobalLog(&global);
  std::vector<std::string> log;
  // False does not mean that nothing runs: the data directory failed to load, but both listeners
  // are up. Callers have to ask Active() to tell the two apart.
  EXPECT_FALSE(server.Start(log));
  EXPECT_TRUE(server.TCPServer().Active());
  EXPECT_TRUE(server.JSONServer().Active());
  EXPECT_NE(server.Started().time_since_epoch().count(), 0);
  EXPECT_EQ(log.back(), "  Error: Invalid directory.");
  const std::string record = Joined(log);
  // Port 0 lets the system choose; the record names the port it chose.
  ASSERT_EQ(server.TCPServer().Bindings().size(), 1u);
  const std::string port = std::to_string(server.TCPServer().Bindings()[0].Port);
  EXPECT_NE(port, "0");
  EXPECT_NE(record.find("  --- TCP/IP ---\n  TLS=False\n  Port=" + port + "\n  IP=IPv4:127.0.0.1\n  --- JSON ---\n"),
            std::string::npos) << record;
  // The failed directory is listed with its own error, in addition to the general error that
  // closes the record.
  EXPECT_NE(record.find("  --- Directories ---\n  " + (FFolder / "missing").string() + " (Error: "), std::string::npos)
      << record;

  std::vector<std::string> again;
  // The reverse of the first call: starting a running server returns true although the record
  // carries an error, because the server is active.
  EXPECT_TRUE(server.Start(again));
  EXPECT_EQ(again, (std::vector<std::string>{"[Input]", "  Start Server", "[Output]", "  Error: Server already started."}));

  std::vector<std::string> stop;
  EXPECT_TRUE(server.Stop(stop));
  EXPECT_FALSE(server.Active());
  // Stop lists a section for each listener that was running, and the sections belong to the input
  // part, before [Output].
  EXPECT_EQ(stop, (std::vector<std::string>{"[Input]", "  Stop Server", "  --- TCP/IP ---", "  --- JSON ---", "[Output]",
                                            "  OK"}));
  // The records of both starts and of the stop end up in the same file, including the start that
  // had no effect.
  std::ifstream in(global.LogFile(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string file = s.str();
  EXPECT_NE(file.find("  Start Server\r\n"), std::string::npos);
  EXPECT_NE(file.find("  Stop Server\r\n"), std::string::npos);
  EXPECT_NE(file.find("  Error: Server already started.\r\n"), std::string::npos);
}

// Parallel work follows the control file's MaxThreads, never past the machine's processors.
TEST_F(MainServerStart, SizesTheSchedulerFromMaxThreads) {
  const std::int32_t machine = core::TScheduler::MachineThreads();
  // The last value is meant to exceed the processor count. On a machine with 8 processors the
  // three runs give 1, 2 and 8 threads; with a single processor each gives 1.
  for (const int threads : {1, 2, 100000}) {
    TMainServer server;
    server.ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nPassword=x\nMaxThreads=" + std::to_string(threads));
    ASSERT_TRUE(server.Start()) << threads;
    EXPECT_EQ(server.Context().Scheduler().Threads(), std::min(threads, machine)) << threads;
    EXPECT_TRUE(server.Stop());
  }
}

}  // namespace
}  // namespace zelq::runtime
