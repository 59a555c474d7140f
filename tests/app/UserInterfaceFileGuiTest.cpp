// The user-interface file as the program loads it: every panel and every control a handler looks up, with
// the class the handler needs; the hidden texts that the program reads as messages and settings; names
// that more than one panel uses; a layout that cuts nothing off.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/MainWindowPanels.h"
#include "tests/gui/GuiTestSupport.h"
#include "wall/UiTexts.h"

namespace {

const char* const kSplashPanel = "SplashFunc";
const char* const kStringPanel = "StringFunc";
const char* const kStringPrefix = "ID_STRING_";

std::string XrcFile()
{
    const char* source = std::getenv("PANOPLY_SOURCE_DIR");
    return std::string(source ? source : ".") + "/resources/tsAPIValidation_wdr.xrc";
}

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// Collects the errors and warnings the toolkit logs while it is active.
class LoggedErrors : public wxLog {
public:
    LoggedErrors() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LoggedErrors() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            lines.push_back(Utf8(text));
    }

private:
    wxLog* m_previous;
};

// The program's windows built from the file: the main window with its thirteen panels, and the splash
// window. Destroyed, with the pending deletes run, when the test ends, also after a failed assertion.
struct LoadedWindows {
    LoadedWindows()
    {
        main = new wxFrame(nullptr, wxID_ANY, "t", {20, 20}, {669, 735});
        for (const MainPanel& panel : MainWindowPanels())
            panels.push_back({panel.name, Load(main, panel.name)});
        splash = new wxFrame(nullptr, wxID_ANY, "t", {20, 20}, {400, 300}, wxSTAY_ON_TOP);
        panels.push_back({kSplashPanel, Load(splash, kSplashPanel)});
    }
    ~LoadedWindows()
    {
        main->Destroy();
        splash->Destroy();
        PumpEvents();
    }
    // As start-up loads a panel: sized by the file, laid out once.
    static wxPanel* Load(wxFrame* frame, const char* name)
    {
        wxPanel* panel = wxXmlResource::Get()->LoadPanel(frame, name);
        if (panel)
            panel->Layout();
        return panel;
    }
    // The first panel that did not load, "" when all did.
    std::string Missing() const
    {
        for (const Panel& panel : panels)
            if (!panel.window)
                return panel.name;
        return "";
    }
    void Show()
    {
        main->Show();
        splash->Show();
        PumpEvents();
    }
    struct Panel {
        const char* name;
        wxPanel* window;
    };
    wxFrame* main = nullptr;
    wxFrame* splash = nullptr;
    std::vector<Panel> panels;
};

void ForEachDescendant(wxWindow* window, const std::function<void(wxWindow*)>& visit)
{
    for (wxWindow* child : window->GetChildren()) {
        visit(child);
        ForEachDescendant(child, visit);
    }
}

// The name a window got from the file, "" for the windows the file leaves unnamed.
std::string XrcName(wxWindow* window) { return Utf8(wxXmlResource::FindXRCIDById(window->GetId())); }

std::string Describe(wxWindow* window)
{
    const std::string name = XrcName(window);
    return (name.empty() ? "an unnamed " : name + ", a ") + Utf8(window->GetClassInfo()->GetClassName());
}

std::string Describe(const wxRect& rect)
{
    return Utf8(wxString::Format("(%d,%d %dx%d)", rect.x, rect.y, rect.width, rect.height));
}

// A label as the toolkit's resource loader turns the file's text into it.
wxString UnescapeXrcText(const wxString& text)
{
    wxString label;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        const bool last = i + 1 == text.length();
        if (c == '_') {
            if (last || text[i + 1] == '_') {
                label += '_';
            } else {
                label += '&';
                label += text[i + 1];
            }
            i += last ? 0 : 1;
        } else if (c == '\\' && !last) {
            const wxUniChar next = text[++i];
            if (next == 'n')
                label += '\n';
            else if (next == 't')
                label += '\t';
            else if (next == 'r')
                label += '\r';
            else if (next == '\\')
                label += '\\';
            else
                label << '\\' << next;
        } else {
            label += c;
        }
    }
    return label;
}

wxXmlNode* Child(const wxXmlNode* node, const wxString& tag)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == tag)
            return child;
    return nullptr;
}

