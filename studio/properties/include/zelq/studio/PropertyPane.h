#pragma once
// The main window's inspector pane of the studio (TWorkInspectorFrame): the main inspector
// ("Inspector") under a bar "Inspector" with "Expand", "Collapse" and the "Bands" toggle. The
// bar is shown and enabled only while a designer is logged on. The pane keeps whether bands
// are on in the settings store under "Frame\" + its name. User-interface thread only.
#include <QWidget>
#include <functional>

#include "zelq/client/IniStore.h"
#include "zelq/properties/DesignPropertyView.h"

class QAction;
class QToolBar;

namespace zelq::studio {

class TWorkInspectorFrame : public QWidget {
  Q_OBJECT
public:
  TWorkInspectorFrame(const widgets::TGuiRegistry& iGui, inspector::IInspectorHost& iHost, QWidget* iParent = nullptr);
  inspector::TDesignInspector* Inspector;
  QToolBar* BarInspector;
  QAction *MenuInspectorExpand, *MenuInspectorCollapse, *MenuInspectorBands;
  // Bands from the store, and back.
  void LoadLayout(const client::TIniStore& iStore);
  void SaveLayout(client::TIniStore& ioStore) const;
  // The log-on notices: the bar's buttons only for a designer who is logged on.
  void SetLoggedOn(bool iLoggedOn);
};

}  // namespace zelq::studio
