#pragma once
// The request lines of the file repository's windows (the text file editor, the new-directory
// and permission windows) and of the database manager's Files, Users and Roles pages: where a
// new entry goes, what a drag moves, how a kind typed into a grid becomes its two flags, and
// which selected users may have their permissions opened. Repository paths join their parts
// with "\". Pure functions of their arguments; any thread may call them.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Requests.h"

namespace zelq::client {

// ---- the file windows ----

// The subdirectories of one directory: "SHOW FILES", "DIRECTORY=" + iDirectory (not bracketed;
// nothing after "=" for the top), "ONLYDIRECTORIES=True", "SUBDIRECTORIES=False".
TLines DirectoryListRequest(std::string_view iDirectory);
// The directory chain a proposed path opens at: split at every "\" (nothing trimmed, empty
// parts kept), the last part dropped; none for an empty path.
std::vector<std::string> ProposedDirectories(std::string_view iPath);
// "SHOW FILE PERMISSION" and "FILE=[path]".
TLines ShowFilePermissionRequest(std::string_view iFile);
// "SET FILE PERMISSION", "FILE=[path]", then "USER=[name]" a user and "ROLE=[name]" a role in
// the given order.
TLines SetFilePermissionRequest(std::string_view iFile, const std::vector<std::string>& iUsers,
                                const std::vector<std::string>& iRoles);

// ---- the manager's Files page ----

// "SHOW FILE" and "FILE=[path]" (one file's listing record).
TLines ShowFileRequest(std::string_view iFile);
// "CREATE DIRECTORY" and "DIRECTORY=[path]".
TLines CreateDirectoryRequest(std::string_view iDirectory);
// "MOVE FILE", "DIRECTORY=[target]" and a "FILE=[path]" a file; empty (nothing to send) when
// there is no file.
TLines MoveFilesRequest(std::string_view iDirectory, const std::vector<std::string>& iFiles);
// The directory a new file or directory goes into: the focused entry itself when it is a
// directory, the folder of a file below the top, else the top (empty). iFocused is the entry's
// path ("Studio\Reports\a.txt"), empty when nothing is focused.
std::string TargetDirectory(std::string_view iFocused, bool iDirectory);

// ---- the manager's Users and Roles pages ----

// A role kind's two flags in request order: "ADMIN=True"/"False", "DESIGNER=True"/"False";
// "Admin" gives true and true, "Designer" false and true, "Default" and any other text false and
// false (compared exactly: the caller maps the shown, translated kind first).
TLines RoleKindLines(std::string_view iKind);
// The first selected user whose permissions may not be opened: "Sys" (trimmed, any case) gives
// "Sys can not be changed.", a kind of exactly "Admin" "An admin has all permissions."; empty
// when every one may. iUsers and iKinds in selection order, one kind a user.
std::string UserPermissionRefusal(const std::vector<std::string>& iUsers, const std::vector<std::string>& iKinds);

}  // namespace zelq::client
