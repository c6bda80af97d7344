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
  BuildProperties();
  BuildValues();
  AddFiltersPage();
}

TIntValue* TEditorValueForm::ValueComponent() const { return qobject_cast<TIntValue*>(Component()); }

void TEditorValueForm::LoadValue(model::TComponent* iValue) { Bind(iValue); }

void TEditorValueForm::BuildProperties() {
  QWidget* page = AddPage("TabProperties", "Properties");
  AddCheck(
      page, "EditBorder", "Border", [this] { return Component() && Component()->Value("Border").toBool(); },
      [this](bool iChecked) {
        if (model::TFrame* f = Frame()) f->SetProperty(*Component(), "Border", iChecked);
      });
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TEditorValueForm::BuildValues() {
  QWidget* page = AddPage("TabValues", "Values");
  QToolBar* bar = AddBar(page, "BarValues", "Values");
  GridValuesView = AddGrid(page, "GridValuesView");
  TEditorGrid& grid = *GridValuesView;
  BindCollection(grid, "Values");
  grid.AddColumn(TextColumn(grid, "GridValuesViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridValuesViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridValuesViewKind"));
  grid.AddColumn(FormatColumn(grid, "GridValuesViewFormat"));
  grid.AddColumn(DateCalcColumn(grid, "GridValuesViewDateCalc"));
  grid.AddColumn(IntegerColumn(grid, "GridValuesViewDateOffset", "Date Offset", "DateOffset"));
  grid.AddColumn(GroupsColumn(grid, "GridValuesViewGroups"));
  QAction* copy = AddCommand(bar, "MenuValuesCopy", "Copy", [this] { CopyValue(); });
  AddGridCommands(bar, grid, "MenuValues", nullptr, [this] {
    TIntValue* value = ValueComponent();
    const int row = GridValuesView->FocusedRow();
    if (!value || row < 0 || row >= CountOf(*GridValuesView)) return;
    value->DeleteValue(row);
    AfterDelete(*GridValuesView, CountOf(*GridValuesView), row);
  });
  // Activate and Visual Script stand in a group of their own between Delete and the moves.
  QAction* first = bar->findChild<QAction*>("MenuValuesFirst");
  QAction* activate = AddCommand(bar, "MenuValuesActivate", "Activate", [this] { Activate(); });
  QAction* visual = AddCommand(bar, "MenuValuesVisual", "Visual Script", [this] { VisualScript(*GridValuesView); });
  for (QAction* a : {activate, visual}) {
    bar->removeAction(a);
    bar->insertAction(first, a);
  }
  bar->insertSeparator(first);
  AddValueItemsNew(bar, grid, "MenuValues",
                   [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) { NewValue(iKind, iCalc, iField, iCaption); });
  AddPopup(grid, "PopupValues",
           {{"MenuPopupValuesCopy", copy},
            {"MenuPopupValuesDelete", grid.DeleteAction},
            {"", nullptr},
            {"MenuPopupValuesActivate", activate}});
}

void TEditorValueForm::NewValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                const QString& iCaption) {
  TIntValue* value = ValueComponent();
  const int index = value ? value->AddValue(iKind, iCalc, iField, iCaption) : -1;
  SelectNew(index >= 0 ? TInspectorTarget(value, "Values", index) : TInspectorTarget());
}

void TEditorValueForm::CopyValue() {
  TIntValue* value = ValueComponent();
  const int row = GridValuesView->FocusedRow();
  if (!value || row < 0 || row >= CountOf(*GridValuesView)) return;
  QString caption;
  if (!AskCaption(value->Values()[row].toMap().value("FieldCaption").toString(), caption)) return;
  const int index = value->CopyValue(row, caption);
  if (index >= 0) SelectNew(TInspectorTarget(value, "Values", index));
}

void TEditorValueForm::Activate() {
  TIntValue* value = ValueComponent();
  const int row = GridValuesView->FocusedRow();
  if (!value || row < 0 || row >= CountOf(*GridValuesView)) return;
  value->ActivateValue(row);
  RefreshInspector();
}

bool TEditorValueForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  TIntValue* value = ValueComponent();
  if (!value) return false;
  const bool moved = &iGrid == GridValuesView ? value->MoveValue(iFrom, iTo) : value->MoveFilter(iFrom, iTo);
  if (moved) UpdateControls();
  return moved;
}

}  // namespace zelq::studio
