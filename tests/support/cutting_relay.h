// Stands between a client and a server on 127.0.0.1 and closes both sides of the first connection
// after a given number of bytes of the server's answer, as a server does that fails in the middle of
// a body. The next `laterConnections` are forwarded whole; connections after those are refused.
#pragma once

#include <chrono>
#include <cstddef>
#include <thread>

class CuttingRelay {
  public:
    CuttingRelay(int targetPort, std::size_t answerBytes, int laterConnections = 0);
    ~CuttingRelay();
    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;

    // 0 when it could not listen.
    int port() const { return port_; }

  private:
    void run();
    void serve_one(std::chrono::steady_clock::time_point deadline, bool last);
    bool relay(int client, int server);

    int targetPort_;
    std::size_t answerLeft_;
    int laterConnections_;
    bool requestEnded_ = false;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};
