/*
 * Builds two editor windows, one for a filter info and one for a table filter panel. Each form is
 * given its component through Bind, and Info or Panel casts that component afresh on each call, so
 * a null result has to be handled wherever they are used. In the panel form the grid asks TargetOf
 * and CountOf for its rows, which read the panel's Controls directly. Menu commands and drops
 * change the model first and then hand the result to SelectNew or AfterDelete.
 */
#include "zelq/studio/FilterEditors.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>
#include <set>

#include "zelq/model/Filter.h"
#include "zelq/model/FilterComponent.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/studio/FilterInfo.h"

namespace zelq::studio {

using model::LnFormat;
using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

// ---- filter info ----

TEditorFilterInfoForm::TEditorFilterInfoForm(TEditorContext iContext)
    : TFieldEditorForm("EditorFilterInfoForm", std::move(iContext)) {
  TabProperties = AddPage("TabProperties", "Properties");
  // One property name serves both directions: the box reads it from the component and writes it
  // through the frame, so without a frame a click changes nothing in the model.
  auto check = [this](const QString& iName, const QString& iCaption, const QString& iProperty) {
    return AddCheck(
        TabProperties, iName, iCaption, [this, iProperty] { return Component()->Value(iProperty).toBool(); },
        [this, iProperty](bool iOn) {
          if (model::TFrame* frame = Frame()) frame->SetProperty(*Component(), iProperty, iOn);
        });
  };
  EditBorder = check("EditBorder", "Border", "Border");
  EditShowImages = check("EditShowImages", "Show Images", "ShowImages");
  EditFiltersBold = check("EditFiltersBold", "Filters Bold", "FiltersBold");
  // The stretch takes the spare height and keeps the check boxes together at the top. The cast is
  // unchecked, so the page's layout must be a box layout.
  static_cast<QBoxLayout*>(TabProperties->layout())->addStretch(1);
  TabFilters = AddFiltersPage();
  resize(440, 320);
}

void TEditorFilterInfoForm::LoadFilterInfo(TComponent* iFilterInfo) { Bind(iFilterInfo); }

TIntFilterInfo* TEditorFilterInfoForm::Info() const { return qobject_cast<TIntFilterInfo*>(Component()); }

bool TEditorFilterInfoForm::AddFilter(const QString& iName) {
  TIntFilterInfo* info = Info();
  if (!info || iName.isEmpty() || !info->AddFilter(iName)) return false;
  // The new filter is taken to be the last entry of Filters: with two before and three after the
  // add, index 2 is selected.
  SelectNew(TInspectorTarget(info, "Filters", int(info->Value("Filters").toList().size()) - 1));
  return true;
}

bool TEditorFilterInfoForm::DeleteFilter(int iIndex) {
  TIntFilterInfo* info = Info();
  const int count = CountOf(*GridFiltersView);
  if (!info || iIndex < 0 || iIndex >= count) return false;
  info->DeleteFilter(iIndex);
  // Success is judged by the row count, so the result is false when the info leaves its list as it
  // was.
  return CountOf(*GridFiltersView) < count;
}

bool TEditorFilterInfoForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (!TFieldEditorForm::MoveItem(iGrid, iFrom, iTo)) return false;
  // The list shows its filters in the new order at once.
  if (TIntFilterInfo* info = Info()) info->UpdateFilters();
  return true;
}

// ---- table filter panel ----

TEditorTableFilterForm::TEditorTableFilterForm(TEditorContext iContext)
    : TEditorForm("EditorTableFilterForm", std::move(iContext)) {
  TabFilters = AddPage("TabFilters", "Filters");
  BarFilters = AddBar(TabFilters, "BarFilters", "Filters");
  GridFiltersView = AddGrid(TabFilters, "GridFiltersView");
  GridFiltersView->SetReadOnly(true);
  AddCommand(BarFilters, "MenuFiltersNew", "New", [this] { NewFilters(); });
  // The action is stored in the grid because the popup built further down shows the same action;
  // the command must therefore be added before AddPopup runs.
  GridFiltersView->DeleteAction = AddCommand(BarFilters, "MenuFiltersDelete", "Delete", [this] { DeleteFilter(); });
  BarFilters->addSeparator();
  // No First or Last: the panel swaps neighbours only.
  AddCommand(BarFilters, "MenuFiltersUp", "Up", [this] { MoveFilter(true); });
  AddCommand(BarFilters, "MenuFiltersDown", "Down", [this] { MoveFilter(false); });
  PopupFilters =
      AddPopup(*GridFiltersView, "PopupFilters", {{"MenuPopupFiltersDelete", GridFiltersView->DeleteAction}});
  // Rows are resolved at each read. The column getters hold a copy of this lambda, since they are
  // called long after the constructor has returned.
  auto filterOf = [this](int iRow) -> TComponent* { return TargetOf(*GridFiltersView, iRow).Component(); };
  auto column = [this](const QString& iName, const QString& iCaption, int iWidth, std::function<QVariant(int)> iGet) {
    TGridColumn c{"GridFiltersView" + iName, iCaption, ckReadOnly};
    c.Width = iWidth;
    c.Get = std::move(iGet);
    GridFiltersView->AddColumn(std::move(c));
  };
  column("Name", "Name", 140, [filterOf](int iRow) {
    const TComponent* f = filterOf(iRow);
    return f ? QVariant(f->Name()) : QVariant();
  });
  column("Reference", "Reference", 160, [filterOf](int iRow) {
    const TComponent* f = filterOf(iRow);
    return f ? f->Value("Reference") : QVariant();
  });
  column("Kind", "Kind", 100, [filterOf](int iRow) {
    const TComponent* f = filterOf(iRow);
    return f ? QVariant(model::FilterKindCaption(f)) : QVariant();
  });
  GridFiltersView->SetDrops([this](const QMimeData& iData, bool iDrop) { return DropNode(iData, iDrop); });
  resize(460, 320);
}

