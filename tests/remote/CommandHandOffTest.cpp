// The open request's record through the hand-off: what a client stores is
// what the GUI thread takes, field for field, in the globals the command
// timer polls.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "remote/CommandHandOff.h"

namespace {

std::vector<std::int32_t> Fields(const RemoteWindowRecord& r)
{
    return {r.input, r.x, r.y, r.width, r.height, r.frameRate, r.prescaleWidth, r.prescaleHeight, r.windowId};
}

TEST(CommandHandOffTest, AnOpenRequestIsTakenAsItWasStored)
{
    // Every field its own value, so that two swapped fields show; negative
    // places and the toolkit's id -1 pass unchanged.
    const std::vector<RemoteWindowRecord> records = {
        {3, 120, 80, 400, 300, 25, 320, 240, 6001},
        {0, -1920, -40, 1, 2, 0, 0, 0, -1},
    };
    for (const RemoteWindowRecord& stored : records) {
        {
            std::lock_guard<std::mutex> guard(HandOffLock());
            StoreOpenWindowRequest(stored);
        }
        EXPECT_EQ(Fields(TakeOpenWindowRequest()), Fields(stored));
        EXPECT_EQ((std::vector<std::int32_t>{g_openInput, g_openX, g_openY, g_openWidth, g_openHeight, g_openFrameRate,
                                             g_openPrescaleWidth, g_openPrescaleHeight, g_openWindowId}),
                  Fields(stored));
    }
}

}  // namespace
