#include "zelq/studio/DatabaseFieldsForm.h"

#include "zelq/filters/FormPlace.h"

namespace zelq::studio {

TDatabaseFieldsForm::TDatabaseFieldsForm(QWidget* iParent)
    : TAdminMemoWindow("DatabaseFieldsForm", "Fields", "Items", true, iParent) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  setMinimumSize(305, 200);
  resize(360, 320);
  filters::LoadPlace(*this, Section(), true);
  Memo->clear();
}

void TDatabaseFieldsForm::LoadFields(const QString& iCaption, QStringList* ioFields) {
  setWindowTitle(iCaption);
  FFields = ioFields;
}

void TDatabaseFieldsForm::ButtonOKClick() {
  if (FFields) *FFields = Memo->toPlainText().split('\n');
  accept();
}

}  // namespace zelq::studio
