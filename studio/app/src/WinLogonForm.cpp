/*
 * Sets up the studio's log-on dialog, whose settings are read and written through the store of the
 * globals, which must outlive it.
 */
#include "zelq/studio/WinLogonForm.h"

namespace zelq::studio {

TWinLogonForm::TWinLogonForm(TStudioGlobals& iGlobals, QWidget* iParent)
    : TLogonDialog(iGlobals.Session,
                   {"WinLogonForm", "User", true, false, [&iGlobals] { return iGlobals.LoadStore(); },
                    [&iGlobals](const client::TIniStore& iStore) { iGlobals.SaveStore(iStore); }},
                   iParent) {}

}  // namespace zelq::studio
