#pragma once
// The multi chart's editor (TEditorMultiChartForm, caption "Edit") on the pages of the data
// views' editors: four switches of the chart on the Properties page, its label items on the
// Labels page, its series (child components of five classes, one row each, in series order) on
// the Series page, and its filter references on the Filters page. A new series is asked its type
// in the series type dialog (TEditorMultiChartTypeForm, caption "Series"); Change gives a series
// another type in its place.
//
// Every change goes into the chart at once, through the chart's operations or the worksheet's
// edit API. Moving a label reruns an active chart's request; moving a series does not.
// User-interface thread only.
#include <QDialog>

#include "zelq/client/DataLines.h"
#include "zelq/studio/FieldEditorForm.h"

class QRadioButton;

namespace zelq::studio {

class TIntMultiChart;

// The Change entries of the chart editors: their names' endings, captions and type words, in
// the menu's order.
struct TChartChangeRow {
  const char* Name;
  const char* Caption;
  const char* Type;
};
inline constexpr TChartChangeRow kChartChanges[] = {{"Bar", "Bar", "Bar"},
                                                    {"HorizBar", "Horizontal Bar", "HorizBar"},
                                                    {"Line", "Line", "Line"},
                                                    {"Area", "Area", "Area"},
                                                    {"Pie", "Pie", "Pie"}};

class TEditorMultiChartForm : public TFieldEditorForm {
  Q_OBJECT
public:
  explicit TEditorMultiChartForm(TEditorContext iContext);
  // The load entry: the chart bound, its table's fields loaded into the New lists.
  void LoadMultiChart(model::TComponent* iMultiChart);
  TIntMultiChart* MultiChart() const;

  TEditorGrid* GridLabelsView = nullptr;
  TEditorGrid* GridSeriesView = nullptr;

  // The focused series becomes one of type iType ("Bar", "HorizBar", "Line", "Area", "Pie"),
  // unless it is of that type already.
  void ChangeSeriesType(const QString& iType);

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
};

// The series type dialog: five radio buttons, one a type word.
class TEditorMultiChartTypeForm : public QDialog {
  Q_OBJECT
public:
  explicit TEditorMultiChartTypeForm(QWidget* iParent = nullptr);
  // The button of iType checked (compared exactly); any other text checks none.
  void LoadChart(const QString& iType);
  // The checked button's type word, "None" without one.
  QString Answer() const;

  QRadioButton* EditArea;
  QRadioButton* EditBar;
  QRadioButton* EditHorizBar;
  QRadioButton* EditLine;
  QRadioButton* EditPie;

protected:
  // A double click on a button takes its type at once.
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;
};

}  // namespace zelq::studio
