// The user and role command bodies against the owner lists of higher layers, which are
// stood in for by parts that note what they are told.
#include <gtest/gtest.h>

#include "zelq/access/AccessContext.h"

#include <string>
#include <vector>

#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabasePart.h"

namespace zelq::access {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Stands for an owner list of a higher layer and notes which members' entries it was told
// to drop.
class TRecordingPart : public core::TDatabasePart {
public:
  TRecordingPart(core::TDatabase& iDatabase, std::string iName) : TDatabasePart(iDatabase), FName(std::move(iName)) {}
  bool LoadFile(core::TCommand&) override { return true; }
  bool SaveFile(core::TCommand&, core::TDatabaseSave&) override { return true; }
  void DeleteUser(const core::TIdentifierArray& iUsers) override {
    for (const auto* u : iUsers) Calls().push_back(FName + " user " + u->Name());
  }
  void DeleteRole(const core::TIdentifierArray& iRoles) override {
    for (const auto* r : iRoles) Calls().push_back(FName + " role " + r->Name());
  }

private:
  std::string FName;
};

const struct {
  core::TDatabasePartKind Kind;
  const char* Name;
} kOwners[] = {{core::dpDimensions, "Dimensions"},
               {core::dpTables, "Tables"},
               {core::dpCalculations, "Calculations"},
               {core::dpScripts, "Scripts"}};

class UserCommandTest : public ::testing::Test {
protected:
  // Before the database, which it outlives.
  TAccessContext FServer;
  void SetUp() override {
    for (const auto& owner : kOwners) {
      const std::string name = owner.Name;
      FServer.RegisterDatabasePart(
          owner.Kind, [name](core::TDatabase& iDatabase) { return std::make_unique<TRecordingPart>(iDatabase, name); });
    }
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FRoles = RoleListOf(*FDatabase);
    FUsers = UserListOf(*FDatabase);
    ASSERT_TRUE(FRoles && FUsers);
    Run({"CREATE ROLE", "ROLE=Readers"});
    Run({"CREATE ROLE", "ROLE=Chiefs", "ADMIN=TRUE"});
    Run({"CREATE USER", "USER=Plain", "PASSWORD=p"});
    Run({"CREATE USER", "USER=Boss", "PASSWORD=b", "ADMIN=TRUE"});
    Run({"CREATE USER", "USER=Chief", "PASSWORD=c", "ROLE=Chiefs"});
  }

  // Runs a user or role command body; gives the first output line and the calls it made
  // to the owner lists.
  std::string Run(std::vector<std::string> iLines) {
    Calls().clear();
    core::TCommand command(core::cfTCP);
    const std::string word = iLines[0];
    command.Input().Assign(std::move(iLines));
    if (word == "CREATE ROLE") FRoles->CreateRole(command);
    if (word == "EDIT ROLE") FRoles->EditRole(command);
    if (word == "CREATE USER") FUsers->CreateUser(command);
    if (word == "EDIT USER") FUsers->EditUser(command);
    if (word == "DELETE USER") FUsers->DeleteUser(command);
    if (word == "DELETE ROLE") FRoles->DeleteRole(command);
    std::string r = command.Output().Lines().empty() ? "" : command.Output().Lines()[0];
    for (const auto& call : Calls()) r += "; " + call;
    return r;
  }

  std::shared_ptr<core::TDatabase> FDatabase;
  TRoleList* FRoles = nullptr;
  TUserList* FUsers = nullptr;
};

// A user or role that becomes an administrator loses its entries on dimensions and
// tables, and keeps those on calculations and scripts.
TEST_F(UserCommandTest, OnlyANewAdministratorLosesItsEntries) {
  struct {
    std::vector<std::string> Lines;
    const char* Answer;
  } const cases[] = {
      {{"EDIT USER", "USER=PLAIN", "ADMIN=TRUE"}, "OK; Dimensions user Plain; Tables user Plain"},
      // Already an administrator, by its own option or by its role.
      {{"EDIT USER", "USER=BOSS", "ADMIN=TRUE"}, "OK"},
      {{"EDIT USER", "USER=CHIEF", "WORKSHEET=W.qws"}, "OK"},
      {{"EDIT USER", "USER=PLAIN", "ADMIN=FALSE", "DESIGNER=TRUE"}, "OK"},
      // A refused edit changes nothing.
      {{"EDIT USER", "USER=PLAIN", "ADMIN=TRUE", "ROLE=Unknown"}, "Error: Role not found."},
      {{"EDIT ROLE", "ROLE=READERS", "ADMIN=TRUE"}, "OK; Dimensions role Readers; Tables role Readers"},
      {{"EDIT ROLE", "ROLE=CHIEFS", "ADMIN=TRUE", "WORKSHEET=C.qws"}, "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines[1] + " " + c.Lines[2]);
    EXPECT_EQ(Run(c.Lines), c.Answer);
  }
  EXPECT_TRUE(FUsers->FindUser("Plain")->Options().Has(core::ioDesigner));
  EXPECT_FALSE(FUsers->FindUser("Plain")->AdminRight());
}

// A deleted user that a running command still holds may outlive its role.
TEST_F(UserCommandTest, DeletedUserKeepsNoRole) {
  const std::shared_ptr<TUser> chief = FUsers->SharedUser(FUsers->FindUser("Chief"));
  ASSERT_TRUE(chief && chief->AdminRight());
  EXPECT_EQ(Run({"DELETE USER", "USER=CHIEF"}),
            "OK; Dimensions user Chief; Tables user Chief; Calculations user Chief; Scripts user Chief");
  EXPECT_EQ(Run({"DELETE ROLE", "ROLE=CHIEFS"}),
            "OK; Dimensions role Chiefs; Tables role Chiefs; Calculations role Chiefs; Scripts role Chiefs");
  EXPECT_EQ(chief->Role(), nullptr);
  EXPECT_FALSE(chief->IsAdmin());
}

}  // namespace
}  // namespace zelq::access
