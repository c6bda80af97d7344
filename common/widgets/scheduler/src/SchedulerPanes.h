#pragma once
// The seven views of the calendar, made for one owner in the order of TSchedulerViewKind.
#include <array>

#include "zelq/scheduler/SchedulerView.h"

namespace zelq::scheduler {

std::array<TSchedulerPane*, 7> MakePanes(TSchedulerView& iOwner);

}  // namespace zelq::scheduler
