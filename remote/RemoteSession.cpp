#include "RemoteSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "RemoteConnection.h"
#include "layouts/LayoutNames.h"
#include "platform/ReplacingFile.h"

namespace fs = std::filesystem;

namespace {

// Upload values are written in pieces of this size.
constexpr std::size_t kUploadWriteBytes = 64 * 1024;

// Names being uploaded right now: a second client uploading the same new name
// is told that it exists, although the first one's file is not there until
// its upload has ended.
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

// How a field is read: as the start of a request (or of the next record of a
// repeated one), or as the rest of the request begun.
enum class Part { Start, Rest };

bool Receive(RemoteConnection& connection, void* buffer, std::size_t n, Part part)
{
    return part == Part::Start ? connection.ReceiveStart(buffer, n) : connection.ReceiveRest(buffer, n);
}

void Send(RemoteConnection& connection, const Bytes& bytes)
{
    if (!bytes.empty())
        connection.Send(bytes.data(), bytes.size());
}

void SendInt32(RemoteConnection& connection, std::int32_t value)
{
    Bytes bytes;
    PutInt32(bytes, value);
    Send(connection, bytes);
}

bool ReceiveInt32(RemoteConnection& connection, std::int32_t& value, Part part)
{
    unsigned char bytes[4];
    if (!Receive(connection, bytes, sizeof bytes, part))
        return false;
    value = GetInt32(bytes);
    return true;
}

// A received name's file name, or false when the read failed.
bool ReceiveFileName(RemoteConnection& connection, std::string& fileName, Part part)
{
    unsigned char field[kNameFieldSize];
    if (!Receive(connection, field, sizeof field, part))
        return false;
    fileName = ReceivedFileName(NameFromField(field));
    return true;
}

// The parts of the records of a repeated request: the first follows its
// opcode, each further one begins anew (the client may pause between them).
class RecordParts {
public:
    Part Next()
    {
        const Part part = m_first ? Part::Rest : Part::Start;
        m_first = false;
        return part;
    }

private:
    bool m_first = true;
};

std::string InFolder(const std::string& folder, const std::string& fileName)
{
    return (fs::path(folder) / fileName).string();
}

void ListLayouts(RemoteConnection& connection, RemoteHost& host)
{
    Bytes out;
    // In the order of the panels' lists.
    for (const std::string& name : ListLayoutNamesInFolder(host.LayoutsDir()))
        PutLayoutEntry(out, name);
    Send(connection, out);
}

void LoadLayouts(RemoteConnection& connection, RemoteHost& host)
{
    RecordParts parts;
    std::string fileName;
    while (ReceiveFileName(connection, fileName, parts.Next())) {
        if (!host.LoadLayout(fileName))
            return;
        SendInt32(connection, 1);
    }
}

void DeleteLayouts(RemoteConnection& connection, RemoteHost& host)
{
    RecordParts parts;
    std::string fileName;
    while (ReceiveFileName(connection, fileName, parts.Next())) {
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

void UploadLayout(RemoteConnection& connection, RemoteHost& host)
{
    std::string fileName;
    UploadReservation reservation;
    for (Part part = Part::Rest;; part = Part::Start) {
        if (!ReceiveFileName(connection, fileName, part))
            return;
        // An empty name would make the file ".sav" of no name; it is refused as existing.
        if (!fileName.empty() && reservation.Take(InFolder(host.LayoutsDir(), fileName + ".sav")))
            break;
        SendInt32(connection, 0);
    }
    SendInt32(connection, 1);
    // The values go to a temporary file that the listings do not show; it
    // becomes the layout when the upload ends with every value written. A value
    // that cannot be written (a full disk, a file-size limit, a folder that
    // cannot be written) drops the upload; the rest of the values are still read.
    const std::string path = InFolder(host.LayoutsDir(), fileName + ".sav");
    std::optional<ReplacingFile> file;
    std::string pending;
    std::uint64_t written = 0;
    std::int32_t value;
    for (std::uint64_t position = 0; ReceiveInt32(connection, value, Part::Start); ++position) {
        if (written >= kMaxUploadBytes)
            continue;
        if (!file)
            file.emplace(path);
        const std::string text = UploadValueText(value, position);
        pending += text;
        written += text.size();
        if (pending.size() >= kUploadWriteBytes) {
            file->Write(pending);
            pending.clear();
        }
    }
    // A file that appeared under the name meanwhile (the operator's save) is kept.
    if (file && file->Write(pending))
        file->CommitNew();
}

void SystemInfo(RemoteConnection& connection, RemoteHost& host)
{
    Send(connection, EncodeSystemInfo(host.SystemInfo()));
}

void CloseAll(RemoteConnection& connection, RemoteHost& host)
{
    if (host.CloseAllWindows())
        SendInt32(connection, 1);
}

void ListWindows(RemoteConnection& connection, RemoteHost& host)
{
    std::vector<RemoteWindowRecord> windows;
    if (!host.ListWindows(windows))
        return;
    Bytes out;
    for (const RemoteWindowRecord& record : windows)
        PutWindowRecord(out, record);
    Send(connection, out);
}

void OpenWindows(RemoteConnection& connection, RemoteHost& host)
{
    RecordParts parts;
    unsigned char bytes[kWindowRecordSize];
    while (Receive(connection, bytes, sizeof bytes, parts.Next())) {
        if (!host.OpenWindow(GetWindowRecord(bytes)))
            return;
        SendInt32(connection, 1);
    }
}

bool CloseWindow(RemoteConnection& connection, RemoteHost& host)
{
    std::int32_t windowId;
    if (!ReceiveInt32(connection, windowId, Part::Rest) || !host.CloseWindow(windowId))
        return false;
    SendInt32(connection, 1);
    return true;
}

void MoveWindows(RemoteConnection& connection, RemoteHost& host)
{
    RecordParts parts;
    unsigned char bytes[kMoveRecordSize];
    while (Receive(connection, bytes, sizeof bytes, parts.Next()))
        if (!host.MoveWindow(GetMoveRecord(bytes)))
            return;
}

// The file in blocks of 4096 bytes, the last one filled up with zeros.
Bytes FileBlocks(const std::string& path)
{
    Bytes blocks;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return blocks;
    for (;;) {
        const std::size_t at = blocks.size();
        blocks.resize(at + kSnapshotBlockSize, 0);
        const std::size_t got = std::fread(blocks.data() + at, 1, kSnapshotBlockSize, file);
        if (got == 0) {
            blocks.resize(at);
            break;
        }
        if (got < kSnapshotBlockSize)
            break;
    }
    std::fclose(file);
    return blocks;
}

void Capture(RemoteConnection& connection, RemoteHost& host)
{
    std::int32_t input;
    if (!ReceiveInt32(connection, input, Part::Rest))
        return;
    Bytes info;
    PutCaptureInfo(info, host.CaptureInfo(input));
    Send(connection, info);
    // The file is read while it is this client's; its bytes are sent after
    // the snapshot's turn is given back, so that a peer slow to read them
    // keeps no other client from its snapshot.
    Bytes image;
    host.Snapshot(input, [&image](const std::string& path) {
        image = FileBlocks(path);
        std::error_code error;
        fs::remove(path, error);
    });
    Send(connection, image);
}

}  // namespace

void ServeConnection(int socket, RemoteHost& host, const RemoteDeadlines& deadlines, ConnectionActivity* activity)
{
    RemoteConnection connection(socket, deadlines, activity);
    for (;;) {
        std::int32_t opcode;
        if (!ReceiveInt32(connection, opcode, Part::Start) || host.Stopping())
            return;
        switch (opcode) {
        case OP_LIST_LAYOUTS: return ListLayouts(connection, host);
        case OP_LOAD_LAYOUTS: return LoadLayouts(connection, host);
        case OP_DELETE_LAYOUTS: return DeleteLayouts(connection, host);
        case OP_SYSTEM_INFO: return SystemInfo(connection, host);
        case OP_UPLOAD_LAYOUT: return UploadLayout(connection, host);
        case OP_CLOSE_ALL_WINDOWS: return CloseAll(connection, host);
        case OP_LIST_WINDOWS: return ListWindows(connection, host);
        case OP_OPEN_WINDOWS: return OpenWindows(connection, host);
        case OP_CLOSE_WINDOW:
            if (!CloseWindow(connection, host))
                return;
            break;
        case OP_MOVE_WINDOWS: return MoveWindows(connection, host);
        case OP_CAPTURE: return Capture(connection, host);
        default: break;  // ignored: the next opcode follows
        }
    }
}
