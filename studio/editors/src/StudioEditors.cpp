#include "zelq/studio/StudioEditors.h"

#include <map>

#include "zelq/model/Frame.h"
#include "zelq/studio/LayoutEditors.h"

namespace zelq::studio {

namespace {

struct TEditorRow {
  QString FormName;
  TEditorMaker Make;
};

std::map<QString, TEditorRow>& Table() {
  static std::map<QString, TEditorRow> table = [] {
    std::map<QString, TEditorRow> t;
    t["TEditorGridForm"] = {"EditorGridForm", [](model::TComponent& c, const TEditorContext& x) -> TEditorForm* {
                              auto* e = new TEditorGridForm(x);
                              e->LoadGrid(&c);
                              return e;
                            }};
    t["TEditorPageControlForm"] = {"EditorPageControlForm",
                                   [](model::TComponent& c, const TEditorContext& x) -> TEditorForm* {
                                     auto* e = new TEditorPageControlForm(x);
                                     e->LoadPageControl(&c);
                                     return e;
                                   }};
    return t;
  }();
  return table;
}

}  // namespace

void RegisterStudioEditor(const QString& iName, const QString& iFormName, TEditorMaker iMaker) {
  Table()[iName] = {iFormName, std::move(iMaker)};
}

QStringList StudioEditorNames() {
  QStringList names;
  for (const auto& [name, row] : Table()) names << name;
  return names;
}

bool OpenStudioEditor(const QString& iEditor, model::TComponent& iComponent, const TEditorContext& iContext) {
  const auto it = Table().find(iEditor);
  if (it == Table().end()) return false;
  if (iContext.Host && !iContext.Host->DesignMode()) return false;
  model::TFrame* frame = model::TInspectorTarget(&iComponent).Frame();
  if (!frame || frame->Locked()) return false;
  if (TEditorForm::FindEditor(it->second.FormName, &iComponent)) return true;
  TEditorForm* editor = it->second.Make(iComponent, iContext);
  if (!editor) return false;
  editor->show();
  editor->raise();
  editor->activateWindow();
  return true;
}

}  // namespace zelq::studio
