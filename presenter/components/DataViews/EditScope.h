#pragma once
// One edit of a component's worksheet for the scope (model::TComponentEdit).
#include "zelq/model/Frame.h"

namespace zelq::presenter {

using TEditScope = model::TComponentEdit;

}  // namespace zelq::presenter
