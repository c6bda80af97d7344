#include "ApiDatabase.h"

#include <exception>

#include "zelq/core/DatabaseList.h"

namespace zelq::commands {

void TApiCopyDatabaseDirectory::Body() {
  DatabaseList().CopyDatabaseDirectory(*this);
}

void TApiCreateDatabase::Body() {
  DatabaseList().CreateDatabase(*this);
}

void TApiDisableSaveDatabase::Body() {
  try {
    Database()->SetSaveEnabled(false);
    Output().OK();
  } catch (const std::exception& e) {
    UnexpectedError(e.what(), 1309);
  }
}

void TApiEnableSaveDatabase::Body() {
  try {
    Database()->SetSaveEnabled(true);
    Output().OK();
  } catch (const std::exception& e) {
    UnexpectedError(e.what(), 1310);
  }
}

void TApiLoadDatabase::Body() {
  DatabaseList().LoadDatabase(*this);
}

void TApiReloadDatabase::Body() {
  DatabaseList().ReloadDatabase(*this);
  // The database and its sessions are gone; nothing of them may outlive the reply.
  SetDatabase(nullptr);
  SetConnection(nullptr);
}

void TApiSaveDatabase::Body() {
  DatabaseList().SaveDatabase(*this);
}

void TApiSaveDatabases::Body() {
  DatabaseList().SaveDatabases(*this);
}

void TApiSetOffset::Body() {
  Database()->SetOffset(*this);
}

void TApiShowDatabase::Body() {
  Database()->ShowDatabase(*this);
}

void TApiShowDatabaseTree::Body() {
  Database()->ShowDatabaseTree(*this);
}

void TApiShowDatabases::Body() {
  DatabaseList().ShowDatabases(*this);
}

void TApiUnloadDatabase::Body() {
  DatabaseList().UnloadDatabase(*this);
  SetDatabase(nullptr);
  SetConnection(nullptr);
}

void TApiUnloadDatabases::Body() {
  DatabaseList().UnloadDatabases(*this);
  SetDatabase(nullptr);
  SetConnection(nullptr);
}

// The database words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> DatabaseCommands() {
  return {
      {"COPY DATABASE DIRECTORY", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"CLEAR", pkBoolean, {ppUnique}}, {"DIRECTORY", pkString, {ppNeeded, ppUnique}},
        {"SAVE", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiCopyDatabaseDirectory>},
      {"CREATE DATABASE", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID},
       {{"CREATEDIRECTORY", pkBoolean, {ppUnique}}, {"DATABASE", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"DIRECTORY", pkString, {ppNeeded, ppUnique}}, {"OFFSETMONTH", pkInteger, {ppUnique}}},
       &MakeCommand<TApiCreateDatabase>},
      {"DISABLE SAVE DATABASE", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiDisableSaveDatabase>},
      {"ENABLE SAVE DATABASE", "Database", kListed, dlRead, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiEnableSaveDatabase>},
      {"LOAD DATABASE", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID},
       {{"DATABASE", pkString, {ppBrackets, ppUnique}}, {"DIRECTORY", pkString, {ppNeeded, ppUnique}}},
       &MakeCommand<TApiLoadDatabase>},
      {"RELOAD DATABASE", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiReloadDatabase>},
      {"SAVE DATABASE", "Database", kListed, dlRead, ckSystem, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiSaveDatabase>},
      {"SAVE DATABASES", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID}, {}, &MakeCommand<TApiSaveDatabases>},
      {"SET OFFSET", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"MONTH", pkInteger, {ppNeeded}}},
       &MakeCommand<TApiSetOffset>},
      {"SHOW DATABASE", "Database", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID}, {},
       &MakeCommand<TApiShowDatabase>},
      {"SHOW DATABASE TREE", "Database", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCULATIONS", pkBoolean, {ppUnique}}, {"DIMENSIONS", pkBoolean, {ppUnique}},
        {"SCRIPTS", pkBoolean, {ppUnique}}, {"TABLES", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiShowDatabaseTree>},
      {"SHOW DATABASES", "Database", kListed, dlNone, ckRead, {cnSys, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDatabases>},
      {"UNLOAD DATABASE", "Database", kListed, dlWrite, ckSystem, {cnAdmin, cnDatabase, cnUID},
       {{"SAVE", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiUnloadDatabase>},
      {"UNLOAD DATABASES", "Database", kListed, dlNone, ckSystem, {cnSys, cnUID}, {{"SAVE", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiUnloadDatabases>},
  };
}

}  // namespace zelq::commands
