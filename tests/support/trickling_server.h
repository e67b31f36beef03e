// A server on 127.0.0.1 that answers every connection with `opening` at once and then `trickle`
// over and over, one byte every `byteMilliseconds`, never finishing: a header or a reply that keeps
// moving and never ends (or, with no `trickle`, a silent one). With `answered`, connections after
// the first get `prompt` at once and `answered` after a request's header, so that the entry after
// the trickling one can show that it runs.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class TricklingServer {
  public:
    TricklingServer(std::string opening, std::string trickle, int byteMilliseconds, std::string answered = "",
                    std::string prompt = "");
    ~TricklingServer();
    TricklingServer(const TricklingServer&) = delete;
    TricklingServer& operator=(const TricklingServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }

  private:
    void run();
    void trickle_to(int client);
    void answer(int client);

    std::string opening_;
    std::string trickle_;
    int byteMilliseconds_;
    std::string answered_;
    std::string prompt_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};
