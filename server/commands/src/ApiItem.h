#pragma once
// The item commands: items of a dimension, their attributes and item permissions.
#include "ApiDimension.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiCreateItem);
ZELQ_COMMAND(TApiCreateItems);
ZELQ_COMMAND(TApiDeleteItem);
ZELQ_COMMAND(TApiEditItem);
ZELQ_COMMAND(TApiSetAttribute);
ZELQ_COMMAND(TApiSetItemRolePermission);
ZELQ_COMMAND(TApiSetItemUserPermission);
ZELQ_COMMAND(TApiShowActualItem);
ZELQ_COMMAND(TApiShowItem);
ZELQ_COMMAND(TApiShowItemRolePermissions);
ZELQ_COMMAND(TApiShowItemTables);
ZELQ_COMMAND(TApiShowItemUserPermissions);
ZELQ_COMMAND(TApiShowItems);
ZELQ_COMMAND(TApiShowOffsetItem);

std::vector<TCommandDeclaration> ItemCommands();

}  // namespace zelq::commands
