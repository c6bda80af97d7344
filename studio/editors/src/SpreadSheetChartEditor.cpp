/*
 * Builds two design windows: one page of switches for a pivot chart, and switches plus a grid of
 * series for a spreadsheet chart. A switch reads its property from the bound component, writes it
 * through the frame and then refreshes the inspector. The series are components of the chart, so
 * TargetOf and CountOf map grid rows straight to the chart's current Series() list. The Change
 * button and the grid's popup share their actions, which replace the type of the focused series
 * through ChangeSeriesType.
 */
#include "zelq/studio/SpreadSheetChartEditor.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "MultiChart/MultiChart.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/studio/MultiChartEditor.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

// ---- the pivot chart's ----

TEditorPivotChartForm::TEditorPivotChartForm(TEditorContext iContext)
    : TEditorForm("EditorPivotChartForm", std::move(iContext)) {
  QWidget* page = AddPage("TabProperties", "Properties");
  // A switch: what it reads of the view, and the value it writes when checked or not.
  struct TSwitch {
    const char* Name;
    const char* Caption;
    const char* Property;
    // A test instead of one value to compare with, because the legend counts as shown at every
    // position except "cppNone".
    std::function<bool(const QVariant&)> Checked;
    // Checking writes one fixed value. A legend that is switched off and on again therefore comes
    // back at "cppDefault", whatever position it had before.
    QVariant On, Off;
  };
  const TSwitch switches[] = {
      {"EditBorder", "Border", "Border", [](const QVariant& v) { return v.toBool(); }, true, false},
      {"EditLegend", "Legend", "Legend.Position", [](const QVariant& v) { return v.toString() != "cppNone"; },
       "cppDefault", "cppNone"},
      {"EditToolBox", "Tool Box", "ToolBox.Visible", [](const QVariant& v) { return v.toString() == "tvAlways"; },
       "tvAlways", "tvNever"},
  };
  // Each row is captured by value, since the table is local to the constructor and is gone by the
  // time a box is clicked.
  for (const TSwitch& s : switches)
    AddCheck(
        page, s.Name, s.Caption, [this, s] { return Component() && s.Checked(Component()->Value(s.Property)); },
        [this, s](bool iChecked) {
          if (model::TFrame* f = Frame()) f->SetProperty(*Component(), s.Property, iChecked ? s.On : s.Off);
          RefreshInspector();
        });
  // The cast is unchecked and relies on AddPage giving the page a box layout. The stretch keeps
  // the boxes at the top.
  static_cast<QBoxLayout*>(page->layout())->addStretch(1);
}

void TEditorPivotChartForm::LoadPivotChart(model::TComponent* iPivotChartView) { Bind(iPivotChartView); }

// ---- the spreadsheet chart's ----

