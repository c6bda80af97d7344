#pragma once
// The chart's editor window (TEditorChartForm) on the shared editor frame: its three display
// switches, its labels, series and filter references on four tabs, with the New menus built from
// the chart's table, Change, Copy, Delete, Format, Visual Script and the moves; and the modal
// dialog in which a new series' type is picked (TEditorChartTypeForm). Like every editor it holds
// no copy of the chart: each change goes into the chart at once and each refill reads it anew.
// User-interface thread only; the lookups block it while their request runs.
#include <QDialog>
#include <QPointer>

#include "Chart/Chart.h"
#include "zelq/designer/DragData.h"
#include "zelq/presenter/DataEditors.h"

class QRadioButton;

namespace zelq::presenter {

class TEditorChartTypeForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorChartTypeForm(QWidget* iParent = nullptr);
  // The radio button of the type key; none for any other key.
  void LoadChart(const QString& iType);
  // The chosen key ("None" when nothing is chosen) left in the dialog results; closes with OK.
  void ButtonOKClick();
  QString ChosenType() const;
  QRadioButton *EditBar, *EditHorizBar, *EditLine, *EditArea, *EditPie;
  QPushButton *ButtonOK, *ButtonCancel;
};

class TEditorChartForm : public TEditorFrame {
  Q_OBJECT
public:
  explicit TEditorChartForm(inspector::TWorkInspector& iInspector);
  void LoadChart(TIntChart* iChart);
  TIntChart* Chart() const { return FChart; }
  void NewLabel(const QString& iField);
  // A series on the field through the chart's type dialog (a dimension counts its items).
  void NewSeries(client::TFieldCalc iCalc, const QString& iField);
  void NewCalculation(const QString& iCaption = {});
  // The selected series changed to the type key (nothing when it has that type).
  void ChangeSeries(const QString& iType);
  void CopySeries(const QString& iCaption = {});
  // "One series must exist." when it is the only one.
  void DeleteSeries(int iIndex);
  void NewFilter(const QString& iName);
  // A drag over a list: the labels take dimensions, the series dimensions and numbers of the
  // database tree, the filters the worksheet's filter components (copied). The drop adds them
  // as the New menus do; false when the list takes nothing of the kind.
  bool TakesDrag(int iList, const designer::TDragData& iData) const;
  bool Drop(int iList, const designer::TDragData& iData);
  QMenu *MenuNewLabel, *MenuNewLabelConvert, *MenuNewDimension, *MenuNewNumber, *MenuNewConvert, *MenuNewFilter;
  QMenu *PopupLabels, *PopupSeries, *PopupFilters;
  enum { tlLabels, tlSeries, tlFilters };

protected:
  model::TComponent* Edited() const override { return FChart; }
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QMenu* Popup(int iList, const QString& iName);
  QPointer<TIntChart> FChart;
};

// The chart asks a new series' type through the modal type dialog.
void InstallChartTypeDialog();

}  // namespace zelq::presenter
