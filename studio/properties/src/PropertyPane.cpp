/*
 * Builds a tool bar above an inspector in one gapless column and wires three bar actions to it.
 * The checked state of the Bands action is the only copy of that setting the pane holds: loading
 * sets it, the toggled signal passes it on to the inspector, and saving reads it back.
 */
#include "zelq/studio/PropertyPane.h"

#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

TWorkInspectorFrame::TWorkInspectorFrame(const widgets::TGuiRegistry& iGui, inspector::IInspectorHost& iHost,
                                         QWidget* iParent)
    : QWidget(iParent) {
  widgets::Named(this, "WorkInspectorFrame", "Inspector");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Created without a parent; adding it to the layout below makes the pane its owner.
  BarInspector = widgets::Named(new QToolBar, "BarInspector", "Inspector");
  BarInspector->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto add = [this](const char* iName, const char* iCaption, const char* iIcon) {
    QAction* a = BarInspector->addAction(QIcon::fromTheme(iIcon), model::LnStr(iCaption));
    a->setObjectName(iName);
    a->setToolTip(model::LnStr(iCaption));
    return a;
  };
  MenuInspectorExpand = add("MenuInspectorExpand", "Expand", "expand");
  MenuInspectorCollapse = add("MenuInspectorCollapse", "Collapse", "collapse");
  MenuInspectorBands = add("MenuInspectorBands", "Bands", "view-split-left-right");
  MenuInspectorBands->setCheckable(true);
  layout->addWidget(BarInspector);
  Inspector = new inspector::TDesignInspector(iGui, iHost, this);
  Inspector->SetMain();
  layout->addWidget(Inspector, 1);
  connect(MenuInspectorExpand, &QAction::triggered, Inspector, &inspector::TDesignInspector::ExpandAll);
  connect(MenuInspectorCollapse, &QAction::triggered, Inspector, &inspector::TDesignInspector::CollapseAll);
  connect(MenuInspectorBands, &QAction::toggled, Inspector, &inspector::TDesignInspector::SetBands);
}

// QAction emits toggled only when the state changes, so a stored false on a fresh pane never calls
// SetBands. The key contains the object name, so a renamed pane no longer finds its saved value
// and starts with bands off.
void TWorkInspectorFrame::LoadLayout(const client::TIniStore& iStore) {
  MenuInspectorBands->setChecked(iStore.ReadBool("Frame\\" + objectName().toStdString(), "Bands", false));
}

void TWorkInspectorFrame::SaveLayout(client::TIniStore& ioStore) const {
  ioStore.WriteBool("Frame\\" + objectName().toStdString(), "Bands", MenuInspectorBands->isChecked());
}

void TWorkInspectorFrame::SetLoggedOn(bool iLoggedOn) {
  for (QAction* a : {MenuInspectorExpand, MenuInspectorCollapse, MenuInspectorBands}) {
    a->setVisible(iLoggedOn);
    a->setEnabled(iLoggedOn);
  }
}

}  // namespace zelq::studio
