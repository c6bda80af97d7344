/*
 * Opens the objects window, the overview and the guided help for a frame, with the rules and
 * widgets held in one context. The overview and the help need the view of the frame and do nothing
 * if no tab shows it.
 */
#include "zelq/dialogs/WorksheetWindows.h"

#include "zelq/dialogs/GuidedHelp.h"

namespace zelq::dialogs {

// A null designer is replaced by TNoDesigner, so FDesigner has an object from the start.
TWorksheetWindows::TWorksheetWindows(TWorksheetWindowsContext iContext,
                                     std::unique_ptr<widgets::IDesignerCommands> iDesigner)
    : FContext(std::move(iContext)),
      FDesigner(iDesigner ? std::move(iDesigner) : std::make_unique<widgets::TNoDesigner>()) {}

// Null if no tab holds the frame or if the widget of its tab is not a worksheet view.
widgets::TWorksheetView* ViewOf(const widgets::TWorksheetTabs& iTabs, const model::TFrame& iFrame) {
  for (int i = 0; i < iTabs.count(); ++i)
    if (iTabs.FrameAt(i) == &iFrame) return qobject_cast<widgets::TWorksheetView*>(iTabs.widget(i));
  return nullptr;
}

void TWorksheetWindows::ShowObjects(model::TFrame& iFrame) {
  TObjectsWindow window(FContext.Objects, FContext.Window);
  window.LoadFrame(iFrame);
  window.exec();
}

void TWorksheetWindows::ShowOverview(model::TFrame& iFrame) {
  widgets::TWorksheetView* view = FContext.Tabs ? ViewOf(*FContext.Tabs, iFrame) : nullptr;
  if (!view || !FContext.Window) return;
  // Done before Load, which takes the picture of the window.
  if (FContext.CloseEditors) FContext.CloseEditors();
  TOverviewWindow overview(FContext.Overview, *FContext.Window, *view, FContext.Window);
  overview.Load();
  overview.exec();
}

void TWorksheetWindows::StartHelp(model::TFrame& iFrame) {
  if (widgets::TWorksheetView* view = FContext.Tabs ? ViewOf(*FContext.Tabs, iFrame) : nullptr)
    HelpOf(*view, FContext.Prompt).Load();
}

}  // namespace zelq::dialogs
