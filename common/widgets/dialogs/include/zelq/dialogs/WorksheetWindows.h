#pragma once
// The designer's windows over the focused worksheet as the main windows' menus open them: the
// objects window, the overview and the guided help. TWorksheetWindows answers those three of
// the designer's commands and hands the selection's commands (cut, copy, paste ...) to the
// designer it wraps, so that the shell holds one IDesignerCommands whoever installs first.
// User-interface thread only.
#include <QPointer>
#include <functional>
#include <memory>

#include "zelq/dialogs/ObjectsWindow.h"
#include "zelq/dialogs/OverviewWindow.h"
#include "zelq/widgets/DesignerCommands.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::dialogs {

struct TWorksheetWindowsContext {
  QWidget* Window = nullptr;  // the main window: the dialogs' parent, the overview's picture
  widgets::TWorksheetTabs* Tabs = nullptr;
  TObjectsRules Objects;
  TOverviewRules Overview;
  model::IUserPrompt* Prompt = nullptr;
  // Before the overview: the inspector's editors and the tool windows close.
  std::function<void()> CloseEditors;
};

class TWorksheetWindows : public widgets::IDesignerCommands {
public:
  // iDesigner: the designer's commands (null: none).
  TWorksheetWindows(TWorksheetWindowsContext iContext, std::unique_ptr<widgets::IDesignerCommands> iDesigner);
  widgets::IDesignerCommands& Inner() { return *FDesigner; }
  void EditCut() override { FDesigner->EditCut(); }
  void EditCopy() override { FDesigner->EditCopy(); }
  void EditPaste() override { FDesigner->EditPaste(); }
  void EditDuplicate() override { FDesigner->EditDuplicate(); }
  void EditClear() override { FDesigner->EditClear(); }
  void SelectParent() override { FDesigner->SelectParent(); }
  void ShowObjects(model::TFrame& iFrame) override;
  void ShowOverview(model::TFrame& iFrame) override;
  void StartHelp(model::TFrame& iFrame) override;

private:
  TWorksheetWindowsContext FContext;
  std::unique_ptr<widgets::IDesignerCommands> FDesigner;
};

// The view that shows the frame among the tabs; null when none does.
widgets::TWorksheetView* ViewOf(const widgets::TWorksheetTabs& iTabs, const model::TFrame& iFrame);

}  // namespace zelq::dialogs
