#pragma once
// Two small editors of charts whose data come from another component of the worksheet, so they
// ask the server nothing and hold no New lists:
// - TEditorPivotChartForm (caption "Edit"): the pivot chart view's Border, Legend and Tool Box
//   switches on its only page.
// - TEditorSpreadSheetChartForm (caption "Edit"): the spreadsheet chart's four switches, and its
//   series (one row each, made by the chart from its range) with their colour and formats; Change
//   gives the focused series another type in its place. Series are never added, deleted or moved
//   here.
// Every change goes into the chart at once through the worksheet's edit API or the chart's own
// operations. User-interface thread only.
#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntSpreadSheetChart;

class TEditorPivotChartForm : public TEditorForm {
  Q_OBJECT
public:
  explicit TEditorPivotChartForm(TEditorContext iContext);
  // iPivotChartView: the TIntPivotChartView of a pivot chart.
  void LoadPivotChart(model::TComponent* iPivotChartView);

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid&, int) const override { return {}; }
  int CountOf(const TEditorGrid&) const override { return 0; }
  bool MoveItem(TEditorGrid&, int, int) override { return false; }
};

class TEditorSpreadSheetChartForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorSpreadSheetChartForm(TEditorContext iContext);
  void LoadSpreadSheetChart(model::TComponent* iSpreadSheetChart);
  TIntSpreadSheetChart* SpreadSheetChart() const;

  TEditorGrid* GridSeriesView = nullptr;

  // The focused series becomes a plain series of type iType ("Bar", "HorizBar", "Line", "Area",
  // "Pie"), unless it is of that type already or the type is unknown.
  void ChangeSeriesType(const QString& iType);

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid&, int, int) override { return false; }
};

}  // namespace zelq::studio
