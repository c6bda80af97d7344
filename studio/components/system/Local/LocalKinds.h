#pragma once
// The kind rows of the memory table, its 34 field classes and the text list.
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

void AddLocalKinds(widgets::TKindTable& ioTable);
// What a non-visual component shows on its worksheet: nothing (a hidden widget of no size).
QWidget* MakeNonVisualView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
