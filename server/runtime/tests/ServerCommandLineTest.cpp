/*
 * Checks how command-line arguments become server settings and where the default server folder
 * lies. Each table row pairs an argument list with the values expected from
 * ParseServerCommandLine, and one parameterised test compares them all. The folder test changes
 * HOME and XDG_DATA_HOME for the whole process, so it saves both first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "zelq/runtime/ServerGlobals.h"

namespace zelq::runtime {
namespace {

struct TCommandLineCase {
  std::vector<std::string> Arguments;
  // Tells a missing switch from one with an empty value, since ControlFile is empty in both cases.
  bool ControlFileGiven;
  std::string ControlFile;
  TServerMode Mode;
  std::string ServiceName;
  bool Start;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing case. The
// brackets make empty and blank arguments visible.
void PrintTo(const TCommandLineCase& iCase, std::ostream* os) {
  for (const auto& a : iCase.Arguments) *os << "[" << a << "]";
}

class ServerCommandLineTest : public testing::TestWithParam<TCommandLineCase> {};

TEST_P(ServerCommandLineTest, ReadsTheSwitches) {
  const auto& c = GetParam();
  const TServerCommandLine r = ParseServerCommandLine(c.Arguments);
  EXPECT_EQ(r.ControlFileGiven, c.ControlFileGiven);
  EXPECT_EQ(r.ControlFile, c.ControlFile);
  EXPECT_EQ(r.ServerMode, c.Mode);
  EXPECT_EQ(r.ServiceName, c.ServiceName);
  EXPECT_EQ(r.StartServer, c.Start);
}

// PROCESS and SERVICE act as one switch: without a value they give smProcess, with a name they
// give smService and that name. Case is ignored, spaces around name and value are trimmed, and
// quotes are removed wherever they stand. In the last row one slash remains, so the name is
// unknown and the mode stays smWindow. Cases are named by index because test names may not contain
// characters such as slashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerCommandLineTest,
    testing::Values(
        TCommandLineCase{{}, false, "", smWindow, "", false},
        TCommandLineCase{{"-controlfile=/etc/z.txt"}, true, "/etc/z.txt", smWindow, "", false},
        TCommandLineCase{{"/CONTROLFILE=/etc/z.txt"}, true, "/etc/z.txt", smWindow, "", false},
        TCommandLineCase{{"/-ControlFile = /etc/z.txt "}, true, "/etc/z.txt", smWindow, "", false},
        TCommandLineCase{{"CONTROLFILE=/etc/z.txt"}, true, "/etc/z.txt", smWindow, "", false},
        TCommandLineCase{{"\"/CONTROLFILE=/my \"dir\"/z.txt\""}, true, "/my dir/z.txt", smWindow, "", false},
        // An empty value means no control file at all: every setting keeps its default.
        TCommandLineCase{{"/CONTROLFILE="}, true, "", smWindow, "", false},
        TCommandLineCase{{"/PROCESS"}, false, "", smProcess, "", false},
        TCommandLineCase{{"/SERVICE"}, false, "", smProcess, "", false},
        TCommandLineCase{{"/PROCESS=Main"}, false, "", smService, "Main", false},
        TCommandLineCase{{"-service=zelq"}, false, "", smService, "zelq", false},
        TCommandLineCase{{"/START", "/SERVICE=Main"}, false, "", smService, "Main", true},
        // The last of several wins; unknown names and empty arguments are ignored.
        TCommandLineCase{{"/SERVICE=A", "/PROCESS", "/UNKNOWN=1", "", "  "}, false, "", smProcess, "", false},
        TCommandLineCase{{"/CONTROLFILE=a", "/CONTROLFILE=b"}, true, "b", smWindow, "", false},
        // Only one slash and then one minus are dropped.
        TCommandLineCase{{"//PROCESS"}, false, "", smWindow, "", false}),
    [](const testing::TestParamInfo<TCommandLineCase>& i) { return "Case" + std::to_string(i.index); });

TEST(ServerFolderTest, FollowsTheUserOrTheSystem) {
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because getenv may return null and a later setenv may invalidate its pointer.
  const std::string home = oldHome ? oldHome : "";
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string data = oldData ? oldData : "";
  EXPECT_EQ(DefaultServerFolder(true), "/var/lib/CalverinServer");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  // When XDG_DATA_HOME is set it takes precedence, and HOME is not needed.
  EXPECT_EQ(DefaultServerFolder(false), "/tmp/xdg-data/CalverinServer");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/someone", 1);
  // Without XDG_DATA_HOME the folder falls back to .local/share below HOME.
  EXPECT_EQ(DefaultServerFolder(false), "/home/someone/.local/share/CalverinServer");
  ::setenv("HOME", home.c_str(), 1);
  // If the variable did not exist before, it stays removed; setting it to an empty string would
  // not be the same state.
  if (oldData) ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

}  // namespace
}  // namespace zelq::runtime
