/*
 * Routes an inspector's events through optional callbacks, with a default where one is unset, and
 * chooses a target's default property paths.
 */
#include "zelq/inspector/InspectorHost.h"

#include "zelq/model/Frame.h"
#include "zelq/model/InspectorLists.h"

namespace zelq::inspector {

void TInspectorHost::ClearSelection(bool iInspector) {
  if (OnClearSelection) OnClearSelection(iInspector);
}

void TInspectorHost::PropertyChanged(const model::TInspectorTarget& iTarget, bool iMain) {
  // A set callback replaces the default entirely, so the frame is then marked modified only if the
  // callback does it.
  if (OnPropertyChanged) {
    OnPropertyChanged(iTarget, iMain);
    return;
  }
  if (model::TFrame* f = iTarget.Frame()) f->AddModified();
}

model::TComponent* TInspectorHost::Inspected(model::TComponent* iComponent) {
  return OnInspected ? OnInspected(iComponent) : iComponent;
}

QStringList TInspectorHost::DefaultList(const model::TInspectorTarget& iTarget) {
  if (!iTarget.Valid()) return {};
  if (!iTarget.IsItem()) {
    // A component outside a frame has no registry to ask, so its class's own list serves.
    if (model::TFrame* f = iTarget.Frame()) return f->Registry().InspectorPaths(iTarget.Component()->Class());
    return model::SortedOnce(iTarget.Component()->Class().InspectorList);
  }
  // Any program other than hpStudio gets the presenter's rows.
  return model::InspectorPathsFor(FProgram == hpStudio ? model::StudioInspectorRows() : model::PresenterInspectorRows(),
                                  iTarget.Classes());
}

}  // namespace zelq::inspector
