#pragma once
// The presenter's filter kinds: the items, tree, field and attributes filters on the shared
// filter component (model/FilterKinds.h) with the presenter's stored properties, and the table
// filter panel; their dialogs in the desktop form factor (TDesktop...Form) become the
// presenter's rows of the filter dialogs. The dialogs' logic is the controllers of the filter
// kit, so that the phone's views (TApp...Form) are thin views on the same controllers.
// RegisterPresenterKinds adds the kinds over the catalogue's rows. User-interface thread only.
#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

void AddPresenterFilterKinds(widgets::TKindTable& ioTable);

extern const char* const kPresenterFilterOptions;

}  // namespace zelq::presenter
