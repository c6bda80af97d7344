#include "zelq/commands/Commands.h"

#include "ApiCalculation.h"
#include "ApiCommand.h"
#include "ApiConnection.h"
#include "ApiDatabase.h"
#include "ApiDimension.h"
#include "ApiDistribution.h"
#include "ApiFile.h"
#include "ApiItem.h"
#include "ApiLink.h"
#include "ApiLog.h"
#include "ApiRecord.h"
#include "ApiRole.h"
#include "ApiScript.h"
#include "ApiStep.h"
#include "ApiSubtable.h"
#include "ApiSubtree.h"
#include "ApiSystem.h"
#include "ApiTable.h"
#include "ApiTree.h"
#include "ApiUser.h"
#include "ApiVisual.h"
#include "zelq/commands/Script.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/formulas/CalculationList.h"
#include "zelq/formulas/LinkList.h"
#include "zelq/formulas/TableVisual.h"
#include "zelq/tables/TableList.h"

namespace zelq::commands {

// Every command word: the groups in the order SHOW COMMANDS lists them; the unlisted words
// go last.
void RegisterAllCommands() {
  std::vector<TCommandDeclaration> rows;
  for (auto* part : {&CalculationCommands, &CommandCommands, &ConnectionCommands, &DatabaseCommands, &DimensionCommands,
                     &DistributionCommands, &FileCommands, &ItemCommands, &LinkCommands, &LogCommands, &RecordCommands,
                     &RoleCommands, &ScriptCommands, &StepCommands, &SubtableCommands, &SubtreeCommands, &SystemCommands,
                     &TableCommands, &TreeCommands, &UserCommands, &VisualCommands}) {
    auto more = part();
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  RegisterCommands(std::move(rows));
}

void RegisterDatabaseParts(core::TServerContext& iContext) {
  dimensions::RegisterDimensionDatabasePart(iContext);
  tables::RegisterTableDatabasePart(iContext, formulas::TableFormulas());
  formulas::RegisterLinkDatabasePart(iContext);
  formulas::RegisterCalculationDatabasePart(iContext);
  RegisterScriptDatabasePart(iContext);
}

}  // namespace zelq::commands
