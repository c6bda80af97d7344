// The server's memory pool against a real server: queries that each fit MaxQueryMemory but
// together pass MaxServerMemory are answered or refused cleanly, never the end of the
// server, which answers as before once they are done; and texts copied into a query's
// groups count with their length against MaxQueryMemory.
#include <gtest/gtest.h>

#include <barrier>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"
#include "zelq/client/Connection.h"

namespace zelq {
namespace {

// The peak resident memory of a process so far, in MiB (VmHWM).
long PeakResidentMiB(int iPid) {
  std::ifstream status("/proc/" + std::to_string(iPid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}

std::string Items(const std::string& iPrefix, int iCount) {
  std::string r;
  for (int i = 1; i <= iCount; ++i) r += (i > 1 ? "," : "") + iPrefix + std::to_string(i);
  return r;
}

class ServerMemory : public ::testing::Test {
protected:
  static e2e::TServerOptions Options() {
    e2e::TServerOptions options;
    options.Databases = {"Plan"};
    options.ControlLines = {"MaxServerMemory=16", "MaxQueryMemory=64", "MaxThreads=16"};
    return options;
  }

  client::TConnection LogOn() {
    client::TConnection connection = FServer.Connection();
    std::string error;
    EXPECT_TRUE(FServer.Connect(connection, "SYS", e2e::kSysPassword, "Plan", &error)) << error;
    return connection;
  }

  static std::vector<std::string> Send(client::TConnection& ioConnection, const std::vector<std::string>& iLines,
                                       int* oRecords = nullptr) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error;
    ioConnection.Send(iLines, output, statistic, table, true, error);
    if (output.empty()) output.push_back("no answer: " + error);
    if (oRecords) *oRecords = table.RecordCount();
    return output;
  }

  void Ok(const std::vector<std::string>& iLines) {
    const auto output = Send(FConnection, iLines);
    ASSERT_EQ(output[0], "OK") << iLines[0] << ": " << ::testing::PrintToString(output);
  }

  void SetUp() override {
    FConnection = LogOn();
    Ok({"CREATE DIMENSIONS", "DIMENSION=A,B"});
    Ok({"CREATE ITEMS", "DIMENSION=A", "ITEM=" + Items("a", 500)});
    Ok({"CREATE ITEMS", "DIMENSION=B", "ITEM=" + Items("b", 400)});
    // 200,000 records of a value each.
    Ok({"CREATE TABLE", "TABLE=T", "DIMENSION=A,B", "DOUBLE=V,W,X,Y,Z"});
    Ok({"CREATE RECORDS", "TABLE=T", "VALUE=[V].[2]"});
  }

  e2e::TServerProcess FServer{Options()};
  client::TConnection FConnection;
};

// Every group of 200,000 is needed for the sort: one such query (some 10 MiB) fits the pool
// of 16 MiB, eight at once do not.
const std::vector<std::string> kSortedQuery = {"CONSOLIDATE RECORDS", "TABLE=T",     "DIMENSION=[A],[B]", "SUM=V",
                                               "SORT=[V].[Desc]",     "MAXRECORDS=1"};
const std::vector<std::string> kServerRefusal = {"Error: Not enough server memory.", "MaxServerMemory=16"};

TEST_F(ServerMemory, QueriesThatTogetherPassThePoolAreQueuedOrRefusedCleanlyAndTheServerAnswersAfter) {
  int records = -1;
  ASSERT_EQ(Send(FConnection, kSortedQuery, &records)[0], "OK");
  EXPECT_EQ(records, 1);
  // Five sums of every group (some 22 MiB) fit MaxQueryMemory, not the pool (before, answered
  // whatever the server held).
  const std::vector<std::string> wide = {"CONSOLIDATE RECORDS", "TABLE=T",         "DIMENSION=[A],[B]",
                                         "SUM=V,W,X,Y,Z",       "SORT=[V].[Desc]", "MAXRECORDS=1"};
  EXPECT_EQ(Send(FConnection, wide), kServerRefusal);
  const long alone = PeakResidentMiB(FServer.Pid());

  constexpr int kReaders = 8;
  std::vector<client::TConnection> connections;
  connections.reserve(kReaders);
  for (int i = 0; i < kReaders; ++i) connections.push_back(LogOn());
  std::vector<std::vector<std::string>> answers(kReaders);
  std::vector<int> counts(kReaders, -1);
  std::barrier start(kReaders);
  std::vector<std::thread> readers;
  readers.reserve(kReaders);
  for (int i = 0; i < kReaders; ++i)
    readers.emplace_back([&, i] {
      start.arrive_and_wait();
      const auto at = static_cast<std::size_t>(i);
      answers[at] = Send(connections[at], kSortedQuery, &counts[at]);
    });
  for (auto& r : readers) r.join();
  // Each waited for room or was refused; none was answered in part.
  int refused = 0;
  for (int i = 0; i < kReaders; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (answers[at][0] == "OK") {
      EXPECT_EQ(counts[at], 1);
    } else {
      ++refused;
      EXPECT_EQ(answers[at], kServerRefusal);
    }
  }
  EXPECT_LT(refused, kReaders) << "each fits the pool alone, and a refused one gives back what it drew";
  ASSERT_TRUE(FServer.Running());
  ASSERT_EQ(Send(FConnection, kSortedQuery, &records)[0], "OK");
  EXPECT_EQ(records, 1);
  std::cout << "peak resident memory: " << alone << " MiB after one query, " << PeakResidentMiB(FServer.Pid())
            << " MiB after " << kReaders << " at once, " << refused << " refused (pool 16 MiB)\n";
}

// 20,000 groups each holding a copy of a text of 2,000 characters: 40 MB that pass a query
// bound of 16 MiB (before, they counted as their handles and the query was answered).
TEST(QueryTextMemory, TextsCopiedIntoGroupsCountWithTheirLength) {
  e2e::TServerOptions options;
  options.Databases = {"Plan"};
  options.ControlLines = {"MaxQueryMemory=16"};
  e2e::TServerProcess server(options);
  client::TConnection connection = server.Connection();
  std::string error;
  ASSERT_TRUE(server.Connect(connection, "SYS", e2e::kSysPassword, "Plan", &error)) << error;
  const auto send = [&](const std::vector<std::string>& iLines) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    connection.Send(iLines, output, statistic, table, true, error);
    return output;
  };
  const std::vector<std::string> ok{"OK"};
  ASSERT_EQ(send({"CREATE DIMENSIONS", "DIMENSION=A,B"}), ok);
  ASSERT_EQ(send({"CREATE ITEMS", "DIMENSION=A", "ITEM=" + Items("a", 50)}), ok);
  ASSERT_EQ(send({"CREATE ITEMS", "DIMENSION=B", "ITEM=" + Items("b", 400)}), ok);
  ASSERT_EQ(send({"CREATE TABLE", "TABLE=T", "DIMENSION=A,B", "STRING=Note"}), ok);
  ASSERT_EQ(send({"CREATE RECORDS", "TABLE=T", "VALUE=[Note].[" + std::string(2000, 't') + "]"})[0], "OK");
  const std::vector<std::string> query = {"CONSOLIDATE RECORDS", "TABLE=T", "DIMENSION=[A],[B]", "MAX=Note.Last"};
  EXPECT_EQ(send(query), (std::vector<std::string>{"Error: Not enough query memory.", "MaxQueryMemory=16"}));
  // Fewer groups fit.
  std::vector<std::string> few = query;
  few.push_back("FILTER=[A].[a1],[A].[a2]");
  EXPECT_EQ(send(few), ok);
  ASSERT_TRUE(server.Running());
}

}  // namespace
}  // namespace zelq
