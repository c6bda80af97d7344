#pragma once
// The catalogue of the formula language's function items.
#include "ApiBase.h"

namespace zelq::commands {

ZELQ_COMMAND(TApiShowVisualCommands);

}  // namespace zelq::commands
