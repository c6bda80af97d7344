// Requests that wait for their database's lock hold no thread: with two workers and a
// database locked for writing, many requests of that database wait parked while a request
// of no database is still answered; each parked one is answered once the lock is free.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "InProcessServer.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseList.h"

namespace zelq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using inprocess::Says;
using inprocess::Send;

std::string SessionOf(runtime::TMainServer& iServer) {
  core::TReadGuard guard(iServer.Context().Connections().Lock());
  return iServer.Context().Connections().List().front()->UID();
}

TEST(LockParking, WaitersOfALockedDatabaseHoldNoWorker) {
  commands::RegisterAllCommands();
  const fs::path folder = fs::temp_directory_path() / ("zelq-park-" + std::to_string(std::random_device{}()));
  inprocess::MakeDatabaseFolder(folder / "Alpha", "Alpha");
  {
    auto server = inprocess::StartServer(folder / "Alpha", "a-secret", "MaxThreads=2");
    ASSERT_TRUE(server->Active());
    const inprocess::Lines logOn{"CONNECT", "DATABASE=Alpha", "USER=SYS", "PASSWORD=a-secret"};
    ASSERT_TRUE(Says(Send(*server, logOn), "OK"));
    const std::string uid = SessionOf(*server);
    auto database = server->Context().Databases().FindDatabase("Alpha");
    ASSERT_TRUE(database);

    ASSERT_TRUE(database->Lock().BeginWrite());
    std::vector<std::future<std::string>> waiting;
    for (int i = 0; i < 12; ++i)
      waiting.push_back(std::async(std::launch::async, [&] { return Send(*server, {"SHOW DATABASE", "UID=" + uid}); }));
    std::this_thread::sleep_for(300ms);
    for (auto& w : waiting) EXPECT_EQ(w.wait_for(0s), std::future_status::timeout) << "answered through the lock";
    // Both workers would be asleep in the lock if the waiters held them.
    auto other = std::async(std::launch::async, [&] { return Send(*server, logOn); });
    EXPECT_EQ(other.wait_for(5s), std::future_status::ready) << "a request beside the waiters is not answered";
    EXPECT_LE(server->Context().RequestPool().Threads(), 2u);
    database->Lock().EndWrite();

    for (auto& w : waiting) {
      ASSERT_EQ(w.wait_for(10s), std::future_status::ready);
      const std::string reply = w.get();
      EXPECT_TRUE(Says(reply, "Alpha")) << reply;
    }
    ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(Says(other.get(), "OK"));

    // A lock stopped (as an unload stops it) answers who is parked on it, never leaves them waiting.
    ASSERT_TRUE(database->Lock().BeginWrite());
    auto last = std::async(std::launch::async, [&] { return Send(*server, {"SHOW DATABASE", "UID=" + uid}); });
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(last.wait_for(0s), std::future_status::timeout);
    database->Lock().Stop();
    EXPECT_EQ(last.wait_for(10s), std::future_status::ready);
    database->Lock().EndWrite();
    database->Lock().Reset();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zelq
