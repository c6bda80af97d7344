/*
 * Sets up the shared log-on dialog for the phone, modeless and at most 600 pixels high; the
 * globals are captured by reference and must outlive it.
 */
#include "zelq/presenter/AppLogonForm.h"

namespace zelq::presenter {

TAppLogonForm::TAppLogonForm(TAppGlobals& iGlobals, QWidget* iParent)
    : TLogonDialog(iGlobals.Session,
                   {"AppLogonForm", "Username", false, true, [&iGlobals] { return iGlobals.LoadStore(); },
                    [&iGlobals](const client::TIniStore& iStore) { iGlobals.SaveStore(iStore); }, true},
                   iParent) {
  setModal(false);
  resize(iGlobals.FormFactor.Screen.width(), std::min(iGlobals.FormFactor.Screen.height(), 600));
}

}  // namespace zelq::presenter
