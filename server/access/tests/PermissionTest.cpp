/*
 * Checks the permission levels as plain values: reading them from text, writing them back, and
 * combining a role's level with a user's. Read/write levels and the run level are parsed and
 * combined by separate functions.
 */
#include "zelq/access/Permission.h"

#include <gtest/gtest.h>

namespace zelq::access {
namespace {

TEST(Permission, Texts) {
  // Each text goes through both parsers. "None" is valid in both, while "Read" is pmInvalid as a
  // run level and "Run" is pmInvalid as a read/write level. Case and outer spaces are ignored, but
  // "Reader" shows that the whole word must match.
  struct {
    const char* Text;
    TPermission ReadWrite, Run;
  } const cases[] = {
      {"None", pmNone, pmNone},         {" none ", pmNone, pmNone}, {"READ", pmRead, pmInvalid},
      {"write", pmWrite, pmInvalid},    {"Run", pmInvalid, pmRun},  {"", pmInvalid, pmInvalid},
      {"Reader", pmInvalid, pmInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TextToReadWritePermission(c.Text), c.ReadWrite);
    EXPECT_EQ(TextToRunPermission(c.Text), c.Run);
  }
  // An invalid level is shown as "None", so the text alone cannot tell the two apart.
  EXPECT_EQ(PermissionToText(pmInvalid), "None");
  EXPECT_EQ(PermissionToText(pmNone), "None");
  EXPECT_EQ(PermissionToText(pmRead), "Read");
  EXPECT_EQ(PermissionToText(pmWrite), "Write");
  EXPECT_EQ(PermissionToText(pmRun), "Run");
}

// Role level and user level combine: the stronger wins, an entry never takes away what
// the other grants, an invalid entry counts as none.
TEST(Permission, ReadWriteCombination) {
  // Write includes read, so no row has Write without Read. A run level grants neither: pmRun with
  // pmNone gives "None".
  struct {
    TPermission Role, User;
    bool Read, Write;
    const char* Name;
  } const cases[] = {
      {pmNone, pmNone, false, false, "None"}, {pmInvalid, pmInvalid, false, false, "None"},
      {pmNone, pmRead, true, false, "Read"},  {pmRead, pmNone, true, false, "Read"},
      {pmRead, pmRead, true, false, "Read"},  {pmNone, pmWrite, true, true, "Write"},
      {pmWrite, pmNone, true, true, "Write"}, {pmRead, pmWrite, true, true, "Write"},
      {pmWrite, pmRead, true, true, "Write"}, {pmInvalid, pmWrite, true, true, "Write"},
      {pmRun, pmNone, false, false, "None"},  {pmInvalid, pmRead, true, false, "Read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(PermissionToText(c.Role)) + "/" + PermissionToText(c.User));
    EXPECT_EQ(HasReadPermission(c.Role, c.User), c.Read);
    EXPECT_EQ(HasWritePermission(c.Role, c.User), c.Write);
    EXPECT_EQ(CombinedReadWriteName(c.Role, c.User), c.Name);
  }
}

TEST(Permission, RunCombination) {
  // One pmRun on either side is enough. Write on both sides still grants no run, so run is not a
  // lower step of write.
  struct {
    TPermission Role, User;
    bool Run;
  } const cases[] = {
      {pmNone, pmNone, false}, {pmRun, pmNone, true},     {pmNone, pmRun, true},
      {pmRun, pmRun, true},    {pmWrite, pmWrite, false}, {pmInvalid, pmNone, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HasRunPermission(c.Role, c.User), c.Run);
    EXPECT_EQ(CombinedRunName(c.Role, c.User), c.Run ? "Run" : "None");
  }
}

}  // namespace
}  // namespace zelq::access
