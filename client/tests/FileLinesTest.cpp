// The file windows' and the manager's Files, Users and Roles lines, each as exact lines: the
// directory listing, the permission passes, moves, new entries' directories, and a kind or a
// selection of users as the grids send them.
#include "zelq/client/FileLines.h"

#include "zelq/client/TextHelpers.h"

#include <gtest/gtest.h>

using namespace zelq::client;

namespace {

TEST(FileLines, RepositoryRequests) {
  struct TCase {
    const char* Name;
    TLines Got, Expected;
  };
  const TCase cases[] = {
      {"directories at the top",
       DirectoryListRequest(""),
       {"SHOW FILES", "DIRECTORY=", "ONLYDIRECTORIES=True", "SUBDIRECTORIES=False"}},
      {"directories below",
       DirectoryListRequest("Studio\\Reports"),
       {"SHOW FILES", "DIRECTORY=Studio\\Reports", "ONLYDIRECTORIES=True", "SUBDIRECTORIES=False"}},
      {"permission", ShowFilePermissionRequest("Studio\\a"), {"SHOW FILE PERMISSION", "FILE=[Studio\\a]"}},
      {"nothing ticked", SetFilePermissionRequest("a", {}, {}), {"SET FILE PERMISSION", "FILE=[a]"}},
      {"users before roles",
       SetFilePermissionRequest("a", {"Bo", "Al"}, {"Sales"}),
       {"SET FILE PERMISSION", "FILE=[a]", "USER=[Bo]", "USER=[Al]", "ROLE=[Sales]"}},
      {"one file", ShowFileRequest("Notes"), {"SHOW FILE", "FILE=[Notes]"}},
      {"new directory", CreateDirectoryRequest("Studio\\New"), {"CREATE DIRECTORY", "DIRECTORY=[Studio\\New]"}},
      {"move two files",
       MoveFilesRequest("Archive", {"a.txt", "Studio\\b"}),
       {"MOVE FILE", "DIRECTORY=[Archive]", "FILE=[a.txt]", "FILE=[Studio\\b]"}},
      {"moving no file sends nothing", MoveFilesRequest("Archive", {}), {}},
      // A new file is an empty SET FILE: no text line at all.
      {"new file", SetFileRequest("New File", ""), {"SET FILE", "FILE=[New File]"}},
      {"an empty line between two",
       SetFileRequest("a", "x\r\n\r\ny"),
       {"SET FILE", "FILE=[a]", "TEXT=x", "TEXT=", "TEXT=y"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Name;
}

TEST(FileLines, WhereNewEntriesGo) {
  struct TCase {
    const char* Focused;
    bool Directory;
    const char* Target;
  };
  const TCase cases[] = {
      {"", false, ""},
      {"Notes", false, ""},  // a file at the top
      {"Studio\\Reports\\a.txt", false, "Studio\\Reports"},
      {"Studio\\Reports", true, "Studio\\Reports"},
      {"Studio", true, "Studio"},
  };
  for (const TCase& c : cases) EXPECT_EQ(TargetDirectory(c.Focused, c.Directory), c.Target) << c.Focused;
  // The directory dialog opens at the chain before the proposed name; empty parts stay.
  EXPECT_EQ(ProposedDirectories(JoinPath("Studio\\Reports", "New Directory")),
            (std::vector<std::string>{"Studio", "Reports"}));
  EXPECT_EQ(ProposedDirectories("New Directory"), std::vector<std::string>{});
  EXPECT_EQ(ProposedDirectories(""), std::vector<std::string>{});
  EXPECT_EQ(ProposedDirectories("a\\\\ b \\x"), (std::vector<std::string>{"a", "", " b "}));
}

TEST(FileLines, KindsAndUserPermissions) {
  struct TKind {
    const char* Kind;
    TLines Lines;
  };
  const TKind kinds[] = {
      {"Admin", {"ADMIN=True", "DESIGNER=True"}},
      {"Designer", {"ADMIN=False", "DESIGNER=True"}},
      {"Default", {"ADMIN=False", "DESIGNER=False"}},
      {"admin", {"ADMIN=False", "DESIGNER=False"}},  // exact: the caller maps the shown text
      {"", {"ADMIN=False", "DESIGNER=False"}},
  };
  for (const TKind& k : kinds) EXPECT_EQ(RoleKindLines(k.Kind), k.Lines) << k.Kind;

  struct TSelection {
    std::vector<std::string> Users, Kinds;
    const char* Refusal;
  };
  const TSelection selections[] = {
      {{"Anna", "Bo"}, {"Default", "Designer"}, ""},
      {{"Anna", " sys "}, {"Default", "Default"}, "Sys can not be changed."},
      {{"Chief", "Sys"}, {"Admin", "Default"}, "An admin has all permissions."},  // the first refusal wins
      {{"Sysop"}, {"Default"}, ""},
      {{"Anna"}, {"admin"}, ""},
  };
  for (const TSelection& s : selections) EXPECT_EQ(UserPermissionRefusal(s.Users, s.Kinds), s.Refusal);
}

}  // namespace
