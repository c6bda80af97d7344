#pragma once
// What the items read of the row of a tree output that a visual computes.
#include <string>
#include <string_view>

namespace zelq::formulas {

class TVisual;

// The display text of the tree row: its sum's, or the item's that it stands for, by a
// display format without the name in front ("" without a tree row).
std::string TreeRowText(const TVisual& iVisual, std::string_view iFormat);

}  // namespace zelq::formulas
