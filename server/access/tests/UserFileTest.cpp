// The files of roles, users and file permissions: what an older or hand-made file loads
// into, and the exact value sequence a save writes.
#include <gtest/gtest.h>

#include "zelq/access/AccessContext.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "zelq/access/FilePermission.h"
#include "zelq/access/PasswordHash.h"
#include "zelq/access/Role.h"
#include "zelq/access/Scramble.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ValueFile.h"

namespace zelq::access {
namespace {

namespace fs = std::filesystem;
using TValue = std::variant<std::int32_t, std::string>;
using TValues = std::vector<TValue>;

// Writes the values in list order and adds nothing of its own, so a test's list is the exact
// content of the file. The variant's alternative picks the call: 11 goes through WriteInteger,
// "Roles" through WriteString.
void WriteValues(const fs::path& iPath, const TValues& iValues) {
  fs::create_directories(iPath.parent_path());
  std::ofstream out(iPath, std::ios::binary);
  core::TFileWriter writer(out);
  for (const TValue& v : iValues) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
      writer.WriteInteger(*n);
    else
      writer.WriteString(std::get<std::string>(v));
  }
  // Hands over what the writer may still hold while the stream is open; out is declared before
  // writer and so is destroyed after it.
  writer.Flush();
}

// Reads the file as the sequence iExpected has (an integer where it has one), so a value
// of the wrong type fails the read; the whole file must be used up.
TValues ReadValues(const fs::path& iPath, const TValues& iExpected) {
  std::ifstream in(iPath, std::ios::binary);
  core::TFileReader reader(in);
  TValues r;
  for (const TValue& v : iExpected) {
    if (std::holds_alternative<std::int32_t>(v))
      r.emplace_back(reader.ReadInteger());
    else
      r.emplace_back(reader.ReadString());
  }
  // A non-fatal check, because gtest's ASSERT macros need a function that returns void. Without
  // it, extra values after the expected ones would go unnoticed, since the loop stops with
  // iExpected.
  EXPECT_TRUE(reader.AtEnd()) << iPath;
  return r;
}

// Gives each test a directory and a database of its own. A test writes files by hand, calls Load,
// looks at the lists in memory, calls Save and reads the files back as plain values, so both
// directions are checked against literal content and not only against each other.
class UserFileTest : public ::testing::Test {
protected:
  // Before the database, which it outlives.
  TAccessContext FServer;
  void SetUp() override {
    std::random_device rd;
    // The random number keeps test runs that share the temporary directory apart.
    FDirectory = fs::temp_directory_path() / ("zelq-userfile-" + std::to_string(rd()));
    fs::create_directories(FDirectory);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FDatabase->SetDirectory(FDirectory.string());
    FRoles = RoleListOf(*FDatabase);
    FUsers = UserListOf(*FDatabase);
    FFiles = FilePermissionListOf(*FDatabase);
    ASSERT_TRUE(FRoles && FUsers && FFiles);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw when the removal fails, so cleaning up cannot
    // turn a passed test into a failed one.
    fs::remove_all(FDirectory, ec);
  }
  std::string OutputText() {
    std::string r;
    for (const auto& line : FCommand.Output().Lines()) r += line + "\n";
    return r;
  }
  // The order matters: a user line names its role, and the file permissions refer to users and
  // roles by number, so each list must be filled before the next one looks something up in it. The
  // first failure ends the chain.
  bool Load() { return FRoles->LoadFile(FCommand) && FUsers->LoadFile(FCommand) && FFiles->LoadFile(FCommand); }
  void Save() {
    // The database save makes its subdirectories before the parts write.
    for (const char* sub : {"Roles", "Users", "Permissions"}) fs::create_directories(FDirectory / sub);
    // One save object collects all three parts, and Commit is reached only when each SaveFile has
    // succeeded. A failed ASSERT leaves just this helper: it marks the test as failed, but the
    // calling test goes on.
    core::TDatabaseSave save(FDirectory.string());
    ASSERT_TRUE(FRoles->SaveFile(FCommand, save) && FUsers->SaveFile(FCommand, save) &&
                FFiles->SaveFile(FCommand, save) && save.Commit(FCommand))
        << OutputText();
  }

