/*
 * Builds the editor of a chart view: switches, a grid of labels, a grid of series and the filter
 * page. The constructor lays out the pages while no chart is bound yet; LoadChart binds one
 * afterwards. Labels are items of a collection, reached by index through the base form, while
 * series are objects that the view hands out by row. TargetOf, CountOf and MoveItem therefore
 * answer for the series grid here and pass other grids to the base. The commands that add, copy or
 * delete look the view up when they run and change nothing without one.
 */
#include "zelq/studio/ChartEditor.h"

#include <QLayout>
#include <QToolBar>

#include "GridChart/GridChart.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

TEditorChartForm::TEditorChartForm(TEditorContext iContext) : TFieldEditorForm("EditorChartForm", std::move(iContext)) {
  setMinimumSize(400, 300);
  BuildProperties();
  BuildLabels();
  BuildSeries();
  AddFiltersPage();
}

// Null when nothing is bound or the component is of another class, so callers test the result
// before using it.
TIntChartView* TEditorChartForm::ChartView() const { return qobject_cast<TIntChartView*>(Component()); }

void TEditorChartForm::LoadChart(model::TComponent* iChartView) { Bind(iChartView); }

// Without a frame the change is dropped silently.
void TEditorChartForm::Write(const QString& iProperty, const QVariant& iValue) {
  if (model::TFrame* f = Frame()) f->SetProperty(*Component(), iProperty, iValue);
}

