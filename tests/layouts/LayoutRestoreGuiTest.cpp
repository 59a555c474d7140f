// Restoring layouts on the simulated wall (tests/walls/layouts.ini: inputs 0
// to 3 with the ids 501 to 504): what the wall is told and in which order for
// each form of file with the show-window flag checked and unchecked, which
// windows are skipped, where the windows stand, the descriptions, and the
// test and move-test modes.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tsFrame.h"
#include "remote/FrameRates.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"
#include "wallapi/VwCodes.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A 2.1c file: the header, WindowCount and one section per window holding only
// the keys given (the others read as 0 and empty).
std::string Layout21c(int windowCount, const std::vector<Keys>& windows)
{
    // The header line and the [General] section come first, and each window follows as a numbered
    // section. WindowCount is written as given and is not checked against windows.size(), so a
    // test can name more sections than it writes. For example, Layout21c(2, {{{"StreamID", "1"}}})
    // yields "Panoply-Manager 2.1c\n\n[General]\nWindowCount=2\n\n[Window1]\nStreamID=1\n\n\n".
    std::string text = "Panoply-Manager 2.1c\n\n[General]\nWindowCount=" + std::to_string(windowCount) + "\n\n";
    // Sections are numbered from 1, so the first window is [Window1] and the second is [Window2].
    for (std::size_t k = 0; k < windows.size(); ++k) {
        text += "[Window" + std::to_string(k + 1) + "]\n";
        for (const auto& [key, value] : windows[k])
            text += key + "=" + value + "\n";
        // Each section ends with two newlines, which leaves a blank line between sections.
        text += "\n\n";
    }
    return text;
}

// One record of a line form: its integers on one line, then its description line.
std::string LineRecord(const std::vector<int>& values, const std::string& description)
{
    // Each integer is followed by one space, so the number line ends with a trailing space. For
    // example, LineRecord({1, 10}, "Hall") gives "1 10 \nHall\n".
    std::string line;
    for (int value : values)
        line += std::to_string(value) + " ";
    return line + "\n" + description + "\n";
}

// One short token per call that a restore makes, without the worker threads'
// polling and the attribute reads that follow every GetStream.
std::vector<std::string> Trace(const std::vector<LoggedCall>& calls)
{
    // Only the call names tested below produce a token. Every other logged call adds nothing, so
    // the order of the tokens is the order of the wall calls kept.
    std::vector<std::string> trace;
    for (const LoggedCall& call : calls) {
        // The id is empty for calls logged without one. The stream calls then fall back to the
        // input argument, which gives tokens such as "OpenStream 1".
        const std::string id = call.Arg("id");
        // Taking the 11 characters of "CodeSection" off the end turns BeginCodeSection and
        // EndCodeSection into "Begin" and "End", followed by the value, e.g. "Begin 0". SetStream
        // gets " hidden" only when its settings carry SETTING_HIDDEN.
        if (call.name == "ClearOutputBoardFrameBuffers")
            trace.push_back("Clear");
        else if (call.name == "BeginCodeSection" || call.name == "EndCodeSection")
            trace.push_back(call.name.substr(0, call.name.size() - 11) + " " + call.Arg("value"));
        else if (call.name == "SetStream")
            trace.push_back("Set " + id + ((call.Num("settings") & SETTING_HIDDEN) ? " hidden" : ""));
        else if (call.name == "AttachStream" || call.name == "DetachStream" || call.name == "CloseStream" ||
                 call.name == "GetStream" || call.name == "OpenStream")
            trace.push_back(call.name + " " + (id.empty() ? call.Arg("input") : id));
        else if (call.name == "AttachStreamRegion")
            trace.push_back("AttachStreamRegion " + id + " " + call.Arg("region"));
        else if (call.name == "SetStreamInputPLLRate" || call.name == "SetStreamInputPhaseAdjust")
            trace.push_back(call.name + " " + id + " " + call.Arg("value"));
        else if (call.name == "SetStreamCaptureStartOffsets")
            trace.push_back(call.name + " " + id + " " + call.Arg("x") + "," + call.Arg("y"));
    }
    // Calls are kept in log order, so a test that compares whole traces also checks the order of
    // the calls.
    return trace;
}

// Trace, with the picture settings of every stream record sent.
std::vector<std::string> TraceWithRecords(const std::vector<LoggedCall>& calls)
{
    // The plain trace is built first. Each SetStream call in the log then extends the next plain
    // token that starts with "Set ". This relies on each SetStream call giving exactly one such
    // token, in the same order.
    std::vector<std::string> trace;
    std::size_t at = 0;
    const std::vector<std::string> plain = Trace(calls);
    for (const LoggedCall& call : calls) {
        if (call.name == "SetStream") {
            const std::int64_t settings = call.Num("settings");
            // The rotation bits are tested in the order 90, 180, 270, so only the first one set is
            // shown. A record with none of them adds nothing.
            const char* rotation = (settings & SETTING_ROTATE_90)    ? " rot90"
                                   : (settings & SETTING_ROTATE_180) ? " rot180"
                                   : (settings & SETTING_ROTATE_270) ? " rot270"
                                                                     : "";
            // The four characters "Set " include the space, so tokens such as
            // "SetStreamInputPLLRate 502 1100" or "SetStreamCaptureStartOffsets ..." are copied
            // through unchanged and not taken for a stream record.
            while (at < plain.size() && plain[at].compare(0, 4, "Set ") != 0)
                trace.push_back(plain[at++]);
            // Crop is printed only with SETTING_CROP and " decimated" only with
            // SETTING_COLOR_DECIMATION. The result reads like "Set 502 hidden rate 7 prescale
            // 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002 rot180
            // decimated".
            trace.push_back(plain[at++] + " rate " + call.Arg("decimation") + " prescale " + call.Arg("prescaleWidth") +
                            "x" + call.Arg("prescaleHeight") + " colours " + call.Arg("brightness") + "," +
                            call.Arg("contrast") + "," + call.Arg("saturation") + "," + call.Arg("hue") +
                            ((settings & SETTING_CROP) ? " crop " + call.Arg("crop") : "") + " filtering " +
                            call.Arg("filtering") + rotation +
                            ((settings & SETTING_COLOR_DECIMATION) ? " decimated" : ""));
        }
    }
    // The tokens after the last stream record, such as the GetStream lines and "End 0", are copied
    // as they stand.
    while (at < plain.size())
        trace.push_back(plain[at++]);
    return trace;
}

