/*
 * Runs the remote control's listeners. StartListeners stores the folders, listen address,
 * deadlines and wake call in globals, then starts one joinable thread per port; each thread
 * accepts connections until the stop flag or the wake descriptor ends it. Each accepted socket
 * gets a detached client thread, which serves it through a ProgramRemoteHost built from those
 * globals and then gives back its slot in the connection table that both ports share. EndListeners
 * follows StartListeners: it stops and joins both listeners, then ends the clients still open and
 * waits briefly for them.
 */
#include "ListenerThreads.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "CommandHandOff.h"
#include "CommandTimer.h"
#include "ConnectionSlots.h"
#include "ProgramRemoteHost.h"
#include "RemoteSockets.h"

ServerThread* g_serverThread = nullptr;
PreviewThread* g_previewThread = nullptr;
std::string g_snapshotPath;

namespace {

std::string g_layoutsDir;
std::string g_listenAddress;
std::function<void()> g_layoutsDeleted;

RemoteDeadlines g_deadlines;

// The open connections of both ports, so that a newcomer finds room and the
// end of the program can wake clients waiting on their peers.
ConnectionSlots g_clients(kMaxClients);

// A port that cannot be opened ends only this listener, with a line on standard error; the other
// port's thread runs its own Listen and still listens.
void Listen(int port)
{
    std::string error;
    const int listener = OpenListenSocket(port, g_listenAddress, &error);
    if (listener < 0) {
        std::fprintf(stderr, "panoply-manager: remote control on port %d unavailable (%s)\n", port, error.c_str());
        return;
    }
    AcceptConnections(listener, g_stopListening, ListenWakeDescriptor(), g_clients,
                      [](int socket, std::shared_ptr<ConnectionActivity> activity) {
                          // A thread that cannot be created or started is deleted here, and false
                          // tells AcceptConnections that it did not start. A running detached
                          // thread deletes itself when its Entry returns.
                          auto* client = new ClientThread(socket, std::move(activity));
                          if (client->Create() == wxTHREAD_NO_ERROR && client->Run() == wxTHREAD_NO_ERROR)
                              return true;
                          delete client;
                          return false;
                      });
    CloseListenSocket(listener);
}

std::string PathText(const wxFileName& name) { return name.GetFullPath().utf8_string(); }

}  // namespace

ServerThread::ServerThread() : wxThread(wxTHREAD_JOINABLE) { Create(); }

wxThread::ExitCode ServerThread::Entry()
{
    Listen(PortFromEnvironment("PANOPLY_SERVER_PORT", SERVER_PORT));
    return 0;
}

PreviewThread::PreviewThread() : wxThread(wxTHREAD_JOINABLE) { Create(); }

wxThread::ExitCode PreviewThread::Entry()
{
    Listen(PortFromEnvironment("PANOPLY_PREVIEW_PORT", PREVIEW_PORT));
    return 0;
}

ClientThread::ClientThread(int socket, std::shared_ptr<ConnectionActivity> activity)
    : wxThread(wxTHREAD_DETACHED), m_socket(socket), m_activity(std::move(activity))
{
}

wxThread::ExitCode ClientThread::Entry()
{
    wxLogNull quiet;
    ProgramRemoteHost host(g_layoutsDir, g_snapshotPath, g_layoutsDeleted);
    ServeConnection(m_socket, host, g_deadlines, m_activity.get());
    // The slot is freed before the socket is closed. Once closed, its descriptor number may at
    // once be given to a new connection, and this Release would then free that newcomer's slot.
    g_clients.Release(m_socket);
    shutdown(m_socket, SHUT_RDWR);
    CloseConnection(m_socket);
    return 0;
}

void StartListeners(const wxFileName& layoutsDir, const wxFileName& dataDir, ListenerCalls calls)
{
    g_stopListening = 0;
    // Requests that a previous run's clients left raised when it closed.
    for (std::atomic<int>* flag : {&g_closeAllRequest, &g_openWindowRequest, &g_closeWindowRequest, &g_captureRequest,
                                   &g_listWindowsRequest, &g_moveWindowRequest})
        flag->store(0);
    // A previous run's stop (tests start the program again in-process).
    std::uint64_t count;
    // The read takes any count a previous stop left on the wake descriptor, so that the new
    // listeners are not ended by it at once.
    if (read(ListenWakeDescriptor(), &count, sizeof count) < 0) {
        // nothing was pending
    }
    g_layoutsDir = PathText(layoutsDir);
    g_layoutsDeleted = std::move(calls.layoutsDeleted);
    wxFileName snapshot(dataDir);
    snapshot.SetFullName("image.jpg");
    g_snapshotPath = PathText(snapshot);
    const char* address = std::getenv("PANOPLY_REMOTE_ADDRESS");
    g_listenAddress = address ? address : "";
    g_deadlines = RemoteDeadlinesFromEnvironment();
    g_wakeCommandTimer = calls.wakeCommandTimer;
    g_serverThread = new ServerThread();
    g_serverThread->Run();
    g_previewThread = new PreviewThread();
    g_previewThread->Run();
}

void EndListeners()
{
    StopListening();
    for (wxThread** thread :
         {reinterpret_cast<wxThread**>(&g_serverThread), reinterpret_cast<wxThread**>(&g_previewThread)}) {
        if (*thread) {
            (*thread)->Wait();
            delete *thread;
            *thread = nullptr;
        }
    }
    g_clients.ShutDownAll();
    // The woken clients end within a polling step; bounded, so a stuck peer
    // cannot hold the exit.
    for (int i = 0; i < 50 && g_clients.Count() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Clients still ending after the bounded wait then call nothing, not the GUI thread's wake
    // call.
    g_wakeCommandTimer = [] {};
}
