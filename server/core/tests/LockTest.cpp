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

TEST(Lock, TryParksTheWaiterAndTheReleaseWakesIt) {
  // Each case: what is inside the lock, what the try asks, and whether it gets in at once.
  // A parked try is woken once by the release of what held it off, and then gets in.
  struct Case {
    const char* Name;
    int Readers;    // readers inside, from another thread
    bool Writer;    // a writer inside, from another thread
    bool TryWrite;  // what the try asks
    bool EntersAtOnce;
  };
  const Case cases[] = {
      {"read of a free lock", 0, false, false, true},  {"write of a free lock", 0, false, true, true},
      {"read beside readers", 2, false, false, true},  {"write beside readers", 2, false, true, false},
      {"read beside a writer", 0, true, false, false}, {"write beside a writer", 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TLock lock;
    std::promise<void> release, entered;
    auto holder = std::async(std::launch::async, [&] {
      for (int i = 0; i < c.Readers; ++i) {
        EXPECT_TRUE(lock.BeginRead());
      }
      if (c.Writer) {
        EXPECT_TRUE(lock.BeginWrite());
      }
      entered.set_value();
      release.get_future().wait();
      for (int i = 0; i < c.Readers; ++i) lock.EndRead();
      if (c.Writer) lock.EndWrite();
    });
    entered.get_future().wait();
    std::atomic<int> woken{0};
    auto tryIt = [&] {
      auto wake = [&] { ++woken; };
      return c.TryWrite ? lock.TryBeginWrite(wake) : lock.TryBeginRead(wake);
    };
    const TLockTry first = tryIt();
    EXPECT_EQ(first, c.EntersAtOnce ? TLockTry::Entered : TLockTry::Parked);
    if (first == TLockTry::Entered) {
      c.TryWrite ? lock.EndWrite() : lock.EndRead();
    }
    release.set_value();
    holder.get();
    EXPECT_EQ(woken.load(), c.EntersAtOnce ? 0 : 1);
    if (first == TLockTry::Parked) {
      ASSERT_EQ(tryIt(), TLockTry::Entered);
      c.TryWrite ? lock.EndWrite() : lock.EndRead();
    }
  }
}

TEST(Lock, ParkedWriterHoldsOffNewReadersAndStopWakesEveryone) {
  TLock lock;
  std::promise<void> release, entered;
  auto reader = std::async(std::launch::async, [&] {
    EXPECT_TRUE(lock.BeginRead());
    entered.set_value();
    release.get_future().wait();
    lock.EndRead();
  });
  entered.get_future().wait();
  std::atomic<int> woken{0};
  auto wake = [&] { ++woken; };
  std::thread([&] { EXPECT_EQ(lock.TryBeginWrite(wake), TLockTry::Parked); }).join();
  // A reader arriving after the parked writer waits behind it, parked too.
  std::thread([&] { EXPECT_EQ(lock.TryBeginRead(wake), TLockTry::Parked); }).join();
  EXPECT_EQ(woken.load(), 0);
  release.set_value();
  reader.get();
  EXPECT_EQ(woken.load(), 2);

  // Stop wakes the parked; their tries are refused until Reset, which wakes again.
  std::promise<void> release2, entered2;
  auto writer = std::async(std::launch::async, [&] {
    EXPECT_TRUE(lock.BeginWrite());
    entered2.set_value();
    release2.get_future().wait();
    lock.EndWrite();
  });
  entered2.get_future().wait();
  woken = 0;
  EXPECT_EQ(lock.TryBeginRead(wake), TLockTry::Parked);
  release2.set_value();
  writer.get();
  EXPECT_EQ(woken.load(), 1);
  lock.Stop();
  EXPECT_EQ(lock.TryBeginRead(wake), TLockTry::Refused);
  EXPECT_EQ(lock.TryBeginWrite(wake), TLockTry::Refused);
  lock.Reset();
  EXPECT_EQ(lock.TryBeginWrite(wake), TLockTry::Entered);
  lock.EndWrite();
}
