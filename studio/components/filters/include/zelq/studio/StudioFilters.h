#pragma once
// The studio's filter kinds: the items, tree, field and attributes filters on the shared filter
// component (model/FilterKinds.h) with the studio's stored properties, the table filter panel,
// the filter info list, and the run-time dialogs of each kind (TWin...Form), which become the
// studio's rows of the filter dialogs. RegisterStudioKinds adds them over the catalogue's rows,
// whose caption, picture, palette entry and inspector list they keep. User-interface thread
// only.
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

void AddStudioFilterKinds(widgets::TKindTable& ioTable);

// The studio's capability words of every filter kind.
extern const char* const kStudioFilterOptions;

}  // namespace zelq::studio
