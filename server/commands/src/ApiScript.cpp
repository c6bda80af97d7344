#include "ApiScript.h"

#include <string>

namespace zelq::commands {

TApiCheckScript::TApiCheckScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TEXT", pkText);
}

ZELQ_PENDING_RUN(TApiCheckScript)

TApiCopyScript::TApiCopyScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("COPY", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiCopyScript)

TApiCreateScript::TApiCreateScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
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
  AddParameter("DOUBLE", pkString);
  AddParameter("LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("STRING", pkString);
}

ZELQ_PENDING_RUN(TApiCreateScript)

TApiDeleteScript::TApiDeleteScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteScript)

TApiEditScript::TApiEditScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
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
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiEditScript)

TApiEditScriptFields::TApiEditScriptFields(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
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
  AddParameter("DOUBLE", pkString);
  AddParameter("LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("STRING", pkString);
}

ZELQ_PENDING_RUN(TApiEditScriptFields)

TApiGetScript::TApiGetScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiGetScript)

TApiRunScript::TApiRunScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckWrite);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  for (int i = 1; i <= 50; ++i) AddParameter("DOUBLEINPUT" + std::to_string(i), pkDouble, {ppUnique});
  for (int i = 1; i <= 50; ++i) AddParameter("STRINGINPUT" + std::to_string(i), pkString, {ppUnique});
}

ZELQ_PENDING_RUN(TApiRunScript)

TApiSetScript::TApiSetScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("TEXT", pkText);
}

ZELQ_PENDING_RUN(TApiSetScript)

TApiSetScriptRolePermission::TApiSetScriptRolePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SCRIPT", pkString, {ppNeeded, ppUpper});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetScriptRolePermission)

TApiSetScriptUserPermission::TApiSetScriptUserPermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("SCRIPT", pkString, {ppNeeded, ppUpper});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetScriptUserPermission)

TApiShowScript::TApiShowScript(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowScript)

TApiShowScriptCommands::TApiShowScriptCommands(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckRead);
  SetNeeded({cnUID});
  AddParameter("LANGUAGE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowScriptCommands)

TApiShowScriptFields::TApiShowScriptFields(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("SCRIPT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowScriptFields)

TApiShowScriptRolePermissions::TApiShowScriptRolePermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowScriptRolePermissions)

TApiShowScriptUserPermissions::TApiShowScriptUserPermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowScriptUserPermissions)

TApiShowScripts::TApiShowScripts(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowScripts)

}  // namespace zelq::commands
