/*
 * Runs BasicIniFile tests against files written into a fresh folder for each test. Files are
 * parsed from disk when the object is built or when Load is called. The tests cover key and
 * section syntax, merging and overriding, sorting, the typed getters, and what each getter leaves
 * in its output argument when a lookup fails.
 */
#include "util/BasicIniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using KsvUtil::BasicIniFile;
using Keys = std::vector<std::string>;

// Each test gets its own folder under /tmp, removed afterwards.
class BasicIniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ksvutil-ini-XXXXXX";
        // mkdtemp fills in the X's of the array in place. An ASSERT in SetUp ends the test before
        // its body runs.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // m_dir stays empty when SetUp failed, so nothing is removed then.
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }

    // The file name defaults to test.ini, so a second Write with no name overwrites the same file;
    // LoadAgainReplacesTheContents relies on this.
    std::string Write(const std::string& content, const std::string& name = "test.ini")
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        EXPECT_TRUE(out.good()) << path;
        return path;
    }

    Keys KeysOf(const BasicIniFile& ini, const std::string& section)
    {
        Keys keys;
        ini.GetKeys(section, keys);
        return keys;
    }

    std::string StringOf(const BasicIniFile& ini, const std::string& section, const std::string& key)
    {
        std::string value;
        // The "<missing>" default makes an absent key show up in the comparison, as well as in the
        // failed expectation.
        EXPECT_TRUE(ini.GetString(section, key, value, "<missing>")) << section << "/" << key;
        return value;
    }

    std::string m_dir;
};

TEST_F(BasicIniFileTest, LastOccurrenceOfAKeyWins)
{
    // " 3 " is trimmed, and the later line replaces it, which gives 4.
    const BasicIniFile ini(Write("[General]\nCount = 3 \nCount=4\n"));
    std::int32_t count = 0;
    EXPECT_TRUE(ini.GetInt("General", "Count", count, -1));
    EXPECT_EQ(count, 4);
}

TEST_F(BasicIniFileTest, KeyLines)
{
    const BasicIniFile ini(
        Write("[S]\n"
              "key=a=b\n"
              "=5\n"
              "x\n"
              "  spaced key \t=\t spaced value  \n"
              "Empty=\n"
              "[Broken=1\n"));
    // The text splits at the first '=' only. "x" has no '=' and is dropped. "[Broken=1" has no
    // closing bracket, so it is read as a key. Keys sort by byte: "" first, then 'E' (0x45), '['
    // (0x5B) and 'k' (0x6B).
    EXPECT_EQ(KeysOf(ini, "S"), (Keys{"", "Empty", "[Broken", "key", "spaced key"}));
    EXPECT_EQ(StringOf(ini, "S", "key"), "a=b");
    EXPECT_EQ(StringOf(ini, "S", ""), "5");
    EXPECT_EQ(StringOf(ini, "S", "spaced key"), "spaced value");
    EXPECT_EQ(StringOf(ini, "S", "Empty"), "");
    EXPECT_EQ(StringOf(ini, "S", "[Broken"), "1");
}

TEST_F(BasicIniFileTest, SectionLines)
{
    const BasicIniFile ini(
        Write("Orphan=1\n"
              "[ Test1 ]\n"
              "A=1\n"
              "[]\n"
              "Lost=1\n"
              "[Test1\n"
              "[Test1] ; note\n"
              "[ \t ]\n"
              "AlsoLost=1\n"
              "[Test2]\n"
              "B=2\n"));
    // "[ Test1 ]" is trimmed to Test1. "[]" and "[ \t ]" open a section with an empty name, so
    // Lost and AlsoLost land there rather than in Test1. Orphan comes before any section and
    // belongs to none.
    EXPECT_EQ(KeysOf(ini, "Test1"), (Keys{"A"}));
    EXPECT_EQ(KeysOf(ini, "Test2"), (Keys{"B"}));
    Keys keys{"stale"};
    // Names passed to lookups are not trimmed. A failed GetKeys also empties its output, so
    // "stale" goes.
    EXPECT_FALSE(ini.GetKeys(" Test1 ", keys));
    EXPECT_FALSE(ini.GetKeys("", keys));
    EXPECT_TRUE(keys.empty());
}

TEST_F(BasicIniFileTest, CommentsAndBlankLinesAreSkipped)
{
    // A line whose first non-blank character is ';' is a comment, and a line of only whitespace is
    // skipped.
    const BasicIniFile ini(Write("; x=1\n[S]\n; x=2\n   ;x=3\n\n \t \nx=4\n;x=5\n"));
    EXPECT_EQ(KeysOf(ini, "S"), (Keys{"x"}));
    EXPECT_EQ(StringOf(ini, "S", "x"), "4");
}

