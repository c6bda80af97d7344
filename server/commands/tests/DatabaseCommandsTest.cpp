// The database and file commands through the in-process request path, with a fake
// session directory standing in for log-on.
#include <gtest/gtest.h>

#include <map>

#include "../../core/tests/DatabaseTestSupport.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/ServerContext.h"
#include "zelq/runtime/RequestRunner.h"

using namespace zelq::core;
using namespace zelq::core::testing;
using Lines = std::vector<std::string>;

namespace {

// One flag decides both administrator and designer, so a user made without it is refused by
// commands that need either. The name follows from the Sys flag.
class TUser : public TUserBase {
public:
  TUser(bool iSys, bool iAdmin) : FSys(iSys), FAdmin(iAdmin) {}
  std::string UserName() const override { return FSys ? "Sys" : "Ann"; }
  bool IsSys() const override { return FSys; }
  bool IsAdmin() const override { return FAdmin; }
  bool IsDesigner() const override { return FAdmin; }
  bool FSys, FAdmin;
};

// Database may stay null, which stands for a user who is logged on without a selected database.
class TSessionStub : public TSession {
public:
  std::shared_ptr<TDatabase> SessionDatabase() const override { return Database; }
  std::shared_ptr<TUserBase> SessionUser() const override { return User; }
  std::string SessionClientIP() const override { return "127.0.0.1"; }
  std::string SessionServerIP() const override { return "127.0.0.1"; }
  int SessionServerPort() const override { return 8700; }
  std::shared_ptr<TDatabase> Database;
  std::shared_ptr<TUserBase> User;
};

class TDirectory : public ISessionDirectory {
public:
  TSessionLookup FindSession(const std::string& iUID, const std::string&, const std::string&, int,
                             std::shared_ptr<TSession>& oSession) override {
    auto it = Sessions.find(iUID);
    if (it == Sessions.end()) return slNotFound;
    oSession = it->second;
    return slFound;
  }
  std::int32_t DatabaseSessionCount(const TDatabase& iDatabase) override {
    std::int32_t n = 0;
    // Adds 1 for each session whose database is this very object; the comparison is by address, so
    // a session without a database does not count.
    for (auto& [uid, s] : Sessions) n += s->Database.get() == &iDatabase;
    return n;
  }
  void EndDatabaseSessions(const TDatabase& iDatabase) override {
    // The loop header has no increment: erase already returns the next element, and stepping again
    // from an erased one would be invalid.
    for (auto it = Sessions.begin(); it != Sessions.end();)
      it = it->second->Database.get() == &iDatabase ? Sessions.erase(it) : std::next(it);
  }
  std::map<std::string, std::shared_ptr<TSessionStub>> Sessions;
};

class DatabaseCommands : public ::testing::Test {
protected:
  // The table must be filled before a request can be matched to a command, and once for the whole
  // suite is enough.
  static void SetUpTestSuite() { zelq::commands::RegisterAllCommands(); }
  void SetUp() override {
    // Neither of the two sessions made here has a database. SYS serves the commands on the server
    // as a whole, USER shows the refusal of a user without rights.
    auto sys = std::make_shared<TSessionStub>();
    sys->User = std::make_shared<TUser>(true, true);
    Directory.Sessions["SYS"] = sys;
    auto user = std::make_shared<TSessionStub>();
    user->User = std::make_shared<TUser>(false, false);
    Directory.Sessions["USER"] = user;
    Context.SetSessionDirectory(&Directory);
  }
  // Sends the lines down the whole request path: lookup, check and run. Without a command the
  // result is empty, which matches none of the expected outputs.
  Lines Run(Lines iLines) {
    std::unique_ptr<TCommand> command;
    EXPECT_TRUE(zelq::runtime::ExecuteRequest(Context, iLines, "127.0.0.1", "127.0.0.1", 8700, cfTCP,
                                              zelq::runtime::kTCPIDs, command));
    return command ? command->Output().Lines() : Lines{};
  }
  // A session of an administrator on the database.
  void Select(const std::string& iUID, const std::string& iDatabase, bool iAdmin = true) {
    auto s = std::make_shared<TSessionStub>();
    s->User = std::make_shared<TUser>(false, iAdmin);
    // The session shares ownership, so the database object lives on while a session still holds
    // it, even after it has left the list.
    s->Database = Context.Databases().FindDatabase(iDatabase);
    ASSERT_TRUE(s->Database);
    // Replaces a session already stored under this UID. Unloading a database erases its sessions,
    // so a test has to select again after loading it.
    Directory.Sessions[iUID] = s;
  }
  TDirectory Directory;
  TServerContext Context;  // after the directory, which it points to
  TTempFolder Temp;
};

}  // namespace

