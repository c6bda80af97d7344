/*
 * Defines the commands that maintain and show the subtables of a table, and the table of rows that
 * declares them. The work itself lies in the session's table list: a body hands its command over
 * to the method of the same purpose there. A row ties the words of a request to its rights, its
 * parameters and the factory that makes the command object.
 */
#include "ApiSubtable.h"
#include "ApiTable.h"

namespace zelq::commands {

// These are table list methods, hence the macro from ApiTable.h. When SessionTableList gives null,
// the method is skipped and Body still goes on to failures.Report(). The second argument is a bare
// method name taking the command itself, so a wrong but existing method would compile unnoticed.
ZELQ_TABLE_BODY(TApiClearSubtable, ClearSubtable)
ZELQ_TABLE_BODY(TApiCopySubtable, CopySubtable)
ZELQ_TABLE_BODY(TApiCreateSubtable, CreateSubtable)
ZELQ_TABLE_BODY(TApiDeleteSubtable, DeleteSubtable)
ZELQ_TABLE_BODY(TApiEditSubtable, EditSubtable)
ZELQ_TABLE_BODY(TApiSetSubtableItems, SetSubtableItems)
ZELQ_TABLE_BODY(TApiShowSubtable, ShowSubtable)
ZELQ_TABLE_BODY(TApiShowSubtableItems, ShowSubtableItems)
ZELQ_TABLE_BODY(TApiShowSubtables, ShowSubtables)

// The subtable words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> SubtableCommands() {
  // TABLE is needed in each row, as a subtable is addressed through its table. The write rows ask
  // for cnAdmin, the SHOW rows do not. CLEAR and DELETE leave ppUnique off SUBTABLE but keep it on
  // TABLE. New names, such as COPY, NAME and the SUBTABLE of CREATE, go without ppUpper; SET
  // SUBTABLE ITEMS leaves it off SUBTABLE and TABLE too. The obsolete FILTER stands last, out of
  // the alphabetical order.
  return {
      {"CLEAR SUBTABLE", "Subtable", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"SUBTABLE", pkString, {ppNeeded, ppUpper}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiClearSubtable>},
      {"COPY SUBTABLE", "Subtable", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopySubtable>},
      {"CREATE SUBTABLE", "Subtable", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCreateSubtable>},
      {"DELETE SUBTABLE", "Subtable", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"SUBTABLE", pkString, {ppNeeded, ppUpper}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiDeleteSubtable>},
      {"EDIT SUBTABLE", "Subtable", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"NAME", pkString, {ppBrackets, ppUnique}},
        {"SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditSubtable>},
      {"SET SUBTABLE ITEMS", "Subtable", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CREATE", pkBoolean, {ppUnique}}, {"ITEM", pkString, {ppUpper}},
        {"SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"TREE", pkString, {ppUpper}}},
       &MakeCommand<TApiSetSubtableItems>},
      {"SHOW SUBTABLE", "Subtable", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSubtable>},
      {"SHOW SUBTABLE ITEMS", "Subtable", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"SUBTABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSubtableItems>},
      {"SHOW SUBTABLES", "Subtable", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSubtables>},
  };
}

}  // namespace zelq::commands
