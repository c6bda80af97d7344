/*
 * Builds the requests for listing, showing and moving files, creating directories and setting file
 * permissions, along with the small path and role decisions that go with them. Paths are plain
 * text split at backslashes; nothing here touches the file system.
 */
#include "zelq/client/FileLines.h"

#include "zelq/client/CommandTable.h"

namespace zelq::client {

namespace {

std::string Bracketed(std::string_view iWord, std::string_view iValue) {
  return std::string(iWord) + "=[" + std::string(iValue) + "]";
}

}  // namespace

// The directory is written without brackets here, unlike in the other requests.
TLines DirectoryListRequest(std::string_view iDirectory) {
  return {"SHOW FILES", "DIRECTORY=" + std::string(iDirectory), "ONLYDIRECTORIES=True", "SUBDIRECTORIES=False"};
}

// "A\B\C.txt" gives A and B, and a name without a backslash gives nothing. A leading backslash
// gives an empty first part.
std::vector<std::string> ProposedDirectories(std::string_view iPath) {
  std::vector<std::string> parts;
  if (iPath.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = iPath.find('\\', start);
    if (cut == std::string_view::npos) break;
    parts.emplace_back(iPath.substr(start, cut - start));
    start = cut + 1;
  }
  return parts;  // the last part, the proposed name, is left out
}

TLines ShowFilePermissionRequest(std::string_view iFile) { return {"SHOW FILE PERMISSION", Bracketed("FILE", iFile)}; }

// Users come before roles, one line each. With both lists empty the request names only the file.
TLines SetFilePermissionRequest(std::string_view iFile, const std::vector<std::string>& iUsers,
                                const std::vector<std::string>& iRoles) {
  TLines lines{"SET FILE PERMISSION", Bracketed("FILE", iFile)};
  for (const std::string& u : iUsers) lines.push_back(Bracketed("USER", u));
  for (const std::string& r : iRoles) lines.push_back(Bracketed("ROLE", r));
  return lines;
}

TLines ShowFileRequest(std::string_view iFile) { return {"SHOW FILE", Bracketed("FILE", iFile)}; }

TLines CreateDirectoryRequest(std::string_view iDirectory) {
  return {"CREATE DIRECTORY", Bracketed("DIRECTORY", iDirectory)};
}

// Without files the result is an empty list, not a command lacking FILE lines, so the caller has
// to take empty as nothing to send.
TLines MoveFilesRequest(std::string_view iDirectory, const std::vector<std::string>& iFiles) {
  if (iFiles.empty()) return {};
  TLines lines{"MOVE FILE", Bracketed("DIRECTORY", iDirectory)};
  for (const std::string& f : iFiles) lines.push_back(Bracketed("FILE", f));
  return lines;
}

// A focused directory is its own target, while a file gives the directory that holds it:
// "A\B\x.txt" gives "A\B". A file without a backslash gives an empty text, as does no focus.
std::string TargetDirectory(std::string_view iFocused, bool iDirectory) {
  if (iFocused.empty()) return {};
  if (iDirectory) return std::string(iFocused);
  const std::size_t cut = iFocused.rfind('\\');
  return cut == std::string_view::npos ? std::string() : std::string(iFocused.substr(0, cut));
}

// Admin includes designer, so "Admin" sets both lines to True and "Designer" only the second. The
// match is exact, case included; other kinds give False twice.
TLines RoleKindLines(std::string_view iKind) {
  const bool admin = iKind == "Admin";
  const bool designer = admin || iKind == "Designer";
  return {std::string("ADMIN=") + (admin ? "True" : "False"), std::string("DESIGNER=") + (designer ? "True" : "False")};
}

// An empty result means no refusal; otherwise the first user that matches decides the message.
// iKinds runs parallel to iUsers, and where it is shorter the admin test is skipped for the
// remaining users.
std::string UserPermissionRefusal(const std::vector<std::string>& iUsers, const std::vector<std::string>& iKinds) {
  for (std::size_t i = 0; i < iUsers.size(); ++i) {
    if (SameTrimmedText(iUsers[i], "Sys")) return "Sys can not be changed.";
    if (i < iKinds.size() && iKinds[i] == "Admin") return "An admin has all permissions.";
  }
  return {};
}

}  // namespace zelq::client
