/*
 * Builds the map's editor on top of TFieldEditorForm: a page of check boxes, one of value items
 * and one of filters. LoadMap binds the component, and the handlers fetch it anew through
 * MapComponent or Component on each call, so the pages can be built before a map is bound.
 */
#include "zelq/studio/MapEditor.h"

#include <QLayout>
#include <QToolBar>

#include "Map/Map.h"
#include "zelq/model/Frame.h"

namespace zelq::studio {

using model::TInspectorTarget;

TEditorMapForm::TEditorMapForm(TEditorContext iContext) : TFieldEditorForm("EditorMapForm", std::move(iContext)) {
  BuildProperties();
  QToolBar* bar = AddValueItemsPage(
      GridValuesView, [this](TEditorGrid& iGrid) { return ColorColumn(iGrid, "GridValuesViewColor"); },
      ValueItemOps<TIntMap>([this] { return MapComponent(); }));
  AddPopup(*GridValuesView, "PopupValues",
           {{"MenuPopupValuesCopy", bar->findChild<QAction*>("MenuValuesCopy")},
            {"MenuPopupValuesDelete", GridValuesView->DeleteAction}});
  AddFiltersPage();
}

TIntMap* TEditorMapForm::MapComponent() const { return qobject_cast<TIntMap*>(Component()); }

void TEditorMapForm::LoadMap(model::TComponent* iMap) { Bind(iMap); }

void TEditorMapForm::BuildProperties() {
  QWidget* page = AddPage("TabProperties", "Properties");
  const auto check = [this, page](const char* iName, const char* iCaption, const char* iProperty) {
    // Without a bound component the box reads unchecked.
    AddCheck(
        page, iName, iCaption, [this, iProperty] { return Component() && Component()->Value(iProperty).toBool(); },
        [this, iProperty](bool iChecked) {
          if (model::TFrame* f = Frame()) f->SetProperty(*Component(), iProperty, iChecked);
        });
  };
  check("EditBorder", "Border", "Border");
  check("EditNulls", "Show Nulls", "Nulls");
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

bool TEditorMapForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  TIntMap* map = MapComponent();
  if (!map) return false;
  const bool values = &iGrid == GridValuesView;
  // Any grid other than the values grid is taken for the filters, so a third grid would need its
  // own branch here.
  const bool moved = values ? map->MoveValue(iFrom, iTo) : map->MoveFilter(iFrom, iTo);
  // A refused move leaves before CheckConnect and UpdateControls, so neither runs for an unchanged
  // order.
  if (!moved) return false;
  // The value items' order is the reply's column order.
  if (values) map->CheckConnect();
  UpdateControls();
  return true;
}

}  // namespace zelq::studio
