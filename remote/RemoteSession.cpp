#include "RemoteSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "RemoteSockets.h"
#include "layouts/LayoutNames.h"

namespace fs = std::filesystem;

namespace {

// Names being uploaded right now: a second client uploading the same new name
// is told that it exists, although the first one's file may not be there yet.
std::mutex g_uploadLock;
std::set<std::string> g_uploading;

class UploadReservation {
public:
    UploadReservation() = default;
    UploadReservation(const UploadReservation&) = delete;
    UploadReservation& operator=(const UploadReservation&) = delete;
    ~UploadReservation()
    {
        if (m_held) {
            std::lock_guard<std::mutex> guard(g_uploadLock);
            g_uploading.erase(m_path);
        }
    }
    // false when the file exists or another client is uploading it.
    bool Take(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(g_uploadLock);
        std::error_code error;
        if (g_uploading.count(path) || fs::exists(fs::symlink_status(path, error)))
            return false;
        g_uploading.insert(path);
        m_path = path;
        m_held = true;
        return true;
    }

private:
    std::string m_path;
    bool m_held = false;
};

void Send(int socket, const Bytes& bytes)
{
    if (!bytes.empty())
        SendAll(socket, bytes.data(), bytes.size());
}

void SendInt32(int socket, std::int32_t value)
{
    Bytes bytes;
    PutInt32(bytes, value);
    Send(socket, bytes);
}

bool ReceiveInt32(int socket, std::int32_t& value)
{
    unsigned char bytes[4];
    if (ReceiveAll(socket, bytes, sizeof bytes) != sizeof bytes)
        return false;
    value = GetInt32(bytes);
    return true;
}

// A received name's file name, or false when the read failed.
bool ReceiveFileName(int socket, std::string& fileName)
{
    unsigned char field[kNameFieldSize];
    if (ReceiveAll(socket, field, sizeof field) != sizeof field)
        return false;
    fileName = ReceivedFileName(NameFromField(field));
    return true;
}

std::string InFolder(const std::string& folder, const std::string& fileName)
{
    return (fs::path(folder) / fileName).string();
}

void ListLayouts(int socket, RemoteHost& host)
{
    Bytes out;
    // In the order of the panels' lists.
    for (const std::string& name : ListLayoutNamesInFolder(host.LayoutsDir()))
        PutLayoutEntry(out, name);
    Send(socket, out);
}

void LoadLayouts(int socket, RemoteHost& host)
{
    std::string fileName;
    while (ReceiveFileName(socket, fileName)) {
        if (!host.LoadLayout(fileName))
            return;
        SendInt32(socket, 1);
    }
}

void DeleteLayouts(int socket, RemoteHost& host)
{
    std::string fileName;
    while (ReceiveFileName(socket, fileName)) {
        // An empty name would be the folder itself; only files go.
        if (!fileName.empty()) {
            std::error_code error;
            const fs::path path = InFolder(host.LayoutsDir(), fileName);
            if (!fs::is_directory(fs::symlink_status(path, error)))
                fs::remove(path, error);
        }
        host.LayoutsDeleted();
    }
}

void AppendText(const std::string& path, const std::string& text)
{
    if (std::FILE* file = std::fopen(path.c_str(), "a")) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
}

void UploadLayout(int socket, RemoteHost& host)
{
    std::string fileName;
    UploadReservation reservation;
    for (;;) {
        if (!ReceiveFileName(socket, fileName))
            return;
        // An empty name would make the file ".sav" of no name; it is refused as existing.
        if (!fileName.empty() && reservation.Take(InFolder(host.LayoutsDir(), fileName + ".sav")))
            break;
        SendInt32(socket, 0);
    }
    SendInt32(socket, 1);
    const std::string path = InFolder(host.LayoutsDir(), fileName + ".sav");
    std::uint64_t written = 0;
    std::int32_t value;
    for (std::uint64_t position = 0; ReceiveInt32(socket, value); ++position) {
        if (written >= kMaxUploadBytes)
            continue;
        const std::string text = UploadValueText(value, position);
        AppendText(path, text);
        written += text.size();
    }
}

void SystemInfo(int socket, RemoteHost& host) { Send(socket, EncodeSystemInfo(host.SystemInfo())); }

void CloseAll(int socket, RemoteHost& host)
{
    if (host.CloseAllWindows())
        SendInt32(socket, 1);
}

void ListWindows(int socket, RemoteHost& host)
{
    std::vector<RemoteWindowRecord> windows;
    if (!host.ListWindows(windows))
        return;
    Bytes out;
    for (const RemoteWindowRecord& record : windows)
        PutWindowRecord(out, record);
    Send(socket, out);
}

void OpenWindows(int socket, RemoteHost& host)
{
    unsigned char bytes[kWindowRecordSize];
    while (ReceiveAll(socket, bytes, sizeof bytes) == sizeof bytes) {
        if (!host.OpenWindow(GetWindowRecord(bytes)))
            return;
        SendInt32(socket, 1);
    }
}

bool CloseWindow(int socket, RemoteHost& host)
{
    std::int32_t windowId;
    if (!ReceiveInt32(socket, windowId) || !host.CloseWindow(windowId))
        return false;
    SendInt32(socket, 1);
    return true;
}

void MoveWindows(int socket, RemoteHost& host)
{
    unsigned char bytes[kMoveRecordSize];
    while (ReceiveAll(socket, bytes, sizeof bytes) == sizeof bytes)
        if (!host.MoveWindow(GetMoveRecord(bytes)))
            return;
}

// The file in blocks of 4096 bytes, the last one filled up with zeros.
void SendFileBlocks(int socket, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    unsigned char block[kSnapshotBlockSize];
    for (;;) {
        std::fill(block, block + sizeof block, 0);
        const std::size_t got = std::fread(block, 1, sizeof block, file);
        if (got == 0)
            break;
        SendAll(socket, block, sizeof block);
        if (got < sizeof block)
            break;
    }
    std::fclose(file);
}

void Capture(int socket, RemoteHost& host)
{
    std::int32_t input;
    if (!ReceiveInt32(socket, input))
        return;
    Bytes info;
    PutCaptureInfo(info, host.CaptureInfo(input));
    Send(socket, info);
    host.Snapshot(input, [socket](const std::string& path) {
        SendFileBlocks(socket, path);
        std::error_code error;
        fs::remove(path, error);
    });
}

}  // namespace

void ServeConnection(int socket, RemoteHost& host)
{
    for (;;) {
        std::int32_t opcode;
        if (!ReceiveInt32(socket, opcode) || host.Stopping())
            return;
        switch (opcode) {
        case OP_LIST_LAYOUTS: return ListLayouts(socket, host);
        case OP_LOAD_LAYOUTS: return LoadLayouts(socket, host);
        case OP_DELETE_LAYOUTS: return DeleteLayouts(socket, host);
        case OP_SYSTEM_INFO: return SystemInfo(socket, host);
        case OP_UPLOAD_LAYOUT: return UploadLayout(socket, host);
        case OP_CLOSE_ALL_WINDOWS: return CloseAll(socket, host);
        case OP_LIST_WINDOWS: return ListWindows(socket, host);
        case OP_OPEN_WINDOWS: return OpenWindows(socket, host);
        case OP_CLOSE_WINDOW:
            if (!CloseWindow(socket, host))
                return;
            break;
        case OP_MOVE_WINDOWS: return MoveWindows(socket, host);
        case OP_CAPTURE: return Capture(socket, host);
        default: break;  // ignored: the next opcode follows
        }
    }
}
