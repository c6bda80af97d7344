/*
 * Narrows the presses on a chart view's points down to plain left clicks, hands each to a callback
 * and then queues the chart's action.
 */
#include "Clicks/ChartClicks.h"

#include <QPointer>

#include "Button/Button.h"
#include "zelq/model/DataHost.h"

namespace zelq::studio {

bool PlainLeftPress(Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys) {
  // Alt isn't among the keys tested, so Alt with the left button still counts as plain.
  return iButton == Qt::LeftButton && !(iKeys & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier));
}

void ConnectPointClicks(charts::TChartView& iView, model::TComponent& iChart,
                        std::function<void(const charts::THit&)> iClick) {
  // iView is the connection's context too, so the connection ends with the view; the component may
  // go sooner, and then its QPointer reads null.
  QObject::connect(&iView, &charts::TChartView::PointClicked, &iView,
                   [view = &iView, chart = QPointer<model::TComponent>(&iChart), click = std::move(iClick)](
                       const charts::THit& iHit, Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys) {
                     if (!chart || !iHit.Valid()) return;
                     if (components::DesignerTakesPress(model::IsDesignMode(), iButton, iKeys)) return;
                     if (!PlainLeftPress(iButton, iKeys)) return;
                     click(iHit);
                     // The drill-down's notices may have taken the chart away.
                     if (chart && chart->Value("Action").toString() != "baNone")
                       components::QueueClickAction(view, *chart);
                   });
}

}  // namespace zelq::studio
