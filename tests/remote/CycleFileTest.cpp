// The cycle file's rules: the entry fields, the protocol words, the order of
// the sections and the period and delay numbers.
#include "remote/CycleFile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/tsFrame.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::uint32_t Ip(const char* dotted) { return inet_addr(dotted); }

TEST(CycleFile, ProtocolWordsAreTrimmedMatchedWithoutCaseAndOred)
{
    struct Case {
        const char* text;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"rtsp / Tcp", 0x60},
        {"RTP/XYZ", 0x1},
        {"RTP", 0x1},
        {"udp/multicast/UNICAST", 0x2 | 0x4 | 0x10},
        {"HTTP/https", 0x300},  // HTTPS is its own word, not HTTP
        {"\tTCP\r", 0x40},
        {"RTP//RTP/", 0x1},  // empty pieces and a repeated word add nothing
        {"", 0},
        {"/", 0},
        {"RTP TCP", 0},  // one piece, no word
        {"R T P", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tsFrame::ParseCameraProtocol(c.text), c.flags) << '"' << c.text << '"';
}

TEST(CycleFile, AnEntryHasSevenFieldsConvertedAsTheFileWritesThem)
{
    CycleEntry entry;
    ASSERT_TRUE(ParseCycleEntry(" 3 | 192.168.1.20 | 554 | 0x24 | rtsp / Tcp | 2 | 0xa ", entry));
    EXPECT_EQ(entry.input, 3);
    EXPECT_EQ(entry.ip, Ip("192.168.1.20"));
    EXPECT_EQ(entry.port, 554);
    EXPECT_EQ(entry.cameraType, 36);
    EXPECT_EQ(entry.protocol, 0x60u);
    EXPECT_EQ(entry.decoder, 2);
    EXPECT_EQ(entry.channel, 10);

    // A hex letter alone makes a field hexadecimal; an empty number is 0.
    ASSERT_TRUE(ParseCycleEntry("1e|10.0.0.1||c|RTP|| ", entry));
    EXPECT_EQ(entry.input, 30);
    EXPECT_EQ(entry.port, 0);
    EXPECT_EQ(entry.cameraType, 12);
    EXPECT_EQ(entry.channel, 0);
}

TEST(CycleFile, EntriesThatAreNotSevenFieldsOrWhoseNumbersDoNotParseAreLeftOut)
{
    const char* const refused[] = {
        "3|0.0.0.0|0|0|RTP|0",      // six fields
        "3|0.0.0.0|0|0|RTP|0|0|0",  // eight
        "3|0.0.0.0|0|0|RTP|0|",     // the split keeps no empty last field
        "",
        "3x|0.0.0.0|0|0|RTP|0|0",  // not a number
        "3|0.0.0.0|80g|0|RTP|0|0",
        "3|0.0.0.0|0|1.5|RTP|0|0",
        "3|0.0.0.0|0|0|RTP|5-|0",
        "3|0.0.0.0|0|0|RTP|0|-ff",
        "4294967296|0.0.0.0|0|0|RTP|0|0",  // outside 32 bits
    };
    for (const char* value : refused) {
        CycleEntry entry;
        entry.input = 77;
        EXPECT_FALSE(ParseCycleEntry(value, entry)) << '"' << value << '"';
        EXPECT_EQ(entry.input, 77) << "a refused entry changes nothing: \"" << value << '"';
    }
    // An unknown protocol word is no error: it adds no flag.
    CycleEntry entry;
    EXPECT_TRUE(ParseCycleEntry("-1|0.0.0.0|0|0|XYZ|0|0", entry));
    EXPECT_EQ(entry.input, -1);
    EXPECT_EQ(entry.protocol, 0u);
}

TEST(CycleFile, AnEmptyOrUnparsableAddressMeansNoCamera)
{
    struct Case {
        const char* text;
        std::uint32_t ip;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"camera.local", 0},
        {"1.2.3.4.5", 0},
        {"300.1.1.1", 0},
        {"0.0.0.0", 0},
        {" 10.0.2.31 ", Ip("10.0.2.31")},
        {"255.255.255.255", 0xFFFFFFFFu},  // a real address, not a failure
        {"10.1", Ip("10.0.0.1")},          // the short forms stay readable
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCycleAddress(c.text), c.ip) << '"' << c.text << '"';
    EXPECT_EQ(ParseCycleAddress(std::string("1.2.3.4\0junk", 12)), 0u);
}

TEST(CycleFile, PeriodAndDelayInMillisecondsClampedToThirtyTwoBits)
{
    struct Case {
        std::int32_t seconds;
        std::int32_t period;
        std::int32_t delay;
    };
    const Case cases[] = {
        {0, 100, 0},           {-1, 100, 0},    {-kMax - 1, 100, 0},
        {1, 1000, 1000},       {2, 2000, 2000}, {2147483, 2147483000, 2147483000},
        {2147484, kMax, kMax},  // would be 2147484000
        {kMax, kMax, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CyclePeriodMs(c.seconds), c.period) << c.seconds;
        EXPECT_EQ(CycleDelayMs(c.seconds), c.delay) << c.seconds;
    }
}

TEST(CycleFile, SectionsRunInTurnFromTest1)
{
    std::string names;
    std::int32_t section = 0;
    for (int tick = 0; tick < 7; ++tick) {
        section = NextCycleSection(section, 3);
        names += CycleSectionName(section) + " ";
    }
    EXPECT_EQ(names, "Test1 Test2 Test3 Test1 Test2 Test3 Test1 ");

    // With no count, or none that makes sense, Test1 runs every time.
    for (std::int32_t count : {0, -4}) {
        EXPECT_EQ(NextCycleSection(0, count), 1);
        EXPECT_EQ(NextCycleSection(1, count), 1);
    }
    // A count that shrank under the section run last starts again.
    EXPECT_EQ(NextCycleSection(5, 2), 1);
    EXPECT_EQ(NextCycleSection(kMax - 1, kMax), kMax);
    EXPECT_EQ(NextCycleSection(kMax, kMax), 1);
    EXPECT_EQ(CycleSectionName(12), "Test12");
}

TEST(CycleFile, TheFileLiesBesideTheExecutable)
{
    EXPECT_EQ(CycleFileBeside("/opt/panoply/bin/panoply-manager"), "/opt/panoply/bin/Cycling/Tests.ini");
    EXPECT_EQ(CycleFileBeside("/panoply-manager"), "/Cycling/Tests.ini");
    EXPECT_EQ(CycleFileBeside("panoply-manager"), "Cycling/Tests.ini");
}

TEST(CycleFile, TheMissingFileQuestionNamesThePathWithinItsBuffer)
{
    EXPECT_EQ(CycleFileMissingText("/opt/bin/Cycling/Tests.ini"),
              "File Not found:/opt/bin/Cycling/Tests.ini Try Again?");
    // A long path is cut at 511 bytes, never inside a character.
    const std::string lead = "File Not found:";
    std::string path = "/" + std::string(510 - lead.size(), 'a') + "\xC3\xA9" + "/Tests.ini";
    const std::string text = CycleFileMissingText(path);
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text, lead + path.substr(0, 511 - lead.size()));
    path = "/" + std::string(509 - lead.size(), 'a') + "\xC3\xA9" + "/Tests.ini";  // é at 510..511
    EXPECT_EQ(CycleFileMissingText(path).size(), 510u);
}

}  // namespace
