#pragma once
// What the table structure explorer sends and how it reads the replies, Qt-free: one drill
// level of a table consolidated by its dimension (CONSOLIDATE RECORDS) or through one of its
// trees (CONSOLIDATE TREE), restricted by the filter buttons and by the path of the row shown,
// the parents of a tree reply's records and the texts of the level columns.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"

namespace zelq::client {

// One drill level: a dimension, seen through a tree (and subtree) or plainly (both empty).
struct TStructureLevel {
  std::string Dimension, Tree, Subtree;
};

// A node of the result tree on the path of the row shown: its level's dimension and tree, its
// item name and its kind ("Item", or the tree kind of a tree node such as "Sum").
struct TStructureNode {
  std::string Dimension, Tree, Item, Kind;
};

// The request of one level: the value fields summed in order, then the filter buttons' lines,
// then the path lines of iPath (the parent node first, then its ancestors up to the top).
TLines StructureRequest(std::string_view iTable, const TStructureLevel& iLevel, bool iNulls,
                        const std::vector<std::string>& iFields, const TLines& iFilterLines,
                        const std::vector<TStructureNode>& iPath);

// The path lines, nearest node first: one a run of nodes of one dimension, so that only the
// deepest of nested nodes of a dimension restricts; FILTERTREE for a "Sum" node, else FILTER.
TLines StructurePathLines(const std::vector<TStructureNode>& iPath);

// The level column's caption: the dimension, and " (" + tree + ")" when a tree is set.
std::string StructureLevelCaption(const TStructureLevel& iLevel);

// The fields a reply must hold besides the value fields: the dimension's for a plain level,
// "TreeLevel", "TreeKind" and "TreeItem" for a tree. oIndexes: each value field's position;
// false when one is missing.
bool StructureReplyFits(const TCommandTable& iReply, const TStructureLevel& iLevel,
                        const std::vector<std::string>& iFields, std::vector<int>& oIndexes);

// The parent of each record of a tree reply given its tree levels and kinds, in order: -1 for a
// record of level 1 (it goes under the row shown), else the most recent "Sum" record of the
// level above; -2 for a record without one (it is left out).
std::vector<int> StructureTreeParents(const std::vector<int>& iLevels, const std::vector<std::string>& iKinds);

// The level column's text of a "name=caption" value, as the items show it; a tree node not on
// the first level indented by two blanks a tree level above 1.
std::string StructureItemText(std::string_view iValue, int iTreeLevel, bool iFirstLevel);

}  // namespace zelq::client
