#pragma once
// The path rules of a database's file repository (its "Files" folder): request paths are
// relative to it, take "/" and "\", are stored with "/" and must stay inside it once
// resolved (".", "..", symbolic links). No function here changes the disk. Any thread.
#include <string>
#include <string_view>

namespace zelq::core {

class TCommand;

std::string SlashToBackslash(std::string_view iPath);
std::string BackslashToSlash(std::string_view iPath);

// A relative path of the repository in its stored form: "/" separators, "." parts and
// repeated separators dropped. False when the path is absolute, names a drive, or holds
// ".." or a control character; such a path never reaches the file system.
bool NormaliseRelativePath(std::string_view iPath, std::string& oPath);
// A request path as a path relative to the Files folder (stored form). The placeholders may
// name the Files folder itself; whatever they expand to must still lie inside it.
bool RepositoryRelative(TCommand& iCommand, std::string_view iPath, std::string& oRelative);
// <database directory>/Files[/<relative>[/<second>]] of the command's database; false when
// the relative path is refused by NormaliseRelativePath or, once resolved (symbolic links
// of the existing part included), lies outside the Files folder.
bool FilesPath(TCommand& iCommand, std::string_view iRelative, std::string& oPath, std::string_view iSecond = {});
// The Files folder of the command's database.
std::string FilesFolder(TCommand& iCommand);
// <Database>, {Database}, <Files>, {Files} replaced (no case); unchanged without command.
std::string ExpandDatabasePath(TCommand* iCommand, std::string_view iPath);

// The encoding a file's first bytes name (byte order marks); feANSI without one, feNone
// for a missing file. Reads, never writes.
enum TFileEncoding { feNone, feANSI, feUTF8, feUTF16LE, feUTF16BE };
TFileEncoding GetFileEncoding(const std::string& iFileName);

}  // namespace zelq::core
