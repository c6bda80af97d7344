#include "ApiDatabase.h"

#include <exception>

#include "zelq/core/DatabaseList.h"

namespace zelq::commands {

TApiCopyDatabaseDirectory::TApiCopyDatabaseDirectory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CLEAR", pkBoolean, {ppUnique});
  AddParameter("DIRECTORY", pkString, {ppNeeded, ppUnique});
  AddParameter("SAVE", pkBoolean, {ppUnique});
}

void TApiCopyDatabaseDirectory::Run() {
  DatabaseList().CopyDatabaseDirectory(*this);
  TCommand::Run();
}

TApiCreateDatabase::TApiCreateDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
  AddParameter("CREATEDIRECTORY", pkBoolean, {ppUnique});
  AddParameter("DATABASE", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("DIRECTORY", pkString, {ppNeeded, ppUnique});
  AddParameter("OFFSETMONTH", pkInteger, {ppUnique});
}

void TApiCreateDatabase::Run() {
  DatabaseList().CreateDatabase(*this);
  TCommand::Run();
}

TApiDisableSaveDatabase::TApiDisableSaveDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

void TApiDisableSaveDatabase::Run() {
  try {
    Database()->SetSaveEnabled(false);
    Output().OK();
  } catch (const std::exception& e) {
    UnexpectedError(e.what(), 1309);
  }
  TCommand::Run();
}

TApiEnableSaveDatabase::TApiEnableSaveDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

void TApiEnableSaveDatabase::Run() {
  try {
    Database()->SetSaveEnabled(true);
    Output().OK();
  } catch (const std::exception& e) {
    UnexpectedError(e.what(), 1310);
  }
  TCommand::Run();
}

TApiLoadDatabase::TApiLoadDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
  AddParameter("DATABASE", pkString, {ppBrackets, ppUnique});
  AddParameter("DIRECTORY", pkString, {ppNeeded, ppUnique});
}

void TApiLoadDatabase::Run() {
  DatabaseList().LoadDatabase(*this);
  TCommand::Run();
}

TApiReloadDatabase::TApiReloadDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

void TApiReloadDatabase::Run() {
  DatabaseList().ReloadDatabase(*this);
  // The database and its sessions are gone; nothing of them may outlive the reply.
  SetDatabase(nullptr);
  SetConnection(nullptr);
  TCommand::Run();
}

TApiSaveDatabase::TApiSaveDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

void TApiSaveDatabase::Run() {
  DatabaseList().SaveDatabase(*this);
  TCommand::Run();
}

TApiSaveDatabases::TApiSaveDatabases(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

void TApiSaveDatabases::Run() {
  DatabaseList().SaveDatabases(*this);
  TCommand::Run();
}

TApiSetOffset::TApiSetOffset(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("MONTH", pkInteger, {ppNeeded});
}

void TApiSetOffset::Run() {
  Database()->SetOffset(*this);
  TCommand::Run();
}

TApiShowDatabase::TApiShowDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
}

void TApiShowDatabase::Run() {
  Database()->ShowDatabase(*this);
  TCommand::Run();
}

TApiShowDatabaseTree::TApiShowDatabaseTree(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATIONS", pkBoolean, {ppUnique});
  AddParameter("DIMENSIONS", pkBoolean, {ppUnique});
  AddParameter("SCRIPTS", pkBoolean, {ppUnique});
  AddParameter("TABLES", pkBoolean, {ppUnique});
}

void TApiShowDatabaseTree::Run() {
  Database()->ShowDatabaseTree(*this);
  TCommand::Run();
}

TApiShowDatabases::TApiShowDatabases(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnSys, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

void TApiShowDatabases::Run() {
  DatabaseList().ShowDatabases(*this);
  TCommand::Run();
}

TApiUnloadDatabase::TApiUnloadDatabase(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SAVE", pkBoolean, {ppUnique});
}

void TApiUnloadDatabase::Run() {
  DatabaseList().UnloadDatabase(*this);
  SetDatabase(nullptr);
  SetConnection(nullptr);
  TCommand::Run();
}

TApiUnloadDatabases::TApiUnloadDatabases(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
  AddParameter("SAVE", pkBoolean, {ppUnique});
}

void TApiUnloadDatabases::Run() {
  DatabaseList().UnloadDatabases(*this);
  SetDatabase(nullptr);
  SetConnection(nullptr);
  TCommand::Run();
}

}  // namespace zelq::commands
