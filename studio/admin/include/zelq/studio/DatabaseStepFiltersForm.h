#pragma once
// The step filters editor TDatabaseStepFiltersForm: an items filter button a dimension field of
// the step's table ("Dimensions") and a calendar or clock dimension its date or time converts to
// ("Converts"), and the calculation's run dialog dimensions the step adds ("Add From Start
// Dialog"); the table's sums and distribution under the filters being edited open through the
// opener table. OK sends all of it as one request. A step or filters that could not be loaded
// keep OK off. User-interface thread only.
#include <QDialog>

#include "zelq/client/CalculationLines.h"

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace zelq::studio {

class TCalculationButtons;

class TDatabaseStepFiltersForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseStepFiltersForm(QWidget* iParent = nullptr);
  void LoadStep(const QString& iCalculation, const QString& iStep);
  QString Table() const { return FTable; }
  QStringList Converts() const { return FConverts; }
  TCalculationButtons& Buttons() const { return *FButtons; }
  // The ticked rows of the third page, top to bottom.
  std::vector<std::string> AddedDimensions() const;
  client::TLines Request() const;

  void MenuInfosSumsClick();
  void MenuInfosDistributionClick(int iIndex);
  void MenuResetClick();
  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }

  QTabWidget* PageControl;
  QWidget *TabDimensions, *TabConverts, *TabCalculation, *PanelDimensions, *PanelConverts;
  QTableWidget* GridDimensionsView;
  QToolBar* BarFilters;
  QToolButton* MenuInfos;
  QMenu *MenuInfosItems, *MenuInfosDistribution;
  QAction *MenuInfosSums, *MenuReset;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseStepFiltersForm"; }
  // The names the data windows open with: the table (and the dimension), then a filter a button
  // as its dimension and its item names, tab-separated.
  QStringList DataWindowNames(const QString& iDimension) const;
  QString FCalculation, FStep, FTable;
  QStringList FDimensions, FDoubles, FStrings, FDates, FTimes, FConverts;
  TCalculationButtons* FButtons;
};

// Installs "DatabaseStepFiltersForm.LoadStep" (the calculation and the step).
void InstallStepFiltersWindow();

}  // namespace zelq::studio
