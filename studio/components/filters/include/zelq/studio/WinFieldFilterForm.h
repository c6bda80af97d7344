#pragma once
// The studio's field filter dialog TWinFieldFilterForm (an operator list, a number edit or a
// text edit by the filter's kind; None, OK and Cancel) and its attributes filter dialog
// TWinAttributesFilterForm (the dimension's standard attributes, one value edit each, named
// Edit<attribute>; the bar "Attributes" with Clear; OK and Cancel). Their logic is
// TFieldFilterController and TAttributesFilterController. User-interface thread only.
#include <QComboBox>
#include <QDialog>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FieldFilterController.h"

namespace zelq::studio {

class TWinFieldFilterForm : public QDialog {
  Q_OBJECT
public:
  TWinFieldFilterForm(model::TFieldFilter& iFilter, QWidget* iParent = nullptr);
  // Always true.
  bool LoadFilter(QObject* iControl);
  void ButtonOKClick();
  void ButtonNoneClick();
  filters::TFieldFilterController& Controller() { return FController; }

  QComboBox* EditOperator;
  filters::TNumberBox* EditNumber;
  filters::TValueEdit* EditText;
  QPushButton *ButtonNone, *ButtonOK, *ButtonCancel;

private:
  filters::TFieldFilterController FController;
};

bool OpenFieldFilterDialog(model::TFilterComponent& iFilter, QObject* iControl);

}  // namespace zelq::studio
