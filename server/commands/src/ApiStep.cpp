/*
 * Sends the commands for the steps of a calculation to the calculation list of the session and
 * declares their rows. There is no separate list of steps: the request goes to the list of
 * calculations, which is why every row needs a CALCULATION parameter, and all but SHOW STEPS also
 * need a STEP. The body fetches the list for each command and keeps no pointer to it.
 */
#include "ApiStep.h"

#include "zelq/formulas/CalculationList.h"

namespace zelq::commands {

// ZELQ_STEP_BODY(TApiMoveStep, MoveStep) becomes TApiMoveStep::Body, which calls
// calculations->MoveStep(*this). The method reads its parameters from the command, since nothing
// else is passed. If the session has no calculation list, the body ends without a message of its
// own. The backslashes must stay the last character of their lines, or the macro ends early.
#define ZELQ_STEP_BODY(Name, Method)                                                                       \
  void Name::Body() {                                                                                      \
    if (auto* calculations = ::zelq::formulas::SessionCalculationList(*this)) calculations->Method(*this); \
  }

// These lines and the rows in StepCommands must cover the same classes. In the rows, STEP has no
// ppUpper in CREATE STEP, nor do COPY in COPY STEP and NAME in EDIT STEP, while an existing step
// is named with ppUpper. TABLE is needed in CREATE STEP but optional in EDIT STEP. SET STEP VISUAL
// leaves ppUnique off its GROUP and ITEM parameters and keeps it on CALCULATION and STEP. Only
// SHOW STEP and SHOW STEPS do without cnAdmin; showing filters or the visual lists it, although
// these rows just read.
ZELQ_STEP_BODY(TApiCopyStep, CopyStep)
ZELQ_STEP_BODY(TApiCreateStep, CreateStep)
ZELQ_STEP_BODY(TApiDeleteStep, DeleteStep)
ZELQ_STEP_BODY(TApiEditStep, EditStep)
ZELQ_STEP_BODY(TApiMoveStep, MoveStep)
ZELQ_STEP_BODY(TApiSetStepFilters, SetStepFilters)
ZELQ_STEP_BODY(TApiSetStepVisual, SetStepVisual)
ZELQ_STEP_BODY(TApiShowStep, ShowStep)
ZELQ_STEP_BODY(TApiShowStepFilters, ShowStepFilters)
ZELQ_STEP_BODY(TApiShowStepVisual, ShowStepVisual)
ZELQ_STEP_BODY(TApiShowSteps, ShowSteps)

// The step words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> StepCommands() {
  // clang-format off
  return {
      {"COPY STEP", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyStep>},
      {"CREATE STEP", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, Captions(),
        {"CREATERECORDS", pkBoolean, {ppUnique}}, {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCreateStep>},
      {"DELETE STEP", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"STEP", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteStep>},
      {"EDIT STEP", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, Captions(),
        {"CREATERECORDS", pkBoolean, {ppUnique}}, {"NAME", pkString, {ppBrackets, ppUnique}},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditStep>},
      {"MOVE STEP", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"DIRECTION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiMoveStep>},
      {"SET STEP FILTERS", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"DIMENSION", pkString, {ppUpper}},
        {"FILTER", pkString, {ppUpper}}, {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiSetStepFilters>},
      {"SET STEP VISUAL", "Step", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"GROUP", pkString, {ppBrackets}},
        {"GROUPINFOS", pkString}, {"ITEM", pkString, {ppBrackets}}, {"ITEMCOLOR", pkString}, {"ITEMID", pkString},
        {"ITEMINPUT", pkString}, {"ITEMX", pkInteger}, {"ITEMY", pkInteger},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiSetStepVisual>},
      {"SHOW STEP", "Step", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowStep>},
      {"SHOW STEP FILTERS", "Step", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowStepFilters>},
      {"SHOW STEP VISUAL", "Step", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STEP", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowStepVisual>},
      {"SHOW STEPS", "Step", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSteps>},
  };
  // clang-format on
}

}  // namespace zelq::commands
