#include "ApiDimension.h"

namespace zelq::commands {

TApiCleanDimension::TApiCleanDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiCleanDimension)

TApiClearDimension::TApiClearDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiClearDimension)

TApiCreateDimension::TApiCreateDimension(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("CAPTIONTEXT1", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT2", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT3", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT4", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT5", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT6", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT7", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT8", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT9", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT10", pkString, {ppBrackets, ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("STANDARDATTRIBUTE", pkString);
}

ZELQ_PENDING_RUN(TApiCreateDimension)

TApiCreateDimensions::TApiCreateDimensions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded});
  AddParameter("EDIT", pkBoolean, {ppUnique});
}

ZELQ_PENDING_RUN(TApiCreateDimensions)

TApiDeleteDimension::TApiDeleteDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiDeleteDimension)

TApiEditDimension::TApiEditDimension(TCommandFormat iFormat) : TCommand(iFormat) {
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
  AddParameter("CAPTIONTEXT1", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT2", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT3", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT4", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT5", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT6", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT7", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT8", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT9", pkString, {ppBrackets, ppUnique});
  AddParameter("CAPTIONTEXT10", pkString, {ppBrackets, ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("NAME", pkString, {ppBrackets, ppUnique});
  AddParameter("STANDARDATTRIBUTE", pkString);
}

ZELQ_PENDING_RUN(TApiEditDimension)

TApiExportDimension::TApiExportDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ATTRIBUTE", pkBoolean, {ppUnique});
  AddParameter("BRACKETS", pkBoolean, {ppUnique});
  AddParameter("CAPTION1", pkBoolean, {ppUnique});
  AddParameter("CAPTION2", pkBoolean, {ppUnique});
  AddParameter("CAPTION3", pkBoolean, {ppUnique});
  AddParameter("CAPTION4", pkBoolean, {ppUnique});
  AddParameter("CAPTION5", pkBoolean, {ppUnique});
  AddParameter("CAPTION6", pkBoolean, {ppUnique});
  AddParameter("CAPTION7", pkBoolean, {ppUnique});
  AddParameter("CAPTION8", pkBoolean, {ppUnique});
  AddParameter("CAPTION9", pkBoolean, {ppUnique});
  AddParameter("CAPTION10", pkBoolean, {ppUnique});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADER", pkBoolean, {ppUnique});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("STARTRECORD", pkInteger, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiExportDimension)

TApiImportDimension::TApiImportDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ADJUST", pkBoolean, {ppUnique});
  AddParameter("ATTRIBUTE", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION1", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION2", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION3", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION4", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION5", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION6", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION7", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION8", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION9", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CAPTION10", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CLEAR", pkBoolean, {ppUnique});
  AddParameter("CODING", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("CONTAINS", pkString, {ppUnique, ppUpper});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("EMPTYITEM", pkString, {ppBrackets, ppUnique});
  AddParameter("FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper});
  AddParameter("FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique});
  AddParameter("HEADERS", pkInteger, {ppUnique});
  AddParameter("ITEM", pkString, {ppBrackets, ppNeeded, ppUnique});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("QUOTED", pkBoolean, {ppUnique});
  AddParameter("REPLACE", pkString);
  AddParameter("SKIP", pkString, {ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiImportDimension)

TApiSetDimensionRolePermission::TApiSetDimensionRolePermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetDimensionRolePermission)

TApiSetDimensionUserPermission::TApiSetDimensionUserPermission(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckWrite);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppNeeded, ppUpper});
  AddParameter("PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiSetDimensionUserPermission)

TApiShowDimension::TApiShowDimension(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDimension)

TApiShowDimensionRolePermissions::TApiShowDimensionRolePermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("ROLE", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDimensionRolePermissions)

TApiShowDimensionTables::TApiShowDimensionTables(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("BRACKETS", pkBoolean, {ppUnique});
  AddParameter("DIMENSION", pkString, {ppUpper});
  AddParameter("NULLS", pkBoolean, {ppUnique});
  AddParameter("TABLE", pkString, {ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDimensionTables)

TApiShowDimensionUserPermissions::TApiShowDimensionUserPermissions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnAdmin, cnDatabase, cnUID});
  AddParameter("USER", pkString, {ppNeeded, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDimensionUserPermissions)

TApiShowDimensions::TApiShowDimensions(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlRead);
  SetKind(ckRead);
  SetNeeded({cnDatabase, cnUID});
  AddParameter("FIND", pkString, {ppUnique, ppUpper});
  AddParameter("MAXRECORDS", pkInteger, {ppUnique});
  AddParameter("FILTER", pkString, {ppObsolete, ppUnique, ppUpper});
}

ZELQ_PENDING_RUN(TApiShowDimensions)

}  // namespace zelq::commands
