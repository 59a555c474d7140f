// Events on eventfd: reset kinds, time-outs, waits on several, failures.
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds elapsed on the steady clock since start, truncated by duration_cast. The time-out
// tests compare it with a lower and an upper bound.
long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Polls cond for up to two seconds.
template <class F>
bool Eventually(F cond)
{
    // The deadline is fixed once, and cond is then retried about every millisecond. A false return
    // lets the caller's ASSERT fail instead of hanging the test.
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (!cond()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Closes an event at the end of a test.
struct Event {
    // The handle from CreateEvent. It stays null if creation failed, which
    // CreateGivesNonNullHandles checks and the destructor tolerates.
    HANDLE h;
    // manual chooses manual reset over auto reset, and set gives the initial signalled state; both
    // go to CreateEvent in that order.
    Event(bool manual, bool set) : h(CreateEvent(manual, set)) {}
    ~Event()
    {
        // A null handle is not passed to CloseHandle, so a failed creation does not add a second
        // failure at teardown.
        if (h)
            CloseHandle(h);
    }
    // Copying is deleted so that two wrappers never close the same handle.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
};

// Only an upper bound: a wait that must succeed returns as soon as the event is set, so the wide
// margin costs nothing on a fast run and spares a slow machine.
constexpr DWORD kLong = 5000;  // generous time-out for waits that must succeed

}  // namespace

TEST(Event, CreateGivesNonNullHandles)
{
    Event a(false, false), b(true, true);
    EXPECT_NE(a.h, nullptr);
    EXPECT_NE(b.h, nullptr);
    // Two live events must get distinct handles.
    EXPECT_NE(a.h, b.h);
}

TEST(Event, InitialStateIsKept)
{
    // Covers all four pairs of reset kind and initial state.
    Event autoSet(false, true), autoClear(false, false), manualSet(true, true), manualClear(true, false);
    EXPECT_EQ(WaitForSingleObject(autoClear.h, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manualClear.h, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(autoSet.h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoSet.h, 0), WAIT_TIMEOUT);  // consumed
    EXPECT_EQ(WaitForSingleObject(manualSet.h, 0), WAIT_OBJECT_0);
    // The second zero wait still succeeds, because waiting does not clear a manual reset event.
    EXPECT_EQ(WaitForSingleObject(manualSet.h, 0), WAIT_OBJECT_0);
}

TEST(Event, AutoResetIsConsumedByOneWait)
{
    Event e(false, false);
    ASSERT_TRUE(SetEvent(e.h));
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT);
}

TEST(Event, SettingASetAutoResetEventChangesNothing)
{
    Event e(false, false);
    ASSERT_TRUE(SetEvent(e.h));
    // Sets do not add up: after three sets only one wait succeeds, so an auto reset event holds at
    // most one pending signal.
    ASSERT_TRUE(SetEvent(e.h));
    ASSERT_TRUE(SetEvent(e.h));
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT);
}

TEST(Event, ResetClearsAutoResetEvent)
{
    Event e(false, true);
    EXPECT_TRUE(ResetEvent(e.h));
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ResetEvent(e.h));  // resetting a clear event succeeds
}

