#pragma once
// The dimension commands: dimensions of a database, their import, export and permissions.
#include "ApiBase.h"
#include "zelq/dimensions/DimensionList.h"

// The body of a word that the database's dimension list carries out.
#define ZELQ_DIMENSION_BODY(Name, Method)                                                              \
  void Name::Body() {                                                                                  \
    if (auto* dimensions = ::zelq::dimensions::SessionDimensionList(*this)) dimensions->Method(*this); \
  }

namespace zelq::commands {

ZELQ_COMMAND(TApiCleanDimension);
ZELQ_COMMAND(TApiClearDimension);
ZELQ_COMMAND(TApiCreateDimension);
ZELQ_COMMAND(TApiCreateDimensions);
ZELQ_COMMAND(TApiDeleteDimension);
ZELQ_COMMAND(TApiEditDimension);
ZELQ_COMMAND(TApiExportDimension);
ZELQ_COMMAND(TApiImportDimension);
ZELQ_COMMAND(TApiSetDimensionRolePermission);
ZELQ_COMMAND(TApiSetDimensionUserPermission);
ZELQ_COMMAND(TApiShowDimension);
ZELQ_COMMAND(TApiShowDimensionRolePermissions);
ZELQ_COMMAND(TApiShowDimensionTables);
ZELQ_COMMAND(TApiShowDimensionUserPermissions);
ZELQ_COMMAND(TApiShowDimensions);

std::vector<TCommandDeclaration> DimensionCommands();

}  // namespace zelq::commands