// Every line ends in a newline, including the last. The raw expected strings below therefore end
// with a newline after "End 0", and a failed EXPECT_EQ shows the difference line by line. An empty
// vector gives an empty string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The input of each open window, in the order of g_frameList. Tests compare this order against the
// order of the file's sections.
std::vector<std::uint32_t> OpenInputs()
{
    std::vector<std::uint32_t> inputs;
    for (StreamFrame* frame : g_frameList)
        inputs.push_back(frame->m_input);
    return inputs;
}

// A null description reads as "", so "no description" and an empty description compare the same.
std::string Description(int input)
{
    const char* text = g_vwAPI->GetStreamDescription(input);
    return text ? text : "";
}

// x, y, width and height of a window as the X server has it (xwininfo).
std::vector<int> ServerGeometry(HWND window)
{
    // The result is empty when the pipe cannot be opened or when fewer or more than four matches
    // were counted. Callers use an empty result to mean the server does not know the window.
    std::vector<int> geometry;
    // The handle is printed as an unsigned decimal id. Error output is discarded, so an unknown
    // window just yields no matching lines.
    const std::string command = "xwininfo -id " + std::to_string(static_cast<unsigned long>(window)) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return geometry;
    // Every line is tried against all four formats, and found counts each successful match.
    int x = 0, y = 0, width = 0, height = 0, found = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        // The leading space in each format skips xwininfo's indentation. The "Absolute" lines give
        // the position on the root window, not the position relative to the parent.
        found += std::sscanf(line, " Absolute upper-left X: %d", &x) == 1;
        found += std::sscanf(line, " Absolute upper-left Y: %d", &y) == 1;
        found += std::sscanf(line, " Width: %d", &width) == 1;
        found += std::sscanf(line, " Height: %d", &height) == 1;
    }
    pclose(pipe);
    if (found == 4)
        geometry = {x, y, width, height};
    return geometry;
}

// Each test starts the application on the simulated wall described by layouts.ini, and SetUp fails
// the test if that start fails.
class LayoutRestoreTest : public MainWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartOnWall("layouts.ini")); }
    void TearDown() override
    {
        // The move-test flag is cleared before the base teardown, so a test that sets it cannot
        // leave it set for the next test.
        g_testMove = false;
        MainWindowTest::TearDown();
    }

    // The file goes where GetLayoutPath puts a layout of that name, and any missing folders are
    // created. Binary mode keeps "\n" unchanged. The temporary stream is closed, and so flushed,
    // at the end of its statement, before the path is returned.
    std::string WriteLayout(const std::string& name, const std::string& text)
    {
        const std::string path = g_mainFrame->GetLayoutPath(wxString::FromUTF8(name)).GetFullPath().utf8_string();
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // ASSERT_NE only ends this helper on failure, not the calling test. The test then carries on
    // with the flag unchanged.
    void SetShowWindow(bool checked)
    {
        wxCheckBox* box = FindControl<wxCheckBox>("ID_RESTORE_SHOW_WINDOW");
        ASSERT_NE(box, nullptr);
        box->SetValue(checked);
    }

    // Restores the file and returns the trace of what the wall was told.
    std::vector<std::string> Restore(const std::string& path)
    {
        // The log position is marked first, so the trace holds only the calls made by this
        // restore. Events are pumped before the log is read, so work the restore leaves to the
        // event loop is included.
        const std::size_t mark = Mark();
        g_mainFrame->RestoreLayout(wxString::FromUTF8(path));
        PumpEvents();
        return Trace(CallsFrom(mark));
    }

    // The same with the picture settings of every stream record sent.
    std::vector<std::string> RestoreWithRecords(const std::string& path)
    {
        const std::size_t mark = Mark();
        g_mainFrame->RestoreLayout(wxString::FromUTF8(path));
        PumpEvents();
        return TraceWithRecords(CallsFrom(mark));
    }

    // The wall's stream record for an input number, e.g. Record(0) for the input with id 501.
    StreamRecord Record(int input) const { return g_vwAPI->GetStreamRecord(input); }
};

