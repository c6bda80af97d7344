/*
 * Edits a value component whose values and filters stand in two grids. The constructor builds the
 * pages, and LoadValue then binds the component to them. Commands look the component up anew
 * through ValueComponent, whose qobject_cast gives null for another class, so each handler tests
 * it before acting.
 */
#include "zelq/studio/ValueEditor.h"

#include <QLayout>
#include <QToolBar>

#include "Value/Value.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

TEditorValueForm::TEditorValueForm(TEditorContext iContext) : TFieldEditorForm("EditorValueForm", std::move(iContext)) {
  AddBorderPage();
  BuildValues();
  AddFiltersPage();
}

TIntValue* TEditorValueForm::ValueComponent() const { return qobject_cast<TIntValue*>(Component()); }

void TEditorValueForm::LoadValue(model::TComponent* iValue) { Bind(iValue); }

void TEditorValueForm::BuildValues() {
  QToolBar* bar = AddValueItemsPage(
      GridValuesView, [this](TEditorGrid& iGrid) { return FormatColumn(iGrid, "GridValuesViewFormat"); },
      ValueItemOps<TIntValue>([this] { return ValueComponent(); }));
  // Activate stands beside Visual Script, between Delete and the moves.
  QAction* activate = AddCommand(bar, "MenuValuesActivate", "Activate", [this] { Activate(); });
  // AddCommand has already put the action on the bar, so it is taken off and inserted again before
  // MenuValuesVisual.
  bar->removeAction(activate);
  bar->insertAction(bar->findChild<QAction*>("MenuValuesVisual"), activate);
  AddPopup(*GridValuesView, "PopupValues",
           {{"MenuPopupValuesCopy", bar->findChild<QAction*>("MenuValuesCopy")},
            {"MenuPopupValuesDelete", GridValuesView->DeleteAction},
            {"", nullptr},
            {"MenuPopupValuesActivate", activate}});
}

void TEditorValueForm::Activate() {
  TIntValue* value = ValueComponent();
  const int row = GridValuesView->FocusedRow();
  // Without a focused row the index is -1, and the upper bound keeps a stale row from reaching
  // ActivateValue.
  if (!value || row < 0 || row >= CountOf(*GridValuesView)) return;
  value->ActivateValue(row);
  RefreshInspector();
}

bool TEditorValueForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  TIntValue* value = ValueComponent();
  if (!value) return false;
  // A grid other than GridValuesView counts as the filters grid here. The controls are updated
  // only after a move that took place.
  const bool moved = &iGrid == GridValuesView ? value->MoveValue(iFrom, iTo) : value->MoveFilter(iFrom, iTo);
  if (moved) UpdateControls();
  return moved;
}

}  // namespace zelq::studio
