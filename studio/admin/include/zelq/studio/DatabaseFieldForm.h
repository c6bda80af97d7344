#pragma once
// The field name window TDatabaseFieldForm: one field's new name for the opener's field grid
// (its rows given as kind code and name), refused when empty or when another number or text
// field has it; on OK the trimmed name is in DialogResultText. Nothing is sent: the opener
// decides. User-interface thread only.
#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

class TDatabaseFieldForm : public TAdminDialog {
  Q_OBJECT
public:
  explicit TDatabaseFieldForm(QWidget* iParent = nullptr);
  // iRecord: the row being renamed, -1 for a new field.
  void LoadField(std::vector<client::TFieldRow> iRows, int iRecord);
  QLineEdit* EditField;

protected:
  // The check instead of a request: the window closes with OK when the name may be taken.
  void Confirm() override;
  client::TLines Request() override { return {}; }
  std::string ResultField() const override { return {}; }

private:
  std::vector<client::TFieldRow> FRows;
  int FRecord = -1;
};

}  // namespace zelq::studio
