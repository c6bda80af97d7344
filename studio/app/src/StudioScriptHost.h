#pragma once
// The main window's answers to the client scripts: the daily log, the message and input
// windows (in batch mode the log, where nobody answers), the wait cursor, F9, the worksheet
// pages. Installed as the script components' environment while the window lives.
// User-interface thread only.
namespace zelq::studio {

class TWinStartForm;

void InstallStudioScriptHost(TWinStartForm& iWindow);
void RemoveStudioScriptHost();

}  // namespace zelq::studio
