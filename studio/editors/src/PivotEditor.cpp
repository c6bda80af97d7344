/*
 * Builds the pivot's editor: a page of switches made from a table, a page with the grid of pivot
 * fields, and the filters page. The switches read and write component properties by name, whereas
 * field commands and drops go through NewField, CopyField and DeleteField to the pivot. TargetOf,
 * CountOf and MoveItem answer for the fields grid from the pivot itself and leave other grids to
 * the base form. LoadPivot binds the component that the handlers then look up on each call.
 */
#include "zelq/studio/PivotEditor.h"

#include <QBoxLayout>
#include <QCheckBox>

#include "Pivot/Pivot.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::TComponent;
using model::TInspectorTarget;

namespace {

// A switch of the Properties page: its control, caption, the properties it writes and the
// values it writes into them (checked, unchecked; a Boolean property without values). It reads
// checked only while every property holds the checked value.
struct TSwitch {
  const char* Name;
  const char* Caption;
  // All of them get the same value, so properties can share a switch when they use the same pair
  // of values.
  QStringList Properties;
  // Null makes it a Boolean switch: the constructor then uses true, and false for a null Off.
  const char* On = nullptr;
  const char* Off = nullptr;
};

// The boxes are added to the page in the order of these rows.
const TSwitch kSwitches[] = {
    {"EditFilterFields", "Filter Fields", {"OptionsView.FilterFields"}},
    {"EditDataFields", "Data Fields", {"OptionsView.DataFields"}},
    {"EditColumnFields", "Column Fields", {"OptionsView.ColumnFields"}},
    {"EditColumnTotals", "Column Totals", {"OptionsView.ColumnTotals"}},
    {"EditColumnGrandTotals", "Column Grand Totals", {"OptionsView.ColumnGrandTotals"}},
    {"EditRowFields", "Row Fields", {"OptionsView.RowFields"}},
    {"EditRowTotals", "Row Totals", {"OptionsView.RowTotals"}},
    {"EditRowGrandTotals", "Row Grand Totals", {"OptionsView.RowGrandTotals"}},
    {"EditBorder", "Border", {"BorderStyle"}, "cbsSingle", "cbsNone"},
    {"EditNulls", "Show Nulls", {"Nulls"}},
    // The grid keeps the totals' place per axis; the one box sets both.
    {"EditTotalsNear",
     "Totals Top/Left",
     {"OptionsView.RowTotalsLocation", "OptionsView.ColumnTotalsLocation"},
     "tlNear",
     "tlFar"},
};

}  // namespace

TEditorPivotForm::TEditorPivotForm(TEditorContext iContext) : TFieldEditorForm("EditorPivotForm", std::move(iContext)) {
  // ---- Properties ----
  TabProperties = AddPage("TabProperties", "Properties");
  for (const TSwitch& s : kSwitches) {
    const QStringList properties = s.Properties;
    // EditBorder, for example, gets the texts "cbsSingle" and "cbsNone", while EditNulls has
    // neither text and gets true and false.
    const QVariant on = s.On ? QVariant(s.On) : QVariant(true), off = s.Off ? QVariant(s.Off) : QVariant(false);
    Checks.push_back(AddCheck(
        TabProperties, s.Name, s.Caption,
        [this, properties, on] {
          // With rows at "tlNear" and columns at "tlFar", EditTotalsNear fails on the second
          // property and reads unchecked; checking it then writes "tlNear" into both.
          for (const QString& p : properties)
            if (Component()->Value(p) != on) return false;
          return true;
        },
        [this, properties, on, off](bool iOn) {
          model::TFrame* frame = Frame();
          if (!frame) return;
          // The edit object must be a named local: it lives until the lambda ends and so spans all
          // the writes of one click, which matters for a switch with two properties.
          model::TFrameEdit edit(*frame);
          for (const QString& p : properties) frame->SetProperty(*Component(), p, iOn ? on : off);
        }));
  }
  // The cast is not checked at run time, so AddPage must keep giving its pages a box layout.
  static_cast<QBoxLayout*>(TabProperties->layout())->addStretch(1);

  // ---- Fields ----
  TabFields = AddPage("TabFields", "Fields");
  BarFields = AddBar(TabFields, "BarFields", "Fields");
  GridFieldsView = AddGrid(TabFields, "GridFieldsView");
  TEditorGrid& g = *GridFieldsView;
  g.AddColumn(TextColumn(g, "GridFieldsViewFieldCaption", "Caption", "FieldCaption"));
  g.AddColumn(TextColumn(g, "GridFieldsViewField", "Field", "Field"));
  TGridColumn kind = KindColumn(g, "GridFieldsViewKind");
  kind.Width = 130;  // "Calculated Number" whole
  g.AddColumn(kind);
  g.AddColumn(FormatColumn(g, "GridFieldsViewFormat"));
  g.AddColumn(DateCalcColumn(g, "GridFieldsViewDateCalc"));
  g.AddColumn(IntegerColumn(g, "GridFieldsViewDateOffset", "Date Offset", "DateOffset"));
  g.AddColumn(GroupsColumn(g, "GridFieldsViewGroups"));

  // A dimension, dragged from the database tree or the database manager's dimensions grid,
  // becomes a dimension field of the pivot.
  MenuFieldsNew = AddFieldItemsBar(BarFields, g, "Fields",
                                   {[this](client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
                                      NewField(iKind, iField, iCaption);
                                    },
                                    [this] { CopyField(); }, [this] { DeleteField(); }});

  // ---- Filters ----
  ViewFilters = true;
  TabFilters = AddFiltersPage();
  setMinimumSize(400, 300);
  resize(880, 380);
}

