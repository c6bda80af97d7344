/*
 * Builds the scheduler's editor: a border page, a page with the grid of fields, and the filters
 * page. The fields are rows of the bound "Fields" collection, so the base form supplies targets
 * and counts, and just the moves are overridden here. The New menu and the drops lead to NewField,
 * calculations pass through NewCalculation first, and CopyField and DeleteField work on the
 * focused row. LoadScheduler binds the component, which the handlers look up on each call.
 */
#include "zelq/studio/SchedulerEditor.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "Scheduler/Scheduler.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

TEditorSchedulerForm::TEditorSchedulerForm(TEditorContext iContext)
    : TFieldEditorForm("EditorSchedulerForm", std::move(iContext)) {
  TabProperties = AddBorderPage();

  // ---- Fields ----
  TabFields = AddPage("TabFields", "Fields");
  BarFields = AddBar(TabFields, "BarFields", "Fields");
  GridFieldsView = AddGrid(TabFields, "GridFieldsView");
  TEditorGrid* grid = GridFieldsView;
  // This binding ties the grid to the same name that NewField and CopyField use in their inspector
  // targets, so the three must stay alike.
  BindCollection(*grid, "Fields");
  grid->AddColumn(TextColumn(*grid, "GridFieldsViewFieldCaption", "Caption", "FieldCaption"));
  grid->AddColumn(TextColumn(*grid, "GridFieldsViewField", "Field", "Field"));
  grid->AddColumn(KindColumn(*grid, "GridFieldsViewKind"));
  grid->AddColumn(FormatColumn(*grid, "GridFieldsViewFormat"));
  grid->AddColumn(DateCalcColumn(*grid, "GridFieldsViewDateCalc"));
  grid->AddColumn(IntegerColumn(*grid, "GridFieldsViewDateOffset", "Date Offset", "DateOffset"));
  grid->AddColumn(GroupsColumn(*grid, "GridFieldsViewGroups"));

  // A field keeps the kind of its table field: the events read dimension items as texts.
  MenuFieldsNew = AddNewMenu(BarFields, "MenuFieldsNew",
                             {{"MenuFieldsNewDimension", "Dimension", [this] { return TableFields().Dimensions; },
                               [this](const QString& f) { NewField(client::fkDimension, f); }},
                              {"MenuFieldsNewDouble", "Number", [this] { return TableFields().Doubles; },
                               [this](const QString& f) { NewField(client::fkDouble, f); }},
                              {"MenuFieldsNewString", "Text", [this] { return TableFields().Strings; },
                               [this](const QString& f) { NewField(client::fkString, f); }},
                              {"MenuFieldsNewConvert", "Convert", [this] { return ConvertList(); },
                               [this](const QString& f) { NewField(client::fkDimension, f); }, true}});
  // Calculations need a caption and no table field, so they get a plain sub-menu of two actions
  // instead of a list of fields.
  QMenu* calc = MenuFieldsNew->menu()->addMenu(LnStr("Calculation"));
  calc->setObjectName("MenuFieldsNewCalc");
  calc->addAction(LnStr("Number"), this, [this] { NewCalculation(true); })->setObjectName("MenuFieldsNewCalcDouble");
  calc->addAction(LnStr("Text"), this, [this] { NewCalculation(false); })->setObjectName("MenuFieldsNewCalcString");
  QAction* copy = AddCommand(BarFields, "MenuFieldsCopy", "Copy", [this] { CopyField(); });
  // Kept on the grid as well as on the bar, because the popup below takes its Delete entry from
  // there; it has to be set before AddPopup runs.
  grid->DeleteAction = AddCommand(BarFields, "MenuFieldsDelete", "Delete", [this] { DeleteField(); });
  BarFields->addSeparator();
  AddCommand(BarFields, "MenuFieldsVisual", "Visual Script", [this] { VisualScript(*GridFieldsView); });
  BarFields->addSeparator();
  const std::pair<const char*, TMoveKind> moves[] = {
      {"First", mvFirst}, {"Up", mvUp}, {"Down", mvDown}, {"Last", mvLast}};
  // The caption also ends the object name, so the second entry becomes "MenuFieldsUp". The lambda
  // copies kind under its own name, since C++17 does not let a lambda capture a structured binding
  // directly.
  for (const auto& [caption, kind] : moves)
    AddCommand(BarFields, QString("MenuFields") + caption, caption,
               [this, kind = kind] { Move(*GridFieldsView, kind); });
  PopupFields =
      AddPopup(*grid, "PopupFields", {{"MenuPopupFieldsCopy", copy}, {"MenuPopupFieldsDelete", grid->DeleteAction}});
  // A dropped field keeps the kind of its row in this table. The calculation is ignored in the
  // callback, as NewField passes fcSum itself.
  SetFieldDrops(
      *grid,
      {{"Dimension", client::fkDimension, client::fcSum},
       {"Double", client::fkDouble, client::fcSum},
       {"String", client::fkString, client::fcSum}},
      [this](client::TFieldKind iKind, client::TFieldCalc, const QString& iField) { NewField(iKind, iField); });

  // ---- Filters ----
  TabFilters = AddFiltersPage();
  setMinimumSize(400, 300);
  resize(760, 420);
}

