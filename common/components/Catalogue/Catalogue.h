#pragma once
// The rows of every worksheet class the programs know, built or not: class, caption, picture,
// palette entry and the columns the notices read. A kind that is built replaces its row here
// with its own (TKindTable::Add); until then the row has no factory, so the reader skips its
// blocks and the palette shows its entry disabled.
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

// The studio's 49 classes of the kinds table and the presenter's 31 worksheet classes.
void AddCatalogue(widgets::TKindTable& ioTable);

}  // namespace zelq::components
