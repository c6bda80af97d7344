#pragma once
// The several field names window TDatabaseFieldsForm: one new name a line of its memo, handed
// back as typed (the opener cleans them); it sends nothing. Keeps its place. User-interface
// thread only.
#include "zelq/studio/AdminFrame.h"

namespace zelq::studio {

class TDatabaseFieldsForm : public TAdminMemoWindow {
  Q_OBJECT
public:
  explicit TDatabaseFieldsForm(QWidget* iParent = nullptr);
  // iCaption: the window's caption as given (a translated word); on OK ioFields takes the lines.
  void LoadFields(const QString& iCaption, QStringList* ioFields);
  void ButtonOKClick() override;

private:
  QStringList* FFields = nullptr;
};

}  // namespace zelq::studio
