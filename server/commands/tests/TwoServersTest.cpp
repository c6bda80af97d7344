// Two servers in one process: each main server owns its context, so neither sees the other's
// databases or sessions, and both listen on ports the system picked.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "InProcessServer.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/DatabaseList.h"

namespace zelq {
namespace {

namespace fs = std::filesystem;
using inprocess::Says;
using inprocess::Send;

class TwoServers : public ::testing::Test {
protected:
  static void SetUpTestSuite() { commands::RegisterAllCommands(); }
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("zelq-two-" + std::to_string(std::random_device{}()));
    for (auto* name : {"Alpha", "Beta"}) inprocess::MakeDatabaseFolder(FFolder / name, name);
  }
  void TearDown() override {
    FAlpha.reset();
    FBeta.reset();
    fs::remove_all(FFolder);
  }

  std::unique_ptr<runtime::TMainServer> Start(const std::string& iDatabase, const std::string& iPassword) {
    return inprocess::StartServer(FFolder / iDatabase, iPassword);
  }

  fs::path FFolder;
  std::unique_ptr<runtime::TMainServer> FAlpha, FBeta;
};

TEST_F(TwoServers, SeeNeitherTheOthersDatabasesNorItsSessions) {
  FAlpha = Start("Alpha", "a-secret");
  FBeta = Start("Beta", "b-secret");
  ASSERT_TRUE(FAlpha->Active() && FBeta->Active());
  EXPECT_NE(FAlpha->TCPServer().Bindings().front().Port, FBeta->TCPServer().Bindings().front().Port);

  // Each server loaded its own database only.
  EXPECT_TRUE(FAlpha->Context().Databases().FindDatabase("Alpha"));
  EXPECT_FALSE(FAlpha->Context().Databases().FindDatabase("Beta"));
  EXPECT_TRUE(FBeta->Context().Databases().FindDatabase("Beta"));
  EXPECT_FALSE(FBeta->Context().Databases().FindDatabase("Alpha"));

  // Log-on reaches the databases and the Sys password of the server asked.
  EXPECT_TRUE(Says(Send(*FAlpha, {"CONNECT", "DATABASE=Alpha", "USER=SYS", "PASSWORD=a-secret"}), "OK"));
  EXPECT_TRUE(
      Says(Send(*FBeta, {"CONNECT", "DATABASE=Alpha", "USER=SYS", "PASSWORD=a-secret"}), "Error: Database not found."));
  EXPECT_TRUE(Says(Send(*FBeta, {"CONNECT", "DATABASE=Beta", "USER=SYS", "PASSWORD=a-secret"}),
                   "Error: User or password wrong."));
  ASSERT_EQ(FAlpha->Context().OpenSessionCount(), 1);
  EXPECT_EQ(FBeta->Context().OpenSessionCount(), 0);

  // A session of one server is unknown to the other.
  std::string uid;
  {
    core::TReadGuard guard(FAlpha->Context().Connections().Lock());
    uid = FAlpha->Context().Connections().List().front()->UID();
  }
  const std::string shown = Send(*FAlpha, {"SHOW DATABASES", "UID=" + uid});
  EXPECT_TRUE(Says(shown, "Alpha")) << shown;
  EXPECT_FALSE(Says(shown, "Beta")) << shown;
  EXPECT_TRUE(Says(Send(*FBeta, {"SHOW DATABASES", "UID=" + uid}), "Error: Not connected."));

  // Stopping one leaves the other serving its session.
  EXPECT_TRUE(FBeta->Stop());
  EXPECT_TRUE(Says(Send(*FAlpha, {"SHOW DATABASES", "UID=" + uid}), "Alpha"));
}

}  // namespace
}  // namespace zelq
