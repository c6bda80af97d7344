#pragma once
// The worksheet frame's row: TIntFrame of both programs (the frame object itself is
// model::TFrame, made by the programs' tabs, never by the reader).
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

widgets::TKindDescriptor FrameKind();

}  // namespace zelq::components
