// A load that fails, by RELOAD DATABASE or by Sys's LOAD DATABASE, names the file it could
// not read as a save names the files it could not write: relative to the server folder, or
// from the database folder's own name on outside it; no line of the answer holds an
// absolute path. Each case damages one file of a saved database on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "E2E.h"
#include "zelq/client/Connection.h"

namespace zelq {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

e2e::TServerOptions Server() {
  e2e::TServerOptions options;
  options.Databases = {"Home", "Plan"};
  return options;
}

class LoadErrors : public ::testing::Test {
protected:
  void SetUp() override {
    fs::remove_all(FOutside);
    fs::create_directories(FOutside);
    FSys = LogOn("Home");
  }
  void TearDown() override { fs::remove_all(FOutside); }

  client::TConnection LogOn(const std::string& iDatabase) {
    client::TConnection c = FServer.Connection();
    std::string error;
    EXPECT_TRUE(FServer.Connect(c, "SYS", e2e::kSysPassword, iDatabase, &error)) << error;
    return c;
  }
  // A load that only reported a missing file has loaded the database.
  void UnloadIfLoaded(const std::string& iDatabase) {
    client::TConnection c = FServer.Connection();
    if (FServer.Connect(c, "SYS", e2e::kSysPassword, iDatabase)) Ok(c, {"UNLOAD DATABASE"});
  }
  static Lines Send(client::TConnection& ioConnection, const Lines& iLines) {
    Lines output, statistic;
    client::TCommandTable table;
    std::string error;
    ioConnection.Send(iLines, output, statistic, table, true, error);
    return output;
  }
  static void Ok(client::TConnection& ioConnection, const Lines& iLines) {
    const Lines output = Send(ioConnection, iLines);
    ASSERT_FALSE(output.empty()) << iLines[0];
    ASSERT_EQ(output[0], "OK") << ::testing::PrintToString(iLines) << ::testing::PrintToString(output);
  }

  e2e::TServerProcess FServer{Server()};
  client::TConnection FSys;
  const fs::path FOutside = fs::temp_directory_path() / ("zelq-load-errors-" + std::to_string(::getpid()));
};

void WriteBytes(const fs::path& iFile, const std::string& iBytes) {
  std::ofstream(iFile, std::ios::binary | std::ios::trunc) << iBytes;
}

}  // namespace

