// How much native stack a run or a parse may use on the calling thread.
#pragma once

#include <cstddef>

namespace zelq::script {

// The bytes between the caller's frame and the end of this thread's stack, less a safety
// margin, capped at iCap.
std::ptrdiff_t StackBudget(std::ptrdiff_t iCap);

}  // namespace zelq::script
