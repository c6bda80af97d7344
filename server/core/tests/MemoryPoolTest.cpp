#include "zelq/core/MemoryPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace zelq::core {
namespace {

using namespace std::chrono_literals;

TEST(MemoryPoolTest, ChargesThatPassTheLimitAreRefusedAndChargeNothing) {
  TMemoryPool pool(1000);
  EXPECT_TRUE(pool.TryCharge(600));
  EXPECT_FALSE(pool.TryCharge(401));
  EXPECT_EQ(pool.Held(), 600);
  EXPECT_TRUE(pool.TryCharge(400));
  EXPECT_FALSE(pool.TryCharge(1));
  EXPECT_TRUE(pool.TryCharge(0));
  pool.Release(1000);
  EXPECT_EQ(pool.Held(), 0);
  EXPECT_EQ(pool.Peak(), 1000);
  // More than the whole pool is refused at once, not after the wait.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pool.Charge(1001, 10s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(MemoryPoolTest, AReservationGivesBackWhatItHoldsWhenItGoes) {
  TMemoryPool pool(1000);
  {
    TMemoryReservation a(&pool);
    ASSERT_TRUE(a.Grow(300));
    ASSERT_TRUE(a.Grow(300));
    EXPECT_FALSE(a.Grow(500));
    EXPECT_EQ(a.Bytes(), 600);
    a.Shrink(100);
    EXPECT_EQ(pool.Held(), 500);
    a.Shrink(10000);  // never more than it holds
    EXPECT_EQ(pool.Held(), 0);
    ASSERT_TRUE(a.Grow(200));
    TMemoryReservation b = std::move(a);
    EXPECT_EQ(b.Bytes(), 200);
    EXPECT_EQ(pool.Held(), 200);
  }
  EXPECT_EQ(pool.Held(), 0);
  // Without a pool it only counts.
  TMemoryReservation free;
  EXPECT_TRUE(free.Grow(std::int64_t{1} << 50));
}

TEST(MemoryPoolTest, AWaitingChargeGetsInWhenAnotherReleasesAndGivesUpAfterItsWait) {
  TMemoryPool pool(1000);
  ASSERT_TRUE(pool.TryCharge(900));
  std::thread releaser([&] {
    std::this_thread::sleep_for(50ms);
    pool.Release(500);
  });
  EXPECT_TRUE(pool.Charge(400, 10s));
  releaser.join();
  EXPECT_EQ(pool.Held(), 800);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pool.Charge(300, 50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  EXPECT_EQ(pool.Held(), 800);
}

// Many threads charging, waiting and releasing at once never hold more than the limit
// together, and leave the pool empty.
TEST(MemoryPoolTest, ConcurrentReservationsNeverPassTheLimit) {
  constexpr std::int64_t kLimit = 64 << 10;
  TMemoryPool pool(kLimit);
  std::atomic<std::int64_t> held{0}, most{0};
  std::vector<std::thread> threads;
  threads.reserve(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        TMemoryReservation r(&pool);
        const std::int64_t step = 1024 * (1 + (t + i) % 7);
        for (int k = 0; k < 4; ++k) {
          if (!r.Grow(step, (i % 5 == 0) ? 1ms : 0ms)) break;
          const std::int64_t now = held.fetch_add(step) + step;
          std::int64_t m = most.load();
          while (now > m && !most.compare_exchange_weak(m, now)) {
          }
        }
        held.fetch_sub(r.Bytes());
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(pool.Held(), 0);
  EXPECT_LE(pool.Peak(), kLimit);
  EXPECT_LE(most.load(), kLimit);
  // All asking at once before any gives back: exactly as many get in as fit.
  std::barrier asked(8);
  std::atomic<int> got{0};
  threads.clear();
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      TMemoryReservation r(&pool);
      if (r.Grow(10 << 10)) ++got;
      asked.arrive_and_wait();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(got.load(), 6);
  EXPECT_EQ(pool.Held(), 0);
}

TEST(MemoryPoolTest, MuchReleasedMemoryMakesATrimDueOnce) {
  TMemoryPool pool(TMemoryPool::kTrimAfter * 4);
  ASSERT_TRUE(pool.TryCharge(TMemoryPool::kTrimAfter));
  EXPECT_FALSE(pool.TakeTrimDue());
  pool.Release(TMemoryPool::kTrimAfter - 1);
  EXPECT_FALSE(pool.TakeTrimDue());
  pool.Release(1);
  EXPECT_TRUE(pool.TakeTrimDue());
  EXPECT_FALSE(pool.TakeTrimDue());
  // While others hold much, the trim waits for the last of them.
  ASSERT_TRUE(pool.TryCharge(3 * TMemoryPool::kTrimAfter));
  pool.Release(2 * TMemoryPool::kTrimAfter);
  EXPECT_FALSE(pool.TakeTrimDue());
  pool.Release(TMemoryPool::kTrimAfter);
  EXPECT_TRUE(pool.TakeTrimDue());
}

// The usable memory is the lowest of the machine's and the limits of the process's control
// groups, above it included; "max" is no limit.
TEST(MemoryPoolTest, UsableMemoryIsTheLowestOfMachineAndControlGroups) {
  const auto root = std::filesystem::temp_directory_path() / ("zelq-cgroup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const auto write = [&](const std::filesystem::path& iFile, const std::string& iText) {
    std::filesystem::create_directories(iFile.parent_path());
    std::ofstream(iFile) << iText << "\n";
  };
  const std::int64_t gib = std::int64_t{1} << 30;
  write(root / "app/server/memory.max", "max");
  write(root / "app/memory.max", std::to_string(3 * gib));
  write(root / "memory/box/memory.limit_in_bytes", std::to_string(2 * gib));
  const std::string r = root.string();
  struct TCase {
    std::int64_t Physical;
    const char* Self;
    std::int64_t Usable;
  };
  const TCase cases[] = {
      {16 * gib, "0::/app/server\n", 3 * gib},     // the parent's limit holds
      {2 * gib, "0::/app/server\n", 2 * gib},      // the machine is smaller
      {16 * gib, "0::/elsewhere\n", 16 * gib},     // no limit anywhere
      {16 * gib, "4:cpu,memory:/box\n", 2 * gib},  // version 1
      {16 * gib, "4:cpu:/box\n", 16 * gib},        // no memory controller
      {16 * gib, "garbage", 16 * gib},
      {0, "0::/app\n", 3 * gib},
  };
  for (const auto& c : cases) EXPECT_EQ(TMemoryPool::UsableMemory(c.Physical, r.c_str(), c.Self), c.Usable) << c.Self;
  std::filesystem::remove_all(root);
  EXPECT_GT(TMemoryPool::DefaultLimit(), 0);
  EXPECT_LE(TMemoryPool::DefaultLimit(), TMemoryPool::UsableMemory());
}

}  // namespace
}  // namespace zelq::core
