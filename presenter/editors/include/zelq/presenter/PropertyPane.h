#pragma once
// The presenter's "Properties" pane: the object inspector under its menu bar, whose "Collapse"
// collapses every row. The bar is shown and enabled only while a designer is logged on; the
// main window adds its own entries to the inspector's popup menu ("Worksheet Infos",
// "Objects"). Made on desktops only. User-interface thread only.
#include <QWidget>

#include "zelq/properties/WorkPropertyView.h"

class QAction;
class QMenuBar;

namespace zelq::presenter {

class TInspectorPane : public QWidget {
  Q_OBJECT
public:
  TInspectorPane(const widgets::TGuiRegistry& iGui, inspector::IInspectorHost& iHost, QWidget* iParent = nullptr);
  inspector::TWorkInspector* Inspector;
  QMenuBar* MenuBarInspector;
  QAction* MenuInspectorCollapse;
  void SetLoggedOn(bool iLoggedOn);
};

}  // namespace zelq::presenter
