/*
 * Checks two fixed-size text helpers: CopyFixedText writes a string into a field of a given byte
 * size, and FixedFieldText reads such a field back. A copy keeps at most size minus one bytes,
 * drops any UTF-8 character that would not fit whole, and zeroes the rest of the field.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "wallapi/FixedText.h"

TEST(FixedText, CopiesAreBoundedAndNeverCutACharacter)
{
    struct Case {
        std::string text;
        std::size_t size;
        std::string stored;
    } cases[] = {
        {"abc", 10, "abc"},
        {"abcdef", 4, "abc"},
        {"", 4, ""},
        {"ab\xC3\xA9", 4, "ab"},  // a two-byte character one byte short
        {"ab\xC3\xA9", 5, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC"
         "b",
         4, "a"},                     // a three-byte character cut after two
        {"\xF0\x9F\x98\x80", 4, ""},  // a four-byte character in a field of three bytes
        {"\xF0\x9F\x98\x80z", 5, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        char field[16];
        // The 'x' fill marks bytes the copy must leave alone; the largest size here is 5, so
        // field[c.size] always lies inside the 16 bytes.
        std::memset(field, 'x', sizeof field);
        CopyFixedText(field, c.size, c.text);
        EXPECT_EQ(std::string(field), c.stored) << c.text << " in " << c.size;
        for (std::size_t i = c.stored.size(); i < c.size; ++i)
            EXPECT_EQ(field[i], '\0') << "zero-filled";
        EXPECT_EQ(field[c.size], 'x') << "nothing written past the field";
    }
}

TEST(FixedText, FieldsWithoutTerminatorAreReadToTheirEnd)
{
    const char serial[5] = {'K', 'S', 'V', '1', '2'};
    EXPECT_EQ(FixedFieldText(serial, sizeof serial), "KSV12");
    const char shorter[5] = {'A', 'B', '\0', 'C', 'D'};
    EXPECT_EQ(FixedFieldText(shorter, sizeof shorter), "AB");
    EXPECT_EQ(FixedFieldText(nullptr, 5), "");
}