TEST_F(LayoutRestoreTest, Version21cUncheckedIsOneBatchOfValidNonCameraWindowsInFileOrder)
{
    // A window already open is closed first.
    OpenStreamWindow(PlacedWindowSpec(2, wxPoint(0, 0), wxSize(200, 100)));
    // Six sections are written while WindowCount says 7. Only input 0 carries every 2.1c key, and
    // its StreamRegion keys later appear as "AttachStreamRegion 501 10,20,650,500".
    const std::string path = WriteLayout(
        "batch", Layout21c(7, {{{"StreamID", "0"},
                                {"xPos", "100"},
                                {"yPos", "50"},
                                {"Width", "640"},
                                {"Height", "360"},
                                {"Brightness", "40"},
                                {"Contrast", "45"},
                                {"Saturation", "55"},
                                {"Hue", "3"},
                                {"CropLeft", "8"},
                                {"CropTop", "8"},
                                {"CropRight", "1000"},
                                {"CropBottom", "900"},
                                {"InputPllRate", "1234"},
                                {"PhaseAdjust", "7"},
                                {"CaptureOffsetX", "3"},
                                {"Filtering", "2"},
                                {"Rotation", "1"},
                                {"ColorDecimation", "1"},
                                {"Description", "Lobby"},
                                {"StreamRegionLeft", "10"},
                                {"StreamRegionTop", "20"},
                                {"StreamRegionRight", "650"},
                                {"StreamRegionBottom", "500"}},
                               // An input the wall does not have.
                               {{"StreamID", "7"}, {"xPos", "5"}, {"Width", "100"}, {"Height", "100"}},
                               {{"StreamID", "1"},
                                {"xPos", "800"},
                                {"yPos", "60"},
                                {"Width", "400"},
                                {"Height", "300"},
                                {"Border", "0"},
                                {"Description", "Panoply-Manager 2.1: No description provided"}},
                               // Camera windows: by RTSP text and by address.
                               {{"StreamID", "3"}, {"Width", "100"}, {"Height", "100"}, {"RTSP", "rtsp://cam/1"}},
                               {{"StreamID", "3"}, {"Width", "100"}, {"Height", "100"}, {"IPAddress", "10.0.0.1"}},
                               // A second window of input 1: its description wins.
                               {{"StreamID", "1"},
                                {"xPos", "1300"},
                                {"yPos", "700"},
                                {"Width", "320"},
                                {"Height", "200"},
                                {"IPAddress", "0.0.0.0"},
                                {"Description", "Second"}}}));
    // WindowCount names a seventh section that the file lacks: it is skipped.
    SetShowWindow(false);
    const std::vector<std::string> trace = Restore(path);

    EXPECT_EQ(Joined(trace),
              Joined({"Clear", "DetachStream 503", "CloseStream 503", "Begin 0",
                      // input 0: settings applied, then the window attached to its region
                      "Set 501 hidden", "OpenStream 0", "Set 501 hidden", "AttachStreamRegion 501 10,20,650,500",
                      // input 1, whole
                      "Set 502 hidden", "OpenStream 1", "Set 502 hidden", "AttachStream 502",
                      // the second window of input 1: applied, then sent by the attach
                      "Set 502 hidden", "Set 502 hidden", "AttachStream 502", "GetStream 501", "GetStream 502",
                      "GetStream 503", "GetStream 504",
                      // every stream made visible, those with windows sent again
                      "Set 501", "Set 502", "End 0"}));
    // Three windows in file order. The second and third both show input 1.
    EXPECT_EQ(OpenInputs(), (std::vector<std::uint32_t>{0, 1, 1}));
    std::vector<StreamFrame*> windows(g_frameList.begin(), g_frameList.end());
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->GetTitle(), "Input 0");
    EXPECT_EQ(windows[1]->GetTitle(), "Input 1");
    // Each window stands exactly where its section put it, as the X server reports: xPos, yPos,
    // Width, Height.
    EXPECT_EQ(ServerGeometry(windows[0]->GetHWND()), (std::vector<int>{100, 50, 640, 360}));
    EXPECT_EQ(ServerGeometry(windows[1]->GetHWND()), (std::vector<int>{800, 60, 400, 300}));
    EXPECT_EQ(ServerGeometry(windows[2]->GetHWND()), (std::vector<int>{1300, 700, 320, 200}));
    // Saved with its border shown, a window still comes back without one.
    EXPECT_FALSE(windows[1]->m_bordered);

    // The record of input 0 carries the section's colours and crop. Rotation 1 is read as
    // ROTATION_90, and Filtering 2 is kept. The hidden bit is cleared by the final visible records
    // of the batch.
    const StreamRecord first = Record(0);
    EXPECT_EQ(first.brightness, 40);
    EXPECT_EQ(first.contrast, 45);
    EXPECT_EQ(first.saturation, 55);
    EXPECT_EQ(first.hue, 3);
    EXPECT_EQ(first.crop.left, 8);
    EXPECT_EQ(first.crop.bottom, 900);
    EXPECT_NE(first.settings & SETTING_CROP, 0u);
    EXPECT_NE(first.settings & SETTING_COLOR_DECIMATION, 0u);
    EXPECT_EQ(g_vwAPI->GetRotation(0), ROTATION_90);
    EXPECT_EQ(g_vwAPI->GetFiltering(0), 2);
    EXPECT_EQ(first.settings & SETTING_HIDDEN, 0u);
    EXPECT_EQ(Description(0), "Lobby");
    EXPECT_EQ(Description(1), "Second");
    EXPECT_EQ(Description(3), "");
}

