/*
 * Connects the calculation command words to the calculation list of the session's database. A row
 * in CalculationCommands declares a word's lock, its conditions and its parameters, and names the
 * factory for its handler class. The handler's Body, made by one macro for all words, fetches the
 * list and passes the command itself to a single method of it. No calculation logic lives here, so
 * a new word needs a handler class, a body line and a row that agree with each other.
 */
#include "ApiCalculation.h"

#include "zelq/formulas/CalculationList.h"

namespace zelq::commands {

// Defines the Body of the handler class Name, which must already be declared. When
// SessionCalculationList gives null, the method is not called and Body adds nothing to the answer.
// The cast to void lets one macro serve methods that return a value as well as those that return
// nothing.
#define ZELQ_CALCULATION_BODY(Name, Method)                                                                      \
  void Name::Body() {                                                                                            \
    if (auto* calculations = ::zelq::formulas::SessionCalculationList(*this)) (void)calculations->Method(*this); \
  }

// This line becomes TApiCopyCalculation::Body, which calls CopyCalculation(*this) on the list.
// Each use expands to a whole function definition, so no semicolon follows. The compiler does not
// notice a class paired with the wrong method as long as that method exists and accepts the
// command.
ZELQ_CALCULATION_BODY(TApiCopyCalculation, CopyCalculation)
ZELQ_CALCULATION_BODY(TApiCreateCalculation, CreateCalculation)
ZELQ_CALCULATION_BODY(TApiDeleteCalculation, DeleteCalculation)
ZELQ_CALCULATION_BODY(TApiEditCalculation, EditCalculation)
ZELQ_CALCULATION_BODY(TApiRunCalculation, RunCalculation)
ZELQ_CALCULATION_BODY(TApiSetCalculationDimensions, SetCalculationDimensions)
ZELQ_CALCULATION_BODY(TApiSetCalculationRolePermission, SetCalculationRolePermission)
ZELQ_CALCULATION_BODY(TApiSetCalculationUserPermission, SetCalculationUserPermission)
ZELQ_CALCULATION_BODY(TApiShowCalculation, ShowCalculation)
ZELQ_CALCULATION_BODY(TApiShowCalculationDimensions, ShowCalculationDimensions)
ZELQ_CALCULATION_BODY(TApiShowCalculationRolePermissions, ShowCalculationRolePermissions)
ZELQ_CALCULATION_BODY(TApiShowCalculationUserPermissions, ShowCalculationUserPermissions)
ZELQ_CALCULATION_BODY(TApiShowCalculations, ShowCalculations)

// The calculation words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> CalculationCommands() {
  // Words that change or run something take dlWrite with ckWrite, the SHOW words dlRead with
  // ckRead; a row must match what its method does to the list. cnAdmin is absent from RUN
  // CALCULATION, SHOW CALCULATION, SHOW CALCULATION DIMENSIONS and SHOW CALCULATIONS, so these
  // rows do not ask for an administrator. Parameters that look up an existing item carry ppUpper,
  // while new names (COPY, NAME and the one in CREATE) do not, which keeps their spelling.
  // Parameters without ppUnique may be repeated, such as CALCULATION in DELETE CALCULATION.
  return {
      {"COPY CALCULATION", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCopyCalculation>},
      {"CREATE CALCULATION", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique}}, Captions()},
       &MakeCommand<TApiCreateCalculation>},
      {"DELETE CALCULATION", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteCalculation>},
      {"EDIT CALCULATION", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, Captions(),
        {"NAME", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiEditCalculation>},
      {"RUN CALCULATION", "Calculation", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FILTER", pkString, {ppUpper}}},
       &MakeCommand<TApiRunCalculation>},
      {"SET CALCULATION DIMENSIONS", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"DIMENSION", pkString, {ppUpper}}},
       &MakeCommand<TApiSetCalculationDimensions>},
      {"SET CALCULATION ROLE PERMISSION", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppNeeded, ppUpper}},
        {"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetCalculationRolePermission>},
      {"SET CALCULATION USER PERMISSION", "Calculation", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppNeeded, ppUpper}},
        {"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetCalculationUserPermission>},
      {"SHOW CALCULATION", "Calculation", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowCalculation>},
      {"SHOW CALCULATION DIMENSIONS", "Calculation", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCULATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowCalculationDimensions>},
      {"SHOW CALCULATION ROLE PERMISSIONS", "Calculation", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowCalculationRolePermissions>},
      {"SHOW CALCULATION USER PERMISSIONS", "Calculation", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowCalculationUserPermissions>},
      {"SHOW CALCULATIONS", "Calculation", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowCalculations>},
  };
}

}  // namespace zelq::commands