wxXmlNode* PanelNode(const wxXmlDocument& document, const char* name)
{
    for (wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext())
        if (node->GetName() == "object" && node->GetAttribute("name") == name)
            return node;
    return nullptr;
}

// Every named object below node, depth first in file order.
void ForEachNamedObject(const wxXmlNode* node, const std::function<void(const wxXmlNode*)>& visit)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != "object")
            continue;
        if (child->HasAttribute("name"))
            visit(child);
        ForEachNamedObject(child, visit);
    }
}

class UserInterfaceFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        LoggedErrors errors;
        s_loaded = wxXmlResource::Get()->Load(XrcFile());
        s_loadErrors = errors.lines;
    }
    static void TearDownTestSuite() { wxXmlResource::Get()->Unload(XrcFile()); }

    void SetUp() override
    {
        ASSERT_TRUE(s_loaded) << XrcFile() << " does not load";
        ASSERT_TRUE(m_document.Load(XrcFile())) << XrcFile() << " is no XML document";
    }

    static bool s_loaded;
    static std::vector<std::string> s_loadErrors;
    wxXmlDocument m_document;
};

bool UserInterfaceFile::s_loaded = false;
std::vector<std::string> UserInterfaceFile::s_loadErrors;

TEST_F(UserInterfaceFile, LoadsEveryPanelWithEveryControlOfItsClass)
{
    EXPECT_TRUE(s_loadErrors.empty()) << s_loadErrors.front();
    LoggedErrors errors;
    LoadedWindows windows;
    ASSERT_EQ(windows.Missing(), "") << "a panel that does not load";
    for (const LoadedWindows::Panel& panel : windows.panels)
        EXPECT_EQ(Utf8(panel.window->GetName()), panel.name);
    // Bitmaps that cannot be read and unknown classes or properties are logged, not fatal: none may be.
    for (const std::string& line : errors.lines)
        ADD_FAILURE() << "logged while loading the panels: " << line;
}

// The texts the program reads are exactly the file's hidden texts, each once.
TEST_F(UserInterfaceFile, ListsEveryHiddenTextAndNoNameTwice)
{
    std::set<std::string> listed;
    for (const char* name : UiTextNames()) {
        EXPECT_TRUE(listed.insert(name).second) << name << " is listed twice";
        EXPECT_EQ(std::string(name).rfind(kStringPrefix, 0), 0u) << name;
    }
    const wxXmlNode* strings = PanelNode(m_document, kStringPanel);
    ASSERT_NE(strings, nullptr);
    std::set<std::string> inFile;
    ForEachNamedObject(strings, [&](const wxXmlNode* node) {
        const std::string name = Utf8(node->GetAttribute("name"));
        inFile.insert(name);
        EXPECT_EQ(name.rfind(kStringPrefix, 0), 0u) << name << " on " << kStringPanel;
        EXPECT_EQ(node->GetAttribute("class"), "wxStaticText") << name;
        EXPECT_EQ(listed.count(name), 1u) << name << " is not among the texts the program reads";
    });
    for (const std::string& name : listed)
        EXPECT_EQ(inFile.count(name), 1u) << name << " is not on " << kStringPanel;
    std::vector<std::string> panels;
    for (const MainPanel& panel : MainWindowPanels())
        panels.push_back(panel.name);
    EXPECT_EQ(panels.size(), 13u);
    EXPECT_EQ(std::set<std::string>(panels.begin(), panels.end()).size(), panels.size());
}