TEditorSpreadSheetChartForm::TEditorSpreadSheetChartForm(TEditorContext iContext)
    : TFieldEditorForm("EditorSpreadSheetChartForm", std::move(iContext)) {
  QWidget* properties = AddPage("TabProperties", "Properties");
  // All four properties below are Booleans, so the state of the box is written as it is.
  const auto check = [this, properties](const QString& iName, const QString& iCaption, const QString& iProperty) {
    AddCheck(
        properties, iName, iCaption,
        [this, iProperty] { return Component() && Component()->Value(iProperty).toBool(); },
        [this, iProperty](bool iChecked) {
          // Nulls makes the chart draw its range again at once.
          if (model::TFrame* f = Frame()) f->SetProperty(*Component(), iProperty, iChecked);
          RefreshInspector();
        });
  };
  check("EditAxisVisible", "Axis Visible", "AxisVisible");
  check("EditBorder", "Border", "Border.Visible");
  check("EditLegend", "Legend", "Legend.Visible");
  check("EditNulls", "Show Nulls", "Nulls");
  static_cast<QBoxLayout*>(properties->layout())->addStretch(1);

  QWidget* page = AddPage("TabSeries", "Series");
  QToolBar* bar = AddBar(page, "BarSeries", "Series");
  GridSeriesView = AddGrid(page, "GridSeriesView");
  TEditorGrid& grid = *GridSeriesView;
  // The legend titles come from the range: the caption is never typed here.
  TGridColumn caption{"GridSeriesViewCaption", "Caption", ckReadOnly};
  caption.Width = 160;
  // A row without a series gives an empty target here, not an index past the end of the list.
  caption.Get = [this](int iRow) { return TargetOf(*GridSeriesView, iRow).Value("Title"); };
  grid.AddColumn(caption);
  grid.AddColumn(ColorColumn(grid, "GridSeriesViewColor", "SeriesColor"));
  grid.AddColumn(FormatColumn(grid, "GridSeriesViewFormat", "ValueFormat"));
  TGridColumn percent = FormatColumn(grid, "GridSeriesViewPercentFormat", "PercentFormat");
  // Replaces the caption set by FormatColumn, so that the two format columns can be told apart.
  percent.Caption = "Percent Format";
  grid.AddColumn(percent);
  auto* change = new QToolButton(bar);
  change->setObjectName("MenuSeriesChange");
  change->setText(LnStr("Change"));
  change->setToolTip(LnStr("Change"));
  // The button has no command of its own, so a click opens the menu at once.
  change->setPopupMode(QToolButton::InstantPopup);
  auto* changeMenu = new QMenu(change);
  changeMenu->setObjectName("MenuSeriesChangeMenu");
  change->setMenu(changeMenu);
  std::vector<std::pair<QString, QAction*>> popup;
  for (const TChartChangeRow& r : kChartChanges) {
    QAction* a = changeMenu->addAction(LnStr(r.Caption));
    a->setObjectName(QString("MenuSeriesChange") + r.Name);
    a->setToolTip(LnStr(r.Caption));
    connect(a, &QAction::triggered, this, [this, type = QString(r.Type)] { ChangeSeriesType(type); });
    // The popup gets the same action under a name of its own, so both menus run the same code.
    popup.emplace_back(QString("MenuPopupSeriesChange") + r.Name, a);
  }
  bar->addWidget(change);
  AddPopup(grid, "PopupSeries", popup);
}

TIntSpreadSheetChart* TEditorSpreadSheetChartForm::SpreadSheetChart() const {
  return qobject_cast<TIntSpreadSheetChart*>(Component());
}

void TEditorSpreadSheetChartForm::LoadSpreadSheetChart(model::TComponent* iSpreadSheetChart) {
  Bind(iSpreadSheetChart);
  // Must follow Bind, as there are no series to focus before it. A focused row gives Change
  // something to work on right away.
  FocusFirstRow(*GridSeriesView);
}

void TEditorSpreadSheetChartForm::ChangeSeriesType(const QString& iType) {
  TIntSpreadSheetChart* chart = SpreadSheetChart();
  const int row = GridSeriesView->FocusedRow();
  const std::vector<model::TComponent*> series = chart ? chart->Series() : std::vector<model::TComponent*>{};
  // With no chart the list is empty, so the range test also keeps the null chart from being used
  // below. Choosing the type the series already has does nothing.
  if (row < 0 || row >= int(series.size()) || GetSeriesKindName(series[std::size_t(row)]) == iType) return;
  // From here on the returned component is used and not the entry in the list, which was read
  // before the change.
  model::TComponent* changed = chart->ChangeSeries(*series[std::size_t(row)], iType);
  if (!changed) return;
  if (Context().Inspector) Context().Inspector->Load(TInspectorTarget(changed), true);
  FillGrid(*GridSeriesView);
  // The type is changed through the chart and not by the frame's SetProperty, so the frame is told
  // of the modification here.
  if (model::TFrame* f = Frame()) f->AddModified();
}

TInspectorTarget TEditorSpreadSheetChartForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  TIntSpreadSheetChart* chart = SpreadSheetChart();
  if (&iGrid != GridSeriesView || !chart || iRow < 0) return {};
  const std::vector<model::TComponent*> series = chart->Series();
  // The list is fetched anew on every call, so a row number left from a longer list gives an empty
  // target.
  return iRow < int(series.size()) ? TInspectorTarget(series[std::size_t(iRow)]) : TInspectorTarget();
}

int TEditorSpreadSheetChartForm::CountOf(const TEditorGrid& iGrid) const {
  TIntSpreadSheetChart* chart = SpreadSheetChart();
  return &iGrid == GridSeriesView && chart ? int(chart->Series().size()) : 0;
}

}  // namespace zelq::studio
