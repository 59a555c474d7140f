#pragma once
// Helpers of the in-process toolkit tests.
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Answers every modal dialog (message boxes above all, the owner-less ones
// too) at once with its default affirmative answer and records its caption
// and text. File and folder dialogs answered with wxID_OK return `path` as the
// operator's choice.
class ModalRecorder : public wxModalDialogHook {
public:
    struct Shown {
        std::string caption;
        std::string message;  // a file or folder dialog's message
        std::string kind;     // "message", "open" or "save" (file dialogs), "folder", "dialog"
        std::string filter;   // a file dialog's wildcard
        long style = 0;       // a message box's or file dialog's style
    };
    ModalRecorder() { Register(); }
    ~ModalRecorder() override { Unregister(); }

    std::vector<Shown> shown;
    // The answer returned for every dialog (wxID_OK by default). wxID_NONE
    // lets the dialog really show and wait: only for owner-less message boxes,
    // whose wait runs the event loop, so that TimedSteps can answer them.
    int answer = wxID_OK;
    // Typed into the text-entry dialogs, one text per dialog in order; a
    // dialog beyond them keeps its initial text.
    std::vector<std::string> typed;
    // The initial text of every text-entry dialog shown.
    std::vector<std::string> initialTexts;
    // Runs inside every dialog before it is answered (a test may close windows
    // there, as a timer could while a dialog is open).
    std::function<void(wxDialog*)> whileOpen;
    // The file or folder a file or folder dialog answers with.
    std::string path;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::size_t m_typedUsed = 0;
};

// Runs pending events and idle handlers until nothing is left, or for at least
// the given time.
void PumpEvents(std::chrono::milliseconds atLeast = std::chrono::milliseconds(0));
// Pumps events until the condition holds or the time runs out; the condition's last value.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

// Started with a period, runs each step on a tick of its own, from whichever
// event loop runs then (a box's wait, for one): the loop, idle handlers
// included, runs between two steps.
class TimedSteps : public wxTimer {
public:
    explicit TimedSteps(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {}
    void Notify() override;
    bool Done() const { return m_next >= m_steps.size(); }

private:
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
};

// The shown dialog of the title, or null.
wxDialog* ShownDialog(const std::string& title);
// A click on the dialog's button of the id, as GTK reports one; false when it has none.
bool ClickButton(wxDialog* dialog, int id);
// Ends the shown dialog of the title, whatever kind it is (a native GTK box
// too), as a forced close: for tests that must not hang on a box left up.
void ForceCloseDialog(const std::string& title);

// The X server starts the pointer in the middle of the screen, where tests put
// the windows that reach across several outputs. On the shared display other
// tests' windows come and go there all the time, and each time the pointer
// enters a test's stream window, that window reads its stream from the wall: a
// call the test never made. Every test process on the shared display parks it
// in the bottom-right corner instead, which the tests' windows leave free.
void ParkPointerInTheCorner();
