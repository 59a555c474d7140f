#pragma once
// In-process tests of the wall windows: a binding on a simulated wall, the
// toolkit's real windows answering the binding's geometry questions, and
// looks at the windows from outside (xprop, xwininfo).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"
#include "tests/support/CallLogReader.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempDir.h"
#include "tests/support/WallSimClient.h"
#include "wall/StreamWindows.h"
#include "wallapi/vwAPIClass.h"

class StreamFrame;
class wxPoint;
class wxTopLevelWindow;
class wxSize;
class wxImage;

class WallWindowTest : public ::testing::Test {
protected:
    void TearDown() override { Stop(); }

    // A binding on tests/walls/<wall> ("" for the built-in wall of 2 x 2 outputs).
    void Start(const std::string& wall = "mixed-inputs.ini");
    // Closes every wall window, lets the toolkit destroy them, ends the binding
    // and puts the environment and the wall state back.
    void Stop();

    // As every creator does: construct, append to g_frameList, show, attach the
    // whole source; then runs the events the window caused.
    StreamFrame* OpenStreamWindow(int input, const wxPoint& position, const wxSize& size, int frameRate = 0,
                                  int prescaleWidth = 0, int prescaleHeight = 0);

    std::vector<LoggedCall> Log() const;
    std::size_t Mark() const { return Log().size(); }
    // The calls since the mark, without the worker threads' polling.
    std::vector<LoggedCall> CallsFrom(std::size_t mark) const;
    std::vector<std::string> NamesFrom(std::size_t mark) const { return CallNames(CallsFrom(mark)); }

    StreamRecord Record(int input) const { return binding->GetStreamRecord(input); }
    StreamState State(int input) const { return binding->m_streamStates[input]; }

    std::unique_ptr<vwAPIClass> binding;
    WallSimClient sim;

private:
    TempDir m_dir;
    EnvironmentGuard m_environment;
};

// A shown window of the input at the place, at the input's own frame rate and
// size, of the region (all zero: the whole source).
StreamWindowSpec PlacedWindowSpec(int input, const wxPoint& position, const wxSize& size,
                                  const RECT& region = RECT{0, 0, 0, 0});

// Opens a stream window as every creator does: construct, append to
// g_frameList, show, attach the whole source.
StreamFrame* OpenAttachedStreamWindow(int input, const wxPoint& position, const wxSize& size, int frameRate = 0,
                                      int prescaleWidth = 0, int prescaleHeight = 0);

// Waits until the X server has seen every request the toolkit sent.
void SyncDisplay();
// Pumps events until the X server holds the top-level window at the place the
// toolkit gave it (the toolkit sends a move on its next frame, not at once),
// then handles what the X server sent back (the configure notice, the pointer
// entering a window moved under it). A test that counts the calls of a window
// at rest starts from there. False when the place never came.
bool WaitUntilPlaced(wxTopLevelWindow* window);
// What xprop prints for one property of a window ("... not found." when absent).
std::string XProperty(HWND window, const std::string& property);
// The _NET_WM_WINDOW_OPACITY of a window; -1 when it has none.
long long WindowOpacity(HWND window);
// The window's pixels as the X server holds them (ImageMagick's import); an
// invalid image when it cannot be read.
wxImage CaptureWindow(HWND window);
// xwininfo's "Map State:" value ("IsViewable", "IsUnMapped", ...); "" when
// the X server knows no such window.
std::string MapState(HWND window);
// The same without sending first what the toolkit has not sent yet: what the
// screen shows while the GUI thread blocks.
std::string MapStateAtServer(HWND window);
