#include "ApiFile.h"

namespace zelq::commands {

TApiCheckFile::TApiCheckFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCheckFile)

TApiCreateDirectory::TApiCreateDirectory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("DIRECTORY", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateDirectory)

TApiDeleteFile::TApiDeleteFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("FILE", pkString, {ppNeeded});
}

ZELQ_PENDING_RUN(TApiDeleteFile)

TApiGetFile::TApiGetFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("BASE64", pkBoolean, {ppUnique});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiGetFile)

TApiMoveFile::TApiMoveFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("DIRECTORY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("FILE", pkString, {ppNeeded});
}

ZELQ_PENDING_RUN(TApiMoveFile)

TApiRenameFile::TApiRenameFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("NAME", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiRenameFile)

TApiSetFile::TApiSetFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckFile);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("BASE64", pkBoolean, {ppUnique});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("OVERWRITE", pkBoolean, {ppUnique});
  AddParameter("TEXT", pkText);
}

ZELQ_PENDING_RUN(TApiSetFile)

TApiSetFilePermission::TApiSetFilePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("ROLE", pkString, {ppUpper});
  AddParameter("USER", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiSetFilePermission)

TApiShowFile::TApiShowFile(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiShowFile)

TApiShowFiles::TApiShowFiles(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnDesigner, cnUID});
  AddParameter("DIRECTORY", pkString, {ppUnique});
  AddParameter("ONLYDIRECTORIES", pkBoolean, {ppUnique});
  AddParameter("SUBDIRECTORIES", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiShowFiles)

TApiShowFilePermission::TApiShowFilePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiShowFilePermission)

}  // namespace zelq::commands
