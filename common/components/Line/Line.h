#pragma once
// The presenter's line TIntLine: a stroke along one edge of its place or across it (LineType
// Diagonal, Top, Left, Bottom, Right) in Stroke.Color, Stroke.Thickness wide; the phone layout
// puts one between its rows.
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

widgets::TKindDescriptor LineKind();

}  // namespace zelq::components
