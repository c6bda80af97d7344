#include "ApiDimension.h"

namespace zelq::commands {

ZELQ_DIMENSION_BODY(TApiCleanDimension, CleanDimension)
ZELQ_DIMENSION_BODY(TApiClearDimension, ClearDimension)
ZELQ_DIMENSION_BODY(TApiCreateDimension, CreateDimension)
ZELQ_DIMENSION_BODY(TApiCreateDimensions, CreateDimensions)
ZELQ_DIMENSION_BODY(TApiDeleteDimension, DeleteDimension)
ZELQ_DIMENSION_BODY(TApiEditDimension, EditDimension)
ZELQ_DIMENSION_BODY(TApiExportDimension, ExportDimension)
ZELQ_DIMENSION_BODY(TApiImportDimension, ImportDimension)
ZELQ_DIMENSION_BODY(TApiSetDimensionRolePermission, SetDimensionRolePermission)
ZELQ_DIMENSION_BODY(TApiSetDimensionUserPermission, SetDimensionUserPermission)
ZELQ_DIMENSION_BODY(TApiShowDimension, ShowDimension)
ZELQ_DIMENSION_BODY(TApiShowDimensionRolePermissions, ShowDimensionRolePermissions)
ZELQ_DIMENSION_BODY(TApiShowDimensionTables, ShowDimensionTables)
ZELQ_DIMENSION_BODY(TApiShowDimensionUserPermissions, ShowDimensionUserPermissions)
ZELQ_DIMENSION_BODY(TApiShowDimensions, ShowDimensions)

// The dimension words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> DimensionCommands() {
  return {
      {"CLEAN DIMENSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiCleanDimension>},
      {"CLEAR DIMENSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiClearDimension>},
      {"CREATE DIMENSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), CaptionTexts(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"STANDARDATTRIBUTE", pkString}},
       &MakeCommand<TApiCreateDimension>},
      {"CREATE DIMENSIONS", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded}}, {"EDIT", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiCreateDimensions>},
      {"DELETE DIMENSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteDimension>},
      {"EDIT DIMENSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), CaptionTexts(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppUnique}}, {"STANDARDATTRIBUTE", pkString}},
       &MakeCommand<TApiEditDimension>},
      {"EXPORT DIMENSION", "Dimension", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ATTRIBUTE", pkBoolean, {ppUnique}}, {"BRACKETS", pkBoolean, {ppUnique}}, CaptionChoices(),
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADER", pkBoolean, {ppUnique}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"QUOTED", pkBoolean, {ppUnique}},
        {"STARTRECORD", pkInteger, {ppUnique}}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiExportDimension>},
      {"IMPORT DIMENSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADJUST", pkBoolean, {ppUnique}}, {"ATTRIBUTE", pkString, {ppBrackets, ppUnique, ppUpper}}, UpperCaptions(),
        {"CLEAR", pkBoolean, {ppUnique}}, {"CODING", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"CONTAINS", pkString, {ppUnique, ppUpper}}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"EMPTYITEM", pkString, {ppBrackets, ppUnique}}, {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADERS", pkInteger, {ppUnique}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"QUOTED", pkBoolean, {ppUnique}}, {"REPLACE", pkString}, {"SKIP", pkString, {ppUnique, ppUpper}}},
       &MakeCommand<TApiImportDimension>},
      {"SET DIMENSION ROLE PERMISSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded, ppUpper}},
        {"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetDimensionRolePermission>},
      {"SET DIMENSION USER PERMISSION", "Dimension", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppNeeded, ppUpper}},
        {"PERMISSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetDimensionUserPermission>},
      {"SHOW DIMENSION", "Dimension", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDimension>},
      {"SHOW DIMENSION ROLE PERMISSIONS", "Dimension", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowDimensionRolePermissions>},
      {"SHOW DIMENSION TABLES", "Dimension", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"BRACKETS", pkBoolean, {ppUnique}}, {"DIMENSION", pkString, {ppUpper}}, {"NULLS", pkBoolean, {ppUnique}},
        {"TABLE", pkString, {ppUpper}}},
       &MakeCommand<TApiShowDimensionTables>},
      {"SHOW DIMENSION USER PERMISSIONS", "Dimension", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowDimensionUserPermissions>},
      {"SHOW DIMENSIONS", "Dimension", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDimensions>},
  };
}

}  // namespace zelq::commands
