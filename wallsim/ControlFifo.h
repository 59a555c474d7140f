#pragma once
// Reads line commands from the control FIFO on its own thread. The FIFO is
// made with mkfifo when missing; after the last writer closes it is opened
// again for the next one. A wake-up descriptor ends the wait at once, so
// stopping never hangs.
#include <functional>
#include <string>
#include <thread>

class ControlFifo {
public:
    using Handler = std::function<void(const std::string& line)>;

    ControlFifo() = default;
    ~ControlFifo();
    ControlFifo(const ControlFifo&) = delete;
    ControlFifo& operator=(const ControlFifo&) = delete;

    // False (and reported on stderr) when the path exists but is no FIFO or
    // cannot be made; each complete line (without its line end) goes to handler.
    bool Start(const std::string& path, Handler handler);
    void Stop();

private:
    void Run();
    // The FIFO opened for reading; -1 once woken.
    int OpenReader();
    // Waits on the FIFO and the wake-up descriptor; false once woken.
    bool ReadUntilHangUp(int fd);
    // Hands every complete line to the handler; with flushPartial also the unended rest.
    void TakeLines(bool flushPartial);
    void Deliver(std::string line);
    bool Pause(int milliseconds);

    std::string m_path;
    Handler m_handler;
    std::string m_pending;  // bytes of a line not yet ended
    bool m_readSinceOpen = false;
    bool m_dropping = false;  // inside a line too long to keep
    int m_wakeFd = -1;
    std::thread m_thread;
};
