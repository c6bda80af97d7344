#pragma once
// The presenter's data views edit their worksheet through the shared edit scope.
#include "zelq/model/QueryComponent.h"

namespace zelq::presenter {

using model::TEditScope;

}  // namespace zelq::presenter