TEST_F(LoadErrors, ADamagedFileIsNamedWithoutTheAbsolutePath) {
  {
    client::TConnection plan = LogOn("Plan");
    for (const Lines& request : std::vector<Lines>{
             {"CREATE DIMENSION", "DIMENSION=Region"},
             {"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"},
             {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount"},
             {"CREATE TABLE", "TABLE=Totals", "DIMENSION=Region", "DOUBLE=Amount"},
             {"SET RECORD", "TABLE=Sales", "ITEM=[Region].[North]", "VALUE=[Amount].[3]"},
             {"CREATE LINK", "LINK=Carry", "SOURCE=Sales", "DESTINATION=Totals", "FIELD=[Amount].[Amount]"},
             {"SAVE DATABASE"},
         })
      Ok(plan, request);
  }
  const fs::path plan = FServer.DatabaseFolder("Plan"), saved = FOutside / "saved";
  fs::copy(plan, saved, fs::copy_options::recursive);
  std::string storage;
  for (const auto& e : fs::directory_iterator(saved / "Storages")) storage = "Storages/" + e.path().filename().string();
  ASSERT_FALSE(storage.empty());
  std::string storageShown = storage;
  storageShown.replace(storageShown.find('/'), 1, "\\");

  struct TCase {
    const char* What;
    std::string File;   // relative to the database folder
    std::string Bytes;  // empty: the file is removed
    Lines Expected;     // after the line that names the file
    std::string Shown;  // the file as the answer names it, from the database folder on
  };
  const TCase cases[] = {
      {"a damaged dimension list",
       "Dimensions/List.qdat",
       "damaged",
       {"Error: Reading file."},
       "Dimensions\\List.qdat"},
      {"a damaged dimension (read on a thread of its own)",
       "Dimensions/1000.qdat",
       "damaged",
       {"Error: Reading file."},
       "Dimensions\\1000.qdat"},
      {"a damaged table list", "Tables/List.qdat", "damaged", {"Error: Reading file."}, "Tables\\List.qdat"},
      {"a damaged table (read on a thread of its own)",
       "Tables/1000.qdat",
       "damaged",
       {"Error: Reading file."},
       "Tables\\1000.qdat"},
      {"a damaged record store", storage, "damaged", {"Error: Reading file."}, storageShown},
      {"a link without its file (dropped, the rest loads)",
       "Links/1000.qdat",
       "",
       {"OK", "Error: File not found.", "Link=Carry"},
       "Links\\1000.qdat"},
      {"a save journal that names a new file that is gone",
       "SaveJournal.txt",
       "ZelqSaveJournal=1\nRename=Tables/Gone.qdat\nEnd\n",
       {"Error: Reading file."},
       "SaveJournal.txt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const auto damage = [&](const fs::path& iFolder) {
      fs::remove_all(iFolder);
      fs::copy(saved, iFolder, fs::copy_options::recursive);
      if (c.Bytes.empty())
        fs::remove(iFolder / c.File);
      else
        WriteBytes(iFolder / c.File, c.Bytes);
    };
    const auto check = [&](const Lines& iOutput, const std::string& iFolderShown) {
      ASSERT_GE(iOutput.size(), c.Expected.size() + 1) << ::testing::PrintToString(iOutput);
      EXPECT_EQ(Lines(iOutput.begin(), iOutput.begin() + static_cast<std::ptrdiff_t>(c.Expected.size())), c.Expected)
          << ::testing::PrintToString(iOutput);
      EXPECT_EQ(iOutput[c.Expected.size()], "File=" + iFolderShown + "\\" + c.Shown);
      for (const std::string& line : iOutput) {
        EXPECT_EQ(line.find(FServer.Folder().string()), std::string::npos) << line;
        EXPECT_EQ(line.find(FOutside.string()), std::string::npos) << line;
      }
    };
    // RELOAD DATABASE of a database in the server folder: named relative to it.
    {
      client::TConnection session = LogOn("Plan");
      damage(plan);
      check(Send(session, {"RELOAD DATABASE"}), "databases\\Plan");
    }
    // Sys's LOAD DATABASE of a folder outside the server folder: named from its own name on.
    const fs::path other = FOutside / "Other";
    damage(other);
    check(Send(FSys, {"LOAD DATABASE", "DIRECTORY=" + other.string(), "DATABASE=Other"}), "Other");
    // The intact database again, for the next case.
    UnloadIfLoaded("Other");
    UnloadIfLoaded("Plan");
    fs::remove_all(plan);
    fs::copy(saved, plan, fs::copy_options::recursive);
    Ok(FSys, {"LOAD DATABASE", "DIRECTORY=" + plan.string(), "DATABASE=Plan"});
  }
}

// The directory a request names is named as the request gave it: the answer tells the caller
// which of its folders failed, and nothing it did not send.
TEST_F(LoadErrors, ADirectoryThatCannotBeLoadedIsNamedAsTheRequestGaveIt) {
  const std::string nowhere = (FOutside / "Nowhere").string(), plan = FServer.DatabaseFolder("Plan").string(),
                    inner = (FOutside / "No/Inner").string();
  EXPECT_EQ(Send(FSys, {"LOAD DATABASE", "DIRECTORY=" + nowhere}),
            (Lines{"Error: Directory not found.", "Directory=" + nowhere}));
  EXPECT_EQ(Send(FSys, {"LOAD DATABASE", "DIRECTORY=" + plan}),
            (Lines{"Error: Database directory already loaded.", "Directory=" + plan}));
  EXPECT_EQ(Send(FSys, {"CREATE DATABASE", "DATABASE=Inner", "DIRECTORY=" + inner, "CREATEDIRECTORY=TRUE"}),
            (Lines{"Error: Directory not created.", "Directory=" + inner}));
}

}  // namespace zelq
