#pragma once
// What both programs' data trees ask of their Tree property and send at the head of their
// CONSOLIDATE TREE: the dimension and the tree's name of "<dimension>=<tree>", and the head from
// the tree's own properties (Table, Subtable, Tree, Subtree, SubtreeExpand, Level, Nulls,
// Invisibles, SumsOnly, GroupsToFilters, Threads). Where the programs differ (the studio sends
// the dimension and tree trimmed, Calverin sends no level below 0) the caller changes the head.
// User-interface thread only.
#include <QString>

#include "zelq/client/DataLines.h"
#include "zelq/model/QueryComponent.h"

namespace zelq::components {

// The part before the first "=" (the whole text without one), and the part after it (empty
// without one).
QString TreeDimension(const model::TComponent& iTree);
QString TreeName(const model::TComponent& iTree);

client::TTreeHead TreeHead(const model::TQueryComponent& iTree);

}  // namespace zelq::components
