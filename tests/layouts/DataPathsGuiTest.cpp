// The main window's data-folder paths and its layout lists.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <sys/stat.h>

#include <string>

#include "app/tsFrame.h"
#include "layouts/DataPaths.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/support/EnvironmentGuard.h"

namespace {

// Converts a wxFileName to its full path as UTF-8 bytes. A name that holds only a folder ends in
// the separator, which is why every expected folder below ends in "/".
std::string Path(const wxFileName& name) { return std::string(name.GetFullPath().utf8_str()); }

// Copies every string of the list box, in display order, so that a whole list can be compared in
// one assertion.
std::vector<std::string> Items(const wxListBox* list)
{
    std::vector<std::string> items;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetString(i).utf8_string());
    return items;
}

}  // namespace

using DataPathsGuiTest = MainWindowTest;

// The fixture's data folder lies under TestFile("data"). The frame's getters and the free layouts
// functions must build the same paths from it: the company and product levels, then Images/ or
// Layouts/, and for a layout the name plus ".sav".
TEST_F(DataPathsGuiTest, PathsFollowTheDataFolderAndTheLabels)
{
    ASSERT_TRUE(Start());
    const std::string data = TestFile("data") + "/Kestrova/Panoply-Manager/";
    EXPECT_EQ(Path(g_mainFrame->GetDataDir()), data);
    EXPECT_EQ(Path(g_mainFrame->GetImagesDir()), data + "Images/");
    EXPECT_EQ(Path(g_mainFrame->GetLayoutsDir()), data + "Layouts/");
    // The ".sav" is appended to the whole name, so "Hall.old" keeps its ".old" rather than having
    // it replaced.
    EXPECT_EQ(Path(g_mainFrame->GetLayoutPath("Hall.old")), data + "Layouts/Hall.old.sav");
    // The layouts functions that other layers call find the same folders.
    EXPECT_EQ(Path(ProgramDataDir()), data);
    EXPECT_EQ(Path(ProgramImagesDir()), data + "Images/");
    EXPECT_EQ(Path(ProgramLayoutsDir()), data + "Layouts/");
    EXPECT_EQ(Path(ProgramLayoutPath("Hall.old")), data + "Layouts/Hall.old.sav");

    // Nothing is kept: a changed label counts at the next call.
    FindControl<wxStaticText>("ID_STRING_PRODUCT_NAME")->SetLabel("");
    // Emptying the product label drops only its level, so the Layouts folder sits directly under
    // the company level. This follows the label rule tested in DataPathsTest.
    EXPECT_EQ(Path(g_mainFrame->GetLayoutsDir()), TestFile("data") + "/Kestrova/Layouts/");
    EXPECT_EQ(Path(ProgramLayoutsDir()), TestFile("data") + "/Kestrova/Layouts/");

    // Without a data folder the files lie in the working folder.
    EnvironmentGuard environment;
    // With both variables unset, the data folder resolves to an empty path, and layout paths
    // become relative ones such as "Layouts/Hall.sav".
    environment.Unset("XDG_DATA_HOME");
    environment.Unset("HOME");
    EXPECT_EQ(Path(g_mainFrame->GetDataDir()), "");
    EXPECT_EQ(Path(g_mainFrame->GetLayoutPath("Hall")), "Layouts/Hall.sav");
    EXPECT_EQ(Path(ProgramLayoutPath("Hall")), "Layouts/Hall.sav");
    struct stat status;
    // stat must fail: computing these paths never created the data folder on disk.
    EXPECT_NE(stat(TestFile("data").c_str(), &status), 0) << "no path operation creates a folder";
}

TEST_F(DataPathsGuiTest, LayoutListsAreFilledSortedWithTheFirstSelected)
{
    ASSERT_TRUE(Start());
    wxListBox* list = FindControl<wxListBox>("ID_LOAD_LISTBOX");
    ASSERT_NE(list, nullptr);
    // A leftover entry shows that filling clears the list even when it then reports failure.
    list->Append("stale");
    EXPECT_FALSE(g_mainFrame->FillLayoutList(list)) << "no Layouts folder";
    EXPECT_EQ(list->GetCount(), 0u);
    // A null list is reported as false rather than dereferenced.
    EXPECT_FALSE(g_mainFrame->FillLayoutList(nullptr));

    const std::string layouts = std::string(g_mainFrame->GetLayoutsDir().GetPath().utf8_str());
    // wxPATH_MKDIR_FULL also creates the missing parent levels, such as the company and product
    // folders.
    ASSERT_TRUE(wxFileName::Mkdir(layouts, 0755, wxPATH_MKDIR_FULL));
    EXPECT_TRUE(g_mainFrame->FillLayoutList(list)) << "an empty folder";
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);

    // Only names ending in ".sav" are expected to be listed, so "Wall.txt" is left out, while
    // "a.b.sav" keeps its inner dot as "a.b".
    for (const char* name : {"Wall.sav", "Lobby.sav", "Wall.txt", "a.b.sav"}) {
        FILE* file = std::fopen((layouts + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    // A folder named "old.sav" is listed too: entries are chosen by name, not by being regular
    // files.
    ASSERT_EQ(mkdir((layouts + "/old.sav").c_str(), 0755), 0);
    wxListBox* deleteList = FindControl<wxListBox>("ID_DEL_LISTBOX");
    for (wxListBox* filled : {list, deleteList}) {
        ASSERT_NE(filled, nullptr);
        EXPECT_TRUE(g_mainFrame->FillLayoutList(filled));
        // Items are sorted by byte value, so uppercase "Lobby" and "Wall" come before lowercase
        // "a.b" and "old". The first item, at index 0, is selected.
        EXPECT_EQ(Items(filled), (std::vector<std::string>{"Lobby", "Wall", "a.b", "old"}));
        EXPECT_EQ(filled->GetSelection(), 0);
    }
    deleteList->Clear();
    // The list is cleared first so that the free function's result is not mixed with the frame's
    // earlier fill.
    EXPECT_TRUE(FillWithLayoutNames(deleteList)) << "the layouts function other layers call";
    EXPECT_EQ(Items(deleteList), (std::vector<std::string>{"Lobby", "Wall", "a.b", "old"}));
    EXPECT_FALSE(FillWithLayoutNames(nullptr));
}