// With the flag checked there is no Begin/End pair and no hidden bit. Each window is set, opened
// and attached in turn, with no trailing round of visible records. The GetStream calls still
// follow the last attach.
TEST_F(LayoutRestoreTest, Version21cCheckedShowsEachWindowAtOnceWithoutABatch)
{
    const std::string path = WriteLayout(
        "shown", Layout21c(2, {{{"StreamID", "1"}, {"Width", "300"}, {"Height", "200"}, {"Brightness", "20"}},
                               {{"StreamID", "0"}, {"xPos", "400"}, {"Width", "300"}, {"Height", "200"}}}));
    SetShowWindow(true);
    EXPECT_EQ(Joined(Restore(path)), Joined({"Clear", "Set 502", "OpenStream 1", "Set 502", "AttachStream 502",
                                             "Set 501", "OpenStream 0", "Set 501", "AttachStream 501", "GetStream 501",
                                             "GetStream 502", "GetStream 503", "GetStream 504"}));
    // The windows follow the file's order (input 1 then 0), not input number order.
    EXPECT_EQ(OpenInputs(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(Record(1).brightness, 20);
}

// In this form the 22 integers carry brightness 30, contrast 35, saturation 40 and hue 5 from the
// 10th to the 13th place. PLL rate 1100, phase 9 and the offsets 4 and 6 come from the 18th to the
// 21st place, and filtering is last. The trace checks these calibration values.
TEST_F(LayoutRestoreTest, Version20AppliesCalibrationAndLeavesTheAskedVisibility)
{
    // StreamID to Filtering: 22 integers per record, then the description line.
    const std::string text =
        "Panoply-Manager 2.0\n" +
        LineRecord({1, 10, 20, 300, 200, 1, 0, 0, 0, 30, 35, 40, 5, 0, 0, 0, 0, 1100, 9, 4, 6, 1}, "Hall") +
        // An invalid input: its description line is read past.
        LineRecord({9, 0, 0, 100, 100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Dropped") +
        LineRecord({0, 400, 20, 300, 200, 1, 0, 0, 0, 50, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   "Panoply-Manager 2.0: No description provided");
    // The unchecked round runs first. The checked round therefore starts with that round's windows
    // still open, and they are closed in the order they were opened: 502, then 501.
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        const std::string path = WriteLayout(checked ? "old-shown" : "old-batch", text);
        SetShowWindow(checked);
        // The unchecked round sends every record hidden and later un-hides it. The checked round
        // sends it visible straight away.
        const std::string hidden = checked ? "" : " hidden";
        std::vector<std::string> expected = {"Clear"};
        if (checked) {
            // The windows of the unchecked round are closed first.
            for (const char* line : {"DetachStream 502", "CloseStream 502", "DetachStream 501", "CloseStream 501"})
                expected.push_back(line);
        } else {
            // Only the unchecked round wraps the restore in a code section.
            expected.push_back("Begin 0");
        }
        // Each offset is sent with the other as the wall reports it.
        for (const char* line :
             {"SetStreamInputPLLRate 502 1100", "SetStreamInputPhaseAdjust 502 9",
              checked ? "SetStreamCaptureStartOffsets 502 4,6" : "SetStreamCaptureStartOffsets 502 4,0",
              "SetStreamCaptureStartOffsets 502 4,6"})
            expected.push_back(line);
        // The calibration of input 1 is sent before its window's first record and before
        // OpenStream.
        for (const std::string& line :
             std::vector<std::string>{"Set 502" + hidden, "OpenStream 1", "Set 502" + hidden, "AttachStream 502"})
            expected.push_back(line);
        // Input 0's calibration is all zero in the file and is still sent, in the same four calls.
        for (const char* line : {"SetStreamInputPLLRate 501 0", "SetStreamInputPhaseAdjust 501 0",
                                 "SetStreamCaptureStartOffsets 501 0,0", "SetStreamCaptureStartOffsets 501 0,0"})
            expected.push_back(line);
        for (const std::string& line :
             std::vector<std::string>{"Set 501" + hidden, "OpenStream 0", "Set 501" + hidden, "AttachStream 501"})
            expected.push_back(line);
        // This form gets no GetStream calls, unlike the 2.1c restores above.
        if (!checked)
            for (const char* line : {"Set 501", "Set 502", "End 0"})
                expected.push_back(line);
        // The first offset call sends the new x with the y the wall already holds. On a fresh wall
        // y is 0, giving "4,0". The checked round inherits 6 from the unchecked round, giving
        // "4,6". The second call then sends both file values.
        EXPECT_EQ(Joined(Restore(path)), Joined(expected));

        // The invalid input 9 gets no window, and its "Dropped" description line is skipped rather
        // than read as the next record.
        EXPECT_EQ(OpenInputs(), (std::vector<std::uint32_t>{1, 0}));
        EXPECT_EQ(Record(1).brightness, 30);
        EXPECT_EQ(Record(1).hue, 5);
        // Either way the operator gets visible windows.
        EXPECT_EQ(Record(0).settings & SETTING_HIDDEN, 0u);
        EXPECT_EQ(Record(1).settings & SETTING_HIDDEN, 0u);
        // The placeholder "Panoply-Manager 2.0: No description provided" gives input 0 an empty
        // description.
        EXPECT_EQ(Description(1), "Hall");
        EXPECT_EQ(Description(0), "");
    }
}

// A setting switched on and off again keeps its value in the stream record;
// a save and a restore must not switch it back on. Input 0 had dynamic
// prescale and a frame rate, both switched off (the create panel's box, a
// cleared statistics cell); input 1 keeps both.
TEST_F(LayoutRestoreTest, PrescaleAndDecimationSwitchedOffStayOffThroughASaveAndARestore)
{
    // Each window gets a frame rate, so both inputs start with a decimation. Input 0 uses 25 and
    // input 1 uses 30.
    StreamWindowSpec switchedOff = PlacedWindowSpec(0, wxPoint(0, 0), wxSize(640, 360));
    switchedOff.frameRate = 25;
    OpenStreamWindow(switchedOff);
    StreamWindowSpec kept = PlacedWindowSpec(1, wxPoint(700, 0), wxSize(400, 300));
    kept.frameRate = 30;
    OpenStreamWindow(kept);
    PumpEvents();
    // Turning auto prescale on sets both prescale bits on input 0's record, which the assert
    // checks before the setting is switched off again.
    g_vwAPI->SetAutoPrescale(true);
    ASSERT_EQ(Record(0).settings & SETTING_PRESCALE_MASK, SETTING_PRESCALE_MASK);
    g_vwAPI->SetAutoPrescale(false);
    g_vwAPI->ClearDecimation(0);
    // Input 1 gets a fixed prescale of 800x600, which the saved file must carry.
    g_vwAPI->SetPrescale(1, 800, 600);
    // Switching a setting off keeps its value in the record. Width 640 and decimation 25 stay, so
    // only the settings bits say the setting is off.
    ASSERT_EQ(Record(0).prescaleWidth, 640) << "cleared, the value stays";
    ASSERT_EQ(Record(0).decimation, 25);

    // The layout is saved through the save panel under the name "Evening", as an operator would do
    // it.
    Click("ID_SAVE");
    FindControl<wxTextCtrl>("ID_SAVE_INPUT")->ChangeValue("Evening");
    Click("ID_DONE_SAVE", g_savePanel);
    const std::string path = g_mainFrame->GetLayoutPath("Evening").GetFullPath().utf8_string();
    std::ifstream in(path);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t second = file.find("[Window2]");
    ASSERT_NE(second, std::string::npos) << file;
    // The text before [Window2] is the first window's section. Input 0's switched-off settings
    // must be written as zeros, while input 1 keeps 30 and 800x600.
    const std::string first = file.substr(0, second);
    EXPECT_NE(first.find("\nDecimation=0\nPrescaleX=0\nPrescaleY=0\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nDecimation=30\nPrescaleX=800\nPrescaleY=600\n", second), std::string::npos) << file;

    SetShowWindow(false);
    const std::size_t mark = Mark();
    g_mainFrame->RestoreLayout(wxString::FromUTF8(path));
    PumpEvents();
    // Every record sent for 501 must have neither a prescale bit nor decimation. For 502 only the
    // last record sent is checked.
    std::int64_t lastOf502 = -1;
    for (const LoggedCall& call : CallsFrom(mark)) {
        if (call.name != "SetStream")
            continue;
        if (call.Arg("id") == "501")
            EXPECT_EQ(call.Num("settings") & (SETTING_PRESCALE_MASK | SETTING_DECIMATION), 0) << call.Arg("settings");
        else if (call.Arg("id") == "502")
            lastOf502 = call.Num("settings");
    }
    EXPECT_EQ(lastOf502 & (SETTING_PRESCALE_MASK | SETTING_DECIMATION), SETTING_PRESCALE_MASK | SETTING_DECIMATION);
    EXPECT_EQ(Record(1).prescaleWidth, 800);
    EXPECT_EQ(Record(1).decimation, 30);
}

// The existing descriptions of inputs 0 and 2 show that a file without a header clears them all,
// not only those of the windows it opens.
TEST_F(LayoutRestoreTest, HeaderlessFileGivesWindowsWithoutDescriptionsOrSettings)
{
    g_vwAPI->SetStreamDescription(0, "Old");
    g_vwAPI->SetStreamDescription(2, "Kept");
    // Two groups of nine and an incomplete third.
    const std::string path = WriteLayout("bare",
                                         "       0     100     100     500     400       1       0       0       0\n"
                                         "       1     700     100     500     400       1       0       0       0\n"
                                         "       2      10");
    // Nine integers make a window. The third group has only two, so input 2 gets no window and no
    // call. There is no record before OpenStream and no GetStream, unlike the 2.1c traces.
    SetShowWindow(false);
    EXPECT_EQ(Joined(Restore(path)),
              Joined({"Clear", "Begin 0", "OpenStream 0", "Set 501 hidden", "AttachStream 501", "OpenStream 1",
                      "Set 502 hidden", "AttachStream 502", "Set 501", "Set 502", "End 0"}));
    EXPECT_EQ(OpenInputs(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(Description(0), "");
    // Every description is cleared when the file opens.
    EXPECT_EQ(Description(2), "");
}

TEST_F(LayoutRestoreTest, FileThatDoesNotOpenClosesEveryWindowAndKeepsDescriptions)
{
    // The frame-rate log is opened for appending, so the restore's "Loading layout" lines can be
    // read back once it is closed.
    const std::string logPath = TestFile("rates.log");
    ASSERT_TRUE(g_mainFrame->GetFrameRates().LogFile().Open(logPath, wxFile::write_append));
    // An input without windows: no close resets it.
    g_vwAPI->SetStreamDescription(3, "Kept");
    // WriteLayout is used here only to get the layout path and create its folder. The empty file
    // is then replaced by a folder of the same name.
    const std::string folder = WriteLayout("placeholder", "");
    fs::remove(folder);
    fs::create_directory(folder);  // a folder where the file should be
    // Two files that cannot be read: a folder and a path that does not exist. Each round opens two
    // windows first.
    for (const std::string& path : {folder, folder + ".missing"}) {
        SCOPED_TRACE(path);
        OpenStreamWindow(PlacedWindowSpec(0, wxPoint(0, 0), wxSize(200, 100)));
        OpenStreamWindow(PlacedWindowSpec(1, wxPoint(300, 0), wxSize(200, 100)));
        SetShowWindow(false);
        // After Clear only the open windows are detached and closed, in opening order. There is no
        // code section and nothing is opened.
        EXPECT_EQ(Joined(Restore(path)),
                  Joined({"Clear", "DetachStream 501", "CloseStream 501", "DetachStream 502", "CloseStream 502"}));
        EXPECT_TRUE(g_frameList.IsEmpty());
        EXPECT_EQ(Description(3), "Kept");
    }
    g_mainFrame->GetFrameRates().LogFile().Close();
    std::ifstream log(logPath, std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // Each attempt is logged with its full path, and each log line ends in "\r\n".
    EXPECT_NE(logged.find(" Loading layout " + folder + "\r\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find(" Loading layout " + folder + ".missing\r\n"), std::string::npos) << logged;
}

TEST_F(LayoutRestoreTest, AbsurdPlacesOpenWindowsWithinWhatX11Takes)
{
    // Positions and sizes far outside what an X window can take, plus one width of exactly 32767.
    const std::string path = WriteLayout(
        "absurd",
        Layout21c(
            3,
            {{{"StreamID", "0"}, {"xPos", "-2147483648"}, {"yPos", "2147483647"}, {"Width", "0"}, {"Height", "99999"}},
             {{"StreamID", "1"}, {"xPos", "40000"}, {"yPos", "-40000"}, {"Width", "-5"}, {"Height", "2147483647"}},
             {{"StreamID", "2"}, {"xPos", "10"}, {"yPos", "10"}, {"Width", "32767"}, {"Height", "1"}}}));
    Restore(path);
    std::vector<StreamFrame*> windows(g_frameList.begin(), g_frameList.end());
    ASSERT_EQ(windows.size(), 3u);
    // Positions are clamped to the 16-bit signed range: xPos -2147483648 becomes -32768 and yPos
    // 2147483647 becomes 32767. Width 0 becomes 1 and height 99999 becomes 32767.
    EXPECT_EQ(windows[0]->GetPosition(), wxPoint(-32768, 32767));
    EXPECT_EQ(windows[0]->GetSize(), wxSize(1, 32767));
    // The same clamping holds when the signs are swapped. Width -5 becomes 1 and height 2147483647
    // becomes 32767.
    EXPECT_EQ(windows[1]->GetPosition(), wxPoint(32767, -32768));
    EXPECT_EQ(windows[1]->GetSize(), wxSize(1, 32767));
    // A size already inside the range reaches the server unchanged.
    EXPECT_EQ(ServerGeometry(windows[2]->GetHWND()), (std::vector<int>{10, 10, 32767, 1}));
    // Every window, clamped or not, exists on the X server.
    for (StreamFrame* window : windows)
        EXPECT_FALSE(ServerGeometry(window->GetHWND()).empty());
}

TEST_F(LayoutRestoreTest, TestModeKeeps21cPictureSettingsButNot20OnesAndMoveTestDrawsSteps)
{
    // The test-mode flags stay set for both restores in this test.
    g_testMode = true;
    g_testMove = true;
    const std::string newer = WriteLayout("test-newer", Layout21c(1, {{{"StreamID", "0"},
                                                                       {"xPos", "100"},
                                                                       {"Width", "300"},
                                                                       {"Height", "200"},
                                                                       {"Decimation", "30"},
                                                                       {"Brightness", "10"},
                                                                       {"Hue", "9"},
                                                                       {"StreamRegionRight", "640"},
                                                                       {"StreamRegionBottom", "480"}}}));
    // The same seed is drawn four times here and then set again, so the restore draws the same
    // numbers the test recorded.
    std::srand(11);
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(std::rand());
    std::srand(11);
    const std::vector<std::string> trace = Restore(newer);
    // The absent StreamRegionLeft and StreamRegionTop read as 0, giving the region 0,0,640,480.
    EXPECT_NE(Joined(trace).find("AttachStreamRegion 501 0,0,640,480"), std::string::npos) << Joined(trace);
    ASSERT_EQ(g_frameList.GetCount(), 1u);
    StreamFrame* window = g_frameList.GetFirst()->GetData();
    // The third draw picks the sign for x and the fourth for y. An even draw gives a step of -1 to
    // -3 from the first or second draw, an odd one gives 5. For example, draws 7, 8, 4, 3 give x
    // -2 and y 5.
    EXPECT_EQ(window->m_bounceX, draws[2] % 2 == 0 ? -(1 + draws[0] % 3) : 5);
    EXPECT_EQ(window->m_bounceY, draws[3] % 2 == 0 ? -(1 + draws[1] % 3) : 5);
    // In test mode the 2.1c file's brightness and hue are not applied, but its Decimation 30 is.
    EXPECT_NE(Record(0).brightness, 10);
    EXPECT_NE(Record(0).hue, 9);
    EXPECT_EQ(Record(0).decimation, 30);
    // A test-mode restore turns the frame-rate display on.
    EXPECT_TRUE(g_showRates);

    const std::string older = WriteLayout(
        "test-older",
        "Panoply-Manager 2.0\n" +
            LineRecord({0, 10, 20, 300, 200, 1, 0, 0, 0, 10, 35, 40, 9, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "Hall"));
    // g_testMode is still set, yet this form's brightness 10 and hue 9 reach the record.
    Restore(older);
    EXPECT_EQ(Record(0).brightness, 10);
    EXPECT_EQ(Record(0).hue, 9);
}

// What the wall is sent for the every-field samples on restore, one call a
// line, with the picture settings of each stream record sent.
// 2.1c: the camera window (input 2) skipped; input 1 shown in its region.
const char k21c[] = R"(Clear
Begin 0
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002 rot180 decimated
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002 rot180 decimated
AttachStreamRegion 502 35,36,237,238
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
AttachStream 501
GetStream 501
GetStream 502
GetStream 503
GetStream 504
Set 501 rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
Set 502 rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002 rot180 decimated
End 0
)";
// Same calls as k21c, but each window first gets a record with rate 0, prescale 0x0, colours
// 50,50,50,0 and filtering 0x1000000. The later records keep the file's rate and prescale and drop
// its colours, crop, filtering, rotation and colour decimation.
const char k21cInTestMode[] = R"(Clear
Begin 0
Set 502 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
AttachStreamRegion 502 35,36,237,238
Set 501 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
AttachStream 501
GetStream 501
GetStream 502
GetStream 503
GetStream 504
Set 501 rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
Set 502 rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
End 0
)";
// 2.1b and 2.1 alike: no rotation, no colour decimation, no region.
const char kNewerLineForms[] = R"(Clear
Begin 0
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
AttachStream 502
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
AttachStream 501
GetStream 501
GetStream 502
GetStream 503
GetStream 504
Set 501 rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
Set 502 rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
End 0
)";
// The test-mode variant of the line forms follows the same pattern as k21cInTestMode: a default
// record before OpenStream, then only rate and prescale from the file.
const char kNewerLineFormsInTestMode[] = R"(Clear
Begin 0
Set 502 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
AttachStream 502
Set 501 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
AttachStream 501
GetStream 501
GetStream 502
GetStream 503
GetStream 504
Set 501 rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
Set 502 rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
End 0
)";
// 2.0: the calibration too, and no camera to skip.
const char k20[] = R"(Clear
Begin 0
SetStreamInputPLLRate 502 1818
SetStreamInputPhaseAdjust 502 19
SetStreamCaptureStartOffsets 502 20,0
SetStreamCaptureStartOffsets 502 20,21
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
AttachStream 502
SetStreamInputPLLRate 503 1848
SetStreamInputPhaseAdjust 503 49
SetStreamCaptureStartOffsets 503 50,0
SetStreamCaptureStartOffsets 503 50,51
Set 503 hidden rate 17 prescale 408x309 colours 40,41,42,43 crop 44,45,146,147 filtering 0x8000000
OpenStream 2
Set 503 hidden rate 17 prescale 408x309 colours 40,41,42,43 crop 44,45,146,147 filtering 0x8000000
AttachStream 503
SetStreamInputPLLRate 501 1878
SetStreamInputPhaseAdjust 501 79
SetStreamCaptureStartOffsets 501 80,0
SetStreamCaptureStartOffsets 501 80,81
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
AttachStream 501
Set 501 rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
Set 502 rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
Set 503 rate 17 prescale 408x309 colours 40,41,42,43 crop 44,45,146,147 filtering 0x8000000
End 0
)";
// In test mode this form still gets its calibration and all its picture settings. Only an extra
// default record is sent first, before the calibration.
const char k20InTestMode[] = R"(Clear
Begin 0
Set 502 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
SetStreamInputPLLRate 502 1818
SetStreamInputPhaseAdjust 502 19
SetStreamCaptureStartOffsets 502 20,0
SetStreamCaptureStartOffsets 502 20,21
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
AttachStream 502
Set 503 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
SetStreamInputPLLRate 503 1848
SetStreamInputPhaseAdjust 503 49
SetStreamCaptureStartOffsets 503 50,0
SetStreamCaptureStartOffsets 503 50,51
Set 503 hidden rate 17 prescale 408x309 colours 40,41,42,43 crop 44,45,146,147 filtering 0x8000000
OpenStream 2
Set 503 hidden rate 17 prescale 408x309 colours 40,41,42,43 crop 44,45,146,147 filtering 0x8000000
AttachStream 503
Set 501 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
SetStreamInputPLLRate 501 1878
SetStreamInputPhaseAdjust 501 79
SetStreamCaptureStartOffsets 501 80,0
SetStreamCaptureStartOffsets 501 80,81
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
AttachStream 501
Set 501 rate 27 prescale 0x0 colours 70,71,72,73 filtering 0x2000000
Set 502 rate 7 prescale 208x109 colours 10,11,12,13 crop 14,15,116,117 filtering 0x4000002
Set 503 rate 17 prescale 408x309 colours 40,41,42,43 crop 44,45,146,147 filtering 0x8000000
End 0
)";
// Header-less: place, size, frame rate and prescale only.
const char kHeaderless[] = R"(Clear
Begin 0
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
AttachStream 502
OpenStream 2
Set 503 hidden rate 17 prescale 408x309 colours 50,50,50,0 filtering 0x1000000
AttachStream 503
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
AttachStream 501
Set 501 rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
Set 502 rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
Set 503 rate 17 prescale 408x309 colours 50,50,50,0 filtering 0x1000000
End 0
)";
// The extra default record comes before OpenStream, whereas outside test mode the first record for
// each window follows it.
const char kHeaderlessInTestMode[] = R"(Clear
Begin 0
Set 502 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 1
Set 502 hidden rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
AttachStream 502
Set 503 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 2
Set 503 hidden rate 17 prescale 408x309 colours 50,50,50,0 filtering 0x1000000
AttachStream 503
Set 501 hidden rate 0 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
OpenStream 0
Set 501 hidden rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
AttachStream 501
Set 501 rate 27 prescale 0x0 colours 50,50,50,0 filtering 0x1000000
Set 502 rate 7 prescale 208x109 colours 50,50,50,0 filtering 0x1000000
Set 503 rate 17 prescale 408x309 colours 50,50,50,0 filtering 0x1000000
End 0
)";

// A sample of every form whose windows' values all differ
// (tests/layouts/files/every-field-*): what the wall is sent for it, with the
// show-window flag unchecked, outside and inside test mode.
struct FormCase {
    // The sample's file name under tests/layouts/files, also used as the layout's name.
    const char* file;
    // The value g_testMode holds during the restore only.
    bool testMode;
    // The expected trace, one call a line, each line ending in a newline as Joined writes it.
    const char* trace;
    std::vector<std::string> descriptions;  // inputs 0 to 3 afterwards
};

// gtest prints a case as its file name and mode instead of a dump of the struct's bytes.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.file << (c.testMode ? " in test mode" : ""); }

// "Version21c", "Version21cInTestMode", "Headerless", ...
std::string FormCaseName(const ::testing::TestParamInfo<FormCase>& info)
{
    // The text after the last '-' and before the first '.' names the form. "every-field-21c.sav"
    // gives "21c" and so "Version21c", and "every-field-headerless.sav" gives "Headerless". The
    // suffix keeps the two cases of each file apart.
    std::string form = info.param.file;
    form = form.substr(form.find_last_of('-') + 1);
    form = form.substr(0, form.find('.'));
    return (form == "headerless" ? std::string("Headerless") : "Version" + form) +
           (info.param.testMode ? "InTestMode" : "");
}

// The fixture supplies the wall and the restore helpers, and WithParamInterface supplies GetParam.
class LayoutRestoreFormTest : public LayoutRestoreTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(LayoutRestoreFormTest, EachFormSendsTheSettingsItCarriesInItsOwnOrder)
{
    const FormCase& c = GetParam();
    // Samples are read from the source tree named by PANOPLY_SOURCE_DIR. A missing variable fails
    // here, and a missing or empty sample fails at the next check.
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream sample(std::string(source) + "/tests/layouts/files/" + c.file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    // The sample is copied into the layout folder, so it is restored the same way as a file the
    // other tests write.
    const std::string path = WriteLayout(c.file, text);
    SetShowWindow(false);
    // Test mode is on only around the restore. Reading the descriptions, and any later test, then
    // runs with it off.
    g_testMode = c.testMode;
    const std::vector<std::string> trace = RestoreWithRecords(path);
    g_testMode = false;
    EXPECT_EQ(Joined(trace), c.trace);
    // The four descriptions are compared as one string, so a failure shows all of them at once.
    EXPECT_EQ(Joined({Description(0), Description(1), Description(2), Description(3)}), Joined(c.descriptions));
}

// Each sample runs once outside and once inside test mode. The 2.1b and 2.1 files share expected
// traces. Only the 2.0 sample gives input 2 a description, since it opens that input, which the
// 2.1c sample skips as a camera.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, LayoutRestoreFormTest,
    ::testing::Values(FormCase{"every-field-21c.sav", false, k21c, {"", "Desk 33", "", ""}},
                      FormCase{"every-field-21c.sav", true, k21cInTestMode, {"", "Desk 33", "", ""}},
                      FormCase{"every-field-21b.sav", false, kNewerLineForms, {"", "Desk 33", "", ""}},
                      FormCase{"every-field-21b.sav", true, kNewerLineFormsInTestMode, {"", "Desk 33", "", ""}},
                      FormCase{"every-field-21.sav", false, kNewerLineForms, {"", "Desk 33", "", ""}},
                      FormCase{"every-field-21.sav", true, kNewerLineFormsInTestMode, {"", "Desk 33", "", ""}},
                      FormCase{"every-field-20.sav", false, k20, {"", "Desk 33", "Cam 433", ""}},
                      FormCase{"every-field-20.sav", true, k20InTestMode, {"", "Desk 33", "Cam 433", ""}},
                      FormCase{"every-field-headerless.sav", false, kHeaderless, {"", "", "", ""}},
                      FormCase{"every-field-headerless.sav", true, kHeaderlessInTestMode, {"", "", "", ""}}),
    FormCaseName);

}  // namespace
