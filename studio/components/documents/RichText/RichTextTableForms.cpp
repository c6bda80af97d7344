#include "RichText/RichTextTableForms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "RichText/RichTextDialogs.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;

TRichEditTocForm::TRichEditTocForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("RichEditTocForm");
  setWindowTitle(LnStr("Table of Contents"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditLevels = widgets::Named(new QSpinBox, "EditLevels");
  EditLevels->setRange(1, 9);
  form->addRow(LnStr("Show levels:"), EditLevels);
  layout->addLayout(form);
  CheckPageNumbers = widgets::Named(new QCheckBox(LnStr("Show page numbers")), "CheckPageNumbers");
  CheckRightAlign = widgets::Named(new QCheckBox(LnStr("Right align page numbers")), "CheckRightAlign");
  layout->addWidget(CheckPageNumbers);
  layout->addWidget(CheckRightAlign);
  // Where a number stands means nothing without numbers.
  connect(CheckPageNumbers, &QCheckBox::toggled, CheckRightAlign, &QWidget::setEnabled);
  AddRichEditOkCancel(*this, *layout, ButtonOK, ButtonCancel);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  LoadOptions({});
}

void TRichEditTocForm::LoadOptions(const richtext::TTocOptions& iOptions) {
  EditLevels->setValue(iOptions.Levels);
  CheckPageNumbers->setChecked(iOptions.PageNumbers);
  CheckRightAlign->setChecked(iOptions.RightAligned);
  CheckRightAlign->setEnabled(iOptions.PageNumbers);
}

richtext::TTocOptions TRichEditTocForm::Options() const {
  richtext::TTocOptions options;
  options.Levels = EditLevels->value();
  options.PageNumbers = CheckPageNumbers->isChecked();
  // Without numbers the alignment is kept as it was chosen, for when they come back.
  options.RightAligned = CheckRightAlign->isChecked();
  return options;
}

}  // namespace zelq::studio
