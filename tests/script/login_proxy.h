// A proxy on 127.0.0.1 that wants a login dialogue before it serves a request, for runs of the real
// program. On its one connection it plays the dialogue: each step waits until the text it expects
// has arrived, then sends its answer. After the last step it either hangs up, or reads an HTTP
// request and answers it with canned bytes, as a proxy does that passes the request on.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct LoginStep {
    std::string expect;  // empty: at once
    std::string answer;
};

class LoginProxy {
  public:
    // With an empty `httpAnswer` the proxy hangs up after the dialogue.
    LoginProxy(std::vector<LoginStep> dialogue, std::string httpAnswer);
    ~LoginProxy();
    LoginProxy(const LoginProxy&) = delete;
    LoginProxy& operator=(const LoginProxy&) = delete;

    int port() const { return port_; }
    // Everything the client sent: its side of the dialogue, then its request.
    std::string received() const;

  private:
    void run();
    bool wait_for(int client, const std::string& text, size_t& from);

    std::vector<LoginStep> dialogue_;
    std::string httpAnswer_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};