// The program shows these labels as they are (message boxes, titles, folder names) or reads them as numbers.
TEST_F(UserInterfaceFile, HiddenTextsReadBackAsTheFileMeansThem)
{
    LoadedWindows windows;
    ASSERT_EQ(windows.Missing(), "");
    const wxXmlNode* strings = PanelNode(m_document, kStringPanel);
    ASSERT_NE(strings, nullptr);
    std::map<std::string, wxString> labels;
    ForEachNamedObject(strings, [&](const wxXmlNode* node) {
        const std::string name = Utf8(node->GetAttribute("name"));
        const wxXmlNode* label = Child(node, "label");
        const wxString expected = UnescapeXrcText(label ? label->GetNodeContent() : wxString());
        auto* text = wxDynamicCast(windows.main->FindWindow(XRCID(name.c_str())), wxStaticText);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(Utf8(text->GetLabel()), Utf8(expected)) << name;
        EXPECT_FALSE(expected.empty()) << name << " is empty";
        // A lone "_" turns into a mnemonic that a message box would show as "&".
        EXPECT_EQ(expected.Find('&'), wxNOT_FOUND) << name << " holds a mnemonic: " << Utf8(expected);
        labels[name] = text->GetLabel();
    });
    EXPECT_EQ(Utf8(labels["ID_STRING_NAME"]), "Panoply-Manager");
    EXPECT_NE(labels["ID_STRING_RENDERING_MODE_WARNING"].Find('\n'), wxNOT_FOUND);
    EXPECT_NE(labels["ID_STRING_INVALID_SAVE_LAYOUT_NAME"].Find("\\ /"), wxNOT_FOUND)
        << "the backslash among the refused characters";
    for (const char* folder : {"ID_STRING_COMPANY_NAME", "ID_STRING_PRODUCT_NAME"})
        EXPECT_EQ(labels[folder].find_first_of("/\\"), wxString::npos) << folder << " is one folder level";

    // The background colour, as start-up reads it from the three labels.
    std::vector<unsigned char> colour;
    for (const char* name : {"ID_STRING_RED", "ID_STRING_GREEN", "ID_STRING_BLUE"}) {
        const wxString& text = labels[name];
        unsigned long value = 0;
        EXPECT_TRUE(!text.empty() && text.find_first_not_of("0123456789") == wxString::npos &&
                    text.ToULong(&value, 10) && value <= 255)
            << name << " is " << Utf8(text) << ", no decimal byte";
        colour.push_back(static_cast<unsigned char>(value));
    }
    const wxColour background(colour[0], colour[1], colour[2]);
    for (const LoadedWindows::Panel& panel : windows.panels)
        EXPECT_EQ(Utf8(panel.window->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX)),
                  Utf8(background.GetAsString(wxC2S_HTML_SYNTAX)))
            << panel.name;
}

// The program finds the first window of a name: a second one of the same name is only harmless when it
// keeps no state of its own, as a button.
TEST_F(UserInterfaceFile, NamesSharedByPanelsAreButtonsOnEach)
{
    LoadedWindows windows;
    ASSERT_EQ(windows.Missing(), "");
    std::map<std::string, std::vector<std::pair<const char*, wxWindow*>>> byName;
    for (const LoadedWindows::Panel& panel : windows.panels)
        ForEachDescendant(panel.window, [&](wxWindow* window) {
            const std::string name = XrcName(window);
            if (!name.empty())
                byName[name].push_back({panel.name, window});
        });
    // Enough shared names to know the walk found them: the back buttons and the commands of both create forms.
    int shared = 0;
    for (const auto& [name, places] : byName) {
        if (places.size() < 2)
            continue;
        ++shared;
        for (const auto& [panel, window] : places)
            EXPECT_TRUE(window->IsKindOf(wxCLASSINFO(wxButton)))
                << name << " on " << panel << " is " << Describe(window) << ", shared by " << places.size()
                << " windows";
    }
    EXPECT_GE(shared, 3);
    // The file names some 170 controls.
    EXPECT_GE(byName.size(), 150u);
}

