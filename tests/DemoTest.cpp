// The demonstration database as scripts/run builds it (ZelqDemo into a database folder), served
// by the real server: the user Demo logs on with the clients' default password, the objects are
// there, the start worksheets come back as shipped, the sales consolidate; a second build leaves
// the database alone, and the password is the setting's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "E2E.h"
#include "zelq/client/Requests.h"

using namespace zelq;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& iFile) {
  std::ifstream in(iFile, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DemoDatabase : public ::testing::Test {
protected:
  void SetUp() override {
#ifndef ZELQ_DEMO_PATH
    GTEST_SKIP() << "the folder demo is not part of this build";
#endif
    FRoot = fs::temp_directory_path() /
            ("zelq-demo-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(FRoot);
  }
  void TearDown() override {
    std::error_code ec;
    if (!FRoot.empty() && !std::getenv("ZELQ_KEEP_TEST_FOLDERS")) fs::remove_all(FRoot, ec);
  }

  // ZelqDemo on a database folder of FRoot, as scripts/run starts it; its exit code, its output
  // in oOutput.
  int Build(const std::string& iPassword, std::string& oOutput) {
#ifdef ZELQ_DEMO_PATH
    const fs::path log = FRoot / "build.txt";
    const std::string target = (FRoot / "Databases" / "Demo").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      if (iPassword.empty())
        ::unsetenv("ZELQ_DEMO_PASSWORD");
      else
        ::setenv("ZELQ_DEMO_PASSWORD", iPassword.c_str(), 1);
      ::execl(ZELQ_DEMO_PATH, ZELQ_DEMO_PATH, target.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    oOutput = ReadBytes(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#else
    (void)iPassword;
    (void)oOutput;
    return -1;
#endif
  }

  fs::path Database() const { return FRoot / "Databases" / "Demo"; }

  e2e::TServerOptions Serving() const {
    e2e::TServerOptions options;
    options.ControlLines = {"Directory=" + Database().string()};
    return options;
  }

  fs::path FRoot;
};

std::string ServerText(client::TConnection& ioConnection, const std::string& iFile) {
  client::TCommand get(ioConnection, true);
  if (!get.Run(client::GetFileRequest(iFile))) return "(" + get.Error() + ")";
  std::vector<std::string> lines;
  for (int r = 0; r < get.Table().RecordCount(); ++r) lines.push_back(get.Table().Value(r, "Text").AsString());
  return client::JoinTextLines(lines);
}

}  // namespace

TEST_F(DemoDatabase, TheDemoUserFindsADatabaseWorthOpening) {
  // Where scripts/run made an empty database that was never saved (and a SET FILE on it left
  // an empty Files folder), and where an interrupted build left its folder behind.
  fs::create_directories(Database() / "Files");
  std::ofstream(Database() / "Control.txt", std::ios::binary) << "Database=Demo\r\nOffsetMonth=1\r\nVersion=11\r\n";
  fs::create_directories(FRoot / "Databases" / ".Demo.build" / "Demo");
  std::string output;
  ASSERT_EQ(Build("", output), 0) << output;
  EXPECT_FALSE(fs::exists(FRoot / "Databases" / ".Demo.build")) << output;
  EXPECT_TRUE(fs::is_directory(Database() / "Tables"));

  e2e::TServerProcess server(Serving());
  // The log-on of the clients' demonstration account, and the rights it answers.
  client::TConnection demo = server.Connection();
  client::TCommand logon(demo, false);
  ASSERT_TRUE(logon.Run(client::LogonRequest("Demo", "vuro", "Demo"))) << logon.Error() << server.Console();
  EXPECT_TRUE(logon.Table().Value(0, "Designer").AsBoolean());
  EXPECT_FALSE(logon.Table().Value(0, "Admin").AsBoolean());
  EXPECT_FALSE(logon.Table().Value(0, "Sys").AsBoolean());

  client::TCommand tree(demo, true);
  ASSERT_TRUE(tree.Run(client::DatabaseTreeRequest())) << tree.Error();
  std::set<std::string> objects;
  for (int r = 0; r < tree.Table().RecordCount(); ++r)
    objects.insert(tree.Table().Value(r, "Kind").AsString() + " " + tree.Table().Value(r, "Name").AsString());
  for (const char* expected : {"Table Sales", "Table Plan", "Table CitySales", "Dimension Region", "Dimension Product",
                               "Dimension Day", "Dimension City", "Calculation Budget", "Script TopProducts"})
    EXPECT_TRUE(objects.count(expected)) << expected;

  // The worksheets come back as the programs wrote them.
  EXPECT_EQ(ServerText(demo, "Studio\\Start"), ReadBytes(ZELQ_DEMO_SOURCE_DIR "/Files/Studio/Start"));
  EXPECT_EQ(ServerText(demo, "App\\Start"), ReadBytes(ZELQ_DEMO_SOURCE_DIR "/Files/App/Start"));
  EXPECT_EQ(ServerText(demo, "Studio\\Sales"), ReadBytes(ZELQ_DEMO_SOURCE_DIR "/Files/Studio/Sales"));
  EXPECT_EQ(ServerText(demo, "App\\Sales"), ReadBytes(ZELQ_DEMO_SOURCE_DIR "/Files/App/Sales"));

  // Every region has sales; the tree sums them by area; the plan took the revenue by the link.
  client::TCommand regions(demo, true);
  ASSERT_TRUE(regions.Run({"CONSOLIDATE RECORDS", "TABLE=Sales", "DIMENSION=Region", "SUM=Revenue,Quantity"}))
      << regions.Error();
  ASSERT_EQ(regions.Table().RecordCount(), 12);
  double revenue = 0;
  for (int r = 0; r < 12; ++r) {
    EXPECT_GT(regions.Table().Value(r, "Revenue").AsDouble(), 0) << r;
    EXPECT_GT(regions.Table().Value(r, "Quantity").AsDouble(), 0) << r;
    revenue += regions.Table().Value(r, "Revenue").AsDouble();
  }
  client::TCommand plan(demo, true);
  ASSERT_TRUE(plan.Run({"CONSOLIDATE RECORDS", "TABLE=Plan", "SUM=Actual,Target", "DIMENSION=Year"})) << plan.Error();
  ASSERT_EQ(plan.Table().RecordCount(), 2);
  const double actual = plan.Table().Value(0, "Actual").AsDouble() + plan.Table().Value(1, "Actual").AsDouble();
  EXPECT_NEAR(actual, revenue, 1e-6 * revenue);
  EXPECT_GT(plan.Table().Value(0, "Target").AsDouble(), plan.Table().Value(0, "Actual").AsDouble());
  client::TCommand tables(demo, true);
  ASSERT_TRUE(tables.Run("SHOW TABLES")) << tables.Error();
  ASSERT_EQ(tables.Table().RecordCount(), 3);
  std::int64_t records = 0;
  for (int r = 0; r < 3; ++r) records += tables.Table().Value(r, "Records").AsInt64();
  EXPECT_GE(records, 100000);
  // Every city of the map has its place in its second caption.
  client::TCommand cities(demo, true);
  ASSERT_TRUE(
      cities.Run({"CONSOLIDATE RECORDS", "TABLE=CitySales", "DIMENSION=[City].[City].[CAPTION2]", "SUM=Revenue"}))
      << cities.Error();
  EXPECT_EQ(cities.Table().RecordCount(), 12);
  for (int r = 0; r < cities.Table().RecordCount(); ++r)
    EXPECT_NE(cities.Table().Value(r, 0).AsString().find(';'), std::string::npos) << r;
  client::TCommand script(demo, true);
  ASSERT_TRUE(script.Run({"RUN SCRIPT", "SCRIPT=TopProducts"})) << script.Error();
  EXPECT_EQ(script.Table().RecordCount(), 12);

  // What needs an administrator is refused to Demo.
  client::TCommand users(demo, true);
  EXPECT_FALSE(users.Run("SHOW USERS"));

  // A second build finds the database there and leaves it as it is.
  const auto saved = fs::last_write_time(Database() / "Control.txt");
  ASSERT_EQ(Build("", output), 0) << output;
  EXPECT_NE(output.find("is there already"), std::string::npos) << output;
  EXPECT_EQ(fs::last_write_time(Database() / "Control.txt"), saved);
}

TEST_F(DemoDatabase, ThePasswordOfDemoIsASettingOfTheBuild) {
  // Over a never-saved database whose folder holds its Control.txt alone.
  fs::create_directories(Database());
  std::ofstream(Database() / "Control.txt", std::ios::binary) << "Database=Demo\r\nOffsetMonth=1\r\nVersion=11\r\n";
  std::string output;
  ASSERT_EQ(Build("Other pass", output), 0) << output;
  e2e::TServerProcess server(Serving());
  client::TConnection demo = server.Connection();
  EXPECT_FALSE(server.Connect(demo, "Demo", "vuro", "Demo"));
  std::string error;
  EXPECT_TRUE(server.Connect(demo, "Demo", "Other pass", "Demo", &error)) << error;
  // Nothing of the build stays beside the database.
  std::set<std::string> entries;
  for (const auto& e : fs::directory_iterator(FRoot / "Databases")) entries.insert(e.path().filename().string());
  EXPECT_EQ(entries, std::set<std::string>{"Demo"});
}
