#pragma once
// Moves the test process, and every program it starts from then on, into a
// network namespace of its own whose loopback is up and empty: a test of the
// program's default ports holds them there without meeting anything else on
// the machine that listens on them (another test, another instance, a
// service). Needs the right to make namespaces (root, as CI runs); the move is
// for the rest of the process, so only a process of one thread can make it.
#include <string>

// True when the process runs in such a namespace (also when an earlier call
// moved it); false with the reason otherwise.
bool EnterPrivateNetwork(std::string* error);
