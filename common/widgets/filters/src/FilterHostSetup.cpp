/*
 * Fills the one filter host of the model with the shell's connection, runner, prompt and settings
 * store, so that filters reach them without knowing the shell. The entries stay until
 * RemoveFilterHost, called at the latest when the owning main window is destroyed.
 */
#include "zelq/filters/FilterHostSetup.h"

#include <QPointer>
#include <QWidget>

#include "zelq/data/WaitCursor.h"
#include "zelq/model/FilterHost.h"
#include "zelq/widgets/Shell.h"

namespace zelq::filters {

namespace {
// The window whose globals the host holds: only its end removes them.
const QWidget*& Owner() {
  static const QWidget* owner = nullptr;
  return owner;
}
}  // namespace

void InstallFilterHost(widgets::TShellGlobals& iGlobals, QWidget* iMainWindow, bool iPhone) {
  model::TFilterHost& host = model::FilterHost();
  Owner() = iMainWindow;
  if (iMainWindow)
    QObject::connect(iMainWindow, &QObject::destroyed, [iMainWindow] {
      // After a second install with another window, the end of the first one must not empty the
      // host. The pointer is only compared, never followed.
      if (Owner() == iMainWindow) RemoveFilterHost();
    });
  // The host keeps pointers and references into iGlobals, which must therefore outlive them.
  host.Connection = &iGlobals.Connection;
  host.Runner = &iGlobals.Runner;
  host.Prompt = iGlobals.Prompt;
  host.LoadStore = [&iGlobals] { return iGlobals.LoadStore(); };
  host.SaveStore = [&iGlobals](const client::TIniStore& iStore) { iGlobals.SaveStore(iStore); };
  // The shared_ptr<void> hides the type but still destroys the TKeptWait when its last holder lets
  // go.
  host.KeepWait = [] { return std::shared_ptr<void>(std::make_shared<data::TKeptWait>()); };
  host.RaiseMainWindow = [window = QPointer<QWidget>(iMainWindow)] {
    if (!window) return;
    window->raise();
    window->activateWindow();
  };
  host.Phone = iPhone;
}

void RemoveFilterHost() {
  model::FilterHost() = {};
  Owner() = nullptr;
}

}  // namespace zelq::filters
