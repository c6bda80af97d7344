#pragma once
// The studio's log-on window "WinLogonForm" (the shared log-on window with the caption "User").
#include "zelq/studio/StudioGlobals.h"
#include "zelq/widgets/LogonDialog.h"

namespace zelq::studio {

class TWinLogonForm : public widgets::TLogonDialog {
  Q_OBJECT
public:
  TWinLogonForm(TStudioGlobals& iGlobals, QWidget* iParent);
};

}  // namespace zelq::studio
