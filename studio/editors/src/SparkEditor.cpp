/*
 * Builds the design window of a spark grid view, with pages for its switches, columns, values and
 * filters. The constructor builds the pages before LoadSpark can bind a component, so the
 * callbacks look the view up when they run and cope with finding none. Columns are components of
 * their own, so TargetOf, CountOf and MoveItem answer for the column grid here. Values are entries
 * of the view's "Values" collection and go through the base class. Commands that add an item end
 * in SelectNew, those that delete one in AfterDelete.
 */
#include "zelq/studio/SparkEditor.h"

#include <QLayout>
#include <QToolBar>

#include "Spark/Spark.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

TEditorSparkForm::TEditorSparkForm(TEditorContext iContext) : TFieldEditorForm("EditorSparkForm", std::move(iContext)) {
  BuildProperties();
  BuildColumns();
  BuildValues();
  AddFiltersPage();
}

// Null when nothing is bound and also when the bound component is of another class, so callers
// test the result before using it.
TIntSparkView* TEditorSparkForm::SparkView() const { return qobject_cast<TIntSparkView*>(Component()); }

void TEditorSparkForm::LoadSpark(model::TComponent* iSparkView) { Bind(iSparkView); }

// Without a frame the write is dropped silently.
void TEditorSparkForm::Write(const QString& iProperty, const QVariant& iValue) {
  if (model::TFrame* f = Frame()) f->SetProperty(*Component(), iProperty, iValue);
}

