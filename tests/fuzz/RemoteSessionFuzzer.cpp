// Fuzzes a remote-control connection: the input is what a client sends, served
// over a socket pair against a host that hands nothing over. A name that
// reaches the host, or a file the session writes, must stay in the Layouts
// folder.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "remote/RemoteSession.h"
#include "remote/RemoteSockets.h"

namespace fs = std::filesystem;

namespace {

// Aborts on a name that could leave the Layouts folder: one holding a slash, backslash or colon,
// "." or "..", or one longer than 99 bytes.
void CheckFileName(const std::string& name)
{
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == ".." || name.size() > 99)
        std::abort();
}

// Every command succeeds without acting, except that LoadLayout checks the name it gets,
// ListWindows reports two empty records, and Snapshot writes a file in the Layouts folder.
class QuietHost : public RemoteHost {
public:
    explicit QuietHost(std::string dir) : m_dir(std::move(dir)) {}
    bool Stopping() override { return false; }
    std::string LayoutsDir() override { return m_dir; }
    // The comma operator runs the check, which aborts on a bad name, then yields true.
    bool LoadLayout(const std::string& name) override { return CheckFileName(name), true; }
    bool CloseAllWindows() override { return true; }
    bool OpenWindow(const RemoteWindowRecord&) override { return true; }
    bool CloseWindow(std::int32_t) override { return true; }
    bool ListWindows(std::vector<RemoteWindowRecord>& windows) override
    {
        windows.assign(2, RemoteWindowRecord{});
        return true;
    }
    bool MoveWindow(const RemoteMoveRecord&) override { return true; }
    bool Snapshot(std::int32_t, const std::function<void(const std::string&)>& send) override
    {
        // The snapshot lands inside Layouts, so the scan after the session sees it; having no
        // ".sav" ending, its whole name is checked.
        const std::string path = m_dir + "/image.jpg";
        std::ofstream(path) << "jpeg";
        send(path);
        return true;
    }
    void LayoutsDeleted() override {}
    RemoteSystemInfo SystemInfo() override
    {
        RemoteSystemInfo info;
        info.inputStates = {0, 3};
        info.outputs = {{0, 0, 1, 1}};
        return info;
    }
    RemoteCaptureInfo CaptureInfo(std::int32_t) override { return RemoteCaptureInfo{}; }

private:
    std::string m_dir;
};

// <tmp>/remote-fuzz-<pid>/Layouts: the folder above must hold nothing else.
const fs::path& Root()
{
    // The process id keeps parallel fuzzing processes in separate folders; the path is built once.
    static const fs::path root = fs::temp_directory_path() / ("remote-fuzz-" + std::to_string(getpid()));
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path layouts = Root() / "Layouts";
    fs::create_directories(layouts);
    // Each input starts with one layout, "a.sav", so commands that list, load or delete layouts
    // find a file.
    std::ofstream(layouts / "a.sav") << "0 0 0 1 1 0 0 0 0";

    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        std::abort();
    QuietHost host(layouts.string());
    // The server serves pair[1] while the writer sends the input and shuts down its write half, so
    // the session meets end of input.
    std::thread server([&] {
        ServeConnection(pair[1], host);
        close(pair[1]);
    });
    std::thread writer([&] {
        SendAll(pair[0], data, size);
        shutdown(pair[0], SHUT_WR);
    });
    char buffer[8192];
    // Drains the replies so the server never blocks on a full socket; the loop ends when the
    // server closes its end.
    while (read(pair[0], buffer, sizeof buffer) > 0) {
    }
    writer.join();
    server.join();
    close(pair[0]);

    // Anything beside Layouts under the root was written outside the folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(Root()))
        if (entry.path().filename() != "Layouts")
            std::abort();
    for (const fs::directory_entry& entry : fs::directory_iterator(layouts)) {
        // A non-empty directory inside Layouts means a write went deeper.
        if (entry.is_directory() && !fs::is_empty(entry.path()))
            std::abort();
        // A layout file is its name (at most 99 bytes) with ".sav" after it.
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0)
            name.resize(name.size() - 4);
        CheckFileName(name);
    }
    // Removing Layouts makes the next input start again from the single seed file.
    fs::remove_all(layouts);
    return 0;
}