TEST_F(BasicIniFileTest, RepeatedSectionsMerge)
{
    // The second [Window1] adds to the first one, and its Width=200 replaces 100.
    const BasicIniFile ini(Write("[Window1]\nLeft=0\nWidth=100\n[Other]\nX=1\n[Window1]\nWidth=200\n"));
    EXPECT_EQ(KeysOf(ini, "Window1"), (Keys{"Left", "Width"}));
    EXPECT_EQ(StringOf(ini, "Window1", "Left"), "0");
    EXPECT_EQ(StringOf(ini, "Window1", "Width"), "200");
}

TEST_F(BasicIniFileTest, LineEndings)
{
    const std::string lf = "[General]\nWindowCount=1\n[Window1]\nName = Main wall \n\nLast=2";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    // The three variants are LF with no final line end, CRLF with no final line end, and CRLF with
    // one. The '\r' goes with the trimming, so "Name = Main wall \r" still reads "Main wall".
    for (const std::string& content : {lf, crlf, crlf + "\r\n"}) {
        const BasicIniFile ini(Write(content));
        EXPECT_EQ(KeysOf(ini, "General"), (Keys{"WindowCount"}));
        EXPECT_EQ(KeysOf(ini, "Window1"), (Keys{"Last", "Name"}));
        EXPECT_EQ(StringOf(ini, "Window1", "Name"), "Main wall");
        EXPECT_EQ(StringOf(ini, "Window1", "Last"), "2");  // the last line has no line end in two cases
    }
}

TEST_F(BasicIniFileTest, NamesAreCaseSensitiveAndKeysSortByByte)
{
    const BasicIniFile ini(Write("[General]\nb=1\nA=2\na=3\n"));
    // Byte order puts 'A' (0x41) before 'a' (0x61) before 'b'.
    EXPECT_EQ(KeysOf(ini, "General"), (Keys{"A", "a", "b"}));
    std::string value = "unchanged";
    // Section names are case sensitive as well. On a miss, GetString writes the default into
    // value.
    EXPECT_FALSE(ini.GetString("general", "a", value, "dflt"));
    EXPECT_EQ(value, "dflt");
    EXPECT_FALSE(ini.GetString("General", "B", value, "dflt2"));
    EXPECT_EQ(value, "dflt2");
}

TEST_F(BasicIniFileTest, GetInt)
{
    const BasicIniFile ini(Write("[S]\nEmpty=\nHex=abc\nFraction=1.5\nNeg=-17\nBig=2147483648\nAllBits=ffffffff\n"));
    struct Case {
        std::string key;
        bool found;
        std::int32_t expected;
    };
    // GetInt reads hexadecimal without a prefix: "abc" is 10*256 + 11*16 + 12 = 2748, and
    // "ffffffff" wraps to -1. An empty value reads as 0 and counts as found. "2147483648" is out
    // of range and fails. Every failure writes the default 99.
    const Case cases[] = {
        {"Empty", true, 0}, {"Hex", true, 2748},   {"Fraction", false, 99}, {"Neg", true, -17},
        {"Big", false, 99}, {"AllBits", true, -1}, {"Missing", false, 99},
    };
    for (const Case& c : cases) {
        std::int32_t value = 12345;
        EXPECT_EQ(ini.GetInt("S", c.key, value, 99), c.found) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }
    std::int32_t value = 12345;
    EXPECT_FALSE(ini.GetInt("NoSection", "Neg", value, 7));
    EXPECT_EQ(value, 7);
}

TEST_F(BasicIniFileTest, GetUIntWritesOnlyOnSuccess)
{
    const BasicIniFile ini(Write("[S]\nColor=0xFF00FF\nMinusOne=-1\nBad=1.5\n"));
    struct Case {
        std::string key;
        bool found;
        std::uint32_t expected;
    };
    // Unlike GetInt, GetUInt leaves the caller's 777 in place on failure. "-1" is accepted and
    // wraps to 0xFFFFFFFF.
    const Case cases[] = {
        {"Color", true, 0xFF00FFu},
        {"MinusOne", true, 0xFFFFFFFFu},
        {"Bad", false, 777u},  // caller's value kept, default not used
        {"Missing", false, 777u},
    };
    for (const Case& c : cases) {
        std::uint32_t value = 777u;
        EXPECT_EQ(ini.GetUInt("S", c.key, value, 5u), c.found) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }
}

