// Texts of layout files: bytes in the file, UTF-8 in the program.
#include <gtest/gtest.h>

#include <string>

#include "layouts/LayoutText.h"

// Each case shows the whole text falling back to Latin-1 when any byte breaks UTF-8:
// "\xC3\xA9\xFF" gives C3 83, C2 A9, C3 BF.
TEST(LayoutText, ReadsUtf8AsItIsAndAnythingElseAsLatin1)
{
    struct Case {
        const char* what;
        std::string bytes;
        // This is the most bytes the result may hold, counted after any Latin-1 text has grown
        // into UTF-8.
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"plain", "Hall A", 99, "Hall A"},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", 99, "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"Latin-1", "Caf\xE9", 99, "Caf\xC3\xA9"},
        {"one bad byte makes it Latin-1", "\xC3\xA9\xFF", 99, "\xC3\x83\xC2\xA9\xC3\xBF"},
        {"overlong form is not UTF-8", "\xC0\xAF", 99, "\xC3\x80\xC2\xAF"},
        {"surrogate is not UTF-8", "\xED\xA0\x80", 99, "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"cut to the limit", std::string(120, 'd'), 99, std::string(99, 'd')},
        {"a cut UTF-8 character is dropped", std::string(98, 'd') + "\xC3\xA9", 99, std::string(98, 'd')},
        {"Latin-1 grows, bounded without cutting", std::string(99, '\xE9'), 99,
         [] {
             std::string s;
             // Each of the 99 Latin-1 bytes becomes two UTF-8 bytes, so 49 characters (98 bytes)
             // fit under 99, and a 50th would reach 100.
             for (int i = 0; i < 49; ++i)
                 s += "\xC3\xA9";
             return s;
         }()},
        {"ends at a NUL", std::string("ab\0cd", 5), 99, "ab"},
        {"a Latin-1 letter at the end stays", "caf\xE9", 99, "caf\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFromFile(c.bytes, c.limit), c.expected) << c.what;
}

TEST(LayoutText, ACutBeforeTheReaderDropsAHalfCharacter)
{
    // The third argument marks the input as cut, so the trailing C3 lead byte is dropped rather
    // than read as Latin-1.
    EXPECT_EQ(TextFromFile("ab\xC3", 99, true), "ab");
    EXPECT_EQ(TextFromFile("ab\xC3", 99, false), "ab\xC3\x83");
}

TEST(LayoutText, LineValuesEndAtTheFirstLineEnd)
{
    EXPECT_EQ(TextForLine("Lobby"), "Lobby");
    EXPECT_EQ(TextForLine("Lobby\n[Window1]\nStreamID=3"), "Lobby");
    // A CR before the LF also ends the value.
    EXPECT_EQ(TextForLine("rtsp://cam\r\nx"), "rtsp://cam");
    EXPECT_EQ(TextForLine("\nrest"), "");
}