TEST(Event, AutoResetWakesExactlyOneOfTwoWaiters)
{
    Event e(false, false);
    // started counts threads that reached the wait, and woken counts those whose wait returned
    // WAIT_OBJECT_0.
    std::atomic<int> started{0}, woken{0};
    auto waiter = [&] {
        ++started;
        if (WaitForSingleObject(e.h, kLong) == WAIT_OBJECT_0)
            ++woken;
    };
    std::thread t1(waiter), t2(waiter);
    // Both increments only show that the threads are about to wait; the sleep that follows gives
    // them time to block.
    ASSERT_TRUE(Eventually([&] { return started == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // both are in poll by now, as a rule

    ASSERT_TRUE(SetEvent(e.h));
    EXPECT_TRUE(Eventually([&] { return woken >= 1; }));
    // The pause leaves time for a wrongly released second waiter to show up in woken before the
    // count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(woken.load(), 1) << "one set must release exactly one waiter";

    ASSERT_TRUE(SetEvent(e.h));  // the second set releases the other one
    t1.join();
    t2.join();
    EXPECT_EQ(woken.load(), 2);
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT) << "both sets were consumed";
}

TEST(Event, AutoResetManySetsManyWaitersEachSetConsumedOnce)
{
    // Each round: one set, and exactly one of three waiters takes it.
    Event e(false, false);
    // Manual reset, so one set of done releases all three threads, however many of them are
    // waiting.
    Event done(true, false);
    constexpr int kRounds = 100;
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            // done comes first, so when both are signalled the wait reports index 0 and the thread
            // stops instead of taking another round.
            const HANDLE both[2] = {done.h, e.h};
            for (;;) {
                // WAIT_OBJECT_0 + 1 means this thread was released by e and consumed its signal.
                const DWORD r = WaitForMultipleObjects(2, both, kLong);
                if (r != WAIT_OBJECT_0 + 1)
                    return;  // done, or a failure that the count shows
                ++taken;
            }
        });
    }
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(SetEvent(e.h));
        // The next set comes only after this round's signal is taken. Otherwise two sets could
        // merge into one pending signal and the count would fall short.
        ASSERT_TRUE(Eventually([&] { return taken == i + 1; })) << "round " << i;
    }
    ASSERT_TRUE(SetEvent(done.h));
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(taken.load(), kRounds);
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    Event e(true, false);
    ASSERT_TRUE(SetEvent(e.h));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_OBJECT_0) << "wait " << i;
    // A long wait on a set manual event returns at once, just like the zero waits.
    EXPECT_EQ(WaitForSingleObject(e.h, kLong), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(e.h));
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT);
    // Set several times: one reset still clears it.
    ASSERT_TRUE(SetEvent(e.h));
    ASSERT_TRUE(SetEvent(e.h));
    ASSERT_TRUE(ResetEvent(e.h));
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT);
}

TEST(Event, ManualResetReleasesEveryWaiter)
{
    Event e(true, false);
    std::atomic<int> woken{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            if (WaitForSingleObject(e.h, kLong) == WAIT_OBJECT_0)
                ++woken;
        });
    // Nothing confirms that the threads have started. A thread that starts after the set still
    // finds the manual event set, so the count is 3 either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(SetEvent(e.h));
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(woken.load(), 3);
    // Releasing the waiters leaves the manual event set.
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_OBJECT_0);
}

TEST(Event, WaitTimesOutAfterAboutTheTime)
{
    Event e(false, false);
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(e.h, 60), WAIT_TIMEOUT);
    long long ms = MsSince(start);
    // The lower bound shows the wait did not return early; the upper bound only catches a wait
    // that ran far past its time.
    EXPECT_GE(ms, 60);
    EXPECT_LT(ms, 1000);

    Event m(true, false);
    Event a(false, false);
    const HANDLE both[2] = {m.h, a.h};
    start = Clock::now();
    // Neither event is set, so the wait on several, with a manual and an auto event mixed, must
    // also end at its time-out.
    EXPECT_EQ(WaitForMultipleObjects(2, both, 40), WAIT_TIMEOUT);
    ms = MsSince(start);
    EXPECT_GE(ms, 40);
    EXPECT_LT(ms, 1000);
}

TEST(Event, ZeroTimeOutReturnsAtOnce)
{
    Event e(false, false);
    const auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(e.h, 0), WAIT_TIMEOUT);
    EXPECT_LT(MsSince(start), 50);
}

TEST(Event, SetFromAnotherThreadWakesAWaiter)
{
    // The same check runs for an auto reset event and then for a manual reset one.
    for (bool manual : {false, true}) {
        Event e(manual, false);
        std::thread setter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Its result is not checked here; the waiter's return value shows whether the set
            // worked.
            SetEvent(e.h);
        });
        const auto start = Clock::now();
        EXPECT_EQ(WaitForSingleObject(e.h, INFINITE), WAIT_OBJECT_0) << "manual " << manual;
        // Under kLong shows that the wait ended because of the set, about 30 ms in, and not after
        // a long stall.
        EXPECT_LT(MsSince(start), static_cast<long long>(kLong));
        setter.join();
    }
}

