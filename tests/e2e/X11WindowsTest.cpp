// The window collector of the end-to-end tests against windows that come and
// go while it reads them: a window destroyed between its reads is left out,
// never reported as a window without a title at 0,0. And its look at the
// pointer: another client's grab is seen, and the look leaves none behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "X11Windows.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/PrivateDisplay.h"

// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// No process has this id: only the test's own windows carry it.
constexpr unsigned long kPid = 0x7ffffff0;

TEST(X11WindowsTest, WindowsDestroyedWhileReadAreLeftOut)
{
    // Two connections, one per thread.
    XInitThreads();
    X11Windows screen;
    ASSERT_TRUE(screen.Ok()) << "no X display: run under xvfb-run";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const std::string title = "Kestrova";

    // Windows of the fake process appear and vanish at once, as a splash does
    // when the program ends early.
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::thread churn([&] {
        while (!stop) {
            const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 40, 30, 0, 0, 0);
            // The title before the process id: the collector only looks at windows with an id.
            XStoreName(display, w, title.c_str());
            XChangeProperty(display, w, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&kPid), 1);
            XMapWindow(display, w);
            XFlush(display);
            XDestroyWindow(display, w);
            XFlush(display);
            ++made;
        }
        XSync(display, False);
    });

    int seen = 0;
    // Three seconds of reads, and on a loaded machine longer until some window
    // has been caught alive, so the reads met windows at every stage.
    const auto start = std::chrono::steady_clock::now();
    const auto enough = start + std::chrono::seconds(3);
    const auto limit = start + std::chrono::seconds(30);
    for (auto now = start; now < enough || (seen == 0 && now < limit); now = std::chrono::steady_clock::now()) {
        for (const TopWindow& w : screen.WindowsOf(static_cast<pid_t>(kPid), true)) {
            ++seen;
            ASSERT_EQ(w.title, title) << "a window read half:\n" << DescribeWindows({w});
            ASSERT_EQ(w.x, 10);
        }
    }
    stop = true;
    churn.join();
    XCloseDisplay(display);
    EXPECT_GT(made.load(), 0);
    // Some were caught alive, so the reads did meet windows at all stages.
    EXPECT_GT(seen, 0);
}

TEST(X11WindowsTest, PointerGrabbedSeesAnotherClientsGrabAndHoldsNone)
{
    // A display of its own: a grab on the shared one would take other tests' pointer.
    PrivateDisplay own;
    ASSERT_TRUE(own.Ok()) << own.Error();
    EnvironmentGuard environment;
    environment.Set("DISPLAY", own.Name());
    X11Windows screen;
    ASSERT_TRUE(screen.Ok());
    Display* other = XOpenDisplay(own.Name().c_str());
    ASSERT_NE(other, nullptr);
    auto grab = [&] {
        const int status = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        XSync(other, False);
        return status;
    };

    EXPECT_FALSE(screen.PointerGrabbed());
    // The look gave the pointer back: another client can take it.
    ASSERT_EQ(grab(), GrabSuccess);
    EXPECT_TRUE(screen.PointerGrabbed());
    EXPECT_TRUE(screen.PointerGrabbed()) << "a look took the grab away";
    XUngrabPointer(other, CurrentTime);
    XSync(other, False);
    EXPECT_FALSE(screen.PointerGrabbed());
    EXPECT_EQ(grab(), GrabSuccess);
    XCloseDisplay(other);
}

}  // namespace
