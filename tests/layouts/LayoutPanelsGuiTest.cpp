// The save, restore and delete panels, each alone beside the main menu, as the
// operator uses them, with the modal hook answering the message boxes and the
// file and folder dialogs: the save name checks in their order, saving and its
// failures, the layout lists, deleting on yes only, import, export and
// package, editing and the restore options; and, with the whole program, loads
// by the selected name or by a requested file name.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "layouts/DataPaths.h"
#include "layouts/LayoutCapture.h"
#include "layouts/LayoutDeletePanel.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutLoadRequest.h"
#include "layouts/LayoutRestorePanel.h"
#include "layouts/LayoutSavePanel.h"
#include "panels/CreatePanel.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/gui/PanelPageFixture.h"
#include "tests/gui/WallWindowFixture.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/FakeOpener.h"
#include "wall/CustomEvents.h"
#include "wall/PanelPages.h"
#include "wall/StreamFrame.h"
#include "wall/StreamWindows.h"
#include "wall/UiTexts.h"
#include "wall/WallState.h"
#include "wall/WindowLists.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened reads as the empty string, which lets tests compare absent files
// with "".
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text)
{
    // Parent folders are made first, so one call can write a deep path. Given the Layouts folder's
    // own path, it makes a plain file there instead of a folder.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The UTF-8 text of a string id, used to build the captions and messages the boxes are expected to
// show.
std::string Label(const char* name) { return StringLabel(name).utf8_string(); }

// A control that cannot be found reads as disabled.
bool Enabled(const char* name)
{
    const wxWindow* control = FindControl<wxWindow>(name);
    return control && control->IsEnabled();
}

// A header-less layout of one window of the input.
std::string OneWindow(int input) { return std::to_string(input) + " 10 10 300 200 1 0 0 0\n"; }

// Shows each layout panel on its own page next to the main menu. The modal hook in the inherited
// members records every box and dialog and answers it from the answer and path fields.
class LayoutPanelsTest : public PanelPageTest {
protected:
    void SetUp() override
    {
        // The ini file and the four page names the fixture starts with. A failure here aborts the
        // test before any page is used.
        ASSERT_TRUE(Start("layouts.ini", {"tsDialogFunc", "SaveFunc", "RestoreFunc", "DeleteFunc"}));
        // The viewer's own sub-folders go into a package too.
        WriteAll(Work("viewer/assets/style.css"), "body {}\n");
        // The menu and the three pages are looked up once by name and shared by every helper
        // below.
        menu = Page("tsDialogFunc");
        savePage = Page("SaveFunc");
        restorePage = Page("RestoreFunc");
        deletePage = Page("DeleteFunc");
    }

    // Each panel over its page, made when a test first asks for it.
    LayoutSavePanel& SavePanel()
    {
        // Each panel is built over its page with the menu as the page it returns to. Tests that
        // never use a panel never build it.
        if (!m_save)
            m_save = std::make_unique<LayoutSavePanel>(savePage, menu);
        return *m_save;
    }
    LayoutRestorePanel& RestorePanel()
    {
        if (!m_restore)
            m_restore = std::make_unique<LayoutRestorePanel>(restorePage, menu);
        return *m_restore;
    }
    LayoutDeletePanel& DeletePanel()
    {
        if (!m_delete)
            m_delete = std::make_unique<LayoutDeletePanel>(deletePage, menu);
        return *m_delete;
    }
    // Back to the main menu, as a panel's Done button leads there.
    void Leave(wxPanel* page)
    {
        // Leaves the page the way a Done button would, so the next Show starts from the menu as in
        // normal use.
        Run([&] { SwitchPanel(page, menu); });
    }

    // The Layouts folder without the separator that ends a folder name.
    std::string LayoutsDir() const
    {
        // GetPath without wxPATH_GET_SEPARATOR drops the trailing separator. That lets tests
        // append "/" plus a file name, and lets fs calls and box texts match the folder path
        // exactly.
        return ProgramLayoutsDir().GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE).utf8_string();
    }
    std::string LayoutPath(const std::string& name) const
    {
        // The full path the program uses for a layout name; tests further down show these files
        // end in ".sav".
        return ProgramLayoutPath(wxString::FromUTF8(name)).GetFullPath().utf8_string();
    }

    void TypeName(const std::string& name)
    {
        wxTextCtrl* field = FindControl<wxTextCtrl>("ID_SAVE_INPUT");
        ASSERT_NE(field, nullptr);
        // ChangeValue sets the text without sending a text-changed event, so the field holds the
        // name just as if it had been typed.
        field->ChangeValue(wxString::FromUTF8(name));
    }
    std::string TypedName() const { return FindControl<wxTextCtrl>("ID_SAVE_INPUT")->GetValue().utf8_string(); }

    void Select(const char* list, const std::string& name)
    {
        wxListBox* box = FindControl<wxListBox>(list);
        ASSERT_NE(box, nullptr);
        // SetStringSelection returns false when no entry matches, so a missing layout stops the
        // test at this point.
        ASSERT_TRUE(box->SetStringSelection(wxString::FromUTF8(name))) << name;
    }

    // The last box shown: its caption and text.
    std::pair<std::string, std::string> LastBox() const
    {
        // Returns an empty pair when no box was shown, so comparisons simply fail instead of
        // reading past an empty list.
        if (modals.shown.empty())
            return {};
        return {modals.shown.back().caption, modals.shown.back().message};
    }

    // The error box of a failed file operation: what the operator asked for,
    // the file or folder that failed, and the system's reason.
    std::pair<std::string, std::string> FailureBox(const char* headline, const std::string& path, int error) const
    {
        // For example, a save refused for size gives the error caption and a message of the
        // headline, a blank line, then the path, a colon and strerror(EFBIG).
        return {Label("ID_STRING_ERROR"), Label(headline) + "\n\n" + path + ": " + std::strerror(error)};
    }

    // A click on the asynchronous box, which flips it.
    void ClickAsyncBox()
    {
        wxCheckBox* box = FindControl<wxCheckBox>("ID_RESTORE_ASYNC");
        ASSERT_NE(box, nullptr);
        // SetValue sends no click event, so the step the click handler takes is made here with the
        // box's new value.
        box->SetValue(!box->GetValue());
        Run([&] { RestorePanel().EnableShowWindows(box->GetValue()); });
    }

    // Set in SetUp; the panels below use these pages but do not own them.
    wxPanel* menu = nullptr;
    wxPanel* savePage = nullptr;
    wxPanel* restorePage = nullptr;
    wxPanel* deletePage = nullptr;

private:
    // Each panel is owned here and destroyed with the fixture.
    std::unique_ptr<LayoutSavePanel> m_save;
    std::unique_ptr<LayoutRestorePanel> m_restore;
    std::unique_ptr<LayoutDeletePanel> m_delete;
};

