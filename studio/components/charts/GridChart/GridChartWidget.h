#pragma once
// The widget of a grid chart: the chart kit's view of the view's model under the tool box (the
// diagram selector, the data levels and Customize, as the view's ToolBox rows say). A click on a
// point drills down and runs the view's click action; the widget is made anew whenever the
// worksheet's widgets are rebuilt, and what it shows lives on the view. User-interface thread
// only.
#include <QPointer>
#include <QWidget>

#include "GridChart.h"
#include "zelq/charts/ChartView.h"

class QComboBox;
class QToolButton;

namespace zelq::widgets {
class TWorksheetView;
}

namespace zelq::studio {

class TGridChartWidget : public QWidget {
  Q_OBJECT
public:
  TGridChartWidget(TIntChartView& iView, QWidget* iParent);
  // The tool box and the model again from the view.
  void Renew();
  TIntChartView* View() const { return FView; }

  QWidget* ToolBox;
  QComboBox* ToolBoxDiagram;
  QComboBox* ToolBoxLevel;
  QToolButton* ToolBoxCustomize;
  charts::TChartView* Chart;

protected:
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  void Place();
  QPointer<TIntChartView> FView;
  bool FRenewing = false;
};

// The widget of a holder: its view's chart.
QWidget* MakeStudioChartView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