// What the handlers rely on beyond a control's class: its style, its entries, its state at start.
TEST_F(UserInterfaceFile, ControlsHaveTheStyleAndEntriesTheirUseNeeds)
{
    LoadedWindows windows;
    ASSERT_EQ(windows.Missing(), "");
    const auto find = [&](const char* name) { return windows.main->FindWindow(XRCID(name)); };
    const auto entries = [&](const char* name) {
        auto* choice = wxDynamicCast(find(name), wxChoice);
        return choice ? static_cast<int>(choice->GetCount()) : -1;
    };
    const auto checked = [&](const char* name) { return wxDynamicCast(find(name), wxCheckBox)->IsChecked(); };
    struct Need {
        const char* name;
        const char* what;
        std::function<bool()> met;
    };
    const std::vector<Need> needs = {
        {"ID_PASSWORD", "masks what it shows", [&] { return find("ID_PASSWORD")->HasFlag(wxTE_PASSWORD); }},
        {"ID_EULA_INPUT", "holds the licence's lines",
         [&] { return wxDynamicCast(find("ID_EULA_INPUT"), wxTextCtrl)->IsMultiLine(); }},
        {"ID_LOAD_LISTBOX", "selects one layout",
         [&] { return !wxDynamicCast(find("ID_LOAD_LISTBOX"), wxListBox)->HasMultipleSelection(); }},
        {"ID_DEL_LISTBOX", "selects one layout",
         [&] { return !wxDynamicCast(find("ID_DEL_LISTBOX"), wxListBox)->HasMultipleSelection(); }},
        // Start-up appends one entry per input: entry n must be input n.
        {"ID_CREATE_INPUT", "starts empty", [&] { return entries("ID_CREATE_INPUT") == 0; }},
        {"ID_CREATE_INPUTEASY", "starts empty", [&] { return entries("ID_CREATE_INPUTEASY") == 0; }},
        {"ID_CREATE_PERFORMANCE", "offers the five fractions", [&] { return entries("ID_CREATE_PERFORMANCE") == 5; }},
        {"ID_CREATE_QUALITY", "offers the five fractions", [&] { return entries("ID_CREATE_QUALITY") == 5; }},
        {"ID_ADV_ROTATION", "offers the four rotations", [&] { return entries("ID_ADV_ROTATION") == 4; }},
        {"ID_ADV_DETECT", "offers off, then on", [&] { return entries("ID_ADV_DETECT") == 2; }},
        // Start states that the handlers keep in step without reading them back.
        {"ID_CREATE_RATE", "starts unchecked, as the frame-rate display starts off",
         [&] { return !checked("ID_CREATE_RATE"); }},
        {"ID_RESTORE_SHOW_WINDOW", "is enabled exactly while \"ID_RESTORE_ASYNC\" is checked",
         [&] { return find("ID_RESTORE_SHOW_WINDOW")->IsEnabled() == checked("ID_RESTORE_ASYNC"); }},
    };
    for (const Need& need : needs)
        ASSERT_NE(find(need.name), nullptr) << need.name << " is missing";
    ASSERT_NE(wxDynamicCast(find("ID_CREATE_RATE"), wxCheckBox), nullptr);
    ASSERT_NE(wxDynamicCast(find("ID_RESTORE_ASYNC"), wxCheckBox), nullptr);
    ASSERT_NE(wxDynamicCast(find("ID_EULA_INPUT"), wxTextCtrl), nullptr);
    for (const char* name : {"ID_LOAD_LISTBOX", "ID_DEL_LISTBOX"})
        ASSERT_NE(wxDynamicCast(find(name), wxListBox), nullptr) << name;
    for (const Need& need : needs)
        EXPECT_TRUE(need.met()) << need.name << " " << need.what;
}

// The panels lie inside their frame's client area and every control inside its panel, with room for the
// sizes their sizers ask for.
TEST_F(UserInterfaceFile, LayoutCutsNothingOff)
{
    LoadedWindows windows;
    ASSERT_EQ(windows.Missing(), "");
    windows.Show();
    for (const LoadedWindows::Panel& panel : windows.panels) {
        SCOPED_TRACE(panel.name);
        wxWindow* frame = panel.window->GetParent();
        const wxRect client(frame->GetClientSize());
        EXPECT_TRUE(client.Contains(panel.window->GetRect()))
            << "the panel " << Describe(panel.window->GetRect()) << " leaves the client area " << Describe(client);
        ASSERT_NE(panel.window->GetSizer(), nullptr);
        const wxSize wanted = panel.window->GetSizer()->GetMinSize();
        const wxSize room = panel.window->GetClientSize();
        // The panel the file keeps hidden is only a store of texts, read in full, never seen.
        if (panel.window->IsShown()) {
            EXPECT_TRUE(wanted.x <= room.x && wanted.y <= room.y)
                << "the controls need " << wanted.x << "x" << wanted.y << ", the panel has " << room.x << "x" << room.y;
        }
        const wxRect inside = panel.window->GetScreenRect();
        ForEachDescendant(panel.window, [&](wxWindow* window) {
            if (!window->IsShown())
                return;
            const wxRect rect = window->GetScreenRect();
            EXPECT_TRUE(inside.Contains(rect))
                << Describe(window) << " at " << Describe(rect) << " leaves its panel " << Describe(inside);
        });
    }
}

}  // namespace
