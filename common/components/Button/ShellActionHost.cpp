/*
 * Carries out click actions in a program's main window by passing them to the window's tabs, its
 * printing or the OnRefresh and OnSettings callbacks. The constructor also installs this window's
 * picker context for its program and one picker store, and the destructor takes both back if the
 * context is still this host's. Where the tabs or the callback are not there, a call does nothing,
 * and one that returns bool answers false.
 */
#include "Button/ShellActionHost.h"

#include "zelq/widgets/DesignerCommands.h"

namespace zelq::components {

namespace {

inspector::TDialogProgram DialogProgram(widgets::TProgram iProgram) {
  return iProgram == widgets::prStudio ? inspector::dpStudio : inspector::dpPresenter;
}

}  // namespace

TShellActionHost::TShellActionHost(widgets::TProgram iProgram, widgets::TShellWindow& iWindow, bool iPhone)
    : TActionHost(iProgram, &iWindow), FWindow(iWindow), FPhone(iPhone), FRunner(&iWindow.Shell().Runner) {
  pickers::SetPickerContext(DialogProgram(iProgram), Pickers());
  widgets::TShellGlobals& g = iWindow.Shell();
  pickers::SetPickerStore({[&g] { return g.LoadStore(); }, [&g](const client::TIniStore& s) { g.SaveStore(s); }});
}

TShellActionHost::~TShellActionHost() {
  // Another window's context stays. The window's globals may be gone already.
  const inspector::TDialogProgram program = DialogProgram(Program());
  // FRunner was kept at construction, so this compares two addresses and does not go through the
  // window.
  if (pickers::PickerContext(program).Runner == FRunner) {
    pickers::SetPickerContext(program, {});
    pickers::SetPickerStore({});
  }
}

pickers::TPickerContext TShellActionHost::Pickers() const {
  widgets::TShellGlobals& g = FWindow.Shell();
  return {&g.Runner, &g.Connection, g.Prompt, DialogProgram(Program())};
}

bool TShellActionHost::OpenWorksheet(const QString& iFile) {
  return FWindow.Tabs() && FWindow.Tabs()->Load(iFile, false);
}

bool TShellActionHost::CloseAllWorksheets() { return FWindow.Tabs() && FWindow.Tabs()->CloseAll(widgets::ckNoStart); }

void TShellActionHost::CloseWorksheet() {
  if (FWindow.Tabs()) FWindow.Tabs()->Close(widgets::ckDesigner);
}

void TShellActionHost::ExitProgram() { FWindow.close(); }

void TShellActionHost::Refresh() {
  if (OnRefresh) OnRefresh();
}

void TShellActionHost::OpenSettingsDialog(model::TFrame& iFrame, bool iLoad) {
  if (OnSettings) OnSettings(iFrame, iLoad);
}

void TShellActionHost::PrintWorksheet(model::TFrame& iFrame) { FWindow.Printing().Print(iFrame); }

}  // namespace zelq::components
