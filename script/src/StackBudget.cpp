#include "StackBudget.h"

#if defined(__linux__)
#include <pthread.h>
#endif

namespace zelq::script {

namespace {

// The lowest address of this thread's stack, null when unknown. A thread's stack does not
// move, and asking for it reads /proc/self/maps on the main thread: once per thread.
const char* StackLow() {
  thread_local const char* low = nullptr;
  thread_local bool known = false;
  if (!known) {
    known = true;
#if defined(__linux__)
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      void* address = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attributes, &address, &size) == 0) low = static_cast<const char*>(address);
      pthread_attr_destroy(&attributes);
    }
#endif
  }
  return low;
}

}  // namespace

std::ptrdiff_t StackBudget(std::ptrdiff_t iCap) {
  constexpr std::ptrdiff_t kMargin = 256 * 1024;
  std::ptrdiff_t budget = iCap;
  if (const char* low = StackLow()) {
    char probe;
    std::ptrdiff_t left = &probe - low;
    if (left - kMargin < budget) budget = left - kMargin;
  }
  return budget < 64 * 1024 ? 64 * 1024 : budget;
}

}  // namespace zelq::script
