#include "ApiScript.h"

#include <string>

namespace zelq::commands {

ZELQ_PENDING_BODY(TApiCheckScript)
ZELQ_PENDING_BODY(TApiCopyScript)
ZELQ_PENDING_BODY(TApiCreateScript)
ZELQ_PENDING_BODY(TApiDeleteScript)
ZELQ_PENDING_BODY(TApiEditScript)
ZELQ_PENDING_BODY(TApiEditScriptFields)
ZELQ_PENDING_BODY(TApiGetScript)
ZELQ_PENDING_BODY(TApiRunScript)
ZELQ_PENDING_BODY(TApiSetScript)
ZELQ_PENDING_BODY(TApiSetScriptRolePermission)
ZELQ_PENDING_BODY(TApiSetScriptUserPermission)
ZELQ_PENDING_BODY(TApiShowScript)
ZELQ_PENDING_BODY(TApiShowScriptCommands)
ZELQ_PENDING_BODY(TApiShowScriptFields)
ZELQ_PENDING_BODY(TApiShowScriptRolePermissions)
ZELQ_PENDING_BODY(TApiShowScriptUserPermissions)
ZELQ_PENDING_BODY(TApiShowScripts)

// The script words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> ScriptCommands() {
  return {
      {"CHECK SCRIPT", "Script", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TEXT", pkText}},
       &MakeCommand<TApiCheckScript>},
      {"COPY SCRIPT", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyScript>},
      {"CREATE SCRIPT", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DOUBLE", pkString}, {"LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"STRING", pkString}},
       &MakeCommand<TApiCreateScript>},
      {"DELETE SCRIPT", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteScript>},
      {"EDIT SCRIPT", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"NAME", pkString, {ppBrackets, ppUnique}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditScript>},
      {"EDIT SCRIPT FIELDS", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DOUBLE", pkString}, {"LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppUnique}}, {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STRING", pkString}},
       &MakeCommand<TApiEditScriptFields>},
      {"GET SCRIPT", "Script", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiGetScript>},
      {"RUN SCRIPT", "Script", kListed, dlNone, ckWrite, {cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, DoubleInputs(), StringInputs()},
       &MakeCommand<TApiRunScript>},
      {"SET SCRIPT", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TEXT", pkText}},
       &MakeCommand<TApiSetScript>},
      {"SET SCRIPT ROLE PERMISSION", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"SCRIPT", pkString, {ppNeeded, ppUpper}},
        {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetScriptRolePermission>},
      {"SET SCRIPT USER PERMISSION", "Script", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"SCRIPT", pkString, {ppNeeded, ppUpper}},
        {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetScriptUserPermission>},
      {"SHOW SCRIPT", "Script", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScript>},
      {"SHOW SCRIPT COMMANDS", "Script", kListed, dlNone, ckRead, {cnUID},
       {{"LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScriptCommands>},
      {"SHOW SCRIPT FIELDS", "Script", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScriptFields>},
      {"SHOW SCRIPT ROLE PERMISSIONS", "Script", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowScriptRolePermissions>},
      {"SHOW SCRIPT USER PERMISSIONS", "Script", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowScriptUserPermissions>},
      {"SHOW SCRIPTS", "Script", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScripts>},
  };
}

}  // namespace zelq::commands
