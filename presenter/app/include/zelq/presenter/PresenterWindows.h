#pragma once
// The presenter's windows in the desktop form factor, one header each: the main window, its
// tabs, the log-on window, the menu rows and the globals they share.
#include "zelq/presenter/AppGlobals.h"
#include "zelq/presenter/DesignTabControl.h"
#include "zelq/presenter/DesktopLogonForm.h"
#include "zelq/presenter/PresenterActions.h"
#include "zelq/presenter/PresenterKinds.h"
#include "zelq/presenter/StartForm.h"
