/*
 * Stacks a menu bar with a Collapse command above the work inspector, which takes the remaining
 * height, and enables the menu according to the logon state.
 */
#include "zelq/presenter/PropertyPane.h"

#include <QMenuBar>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

TInspectorPane::TInspectorPane(const widgets::TGuiRegistry& iGui, inspector::IInspectorHost& iHost, QWidget* iParent)
    : QWidget(iParent) {
  widgets::Named(this, "InspectorPane", "Properties");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MenuBarInspector = widgets::Named(new QMenuBar(this), "MenuBarInspector", "Inspector");
  MenuInspectorCollapse = MenuBarInspector->addAction(model::LnStr("Collapse"));
  MenuInspectorCollapse->setObjectName("MenuInspectorCollapse");
  layout->addWidget(MenuBarInspector);
  Inspector = new inspector::TWorkInspector(iGui, iHost, this);
  Inspector->SetMain();
  layout->addWidget(Inspector, 1);
  // Connected last because both the action and the inspector must exist by then.
  connect(MenuInspectorCollapse, &QAction::triggered, Inspector, &QTreeView::collapseAll);
}

// Logging off greys the menu out instead of hiding it, and the inspector itself is left as it is.
// The loop covers whatever actions the bar holds at the time of the call.
void TInspectorPane::SetLoggedOn(bool iLoggedOn) {
  MenuBarInspector->setVisible(true);
  for (QAction* a : MenuBarInspector->actions()) {
    a->setVisible(true);
    a->setEnabled(iLoggedOn);
  }
}

}  // namespace zelq::presenter
