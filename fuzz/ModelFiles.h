#pragma once
// What the fuzz targets of trees, distributions and tables check after a load or an import:
// the object that came out is whole, whatever the file held. A broken rule ends the process
// (abort), which the fuzzer and the replay driver report as a fault.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/Distribution.h"
#include "zelq/dimensions/DistributionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/ItemList.h"
#include "zelq/dimensions/Subtree.h"
#include "zelq/dimensions/SubtreeList.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/dimensions/TreeList.h"

namespace zelq::fuzz {

// One value of a hand-made seed file.
using TValue = std::variant<std::int32_t, double, bool, std::string>;

// A typed value file holding iValues in order, as a seed: the version first, "End" last.
inline std::string ValueFile(const std::vector<TValue>& iValues) {
  std::ostringstream out;
  core::TFileWriter writer(out);
  writer.WriteInteger(core::ValueFileVersion);
  for (const TValue& v : iValues) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
      writer.WriteInteger(*n);
    else if (const auto* d = std::get_if<double>(&v))
      writer.WriteDouble(*d);
    else if (const auto* b = std::get_if<bool>(&v))
      writer.WriteBoolean(*b);
    else
      writer.WriteString(std::get<std::string>(v));
  }
  writer.WriteString("End");
  writer.Flush();
  return out.str();
}

inline void Require(bool iHolds) {
  if (!iHolds) std::abort();
}

// Every sum is found by its name and stands no deeper than a tree file may hold, every
// placement by its item, every item is one of the dimension's, and the indexes count what
// the walk finds.
inline void CheckTree(const dimensions::TTree& iTree) {
  const dimensions::TItemList& items = iTree.Dimension()->Items();
  std::int32_t sums = 0;
  std::int64_t placements = 0;
  dimensions::WalkBelow(iTree.Top(),
                        [&](const dimensions::TTreeSum&, const dimensions::TTreeNode& iNode, std::int32_t iDepth) {
                          if (iNode.IsSum()) {
                            const auto& sum = static_cast<const dimensions::TTreeSum&>(iNode);
                            ++sums;
                            Require(iTree.FindSum(sum.Name()) == &sum);
                            Require(sum.Depth() == iDepth && iDepth <= dimensions::TTree::MaxDepth);
                            return dimensions::tsBelow;
                          }
                          const dimensions::TItem* item = static_cast<const dimensions::TTreeItem&>(iNode).Item();
                          ++placements;
                          Require(item != nullptr && items.FindItemNumber(item->Number()) == item);
                          Require(iTree.FindItem(item->Number()) != nullptr);
                          return dimensions::tsNext;
                        });
  Require(sums <= iTree.SumCount() && iTree.SumCount() <= sums + 1);
  Require(placements == iTree.PlacementCount());
}

// Each entry names one of the dimension's items, none twice.
inline void CheckDistribution(const dimensions::TDistribution& iDistribution) {
  const dimensions::TItemList& items = iDistribution.Dimension()->Items();
  std::unordered_set<const dimensions::TItem*> seen;
  for (const auto& e : iDistribution.List()) {
    Require(e.Item != nullptr && items.FindItemNumber(e.Item->Number()) == e.Item);
    Require(seen.insert(e.Item).second);
  }
}

inline void CheckDimensionParts(const dimensions::TDimension& iDimension) {
  for (std::int32_t t = 0; t < iDimension.Trees().Count(); ++t) {
    const dimensions::TTree& tree = *iDimension.Trees().Tree(t);
    CheckTree(tree);
    // A subtree keeps only what its tree has.
    for (std::int32_t s = 0; s < tree.Subtrees().Count(); ++s)
      for (const auto& e : tree.Subtrees().Item(s)->Items())
        Require(e.Kind == dimensions::skSum ? tree.FindSum(e.Sum) != nullptr : tree.FindItem(e.Item) != nullptr);
  }
  for (std::int32_t d = 0; d < iDimension.Distributions().Count(); ++d)
    CheckDistribution(*iDimension.Distributions().Item(d));
}

}  // namespace zelq::fuzz
