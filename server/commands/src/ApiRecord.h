#pragma once
// The record commands: read and write the records of tables.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiChangeRecords);
ZELQ_COMMAND(TApiConsolidateRecords);
ZELQ_COMMAND(TApiCopyRecords);
ZELQ_COMMAND(TApiCreateRecords);
ZELQ_COMMAND(TApiDeleteRecords);
ZELQ_COMMAND(TApiRefreshRecords);
ZELQ_COMMAND(TApiSetRecord);
ZELQ_COMMAND(TApiSetRecords);
ZELQ_COMMAND(TApiSetTreeRecords);
ZELQ_COMMAND(TApiShowDimensionRecords);
ZELQ_COMMAND(TApiShowRecords);
ZELQ_COMMAND(TApiUpdateRecords);
ZELQ_COMMAND(TApiUpdateRecordsCount);

std::vector<TCommandDeclaration> RecordCommands();

}  // namespace zelq::commands
