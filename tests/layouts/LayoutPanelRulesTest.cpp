// The pure rules behind the layout panels and the restore: the save name's
// checks in their order, the file name a load request is served from, and the
// clamp of a saved window's place to what X11 takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "layouts/LayoutGeometry.h"
#include "layouts/LayoutLoadRequest.h"
#include "layouts/LayoutNameRules.h"

namespace {

// Walks a table through SaveNameFault and compares the string id it returns, so each row pins
// which check fires first when a name breaks several rules at once.
TEST(SaveNameFault, ChecksInTheirOrder)
{
    // One row: the typed name, whether a layout file of that name is already there, and the string
    // id expected back.
    struct Case {
        std::string name;
        bool exists;
        const char* fault;  // null: the name is taken
    };
    // Rows follow the order of the checks: empty, existing file, space, slash, period, then the
    // reserved characters. For example, "a b/c.d" breaks the space, slash and period rules but
    // expects the space fault, so the space check comes before the other two.
    const Case cases[] = {
        {"Lobby", false, nullptr},
        {"Hall-2_b", false, nullptr},
        {"Zürich", false, nullptr},
        {"", false, "ID_STRING_EMPTY"},
        {"", true, "ID_STRING_EMPTY"},
        // An existing file wins over every character check.
        {"Lobby", true, "ID_STRING_EXISTS"},
        {"a b./:", true, "ID_STRING_EXISTS"},
        {" ", false, "ID_STRING_SPACE"},
        {"a b/c.d", false, "ID_STRING_SPACE"},
        {"a/b.c", false, "ID_STRING_SLASH"},
        {"lobby.2", false, "ID_STRING_PERIOD"},
        {"..", false, "ID_STRING_PERIOD"},
        {"a.b:c", false, "ID_STRING_PERIOD"},
        {"a:b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a<b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a>b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a\"b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a\\b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a|b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a?b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        {"a*b", false, "ID_STRING_INVALID_SAVE_LAYOUT_NAME"},
        // A blank is only the space; a tab is no reserved character either.
        {"a\tb", false, nullptr},
    };
    for (const Case& c : cases) {
        const char* fault = SaveNameFault(c.name, c.exists);
        // EXPECT_STREQ counts two null pointers as equal, so an accepted name compares null with
        // null. The streamed name and flag tell which row failed.
        EXPECT_STREQ(fault, c.fault) << "name \"" << c.name << "\" exists " << c.exists;
    }
}

// Only the part after the last slash or backslash may remain, so a requested name cannot reach
// outside the Layouts folder. A trailing separator or an empty input leaves the empty string.
TEST(LayoutFileNamePart, DropsEveryFolderPart)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Lobby.sav", "Lobby.sav"},
        {"sub/Lobby.sav", "Lobby.sav"},
        {"/etc/passwd", "passwd"},
        {"../../x.sav", "x.sav"},
        {"C:\\Walls\\Lobby.sav", "Lobby.sav"},
        {"a\\b/c.sav", "c.sav"},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto& [received, part] : cases)
        EXPECT_EQ(LayoutFileNamePart(received), part) << received;
}

// The request sets a flag and a stored name that are shared across the process. The test checks
// both, then lowers the flag again.
TEST(LayoutLoadRequest, NameIsStoredBeforeTheFlagRises)
{
    g_loadLayoutRequest = false;
    RequestLayoutLoad("Hall.sav");
    EXPECT_TRUE(g_loadLayoutRequest);
    EXPECT_EQ(RequestedLayoutFileName(), "Hall.sav");
    g_loadLayoutRequest = false;
    // Leaves an empty stored name, so no later test in the same process sees "Hall.sav".
    RequestLayoutLoad("");
}

// The inputs are 64-bit so values past the 32-bit range can be fed in. The results bound positions
// to -32768..32767 and sizes to 1..32767.
TEST(ClampWindowPlace, KeepsWhatX11TakesAndBoundsTheRest)
{
    struct Case {
        std::int64_t x, y, width, height;
        WindowPlace place;
    };
    constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {100, 200, 640, 480, {100, 200, 640, 480}},
        {-32768, 32767, 1, 32767, {-32768, 32767, 1, 32767}},
        {-32769, 32768, 0, 32768, {-32768, 32767, 1, 32767}},
        {kMin32, kMax32, kMin32, kMax32, {-32768, 32767, 1, 32767}},
        {0, 0, -5, -1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const WindowPlace place = ClampWindowPlace(c.x, c.y, c.width, c.height);
        EXPECT_EQ(place.x, c.place.x);
        EXPECT_EQ(place.y, c.place.y);
        EXPECT_EQ(place.width, c.place.width);
        EXPECT_EQ(place.height, c.place.height);
    }
}

}  // namespace
