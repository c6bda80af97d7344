#include "zelq/presenter/DesignTabControl.h"

#include "zelq/presenter/PresenterKinds.h"

namespace zelq::presenter {

namespace {

widgets::TTabRules PresenterTabRules(TAppGlobals& g) {
  widgets::TTabRules r;
  r.Folder = "App\\";
  r.NewFrame = [&g] {
    auto frame = NewPresenterFrame();
    frame->SetModifyRule([&g] { return g.Connection.Designer && g.Desktop; });
    return frame;
  };
  r.InitNew = [](model::TFrame& ioFrame) { InitWorksheet(ioFrame); };
  r.Prepare = PrepareLoadedWorksheet;
  r.DirectClasses = PresenterDirectClasses();
  r.StartClosesForDesigner = [&g] { return g.Connection.Designer; };
  r.AsksToSave = [&g] { return g.Desktop && g.Connection.Designer; };
  r.SaveQuestion = "Save worksheet?";
  r.KeepWaitWhileLoading = true;
  r.ActivateTabBefore = true;
  return r;
}

}  // namespace

TDesignTabControl::TDesignTabControl(TAppGlobals& iGlobals, QWidget* iParent)
    : TShellTabs(iGlobals, PresenterTabRules(iGlobals), PresenterGui(), iParent) {
  setObjectName("DesignTabControl");
  setVisible(false);
}

}  // namespace zelq::presenter
