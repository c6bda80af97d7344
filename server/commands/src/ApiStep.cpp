#include "ApiStep.h"

namespace zelq::commands {

TApiCopyStep::TApiCopyStep(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopyStep)

TApiCreateStep::TApiCreateStep(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("CREATERECORDS", pkBoolean, {ppUnique});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCreateStep)

TApiDeleteStep::TApiDeleteStep(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STEP", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteStep)

TApiEditStep::TApiEditStep(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("CREATERECORDS", pkBoolean, {ppUnique});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TABLE", pkString, {ppBrackets, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditStep)

TApiMoveStep::TApiMoveStep(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiMoveStep)

TApiSetStepFilters::TApiSetStepFilters(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppUpper});
  AddParameter("FILTER", pkString, {ppUpper});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetStepFilters)

TApiSetStepVisual::TApiSetStepVisual(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("GROUP", pkString, {ppBrackets});
  AddParameter("GROUPINFOS", pkString);
  AddParameter("ITEM", pkString, {ppBrackets});
  AddParameter("ITEMCOLOR", pkString);
  AddParameter("ITEMID", pkString);
  AddParameter("ITEMINPUT", pkString);
  AddParameter("ITEMX", pkInteger);
  AddParameter("ITEMY", pkInteger);
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetStepVisual)

TApiShowStep::TApiShowStep(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowStep)

TApiShowStepFilters::TApiShowStepFilters(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowStepFilters)

TApiShowStepVisual::TApiShowStepVisual(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowStepVisual)

TApiShowSteps::TApiShowSteps(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowSteps)

}  // namespace zelq::commands
