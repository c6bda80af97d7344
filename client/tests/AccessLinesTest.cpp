// The user, role and permission windows' lines: the role kinds both ways, the user, password and
// role requests, the permission passes of OK and the item permission list, each as exact lines.
#include "zelq/client/AccessLines.h"

#include <gtest/gtest.h>

using namespace zelq::client;

namespace {

struct TKindCase {
  const char* Text;
  bool Admin, Designer;
};

// The two directions are not exact inverses. The flags (true, false) become "Admin", and "Admin"
// comes back as (true, true), so an admin read from a text carries the designer flag too.
TEST(AccessLines, RoleKindsBothWays) {
  EXPECT_EQ(RoleKindToText(true, false), "Admin");  // admin wins without the designer flag
  EXPECT_EQ(RoleKindToText(true, true), "Admin");
  EXPECT_EQ(RoleKindToText(false, true), "Designer");
  EXPECT_EQ(RoleKindToText(false, false), "Default");
  // Case is ignored but blanks are not trimmed: "admin" sets both flags, while " Admin" and "Admin
  // " match no kind. A text without a match, the empty one included, clears both flags and so
  // counts as Default.
  const TKindCase values[] = {
      {"Default", false, false}, {"Designer", false, true},   {"Admin", true, true}, {"admin", true, true},
      {"DESIGNER", false, true}, {" Admin", false, false},    {"", false, false},    {"Admin ", false, false},
      {"Root", false, false},    {"Verwalter", false, false},
  };
  for (const TKindCase& c : values) {
    // The outputs start as the opposite of what is expected, so a conversion that leaves a flag
    // unwritten fails here instead of passing by luck.
    bool admin = !c.Admin, designer = !c.Designer;
    ValueToRoleKind(c.Text, admin, designer);
    EXPECT_EQ(admin, c.Admin) << c.Text;
    EXPECT_EQ(designer, c.Designer) << c.Text;
  }
  // In another language the shown words count, the English ones no longer.
  const auto german = [](const std::string& iKind) {
    // Takes the English kind and returns the word shown for it. TextToRoleKind has to compare the
    // typed text with these results, which is why "Admin" sets no flag in the table below.
    return iKind == "Admin" ? std::string("Verwalter") : iKind == "Designer" ? std::string("Designer") : "Standard";
  };
  const TKindCase shown[] = {
      {"verwalter", true, true}, {"Designer", false, true}, {"Admin", false, false}, {"Standard", false, false}};
  for (const TKindCase& c : shown) {
    bool admin = !c.Admin, designer = !c.Designer;
    TextToRoleKind(c.Text, german, admin, designer);
    EXPECT_EQ(admin, c.Admin) << c.Text;
    EXPECT_EQ(designer, c.Designer) << c.Text;
  }
  EXPECT_EQ(RoleKinds()[0], "Default");
  EXPECT_EQ(RoleKinds()[2], "Admin");
}

// Got is computed while the table is built, so the request functions have all run before Expect
// compares the first pair.
struct TLinesCase {
  const char* Name;
  TLines Got, Want;
};

void Expect(const std::vector<TLinesCase>& iCases) {
  for (const TLinesCase& c : iCases) EXPECT_EQ(c.Got, c.Want) << c.Name;
}

TEST(AccessLines, UserPasswordAndRoleRequests) {
  // The fields are filled by position: name, password, domain, role, worksheet, then the flags
  // active, admin and designer. Two swapped flags would still compile.
  TUserFields admin{"Ann", "se=cret", " corp ", "", "Start", true, true, true};
  TUserFields designer{"Bob", "", "", "Planners", "", false, false, true};
  // Names stand in brackets, the password does not, and its own = is kept: "se=cret" becomes
  // PASSWORD=se=cret. On an edit the second argument names the record, so "Robert" and "pw" from
  // the fields reach no line. RoleRequest passes over "Other" in the same way.
  Expect({
      {"a new admin with every line, texts as typed",
       UserRequest(true, "", admin),
       {"CREATE USER", "USER=[Ann]", "PASSWORD=se=cret", "ACTIVE=True", "ADMIN=True", "DESIGNER=True",
        "DOMAIN=[ corp ]", "ROLE=[]", "WORKSHEET=[Start]"}},
      {"an empty password still sends its line",
       UserRequest(true, "", designer),
       {"CREATE USER", "USER=[Bob]", "PASSWORD=", "ACTIVE=False", "ADMIN=False", "DESIGNER=True", "DOMAIN=[]",
        "ROLE=[Planners]", "WORKSHEET=[]"}},
      {"an edit sends neither password nor a new name",
       UserRequest(false, "Bob", {"Robert", "pw", "", "Planners", "Plan", true, false, false}),
       {"EDIT USER", "USER=[Bob]", "ACTIVE=True", "ADMIN=False", "DESIGNER=False", "DOMAIN=[]", "ROLE=[Planners]",
        "WORKSHEET=[Plan]"}},
      {"the password window's three lines",
       PasswordRequest("Bob", "n3w pw"),
       {"EDIT USER PASSWORD", "USER=[Bob]", "PASSWORD=n3w pw"}},
      {"a new designer role",
       RoleRequest(true, "", "Planners", false, true, "Plan"),
       {"CREATE ROLE", "ROLE=[Planners]", "ADMIN=False", "DESIGNER=True", "WORKSHEET=[Plan]"}},
      {"an edited role keeps its name",
       RoleRequest(false, "Planners", "Other", true, true, ""),
       {"EDIT ROLE", "ROLE=[Planners]", "ADMIN=True", "DESIGNER=True", "WORKSHEET=[]"}},
  });
}

TEST(AccessLines, PermissionListings) {
  Expect({
      {"dimensions of a user",
       ShowPermissionsRequest(poUser, pkDimension, "Ann"),
       {"SHOW DIMENSION USER PERMISSIONS", "USER=[Ann]"}},
      {"scripts of a role",
       ShowPermissionsRequest(poRole, pkScript, "Planners"),
       {"SHOW SCRIPT ROLE PERMISSIONS", "ROLE=[Planners]"}},
      {"item entries",
       ShowItemPermissionsRequest(poRole, "Region", "Planners"),
       {"SHOW ITEM ROLE PERMISSIONS", "DIMENSION=[Region]", "ROLE=[Planners]"}},
  });
  // The order of these words matters, because PermissionPasses sends its requests in it, None
  // first.
  EXPECT_EQ(PermissionLevels(pkTable), (std::vector<std::string>{"None", "Read", "Write"}));
  EXPECT_EQ(PermissionLevels(pkCalculation), (std::vector<std::string>{"None", "Run"}));
}

TEST(AccessLines, PermissionPassesSendEachLevelOnce) {
  using TPasses = std::vector<TLines>;
  // Names are the users or roles, and Rows pair an object with its chosen level. An empty Want
  // means that no request is sent at all.
  struct TCase {
    const char* Name;
    TPermissionOwner Owner;
    TPermissionKind Kind;
    std::vector<std::string> Names;
    std::vector<TPermissionRow> Rows;
    TPasses Want;
  };
  // Rows are grouped by level. In the first case None collects Month and Day, then Read takes
  // Account, then Write takes Region, which makes three requests. A level without rows makes none.
  // "NoChange" is not among the levels, so such a row falls out like the misspelt "run".
  const TCase cases[] = {
      {"one user: every row resent, levels in order, rows in their order",
       poUser,
       pkDimension,
       {"Ann"},
       {{"Region", "Write"}, {"Month", "None"}, {"Account", "Read"}, {"Day", "None"}},
       {{"SET DIMENSION USER PERMISSION", "USER=[Ann]", "DIMENSION=[Month]", "DIMENSION=[Day]", "PERMISSION=[None]"},
        {"SET DIMENSION USER PERMISSION", "USER=[Ann]", "DIMENSION=[Account]", "PERMISSION=[Read]"},
        {"SET DIMENSION USER PERMISSION", "USER=[Ann]", "DIMENSION=[Region]", "PERMISSION=[Write]"}}},
      {"all rows None: exactly one request",
       poUser,
       pkTable,
       {"Ann"},
       {{"Sales", "None"}, {"Costs", "None"}},
       {{"SET TABLE USER PERMISSION", "USER=[Ann]", "TABLE=[Sales]", "TABLE=[Costs]", "PERMISSION=[None]"}}},
      {"three roles: untouched rows are in no pass",
       poRole,
       pkDimension,
       {"A", "B", "C"},
       {{"Region", "Read"}, {"Month", "NoChange"}, {"Account", "Read"}},
       {{"SET DIMENSION ROLE PERMISSION", "ROLE=[A]", "ROLE=[B]", "ROLE=[C]", "DIMENSION=[Region]",
         "DIMENSION=[Account]", "PERMISSION=[Read]"}}},
      {"nothing changed sends nothing", poUser, pkScript, {"A", "B"}, {{"Load", "NoChange"}}, {}},
      {"a level word of another kind or case is no level",
       poUser,
       pkCalculation,
       {"Ann"},
       {{"Close", "Run"}, {"Open", "Read"}, {"Plan", "run"}},
       {{"SET CALCULATION USER PERMISSION", "USER=[Ann]", "CALCULATION=[Close]", "PERMISSION=[Run]"}}},
      {"no rows", poUser, pkTable, {"Ann"}, {}, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(PermissionPasses(c.Owner, c.Kind, c.Names, c.Rows), c.Want) << c.Name;
}

TEST(AccessLines, CaptionsAndItemEntries) {
  EXPECT_EQ(PermissionsCaption("Permissions", {"Ann"}), "Permissions: Ann");
  EXPECT_EQ(PermissionsCaption("Permissions", {"A", "B", "C"}), "Permissions: A,B,C");
  EXPECT_EQ(PermissionsCaption("Permissions", {"A", "B", "C", "D", "E"}), "Permissions: A,B,C...");
  // Both parts are compared without outer blanks and without regard to case, so a tree of one
  // blank equals an empty tree.
  EXPECT_TRUE(SameEntry({"", "North"}, {" ", " north "}));
  EXPECT_TRUE(SameEntry({"Areas", "All"}, {"areas", "ALL"}));
  EXPECT_FALSE(SameEntry({"Areas", "North"}, {"", "North"}));  // a sum node and an item of one name
  // The first part of an entry decides its line: with a tree it becomes TREE=[Areas].[All], with
  // an empty one ITEM=[North]. Both kinds may be mixed, and their order is kept.
  Expect({
      {"entries in the list's order",
       SetItemPermissionRequest(poUser, "Region", {"Ann", "Bob"}, {{"Areas", "All"}, {"", "North"}}),
       {"SET ITEM USER PERMISSION", "DIMENSION=[Region]", "USER=[Ann]", "USER=[Bob]", "TREE=[Areas].[All]",
        "ITEM=[North]"}},
      {"an empty list leaves only the names",
       SetItemPermissionRequest(poRole, "Region", {"Planners"}, {}),
       {"SET ITEM ROLE PERMISSION", "DIMENSION=[Region]", "ROLE=[Planners]"}},
  });
}

}  // namespace
