#include "zelq/studio/DatabaseFieldForm.h"

#include <QLineEdit>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/WinItemFilterForm.h"

namespace zelq::studio {

using model::LnStr;

TDatabaseFieldForm::TDatabaseFieldForm(QWidget* iParent) : TAdminDialog("DatabaseFieldForm", "New Field", iParent) {
  // The name goes into request lines like every other: it takes no name key either.
  EditField = AddEdit("EditField", "Field");
  filters::CentreOnScreen(*this);
}

void TDatabaseFieldForm::LoadField(std::vector<client::TFieldRow> iRows, int iRecord) {
  FRows = std::move(iRows);
  FRecord = iRecord;
  setWindowTitle(LnStr(iRecord < 0 ? "New Field" : "Edit Field"));
  if (iRecord >= 0 && iRecord < int(FRows.size()))
    EditField->setText(QString::fromStdString(FRows[std::size_t(iRecord)].Name));
}

void TDatabaseFieldForm::Confirm() {
  DialogResultText() = EditField->text().trimmed();
  const std::string refusal = client::FieldNameCheck(FRows, FRecord, DialogResultText().toStdString());
  if (refusal.empty()) {
    accept();
    return;
  }
  if (model::IUserPrompt* prompt = model::DataHost().Prompt)
    prompt->ShowMessage(LnStr(QString::fromStdString(refusal)));
}

}  // namespace zelq::studio
