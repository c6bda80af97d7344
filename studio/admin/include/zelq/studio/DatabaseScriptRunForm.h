#pragma once
// The script run window TDatabaseScriptRunForm: fifty numbered inputs (a number and a text
// each) sent with RUN SCRIPT, the result table in a grid with sums in the chosen number of
// decimal places, printed or exported; inputs saved to and opened from ".input" files, shown as
// the request they make, and kept from one use to the next. User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/client/ScriptLines.h"
#include "zelq/studio/AdminFrame.h"

class QActionGroup;
class QTabWidget;
class QTableWidget;

namespace zelq::studio {

class TDatabaseScriptRunForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseScriptRunForm(QWidget* iParent = nullptr);
  void LoadScript(const QString& iScript, bool iShowCommand);
  // The inputs as they stand, an edit in progress ended first.
  std::vector<client::TScriptInput> Inputs();
  void SetInput(int iRow, double iNumber, const QString& iText);
  client::TLines Request();
  // The chosen "Decimal Places" entry's places.
  int DecimalPlaces() const;

  void ButtonRunClick();
  void ButtonCloseClick() { reject(); }
  void MenuInputsOpenClick();
  void MenuInputsSaveClick();
  void MenuInputsResetClick();
  void MenuInputsShowCommandClick();
  void MenuOutputsPrintClick();
  void MenuOutputsExportClick();
  void MenuOutputsDecimalPlacesClick(int iIndex);

  // The local file of "Open" (iSave false) or "Save"; empty when cancelled. Unset: Qt's own
  // file dialog.
  std::function<QString(bool iSave)> AskFile;

  QTabWidget* PageControl;
  QWidget *TabInputs, *TabOutputs;
  QToolBar *BarInputs, *BarOutputs;
  QAction *MenuInputsOpen, *MenuInputsSave, *MenuInputsReset, *MenuInputsShowCommand, *MenuOutputsPrint,
      *MenuOutputsExport, *MenuOutputsDecimalPlaces;
  QList<QAction*> DecimalPlacesEntries;
  QTableWidget* GridInputsView;
  widgets::TBandedView* GridOutputsView;
  QPushButton *ButtonRun, *ButtonClose;

protected:
  void done(int iResult) override;

private:
  QString Section() const { return "Form\\DatabaseScriptRunForm"; }
  void ShowFormats();
  QString FScript;
  QActionGroup* FPlaces;
  bool FClosed = false;
};

// Installs "DatabaseScriptRunForm.LoadScript": the script's name, then "True" for the entry
// "Show Command" (the text editor and the manager give it, the database tree does not).
void InstallScriptRunWindows();

}  // namespace zelq::studio