TEST(Event, SetFromAnotherThreadWakesAWaitOnSeveral)
{
    Event a(false, false), b(false, false);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SetEvent(b.h);
    });
    const HANDLE both[2] = {a.h, b.h};
    // b is index 1 in the array, so its signal is reported as WAIT_OBJECT_0 + 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, INFINITE), WAIT_OBJECT_0 + 1);
    setter.join();
    // The wait on several consumed b's auto reset signal.
    EXPECT_EQ(WaitForSingleObject(b.h, 0), WAIT_TIMEOUT);
}

TEST(Event, WaitOnSeveralReturnsLowestSignalledAndConsumesOnlyIt)
{
    Event a(false, false), b(false, false), c(false, false);
    const HANDLE all[3] = {a.h, b.h, c.h};

    ASSERT_TRUE(SetEvent(b.h));
    ASSERT_TRUE(SetEvent(c.h));
    // With b and c set, a zero wait reports the lowest set index, 1, and consumes only b. The next
    // call reports 2, and the third finds nothing set.
    EXPECT_EQ(WaitForMultipleObjects(3, all, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, all, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, all, 0), WAIT_TIMEOUT);

    ASSERT_TRUE(SetEvent(a.h));
    ASSERT_TRUE(SetEvent(c.h));
    // a and c are set, so index 0 wins and only a is consumed.
    EXPECT_EQ(WaitForMultipleObjects(3, all, kLong), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(a.h, 0), WAIT_TIMEOUT);   // a was consumed
    EXPECT_EQ(WaitForSingleObject(c.h, 0), WAIT_OBJECT_0);  // c was not
    EXPECT_EQ(WaitForSingleObject(b.h, 0), WAIT_TIMEOUT);
}

TEST(Event, WaitOnSeveralWithManualResetLeavesItSet)
{
    Event m(true, false), a(false, false);
    const HANDLE both[2] = {m.h, a.h};
    ASSERT_TRUE(SetEvent(m.h));
    ASSERT_TRUE(SetEvent(a.h));
    // Both are set and index 0, m, is reported. Being manual reset, m stays set, so the next call
    // reports it again.
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, 0), WAIT_OBJECT_0);  // still set, and the lowest
    EXPECT_EQ(WaitForSingleObject(a.h, 0), WAIT_OBJECT_0);         // a was never consumed
}

TEST(Event, NullHandleFailsAtOnce)
{
    Event e(false, false);
    const auto start = Clock::now();
    // A null handle fails at once instead of blocking on INFINITE.
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);
    const HANDLE withNull[2] = {e.h, nullptr};
    EXPECT_EQ(WaitForMultipleObjects(2, withNull, INFINITE), WAIT_FAILED);
    // A count of zero fails even though the array is valid.
    EXPECT_EQ(WaitForMultipleObjects(0, withNull, INFINITE), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(1, nullptr, INFINITE), WAIT_FAILED);
    // A count above MAXIMUM_WAIT_OBJECTS fails. withNull holds only two entries, so the count
    // alone must decide.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, withNull, INFINITE), WAIT_FAILED);
    // The five failing waits together must take under 100 ms, so none of them blocked on INFINITE.
    EXPECT_LT(MsSince(start), 100);
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_FALSE(ResetEvent(nullptr));
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(Event, ClosedHandleFailsAtOnce)
{
    Event open(false, false);
    // Made without the wrapper because it is closed by hand here; the wrapper would close it a
    // second time.
    HANDLE h = CreateEvent(false, false);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(CloseHandle(h));

    const auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_FAILED);
    const HANDLE withClosed[2] = {open.h, h};
    EXPECT_EQ(WaitForMultipleObjects(2, withClosed, INFINITE), WAIT_FAILED);
    // Even when another one is set, a closed handle fails the wait.
    ASSERT_TRUE(SetEvent(open.h));
    EXPECT_EQ(WaitForMultipleObjects(2, withClosed, INFINITE), WAIT_FAILED);
    EXPECT_LT(MsSince(start), 100);

    // Set, reset and a second close on the closed handle all return false.
    EXPECT_FALSE(SetEvent(h));
    EXPECT_FALSE(ResetEvent(h));
    EXPECT_FALSE(CloseHandle(h));
}

