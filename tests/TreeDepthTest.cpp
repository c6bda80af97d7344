// A tree as deep as a tree file may hold, through the real server: IMPORT TREE takes it and
// refuses one level more, SAVE DATABASE writes it, and the server started again loads the
// database with it whole; EXPORT TREE, SHOW TREE ITEMS and CONSOLIDATE TREE walk it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "E2E.h"
#include "zelq/client/Connection.h"

namespace zelq {
namespace {

constexpr int kMaxDepth = 10000;

class TreeDepth : public ::testing::Test {
protected:
  static e2e::TServerOptions Options() {
    e2e::TServerOptions options;
    options.Databases = {"Plan"};
    return options;
  }
  void LogOn() {
    FConnection = FServer.Connection();
    std::string error;
    ASSERT_TRUE(FServer.Connect(FConnection, "SYS", e2e::kSysPassword, "Plan", &error)) << error;
  }
  // The output lines; the number of records in oRecords.
  std::vector<std::string> Send(const std::vector<std::string>& iLines, int* oRecords = nullptr) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error;
    FConnection.Send(iLines, output, statistic, table, true, error);
    if (oRecords) *oRecords = table.RecordCount();
    if (output.empty()) output.push_back(error);
    return output;
  }
  // A file of a chain of sums L1 .. Ln under the top, the item North under the last.
  void WriteChain(const std::string& iFile, int iDepth) {
    std::ofstream out(FServer.DatabaseFolder("Plan") / "Files" / iFile, std::ios::binary);
    for (int d = 1; d <= iDepth; ++d)
      out << "SUM\t" << (d == 1 ? std::string("<Top>") : "L" + std::to_string(d - 1)) << "\tL" << d << "\n";
    out << "ITEM\tL" << iDepth << "\tNorth\n";
  }
  std::vector<std::string> Import(const std::string& iFile) {
    return Send({"IMPORT TREE", "DIMENSION=Region", "TREE=Deep", "FILE=" + iFile, "KIND=COLUMN1", "PARENT=COLUMN2",
                 "ITEM=COLUMN3"});
  }

  e2e::TServerProcess FServer{Options()};
  client::TConnection FConnection;
};

TEST_F(TreeDepth, TheDeepestTreeAnImportTakesIsSavedAndLoadedAgain) {
  ASSERT_NO_FATAL_FAILURE(LogOn());
  const std::vector<std::vector<std::string>> setup{
      {"CREATE DIMENSION", "DIMENSION=Region"},
      {"CREATE ITEMS", "DIMENSION=Region", "ITEM=North"},
      {"CREATE TREE", "DIMENSION=Region", "TREE=Deep"},
      {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount"},
      {"SET RECORD", "TABLE=Sales", "ITEM=[Region].[North]", "VALUE=[Amount].[2.5]"}};
  for (const auto& request : setup) ASSERT_EQ(Send(request)[0], "OK") << request[0];
  WriteChain("deepest.txt", kMaxDepth);
  WriteChain("deeper.txt", kMaxDepth + 1);

  ASSERT_EQ(Import("deepest.txt")[0], "OK");
  // One level more would be written and never read back: refused, the tree stays.
  const std::vector<std::string> refused = Import("deeper.txt");
  ASSERT_GE(refused.size(), 4u);
  EXPECT_EQ(refused[0], "Error: Tree is too deep.");
  EXPECT_EQ(refused[1], "Sum=L10001");
  EXPECT_EQ(refused[2], "Maximum=10000");
  EXPECT_EQ(refused[3], "Line=10001");
  ASSERT_EQ(Send({"SAVE DATABASE"})[0], "OK");

  FServer.Restart();
  ASSERT_NO_FATAL_FAILURE(LogOn());
  int records = 0;
  ASSERT_EQ(Send({"SHOW TREE ITEMS", "DIMENSION=Region", "TREE=Deep"}, &records)[0], "OK");
  EXPECT_EQ(records, kMaxDepth + 1);
  ASSERT_EQ(Send({"EXPORT TREE", "DIMENSION=Region", "TREE=Deep", "FILE=out.txt", "HEADER=FALSE"})[0], "OK");
  std::ifstream exported(FServer.DatabaseFolder("Plan") / "Files" / "out.txt");
  int lines = 0;
  for (std::string line; std::getline(exported, line);) ++lines;
  EXPECT_EQ(lines, kMaxDepth + 1);
  const std::vector<std::string> consolidated =
      Send({"CONSOLIDATE TREE", "TABLE=Sales", "TREE=[Region].[Deep]", "SUM=[Amount]"}, &records);
  EXPECT_EQ(consolidated[0], "OK");
  EXPECT_EQ(records, kMaxDepth + 1);
}

}  // namespace
}  // namespace zelq
