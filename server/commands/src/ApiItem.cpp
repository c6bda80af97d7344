/*
 * Declares the API commands that work on the items of a dimension and ties each one to its code. A
 * command has three parts that must agree: a class declared through ZELQ_COMMAND in ApiItem.h, a
 * body line here that pairs the class with a method name, and a row in ItemCommands that joins the
 * command text to MakeCommand for that class. The lock mode, the connection needs and the
 * parameter rules stand in the row as data, so they can change without touching a body. No state
 * is kept here: each call of ItemCommands builds a new vector.
 */
#include "ApiItem.h"

namespace zelq::commands {

// The first argument is the command class, the second the method name, which repeats the class
// name without its TApi prefix: TApiShowItem goes with ShowItem. Singular and plural commands are
// separate classes whose names differ by one letter, such as CreateItem and CreateItems or
// ShowItem and ShowItems, so both arguments need a look when a line is copied. A class gets one
// line only, because a second would define the same body again.
ZELQ_DIMENSION_BODY(TApiCreateItem, CreateItem)
ZELQ_DIMENSION_BODY(TApiCreateItems, CreateItems)
ZELQ_DIMENSION_BODY(TApiDeleteItem, DeleteItem)
ZELQ_DIMENSION_BODY(TApiEditItem, EditItem)
ZELQ_DIMENSION_BODY(TApiSetAttribute, SetAttribute)
ZELQ_DIMENSION_BODY(TApiSetItemRolePermission, SetItemRolePermission)
ZELQ_DIMENSION_BODY(TApiSetItemUserPermission, SetItemUserPermission)
ZELQ_DIMENSION_BODY(TApiShowActualItem, ShowActualItem)
ZELQ_DIMENSION_BODY(TApiShowItem, ShowItem)
ZELQ_DIMENSION_BODY(TApiShowItemRolePermissions, ShowItemRolePermissions)
ZELQ_DIMENSION_BODY(TApiShowItemTables, ShowItemTables)
ZELQ_DIMENSION_BODY(TApiShowItemUserPermissions, ShowItemUserPermissions)
ZELQ_DIMENSION_BODY(TApiShowItems, ShowItems)
ZELQ_DIMENSION_BODY(TApiShowOffsetItem, ShowOffsetItem)

// The item words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> ItemCommands() {
  // The fields of a row are positional, and MakeCommand at the end picks the class. Every
  // instantiation fits that field, so a row naming the wrong class still compiles and would run
  // another command. ITEM carries ppUpper where it names an existing item, as in EDIT ITEM, but
  // not in CREATE ITEM, and the new NAME of EDIT ITEM goes without it too. DELETE ITEM and SET
  // ATTRIBUTE leave ppUnique off ITEM, unlike SHOW ITEM. Creating, editing and plain showing do
  // not list cnAdmin; deleting, attributes, permissions and SHOW ITEM TABLES do. The obsolete
  // FILTER of SHOW ITEMS stands last, after the current parameters.
  return {
      {"CREATE ITEM", "Item", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ATTRIBUTE", pkString}, Captions(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiCreateItem>},
      {"CREATE ITEMS", "Item", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ADJUST", pkBoolean, {ppUnique}}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"EDIT", pkBoolean, {ppUnique}}, {"ITEM", pkString, {ppNeeded}}},
       &MakeCommand<TApiCreateItems>},
      {"DELETE ITEM", "Item", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"ITEM", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteItem>},
      {"EDIT ITEM", "Item", kListed, dlWrite, ckWrite, {cnDatabase, cnUID},
       {{"ATTRIBUTE", pkString}, Captions(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"NAME", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiEditItem>},
      {"SET ATTRIBUTE", "Item", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"ATTRIBUTE", pkString}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetAttribute>},
      {"SET ITEM ROLE PERMISSION", "Item", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"ITEM", pkString, {ppUpper}},
        {"TREE", pkString, {ppUpper}}, {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetItemRolePermission>},
      {"SET ITEM USER PERMISSION", "Item", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"ITEM", pkString, {ppUpper}},
        {"TREE", pkString, {ppUpper}}, {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiSetItemUserPermission>},
      {"SHOW ACTUAL ITEM", "Item", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"OFFSET", pkInteger, {ppUnique}}},
       &MakeCommand<TApiShowActualItem>},
      {"SHOW ITEM", "Item", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowItem>},
      {"SHOW ITEM ROLE PERMISSIONS", "Item", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUpper}}, {"ROLE", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowItemRolePermissions>},
      {"SHOW ITEM TABLES", "Item", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"BRACKETS", pkBoolean, {ppUnique}}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppUpper}}, {"NULLS", pkBoolean, {ppUnique}}, {"TABLE", pkString, {ppUpper}}},
       &MakeCommand<TApiShowItemTables>},
      {"SHOW ITEM USER PERMISSIONS", "Item", kListed, dlRead, ckRead, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUpper}}, {"USER", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiShowItemUserPermissions>},
      {"SHOW ITEMS", "Item", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FIND", pkString, {ppUnique, ppUpper}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"STARTRECORD", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowItems>},
      {"SHOW OFFSET ITEM", "Item", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"OFFSET", pkInteger, {ppNeeded, ppUnique}}},
       &MakeCommand<TApiShowOffsetItem>},
  };
}

}  // namespace zelq::commands
