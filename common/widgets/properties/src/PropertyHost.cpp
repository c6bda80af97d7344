/*
 * Answers the inspector's requests through callbacks where they are set, and otherwise with a
 * fallback or not at all. DefaultList uses no callback: it picks the property paths to show, from
 * the class for a component and from the inspector rows for an item, and passes both through
 * VocabularyPaths.
 */
#include "zelq/properties/PropertyHost.h"

#include "zelq/client/DataLines.h"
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
  // Without a callback the change is still reported to the frame; a target without a frame reports
  // nothing.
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
    // True if the class has the property itself or one nested below it. The dot belongs to the
    // prefix, so Font is held through Font.Size but not through FontColor.
    auto holds = [&c](const QString& iPath) {
      for (const model::TPropertyInfo& p : c.Properties)
        if (p.Name.compare(iPath, Qt::CaseInsensitive) == 0 || p.Name.startsWith(iPath + ".", Qt::CaseInsensitive))
          return true;
      return false;
    };
    return model::VocabularyPaths(f ? f->Registry().InspectorPaths(c) : c.InspectorList, studio, holds);
  }
  // A summary of a column that shows a number also offers its Kind (what to sum); one of a
  // text column can only count.
  auto numberSummary = [&iTarget](model::TListCondition iCondition) {
    if (iCondition != model::lcNumberColumnSummary) return false;
    model::TFrame* f = iTarget.Frame();
    const QString column = iTarget.Value("Column").toString();
    const model::TComponent* c = f && !column.isEmpty() ? f->FindComponent(column) : nullptr;
    if (!c) return false;
    // The summary's Column names a component of the frame, whose Kind is looked up here. The test
    // for kind >= 0 keeps an unknown name from being cast to the enumeration.
    const int kind = client::NameIndex(client::FieldKindNames(), c->Value("Kind").toString().toStdString(), -1);
    return kind >= 0 && client::IsDoubleKind(client::TFieldKind(kind));
  };
  return model::VocabularyPaths(
      model::InspectorPathsFor(studio ? model::StudioInspectorRows() : model::PresenterInspectorRows(),
                               iTarget.Classes(), numberSummary),
      studio);
}

}  // namespace zelq::inspector