class LayoutPanelsWiringTest : public MainWindowTest {
protected:
    // Starts the whole program on the wall, so loads go through the main frame and open real
    // stream windows.
    void SetUp() override { ASSERT_TRUE(StartOnWall("layouts.ini")); }
    void TearDown() override
    {
        // Lowers the shared request flag, so a request left by one test does not carry over into
        // the next.
        g_loadLayoutRequest = false;
        MainWindowTest::TearDown();
    }

    // The Layouts folder without the separator that ends a folder name.
    std::string LayoutsDir() const
    {
        // The same paths as the other fixture, asked of the main frame.
        return g_mainFrame->GetLayoutsDir().GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE).utf8_string();
    }
    std::string LayoutPath(const std::string& name) const
    {
        return g_mainFrame->GetLayoutPath(wxString::FromUTF8(name)).GetFullPath().utf8_string();
    }
};

// An existing "Lobby" makes the exists check fire. Each bad name gets exactly one OK/information
// error box, keeps the typed text and keeps the save panel shown.
TEST_F(LayoutPanelsTest, SaveRefusesNamesInTheChecksOrderAndKeepsThePanel)
{
    WriteAll(LayoutPath("Lobby"), "Panoply-Manager 2.1c\n\n[General]\nWindowCount=0\n\n");
    Run([&] { SavePanel().Show(); });
    ASSERT_TRUE(savePage->IsShown());
    EXPECT_FALSE(menu->IsShown());
    const std::pair<std::string, const char*> cases[] = {
        {"", "ID_STRING_EMPTY"},
        {"Lobby", "ID_STRING_EXISTS"},
        {"my lobby", "ID_STRING_SPACE"},
        {"a/b", "ID_STRING_SLASH"},
        {"lobby.2", "ID_STRING_PERIOD"},
        {"hall:1", "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"hall|1", "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
    };
    for (const auto& [name, fault] : cases) {
        SCOPED_TRACE(name);
        modals.shown.clear();
        TypeName(name);
        Run([&] { SavePanel().Save(); });
        // Exactly one box: a refused name stops at its first fault and writes nothing.
        ASSERT_EQ(modals.shown.size(), 1u);
        EXPECT_EQ(LastBox(), std::make_pair(Label("ID_STRING_ERROR"), Label(fault)));
        EXPECT_EQ(modals.shown.back().style & (wxOK | wxICON_INFORMATION), wxOK | wxICON_INFORMATION);
        EXPECT_EQ(TypedName(), name);
        EXPECT_TRUE(savePage->IsShown());
    }
    EXPECT_EQ(ReadAll(LayoutPath("Lobby")), "Panoply-Manager 2.1c\n\n[General]\nWindowCount=0\n\n");
    // The folder still holds only "Lobby", so no refused name left a file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(LayoutsDir()), fs::directory_iterator()), 1);
}

TEST_F(LayoutPanelsTest, SaveMakesTheFoldersWritesTheOpenWindowsAndReturnsToTheMainPanel)
{
    // Starts from a fresh install: the save itself must make the Layouts folder.
    ASSERT_FALSE(fs::exists(LayoutsDir()));
    OpenStreamWindow(PlacedWindowSpec(1, wxPoint(100, 100), wxSize(400, 300)));
    OpenStreamWindow(PlacedWindowSpec(0, wxPoint(600, 100), wxSize(320, 240), RECT{10, 10, 330, 250}));
    PumpEvents();
    Run([&] { SavePanel().Show(); });
    TypeName("Evening");
    // The expected text is formatted from the same open windows before the save, so the file must
    // match it byte for byte.
    const std::string expected = FormatLayout(EntriesForOpenWindows());
    Run([&] { SavePanel().Save(); });
    EXPECT_EQ(ReadAll(LayoutPath("Evening")), expected);
    EXPECT_NE(expected.find("WindowCount=2\n"), std::string::npos);
    EXPECT_EQ(LastBox(), std::make_pair(Label("ID_STRING_SAVE"), Label("ID_STRING_SAVED")));
    // On success the field is cleared and the panel gives way to the main menu.
    EXPECT_EQ(TypedName(), "");
    EXPECT_FALSE(savePage->IsShown());
    EXPECT_TRUE(menu->IsShown());
}

TEST_F(LayoutPanelsTest, SaveThatCannotWriteLeavesNoFileAndSaysSo)
{
    OpenStreamWindow(PlacedWindowSpec(1, wxPoint(100, 100), wxSize(400, 300)));
    fs::create_directories(LayoutsDir());
    Run([&] { SavePanel().Show(); });
    ASSERT_FALSE(Label("ID_STRING_SAVE_FAILED").empty());
    {
        // The disk fills up after a few bytes: the writes fail part way.
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // A soft limit of 64 bytes: the layout is larger than this, so the write fails part way.
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        TypeName("Full");
        Run([&] { SavePanel().Save(); });
        // The limit and the handler are put back before any check, so the rest of the test writes
        // freely.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(LastBox(), FailureBox("ID_STRING_SAVE_FAILED", LayoutPath("Full"), EFBIG));
        // A failed save leaves no file at all, not a cut-off one.
        EXPECT_FALSE(fs::exists(LayoutPath("Full")));
        EXPECT_EQ(TypedName(), "Full");
        EXPECT_TRUE(savePage->IsShown());
    }
    {
        // A file where the Layouts folder should be.
        fs::remove_all(LayoutsDir());
        // The failure names the folder path with ENOTDIR, not the layout path, and the file
        // standing in the folder's place is left as it was.
        WriteAll(LayoutsDir(), "not a folder");
        modals.shown.clear();
        TypeName("Nowhere");
        Run([&] { SavePanel().Save(); });
        EXPECT_EQ(LastBox(), FailureBox("ID_STRING_SAVE_FAILED", LayoutsDir(), ENOTDIR));
        EXPECT_EQ(ReadAll(LayoutsDir()), "not a folder");
        EXPECT_TRUE(savePage->IsShown());
    }
    // Root ignores permission bits, so EACCES cannot arise there and this case is skipped.
    if (geteuid() != 0) {
        // A folder the operator may not write to (root may write anywhere).
        fs::remove(LayoutsDir());
        fs::create_directories(LayoutsDir());
        // Mode 0555 allows reading and listing but not creating files, so the save must fail with
        // EACCES.
        chmod(LayoutsDir().c_str(), 0555);
        modals.shown.clear();
        TypeName("Locked");
        Run([&] { SavePanel().Save(); });
        // Write permission is given back so the fixture can clean up the folder.
        chmod(LayoutsDir().c_str(), 0755);
        EXPECT_EQ(LastBox(), FailureBox("ID_STRING_SAVE_FAILED", LayoutPath("Locked"), EACCES));
        EXPECT_FALSE(fs::exists(LayoutPath("Locked")));
    }
}

// With no layouts the list is empty and Load is disabled. With two, the list is sorted by name,
// the first entry is selected and the button is enabled; the delete panel lists the same.
TEST_F(LayoutPanelsTest, RestoreAndDeletePanelsListTheLayoutsAndOfferTheirButtonOnlyWithOne)
{
    fs::create_directories(LayoutsDir());
    Run([&] { RestorePanel().Show(); });
    EXPECT_TRUE(restorePage->IsShown());
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(ListEntries("ID_LOAD_LISTBOX").empty());
    EXPECT_FALSE(Enabled("ID_LOAD"));
    Leave(restorePage);

    // "b" is written before "a", so the sorted list shows that the order is not creation order.
    WriteAll(LayoutPath("b"), OneWindow(0));
    WriteAll(LayoutPath("a"), OneWindow(1));
    Run([&] { RestorePanel().Show(); });
    EXPECT_EQ(ListEntries("ID_LOAD_LISTBOX"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(FindControl<wxListBox>("ID_LOAD_LISTBOX")->GetSelection(), 0);
    EXPECT_TRUE(Enabled("ID_LOAD"));
    Leave(restorePage);

    Run([&] { DeletePanel().Show(); });
    EXPECT_TRUE(deletePage->IsShown());
    EXPECT_EQ(ListEntries("ID_DEL_LISTBOX"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Enabled("ID_DELETE"));
}

// Answering no keeps the file. Yes removes it and refreshes the list. Once the list is empty the
// delete button is disabled, while the panel stays shown.
TEST_F(LayoutPanelsTest, DeleteAsksAndDeletesOnYesOnly)
{
    WriteAll(LayoutPath("a"), OneWindow(0));
    WriteAll(LayoutPath("b"), OneWindow(1));
    Run([&] { DeletePanel().Show(); });
    Select("ID_DEL_LISTBOX", "b");

    modals.answer = wxID_NO;
    Run([&] { DeletePanel().DeleteSelected(); });
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(LastBox(), std::make_pair(Label("ID_STRING_WARNING"), Label("ID_STRING_DEL")));
    EXPECT_EQ(modals.shown.back().style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_TRUE(fs::exists(LayoutPath("b")));

    modals.answer = wxID_YES;
    Run([&] { DeletePanel().DeleteSelected(); });
    EXPECT_FALSE(fs::exists(LayoutPath("b")));
    EXPECT_EQ(ListEntries("ID_DEL_LISTBOX"), std::vector<std::string>{"a"});
    EXPECT_TRUE(Enabled("ID_DELETE"));
    // No new selection is made: after "b" goes, "a" is selected, as this call removes it.
    Run([&] { DeletePanel().DeleteSelected(); });
    EXPECT_FALSE(fs::exists(LayoutPath("a")));
    EXPECT_TRUE(ListEntries("ID_DEL_LISTBOX").empty());
    EXPECT_FALSE(Enabled("ID_DELETE"));
    EXPECT_TRUE(deletePage->IsShown());
}

// Cancel leaves only the open dialog. The imported name is the file name without its extension, so
// "My Wall" fails the space check. "Wall.txt" replaces the existing "Wall".
TEST_F(LayoutPanelsTest, ImportRefusesBlanksAndReplacesALayoutOfTheSameName)
{
    WriteAll(LayoutPath("Wall"), OneWindow(0));
    const std::string chosen = TestFile("outside/Wall.txt");
    WriteAll(chosen, OneWindow(1));
    WriteAll(TestFile("outside/My Wall.txt"), OneWindow(2));
    Run([&] { RestorePanel().Show(); });

    modals.answer = wxID_CANCEL;
    Run([&] { RestorePanel().Import(); });
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].kind, "open");
    EXPECT_EQ(modals.shown[0].message, Label("ID_STRING_IMPORT"));
    EXPECT_EQ(modals.shown[0].filter, Label("ID_STRING_FILE"));
    EXPECT_EQ(ReadAll(LayoutPath("Wall")), OneWindow(0));

    modals.answer = wxID_OK;
    modals.path = TestFile("outside/My Wall.txt");
    Run([&] { RestorePanel().Import(); });
    EXPECT_EQ(LastBox(), std::make_pair(Label("ID_STRING_ERROR"), Label("ID_STRING_SPACE")));
    EXPECT_FALSE(fs::exists(LayoutPath("My Wall")));

    modals.shown.clear();
    modals.path = chosen;
    Run([&] { RestorePanel().Import(); });
    // A successful import shows the dialog alone, with no message of its own.
    ASSERT_EQ(modals.shown.size(), 1u);  // the dialog alone: no message of its own
    EXPECT_EQ(ReadAll(LayoutPath("Wall")), OneWindow(1));
    EXPECT_EQ(ListEntries("ID_LOAD_LISTBOX"), std::vector<std::string>{"Wall"});

    // Importing a layout file onto itself keeps it whole.
    modals.path = LayoutPath("Wall");
    // Source and target are the same path here, so reading the source must not be spoiled by
    // writing the target.
    Run([&] { RestorePanel().Import(); });
    EXPECT_EQ(ReadAll(LayoutPath("Wall")), OneWindow(1));
}

// Import on a fresh install makes the folder, refills the list, selects the new entry and enables
// Load, and PathToLoad points at the imported file.
TEST_F(LayoutPanelsTest, ImportIntoAFreshInstallMakesTheFolderAndOffersTheLoad)
{
    const std::string chosen = TestFile("outside/Wall.txt");
    WriteAll(chosen, OneWindow(1));
    ASSERT_FALSE(fs::exists(LayoutsDir()));
    Run([&] { RestorePanel().Show(); });
    EXPECT_FALSE(Enabled("ID_LOAD"));
    modals.answer = wxID_OK;
    modals.path = chosen;
    Run([&] { RestorePanel().Import(); });
    EXPECT_EQ(ReadAll(LayoutPath("Wall")), OneWindow(1));
    EXPECT_EQ(ListEntries("ID_LOAD_LISTBOX"), std::vector<std::string>{"Wall"});
    EXPECT_EQ(FindControl<wxListBox>("ID_LOAD_LISTBOX")->GetSelection(), 0);
    EXPECT_TRUE(Enabled("ID_LOAD")) << "the list has a layout to load";
    EXPECT_EQ(RestorePanel().PathToLoad(), LayoutPath("Wall"));
}

// Each failure shows the file dialog, then an error-icon box naming what failed. The import names
// the layout path it was writing ("Hall" from "Hall.txt"), the export names the chosen target, and
// the folder case names the Layouts path.
TEST_F(LayoutPanelsTest, ImportAndExportThatFailSayWhatFailedAndWhy)
{
    std::string large;
    // About 20000 bytes, far past the 4096-byte limit used below.
    while (large.size() < 20000)
        large += OneWindow(0);
    // "Big" is the only listed layout, so Export copies it.
    WriteAll(LayoutPath("Big"), large);
    const std::string chosen = TestFile("outside/Hall.txt");
    WriteAll(chosen, large);
    const std::string exported = TestFile("exported.sav");
    Run([&] { RestorePanel().Show(); });
    modals.answer = wxID_OK;
    // The disk fills up after a few kilobytes.
    auto onAFullDisk = [](const std::function<void()>& act) {
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        act();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::pair<std::string, std::string> box;
    };
    const Case cases[] = {
        {"an import onto a full disk",
         [&] {
             modals.path = chosen;
             onAFullDisk([&] { Run([&] { RestorePanel().Import(); }); });
         },
         FailureBox("ID_STRING_COPY_FAILED", LayoutPath("Hall"), EFBIG)},
        {"an export onto a full disk",
         [&] {
             modals.path = exported;
             onAFullDisk([&] { Run([&] { RestorePanel().Export(); }); });
         },
         FailureBox("ID_STRING_COPY_FAILED", exported, EFBIG)},
        {"an import with a file where the Layouts folder should be",
         [&] {
             fs::remove_all(LayoutsDir());
             WriteAll(LayoutsDir(), "not a folder");
             modals.path = chosen;
             Run([&] { RestorePanel().Import(); });
         },
         FailureBox("ID_STRING_COPY_FAILED", LayoutsDir(), ENOTDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modals.shown.clear();
        c.act();
        // Two modals: the file dialog first, then the error box.
        ASSERT_EQ(modals.shown.size(), 2u) << "the file dialog, then the box";
        EXPECT_EQ(modals.shown.back().style & wxICON_ERROR, wxICON_ERROR);
        EXPECT_EQ(LastBox(), c.box);
    }
    // A failed export leaves nothing at a target that did not exist before.
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_EQ(ReadAll(LayoutsDir()), "not a folder");
}

// A name of 80 three-byte characters: its file name has 244 bytes, and every
// temporary name of it must still fit in a file name's 255.
TEST_F(LayoutPanelsTest, ALongLegalNameIsSavedImportedAndExported)
{
    // 80 characters of 3 bytes give 240 bytes, plus ".sav" makes 244.
    std::string name;
    for (int i = 0; i < 80; ++i)
        name += "\xe2\x82\xac";
    OpenStreamWindow(PlacedWindowSpec(1, wxPoint(100, 100), wxSize(400, 300)));
    PumpEvents();
    Run([&] { SavePanel().Show(); });
    TypeName(name);
    Run([&] { SavePanel().Save(); });
    EXPECT_EQ(LastBox(), std::make_pair(Label("ID_STRING_SAVE"), Label("ID_STRING_SAVED")));
    EXPECT_NE(ReadAll(LayoutPath(name)).find("WindowCount=1\n"), std::string::npos);
    fs::remove(LayoutPath(name));

    const std::string chosen = TestFile("outside/" + name + ".txt");
    WriteAll(chosen, OneWindow(2));
    Run([&] { RestorePanel().Show(); });
    modals.answer = wxID_OK;
    modals.path = chosen;
    modals.shown.clear();
    Run([&] { RestorePanel().Import(); });
    // One modal means only the dialog. On failure, the streamed text shows the box's message.
    EXPECT_EQ(modals.shown.size(), 1u) << "no failure: " << LastBox().second;
    EXPECT_EQ(ReadAll(LayoutPath(name)), OneWindow(2));
    EXPECT_EQ(ListEntries("ID_LOAD_LISTBOX"), std::vector<std::string>{name});

    const std::string exported = TestFile(name + ".sav");
    modals.path = exported;
    modals.shown.clear();
    Run([&] { RestorePanel().Export(); });
    EXPECT_EQ(modals.shown.size(), 1u) << "no failure: " << LastBox().second;
    EXPECT_EQ(ReadAll(exported), OneWindow(2));
}

// Names in the folder are bytes: one in Latin-1 beside the same word in
// UTF-8 shows the same text, and each entry still acts on its own file.
TEST_F(LayoutPanelsTest, AListedNameThatIsNotUtf8ActsOnItsOwnFile)
{
    // The same word spelled in two byte forms: the last letter is one byte in the first and two
    // bytes in the second.
    const std::string latin1 = "caf\xe9";
    const std::string utf8 = "caf\xc3\xa9";
    WriteAll(LayoutsDir() + "/" + latin1 + ".sav", OneWindow(0));
    WriteAll(LayoutsDir() + "/" + utf8 + ".sav", OneWindow(1));
    Run([&] { RestorePanel().Show(); });
    // Both decode to the same text, so the list shows two equal entries. PathToLoad tells them
    // apart: entry 0 is the UTF-8 file and entry 1 the Latin-1 one.
    EXPECT_EQ(ListEntries("ID_LOAD_LISTBOX"), (std::vector<std::string>{utf8, utf8})) << "both shown as café";
    wxListBox* restoreList = FindControl<wxListBox>("ID_LOAD_LISTBOX");
    for (int entry : {0, 1}) {
        restoreList->SetSelection(entry);
        EXPECT_EQ(RestorePanel().PathToLoad(), LayoutsDir() + "/" + (entry == 0 ? utf8 : latin1) + ".sav");
    }
    const std::string exported = TestFile("exported.sav");
    modals.answer = wxID_OK;
    modals.path = exported;
    // The loop left entry 1 selected, so Export copies the Latin-1 file.
    Run([&] { RestorePanel().Export(); });
    EXPECT_EQ(ReadAll(exported), OneWindow(0)) << "the Latin-1 layout's file";
    Leave(restorePage);

    Run([&] { DeletePanel().Show(); });
    // Entry 1 is again the Latin-1 file; the UTF-8 file must survive its deletion.
    FindControl<wxListBox>("ID_DEL_LISTBOX")->SetSelection(1);
    modals.answer = wxID_YES;
    Run([&] { DeletePanel().DeleteSelected(); });
    EXPECT_FALSE(fs::exists(LayoutsDir() + "/" + latin1 + ".sav"));
    EXPECT_EQ(ReadAll(LayoutsDir() + "/" + utf8 + ".sav"), OneWindow(1));
    EXPECT_EQ(ListEntries("ID_DEL_LISTBOX"), std::vector<std::string>{utf8});
}

// Export shows a save dialog and copies the selected layout over an existing file, or into a new
// one.
TEST_F(LayoutPanelsTest, ExportCopiesTheSelectedLayoutOverAChosenFile)
{
    WriteAll(LayoutPath("a"), OneWindow(0));
    WriteAll(LayoutPath("b"), OneWindow(1));
    const std::string target = TestFile("exported.sav");
    WriteAll(target, "old");
    Run([&] { RestorePanel().Show(); });
    Select("ID_LOAD_LISTBOX", "b");
    modals.path = target;
    Run([&] { RestorePanel().Export(); });
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].kind, "save");
    EXPECT_EQ(modals.shown[0].message, Label("ID_STRING_EXPORT"));
    EXPECT_EQ(modals.shown[0].filter, Label("ID_STRING_FILE"));
    EXPECT_EQ(ReadAll(target), OneWindow(1));

    // A new file too.
    modals.path = TestFile("new-export.txt");
    Run([&] { RestorePanel().Export(); });
    EXPECT_EQ(ReadAll(TestFile("new-export.txt")), OneWindow(1));
}

// Cancel on the folder dialog changes nothing. OK copies the selected layout as "layout.sav" and
// every viewer file, including the sub-folder written in SetUp, then shows the package box.
TEST_F(LayoutPanelsTest, PackageCopiesTheLayoutAndTheWholeViewer)
{
    WriteAll(LayoutPath("Lobby"), OneWindow(0));
    const std::string folder = TestFile("package");
    fs::create_directories(folder);
    WriteAll(folder + "/layout.sav", "old");
    Run([&] { RestorePanel().Show(); });

    modals.answer = wxID_CANCEL;
    Run([&] { RestorePanel().Package(); });
    EXPECT_EQ(ReadAll(folder + "/layout.sav"), "old");

    modals.answer = wxID_OK;
    modals.path = folder;
    modals.shown.clear();
    Run([&] { RestorePanel().Package(); });
    ASSERT_EQ(modals.shown.size(), 2u);
    EXPECT_EQ(modals.shown[0].kind, "folder");
    EXPECT_EQ(modals.shown[0].message, Label("ID_STRING_DIR"));
    EXPECT_EQ(LastBox(), std::make_pair(Label("ID_STRING_PTITLE"), Label("ID_STRING_PTEXT")));
    EXPECT_EQ(ReadAll(folder + "/layout.sav"), OneWindow(0));
    for (const char* file : {"README.txt", "layout-viewer.html", "assets/style.css"})
        EXPECT_EQ(ReadAll(folder + "/" + file), ReadAll(Work("viewer/") + file)) << file;
}

// A package made once into the viewer folder itself leaves a "layout.sav"
// there; packaging into a folder that holds an older package then gives the
// chosen layout, the current viewer, and the word of success only when the
// chosen layout is in it.
TEST_F(LayoutPanelsTest, PackageOverAnOlderPackageHoldsTheChosenLayout)
{
    // Three layouts, so the one copied depends on the selection and not on list order.
    WriteAll(LayoutPath("Hall"), OneWindow(1));
    WriteAll(LayoutPath("Lobby"), OneWindow(2));
    WriteAll(LayoutPath("Stage"), OneWindow(3));
    const std::string older = TestFile("older");
    WriteAll(older + "/layout.sav", OneWindow(0));
    WriteAll(older + "/layout-viewer.html", "old viewer");
    Run([&] { RestorePanel().Show(); });
    modals.answer = wxID_OK;

    Select("ID_LOAD_LISTBOX", "Hall");
    // Packages into the viewer folder itself, leaving there a "layout.sav" that holds Hall.
    modals.path = Work("viewer");
    Run([&] { RestorePanel().Package(); });
    ASSERT_EQ(ReadAll(Work("viewer/layout.sav")), OneWindow(1));

    struct Case {
        const char* layout;
        bool removedMeanwhile;  // its file gone after the list was filled
        std::string packaged;   // what "layout.sav" then holds
        bool success;
    };
    const Case cases[] = {
        {"Lobby", false, OneWindow(2), true},
        // Nothing to copy: the layout packaged before stays, and no word of success.
        {"Stage", true, OneWindow(2), false},
    };
    for (const Case& c : cases) {
        // The file is removed after the list was filled, so its entry can still be selected.
        if (c.removedMeanwhile)
            fs::remove(LayoutPath(c.layout));
        Select("ID_LOAD_LISTBOX", c.layout);
        modals.path = older;
        modals.shown.clear();
        Run([&] { RestorePanel().Package(); });
        EXPECT_EQ(ReadAll(older + "/layout.sav"), c.packaged) << c.layout;
        // The current viewer replaces the old one in both cases.
        EXPECT_EQ(ReadAll(older + "/layout-viewer.html"), ReadAll(Work("viewer/layout-viewer.html"))) << c.layout;
        // Compares whether the success box appeared against the row's expectation.
        EXPECT_EQ(LastBox() == std::make_pair(Label("ID_STRING_PTITLE"), Label("ID_STRING_PTEXT")), c.success)
            << c.layout;
    }
}

TEST_F(LayoutPanelsTest, ImportExportAndPackageCutShortByAFullDiskKeepTheOldFiles)
{
    // Sources larger than what the disk takes, old files of known contents.
    std::string large;
    // A varying input keeps the large file from repeating one line.
    for (int i = 0; large.size() < 20000; ++i)
        large += OneWindow(i % 4);
    const std::string chosen = TestFile("outside/Wall.txt");
    WriteAll(chosen, large);
    WriteAll(LayoutPath("Wall"), OneWindow(0));
    WriteAll(LayoutPath("Big"), large);
    const std::string exported = TestFile("exported.sav");
    WriteAll(exported, "old export");
    const std::string package = TestFile("package");
    WriteAll(package + "/layout.sav", "old layout");
    WriteAll(package + "/layout-viewer.html", "old viewer");
    Run([&] { RestorePanel().Show(); });
    Select("ID_LOAD_LISTBOX", "Big");

    // Sorted file names of a folder, used to show that no stray file was added.
    auto folderNames = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken before the copies, to compare against after them.
    const std::vector<std::string> layoutsBefore = folderNames(LayoutsDir());
    {
        // The disk fills up after a few kilobytes: every copy fails part way.
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        modals.answer = wxID_OK;
        modals.path = chosen;
        Run([&] { RestorePanel().Import(); });
        modals.path = exported;
        Run([&] { RestorePanel().Export(); });
        modals.path = package;
        modals.shown.clear();
        Run([&] { RestorePanel().Package(); });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(ReadAll(LayoutPath("Wall")), OneWindow(0)) << "the import";
    EXPECT_EQ(ReadAll(exported), "old export") << "the export";
    EXPECT_EQ(ReadAll(package + "/layout.sav"), "old layout") << "the package's layout";
    EXPECT_EQ(ReadAll(package + "/layout-viewer.html"), "old viewer") << "the package's viewer";
    // The box list was cleared before Package, so one modal is the folder dialog alone.
    EXPECT_EQ(modals.shown.size(), 1u) << "the folder dialog, and no word of success";
    // No temporary file is left anywhere.
    EXPECT_EQ(folderNames(LayoutsDir()), layoutsBefore);
    // Any name containing ".~" anywhere under the test folder counts as a leftover temporary file.
    for (const auto& entry : fs::recursive_directory_iterator(TestFile("")))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
    // The failed import added no entry to the list.
    EXPECT_EQ(ListEntries("ID_LOAD_LISTBOX"), (std::vector<std::string>{"Big", "Wall"}));

    // With room on the disk they go through, keeping the source's permissions.
    ASSERT_EQ(chmod(chosen.c_str(), 0640), 0);
    modals.path = chosen;
    Run([&] { RestorePanel().Import(); });
    EXPECT_EQ(ReadAll(LayoutPath("Wall")), large);
    struct stat status {};
    ASSERT_EQ(stat(LayoutPath("Wall").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Even a successful copy leaves no extra file in the Layouts folder.
    EXPECT_EQ(folderNames(LayoutsDir()), layoutsBefore);
}

// A recording opener is placed first on the search path, and the guard puts the environment back.
// The test waits with PumpUntil until the record holds the layout path and a newline.
TEST_F(LayoutPanelsTest, EditOpensTheSelectedLayoutFile)
{
    WriteAll(LayoutPath("Lobby"), OneWindow(0));
    const std::string record = TestFile("xdg-open.record");
    EnvironmentGuard path;
    PutFakeOpenerFirst(path, TestFile("bin"), record);
    Run([&] { RestorePanel().Show(); });
    Run([&] { RestorePanel().EditSelected(); });
    EXPECT_TRUE(PumpUntil([&] { return ReadAll(record) == LayoutPath("Lobby") + "\n"; })) << ReadAll(record);
    // Opening the file for editing shows no box.
    EXPECT_TRUE(modals.shown.empty());
}

// Load first opens the selected "Alpha" (input 0) and keeps the restore panel shown. A requested
// name is then served from the Layouts folder.
TEST_F(LayoutPanelsWiringTest, LoadTakesTheSelectionOrTheRequestedFileFromTheLayoutsFolder)
{
    WriteAll(LayoutPath("Alpha"), OneWindow(0));
    WriteAll(LayoutPath("Hall"), OneWindow(1) + OneWindow(2));
    // A layout one level above the folder, which a climbing request must not reach.
    WriteAll(LayoutsDir() + "/../Outside.sav", OneWindow(3));
    Click("ID_RESTORE");
    Click("ID_LOAD", g_restorePanel);
    // One window, from Alpha's single line.
    ASSERT_EQ(g_frameList.GetCount(), 1u);
    EXPECT_EQ(g_frameList.GetFirst()->GetData()->m_input, 0u);
    EXPECT_TRUE(g_restorePanel->IsShown());

    // A requested name loses its folder part; the event serves any window id.
    g_testMode = true;
    g_testPeriod = 4000;
    g_testTimer = new wxTimer(g_mainFrame, TIMER_TEST);
    RequestLayoutLoad("C:\\Walls\\Hall.sav");
    wxCommandEvent load(tsEVT_LOAD_LAYOUT, 4711);
    g_mainFrame->ProcessWindowEvent(load);
    std::vector<std::uint32_t> inputs;
    for (StreamFrame* frame : g_frameList)
        inputs.push_back(frame->m_input);
    // Hall's two lines open in file order, replacing Alpha's window.
    EXPECT_EQ(inputs, (std::vector<std::uint32_t>{1, 2}));
    // Every load in test mode re-arms the test timer once with the period.
    EXPECT_TRUE(g_testTimer->IsRunning());
    EXPECT_TRUE(g_testTimer->IsOneShot());
    EXPECT_EQ(g_testTimer->GetInterval(), 4000);
    // Stopped so the timer does not fire during later steps.
    g_testTimer->Stop();

    // A name that climbs out of the folder is looked for in it, where there is none.
    RequestLayoutLoad("../Outside.sav");
    g_mainFrame->ProcessWindowEvent(load);
    EXPECT_TRUE(g_frameList.IsEmpty());
}

// Two layouts whose file names are not valid UTF-8, loaded once by selection and once by request.
TEST_F(LayoutPanelsWiringTest, LoadsOfNamesThatAreNotUtf8RestoreTheirFiles)
{
    WriteAll(LayoutsDir() + "/caf\xe9.sav", OneWindow(2));
    WriteAll(LayoutsDir() + "/h\xf4tel.sav", OneWindow(3) + OneWindow(1));
    auto inputs = [] {
        std::vector<std::uint32_t> open;
        for (StreamFrame* frame : g_frameList)
            open.push_back(frame->m_input);
        return open;
    };
    Click("ID_RESTORE");
    // The "caf" file sorts first and is selected, so Load opens its single window of input 2.
    Click("ID_LOAD", g_restorePanel);
    EXPECT_EQ(inputs(), std::vector<std::uint32_t>{2}) << "the selected café";

    // The request passes the raw bytes of the file name.
    RequestLayoutLoad("h\xf4tel.sav");
    wxCommandEvent load(tsEVT_LOAD_LAYOUT, 0);
    g_mainFrame->ProcessWindowEvent(load);
    EXPECT_EQ(inputs(), (std::vector<std::uint32_t>{3, 1})) << "the requested hôtel";
}

// The asynchronous box enables the show-window box. Turning it off again disables that box but
// keeps the checked value.
TEST_F(LayoutPanelsTest, AsynchronousRestoreEnablesTheShowWindowBoxAndKeepsItsState)
{
    // The box already exists on the page before the panel is shown.
    wxCheckBox* show = FindControl<wxCheckBox>("ID_RESTORE_SHOW_WINDOW");
    ASSERT_NE(show, nullptr);
    Run([&] { RestorePanel().Show(); });
    show->SetValue(true);
    ClickAsyncBox();
    EXPECT_TRUE(show->IsEnabled());
    ClickAsyncBox();
    EXPECT_FALSE(show->IsEnabled());
    EXPECT_TRUE(show->GetValue());
}

}  // namespace
