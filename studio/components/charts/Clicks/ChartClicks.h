#pragma once
// A press on a point of one of the studio's charts. The designer keeps the presses it answers
// (the right button, or Shift, Ctrl or Command, in design mode); of the others only the left
// button alone is a click. A click hands the point to the chart, which leaves its label in the
// scripts' SeriesLabel (and drills down), then runs the chart's Action, when it has one, once the
// press has returned. User-interface thread only.
#include <functional>

#include "zelq/charts/ChartView.h"
#include "zelq/model/Component.h"

namespace zelq::studio {

bool PlainLeftPress(Qt::MouseButton iButton, Qt::KeyboardModifiers iKeys);

// iClick gets every click on iView's points while iChart (whose Action runs after it) lives.
void ConnectPointClicks(charts::TChartView& iView, model::TComponent& iChart,
                        std::function<void(const charts::THit&)> iClick);

}  // namespace zelq::studio
