// Every word's body, made to throw: the answer is the unexpected-error text with the id the
// word's row carries (or the road's), and the statistic and the log record are still written.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "zelq/commands/Commands.h"
#include "zelq/core/CommandTable.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/RequestRunner.h"

using namespace zelq::core;
using Lines = std::vector<std::string>;

namespace {

class TRecordingLog : public ICommandLog {
public:
  bool IsLogged(TCommandKind) const override { return true; }
  void Add(const TDatabase*, TCommandKind, const std::vector<std::string>& iLines) override { Records.push_back(iLines); }
  std::vector<Lines> Records;
};

class UnexpectedErrors : public ::testing::Test {
protected:
  static void SetUpTestSuite() { zelq::commands::RegisterAllCommands(); }
  void SetUp() override { Context.SetCommandLog(&Log); }
  TRecordingLog Log;
  TServerContext Context;
};

// The id line of an unexpected-error answer, or -1.
int AnsweredID(TCommand& iCommand) {
  const auto& out = iCommand.Output().Lines();
  if (out.size() < 4 || out[0].rfind("Unexpected error.", 0) != 0 || out[2] != "[ID]") return -1;
  return std::stoi(Trim(out[3]));
}

}  // namespace

TEST_F(UnexpectedErrors, EveryBodyAnswersItsID) {
  for (const auto format : {cfTCP, cfJSON}) {
    const zelq::runtime::TExecuteIDs road = format == cfTCP ? zelq::runtime::kTCPIDs : zelq::runtime::kHTTPIDs;
    for (const auto& row : CommandEntries()) {
      auto command = row.Create(format);
      ASSERT_NE(command, nullptr) << row.Name;
      command->SetContext(&Context);
      command->Input().Assign({row.Name, "PASSWORD=never shown"});
      command->FailBodyForTest("forced failure");
      Log.Records.clear();
      command->Run(road.Known);
      const int expected = row.ErrorID != ueNone ? row.ErrorID : road.Known;
      EXPECT_EQ(AnsweredID(*command), expected) << row.Name;
      const Lines& out = command->Output().Lines();
      EXPECT_NE(std::find(out.begin(), out.end(), "  forced failure"), out.end()) << row.Name;
      for (const auto& l : out) EXPECT_EQ(l.find("never shown"), std::string::npos) << row.Name;
      EXPECT_EQ(LineName(command->Statistic().Lines().back()), "Server Milliseconds") << row.Name;
      if (row.Kind != ckNone) {
        EXPECT_EQ(Log.Records.size(), 1u) << row.Name;
      }
    }
  }
  auto unknown = CreateUnknownCommand(cfTCP);
  unknown->Input().Assign({"NO SUCH WORD"});
  unknown->FailBodyForTest("forced failure");
  unknown->Run(zelq::runtime::kTCPIDs.Unknown);
  EXPECT_EQ(AnsweredID(*unknown), ueTCPUnknownCommand);
}

// An id names one place: no two words share one, and none is one of the road's.
TEST_F(UnexpectedErrors, IDsNameOnePlace) {
  const std::set<int> road = {ueSessionCheck, ueTCPUnknownCommand, ueTCPCommand, ueHTTPUnknownCommand, ueHTTPCommand};
  std::map<int, std::string> owners;
  for (const auto& row : CommandEntries()) {
    if (row.ErrorID == ueNone) continue;
    EXPECT_EQ(road.count(row.ErrorID), 0u) << row.Name;
    const auto [it, fresh] = owners.emplace(row.ErrorID, row.Name);
    EXPECT_TRUE(fresh) << row.Name << " and " << it->second << " share " << row.ErrorID;
  }
  EXPECT_EQ(owners.at(ueShowCommands), "SHOW COMMANDS");
  EXPECT_EQ(owners.at(ueCreateUser), "CREATE USER");
}

// A check that throws on the request road answers with the check's id, and the reply still
// carries the statistic.
TEST_F(UnexpectedErrors, ThrowingCheckAnswersItsID) {
  class TThrowingDirectory : public ISessionDirectory {
  public:
    TSessionLookup FindSession(const std::string&, const std::string&, const std::string&, int,
                               std::shared_ptr<TSession>&) override {
      throw std::runtime_error("directory broken");
    }
  } directory;
  Context.SetSessionDirectory(&directory);
  std::unique_ptr<TCommand> command;
  ASSERT_TRUE(zelq::runtime::ExecuteRequest(Context, {"SHOW TABLES", "UID=X"}, "127.0.0.1", "127.0.0.1", 8700, cfTCP,
                                            zelq::runtime::kTCPIDs, command, true));
  Context.SetSessionDirectory(nullptr);
  EXPECT_EQ(AnsweredID(*command), ueSessionCheck);
  EXPECT_EQ(LineName(command->Statistic().Lines().back()), "Server Milliseconds");
}