  fs::path FDirectory;
  std::shared_ptr<core::TDatabase> FDatabase;
  // Shared by loading and saving, so OutputText can show the messages of either step when one
  // fails.
  core::TCommand FCommand{core::cfTCP};
  // These three point to lists that belong to FDatabase, so they must not be used after it is
  // gone.
  TRoleList* FRoles = nullptr;
  TUserList* FUsers = nullptr;
  TFilePermissionList* FFiles = nullptr;
};

TEST_F(UserFileTest, OldFilesLoadAndSaveInTodaysForm) {
  // After the version come the list's name and the record count, then for each record its number,
  // the count of its lines and the lines themselves: 1000 has 4, and 1001 has 5 because Colour
  // counts too. "End" closes the file. A changed line needs its count kept in step.
  WriteValues(FDirectory / "Roles" / "List.qdat",
              {11, "Roles", 2, 1000, 4, "Role=Sales", "Admin=False", "Designer=True", "Worksheet=Sheets/Sales.qws",
               // An administrator role is a designer role whatever the file says; other keys
               // are ignored.
               1001, 5, "Role=Chiefs", "Admin=True", "Designer=False", "Worksheet=", "Colour=Red", "End"});
  // Version 3 keeps scrambled passwords and no history.
  WriteValues(FDirectory / "Users" / "List.qdat", {3,
                                                   "Users",
                                                   2,
                                                   1000,
                                                   8,
                                                   "User=Anna",
                                                   "Password=" + ScrambleText("anna1"),
                                                   "Admin=False",
                                                   "Designer=False",
                                                   "Domain=",
                                                   "Inactive=True",
                                                   "Role=sales",
                                                   "Worksheet=",
                                                   1001,
                                                   7,
                                                   "User=Ben",
                                                   "Password=" + ScrambleText("ben1"),
                                                   "Admin=True",
                                                   "Designer=False",
                                                   "Domain=CORP",
                                                   "Role=Gone",
                                                   "Worksheet=W.qws",
                                                   "End"});
  // Each entry is a path, a count with user numbers, a count with role numbers and its own "End";
  // the last "End" closes the file. Number 1005 belongs to no user above, and Gone.txt is never
  // created on disk.
  WriteValues(FDirectory / "Permissions" / "Files.qdat",
              {11,   "Files", 2,          "Reports/Q1.txt", "Users", 2,    1000,    1005, "Roles", 1,
               1000, "End",   "Gone.txt", "Users",          1,       1001, "Roles", 0,    "End",   "End"});
  // The file must exist before Load, because the entry of a file that is not there is dropped.
  // Entry paths are relative to the database's "Files" directory.
  fs::create_directories(FDirectory / "Files" / "Reports");
  std::ofstream(FDirectory / "Files" / "Reports" / "Q1.txt") << "x";
  ASSERT_TRUE(Load()) << OutputText();

  // The lookup ignores case, as does the resolving of the line "Role=sales" to the role Sales.
  const TUser* anna = FUsers->FindUser("ANNA");
  const TUser* ben = FUsers->FindUser("Ben");
  const TRole* sales = FRoles->FindRole("Sales");
  ASSERT_TRUE(anna && ben && sales);
  // Loading turns the scrambled password into a hash made with the user's number, 1000 for Anna
  // and 1001 for Ben. Comparing hashes works because the same text and number give the same hash.
  EXPECT_EQ(anna->Password(), PasswordHash("anna1", 1000));
  EXPECT_EQ(ben->Password(), PasswordHash("ben1", 1001));
  EXPECT_EQ(anna->Role(), sales);
  EXPECT_TRUE(anna->InactiveRight());
  // A role that no longer exists leaves the user without one.
  EXPECT_EQ(ben->Role(), nullptr);
  // The own options are those of the file; the rights follow from them.
  EXPECT_TRUE(ben->Options().Has(core::ioAdmin));
  EXPECT_FALSE(ben->Options().Has(core::ioDesigner));
  EXPECT_TRUE(ben->DesignerRight());
  EXPECT_TRUE(FRoles->FindRole("Chiefs")->IsDesigner());
  // The entry of a vanished file is dropped, an unknown user number is skipped.
  ASSERT_EQ(FFiles->Count(), 1);
  EXPECT_EQ(FFiles->Entry(0).UserCount(), 1);
  // User and role numbers are separate: 1000 is Anna in the user list and Sales in the role list.
  EXPECT_EQ(FFiles->Entry(0).GetUser(0), anna);
  EXPECT_EQ(FFiles->Entry(0).GetRole(0), sales);

  Save();
  const std::string annaHash = PasswordHash("anna1", 1000), benHash = PasswordHash("ben1", 1001);
  // Chiefs comes back with 4 lines instead of 5, as Colour is not kept, and with Designer=True,
  // which the administrator option forced on loading.
  const TValues roles{11,
                      "Roles",
                      2,
                      1000,
                      4,
                      "Role=Sales",
                      "Admin=False",
                      "Designer=True",
                      "Worksheet=Sheets/Sales.qws",
                      1001,
                      4,
                      "Role=Chiefs",
                      "Admin=True",
                      "Designer=True",
                      "Worksheet=",
                      "End"};
  EXPECT_EQ(ReadValues(FDirectory / "Roles" / "List.qdat", roles), roles);
  // The differences from the file loaded are the point here: version 11, hashes for scrambled
  // passwords, "Sales" in the role's own spelling, an empty role for Ben, and an Inactive line
  // that raises his count from 7 to 8. The 0 after each user's lines is the number of history
  // entries. Ben keeps Designer=False, since a user's own option is saved and not the right that
  // follows from it.
  const TValues users{11,
                      "Users",
                      2,
                      1000,
                      8,
                      "User=Anna",
                      "Password=" + annaHash,
                      "Admin=False",
                      "Designer=False",
                      "Domain=",
                      "Inactive=True",
                      "Role=Sales",
                      "Worksheet=",
                      0,
                      1001,
                      8,
                      "User=Ben",
                      "Password=" + benHash,
                      "Admin=True",
                      "Designer=False",
                      "Domain=CORP",
                      "Inactive=False",
                      "Role=",
                      "Worksheet=W.qws",
                      0,
                      "End"};
  EXPECT_EQ(ReadValues(FDirectory / "Users" / "List.qdat", users), users);
  // Both counts fall from 2 to 1: the entry Gone.txt and the user number 1005 are not written
  // again.
  const TValues files{11, "Files", 1, "Reports/Q1.txt", "Users", 1, 1000, "Roles", 1, 1000, "End", "End"};
  EXPECT_EQ(ReadValues(FDirectory / "Permissions" / "Files.qdat", files), files);
}

TEST_F(UserFileTest, HistoryAndHashesComeBack) {
  // The 2 after the eight lines counts history entries, each a date followed by an action.
  WriteValues(FDirectory / "Users" / "List.qdat",
              {11, "Users", 1, 1000, 8, "User=Carl", "Password=" + PasswordHash("carl1", 1000), "Admin=False",
               "Designer=True", "Domain=", "Inactive=False", "Role=", "Worksheet=", 2, "2026-01-02 03:04:05", "Create",
               "2026-02-03 04:05:06", "Inactive", "End"});
  ASSERT_TRUE(Load()) << OutputText();
  const TUser* carl = FUsers->FindUser("carl");
  ASSERT_TRUE(carl);
  // A stored hash is taken as it is, not hashed again.
  EXPECT_TRUE(CheckPassword("carl1", 1000, carl->Password()));
  // Must be fatal, since the next lines index the second entry. Entries keep the order of the
  // file.
  ASSERT_EQ(carl->HistoryCount(), 2);
  EXPECT_EQ(carl->History[1].Date, "2026-02-03 04:05:06");
  EXPECT_EQ(carl->History[1].Action, "Inactive");
  // Sys is never written.
  Save();
  // The same values as were written above: loading and saving neither hash the password again nor
  // add to the history.
  const TValues users{11,
                      "Users",
                      1,
                      1000,
                      8,
                      "User=Carl",
                      "Password=" + PasswordHash("carl1", 1000),
                      "Admin=False",
                      "Designer=True",
                      "Domain=",
                      "Inactive=False",
                      "Role=",
                      "Worksheet=",
                      2,
                      "2026-01-02 03:04:05",
                      "Create",
                      "2026-02-03 04:05:06",
                      "Inactive",
                      "End"};
  EXPECT_EQ(ReadValues(FDirectory / "Users" / "List.qdat", users), users);
}

// The users file holds password hashes: only the server's account may read it, also when a
// save finds a wider new file left over from before.
TEST_F(UserFileTest, UsersFileIsForTheServerAccountOnly) {
  // The directory is still empty here, so this also shows that missing files load as success.
  ASSERT_TRUE(Load()) << OutputText();
  const fs::path users = FDirectory / "Users" / "List.qdat";
  fs::create_directories(users.parent_path());
  std::ofstream(users.string() + core::NewFileSuffix) << "left over";
  // Set explicitly, because the process's umask may narrow the mode a new file gets. The save must
  // not carry this wide mode over to the finished file.
  fs::permissions(users.string() + core::NewFileSuffix, fs::perms(0666));
  Save();
  // Masks out the owner's bits, whatever they are: 0600 leaves nothing and passes, while 0640
  // would leave the group's read bit and fail.
  EXPECT_EQ(fs::status(users).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

}  // namespace
}  // namespace zelq::access
