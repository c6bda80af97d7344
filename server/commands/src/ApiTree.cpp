/*
 * Defines the commands for trees: their upkeep, their items, import and export, and the
 * consolidation of a table along a tree. Two kinds of body meet here, which is why both
 * ApiDimension.h and ApiTable.h are included. Keeping and showing a tree is bound through the
 * dimension macro, while consolidation goes to the session's table list, as it works on the data
 * of a table. TreeCommands declares both kinds side by side under the group "Tree", so the
 * difference does not show in the rows' form, only in the parameters they need.
 */
#include "ApiTree.h"

#include "ApiDimension.h"
#include "ApiTable.h"

namespace zelq::commands {

// CONSOLIDATE TREE is the exception among these lines: ConsolidateTree is a method of the table
// list, so its class takes ZELQ_TABLE_BODY and with it the sink that reports link failures after
// the call. Its row matches this choice, as it needs TABLE and has no DIMENSION word. When adding
// a command, pick the macro by the list that owns the method, not by the word TREE in its name;
// the table macro looks the method up on the table list, and a name unknown there does not
// compile.
ZELQ_DIMENSION_BODY(TApiClearTree, ClearTree)
ZELQ_TABLE_BODY(TApiConsolidateTree, ConsolidateTree)
ZELQ_DIMENSION_BODY(TApiCopyTree, CopyTree)
ZELQ_DIMENSION_BODY(TApiCreateTree, CreateTree)
ZELQ_DIMENSION_BODY(TApiDeleteTree, DeleteTree)
ZELQ_DIMENSION_BODY(TApiEditTree, EditTree)
ZELQ_DIMENSION_BODY(TApiExportTree, ExportTree)
ZELQ_DIMENSION_BODY(TApiImportTree, ImportTree)
ZELQ_DIMENSION_BODY(TApiSetTreeItems, SetTreeItems)
ZELQ_DIMENSION_BODY(TApiShowTree, ShowTree)
ZELQ_DIMENSION_BODY(TApiShowTreeItems, ShowTreeItems)
ZELQ_DIMENSION_BODY(TApiShowTreeSumItems, ShowTreeSumItems)
ZELQ_DIMENSION_BODY(TApiShowTrees, ShowTrees)

// The tree words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> TreeCommands() {
  // The same word can differ in kind between rows: ATTRIBUTE, FACTOR and INVISIBLE are pkBoolean
  // switches in EXPORT TREE but pkString values in IMPORT TREE. IMPORT TREE needs ITEM, KIND and
  // PARENT besides DIMENSION, FILE and TREE. SET TREE ITEMS takes ITEM and SUM as pkText, where
  // SET SUBTREE ITEMS has pkString with ppUpper. Calls such as Filters(), VisualItems() and
  // CaptionChoices() put shared parameters in the place where they stand. EXPORT TREE asks for
  // cnAdmin though it only reads; CONSOLIDATE TREE does not. The obsolete SCRIPTLANGUAGE and
  // FILTER close their lists.
  return {
      {"CLEAR TREE", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TREE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiClearTree>},
      {"CONSOLIDATE TREE", "Tree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCDOUBLE", pkString}, {"CALCSTRING", pkString}, {"COUNT", pkString}, {"COUNTITEMS", pkString}, Filters(),
        {"FORMAT", pkString, {ppBrackets}}, {"GROUPCOUNT", pkString}, {"GROUPCOUNTITEMS", pkString},
        {"GROUPMAX", pkString}, {"GROUPMIN", pkString}, {"GROUPSTOFILTERS", pkBoolean, {ppUnique}},
        {"GROUPSUM", pkString}, {"INVISIBLES", pkBoolean, {ppUnique}}, {"LEVEL", pkInteger, {ppUnique}},
        {"MAX", pkString}, {"MIN", pkString}, {"NULLS", pkBoolean, {ppUnique}},
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}}, {"SUBTREE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"SUBTREEEXPAND", pkBoolean, {ppUnique}}, {"SUM", pkString}, {"SUMSONLY", pkBoolean, {ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"THREADS", pkBoolean, {ppUnique}},
        {"TREE", pkString, {ppNeeded, ppUnique, ppUpper}}, VisualItems(), {"SCRIPTLANGUAGE", pkString, {ppObsolete}}},
       &MakeCommand<TApiConsolidateTree>},
      {"COPY TREE", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopyTree>},
      {"CREATE TREE", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADDNEWITEMS", pkBoolean, {ppUnique}}, Captions(),
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCreateTree>},
      {"DELETE TREE", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TREE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteTree>},
      {"EDIT TREE", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADDNEWITEMS", pkBoolean, {ppUnique}}, Captions(),
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"NAME", pkString, {ppBrackets, ppUnique}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditTree>},
      {"EXPORT TREE", "Tree", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"ATTRIBUTE", pkBoolean, {ppUnique}}, {"BRACKETS", pkBoolean, {ppUnique}}, CaptionChoices(),
        {"DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FACTOR", pkBoolean, {ppUnique}},
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADER", pkBoolean, {ppUnique}},
        {"INVISIBLE", pkBoolean, {ppUnique}}, {"MAXRECORDS", pkInteger, {ppUnique}}, {"QUOTED", pkBoolean, {ppUnique}},
        {"TOP", pkString, {ppUnique}}, {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiExportTree>},
      {"IMPORT TREE", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ADJUST", pkBoolean, {ppUnique}}, {"ATTRIBUTE", pkString, {ppBrackets, ppUnique, ppUpper}}, UpperCaptions(),
        {"CODING", pkString, {ppBrackets, ppUnique, ppUpper}}, {"CONTAINS", pkString, {ppUnique, ppUpper}},
        {"CREATEITEMS", pkBoolean, {ppUnique}}, {"DECIMALSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"EDITITEMS", pkBoolean, {ppUnique}},
        {"FACTOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FIELDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"FILE", pkString, {ppBrackets, ppFile, ppNeeded, ppUnique}}, {"HEADERS", pkInteger, {ppUnique}},
        {"IGNOREERRORS", pkBoolean, {ppUnique}}, {"INVISIBLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"KIND", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"PARENT", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"QUOTED", pkBoolean, {ppUnique}},
        {"REPLACE", pkString}, {"SKIP", pkString, {ppUnique, ppUpper}},
        {"THOUSANDSEPARATOR", pkString, {ppBrackets, ppUnique, ppUpper}}, {"TOP", pkString, {ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiImportTree>},
      {"SET TREE ITEMS", "Tree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CREATE", pkBoolean, {ppUnique}}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"IGNOREERRORS", pkBoolean, {ppUnique}}, {"ITEM", pkText}, {"SUM", pkText},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiSetTreeItems>},
      {"SHOW TREE", "Tree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTree>},
      {"SHOW TREE ITEMS", "Tree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"INVISIBLES", pkBoolean, {ppUnique}},
        {"LEVEL", pkInteger, {ppUnique}}, {"SUMSONLY", pkBoolean, {ppUnique}},
        {"SUBTREE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTreeItems>},
      {"SHOW TREE SUM ITEMS", "Tree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SUM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTreeSumItems>},
      {"SHOW TREES", "Tree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FIND", pkString, {ppUnique, ppUpper}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowTrees>},
  };
}

}  // namespace zelq::commands
