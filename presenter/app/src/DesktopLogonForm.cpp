/*
 * Sets up the shared log-on dialog for desktops, with settings loaded and saved through the
 * globals, which must outlive it.
 */
#include "zelq/presenter/DesktopLogonForm.h"

namespace zelq::presenter {

TDesktopLogonForm::TDesktopLogonForm(TAppGlobals& iGlobals, QWidget* iParent)
    : TLogonDialog(iGlobals.Session,
                   {"DesktopLogonForm", "Username", false, true, [&iGlobals] { return iGlobals.LoadStore(); },
                    [&iGlobals](const client::TIniStore& iStore) { iGlobals.SaveStore(iStore); }},
                   iParent) {}

}  // namespace zelq::presenter
