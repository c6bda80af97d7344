#pragma once
// The parts of the presenter's main window in the phone form factor: the 48-pixel tool bar
// "ToolBar" (ButtonSettings at the right; "ToolBarFile" with ButtonPanel, ButtonPanelDec and
// ButtonPanelInc at the left and ButtonLogoff, ButtonRefresh, ButtonOpen and ButtonClose at the
// right, each 48 by 48) and the panel presenter, which shows a worksheet's filter panel over the
// worksheet on a dimmed layer. The main window (StartForm.h) builds them when it runs as a
// phone and says what their buttons and the Back and Menu keys do. User-interface thread only.
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "zelq/model/Component.h"

namespace zelq::widgets {
class TWorksheetView;
}

namespace zelq::presenter {

class TPhoneToolBar : public QWidget {
  Q_OBJECT
public:
  explicit TPhoneToolBar(QWidget* iParent);
  QWidget* ToolBarFile;
  QToolButton *ButtonSettings, *ButtonPanel, *ButtonPanelDec, *ButtonPanelInc, *ButtonLogoff, *ButtonRefresh,
      *ButtonOpen, *ButtonClose;
  // The tool tips in the language in use.
  void Translate();
};

// The panel presenter: a layer over the main window, black at half opacity, with the filter
// panel of the focused worksheet at (0, 48), as high as the window below the tool bar and 70 %
// of its width. A click on the layer closes it.
class TPresenter : public QWidget {
  Q_OBJECT
public:
  explicit TPresenter(QWidget* iWindow);
  bool Active() const { return FPanel != nullptr; }
  // The panel's widget, made anew by the worksheet's view, over the layer.
  void Open(widgets::TWorksheetView& iView, model::TComponent& iPanel);
  void Close();
  // The layer and the panel fitted to the window.
  void UpdateSize();
  QWidget* PanelWidget() const { return FPanel; }

signals:
  void Closed();

protected:
  void paintEvent(QPaintEvent* iEvent) override;
  void mousePressEvent(QMouseEvent* iEvent) override;

private:
  QPointer<QWidget> FPanel;
};

}  // namespace zelq::presenter
