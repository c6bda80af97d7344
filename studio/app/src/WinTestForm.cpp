#include "zelq/studio/WinTestForm.h"

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

TWinTestForm::TWinTestForm(QWidget* iParent) : QDialog(iParent) {
  widgets::Named(this, "WinTestForm", "Test");
  setWindowTitle(model::LnStr("Test"));
  setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace zelq::studio
