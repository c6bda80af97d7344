/*
 * Lets the user set a calculation between two rows or two columns and keeps it as the line list
 * "SummaryCalc" of an inspector target. LoadSummaryCalc has to run first: it stores the target,
 * fills both operand boxes and selects what the stored lines name. DoOK writes three lines back
 * and DoNone writes an empty list, and both then accept. The calculation box shows one list of
 * texts while the stored line uses another list of names, so the two are tied by index.
 */
#include "zelq/studio/SummaryCalcForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

const QStringList& SummaryCalculations() {
  static const QStringList names{"Addition", "Subtraction", "Multiplication",
                                 "Division", "Percent",     "PercentDeviation"};
  return names;
}

// Entry n is the display text for entry n of SummaryCalculations: index 3 shows "/" and is stored
// as "Division". Adding or moving an entry in one list means doing the same in the other.
const QStringList& SummaryCalculationTexts() {
  static const QStringList texts{"+", "-", "*", "/", "Percent", "Percent Deviation"};
  return texts;
}

namespace {

// The name and value of a line split at its first "=", the name trimmed.
std::pair<QString, QString> Split(const QString& iLine) {
  // Only the first "=" splits, so "Row=A=B" gives "Row" and "A=B". The value keeps its blanks
  // because the callers match it exactly.
  const qsizetype eq = iLine.indexOf('=');
  return eq < 0 ? std::pair{iLine.trimmed(), QString()} : std::pair{iLine.left(eq).trimmed(), iLine.mid(eq + 1)};
}

}  // namespace

TSummaryCalcForm::TSummaryCalcForm(const QString& iFormName, const QString& iOperand, model::IUserPrompt& iPrompt,
                                   QWidget* iParent)
    : TValueDialog(inspector::dpStudio, iFormName, "Calculation", iPrompt, iParent), FOperand(iOperand) {
  auto* form = new QFormLayout;
  auto combo = [&](const QString& iName, const QString& iCaption, QLabel*& oLabel) {
    auto* box = Named(new QComboBox, iName, iCaption);
    // mid(4) drops the leading "Edit", so the box "EditRow1" gets the label "LabelRow1".
    oLabel = Named(new QLabel(LnStr(iCaption)), "Label" + iName.mid(4), iCaption);
    oLabel->setBuddy(box);
    form->addRow(oLabel, box);
    return box;
  };
  EditOperand1 = combo("Edit" + iOperand + "1", iOperand, LabelOperand1);
  EditCalculation = combo("EditCalculation", "Calculation", LabelCalculation);
  EditOperand2 = combo("Edit" + iOperand + "2", iOperand, LabelOperand2);
  static_cast<QVBoxLayout*>(layout())->addLayout(form);
  for (const QString& t : SummaryCalculationTexts()) EditCalculation->addItem(LnStr(t));
  ButtonNone = Named(new QPushButton(LnStr("None")), "ButtonNone", "None");
  ButtonNone->setAutoDefault(false);
  connect(ButtonNone, &QPushButton::clicked, this, &TSummaryCalcForm::DoNone);
  AddDialogButtons(*this, {ButtonOK, ButtonNone, ButtonCancel}, false);
  setMinimumWidth(360);
}

void TSummaryCalcForm::LoadSummaryCalc(const model::TInspectorTarget& iObject) {
  FObject = iObject;
  setWindowTitle(LnStr("Calculation") + ": " + FieldCaptionOf(iObject));
  EditCalculation->setCurrentIndex(int(SummaryCalculations().indexOf("Percent")));
  for (QComboBox* box : {EditOperand1, EditOperand2}) {
    box->clear();
    for (const TGridItem& item : GridItemsOf(iObject)) box->addItem(item.FieldCaption);
    // Filling an empty combo box selects its first entry. Going back to -1 lets DoOK see that no
    // operand has been chosen.
    box->setCurrentIndex(-1);
  }
  // Each of the first three lines sets its box when it names an offered entry.
  const QStringList lines = iObject.Value("SummaryCalc").toStringList();
  // With the operand "Row", the lines "Row=A", "Calculation=Division", "Row=B" select A in the
  // first box, index 3 in the middle one and B in the last. The position decides between the
  // operands, since both lines carry the same name. A missing or unknown line leaves the preset
  // standing.
  for (int i = 0; i < std::min<qsizetype>(3, lines.size()); ++i) {
    const auto [name, value] = Split(lines[i]);
    if (i == 1) {
      if (name.compare("Calculation", Qt::CaseInsensitive) != 0) continue;
      const qsizetype at = SummaryCalculations().indexOf(value);
      if (at >= 0) EditCalculation->setCurrentIndex(int(at));
      continue;
    }
    if (name.compare(FOperand, Qt::CaseInsensitive) != 0) continue;
    QComboBox* box = i == 0 ? EditOperand1 : EditOperand2;
    const int at = box->findText(value, Qt::MatchExactly);
    if (at >= 0) box->setCurrentIndex(at);
  }
}

void TSummaryCalcForm::DoOK() {
  if (EditOperand1->currentIndex() < 0 || EditOperand2->currentIndex() < 0 || EditOperand1->currentText().isEmpty() ||
      EditOperand2->currentText().isEmpty()) {
    FPrompt.ShowMessage(FOperand == "Row" ? LnStr("Row is empty.") : LnStr("Column is empty."));
    return;
  }
  // The stored name is taken by index, not from the translated box text; an index outside the list
  // gives "Percent".
  const QString calculation = SummaryCalculations().value(EditCalculation->currentIndex(), "Percent");
  FObject.Write("SummaryCalc", QStringList{FOperand + "=" + EditOperand1->currentText(), "Calculation=" + calculation,
                                           FOperand + "=" + EditOperand2->currentText()});
  accept();
}

void TSummaryCalcForm::DoNone() {
  FObject.Write("SummaryCalc", QStringList());
  accept();
}

}  // namespace zelq::studio
