#pragma once
// A main server started in the test's process on a port the system picks, and framed
// requests sent to it over the wire (the client library is built with other Asio options,
// so it cannot share a binary with the listeners).
#include <boost/asio.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zelq/runtime/MainServer.h"

namespace zelq::inprocess {

using Lines = std::vector<std::string>;

// A database folder holding only its control file.
inline void MakeDatabaseFolder(const std::filesystem::path& iFolder, const std::string& iName) {
  std::filesystem::create_directories(iFolder);
  std::ofstream(iFolder / "Control.txt", std::ios::binary)
      << "Database=" << iName << "\r\nOffsetMonth=1\r\nVersion=11\r\n";
}

// A server of one database folder, Sys's password and more control lines.
inline std::unique_ptr<runtime::TMainServer> StartServer(const std::filesystem::path& iDatabaseFolder,
                                                         const std::string& iPassword,
                                                         const std::string& iMoreControl = {}) {
  auto server = std::make_unique<runtime::TMainServer>();
  server->ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nPassword=" + iPassword +
                           "\nDirectory=" + iDatabaseFolder.string() + "\n" + iMoreControl);
  std::vector<std::string> log;
  EXPECT_TRUE(server->Start(log)) << ::testing::PrintToString(log);
  return server;
}

// The reply stream of one request to the server's TCP port, as text.
inline std::string Send(const runtime::TMainServer& iServer, const Lines& iLines) {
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

inline bool Says(const std::string& iReply, const std::string& iText) {
  return iReply.find(iText) != std::string::npos;
}

}  // namespace zelq::inprocess
