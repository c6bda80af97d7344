// A server killed (SIGKILL) at a random moment of SAVE DATABASE: started again, it loads the
// database whole, in the state of the save before or of the one it was killed in, never a mix
// and never a refusal. The database holds every kind of object the server keeps: dimensions
// with items, captions and attributes, a renamed fixed dimension and a calendar item's own
// caption, roles, users, dimension and item permissions and a file permission, a tree with a
// subtree, a distribution, tables with records, a subtable and a formula graph, a link
// between them, a calculation with a step, and a script. Each round changes all of them, so
// that a mix would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"
#include "zelq/client/Connection.h"

namespace zelq {
namespace {

e2e::TServerOptions PlanServer() {
  e2e::TServerOptions options;
  options.Databases = {"Plan"};
  return options;
}

class CrashSafety : public ::testing::Test {
protected:
  void LogOn() {
    FConnection = FServer.Connection();
    std::string error;
    ASSERT_TRUE(FServer.Connect(FConnection, "SYS", e2e::kSysPassword, "Plan", &error)) << error;
  }

  // Sends the request; the output and the records as text (fields "|", records "\n").
  std::vector<std::string> Send(const std::vector<std::string>& iLines, std::string* oRecords = nullptr) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error;
    FConnection.Send(iLines, output, statistic, table, true, error);
    if (oRecords) {
      for (const auto& field : table.Fields()) *oRecords += field.Name + "|";
      *oRecords += "\n";
      for (int r = 0; r < table.RecordCount(); ++r) {
        for (int f = 0; f < table.FieldCount(); ++f) *oRecords += table.Value(r, f).AsString() + "|";
        *oRecords += "\n";
      }
    }
    return output;
  }
  void Ok(const std::vector<std::string>& iLines) {
    const auto output = Send(iLines);
    ASSERT_FALSE(output.empty()) << iLines[0];
    ASSERT_EQ(output[0], "OK") << ::testing::PrintToString(iLines) << ::testing::PrintToString(output);
  }

  // The names in field iField of what iShow lists, joined by commas.
  std::string Names(const std::string& iShow, const std::string& iField) {
    std::vector<std::string> output, statistic;
    client::TCommandTable table;
    std::string error, r;
    FConnection.Send({iShow}, output, statistic, table, true, error);
    for (int i = 0; i < table.RecordCount(); ++i) r += (r.empty() ? "" : ",") + table.Value(i, iField).AsString();
    return r;
  }

  // Everything the database holds, as the server shows it.
  std::string State() {
    std::string r;
    const std::string roles = "ROLE=" + Names("SHOW ROLES", "Role"), users = "USER=" + Names("SHOW USERS", "User");
    const std::vector<std::vector<std::string>> shows{
        {"SHOW DATABASE TREE"},
        {"SHOW DIMENSIONS"},
        {"SHOW ITEMS", "DIMENSION=Product"},
        {"SHOW ITEMS", "DIMENSION=Region"},
        {"SHOW ITEM", "DIMENSION=Month", "ITEM=2024-02"},
        {"SHOW ROLES"},
        {"SHOW USERS"},
        {"SHOW DIMENSION ROLE PERMISSIONS", roles},
        {"SHOW DIMENSION USER PERMISSIONS", users},
        {"SHOW ITEM ROLE PERMISSIONS", "DIMENSION=Product", roles},
        {"SHOW FILE PERMISSION", "FILE=Plan.txt"},
        {"SHOW TREE ITEMS", "DIMENSION=Region", "TREE=Areas"},
        {"SHOW SUBTREE ITEMS", "DIMENSION=Region", "TREE=Areas", "SUBTREE=Pick"},
        {"SHOW DISTRIBUTION ITEMS", "DIMENSION=Product", "DISTRIBUTION=Mix"},
        {"SHOW TABLES"},
        {"SHOW RECORDS", "TABLE=Sales"},
        {"SHOW RECORDS", "TABLE=Totals"},
        {"SHOW SUBTABLES", "TABLE=Sales"},
        {"SHOW TABLE VISUAL", "TABLE=Sales"},
        {"SHOW LINKS"},
        {"SHOW CALCULATIONS"},
        {"SHOW STEPS", "CALCULATION=Plan"},
        {"SHOW SCRIPTS"},
        {"GET SCRIPT", "SCRIPT=Tally"},
    };
    for (const auto& show : shows) {
      r += show[0] + "\n";
      const auto output = Send(show, &r);
      EXPECT_TRUE(!output.empty() && output[0] == "OK") << show[0] << ": " << ::testing::PrintToString(output);
      for (const auto& line : output) r += line + "\n";
    }
    return r;
  }

