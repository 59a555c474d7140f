// An operator identifies the GPU outputs twice, so that two sets of identify
// windows lie over the wall, then presses a key on one of them or clicks its
// label: every identify window of both sets closes. Real key presses and
// clicks through the X server, with and without a window manager.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "OperatorSession.h"

namespace {

using namespace std::chrono_literals;

// The default wall: 2 x 2 outputs, so two sets are eight windows.
constexpr std::size_t kOutputs = 4;

class IdentifyOutputsTest : public OperatorTestUnderManagers {
protected:
    std::vector<TopWindow> IdentifyWindows()
    {
        std::vector<TopWindow> found;
        for (const TopWindow& w : screen.WindowsOf(run.Pid()))
            if (w.title.rfind(" GPU ", 0) == 0)
                found.push_back(w);
        return found;
    }

    // Gives the window the keyboard as the operator would without clicking it:
    // the window manager activates it; without one the server is told.
    void Focus(unsigned long window)
    {
        const std::string id = std::to_string(window);
        ASSERT_TRUE(Xdotool((WindowManager() ? "windowactivate --sync " : "windowfocus --sync ") + id));
        ASSERT_TRUE(WaitFor([&] { return Shell("xdotool getwindowfocus") == id + "\n"; }, 5s))
            << "window " << id << " did not get the focus";
    }

    // Return on the create panel's "Identify GPU outputs" button, which keeps
    // the main window's focus, until `sets` sets are open.
    void OpenSets(int sets)
    {
        for (int set = 1; set <= sets; ++set) {
            ASSERT_NO_FATAL_FAILURE(Focus(main.id));
            Keys("Return");
            ASSERT_TRUE(WaitFor([&] { return IdentifyWindows().size() == kOutputs * set; }, 10s))
                << "set " << set << "; " << Report();
        }
    }

    // Starts the program and moves the focus to the create panel's "Identify
    // GPU outputs": from the clicked "Create windows" button of the easy form,
    // past "Windows for all inputs".
    void StartOnIdentifyButton()
    {
        if (WindowManager()) {
            ASSERT_TRUE(display.StartWindowManager()) << display.Error();
        }
        ASSERT_NO_FATAL_FAILURE(StartWith(ProgramOptions()));
        ASSERT_NO_FATAL_FAILURE(OpenCreatePanel());
        Keys("Tab", 8);
    }

    // After each operator's action on two open sets, every identify window is gone.
    void EachClosesBothSets(const std::vector<std::pair<std::string, std::function<void()>>>& actions)
    {
        for (const auto& action : actions) {
            SCOPED_TRACE(action.first);
            ASSERT_NO_FATAL_FAILURE(OpenSets(2));
            action.second();
            EXPECT_TRUE(WaitFor([&] { return IdentifyWindows().empty(); }, 5s)) << Report();
            ASSERT_TRUE(run.Running()) << Report();
            // What a failed case left open goes, so that the next starts afresh.
            for (const TopWindow& w : IdentifyWindows())
                screen.SendDeleteWindow(w.id);
            ASSERT_TRUE(WaitFor([&] { return IdentifyWindows().empty(); }, 5s)) << Report();
        }
    }
};

TEST_P(IdentifyOutputsTest, AnyKeyOnAWindowOfEitherSetClosesBoth)
{
    ASSERT_NO_FATAL_FAILURE(StartOnIdentifyButton());
    std::vector<std::pair<std::string, std::function<void()>>> actions;
    for (const char* key : {"a", "Escape", "space", "Return"})
        actions.emplace_back(key, [this, key] {
            // A window of the first set, lying below the second.
            ASSERT_NO_FATAL_FAILURE(Focus(IdentifyWindows().front().id));
            Keys(key);
        });
    EachClosesBothSets(actions);
    CloseProgram();
}

TEST_P(IdentifyOutputsTest, AClickOnTheLabelClosesBothSets)
{
    ASSERT_NO_FATAL_FAILURE(StartOnIdentifyButton());
    std::vector<std::pair<std::string, std::function<void()>>> actions;
    for (int button : {1, 3})
        actions.emplace_back("button " + std::to_string(button), [this, button] {
            // The label stands at the window's top left corner; output 0's is
            // away from the main window, which a window manager may keep above.
            unsigned long output0 = 0;
            for (const TopWindow& w : IdentifyWindows())
                if (w.title == " GPU 0 ")
                    output0 = w.id;
            // Somewhere else on it for each button: a move to where the
            // pointer already is never completes for xdotool's --sync.
            const Geometry at = XwininfoGeometry(output0);
            ASSERT_TRUE(ClickAt(at.x + 20 + 10 * button, at.y + 16, "click " + std::to_string(button)));
        });
    EachClosesBothSets(actions);
    CloseProgram();
}

INSTANTIATE_UNDER_MANAGERS(IdentifyOutputsTest);

}  // namespace
