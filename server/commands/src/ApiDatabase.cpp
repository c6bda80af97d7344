#include "ApiDatabase.h"

namespace zelq::commands {

TApiCopyDatabaseDirectory::TApiCopyDatabaseDirectory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CLEAR", pkBoolean, {ppUnique});
  AddParameter("DIRECTORY", pkString, {ppNeeded, ppUnique});
  AddParameter("SAVE", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiCopyDatabaseDirectory)

TApiCreateDatabase::TApiCreateDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
  AddParameter("CREATEDIRECTORY", pkBoolean, {ppUnique});
  AddParameter("DATABASE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("DIRECTORY", pkString, {ppNeeded, ppUnique});
  AddParameter("OFFSETMONTH", pkInteger, {ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateDatabase)

TApiDisableSaveDatabase::TApiDisableSaveDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

ZELQ_PENDING_RUN(TApiDisableSaveDatabase)

TApiEnableSaveDatabase::TApiEnableSaveDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

ZELQ_PENDING_RUN(TApiEnableSaveDatabase)

TApiLoadDatabase::TApiLoadDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
  AddParameter("DATABASE", pkString, {ppBrackets, ppUnique});
  AddParameter("DIRECTORY", pkString, {ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiLoadDatabase)

TApiReloadDatabase::TApiReloadDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

ZELQ_PENDING_RUN(TApiReloadDatabase)

TApiSaveDatabase::TApiSaveDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

ZELQ_PENDING_RUN(TApiSaveDatabase)

TApiSaveDatabases::TApiSaveDatabases(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

ZELQ_PENDING_RUN(TApiSaveDatabases)

TApiSetOffset::TApiSetOffset(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("MONTH", pkInteger, {ppNeeded});
}

ZELQ_PENDING_RUN(TApiSetOffset)

TApiShowDatabase::TApiShowDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

ZELQ_PENDING_RUN(TApiShowDatabase)

TApiShowDatabaseTree::TApiShowDatabaseTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATIONS", pkBoolean, {ppUnique});
  AddParameter("DIMENSIONS", pkBoolean, {ppUnique});
  AddParameter("SCRIPTS", pkBoolean, {ppUnique});
  AddParameter("TABLES", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiShowDatabaseTree)

TApiShowDatabases::TApiShowDatabases(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnSys, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDatabases)

TApiUnloadDatabase::TApiUnloadDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SAVE", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiUnloadDatabase)

TApiUnloadDatabases::TApiUnloadDatabases(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
  AddParameter("SAVE", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiUnloadDatabases)

}  // namespace zelq::commands
