#pragma once
// The label TIntLabel of both programs: the studio's shows Caption, the presenter's Text.
#include "zelq/widgets/KindTable.h"

namespace zelq::components {

widgets::TKindDescriptor LabelKind();
QWidget* MakeLabelView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::components
