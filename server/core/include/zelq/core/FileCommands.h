#pragma once
// The bodies of the file commands (CHECK FILE, CREATE DIRECTORY, DELETE FILE, GET FILE,
// MOVE FILE, RENAME FILE, SET FILE, SET FILE PERMISSION, SHOW FILE PERMISSION, SHOW FILE,
// SHOW FILES). Each runs under the database lock its command declares, answers through the
// command, names paths relative to the Files folder and never throws.
#include <string>
#include <string_view>

namespace zelq::core {

class TCommand;

// Makes the command database's Files folder and every missing level of iRelativeFolder
// below it (relative, stored form), and none outside it: false when a level cannot be made
// or resolves outside. EnsureFilesParent does so for the folder that holds iPath, a path
// that FilesPath gave.
bool EnsureFilesFolders(TCommand& iCommand, std::string_view iRelativeFolder);
bool EnsureFilesParent(TCommand& iCommand, const std::string& iPath);

// The one-record answer (Name, File, Size, Permissions) of a file or folder.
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