void TEditorChartForm::BuildProperties() {
  QWidget* page = AddPage("TabProperties", "Properties");
  // The switches exist before a chart is bound, so an unbound editor reads an invalid QVariant,
  // which converts to false or an empty text.
  auto value = [this](const QString& iProperty) { return Component() ? Component()->Value(iProperty) : QVariant(); };
  AddCheck(
      page, "EditBorder", "Border", [value] { return value("Border").toBool(); },
      [this](bool iChecked) { Write("Border", iChecked); });
  // Every position but cppNone reads as checked. Unchecking stores cppNone over the position, so
  // checking again gives cppDefault and not the place the legend had before.
  AddCheck(
      page, "EditLegend", "Legend", [value] { return value("Legend.Position").toString() != "cppNone"; },
      [this](bool iChecked) { Write("Legend.Position", iChecked ? "cppDefault" : "cppNone"); });
  AddCheck(
      page, "EditNulls", "Show Nulls", [value] { return value("Nulls").toBool(); },
      [this](bool iChecked) { Write("Nulls", iChecked); });
  // Shown only when not empty reads as not always: unchecked.
  AddCheck(
      page, "EditToolBox", "Tool Box", [value] { return value("ToolBox.Visible").toString() == "tvAlways"; },
      [this](bool iChecked) { Write("ToolBox.Visible", iChecked ? "tvAlways" : "tvNever"); });
  // The expanding spacer takes the spare height and keeps the switches together at the top.
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TEditorChartForm::BuildLabels() {
  QWidget* page = AddPage("TabLabels", "Labels");
  QToolBar* bar = AddBar(page, "BarLabels", "Labels");
  GridLabelsView = AddGrid(page, "GridLabelsView");
  TEditorGrid& grid = *GridLabelsView;
  BindCollection(grid, "Labels");
  grid.AddColumn(TextColumn(grid, "GridLabelsViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridLabelsViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridLabelsViewKind", "fkDimension"));
  grid.AddColumn(FormatColumn(grid, "GridLabelsViewFormat"));
  AddGridCommands(bar, grid, "MenuLabels", nullptr, [this] {
    TIntChartView* view = ChartView();
    const int row = GridLabelsView->FocusedRow();
    if (!view || row < 0 || row >= CountOf(*GridLabelsView)) return;
    view->DeleteLabel(row);
    // The count is read again after the delete. Deleting row 2 of three labels passes count 2 and
    // row 2, which is then one past the last row.
    AfterDelete(*GridLabelsView, CountOf(*GridLabelsView), row);
  });
  AddNewMenu(bar, "MenuLabelsNew",
             {{"MenuLabelsNewDimension", "Dimension", [this] { return TableFields().Dimensions; },
               [this](const QString& f) { NewLabel(f); }},
              {"MenuLabelsNewConvert", "Convert", [this] { return ConvertList(); },
               [this](const QString& f) { NewLabel(f); }, true}});
  AddPopup(grid, "PopupLabels", {{"MenuPopupLabelsDelete", grid.DeleteAction}});
  // The kind and calculation of a drop are ignored, since a label is made from the field name
  // alone.
  SetFieldDrops(grid, {{"Dimension", client::fkDimension, client::fcSum}},
                [this](client::TFieldKind, client::TFieldCalc, const QString& iField) { NewLabel(iField); });
}

void TEditorChartForm::BuildSeries() {
  QWidget* page = AddPage("TabSeries", "Series");
  QToolBar* bar = AddBar(page, "BarSeries", "Series");
  GridSeriesView = AddGrid(page, "GridSeriesView");
  TEditorGrid& grid = *GridSeriesView;
  // This grid is not bound to a collection as the labels grid is; its rows come from the overrides
  // of TargetOf, CountOf and MoveItem below.
  grid.AddColumn(TextColumn(grid, "GridSeriesViewFieldCaption", "Caption", "FieldCaption"));
  grid.AddColumn(TextColumn(grid, "GridSeriesViewField", "Field", "Field"));
  grid.AddColumn(KindColumn(grid, "GridSeriesViewKind"));
  grid.AddColumn(ColorColumn(grid, "GridSeriesViewColor"));
  grid.AddColumn(FormatColumn(grid, "GridSeriesViewFormat"));
  grid.AddColumn(DateCalcColumn(grid, "GridSeriesViewDateCalc"));
  grid.AddColumn(IntegerColumn(grid, "GridSeriesViewDateOffset", "Date Offset", "DateOffset"));
  grid.AddColumn(GroupsColumn(grid, "GridSeriesViewGroups"));
  QAction* copy = AddCommand(bar, "MenuSeriesCopy", "Copy", [this] { CopySeries(); });
  AddGridCommands(bar, grid, "MenuSeries", nullptr, [this] {
    TIntChartView* view = ChartView();
    const int row = GridSeriesView->FocusedRow();
    if (!view || row < 0 || row >= CountOf(*GridSeriesView)) return;
    view->DeleteDouble(row);
    AfterDelete(*GridSeriesView, CountOf(*GridSeriesView), row);
  });
  // Visual Script stands in a group of its own between Delete and the moves.
  QAction* first = bar->findChild<QAction*>("MenuSeriesFirst");
  // The lookup of MenuSeriesFirst depends on the MenuSeries prefix given to AddGridCommands, which
  // must have run before. AddCommand has already put the new action on the bar, so it is taken off
  // and inserted again before that one; the separator then goes between the two.
  QAction* visual = AddCommand(bar, "MenuSeriesVisual", "Visual Script", [this] { VisualScript(*GridSeriesView); });
  bar->removeAction(visual);
  bar->insertAction(first, visual);
  bar->insertSeparator(first);
  // Makes the handler of a New entry for one calculation. The calculation is captured by value
  // because the handler runs long after this method has returned.
  auto add = [this](client::TFieldCalc iCalc) {
    return [this, iCalc](const QString& f) { NewSeries(client::fkDouble, iCalc, f, {}); };
  };
  // A dimension or converted field becomes a number series that counts items, while a number field
  // is summed.
  AddNewMenu(
      bar, "MenuSeriesNew",
      {{"MenuSeriesNewDimension", "Dimension (Count)", [this] { return TableFields().Dimensions; },
        add(client::fcCountItems)},
       {"MenuSeriesNewDouble", "Number", [this] { return TableFields().Doubles; }, add(client::fcSum)},
       {"MenuSeriesNewConvert", "Convert (Count)", [this] { return ConvertList(); }, add(client::fcCountItems), true},
       {"MenuSeriesNewCalcDouble",
        "Calculation",
        {},
        [this](const QString&) {
          // A calculation has no table field: the handler ignores its argument and passes the word
          // for Calculated as the field. A cancelled caption adds nothing.
          QString caption;
          if (AskCaption(LnStr("Calculated Number"), caption))
            NewSeries(client::fkCalcDouble, client::fcSum, LnStr("Calculated"), caption);
        },
        false,
        true}});
  AddPopup(grid, "PopupSeries", {{"MenuPopupSeriesCopy", copy}, {"MenuPopupSeriesDelete", grid.DeleteAction}});
  // Drops follow the same rule as the New menu: dimensions are counted, numbers summed.
  SetFieldDrops(grid,
                {{"Dimension", client::fkDouble, client::fcCountItems}, {"Double", client::fkDouble, client::fcSum}},
                [this](client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
                  NewSeries(iKind, iCalc, iField, {});
                });
}

void TEditorChartForm::NewLabel(const QString& iField) {
  TIntChartView* view = ChartView();
  const int index = view ? view->AddLabel(iField) : -1;
  // A label is addressed by its view, collection and index, a series by its own object.
  SelectNew(index >= 0 ? TInspectorTarget(view, "Labels", index) : TInspectorTarget());
  // A field that has a label already adds nothing, yet counts as a change of the worksheet.
  if (index < 0 && Frame()) Frame()->AddModified();
}

void TEditorChartForm::NewSeries(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField,
                                 const QString& iCaption) {
  TIntChartView* view = ChartView();
  TIntChartSeries* series = view ? view->AddDouble(iKind, iCalc, iField, iCaption) : nullptr;
  SelectNew(series ? TInspectorTarget(series) : TInspectorTarget());
}

// The focused row goes to SeriesAt unchecked, so a row without a series must come back as null.
// The original's caption is offered first, and cancelling leaves the chart untouched.
void TEditorChartForm::CopySeries() {
  TIntChartView* view = ChartView();
  TIntChartSeries* series = view ? view->SeriesAt(GridSeriesView->FocusedRow()) : nullptr;
  if (!series) return;
  QString caption;
  if (!AskCaption(series->FieldCaption(), caption)) return;
  if (TIntChartSeries* copy = view->CopyDouble(*series, caption)) SelectNew(TInspectorTarget(copy));
}

TInspectorTarget TEditorChartForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  if (&iGrid != GridSeriesView) return TFieldEditorForm::TargetOf(iGrid, iRow);
  TIntChartView* view = ChartView();
  TIntChartSeries* series = view ? view->SeriesAt(iRow) : nullptr;
  return series ? TInspectorTarget(series) : TInspectorTarget();
}

int TEditorChartForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid != GridSeriesView) return TFieldEditorForm::CountOf(iGrid);
  TIntChartView* view = ChartView();
  return view ? int(view->Series().size()) : 0;
}

// The controls are refreshed only after the view has accepted the move; a refused move returns
// false and leaves them as they were.
bool TEditorChartForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  if (&iGrid != GridSeriesView) return TFieldEditorForm::MoveItem(iGrid, iFrom, iTo);
  TIntChartView* view = ChartView();
  if (!view || !view->MoveDouble(iFrom, iTo)) return false;
  UpdateControls();
  return true;
}

}  // namespace zelq::studio
