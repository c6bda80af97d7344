#include "ApiCalculation.h"

namespace zelq::commands {

TApiCopyCalculation::TApiCopyCalculation(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
}

ZELQ_PENDING_RUN(TApiCopyCalculation)

TApiCreateCalculation::TApiCreateCalculation(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("CAPTION1", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION2", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION3", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION4", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION5", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION6", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION7", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION8", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION9", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION10", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateCalculation)

TApiDeleteCalculation::TApiDeleteCalculation(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteCalculation)

TApiEditCalculation::TApiEditCalculation(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("CAPTION1", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION2", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION3", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION4", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION5", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION6", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION7", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION8", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION9", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTION10", pkString, {ppBrackets, ppUnique});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
}

ZELQ_PENDING_RUN(TApiEditCalculation)

TApiRunCalculation::TApiRunCalculation(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("FILTER", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiRunCalculation)

TApiSetCalculationDimensions::TApiSetCalculationDimensions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiSetCalculationDimensions)

TApiSetCalculationRolePermission::TApiSetCalculationRolePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppNeeded, ppUpper});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetCalculationRolePermission)

TApiSetCalculationUserPermission::TApiSetCalculationUserPermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppNeeded, ppUpper});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetCalculationUserPermission)

TApiShowCalculation::TApiShowCalculation(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowCalculation)

TApiShowCalculationDimensions::TApiShowCalculationDimensions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowCalculationDimensions)

TApiShowCalculationRolePermissions::TApiShowCalculationRolePermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowCalculationRolePermissions)

TApiShowCalculationUserPermissions::TApiShowCalculationUserPermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowCalculationUserPermissions)

TApiShowCalculations::TApiShowCalculations(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowCalculations)

}  // namespace zelq::commands
