// Stands between a client and a server on 127.0.0.1 for one connection and closes both sides after
// a given number of bytes of the server's answer, as a server does that fails in the middle of a
// body. Later connections are refused.
#pragma once

#include <cstddef>
#include <thread>

class CuttingRelay {
  public:
    CuttingRelay(int targetPort, std::size_t answerBytes);
    ~CuttingRelay();
    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;

    // 0 when it could not listen.
    int port() const { return port_; }

  private:
    void run();
    bool relay(int client, int server);

    int targetPort_;
    std::size_t answerLeft_;
    bool requestEnded_ = false;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};
