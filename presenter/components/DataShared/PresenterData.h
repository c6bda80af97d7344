#pragma once
// What the presenter's main window installs for its data views beside the data host (the
// shell's): the printing of its worksheets (its printable tables, trees and spark grids in name
// order, each on a page of its own).
// User-interface thread only.
#include <functional>

#include "Bindings.h"
#include "zelq/widgets/Shell.h"
#include "zelq/widgets/print/WorksheetPrint.h"

namespace zelq::presenter {

// --form-factor=phone on the command line, or CALVERIN_FORM_FACTOR=phone.
bool PhoneFormFactor();
widgets::TPrintRules PresenterPrintRules(widgets::TShellGlobals& iGlobals, QWidget* iWindow);

}  // namespace zelq::presenter
