// The listeners as start-up starts them: what a remote client changes reaches
// the main window's panels.
#include <gtest/gtest.h>
#include <wx/listbox.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tsFrame.h"
#include "tests/gui/ControlsByName.h"
#include "tests/gui/MainWindowFixture.h"
#include "tests/support/LoopbackPort.h"

namespace {

namespace fs = std::filesystem;

// A delete request for one file name (op 3, then the name in 100 bytes), sent
// whole; true once the program has closed the connection.
bool SendDelete(int port, const std::string& fileName)
{
    std::vector<char> request(4 + 100, 0);
    request[0] = 3;
    fileName.copy(request.data() + 4, 100);
    const int fd = ConnectLoopback(port, 15);
    if (fd < 0)
        return false;
    const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    shutdown(fd, SHUT_WR);
    char buffer[256];
    ssize_t got = 0;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    }
    close(fd);
    return sent && got == 0;
}

class ListenerThreadsTest : public MainWindowTest {
protected:
    EnvironmentGuard m_guard;
    LoopbackPort m_port;
};

TEST_F(ListenerThreadsTest, ARemoteDeleteRefillsTheDeletePanelsList)
{
    ASSERT_NE(m_port.Port(), 0);
    m_guard.Set("PANOPLY_SERVER_PORT", std::to_string(m_port.Port()));
    Options options;
    options.prepare = [this](const std::string&) { WriteLayouts(DataDir("Layouts"), {{"a", {0}}, {"b", {1}}}); };
    ASSERT_TRUE(Start(options));
    Click("ID_DEL");
    ASSERT_EQ(ListEntries("ID_DEL_LISTBOX"), (std::vector<std::string>{"a", "b"}));

    ASSERT_TRUE(SendDelete(m_port.Port(), "b.sav"));
    EXPECT_FALSE(fs::exists(DataDir("Layouts/b.sav")));
    EXPECT_TRUE(PumpUntil([] { return ListEntries("ID_DEL_LISTBOX") == std::vector<std::string>{"a"}; }));
}

}  // namespace
