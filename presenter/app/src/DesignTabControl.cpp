/*
 * Supplies the worksheet tabs with the presenter's rules and, on phones, puts the tab bar at the
 * bottom with taller tabs. The rules are callbacks over the globals, asked when needed, so a later
 * log-on as designer counts without rebuilding the tabs; the globals must outlive them.
 */
#include "zelq/presenter/DesignTabControl.h"

#include <QTabBar>

#include "zelq/presenter/PhoneLayout.h"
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
  r.Prepare = [&g](model::TFrame& ioFrame) {
    PrepareLoadedWorksheet(ioFrame);
    // Desktops keep the worksheet as loaded. In the phone form factor the layout is built only if
    // the session's settings ask for it, but the panel is tidied in either case.
    if (g.Desktop) return;
    if (g.Session.Settings().Phone) BuildPhoneLayout(ioFrame, g.FormFactor.Screen);
    TidyPhonePanel(ioFrame);
  };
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
  FPhone = !iGlobals.Desktop;
  if (FPhone) {
    setTabPosition(QTabWidget::South);
    tabBar()->setStyleSheet("QTabBar::tab { height: 48px; min-width: 96px; }");
    CheckTabs();
  }
}

void TDesignTabControl::CheckTabs() {
  // A single worksheet needs no bar, so it appears with the second tab and goes when one is left.
  if (FPhone) tabBar()->setVisible(count() > 1);
}

void TDesignTabControl::tabInserted(int iIndex) {
  TShellTabs::tabInserted(iIndex);
  CheckTabs();
}

void TDesignTabControl::tabRemoved(int iIndex) {
  TShellTabs::tabRemoved(iIndex);
  CheckTabs();
}

}  // namespace zelq::presenter