void TEditorTableFilterForm::LoadTableFilter(TComponent* iPanel) { Bind(iPanel); }

model::TTableFilterPanel* TEditorTableFilterForm::Panel() const {
  return qobject_cast<model::TTableFilterPanel*>(Component());
}

// No panel, a row out of range and a null control all give an empty target, so the columns need
// only one null test.
TInspectorTarget TEditorTableFilterForm::TargetOf(const TEditorGrid&, int iRow) const {
  model::TTableFilterPanel* panel = Panel();
  if (!panel) return {};
  const auto controls = panel->Controls();
  return iRow >= 0 && iRow < int(controls.size()) && controls[std::size_t(iRow)]
             ? TInspectorTarget(controls[std::size_t(iRow)])
             : TInspectorTarget();
}

int TEditorTableFilterForm::CountOf(const TEditorGrid&) const {
  model::TTableFilterPanel* panel = Panel();
  return panel ? int(panel->Controls().size()) : 0;
}

bool TEditorTableFilterForm::MoveItem(TEditorGrid&, int iFrom, int iTo) {
  model::TTableFilterPanel* panel = Panel();
  // Moving row 3 to 2 calls the panel with true, for up, and 2 to 3 with false; 3 to 1 is refused
  // before the panel is asked.
  return panel && std::abs(iFrom - iTo) == 1 && panel->MoveFilter(iFrom, iTo < iFrom);
}

bool TEditorTableFilterForm::AddFilter(const QString& iDimension, const QString& iTree) {
  model::TTableFilterPanel* panel = Panel();
  if (!panel) return false;
  if (panel->FindFilter(iDimension) >= 0) {
    ShowMessage(LnFormat("Filter \"%S\" already exists.", {iDimension}));
    return false;
  }
  // The table's dimension fields and, with a fixed date or time field, every fixed dimension.
  const QStringList dimensions =
      HasLookup() ? inspector::LoadTableFields(Lookup(), panel->Table(), false, true).Dimensions : QStringList();
  // Without a lookup the list is empty, so each name ends in this message. The comparison ignores
  // case, but the panel gets the name as it was passed in.
  if (!dimensions.contains(iDimension, Qt::CaseInsensitive)) {
    ShowMessage(LnFormat("Dimension \"%S\" not in table \"%S\".", {iDimension, panel->Table()}));
    return false;
  }
  TComponent* filter = panel->AddFilter(iDimension, iTree);
  if (!filter) return false;
  SelectNew(TInspectorTarget(filter));
  return true;
}

void TEditorTableFilterForm::NewFilters() {
  model::TTableFilterPanel* panel = Panel();
  if (!panel || !Context().Host) return;
  // The new filters are found by comparing the controls before and after the dialog, which relies
  // on OpenEditorWindow returning only once the dialog is done. With A and B before and A, B, C
  // and D after, D is selected.
  std::set<const TComponent*> before;
  for (const TComponent* c : panel->Controls()) before.insert(c);
  Context().Host->OpenEditorWindow("TEditorTableFilterReferenceForm", *panel);
  // The last one the dialog made; none: nothing is shown.
  TComponent* last = nullptr;
  for (TComponent* c : panel->Controls())
    if (c && !before.count(c)) last = c;
  SelectNew(last ? TInspectorTarget(last) : TInspectorTarget());
}

void TEditorTableFilterForm::DeleteFilter() {
  model::TTableFilterPanel* panel = Panel();
  const int row = GridFiltersView->FocusedRow();
  if (!panel || row < 0 || row >= CountOf(*GridFiltersView)) return;
  if (!panel->DeleteFilter(row)) return;
  // The count is taken after the deletion while the row is the old one, so they can be equal:
  // deleting row 2 of three passes count 2 and row 2.
  AfterDelete(*GridFiltersView, CountOf(*GridFiltersView), row);
}

void TEditorTableFilterForm::MoveFilter(bool iUp) { Move(*GridFiltersView, iUp ? mvUp : mvDown); }

bool TEditorTableFilterForm::DropNode(const QMimeData& iData, bool iDrop) {
  designer::TDragData d;
  if (!TFieldEditorForm::DragOf(iData, d) || d.Kind != designer::dgDatabase) return false;
  // While the drag only hovers, the answer is given without touching the panel.
  if (!iDrop) return true;
  if (d.NodeKind == "Dimension") AddFilter(d.Name);
  // A tree's dimension is the node it hangs under.
  else if (d.NodeKind == "Tree")
    AddFilter(d.Owner, d.Name);
  // True means that a database node was taken, not that a filter was added: AddFilter may have
  // refused it with a message, and other node kinds add nothing.
  return true;
}

}  // namespace zelq::studio
