// Room for connections: a newcomer beyond the capacity takes the place of the
// connection that has waited on its peer longest, never of one being served.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "remote/ConnectionSlots.h"

namespace {

// One end of a connection for the table, the other for looking at it.
struct Pair {
    Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
    ~Pair()
    {
        close(ends[0]);
        close(ends[1]);
    }
    int Served() const { return ends[1]; }
    // Whether the table has shut the connection down (its peer sees the end).
    bool ShutDown() const
    {
        char byte;
        return recv(ends[0], &byte, 1, MSG_DONTWAIT) == 0;
    }
    int ends[2];
};

TEST(ConnectionSlotsTest, ANewcomerTakesThePlaceOfTheConnectionWaitingLongest)
{
    ConnectionSlots slots(2);
    Pair oldest, older, newer, newest, refused;
    const auto first = slots.Admit(oldest.Served());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto second = slots.Admit(older.Served());
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(oldest.ShutDown());

    // Full: the connection that has waited longest goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto third = slots.Admit(newer.Served());
    ASSERT_TRUE(third);
    EXPECT_TRUE(oldest.ShutDown());
    EXPECT_FALSE(older.ShutDown());
    EXPECT_EQ(slots.Count(), 3u) << "until its thread releases it";
    slots.Release(oldest.Served());
    EXPECT_EQ(slots.Count(), 2u);

    // One being served is passed over, though it is older.
    second->Served();
    const auto fourth = slots.Admit(newest.Served());
    ASSERT_TRUE(fourth);
    EXPECT_FALSE(older.ShutDown());
    EXPECT_TRUE(newer.ShutDown());
    slots.Release(newer.Served());

    // Every connection being served: no room, the newcomer is refused.
    fourth->Served();
    EXPECT_FALSE(slots.Admit(refused.Served()));
    EXPECT_FALSE(older.ShutDown());
    EXPECT_FALSE(newest.ShutDown());

    slots.ShutDownAll();
    EXPECT_TRUE(older.ShutDown());
    EXPECT_TRUE(newest.ShutDown());
    slots.Release(older.Served());
    slots.Release(newest.Served());
    EXPECT_EQ(slots.Count(), 0u);
}

}  // namespace
