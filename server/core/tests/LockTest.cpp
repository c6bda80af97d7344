#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "zelq/core/Lock.h"

using namespace zelq::core;
using namespace std::chrono_literals;

TEST(Lock, WriterWaitsForReadersAndHoldsOffNewOnes) {
  TLock lock;
  ASSERT_TRUE(lock.BeginRead());
  ASSERT_TRUE(lock.BeginRead());  // two readers together (same thread counts twice)
  std::atomic<bool> writing{false};
  auto writer = std::async(std::launch::async, [&] {
    EXPECT_TRUE(lock.BeginWrite());
    writing = true;
    std::this_thread::sleep_for(50ms);
    writing = false;
    lock.EndWrite();
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(writing);
  // A reader that arrives after the writer waits until the writer is done.
  auto lateReader = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(lock.BeginRead());
    EXPECT_FALSE(writing);
    lock.EndRead();
  });
  lock.EndRead();
  lock.EndRead();
  writer.get();
  lateReader.get();
}

TEST(Lock, WriterMayEnterAgain) {
  TLock lock;
  ASSERT_TRUE(lock.BeginWrite());
  ASSERT_TRUE(lock.BeginWrite());
  ASSERT_TRUE(lock.BeginRead());
  lock.EndRead();
  lock.EndWrite();
  // Still held: another thread must not get in.
  auto other = std::async(std::launch::async, [&] { return lock.BeginRead(); });
  EXPECT_EQ(other.wait_for(30ms), std::future_status::timeout);
  lock.EndWrite();
  EXPECT_TRUE(other.get());
  lock.EndRead();
}

TEST(Lock, StopRefusesUntilReset) {
  TLock lock;
  lock.Stop();
  EXPECT_TRUE(lock.Stopped());
  EXPECT_FALSE(lock.BeginRead());
  EXPECT_FALSE(lock.BeginWrite());
  lock.Stop();  // returns at once
  lock.Reset();
  EXPECT_TRUE(lock.BeginRead());
  lock.EndRead();
  EXPECT_TRUE(lock.BeginWrite());
  lock.EndWrite();
}

TEST(Lock, StopWhileHoldingTheWriteAndWaitersFail) {
  TLock lock;
  ASSERT_TRUE(lock.BeginWrite());
  auto waiter = std::async(std::launch::async, [&] { return lock.BeginRead(); });
  std::this_thread::sleep_for(20ms);
  lock.Stop();
  lock.EndWrite();
  EXPECT_FALSE(waiter.get());
}

TEST(Lock, ResetKeepsTheReadersCounted) {
  TLock lock;
  ASSERT_TRUE(lock.BeginRead());
  lock.Reset();
  auto writer = std::async(std::launch::async, [&] {
    const bool ok = lock.BeginWrite();
    if (ok) lock.EndWrite();
    return ok;
  });
  EXPECT_EQ(writer.wait_for(30ms), std::future_status::timeout);
  lock.EndRead();
  EXPECT_TRUE(writer.get());
}
