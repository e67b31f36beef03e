// A server on 127.0.0.1 that answers every connection with the same bytes, after reading the
// request's header, and closes, or with `holdOpen` keeps the connection open and silent until the
// server stops: a server stalled in the middle of a body. For answers no real server gives on purpose.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CannedHttpServer {
  public:
    explicit CannedHttpServer(std::string answer, bool holdOpen = false);
    // Connection i gets answers[i]; those after the last get the last.
    explicit CannedHttpServer(std::vector<std::string> answers, bool holdOpen = false);
    ~CannedHttpServer();
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }
    // The request headers received so far, in order.
    std::vector<std::string> requests() const;
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void run();

    std::vector<std::string> answers_;
    bool holdOpen_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};
