/*
 * Drives the database commands (create, load, save, reload, unload, copy) against real folders
 * below a temporary directory and compares the files and a fresh load with what is expected. The
 * DatabaseFiles fixture sends requests through the context's list and keeps the last reply in
 * LastOutput, while tests that load a folder again use a second TDatabaseList, which knows nothing
 * of the first. Saving is tested by a hook that runs at each file operation and either throws or
 * ends a forked process, so the state on disk can be examined after a break at successive steps.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "DatabaseTestParts.h"
#include "DatabaseTestSupport.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/FileRepository.h"

using namespace zelq::core;
using namespace zelq::core::testing;
using Lines = std::vector<std::string>;

namespace {

// The control file's Saved line differs with every save.
std::map<std::string, std::string> Normalised(const std::string& iFolder) {
  auto files = Snapshot(iFolder);
  // The pattern stops before the carriage return, so the line ending is still compared; other
  // files keep their exact bytes.
  for (auto& [name, content] : files)
    if (name == "Control.txt") content = std::regex_replace(content, std::regex("Saved=[^\r]*"), "Saved=X");
  return files;
}

// Gives each script as number:name:caption, for example "1001:B:new". The number is included
// because it must survive a save and a load just as the name does.
std::vector<std::string> ScriptNames(TDatabase& iDatabase) {
  std::vector<std::string> r;
  for (auto* m : TestScripts(iDatabase).List()) r.push_back(std::to_string(m->Number()) + ":" + m->Name() + ":" + m->Caption(0));
  return r;
}

class DatabaseFiles : public ::testing::Test {
protected:
  // Sends a create request that may also make the folder, with iMore for further lines. The reply
  // is kept in LastOutput even on failure, when the returned pointer is null, so that a test can
  // check the reason.
  std::shared_ptr<TDatabase> Create(const std::string& iName, const std::string& iDirectory, Lines iMore = {}) {
    Lines lines{"CREATE DATABASE", "DATABASE=" + iName, "DIRECTORY=" + iDirectory, "CREATEDIRECTORY=TRUE"};
    lines.insert(lines.end(), iMore.begin(), iMore.end());
    auto c = MakeCommand(lines);
    auto d = List.CreateDatabase(*c);
    LastOutput = c->Output().Lines();
    return d;
  }
  std::shared_ptr<TDatabase> Load(const std::string& iDirectory, Lines iMore = {}) {
    Lines lines{"LOAD DATABASE", "DIRECTORY=" + iDirectory};
    lines.insert(lines.end(), iMore.begin(), iMore.end());
    auto c = MakeCommand(lines);
    auto d = List.LoadDatabase(*c);
    LastOutput = c->Output().Lines();
    return d;
  }
  // Calls the database directly and does not go through the list, so the result is that of the
  // file writing alone.
  bool Save(TDatabase& iDatabase) {
    auto c = MakeCommand({"SAVE DATABASE"});
    const bool ok = iDatabase.SaveFile(*c);
    LastOutput = c->Output().Lines();
    return ok;
  }
  // A database of the shape the golden directory holds.
  std::shared_ptr<TDatabase> MakeGoldenState(const std::string& iDirectory) {
    // The steps leave traces that a load has to reproduce: names and captions beyond ASCII, an
    // empty caption, and a number used twice. Import, Müller and Export take 1000 to 1002;
    // deleting Import frees 1000, which Report then gets. Changing a step changes the stored
    // files, so the golden directory would have to be written anew.
    auto d = Create("Golden", iDirectory, {"OFFSETMONTH=4", "CAPTION1=Planning"});
    if (!d) return nullptr;
    AddScript(*d, "Import", "Nightly import");
    AddScript(*d, "Müller", "\xE4\xB8\xAD");
    AddScript(*d, "Export");
    TestScripts(*d).DeleteIdentifier(TestScripts(*d).FindNameHashIdentifier("Import"));
    AddScript(*d, "Report");  // takes 1000 again
    return Save(*d) ? d : nullptr;
  }

  TTestContext Context;
  TTempFolder Temp;
  // Bound to the list inside Context, so Context has to stay declared before it.
  TDatabaseList& List = Context.Databases();
  Lines LastOutput;
};

}  // namespace

TEST_F(DatabaseFiles, DirectoryWrittenByTheServerIsByteStableAndRoundTrips) {
  auto d = MakeGoldenState(Temp / "golden");
  ASSERT_TRUE(d) << ::testing::PrintToString(LastOutput);
  const std::string golden = TestData("database/golden");
  // In update mode the stored directory is replaced by the one just written, so the comparison
  // below cannot fail in that run. Only a run without update mode tells whether the format has
  // changed.
  if (UpdateGolden()) {
    fs::remove_all(golden);
    fs::create_directories(fs::path(golden).parent_path());
    CopyDirectory(Temp / "golden", golden);
  }
  const auto written = Normalised(Temp / "golden");
  EXPECT_EQ(written, Normalised(golden));
  EXPECT_TRUE(written.count("Control.txt"));
  EXPECT_TRUE(written.count("Tables/List.qdat"));
  for (const auto& s : DatabaseSubdirectories) EXPECT_TRUE(fs::is_directory(Temp / ("golden/" + s))) << s;
  const std::string control = ReadBytes(Temp / "golden/Control.txt");
  // The string is split after the byte order mark because a hex escape takes as many hex digits as
  // follow, and the D and a of Database would be read as part of it. The time after the date is
  // optional, and the caption given at creation does not appear in this file.
  EXPECT_TRUE(std::regex_match(control, std::regex("\xEF\xBB\xBF" "Database=Golden\r\nOffsetMonth=4\r\n"
                                                   "Saved=\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?\r\nVersion=11\r\n")))
      << control;

  // The golden directory as stored (without its empty folders) loads and saves to the same bytes.
  ASSERT_TRUE(CopyDirectory(golden, Temp / "copy"));
  // A list of its own is needed: the fixture's list already holds a database named Golden and
  // would refuse the name.
  TDatabaseList other(Context);
  auto c = MakeCommand({"LOAD DATABASE", "DIRECTORY=" + (Temp / "copy")});
  auto loaded = other.LoadDatabase(*c);
  ASSERT_TRUE(loaded) << ::testing::PrintToString(c->Output().Lines());
  EXPECT_EQ(loaded->Name(), "Golden");
  EXPECT_EQ(loaded->OffsetMonth(), 4);
  EXPECT_EQ(ScriptNames(*loaded), (std::vector<std::string>{"1000:Report:", "1001:Müller:\xE4\xB8\xAD", "1002:Export:"}));
  ASSERT_TRUE(Save(*loaded));
  EXPECT_EQ(Normalised(Temp / "copy"), Normalised(golden));
}

TEST_F(DatabaseFiles, CorruptFilesFailTheLoadAndLeaveTheListAlone) {
  ASSERT_TRUE(MakeGoldenState(Temp / "golden"));
  ASSERT_TRUE(Load(Temp / "golden") == nullptr);  // loaded already
  const auto files = Snapshot(Temp / "golden");
  for (const auto& [name, content] : files) {
    // The control file is plain text and is read leniently, so these damages need not make the
    // load fail; it has its own test below.
    if (name == "Control.txt") continue;
    // One file is damaged at a time while the rest stay intact, so the error must come from that
    // file and name it. The last two damages concern the end of the file: it must be complete, and
    // nothing may follow it.
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"cut short", content.substr(0, content.size() / 2)},
        {"bad tag", "\x07" + content.substr(1)},
        {"no End", content.substr(0, content.size() - 5)},
        {"trailing bytes", content + "x"},
    };
    for (const auto& [damage, bytes] : damages) {
      const std::string folder = Temp / "damaged";
      fs::remove_all(folder);
      ASSERT_TRUE(CopyDirectory(Temp / "golden", folder));
      WriteBytes(folder + "/" + name, bytes);
      TDatabaseList other(Context);
      auto c = MakeCommand({"LOAD DATABASE", "DIRECTORY=" + folder, "DATABASE=Other"});
      EXPECT_EQ(other.LoadDatabase(*c), nullptr) << name << " " << damage;
      ASSERT_GE(c->Output().Count(), 2u) << name << " " << damage;
      EXPECT_EQ(c->Output()[0], "Error: Reading file.") << name << " " << damage;
      std::string shown = name;
      std::replace(shown.begin(), shown.end(), '/', '\\');
      // The path starts at the database folder's own name and uses backslashes whatever the
      // platform, for example File=damaged\Tables\List.qdat.
      EXPECT_EQ(c->Output()[1], "File=damaged\\" + shown);
      // A failed load may leave neither a database nor a claim on the folder; otherwise a second
      // attempt after restoring the file would be refused as already loaded.
      EXPECT_EQ(other.Count(), 0);
      EXPECT_FALSE(other.DirectoryLoaded(folder));
    }
  }
}

TEST_F(DatabaseFiles, LoadReadsTheControlFile) {
  struct TCase {
    const char* Name;
    std::string Control;  // empty: no control file
    Lines Request;
    Lines Output;         // first lines of the answer
    std::string Database;
    std::int32_t OffsetMonth;
  };
  // The name comes from the request, then from the control file, then from the folder, but a
  // folder without a control file needs a name in the request. A missing OffsetMonth gives 1,
  // whereas one that is present but unusable, such as 0 or abc, gives 7. A version above 11 is
  // refused, while one that is no number is passed over.
  const TCase cases[] = {
      {"no control file, no name", "", {}, {"Error: Empty Database."}, "", 0},
      {"no control file, named", "", {"DATABASE=Plan"}, {"OK"}, "Plan", 1},
      {"named by the control file", "\xEF\xBB\xBF" "Database=Budget\r\nOffsetMonth=4\r\nVersion=11\r\n", {}, {"OK"}, "Budget", 4},
      {"request wins", "Database=Budget\r\n", {"DATABASE=Plan"}, {"OK"}, "Plan", 1},
      {"named after the folder", "OffsetMonth=0\nVersion=abc\n", {}, {"OK"}, "dir", 7},
      {"names without case", "database=Lower\r\noffsetmonth=12\r\n", {}, {"OK"}, "Lower", 12},
      {"offset no number", "Database=X\r\nOffsetMonth=abc\r\n", {}, {"OK"}, "X", 7},
      {"version from the future", "Database=X\r\nVersion=12\r\n", {}, {"Error: Invalid database version.", "Found=12", "Expected=11"}, "", 0},
      {"reserved char in name", "Database=a=b\r\n", {}, {"Error: Char is reserved: = [ ]", "Database=a=b"}, "", 0},
  };
  for (const auto& c : cases) {
    const std::string folder = Temp / "dir";
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!c.Control.empty()) WriteBytes(folder + "/Control.txt", c.Control);
    // A new list for each case keeps earlier databases from blocking the folder, and it makes the
    // number start at 1000 again, as checked below.
    TDatabaseList list(Context);
    Lines lines{"LOAD DATABASE", "DIRECTORY=" + folder};
    lines.insert(lines.end(), c.Request.begin(), c.Request.end());
    auto command = MakeCommand(lines);
    auto d = list.LoadDatabase(*command);
    // Only as many lines are compared as the case lists, since a successful answer may have more.
    // The minimum keeps the range inside a shorter answer, which then fails the comparison instead
    // of reading past the end.
    EXPECT_EQ(Lines(command->Output().Lines().begin(),
                    command->Output().Lines().begin() + std::min(command->Output().Count(), c.Output.size())),
              c.Output)
        << c.Name;
    EXPECT_EQ(d != nullptr, c.Output[0] == "OK") << c.Name;
    if (!d) continue;
    EXPECT_EQ(d->Name(), c.Database) << c.Name;
    EXPECT_EQ(d->OffsetMonth(), c.OffsetMonth) << c.Name;
    EXPECT_EQ(d->Number(), 1000);
  }
}

TEST_F(DatabaseFiles, NameFromTheFolderIsNotWrittenBack) {
  fs::create_directories(Temp / "Folder");
  WriteBytes(Temp / "Folder/Control.txt", "OffsetMonth=3\r\n");
  auto d = Load(Temp / "Folder");
  ASSERT_TRUE(d) << ::testing::PrintToString(LastOutput);
  EXPECT_EQ(d->Name(), "Folder");
  EXPECT_FALSE(d->HasName());
  ASSERT_TRUE(Save(*d));
  // The name was only borrowed from the folder. Writing it would fix it for good, and a folder
  // renamed later would still load under the old name.
  EXPECT_EQ(ReadBytes(Temp / "Folder/Control.txt").find("Database="), std::string::npos);
}

TEST_F(DatabaseFiles, OneDirectoryUnderTwoSpellingsLoadsOnce) {
  ASSERT_TRUE(Create("First", Temp / "one"));
  fs::create_symlink(Temp / "one", Temp / "link");
  std::string backslashed = Temp / "one";
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  // Trailing and doubled slashes, backslashes, a symbolic link and dot segments all lead to the
  // same folder, so the comparison has to work on the resolved path and not on the text of the
  // request.
  for (const std::string& spelling : {Temp / "one", Temp / "one/", Temp / "one//", backslashed, Temp / "link",
                                      Temp / "./one", Temp / "one/../one"}) {
    EXPECT_EQ(Load(spelling, {"DATABASE=Second"}), nullptr) << spelling;
    // Named as the request spelled it.
    EXPECT_EQ(LastOutput, (Lines{"Error: Database directory already loaded.", "Directory=" + spelling})) << spelling;
    EXPECT_EQ(Create("Third", spelling), nullptr);
    EXPECT_EQ(LastOutput[0], "Error: Database directory already loaded.");
  }
  EXPECT_EQ(List.Count(), 1);
}

TEST_F(DatabaseFiles, NoDatabaseInsideOrAroundALoadedOne) {
  // The outer folder is made first because CREATEDIRECTORY adds a single level only, as the case
  // "a/b" in CreateChecksItsArguments shows.
  fs::create_directories(Temp / "outer");
  ASSERT_TRUE(Create("First", Temp / "outer/one"));
  // Two of the paths lie inside the loaded directory and the last one contains it. Either way one
  // database could overwrite or clear files of the other.
  const std::string spellings[] = {Temp / "outer/one/Files/inner", Temp / "outer/one/Users/x", Temp / "outer"};
  for (const auto& spelling : spellings) {
    EXPECT_EQ(Create("Second", spelling), nullptr) << spelling;
    EXPECT_EQ(LastOutput, (Lines{"Error: Database directory already loaded.", "Directory=" + spelling})) << spelling;
    EXPECT_EQ(Load(spelling, {"DATABASE=Second"}), nullptr) << spelling;
  }
  // The refusal has to come before the folder is made, even though the request allows making it.
  EXPECT_FALSE(fs::exists(Temp / "outer/one/Files/inner"));
  EXPECT_TRUE(Create("Third", Temp / "outer/two"));
  EXPECT_EQ(List.Count(), 2);
}

// A reload names a folder the request did not give as the server shows folders, never
// absolutely (here without a server folder: by its own name).
TEST_F(DatabaseFiles, AReloadOfAVanishedFolderNamesItWithoutItsAbsolutePath) {
  auto d = Create("Plan", Temp / "gone");
  ASSERT_TRUE(d);
  fs::remove_all(Temp / "gone");
  auto c = MakeCommand({"RELOAD DATABASE"});
  c->SetDatabase(d);
  d.reset();
  List.ReloadDatabase(*c);
  EXPECT_EQ(c->Output().Lines(), (Lines{"Error: Directory not found.", "Directory=gone"}));
}

TEST_F(DatabaseFiles, CreateChecksItsArguments) {
  fs::create_directories(Temp / "empty");
  fs::create_directories(Temp / "full");
  WriteBytes(Temp / "full/x.txt", "x");
  struct TCase {
    Lines Request;
    Lines Output;
  };
  // The cases share one list and their order matters: the one before the last creates A in the
  // folder "empty", so the last one is refused because "a" differs from it in case only. Had the
  // creation come earlier, the cases that use the same folder would get a different error.
  const TCase cases[] = {
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY=" + (Temp / "missing")},
       {"Error: Directory not found.", "Directory=" + (Temp / "missing")}},
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY="}, {"Error: Directory not found.", "Directory="}},
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY=", "CREATEDIRECTORY=TRUE"},
       {"Error: Directory not created.", "Directory="}},
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY=" + (Temp / "full")},
       {"Error: Not empty.", "Directory=" + (Temp / "full")}},
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY=" + (Temp / "a/b"), "CREATEDIRECTORY=TRUE"},
       {"Error: Directory not created.", "Directory=" + (Temp / "a/b")}},
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY=" + (Temp / "empty"), "OFFSETMONTH=13"},
       {"Error: Invalid database offset.", "Month=13"}},
      {{"CREATE DATABASE", "DATABASE=", "DIRECTORY=" + (Temp / "empty")}, {"Error: Empty Database."}},
      {{"CREATE DATABASE", "DATABASE=A", "DIRECTORY=" + (Temp / "empty")}, {"OK"}},
      {{"CREATE DATABASE", "DATABASE=a", "DIRECTORY=" + (Temp / "new"), "CREATEDIRECTORY=TRUE"},
       {"Error: Already exists.", "Database=a"}},
  };
  for (const auto& c : cases) {
    auto command = MakeCommand(c.Request);
    List.CreateDatabase(*command);
    EXPECT_EQ(command->Output().Lines(), c.Output) << c.Request[2];
  }
  auto d = List.FindDatabase("a");
  ASSERT_TRUE(d);
  // Without OFFSETMONTH a new database starts at 7, unlike a load, where a control file without
  // the line gives 1.
  EXPECT_EQ(d->OffsetMonth(), 7);
  // Creating is not loading, so no load time is set.
  EXPECT_EQ(d->Loaded(), NoDateTime);
  EXPECT_FALSE(fs::exists(Temp / "missing"));
}

TEST_F(DatabaseFiles, SaveSwitchAndStaleFiles) {
  auto d = Create("Plan", Temp / "plan");
  ASSERT_TRUE(d);
  AddScript(*d, "A");
  AddScript(*d, "B");
  ASSERT_TRUE(Save(*d));
  // These files must survive the next save. keep.qdat has the extension of value files but lies in
  // Files, notes.txt lies in Scripts but has another extension, and Users/List.qdat belongs to a
  // part that is not saved here. Removal of stale files can therefore go neither by folder nor by
  // extension alone.
  WriteBytes(Temp / "plan/Files/keep.qdat", "user file");
  WriteBytes(Temp / "plan/Scripts/notes.txt", "not a value file");
  WriteBytes(Temp / "plan/Users/List.qdat", "owned by a part this build does not have");
  TestScripts(*d).DeleteIdentifier(TestScripts(*d).FindNameHashIdentifier("A"));
  ASSERT_TRUE(Save(*d));
  EXPECT_FALSE(fs::exists(Temp / "plan/Scripts/1000.qdat"));  // its object is gone: at once, not after 300 s
  EXPECT_TRUE(fs::exists(Temp / "plan/Scripts/1001.qdat"));
  EXPECT_TRUE(fs::exists(Temp / "plan/Files/keep.qdat"));
  EXPECT_TRUE(fs::exists(Temp / "plan/Scripts/notes.txt"));
  EXPECT_TRUE(fs::exists(Temp / "plan/Users/List.qdat"));
  EXPECT_FALSE(fs::exists(Temp / ("plan/" + std::string(SaveJournalName))));

  d->SetSaveEnabled(false);
  // Taken before the refused save, so that the time and the files can both be shown to be
  // untouched by it.
  const auto saved = d->Saved();
  const auto before = Snapshot(Temp / "plan");
  EXPECT_FALSE(Save(*d));
  EXPECT_EQ(LastOutput, (Lines{"Error: \"Save Database\" for database \"Plan\" is disabled."}));
  EXPECT_EQ(d->Saved(), saved);
  EXPECT_EQ(Snapshot(Temp / "plan"), before);
}

TEST_F(DatabaseFiles, FailedWriteKeepsTheOldStateAndReportsIt) {
  auto d = Create("Plan", Temp / "plan");
  ASSERT_TRUE(d);
  AddScript(*d, "A");
  ASSERT_TRUE(Save(*d));
  ASSERT_TRUE(CopyDirectory(Temp / "plan", Temp / "before"));
  AddScript(*d, "B");
  // Every file operation of the save is made to fail in turn, the control file's included.
  for (int failAt = 1;; ++failAt) {
    // Counts the operations of this one save. With failAt 1 the first operation throws, with 2 the
    // second, and so on, so each round gets one step further than the one before.
    int count = 0;
    SetFileOperationHook([&](const char*, const std::string&) {
      if (++count == failAt) throw std::runtime_error("injected failure");
    });
    const bool ok = Save(*d);
    // The hook has to go before anything else touches files: the load below must run undisturbed,
    // and the hook refers to count, which ends with this round.
    SetFileOperationHook(nullptr);
    // The save finished with fewer operations than failAt, so nothing was left to fail. This is
    // the regular end of a loop that has no bound of its own.
    if (count < failAt) {
      ASSERT_TRUE(ok);
      break;
    }
    if (ok) continue;  // the failure hit the removal of a stale file or after the journal: the save stands
    EXPECT_FALSE(LastOutput.empty());
    EXPECT_EQ(LastOutput[0], "Error: Writing file.") << failAt;
    TDatabaseList other(Context);
    auto c = MakeCommand({"LOAD DATABASE", "DIRECTORY=" + (Temp / "plan")});
    auto loaded = other.LoadDatabase(*c);
    ASSERT_TRUE(loaded) << failAt << ::testing::PrintToString(c->Output().Lines());
    const auto names = ScriptNames(*loaded);
    // A failed save may leave the old state or, if the failure came late enough, the complete new
    // one. Script B without A, or a load that fails, would mean a mix of the two.
    EXPECT_TRUE(names == std::vector<std::string>{"1000:A:"} || names == (std::vector<std::string>{"1000:A:", "1001:B:"}))
        << failAt;
    // If the load gives the old state, the files must match the copy made beforehand too, so no
    // new file may be left lying about.
    if (names.size() == 1) {
      EXPECT_EQ(Normalised(Temp / "plan"), Normalised(Temp / "before")) << failAt;
    }
  }
}

TEST_F(DatabaseFiles, AFailedSaveNamesItsFileWithoutTheAbsolutePath) {
  // Inside the server folder a file is named relative to it; outside, from the database
  // directory's own name on.
  const struct {
    std::string ServerFolder, Name, Shown;
  } cases[] = {{Temp.Path(), "Inside", "File=dbs\\Inside\\"}, {Temp / "server", "Outside", "File=Outside\\"}};
  fs::create_directories(Temp / "dbs");
  for (const auto& c : cases) {
    Context.SetServerFolder(c.ServerFolder);
    auto d = Create(c.Name, Temp / ("dbs/" + c.Name));
    ASSERT_TRUE(d) << ::testing::PrintToString(LastOutput);
    // Throws at the first file operation, so the save fails at once. The text of the exception
    // must come back in the Message line.
    SetFileOperationHook([](const char*, const std::string&) { throw std::runtime_error("No space left on device"); });
    EXPECT_FALSE(Save(*d));
    SetFileOperationHook(nullptr);
    ASSERT_EQ(LastOutput.size(), 3u) << ::testing::PrintToString(LastOutput);
    EXPECT_EQ(LastOutput[0], "Error: Writing file.");
    // Only the beginning is compared, which leaves open which file the save touches first.
    EXPECT_TRUE(LastOutput[1].starts_with(c.Shown)) << LastOutput[1];
    EXPECT_EQ(LastOutput[2], "Message=No space left on device");
  }
}

TEST_F(DatabaseFiles, SaveKilledAtAnyPointLoadsAsTheOldOrTheNewState) {
  auto d = Create("Plan", Temp / "plan", {"OFFSETMONTH=2"});
  ASSERT_TRUE(d);
  AddScript(*d, "A", "old");
  AddScript(*d, "B", "old");
  AddScript(*d, "C", "old");
  ASSERT_TRUE(Save(*d));
  const std::vector<std::string> oldState{"1000:A:old", "1001:B:old", "1002:C:old"};
  ASSERT_TRUE(CopyDirectory(Temp / "plan", Temp / "old"));
  // The new state renames, changes, deletes and adds, so that a mix of the two would show.
  auto& scripts = TestScripts(*d);
  // Each change hits a different number: 1001 gets a new caption, 1000 a new name, and 1002 passes
  // from the deleted C to D. These changes exist only in memory here, as this process does not
  // save them.
  scripts.Find("B")->SetCaption(0, "new");
  scripts.FindNameHashIdentifier("A")->SetName("A2");
  scripts.DeleteIdentifier(scripts.FindNameHashIdentifier("C"));
  AddScript(*d, "D", "new");
  d->SetOffsetMonth(5);
  const std::vector<std::string> newState{"1000:A2:old", "1001:B:new", "1002:D:new"};

  bool reachedEnd = false;
  for (int killAt = 1; killAt < 200 && !reachedEnd; ++killAt) {
    // Each round starts from the saved old state, because the round before may have left the new
    // one on disk.
    fs::remove_all(Temp / "plan");
    ASSERT_TRUE(CopyDirectory(Temp / "old", Temp / "plan"));
    // The child inherits a copy of the changed database and saves it, while the parent's memory
    // stays as it was for the next round. Dying through _exit skips destructors and buffers, much
    // as a killed process would.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int count = 0;
      SetFileOperationHook([&](const char*, const std::string&) {
        if (++count == killAt) ::_exit(9);  // dies here, no clean-up of any kind
      });
      // The child ends with 0 after a complete save and with 1 if the save reported failure. It
      // must leave through _exit in either case, or it would go on running the remaining tests as
      // a second process.
      auto c = MakeCommand({"SAVE DATABASE"});
      ::_exit(d->SaveFile(*c) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    // 9 means that the hook ended the child. A code of 1 would be a save that failed by itself,
    // which is an error here because nothing was made to throw.
    ASSERT_TRUE(code == 0 || code == 9) << killAt;
    // Code 0 means that the save was over before operation killAt came up, so all break points
    // have been tried and the loop can end.
    reachedEnd = code == 0;
    TDatabaseList other(Context);
    auto c = MakeCommand({"LOAD DATABASE", "DIRECTORY=" + (Temp / "plan")});
    auto loaded = other.LoadDatabase(*c);
    ASSERT_TRUE(loaded) << killAt << ::testing::PrintToString(c->Output().Lines());
    const auto names = ScriptNames(*loaded);
    // The month is compared along with the scripts because it is kept in the control file. Old
    // scripts with month 5, or new ones with month 2, would reveal that the files were not
    // replaced as one unit.
    const bool isOld = names == oldState && loaded->OffsetMonth() == 2;
    const bool isNew = names == newState && loaded->OffsetMonth() == 5;
    EXPECT_TRUE(isOld || isNew) << "killed at operation " << killAt << ": " << ::testing::PrintToString(names);
    if (reachedEnd) {
      EXPECT_TRUE(isNew);
    }
    // Nothing of the interrupted save is left behind once the directory was loaded.
    for (const auto& [name, content] : Snapshot(Temp / "plan"))
      EXPECT_EQ(name.find(NewFileSuffix), std::string::npos) << killAt << " " << name;
  }
  // If the save ever needs 199 operations or more, the loop ends early and this fails, so that
  // untested steps do not go unnoticed.
  EXPECT_TRUE(reachedEnd);
}

TEST_F(DatabaseFiles, UnloadedDatabaseStaysAliveForItsHolders) {
  auto d = Create("Plan", Temp / "plan");
  ASSERT_TRUE(d);
  std::weak_ptr<TDatabase> weak = d;
  auto c = MakeCommand({"UNLOAD DATABASE", "SAVE=FALSE"});
  c->SetDatabase(d);
  ASSERT_TRUE(d->Lock().BeginWrite());  // as the command's lock
  List.UnloadDatabase(*c);
  d->Lock().EndWrite();
  EXPECT_EQ(c->Output().Lines(), Lines{"OK"});
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(d->Parent(), nullptr);
  EXPECT_FALSE(d->Lock().BeginRead());  // a command that still holds it finds its lock stopped
  c->SetDatabase(nullptr);
  // The list and the command have let go, so d is the last holder. Once it is reset the database
  // must be gone, which shows that no hidden reference keeps it in memory.
  EXPECT_FALSE(weak.expired());
  d.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(DatabaseFiles, UnloadDatabasesKeepsWhatFailedToSave) {
  auto a = Create("A", Temp / "a"), b = Create("B", Temp / "b"), c = Create("C", Temp / "c");
  ASSERT_TRUE(a && b && c);
  b->SetSaveEnabled(false);
  // Three databases are loaded but MAXRECORDS allows one, so the reply must stop after A.
  auto show = MakeCommand({"SHOW DATABASES", "MAXRECORDS=1"});
  List.ShowDatabases(*show);
  TReplyParts reply;
  std::string error;
  // The show command leaves the stream open, and ReadReply refuses a reply that lacks its End.
  show->Stream().AddEnd();
  ASSERT_TRUE(ReadReply(show->Stream().Bytes(), reply, error)) << error;
  ASSERT_EQ(reply.Records.size(), 1u);
  EXPECT_EQ(reply.Records[0][0].String, "A");
  EXPECT_EQ(reply.Fields.size(), 15u);

  auto unload = MakeCommand({"UNLOAD DATABASES", "SAVE=TRUE"});
  List.UnloadDatabases(*unload);
  // One database that cannot be saved does not stop the others: A and C are unloaded, while B
  // stays in the list with its unsaved state, and the reply names only B.
  EXPECT_EQ(unload->Output().Lines(), (Lines{"Error: \"Save Database\" for database \"B\" is disabled."}));
  EXPECT_EQ(unload->Statistic().Lines(), Lines{"Records=1"});
  EXPECT_EQ(List.Count(), 1);
  EXPECT_EQ(List.FindDatabase("b"), b);
  EXPECT_FALSE(a->Lock().BeginRead());
}

TEST_F(DatabaseFiles, ReloadDiscardsChangesAndNamesTheDatabase) {
  fs::create_directories(Temp / "Folder");
  WriteBytes(Temp / "Folder/Control.txt", "OffsetMonth=3\r\nVersion=11\r\n");
  auto d = Load(Temp / "Folder");
  ASSERT_TRUE(d);
  AddScript(*d, "Unsaved");
  auto c = MakeCommand({"RELOAD DATABASE"});
  c->SetDatabase(d);
  ASSERT_TRUE(d->Lock().BeginWrite());
  List.ReloadDatabase(*c);
  d->Lock().EndWrite();
  EXPECT_EQ(c->Output().Lines(), Lines{"OK"});
  auto reloaded = List.FindDatabase("Folder");
  ASSERT_TRUE(reloaded);
  // The reload makes a new object and leaves the old one to its holders. The script was never
  // saved, so the new object has none.
  EXPECT_NE(reloaded, d);
  // The control file holds no name and a plain load would leave HasName false. The reload passes
  // the former name on as a given one, so the database keeps it.
  EXPECT_TRUE(reloaded->HasName());
  EXPECT_EQ(TestScripts(*reloaded).Count(), 0);
  EXPECT_EQ(reloaded->OffsetMonth(), 3);
}

TEST_F(DatabaseFiles, CopyDirectoryRefusesLoadedAndForeignTargets) {
  auto d = Create("Plan", Temp / "plan");
  auto other = Create("Other", Temp / "other");
  ASSERT_TRUE(d && other);
  AddScript(*d, "S");
  fs::create_directories(Temp / "foreign");
  WriteBytes(Temp / "foreign/precious.txt", "keep");
  auto copy = [&](const std::string& iTarget, Lines iMore = {}) {
    Lines lines{"COPY DATABASE DIRECTORY", "DIRECTORY=" + iTarget};
    lines.insert(lines.end(), iMore.begin(), iMore.end());
    auto c = MakeCommand(lines);
    c->SetDatabase(d);
    List.CopyDatabaseDirectory(*c);
    return c->Output().Lines();
  };
  // No server folder here: the database's own folder is named by its own name alone, never
  // absolutely; the target as the request gave it.
  for (const std::string& target : {Temp / "plan", Temp / "plan/Files/x", Temp / "other", Temp / "other/", Temp.Path()})
    EXPECT_EQ(copy(target, {"CLEAR=TRUE"}),
              (Lines{"Error: Directory not copied.", "Source=plan", "Destination=" + target}))
        << target;
  // CLEAR does not extend to a folder that holds something other than a database, so a mistyped
  // target cannot cost the user files.
  EXPECT_EQ(copy(Temp / "foreign", {"CLEAR=TRUE"}),
            (Lines{"Error: Directory not empty.", "Directory=" + (Temp / "foreign")}));
  EXPECT_TRUE(fs::exists(Temp / "foreign/precious.txt"));
  // The script exists only in memory so far. SAVE=TRUE writes it to the source first, which is why
  // the load at the end finds 1000:S in the copy.
  EXPECT_EQ(copy(Temp / "copy", {"SAVE=TRUE"}), Lines{"OK"});
  EXPECT_EQ(copy(Temp / "copy"), (Lines{"Error: Directory not empty.", "Directory=" + (Temp / "copy")}));
  EXPECT_EQ(copy(Temp / "copy", {"CLEAR=TRUE"}), Lines{"OK"});  // a former copy may be replaced
  EXPECT_EQ(Normalised(Temp / "copy"), Normalised(Temp / "plan"));
  // The copy carries the name Plan in its control file, which this list already holds, so the
  // request has to give another.
  auto loaded = Load(Temp / "copy", {"DATABASE=Copy"});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(ScriptNames(*loaded), std::vector<std::string>{"1000:S:"});
}

namespace {

// An administrator in either form, so that the tests below differ only in whether the user is Sys.
class TTestUser : public TUserBase {
public:
  explicit TTestUser(bool iSys) : FSys(iSys) {}
  std::string UserName() const override { return FSys ? "Sys" : "Admin"; }
  bool IsSys() const override { return FSys; }
  bool IsAdmin() const override { return true; }
  bool IsDesigner() const override { return false; }

private:
  bool FSys;
};

}  // namespace

TEST_F(DatabaseFiles, AdministratorsCopyOnlyIntoTheBackupFolder) {
  // A context without a server folder has no backup rule.
  EXPECT_EQ(Context.BackupDirectory(), "");
  Context.SetServerFolder(Temp.Path());
  auto d = Create("Plan", Temp / "plan");
  ASSERT_TRUE(d);
  fs::create_directories(Temp / "outside");
  WriteBytes(Temp / "outside/precious.txt", "keep");
  auto copy = [&](const std::string& iTarget, bool iSys, Lines iMore = {}) {
    Lines lines{"COPY DATABASE DIRECTORY", "DIRECTORY=" + iTarget};
    lines.insert(lines.end(), iMore.begin(), iMore.end());
    auto c = MakeCommand(lines);
    c->SetDatabase(d);
    c->SetUser(std::make_shared<TTestUser>(iSys));
    List.CopyDatabaseDirectory(*c);
    const auto out = c->Output().Lines();
    return out.empty() ? std::string() : out[0];
  };
  const std::string refused = "Error: Directory not copied.";
  // Without a setting the backup folder is Backups below the server folder. The path is known
  // although the folder does not exist yet.
  EXPECT_EQ(Context.BackupDirectory(), CanonicalDirectory(Temp / "Backups"));
  // The target is judged by where it really leads and not by how it begins: "Backups/../outside"
  // and a path through the link both start in the backup folder but end outside it. The folder
  // itself is refused as well, since a copy into it with CLEAR could wipe the other backups.
  const struct {
    std::string Target;
    bool Sys;
    std::string Reply;
  } cases[] = {
      {Temp / "copy", false, refused},                  // beside the server's folders
      {Temp / "outside", false, refused},               // CLEAR may not reach a foreign folder either
      {Temp / "Backups", false, refused},               // the backup folder itself
      {Temp / "Backups/../outside", false, refused},    // leaves it again
      {Temp / "Backups/plan-1", false, "OK"},           // made on first use
      {Temp / "Backups\\plan-2", false, "OK"},
      {Temp / "Backups/link/plan", false, refused},     // a link out of it
      {Temp / "copy", true, "OK"},                      // Sys copies anywhere
  };
  fs::create_directories(Temp / "Backups");
  fs::create_directory_symlink(Temp / "outside", Temp / "Backups/link");
  for (const auto& c : cases) EXPECT_EQ(copy(c.Target, c.Sys, {"CLEAR=TRUE"}), c.Reply) << c.Target << " " << c.Sys;
  EXPECT_TRUE(fs::exists(Temp / "outside/precious.txt"));
  // This is where the copy through the link would have ended up.
  EXPECT_FALSE(fs::exists(Temp / "outside/plan"));
  EXPECT_TRUE(fs::exists(Temp / "Backups/plan-1/Control.txt"));

  // CLEAR replaces a former copy, but not a folder without a database nor a loaded database.
  fs::create_directories(Temp / "Backups/notes");
  WriteBytes(Temp / "Backups/notes/a.txt", "keep");
  EXPECT_EQ(copy(Temp / "Backups/notes", false, {"CLEAR=TRUE"}), "Error: Directory not empty.");
  EXPECT_TRUE(fs::exists(Temp / "Backups/notes/a.txt"));
  EXPECT_EQ(copy(Temp / "Backups/plan-1", false, {"CLEAR=TRUE"}), "OK");
  ASSERT_TRUE(Load(Temp / "Backups/plan-1", {"DATABASE=Restored"}));
  // The former copy is now a loaded database, so the same request that replaced it before is
  // refused.
  EXPECT_EQ(copy(Temp / "Backups/plan-1", false, {"CLEAR=TRUE"}), refused);

  // The setting moves the folder; a relative one lies below the server folder.
  Context.SetBackupDirectorySetting("Safe");
  // With the setting changed, the old Backups folder is an ordinary place and no longer open to
  // administrators.
  EXPECT_EQ(copy(Temp / "Backups/plan-3", false), refused);
  EXPECT_EQ(copy(Temp / "Safe/plan-3", false), "OK");
  // An absolute setting is taken as it stands. It may even lie in a folder that was refused
  // before, as only the part below "kept" is opened by it.
  Context.SetBackupDirectorySetting(Temp / "outside/kept");
  EXPECT_EQ(copy(Temp / "outside/kept/plan", false), "OK");
}

TEST_F(DatabaseFiles, NamesWithControlCharactersAreRefused) {
  using namespace std::string_literals;
  // The suffix s makes a std::string of the whole literal; as a plain C string it would end at the
  // null character and the name would be the valid "Pl".
  EXPECT_FALSE(Create("Pl\0an"s, Temp / "plan"));
  // The reply shows the name without the control character, so it looks like an ordinary "Plan"
  // although the request was refused.
  EXPECT_EQ(LastOutput, (Lines{"Error: Char is reserved: = [ ]", "Database=Plan"}));
  EXPECT_FALSE(fs::exists(Temp / "plan"));
  auto d = Create("Plan", Temp / "plan");
  ASSERT_TRUE(d);
  AddScript(*d, "S");
  auto c = MakeCommand({"RENAME SCRIPT", "SCRIPT=S", "NAME=S\x01"});
  std::string name;
  TIdentifier* script = nullptr;
  // Renaming applies the same rule as creating. The refused name S with a trailing control
  // character is likewise shown as plain S.
  EXPECT_FALSE(TestScripts(*d).ParseEdit(*c, name, script));
  EXPECT_EQ(c->Output().Lines(), (Lines{"Error: Char is reserved: = [ ]", "Script=S"}));
}

TEST_F(DatabaseFiles, OffsetShowAndTree) {
  auto d = Create("Plan", Temp / "plan", {"OFFSETMONTH=4"});
  ASSERT_TRUE(d);
  // The requests run one after the other on the same database, so After is the month left by the
  // whole row so far. 13 and 0 are refused as out of range, while abc is answered with OK and
  // leaves 4 in place; only 12 changes it.
  const struct {
    const char* Month;
    Lines Output;
    std::int32_t After;
  } offsets[] = {{"13", {"Error: Invalid database offset.", "Month=13"}, 4},
                 {"0", {"Error: Invalid database offset.", "Month=0"}, 4},
                 {"4", {"OK"}, 4},
                 {"abc", {"OK"}, 4},
                 {"12", {"OK"}, 12}};
  for (const auto& o : offsets) {
    auto c = MakeCommand({"SET OFFSET", std::string("MONTH=") + o.Month});
    d->SetOffset(*c);
    EXPECT_EQ(c->Output().Lines(), o.Output) << o.Month;
    EXPECT_EQ(d->OffsetMonth(), o.After);
  }
  // By byte value Zeta would come before alpha, so the order expected below shows that case is
  // ignored in sorting.
  AddScript(*d, "Zeta");
  AddScript(*d, "alpha");
  auto c = MakeCommand({"SHOW DATABASE TREE", "TABLES=FALSE"});
  d->ShowDatabaseTree(*c);
  c->Stream().AddEnd();
  TReplyParts reply;
  std::string error;
  ASSERT_TRUE(ReadReply(c->Stream().Bytes(), reply, error)) << error;
  std::vector<std::string> kinds;
  for (auto& r : reply.Records) kinds.push_back(r[1].String + ":" + r[3].String);
  EXPECT_EQ(kinds, (std::vector<std::string>{"HeaderDimensions:Dimensions", "HeaderDimensionsFixed:Fixed",
                                              "HeaderScripts:Scripts", "Script:alpha", "Script:Zeta"}));
  auto show = MakeCommand({"SHOW DATABASE"});
  d->ShowDatabase(*show);
  show->Stream().AddEnd();
  // The same reply object is filled a second time. That it then holds one record shows that
  // ReadReply drops the rows of the tree read before.
  ASSERT_TRUE(ReadReply(show->Stream().Bytes(), reply, error));
  ASSERT_EQ(reply.Records.size(), 1u);
  EXPECT_EQ(reply.Records[0][0].String, "Plan");
  EXPECT_EQ(reply.Records[0][3].String, "1899-12-30");
  EXPECT_EQ(reply.Records[0][10].Int, 2);  // scripts
  EXPECT_EQ(show->Statistic().Lines(), Lines{"Records=1"});
}
