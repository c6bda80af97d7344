// The server as a whole: started from its control file, serving TCP and HTTP, both also over
// TLS, writing its daily logs and stopping cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"
#include "zelq/client/Command.h"

using namespace zelq;
namespace fs = std::filesystem;

namespace {

// Http() targets carry this unescaped in a query string, and the log checks search for it as plain
// text. A new value must therefore need no percent-encoding and must not turn up in the logs for
// another reason.
constexpr const char* kPassword = "Secret-1";
// The blank is why MakeCertificate() puts single quotes round the pass argument; a value with a
// single quote in it would break that shell command.
constexpr const char* kPassPhrase = "key phrase";

// Binary mode keeps the CRLF pairs and the byte order mark that the tests compare. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& iFile) {
  std::ifstream in(iFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command line; its standard output, and its exit code in oCode.
std::string Shell(const std::string& iCommand, int* oCode = nullptr) {
  std::string out;
  FILE* p = ::popen(iCommand.c_str(), "r");
  // If the shell cannot be started oCode stays untouched, so callers set it to -1 beforehand to
  // have that count as a failure.
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose() returns a wait status, not an exit code: a command that ends with exit 1 gives 1
  // here, one killed by a signal gives -1.
  const int status = ::pclose(p);
  if (oCode) *oCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Polls the loopback address until a listener accepts, pausing 20 ms after each failure: 500 tries
// make about 10 s before it gives up. A fresh socket is used for each try, because one whose
// connect failed cannot be relied on for another. The successful connection is closed at once
// without sending anything.
bool WaitForPort(int iPort) {
  for (int i = 0; i < 500; ++i) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(iPort));
    const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string Today() {
  // Local time, not UTC, because the result has to match the day in the server's log file names.
  // The text, such as 2000_01_31, takes 10 characters and a terminator, which fits the 16 bytes.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y_%m_%d", &t);
  return buf;
}

// A folder of the test's own (the server makes its own beside it): a database to load, a log
// folder and, on demand, a certificate with an encrypted key.
class StartupTest : public testing::Test {
protected:
  void SetUp() override {
    // Process id and random number together keep test runs that go on at the same time out of each
    // other's folders.
    FFolder = fs::temp_directory_path() / ("zelq-startup-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(std::random_device{}()));
    fs::create_directories(FFolder / "Demo");
    fs::create_directories(FFolder / "logs");
    // The literal is split after the byte order mark because a hex escape takes in as many hex
    // digits as follow, and the D of Database is one. The temporary stream closes at the end of
    // the statement, so the file is complete before a server reads it. Version=11 comes back as
    // DatabaseVersion in SHOW SYSTEM.
    std::ofstream(FFolder / "Demo" / "Control.txt", std::ios::binary)
        << "\xEF\xBB\xBF" "Database=Demo\r\nOffsetMonth=1\r\nVersion=11\r\n";
    // Chosen before the server exists, since the number goes into the control file and into the
    // URLs that Http() builds.
    FJSONPort = e2e::TServerProcess::FreePort();
  }
  void TearDown() override {
    // With an error_code remove_all() reports a failure there and does not throw, so a failed
    // clean-up does not fail the test. Setting ZELQ_KEEP_TEST_FOLDERS leaves the folder for
    // inspection.
    std::error_code ec;
    if (!std::getenv("ZELQ_KEEP_TEST_FOLDERS")) fs::remove_all(FFolder, ec);
  }

  // Switches on the five log kinds, which is what SHOW LOG is later checked against. The TCP port
  // is not among these lines.
  std::vector<std::string> ControlLines(bool iTLS) const {
    std::vector<std::string> lines{
        "JSONEnabled=True",
        "JSONPort=" + std::to_string(FJSONPort),
        "JSONIP=IPv4:127.0.0.1",
        "Directory=" + (FFolder / "Demo").string(),
        std::string("Password=") + kPassword,
        "LogDirectory=" + (FFolder / "logs").string(),
        "LogConnect=True", "LogFile=True", "LogRead=True", "LogSystem=True", "LogWrite=True",
    };
    // These lines name files that MakeCertificate() writes, so a test that passes true has to call
    // it before it starts the server.
    if (iTLS) {
      lines.push_back("TCPTLS=True");
      lines.push_back("JSONTLS=True");
      lines.push_back("TLSCertFile=" + (FFolder / "cert.pem").string());
      lines.push_back("TLSKeyFile=" + (FFolder / "key.pem").string());
      lines.push_back(std::string("TLSPassword=") + kPassPhrase);
    }
    return lines;
  }

  void MakeCertificate() {
    int code = -1;
    const std::string out = Shell(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -sha256 -days 2 -subj /CN=localhost "
        "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" + (FFolder / "key.pem").string() +
            "' -out '" + (FFolder / "cert.pem").string() + "' -passout 'pass:" + kPassPhrase + "' 2>&1",
        &code);
    ASSERT_EQ(code, 0) << out;
  }

  // One HTTP request through curl: the reply body, and the status in oStatus.
  std::string Http(const std::string& iTarget, const std::string& iBody, bool iTLS, int* oStatus = nullptr,
                   const std::string& iExtra = "") const {
    // The body goes through a file, so line breaks and quotes in it need no shell escaping. Each
    // call reuses body.txt and reply.txt, so calls must follow one another and not overlap.
    const fs::path body = FFolder / "body.txt";
    std::ofstream(body, std::ios::binary) << iBody;
    const std::string url =
        std::string(iTLS ? "https" : "http") + "://127.0.0.1:" + std::to_string(FJSONPort) + iTarget;
    // The reply goes to a file, which leaves standard output to the status code that -w prints.
    // The target and iExtra become part of a shell command, so a single quote in the target would
    // end the quoting early.
    std::string command = "curl -s -S --max-time 30 -o '" + (FFolder / "reply.txt").string() +
                          "' -w '%{http_code}' " + iExtra + " ";
    if (iTLS) command += "--cacert '" + (FFolder / "cert.pem").string() + "' ";
    // Without data curl sends a GET, with data a POST. --data-binary is needed because plain -d
    // would strip the line breaks that separate the lines of a request.
    if (!iBody.empty()) command += "-H 'Content-Type: text/plain' --data-binary @'" + body.string() + "' ";
    command += "'" + url + "' 2>&1";
    const std::string status = Shell(command);
    // If no connection comes about, the text is 000 or starts with curl's message, and atoi()
    // makes 0 of either, which no test expects as a status.
    if (oStatus) *oStatus = std::atoi(status.c_str());
    return ReadFile(FFolder / "reply.txt");
  }

  // Text that does not parse is recorded as a failure along with the text itself, and a null value
  // is returned; a later at() on that throws.
  static boost::json::value Json(const std::string& iText) {
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(iText, ec);
    EXPECT_FALSE(ec) << iText;
    return v;
  }

  // The value of a field in the first record of an HTTP reply.
  static std::string JsonField(const boost::json::value& iReply, const std::string& iField) {
    // Names and Record run in parallel: a field at index 1 of Names has its value at index 1 of
    // Record. Values are read as strings whatever their type, so an integer 2 is compared as "2".
    const auto& names = iReply.at("Fields").at(0).at("Names").as_array();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i].as_string() == iField) return std::string(iReply.at("Data").at(0).at("Record").at(i).as_string());
    ADD_FAILURE() << "no field " << iField;
    return {};
  }

  fs::path FFolder;
  int FJSONPort = 0;
};

TEST_F(StartupTest, ServesTcpAndHttpLogsEveryKindAndStopsCleanly) {
  e2e::TServerOptions options;
  options.ControlLines = ControlLines(false);
  e2e::TServerProcess server(options);
  ASSERT_TRUE(WaitForPort(FJSONPort)) << server.Console();

  // TCP: the password came in clear and is kept as its hash from now on.
  auto tcp = server.Connection();
  std::string error;
  // The control file sets another password, so the harness's usual one must be turned down.
  EXPECT_FALSE(server.Connect(tcp, "Sys", e2e::kSysPassword, "Demo"));
  ASSERT_TRUE(server.Connect(tcp, "Sys", kPassword, "Demo", &error)) << error << server.Console();
  const std::string control = ReadFile(server.ControlFile());
  // Both checks are needed: an emptied control file would pass the first one alone.
  EXPECT_EQ(control.find(kPassword), std::string::npos) << control;
  EXPECT_NE(control.find("Password="), std::string::npos);

  client::TCommand system(tcp, true);
  ASSERT_TRUE(system.Run("SHOW SYSTEM")) << system.Error();
  const auto& table = system.Table();
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.Value(0, "Server").AsString(), "Calverin");
  EXPECT_EQ(table.Value(0, "Version").AsString(), "3.9.1");
  EXPECT_EQ(table.Value(0, "Databases").AsInteger(), 1);
  EXPECT_EQ(table.Value(0, "DatabaseVersion").AsInteger(), 11);
  // The refused log-on above must not be counted, which leaves the one session on tcp.
  EXPECT_EQ(table.Value(0, "Connections").AsInteger(), 1);
  EXPECT_EQ(table.Value(0, "AutoDisconnect").AsInteger(), 240);
  EXPECT_TRUE(table.Value(0, "TCP/IP").AsBoolean());
  EXPECT_TRUE(table.Value(0, "JSON").AsBoolean());
  EXPECT_TRUE(table.Value(0, "LogEnabled").AsBoolean());
  // Values that differ from run to run or between machines are checked for their form or sign
  // alone.
  EXPECT_EQ(table.Value(0, "Started").AsString().size(), 19u);
  EXPECT_GT(table.Value(0, "CPUs").AsInteger(), 0);
  EXPECT_NE(table.Value(0, "UsedMemory").AsString().find(" KB"), std::string::npos);

  client::TCommand ips(tcp, true);
  ASSERT_TRUE(ips.Run("SHOW IPS")) << ips.Error();
  ASSERT_EQ(ips.Table().RecordCount(), 2);
  EXPECT_EQ(ips.Table().Value(0, "Protocol").AsString(), "TCP/IP");
  EXPECT_EQ(ips.Table().Value(0, "IP").AsString(), "127.0.0.1");
  EXPECT_EQ(ips.Table().Value(0, "Port").AsInteger(), server.Port());
  EXPECT_EQ(ips.Table().Value(1, "Protocol").AsString(), "JSON");
  EXPECT_EQ(ips.Table().Value(1, "Port").AsInteger(), FJSONPort);

  client::TCommand log(tcp, true);
  ASSERT_TRUE(log.Run("SHOW LOG")) << log.Error();
  // One row for each of the five Log...=True lines from ControlLines().
  ASSERT_EQ(log.Table().RecordCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(log.Table().Value(i, "Log").AsBoolean());
  client::TCommand directory(tcp, true);
  ASSERT_TRUE(directory.Run("SHOW LOG DIRECTORY"));
  EXPECT_EQ(directory.Table().Value(0, "Directory").AsString(), (FFolder / "logs").string());

  // One command of each further kind; whether it succeeds does not matter to its record.
  client::TCommand write(tcp, true);
  write.Run(std::vector<std::string>{"CREATE ROLE", "ROLE=[Planners]"});
  client::TCommand file(tcp, true);
  file.Run(std::vector<std::string>{"CREATE DIRECTORY", "DIRECTORY=[Reports]"});

  // A value that tries to end its record and forge another one.
  client::TCommand forge(tcp, true);
  // The marker <CRLF> is sent as literal text. Were it written to the log as a real line break,
  // the rest would stand on a line of its own and pass for a record header. The year 2000 tells
  // the forged header from the real ones in the checks below.
  forge.Run(std::vector<std::string>{"SHOW COMMAND", "COMMAND=a<CRLF>*** Write: 2000-01-01 00:00:00 ***"});
  ASSERT_FALSE(forge.Output().empty());
  EXPECT_EQ(forge.Output()[0], "Error: Invalid command.");

  // HTTP: the same request road, the text reply in JSON shape.
  int status = 0;
  const auto ping = Json(Http("/", "PING\r\n", false, &status));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(ping.at("Output").at(0).as_string(), "OK");
  EXPECT_NE(std::string(ping.at("Statistic").at(0).as_string()).find("Server Milliseconds="), std::string::npos);

  // The command is in the body and its parameters are in the query string; the SHOW SYSTEM request
  // below puts its UID in the body instead.
  const auto logon = Json(Http("/?USER=Sys&PASSWORD=" + std::string(kPassword) + "&DATABASE=Demo", "CONNECT\r\n", false));
  ASSERT_EQ(logon.at("Output").at(0).as_string(), "OK") << boost::json::serialize(logon);
  const std::string uid = JsonField(logon, "UID");
  // An empty uid would also spoil the log check at the end, because find() with an empty string
  // matches at position 0.
  ASSERT_FALSE(uid.empty());
  const auto shown = Json(Http("/", "SHOW SYSTEM\r\nUID=" + uid + "\r\n", false));
  EXPECT_EQ(JsonField(shown, "Server"), "Calverin");
  // The TCP session and this HTTP log-on make 2; the PING sent without a log-on is not counted.
  EXPECT_EQ(JsonField(shown, "Connections"), "2");
  // Types are in the second element of Fields, Names in the first. The type name is what tells a
  // client that a value sent as a string is a number.
  EXPECT_EQ(shown.at("Fields").at(1).at("Types").at(2).as_string(), "Integer");
  // With an empty body the command itself is taken from the query string, with %20 for its blank.
  const auto byQuery = Json(Http("/?SHOW%20LOG&UID=" + uid, "", false));
  EXPECT_EQ(byQuery.at("Data").as_array().size(), 5u);
  EXPECT_EQ(Http("/", "", false, &status), "") << "no line, no command";
  EXPECT_EQ(status, 200);
  EXPECT_EQ(Http("/", "", false, &status, "-X PUT"), "Error: Method not allowed.\r\n");
  EXPECT_EQ(status, 405);

  // The logs are read after the stop because the Stop Server record is among those checked.
  EXPECT_EQ(server.Stop(), 0) << server.Console();

  // Records of requests without a selected database go to the log without a database name, those
  // with Demo selected to the log that carries its name.
  const std::string global = ReadFile(FFolder / "logs" / ("Log_" + Today() + ".txt"));
  const std::string demo = ReadFile(FFolder / "logs" / ("Log_Demo_" + Today() + ".txt"));
  // rfind() with position 0 tests for a prefix: the file must open with the byte order mark and,
  // straight after it, a System record.
  EXPECT_EQ(global.rfind("\xEF\xBB\xBF*** System: ", 0), 0u) << global;
  EXPECT_NE(global.find("[Input]\r\n  Start Server\r\n  --- TCP/IP ---\r\n  TLS=False\r\n  Port=" +
                        std::to_string(server.Port()) + "\r\n  IP=IPv4:127.0.0.1\r\n  --- JSON ---\r\n"),
            std::string::npos)
      << global;
  EXPECT_NE(global.find("  --- Directories ---\r\n  " + (FFolder / "Demo").string() + "\r\n[Output]\r\n  OK\r\n"),
            std::string::npos);
  EXPECT_NE(global.find("[Input]\r\n  Stop Server\r\n"), std::string::npos);
  EXPECT_NE(global.find("*** Read: "), std::string::npos) << "PING has no database";
  EXPECT_NE(global.find("*** Connect: "), std::string::npos) << "a log-on has no database selected yet";
  for (const char* kind : {"*** Read: ", "*** System: ", "*** Write: ", "*** File: "})
    EXPECT_NE(demo.find(kind), std::string::npos) << kind << "\n" << demo;
  // The whole value stays on one line, in upper case and with the marker still as text.
  EXPECT_NE(demo.find("  COMMAND=A<CRLF>*** WRITE: 2000-01-01 00:00:00 ***\r\n"), std::string::npos) << demo;
  for (const std::string& text : {global, demo}) {
    // Neither the password nor a session's UID, whether from HTTP or TCP, may reach a log.
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    EXPECT_EQ(text.find(uid), std::string::npos);
    EXPECT_EQ(text.find(tcp.UID), std::string::npos);
    EXPECT_EQ(text.find("\r\n*** Write: 2000"), std::string::npos);
    // Every header line has the record form.
    const std::regex header("(\xEF\xBB\xBF)?\\*\\*\\* (Connect|File|Read|System|Write): "
                            "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\*\\*\\*\r");
    // getline() cuts at the line feed and leaves the carriage return, which is why the pattern
    // ends in \r.
    std::istringstream lines(text);
    std::string line;
    int headers = 0;
    // A header has its asterisks at position 0, or at 3 in the first line, behind the three bytes
    // of the byte order mark; hence the limit of 4. The forged text has them at 17 (10 for the
    // indented COMMAND=, 1 for A, 6 for the marker) and is skipped, as are lines without
    // asterisks, where find() returns npos.
    while (std::getline(lines, line))
      if (line.find("***") < 4) {
        EXPECT_TRUE(std::regex_match(line, header)) << line;
        ++headers;
      }
    // Without a minimum the loop would also pass on a log that has no headers.
    EXPECT_GT(headers, 2);
  }
}

TEST_F(StartupTest, ServesBothOverTlsAndRefusesOldProtocolVersions) {
  // Must come before the server starts, as the control lines point to the files made here.
  MakeCertificate();
  e2e::TServerOptions options;
  options.ControlLines = ControlLines(true);
  e2e::TServerProcess server(options);
  ASSERT_TRUE(WaitForPort(FJSONPort)) << server.Console();
  const std::string control = ReadFile(server.ControlFile());
  EXPECT_EQ(control.find(kPassPhrase), std::string::npos) << "the pass phrase is kept scrambled";

  auto tcp = server.Connection();
  // The self-signed certificate is its own issuer, so the client is given the same file to check
  // it against.
  tcp.TLS = true;
  tcp.TLSCAFile = (FFolder / "cert.pem").string();
  client::TCommand ping(tcp);
  EXPECT_TRUE(ping.Run("PING")) << ping.Error() << server.Console();
  std::string error;
  ASSERT_TRUE(server.Connect(tcp, "Sys", kPassword, "Demo", &error)) << error;
  client::TCommand system(tcp, true);
  ASSERT_TRUE(system.Run("SHOW SYSTEM"));
  EXPECT_TRUE(system.Table().Value(0, "JSON").AsBoolean());

  // A new connection object on the same port, with TLS left as it comes and not set as on tcp.
  auto plain = server.Connection();
  client::TCommand refused(plain);
  EXPECT_FALSE(refused.Run("PING")) << "a plain request to a TLS listener gets no reply";

  int status = 0;
  const auto reply = Json(Http("/", "PING\r\n", true, &status));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(reply.at("Output").at(0).as_string(), "OK");

  // The echo gives s_client an input that ends, so it does not wait for more. The exit code of a
  // pipe is that of its last command, here openssl. Security level 0 relaxes the client's own
  // limits, so that they are not what rules out the old versions.
  const auto handshake = [&](int iPort, const char* iVersion) {
    int code = -1;
    Shell("echo | openssl s_client -connect 127.0.0.1:" + std::to_string(iPort) + " " + iVersion +
              " -cipher 'DEFAULT:@SECLEVEL=0' -CAfile '" + (FFolder / "cert.pem").string() + "' >/dev/null 2>&1",
          &code);
    return code == 0;
  };
  for (int port : {server.Port(), FJSONPort}) {
    EXPECT_TRUE(handshake(port, "-tls1_2")) << port;
    EXPECT_TRUE(handshake(port, "-tls1_3")) << port;
    EXPECT_FALSE(handshake(port, "-tls1_1")) << port;
    EXPECT_FALSE(handshake(port, "-tls1")) << port;
  }
  EXPECT_EQ(server.Stop(), 0) << server.Console();
}

// A configured database that does not load is named in the start record; the one that did
// load is served.
TEST_F(StartupTest, ADatabaseThatDoesNotLoadLeavesTheOthersServing) {
  e2e::TServerOptions options;
  const std::string missing = (FFolder / "missing").string();
  const std::string demo = (FFolder / "Demo").string();
  // The folder that is missing comes first, so the test also shows that loading goes on after a
  // failure. No log directory is set here, and the start record is read from the console.
  options.ControlLines = {"Directory=" + missing, "Directory=" + demo, "Password=x"};
  e2e::TServerProcess server(options);
  auto tcp = server.Connection();
  EXPECT_TRUE(server.Connect(tcp, "Sys", "x", "Demo"));
  const std::string console = server.Console();
  // A failed folder is followed by a bracketed text, a loaded one by the end of the line. The
  // record as a whole still ends in an error although the server goes on serving. The console has
  // plain line feeds where the log files have CRLF.
  EXPECT_NE(console.find("  --- Directories ---\n  " + missing + " ("), std::string::npos) << console;
  EXPECT_NE(console.find("\n  " + demo + "\n[Output]\n  Error: Invalid directory.\n"), std::string::npos) << console;
  EXPECT_EQ(server.Stop(), 0);
}

// As a systemd service the server tells the manager when it serves and when it stops.
TEST_F(StartupTest, AsAServiceTellsSystemdWhenItIsReadyAndWhenItStops) {
  const std::string path = (FFolder / "notify").string();
  // A datagram socket keeps message borders, so one recv() returns one notification. It is bound
  // before the server starts, since a message sent earlier would have no receiver.
  const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be strictly shorter than the fixed array, because the copy below takes its
  // terminator along.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Everything the manager was told, until iWanted is among it or 10 s have passed.
  std::string told;
  // What is read stays in told from call to call, so text that came in earlier is found without
  // waiting. Up to 100 polls of 100 ms each make the 10 s. The line feed added after each message
  // keeps two of them from running together into a false match.
  const auto listen = [&](const std::string& iWanted) {
    for (int i = 0; i < 100 && told.find(iWanted) == std::string::npos; ++i) {
      pollfd p{socket, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::recv(socket, buf, sizeof buf, 0);
      if (n > 0) told.append(buf, static_cast<std::size_t>(n)).append("\n");
    }
    return told.find(iWanted) != std::string::npos;
  };
  ::setenv("NOTIFY_SOCKET", path.c_str(), 1);
  e2e::TServerOptions options;
  options.Arguments = {"/SERVICE=zelq-test"};
  options.ControlLines = {"Password=x"};
  {
    // NOTIFY_SOCKET is set before the server is constructed and removed straight after, so that
    // processes started later from this test do not inherit it.
    e2e::TServerProcess server(options);
    ::unsetenv("NOTIFY_SOCKET");
    EXPECT_TRUE(listen("READY=1")) << told << server.Console();
    auto tcp = server.Connection();
    client::TCommand ping(tcp);
    EXPECT_TRUE(ping.Run("PING")) << ping.Error();
    // This covers what listen() has read up to now; it does not wait for anything further.
    EXPECT_EQ(told.find("STOPPING=1"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0) << server.Console();
    EXPECT_TRUE(listen("STOPPING=1")) << told;
  }
  ::unsetenv("NOTIFY_SOCKET");
  ::close(socket);
  // The positions give the order of arrival. A missing STATUS yields npos, the largest value, so
  // its absence fails the check as well.
  EXPECT_LT(told.find("STATUS=Starting"), told.find("READY=1")) << told;
}

// Over HTTP the request limit counts each line's upkeep as well: a body of nothing but line
// breaks is refused before it is split, and the listener goes on serving.
TEST_F(StartupTest, HttpBodyOfOnlyLineBreaksIsRefusedAtTheRequestLimit) {
  e2e::TServerOptions options;
  options.ControlLines = ControlLines(false);
  options.ControlLines.push_back("MaxRequestSize=1");
  e2e::TServerProcess server(options);
  ASSERT_TRUE(WaitForPort(FJSONPort)) << server.Console();
  int status = 0;
  // The 200000 line breaks reach the server because Http() sends the body unaltered.
  EXPECT_EQ(Http("/", std::string(200000, '\n'), false, &status), "Error: Request too large.\r\n");
  EXPECT_EQ(status, 413);
  // The same server, under the same limit, must still answer a small request.
  EXPECT_NE(Http("/", "PING", false, &status).find("OK"), std::string::npos);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(server.Stop(), 0) << server.Console();
}

TEST_F(StartupTest, ALoggedKindWithoutLogDirectoryDoesNotStart) {
  e2e::TServerOptions options;
  // The control lines below bring their own port and address, so the harness is told not to write
  // its own.
  options.WritePortLines = false;
  const int port = e2e::TServerProcess::FreePort();
  // LogRead is on without a LogDirectory, which must stop the start. There is no Password line
  // either, and the wait below, up to about 10 s, looks for the message about the default
  // password.
  options.ControlLines = {"TCPPort=" + std::to_string(port), "TCPIP=IPv4:127.0.0.1", "LogRead=True"};
  e2e::TServerProcess server(options);
  // Waits for the refusal on the console (Running() would reap the exit code).
  for (int i = 0; i < 500 && server.Console().find("default password") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Gives the process time to end by itself after its last message, so that Stop() reports its own
  // exit code 1.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(server.Stop(), 1);
  const std::string console = server.Console();
  EXPECT_NE(console.find("  Error: Invalid or empty log directory"), std::string::npos) << console;
  EXPECT_NE(console.find("default password"), std::string::npos) << console;
}

}  // namespace
