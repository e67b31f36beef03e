// The listening socket and wake pipe that the tests' small loopback servers share.
#pragma once

#include <thread>

// Listens on 127.0.0.1 on a port the system picks, and opens the pipe that wakes the server's
// thread at the end; false when a step fails (the server then has port 0).
bool open_loopback_listener(int backlog, int& listener, int wake[2], int& port);

// Wakes the server's thread, waits for it and closes what open_loopback_listener opened.
void stop_loopback_server(std::thread& thread, int& listener, int wake[2]);