  // A SUM or ITEM line of SET TREE ITEMS: parent, name, ten captions, attribute, factor 1.
  static std::string TreeLine(const std::string& iKind, const std::string& iParent, const std::string& iName) {
    return iKind + "=" + iParent + "\t" + iName + std::string(12, '\t') + "1";
  }

  // Round iRound's changes of every kind of object.
  void Change(int iRound) {
    const std::string n = std::to_string(iRound);
    Ok({"CREATE ITEMS", "DIMENSION=Product", "ITEM=[P" + n + "].[Caption " + n + "]"});
    Ok({"EDIT ITEM", "DIMENSION=Product", "ITEM=Apple", "CAPTION1=Apple " + n});
    Ok({"CREATE DIMENSION", "DIMENSION=D" + n});
    Ok({"CREATE ITEMS", "DIMENSION=Region", "ITEM=[R" + n + "]"});
    Ok({"EDIT DIMENSION", "DIMENSION=" + FWeek, "NAME=KW" + n});
    FWeek = "KW" + n;
    Ok({"EDIT ITEM", "DIMENSION=Month", "ITEM=2024-02", "CAPTION1=Month " + n});
    Ok({"CREATE ROLE", "ROLE=Role" + n});
    Ok({"CREATE USER", "USER=User" + n, "PASSWORD=p" + n, "ROLE=Role" + n});
    Ok({"EDIT USER", "USER=Plain", "ROLE=Role" + n});
    Ok({"SET DIMENSION ROLE PERMISSION", "DIMENSION=Product", "ROLE=Role" + n,
        "PERMISSION=" + std::string(iRound % 2 ? "Read" : "Write")});
    Ok({"SET ITEM ROLE PERMISSION", "DIMENSION=Product", "ITEM=Apple", "ROLE=Role" + n});
    Ok({"SET FILE PERMISSION", "FILE=Plan.txt", "USER=User" + n});
    Ok({"SET TREE ITEMS", "DIMENSION=Region", "TREE=Areas", TreeLine("SUM", "<Top>", "All"),
        TreeLine("ITEM", "All", "North"), TreeLine("ITEM", "All", "R" + n)});
    Ok({"SET SUBTREE ITEMS", "DIMENSION=Region", "TREE=Areas", "SUBTREE=Pick", "ITEM=[R" + n + "]"});
    Ok({"SET DISTRIBUTION ITEMS", "DIMENSION=Product", "DISTRIBUTION=Mix", "ITEM=Apple\t" + n});
    // Through the link the record reaches Totals as well.
    Ok({"SET RECORD", "TABLE=Sales", "ITEM=[Product].[P" + n + "],[Region].[R" + n + "]",
        "VALUE=[Amount].[" + n + "]"});
    Ok({"SET SUBTABLE ITEMS", "TABLE=Sales", "SUBTABLE=Fruit", "ITEM=[Product].[P" + n + "]"});
    Ok({"EDIT TABLE", "TABLE=Totals", "CAPTION1=Round " + n});
    Ok({"EDIT LINK", "LINK=Roll", "CAPTION1=Round " + n});
    Ok({"EDIT CALCULATION", "CALCULATION=Plan", "CAPTION1=Round " + n});
    Ok({"EDIT STEP", "CALCULATION=Plan", "STEP=Fill", "CAPTION1=Round " + n});
    Ok({"SET SCRIPT", "SCRIPT=Tally", "TEXT=begin", "TEXT=  // round " + n, "TEXT=end."});
  }

