#include "ApiDatabase.h"

#include <exception>

#include "zelq/core/DatabaseList.h"
#include "zelq/core/ServerContext.h"

namespace zelq::commands {

void TApiCopyDatabaseDirectory::Body() { Context().Databases().CopyDatabaseDirectory(*this); }

void TApiCreateDatabase::Body() { Context().Databases().CreateDatabase(*this); }

void TApiDisableSaveDatabase::Body() {
  Database()->SetSaveEnabled(false);
  Output().OK();
}

void TApiEnableSaveDatabase::Body() {
  Database()->SetSaveEnabled(true);
  Output().OK();
}

void TApiLoadDatabase::Body() { Context().Databases().LoadDatabase(*this); }

void TApiReloadDatabase::Body() {
  Context().Databases().ReloadDatabase(*this);
  // The database and its sessions are gone; nothing of them may outlive the reply.
  SetDatabase(nullptr);
  SetConnection(nullptr);
}

void TApiSaveDatabase::Body() { Context().Databases().SaveDatabase(*this); }

void TApiSaveDatabases::Body() { Context().Databases().SaveDatabases(*this); }

void TApiSetOffset::Body() {
  Database()->SetOffset(*this);
}

void TApiShowDatabase::Body() {
  Database()->ShowDatabase(*this);
}

void TApiShowDatabaseTree::Body() {
  Database()->ShowDatabaseTree(*this);
}

void TApiShowDatabases::Body() { Context().Databases().ShowDatabases(*this); }

void TApiUnloadDatabase::Body() {
  Context().Databases().UnloadDatabase(*this);
  SetDatabase(nullptr);
  SetConnection(nullptr);
}

void TApiUnloadDatabases::Body() {
  Context().Databases().UnloadDatabases(*this);
  SetDatabase(nullptr);
  SetConnection(nullptr);
}

// The database words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> DatabaseCommands() {
  return {
      {"COPY DATABASE DIRECTORY", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"CLEAR", pkBoolean, {ppUnique}}, {"DIRECTORY", pkString, {ppNeeded, ppUnique}},
        {"SAVE", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiCopyDatabaseDirectory>, ueCopyDatabaseDirectory},
      {"CREATE DATABASE", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID},
       {{"CREATEDIRECTORY", pkBoolean, {ppUnique}}, {"DATABASE", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"DIRECTORY", pkString, {ppNeeded, ppUnique}}, {"OFFSETMONTH", pkInteger, {ppUnique}}},
       &MakeCommand<TApiCreateDatabase>, ueCreateDatabase},
      {"DISABLE SAVE DATABASE", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiDisableSaveDatabase>, ueDisableSaveDatabase},
      {"ENABLE SAVE DATABASE", "Database", kListed, dlRead, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiEnableSaveDatabase>, ueEnableSaveDatabase},
      {"LOAD DATABASE", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID},
       {{"DATABASE", pkString, {ppBrackets, ppUnique}}, {"DIRECTORY", pkString, {ppNeeded, ppUnique}}},
       &MakeCommand<TApiLoadDatabase>, ueLoadDatabase},
      {"RELOAD DATABASE", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiReloadDatabase>, ueReloadDatabase},
      {"SAVE DATABASE", "Database", kListed, dlRead, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiSaveDatabase>, ueSaveDatabase},
      {"SAVE DATABASES", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID}, {}, &MakeCommand<TApiSaveDatabases>, ueSaveDatabases},
      {"SET OFFSET", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"MONTH", pkInteger, {ppNeeded}}},
       &MakeCommand<TApiSetOffset>, ueSetOffset},
      {"SHOW DATABASE", "Database", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiShowDatabase>, ueShowDatabase},
      {"SHOW DATABASE TREE", "Database", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCULATIONS", pkBoolean, {ppUnique}}, {"DIMENSIONS", pkBoolean, {ppUnique}},
        {"SCRIPTS", pkBoolean, {ppUnique}}, {"TABLES", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiShowDatabaseTree>, ueShowDatabaseTree},
      {"SHOW DATABASES", "Database", kListed, dlNone, ckRead, {cnSys, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDatabases>, ueShowDatabases},
      {"UNLOAD DATABASE", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"SAVE", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiUnloadDatabase>, ueUnloadDatabase},
      {"UNLOAD DATABASES", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID}, {{"SAVE", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiUnloadDatabases>, ueUnloadDatabases},
  };
}

}  // namespace zelq::commands