void TEditorPivotForm::LoadPivot(TComponent* iPivot) { Bind(iPivot); }

TIntPivot* TEditorPivotForm::Pivot() const { return qobject_cast<TIntPivot*>(Component()); }

TInspectorTarget TEditorPivotForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid != GridFieldsView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntPivot* pivot = Pivot();
  // A pivot field is a component of its own and so its own target, not a row of a named
  // collection.
  TComponent* field = pivot ? pivot->PivotField(iRow) : nullptr;
  return field ? TInspectorTarget(field) : TInspectorTarget();
}

int TEditorPivotForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridFieldsView) return TFieldEditorForm::CountOf(iGrid);
  TIntPivot* pivot = Pivot();
  return pivot ? int(pivot->PivotFields().size()) : 0;
}

bool TEditorPivotForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridFieldsView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntPivot* pivot = Pivot();
  // A missing pivot counts as a refused move.
  return pivot && pivot->MoveField(iFrom, iTo);
}

TIntPivotField* TEditorPivotForm::NewField(client::TFieldKind iKind, const QString& iField, const QString& iCaption) {
  TIntPivot* pivot = Pivot();
  // An empty field name is turned away before the pivot is asked, so null means either that or a
  // field the pivot did not add.
  if (!pivot || iField.isEmpty()) return nullptr;
  // The calculation is fcSum for every kind made here, as the callback passes on just kind, field
  // and caption.
  TIntPivotField* field = pivot->AddField(iKind, client::fcSum, iField, iCaption);
  if (field) SelectNew(TInspectorTarget(field));
  return field;
}

void TEditorPivotForm::CopyField() {
  TIntPivot* pivot = Pivot();
  TIntPivotField* old = pivot ? pivot->PivotField(GridFieldsView->FocusedRow()) : nullptr;
  QString caption;
  // The order of the test matters: the caption is asked for, and old is read, when there is a
  // field at the focused row.
  if (!old || !AskCaption(old->FieldCaption(), caption)) return;
  if (TIntPivotField* copy = pivot->CopyField(old, caption)) SelectNew(TInspectorTarget(copy));
}

void TEditorPivotForm::DeleteField() {
  TIntPivot* pivot = Pivot();
  const int row = GridFieldsView->FocusedRow();
  if (!pivot || row < 0 || row >= CountOf(*GridFieldsView)) return;
  pivot->DeleteField(row);
  // The row was checked against the count before the deletion; AfterDelete needs the count after
  // it. Deleting row 0 of one field passes 0 and 0, an empty grid.
  AfterDelete(*GridFieldsView, CountOf(*GridFieldsView), row);
}

}  // namespace zelq::studio
