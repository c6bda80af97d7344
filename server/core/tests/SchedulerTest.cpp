#include "zelq/core/Scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zelq::core {
namespace {

// The scheduler runs every index once, whoever calls it: several callers at once, a call
// from inside scheduled work (which must not wait for threads that are all busy), and a
// failing index whose exception reaches the caller and leaves the scheduler usable.
TEST(Scheduler, ParallelCallsRunEveryIndexOnce) {
  TScheduler scheduler(8);
  constexpr int kOuter = 24, kInner = 40;
  std::vector<std::atomic<int>> hits(kOuter * kInner);
  scheduler.Run(kOuter, [&](std::int32_t i) {
    scheduler.Run(kInner,
                  [&](std::int32_t j) { ++hits[static_cast<std::size_t>(i) * kInner + static_cast<std::size_t>(j)]; });
  });
  for (const auto& h : hits) ASSERT_EQ(h.load(), 1);

  std::vector<std::atomic<int>> sums(4);
  std::vector<std::thread> callers;
  callers.reserve(4);
  for (int c = 0; c < 4; ++c)
    callers.emplace_back([&, c] {
      for (int round = 0; round < 50; ++round)
        scheduler.Run(100, [&](std::int32_t i) { sums[static_cast<std::size_t>(c)] += i; });
    });
  for (auto& t : callers) t.join();
  for (const auto& s : sums) EXPECT_EQ(s.load(), 50 * 4950);

  std::atomic<int> ran{0};
  EXPECT_THROW(scheduler.Run(100,
                             [&](std::int32_t i) {
                               ++ran;
                               if (i == 57) throw std::runtime_error("index 57");
                             }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 100);
  std::atomic<int> after{0};
  scheduler.Run(10, [&](std::int32_t) { ++after; });
  EXPECT_EQ(after.load(), 10);
}

// Work never runs on more threads than the scheduler has, also after it is resized while
// other callers use it; one thread leaves everything to the caller.
TEST(Scheduler, WorkRunsOnAtMostItsThreads) {
  TScheduler scheduler(3);
  auto widest = [&] {
    std::atomic<int> now{0}, most{0};
    scheduler.Run(64, [&](std::int32_t) {
      const int n = ++now;
      for (int seen = most.load(); n > seen && !most.compare_exchange_weak(seen, n);) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      --now;
    });
    return most.load();
  };
  EXPECT_LE(widest(), 3);
  std::thread other([&] {
    for (int i = 0; i < 20; ++i) scheduler.Run(16, [](std::int32_t) {});
  });
  scheduler.SetThreads(2);
  EXPECT_EQ(scheduler.Threads(), 2);
  other.join();
  EXPECT_LE(widest(), 2);
  scheduler.SetThreads(1);
  const auto caller = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  scheduler.Run(32, [&](std::int32_t) {
    if (std::this_thread::get_id() != caller) ++elsewhere;
  });
  EXPECT_EQ(elsewhere.load(), 0);
  scheduler.SetThreads(0);
  EXPECT_EQ(scheduler.Threads(), 1);
}

// RunTogether gives every index a thread at once, so indices may meet at a barrier; a
// failing index reaches the caller after all have ended.
TEST(Scheduler, RunTogetherRunsEveryIndexAtOnce) {
  TScheduler scheduler(4);
  std::barrier meet(4);
  std::atomic<int> passed{0};
  scheduler.RunTogether(4, [&](std::int32_t) {
    meet.arrive_and_wait();
    ++passed;
  });
  EXPECT_EQ(passed.load(), 4);
  std::atomic<int> ended{0};
  EXPECT_THROW(scheduler.RunTogether(4,
                                     [&](std::int32_t i) {
                                       ++ended;
                                       if (i == 2) throw std::runtime_error("index 2");
                                     }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), 4);
}

}  // namespace
}  // namespace zelq::core
