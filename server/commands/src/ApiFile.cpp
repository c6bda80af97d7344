#include "ApiFile.h"

#include "zelq/core/FileRepository.h"

namespace zelq::commands {

TApiCheckFile::TApiCheckFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

void TApiCheckFile::Run() {
  ExecuteCheckFile(*this);
  TCommand::Run();
}

TApiCreateDirectory::TApiCreateDirectory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("DIRECTORY", pkString, {ppBrackets, ppNeeded, ppUnique});
}

void TApiCreateDirectory::Run() {
  ExecuteCreateDirectory(*this);
  TCommand::Run();
}

TApiDeleteFile::TApiDeleteFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("FILE", pkString, {ppNeeded});
}

void TApiDeleteFile::Run() {
  ExecuteDeleteFile(*this);
  TCommand::Run();
}

TApiGetFile::TApiGetFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("BASE64", pkBoolean, {ppUnique});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

void TApiGetFile::Run() {
  ExecuteGetFile(*this);
  TCommand::Run();
}

TApiMoveFile::TApiMoveFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("DIRECTORY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("FILE", pkString, {ppNeeded});
}

void TApiMoveFile::Run() {
  ExecuteMoveFile(*this);
  TCommand::Run();
}

TApiRenameFile::TApiRenameFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("NAME", pkString, {ppBrackets, ppNeeded, ppUnique});
}

void TApiRenameFile::Run() {
  ExecuteRenameFile(*this);
  TCommand::Run();
}

TApiSetFile::TApiSetFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("BASE64", pkBoolean, {ppUnique});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("OVERWRITE", pkBoolean, {ppUnique});
  AddParameter("TEXT", pkText);
}

void TApiSetFile::Run() {
  ExecuteSetFile(*this);
  TCommand::Run();
}

TApiSetFilePermission::TApiSetFilePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("ROLE", pkString, {ppUpper});
  AddParameter("USER", pkString, {ppUpper});
}

void TApiSetFilePermission::Run() {
  ExecuteSetFilePermission(*this);
  TCommand::Run();
}

TApiShowFile::TApiShowFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

void TApiShowFile::Run() {
  ExecuteShowFile(*this);
  TCommand::Run();
}

TApiShowFiles::TApiShowFiles(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("DIRECTORY", pkString, {ppUnique});
  AddParameter("ONLYDIRECTORIES", pkBoolean, {ppUnique});
  AddParameter("SUBDIRECTORIES", pkBoolean, {ppUnique});
}

void TApiShowFiles::Run() {
  ExecuteShowFiles(*this);
  TCommand::Run();
}

TApiShowFilePermission::TApiShowFilePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

void TApiShowFilePermission::Run() {
  ExecuteShowFilePermission(*this);
  TCommand::Run();
}

}  // namespace zelq::commands
