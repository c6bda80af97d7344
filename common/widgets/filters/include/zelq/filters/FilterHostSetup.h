#pragma once
// Installs what the filters reach of a program (FilterHost.h) from the shell's globals: the
// connection, the request runner, the prompt, the settings store, the kept hourglass and the
// main window that comes to the front after a dialog. The main window installs it when it is
// made and removes it when it goes. User-interface thread only.
class QWidget;

namespace zelq::widgets {
struct TShellGlobals;
}

namespace zelq::filters {

void InstallFilterHost(widgets::TShellGlobals& iGlobals, QWidget* iMainWindow, bool iPhone = false);
void RemoveFilterHost();

}  // namespace zelq::filters
