/*
 * Translates permissions between text and value and combines those of a role and a user, where the
 * higher of the two wins. The combined names are built from the combined values, so both follow
 * the same rule.
 */
#include "zelq/access/Permission.h"

#include "zelq/core/TextHelpers.h"

namespace zelq::access {

std::string PermissionToText(TPermission iPermission) {
  switch (iPermission) {
    case pmRead: return "Read";
    case pmWrite: return "Write";
    case pmRun: return "Run";
    // An invalid value also reads "None" here.
    default: return "None";
  }
}

// Ignores case and surrounding blanks. "Run" is invalid here, as "Read" is for the run permission.
TPermission TextToReadWritePermission(std::string_view iText) {
  const std::string t = core::UpperTrim(iText);
  if (t == "NONE") return pmNone;
  if (t == "READ") return pmRead;
  if (t == "WRITE") return pmWrite;
  return pmInvalid;
}

TPermission TextToRunPermission(std::string_view iText) {
  const std::string t = core::UpperTrim(iText);
  if (t == "NONE") return pmNone;
  if (t == "RUN") return pmRun;
  return pmInvalid;
}

namespace {
// Writing includes reading.
bool Reads(TPermission p) { return p == pmRead || p == pmWrite; }
}  // namespace

bool HasReadPermission(TPermission iRole, TPermission iUser) { return Reads(iRole) || Reads(iUser); }

bool HasWritePermission(TPermission iRole, TPermission iUser) { return iRole == pmWrite || iUser == pmWrite; }

bool HasRunPermission(TPermission iRole, TPermission iUser) { return iRole == pmRun || iUser == pmRun; }

// Write is tested first because it also passes as read: role Read with user Write gives Write.
TPermission CombinedReadWritePermission(TPermission iRole, TPermission iUser) {
  if (HasWritePermission(iRole, iUser)) return pmWrite;
  if (HasReadPermission(iRole, iUser)) return pmRead;
  return pmNone;
}

TPermission CombinedRunPermission(TPermission iRole, TPermission iUser) {
  return HasRunPermission(iRole, iUser) ? pmRun : pmNone;
}

std::string CombinedReadWriteName(TPermission iRole, TPermission iUser) {
  return PermissionToText(CombinedReadWritePermission(iRole, iUser));
}

std::string CombinedRunName(TPermission iRole, TPermission iUser) {
  return PermissionToText(CombinedRunPermission(iRole, iUser));
}

}  // namespace zelq::access
