#pragma once
// The presenter's desktop log-on window "DesktopLogonForm" (the shared log-on window with the
// caption "Username"; a blank host stays blank).
#include "zelq/presenter/AppGlobals.h"
#include "zelq/widgets/LogonDialog.h"

namespace zelq::presenter {

class TDesktopLogonForm : public widgets::TLogonDialog {
  Q_OBJECT
public:
  TDesktopLogonForm(TAppGlobals& iGlobals, QWidget* iParent);
};

}  // namespace zelq::presenter
