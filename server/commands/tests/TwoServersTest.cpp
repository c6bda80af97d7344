// Two servers in one process: each main server owns its context, so neither sees the other's
// databases or sessions, and both listen on ports the system picked. The requests go over
// the wire as framed requests (the client library is built with other Asio options, so it
// cannot share a binary with the listeners).
#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/runtime/MainServer.h"

namespace zelq {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class TwoServers : public ::testing::Test {
protected:
  static void SetUpTestSuite() { commands::RegisterAllCommands(); }
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("zelq-two-" + std::to_string(std::random_device{}()));
    for (auto* name : {"Alpha", "Beta"}) {
      fs::create_directories(FFolder / name);
      std::ofstream(FFolder / name / "Control.txt", std::ios::binary)
          << "Database=" << name << "\r\nOffsetMonth=1\r\nVersion=11\r\n";
    }
  }
  void TearDown() override {
    FAlpha.reset();
    FBeta.reset();
    fs::remove_all(FFolder);
  }

  std::unique_ptr<runtime::TMainServer> Start(const std::string& iDatabase, const std::string& iPassword) {
    auto server = std::make_unique<runtime::TMainServer>();
    server->ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nPassword=" + iPassword +
                             "\nDirectory=" + (FFolder / iDatabase).string());
    std::vector<std::string> log;
    EXPECT_TRUE(server->Start(log)) << ::testing::PrintToString(log);
    return server;
  }

  // The reply stream of one request to the server's TCP port, as text.
  static std::string Send(const runtime::TMainServer& iServer, const Lines& iLines) {
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    const auto bindings = iServer.TCPServer().Bindings();
    if (bindings.empty()) return {};
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(bindings.front().Port)});
    std::string request(4, '\0');
    for (int i = 0; i < 4; ++i) request[i] = static_cast<char>(iLines.size() >> (24 - 8 * i));
    for (const auto& l : iLines) request += l + "\r\n";
    asio::write(socket, asio::buffer(request));
    unsigned char length[8];
    asio::read(socket, asio::buffer(length));
    std::uint64_t size = 0;
    for (unsigned char b : length) size = (size << 8) | b;
    std::string reply(size, '\0');
    asio::read(socket, asio::buffer(reply));
    return reply;
  }
  static bool Says(const std::string& iReply, const std::string& iText) {
    return iReply.find(iText) != std::string::npos;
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
