#pragma once
// The studio's component editors by the names the components' OpenEditor asks the designer for
// ("TEditorGridForm", "TEditorPageControlForm" ...). Opening an editor (the component's double
// click, its handles' double click, a drop's follow-up) does nothing outside design mode or on a
// locked worksheet, brings the component's open editor to the front (no second window, no
// reload), and otherwise binds a new one to the component and shows it. The kinds that come
// later add their editors to the table. User-interface thread only.
#include <QStringList>
#include <functional>

#include "zelq/studio/EditorForm.h"

namespace zelq::studio {

// Makes the editor window of a component, bound to it and not shown yet.
using TEditorMaker = std::function<TEditorForm*(model::TComponent&, const TEditorContext&)>;
void RegisterStudioEditor(const QString& iName, const QString& iFormName, TEditorMaker iMaker);
QStringList StudioEditorNames();

// False when there is no editor of that name, design mode is off or the worksheet is locked.
bool OpenStudioEditor(const QString& iEditor, model::TComponent& iComponent, const TEditorContext& iContext);

// The inspectors' collection rows open the studio's collection editor (TEditorCollectionForm)
// beside the inspector whose row it is.
void InstallCollectionEditor();

}  // namespace zelq::studio
