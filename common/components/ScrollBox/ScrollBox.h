#pragma once
// The presenter's vertical scroll box TIntVertScrollBox: what it holds is laid out by its
// alignments at the box's width and scrolls up and down when it is taller (the phone layout
// puts its one-column grid in one).
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

widgets::TKindDescriptor VertScrollBoxKind();

}  // namespace zelq::components
