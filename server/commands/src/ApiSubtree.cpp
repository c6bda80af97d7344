/*
 * Defines the commands that maintain and show subtrees, together with the rows that declare them.
 * Unlike the subtable commands, these are bound through the dimension macro, since a subtree
 * belongs to a tree and the tree to a dimension. The rows returned by SubtreeCommands carry the
 * factories through which the command objects are made, so a command needs both its body and its
 * row to be of use.
 */
#include "ApiSubtree.h"

#include "ApiDimension.h"

namespace zelq::commands {

// Each line pairs a command class from ApiSubtree.h with the method name that serves it. The class
// must be declared there first, as a member function cannot be defined for an undeclared class,
// and it may get only one body in the program, or the linker finds Body defined twice.
ZELQ_DIMENSION_BODY(TApiClearSubtree, ClearSubtree)
ZELQ_DIMENSION_BODY(TApiCopySubtree, CopySubtree)
ZELQ_DIMENSION_BODY(TApiCreateSubtree, CreateSubtree)
ZELQ_DIMENSION_BODY(TApiDeleteSubtree, DeleteSubtree)
ZELQ_DIMENSION_BODY(TApiEditSubtree, EditSubtree)
ZELQ_DIMENSION_BODY(TApiSetSubtreeItems, SetSubtreeItems)
ZELQ_DIMENSION_BODY(TApiShowSubtree, ShowSubtree)
ZELQ_DIMENSION_BODY(TApiShowSubtreeItems, ShowSubtreeItems)
ZELQ_DIMENSION_BODY(TApiShowSubtrees, ShowSubtrees)

// The subtree words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> SubtreeCommands() {
  // DIMENSION and TREE are needed in each row, because a subtree is found by way of both. SHOW
  // SUBTREES stops at these two and has no SUBTREE word, while the other rows need one. SET
  // SUBTREE ITEMS has ITEM and SUM as two separate optional words without ppUnique, and its
  // SUBTREE and TREE go without ppUpper although its DIMENSION has it. Keep these differences when
  // copying a row as a pattern for a new one.
  return {
      {"CLEAR SUBTREE", "Subtree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"SUBTREE", pkString, {ppNeeded, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiClearSubtree>},
      {"COPY SUBTREE", "Subtree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"COPY", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCopySubtree>},
      {"CREATE SUBTREE", "Subtree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiCreateSubtree>},
      {"DELETE SUBTREE", "Subtree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"SUBTREE", pkString, {ppNeeded, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiDeleteSubtree>},
      {"EDIT SUBTREE", "Subtree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppUnique}}, {"SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiEditSubtree>},
      {"SET SUBTREE ITEMS", "Subtree", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"CREATE", pkBoolean, {ppUnique}}, {"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"ITEM", pkString, {ppUpper}}, {"SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique}},
        {"SUM", pkString, {ppUpper}}, {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique}}},
       &MakeCommand<TApiSetSubtreeItems>},
      {"SHOW SUBTREE", "Subtree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSubtree>},
      {"SHOW SUBTREE ITEMS", "Subtree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"SUBTREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"SUMSONLY", pkBoolean, {ppUnique}},
        {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSubtreeItems>},
      {"SHOW SUBTREES", "Subtree", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"DIMENSION", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}, {"FIND", pkString, {ppUnique, ppUpper}},
        {"MAXRECORDS", pkInteger, {ppUnique}}, {"TREE", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowSubtrees>},
  };
}

}  // namespace zelq::commands