TEST(Event, HandleIsTheDescriptorAndKindWithoutAnyTable)
{
    // What another module's copy of this library does: build the handle from
    // the encoding ((fd + 1) << 1) | manualReset, with no registration here.
    const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    // For example, fd 3 gives (3 + 1) << 1 = 8 for auto reset, and 9 with the manual bit. The + 1
    // makes fd 0 encode to 2 instead of a null handle.
    const HANDLE autoHandle = reinterpret_cast<HANDLE>((static_cast<std::uintptr_t>(fd) + 1) << 1);
    EXPECT_EQ(WaitForSingleObject(autoHandle, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(autoHandle));
    EXPECT_EQ(WaitForSingleObject(autoHandle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoHandle, 0), WAIT_TIMEOUT);

    // The same descriptor with the manual bit set. The auto reset waits above left the counter at
    // zero, so this set is what makes both waits succeed.
    const HANDLE manualHandle = reinterpret_cast<HANDLE>(((static_cast<std::uintptr_t>(fd) + 1) << 1) | 1u);
    ASSERT_TRUE(SetEvent(manualHandle));
    EXPECT_EQ(WaitForSingleObject(manualHandle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualHandle, 0), WAIT_OBJECT_0);
    // autoHandle names the same descriptor, so only one of the two handles is closed.
    EXPECT_TRUE(CloseHandle(manualHandle));

    // And the other way round: a handle made here carries its descriptor.
    HANDLE h = CreateEvent(true, true);
    ASSERT_NE(h, nullptr);
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(h);
    // The low bit is 1 because the event was created manual reset.
    EXPECT_EQ(v & 1u, 1u);
    // Reverses the encoding: shift off the kind bit, then subtract the 1.
    const int hfd = static_cast<int>((v >> 1) - 1);
    std::uint64_t counter = 0;
    // The event was created set, and that shows as an eventfd counter of 1. Without EFD_SEMAPHORE,
    // the read also resets the counter to zero.
    EXPECT_EQ(read(hfd, &counter, sizeof counter), static_cast<ssize_t>(sizeof counter));
    EXPECT_EQ(counter, 1u);
    EXPECT_TRUE(CloseHandle(h));
}

namespace {
// A handler that does nothing: SIGUSR1 then interrupts a blocked call without ending the process.
void NoOpHandler(int) {}
}  // namespace

TEST(Event, InterruptedWaitKeepsItsDeadline)
{
    struct sigaction sa = {};
    struct sigaction old = {};
    sa.sa_handler = NoOpHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: poll returns EINTR
    // old keeps the previous disposition, which is restored after the join.
    ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);

    Event e(false, false);
    std::atomic<bool> inWait{false};
    // The waiter writes result and ms, and they are read only after the join, which orders the
    // accesses.
    DWORD result = 0;
    long long ms = 0;
    std::thread waiter([&] {
        inWait = true;
        const auto start = Clock::now();
        result = WaitForSingleObject(e.h, 150);
        ms = MsSince(start);
    });
    ASSERT_TRUE(Eventually([&] { return inWait.load(); }));
    // Five signals 15 ms apart take about 75 ms, so all of them land inside the 150 ms wait.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    waiter.join();
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(result, WAIT_TIMEOUT);
    // At least 150 ms and a time-out result: the interrupted wait neither ended early nor reported
    // the interruption.
    EXPECT_GE(ms, 150);
    EXPECT_LT(ms, 1000);
}
