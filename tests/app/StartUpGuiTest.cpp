/*
 * Starts the whole program through the main-window fixture under chosen walls, settings texts,
 * libraries and working folders, and checks what start-up builds: the window, its panels, list
 * entries, spin ranges, easy mode, the licence text and the icons. Each test passes Options to
 * Start or StartOnWall; the prepare hook edits the working folder before start-up reads it. Tests
 * then read globals such as g_mainFrame and the panels, the fixture's record of message boxes, and
 * the log of API calls. Failing starts must return false and leave no window; a faulty interface
 * file must also name its fault on stderr. Loops call Stop after each start so the next one begins
 * fresh.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/StartUp.h"
#include "app/tsFrame.h"
#include "panels/SpinRange.h"
#include "platform/gui/WindowCalls.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "wall/StreamFrame.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wallapi/vwAPIClass.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the bytes exactly; a file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The temporary stream truncates the file and writes the text when it is destroyed at the end of
// the statement.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Replaces every match in a file of the working folder.
void Edit(const std::string& path, const std::string& pattern, const std::string& replacement)
{
    // Rewrites the whole file even when nothing matches, and then leaves its text unchanged.
    WriteText(path, std::regex_replace(ReadText(path), std::regex(pattern), replacement));
}

// Top-level windows on the screen.
int ShownTopLevelWindows()
{
    int shown = 0;
    // A window scheduled for destruction stays in wxTopLevelWindows until idle time, so it is
    // excluded from the count.
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && !wxTheApp->IsScheduledForDestruction(window))
            ++shown;
    return shown;
}

// Only the key's header line; tests append the values they need.
const char kSettings[] = "[SOFTWARE\\Kestrova\\Panoply-Manager]\n";

}  // namespace

class StartUpTest : public MainWindowTest {};

TEST_F(StartUpTest, BuildsTheMainWindowOnTheDefaultWall)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_EQ(g_mainFrame->GetTitle(), "Panoply-Manager - x64");
    EXPECT_TRUE(g_mainFrame->IsShown());
    // The default wall gives a fixed title and size.
    EXPECT_EQ(g_mainFrame->GetSize(), wxSize(669, 735));
    EXPECT_TRUE(modals.shown.empty());
    // Every panel but the main menu starts hidden.
    for (wxPanel* panel : {g_createPanel, g_savePanel, g_restorePanel, g_deletePanel, g_helpPanel, g_licensePanel,
                           g_aboutPanel, g_stringPanel, g_easyPanel, g_customPanel, g_advancedPanel, g_cameraPanel})
        EXPECT_FALSE(panel->IsShown()) << panel->GetName();
    EXPECT_TRUE(g_dialogPanel->IsShown());
    EXPECT_FALSE(g_createPanel->FindWindow(XRCID("ID_CREATE_CAM"))->IsShown());
    // The normal start fades in from fully transparent.
    EXPECT_TRUE(PumpUntil([] { return g_fadeAlpha == 255; }));
    EXPECT_EQ(g_splashFrame, nullptr);

    EXPECT_EQ(ChoiceEntries("ID_CREATEALL_GPU"), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_WIDTH")->GetMin(), 1);
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_WIDTH")->GetMax(), 3840);
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_HEIGHT")->GetMax(), 2160);
    // Left and top run to one less than the size: a 3840-wide desktop gives widths 1 to 3840 and
    // left edges 0 to 3839.
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_LEFT")->GetMax(), 3839);
    EXPECT_EQ(FindControl<wxSpinCtrl>("ID_CREATE_TOP")->GetMax(), 2159);
    EXPECT_EQ(ChoiceEntries("ID_CAMERA_MODE"), (std::vector<std::string>{"CIF", "D1", "MegaPixel", "Dynamic"}));
    EXPECT_EQ(FindControl<wxChoice>("ID_CAMERA_MODE")->GetSelection(), 0);
    EXPECT_EQ((std::vector<int>{g_keyColorRed, g_keyColorGreen, g_keyColorBlue}), (std::vector<int>{255, 0, 255}));
    // With no EasyMode value stored, start-up chooses the easy form.
    EXPECT_TRUE(g_mainFrame->EasyMode());
    EXPECT_TRUE(g_frameImage.IsOk());
    // The licence box holds the file's text byte for byte.
    EXPECT_EQ(FindControl<wxTextCtrl>("ID_EULA_INPUT")->GetValue().utf8_string(),
              ReadText(Work("license/license.txt")));
    const wxColour background = g_mainFrame->GetBackgroundColour();
    // The window background matches the red, green and blue numbers the string panel's labels
    // hold.
    EXPECT_EQ((std::vector<long>{background.Red(), background.Green(), background.Blue()}),
              (std::vector<long>{StringLabelNumber("ID_STRING_RED"), StringLabelNumber("ID_STRING_GREEN"),
                                 StringLabelNumber("ID_STRING_BLUE")}));
}

TEST_F(StartUpTest, FillsTheListsFromTheWall)
{
    ASSERT_TRUE(StartOnWall("three-outputs.ini"));
    // Three outputs give GPU entries 0 to 2, with the first selected and their labels hidden.
    EXPECT_EQ(ChoiceEntries("ID_CREATEALL_GPU"), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(FindControl<wxChoice>("ID_CREATEALL_GPU")->GetSelection(), 0);
    ASSERT_EQ(g_gpuLabelCount, 3u);
    for (std::uint32_t i = 0; i < g_gpuLabelCount; ++i)
        EXPECT_FALSE(g_gpuLabels[i].label->IsShown());
    // Board 0's inputs are not contiguous: it is listed twice.
    EXPECT_EQ(ChoiceEntries("ID_CREATEALL_BOARD"), (std::vector<std::string>{"0", "1", "0", "2"}));
    EXPECT_EQ(FindControl<wxChoice>("ID_CREATEALL_BOARD")->GetSelection(), 0);

    // Entry n of both input choices is input n's label.
    const std::vector<std::string> normal = ChoiceEntries("ID_CREATE_INPUT");
    ASSERT_EQ(normal.size(), 5u);
    EXPECT_EQ(ChoiceEntries("ID_CREATE_INPUTEASY"), normal);
    for (unsigned i = 0; i < normal.size(); ++i) {
        // FormatInputLabel(i) gives entry i of both input lists, and no input starts with a
        // description.
        EXPECT_EQ(normal[i], g_mainFrame->FormatInputLabel(i));
        EXPECT_STREQ(g_vwAPI->GetStreamDescription(static_cast<int>(i)), "");
    }
    EXPECT_EQ(normal[3], "3 (Board 0) - YUV - Composite (720x576i@25)");
    // This wall's key colour differs from the default wall's 255, 0, 255.
    EXPECT_EQ((std::vector<int>{g_keyColorRed, g_keyColorGreen, g_keyColorBlue}), (std::vector<int>{16, 0, 16}));
}

TEST_F(StartUpTest, StartsOnAWallOfAbsurdSizes)
{
    Options options;
    options.wall = "absurd-sizes.ini";  // desktop width -2147483648, inputs 2147483647 wide
    options.userRegistry = std::string(kSettings) + "EasyMode=0\n";
    ASSERT_TRUE(Start(options));
    EXPECT_TRUE(modals.shown.empty());

    // The toolkit's warnings while the create panel, with input 0's region, is in view.
    int warnings = 0;
    // Counts the toolkit's warning and critical log messages through a glib handler that gets
    // &warnings as user data.
    const guint handler = g_log_set_handler(
        "Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer count) { ++*static_cast<int*>(count); }, &warnings);
    Click("ID_CREATE", g_dialogPanel);
    Choose("ID_CREATE_INPUT", 0);
    PumpEvents(std::chrono::milliseconds(200));
    // Removed before warnings goes out of scope, since the handler holds a pointer to it.
    g_log_remove_handler("Gtk", handler);
    EXPECT_EQ(warnings, 0);

    // Width and left collapse to a single value because the desktop width is negative; the other
    // ranges end at kSpinLargest rather than at the wall's huge values.
    const struct {
        const char* name;
        int min, max;
    } ranges[] = {
        {"ID_CREATE_WIDTH", 1, 1},  // no width fits a desktop narrower than nothing
        {"ID_CREATE_LEFT", 0, 0},
        {"ID_CREATE_HEIGHT", 1, kSpinLargest},
        {"ID_CREATE_TOP", 0, kSpinLargest},
        {"ID_CREATE_REGION_LEFT", 0, kSpinLargest},
        {"ID_CREATE_REGION_BOTTOM", 0, kSpinLargest},
    };
    for (const auto& r : ranges) {
        wxSpinCtrl* spin = FindControl<wxSpinCtrl>(r.name);
        ASSERT_NE(spin, nullptr) << r.name;
        EXPECT_EQ(spin->GetMin(), r.min) << r.name;
        EXPECT_EQ(spin->GetMax(), r.max) << r.name;
    }
}

TEST_F(StartUpTest, EasyModeComesFromTheFirstRootThatHoldsIt)
{
    struct Case {
        const char* what;
        std::string user;
        std::string machine;
        bool easy;
    };
    const std::string settings = kSettings;
    // The search goes user root first, then machine root. A key without the value, or a value that
    // is no number, falls through, so the machine's 0 decides.
    const Case cases[] = {
        {"no value anywhere", "", "", true},
        {"the user's key without the value does not stop the search", settings + "Other=1\n", settings + "EasyMode=0\n",
         false},
        {"the current user decides", settings + "EasyMode=0\n", settings + "EasyMode=1\n", false},
        {"any non-zero value is on", settings + "EasyMode=7\n", "", true},
        {"a value that is no number counts as absent", settings + "EasyMode=many\n", settings + "EasyMode=0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.userRegistry = c.user;
        options.machineRegistry = c.machine;
        ASSERT_TRUE(Start(options));
        EXPECT_EQ(g_mainFrame->EasyMode(), c.easy);
        Stop();
    }
}

TEST_F(StartUpTest, RemovesTheSettingsTemporariesThatAKilledRunLeft)
{
    // A run killed while it wrote its settings left its temporary file beside
    // them: this version's form and that of earlier versions.
    const std::string folder = TestFile("config/Kestrova");
    const std::vector<std::string> left = {".registry.ini.~977-0-5f3e1", ".registry.ini.Qx81Zp"};
    Options options;
    options.userRegistry = std::string(kSettings) + "EasyMode=0\n";
    // The hook runs before start-up, writing cut-off settings under two temporary names beside the
    // real file.
    options.prepare = [&](const std::string&) {
        fs::create_directories(folder);
        for (const std::string& name : left)
            WriteText(folder + "/" + name, std::string(kSettings) + "EasyMo");
    };
    ASSERT_TRUE(Start(options));
    for (const std::string& name : left)
        EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    // The real settings hold exactly the user text given, so none of the cut-off temporaries was
    // read into them.
    EXPECT_EQ(ReadText(folder + "/registry.ini"), std::string(kSettings) + "EasyMode=0\n");
    EXPECT_FALSE(g_mainFrame->EasyMode());
}

TEST_F(StartUpTest, AppliesTheStoredIpModeOnlyToItsBoard)
{
    Options options;
    options.wall = "three-outputs.ini";
    // The IP mode is stored under board 1's subkey only.
    options.userRegistry = "[SOFTWARE\\Kestrova\\Panoply-Manager\\1]\nIPMode=2\n";
    ASSERT_TRUE(Start(options));
    const std::vector<LoggedCall> calls = Log();
    std::vector<std::string> modes;
    std::vector<std::int64_t> readAfter;
    bool applied = false;
    // Collects the board of every SetIPInputMode call and, once one has been made, the ids of at
    // most 8 following GetStream calls.
    for (const LoggedCall& call : calls) {
        if (call.name == "SetIPInputMode") {
            modes.push_back(call.Arg("board"));
            applied = true;
        } else if (applied && call.name == "GetStream" && readAfter.size() < 8) {
            readAfter.push_back(call.Num("id"));
        }
    }
    EXPECT_EQ(modes, (std::vector<std::string>{"1"}));
    // Only board 1's input (id 21) is read again.
    ASSERT_FALSE(readAfter.empty());
    // The first stream read after the mode is set is board 1's input.
    EXPECT_EQ(readAfter.front(), 21);
    EXPECT_EQ(FindControl<wxChoice>("ID_CAMERA_MODE")->GetStringSelection(), "CIF");
}

TEST_F(StartUpTest, WarnsUnlessTheDesktopIsTripleOverlayAt32Bits)
{
    struct Case {
        const char* flags;
        bool warned;
    };
    // 0x4 overlay, 0x10 16 bits, 0x20 32 bits, 0x40 double, 0x80 triple, 0x800 Dynamic XY.
    const Case cases[] = {{"0x8a4", false}, {"0x8b4", true}, {"0x894", true},
                          {"0x864", true},  {"0x801", true}, {"0x8a0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const std::string wall = TestFile(std::string("wall-") + c.flags + ".ini");
        WriteText(wall, std::string("[Desktop]\nWidth = 1920\nHeight = 1080\nFlags = ") + c.flags +
                            "\n[Engine0]\nBounds = 0,0,1920,1080\n[Input0]\nId = 5\n");
        // The record of shown messages is cleared so each case counts only its own start.
        modals.shown.clear();
        ASSERT_TRUE(StartOnWall(wall));
        if (c.warned) {
            ASSERT_EQ(modals.shown.size(), 1u);
            EXPECT_EQ(modals.shown[0].message, StringLabel("ID_STRING_RENDERING_MODE_WARNING").utf8_string());
            EXPECT_EQ(modals.shown[0].caption, StringLabel("ID_STRING_ERROR").utf8_string());
        } else {
            EXPECT_TRUE(modals.shown.empty());
        }
        EXPECT_TRUE(g_mainFrame->IsShown());
        Stop();
    }
}

TEST_F(StartUpTest, WithoutAWorkingBindingItEndsSilently)
{
    struct Case {
        const char* what;
        const char* library;
        const char* wall;
    };
    const Case cases[] = {
        {"no library", "", ""},
        {"an entry point missing", "ksvvwd_missing", ""},
        {"no GPU output", "ksvvwd", "no-gpu.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.library = c.library;
        options.wall = c.wall;
        // Stderr is captured to prove the start fails without printing anything.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Start(options));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(g_mainFrame, nullptr);
        EXPECT_EQ(g_splashFrame, nullptr);
        EXPECT_EQ(ShownTopLevelWindows(), 0);
        EXPECT_TRUE(modals.shown.empty());
        // The failed start wrote no user settings.
        EXPECT_EQ(UserRegistry(), "");
        Stop();
    }
}

TEST_F(StartUpTest, AFaultyUserInterfaceFileEndsStartUpWithAMessage)
{
    const std::string xrc = "tsAPIValidation_wdr.xrc";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", [&](const std::string& work) { fs::remove(work + "/" + xrc); }, "cannot be loaded"},
        {"broken file",
         [&](const std::string& work) { WriteText(work + "/" + xrc, ReadText(work + "/" + xrc).substr(0, 4000)); },
         "cannot be loaded"},
        {"missing panel",
         [&](const std::string& work) { Edit(work + "/" + xrc, "name=\"CameraFunc\"", "name=\"OtherFunc\""); },
         "CameraFunc"},
        {"missing control",
         [&](const std::string& work) { Edit(work + "/" + xrc, "name=\"ID_CREATE_RATE\"", "name=\"ID_OTHER\""); },
         "ID_CREATE_RATE"},
        // Found anywhere under the main window, but not on the panel whose class uses it: the
        // normal create form's timings button stands on the easy form instead.
        {"control on another panel",
         [&](const std::string& work) {
             // Renames the create panel's own timings button, then gives its name to the first
             // ID_CREATE_GRID after EasyFunc, so the name exists only on the easy panel.
             std::string text = ReadText(work + "/" + xrc);
             const std::string own = "name=\"ID_CREATE_TIMINGS\"";
             text.replace(text.find(own), own.size(), "name=\"ID_OTHER\"");
             const std::string easyGrid = "name=\"ID_CREATE_GRID\"";
             text.replace(text.find(easyGrid, text.find("name=\"EasyFunc\"")), easyGrid.size(), own);
             WriteText(work + "/" + xrc, text);
         },
         "the control \"ID_CREATE_TIMINGS\" (wxWindow) is missing from the panel \"CreateFunc\""},
        // Each place that looks controls up reports into the same list: a panel object, the
        // handlers' event table, the texts, and a button no handler is bound to.
        {"a control of the event table missing",
         [&](const std::string& work) { Edit(work + "/" + xrc, "name=\"ID_HELP_ABOUT\"", "name=\"ID_OTHER\""); },
         "the control \"ID_HELP_ABOUT\" (wxButton) is missing in"},
        {"a text missing",
         [&](const std::string& work) {
             Edit(work + "/" + xrc, "name=\"ID_STRING_GRID\"", "name=\"ID_STRING_OTHER\"");
         },
         "the control \"ID_STRING_GRID\" (wxStaticText) is missing from the panel \"StringFunc\""},
        {"the last control of the file missing",
         [&](const std::string& work) { Edit(work + "/" + xrc, "name=\"ID_CAMERA_ENABLE\"", "name=\"ID_OTHER\""); },
         "the control \"ID_CAMERA_ENABLE\" (wxButton) is missing from the panel \"CameraFunc\""},
        {"a choice for a spin control",
         [&](const std::string& work) {
             Edit(work + "/" + xrc, "class=\"wxSpinCtrl\" name=\"ID_CREATE_WIDTH\"",
                  "class=\"wxChoice\" name=\"ID_CREATE_WIDTH\"");
         },
         "the control \"ID_CREATE_WIDTH\" on the panel \"CreateFunc\" is a wxChoice, not a wxSpinCtrl"},
        {"a plain button for a bitmap button",
         [&](const std::string& work) {
             Edit(work + "/" + xrc, "class=\"wxBitmapButton\" name=\"ID_CREATE_DYNAMIC\"",
                  "class=\"wxButton\" name=\"ID_CREATE_DYNAMIC\"");
         },
         "the control \"ID_CREATE_DYNAMIC\" on the panel \"CreateFunc\" is a wxButton, not a wxBitmapButton"},
        {"a plain button for a main menu picture",
         [&](const std::string& work) {
             Edit(work + "/" + xrc, "class=\"wxBitmapButton\" name=\"ID_SAVE\"", "class=\"wxButton\" name=\"ID_SAVE\"");
         },
         "the control \"ID_SAVE\" on the panel \"tsDialogFunc\" is a wxButton, not a wxBitmapButton"},
        {"a text field for a static text",
         [&](const std::string& work) {
             Edit(work + "/" + xrc, "class=\"wxStaticText\" name=\"ID_STRING_RED\"",
                  "class=\"wxTextCtrl\" name=\"ID_STRING_RED\"");
         },
         "the control \"ID_STRING_RED\" on the panel \"StringFunc\" is a wxTextCtrl, not a wxStaticText"},
        {"the first window of a name counts",
         [&](const std::string& work) {
             // Puts a wxChoice of the same name in front of the list box's sizer item, which $1
             // keeps, so a lookup by name finds the choice first.
             Edit(work + "/" + xrc,
                  "(<object class=\"sizeritem\">\\s*<option>1</option>\\s*<flag>wxEXPAND\\|wxRIGHT</flag>\\s*"
                  "<border>12</border>\\s*<object class=\"wxListBox\" name=\"ID_LOAD_LISTBOX\">)",
                  "<object class=\"sizeritem\"><object class=\"wxChoice\" name=\"ID_LOAD_LISTBOX\"/></object>$1");
         },
         "the control \"ID_LOAD_LISTBOX\" on the panel \"RestoreFunc\" is a wxChoice, not a wxListBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options options;
        options.prepare = c.prepare;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Start(options));
        const std::string error = testing::internal::GetCapturedStderr();
        // Only a part of the message is matched, so the wording around it may change.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(g_mainFrame, nullptr);
        EXPECT_EQ(ShownTopLevelWindows(), 0);
        EXPECT_TRUE(modals.shown.empty());
        // A binding that came up was shut down in order.
        const std::vector<LoggedCall> calls = Log();
        // When the binding came up before the fault, its last call is FreeVWAPI.
        if (!calls.empty()) {
            EXPECT_EQ(calls.back().name, "FreeVWAPI");
        }
        Stop();
    }
}

// A bitmap button is a button: a handler bound to a button's click takes one.
TEST_F(StartUpTest, ABitmapButtonServesWhereAButtonIsAskedFor)
{
    Options options;
    options.prepare = [](const std::string& work) {
        // Turns the help panel's done button into a bitmap button; start-up must still accept it
        // and bind its click.
        Edit(work + "/tsAPIValidation_wdr.xrc", "<object class=\"wxButton\" name=\"ID_DONE\">",
             "<object class=\"wxBitmapButton\" name=\"ID_DONE\"><bitmap>dynamicoff.png</bitmap>");
    };
    ASSERT_TRUE(Start(options));
    EXPECT_NE(wxDynamicCast(g_helpPanel->FindWindow(XRCID("ID_DONE")), wxBitmapButton), nullptr);
}

TEST_F(StartUpTest, OptionalFilesMayBeMissing)
{
    Options options;
    options.prepare = [](const std::string& work) {
        // Removes the frame picture, two panel pictures, the licence and the icon; start-up must
        // go on without them.
        for (const char* name : {"frame.png", "create2.png", "help2.png", "license/license.txt", "icon.png"})
            fs::remove(work + "/" + name);
    };
    ASSERT_TRUE(Start(options));
    EXPECT_TRUE(modals.shown.empty());
    EXPECT_FALSE(g_frameImage.IsOk());
    // With icon.png gone, the main window has no icon property at all.
    EXPECT_NE(XProperty(GetWindowHandle(g_mainFrame), "_NET_WM_ICON").find("not found"), std::string::npos);
    EXPECT_EQ(FindControl<wxTextCtrl>("ID_EULA_INPUT")->GetValue(), "");
    EXPECT_TRUE(g_mainFrame->IsShown());
}

TEST_F(StartUpTest, ALicenceLineLongerThanOnePieceReadsAsTheFile)
{
    // Long lines are read in pieces; a multi-byte character may straddle two.
    std::string licence = "Licence\n" + std::string(4998, 'a') + "\xC3\xA9" + std::string(6000, 'b') + "\nend\n";
    Options options;
    options.prepare = [&](const std::string& work) { WriteText(work + "/license/license.txt", licence); };
    ASSERT_TRUE(Start(options));
    EXPECT_EQ(FindControl<wxTextCtrl>("ID_EULA_INPUT")->GetValue().utf8_string(), licence);
}

namespace {

// Shown static texts under a window whose size is smaller than their text.
void CollectCutTexts(wxWindow* window, std::vector<std::string>& cut)
{
    // Hidden children are skipped together with everything beneath them.
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown())
            continue;
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            // Measured with the text's own font; a label counts as cut when its width or its
            // height is smaller than the measured text.
            wxClientDC dc(text);
            dc.SetFont(text->GetFont());
            wxCoord width = 0, height = 0;
            dc.GetMultiLineTextExtent(text->GetLabelText(), &width, &height);
            if (text->GetSize().x < width || text->GetSize().y < height)
                cut.push_back(text->GetLabelText().utf8_string());
        }
        CollectCutTexts(child, cut);
    }
}

}  // namespace

TEST_F(StartUpTest, TextsAreMeasuredWithTheirOwnFontsOnceInView)
{
    ASSERT_TRUE(Start());
    // The large and bold headings are measured only once the panel is on the screen.
    std::vector<std::string> cut;
    // Retries while events are pumped, since the fonts only measure right once the panel is on
    // screen.
    EXPECT_TRUE(PumpUntil([&] {
        cut.clear();
        CollectCutTexts(g_dialogPanel, cut);
        return cut.empty();
    })) << ::testing::PrintToString(cut);
    g_dialogPanel->Hide();
    g_createPanel->Show();
    EXPECT_TRUE(PumpUntil([&] {
        cut.clear();
        CollectCutTexts(g_createPanel, cut);
        return cut.empty();
    })) << ::testing::PrintToString(cut);
}

TEST_F(StartUpTest, IdleEventsStillReachTheMainAndStreamWindows)
{
    // Start-up limits idle events to the windows that ask for them.
    ASSERT_TRUE(Start());
    StreamFrame* frame = OpenAttachedStreamWindow(0, wxPoint(10, 10), wxSize(320, 180));
    int mainIdles = 0;
    int streamIdles = 0;
    // Both handlers call Skip, so the windows' own idle handling still runs.
    g_mainFrame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        ++mainIdles;
        event.Skip();
    });
    frame->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        ++streamIdles;
        event.Skip();
    });
    // Both windows must get at least one idle event.
    EXPECT_TRUE(PumpUntil([&] { return mainIdles > 0 && streamIdles > 0; }));
}

TEST_F(StartUpTest, EveryWindowCarriesTheProgramIcon)
{
    ASSERT_TRUE(Start());
    // "icon.png" of the working folder is 64 x 64.
    const std::string icon = "Icon (64 x 64)";
    // The stream windows are opened after start-up, so the test shows they get the icon too, not
    // only the main window.
    StreamFrame* first = OpenAttachedStreamWindow(0, wxPoint(10, 10), wxSize(320, 180));
    StreamFrame* second = OpenAttachedStreamWindow(1, wxPoint(400, 10), wxSize(320, 180));
    EXPECT_NE(XProperty(GetWindowHandle(g_mainFrame), "_NET_WM_ICON").find(icon), std::string::npos);
    EXPECT_NE(XProperty(first->GetHWND(), "_NET_WM_ICON").find(icon), std::string::npos);
    EXPECT_NE(XProperty(second->GetHWND(), "_NET_WM_ICON").find(icon), std::string::npos);
}
