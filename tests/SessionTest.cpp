// Log-on and sessions against the real server, where a case file cannot look: the UID's
// form, the time a refused log-on takes, a second address, the users file on disk. The rest
// of sessions, users, roles and permissions are cases in tests/commands/.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "E2E.h"

namespace zelq {
namespace {

namespace fs = std::filesystem;

struct TReply {
  std::vector<std::string> Output;
  client::TCommandTable Table;
};

TReply Send(client::TConnection& ioConnection, const std::vector<std::string>& iLines, bool iNeedUID = true) {
  TReply r;
  std::vector<std::string> statistic;
  std::string error;
  client::TSendResult result = client::srOK;
  ioConnection.Send(iLines, r.Output, statistic, r.Table, iNeedUID, error, &result);
  EXPECT_NE(result, client::srTransport) << error;
  return r;
}

std::string FileText(const fs::path& iFile) {
  std::ifstream in(iFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A server that loads one empty database "Sales" and listens on two loopback addresses.
class SessionTest : public ::testing::Test {
protected:
  static std::unique_ptr<e2e::TServerProcess> StartServer(const fs::path& iDatabase) {
    e2e::TServerOptions options;
    // Two addresses of this machine that every loopback has (127.0.0.2 is no address of
    // an interface, so the server may not listen on it).
    options.Addresses = {"IPv4:127.0.0.1", "IPv6:0:0:0:0:0:0:0:1"};
    options.ControlLines = {"Directory=" + iDatabase.string()};
    return std::make_unique<e2e::TServerProcess>(options);
  }

  void SetUp() override {
    std::random_device rd;
    FRoot = fs::temp_directory_path() / ("zelq-session-" + std::to_string(rd()));
    FDatabase = FRoot / "Sales";
    // The repository folder of a database that was never saved.
    fs::create_directories(FDatabase / "Files");
    std::ofstream(FDatabase / "Control.txt", std::ios::binary) << "Database=Sales\r\nOffsetMonth=1\r\nVersion=11\r\n";
    FServer = StartServer(FDatabase);
  }
  void TearDown() override {
    FServer.reset();
    std::error_code ec;
    fs::remove_all(FRoot, ec);
  }

  client::TConnection Logon(const std::string& iUser, const std::string& iPassword,
                            const std::string& iHost = "127.0.0.1", TReply* oReply = nullptr) {
    client::TConnection c = FServer->Connection(iHost);
    c.IPv6 = iHost.find(':') != std::string::npos;
    TReply r = Send(c, {"CONNECT", "USER=" + iUser, "PASSWORD=" + iPassword, "DATABASE=Sales"}, false);
    EXPECT_EQ(r.Output, std::vector<std::string>{"OK"}) << iUser;
    if (oReply) *oReply = std::move(r);
    return c;
  }
  fs::path FRoot, FDatabase;
  std::unique_ptr<e2e::TServerProcess> FServer;
};

TEST_F(SessionTest, SysLogonAnswersTheSessionRecord) {
  client::TConnection c = FServer->Connection();
  const TReply r = Send(c, {"CONNECT", "USER=sys", "PASSWORD=" + std::string(e2e::kSysPassword), "DATABASE=sales"}, false);
  ASSERT_EQ(r.Output, std::vector<std::string>{"OK"});
  ASSERT_EQ(r.Table.RecordCount(), 1);
  const std::string uid = r.Table.Value(0, "UID").AsString();
  ASSERT_EQ(uid.size(), 96u);
  for (char ch : uid) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << uid;
  EXPECT_EQ(r.Table.Value(0, "User").AsString(), "SYS");
  EXPECT_EQ(r.Table.Value(0, "Database").AsString(), "SALES");
  EXPECT_EQ(r.Table.Value(0, "ClientIP").AsString(), "127.0.0.1");
  EXPECT_EQ(r.Table.Value(0, "ServerIP").AsString(), "127.0.0.1");
  EXPECT_EQ(r.Table.Value(0, "ServerPort").AsInteger(), FServer->Port());
  EXPECT_TRUE(r.Table.Value(0, "Sys").AsBoolean());
  EXPECT_TRUE(r.Table.Value(0, "Admin").AsBoolean());
  EXPECT_TRUE(r.Table.Value(0, "Designer").AsBoolean());
  EXPECT_EQ(r.Table.Value(0, "MinYear").AsInteger(), 1990);
  EXPECT_EQ(r.Table.Value(0, "MaxYear").AsInteger(), 2100);

  // Listings show only the beginning of a UID, and FIND never reaches the rest.
  const TReply mine = Send(c, {"SHOW CONNECTION"});
  ASSERT_EQ(mine.Output, std::vector<std::string>{"OK"});
  EXPECT_EQ(mine.Table.Value(0, "UID").AsString(), uid.substr(0, 8) + "...");
  EXPECT_EQ(Send(c, {"SHOW CONNECTIONS", "FIND=" + uid.substr(0, 6)}).Table.RecordCount(), 1);
  EXPECT_EQ(Send(c, {"SHOW CONNECTIONS", "FIND=" + uid.substr(50, 10)}).Table.RecordCount(), 0);
  EXPECT_EQ(Send(c, {"SHOW CONNECTIONS", "FIND=127.0"}).Table.RecordCount(), 1);
}

TEST_F(SessionTest, RefusedLogonsLookAlikeAndWait) {
  const struct {
    const char* User;
    const char* Password;
    const char* Database;
    std::vector<std::string> Output;
  } cases[] = {
      {"Sys", "wrong", "Sales", {"Error: User or password wrong.", "User=SYS"}},
      {"nobody", "wrong", "Sales", {"Error: User or password wrong.", "User=NOBODY"}},
      {"nobody", e2e::kSysPassword, "Sales", {"Error: User or password wrong.", "User=NOBODY"}},
      {"Sys", e2e::kSysPassword, "Nowhere", {"Error: Database not found.", "Database=NOWHERE"}},
  };
  for (const auto& c : cases) {
    client::TConnection connection = FServer->Connection();
    const auto start = std::chrono::steady_clock::now();
    const TReply r = Send(connection, {"CONNECT", std::string("USER=") + c.User, std::string("PASSWORD=") + c.Password,
                                       std::string("DATABASE=") + c.Database},
                          false);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.Output, c.Output) << c.User << "/" << c.Database;
    EXPECT_GE(waited, std::chrono::milliseconds(450)) << c.User;
    EXPECT_EQ(r.Table.RecordCount(), 0);
  }
  // The password is not echoed anywhere, nor written to the console.
  EXPECT_EQ(FServer->Console().find("wrong"), std::string::npos);
}

TEST_F(SessionTest, SessionBelongsToItsAddresses) {
  TReply record;
  client::TConnection other = Logon("Sys", e2e::kSysPassword, "::1", &record);
  ASSERT_EQ(record.Table.RecordCount(), 1);
  EXPECT_EQ(record.Table.Value(0, "ClientIP").AsString(), "0:0:0:0:0:0:0:1");
  EXPECT_EQ(record.Table.Value(0, "ServerIP").AsString(), "0:0:0:0:0:0:0:1");
  ASSERT_EQ(other.UID.size(), 96u);
  EXPECT_EQ(Send(other, {"ALIVE"}).Output, std::vector<std::string>{"OK"});
  // The same UID from another client address to another server address is no session.
  client::TConnection here = FServer->Connection("127.0.0.1");
  here.UID = other.UID;
  EXPECT_EQ(Send(here, {"ALIVE"}).Output, std::vector<std::string>{"Error: Not connected."});
  EXPECT_EQ(Send(here, {"SHOW COMMANDS"}).Output, std::vector<std::string>{"Error: Not connected."});
  EXPECT_EQ(Send(other, {"SHOW COMMANDS"}).Output, std::vector<std::string>{"OK"});
}

// What case files cannot see: the mode of the users file.
TEST_F(SessionTest, UsersFileIsForTheServerAccountOnly) {
  client::TConnection sys = Logon("Sys", e2e::kSysPassword);
  EXPECT_EQ(Send(sys, {"CREATE USER", "USER=Anna", "PASSWORD=anna1"}).Output, std::vector<std::string>{"OK"});
  EXPECT_EQ(Send(sys, {"SAVE DATABASE"}).Output, std::vector<std::string>{"OK"});
  // Hashes only, and readable by the server's account alone.
  const fs::path usersFile = FDatabase / "Users" / "List.qdat";
  struct stat st {};
  ASSERT_EQ(::stat(usersFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(FileText(usersFile).find("anna1"), std::string::npos);
}

}  // namespace
}  // namespace zelq
