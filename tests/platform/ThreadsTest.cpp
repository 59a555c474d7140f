// Sleep, interlocked counters and the performance counter.
#include "platform/Counter.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

TEST(Threads, InterlockedReturnsTheNewValue)
{
    std::atomic<std::int32_t> v{0};
    // The return is the value after the change: from 0 the first increment gives 1. Decrements
    // pass below zero to -1 without clamping.
    EXPECT_EQ(InterlockedIncrement(v), 1);
    EXPECT_EQ(InterlockedIncrement(v), 2);
    EXPECT_EQ(InterlockedDecrement(v), 1);
    EXPECT_EQ(InterlockedDecrement(v), 0);
    EXPECT_EQ(InterlockedDecrement(v), -1);
    EXPECT_EQ(v.load(), -1);
}

TEST(Threads, InterlockedWrapsAtTheInt32Range)
{
    // INT_MAX plus one wraps to INT_MIN rather than saturating, and decrementing INT_MIN wraps
    // back to INT_MAX.
    std::atomic<std::int32_t> v{INT_MAX};
    EXPECT_EQ(InterlockedIncrement(v), INT_MIN);
    EXPECT_EQ(InterlockedDecrement(v), INT_MAX);
}

TEST(Threads, InterlockedIncrementFromManyThreadsGivesEachValueOnce)
{
    // 4 threads × 5000 gives 20000 increments. If two calls ever returned the same value, the
    // sorted list would hold a duplicate and miss another number, so matching 1..20000 in order
    // proves each value came back exactly once.
    constexpr int kThreads = 4;
    constexpr int kEach = 5000;
    std::atomic<std::int32_t> v{0};
    // Each thread writes only its own vector, so collecting the results needs no lock.
    std::vector<std::vector<std::int32_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([&, t] {
            seen[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i)
                seen[t].push_back(InterlockedIncrement(v));
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(v.load(), kThreads * kEach);
    std::vector<std::int32_t> all;
    for (const auto& s : seen)
        all.insert(all.end(), s.begin(), s.end());
    std::sort(all.begin(), all.end());
    for (int i = 0; i < kThreads * kEach; ++i)
        ASSERT_EQ(all[i], i + 1);

    // All threads are joined at this point, so clearing destroys no joinable std::thread.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                InterlockedDecrement(v);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(v.load(), 0);
}

TEST(Threads, SleepWaitsAtLeastTheTime)
{
    const auto start = std::chrono::steady_clock::now();
    Sleep(20);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(ms.count(), 20);
    // The upper bound leaves room for scheduler delay and only catches a sleep that went badly
    // wrong.
    EXPECT_LT(ms.count(), 1000);
    Sleep(0);  // returns at once
}

TEST(Counter, FrequencyIsOneGigahertz)
{
    std::int64_t f = 0;
    EXPECT_TRUE(QueryPerformanceFrequency(&f));
    // A frequency of 10^9 per second means one counter tick is one nanosecond. A null out-pointer
    // is refused with false.
    EXPECT_EQ(f, 1000000000);
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

TEST(Counter, IsMonotonicAndCountsNanoseconds)
{
    std::int64_t previous = 0;
    ASSERT_TRUE(QueryPerformanceCounter(&previous));
    EXPECT_GT(previous, 0);
    for (int i = 0; i < 10000; ++i) {
        std::int64_t now = 0;
        ASSERT_TRUE(QueryPerformanceCounter(&now));
        // Back-to-back reads may be equal but must never go backwards.
        ASSERT_GE(now, previous);
        previous = now;
    }

    std::int64_t before = 0, after = 0;
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    EXPECT_GE(after - before, 20000000);
    // The counter reads bracket the steady_clock reads, so the counter's difference can be no
    // smaller than the measured sleep; for example, a 20 ms sleep gives at least 20000000.
    EXPECT_GE(after - before, ns);
    EXPECT_LT(after - before, ns + 50000000);  // the same clock, read around the same interval
}
