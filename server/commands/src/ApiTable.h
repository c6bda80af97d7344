#pragma once
// The table commands: tables, their fields, formula graphs, permissions, import and export.
#include "ApiBase.h"
#include "zelq/formulas/LinkList.h"
#include "zelq/tables/TableList.h"

// The body of a word that the database's table list carries out (table, subtable and
// record words alike); the links that its storing reaches report their failures to it.
#define ZELQ_TABLE_BODY(Name, Method)                                                        \
  void Name::Body() {                                                                        \
    ::zelq::formulas::TLinkFailureSink failures(*this);                                      \
    if (auto* tables = ::zelq::tables::SessionTableList(*this)) (void)tables->Method(*this); \
    failures.Report();                                                                       \
  }

namespace zelq::commands {

ZELQ_COMMAND(TApiCleanTable);
ZELQ_COMMAND(TApiClearTable);
ZELQ_COMMAND(TApiCreateTable);
ZELQ_COMMAND(TApiCreateTableDimension);
ZELQ_COMMAND(TApiCreateTableDouble);
ZELQ_COMMAND(TApiCreateTableString);
ZELQ_COMMAND(TApiDeleteTable);
ZELQ_COMMAND(TApiDeleteTableDimension);
ZELQ_COMMAND(TApiDeleteTableDouble);
ZELQ_COMMAND(TApiDeleteTableString);
ZELQ_COMMAND(TApiEditTable);
ZELQ_COMMAND(TApiEditTableDouble);
ZELQ_COMMAND(TApiEditTableString);
ZELQ_COMMAND(TApiExportTable);
ZELQ_COMMAND(TApiImportTable);
ZELQ_COMMAND(TApiMoveTableDimension);
ZELQ_COMMAND(TApiMoveTableDouble);
ZELQ_COMMAND(TApiMoveTableString);
ZELQ_COMMAND(TApiSetTableRolePermission);
ZELQ_COMMAND(TApiSetTableUserPermission);
ZELQ_COMMAND(TApiSetTableVisual);
ZELQ_COMMAND(TApiShowTable);
ZELQ_COMMAND(TApiShowTableFields);
ZELQ_COMMAND(TApiShowTableItems);
ZELQ_COMMAND(TApiShowTableRolePermissions);
ZELQ_COMMAND(TApiShowTableStructure);
ZELQ_COMMAND(TApiShowTableTree);
ZELQ_COMMAND(TApiShowTableUserPermissions);
ZELQ_COMMAND(TApiShowTableVisual);
ZELQ_COMMAND(TApiShowTables);

std::vector<TCommandDeclaration> TableCommands();

}  // namespace zelq::commands
