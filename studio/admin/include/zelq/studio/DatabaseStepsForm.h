#pragma once
// The steps of a calculation: the step list window TDatabaseStepsForm (in "Sort" order: new,
// edit, copy, delete, up and down, the step's filters and its visual script, its name,
// captions, table and "Create Records" edited in the grid) and the step window
// TDatabaseStepForm (a new step, or an existing one's name, captions, table and switch; a new
// one needs a table). The copy is the frame's TDatabaseCopyStepForm. User-interface thread only.
#include <QComboBox>

#include "zelq/studio/AdminListWindow.h"

class QCheckBox;

namespace zelq::studio {

class TDatabaseStepsForm : public TAdminListWindow {
  Q_OBJECT
public:
  explicit TDatabaseStepsForm(QWidget* iParent = nullptr);
  void LoadCalculation(const QString& iCalculation);
  // The entries of the table column's editor.
  const QStringList& Tables() const { return FTables; }

  void MenuUpClick() { Move(true); }
  void MenuDownClick() { Move(false); }
  void MenuVisualScriptClick();

  QAction *MenuUp, *MenuDown, *MenuVisualScript;

protected:
  void DoubleClick() override { MenuVisualScriptClick(); }

private:
  void Move(bool iUp);
  QString FCalculation;
  QStringList FTables;
};

class TDatabaseStepForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseStepForm(QWidget* iParent = nullptr);
  void LoadNewStep(const QString& iCalculation);
  void LoadEditStep(const QString& iCalculation, const QString& iStep);

  QLineEdit* EditStep;
  QList<QLineEdit*> EditCaptions;
  QComboBox* EditTable;
  QCheckBox* EditCreateRecords;

protected:
  void Confirm() override;
  client::TLines Request() override;
  std::string ResultField() const override { return "Step"; }

private:
  void FillTables(bool iNone);
  QString FCalculation, FStep;
  bool FNew = true;
};

// The columns of the step list: Sort and Step fixed, the captions (the first shown), Table and
// Create Records.
std::vector<TAdminColumn> StepColumns();

// Installs "DatabaseStepsForm.LoadCalculation" (the calculation), "DatabaseStepForm.LoadNewStep"
// (the calculation) and ".LoadEditStep" (the calculation and the step).
void InstallStepWindows();

}  // namespace zelq::studio
