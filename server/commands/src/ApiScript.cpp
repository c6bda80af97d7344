/*
 * Ties the commands for stored scripts to the code that carries them out and declares their rows.
 * Most bodies fetch the script list of the session and call one method on it with the command as
 * the request, relying on the lock named in the row. Two commands leave this path: running a
 * script and showing the script functions go to free functions, and their rows carry dlNone. Body
 * and row therefore belong together: moving a command from one path to the other also means
 * choosing its lock mode again. Nothing is kept here between commands.
 */
#include "ApiScript.h"

#include <string>

#include "ScriptRun.h"
#include "zelq/commands/Script.h"

namespace zelq::commands {

// Each word hands its request to the database's script list, under the lock its row takes.
#define ZELQ_SCRIPT_BODY(Name, Operation)                                     \
  void Name::Body() {                                                         \
    if (TScriptList* list = SessionScriptList(*this)) list->Operation(*this); \
  }

// TApiGetScript with GetScript becomes TApiGetScript::Body, which calls list->GetScript(*this);
// with a null list it does nothing and writes no message itself. The rows of these commands use
// dlRead for checking, getting and showing, and dlWrite for the rest. CHECK SCRIPT takes a TEXT
// like SET SCRIPT, yet has only the read lock, so its method must not change the list. A new
// operation needs its class in ApiScript.h, a line here and a row in ScriptCommands, with the
// class, the MakeCommand argument and the ue value all naming the same command.
ZELQ_SCRIPT_BODY(TApiCheckScript, CheckScript)
ZELQ_SCRIPT_BODY(TApiCopyScript, CopyScript)
ZELQ_SCRIPT_BODY(TApiCreateScript, CreateScript)
ZELQ_SCRIPT_BODY(TApiDeleteScript, DeleteScript)
ZELQ_SCRIPT_BODY(TApiEditScript, EditScript)
ZELQ_SCRIPT_BODY(TApiEditScriptFields, EditScriptFields)
ZELQ_SCRIPT_BODY(TApiGetScript, GetScript)
ZELQ_SCRIPT_BODY(TApiSetScript, SetScript)
ZELQ_SCRIPT_BODY(TApiSetScriptRolePermission, SetScriptRolePermission)
ZELQ_SCRIPT_BODY(TApiSetScriptUserPermission, SetScriptUserPermission)
ZELQ_SCRIPT_BODY(TApiShowScript, ShowScript)
ZELQ_SCRIPT_BODY(TApiShowScriptFields, ShowScriptFields)
ZELQ_SCRIPT_BODY(TApiShowScriptRolePermissions, ShowScriptRolePermissions)
ZELQ_SCRIPT_BODY(TApiShowScriptUserPermissions, ShowScriptUserPermissions)
ZELQ_SCRIPT_BODY(TApiShowScripts, ShowScripts)

// RUN SCRIPT takes no lock of its row: it reads the script under the read lock and runs
// without it, so the commands its script sends take their own.
void TApiRunScript::Body() { RunStoredScript(*this); }
// Does not ask for a script list, which fits its row: that lists cnUID alone, without cnDatabase,
// so the command can be used with no database chosen, and dlNone because it touches no stored
// script. Its one parameter, LANGUAGE, is needed. In the rows below, SCRIPT has no ppUpper in
// CREATE SCRIPT, nor do COPY in COPY SCRIPT and NAME in the two EDIT rows, while parameters that
// name an existing script have it. RUN SCRIPT, SHOW SCRIPT, SHOW SCRIPT FIELDS and SHOW SCRIPTS do
// not list cnAdmin, but GET SCRIPT does.
void TApiShowScriptCommands::Body() { ShowScriptCommands(*this); }

// The script words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> ScriptCommands() {
  // clang-format off: one row a word reads better than the formatter's one field a line.
  return {
      {"CHECK SCRIPT",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TEXT", pkText}},
       &MakeCommand<TApiCheckScript>,
       ueCheckScript},
      {"COPY SCRIPT",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyScript>,
       ueCopyScript},
      {"CREATE SCRIPT",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {Captions(),
        {"DOUBLE", pkString},
        {"LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"STRING", pkString}},
       &MakeCommand<TApiCreateScript>,
       ueCreateScript},
      {"DELETE SCRIPT",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteScript>,
       ueDeleteScript},
      {"EDIT SCRIPT",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {Captions(),
        {"NAME", pkString, {ppBrackets, ppUnique}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditScript>,
       ueEditScript},
      {"EDIT SCRIPT FIELDS",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {Captions(),
        {"DOUBLE", pkString},
        {"LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppUnique}},
        {"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"STRING", pkString}},
       &MakeCommand<TApiEditScriptFields>,
       ueEditScriptFields},
      {"GET SCRIPT",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiGetScript>,
       ueGetScript},
      {"RUN SCRIPT",
       "Script",
       kListed,
       dlNone,
       ckWrite,
       {cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, DoubleInputs(), StringInputs()},
       &MakeCommand<TApiRunScript>,
       ueRunScript},
      {"SET SCRIPT",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TEXT", pkText}},
       &MakeCommand<TApiSetScript>,
       ueSetScript},
      {"SET SCRIPT ROLE PERMISSION",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {{"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SCRIPT", pkString, {ppNeeded, ppUpper}},
        {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetScriptRolePermission>,
       ueSetScriptRolePermission},
      {"SET SCRIPT USER PERMISSION",
       "Script",
       kListed,
       dlWrite,
       ckWrite,
       {cnAdmin, cnDatabase, cnUID},
       {{"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SCRIPT", pkString, {ppNeeded, ppUpper}},
        {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetScriptUserPermission>,
       ueSetScriptUserPermission},
      {"SHOW SCRIPT",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScript>,
       ueShowScript},
      {"SHOW SCRIPT COMMANDS",
       "Script",
       kListed,
       dlNone,
       ckRead,
       {cnUID},
       {{"LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScriptCommands>,
       ueShowScriptCommands},
      {"SHOW SCRIPT FIELDS",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnDatabase, cnUID},
       {{"SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScriptFields>,
       ueShowScriptFields},
      {"SHOW SCRIPT ROLE PERMISSIONS",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowScriptRolePermissions>,
       ueShowScriptRolePermissions},
      {"SHOW SCRIPT USER PERMISSIONS",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowScriptUserPermissions>,
       ueShowScriptUserPermissions},
      {"SHOW SCRIPTS",
       "Script",
       kListed,
       dlRead,
       ckRead,
       {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}},
        {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowScripts>,
       ueShowScripts},
  };
  // clang-format on
}

}  // namespace zelq::commands
