#pragma once
// What the presenter's main window installs for its data views: the host over its globals (the
// connection, runner and prompt, the window the dialogs open over, the form factor, the design
// mode, the inspector's hooks, the user's number format) and the printing of its worksheets
// (its printable tables, trees and spark grids in name order, each on a page of its own).
// User-interface thread only.
#include <functional>

#include "Bindings.h"
#include "zelq/widgets/Shell.h"
#include "zelq/widgets/print/WorksheetPrint.h"

namespace zelq::presenter {

// --form-factor=phone on the command line, or CALVERIN_FORM_FACTOR=phone.
bool PhoneFormFactor();
void InstallDataHost(widgets::TShellGlobals& iGlobals, QWidget* iWindow, std::function<bool()> iDesignMode);
// Forgets what the window installed (its globals go with it).
void RemoveDataHost(const widgets::TShellGlobals& iGlobals);
widgets::TPrintRules PresenterPrintRules(widgets::TShellGlobals& iGlobals, QWidget* iWindow);

}  // namespace zelq::presenter
