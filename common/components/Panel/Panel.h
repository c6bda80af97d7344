#pragma once
// The presenter's filter panel TIntPanel and the splitter beside it, TIntPanelSplitter.
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

widgets::TKindDescriptor PanelKind();
widgets::TKindDescriptor PanelSplitterKind();

}  // namespace zelq::components