TEST_F(DatabaseCommands, DatabaseCommandsAndTheirErrors) {
  const std::string dir = Temp / "plan";
  struct TCase {
    Lines Request;
    Lines Output;
  };
  // The cases are one sequence and build on each other. The directory does not exist at first, the
  // refused OFFSETMONTH leaves no database behind, and the last case finds the directory already
  // loaded despite the trailing slash and another name.
  const TCase before[] = {
      {{"LOAD DATABASE", "DIRECTORY=" + dir, "UID=USER"}, {"Error: Not connected as \"Sys\"."}},
      {{"CREATE DATABASE", "DATABASE=Plan", "UID=SYS"}, {"Error: Parameter needed.", "Parameter=DIRECTORY"}},
      {{"CREATE DATABASE", "DATABASE=Plan", "DIRECTORY=" + dir, "UID=SYS"},
       {"Error: Directory not found.", "Directory=" + dir}},
      {{"CREATE DATABASE", "DATABASE=[Plan]", "DIRECTORY=" + dir, "CREATEDIRECTORY=yes", "OFFSETMONTH=x", "UID=SYS"},
       {"Error: Wrong integer parameter.", "Parameter=OFFSETMONTH=x"}},
      {{"CREATE DATABASE", "DATABASE=[Plan]", "DIRECTORY=" + dir, "CREATEDIRECTORY=yes", "UID=SYS"}, {"OK"}},
      {{"LOAD DATABASE", "DIRECTORY=" + dir + "/", "DATABASE=Again", "UID=SYS"},
       {"Error: Database directory already loaded.", "Directory=" + dir + "/"}},
  };
  for (const auto& c : before) EXPECT_EQ(Run(c.Request), c.Output) << c.Request[0];
  // Possible only now, because Select looks for the database that the cases above created.
  Select("ADM", "Plan");
  Select("ANN", "Plan", false);
  // The order matters here too: saving is refused between DISABLE and ENABLE, the offset is set
  // before SAVE DATABASES, and UNLOAD ends the session of ADM, so the next request with that UID
  // is not connected.
  const TCase after[] = {
      {{"SAVE DATABASE", "UID=ANN"}, {"Error: User is not administrator."}},
      {{"DISABLE SAVE DATABASE", "UID=ADM"}, {"OK"}},
      {{"SAVE DATABASE", "UID=ADM"}, {"Error: \"Save Database\" for database \"Plan\" is disabled."}},
      {{"ENABLE SAVE DATABASE", "UID=ADM"}, {"OK"}},
      {{"SAVE DATABASE", "UID=ADM"}, {"OK"}},
      {{"SET OFFSET", "MONTH=13", "UID=ADM"}, {"Error: Invalid database offset.", "Month=13"}},
      {{"SET OFFSET", "MONTH=3", "UID=ADM"}, {"OK"}},
      {{"SHOW DATABASE", "UID=ADM"}, {"OK"}},
      {{"SHOW DATABASE TREE", "TABLES=FALSE", "UID=ANN"}, {"OK"}},
      {{"SHOW DATABASES", "FIND=pl", "UID=SYS"}, {"OK"}},
      {{"SAVE DATABASES", "UID=SYS"}, {"OK"}},
      {{"COPY DATABASE DIRECTORY", "DIRECTORY=" + dir + "/Files/x", "UID=ADM"},
       {"Error: Directory not copied.", "Source=plan", "Destination=" + dir + "/Files/x"}},
      {{"COPY DATABASE DIRECTORY", "DIRECTORY=" + (Temp / "copy"), "SAVE=TRUE", "UID=ADM"}, {"OK"}},
      {{"UNLOAD DATABASE", "UID=ADM"}, {"OK"}},
      {{"SHOW DATABASE", "UID=ADM"}, {"Error: Not connected."}},  // its sessions ended with it
      {{"LOAD DATABASE", "DIRECTORY=" + dir, "UID=SYS"}, {"OK"}},
  };
  for (const auto& c : after) EXPECT_EQ(Run(c.Request), c.Output) << c.Request[0] << " " << c.Request[1];
  auto reloaded = Context.Databases().FindDatabase("Plan");
  ASSERT_TRUE(reloaded);
  // The month was set to 3 before the database was saved, unloaded and loaded again, so the value
  // has come back from the files and not from memory.
  EXPECT_EQ(reloaded->OffsetMonth(), 3);
  Select("ADM", "Plan");
  EXPECT_EQ(Run({"RELOAD DATABASE", "UID=ADM"}), Lines{"OK"});
  // RELOAD must put a new object into the list. The old one is still held by this pointer, so its
  // address cannot have been reused and the comparison is meaningful.
  EXPECT_NE(Context.Databases().FindDatabase("Plan"), reloaded);
  EXPECT_EQ(Run({"UNLOAD DATABASES", "SAVE=TRUE", "UID=SYS"}), Lines{"OK"});
  EXPECT_EQ(Context.Databases().Count(), 0);
}

