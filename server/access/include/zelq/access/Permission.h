#pragma once
// Permission levels of dimensions, tables, calculations and scripts, and how a user's own
// entry and its role's entry combine. Read/write lists hold None, Read or Write (Write
// includes Read); run lists hold None or Run. Invalid only marks a text that names no
// level and counts as no permission. Pure functions; any thread.
#include <string>
#include <string_view>

namespace zelq::access {

enum TPermission { pmInvalid, pmNone, pmRead, pmWrite, pmRun };

std::string PermissionToText(TPermission iPermission);
TPermission TextToReadWritePermission(std::string_view iText);
TPermission TextToRunPermission(std::string_view iText);

// iRole is the level of the user's role entry (None without role), iUser that of the
// user's own entry (Write or Run already for Sys and administrators). The stronger wins;
// neither takes away what the other grants.
bool HasReadPermission(TPermission iRole, TPermission iUser);
bool HasWritePermission(TPermission iRole, TPermission iUser);
bool HasRunPermission(TPermission iRole, TPermission iUser);
TPermission CombinedReadWritePermission(TPermission iRole, TPermission iUser);
TPermission CombinedRunPermission(TPermission iRole, TPermission iUser);
std::string CombinedReadWriteName(TPermission iRole, TPermission iUser);
std::string CombinedRunName(TPermission iRole, TPermission iUser);

}  // namespace zelq::access