TEST_F(BasicIniFileTest, GetBool)
{
    const BasicIniFile ini(
        Write("[S]\nYes=Yes\nOne=1\nTrue=TRUE\nNo=no\nZero=0\nFalse=False\n"
              "Two=2\nEmpty=\nOn=on\nSpacedOne= 1 \n"));
    struct Case {
        std::string key;
        bool found;
        bool expectedWithDefaultFalse;
        bool expectedWithDefaultTrue;
    };
    // Only yes, true and 1 map to true, and only no, false and 0 map to false, matched without
    // regard to case and after trimming. "on" is not one of them.
    const Case cases[] = {
        {"Yes", true, true, true},
        {"One", true, true, true},
        {"True", true, true, true},
        {"SpacedOne", true, true, true},
        {"No", true, false, false},
        {"Zero", true, false, false},
        {"False", true, false, false},
        // Unrecognised words give the default but still count as found.
        {"Two", true, false, true},
        {"Empty", true, false, true},
        {"On", true, false, true},
        {"Missing", false, false, true},
    };
    for (const Case& c : cases) {
        bool value = true;
        // Each key is read once with each default, which separates values that came from the file
        // from values that came from the default.
        EXPECT_EQ(ini.GetBool("S", c.key, value, false), c.found) << c.key;
        EXPECT_EQ(value, c.expectedWithDefaultFalse) << c.key;
        value = false;
        EXPECT_EQ(ini.GetBool("S", c.key, value, true), c.found) << c.key;
        EXPECT_EQ(value, c.expectedWithDefaultTrue) << c.key;
    }
}

TEST_F(BasicIniFileTest, UnreadablePathGivesAnEmptyReader)
{
    // The three paths are a missing file, a folder, and an empty path; each loads nothing.
    for (const std::string& path : {m_dir + "/missing.ini", m_dir, std::string()}) {
        BasicIniFile ini(path);
        EXPECT_FALSE(ini.Load()) << path;
        Keys keys{"stale"};
        EXPECT_FALSE(ini.GetKeys("General", keys)) << path;
        EXPECT_TRUE(keys.empty());
    }
}

TEST_F(BasicIniFileTest, EmptyFileLoads)
{
    // An empty file counts as loaded but has no sections, not even one with an empty name.
    BasicIniFile ini(Write(""));
    EXPECT_TRUE(ini.Load());
    Keys keys;
    EXPECT_FALSE(ini.GetKeys("", keys));
}

TEST_F(BasicIniFileTest, LoadAgainReplacesTheContents)
{
    const std::string path = Write("[Old]\nA=1\n[Kept]\nB=1\nC=1\n");
    BasicIniFile ini(path);
    // The file is rewritten after construction, so Load must read it again and drop [Old] and the
    // removed key C.
    Write("[Kept]\nB=2\n");
    EXPECT_TRUE(ini.Load());
    EXPECT_EQ(KeysOf(ini, "Kept"), (Keys{"B"}));
    EXPECT_EQ(StringOf(ini, "Kept", "B"), "2");
    Keys keys;
    EXPECT_FALSE(ini.GetKeys("Old", keys));

    // A Load that fails also clears what the earlier load held.
    std::filesystem::remove(path);
    EXPECT_FALSE(ini.Load());
    EXPECT_FALSE(ini.GetKeys("Kept", keys));
}

TEST_F(BasicIniFileTest, LongLinesAreReadWhole)
{
    // The key is 70000 bytes and the value 1 MiB. After must still be found, which shows the long
    // line was read in full and not split into pieces.
    const std::string longValue(1 << 20, 'v');
    const std::string longKey(70000, 'k');
    const BasicIniFile ini(Write("[S]\n" + longKey + "=" + longValue + "\nAfter=1\n"));
    EXPECT_EQ(StringOf(ini, "S", longKey), longValue);
    EXPECT_EQ(StringOf(ini, "S", "After"), "1");
}

}  // namespace

TEST_F(BasicIniFileTest, SectionsAreListedOnceInByteOrder)
{
    // " General " is trimmed, "[]" is not listed, and Window2 appears once. Byte order gives
    // "General" < "Window10" ('1' < '2') < "Window2" < "window1" ('W' < 'w').
    const BasicIniFile ini(Write("[Window2]\na=1\n[ General ]\n[]\nx=1\n[Window10]\n[Window2]\nb=2\n[window1]\n"));
    Keys sections = {"stale"};
    ini.GetSections(sections);
    EXPECT_EQ(sections, (Keys{"General", "Window10", "Window2", "window1"}));
    // A reader of a missing file replaces "stale" with an empty list.
    const BasicIniFile missing(m_dir + "/missing.ini");
    missing.GetSections(sections);
    EXPECT_TRUE(sections.empty());
}
