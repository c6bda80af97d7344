#include "zelq/properties/PropertyHost.h"

#include "zelq/model/Frame.h"
#include "zelq/model/PropertyLists.h"

namespace zelq::inspector {

void TInspectorHost::ClearSelection(bool iInspector) {
  if (OnClearSelection) OnClearSelection(iInspector);
}

void TInspectorHost::PropertyChanged(const model::TInspectorTarget& iTarget, bool iMain) {
  if (OnPropertyChanged) {
    OnPropertyChanged(iTarget, iMain);
    return;
  }
  if (model::TFrame* f = iTarget.Frame()) f->AddModified();
}

model::TComponent* TInspectorHost::Inspected(model::TComponent* iComponent) {
  return OnInspected ? OnInspected(iComponent) : model::HeldViewOf(iComponent);
}

QStringList TInspectorHost::DefaultList(const model::TInspectorTarget& iTarget) {
  if (!iTarget.Valid()) return {};
  const bool studio = FProgram == hpStudio;
  if (!iTarget.IsItem()) {
    const model::TComponentClass& c = iTarget.Component()->Class();
    model::TFrame* f = iTarget.Frame();
    auto holds = [&c](const QString& iPath) {
      for (const model::TPropertyInfo& p : c.Properties)
        if (p.Name.compare(iPath, Qt::CaseInsensitive) == 0 || p.Name.startsWith(iPath + ".", Qt::CaseInsensitive))
          return true;
      return false;
    };
    return model::VocabularyPaths(f ? f->Registry().InspectorPaths(c) : c.InspectorList, studio, holds);
  }
  return model::VocabularyPaths(
      model::InspectorPathsFor(studio ? model::StudioInspectorRows() : model::PresenterInspectorRows(),
                               iTarget.Classes()),
      studio);
}

}  // namespace zelq::inspector
