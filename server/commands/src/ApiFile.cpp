#include "ApiFile.h"

#include "zelq/core/FileRepository.h"

namespace zelq::commands {

void TApiCheckFile::Body() {
  ExecuteCheckFile(*this);
}

void TApiCreateDirectory::Body() {
  ExecuteCreateDirectory(*this);
}

void TApiDeleteFile::Body() {
  ExecuteDeleteFile(*this);
}

void TApiGetFile::Body() {
  ExecuteGetFile(*this);
}

void TApiMoveFile::Body() {
  ExecuteMoveFile(*this);
}

void TApiRenameFile::Body() {
  ExecuteRenameFile(*this);
}

void TApiSetFile::Body() {
  ExecuteSetFile(*this);
}

void TApiSetFilePermission::Body() {
  ExecuteSetFilePermission(*this);
}

void TApiShowFile::Body() {
  ExecuteShowFile(*this);
}

void TApiShowFiles::Body() {
  ExecuteShowFiles(*this);
}

void TApiShowFilePermission::Body() {
  ExecuteShowFilePermission(*this);
}

// The file words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> FileCommands() {
  return {
      {"CHECK FILE", "File", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCheckFile>, ueCheckFile},
      {"CREATE DIRECTORY", "File", kListed, dlWrite, ckFile, {cnDatabase, cnDesigner, cnUID},
       {{"DIRECTORY", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCreateDirectory>},
      {"DELETE FILE", "File", kListed, dlWrite, ckFile, {cnDatabase, cnDesigner, cnUID},
       {{"FILE", pkString, {ppNeeded}}},
       &MakeCommand<TApiDeleteFile>},
      {"GET FILE", "File", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"BASE64", pkBoolean, {ppUnique}}, {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}},
       &MakeCommand<TApiGetFile>},
      {"MOVE FILE", "File", kListed, dlWrite, ckFile, {cnDatabase, cnDesigner, cnUID},
       {{"DIRECTORY", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"FILE", pkString, {ppNeeded}}},
       &MakeCommand<TApiMoveFile>},
      {"RENAME FILE", "File", kListed, dlWrite, ckFile, {cnDatabase, cnDesigner, cnUID},
       {{"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}},
        {"NAME", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiRenameFile>},
      {"SET FILE", "File", kListed, dlWrite, ckFile, {cnDatabase, cnDesigner, cnUID},
       {{"BASE64", pkBoolean, {ppUnique}}, {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}},
        {"OVERWRITE", pkBoolean, {ppUnique}}, {"TEXT", pkText}},
       &MakeCommand<TApiSetFile>},
      {"SET FILE PERMISSION", "File", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"ROLE", pkString, {ppUpper}},
        {"USER", pkString, {ppUpper}}},
       &MakeCommand<TApiSetFilePermission>, ueSetFilePermission},
      {"SHOW FILE", "File", kListed, dlRead, ckRead, {cnDatabase, cnDesigner, cnUID},
       {{"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}},
       &MakeCommand<TApiShowFile>},
      {"SHOW FILES", "File", kListed, dlRead, ckRead, {cnDatabase, cnDesigner, cnUID},
       {{"DIRECTORY", pkString, {ppUnique}}, {"ONLYDIRECTORIES", pkBoolean, {ppUnique}},
        {"SUBDIRECTORIES", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiShowFiles>},
      {"SHOW FILE PERMISSION", "File", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}},
       &MakeCommand<TApiShowFilePermission>, ueShowFilePermission},
  };
}

}  // namespace zelq::commands