void TEditorSparkForm::BuildProperties() {
  QWidget* page = AddPage("TabProperties", "Properties");
  // With no component this yields an invalid value, which equals none of the checked values below,
  // so the boxes then read as unchecked.
  auto value = [this](const QString& iProperty) { return Component() ? Component()->Value(iProperty) : QVariant(); };
  // A switch over one property: checked when it holds iOn, writing iOn or iOff.
  auto two = [this, page, value](const QString& iName, const QString& iCaption, const QString& iProperty,
                                 const QVariant& iOn, const QVariant& iOff) {
    // The box is checked on an exact match only. For Grid Lines any value other than "glBoth"
    // reads as unchecked, and a click then writes "glBoth" over it.
    AddCheck(
        page, iName, iCaption, [value, iProperty, iOn] { return value(iProperty) == iOn; },
        [this, iProperty, iOn, iOff](bool iChecked) { Write(iProperty, iChecked ? iOn : iOff); });
  };
  two("EditFilterBox", "Filter Box", "FilterBox.Visible", "fvAlways", "fvNever");
  two("EditFindPanel", "Find Panel", "FindPanel.DisplayMode", "fpdmAlways", "fpdmNever");
  two("EditGroupByBox", "Grouping Box", "OptionsView.GroupByBox", true, false);
  two("EditColumnAutoWidth", "Column Auto Width", "OptionsView.ColumnAutoWidth", true, false);
  two("EditHeaderAutoHeight", "Header Auto Height", "OptionsView.HeaderAutoHeight", true, false);
  two("EditFilterRow", "Filter Row", "FilterRow.Visible", true, false);
  two("EditGridLines", "Grid Lines", "OptionsView.GridLines", "glBoth", "glNone");
  two("EditBorder", "Border", "Border", true, false);
  two("EditNulls", "Show Nulls", "Nulls", true, false);
  AddCheck(
      page, "EditFixedRows", "Fixed Rows", [value] { return value("OptionsCustomize.DataRowFixing").toBool(); },
      [this](bool iChecked) {
        // The pin of fixed rows shows while the mouse is over a row only when rows may be fixed.
        model::TFrame* f = Frame();
        if (!f) return;
        // The edit lives to the end of the lambda, so both writes of this one click fall inside
        // it.
        model::TFrameEdit edit(*f);
        f->SetProperty(*Component(), "OptionsCustomize.DataRowFixing", iChecked);
        f->SetProperty(*Component(), "OptionsView.FixedDataRowPinVisibility",
                       iChecked ? "fdrpvRowHotTrack" : "fdrpvNever");
      });
  two("EditFixedGroups", "Fixed Groups", "OptionsBehavior.FixedGroups", true, false);
  // The expanding spacer takes the spare height and keeps the check boxes together at the top.
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// This grid is not tied to a collection as the Values grid is: its rows come from the overrides of
// TargetOf and CountOf, which recognise it by GridColumnsView.
void TEditorSparkForm::BuildColumns() {
  QWidget* page = AddPage("TabColumns", "Columns");
  QToolBar* bar = AddBar(page, "BarColumns", "Columns");
  GridColumnsView = AddGrid(page, "GridColumnsView");
  TEditorGrid& grid = *GridColumnsView;
  grid.AddColumn(TextColumn(grid, "GridColumnsViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridColumnsViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridColumnsViewKind", "fkDimension"));
  grid.AddColumn(IntegerColumn(grid, "GridColumnsViewWidth", "Width", "Width", 10));
  grid.AddColumn(FormatColumn(grid, "GridColumnsViewFormat"));
  grid.AddColumn(YesNoColumn(grid, "GridColumnsViewChart", "Chart", "Chart"));
  // No plain New command is passed, because new columns come from the menu of field lists added
  // below.
  AddGridCommands(bar, grid, "MenuColumns", nullptr, [this] {
    TIntSparkView* view = SparkView();
    const int row = GridColumnsView->FocusedRow();
    if (!view || row < 0 || row >= CountOf(*GridColumnsView)) return;
    view->DeleteColumn(row);
    // The count is read again after the deletion. Deleting row 4 of 5 columns passes count 4 and
    // row 4, which is then one past the last row.
    AfterDelete(*GridColumnsView, CountOf(*GridColumnsView), row);
  });
  // Both entries end in NewColumn and differ in the list of fields they offer.
  AddNewMenu(bar, "MenuColumnsNew",
             {{"MenuColumnsNewDimension", "Dimension", [this] { return TableFields().Dimensions; },
               [this](const QString& f) { NewColumn(f); }},
              {"MenuColumnsNewConvert", "Convert", [this] { return ConvertList(); },
               [this](const QString& f) { NewColumn(f); }, true}});
  AddPopup(grid, "PopupColumns", {{"MenuPopupColumnsDelete", grid.DeleteAction}});
  // Only dimensions are offered as a drop, so the kind and calculation handed to the callback
  // carry nothing new and are ignored.
  SetFieldDrops(grid, {{"Dimension", client::fkDimension, client::fcSum}},
                [this](client::TFieldKind, client::TFieldCalc, const QString& iField) { NewColumn(iField); });
}

void TEditorSparkForm::BuildValues() {
  QWidget* page = AddPage("TabValues", "Values");
  QToolBar* bar = AddBar(page, "BarValues", "Values");
  GridValuesView = AddGrid(page, "GridValuesView");
  TEditorGrid& grid = *GridValuesView;
  // From here the base class resolves this grid's rows as entries of "Values"; the overrides pass
  // on every grid but the column grid.
  BindCollection(grid, "Values");
  grid.AddColumn(TextColumn(grid, "GridValuesViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridValuesViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridValuesViewKind"));
  grid.AddColumn(ColorColumn(grid, "GridValuesViewColor"));
  grid.AddColumn(DateCalcColumn(grid, "GridValuesViewDateCalc"));
  grid.AddColumn(IntegerColumn(grid, "GridValuesViewDateOffset", "Date Offset", "DateOffset"));
  grid.AddColumn(GroupsColumn(grid, "GridValuesViewGroups"));
  QAction* copy = AddCommand(bar, "MenuValuesCopy", "Copy", [this] { CopyValue(); });
  AddGridCommands(bar, grid, "MenuValues", nullptr, [this] {
    TIntSparkView* view = SparkView();
    const int row = GridValuesView->FocusedRow();
    if (!view || row < 0 || row >= CountOf(*GridValuesView)) return;
    view->DeleteValue(row);
    AfterDelete(*GridValuesView, CountOf(*GridValuesView), row);
  });
  // Visual Script stands in a group of its own between Delete and the moves.
  QAction* first = bar->findChild<QAction*>("MenuValuesFirst");
  // AddCommand has already put the action on the bar, so it is taken off and inserted again at its
  // proper place. Taking it off does not delete it.
  QAction* visual = AddCommand(bar, "MenuValuesVisual", "Visual Script", [this] { VisualScript(*GridValuesView); });
  bar->removeAction(visual);
  bar->insertAction(first, visual);
  // Also inserted before First, and after Visual Script was, so the separator lands between the
  // two. Swapping the two inserts would put it on the other side of Visual Script.
  bar->insertSeparator(first);
  AddValueItemsNew(bar, grid, "MenuValues",
                   [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                          const QString& iCaption) { NewValue(iKind, iCalc, iField, iCaption); });
  AddPopup(grid, "PopupValues", {{"MenuPopupValuesCopy", copy}, {"MenuPopupValuesDelete", grid.DeleteAction}});
}

// Without a view, or when the view makes no column, SelectNew still runs but with an empty target.
void TEditorSparkForm::NewColumn(const QString& iField) {
  TIntSparkView* view = SparkView();
  TIntSparkColumn* column = view ? view->AddColumn(iField, {}) : nullptr;
  SelectNew(column ? TInspectorTarget(column) : TInspectorTarget());
}

void TEditorSparkForm::NewValue(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                const QString& iCaption) {
  TIntSparkView* view = SparkView();
  // A negative index means that no value was made. A value is no component, so it is addressed by
  // view, collection name and index.
  const int index = view ? view->AddValue(iKind, iCalc, iField, iCaption) : -1;
  SelectNew(index >= 0 ? TInspectorTarget(view, "Values", index) : TInspectorTarget());
}

void TEditorSparkForm::CopyValue() {
  TIntSparkView* view = SparkView();
  const int row = GridValuesView->FocusedRow();
  if (!view || row < 0 || row >= CountOf(*GridValuesView)) return;
  QString caption;
  // The dialog starts from the caption of the copied value, and nothing is copied when it is not
  // confirmed.
  if (!AskCaption(view->Values()[row].toMap().value("FieldCaption").toString(), caption)) return;
  const int index = view->CopyValue(row, caption);
  // A failed copy leaves the selection as it is, unlike NewValue, which passes an empty target on.
  if (index >= 0) SelectNew(TInspectorTarget(view, "Values", index));
}

TInspectorTarget TEditorSparkForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  // Grids are told apart by address, not by name.
  if (&iGrid != GridColumnsView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntSparkView* view = SparkView();
  TIntSparkColumn* column = view ? view->Column(iRow) : nullptr;
  return column ? TInspectorTarget(column) : TInspectorTarget();
}

int TEditorSparkForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridColumnsView) return TFieldEditorForm::CountOf(iGrid);
  TIntSparkView* view = SparkView();
  return view ? int(view->SparkColumns().size()) : 0;
}

bool TEditorSparkForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridColumnsView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntSparkView* view = SparkView();
  // The controls are updated only after the view accepted the move; a refused move or a missing
  // view reports false and changes nothing here.
  if (!view || !view->MoveColumn(iFrom, iTo)) return false;
  UpdateControls();
  return true;
}

}  // namespace zelq::studio
