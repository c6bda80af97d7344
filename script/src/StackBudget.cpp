#include "StackBudget.h"

#if defined(__linux__)
#include <pthread.h>
#endif

namespace zelq::script {

std::ptrdiff_t StackBudget(std::ptrdiff_t iCap) {
  constexpr std::ptrdiff_t kMargin = 256 * 1024;
  std::ptrdiff_t budget = iCap;
#if defined(__linux__)
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* address = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0 && address) {
      char probe;
      std::ptrdiff_t left = &probe - static_cast<char*>(address);
      if (left - kMargin < budget) budget = left - kMargin;
    }
    pthread_attr_destroy(&attributes);
  }
#endif
  return budget < 64 * 1024 ? 64 * 1024 : budget;
}

}  // namespace zelq::script
