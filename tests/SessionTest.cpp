// Log-on, sessions, users, roles and file permissions against the real server.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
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

std::string Joined(const std::vector<std::string>& iLines) {
  std::string r;
  for (const auto& l : iLines) r += l + "\n";
  return r;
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
  // The rights the log-on record gives.
  std::string Rights(const std::string& iUser, const std::string& iPassword) {
    TReply r;
    Logon(iUser, iPassword, "127.0.0.1", &r);
    if (r.Table.RecordCount() != 1) return "?";
    return std::string(r.Table.Value(0, "Admin").AsBoolean() ? "Admin" : "-") + "," +
           (r.Table.Value(0, "Designer").AsBoolean() ? "Designer" : "-");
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

TEST_F(SessionTest, DisconnectEndsTheSession) {
  client::TConnection a = Logon("Sys", e2e::kSysPassword);
  client::TConnection b = Logon("Sys", e2e::kSysPassword);
  EXPECT_NE(a.UID, b.UID);
  EXPECT_EQ(Send(a, {"SHOW CONNECTIONS"}).Table.RecordCount(), 2);
  EXPECT_EQ(Send(a, {"DISCONNECT"}).Output, std::vector<std::string>{"OK"});
  EXPECT_EQ(Send(a, {"ALIVE"}).Output, std::vector<std::string>{"Error: Not connected."});
  EXPECT_EQ(Send(a, {"DISCONNECT"}).Output, std::vector<std::string>{"Error: Not connected."});
  EXPECT_EQ(Send(b, {"SHOW CONNECTIONS"}).Table.RecordCount(), 1);
}

// One step of a scenario: who sends it, the request, the expected output (a last line
// "..." matches whatever follows) and, when not -1, the number of records.
struct TStep {
  const char* Who;
  std::vector<std::string> Request;
  std::vector<std::string> Output;
  int Records = -1;
};

bool Matches(const std::vector<std::string>& iExpected, const std::vector<std::string>& iActual) {
  if (!iExpected.empty() && iExpected.back() == "...") {
    if (iActual.size() < iExpected.size() - 1) return false;
    return std::equal(iExpected.begin(), iExpected.end() - 1, iActual.begin());
  }
  return iExpected == iActual;
}

TEST_F(SessionTest, UsersRolesAndFilePermissions) {
  std::map<std::string, client::TConnection> who;
  who["sys"] = Logon("Sys", e2e::kSysPassword);
  auto run = [&](const std::vector<TStep>& iSteps) {
    for (const auto& step : iSteps) {
      ASSERT_TRUE(who.count(step.Who)) << step.Who;
      const TReply r = Send(who[step.Who], step.Request);
      EXPECT_TRUE(Matches(step.Output, r.Output))
          << step.Who << ": " << step.Request[0] << (step.Request.size() > 1 ? " " + step.Request[1] : "")
          << "\n  expected:\n" << Joined(step.Output) << "  actual:\n" << Joined(r.Output);
      if (step.Records >= 0) {
        EXPECT_EQ(r.Table.RecordCount(), step.Records) << step.Request[0];
      }
    }
  };
  run({
      {"sys", {"CREATE ROLE", "ROLE=Sales"}, {"OK"}, 1},
      {"sys", {"CREATE ROLE", "ROLE=sales"}, {"Error: Role already exists.", "Role=sales"}},
      {"sys", {"CREATE ROLE", "ROLE=Designers", "DESIGNER=TRUE"}, {"OK"}, 1},
      {"sys", {"CREATE ROLE", "ROLE=Chiefs", "ADMIN=TRUE", "DESIGNER=FALSE"}, {"OK"}, 1},
      {"sys", {"COPY ROLE", "ROLE=Sales", "COPY=a=b"}, {"Error: Char is reserved: = [ ]", "Role=a=b"}},
      {"sys", {"COPY ROLE", "ROLE=Sales", "COPY=Sales2"}, {"OK"}, 1},
      {"sys", {"EDIT ROLE", "ROLE=Sales2", "NAME=Other"}, {"Error: Wrong parameter.", "..."}},
      {"sys", {"SHOW ROLES", "FIND=sales"}, {"OK"}, 2},
      {"sys", {"DELETE ROLE", "ROLE=Sales2"}, {"OK"}},
      {"sys", {"CREATE USER", "USER=Anna", "PASSWORD=anna1", "ROLE=Sales"}, {"OK"}, 1},
      {"sys", {"CREATE USER", "USER=Dora", "PASSWORD=dora1", "ROLE=[Designers]"}, {"OK"}, 1},
      {"sys", {"CREATE USER", "USER=Carl", "PASSWORD=carl1"}, {"OK"}, 1},
      {"sys", {"CREATE USER", "USER=Ada", "PASSWORD=ada1", "ADMIN=TRUE", "DESIGNER=FALSE"}, {"OK"}, 1},
      {"sys", {"CREATE USER", "USER=Boss", "PASSWORD=boss1", "ROLE=Chiefs"}, {"OK"}, 1},
      {"sys", {"CREATE USER", "USER=anna", "PASSWORD=x"}, {"Error: User already exists.", "User=anna"}},
      {"sys", {"CREATE USER", "USER=Eve", "PASSWORD="}, {"Error: Password and domain are empty."}},
      {"sys", {"CREATE USER", "USER=Eve", "PASSWORD=x", "ROLE=[Unknown]"}, {"Error: Role not found.", "Role=Unknown"}},
      {"sys", {"COPY USER", "USER=sys", "COPY=X"}, {"Error: User is not allowed.", "User=SYS"}},
      {"sys", {"COPY USER", "USER=Carl", "COPY=Carla", "PASSWORD=carla1"}, {"OK"}, 1},
      {"sys", {"EDIT USER", "USER=Carla", "ACTIVE=FALSE"}, {"OK"}, 1},
      {"sys", {"EDIT USER", "USER=Carla", "ACTIVE=FALSE"}, {"OK"}, 1},
      {"sys", {"SHOW USER HISTORY", "USER=Carla"}, {"OK"}, 2},
      {"sys", {"EDIT USER", "USER=Carl", "NAME=Karl"}, {"Error: Wrong parameter.", "..."}},
      {"sys", {"EDIT USER", "USER=Sys", "ADMIN=FALSE"}, {"Error: User is fixed.", "User=SYS"}},
      {"sys", {"EDIT USER", "USER=Anna", "ROLE=[Unknown]"}, {"Error: Role not found.", "Role=Unknown"}},
      {"sys", {"DELETE USER", "USER=Sys"}, {"Error: Fixed.", "User=Sys"}},
      {"sys", {"DELETE USER", "USER=Anna,Nobody"}, {"Error: Not found.", "User=NOBODY"}},
      {"sys", {"SHOW USERS"}, {"OK"}, 7},
      {"sys", {"SHOW USERS", "FIND=car", "MAXRECORDS=1"}, {"OK"}, 1},
  });
  // Sys first, built in.
  {
    const TReply users = Send(who["sys"], {"SHOW USERS"});
    EXPECT_EQ(users.Table.Value(0, "Number").AsInteger(), 100);
    EXPECT_EQ(users.Table.Value(0, "User").AsString(), "Sys");
    EXPECT_TRUE(users.Table.Value(0, "Fixed").AsBoolean());
  }
  // An inactive user is refused like a wrong password.
  {
    client::TConnection c = FServer->Connection();
    EXPECT_FALSE(FServer->Connect(c, "Carla", "carla1", "Sales"));
  }
  who["anna"] = Logon("anna", "anna1");
  who["dora"] = Logon("Dora", "dora1");
  who["carl"] = Logon("Carl", "carl1");
  who["ada"] = Logon("Ada", "ada1");
  who["boss"] = Logon("Boss", "boss1");
  EXPECT_EQ(Rights("Anna", "anna1"), "-,-");
  EXPECT_EQ(Rights("Dora", "dora1"), "-,Designer");  // through its role
  EXPECT_EQ(Rights("Ada", "ada1"), "Admin,Designer");
  EXPECT_EQ(Rights("Boss", "boss1"), "Admin,Designer");  // through its role
  run({
      // Rights are those of the user and its role.
      {"anna", {"SHOW USERS"}, {"Error: User is not administrator."}},
      {"dora", {"CREATE DIRECTORY", "DIRECTORY=Reports"}, {"OK", "..."}},
      {"dora", {"SET FILE", "FILE=Reports/Q1.txt", "TEXT=first quarter"}, {"OK"}, 1},
      {"dora", {"SET FILE", "FILE=Reports/Open.txt", "TEXT=for all"}, {"OK"}, 1},
      {"anna", {"SET FILE", "FILE=Reports/Q2.txt", "TEXT=x"}, {"Error: User is not designer."}},
      {"boss", {"SHOW USERS"}, {"OK"}, 7},
      // File permissions.
      {"sys", {"SET FILE PERMISSION", "FILE=Reports/Q1.txt", "ROLE=Designers,Sales"}, {"OK"}},
      {"anna", {"GET FILE", "FILE=Reports\\Q1.txt"}, {"OK", "..."}},
      {"carl", {"GET FILE", "FILE=Reports/Q1.txt"}, {"Error: No file permission.", "..."}},
      {"carl", {"GET FILE", "FILE=Reports/Open.txt"}, {"OK", "..."}},
      {"sys", {"SET FILE PERMISSION", "FILE=Reports/Q1.txt", "USER=Carl"}, {"OK"}},
      {"carl", {"GET FILE", "FILE=Reports/Q1.txt"}, {"OK", "..."}},
      {"anna", {"GET FILE", "FILE=Reports/Q1.txt"}, {"Error: No file permission.", "..."}},
      {"dora", {"GET FILE", "FILE=Reports/Q1.txt"}, {"OK", "..."}},  // designers read everything
      // Own password.
      {"carl", {"EDIT PASSWORD", "OLD=wrong", "NEW=carl2"}, {"Error: Old password wrong."}},
      {"carl", {"EDIT PASSWORD", "OLD=carl1", "NEW="}, {"Error: New password is empty."}},
      {"carl", {"EDIT PASSWORD", "OLD=carl1", "NEW=carl2"}, {"OK"}},
      {"sys", {"EDIT PASSWORD", "OLD=" + std::string(e2e::kSysPassword), "NEW=x"}, {"Error: User is fixed."}},
      // Deleting.
      {"ada", {"DELETE USER", "USER=Anna", "USER=Ada"}, {"Error: Active user cannot be deleted."}},
      {"anna", {"ALIVE"}, {"OK"}},
      {"ada", {"DELETE USER", "USER=Carl"}, {"OK"}},
      {"carl", {"ALIVE"}, {"Error: Not connected."}},
      // The entry lost its last user but does not open the file to everybody.
      {"anna", {"GET FILE", "FILE=Reports/Q1.txt"}, {"Error: No file permission.", "..."}},
      {"sys", {"DELETE ROLE", "ROLE=Designers"}, {"OK"}},
      {"sys", {"SHOW USER", "USER=Dora"}, {"OK"}, 1},
      {"sys", {"SAVE DATABASE"}, {"OK"}},
  });
  {
    const TReply dora = Send(who["sys"], {"SHOW USER", "USER=Dora"});
    EXPECT_EQ(dora.Table.Value(0, "Role").AsString(), "");
  }
  {
    client::TConnection c = FServer->Connection();
    EXPECT_FALSE(FServer->Connect(c, "Carl", "carl2", "Sales"));
  }

  // The users file holds hashes only and is readable by the server's account alone.
  const fs::path usersFile = FDatabase / "Users" / "List.qdat";
  struct stat st {};
  ASSERT_EQ(::stat(usersFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Everything comes back with the database.
  FServer.reset();
  FServer = StartServer(FDatabase);
  who.clear();
  who["sys"] = Logon("Sys", e2e::kSysPassword);
  who["anna"] = Logon("Anna", "anna1");
  who["boss"] = Logon("Boss", "boss1");
  EXPECT_EQ(Rights("Boss", "boss1"), "Admin,Designer");
  run({
      {"sys", {"SHOW USERS"}, {"OK"}, 6},
      {"sys", {"SHOW ROLES"}, {"OK"}, 2},
      {"sys", {"SHOW USER HISTORY", "USER=Carla"}, {"OK"}, 2},
      {"anna", {"GET FILE", "FILE=Reports/Q1.txt"}, {"Error: No file permission.", "..."}},
      {"anna", {"GET FILE", "FILE=Reports/Open.txt"}, {"OK", "..."}},
  });
  client::TConnection carla = FServer->Connection();
  EXPECT_FALSE(FServer->Connect(carla, "Carla", "carla1", "Sales"));
}

}  // namespace
}  // namespace zelq
