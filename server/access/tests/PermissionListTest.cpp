#include "zelq/access/PermissionList.h"

#include <gtest/gtest.h>

#include "zelq/access/AccessContext.h"

#include "zelq/access/FilePermission.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Database.h"

namespace zelq::access {
namespace {

// A database with the roles Readers (no rights) and Chiefs (administrator), and users that
// cover every kind: plain with and without role, own administrator, administrator by role.
class PermissionListTest : public ::testing::Test {
protected:
  // Before the database, which it outlives.
  TAccessContext FServer;
  void SetUp() override {
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FRoles = RoleListOf(*FDatabase);
    FUsers = UserListOf(*FDatabase);
    ASSERT_TRUE(FRoles && FUsers);
    FReaders = AddRole("Readers", false);
    FChiefs = AddRole("Chiefs", true);
    FPlain = AddUser("Plain", nullptr, false);
    FMember = AddUser("Member", FReaders, false);
    FAdmin = AddUser("Admin", nullptr, true);
    FChief = AddUser("Chief", FChiefs, false);
  }

  TRole* AddRole(const char* iName, bool iAdmin) {
    auto role = std::make_unique<TRole>();
    role->SetName(iName);
    if (iAdmin) role->SetOptions({core::ioAdmin, core::ioDesigner});
    return &FRoles->Insert(std::move(role));
  }
  TUser* AddUser(const char* iName, TRole* iRole, bool iAdmin) {
    auto user = std::make_shared<TUser>(FServer.UserRightsLock());
    user->SetName(iName);
    user->SetRole(iRole);
    if (iAdmin) user->SetOptions({core::ioAdmin, core::ioDesigner});
    TUser* u = user.get();
    FUsers->InsertIdentifier(user);
    return u;
  }

  std::shared_ptr<core::TDatabase> FDatabase;
  TRoleList* FRoles = nullptr;
  TUserList* FUsers = nullptr;
  TRole *FReaders = nullptr, *FChiefs = nullptr;
  TUser *FPlain = nullptr, *FMember = nullptr, *FAdmin = nullptr, *FChief = nullptr;
};

TEST_F(PermissionListTest, OwnEntryAndRoleEntryCombine) {
  struct {
    const char* Case;
    TPermission Role;  // entry of Readers
    TPermission User;  // entry of Member
    const char* Shown;
    bool Read, Write;
  } const cases[] = {
      {"no entries", pmNone, pmNone, "None", false, false},
      {"role reads", pmRead, pmNone, "Read", true, false},
      {"own read", pmNone, pmRead, "Read", true, false},
      {"own read, role writes", pmWrite, pmRead, "Write", true, true},
      {"own write, role reads", pmRead, pmWrite, "Write", true, true},
      {"both write", pmWrite, pmWrite, "Write", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TRolePermissionList roles(nullptr, FDatabase.get());
    TUserPermissionList users(nullptr, FDatabase.get());
    roles.SetPermission({FReaders}, c.Role);
    users.SetPermission({FMember}, c.User);
    EXPECT_EQ(UserReadWriteName(roles, users, *FMember), c.Shown);
    EXPECT_EQ(UserCanRead(roles, users, *FMember), c.Read);
    EXPECT_EQ(UserCanWrite(roles, users, *FMember), c.Write);
    // A user without that role and without entries may do nothing.
    EXPECT_FALSE(UserCanRead(roles, users, *FPlain));
    // Administrators and Sys may do everything, with or without entries.
    for (const TUser* all : {FAdmin, FChief, &FUsers->Sys()}) {
      EXPECT_TRUE(UserCanWrite(roles, users, *all)) << all->Name();
      EXPECT_EQ(UserReadWriteName(roles, users, *all), "Write") << all->Name();
      EXPECT_TRUE(UserCanRun(roles, users, *all)) << all->Name();
    }
  }
}

TEST_F(PermissionListTest, SettingAndRunLevels) {
  TRolePermissionList roles(nullptr, FDatabase.get());
  TUserPermissionList users(nullptr, FDatabase.get());
  // Sys, administrators and administrator roles get no entries.
  users.SetPermission({FAdmin, FChief, &FUsers->Sys(), FPlain}, pmRead);
  roles.SetPermission({FChiefs, FReaders}, pmRead);
  EXPECT_EQ(users.Count(), 1);
  EXPECT_EQ(roles.Count(), 1);
  EXPECT_EQ(roles.PermissionReadWriteName(FChiefs), "Write");
  // None removes the entry.
  users.SetPermission({FPlain}, pmNone);
  EXPECT_EQ(users.Count(), 0);
  EXPECT_EQ(users.PermissionReadWriteName(FPlain), "None");
  // Run lists: a read/write level grants no run.
  users.SetPermission({FPlain}, pmRun);
  EXPECT_TRUE(UserCanRun(roles, users, *FPlain));
  EXPECT_FALSE(UserCanRun(roles, users, *FMember));
  EXPECT_FALSE(UserCanRead(roles, users, *FPlain));
  // Copy and delete hooks.
  users.CopyUser(FPlain, FMember);
  EXPECT_EQ(users.PermissionRunName(FMember), "Run");
  users.DeleteUser(core::TIdentifierArray{FPlain, FMember});
  EXPECT_EQ(users.Count(), 0);
}

TEST_F(PermissionListTest, FilePermissions) {
  TFilePermissionList* files = FilePermissionListOf(*FDatabase);
  ASSERT_TRUE(files);
  files->InsertFile("Reports\\Q1.txt", {}, {FReaders});
  files->InsertFile("Open.txt", {}, {});
  EXPECT_EQ(files->Count(), 1);  // no users and no roles: no entry
  ASSERT_TRUE(files->FindFilePermission("reports/q1.TXT"));
  EXPECT_EQ(files->FindFilePermission("reports\\q1.txt")->FileName(), "Reports/Q1.txt");
  struct {
    const TUser* User;
    bool Q1, Open;
  } const cases[] = {{FMember, true, true}, {FPlain, false, true}, {FAdmin, true, true}, {FChief, true, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(files->HasPermission(*c.User, "Reports/Q1.txt"), c.Q1) << c.User->Name();
    EXPECT_EQ(files->HasPermission(*c.User, "Open.txt"), c.Open) << c.User->Name();
  }
  // Losing its last role by a deletion keeps the file restricted.
  files->DeleteRole(core::TIdentifierArray{FReaders});
  EXPECT_EQ(files->PermissionCount("Reports/Q1.txt"), 0);
  EXPECT_FALSE(files->HasPermission(*FMember, "Reports/Q1.txt"));
  EXPECT_TRUE(files->HasPermission(*FAdmin, "Reports/Q1.txt"));
  // Moving onto a path with an entry of its own replaces that entry.
  files->InsertFile("B.txt", {FPlain}, {});
  files->InsertFile("A.txt", {FMember}, {});
  files->ChangeFile("A.txt", "b.TXT");
  EXPECT_FALSE(files->FindFilePermission("A.txt"));
  EXPECT_TRUE(files->HasPermission(*FMember, "B.txt"));
  EXPECT_FALSE(files->HasPermission(*FPlain, "B.txt"));
  // Removing the restriction explicitly opens the file.
  files->InsertFile("Reports/Q1.txt", {}, {});
  EXPECT_TRUE(files->HasPermission(*FPlain, "Reports/Q1.txt"));
}

}  // namespace
}  // namespace zelq::access
