#pragma once
// The plain files of a database: the folder "Files" of its directory, where the clients
// keep their worksheets. Paths in requests are relative to it; "/" and "\" are both
// accepted, "/" is stored and answered. Every path is resolved (".", "..", symbolic links)
// and must stay inside the Files folder, for reads and writes alike; a path that leaves it
// is answered like a missing one, or like one that cannot be written.
// Also the small file-system functions other parts use (copying trees, placeholders).
// The bodies run under the session's database lock that their commands declare.
#include <cstdint>
#include <string>
#include <string_view>

#include "zelq/base/Files.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

class TCommand;

std::string SlashToBackslash(std::string_view iPath);
std::string BackslashToSlash(std::string_view iPath);

// A relative path of the repository in its stored form: "/" separators, "." parts and
// repeated separators dropped. False when the path is absolute, names a drive, or holds
// ".." or a control character; such a path never reaches the file system.
bool NormaliseRelativePath(std::string_view iPath, std::string& oPath);
// <database directory>/Files[/<relative>[/<second>]] of the command's database; false when
// the relative path is refused by NormaliseRelativePath or, once resolved (symbolic links
// of the existing part included), lies outside the Files folder.
bool FilesPath(TCommand& iCommand, std::string_view iRelative, std::string& oPath, std::string_view iSecond = {});
// The Files folder of the command's database.
std::string FilesFolder(TCommand& iCommand);
// <Database>, {Database}, <Files>, {Files} replaced (no case); unchanged without command.
std::string ExpandDatabasePath(TCommand* iCommand, std::string_view iPath);

enum TFileEncoding { feNone, feANSI, feUTF8, feUTF16LE, feUTF16BE };
TFileEncoding GetFileEncoding(const std::string& iFileName);

// The file-system helpers are the file module's.
inline bool CopyFileStream(const std::string& iSource, const std::string& iTarget, bool iOverwrite, bool iDeleteSource) {
  return base::CopyFile(iSource, iTarget, iOverwrite, iDeleteSource);
}
using base::CopyDirectory;
using base::DeleteDirectory;
using base::DirectoryIsEmpty;
using base::EnsureDirectory;
using base::ListFiles;
using base::PathIsInside;

void AnswerFileRecord(TCommand& iCommand, const std::string& iRelative);

void ExecuteCheckFile(TCommand& iCommand);
void ExecuteCreateDirectory(TCommand& iCommand);
void ExecuteDeleteFile(TCommand& iCommand);
void ExecuteGetFile(TCommand& iCommand);
void ExecuteMoveFile(TCommand& iCommand);
void ExecuteRenameFile(TCommand& iCommand);
void ExecuteSetFile(TCommand& iCommand);
void ExecuteSetFilePermission(TCommand& iCommand);
void ExecuteShowFilePermission(TCommand& iCommand);
void ExecuteShowFile(TCommand& iCommand);
void ExecuteShowFiles(TCommand& iCommand);

}  // namespace zelq::core
