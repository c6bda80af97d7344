#pragma once
// The summary calculation dialogs ("Calculation"): the rule by which a column of a table view
// (TEditorTableSummaryCalcForm) or a row of a vertical table (TEditorVerticalTableSummaryCalcForm)
// computes its summary from the summaries of two columns or rows of its grid, kept in its
// SummaryCalc as three lines ("Column=" or "Row=" and the first operand, "Calculation=" and the
// calculation's name, the operand word and the second operand). OK refuses an empty operand
// ("Column is empty." / "Row is empty.") and writes the three lines; "None" writes an empty list;
// both through the worksheet's edit API, so both mark the worksheet modified. User-interface
// thread only.
#include "zelq/properties/ValueDialogs.h"

class QComboBox;
class QLabel;

namespace zelq::studio {

// The calculations' names in order, and the texts shown for them (English).
const QStringList& SummaryCalculations();
const QStringList& SummaryCalculationTexts();

class TSummaryCalcForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  // iOperand: "Column" or "Row".
  TSummaryCalcForm(const QString& iFormName, const QString& iOperand, model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadSummaryCalc(const model::TInspectorTarget& iObject);
  void DoOK() override;
  void DoNone();
  QComboBox *EditOperand1, *EditCalculation, *EditOperand2;
  QLabel *LabelOperand1, *LabelCalculation, *LabelOperand2;
  QPushButton* ButtonNone;

private:
  QString FOperand;
  model::TInspectorTarget FObject;
};

class TEditorTableSummaryCalcForm : public TSummaryCalcForm {
  Q_OBJECT
public:
  TEditorTableSummaryCalcForm(model::IUserPrompt& iPrompt, QWidget* iParent)
      : TSummaryCalcForm("EditorTableSummaryCalcForm", "Column", iPrompt, iParent) {}
};

class TEditorVerticalTableSummaryCalcForm : public TSummaryCalcForm {
  Q_OBJECT
public:
  TEditorVerticalTableSummaryCalcForm(model::IUserPrompt& iPrompt, QWidget* iParent)
      : TSummaryCalcForm("EditorVerticalTableSummaryCalcForm", "Row", iPrompt, iParent) {}
};

}  // namespace zelq::studio
