#pragma once
// A TCP port on 127.0.0.1 that no other test holds, for a program a test starts
// (its remote-control listeners). Ports come from a range below the system's
// ephemeral ports, so that neither a bind to port 0 nor an outgoing connection
// takes one meanwhile; each is reserved by an abstract Unix socket named after
// it, which the kernel releases when the object goes or the process dies.
// Abstract names belong to the network namespace, as TCP ports do, so two test
// processes at once (or two reservations in one process) never get the same
// port, and a port that a service outside the tests listens on is passed over.
// A connection to the port on 127.0.0.1 whose reads give up after the seconds
// given; -1 when nothing listens there.
int ConnectLoopback(int port, int receiveTimeoutSeconds);

class LoopbackPort {
public:
    LoopbackPort();
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    // The port; 0 when none was free.
    int Port() const { return m_port; }

private:
    int m_reservation = -1;
    int m_port = 0;
};