TEST_F(DatabaseCommands, FileCommandsOverTheRequestPath) {
  ASSERT_EQ(Run({"CREATE DATABASE", "DATABASE=Files", "DIRECTORY=" + (Temp / "db"), "CREATEDIRECTORY=TRUE", "UID=SYS"}),
            Lines{"OK"});
  Select("ADM", "Files");
  Select("ANN", "Files", false);
  struct TCase {
    Lines Request;
    Lines Output;
  };
  // Follows one file through its life: written as Sheet1.txt under Studio, moved to App, renamed
  // to Sheet2.txt and deleted with its folder. Both slashes are accepted, and errors name the path
  // with backslashes. An empty FILE passes the parameter check and is refused by the command
  // itself.
  const TCase cases[] = {
      {{"SET FILE", "FILE=[Studio/Sheet1.txt]", "TEXT=a", "TEXT=b", "UID=ANN"}, {"Error: User is not designer."}},
      {{"SET FILE", "FILE=[Studio/Sheet1.txt]", "TEXT=a", "TEXT=b", "UID=ADM"}, {"OK"}},
      {{"GET FILE", "FILE=Studio/Sheet1.txt", "UID=ANN"}, {"OK"}},
      {{"GET FILE", "FILE=../Control.txt", "UID=ADM"}, {"Error: File not found.", "File=..\\Control.txt"}},
      {{"GET FILE", "FILE=", "UID=ADM"}, {"Error: File is empty."}},
      {{"CHECK FILE", "FILE=Studio\\Sheet1.txt", "UID=ANN"}, {"OK"}},
      {{"CREATE DIRECTORY", "DIRECTORY=App", "UID=ADM"}, {"OK"}},
      {{"MOVE FILE", "DIRECTORY=App", "FILE=Studio\\Sheet1.txt", "UID=ADM"}, {"OK"}},
      {{"RENAME FILE", "FILE=App\\Sheet1.txt", "NAME=", "UID=ADM"}, {"Error: Name is empty."}},
      {{"RENAME FILE", "FILE=App\\Sheet1.txt", "NAME=Sheet2.txt", "UID=ADM"}, {"OK"}},
      {{"SHOW FILE", "FILE=App\\Sheet2.txt", "UID=ADM"}, {"OK"}},
      {{"SHOW FILES", "UID=ADM"}, {"OK"}},
      {{"SET FILE PERMISSION", "FILE=App\\Sheet2.txt", "USER=Bob", "UID=ADM"}, {"Error: Not found.", "User=BOB"}},
      {{"SHOW FILE PERMISSION", "FILE=App\\Sheet2.txt", "UID=ADM"}, {"OK"}},
      {{"DELETE FILE", "FILE=App\\Sheet2.txt,Nope.txt", "UID=ADM"}, {"Error: File not found.", "File=Nope.txt"}},
      {{"DELETE FILE", "FILE=App", "UID=ADM"}, {"OK"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.Request), c.Output) << c.Request[0] << " " << c.Request[1];
  // Looks at the disk itself, since the OK of the last case alone would not show that DELETE FILE
  // removes a folder too.
  EXPECT_FALSE(fs::exists(Temp / "db/Files/App"));
}
