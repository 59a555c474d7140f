#include "ListenerThreads.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "CommandHandOff.h"
#include "ProgramRemoteHost.h"
#include "RemoteSockets.h"
#include "app/tsFrame.h"

ServerThread* g_serverThread = nullptr;
PreviewThread* g_previewThread = nullptr;
std::string g_snapshotPath;

namespace {

std::string g_layoutsDir;
std::string g_listenAddress;

// The open connections, so that the end of the program can wake clients
// blocked in a read; each socket is still closed only by its own thread.
std::mutex g_clientsLock;
std::set<int> g_clientSockets;

bool AddClient(int socket)
{
    std::lock_guard<std::mutex> guard(g_clientsLock);
    if (g_clientSockets.size() >= static_cast<std::size_t>(kMaxClients))
        return false;
    g_clientSockets.insert(socket);
    return true;
}

void RemoveClient(int socket)
{
    std::lock_guard<std::mutex> guard(g_clientsLock);
    g_clientSockets.erase(socket);
}

void Listen(int port, tsFrame* frame)
{
    std::string error;
    const int listener = OpenListenSocket(port, g_listenAddress, &error);
    if (listener < 0) {
        std::fprintf(stderr, "panoply-manager: remote control on port %d unavailable (%s)\n", port, error.c_str());
        return;
    }
    while (!StopRequested()) {
        const int socket = AcceptConnection(listener, g_stopListening, ListenWakeDescriptor());
        if (socket < 0)
            continue;
        if (!AddClient(socket)) {
            CloseConnection(socket);
            continue;
        }
        auto* client = new ClientThread(socket, frame);
        if (client->Create() != wxTHREAD_NO_ERROR || client->Run() != wxTHREAD_NO_ERROR) {
            delete client;
            RemoveClient(socket);
            CloseConnection(socket);
        }
    }
    CloseListenSocket(listener);
}

std::string PathText(const wxFileName& name) { return name.GetFullPath().utf8_string(); }

}  // namespace

ServerThread::ServerThread(tsFrame* frame) : wxThread(wxTHREAD_JOINABLE), m_frame(frame) { Create(); }

wxThread::ExitCode ServerThread::Entry()
{
    Listen(PortFromEnvironment("PANOPLY_SERVER_PORT", SERVER_PORT), m_frame);
    return 0;
}

PreviewThread::PreviewThread(tsFrame* frame) : wxThread(wxTHREAD_JOINABLE), m_frame(frame) { Create(); }

wxThread::ExitCode PreviewThread::Entry()
{
    Listen(PortFromEnvironment("PANOPLY_PREVIEW_PORT", PREVIEW_PORT), m_frame);
    return 0;
}

ClientThread::ClientThread(int socket, tsFrame* frame) : wxThread(wxTHREAD_DETACHED), m_socket(socket), m_frame(frame)
{
}

wxThread::ExitCode ClientThread::Entry()
{
    wxLogNull quiet;
    ProgramRemoteHost host(g_layoutsDir, g_snapshotPath);
    ServeConnection(m_socket, host);
    RemoveClient(m_socket);
    shutdown(m_socket, SHUT_RDWR);
    CloseConnection(m_socket);
    return 0;
}

void StartListeners(tsFrame* frame)
{
    g_stopListening = 0;
    // Requests that a previous run's clients left raised when it closed.
    for (std::atomic<int>* flag : {&g_closeAllRequest, &g_openWindowRequest, &g_closeWindowRequest, &g_captureRequest,
                                   &g_listWindowsRequest, &g_moveWindowRequest})
        flag->store(0);
    // A previous run's stop (tests start the program again in-process).
    std::uint64_t count;
    if (read(ListenWakeDescriptor(), &count, sizeof count) < 0) {
        // nothing was pending
    }
    g_layoutsDir = PathText(frame->GetLayoutsDir());
    wxFileName snapshot(frame->GetDataDir());
    snapshot.SetFullName("image.jpg");
    g_snapshotPath = PathText(snapshot);
    const char* address = std::getenv("PANOPLY_REMOTE_ADDRESS");
    g_listenAddress = address ? address : "";
    g_wakeCommandTimer = WakeCommandTimer;
    g_serverThread = new ServerThread(frame);
    g_serverThread->Run();
    g_previewThread = new PreviewThread(frame);
    g_previewThread->Run();
}

void EndListeners()
{
    StopListening();
    for (wxThread** thread : {reinterpret_cast<wxThread**>(&g_serverThread), reinterpret_cast<wxThread**>(&g_previewThread)}) {
        if (*thread) {
            (*thread)->Wait();
            delete *thread;
            *thread = nullptr;
        }
    }
    {
        std::lock_guard<std::mutex> guard(g_clientsLock);
        for (int socket : g_clientSockets)
            shutdown(socket, SHUT_RDWR);
    }
    // The woken clients end within a polling step; bounded, so a stuck peer
    // cannot hold the exit.
    for (int i = 0; i < 50; ++i) {
        {
            std::lock_guard<std::mutex> guard(g_clientsLock);
            if (g_clientSockets.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_wakeCommandTimer = [] {};
}
