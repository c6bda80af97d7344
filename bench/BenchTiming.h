#pragma once
// Timing helpers of the benchmarks that start real servers: the best of a few runs, in ms.
#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace zelq::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point iStart) {
  return std::chrono::duration<double, std::milli>(Clock::now() - iStart).count();
}

template <typename F>
double Best(int iRuns, F&& iWork) {
  double best = 1e300;
  for (int i = 0; i < iRuns; ++i) {
    const auto start = Clock::now();
    iWork();
    best = std::min(best, Ms(start));
  }
  return best;
}

// The machine's load over the last minute, printed beside the figures.
inline double MachineLoad() {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  return l[0];
}

}  // namespace zelq::bench
