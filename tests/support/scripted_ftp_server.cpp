#include "tests/support/scripted_ftp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/loopback_listener.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLifetime = std::chrono::seconds(90);
// Longer than any test gives the program, so that a program that waits for ever is seen to.
constexpr int kStepMilliseconds = 60000;

// Waits until `fd` can be read, the wake pipe fires or the step's time is up.
bool wait_readable(int fd, int wake) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    return ::poll(fds, 2, kStepMilliseconds) > 0 && !fds[1].revents && fds[0].revents;
}

void send_all(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

std::string word_of(const std::string& line) {
    std::string word = line.substr(0, line.find(' '));
    for (char& c : word) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return word;
}

std::string argument_of(const std::string& line) {
    const size_t blank = line.find(' ');
    return blank == std::string::npos ? "" : line.substr(blank + 1);
}

int listen_on_loopback(int& port) {
    int wake[2];
    int listener = -1;
    if (!open_loopback_listener(1, listener, wake, port)) {
        return -1;
    }
    ::close(wake[0]);
    ::close(wake[1]);
    return listener;
}

}  // namespace

ScriptedFtpServer::ScriptedFtpServer(FtpScript script) : script_(std::move(script)) {
    if (!open_loopback_listener(8, listener_, wake_, port_)) {
        return;
    }
    thread_ = std::thread([this] { run(); });
}

ScriptedFtpServer::~ScriptedFtpServer() {
    stop_loopback_server(thread_, listener_, wake_);
}

std::vector<std::string> ScriptedFtpServer::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::string ScriptedFtpServer::stored() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stored_;
}

void ScriptedFtpServer::run() {
    const auto end = Clock::now() + kLifetime;
    while (Clock::now() < end && wait_readable(listener_, wake_[0])) {
        const int control = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (control >= 0) {
            serve(control);
            ::close(control);
        }
        if (passiveListener_ >= 0) {
            ::close(passiveListener_);
            passiveListener_ = -1;
        }
    }
}

void ScriptedFtpServer::say(int control, std::string text) const {
    if (script_.lfOnly) {
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) {
            text.erase(at, 1);
        }
    }
    send_all(control, text);
}

void ScriptedFtpServer::serve(int control) {
    restOffset_ = 0;
    if (script_.greeting.empty()) {
        // Silent: hold the connection until the program gives up on it.
        char byte;
        while (wait_readable(control, wake_[0]) && ::recv(control, &byte, 1, 0) > 0) {
        }
        return;
    }
    say(control, script_.greeting);
    std::string received;
    char chunk[1024];
    while (wait_readable(control, wake_[0])) {
        const ssize_t got = ::recv(control, chunk, sizeof chunk, 0);
        if (got <= 0) {
            return;
        }
        received.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = received.find("\r\n")) != std::string::npos;) {
            const std::string line = received.substr(0, end);
            received.erase(0, end + 2);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                commands_.push_back(line);
            }
            if (!handle(control, line)) {
                return;
            }
        }
    }
}

void ScriptedFtpServer::transfer(int control, const std::string& word) {
    if (passiveListener_ < 0 && !script_.activeRefusal.empty()) {
        say(control, script_.activeRefusal);
        return;
    }
    const int data = open_data_connection();
    if (data < 0) {
        say(control, "425 No data connection.\r\n");
        return;
    }
    if (word == "RETR") {
        send_file(data);
    } else {
        std::string bytes;
        char chunk[4096];
        ssize_t got;
        while (wait_readable(data, wake_[0]) && (got = ::recv(data, chunk, sizeof chunk, 0)) > 0) {
            if (bytes.empty() && script_.duringStor) {
                script_.duringStor();
            }
            bytes.append(chunk, static_cast<size_t>(got));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        stored_ = bytes;
    }
    ::close(data);
}

// Answers one command line; false when the control connection is to end.
bool ScriptedFtpServer::handle(int control, const std::string& line) {
    const std::string word = word_of(line);
    const bool moves_data = word == "RETR" || word == "STOR" || word == "APPE";
    const auto scripted = script_.replies.find(word);
    if (scripted != script_.replies.end()) {
        say(control, scripted->second);
        // Only a preliminary reply to RETR or STOR goes on to the data.
        if (!moves_data || scripted->second[0] != '1') {
            return true;
        }
    } else if (moves_data) {
        say(control, word == "RETR" && !script_.retrReply.empty() ? script_.retrReply
                                                                  : "150 Opening data connection.\r\n");
    }
    if (moves_data) {
        transfer(control, word);
        if (script_.closeAfterData) {
            return false;
        }
        if (!script_.finalReply.empty()) {
            say(control, script_.finalReply);
        }
        return true;
    }
    if (scripted != script_.replies.end()) {
        return true;
    }
    if (word == "USER") {
        say(control, "331 Password, please.\r\n");
    } else if (word == "PASS") {
        say(control, "230 Logged in.\r\n");
    } else if (word == "TYPE") {
        say(control, "200 Type set.\r\n");
    } else if (word == "REST") {
        restOffset_ = std::atol(argument_of(line).c_str());
        say(control, "350 Restarting.\r\n");
    } else if (word == "SIZE") {
        say(control, "213 " + std::to_string(script_.file.size()) + "\r\n");
    } else if (word == "PASV") {
        int port = 0;
        passiveListener_ = listen_on_loopback(port);
        char reply[96];
        std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (127,0,0,1,%d,%d).\r\n", port / 256,
                      port % 256);
        say(control, reply);
    } else if (word == "PORT") {
        int h[4], p[2];
        if (std::sscanf(argument_of(line).c_str(), "%d,%d,%d,%d,%d,%d", &h[0], &h[1], &h[2], &h[3], &p[0],
                        &p[1]) == 6) {
            activeHost_ = std::to_string(h[0]) + "." + std::to_string(h[1]) + "." + std::to_string(h[2]) +
                          "." + std::to_string(h[3]);
            activePort_ = p[0] * 256 + p[1];
        }
        say(control, "200 PORT command successful.\r\n");
    } else {
        say(control, "502 Not implemented.\r\n");
    }
    return true;
}

void ScriptedFtpServer::send_file(int data) {
    const size_t from =
        script_.ignoreRest ? 0 : std::min(static_cast<size_t>(restOffset_), script_.file.size());
    std::string bytes = script_.file.substr(from);
    if (script_.sendBytes >= 0) {
        bytes = bytes.substr(0, static_cast<size_t>(script_.sendBytes));
    }
    send_all(data, bytes);
}

// The passive listener's first connection, or a connection to the address PORT named.
int ScriptedFtpServer::open_data_connection() {
    if (passiveListener_ >= 0) {
        const int listener = passiveListener_;
        passiveListener_ = -1;
        int data = -1;
        if (wait_readable(listener, wake_[0])) {
            data = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        ::close(listener);
        return data;
    }
    if (activePort_ == 0 || activeHost_ != "127.0.0.1") {
        return -1;
    }
    const int data = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(activePort_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (data < 0 || ::connect(data, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (data >= 0) {
            ::close(data);
        }
        return -1;
    }
    return data;
}
