/*
 * Edits a field filter's single condition: an operator and a value, which is a number or a text
 * depending on the filter. LoadFilter fills the operators and hides the edit that does not apply;
 * OK passes operator and value to the controller and gives its condition to the filter. None
 * clears the selection and also counts as a confirmation.
 */
#include "zelq/studio/WinFieldFilterForm.h"

#include <QFormLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "RunFilterDialog.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using widgets::Named;

TWinFieldFilterForm::TWinFieldFilterForm(TFieldFilter& iFilter, QWidget* iParent)
    : QDialog(iParent), FController(iFilter) {
  Named(this, "WinFieldFilterForm", "Filter");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  EditOperator = Named(new QComboBox(this), "EditOperator", "Operator");
  layout->addWidget(EditOperator);
  EditNumber = Named(new filters::TNumberBox(this), "EditNumber", "Value");
  EditText = Named(new filters::TValueEdit(this), "EditText", "Value");
  layout->addWidget(EditNumber);
  layout->addWidget(EditText);
  ButtonNone = filters::NamedButton("ButtonNone", "None", this);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  layout->addStretch(1);
  layout->addLayout(filters::ButtonRow({ButtonNone, ButtonOK, ButtonCancel}));
  connect(ButtonOK, &QPushButton::clicked, this, &TWinFieldFilterForm::ButtonOKClick);
  connect(ButtonNone, &QPushButton::clicked, this, &TWinFieldFilterForm::ButtonNoneClick);
  // Enter in either edit presses OK.
  connect(EditText, &QLineEdit::returnPressed, this, &TWinFieldFilterForm::ButtonOKClick);
}

bool TWinFieldFilterForm::LoadFilter(QObject* iControl) {
  TFieldFilter& filter = FController.Filter();
  setWindowTitle(filter.Value("Caption").toString());
  const QStringList captions = FController.Captions();
  // Captions and Words run in parallel: entry i shows captions[i] and carries Words()[i] as data.
  // The list must keep the controller's order, because Chosen and Choose work with the bare index.
  for (std::size_t i = 0; i < FController.Words().size(); ++i)
    EditOperator->addItem(captions[qsizetype(i)], QString::fromStdString(FController.Words()[i]));
  EditOperator->setCurrentIndex(FController.Chosen());
  // The edit of the other kind goes; the dialog keeps the height of one.
  if (FController.Number()) {
    EditNumber->setValue(FController.NumberValue());
    EditText->hide();
  } else {
    EditText->setText(FController.TextValue());
    EditNumber->hide();
  }
  // Runs after one edit is hidden, so that the size is worked out for the remaining one, and
  // before placing, which should see the final size.
  adjustSize();
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  return true;
}

void TWinFieldFilterForm::ButtonOKClick() {
  FController.Choose(EditOperator->currentIndex());
  if (FController.Number()) {
    // Takes over text that is typed but not yet evaluated, so value() matches what the user sees.
    EditNumber->interpretText();
    FController.SetNumber(EditNumber->value());
  } else {
    FController.SetText(EditText->text());
  }
  FController.Filter().TakeSelection({FController.Condition()});
  accept();
}

// Accepts instead of rejecting, so RunFilterDialog still calls UpdateFilter and the empty
// selection takes effect.
void TWinFieldFilterForm::ButtonNoneClick() {
  FController.Filter().TakeSelection({});
  accept();
}

// The last argument lets the dialog show whatever LoadFilter returns; here it returns true in any
// case.
bool OpenFieldFilterDialog(TFilterComponent& iFilter, QObject* iControl) {
  return RunFilterDialog<TWinFieldFilterForm, TFieldFilter>(iFilter, iControl, false);
}

}  // namespace zelq::studio
