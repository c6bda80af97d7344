/*
 * Turns paths given in requests into normalised relative paths and into disk paths below a
 * database's Files folder. FilesPath takes the whole route: placeholders are expanded, the Files
 * folder is cut off again, the rest is normalised, and the joined path is tested against the
 * folder once more. GetFileEncoding stands apart and tells a file's encoding from its first bytes.
 */
#include "zelq/core/FilePaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "zelq/base/Files.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"

namespace zelq::core {

namespace fs = std::filesystem;

std::string SlashToBackslash(std::string_view iPath) {
  std::string r(iPath);
  std::replace(r.begin(), r.end(), '/', '\\');
  return r;
}

std::string BackslashToSlash(std::string_view iPath) {
  std::string r(iPath);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

// Use oPath only on true, as a refusal can leave the parts before it. An empty path is valid and
// stays empty.
bool NormaliseRelativePath(std::string_view iPath, std::string& oPath) {
  oPath.clear();
  const std::string path = BackslashToSlash(iPath);
  if (!path.empty() && path.front() == '/') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive
  // A name holding a character that shows nothing would look like another one.
  for (std::size_t at = 0; at < path.size();)
    if (IsInvisibleChar(base::NextCodePoint(path, at))) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto p = path.find('/', start);
    if (p == std::string::npos) p = path.size();
    const std::string part = path.substr(start, p - start);
    start = p + 1;
    if (part.empty() || part == ".") continue;
    // Refused and not resolved, even where the result would stay inside: "a/../b" fails.
    if (part == "..") return false;
    if (!oPath.empty()) oPath += '/';
    oPath += part;
  }
  return true;
}

std::string FilesFolder(TCommand& iCommand) {
  const auto& database = iCommand.Database();
  return DatabaseFilePath(database ? database->Directory() : std::string(), "Files", "");
}

bool RepositoryRelative(TCommand& iCommand, std::string_view iPath, std::string& oRelative) {
  oRelative.clear();
  std::string path = BackslashToSlash(ExpandDatabasePath(&iCommand, iPath));
  // A changed text means a placeholder was expanded to a full path, which must then lie in the
  // Files folder: "<Files>\a.txt" comes out as "a.txt".
  if (path != BackslashToSlash(iPath)) {
    const std::string folder = BackslashToSlash(FilesFolder(iCommand));
    // The "/" test keeps "Files2" from matching "Files".
    if (path.compare(0, folder.size(), folder) != 0 || (path.size() > folder.size() && path[folder.size()] != '/'))
      return false;
    path = path.substr(folder.size());
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
  }
  return NormaliseRelativePath(path, oRelative);
}

// iSecond is joined below iRelative and may not hold placeholders to expand. On false oPath is
// empty.
bool FilesPath(TCommand& iCommand, std::string_view iRelative, std::string& oPath, std::string_view iSecond) {
  oPath.clear();
  std::string relative, second;
  if (!iCommand.Database() || !RepositoryRelative(iCommand, iRelative, relative) ||
      !NormaliseRelativePath(iSecond, second))
    return false;
  const std::string folder = FilesFolder(iCommand);
  std::string path = folder;
  if (!relative.empty()) path += "/" + relative;
  if (!second.empty()) path += "/" + second;
  // Symbolic links inside the folder may not lead out of it.
  if (!base::PathIsInside(path, folder)) return false;
  oPath = path;
  return true;
}

std::string ExpandDatabasePath(TCommand* iCommand, std::string_view iPath) {
  // Without a command or a database the text comes back unchanged, placeholders included.
  if (!iCommand || !iCommand->Database()) return std::string(iPath);
  const std::string directory = DatabaseFilePath(iCommand->Database()->Directory(), "", "");
  const std::string files = DatabaseFilePath(directory, "Files", "");
  std::string r = ReplaceText(iPath, "<Database>", directory);
  r = ReplaceText(r, "{Database}", directory);
  r = ReplaceText(r, "<Files>", files);
  return ReplaceText(r, "{Files}", files);
}

TFileEncoding GetFileEncoding(const std::string& iFileName) {
  std::error_code ec;
  if (!fs::exists(iFileName, ec)) return feNone;
  std::ifstream in(iFileName, std::ios::binary);
  char head[100] = {};
  in.read(head, sizeof head);
  // The count of bytes really read keeps the zero filling of a short file out of the tests.
  const auto n = in.gcount();
  const auto* b = reinterpret_cast<const unsigned char*>(head);
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return feUTF8;
  if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return feUTF16LE;
  if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return feUTF16BE;
  // The fallback for anything without a known mark, including an empty file and UTF-8 text saved
  // without one.
  return feANSI;
}

}  // namespace zelq::core
