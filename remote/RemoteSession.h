#pragma once
// One remote-control connection: reads opcodes and their data from a socket
// and answers them. What touches the wall, its windows or the main window
// goes through the host; the session itself does only socket work and work on
// the files of the Layouts folder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RemoteConnection.h"
#include "RemoteWire.h"

class RemoteHost {
public:
    virtual ~RemoteHost() = default;
    // The program is closing: no further opcode is served.
    virtual bool Stopping() = 0;
    // The Layouts folder of the data folder.
    virtual std::string LayoutsDir() = 0;
    // The hand-offs: each returns once the request is served, false when the
    // program closes first (the connection then ends without a reply).
    virtual bool LoadLayout(const std::string& fileName) = 0;
    virtual bool CloseAllWindows() = 0;
    virtual bool OpenWindow(const RemoteWindowRecord& record) = 0;
    virtual bool CloseWindow(std::int32_t windowId) = 0;
    virtual bool ListWindows(std::vector<RemoteWindowRecord>& windows) = 0;
    virtual bool MoveWindow(const RemoteMoveRecord& record) = 0;
    // Writes the snapshot of the input and calls take with its path while the
    // file is still the client's (take reads it; the bytes are sent after the
    // call has returned); false as for the others.
    virtual bool Snapshot(std::int32_t input, const std::function<void(const std::string& path)>& take) = 0;
    // Queues the delete panel's refill; the session does not wait for it.
    virtual void LayoutsDeleted() = 0;
    // Copies of the binding's tables; all zero without a binding.
    virtual RemoteSystemInfo SystemInfo() = 0;
    virtual RemoteCaptureInfo CaptureInfo(std::int32_t input) = 0;
};

// An upload stops writing once its file has reached this size; the rest of
// its values are read and dropped.
constexpr std::uint64_t kMaxUploadBytes = 1u << 20;

// Serves the connection until it ends, or until its peer keeps it waiting past
// one of the deadlines. Does not close the socket. activity (may be null) is
// kept up to date for the listeners.
void ServeConnection(int socket, RemoteHost& host, const RemoteDeadlines& deadlines = RemoteDeadlines(),
                     ConnectionActivity* activity = nullptr);
