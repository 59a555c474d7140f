#pragma once
// The thin socket layer of the remote control: IPv4 TCP listeners and the
// whole-field reads and writes the protocol is made of. Sends never raise
// SIGPIPE and interrupted calls are retried.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

using SocketClock = std::chrono::steady_clock;

// A listening socket on the port and IPv4 address ("" or "0.0.0.0": every
// address), with SO_REUSEADDR and room for a burst of connections; -1 on failure, with the
// reason in *error when given.
int OpenListenSocket(int port, const std::string& address = "", std::string* error = nullptr);
void CloseListenSocket(int socket);
// Waits for a connection until one comes or stop is raised. The raiser makes
// wakeFd readable (an eventfd; -1: none), so an idle listener sleeps until
// either; the flag is also looked at every pollMs milliseconds. -1 when
// stopped or on a failed accept (the caller looks at the flag again).
int AcceptConnection(int listenSocket, const std::atomic<int>& stop, int wakeFd = -1, int pollMs = 1000);
void CloseConnection(int socket);
// n when all n bytes came; 0 when the peer closed or an error came first (the
// bytes received so far are lost).
std::size_t ReceiveAll(int socket, void* buffer, std::size_t n);
// n when all n bytes went out; 0 on an error or a send that took nothing.
std::size_t SendAll(int socket, const void* buffer, std::size_t n);

// One receive of at most n bytes that waits no later than deadline: the count
// received, 0 when the peer closed, on an error or at the deadline.
std::size_t ReceiveSomeBy(int socket, void* buffer, std::size_t n, SocketClock::time_point deadline);
// SendAll that gives up (0) when the peer has not taken every byte by deadline.
std::size_t SendAllBy(int socket, const void* buffer, std::size_t n, SocketClock::time_point deadline);

// The number in the environment variable when it holds a decimal number from
// lowest to highest, else the default.
long NumberFromEnvironment(const char* variable, long lowest, long highest, long defaultValue);
// The port from the environment variable when it holds a number of 0 (any
// free port) to 65535, else the default.
int PortFromEnvironment(const char* variable, int defaultPort);
