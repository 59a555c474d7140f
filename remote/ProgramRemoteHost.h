#pragma once
// The remote host of the running program: requests go to the GUI thread
// through the hand-off, the binding's tables are read as copies.
#include <functional>

#include "RemoteSession.h"

class ProgramRemoteHost : public RemoteHost {
public:
    // layoutsDir and snapshotPath are taken on the GUI thread when the listeners
    // start. layoutsDeleted is queued to the GUI thread after a delete.
    ProgramRemoteHost(std::string layoutsDir, std::string snapshotPath, std::function<void()> layoutsDeleted = {});

    bool Stopping() override;
    std::string LayoutsDir() override { return m_layoutsDir; }
    bool LoadLayout(const std::string& fileName) override;
    bool CloseAllWindows() override;
    bool OpenWindow(const RemoteWindowRecord& record) override;
    bool CloseWindow(std::int32_t windowId) override;
    bool ListWindows(std::vector<RemoteWindowRecord>& windows) override;
    bool MoveWindow(const RemoteMoveRecord& record) override;
    bool Snapshot(std::int32_t input, const std::function<void(const std::string& path)>& take) override;
    void LayoutsDeleted() override;
    RemoteSystemInfo SystemInfo() override;
    RemoteCaptureInfo CaptureInfo(std::int32_t input) override;

private:
    std::string m_layoutsDir;
    std::string m_snapshotPath;
    std::function<void()> m_layoutsDeleted;
};
