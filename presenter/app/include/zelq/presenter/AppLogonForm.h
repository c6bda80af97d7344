#pragma once
// The presenter's phone log-on window "AppLogonForm": the shared log-on window with switches in
// place of check boxes, the "Phone" switch on the "User" page, Cancel and OK side by side at the
// bottom and no recent list. It shows without waiting and frees itself when closed; the focus
// goes to the first field still to fill, else to OK.
#include "zelq/presenter/AppGlobals.h"
#include "zelq/widgets/LogonDialog.h"

namespace zelq::presenter {

class TAppLogonForm : public widgets::TLogonDialog {
  Q_OBJECT
public:
  TAppLogonForm(TAppGlobals& iGlobals, QWidget* iParent);
};

}  // namespace zelq::presenter