  e2e::TServerProcess FServer{PlanServer()};
  client::TConnection FConnection;
  std::string FWeek = "Week";
};

TEST_F(CrashSafety, KilledDuringSaveLoadsTheOldOrTheNewStateWhole) {
  ASSERT_NO_FATAL_FAILURE(LogOn());
  Ok({"CREATE DIMENSION", "DIMENSION=Product", "CAPTION1=Goods", "STANDARDATTRIBUTE=[Colour],[Size]"});
  Ok({"CREATE ITEMS", "DIMENSION=Product", "ITEM=[Apple].[Fruit].[].[].[].[].[].[].[].[].[Ten].[Colour].[Red]",
      "ITEM=[Pear].[Fruit]"});
  Ok({"CREATE DIMENSION", "DIMENSION=Region"});
  Ok({"CREATE ROLE", "ROLE=Readers"});
  Ok({"CREATE USER", "USER=Plain", "PASSWORD=p", "ROLE=Readers"});
  Ok({"SET DIMENSION USER PERMISSION", "DIMENSION=Product", "USER=Plain", "PERMISSION=Read"});
  std::ofstream(FServer.DatabaseFolder("Plan") / "Files" / "Plan.txt") << "plan";
  Ok({"SET FILE PERMISSION", "FILE=Plan.txt", "ROLE=Readers"});
  Ok({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North"});
  Ok({"SET TREE ITEMS", "DIMENSION=Region", "TREE=Areas", "CREATE=TRUE", TreeLine("SUM", "<Top>", "All"),
      TreeLine("ITEM", "All", "North")});
  Ok({"SET SUBTREE ITEMS", "DIMENSION=Region", "TREE=Areas", "SUBTREE=Pick", "CREATE=TRUE", "ITEM=[North]"});
  Ok({"SET DISTRIBUTION ITEMS", "DIMENSION=Product", "DISTRIBUTION=Mix", "CREATE=TRUE", "ITEM=Apple\t0.5"});
  Ok({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Product,Region", "DOUBLE=Amount", "STRING=Note"});
  Ok({"CREATE TABLE", "TABLE=Totals", "DIMENSION=Product,Region", "DOUBLE=Amount"});
  Ok({"SET RECORD", "TABLE=Sales", "ITEM=[Product].[Apple],[Region].[North]", "VALUE=[Amount].[1]"});
  Ok({"SET TABLE VISUAL", "TABLE=Sales", "GROUP=Note", "ITEM=Text", "ITEMID=t", "ITEMINPUT=seen"});
  Ok({"CREATE LINK", "LINK=Roll", "SOURCE=Sales", "DESTINATION=Totals", "FIELD=[Amount].[Amount]"});
  Ok({"CREATE SUBTABLE", "TABLE=Sales", "SUBTABLE=Fruit"});
  Ok({"CREATE CALCULATION", "CALCULATION=Plan"});
  Ok({"CREATE STEP", "CALCULATION=Plan", "STEP=Fill", "TABLE=Totals"});
  Ok({"CREATE SCRIPT", "SCRIPT=[Tally]", "LANGUAGE=PASCAL"});
  Ok({"SET SCRIPT", "SCRIPT=Tally", "TEXT=begin", "TEXT=end."});
  // The kills fall anywhere from just before the request to a little after a save's usual end;
  // the longer of two saves, since one on a busy machine may be quick by luck.
  std::chrono::microseconds saveTime{0};
  for (int i = 0; i < 2; ++i) {
    const auto begin = std::chrono::steady_clock::now();
    Ok({"SAVE DATABASE"});
    saveTime = std::max(
        saveTime, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin));
  }
  std::string saved = State();

  std::mt19937 random(std::random_device{}());
  int killedInSave = 0, olds = 0, news = 0;
  const int rounds = 30;
  for (int round = 1; round <= rounds; ++round) {
    const std::string week = FWeek;
    ASSERT_NO_FATAL_FAILURE(Change(round));
    const std::string changed = State();
    ASSERT_NE(changed, saved);
    // The save goes out on a connection of its own, so that this thread can kill the server
    // while the save runs.
    bool answered = false;
    std::thread save([&, connection = FConnection]() mutable {
      std::vector<std::string> output, statistic;
      client::TCommandTable table;
      std::string error;
      answered = connection.Send({"SAVE DATABASE"}, output, statistic, table, true, error) && !output.empty() &&
                 output[0] == "OK";
    });
    const auto delay = std::uniform_int_distribution<std::int64_t>(0, saveTime.count() * 3 / 2)(random);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    FServer.Kill();
    save.join();
    ASSERT_NO_THROW(FServer.Restart()) << "round " << round;
    ASSERT_NO_FATAL_FAILURE(LogOn()) << "round " << round << "\n" << FServer.Console();
    const std::string loaded = State();
    const bool isNew = loaded == changed, isOld = loaded == saved;
    ASSERT_TRUE(isNew || isOld) << "round " << round << " (killed after " << delay << " us)\nloaded:\n"
                                << loaded << "\nold:\n"
                                << saved << "\nnew:\n"
                                << changed;
    if (answered) {
      ASSERT_TRUE(isNew) << "round " << round << ": the save answered OK";
    }
    news += isNew;
    olds += isOld;
    killedInSave += !answered;
    // The next round starts from what the server holds now; a lost round's names come again.
    saved = loaded;
    if (isOld) FWeek = week;
  }
  // The kills fell both before and after the save's commit at least once.
  std::printf("%d kills: %d loaded the old state, %d the new one, %d before the save answered\n", rounds, olds, news,
              killedInSave);
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
}

}  // namespace
}  // namespace zelq
