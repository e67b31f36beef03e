// A server on 127.0.0.1 that answers every connection with the same bytes, after reading the
// request's header, and closes. For answers no real server gives on purpose.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class CannedHttpServer {
  public:
    explicit CannedHttpServer(std::string answer);
    ~CannedHttpServer();
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void run();

    std::string answer_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};
