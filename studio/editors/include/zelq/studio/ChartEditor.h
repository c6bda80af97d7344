#pragma once
// The grid chart's editor (TEditorChartForm, caption "Edit"), on the pages of the data views'
// editors: four switches of the chart view on the Properties page, its label items (the Labels
// collection, one row each) on the Labels page, its series (child components, in series order)
// on the Series page and its filter references on the Filters page.
//
// Every change goes into the view at once, through the worksheet's edit API. Moving a label
// reruns an active view's request (the labels' order is the categories'); moving a series or a
// filter reference does not. User-interface thread only.
#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

namespace zelq::studio {

class TIntChartView;

class TEditorChartForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorChartForm(TEditorContext iContext);
  // The load entry: the view bound, its table's fields loaded into the New lists.
  void LoadChart(model::TComponent* iChartView);
  TIntChartView* ChartView() const;

  TEditorGrid* GridLabelsView = nullptr;
  TEditorGrid* GridSeriesView = nullptr;

protected:
  model::TInspectorTarget TargetOf(const TEditorGrid& iGrid, int iRow) const override;
  int CountOf(const TEditorGrid& iGrid) const override;
  bool MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) override;

private:
  void BuildProperties();
  void BuildLabels();
  void BuildSeries();
  void NewLabel(const QString& iField);
  void NewSeries(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField, const QString& iCaption);
  void CopySeries();
  void Write(const QString& iProperty, const QVariant& iValue);
};

}  // namespace zelq::studio
