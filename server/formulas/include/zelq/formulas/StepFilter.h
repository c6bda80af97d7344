#pragma once
// The filters of a step and the run filters of a calculation: "Dimension" (a whole
// dimension), "Item" (one item) and "Tree" (one tree sum), each by names. A list kept by
// InsertFilter is sorted by kind and names (letters A to Z compared without case) and holds
// no key twice, so dimension filters come first, then items, then tree sums.
//
// Threads: no lock of its own; used under the database's lock.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelq::formulas {

struct TStepFilter {
  std::string Kind;        // "Dimension", "Item" or "Tree"
  std::string Parameter1;  // the dimension
  std::string Parameter2;  // the item or the tree; empty for "Dimension"
  std::string Parameter3;  // the tree sum; otherwise empty
  std::string Caption;     // first caption when the filter was set; shown only
};
using TStepFilterArray = std::vector<TStepFilter>;

class TStepFilterList {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  const TStepFilterArray& List() const { return FList; }
  void Clear() { FList.clear(); }
  // Keeps the order; false (nothing added) when the key is there already.
  bool InsertFilter(TStepFilter iFilter);
  // Loading: appends as stored.
  void AddFilter(TStepFilter iFilter) { FList.push_back(std::move(iFilter)); }

private:
  TStepFilterArray FList;
};

}  // namespace zelq::formulas
