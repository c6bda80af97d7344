#pragma once
// The calculation run window TDatabaseCalculationRunForm: an items filter button a dimension of
// the calculation's list (one item only where the list says "Unique"), RUN CALCULATION with the
// chosen items, the request shown instead of sent, the choices emptied, saved to and opened
// from ".filter" files, and kept per database and dimension in the settings store, which the
// data windows share. User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/client/CalculationLines.h"

class QAction;
class QPushButton;
class QToolBar;

namespace zelq::studio {

class TCalculationButtons;

class TDatabaseCalculationRunForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseCalculationRunForm(QWidget* iParent = nullptr);
  // Without iShowCommand the "Show Command" entry goes for good.
  void LoadCalculation(const QString& iCalculation, bool iShowCommand);
  const std::vector<client::TCalculationDimension>& CalculationDimensions() const { return FCalculationDimensions; }
  TCalculationButtons& Buttons() const { return *FButtons; }
  // The request of Run and Show Command.
  client::TLines Request() const;

  void MenuOpenClick();
  void MenuSaveClick();
  void MenuResetClick();
  void MenuShowCommandClick();
  void ButtonRunClick();
  void ButtonCloseClick() { accept(); }

  // The file dialogs (empty: cancelled) and the window showing the request with a Copy button;
  // tests put their own in.
  std::function<QString()> OpenFileName, SaveFileName;
  std::function<void(const QString& iText)> ShowText;

  QToolBar* BarCalculation;
  QAction *MenuOpen, *MenuSave, *MenuReset, *MenuShowCommand;
  QWidget* PanelFilters;
  QPushButton *ButtonRun, *ButtonClose;

protected:
  void done(int iResult) override;

private:
  QString Section() const { return "Form\\DatabaseCalculationRunForm"; }
  QString FCalculation;
  std::vector<client::TCalculationDimension> FCalculationDimensions;
  TCalculationButtons* FButtons;
};

// The file dialogs of a ".filter" file: the chosen file, empty when cancelled.
QString AskFilterFile(QWidget* iParent, bool iSave);
// The request text in a message window with a Copy button.
void ShowCommandText(QWidget* iParent, const QString& iText);

// Installs "DatabaseCalculationRunForm.LoadCalculation" (the name, then "True" for the "Show
// Command" entry; without it, or with anything else, the entry is left out).
void InstallCalculationRunWindow();

}  // namespace zelq::studio
