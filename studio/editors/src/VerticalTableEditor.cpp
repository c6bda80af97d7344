/*
 * Edits a vertical table through a page of check boxes, a grid of its rows and a filters page. The
 * base form works with grids by number alone, so TargetOf, CountOf and MoveItem answer for
 * GridRowsView and pass other grids on to the base. Row commands go to the table itself, while the
 * check boxes write through the frame. Nothing holds the table between calls: VerticalTable casts
 * the bound component each time and gives null when it is of another class.
 */
#include "zelq/studio/VerticalTableEditor.h"

#include <QBoxLayout>
#include <QCheckBox>

#include "Vertical/VerticalTable.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::TComponent;
using model::TInspectorTarget;

TEditorVerticalTableForm::TEditorVerticalTableForm(TEditorContext iContext)
    : TFieldEditorForm("EditorVerticalTableForm", std::move(iContext)) {
  // ---- Properties ----
  TabProperties = AddPage("TabProperties", "Properties");
  // Ties a check box to a property with two values, which need not be booleans. The box is checked
  // only when the property equals iOn: "fpdmAlways" checks Find Panel, and any other value leaves
  // it unchecked. The inner lambdas copy the name and values, because they run after the
  // constructor has returned and its references are gone.
  auto check = [this](const QString& iName, const QString& iCaption, const QString& iProperty, const QVariant& iOn,
                      const QVariant& iOff) {
    return AddCheck(
        TabProperties, iName, iCaption, [this, iProperty, iOn] { return Component()->Value(iProperty) == iOn; },
        [this, iProperty, iOn, iOff](bool iChecked) {
          // Without a frame the click writes nothing.
          if (model::TFrame* frame = Frame()) frame->SetProperty(*Component(), iProperty, iChecked ? iOn : iOff);
        });
  };
  EditEditing = check("EditEditing", "Editing", "OptionsData.Editing", true, false);
  EditFindPanel = check("EditFindPanel", "Find Panel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever");
  EditGridLines = check("EditGridLines", "Grid Lines", "OptionsView.GridLines", "vglBoth", "vglNone");
  EditBorder = check("EditBorder", "Border", "Border", true, false);
  EditNulls = check("EditNulls", "Show Nulls", "Nulls", true, false);
  // The stretch takes the spare height, so the boxes stay together at the top. The cast is
  // unchecked and relies on AddPage giving the page a box layout.
  static_cast<QBoxLayout*>(TabProperties->layout())->addStretch(1);

  // ---- Rows ----
  TabRows = AddPage("TabRows", "Rows");
  BarRows = AddBar(TabRows, "BarRows", "Rows");
  GridRowsView = AddGrid(TabRows, "GridRowsView");
  TEditorGrid& g = *GridRowsView;
  g.AddColumn(TextColumn(g, "GridRowsViewFieldCaption", "Caption", "FieldCaption"));
  g.AddColumn(TextColumn(g, "GridRowsViewField", "Field", "Field"));
  g.AddColumn(KindColumn(g, "GridRowsViewKind"));
  g.AddColumn(FormatColumn(g, "GridRowsViewFormat"));
  g.AddColumn(DateCalcColumn(g, "GridRowsViewDateCalc"));
  g.AddColumn(IntegerColumn(g, "GridRowsViewDateOffset", "Date Offset", "DateOffset"));
  g.AddColumn(YesNoColumn(g, "GridRowsViewEditing", "Editing", "Properties.Options.Editing"));
  // The column is kept in a local so that its Set can be replaced before the grid receives it.
  TGridColumn summary = YesNoColumn(g, "GridRowsViewSummary", "Summary", "Summary");
  // Only number rows take it: the grid is refilled either way, so a refused value shows "No".
  summary.Set = [this](int iRow, const QVariant& iText) {
    WriteValue(TargetOf(*GridRowsView, iRow), "Summary", IsYesText(iText.toString()));
    FillGrid(*GridRowsView);
    RefreshInspector();
    return QString();
  };
  g.AddColumn(summary);
  g.AddColumn(GroupsColumn(g, "GridRowsViewGroups"));

  // A dimension field becomes a dimension row.
  MenuRowsNew = AddFieldItemsBar(BarRows, g, "Rows",
                                 {[this](client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
                                    NewRow(iKind, iField, iCaption);
                                  },
                                  [this] { CopyRow(); }, [this] { DeleteRow(); }});

  // ---- Filters ----
  ViewFilters = true;
  TabFilters = AddFiltersPage();
  setMinimumSize(400, 300);
  resize(980, 380);
}

void TEditorVerticalTableForm::LoadVerticalTable(TComponent* iVerticalTable) { Bind(iVerticalTable); }

TIntVerticalTable* TEditorVerticalTableForm::VerticalTable() const {
  return qobject_cast<TIntVerticalTable*>(Component());
}

// The grid is recognised by its address. A missing table or row gives an empty target, not one
// that holds a null component.
TInspectorTarget TEditorVerticalTableForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid != GridRowsView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntVerticalTable* table = VerticalTable();
  TComponent* row = table ? table->Row(iRow) : nullptr;
  return row ? TInspectorTarget(row) : TInspectorTarget();
}

int TEditorVerticalTableForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridRowsView) return TFieldEditorForm::CountOf(iGrid);
  TIntVerticalTable* table = VerticalTable();
  // No table counts as no rows, which also makes the range test in DeleteRow fail.
  return table ? int(table->Rows().size()) : 0;
}

bool TEditorVerticalTableForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridRowsView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntVerticalTable* table = VerticalTable();
  return table && table->MoveRow(iFrom, iTo);
}

void TEditorVerticalTableForm::NewRow(client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
  TIntVerticalTable* table = VerticalTable();
  // A row needs a field, so an empty name adds nothing.
  if (!table || iField.isEmpty()) return;
  // fcSum is passed for every field kind, dimensions included. When AddRow gives no row, the
  // selection stays as it was.
  if (TIntVerticalTableRow* row = table->AddRow(iKind, client::fcSum, iField, iCaption))
    SelectNew(TInspectorTarget(row));
}

void TEditorVerticalTableForm::CopyRow() {
  TIntVerticalTable* table = VerticalTable();
  TIntVerticalTableRow* old = table ? table->Row(GridRowsView->FocusedRow()) : nullptr;
  QString caption;
  // The old row's caption is handed to the question and the answer comes back in caption. If
  // AskCaption returns false, nothing is copied.
  if (!old || !AskCaption(old->FieldCaption(), caption)) return;
  if (TIntVerticalTableRow* row = table->CopyRow(old, caption)) SelectNew(TInspectorTarget(row));
}

void TEditorVerticalTableForm::DeleteRow() {
  TIntVerticalTable* table = VerticalTable();
  // The index is read before the deletion, since AfterDelete needs the place the row had.
  const int row = GridRowsView->FocusedRow();
  if (!table || row < 0 || row >= CountOf(*GridRowsView)) return;
  table->DeleteRow(row);
  // CountOf is asked again here, so AfterDelete gets the count after the deletion: deleting row 2
  // of three passes a count of 2 and row 2, an index now past the end.
  AfterDelete(*GridRowsView, CountOf(*GridRowsView), row);
}

}  // namespace zelq::studio
