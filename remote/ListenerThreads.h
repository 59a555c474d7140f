#pragma once
// The two listener threads of the remote control and the client thread of
// each connection.
#include <wx/filename.h>
#include <wx/thread.h>

#include <functional>
#include <memory>
#include <string>

class ConnectionActivity;

class ServerThread : public wxThread {
public:
    ServerThread();
    ExitCode Entry() override;
};

class PreviewThread : public wxThread {
public:
    PreviewThread();
    ExitCode Entry() override;
};

// The session reaches the program through its host (ProgramRemoteHost).
class ClientThread : public wxThread {
public:
    ClientThread(int socket, std::shared_ptr<ConnectionActivity> activity);
    ExitCode Entry() override;

private:
    int m_socket;
    std::shared_ptr<ConnectionActivity> m_activity;
};

extern ServerThread* g_serverThread;
extern PreviewThread* g_previewThread;
// "image.jpg" of the data folder.
extern std::string g_snapshotPath;

// At most this many connections are open at once; a newcomer beyond them takes
// the place of the connection that has waited on its peer longest.
constexpr int kMaxClients = 256;

// What the listeners call in the program above them: layoutsDeleted runs on
// the GUI thread after a client deleted layouts; wakeCommandTimer asks the GUI
// thread to serve a posted request (until EndListeners).
struct ListenerCalls {
    std::function<void()> layoutsDeleted;
    void (*wakeCommandTimer)();
};

// Starts both listeners (the ports may be moved by PANOPLY_SERVER_PORT and
// PANOPLY_PREVIEW_PORT, the address chosen by PANOPLY_REMOTE_ADDRESS). The
// folders are the main window's, taken once here.
void StartListeners(const wxFileName& layoutsDir, const wxFileName& dataDir, ListenerCalls calls);
// Waits for both listeners to end (the close sequence has raised the stop
// flag; raised here too), releases them and ends the connections still open.
void EndListeners();
