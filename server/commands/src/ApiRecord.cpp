/*
 * Declares the commands that read and write table records, and gives each its body and its row.
 * Much of what sets these commands apart lies in the parameter lists of RecordCommands, where
 * shared groups such as Filters() and VisualItems() are put in by helper calls and the rest is
 * spelled out. The lock mode in a row has to fit what the command does to the records: CONSOLIDATE
 * RECORDS, SHOW DIMENSION RECORDS and SHOW RECORDS are declared with dlRead and ckRead, all other
 * rows with dlWrite and ckWrite. The file holds no state, and each call of RecordCommands returns
 * a fresh vector.
 */
#include "ApiRecord.h"
#include "ApiTable.h"

namespace zelq::commands {

// Two macros are mixed in this list. ZELQ_TABLE_BODY takes the class and a method name, and the
// method repeats the class name without TApi, so TApiSetRecord goes with SetRecord.
// ZELQ_PENDING_BODY takes the class alone and names no method. The macro used here is not visible
// in the row of the command, as the rows look alike for both. SetRecord and SetRecords, and
// UpdateRecords and UpdateRecordsCount, are separate commands with their own rows, so keep class,
// method and row together when one of them changes.
ZELQ_PENDING_BODY(TApiChangeRecords)
ZELQ_TABLE_BODY(TApiConsolidateRecords, ConsolidateRecords)
ZELQ_PENDING_BODY(TApiCopyRecords)
ZELQ_PENDING_BODY(TApiCreateRecords)
ZELQ_PENDING_BODY(TApiDeleteRecords)
ZELQ_PENDING_BODY(TApiRefreshRecords)
ZELQ_TABLE_BODY(TApiSetRecord, SetRecord)
ZELQ_TABLE_BODY(TApiSetRecords, SetRecords)
ZELQ_PENDING_BODY(TApiSetTreeRecords)
ZELQ_TABLE_BODY(TApiShowDimensionRecords, ShowDimensionRecords)
ZELQ_TABLE_BODY(TApiShowRecords, ShowRecords)
ZELQ_PENDING_BODY(TApiUpdateRecords)
ZELQ_TABLE_BODY(TApiUpdateRecordsCount, UpdateRecordsCount)

// The record words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> RecordCommands() {
  // TABLE is needed in every row except COPY RECORDS, which takes SOURCE and DESTINATION instead;
  // SUBTABLE is optional wherever it occurs. CREATE RECORDS lists its four filter parameters by
  // hand rather than through Filters(), so a change to that helper does not reach it. UPDATE
  // RECORDS takes the parameters of REFRESH RECORDS plus VisualItems(). MAXRECORDS is a
  // pkInteger64 in the two SHOW rows but a pkInteger in CONSOLIDATE RECORDS, so the kinds should
  // not be copied blindly between rows. Only UPDATE RECORDS COUNT lists cnAdmin. The obsolete
  // SCRIPTLANGUAGE comes last in its rows.
  return {
      {"CHANGE RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"CHANGE", pkString, {ppNeeded, ppUpper}},
        {"DATEOFFSET", pkInteger, {ppUnique}}, {"FACTOR", pkString}, Filters(),
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"VALUE", pkString}},
       &MakeCommand<TApiChangeRecords>},
      {"CONSOLIDATE RECORDS", "Record", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCDOUBLE", pkString}, {"CALCSTRING", pkString}, {"COUNT", pkString}, {"COUNTITEMS", pkString},
        {"DIMENSION", pkString}, Filters(), {"GROUPCOUNT", pkString}, {"GROUPCOUNTITEMS", pkString},
        {"GROUPMAX", pkString}, {"GROUPMIN", pkString}, {"GROUPSTOFILTERS", pkBoolean, {ppUnique}},
        {"GROUPSUM", pkString}, {"MAX", pkString}, {"MAXRECORDS", pkInteger, {ppUnique}}, {"MIN", pkString},
        {"NULLS", pkBoolean, {ppUnique}}, {"SORT", pkString}, {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"SUM", pkString}, {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"THREADS", pkBoolean, {ppUnique}}, VisualItems(), {"SCRIPTLANGUAGE", pkString, {ppObsolete}}},
       &MakeCommand<TApiConsolidateRecords>},
      {"COPY RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"COUNT", pkString}, {"DATEOFFSET", pkInteger, {ppUnique}},
        {"DESTINATION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"DIMENSION", pkString},
        {"FACTOR", pkString}, Filters(), {"MAX", pkString}, {"MIN", pkString},
        {"SOURCE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"SUM", pkString}, {"TARGET", pkString},
        {"THREADS", pkBoolean, {ppUnique}}},
       &MakeCommand<TApiCopyRecords>},
      {"CREATE RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"DISTRIBUTION", pkString}, {"FACTOR", pkString},
        {"FILTER", pkString, {ppUpper}}, {"FILTERATTRIBUTE", pkString, {ppUpper}}, {"FILTERRANGE", pkString, {ppUpper}},
        {"FILTERTREE", pkString, {ppUpper}}, {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TARGET", pkString}, {"VALUE", pkString},
        VisualItems()},
       &MakeCommand<TApiCreateRecords>},
      {"DELETE RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {Filters(), {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiDeleteRecords>},
      {"REFRESH RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"COPY", pkString}, {"DISTRIBUTION", pkString}, {"FACTOR", pkString}, Filters(),
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TARGET", pkString}, {"VALUE", pkString}},
       &MakeCommand<TApiRefreshRecords>},
      {"SET RECORD", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"DATEOFFSET", pkInteger, {ppUnique}}, {"ITEM", pkString, {ppNeeded, ppUpper}},
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"VALUE", pkString}},
       &MakeCommand<TApiSetRecord>},
      {"SET RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"RECORD", pkString}, {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiSetRecords>},
      {"SET TREE RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"CREATE", pkBoolean, {ppUnique}}, {"DATEOFFSET", pkInteger, {ppUnique}},
        {"DISTRIBUTION", pkString}, {"FACTOR", pkString}, {"ITEM", pkString, {ppNeeded, ppUpper}},
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TARGET", pkString}, {"VALUE", pkString}},
       &MakeCommand<TApiSetTreeRecords>},
      {"SHOW DIMENSION RECORDS", "Record", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FILTER", pkString, {ppUpper}},
        {"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger64, {ppUnique}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowDimensionRecords>},
      {"SHOW RECORDS", "Record", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"CALCDOUBLE", pkString}, {"CALCSTRING", pkString}, {"DIMENSION", pkString}, {"FIELD", pkString}, Filters(),
        {"MAXRECORDS", pkInteger64, {ppUnique}}, {"NULLS", pkBoolean, {ppUnique}},
        {"STARTRECORD", pkInteger64, {ppUnique}}, {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, VisualItems(),
        {"SCRIPTLANGUAGE", pkString, {ppObsolete}}},
       &MakeCommand<TApiShowRecords>},
      {"UPDATE RECORDS", "Record", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADD", pkBoolean, {ppUnique}}, {"COPY", pkString}, {"DISTRIBUTION", pkString}, {"FACTOR", pkString}, Filters(),
        {"SUBTABLE", pkString, {ppBrackets, ppUnique, ppUpper}},
        {"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"TARGET", pkString}, {"VALUE", pkString},
        VisualItems()},
       &MakeCommand<TApiUpdateRecords>},
      {"UPDATE RECORDS COUNT", "Record", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUpper}}},
       &MakeCommand<TApiUpdateRecordsCount>},
  };
}

}  // namespace zelq::commands