void TEditorSchedulerForm::LoadScheduler(model::TComponent* iScheduler) { Bind(iScheduler); }

TIntScheduler* TEditorSchedulerForm::Scheduler() const { return qobject_cast<TIntScheduler*>(Component()); }

void TEditorSchedulerForm::NewField(client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
  TIntScheduler* scheduler = Scheduler();
  if (!scheduler || iField.isEmpty()) return;
  const int index = scheduler->AddField(iKind, client::fcSum, iField, iCaption);
  // A negative index, from a field that was not added, gives SelectNew an empty target; index 3
  // selects the fourth row of "Fields".
  SelectNew(index >= 0 ? TInspectorTarget(scheduler, "Fields", index) : TInspectorTarget());
}

// Asks for the caption first, so cancelling adds nothing. The translated word "Calculated" is
// passed as the field name, which also gets it past NewField's test for an empty field.
void TEditorSchedulerForm::NewCalculation(bool iNumber) {
  QString caption;
  if (!AskCaption(LnStr(iNumber ? "Calculated Number" : "Calculated Text"), caption)) return;
  NewField(iNumber ? client::fkCalcDouble : client::fkCalcString, LnStr("Calculated"), caption);
}

void TEditorSchedulerForm::CopyField() {
  TIntScheduler* scheduler = Scheduler();
  const int row = GridFieldsView->FocusedRow();
  // The row must be checked before the caption is asked for, as it indexes the field list directly
  // in the next step.
  if (!scheduler || row < 0 || row >= CountOf(*GridFieldsView)) return;
  QString caption;
  if (!AskCaption(scheduler->Fields()[row].toMap().value("FieldCaption").toString(), caption)) return;
  const int index = scheduler->CopyField(row, caption);
  // When the copy fails the selection stays where it was, unlike in NewField, which passes on an
  // empty target.
  if (index >= 0) SelectNew(TInspectorTarget(scheduler, "Fields", index));
}

void TEditorSchedulerForm::DeleteField() {
  TIntScheduler* scheduler = Scheduler();
  const int row = GridFieldsView->FocusedRow();
  if (!scheduler || row < 0 || row >= CountOf(*GridFieldsView)) return;
  scheduler->DeleteField(row);
  // The count is taken anew after the deletion: removing row 1 of four fields passes 3 and 1, so
  // row 1 is now the field that followed.
  AfterDelete(*GridFieldsView, CountOf(*GridFieldsView), row);
}

bool TEditorSchedulerForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  TIntScheduler* scheduler = Scheduler();
  if (!scheduler) return false;
  // Grids other than the fields grid are taken for the filters, and both kinds of move go to the
  // scheduler without the base form.
  const bool moved = &iGrid == GridFieldsView ? scheduler->MoveField(iFrom, iTo) : scheduler->MoveFilter(iFrom, iTo);
  if (moved) UpdateControls();
  return moved;
}

}  // namespace zelq::studio
